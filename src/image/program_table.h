#pragma once
// The program table of the older families (flash page 1): one 128-byte record
// per program telling the card where the program's data starts, how its
// running border looks and moves, when it plays, its volumes, and where each
// of its first six areas lies. Built after the flash generator has run for
// every program of the screen, from what the generator left in the build.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "image/classic_build.h"
#include "model/records.h"

namespace qm::image {

// Clears TableBuf and writes records 1 .. ProgramCount of the screen (index
// screenIndex, 0-based, for messages). Stores the row length of the screen
// page in GenScratch and the edge masks of areas 1..4 in the build and in the
// programs' GenAreaFlags. A date or period time that cannot be read, or a
// value that would wrap in its field, refuses the table (TableBuf is then all
// zero).
BuildStatus qiujiemugonggongshuxing(ClassicBuild& build, TxianshipingProp& screen, int screenIndex, int cardSeries);

// The refusal of a program whose start or end date cannot be read, naming
// the program and the date as stored; empty when both can be read. Every
// family refuses such a program with these words.
std::string programDateRefusal(const TjiemuProp& prog, int screenIndex, int program);

// A play-period time "H:MM" or "H:MM:SS" (hour 0..23, minute and second
// 0..59); empty when it cannot be read.
struct PeriodTime {
    int hour = 0, minute = 0;
};
std::optional<PeriodTime> parsePeriodTime(std::string_view text);

// Byte offset of an area in the screen page (RB bytes per row): by the
// program border alone (areaNo 1 and areas 2..4 differ), and by the program
// and the area border together.
std::int64_t programBorderOffset(int areaNo, std::int64_t x, std::int64_t y, std::int64_t borderHeight,
                                 std::int64_t rowLength);
std::int64_t areaBorderOffset(std::int64_t x, std::int64_t y, std::int64_t borderHeight, std::int64_t areaBorderHeight,
                              std::int64_t rowLength);

} // namespace qm::image
