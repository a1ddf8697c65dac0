#pragma once
// Rules of the canvas and of the area geometry store that need no window:
// the screen panel's size and the places of its border panels, clamping and
// snapping a cell into the panel, the overlap tests and marks, the number of
// a new area, the property panel an area's text asks for, and the small
// display rules that fill the property panels from an area record (colour
// items, clock fonts and formats, list indexes). Texts are GBK bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/cell_geometry.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "platform/gui/canvas.h"
#include "platform/gui/colors.h"

namespace qm::canvas {

using cell::CellBounds;

// ---------------------------------------------------------------------------
// Screen panel.

// The screen panel's client area is inset by this on every side (bevels and border).
inline constexpr int kScreenPanelInset = 10;

struct ScreenPanelSize {
    int width = 0;
    int height = 0;
    int progBorderWidth = 0; // ProgBorderWidth afterwards (above 1 becomes 0)
};
// Size of the screen panel for a screen of widthDots x heightDots LEDs.
ScreenPanelSize screenPanelSize(int widthDots, int heightDots, int progBorderWidth);

// Places of the four border panels and of MainPanel inside a screen panel of
// the given size, each border panel docked to its side with its thickness.
struct ScreenPanelLayout {
    TRect top, bottom, left, right, main;
};
ScreenPanelLayout screenPanelLayout(int panelWidth, int panelHeight, int topThickness, int bottomThickness,
                                    int leftThickness, int rightThickness);

// ---------------------------------------------------------------------------
// Geometry of a cell inside MainPanel (pw x ph).

// The clamp of the geometry store: at least 16 x 8 unless the panel is
// smaller, and wholly inside the panel, flush with its right or bottom edge
// when it was beyond it.
CellBounds clampIntoPanel(CellBounds b, int pw, int ph);

// Nearest multiple of 8, a remainder of 4 rounding up (div truncating).
int snapTo8(int v);

// The release of a dragged cell: clamped into the panel, then left and width
// snapped to 8 (top and height are kept).
CellBounds clampAndSnapOnRelease(CellBounds b, int pw, int ph);

// An inner side of an area inside its border, never below 1.
int innerSide(int side, int border);

// The bytes of one plane row of an area's page in the older families'
// flash image (series 0 or 1): 8 dots a byte, the area widened by 8 dots
// when the program's border is 4 to 7 dots thick (the older series, but for
// the scrolling effects 2 and 3) or 4 thick and the area's own thinner
// (series 1), narrowed by 8 when both are 4 (series 1).
std::int64_t olderPageRowBytes(int series, std::int64_t areaWidth, std::int64_t programBorder,
                               std::int64_t areaBorder, std::int32_t effect);
// Rows of one page: the area's height, less its own border on series 1.
std::int64_t olderPageRows(int series, std::int64_t areaHeight, std::int64_t areaBorder);

// ---------------------------------------------------------------------------
// Overlaps. Rectangles have right and bottom outside.

TRect rectOf(const CellBounds& b);
// True when the two rectangles share area (touching is not overlapping).
bool panduanchongdie(const TRect& a, const TRect& b);
// True when their vertical extents overlap (they share a horizontal band).
bool panduanyitiaozhixian(const TRect& a, const TRect& b);
// True when their horizontal extents overlap (they share a vertical band).
bool panduanyitiaoshuxiang(const TRect& a, const TRect& b);

// For each rectangle, whether it overlaps any other of the list.
std::vector<bool> overlapMarks(const std::vector<TRect>& rects);

// ---------------------------------------------------------------------------
// Names and kinds.

// The lowest number n from 1 for which typeWord + "-" + n is none of the
// names in use, so no two areas of a program share a name.
int lowestFreeAreaNumber(const std::string& typeWord, const std::vector<std::string>& namesInUse);

// The property panel that an area's tree text asks for on a release, from
// the row of the first kind whose word the text holds (areaKindInText, the
// cells' order). Empty when it holds none of them.
struct AreaPanelChoice {
    AreaPanel panel = AreaPanel::None;
    ClockKind clockKind = ClockKind::None;   // CurClockKind to set; none leaves it
    bool animation = false;                  // an animation (not colourful text) on the animation panel
};
std::optional<AreaPanelChoice> panelForAreaText(std::string_view text);

// ---------------------------------------------------------------------------
// Property-panel display rules.

// How a colour submenu item shows an area colour code: image index of a
// fixed colour below 107, or 107 with the palette index as tag and the
// palette colour as font colour. A palette index outside the palette shows
// red (79).
struct ColorDisplay {
    int imageIndex = 79;
    bool advanced = false;   // the tag is the palette index
    int tag = 0;
    TColor fontColor = 0;    // black below 107
    std::string caption;     // SRed, SGreen, ... or SAdvancedColor
};
ColorDisplay colorDisplay(std::int32_t code, bool textColourItem);

// Clock font lists: the position of the stored word when it is SThinWord or
// SBoldWord and the list holds it, any other word item 1.
int fontWordIndex(const std::string& word, const std::vector<std::string>& items);

// Clock date, weekday and time parts: checked when the stored format is at
// least 1, and then the list index format - 1; unchecked leaves the list.
struct FormatShow {
    bool checked = false;
    std::optional<int> listIndex;
};
FormatShow formatRule(std::int32_t format);

// A list index taken from a record: the value when it names an item of a
// list of count items, else the fallback when that does, else -1 (nothing).
int listIndexOr(std::int32_t value, int count, int fallback);

// The effect name of an area's effect index, empty past the effect table.
std::optional<std::string> effectNameOf(std::int32_t effect);

// ---------------------------------------------------------------------------
// Countdown target date and time.

// The last of '-', '.', '/' (in this order) that the text contains; 0 when none.
char dateSeparatorOf(std::string_view text);
// The text with every `from` replaced by `to`; unchanged when from is 0.
std::string replaceSeparator(std::string text, char from, char to);

struct ClockTime {
    int hour = 0, minute = 0, second = 0;
};
// Reads "H:mm:ss" or "H:mm" (hours 0..23, minutes and seconds 0..59).
// Throws qm::ConvertError("'<text>' is not a valid time") otherwise.
ClockTime toTime(std::string_view text);

} // namespace qm::canvas
