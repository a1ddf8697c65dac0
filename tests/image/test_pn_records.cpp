// The newer family's screen block and property records: field places, the
// scan table read from an ini file that Python's configparser wrote, and
// the records unpacked by Python's struct module with a layout of their own.

#include "platform/data_root.h"
#include "image_test_util.h"

#include <QProcess>
#include <QStringList>

#include <fstream>

#include "image/pn_records.h"
#include "image/pn_screen_block.h"

namespace qmtest::image {
namespace {

using qm::image::PnProgramAddrs;
using qm::image::PnPropertyImage;

// Reads four bytes, high byte first. The first byte is widened to 64 bits before the shift, so a
// value from 0x80000000 up stays positive instead of running into the sign bit of an int. The
// caller must see to it that at + 3 lies inside the span.
std::int64_t recordBe32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::int64_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Runs python3 with a script and arguments; returns (status, stdout + stderr).
std::pair<int, std::string> python(const QString& script, const QStringList& args)
{
    QProcess p;
    // Both channels go into one text, so a Python traceback shows up in the message of the status
    // check that follows each call.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("python3", QStringList{"-c", script} + args);
    // EXPECT is used because ASSERT needs a function returning void; after a timeout of one minute
    // the test is marked as failed but runs on.
    EXPECT_TRUE(p.waitForFinished(60000));
    // Trimming drops the newline of the last print, so callers can compare the text with a literal
    // that has none.
    return {p.exitCode(), p.readAll().trimmed().toStdString()};
}

class PnRecords : public ImageFixture {
protected:
    // Writes the bytes below a directory with Chinese names and returns the path to hand to
    // Python. The stream closes when the function returns, so a process started afterwards reads
    // the whole file.
    std::string saveBytes(const std::string& name, std::span<const std::uint8_t> bytes)
    {
        const std::filesystem::path dir = root() / "导出" / "屏一";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(PnRecords, ScreenBlockFieldsAndName)
{
    TxianshipingProp& x = screen();
    x.IpAddr.v = {192, 168, 1, 200};
    x.WidthDots = 256;
    x.HeightDots = 300;
    x.CardAddress = 5;
    x.ProgramCount = 3;
    // 8086 is 0x1F96 and 4096 is 0x1000; each has one byte in the block, the low one, so 0x96 and
    // 0x00 are expected at 121 and 122.
    x.HwReserved17 = 8086;
    x.HwReserved18 = 4096;
    x.HwReserved15[1] = 0x1234;
    x.ModuleType = 9;
    x.PlayOrder[1] = 7;
    // The last flag lands at byte 381, directly before the 0x14 filler that starts at 382.
    x.ProgramFlags[128] = 1;
    // "晴幕" repeated: 19 bytes would end inside a character, so 18 bytes
    // of the name are carried and the rest of the field is 0.
    x.ScreenName = G("晴幕晴幕晴幕晴幕晴幕晴幕");
    x.Description = G("大");
    PnPropertyImage image;
    qm::image::PN_DispScreenData(image, x, 2);
    const auto b = std::span<const std::uint8_t>(image.ImageBuf);
    // Stops the test on a wrong length, because the checks below index the block without a bounds
    // check.
    ASSERT_EQ(image.ImageLen(), 4096);
    EXPECT_EQ(slice(b, 0, 4), (std::vector<std::uint8_t>{192, 168, 1, 200}));
    EXPECT_EQ(b[22], 300 % 256);
    EXPECT_EQ(b[23], 0x00);   // 256 wide: the low byte only
    EXPECT_EQ(b[62], 5);
    EXPECT_EQ(b[65], 3);
    EXPECT_EQ(b[67], 0);
    // 18 bytes are nine two-byte GBK characters. The name is twelve characters or 24 bytes long,
    // so it must be cut, and the description already begins at byte 88.
    const std::string name = x.ScreenName.substr(0, 18);
    EXPECT_EQ(std::string(b.begin() + 68, b.begin() + 86), name);
    EXPECT_EQ(b[86], 0);
    EXPECT_EQ(std::string(b.begin() + 88, b.begin() + 90), G("大"));
    EXPECT_EQ(b[90], 0);
    EXPECT_EQ(b[121], 0x96);
    EXPECT_EQ(b[122], 0x00);
    EXPECT_EQ(be16(b, 123), 0x1234);
    EXPECT_EQ(b[126], 7);
    EXPECT_EQ(b[381], 1);
    EXPECT_TRUE(std::all_of(b.begin() + 382, b.end(), [](std::uint8_t v) { return v == 0x14; }));
}

TEST_F(PnRecords, ScanTableFromAnIniFileWrittenByPython)
{
    const std::filesystem::path dir = root() / "扫描表";
    std::filesystem::create_directories(dir);
    const std::string ini = (dir / "模组.ini").string();
    // configparser writes a [data] section with lines such as "uint0 = 300", with blanks around
    // the equals sign, so the reader has to cope with that form. The keys cover a decimal number,
    // a hexadecimal one, gaps, and a last entry that is no number.
    const auto [status, out] = python(
        "import configparser, sys\n"
        "c = configparser.ConfigParser()\n"
        "c['data'] = {'uint0': '300', 'uint2': '0x0102', 'uint32767': 'abc'}\n"
        "with open(sys.argv[1], 'w') as f: c.write(f)\n",
        {QString::fromStdString(ini)});
    ASSERT_EQ(status, 0) << out;

    struct Case {
        int moduleType, series;
        bool scanFile;
        std::int32_t length;
    };
    // Only module 49 with series 2 gets the long block. Its table has 32768 entries of two bytes
    // from byte 382, ending at 65918, and the length goes up to the next multiple of 4096: 17 *
    // 4096 = 69632.
    const Case cases[] = {
        {48, 2, true, 4096}, {9, 2, true, 4096}, {49, 1, true, 4096}, {49, 2, true, 69632}, {49, 2, false, 69632},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "module " << c.moduleType << " series " << c.series << " file "
                                        << c.scanFile);
        screen().ModuleType = c.moduleType;
        screen().ScanFile = c.scanFile ? *qm::paths::toStored(ini) : std::string("  ");   // a stored name (GBK)
        PnPropertyImage image;
        // 70000 bytes is more than the longest result, so old content that was not cleared would
        // show in the length or in the filler.
        image.ImageBuf.assign(70000, 0xEE);   // whatever an earlier build left
        qm::image::PN_DispScreenData(image, screen(), c.series);
        const auto b = std::span<const std::uint8_t>(image.ImageBuf);
        ASSERT_EQ(image.ImageLen(), c.length);
        if (c.length == 4096)
            continue;
        if (!c.scanFile) {
            // With a blank file name the bytes are 0x01 up to the very end, also past 65918, where
            // the case with a file has 0x14.
            EXPECT_TRUE(std::all_of(b.begin() + 382, b.end(), [](std::uint8_t v) { return v == 0x01; }));
            continue;
        }
        // Entries 0 to 3: 300 is 0x012C, the missing uint1 gives the default 1, 0x0102 is read as
        // hexadecimal, and the missing uint3 gives 1 again.
        EXPECT_EQ(slice(b, 382, 8), (std::vector<std::uint8_t>{0x01, 0x2C, 0x00, 0x01, 0x01, 0x02, 0x00, 0x01}));
        EXPECT_EQ(be16(b, 382 + 2 * 32767), 1);   // not a number: the default
        EXPECT_TRUE(std::all_of(b.begin() + 65918, b.end(), [](std::uint8_t v) { return v == 0x14; }));
    }
}

TEST_F(PnRecords, ProgramRegionAndBorderRecordsUnpackedByPython)
{
    TjiemuProp& p = program(1);
    p.StartYMD.v = {2013, 5, 6};
    p.EndYMD.v = {2030, 12, 31};
    p.PlaySeconds = 300;
    p.Weekdays.v = {1, 1, 1, 1, 1, 1, 0};   // Monday..Saturday on, Sunday off
    p.PeriodStart[2] = "05:07:00";
    p.PeriodEnd[5] = "23:59:59";
    p.PeriodVolume[3] = 9;
    p.AreaCount = 2;
    textArea(p, 1, 16, 8, 300, 520, 1, 3);
    textArea(p, 2, 0, 0, 64, 16, 1, 250);
    p.AreaBorderHeight[2] = 4;
    p.AreaDateDigitH[1] = 16;
    p.AreaWeekDigitW[1] = 0x1234;

    PnProgramAddrs addrs;
    addrs.PnFirstImageAddr = 0x01020304;
    addrs.PnSoundAddr = 70000;
    addrs.PnSoundLength = 12345;
    addrs.PnBackgroundAddr = 4096;
    addrs.BackgroundFrames = 5;
    addrs.BackgroundStyle = "42";
    addrs.PnDataAddr = 9999;
    // Must come after the area border heights are set, as the count is taken from them: area 2
    // alone has a border, which makes four blocks.
    addrs.PnBorderBlocks = qm::image::pnBorderBlockCount(p);
    addrs.PnAreaDataAddr[0] = 0x00ABCDEF;
    addrs.PnWeekStripAddr[0] = 77;
    addrs.PnBorderDataAddr[3] = 555;

    PnPropertyImage image;
    // Stands in for the screen block, so the records start at 4096 and the addresses found below
    // are offsets in the whole image.
    image.fillTo(4096, 0x14);
    // The order matters: each call appends its records to the image, and the region and border
    // calls store where theirs begin in addrs. This first program record is therefore written
    // before those two addresses are known.
    qm::image::PN_ProgramPropertyData(image, p, addrs);
    qm::image::PN_RegionPropertyData(image, p, addrs);
    qm::image::PN_BordPropertyData(image, addrs);
    ASSERT_EQ(addrs.PnBorderBlocks, 4);
    ASSERT_EQ(image.ImageLen(), 4096 + 96 + 2 * 133 + 4 * 40);
    EXPECT_EQ(addrs.PnRegionBlockAddr, 4096 + 96);
    EXPECT_EQ(addrs.PnBorderBlockAddr, 4096 + 96 + 266);

    // The program record again, now with the addresses found.
    PnPropertyImage again;
    qm::image::PN_ProgramPropertyData(again, p, addrs);
    std::vector<std::uint8_t> all(again.ImageBuf);
    // Puts the region and border records behind the new program record, so Python finds them at 96
    // and at 96 + 266.
    all.insert(all.end(), image.ImageBuf.begin() + 4096 + 96, image.ImageBuf.end());
    const std::string path = saveBytes("属性.bin", all);

    // The > in the formats means big-endian without padding, so the sizes are plain sums of the
    // fields. A failed assert in the script ends it with a status other than 0. The fields are
    // unsigned, so a border sum of 0 after taking off 555 proves all the other border fields are
    // 0.
    const auto [status, out] = python(
        "import struct, sys\n"
        "b = open(sys.argv[1], 'rb').read()\n"
        "prog = struct.unpack_from('>IHIIHHII3B3BHBB10B10B5BBIHIBIBHBBBIIIB', b, 0)\n"
        "reg = 'HHHBBBBBBBBIB4H4IIIBIHIIBBBBHHHHIHIBBBHHIHIBHBHHHHIHIBHBBB'\n"
        "assert struct.calcsize('>IHIIHHII3B3BHBB10B10B5BBIHIBIBHBBBIIIB') == 96\n"
        "assert struct.calcsize('>' + reg) == 133\n"
        "r1 = struct.unpack_from('>' + reg, b, 96)\n"
        "r2 = struct.unpack_from('>' + reg, b, 96 + 133)\n"
        "borders = [struct.unpack_from('>4H2BI4H4I2B', b, 96 + 266 + 40 * k) for k in range(4)]\n"
        "print(prog[0], prog[2], prog[6], prog[7], prog[8:14], prog[14], prog[16], prog[19:21],\n"
        "      prog[39], prog[43], prog[46], prog[47], prog[51], prog[52], prog[53], prog[54], prog[55])\n"
        "print(r1[0:5], r1[5], r1[11], r1[44], r1[46], r2[3], r2[5])\n"
        "print([x[6] for x in borders], sum(sum(x) for x in borders) - 555)\n",
        {QString::fromStdString(path)});
    ASSERT_EQ(status, 0) << out;
    const std::string want =
        // first image twice, sound, 2013 -> 0xDD, 2030 -> 0xEE, PlaySeconds, Sunday flag,
        // period 2 start, period 3 volume, background address, style 42,
        // frames, areas, border blocks, region and border record addresses,
        // data bytes
        "16909060 16909060 70000 12345 (221, 5, 6, 238, 12, 31) 300 0 (5, 7) 9 4096 42 5 2 4 4192 4458 9999\n"
        // area 1: x, y, width, height div 256 (520 -> 2), type 0; effect 3;
        // data address; week strip address twice; area 2's effect
        "(16, 8, 300, 2, 0) 3 11259375 77 77 0 250\n"
        "[0, 0, 0, 555] 0";
    EXPECT_EQ(out, want);
}

// Byte 35 carries Sunday's flag; the days run Monday..Sunday.
TEST_F(PnRecords, TheProgramRecordCarriesTheSundayFlag)
{
    // The middle row has all the days but Sunday on and must give 0, which a byte taken from
    // another day would not.
    const struct {
        const char* name;
        std::array<std::int32_t, 7> days;
        std::uint8_t byte35;
    } cases[] = {
        {"星期日", {0, 0, 0, 0, 0, 0, 1}, 1},
        {"星期一至星期六", {1, 1, 1, 1, 1, 1, 0}, 0},
        {"每天", {1, 1, 1, 1, 1, 1, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TjiemuProp& p = program(1);
        p.Weekdays.v = c.days;
        PnPropertyImage image;
        qm::image::PN_ProgramPropertyData(image, p, PnProgramAddrs{});
        ASSERT_GT(image.ImageLen(), 35);
        EXPECT_EQ(image.ImageBuf[35], c.byte35);
    }
}

TEST_F(PnRecords, MoreThanEightBorderedAreasStayInsideTheBlockTables)
{
    TjiemuProp& p = program(1);
    p.AreaCount = 32;
    for (int a = 1; a <= 32; ++a) {
        textArea(p, a, 0, 0, 8, 8, 1);
        p.AreaBorderHeight[a] = 1;
    }
    PnProgramAddrs addrs;
    addrs.PnBorderBlocks = qm::image::pnBorderBlockCount(p);
    // Four blocks for each of 32 areas fill indices 0 to 127; the address set at 127 checks the
    // last one.
    ASSERT_EQ(addrs.PnBorderBlocks, 128);
    addrs.PnBorderDataAddr[127] = 0x0A0B0C0D;
    PnPropertyImage image;
    qm::image::PN_BordPropertyData(image, addrs);
    ASSERT_EQ(image.ImageLen(), 128 * 40);
    // The data address lies 10 bytes into a 40-byte block, behind four 16-bit fields and two
    // single bytes.
    EXPECT_EQ(recordBe32(image.ImageBuf, 127 * 40 + 10), 0x0A0B0C0D);
    EXPECT_EQ(qm::image::pnBackgroundStyleCode("3"), 3);
    // Text that is no number, and empty text, give style 0 rather than an error.
    EXPECT_EQ(qm::image::pnBackgroundStyleCode("三"), 0);
    EXPECT_EQ(qm::image::pnBackgroundStyleCode(""), 0);
}

} // namespace
} // namespace qmtest::image
