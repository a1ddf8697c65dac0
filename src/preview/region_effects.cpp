// The styles that copy the new picture through a clip region built for the
// frame: rounded shapes, bars, criss-cross bars, uneven shreds, speckles,
// polygons, zigzags, grids of growing shapes, random squares, sweeps and
// rotating shapes.

#include "preview/effect_styles.h"

#include "platform/gui/delphi_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm::preview::styles {

using drawing::Combine;
using drawing::copyThrough;
using drawing::half;
using drawing::Mask;
using drawing::Point;
using drawing::roundDiv;

namespace {

// x * num / den rounded to nearest (ties to even), for the grid sizes.
int rounded(int64_t num, int64_t den) { return int(roundDiv(num, den)); }

// A new mask selects nothing until shapes are added; the styles that cut a hole call all() on it
// first.
Mask newMask(const Frame& f) { return Mask(f.W, f.H); }

// l, t, r and b are edges, not a position and a size, and may lie far outside the picture. ew and
// eh are the full width and height of the corner ellipse: style153 passes 2 * r for a circle of
// radius r.
void roundedShape(Frame& f, int l, int t, int r, int b, int ew, int eh)
{
    Mask m = newMask(f);
    m.roundRect(l, t, r, b, ew, eh);
    copyThrough(f, m);
}

void polygons(Frame& f, const std::vector<std::vector<Point>>& shapes)
{
    // The shapes are gathered in one mask and copied once, so shapes that overlap simply merge.
    Mask m = newMask(f);
    for (const auto& p : shapes)
        m.polygon(p);
    copyThrough(f, m);
}

// Draw through m unless it is empty (the builders that can yield no region).
void copyUnlessEmpty(Frame& f, const Mask& m)
{
    if (!m.empty())
        copyThrough(f, m);
}

// Bars(x, y, horizontal mode, vertical mode): bars of thickness
// min(W, H) div 50 + 1; even bars grow in the first half of the extent,
// odd bars in the second.
Mask bars(const Frame& f, int x, int y, int hmode, int vmode)
{
    Mask m = newMask(f);
    const int W = f.W, H = f.H;
    // The + 1 keeps the thickness at 1 or more, without which the loops below would not advance. A
    // picture of 200 x 100 gets bars 3 thick.
    const int e = std::min(W, H) / 50 + 1;
    if (hmode != 0) {
        for (int row = 0; row < H; row += 2 * e) {
            const int odd = row + e;
            // Modes 1 and 2 grow both sets of bars from one side (right or bottom, left or top).
            // Mode 4 grows the even bars from the left or top and the odd ones from the opposite
            // side, and mode 5 the reverse. These modes need an extent that runs to twice the
            // side.
            if (x <= W) {
                if (hmode == 1 || hmode == 5)
                    m.box(W - x, row, x, e);
                else if (hmode == 2 || hmode == 4)
                    m.box(0, row, x, e);
                else if (hmode == 3) {
                    // Mode 3 grows both sets at once from opposite sides, so it is complete at x =
                    // W and its callers pass the extent undoubled.
                    m.box(W - x, row, x, e);
                    m.box(0, odd, x, e);
                }
            } else {
                // The even bars are finished and x - W is the length of the odd ones: W = 200, x =
                // 250 gives odd bars 50 long, in columns 150..199 for modes 1 and 4.
                m.box(0, row, W, e);
                if (hmode == 1 || hmode == 4)
                    m.box(2 * W - x, odd, x - W, e);
                else if (hmode == 2 || hmode == 5)
                    m.box(0, odd, x - W, e);
                else
                    m.box(0, odd, W, e);
            }
        }
    }
    if (vmode != 0) {
        for (int col = 0; col < W; col += 2 * e) {
            const int odd = col + e;
            if (y <= H) {
                if (vmode == 1 || vmode == 5)
                    m.box(col, H - y, e, y);
                else if (vmode == 2 || vmode == 4)
                    m.box(col, 0, e, y);
                else if (vmode == 3) {
                    m.box(col, H - y, e, y);
                    m.box(odd, 0, e, y);
                }
            } else {
                m.box(col, 0, e, H);
                if (vmode == 1 || vmode == 4)
                    m.box(odd, 2 * H - y, e, y - H);
                else if (vmode == 2 || vmode == 5)
                    m.box(odd, 0, e, y - H);
                else
                    m.box(odd, 0, e, H);
            }
        }
    }
    return m;
}

void barsStyle(Frame& f, int x, int y, int hmode, int vmode) { copyThrough(f, bars(f, x, y, hmode, vmode)); }

// Shred(x, y, horizontal mode, vertical mode): strips of thickness
// min(W, H) div 200 + 1 whose lengths jitter by up to a tenth of the picture
// (drawn from the shared generator) until the extent reaches the side.
Mask shred(const Frame& f, int x, int y, int hmode, int vmode)
{
    Mask m = newMask(f);
    const int W = f.W, H = f.H;
    const int e = std::min(W, H) / 200 + 1;
    // The lengths are drawn anew in each call, so the torn edge changes from frame to frame. One
    // number is taken per strip; another count of draws would shift what later users of the shared
    // generator get.
    EffectRandom& rnd = SharedEffectRandom();
    if (hmode != 0) {
        // The jitter falls to 0 once x reaches W, so the strips end at their exact full length and
        // leave no ragged gaps. With W = 200 and x = 50 the lengths spread around 50 by up to 20.
        const int l = x < W ? W / 10 : 0;
        // When e does not divide H, strips are thicker than their spacing and overlap. 800 x 500
        // gives e = 3 and thick = 5, so neighbours share two rows, in which the longer strip
        // shows.
        const int thick = e + H % e;
        for (int o = 0; o < H; o += e) {
            const int r = x - l + rnd.Random(2 * l);
            const int bottom = o + thick;
            switch (hmode) {
            case 1: m.rect(W - r, o, W, bottom); break;
            case 2: m.rect(0, o, r, bottom); break;
            case 3: m.rect(half(W) - half(r), o, half(W) + half(r), bottom); break;
            // Callers use 4 here: the length is split between both sides, so the strips close in
            // on the centre, the opposite of mode 3.
            default:
                m.rect(W - half(r), o, W, bottom);
                m.rect(0, o, half(r), bottom);
                break;
            }
        }
    }
    if (vmode != 0) {
        const int l = y < H ? H / 10 : 0;
        const int thick = e + W % e;
        for (int o = 0; o < W; o += e) {
            const int r = y - l + rnd.Random(2 * l);
            const int right = o + thick;
            switch (vmode) {
            case 1: m.rect(o, H - r, right, H); break;
            case 2: m.rect(o, 0, right, r); break;
            case 3: m.rect(o, half(H) - half(r), right, half(H) + half(r)); break;
            default:
                m.rect(o, H - half(r), right, H);
                m.rect(o, 0, right, half(r));
                break;
            }
        }
    }
    return m;
}

void shredStyle(Frame& f, int x, int y, int hmode, int vmode) { copyThrough(f, shred(f, x, y, hmode, vmode)); }

// Whether square i of a speckle fringe shows: the near squares often, the far
// ones seldom.
bool speckleShows(int i, int l)
{
    // i must be at least 1. With even draws from 0..i-1, a near square shows in two of i cases
    // (for certain at i = 1 and 2) and a far one in one of i, so the fringe thins out with
    // distance.
    const int r = SharedEffectRandom().Random(i);
    return i <= l ? r <= 1 : r == 0;
}

// Speckle(x, y, horizontal mode, vertical mode): a solid part up to the
// extent and a fringe of random squares ahead of it.
void speckle(Frame& f, int x, int y, int hmode, int vmode)
{
    Mask m = newMask(f);
    const int W = f.W, H = f.H;
    if (hmode != 0) {
        // The fringe is a tenth of the side and vanishes when x reaches W, leaving just the solid
        // part. W = 1000 gives g = 100, s = 5, n = 20 squares and l = 15 as the limit of the near
        // ones.
        const int g = x < W ? W / 10 : 0;
        // The minimum of 2 matters twice: it keeps s from being a zero divisor below, and half(s)
        // from being 0, which would keep the row loop from ending.
        const int s = std::max(g / 20, 2);
        const int n = g / s, l = 3 * g / (4 * s);
        for (int row = 0; row < H; row += half(s)) {
            if (hmode == 1)
                m.rect(W - x, row, W, row + s);
            else
                m.rect(0, row, x, row + s);
            // Square 1 touches the solid part and square n lies farthest out. Rows advance by half
            // a square, so squares of neighbouring rows overlap and the fringe looks less like a
            // grid.
            for (int i = n; i >= 1; --i) {
                if (!speckleShows(i, l))
                    continue;
                if (hmode == 1)
                    m.rect(W - x - s * i, row, W - x - s * i + s, row + s);
                else
                    m.rect(x + s * i - s, row, x + s * i, row + s);
            }
        }
    }
    if (vmode != 0) {
        const int g = y < H ? H / 10 : 0;
        const int s = std::max(g / 20, 2);
        const int n = g / s, l = 3 * g / (4 * s);
        for (int col = 0; col < W; col += half(s)) {
            if (vmode == 1)
                m.rect(col, H - y, col + s, H);
            else
                m.rect(col, 0, col + s, y);
            for (int i = n; i >= 1; --i) {
                if (!speckleShows(i, l))
                    continue;
                if (vmode == 1)
                    m.rect(col, H - y - s * i, col + s, H - y - s * i + s);
                else
                    m.rect(col, y + s * i - s, col + s, y + s * i);
            }
        }
    }
    copyThrough(f, m);
}

// The four triangles of the diagonal cross with half-extents a and b.
std::vector<std::vector<Point>> crossTriangles(const Frame& f, int a, int b)
{
    // The triangles stand on the four sides with their tips pointing inward. For 200 x 100 with a
    // = 50, b = 25 the left one is (0, 25), (50, 50), (0, 75). At a = hw and b = hh the tips meet
    // in the centre and the picture is covered.
    const int W = f.W, H = f.H, hw = half(W), hh = half(H);
    return {
        {{0, hh - b}, {a, hh}, {0, hh + b}},
        {{W, hh - b}, {W - a, hh}, {W, hh + b}},
        {{hw - a, 0}, {hw, b}, {hw + a, 0}},
        {{hw - a, H}, {hw, H - b}, {hw + a, H}},
    };
}

Point turned(Point p, Point pivot, double c, double s)
{
    // Rotation about the pivot. As y grows downward, a positive angle turns clockwise on the
    // screen.
    const double dx = p.x - pivot.x, dy = p.y - pivot.y;
    return {int(delphiRound(pivot.x + c * dx - s * dy)), int(delphiRound(pivot.y + s * dx + c * dy))};
}

// The turning angle of the rotating shapes: a turn over the transition,
// the other way round for an odd starting value.
double turnAngle(const Frame& f)
{
    // 100 percent is 2 * pi, so a shape ends in the upright position it was built in; 25 percent
    // is a quarter turn.
    double theta = f.pct() * std::numbers::pi / 50.0;
    // The direction depends on the seed taken from I. It has to stay the same for the whole
    // transition, or the shape would jump between two mirrored angles.
    if (TransitionSeed(f.I) & 1u)
        theta = -theta;
    return theta;
}

void turnedPolygon(Frame& f, std::vector<Point> pts, Point pivot)
{
    // The angle is applied to the freshly built points of this frame, so rounding errors do not
    // add up from frame to frame.
    const double theta = turnAngle(f), c = std::cos(theta), s = std::sin(theta);
    for (Point& p : pts)
        p = turned(p, pivot, c, s);
    polygons(f, {pts});
}

// Full-width (or full-height) bands of 146..149: half-thickness a around
// b = -n, 2n, 5n, ...
void bands(Mask& m, int n, int a, int limit, bool rows, int other)
{
    // n must be positive, or the loop does not end. n = 5 puts bands around -5, 10, 25, ...; at a
    // = n they cover two thirds of the side, and the stripes have to fill the rest.
    for (int b = -n; b < limit; b += 3 * n) {
        if (rows)
            m.rect(0, b - a, other, b + a);
        else
            m.rect(b - a, 0, b + a, other);
    }
}

// Stripes kE .. kE + e - 1 (from the start) or b - e .. b - 1 for b = limit,
// limit - E, ... (from the end), across the other side.
void stripes(Mask& m, int E, int e, int limit, bool fromEnd, bool columns, int other)
{
    // A period of 0 would make both loops below endless.
    if (E <= 0)
        return;
    if (!fromEnd) {
        for (int k = 0; k < limit; k += E)
            columns ? m.rect(k, 0, k + e, other) : m.rect(0, k, other, k + e);
    } else {
        // Counting back from the far side keeps a whole stripe there, so a cut-off one falls at
        // the start: limit = 100, E = 40, e = 10 gives 90..99, 50..59 and 10..19.
        for (int b = limit; b > 0; b -= E)
            columns ? m.rect(b - e, 0, b, other) : m.rect(0, b - e, other, b);
    }
}

void rectanglesAppear(Frame& f, bool horizontal, bool fromEnd)
{
    const int W = f.W, H = f.H, pct = f.pct();
    // The spacing of the stripes is the growing extent itself, so they become fewer and wider. The
    // bands keep a fixed spacing taken from the other side of the picture.
    const int E = horizontal ? f.X : f.Y;
    const int n = horizontal ? H / 20 : W / 20;
    // Nothing is drawn at extent 0 or when the side that carries the bands is shorter than 20
    // dots, where n is 0 and the loop in bands would not advance.
    if (E <= 0 || n <= 0)
        return;
    Mask m = newMask(f);
    const int a = rounded(int64_t(n) * pct, 100);
    bands(m, n, a, horizontal ? H : W, horizontal, horizontal ? W : H);
    // The share of the period that shows. E = 100 at 50 percent gives e = 50; at 100 percent with
    // E equal to the side, one stripe covers the picture.
    const int e = rounded(int64_t(E) * pct, 100);
    stripes(m, E, e, horizontal ? W : H, fromEnd, horizontal, horizontal ? H : W);
    copyUnlessEmpty(f, m);
}

void unevenBlind(Frame& f, bool columns, bool fromEnd)
{
    const int E = columns ? f.X : f.Y;
    if (E <= 0)
        return;
    Mask m = newMask(f);
    // The period and the share shown grow together: W = 200 with X = 40 at 20 percent gives five
    // columns of 8, with X = 100 at 50 percent two columns of 50.
    const int a = rounded(int64_t(E) * f.pct(), 100);
    stripes(m, E, a, columns ? f.W : f.H, fromEnd, columns, columns ? f.H : f.W);
    copyUnlessEmpty(f, m);
}

void blinds(Frame& f, bool columns)
{
    const int side = columns ? f.W : f.H;
    // The slats have centres n, 3n, 5n, ... and open to both sides. W = 200 gives n = 6; at 100
    // percent a = 6 and the slats 0..12, 12..24, ... meet without a gap.
    const int n = side / 40 + 1;
    const int a = rounded(int64_t(n) * f.pct(), 100);
    Mask m = newMask(f);
    for (int k = 0; 2 * k * n < side; ++k) {
        const int lo = 2 * k * n + n - a, hi = 2 * k * n + n + a;
        columns ? m.rect(lo, 0, hi, f.H) : m.rect(0, lo, f.W, hi);
    }
    copyUnlessEmpty(f, m);
}

void sweep(Frame& f, double direction)
{
    const int pct = f.pct();
    // At 0 percent the outline would consist of the centre alone, which is no area.
    if (pct <= 0)
        return;
    const Point c{half(f.W), half(f.H)};
    // The distance from the centre to a corner, rounded up, so the rays reach as far out as the
    // corners.
    const double radius = std::ceil(std::sqrt(double(c.x) * c.x + double(c.y) * c.y));
    std::vector<Point> pts{c};
    for (int k = 0; k < pct; ++k) {
        // The first ray points straight up and the next ones follow 3.6 degrees apart, clockwise
        // for direction 1. At 25 percent k runs to 24 and the last ray stands 86.4 degrees from
        // the top.
        const double deg = -90.0 + direction * k * 3.6;
        const double rad = deg * std::numbers::pi / 180.0;
        pts.push_back({int(delphiRound(c.x + radius * std::cos(rad))), int(delphiRound(c.y + radius * std::sin(rad)))});
    }
    polygons(f, {pts});
}

void zigzag(Frame& f, bool vertical)
{
    const int pct = f.pct();
    const int along = vertical ? f.H : f.W, across = vertical ? f.W : f.H;
    const int t = along / 10, n = across / 10;
    // Half-thickness of the band: half the extent plus a share of the tooth height n. Without that
    // share the teeth would still show at the end. With across = 100, n = 10 and Y = 100 at 100
    // percent, k is 60 and the edges lie at or beyond 0 and 100.
    const int k = rounded(int64_t(n) * pct, 100) + half(vertical ? f.X : f.Y);
    const int m = half(across);
    std::vector<Point> pts;
    // The outline is computed once in along/across terms; swapping the coordinates here yields the
    // vertical band.
    auto add = [&](int a, int b) { pts.push_back(vertical ? Point{b, a} : Point{a, b}); };
    // Eleven segments of a tenth make up for the division's remainder: along = 205 gives t = 20,
    // and ten would stop at 200.
    for (int j = 0; j <= 11; ++j)
        add(j * t, j % 2 == 0 ? m + n - k : m - n - k);
    // The second edge is walked backwards so that the outline closes as one band instead of
    // crossing itself.
    for (int j = 11; j >= 0; --j)
        add(j * t, j % 2 == 0 ? m + n + k : m - n + k);
    polygons(f, {pts});
}

} // namespace

