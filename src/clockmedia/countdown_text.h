#pragma once
// The countdown: the seconds left until the target (counting up again once
// it has passed), the digit text with its unit labels, and where the live
// digits go.
//
// While device data is generated the numbers are drawn as blanks and the
// controller fills them in; the offset of each unit's digits inside the drawn
// text is recorded while the text is built, so a label with digits in it or
// an overdue prefix in front cannot mislead it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "clockmedia/clock_plan.h"
#include "clockmedia/clock_positions.h"
#include "platform/locale_formats.h"

namespace qm::clockarea {

// Whole seconds between two moments, without sign, in integers.
std::int64_t secondsBetween(const qm::CivilDateTime& a, const qm::CivilDateTime& b);

// Strictly later.
bool isLater(const qm::CivilDateTime& a, const qm::CivilDateTime& b);

// The overdue prefix: from today's short date text, "-" if it holds one, then
// "." if it holds one, then "/" if it holds one.
std::string overduePrefix(const std::string& todayShort);

enum Unit { Days = 0, Hours = 1, Minutes = 2, Seconds = 3 };

struct CountdownValues {
    std::int64_t seconds = 0;              // S
    std::string prefix;                    // overdue prefix, empty when not overdue
    std::array<bool, 4> shown{};           // days, hours, minutes, seconds
    bool withLabels = false;               // DJS_CK_DW
    std::array<std::string, 4> labels;     // GBK
    bool generating = false;               // GenMode 9
};

struct CountdownText {
    std::string digitText;                 // drawn on the digit line
    std::string placeholderText;           // runs and labels, no prefix
    // Byte offset of each unit's digits inside digitText while generating;
    // -1 for a unit not shown and for every unit outside generation.
    std::array<int, 4> offset{-1, -1, -1, -1};
    std::array<int, 4> width{};            // field width of each shown unit
    bool anyUnit = false;
};

// The field width of a unit given which units are shown.
int unitWidth(Unit unit, const std::array<bool, 4>& shown);

CountdownText buildCountdownText(const CountdownValues& values);

struct CountdownFace {
    int width = 0;            // picture
    int height = 0;
    bool twoLines = false;    // DJS_GP_HXZ index 1
    std::string fixedText;    // as typed; a line only when not blank
    int Q = 6;
    int areaWidth = 0;        // TjiemuProp.AreaWidth (older positions)
};

struct CountdownPlan {
    std::vector<PlacedText> texts;   // Fixed, then Digits
    LiveFields fields;
    // The PN_ chain: the digit cells, and the start of the digit text.
    int s = 0;
    int d = 0;
    int digitX = 0;
    int digitY = 0;
};

// The editor's chain (older series). Positions: rule(x0, line top) + n x Q
// + 1 (+ the fixed text's width in the one-line layout), n the unit's offset.
CountdownPlan planCountdown(const CountdownFace& face, const CountdownText& text, const TextMetrics& m,
                            const ScreenPlace& place);

// The PN_ chain: cells s ("A") and d ("年") on the 4-dot grid, rows absolute
// (picture-relative while browsing).
CountdownPlan planCountdownPn(const CountdownFace& face, const CountdownText& text, int browseMode,
                              const TextMetrics& m, const ScreenPlace& place);

} // namespace qm::clockarea
