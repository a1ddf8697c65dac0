// Placing the current cell: centring, moving against the nearest neighbour,
// full and fractional sizes, the free width and height, and the spin snap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/placement.h"

namespace qm::canvas::placement {
namespace {

using Cells = std::vector<CellBounds>;

::testing::AssertionResult same(const CellBounds& got, const CellBounds& want)
{
    // Returning an AssertionResult lets a failed EXPECT_TRUE print all four numbers of both
    // rectangles instead of a bare false.
    if (got == want)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.Left << ", " << got.Top << ", " << got.Width << ", "
                                         << got.Height << "), want (" << want.Left << ", " << want.Top << ", "
                                         << want.Width << ", " << want.Height << ")";
}

TEST(Placement, CentringTruncates)
{
    // Odd sizes on even panels leave a half to drop: (128 - 33) / 2 = 47.5 becomes 47 and (32 -
    // 15) / 2 = 8.5 becomes 8. Centring on one axis keeps the other coordinate. In the wide case
    // below, -1.5 becomes -1, where rounding down would give -2.
    const CellBounds c{3, 5, 33, 15};
    EXPECT_TRUE(same(centreBoth(c, 128, 32), {47, 8, 33, 15}));
    EXPECT_TRUE(same(centreHorizontally(c, 128), {47, 5, 33, 15}));
    EXPECT_TRUE(same(centreVertically(c, 32), {3, 8, 33, 15}));
    // A cell wider than the panel: (pw - W) div 2 truncates toward zero.
    EXPECT_TRUE(same(centreHorizontally({0, 0, 131, 8}, 128), {-1, 0, 131, 8}));
}

// Left measures the distance to a neighbour's right edge in either direction, so edges 110 and 90
// are equally far from 100 and the first listed wins. The other sides need a neighbour clear of
// the cell: right accepts one that touches, up and down do not.
TEST(Placement, MovingAgainstTheNearestNeighbour)
{
    // The panel's edges are the fallback without a candidate: right ends at 256 - 32 = 224 and
    // down at 64 - 16 = 48, while left and up end at 0.
    constexpr int pw = 256, ph = 64;
    struct Case {
        const char* what;
        Side side;
        CellBounds current;
        // A cell counts as a neighbour when it shares a row, or for up and down a column, with the
        // current one. Ranges exclude their end: rows 0..15 do not meet a cell starting at 16.
        Cells others;
        CellBounds want;
    } const cases[] = {
        {"left against a neighbour ending at 40", Side::Left, {64, 0, 32, 16}, {{0, 0, 40, 16}}, {40, 0, 32, 16}},
        {"left: the nearer edge 80 whichever comes first", Side::Left, {100, 0, 20, 16},
         {{0, 0, 40, 16}, {60, 0, 20, 16}}, {80, 0, 20, 16}},
        {"left: the nearer edge 80 listed first", Side::Left, {100, 0, 20, 16}, {{60, 0, 20, 16}, {0, 0, 40, 16}},
         {80, 0, 20, 16}},
        {"left: at equal distances the first wins (edge 110)", Side::Left, {100, 0, 20, 16},
         {{0, 0, 110, 16}, {60, 0, 30, 16}}, {110, 0, 20, 16}},
        {"left: at equal distances the first wins (edge 90)", Side::Left, {100, 0, 20, 16},
         {{60, 0, 30, 16}, {0, 0, 110, 16}}, {90, 0, 20, 16}},
        {"left: a neighbour reaching into the cell moves it right", Side::Left, {64, 0, 32, 16}, {{0, 0, 80, 16}},
         {80, 0, 32, 16}},
        {"left: a cell in another band is no neighbour", Side::Left, {64, 16, 32, 16}, {{0, 0, 40, 16}},
         {0, 16, 32, 16}},
        {"left: no neighbour", Side::Left, {64, 8, 32, 16}, {}, {0, 8, 32, 16}},
        {"right against a neighbour starting at 200", Side::Right, {64, 0, 32, 16}, {{200, 0, 40, 16}},
         {168, 0, 32, 16}},
        {"right: a touching neighbour counts", Side::Right, {64, 0, 32, 16}, {{96, 0, 40, 16}}, {64, 0, 32, 16}},
        {"right: a neighbour reaching into the cell is no candidate", Side::Right, {64, 0, 32, 16},
         {{90, 0, 40, 16}}, {224, 0, 32, 16}},
        {"right: no neighbour", Side::Right, {64, 0, 32, 16}, {}, {224, 0, 32, 16}},
        {"up against a neighbour wholly above", Side::Up, {0, 40, 32, 16}, {{8, 0, 16, 20}}, {0, 20, 32, 16}},
        {"up: a touching neighbour is no candidate", Side::Up, {0, 40, 32, 16}, {{8, 0, 16, 40}}, {0, 0, 32, 16}},
        {"up: a neighbour overlapping the cell is no candidate", Side::Up, {0, 40, 32, 16}, {{8, 30, 16, 20}},
         {0, 0, 32, 16}},
        {"down against a neighbour wholly below", Side::Down, {0, 8, 32, 16}, {{0, 40, 32, 16}}, {0, 24, 32, 16}},
        {"down: a touching neighbour is no candidate", Side::Down, {0, 8, 32, 16}, {{0, 24, 32, 16}},
         {0, 48, 32, 16}},
        {"down: a cell in another column is no neighbour", Side::Down, {0, 8, 32, 16}, {{32, 40, 32, 16}},
         {0, 48, 32, 16}},
    };
    // Only the coordinate along the chosen side may change; comparing whole rectangles also
    // catches a changed size or a shift on the other axis.
    for (const Case& k : cases)
        EXPECT_TRUE(same(moveAgainstNeighbour(k.current, k.others, k.side, pw, ph), k.want)) << k.what;
}

TEST(Placement, FullAndFractionalSizes)
{
    // Starts away from both panel edges, so that maxWidth and maxHeight are seen to reset Left or
    // Top to 0 while the fractions leave the position alone.
    const CellBounds c{24, 8, 40, 16};
    EXPECT_TRUE(same(fullScreen(128, 32), {0, 0, 128, 32}));
    EXPECT_TRUE(same(maxWidth(c, 128), {0, 8, 128, 16}));
    EXPECT_TRUE(same(maxHeight(c, 32), {24, 0, 40, 32}));
    struct Case {
        // The panel of 128 x 32 is divided, not the cell, and remainders are dropped: 128 / 3
        // gives 42 and 32 / 3 gives 10.
        int divisor, width, height;
    } const cases[] = {{2, 64, 16}, {3, 42, 10}, {4, 32, 8}};
    for (const Case& k : cases) {
        EXPECT_TRUE(same(widthFraction(c, 128, k.divisor), {24, 8, k.width, 16})) << k.divisor;
        EXPECT_TRUE(same(heightFraction(c, 32, k.divisor), {24, 8, 40, k.height})) << k.divisor;
    }
}

TEST(Placement, FillingTheFreeWidthAndHeight)
{
    // The free stretch runs from the nearest edge before the cell to the nearest edge after it, or
    // to the panel's edge when there is none. With neighbours ending at 32 and starting at 80, the
    // cell gets Left 32 and Width 48, whatever order they are listed in.
    struct Case {
        const char* what;
        // Selects the axis: true fills the width of a panel 128 wide, false the height of one 32
        // high.
        bool width;
        CellBounds current;
        // The neighbour of zero width at 32 would fit both sides of the cell. It is used up as the
        // left one, so the right end falls back to the panel: 128 - 32 = 96.
        Cells others;
        CellBounds want;
    } const cases[] = {
        {"between neighbours ending at 32 and starting at 96", true, {40, 0, 16, 16},
         {{96, 0, 32, 16}, {0, 0, 32, 16}}, {32, 0, 64, 16}},
        {"the nearer of two on each side", true, {40, 0, 16, 16},
         {{0, 0, 16, 16}, {16, 0, 16, 16}, {112, 0, 16, 16}, {80, 0, 16, 16}}, {32, 0, 48, 16}},
        {"no neighbours: the whole width", true, {40, 8, 16, 16}, {}, {0, 8, 128, 16}},
        {"cells of another band do not count", true, {40, 16, 16, 16}, {{0, 0, 32, 16}, {96, 0, 32, 16}},
         {0, 16, 128, 16}},
        {"the left neighbour is not also the right one", true, {32, 0, 0, 16}, {{32, 0, 0, 16}},
         {32, 0, 96, 16}},
        {"between neighbours above and below", false, {0, 12, 32, 8}, {{0, 24, 32, 8}, {0, 0, 32, 8}},
         {0, 8, 32, 16}},
        {"no neighbours: the whole height", false, {0, 12, 32, 8}, {{40, 0, 32, 8}}, {0, 0, 32, 32}},
    };
    for (const Case& k : cases) {
        const CellBounds got = k.width ? fillFreeWidth(k.current, k.others, 128) : fillFreeHeight(k.current, k.others, 32);
        EXPECT_TRUE(same(got, k.want)) << k.what;
    }
}

TEST(Placement, SpinSnapTruncatesTowardZero)
{
    // Values drop to a multiple of 8 on the side of zero: 20 gives 16 and 7 gives 0. Negative
    // values show the direction, as -9 gives -8, where rounding down would give -16.
    const std::pair<int, int> cases[] = {{20, 16}, {16, 16}, {7, 0}, {-1, 0}, {-9, -8}, {4096, 4096}};
    for (const auto& [value, snapped] : cases)
        EXPECT_EQ(snapSpinValue(value), snapped) << value;
}

} // namespace
} // namespace qm::canvas::placement
