// The area cell's arithmetic, without a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "canvas/cell_geometry.h"
#include "platform/gbk.h"

using namespace qm::cell;
using qm::TRect;

namespace {

// Compares the four edges and not just the size, so two empty rectangles at different places count
// as different.
bool sameRect(const TRect& a, const TRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

std::string show(const TRect& r)
{
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
         + std::to_string(r.Bottom) + ")";
}

} // namespace

TEST(CellHover, ModeAndCursorByPosition)
{
    using C = SizingCursor;
    // The wanted modes follow the cell's layout: 2, 3, 4 along the top, 5 and 6 at the left and
    // right, 7, 8, 9 along the bottom, 1 for moving and 0 for no action. An empty optional means
    // the position gives no choice at all, which is not the same as mode 0 with the default
    // cursor.
    struct Case {
        int x, y, w, h, box;
        std::optional<HoverChoice> want;
    };
    // 40 x 20 with boxes of 6: columns 1..5, 18..22, 35..39; rows 1..5, 8..12, 15..19.
    const Case cases[] = {
        {3, 3, 40, 20, 6, HoverChoice{2, C::DiagonalNWSE}},
        {3, 10, 40, 20, 6, HoverChoice{5, C::Horizontal}},
        {3, 17, 40, 20, 6, HoverChoice{7, C::DiagonalNESW}},
        {3, 6, 40, 20, 6, HoverChoice{0, C::Default}},   // left strip between two boxes
        {37, 3, 40, 20, 6, HoverChoice{4, C::DiagonalNESW}},
        {37, 10, 40, 20, 6, HoverChoice{6, C::Horizontal}},
        {37, 17, 40, 20, 6, HoverChoice{9, C::DiagonalNWSE}},
        {37, 14, 40, 20, 6, HoverChoice{0, C::Default}},
        {20, 3, 40, 20, 6, HoverChoice{3, C::Vertical}},
        {20, 17, 40, 20, 6, HoverChoice{8, C::Vertical}},
        {20, 10, 40, 20, 6, HoverChoice{0, C::Default}}, // middle of the middle column
        {10, 10, 40, 20, 6, HoverChoice{1, C::Default}},
        {5, 5, 40, 20, 6, HoverChoice{2, C::DiagonalNWSE}},
        {6, 10, 40, 20, 6, HoverChoice{1, C::Default}},  // the column test is strict
        {0, 10, 40, 20, 6, std::nullopt},                // the edge itself is outside
        {40, 10, 40, 20, 6, std::nullopt},
        {10, 20, 40, 20, 6, std::nullopt},
        {3, -4, 40, 20, 6, HoverChoice{0, C::Default}},  // in a column, in no row
        // Boxes wider than half the cell: the left column wins.
        {8, 3, 16, 20, 11, HoverChoice{2, C::DiagonalNWSE}},
    };
    // Worked numbers for the rows: the middle box of a 40-wide cell starts at (40 - 6) / 2 = 17,
    // and the strict test leaves 18 to 22. In the 16-wide cell with boxes of 11, the left column
    // covers 1 to 10 and the right one 6 to 15, so x = 8 lies in both.
    for (const Case& c : cases) {
        SCOPED_TRACE("x=" + std::to_string(c.x) + " y=" + std::to_string(c.y));
        EXPECT_EQ(hoverSizing(c.x, c.y, c.w, c.h, c.box), c.want);
    }
}

TEST(CellDrag, NewBoundsByMode)
{
    // Left, top, width and height. Moving adds the distance from the press point: x = 15 pressed
    // at 10 gives 100 + 5 = 105. Resizing takes the pointer itself as the new edge, without the
    // press point: in mode 2, x = 4 moves the left side to 104 and cuts the width to 36, and in
    // mode 6, x = 30 makes the width 30.
    const CellBounds cur{100, 50, 40, 20};
    struct Case {
        int mode, x, y;
        std::optional<CellBounds> want;
    };
    // Pressed at (10, 10), boxes of 6.
    const Case cases[] = {
        {1, 15, 12, CellBounds{105, 52, 40, 20}},
        {1, -30, -20, CellBounds{60, 20, 40, 20}}, // no clamping while dragging
        {2, 4, 3, CellBounds{104, 53, 36, 17}},
        {3, 99, 3, CellBounds{100, 53, 40, 17}},
        {4, 30, 3, CellBounds{100, 53, 30, 17}},
        {5, 4, 99, CellBounds{104, 50, 36, 20}},
        {6, 30, 99, CellBounds{100, 50, 30, 20}},
        {6, 2, 10, CellBounds{100, 50, 5, 20}},   // narrower than a box: 5
        {6, -10, 10, CellBounds{100, 50, 5, 20}},
        {6, 6, 10, CellBounds{100, 50, 6, 20}},   // exactly a box stays
        {7, 4, 15, CellBounds{104, 50, 36, 15}},
        {8, 99, 15, CellBounds{100, 50, 40, 15}},
        {9, 30, 15, CellBounds{100, 50, 30, 15}},
        {9, 30, 5, CellBounds{100, 50, 30, 5}},
        {2, 50, 3, CellBounds{150, 53, 5, 17}},   // dragged past the opposite edge
        {0, 30, 15, std::nullopt},
        {10, 30, 15, std::nullopt},
    };
    // A side shorter than a box becomes 5, but the position still follows the pointer: mode 2 at x
    // = 50 would leave a width of -10, so the width is 5 while the left side stands at 150. Modes
    // outside 1 to 9 give no bounds.
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " x=" + std::to_string(c.x));
        EXPECT_EQ(dragBounds(c.mode, cur, c.x, c.y, 10, 10, 6), c.want);
    }
}