// Rounded shapes.
void style58(Frame& f) { roundedShape(f, -2 * f.W, 0, 2 * f.X, f.H + 1, 2 * f.W, 2 * f.W); }
void style59(Frame& f) { roundedShape(f, f.W - 2 * f.X, 0, 3 * f.W, f.H + 1, 2 * f.W, 2 * f.W); }
void style69(Frame& f) { roundedShape(f, 0, -2 * f.H, f.W + 1, 2 * f.Y, 2 * f.H, 2 * f.H); }
void style70(Frame& f) { roundedShape(f, 0, f.H - 2 * f.Y, f.W + 1, 3 * f.H, 2 * f.H, 2 * f.H); }
// The factor 3/2 carries the rounded corner past the far corner of the picture. At X = W = 200 and
// Y = H = 100 the ellipse has its centre at (100, 50) and radii 200 and 100, so (200, 100) lies
// inside it.
void style80(Frame& f) { roundedShape(f, -f.W, -f.H, 3 * f.X / 2, 3 * f.Y / 2, 2 * f.W, 2 * f.H); }
void style81(Frame& f) { roundedShape(f, f.W - 3 * f.X / 2, -f.H, 2 * f.W, 3 * f.Y / 2, 2 * f.W, 2 * f.H); }
void style82(Frame& f) { roundedShape(f, -f.W, f.H - 3 * f.Y / 2, 3 * f.X / 2, 2 * f.H, 2 * f.W, 2 * f.H); }
void style83(Frame& f)
{
    roundedShape(f, f.W - 3 * f.X / 2, f.H - 3 * f.Y / 2, 2 * f.W, 2 * f.H, 2 * f.W, 2 * f.H);
}
void style84(Frame& f)
{
    // The shape reaches X and Y to each side of the centre, twice the picture at full extent, so
    // its rounded corners end up outside. W = 200, X = 40 spans columns 60..140 with corner
    // ellipses 72 wide.
    const int hw = half(f.W), hh = half(f.H);
    roundedShape(f, hw - f.X, hh - f.Y, hw + f.X, hh + f.Y, 9 * f.X / 5, 9 * f.Y / 5);
}
void style85(Frame& f)
{
    const int hw = half(f.W), hh = half(f.H);
    Mask m = newMask(f);
    // The mask starts full and the rounded hole is taken out. At X = 0, W = 200 the hole spans
    // -100..300 and hides the whole picture; at X = W it has shrunk to nothing in the centre.
    m.all();
    m.roundRect(f.X - hw, f.Y - hh, 3 * hw - f.X, 3 * hh - f.Y, 9 * (f.W - f.X) / 5, 9 * (f.H - f.Y) / 5,
                Combine::Exclude);
    copyThrough(f, m);
}

