/*
 * Geometry of a cell that is moved and resized with the mouse, and of what is drawn in it: grab
 * boxes, picture, caption and wrapped text. hoverSizing turns a pointer position into a mode, and
 * dragBounds turns a mode and a pointer position into new bounds; the numbers 2 to 9 must mean the
 * same handle in both. The functions keep no state, so the caller holds the mode and the press
 * point between calls. Coordinates are computed in 64 bits and saturated to int at the end. Text
 * is measured through a function the caller supplies.
 */
#include "canvas/cell_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gbk.h"
#include "platform/gui/delphi_math.h"

namespace qm::cell {
namespace {

int saturate(std::int64_t v)
{
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Truncation toward zero of a quotient that may leave the int range.
int truncToInt(double v)
{
    // NaN would fail both range tests below and reach the cast, which is undefined for it; values
    // outside the int range are caught before the cast for the same reason.
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

// Strictly between lo and hi.
bool between(std::int64_t lo, std::int64_t v, std::int64_t hi)
{
    return lo < v && v < hi;
}

} // namespace

bool strictlyInside(int x, int y, int width, int height)
{
    // The outline itself is excluded on all sides, so a cell 1 wide or high has no inside.
    return 0 < x && x < width && 0 < y && y < height;
}

std::optional<HoverChoice> hoverSizing(int x, int y, int width, int height, int boxSize)
{
    const std::int64_t b = boxSize;
    const std::int64_t w = width;
    const std::int64_t h = height;
    // For a width of 100 and boxes of 5, midX is 47 and the strict test accepts x from 48 to 51.
    const std::int64_t midX = (w - b) / 2; // truncates toward zero
    const std::int64_t midY = (h - b) / 2;

    const bool top = between(0, y, b);
    const bool middleRow = between(midY, y, midY + b);
    const bool bottom = between(h - b, y, h);

    // Modes number the handles row by row: 2, 3, 4 along the top, 5 and 6 at the sides, 7, 8, 9
    // along the bottom. The left column is tested first, so it wins on a cell so narrow that the
    // columns overlap.
    if (between(0, x, b)) {
        if (top)
            return HoverChoice{2, SizingCursor::DiagonalNWSE};
        if (middleRow)
            return HoverChoice{5, SizingCursor::Horizontal};
        if (bottom)
            return HoverChoice{7, SizingCursor::DiagonalNESW};
        // Between the boxes of a handle column the answer is idle, not move: in a 100 x 100 cell
        // with boxes of 5, the point (3, 20) does not start a move.
        return HoverChoice{kModeIdle, SizingCursor::Default};
    }
    if (between(w - b, x, w)) {
        if (top)
            return HoverChoice{4, SizingCursor::DiagonalNESW};
        if (middleRow)
            return HoverChoice{6, SizingCursor::Horizontal};
        if (bottom)
            return HoverChoice{9, SizingCursor::DiagonalNWSE};
        return HoverChoice{kModeIdle, SizingCursor::Default};
    }
    if (between(midX, x, midX + b)) {
        if (top)
            return HoverChoice{3, SizingCursor::Vertical};
        if (bottom)
            return HoverChoice{8, SizingCursor::Vertical};
        return HoverChoice{kModeIdle, SizingCursor::Default};
    }
    // Reached only outside the three handle columns. A point on the outline or beyond it gives no
    // choice at all, which differs from idle.
    if (strictlyInside(x, y, width, height))
        return HoverChoice{kModeMove, SizingCursor::Default};
    return std::nullopt;
}

CellBounds raiseToMinimum(CellBounds b)
{
    // Left and top are untouched, so the cell grows to the right and downwards.
    if (b.Height < kMinMoveHeight)
        b.Height = kMinMoveHeight;
    if (b.Width < kMinMoveWidth)
        b.Width = kMinMoveWidth;
    return b;
}

std::optional<CellBounds> dragBounds(int mode, CellBounds current, int x, int y, int pressX, int pressY,
                                     int boxSize)
{
    // x and y count from the cell's own top-left corner, which is why the right and bottom handles
    // can take them directly as the new width and height.
    const std::int64_t l = current.Left;
    const std::int64_t t = current.Top;
    const std::int64_t w = current.Width;
    const std::int64_t h = current.Height;
    const std::int64_t dx = x;
    const std::int64_t dy = y;
    std::int64_t nl = l, nt = t, nw = w, nh = h;
    switch (mode) {
    case 1:
        // Subtracting the press point keeps the grabbed spot under the pointer: pressed at 10 and
        // now at 15, the cell moves by 5.
        nl = l + dx - pressX;
        nt = t + dy - pressY;
        break;
    case 2:
        // Left and top handles change origin and size by opposite amounts so the far edge stays
        // put: left 40, width 64 and x = 8 give 48 and 56, and the right edge remains 104.
        nl = l + dx;
        nt = t + dy;
        nw = w - dx;
        nh = h - dy;
        break;
    case 3:
        nt = t + dy;
        nh = h - dy;
        break;
    case 4:
        nt = t + dy;
        nw = dx;
        nh = h - dy;
        break;
    case 5:
        nl = l + dx;
        nw = w - dx;
        break;
    case 6:
        nw = dx;
        break;
    case 7:
        nl = l + dx;
        nw = w - dx;
        nh = dy;
        break;
    case 8:
        nh = dy;
        break;
    case 9:
        nw = dx;
        nh = dy;
        break;
    default:
        return std::nullopt;
    }
    // Applies to every mode, a plain move included. It also replaces zero and negative sides,
    // which arise when a handle is dragged past the opposite edge; left and top are not adjusted
    // to it.
    if (nw < boxSize)
        nw = kCollapsedSide;
    if (nh < boxSize)
        nh = kCollapsedSide;
    return CellBounds{saturate(nl), saturate(nt), saturate(nw), saturate(nh)};
}

std::optional<int> acceptedBoxSize(int v)
{
    if (v < 2 || v > 50)
        return std::nullopt;
    // The result is always odd: 4 and 5 both give 5, and 50 gives 51, one above the accepted
    // input.
    return (v / 2) * 2 + 1;
}

std::optional<int> acceptedLineWidth(int v)
{
    if (v < 0 || v > 6)
        return std::nullopt;
    return v;
}

int clampCheng(int v)
{
    // Out-of-range values are pulled to the nearest limit here, while acceptedBoxSize and
    // acceptedLineWidth refuse them.
    if (v < 1)
        return 1;
    if (v > 2)
        return 2;
    return v;
}

TRect destRect(const PictureLayout& in)
{
    const std::int64_t cw = static_cast<std::int64_t>(in.clientWidth) - 1;
    const std::int64_t ch = static_cast<std::int64_t>(in.clientHeight) - 1;
    const std::int64_t pw = in.pictureWidth;
    const std::int64_t ph = in.pictureHeight;
    std::int64_t w = pw;
    std::int64_t h = ph;
    // Proportional alone only shrinks a picture that exceeds the client area; stretch also
    // enlarges a smaller one.
    if (in.stretch || (in.proportional && (pw > cw || ph > ch))) {
        // Both sides must be positive because the ratio divides by the height; an empty picture
        // falls to the plain fill below.
        if (in.proportional && pw > 0 && ph > 0) {
            const double r = static_cast<double>(pw) / static_cast<double>(ph);
            if (pw > ph) {
                w = cw;
                h = truncToInt(static_cast<double>(cw) / r);
                // The longer side is fitted first and the other side checked afterwards. A 200 x
                // 100 picture with cw = 100 and ch = 40 first gets 100 x 50, which is too tall,
                // and ends as 80 x 40.
                if (h > ch) {
                    h = ch;
                    w = truncToInt(static_cast<double>(ch) * r);
                }
            } else {
                h = ch;
                w = truncToInt(static_cast<double>(ch) * r);
                if (w > cw) {
                    w = cw;
                    h = truncToInt(static_cast<double>(cw) / r);
                }
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    std::int64_t left = in.leftLine;
    std::int64_t top = in.topLine;
    // The + 1 makes up for the 1 taken off the client size: with no lines, a fill of a client 101
    // wide has w = 100 and ends at 101.
    std::int64_t right = w - in.leftLine - in.rightLine + 1;
    std::int64_t bottom = h - in.topLine - in.bottomLine + 1;
    if (in.center) {
        // All four edges shift by the same half of the free space, so the size is kept. For a
        // picture larger than the client the shift is negative and it overhangs on both sides.
        const std::int64_t sx = (cw - w) / 2;
        const std::int64_t sy = (ch - h) / 2;
        left += sx;
        right += sx;
        top += sy;
        bottom += sy;
    }
    return TRect{saturate(left), saturate(top), saturate(right), saturate(bottom)};
}

// The boxes come back clockwise from the top-left corner, ending with the left middle one, so an
// index here is not the mode number of hoverSizing.
std::array<TRect, 8> grabBoxes(int width, int height, int boxSize)
{
    // Sides under 5 are placed as if they were 30, so most boxes keep usable positions on a
    // collapsed cell.
    const int bigW = width < 5 ? 30 : width;
    const int bigH = height < 5 ? 30 : height;
    const std::int64_t b = boxSize;
    const std::int64_t w = bigW;
    const std::int64_t h = bigH;
    const std::int64_t realW = width;
    const std::int64_t realH = height;
    // The two halves are truncated separately: a width of 100 with boxes of 5 gives 50 - 2 = 48.
    const std::int64_t c = w / 2 - b / 2;
    const std::int64_t m = h / 2 - b / 2;
    auto r = [](std::int64_t l, std::int64_t t, std::int64_t rt, std::int64_t bt) {
        return TRect{saturate(l), saturate(t), saturate(rt), saturate(bt)};
    };
    // The bottom-right box ends at the real size and the bottom-middle box
    // starts from it, so on a tiny cell those two come out empty.
    return {r(0, 0, b, b),
            r(c, 0, c + b, b),
            r(w - b, 0, w, b),
            r(w - b, m, w, m + b),
            r(w - b, h - b, realW, realH),
            r(c, realH - b, c + b, h),
            r(0, h - b, b, h),
            r(0, m, b, m + b)};
}

TextPoint captionPosition(int width, int height, int textWidth, int textHeight, TTEXTAlignment alignment,
                          TTEXTHAlignment layout)
{
    // Free space may be negative. A text 60 wide in a cell 40 wide starts at -10 when centred and
    // at -20 when aligned right, so the overhang is cut at both ends or at the left.
    const std::int64_t freeW = static_cast<std::int64_t>(width) - textWidth;
    const std::int64_t freeH = static_cast<std::int64_t>(height) - textHeight;
    std::int64_t x = 0;
    std::int64_t y = 0;
    switch (alignment) {
    case TTEXTAlignment::agcenter: x = freeW / 2; break;
    case TTEXTAlignment::agleft: x = 0; break;
    case TTEXTAlignment::agright: x = freeW; break;
    }
    switch (layout) {
    case TTEXTHAlignment::agzhong: y = freeH / 2; break;
    case TTEXTHAlignment::agTOP: y = 0; break;
    case TTEXTHAlignment::agBOTTOM: y = freeH; break;
    }
    return TextPoint{saturate(x), saturate(y)};
}

int memoAutoHeight(int fontSize, int lines)
{
    const double s = fontSize;
    // Lines are 1.5 font sizes apart, as in memoLineTop. Size 12 with 3 lines gives 54 - 1 + 12 +
    // 5 = 70, while the last line starts at 41.
    return saturate(delphiRound(s * 1.5 * lines - 1.0) + static_cast<std::int64_t>(fontSize) + 5);
}

int memoLineTop(int fontSize, int line)
{
    const double s = fontSize;
    // Line counts from 0, which lies 5 from the top. Rounding the whole product, not one line's
    // step, keeps rounding errors from adding up down the text.
    return saturate(delphiRound(s * 1.5 * line) + 5);
}

bool screenSizeInRange(int width, int height)
{
    return width >= 1 && width <= kMaxScreenWidth && height >= 1 && height <= kMaxScreenHeight;
}

ScreenSides drawnScreenSize(int width, int height)
{
    return {std::clamp(width, 0, kMaxScreenWidth), std::clamp(height, 0, kMaxScreenWidth)};
}

CellBounds drawableBounds(CellBounds recorded)
{
    constexpr int m = kMaxScreenWidth;
    // Positions may stay negative, so a cell partly off the screen keeps its place, but sides may
    // not. With every value bounded by m, later sums stay small.
    return {std::clamp(recorded.Left, -m, m), std::clamp(recorded.Top, -m, m), std::clamp(recorded.Width, 0, m),
            std::clamp(recorded.Height, 0, m)};
}

bool areaOnScreen(CellBounds area, int screenWidth, int screenHeight)
{
    // An area may end exactly on the edge: left 96 with width 32 fits a screen 128 wide. The
    // 64-bit sums keep large recorded values from wrapping into range.
    return area.Left >= 0 && area.Top >= 0 && area.Width >= 1 && area.Height >= 1 &&
           std::int64_t{area.Left} + area.Width <= screenWidth && std::int64_t{area.Top} + area.Height <= screenHeight;
}

namespace {

// One paragraph (no line breaks) into lines.
void wrapParagraph(std::string_view text, int width, const std::function<int(std::string_view)>& measure,
                   std::vector<std::string>& out)
{
    // Stepping by character starts keeps a two-byte GBK character from being split between lines.
    const std::vector<std::size_t> starts = gbk::charStarts(text);
    std::string line;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
        const std::string_view ch = text.substr(starts[k], end - starts[k]);
        std::string candidate = line;
        candidate.append(ch);
        // A character on an empty line is taken even if it is wider than the width, otherwise the
        // loop could emit empty lines. Blanks are always taken too, so they hang past the edge
        // instead of opening the next line.
        if (line.empty() || ch == " " || measure(candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        // ch does not fit: carry the last word over when the line has a
        // blank after some word, else break before ch.
        const std::size_t blank = line.find_last_of(' ');
        const std::size_t firstWord = line.find_first_not_of(' ');
        // The blank must follow some word, so leading blanks alone are no break point. With one
        // unit per byte and width 5, "ab cde" overflows at "e": "ab " is emitted and "cde" carried
        // on.
        if (blank != std::string::npos && firstWord != std::string::npos && firstWord < blank) {
            std::string carried = line.substr(blank + 1);
            out.push_back(line.substr(0, blank + 1));
            carried.append(ch);
            // The carried word may itself overflow once ch is added; it then becomes a line of its
            // own. The size test avoids emitting an empty line when the old line ended in a blank.
            if (carried.size() > ch.size() && measure(carried) > width) {
                out.push_back(carried.substr(0, carried.size() - ch.size()));
                line = std::string(ch);
            } else {
                line = std::move(carried);
            }
        } else {
            out.push_back(line);
            line = std::string(ch);
        }
    }
    // Runs even for an empty paragraph, which therefore yields one empty line.
    out.push_back(line);
}

} // namespace

std::vector<std::string> wrapLines(std::string_view gbkText, int width,
                                   const std::function<int(std::string_view)>& measure)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        // A byte search is enough, because the second byte of a GBK character is never CR or LF.
        const std::size_t brk = gbkText.find_first_of("\r\n", pos);
        const std::string_view para = gbkText.substr(pos, brk == std::string_view::npos ? std::string_view::npos
                                                                                         : brk - pos);
        wrapParagraph(para, width, measure, out);
        if (brk == std::string_view::npos)
            break;
        pos = brk + 1;
        // CR followed by LF counts as one break, so "a\r\n\r\nb" gives "a", an empty line and "b".
        // A text that ends in a break gets a final empty line.
        if (gbkText[brk] == '\r' && pos < gbkText.size() && gbkText[pos] == '\n')
            ++pos;
    }
    return out;
}

} // namespace qm::cell