TEST(CellDrag, ExtremeCoordinatesSaturate)
{
    // INT_MAX - 5 plus 100 and INT_MIN + 5 minus 100 both leave the range of int, where plain
    // signed arithmetic is undefined. The result must stop at the limit instead.
    const auto b = dragBounds(1, CellBounds{INT_MAX - 5, INT_MIN + 5, 40, 20}, 100, -100, 0, 0, 6);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->Left, INT_MAX);
    EXPECT_EQ(b->Top, INT_MIN);
    // The new width, INT_MIN + 1 minus INT_MAX, is far below the range. It has to end as a side
    // shorter than a box and so collapse.
    const auto w = dragBounds(2, CellBounds{0, 0, INT_MIN + 1, 20}, INT_MAX, 0, 0, 0, 6);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->Width, kCollapsedSide);
}

TEST(CellDrag, MinimumSizeBeforeEachMove)
{
    // The minimum is 16 x 8. Width and height are raised independently, as 40 x 2 becoming 40 x 8
    // shows, and the position stays as it was.
    EXPECT_EQ(raiseToMinimum(CellBounds{3, 4, 5, 5}), (CellBounds{3, 4, 16, 8}));
    EXPECT_EQ(raiseToMinimum(CellBounds{3, 4, 16, 8}), (CellBounds{3, 4, 16, 8}));
    EXPECT_EQ(raiseToMinimum(CellBounds{0, 0, 40, 2}), (CellBounds{0, 0, 40, 8}));
}

