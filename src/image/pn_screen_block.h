#pragma once
// The property image of the newer family starts with the screen block: the
// screen's hardware settings, name, play order and program flags in 382
// bytes, then either 0x14 up to 4,096 bytes, or (scan boards above type 48)
// a scan table of 32,768 big-endian 16-bit entries and 0x14 up to 69,632
// bytes. Every number in the property image is big-endian.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/records.h"

namespace qm::image {

// The property image being built: ImageBuf holds ImageLen() bytes, the next
// record is appended at the end.
struct PnPropertyImage {
    std::vector<std::uint8_t> ImageBuf;

    std::int32_t ImageLen() const { return static_cast<std::int32_t>(ImageBuf.size()); }
    void clear() { ImageBuf.clear(); }
    // One byte: the value's low 8 bits.
    void put8(std::int64_t v) { ImageBuf.push_back(static_cast<std::uint8_t>(v & 0xFF)); }
    void put16(std::int64_t v)
    {
        put8(v >> 8);
        put8(v);
    }
    void put32(std::int64_t v)
    {
        put16(v >> 16);
        put16(v);
    }
    // A text cut to n bytes on a character boundary, then 0 to n bytes.
    void putText(const std::string& gbk, std::size_t n);
    // `value` until the image is `length` bytes long (nothing when it is).
    void fillTo(std::size_t length, std::uint8_t value);
};

constexpr std::int32_t kPnScreenBlockSmall = 4096;
constexpr std::int32_t kPnScreenBlockWithScan = 0x11000;   // 69,632
constexpr int kPnScanEntries = 32768;
constexpr std::uint8_t kPnFill = 0x14;

// The largest scan file read: 32,768 keys of "uintN=value" take about
// 600 KB; the bound leaves room for comments and other sections.
constexpr std::uintmax_t kMaxScanFileBytes = 4u << 20;

// The 32,768 scan-table entries of an ini file (section "data", keys
// "uint0" .. "uint32767", default 1 for a missing or non-numeric value).
// True with an empty table when the path is blank or names no file. Only a
// regular file of at most kMaxScanFileBytes is read, whole: anything else
// (a device, a FIFO, a folder, a larger file, one that cannot be read to
// its end) gives false and the reason in *why.
bool readScanTable(const std::string& scanFile, std::vector<std::uint16_t>* table, std::string* why);

// The refusal of a screen whose scan file, which its block would carry,
// cannot be read (GBK, naming the screen and the file); empty when the
// screen needs no scan table or its file reads. Given the reason of a read
// that failed (UTF-8), the file is not read again.
std::string PN_ScanFileRefusal(const TxianshipingProp& screen, int screenIndex, int cardSeries,
                               const std::string* reason = nullptr);

// Writes the screen block at offset 0 of an empty image. The scan table is
// written when cardSeries >= 2 and the module type is above 48: from the
// screen's ScanFile, or all bytes 0x01 when there is no such file. False,
// with the reason in *why, when the scan file exists but cannot be read:
// the block is then incomplete.
bool PN_DispScreenData(PnPropertyImage& image, const TxianshipingProp& screen, int cardSeries,
                       std::string* why = nullptr);

} // namespace qm::image
