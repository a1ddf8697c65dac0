// The USB export's frames and texts without a window: the USB parameter
// frame, the hex writers, the file names, the passes per family, and the
// dialog's stamp and labels.

#include <array>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/classic_frames.h"
#include "link/usb_dialog_rules.h"
#include "link/usb_frames.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

namespace {

using namespace qm::link;

// Checks the bytes and texts of the USB export in memory, with no window and no file written. The
// tests start from one screen record, build frames or the whole export text from it, and compare
// bytes by their offset in the frame. In the export text the parameter frame comes first, then the
// image in data frames, then the program table, each byte written as two hex digits. The helper
// below takes both of its bounds as inclusive, so bytes(f, 0, 2) gives three bytes.
std::vector<int> bytes(const ClassicFrame& f, std::size_t from, std::size_t to)
{
    return {f.begin() + static_cast<std::ptrdiff_t>(from), f.begin() + static_cast<std::ptrdiff_t>(to) + 1};
}

class UsbFrames : public qm::test::ModelFixture {
protected:
    // Returns a changed copy, so a test can alter its screen without touching ScreenProps. The
    // times and brightness values nearly all differ, which makes two swapped fields show up in the
    // frame.
    TxianshipingProp screen() const
    {
        TxianshipingProp s = ScreenProps.at(0);
        s.CardAddress = 0;
        s.WidthDots = 128;
        s.HeightDots = 32;
        s.ColorTypeText = SThreeColor;
        s.DataPolarity = 0;
        s.OePolarity = 1;
        s.ModuleType = 2;
        s.DayBrightness = 14;
        s.NightBrightness = 5;
        s.DayStartHour = 7;
        s.DayStartMinute = 30;
        s.NightStartHour = 19;
        s.NightStartMinute = 0;
        s.PowerOnHour = 6;
        s.PowerOnMinute = 45;
        s.PowerOffHour = 23;
        s.PowerOffMinute = 15;
        s.IpAddr.v = {192, 168, 1, 99};
        s.Gateway.v = {192, 168, 1, 1};
        s.SubnetMask.v = {255, 255, 255, 0};
        return s;
    }
};

TEST_F(UsbFrames, ParameterFrameCarriesTheScreenAndTheStamp)
{
    const TxianshipingProp s = screen();
    ClockStamp sunday;   // Sunday 2026-03-01 15:04:05
    sunday.year = 2026;
    sunday.month = 3;
    sunday.day = 1;
    sunday.weekday = 0;
    sunday.hour = 15;
    sunday.minute = 4;
    sunday.second = 5;

    const ClassicFrame stamped = yingjianshezhi_usb(s, "8765", sunday, 1);
    // The first byte is the card address plus one, so address 0 gives 1.
    EXPECT_EQ(bytes(stamped, 0, 2), (std::vector<int>{1, 0xFC, 0x4F}));
    EXPECT_EQ(stamped[3], classicChecksum(stamped));
    EXPECT_EQ(stamped[4], 1);   // serial
    EXPECT_EQ(stamped[5], 2);   // three colours
    // Sizes travel in units of eight dots: the height of 32 becomes 4, and the width of 128
    // becomes 16, sent as a high byte 0 and a low byte 16.
    EXPECT_EQ(bytes(stamped, 6, 17), (std::vector<int>{4, 0, 16, 0, 1, 3, 0x31, 0x12, 1, 2, 1, 1}));
    // Day and night brightness come first, followed by four times as hour and minute: day start
    // 07:30, night start 19:00, power on 06:45 and power off 23:15.
    EXPECT_EQ(bytes(stamped, 18, 27), (std::vector<int>{14, 5, 7, 30, 19, 0, 6, 45, 23, 15}));
    EXPECT_EQ(bytes(stamped, 28, 31), (std::vector<int>{'8', '7', '6', '5'}));
    // The leading 1 marks a stamp as present. The year is sent less 2000, so 2026 becomes 0x1A,
    // and the hour 15 becomes 0x0F; the values are plain binary, not decimal digits packed in hex.
    EXPECT_EQ(bytes(stamped, 32, 39), (std::vector<int>{0x01, 0x1A, 0x03, 0x01, 0x00, 0x0F, 0x04, 0x05}));
    EXPECT_EQ(stamped[48], 1);
    EXPECT_EQ(bytes(stamped, 141, 152), (std::vector<int>{192, 168, 1, 99, 192, 168, 1, 1, 255, 255, 255, 0}));
    // These offsets are the edges of the unused runs 40 to 47, 49 to 140 and 153 to 264, where a
    // field written one byte off would show first.
    for (std::size_t i : {40u, 47u, 49u, 140u, 153u, 264u})
        EXPECT_EQ(stamped[i], 0) << i;

    const ClassicFrame plain = yingjianshezhi_usb(s, "8765", std::nullopt, 1);
    // Without a stamp the leading byte is 0 and a fixed filler takes the place of the date and
    // time.
    EXPECT_EQ(bytes(plain, 32, 39), (std::vector<int>{0, 9, 5, 5, 5, 5, 5, 5}));
    EXPECT_EQ(plain[3], classicChecksum(plain));
}

TEST_F(UsbFrames, ParameterFrameFieldsByScreen)
{
    // A width of 4096 gives 512 units, or 0x0200, the case here that needs the high byte. The grey
    // type has no code of its own and falls back to 0, the same as one colour.
    struct Case {
        const char* what;
        int width;
        std::string colour;
        std::string mode;
        std::array<int, 4> bytes4578;   // link byte, colour, width high, width low
    } cases[] = {
        {"width 128", 128, SMono, SCom, {1, 0, 0x00, 0x10}},
        {"width 4096", 4096, STwoColor, SLan, {2, 1, 0x02, 0x00}},
        {"four colours", 64, SFourColor, "GPRS", {3, 3, 0x00, 0x08}},
        {"grey is no USB colour", 64, SMonoGray, SCom, {1, 0, 0x00, 0x08}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TxianshipingProp s = screen();
        s.WidthDots = c.width;
        s.ColorTypeText = c.colour;
        s.CommMode = c.mode;
        const ClassicFrame f = yingjianshezhi_usb(s, "", std::nullopt, 1);
        EXPECT_EQ((std::array<int, 4>{f[4], f[5], f[7], f[8]}), c.bytes4578);
    }
}

TEST_F(UsbFrames, ImportCodeIsFourBytesFilledWithZeros)
{
    // Short codes are filled on the right, so "7" becomes "7000" and not "0007". Codes longer than
    // four characters lose their tail.
    const std::pair<std::string, std::string> cases[] = {
        {"", "0000"}, {"7", "7000"}, {"12", "1200"}, {"123", "1230"}, {"1234", "1234"}, {"123456", "1234"}};
    for (const auto& [code, four] : cases) {
        EXPECT_EQ(usbImportCode(code), four) << code;
        const ClassicFrame f = yingjianshezhi_usb(screen(), code, std::nullopt, 1);
        EXPECT_EQ(std::string(f.begin() + 28, f.begin() + 32), four) << code;
    }
}

TEST(UsbFiles, NamesBySeriesAndAddress)
{
    EXPECT_EQ(usbExportFileName(0, 0), "vm001.vm");
    // The two zeros are a fixed part of the name, not padding to a width: address 11 is shown as
    // 12 and gives vm0012, not vm012.
    EXPECT_EQ(usbExportFileName(0, 11), "vm0012.vm");
    EXPECT_EQ(usbExportFileName(1, 0), "PN001.vm");
    // A series of -1, with nothing picked, gets the same name as series 1.
    EXPECT_EQ(usbExportFileName(-1, 0), "PN001.vm");
    EXPECT_EQ(usbExportFileName(2, 4), "PQ005.vm");
}

TEST(UsbFiles, PassesByFamilyAndCompatibility)
{
    // Families 2 and 3 get the single pass 2 with either setting. Families 0 and 1 get both
    // passes, 1 before 0, when compatibility is on, and otherwise only the pass of their own
    // number.
    EXPECT_EQ(usbExportPasses(2, 1), (std::vector<int>{2}));
    EXPECT_EQ(usbExportPasses(3, 0), (std::vector<int>{2}));
    EXPECT_EQ(usbExportPasses(1, 1), (std::vector<int>{1, 0}));
    EXPECT_EQ(usbExportPasses(0, 1), (std::vector<int>{1, 0}));
    EXPECT_EQ(usbExportPasses(0, 0), (std::vector<int>{0}));
    EXPECT_EQ(usbExportPasses(1, 0), (std::vector<int>{1}));
}

TEST_F(UsbFrames, FileTextIsEveryFrameInHexWithoutSeparators)
{
    TxianshipingProp s = screen();
    s.CardAddress = 3;
    // Three pages of 4096 bytes make 48 data frames of 256 bytes, 16 to a page.
    std::vector<std::uint8_t> image(3 * 4096);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const std::vector<std::uint8_t> table(256, 0xAB);   // two programs: one table frame
    std::vector<int> progress;
    const std::string text = usbExportText(s, "", std::nullopt, 1, image, table,
                                           [&progress](int done, int total) { progress.push_back(done * 1000 + total); });
    // One parameter frame, 48 data frames and one table frame, each 265 bytes long and so 530 hex
    // digits.
    EXPECT_EQ(text.size(), 530u * (1 + 48 + 1));
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    ASSERT_EQ(progress.size(), 48u);
    // The callback packs both numbers into one: 1 of 48 gives 1048 and 48 of 48 gives 48048. Only
    // data frames are counted, not the parameter or table frame.
    EXPECT_EQ(progress.front(), 1048);
    EXPECT_EQ(progress.back(), 48048);
    // Data frame 19 is block 3 of page 2: image bytes 4096 + 512 on.
    const std::string frame19 = text.substr(19 * 530, 530);
    EXPECT_EQ(frame19.substr(0, 6), "04FC0A");   // address + 1, 0xFC, 10 ...
    // Digits 6 and 7 are left out because they hold the checksum byte. The five bytes after it
    // read as 3 pages, page 2, block 3.
    EXPECT_EQ(frame19.substr(8, 10), "0003000203");
    char first[3];
    std::snprintf(first, sizeof first, "%02X", image[4096 + 512]);
    EXPECT_EQ(frame19.substr(18, 2), first);
    // The table frame last.
    EXPECT_EQ(text.substr(49 * 530, 6), "04FC08");
    EXPECT_EQ(text.substr(49 * 530 + 8, 10), "01010100FE");
}

// The offset is added to the time, or taken off when earlier is true, and the date and weekday
// must follow. For example, 1 March 2026 at 00:00:10 less 20 seconds is Saturday 28 February at
// 23:59:50.
TEST(UsbDialogRules, StampFollowsTheOffsetAcrossDays)
{
    struct Case {
        qm::CivilDateTime now;
        int h, m, s;
        bool earlier;
        std::array<int, 7> expected;   // year, month, day, weekday, hour, minute, second
    } cases[] = {
        {{{2026, 3, 2}, 10, 0, 0}, 0, 0, 55, false, {2026, 3, 2, 1, 10, 0, 55}},
        {{{2026, 3, 2}, 23, 0, 0}, 23, 59, 59, false, {2026, 3, 3, 2, 22, 59, 59}},
        {{{2026, 12, 31}, 23, 59, 30}, 0, 0, 45, false, {2027, 1, 1, 5, 0, 0, 15}},
        {{{2026, 3, 1}, 0, 0, 10}, 0, 0, 20, true, {2026, 2, 28, 6, 23, 59, 50}},
    };
    for (const Case& c : cases) {
        const ClockStamp t = usbStamp(c.now, c.h, c.m, c.s, c.earlier);
        EXPECT_EQ((std::array<int, 7>{t.year, t.month, t.day, t.weekday, t.hour, t.minute, t.second}), c.expected);
    }
}

TEST_F(UsbFrames, LabelsPadTheirNumbers)
{
    EXPECT_EQ(PadTwoDigits(5), "05");
    EXPECT_EQ(PadTwoDigits(10), "10");
    TxianshipingProp s = screen();
    const UsbBrightnessTexts t = usbBrightnessTexts(s, 1);
    EXPECT_EQ(qm::gbk::toUtf8(t.day), "07:30 - 19:00 白天亮度:14");
    // The night range ends at 23:59 and not at the day start. The night brightness is padded to
    // two digits, while the day brightness below stays a bare 5.
    EXPECT_EQ(qm::gbk::toUtf8(t.night), "19:00 - 23:59 晚上亮度:05");
    s.DayBrightness = 5;
    EXPECT_EQ(qm::gbk::toUtf8(usbBrightnessTexts(s, 1).day), "07:30 - 19:00 白天亮度:5");
    EXPECT_EQ(qm::gbk::toUtf8(usbPowerText(s, 1)), "定时开机:06:45-23:15");
    // Equal on and off times mean that no timer is set, whatever the hour, so the text changes
    // from a range to a notice.
    s.PowerOnHour = s.PowerOffHour = 7;
    s.PowerOnMinute = s.PowerOffMinute = 0;
    EXPECT_EQ(qm::gbk::toUtf8(usbPowerText(s, 1)), "无定时开关机");
    EXPECT_EQ(usbPowerText(s, 3), "Cancel Time");
}

} // namespace