// Bars.
void style60(Frame& f) { barsStyle(f, 2 * f.X, 0, 1, 0); }
// Modes 1, 2, 4 and 5 get the doubled extent, because their odd bars start after the even ones
// have finished.
void style61(Frame& f) { barsStyle(f, 2 * f.X, 0, 2, 0); }
void style62(Frame& f) { barsStyle(f, 2 * f.X, 0, 4, 0); }
void style63(Frame& f) { barsStyle(f, 2 * f.X, 0, 5, 0); }
void style64(Frame& f) { barsStyle(f, f.X, 0, 3, 0); }
void style71(Frame& f) { barsStyle(f, 0, 2 * f.Y, 0, 1); }
void style72(Frame& f) { barsStyle(f, 0, 2 * f.Y, 0, 2); }
void style73(Frame& f) { barsStyle(f, 0, 2 * f.Y, 0, 4); }
void style74(Frame& f) { barsStyle(f, 0, 2 * f.Y, 0, 5); }
void style75(Frame& f) { barsStyle(f, 0, f.Y, 0, 3); }

// Criss-cross bars.
void style86(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 1, 1); }
void style87(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 1, 2); }
void style88(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 2, 1); }
void style89(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 2, 2); }
void style90(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 4, 4); }
void style91(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 4, 5); }
void style92(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 5, 4); }
void style93(Frame& f) { barsStyle(f, 2 * f.X, 2 * f.Y, 5, 5); }
// Neither extent is doubled when one direction uses mode 3. That direction covers the picture by
// itself at the full extent, so it does not matter that the other one has filled just its even
// bars.
void style94(Frame& f) { barsStyle(f, f.X, f.Y, 1, 3); }
void style95(Frame& f) { barsStyle(f, f.X, f.Y, 2, 3); }
void style96(Frame& f) { barsStyle(f, f.X, f.Y, 3, 1); }
void style97(Frame& f) { barsStyle(f, f.X, f.Y, 3, 2); }
void style98(Frame& f) { barsStyle(f, f.X, f.Y, 3, 3); }
void style99(Frame& f)
{
    // A dot shows where a bar from the right or bottom coincides with one from the left or top.
    // Both masks are complete at the doubled full extent, and so is their intersection.
    Mask m = bars(f, 2 * f.X, 2 * f.Y, 1, 1);
    m.intersect(bars(f, 2 * f.X, 2 * f.Y, 2, 2));
    copyThrough(f, m);
}