TEST(CellSetterRanges, BoxSizeLineWidthsAndCheng)
{
    // Accepted input runs from 2 to 50, and an even size goes up to the next odd one. The range is
    // tested before that step, so 50 is taken and becomes 51, while 51 itself is refused.
    const std::pair<int, std::optional<int>> boxes[] = {
        {2, 3}, {3, 3}, {6, 7}, {7, 7}, {49, 49}, {50, 51}, {1, std::nullopt}, {51, std::nullopt},
        {0, std::nullopt}, {-6, std::nullopt}};
    for (const auto& [in, want] : boxes)
        EXPECT_EQ(acceptedBoxSize(in), want) << in;

    // Line widths from 0 to 6 are accepted unchanged. Others are refused with an empty optional,
    // not clamped.
    for (int v : {0, 1, 6})
        EXPECT_EQ(acceptedLineWidth(v), v);
    for (int v : {-1, 7, INT_MAX})
        EXPECT_EQ(acceptedLineWidth(v), std::nullopt) << v;

    // Here out-of-range input is clamped, not refused: anything below 1 gives 1 and anything above
    // 2 gives 2.
    const std::pair<int, int> cheng[] = {{INT_MIN, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {INT_MAX, 2}};
    for (const auto& [in, want] : cheng)
        EXPECT_EQ(clampCheng(in), want) << in;
}

TEST(CellPictureRect, DestinationRectangle)
{
    struct Case {
        const char* name;
        int pw, ph, cw, ch;
        bool stretch, proportional, center;
        // Widths of the left, top, right and bottom lines, not a rectangle; the expected rectangle
        // is want.
        int l, t, r, b;
        TRect want;
    };
    // With lines of 1, the scaled rows work out from a space of 39 x 29. A 100 x 50 picture
    // becomes 39 wide and 39 * 50 / 100 = 19 high, so it ends at 38 and 18. For 60 x 50 the full
    // width would need a height of 32, so the height sets the scale: 29 * 60 / 50 = 34 wide,
    // ending at 33. The empty picture has no aspect ratio to divide by and fills the space.
    const Case cases[] = {
        {"unscaled", 20, 10, 40, 30, false, false, false, 1, 1, 1, 1, {1, 1, 19, 9}},
        {"stretched", 20, 10, 40, 30, true, false, false, 1, 1, 1, 1, {1, 1, 38, 28}},
        {"stretched wide keeps aspect", 100, 50, 40, 30, true, true, false, 1, 1, 1, 1, {1, 1, 38, 18}},
        {"tall too large keeps aspect", 50, 100, 40, 30, false, true, false, 1, 1, 1, 1, {1, 1, 13, 28}},
        {"wide but height limits", 60, 50, 40, 30, false, true, false, 1, 1, 1, 1, {1, 1, 33, 28}},
        {"proportional and small: unscaled", 10, 5, 40, 30, false, true, false, 1, 1, 1, 1, {1, 1, 9, 4}},
        {"empty picture stretched", 0, 0, 40, 30, true, true, false, 1, 1, 1, 1, {1, 1, 38, 28}},
        {"centred", 20, 10, 40, 30, false, false, true, 1, 1, 1, 1, {10, 10, 28, 18}},
        // (39 - 60) div 2 truncates toward zero: -10, not -11.
        {"centred larger picture", 60, 50, 40, 30, false, false, true, 1, 1, 1, 1, {-9, -9, 49, 39}},
        {"line widths", 20, 10, 40, 30, false, false, false, 0, 3, 2, 0, {0, 3, 19, 8}},
    };
    for (const Case& c : cases) {
        PictureLayout in;
        in.pictureWidth = c.pw;
        in.pictureHeight = c.ph;
        in.clientWidth = c.cw;
        in.clientHeight = c.ch;
        in.stretch = c.stretch;
        in.proportional = c.proportional;
        in.center = c.center;
        in.leftLine = c.l;
        in.topLine = c.t;
        in.rightLine = c.r;
        in.bottomLine = c.b;
        const TRect got = destRect(in);
        EXPECT_TRUE(sameRect(got, c.want)) << c.name << ": " << show(got) << " want " << show(c.want);
    }
}

TEST(CellBoxes, EightBoxesClockwise)
{
    // The order starts at the top-left corner, so even indexes are corners and odd ones the
    // middles of sides; these are not the hover mode numbers. The middles lie at (40 - 6) / 2 = 17
    // and (20 - 6) / 2 = 7, the far boxes at 34 and 14.
    const std::array<TRect, 8> want = {{{0, 0, 6, 6},
                                        {17, 0, 23, 6},
                                        {34, 0, 40, 6},
                                        {34, 7, 40, 13},
                                        {34, 14, 40, 20},
                                        {17, 14, 23, 20},
                                        {0, 14, 6, 20},
                                        {0, 7, 6, 13}}};
    const auto got = grabBoxes(40, 20, 6);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(sameRect(got[i], want[i])) << i << ": " << show(got[i]);
}

TEST(CellBoxes, TinyCellPlacesBoxesAsIfThirtyWide)
{
    // 3 x 3: only the top-left box reaches into the cell, and covers it.
    const auto boxes = grabBoxes(3, 3, 6);
    EXPECT_TRUE(sameRect(boxes[0], TRect{0, 0, 6, 6}));
    EXPECT_TRUE(sameRect(boxes[2], TRect{24, 0, 30, 6}));
    int visible = 0;
    // Each box is clipped to the 3 x 3 cell and counted if something is left. The right column
    // shows the substitute size: it starts at 30 - 6 = 24, well outside the cell.
    for (const TRect& r : boxes) {
        const int l = std::max(r.Left, 0), t = std::max(r.Top, 0);
        const int rt = std::min(r.Right, 3), b = std::min(r.Bottom, 3);
        if (rt > l && b > t)
            ++visible;
    }
    EXPECT_EQ(visible, 1);
    // At 5 the real size counts: the right column starts at 5 - 6.
    EXPECT_EQ(grabBoxes(5, 20, 6)[2].Left, -1);
}

TEST(CellCaption, PlaceByAlignmentAndLayout)
{
    using A = TTEXTAlignment;
    using L = TTEXTHAlignment;
    struct Case {
        int tw;
        A a;
        L l;
        TextPoint want;
    };
    const Case cases[] = {
        {30, A::agcenter, L::agzhong, {35, 12}},
        {30, A::agleft, L::agTOP, {0, 0}},
        {30, A::agright, L::agBOTTOM, {70, 24}},
        {111, A::agcenter, L::agzhong, {-5, 12}}, // wider than the cell: div truncates toward zero
    };
    // The cell is 100 x 40 and the text 16 high. Centring gives (100 - 30) / 2 = 35 and (40 - 16)
    // / 2 = 12; right and bottom give 70 and 24. Text of 111 leaves -11, and half of that is -5.
    for (const Case& c : cases)
        EXPECT_EQ(captionPosition(100, 40, c.tw, 16, c.a, c.l), c.want) << c.tw;
}

TEST(CellMemo, HeightAndLineTopsRoundHalvesToEven)
{
    // Lines are spaced at 1.5 times the first argument. The 1 must be taken off before rounding:
    // for 9 and 3 lines, 40.5 - 1 = 39.5 rounds to 40, whereas rounding first would give 39 and a
    // total of 53.
    EXPECT_EQ(memoAutoHeight(12, 3), 70);  // 54 - 1, plus 12 + 5
    EXPECT_EQ(memoAutoHeight(9, 1), 26);   // 12.5 -> 12, plus 14
    EXPECT_EQ(memoAutoHeight(9, 3), 54);   // 39.5 -> 40, plus 14
    // The second argument is a line index from 0, and the first line starts 5 below the top.
    EXPECT_EQ(memoLineTop(12, 0), 5);
    EXPECT_EQ(memoLineTop(9, 1), 19);      // 13.5 -> 14
    EXPECT_EQ(memoLineTop(9, 3), 45);      // 40.5 -> 40
}

TEST(CellMemo, WrapLines)
{
    // Stands in for a font's text width by counting bytes: an ASCII character measures 1 and a
    // Chinese character in GBK 2.
    const auto bytes = [](std::string_view s) { return static_cast<int>(s.size()); };
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> want;
    };
    // A space at the break stays on its line even past the width: "ab cd " is 6 wide in a width of
    // 5. A word longer than a whole line is cut between characters. A final line break adds an
    // empty line, and a width of 0 still places one character per line, so wrapping comes to an
    // end.
    const Case cases[] = {
        {"ab cd ef", 5, {"ab cd ", "ef"}},
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"ab cdefgh", 4, {"ab ", "cdef", "gh"}},
        {"a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        {"a\r\n", 10, {"a", ""}},
        {"", 10, {""}},
        {"ab", 0, {"a", "b"}},
        {G("中文字"), 4, {G("中文"), G("字")}},  // never splits a character
        {G("中文字"), 3, {G("中"), G("文"), G("字")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapLines(c.text, c.width, bytes), c.want) << c.text << " / " << c.width;
}

TEST(CellFrame, DotPattern)
{
    // Three dots lit, then three dark; index 6 begins the pattern again.
    const bool want[] = {true, true, true, false, false, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(dotLit(i), want[i]) << i;
}

// Geometry read from a record: what the generation takes and what the editor
// may hand a widget.
TEST(RecordGeometry, ScreenSizesTheGenerationTakes)
{
    // The two answers are independent. The height limit of 2047 comes from 2047 / 8 = 255, the
    // largest byte, yet 128 x 2048 is still drawn at full size, since drawing only limits each
    // side to 0 to 16384.
    struct Case {
        int w, h;
        bool taken;
        ScreenSides drawn;
    } const cases[] = {
        {128, 32, true, {128, 32}},
        {1, 1, true, {1, 1}},
        {16384, 2047, true, {16384, 2047}},
        {16385, 32, false, {16384, 32}},     // wider than the card's row
        {128, 2048, false, {128, 2048}},     // its height / 8 no longer fits the frame's byte
        {0, 32, false, {0, 32}},
        {128, -1, false, {128, 0}},
        {INT_MAX, INT_MAX, false, {16384, 16384}},
        {INT_MIN, INT_MIN, false, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(screenSizeInRange(c.w, c.h), c.taken) << c.w << " x " << c.h;
        EXPECT_EQ(drawnScreenSize(c.w, c.h), c.drawn) << c.w << " x " << c.h;
    }
}

TEST(RecordGeometry, AreasOnTheScreenAndBoundsAWidgetCanTake)
{
    struct Case {
        const char* name;
        CellBounds recorded;
        bool onScreen;      // on a screen of 128 x 32
        CellBounds drawable;
    } const cases[] = {
        {"whole screen", {0, 0, 128, 32}, true, {0, 0, 128, 32}},
        {"flush with the bottom-right corner", {96, 16, 32, 16}, true, {96, 16, 32, 16}},
        {"one past the right edge", {97, 0, 32, 16}, false, {97, 0, 32, 16}},
        {"one past the bottom edge", {0, 17, 32, 16}, false, {0, 17, 32, 16}},
        {"negative position", {-1, 0, 32, 16}, false, {-1, 0, 32, 16}},
        {"no width", {0, 0, 0, 16}, false, {0, 0, 0, 16}},
        {"negative height", {0, 0, 32, -1}, false, {0, 0, 32, 0}},
        {"left near INT_MAX", {INT_MAX, 0, 64, 16}, false, {16384, 0, 64, 16}},
        {"width INT_MAX", {64, 0, INT_MAX, 16}, false, {64, 0, 16384, 16}},
        {"top INT_MIN", {0, INT_MIN, 32, 16}, false, {0, -16384, 32, 16}},
        {"all INT_MAX", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false, {16384, 16384, 16384, 16384}},
        {"all INT_MIN", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}, false, {-16384, -16384, 0, 0}},
    };
    // An area may touch the edge, 96 + 32 = 128, but not pass it, 97 + 32 = 129. drawableBounds
    // knows no screen, so it leaves the area at 97 alone and only limits extremes: positions to
    // 16384 either way, sizes to 0 to 16384.
    for (const Case& c : cases) {
        EXPECT_EQ(areaOnScreen(c.recorded, 128, 32), c.onScreen) << c.name;
        EXPECT_EQ(drawableBounds(c.recorded), c.drawable) << c.name;
    }
}
