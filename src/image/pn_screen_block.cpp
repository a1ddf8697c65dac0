/*
 * Writes the screen block that opens the property image and reads the scan file some module types
 * need. The block is a fixed run of settings followed by either plain fill or the scan table, each
 * padded to its own set length. `readScanTable` keeps a missing file, which means defaults, apart
 * from one that exists but cannot be read, which refuses the screen. `PN_ScanFileRefusal` puts
 * that refusal into words and can be asked before any image is built.
 */
#include "image/pn_screen_block.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <iterator>
#include <map>
#include <string_view>

#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/ini_file.h"
#include "platform/data_root.h"

namespace qm::image {
namespace {

// The result points into the caller's text and must not outlive it.
std::string_view trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Changes only the bytes A to Z, whatever the locale.
std::string lower(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

} // namespace

// Adds exactly n bytes so that the fields after it keep their place: a 5-byte name in a field of
// 19 is followed by 14 zeros. The cut text must not be longer than n, or the unsigned difference
// would wrap.
void PnPropertyImage::putText(const std::string& gbk, std::size_t n)
{
    const std::string_view cut = qm::gbk::cutBytes(gbk, n);
    ImageBuf.insert(ImageBuf.end(), cut.begin(), cut.end());
    ImageBuf.insert(ImageBuf.end(), n - cut.size(), 0);
}

// Only ever grows the buffer; one already at or past `length` is left unchanged.
void PnPropertyImage::fillTo(std::size_t length, std::uint8_t value)
{
    if (ImageBuf.size() < length)
        ImageBuf.resize(length, value);
}

namespace {

// The whole of a regular file of at most `limit` bytes. Opened without
// waiting (a FIFO's open would wait for a writer) and checked before a byte
// is read, so a device, a FIFO or a folder is refused at once.
bool readBoundedFile(const std::filesystem::path& path, std::uintmax_t limit, std::string* bytes, std::string* why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below. The error text is made before that, so closing
    // cannot change the `errno` it reports.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        *why = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        return false;
    }
    // Refuses an oversized file before reading it; the check in the loop covers one that grows
    // meanwhile.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        *why = "larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    bytes->clear();
    // One byte more than the bound is asked for: a file that grows while it
    // is read is noticed.
    std::vector<char> buffer(65536);
    // A read may return less than the buffer holds, so the loop runs until a read gives 0 bytes.
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            // A signal that interrupts the read is no failure; the read is tried again.
            if (errno == EINTR)
                continue;
            *why = std::strerror(errno);
            return false;
        }
        if (n == 0)
            break;
        bytes->append(buffer.data(), static_cast<std::size_t>(n));
        if (bytes->size() > limit) {
            *why = "larger than " + std::to_string(limit) + " bytes";
            return false;
        }
    }
    return true;
}

} // namespace

// There are three outcomes: true with an empty table when no file is named or it does not exist,
// true with `kPnScanEntries` entries when it was read, and false with the reason in `why`. The
// table is empty on failure too.
bool readScanTable(const std::string& scanFile, std::vector<std::uint16_t>* table, std::string* why)
{
    table->clear();
    if (trimmed(scanFile).empty())
        return true;
    const std::filesystem::path path = qm::paths::findCaseInsensitive(qm::paths::fromStored(scanFile));
    std::error_code ec;
    // If the check itself fails, the code goes on to open the file, so that a real reason is
    // reported instead of silently taking the defaults.
    if (!std::filesystem::exists(path, ec) && !ec)
        return true;   // no such file: the defaults
    std::string text;
    if (!readBoundedFile(path, kMaxScanFileBytes, &text, why))
        return false;
    // One pass over the file: the ini rules (sections and keys without case,
    // the first of equal keys wins) without one search per key.
    std::map<std::string, std::string> keys;
    bool inData = false;
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a line break ends at the end of the text; `at` then passes the size
        // and the loop stops.
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view t = trimmed(std::string_view(text).substr(at, end - at));
        at = end + 1;
        if (t.empty() || t.front() == ';')
            continue;
        // "[Data]" and "[ data ]" both open the section. Any other header, or one without a
        // closing bracket, ends it.
        if (t.front() == '[') {
            const std::size_t close = t.find(']');
            inData = close != std::string_view::npos && lower(trimmed(t.substr(1, close - 1))) == "data";
            continue;
        }
        const std::size_t eq = t.find('=');
        if (!inData || eq == std::string_view::npos)
            continue;
        // `emplace` leaves an existing key alone, which is what makes the first of equal keys win,
        // even across repeated data sections.
        keys.emplace(lower(trimmed(t.substr(0, eq))), std::string(trimmed(t.substr(eq + 1))));
    }
    // An entry with no key stays 1, so a file without a data section gives a full table of ones,
    // not an empty table.
    table->assign(kPnScanEntries, 1);
    for (int n = 0; n < kPnScanEntries; ++n) {
        const auto it = keys.find("uint" + std::to_string(n));
        if (it == keys.end())
            continue;
        // A value that is no integer counts as 1. Larger ones keep their low 16 bits: 65,537 is
        // stored as 1.
        const std::optional<int> v = qm::parseIniInteger(it->second);
        (*table)[static_cast<std::size_t>(n)] = static_cast<std::uint16_t>(v ? *v : 1);
    }
    return true;
}