// Uneven shreds.
void style65(Frame& f) { shredStyle(f, f.X, 0, 1, 0); }
void style66(Frame& f) { shredStyle(f, f.X, 0, 2, 0); }
void style67(Frame& f) { shredStyle(f, f.X, 0, 3, 0); }
void style68(Frame& f) { shredStyle(f, f.X, 0, 4, 0); }
void style76(Frame& f) { shredStyle(f, 0, f.Y, 0, 1); }
void style77(Frame& f) { shredStyle(f, 0, f.Y, 0, 2); }
void style78(Frame& f) { shredStyle(f, 0, f.Y, 0, 3); }
void style79(Frame& f) { shredStyle(f, 0, f.Y, 0, 4); }
void style100(Frame& f) { shredStyle(f, f.X, f.Y, 1, 1); }
void style101(Frame& f) { shredStyle(f, f.X, f.Y, 1, 2); }
void style102(Frame& f) { shredStyle(f, f.X, f.Y, 2, 1); }
void style103(Frame& f) { shredStyle(f, f.X, f.Y, 2, 2); }
void style104(Frame& f) { shredStyle(f, f.X, f.Y, 1, 3); }
void style105(Frame& f) { shredStyle(f, f.X, f.Y, 2, 3); }
void style106(Frame& f) { shredStyle(f, f.X, f.Y, 3, 1); }
void style107(Frame& f) { shredStyle(f, f.X, f.Y, 3, 2); }
void style108(Frame& f) { shredStyle(f, f.X, f.Y, 3, 3); }
void style109(Frame& f) { shredStyle(f, f.X, f.Y, 4, 4); }

