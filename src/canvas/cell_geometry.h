#pragma once
// Arithmetic of the area cell, free of any widget: which sizing mode a hover
// picks, the bounds a drag gives, the setter ranges, the picture's
// destination rectangle, the eight grab boxes, the caption's place and the
// lines of a memo cell. Rectangles are qm::TRect (right and bottom outside).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"

namespace qm::cell {

// Horizontal place of the caption.
enum class TTEXTAlignment : std::uint8_t { agcenter, agleft, agright };
// Vertical place of the caption.
enum class TTEXTHAlignment : std::uint8_t { agzhong, agTOP, agBOTTOM };
// What a cell shows: its picture, or one of the text kinds.
enum class TTableType : std::uint8_t { ftbmp, fttext, ftlable, ftmemo };

// Sizing modes: what a held left button does.
inline constexpr int kModeIdle = 0;
inline constexpr int kModeMove = 1;
// 2 top-left, 3 top, 4 top-right, 5 left, 6 right, 7 bottom-left,
// 8 bottom, 9 bottom-right.

enum class SizingCursor { Default, DiagonalNWSE, DiagonalNESW, Horizontal, Vertical };

struct HoverChoice {
    int mode = kModeIdle;
    SizingCursor cursor = SizingCursor::Default;
    bool operator==(const HoverChoice&) const = default;
};

// The mode and cursor a hover at (x, y) selects on a cell of width x height
// with grab boxes of boxSize. Empty when the point is not strictly inside the
// cell: mode and cursor then stay as they are.
std::optional<HoverChoice> hoverSizing(int x, int y, int width, int height, int boxSize);

// True when a press at (x, y) lies strictly inside the cell.
bool strictlyInside(int x, int y, int width, int height);

struct CellBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const CellBounds&) const = default;
};

// Every mouse move over an editable cell first restores this minimum size.
inline constexpr int kMinMoveWidth = 16;
inline constexpr int kMinMoveHeight = 8;
CellBounds raiseToMinimum(CellBounds b);

// A dragged side shorter than the box size collapses to this.
inline constexpr int kCollapsedSide = 5;

// The bounds after a move with the left button held at (x, y), in cell
// coordinates, for a press at (pressX, pressY). Empty for mode 0 (and any
// mode outside 1..9). Values saturate at the int range.
std::optional<CellBounds> dragBounds(int mode, CellBounds current, int x, int y, int pressX, int pressY,
                                     int boxSize);

// BoxSize setter: 2..50 are taken and made odd ((v div 2) * 2 + 1); anything
// else is refused.
std::optional<int> acceptedBoxSize(int v);
// Frame line widths: 0..6 are taken.
std::optional<int> acceptedLineWidth(int v);
// Cheng and Chengcount are kept in 1..2.
int clampCheng(int v);

struct PictureLayout {
    int pictureWidth = 0;
    int pictureHeight = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool stretch = false;
    bool proportional = false;
    bool center = false;
    int leftLine = 1;
    int topLine = 1;
    int rightLine = 1;
    int bottomLine = 1;
};

// The rectangle the picture is drawn in.
TRect destRect(const PictureLayout& in);

// The eight grab boxes, clockwise from the top-left corner. A cell narrower
// or lower than 5 places them as if it were 30 on that side, so only the
// parts inside the cell show.
std::array<TRect, 8> grabBoxes(int width, int height, int boxSize);

struct TextPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TextPoint&) const = default;
};

// Top-left corner of a caption of textWidth x textHeight in a cell.
TextPoint captionPosition(int width, int height, int textWidth, int textHeight, TTEXTAlignment alignment,
                          TTEXTHAlignment layout);

// Memo cells: the height that AutoSize gives for n lines of a font of
// fontSize points, and the top of line i (from 0).
int memoAutoHeight(int fontSize, int lines);
int memoLineTop(int fontSize, int line);

// Dotted frame lines: dots of kDotOn pixels, gaps of kDotOff, counted from
// the start of each line.
inline constexpr int kDotOn = 3;
inline constexpr int kDotOff = 3;
inline constexpr bool dotLit(int i) { return i >= 0 && i % (kDotOn + kDotOff) < kDotOn; }

// ---------------------------------------------------------------------------
// Geometry read from a record (a project file may hold any value).

// The largest screen the generation takes: as wide as the card's longest
// image row (also the widest work bitmap), as high as the download's
// parameter frame can say (the height in units of 8 rows, one byte).
inline constexpr int kMaxScreenWidth = bmp::kMaxSide;
inline constexpr int kMaxScreenHeight = 255 * 8 + 7;

// True when a screen of width x height LEDs can be generated.
bool screenSizeInRange(int width, int height);

struct ScreenSides {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSides&) const = default;
};
// The screen size the editor lays its panel out for: each side kept in
// 0..kMaxScreenWidth, so the panel's arithmetic stays small.
ScreenSides drawnScreenSize(int width, int height);

// Record geometry made safe to give a widget: positions kept within
// -kMaxScreenWidth..kMaxScreenWidth and sides within 0..kMaxScreenWidth, so
// that no left + width (or top + height) leaves the int range. The editor's
// store then clamps the cell into the screen as for any drag.
CellBounds drawableBounds(CellBounds recorded);

// True when an area lies wholly on a screen of screenWidth x screenHeight:
// position from 0, both sides at least 1, right and bottom edges at most the
// screen's. The generation refuses any other area of a record.
bool areaOnScreen(CellBounds area, int screenWidth, int screenHeight);

// Breaks a GBK text into lines as a word-wrapping multi-line box of the given
// width would: at line breaks (CR LF, LF or CR), then after the last blank
// before a word that does not fit, or before the character that does not
// fit when the line has no blank. Blanks may hang past the edge. Every line
// holds at least one character; a text always gives at least one line.
std::vector<std::string> wrapLines(std::string_view gbkText, int width,
                                   const std::function<int(std::string_view)>& measure);

} // namespace qm::cell