namespace {

// Both conditions must hold: module type 48, or a card series below 2, never has its scan file
// read.
bool needsScanTable(const TxianshipingProp& x, int cardSeries) { return cardSeries >= 2 && x.ModuleType >= 49; }

} // namespace

// With `reason` given, the file has already failed and only the text is made, even if the reason
// is empty. Without it, the file is read as a trial and the table thrown away. An empty result
// means no refusal.
std::string PN_ScanFileRefusal(const TxianshipingProp& x, int screenIndex, int cardSeries, const std::string* reason)
{
    if (!needsScanTable(x, cardSeries))
        return {};
    std::vector<std::uint16_t> table;
    std::string why = reason ? *reason : std::string();
    if (!reason && readScanTable(x.ScanFile, &table, &why))
        return {};
    return G("显示屏") + std::to_string(screenIndex + 1) + G("：扫描文件“") + qm::valueOnOneLine(x.ScanFile) + G("”无法读取(") +
           qm::gbk::fromUtf8(why) + G(")，下载已取消。");
}

// Clears the image first, so the screen block starts at offset 0 and the program records must be
// added afterwards. On failure the image holds an unfinished block and must not be used.
bool PN_DispScreenData(PnPropertyImage& image, const TxianshipingProp& x, int cardSeries, std::string* why)
{
    image.clear();
    for (int i = 1; i <= 4; ++i)
        image.put8(x.IpAddr[i]);
    for (int i = 1; i <= 4; ++i)
        image.put8(x.Gateway[i]);
    for (int i = 1; i <= 4; ++i)
        image.put8(x.SubnetMask[i]);
    // Each value takes one byte, so a width of 320 goes out as 64.
    for (const std::int32_t v : {x.HwReserved1, x.CardFamily, x.CommModeIndex, x.ColorType, x.GrayLevel, x.ScanClock,
                                 x.HwReserved2, x.MoveStep, x.HwReserved3, x.HwReserved4, x.HeightDots, x.WidthDots})
        image.put8(v);   // height and width: low 8 bits only, as the card reads them
    for (int i = 1; i <= 3; ++i)
        image.put8(x.HwReserved5[i]);
    for (const std::int32_t v : {x.HwReserved6, x.DataPolarity, x.OePolarity, x.MinOe, x.ModuleType})
        image.put8(v);
    for (int i = 1; i <= 4; ++i)
        image.put8(x.HwReserved7[i]);
    for (const std::int32_t v : {x.DayBrightness, x.NightBrightness, x.DayStartHour, x.DayStartMinute,
                                 x.NightStartHour, x.NightStartMinute, x.PowerOnHour, x.PowerOnMinute, x.PowerOffHour,
                                 x.PowerOffMinute})
        image.put8(v);
    for (int i = 1; i <= 10; ++i)
        image.put8(x.HwTable[i]);
    for (const std::int32_t v : {x.GammaRed, x.GammaGreen, x.GammaBlue, x.HwReserved9, x.HwReserved10,
                                 x.HwReserved11, x.CardAddress})
        image.put8(v);
    image.put8(x.HwReserved12[1]);
    image.put8(x.HwReserved12[2]);
    image.put8(x.ProgramCount);
    image.put8(x.HwReserved13);
    image.put8(0);
    image.putText(x.ScreenName, 19);
    image.put8(0);
    image.putText(x.Description, 29);
    for (int i = 1; i <= 4; ++i)
        image.put8(x.HwReserved14[i]);
    image.put8(x.HwReserved17);
    image.put8(x.HwReserved18);
    image.put16(x.HwReserved15[1]);
    image.put8(x.HwReserved15[2]);
    // All slots are written whatever the program count, which keeps the block's length independent
    // of it.
    for (int i = 1; i <= kProgramSlots; ++i)
        image.put8(x.PlayOrder[i]);
    for (int i = 1; i <= kProgramSlots; ++i)
        image.put8(x.ProgramFlags[i]);

    if (needsScanTable(x, cardSeries)) {
        std::vector<std::uint16_t> table;
        std::string reason;
        if (!readScanTable(x.ScanFile, &table, &reason)) {
            if (why)
                *why = reason;
            return false;
        }
        // Defaults fill the room with 0x01 bytes, which differs from a table read from a file
        // without keys: that one is written as 16-bit ones and then padded with `kPnFill`.
        if (table.empty()) {
            image.fillTo(kPnScreenBlockWithScan, 0x01);
        } else {
            for (const std::uint16_t v : table)
                image.put16(v);
            // The gap after the table is filled, never left from an earlier build.
            image.fillTo(kPnScreenBlockWithScan, kPnFill);
        }
    } else {
        image.fillTo(kPnScreenBlockSmall, kPnFill);
    }
    return true;
}

} // namespace qm::image