// Speckles.
void style124(Frame& f) { speckle(f, f.X, f.Y, 1, 0); }
void style125(Frame& f) { speckle(f, f.X, f.Y, 2, 0); }
void style126(Frame& f) { speckle(f, f.X, f.Y, 0, 1); }
void style127(Frame& f) { speckle(f, f.X, f.Y, 0, 2); }

// Polygons.
void style110(Frame& f) { polygons(f, {{{0, 0}, {2 * f.X, 0}, {0, 2 * f.Y}}}); }
// The legs grow to twice the sides because the slanted edge must pass the opposite corner: at full
// extent it runs from (-W, 0) to (W, 2 * H), exactly through (0, H).
void style111(Frame& f) { polygons(f, {{{f.W, 0}, {f.W - 2 * f.X, 0}, {f.W, 2 * f.Y}}}); }
void style112(Frame& f) { polygons(f, {{{0, f.H}, {2 * f.X, f.H}, {0, f.H - 2 * f.Y}}}); }
void style113(Frame& f) { polygons(f, {{{f.W, f.H}, {f.W - 2 * f.X, f.H}, {f.W, f.H - 2 * f.Y}}}); }
void style114(Frame& f)
{
    // At X = W both triangles share the diagonal from (0, 0) to (W, H) and together fill the
    // picture.
    polygons(f, {{{0, f.H}, {0, 0}, {f.X, f.H}}, {{f.W, f.H}, {f.W, 0}, {f.W - f.X, 0}}});
}
void style115(Frame& f)
{
    polygons(f, {{{f.W, 0}, {0, 0}, {f.W, f.Y}}, {{f.W, f.H}, {0, f.H}, {0, f.H - f.Y}}});
}
void style116(Frame& f)
{
    // Four triangles fan out from the centre, each from its own corner and clockwise along one
    // side; style117 runs the other way round.
    const Point c{half(f.W), half(f.H)};
    polygons(f, {{c, {0, 0}, {f.X, 0}},
                 {c, {0, f.H}, {0, f.H - f.Y}},
                 {c, {f.W, f.H}, {f.W - f.X, f.H}},
                 {c, {f.W, 0}, {f.W, f.Y}}});
}
void style117(Frame& f)
{
    const Point c{half(f.W), half(f.H)};
    polygons(f, {{c, {0, 0}, {0, f.Y}},
                 {c, {0, f.H}, {f.X, f.H}},
                 {c, {f.W, f.H}, {f.W, f.H - f.Y}},
                 {c, {f.W, 0}, {f.W - f.X, 0}}});
}
void style154(Frame& f)
{
    // For 200 x 100 at full extent the base spans -50..150 and the tip lies at x = 400, so at x =
    // 200 the triangle is exactly as high as the picture. A tip at X would leave the right corners
    // uncovered.
    const int hh = half(f.H);
    polygons(f, {{{0, hh - f.Y}, {2 * f.X, hh}, {0, hh + f.Y}}});
}
void style155(Frame& f)
{
    const int hh = half(f.H);
    polygons(f, {{{f.W, hh - f.Y}, {f.W - 2 * f.X, hh}, {f.W, hh + f.Y}}});
}
void style156(Frame& f)
{
    const int hw = half(f.W);
    polygons(f, {{{hw - f.X, 0}, {hw, 2 * f.Y}, {hw + f.X, 0}}});
}
void style157(Frame& f)
{
    const int hw = half(f.W);
    polygons(f, {{{hw - f.X, f.H}, {hw, f.H - 2 * f.Y}, {hw + f.X, f.H}}});
}
void style158(Frame& f)
{
    // With a triangle from each side the tips need no doubling: at X = W and Y = H either one
    // already spans the full height at the middle column.
    const int hh = half(f.H);
    polygons(f, {{{0, hh - f.Y}, {f.X, hh}, {0, hh + f.Y}}, {{f.W, hh - f.Y}, {f.W - f.X, hh}, {f.W, hh + f.Y}}});
}
void style159(Frame& f)
{
    const int hw = half(f.W);
    polygons(f, {{{hw - f.X, 0}, {hw, 2 * f.Y}, {hw + f.X, 0}}, {{hw - f.X, f.H}, {hw, f.H - 2 * f.Y}, {hw + f.X, f.H}}});
}
void style160(Frame& f) { polygons(f, crossTriangles(f, half(f.X), half(f.Y))); }
void style161(Frame& f)
{
    Mask m = newMask(f);
    m.all();
    // The excluded triangles shrink as X and Y grow. At the start they cover the picture; at the
    // end they have no area and the mask is full.
    for (const auto& t : crossTriangles(f, half(f.W - f.X), half(f.H - f.Y)))
        m.polygon(t, Combine::Exclude);
    copyThrough(f, m);
}
void style165(Frame& f)
{
    // The half-diagonals are X and Y, not their halves: at full extent the slanted edges pass
    // exactly through the corners of the picture.
    const int hw = half(f.W), hh = half(f.H);
    polygons(f, {{{hw - f.X, hh}, {hw, hh - f.Y}, {hw + f.X, hh}, {hw, hh + f.Y}}});
}
void style166(Frame& f)
{
    const int hw = half(f.W), hh = half(f.H);
    Mask m = newMask(f);
    m.all();
    // The hole has half-diagonals of about W - X and H - Y, so it covers the picture at the start
    // and closes at the centre.
    m.polygon({{f.X - hw, hh}, {hw, f.Y - hh}, {3 * hw - f.X, hh}, {hw, 3 * hh - f.Y}}, Combine::Exclude);
    copyThrough(f, m);
}
void style167(Frame& f)
{
    const int hw = half(f.W), hh = half(f.H), a = half(f.X), b = half(f.Y);
    Mask m = newMask(f);
    // A ring grows both ways from the diamond through the middles of the sides: W = 200, X = 40
    // puts its left points at -20 and 20. The hole has to be cut after the outer diamond is added,
    // or it would be filled again.
    m.polygon({{-a, hh}, {hw, -b}, {2 * hw + a, hh}, {hw, 2 * hh + b}});
    m.polygon({{a, hh}, {hw, b}, {2 * hw - a, hh}, {hw, 2 * hh - b}}, Combine::Exclude);
    copyThrough(f, m);
}

