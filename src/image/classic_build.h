#pragma once
// The build context of the older families' flash image and program table.
//
// The card keeps a screen's content in 4096-byte flash pages: page 0 the
// parameter frame, page 1 the program table, pages 2 onward the program data.
// ImageBuf holds pages 2 .. 1153 (element 0 is the first byte of page 2),
// TableBuf the 128 program records of page 1. Every build owns its context:
// nothing is shared with another build, and a new screen build starts from
// zeroed buffers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"
#include "model/series.h"
#include "platform/gui/bmp.h"

namespace qm::image {

inline constexpr std::size_t kFlashPageSize = 4096;
inline constexpr std::size_t kImagePages = 1152;
inline constexpr std::size_t kImageBufSize = kImagePages * kFlashPageSize;   // 4,718,592
inline constexpr int kFirstDataPage = 2;
inline constexpr std::size_t kAreaRecordSize = 85;
inline constexpr std::size_t kAreaRecordBlock = 512;
inline constexpr int kMaxClassicAreas = seriesLimits(0).cardAreas;
static_assert(static_cast<std::size_t>(kMaxClassicAreas) * kAreaRecordSize <= kAreaRecordBlock,
              "the area records fit their block");
static_assert(seriesLimits(1).cardAreas == kMaxClassicAreas, "both older families hold as many areas");
// Bytes of one plane row: the card's longest row, which is also the largest
// work-bitmap side (bmp::kMaxSide pixels, 8 a byte).
inline constexpr std::size_t kRowBufSize = static_cast<std::size_t>(bmp::kMaxSide) / 8;
inline constexpr std::size_t kTableRecordSize = 128;
inline constexpr std::size_t kTableBufSize = kProgramSlots * kTableRecordSize;  // 16,384
inline constexpr std::size_t kFramePayload = 256;     // data bytes of a page or table frame

enum class BuildError {
    None,
    TooManyAreas,       // a program holds more areas than its record block
    ImageTooLarge,      // the image or a row would not fit its buffer
    ValueOutOfRange,    // a value would wrap in its byte or word field
    PictureUnreadable,  // a work bitmap is missing or unreadable
    BadDate,            // a play date that the locale cannot read
    BadTime,            // a play period time that cannot be read
    BadArgument,        // screen, program or series outside what the build handles
};

// The outcome of a build step: ok, or refused with a message for the
// operator (GBK).
struct BuildStatus {
    BuildError error = BuildError::None;
    std::string message;

    bool ok() const { return error == BuildError::None; }
    static BuildStatus success() { return {}; }
    static BuildStatus refuse(BuildError error, std::string message) { return {error, std::move(message)}; }
};

// What the generators leave per area (kept here at full width; the program
// record receives copies of the first two).
struct AreaGen {
    std::int32_t startPage = 0;      // GenAreaValue: first flash page of the area's pages
    std::uint8_t leftMask = 0;       // GenAreaFlags: edge masks
    std::uint8_t rightMask = 0;
    std::int32_t leftMargin = 0;     // series 1: dark pixels at the left of every page row
    std::int32_t rightMargin = 0;    // series 1: dark pixels at the right
    std::int32_t stripShift = 0;     // series 1: shift of the area border's side-strip bytes
};

struct ProgramGen {
    bool built = false;
    std::int32_t startPage = 0;      // FlashStartPage
    std::int32_t endPage = 0;        // FlashEndPage
    std::int64_t dataEnd = 0;        // image length up to the end of the program
    std::array<AreaGen, kAreaSlots + 1> areas{};   // index = area number 1..32
};

struct ClassicBuild {
    ClassicBuild();

    // The image as far as the programs built so far reach (whole pages, at
    // most kImageBufSize bytes): it grows as a program is sized, zero-filled,
    // so a small project never pays for the card's whole flash.
    std::vector<std::uint8_t> ImageBuf;
    std::vector<std::uint8_t> TableBuf;                  // kTableBufSize bytes
    std::array<std::uint8_t, kRowBufSize> RowBufR{}, RowBufG{}, RowBufB{};
    std::vector<ProgramGen> programs;                    // index = program number 1..128
    std::vector<std::string> Memo1;                      // progress log lines (GBK)

    // Zeroes every buffer and forgets every program: the start of a screen.
    void reset();
    // Drops the image from offset on and forgets programs from `program` on:
    // the start of program `program` at that offset.
    void clearFrom(std::size_t offset, int program);
    // Makes the image hold at least `end` bytes (at most kImageBufSize), the
    // new ones zero.
    void growTo(std::size_t end);
    // Copies n bytes to ImageBuf[offset..], growing it; false, writing
    // nothing, when they would not fit kImageBufSize.
    bool put(std::size_t offset, const std::uint8_t* data, std::size_t n);

    ProgramGen& program(int p);
    const ProgramGen& program(int p) const;

    // Bytes of ImageBuf written so far (everything after is zero).
    std::size_t used() const { return highWater_; }

private:
    std::size_t highWater_ = 0;
};

// "显示屏<s+1> 节目<p>" and "... 分区<a>", the places messages name.
std::string programLabel(int screenIndex, int program);
std::string areaLabel(int screenIndex, int program, int area);

} // namespace qm::image
