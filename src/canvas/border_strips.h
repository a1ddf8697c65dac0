#pragma once
// Running-border drawing without a window: recolouring and turning a pattern,
// tiling it along an edge, building the four strip bitmaps of a program or an
// area border, composing a bordered area cell, and saving the strips as work
// bitmaps. The main window's routines (LSBK_LSBK, fenqu_LSBK_LSBK,
// TBXItem75Click, fenqu_biankuan) gather the record fields and the pattern
// they hold, call these and show the result.
//
// Patterns are kept as loaded (lit pixels on black) and every drawing
// recolours a fresh copy, so one colour never carries over into the next.

#include <cstdint>
#include <string>
#include <string_view>

#include <QImage>

#include "canvas/border_codes.h"
#include "platform/gui/colors.h"

namespace qm::border {

// Bit masks of the program border thickness for the classic generator
// (BorderMask1, BorderMask2): 1 -> 0x80/0x40, 4 -> 0xF0/0x0F, 8 and every
// other value -> 0xFF/0xFF.
struct BorderMasks {
    std::uint8_t mask1 = 0xFF;
    std::uint8_t mask2 = 0xFF;
};
BorderMasks borderMasks(int thickness);

// How the tiles of a strip are coloured.
struct StripColor {
    enum class Kind { Single, TriColor, Rainbow };
    Kind kind = Kind::Single;
    TColor color = rgbColor(255, 0, 0); // for Single
};

// The colour of a border drawing. `word` is the colour item's caption (a
// fixed colour word, "高级", "三色边框" or "彩虹色边框"); `storedWord` is the
// record's colour field, which holds "高级" and the palette index for a
// palette colour. A palette index that is missing or outside 0..39 draws red.
StripColor stripColorFor(std::string_view word, std::string_view storedWord);

// Colour of tile k (counted from 1) of a strip.
TColor tileColor(const StripColor& color, int k);

// Every non-black pixel of the pattern takes the colour; black stays black.
QImage recolored(const QImage& pattern, TColor color);

// The pattern turned by 90 degrees clockwise: (x, y) -> (height - 1 - y, x).
QImage turnedClockwise(const QImage& pattern);
// Turned by 180 degrees: (x, y) -> (width - 1 - x, height - 1 - y).
QImage turned180(const QImage& image);

// Tiles the pattern along row y of the target from x = 0 while x < width,
// whole patterns side by side, clipped by the target's edges. A pattern of
// width 0 draws nothing.
void tileAlongX(QImage& target, const QImage& pattern, const StripColor& color, int y = 0);
// Tiles the (turned) pattern down column x from y = yFrom while y < yLimit,
// clipped by the target's edges. A pattern of height 0 draws nothing.
void tileAlongY(QImage& target, const QImage& turnedPattern, const StripColor& color, int x, int yFrom,
                int yLimit);

// The four strip bitmaps of a border: top and bottom 16 LEDs tall, left and
// right 16 LEDs wide; bottom and left are top and right turned by 180 degrees.
struct BorderStrips {
    QImage top, bottom, left, right;
};

// A program border: 128 x 16 and 16 x 128, the turned tiles in the columns
// from 16 - thickness. `pattern` may be null (nothing loaded): black strips.
BorderStrips programStrips(const QImage& pattern, const StripColor& color, int thickness);

// An area border of an area width x height with the given thickness: width
// max(width, 128) x 16 and 16 x max(height - 2 x thickness, 128).
BorderStrips areaStrips(const QImage& pattern, const StripColor& color, int width, int height, int thickness);

// Inset of an area's content inside its border: 0 for the kinds whose
// content goes over the border (the clocks and the countdown: their border
// bands overwrite the outer pixels), else the thickness. The type holds the
// kind's word (areaKindInText).
int areaInset(std::string_view areaType, int thickness);

// The cell picture of a bordered area: width x height (at least 1 x 1) filled
// with `fill`, the content's top-left (width - 2 inset) x (height - 2 inset)
// copied to (inset, inset), then the top, bottom, left and right bands.
QImage areaBorderCell(const QImage& content, TColor fill, int width, int height, int thickness, int inset,
                      const QImage& pattern, const StripColor& color);

// Saves the strips as the program's ({s}-{p}-S/X/Y/Z) or the area's
// ({s}-{p}-{a}-S/X/Y/Z) work bitmaps in the order top, bottom, right, left,
// with copies in the browse folder while BrowseMode > 0. s is the screen's
// index (screen number - 1). Stops at the first file that cannot be written
// and says why in *error; files written before it stay.
bool saveProgramStrips(int s, int p, const BorderStrips& strips, std::string* error);
bool saveAreaStrips(int s, int p, int a, const BorderStrips& strips, std::string* error);

} // namespace qm::border