// Zigzag bands.
void style162(Frame& f) { zigzag(f, false); }
void style163(Frame& f) { zigzag(f, true); }

// Grids of growing shapes.
void style118(Frame& f)
{
    const int a = f.W / 10 + 1, n = f.H / 10 + 1, pct = f.pct();
    // Dividing by 50 lets the triangles grow to twice the cell's half sizes. They taper, so at a
    // and n they would leave gaps between neighbours.
    const int sx = rounded(int64_t(a) * pct, 50), sy = rounded(int64_t(n) * pct, 50);
    Mask m = newMask(f);
    for (int x = a; x - a < f.W; x += 2 * a)
        for (int t = 0; t < f.H + n; t += 2 * n)
            m.polygon({{x - sx, t + n - sy}, {x, t + n + sy}, {x + sx, t + n - sy}});
    copyUnlessEmpty(f, m);
}
void style137(Frame& f) { blinds(f, true); }
void style138(Frame& f) { blinds(f, false); }
void style139(Frame& f) { unevenBlind(f, true, false); }
void style140(Frame& f) { unevenBlind(f, true, true); }
void style141(Frame& f) { unevenBlind(f, false, false); }
void style142(Frame& f) { unevenBlind(f, false, true); }
void style143(Frame& f)
{
    const int n = std::min(f.W, f.H) / 10 + 1;
    // At 100 percent a equals n and the squares, 2 * n apart, touch on all sides.
    const int a = rounded(int64_t(n) * f.pct(), 100);
    Mask m = newMask(f);
    for (int x = 0; x < f.W; x += 2 * n)
        for (int y = 0; y < f.H; y += 2 * n)
            m.rect(x + n - a, y + n - a, x + n + a, y + n + a);
    copyUnlessEmpty(f, m);
}
void style146(Frame& f) { rectanglesAppear(f, true, false); }
void style147(Frame& f) { rectanglesAppear(f, true, true); }
void style148(Frame& f) { rectanglesAppear(f, false, false); }
void style149(Frame& f) { rectanglesAppear(f, false, true); }
void style153(Frame& f)
{
    const int a = std::min(f.W, f.H) / 10 + 1;
    // The radius grows to 1.5 * a because a cell's corners are about 1.41 * a from its centre.
    // With a = 11 they are 15.6 away and r ends at 16.
    const int r = rounded(int64_t(3 * a) * f.pct(), 200);
    Mask m = newMask(f);
    for (int cx = a; cx < f.W; cx += 2 * a)
        for (int cy = a; cy < f.H; cy += 2 * a)
            m.roundRect(cx - r, cy - r, cx + r, cy + r, 2 * r, 2 * r);
    copyUnlessEmpty(f, m);
}
void style164(Frame& f)
{
    const int a = std::min(f.W, f.H) / 10 + 1;
    // The diamonds grow to 2 * a, as a cell's corner at (a, a) from the centre is reached when b
    // equals a + a.
    const int b = rounded(int64_t(a) * f.pct(), 50);
    Mask m = newMask(f);
    for (int x = a; x - a < f.W; x += 2 * a)
        for (int y = a; y - a < f.H; y += 2 * a)
            m.polygon({{x - b, y}, {x, y - b}, {x + b, y}, {x, y + b}});
    copyUnlessEmpty(f, m);
}

