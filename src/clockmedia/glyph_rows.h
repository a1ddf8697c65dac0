#pragma once
// Glyph rows of the PN_ chain: below the clock face, pictures of the
// digits 0 to 9 and of the seven weekday names, from which the controller
// takes the live characters. The saved work bitmap is the face with these
// rows under it.

#include <array>
#include <string>
#include <vector>

#include "clockmedia/clock_plan.h"

namespace qm::clockarea {

using WeekdayNames = std::array<std::string, 7>;   // GBK, Monday first

// The weekday names drawn for the weekday combo's index (0 Chinese, 1 full
// English, 2 short English); any other index keeps the previous names.
WeekdayNames weekdayNamesFor(int comboIndex, const WeekdayNames& previous);

struct GlyphPlan {
    int width = 0;
    int height = 0;
    std::vector<PlacedText> rows;   // left edge at x = 0
};

// Clocks: the face (faceHeight rows), then the digits in the date font (rows
// h1 high), the weekday names in the weekday font (h2), the digits in the
// time font (h3). All 27 rows are drawn whatever lines are shown.
GlyphPlan clockGlyphs(int faceWidth, int faceHeight, int h1, int h2, int h3, const WeekdayNames& names);

// Countdown: the face, then the digits 0 to 9 in the digit font, rows h9 high.
GlyphPlan countdownGlyphs(int faceWidth, int faceHeight, int h9);

} // namespace qm::clockarea
