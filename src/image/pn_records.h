#pragma once
// The property block of the newer family: per program one 96-byte program
// record, then a 133-byte region record per area and a 40-byte border record
// per area-border block. The records carry addresses into the data block
// (pictures, strips, background frames, sound) that the data pass finds;
// they live in PnProgramAddrs, made fresh for every build, so nothing of an
// earlier build or of the saved project leaks into them.

#include <array>
#include <cstdint>
#include <string>

#include "image/pn_screen_block.h"
#include "model/records.h"
#include "model/series.h"

namespace qm::image {

// Four area-border blocks per bordered area, at most 32 areas.
constexpr int kPnBorderBlocksMax = 4 * kAreaSlots;
// Room for a program record, 32 region records and 128 border records.
constexpr std::int32_t ProgramBlockSize = programBlockSize(kAreaSlots);   // 9,472

// What one build found out about a program: data addresses (offsets into the
// data block) and property addresses (offsets into the property image).
struct PnProgramAddrs {
    std::int32_t PnFirstImageAddr = 0;
    std::int32_t PnSoundAddr = 0, PnSoundLength = 0;
    // The background: start and frame count of the frames appended (a pattern
    // counts one frame; 0/0 when nothing was appended). The saved
    // BackgroundFrames of the program is not changed by a build.
    std::int32_t PnBackgroundAddr = 0, BackgroundFrames = 0;
    // The background style code the record carries ("42", "41", "43" for a
    // file, else the program's own).
    std::string BackgroundStyle;
    std::int32_t PnDataAddr = 0;   // after the data pass: the program's data bytes
    std::int32_t PnRegionBlockAddr = 0, PnBorderBlockAddr = 0;
    std::int32_t PnBorderBlocks = 0;
    std::array<std::int32_t, kAreaSlots> PnAreaDataAddr{}, PnDateStripAddr{}, PnWeekStripAddr{}, PnTimeStripAddr{};
    std::array<std::int32_t, 4> PnBorderPieces{};   // program border: top, bottom, left, right
    std::array<std::int32_t, kPnBorderBlocksMax> PnBorderDataAddr{};
};

// The number of area-border blocks of a program: 4 per area with a border.
int pnBorderBlockCount(const TjiemuProp& program);

// The program record (96 bytes).
void PN_ProgramPropertyData(PnPropertyImage& image, const TjiemuProp& program, const PnProgramAddrs& addrs);
// A region record (133 bytes) per area; sets PnRegionBlockAddr when the
// program has areas.
void PN_RegionPropertyData(PnPropertyImage& image, const TjiemuProp& program, PnProgramAddrs& addrs);
// A border record (40 bytes) per area-border block; sets PnBorderBlockAddr
// when there are blocks.
void PN_BordPropertyData(PnPropertyImage& image, PnProgramAddrs& addrs);

// The integer of a background style text; anything that is no decimal
// number counts as 0 ("no built-in background").
int pnBackgroundStyleCode(const std::string& style);

} // namespace qm::image
