/*
 * Builds the USB export as one long string of hexadecimal text. The parameter frame comes first,
 * then the data pages, then the program table, and each frame is appended through the same hex
 * writer. The writers share only the output string, so the order of the calls is the order in the
 * file.
 */
#include "link/usb_frames.h"

#include <array>
#include <cstring>

#include "link/download_frames.h"
#include "link/link_texts.h"
#include "model/vocabulary.h"

namespace qm::link {
namespace {

std::uint8_t usbLow8(std::int64_t v)
{
    // Keeps the value modulo 256; going through an unsigned type makes this well defined for
    // negative values too, so -1 gives 255.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFFu);
}

} // namespace

std::uint8_t usbColorCode(const std::string& colorTypeText)
{
    const LinkTexts& t = linkTexts();
    if (colorTypeText == t.twoColor)
        return 1;
    if (colorTypeText == t.threeColor)
        return 2;
    if (colorTypeText == SFourColor)
        return 3;
    return 0;
}

std::string usbImportCode(const std::string& code)
{
    // The fill goes on the right: "7" becomes "7000", and "123456" is cut to "1234".
    std::string four = code.substr(0, 4);
    four.resize(4, '0');
    return four;
}

ClassicFrame yingjianshezhi_usb(const TxianshipingProp& s, const std::string& importCode,
                                const std::optional<ClockStamp>& stamp, std::int32_t uiLanguage)
{
    // Starts from all zeros, so a byte that no step below sets goes out as 0.
    ClassicFrame f{};
    // Only the low byte of address + 1 fits: address 0 gives 1, and address 255 wraps to 0.
    f[0] = usbLow8(std::int64_t{s.CardAddress} + 1);
    f[1] = 0xFC;
    f[2] = kSubDownloadStart;
    f[4] = linkByte(s.CommMode, linkTexts().lan);
    f[5] = usbColorCode(s.ColorTypeText);
    // Sizes count in units of 8 dots, so a height of 64 gives 8. The next byte takes the high part
    // of the width: 4096 dots are 512 units, which gives 2.
    f[6] = usbLow8(s.HeightDots / 8);
    f[7] = usbLow8((s.WidthDots / 8) >> 8);
    putPanelAndSchedule(f, s);
    const std::string code = usbImportCode(importCode);
    // usbImportCode returns exactly four characters, so this index stays in range for any input.
    for (std::size_t i = 0; i < 4; ++i)
        f[28 + i] = static_cast<std::uint8_t>(code[i]);
    if (stamp) {
        f[32] = 1;
        // The year travels as its last two digits: 2031 gives 31.
        f[33] = usbLow8(stamp->year % 100);
        f[34] = usbLow8(stamp->month);
        f[35] = usbLow8(stamp->day);
        f[36] = usbLow8(stamp->weekday);
        f[37] = usbLow8(stamp->hour);
        f[38] = usbLow8(stamp->minute);
        f[39] = usbLow8(stamp->second);
    } else {
        f[32] = 0;
        f[33] = 9;
        for (std::size_t i = 34; i <= 39; ++i)
            f[i] = 5;
    }
    putLanguageAndNetwork(f, s, uiLanguage);
    // Sealing comes last, once every field is in place; a field changed afterwards would not be
    // covered.
    sealClassicFrame(f);
    return f;
}

namespace {

// The two digits of every byte value, looked up at once.
struct HexPairs {
    std::array<std::array<char, 2>, 256> pair{};
    constexpr HexPairs()
    {
        constexpr char kDigits[] = "0123456789ABCDEF";
        // The high half of the byte comes first: 0xFC gives 'F' then 'C'.
        for (int b = 0; b < 256; ++b)
            pair[static_cast<std::size_t>(b)] = {kDigits[b >> 4], kDigits[b & 0x0F]};
    }
};
constexpr HexPairs kHexPairs;

} // namespace

void Saveceshifile(std::string& out, std::span<const std::uint8_t> frame)
{
    const std::size_t at = out.size();
    out.resize(at + 2 * frame.size());
    // The pointer is taken after the resize, since growing the string may move its buffer. The
    // resize already made room for two characters per byte, so the copies below need no check.
    char* p = out.data() + at;
    for (const std::uint8_t b : frame) {
        std::memcpy(p, kHexPairs.pair[b].data(), 2);
        p += 2;
    }
}

std::string usbExportFileName(int cardSeries, std::int32_t cardAddress)
{
    // The zeros belong to the prefix and are not padding: series 0 gives "vm001.vm" for address 0
    // and "vm0012.vm" for address 11.
    const char* prefix = cardSeries == 0 ? "vm00" : cardSeries == 2 ? "PQ00" : "PN00";
    return prefix + std::to_string(std::int64_t{cardAddress} + 1) + ".vm";
}

void baocunxianshipingshuju(std::string& out, const TxianshipingProp& screen, const std::vector<std::uint8_t>& image,
                            const UsbProgress& frameDone)
{
    // The image holds exactly the data pages of the generation.
    const int pages = static_cast<int>(image.size() / kDownloadPageBytes);
    const int total = pages * kFramesPerPage;
    int done = 0;
    ClassicFrame frame{};
    for (int p = 1; p <= pages; ++p)
        for (int b = 1; b <= kFramesPerPage; ++b) {
            // Pages and frames within a page are numbered from 1, and one frame buffer is refilled
            // for each of them.
            fillDataPageFrame(frame, screen.CardAddress, pages, p, b, image);
            Saveceshifile(out, frame);
            if (frameDone)
                frameDone(++done, total);
        }
}

void baocunjieshugonggongshuxing(std::string& out, const TxianshipingProp& screen,
                                 const std::vector<std::uint8_t>& table)
{
    // Whole payloads only: the division drops a shorter tail, so the table must come filled up to
    // a multiple of the payload size. An empty table writes nothing.
    const int frames = static_cast<int>(table.size() / kDownloadPayload);
    for (int n = 1; n <= frames; ++n)
        Saveceshifile(out, programTableFrame(screen.CardAddress, frames, n, table));
}

std::string usbExportText(const TxianshipingProp& screen, const std::string& importCode,
                          const std::optional<ClockStamp>& stamp, std::int32_t uiLanguage,
                          const std::vector<std::uint8_t>& image, const std::vector<std::uint8_t>& table,
                          const UsbProgress& frameDone)
{
    // The 1 stands for the parameter frame. This only reserves room so that the string need not be
    // moved while it grows; the content does not depend on it.
    const std::size_t frames = 1 + image.size() / kDownloadPayload + table.size() / kDownloadPayload;
    std::string out;
    out.reserve(frames * kUsbFrameHexDigits);
    Saveceshifile(out, yingjianshezhi_usb(screen, importCode, stamp, uiLanguage));
    baocunxianshipingshuju(out, screen, image, frameDone);
    baocunjieshugonggongshuxing(out, screen, table);
    return out;
}

std::vector<int> usbExportPasses(std::int32_t cardFamily, std::int32_t compatSeries)
{
    // The newer family is tested first, so compatSeries has no effect on it.
    if (cardFamily > 1)
        return {2};
    if (compatSeries == 1)
        return {1, 0};
    // A negative family is written as series 0.
    return {cardFamily < 0 ? 0 : static_cast<int>(cardFamily)};
}

} // namespace qm::link
