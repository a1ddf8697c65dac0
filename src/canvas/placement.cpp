/*
 * Computes a cell's new rectangle from its present one, the panel size and, for moves and fills,
 * the other cells. Each function works on a copy and returns it, so nothing is shared and the
 * caller must store the result. Moves and fills hand two tests to nearest: one says which cells
 * qualify, the other how far away they are. The chosen cell's edge, or the panel's edge when none
 * qualifies, gives the new position or size. Nothing here clamps, so results may lie outside the
 * panel.
 */
#include "canvas/placement.h"

#include <cstdlib>
#include <optional>

#include "canvas/canvas_rules.h"

namespace qm::canvas::placement {

namespace {

// Whether two cells' vertical extents overlap (a shared horizontal band).
bool sameRow(const CellBounds& a, const CellBounds& b)
{
    return panduanyitiaozhixian(rectOf(a), rectOf(b));
}

// Whether two cells' horizontal extents overlap (a shared vertical band).
bool sameColumn(const CellBounds& a, const CellBounds& b)
{
    return panduanyitiaoshuxiang(rectOf(a), rectOf(b));
}

// The index of the candidate with the smallest distance, the first among
// equals; nothing when no cell is a candidate. skip names a cell left out.
template <class Accept, class Distance>
std::optional<std::size_t> nearest(const std::vector<CellBounds>& others, Accept accept, Distance distance,
                                   std::optional<std::size_t> skip = std::nullopt)
{
    std::optional<std::size_t> best;
    int bestDistance = 0;
    for (std::size_t i = 0; i < others.size(); ++i) {
        if (skip && *skip == i)
            continue;
        if (!accept(others[i]))
            continue;
        const int d = distance(others[i]);
        // The strict comparison keeps the earlier cell on a tie, so the order of the list decides
        // between equally near neighbours.
        if (!best || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

int right(const CellBounds& b) { return b.Left + b.Width; }
int bottom(const CellBounds& b) { return b.Top + b.Height; }

} // namespace

CellBounds centreBoth(CellBounds current, int pw, int ph)
{
    return centreVertically(centreHorizontally(current, pw), ph);
}

CellBounds centreHorizontally(CellBounds current, int pw)
{
    // A panel of 100 and a width of 33 give 67 / 2 = 33. A cell wider than the panel gets a
    // negative Left: 100 and 120 give -10.
    current.Left = (pw - current.Width) / 2;
    return current;
}

CellBounds centreVertically(CellBounds current, int ph)
{
    current.Top = (ph - current.Height) / 2;
    return current;
}

CellBounds moveAgainstNeighbour(CellBounds c, const std::vector<CellBounds>& others, Side side, int pw, int ph)
{
    const int L = c.Left, T = c.Top;
    switch (side) {
    case Side::Left: {
        // Candidates are limited by the cell's right edge but ranked by distance from its left
        // edge, so the cell can also move right. With Left 50 and Width 20, neighbours ending at
        // 40 and 55 are 10 and 5 away, and Left becomes 55.
        const auto n = nearest(
            others, [&](const CellBounds& o) { return sameRow(o, c) && right(o) <= right(c); },
            [&](const CellBounds& o) { return std::abs(right(o) - L); });
        c.Left = n ? right(others[*n]) : 0;
        break;
    }
    case Side::Right: {
        const auto n = nearest(
            others, [&](const CellBounds& o) { return sameRow(o, c) && o.Left >= right(c); },
            [&](const CellBounds& o) { return std::abs(o.Left - L); });
        c.Left = n ? others[*n].Left - c.Width : pw - c.Width;
        break;
    }
    case Side::Up: {
        // The test is strict, unlike the one for Left: a neighbour whose bottom already equals T
        // is passed over, and the cell goes to the next one above or to 0.
        const auto n = nearest(
            others, [&](const CellBounds& o) { return sameColumn(o, c) && bottom(o) < T; },
            [&](const CellBounds& o) { return std::abs(bottom(o) - T); });
        c.Top = n ? bottom(others[*n]) : 0;
        break;
    }
    case Side::Down: {
        const auto n = nearest(
            others, [&](const CellBounds& o) { return sameColumn(o, c) && o.Top > bottom(c); },
            [&](const CellBounds& o) { return std::abs(o.Top - T); });
        c.Top = n ? others[*n].Top - c.Height : ph - c.Height;
        break;
    }
    }
    return c;
}

CellBounds fullScreen(int pw, int ph)
{
    return {0, 0, pw, ph};
}

CellBounds maxWidth(CellBounds current, int pw)
{
    current.Left = 0;
    current.Width = pw;
    return current;
}

CellBounds maxHeight(CellBounds current, int ph)
{
    current.Top = 0;
    current.Height = ph;
    return current;
}

CellBounds widthFraction(CellBounds current, int pw, int divisor)
{
    // The divisor must not be zero. The remainder is dropped: 100 / 3 gives 33, so three such
    // cells leave one pixel over.
    current.Width = pw / divisor;
    return current;
}

CellBounds heightFraction(CellBounds current, int ph, int divisor)
{
    current.Height = ph / divisor;
    return current;
}

CellBounds fillFreeWidth(CellBounds c, const std::vector<CellBounds>& others, int pw)
{
    const int L = c.Left, R = right(c);
    const auto before = nearest(
        others, [&](const CellBounds& o) { return sameRow(o, c) && right(o) <= L; },
        [&](const CellBounds& o) { return std::abs(right(o) - L); });
    // Leaving out the cell found on the left matters when widths are zero: an empty cell at the
    // same position as an empty current one passes both tests and would otherwise bound both
    // sides.
    const auto after = nearest(
        others, [&](const CellBounds& o) { return sameRow(o, c) && o.Left >= R; },
        [&](const CellBounds& o) { return std::abs(o.Left - R); }, before);
    // With a panel of 200, a cell from 50 to 80 and neighbours ending at 30 and starting at 120,
    // Left becomes 30 and Width 90. A neighbour that overlaps the cell across is in neither search
    // and does not limit the result.
    const int newLeft = before ? right(others[*before]) : 0;
    const int newRight = after ? others[*after].Left : pw;
    c.Left = newLeft;
    c.Width = newRight - newLeft;
    return c;
}

CellBounds fillFreeHeight(CellBounds c, const std::vector<CellBounds>& others, int ph)
{
    const int T = c.Top, B = bottom(c);
    const auto above = nearest(
        others, [&](const CellBounds& o) { return sameColumn(o, c) && bottom(o) <= T; },
        [&](const CellBounds& o) { return std::abs(bottom(o) - T); });
    const auto below = nearest(
        others, [&](const CellBounds& o) { return sameColumn(o, c) && o.Top >= B; },
        [&](const CellBounds& o) { return std::abs(o.Top - B); }, above);
    const int newTop = above ? bottom(others[*above]) : 0;
    const int newBottom = below ? others[*below].Top : ph;
    c.Top = newTop;
    c.Height = newBottom - newTop;
    return c;
}

int snapSpinValue(int value)
{
    // 23 becomes 16, and -5 becomes 0 rather than -8.
    return value / 8 * 8;
}

} // namespace qm::canvas::placement