// Random squares, in a sequence fixed for the transition.
void style128(Frame& f)
{
    const int s = 2 * (std::min(f.W, f.H) / 50) + 2;
    const int pct = f.pct();
    Mask m = newMask(f);
    FixedSequence seq(f.I);
    for (int x = 0; x < f.W; x += s)
        for (int y = 0; y < f.H; y += s)
            if (seq.random(100) < pct)
                m.rect(x, y, x + s, y + s);
    copyUnlessEmpty(f, m);
}

// Sweeps.
void style144(Frame& f) { sweep(f, 1.0); }
void style145(Frame& f) { sweep(f, -1.0); }

// Rotating shapes.
void style150(Frame& f)
{
    // The rectangle grows while it turns; at 100 percent the turn is complete, so it lies upright
    // and matches the picture.
    const int hw = half(f.W), hh = half(f.H), hx = half(f.X), hy = half(f.Y);
    turnedPolygon(f, {{hw - hx, hh - hy}, {hw + hx, hh - hy}, {hw + hx, hh + hy}, {hw - hx, hh + hy}}, {hw, hh});
}
void style151(Frame& f)
{
    // A star of eight points: tips 2 * X and 2 * Y out on the axes, inner corners at hx and hy. At
    // full extent the inner corners coincide with the corners of the picture.
    const int hw = half(f.W), hh = half(f.H), hx = half(f.X), hy = half(f.Y);
    turnedPolygon(f,
                  {{hw - 2 * f.X, hh},
                   {hw - hx, hh - hy},
                   {hw, hh - 2 * f.Y},
                   {hw + hx, hh - hy},
                   {hw + 2 * f.X, hh},
                   {hw + hx, hh + hy},
                   {hw, hh + 2 * f.Y},
                   {hw - hx, hh + hy}},
                  {hw, hh});
}
void style152(Frame& f)
{
    // The same rectangle as in style150, but the pivot (X, Y) moves with the extent, so it swings
    // on an arc. A full turn brings it back to the centre whatever the pivot.
    const int hw = half(f.W), hh = half(f.H), hx = half(f.X), hy = half(f.Y);
    turnedPolygon(f, {{hw - hx, hh - hy}, {hw + hx, hh - hy}, {hw + hx, hh + hy}, {hw - hx, hh + hy}}, {f.X, f.Y});
}

} // namespace qm::preview::styles
