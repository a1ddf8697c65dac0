/*
 * Draws pixel blocks and shapes into a frame, cutting them to its W by H area. copyI, moveD and
 * scale place rectangles, and blendRect mixes the rows of f.i into those of f.d. For other
 * outlines a Mask is filled first by rect, polygon or roundRect, which add to it or flip it, may
 * be cut down with intersect, and is then handed to copyThrough. Ranges are half-open throughout:
 * the right and bottom limits are not drawn.
 */
#include "preview/effect_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm::preview::drawing {

// Rounds to the nearest integer, ties to the even one; den must be positive. 5/2 gives 2 and 7/2
// gives 4. For -5/2, C++ division gives -2 remainder -1, the floor step makes that -3 remainder 1,
// and the tie on an odd quotient moves it up to -2.
int64_t roundDiv(int64_t num, int64_t den)
{
    int64_t q = num / den;
    int64_t r = num % den;
    if (r < 0) { // floor semantics first
        q -= 1;
        r += den;
    }
    const int64_t twice = 2 * r;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += 1;
    return q;
}

namespace {

// Cut the span [a, a + n) of a line of `limit` pixels; returns the shift of
// its start (how many leading pixels were cut) and the remaining length.
bool clipSpan(int& a, int& n, int limit, int& cut)
{
    cut = 0;
    if (n <= 0)
        return false;
    if (a < 0) {
        // With a = -3, n = 10 and limit 5, cut becomes 3, a 0 and n 7, which is then shortened to
        // 5.
        cut = -a;
        n += a;
        a = 0;
    }
    if (a >= limit || n <= 0)
        return false;
    n = std::min(n, limit - a);
    return n > 0;
}

// Clips a w x h block from (sx, sy) to (x, y) against the source first,
// then the destination; false when nothing is left.
bool clipBlock(const Frame& f, int& sx, int& sy, int& w, int& h, int& x, int& y)
{
    // What is cut from the start on one side is added to the other side's start, so pixels stay
    // paired: sx = -2, x = 5, w = 10 becomes sx = 0, x = 7, w = 8. On false the arguments may be
    // half changed, so callers must stop.
    int cut = 0;
    if (!clipSpan(sx, w, f.W, cut))
        return false;
    x += cut;
    if (!clipSpan(sy, h, f.H, cut))
        return false;
    y += cut;
    if (!clipSpan(x, w, f.W, cut))
        return false;
    // The source stays in range, because w shrank by at least the amount sx moves.
    sx += cut;
    if (!clipSpan(y, h, f.H, cut))
        return false;
    sy += cut;
    return true;
}

} // namespace

void copyI(Frame& f, int sx, int sy, int w, int h, int x, int y)
{
    // After clipping, both blocks lie inside the frame, so the row copies need no further checks.
    // memcpy also requires that the source and target rows do not overlap.
    if (!clipBlock(f, sx, sy, w, h, x, y))
        return;
    for (int r = 0; r < h; ++r)
        std::memcpy(f.d(y + r) + x, f.i(sy + r) + sx, size_t(w) * 4);
}

void moveD(Frame& f, int sx, int sy, int w, int h, int x, int y)
{
    if (!clipBlock(f, sx, sy, w, h, x, y))
        return;
    // Walk the rows away from the overlap; memmove handles it within a row.
    if (y > sy) {
        // Moving three rows down by one copies row 2 to 3, then 1 to 2, then 0 to 1. Top down, row
        // 0 would overwrite row 1 before it was read.
        for (int r = h - 1; r >= 0; --r)
            std::memmove(f.d(y + r) + x, f.d(sy + r) + sx, size_t(w) * 4);
    } else {
        for (int r = 0; r < h; ++r)
            std::memmove(f.d(y + r) + x, f.d(sy + r) + sx, size_t(w) * 4);
    }
}

// Nearest-pixel scaling without blending. Target pixels whose source position falls outside the
// image keep their old value.
void scale(Frame& f, const QImage& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h)
{
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0)
        return;
    // Added in 64 bits, since x + w could overflow an int.
    const int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + w, f.W));
    const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + h, f.H));
    if (x0 >= x1 || y0 >= y1)
        return;
    // A source larger than the frame is read only within its top left f.W by f.H part.
    const int srcW = std::min(src.width(), f.W), srcH = std::min(src.height(), f.H);

    // A copy of D's source rows when the source is D itself.
    QImage own;
    const QImage* from = &src;
    if (&src == &f.D) {
        // Without the copy, rows drawn earlier in the loop could be read again as source.
        own = src.copy();
        from = &own;
    }

    std::vector<int> cols(size_t(x1 - x0));
    // Columns are worked out once for all rows. With sx = 10, sw = 4 and w = 8, the sixth column
    // reads 10 + 5 * 4 / 8 = 12. dx is at least x, so with sw positive the division rounds down.
    for (int dx = x0; dx < x1; ++dx)
        cols[size_t(dx - x0)] = int(int64_t(sx) + int64_t(dx - x) * sw / w);
    for (int dy = y0; dy < y1; ++dy) {
        const int64_t srow = int64_t(sy) + int64_t(dy - y) * sh / h;
        if (srow < 0 || srow >= srcH)
            continue;
        // Rows are read as 32-bit pixels, so the source image must have a 32-bit format.
        const auto* s = reinterpret_cast<const uint32_t*>(from->constScanLine(int(srow)));
        uint32_t* d = f.d(dy);
        for (int dx = x0; dx < x1; ++dx) {
            const int c = cols[size_t(dx - x0)];
            if (c >= 0 && c < srcW)
                d[dx] = s[c];
        }
    }
}

void Mask::span(int y, int x0, int x1, Combine op)
{
    if (y < 0 || y >= h_)
        return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, w_);
    if (x0 >= x1)
        return;
    // One byte per pixel, rows without padding. Bytes stay 0 or 1, which the flip below and the &
    // in intersect rely on.
    uint8_t* p = bits_.data() + size_t(y) * size_t(w_);
    if (op == Combine::Union)
        std::memset(p + x0, 1, size_t(x1 - x0));
    else
        for (int x = x0; x < x1; ++x)
            p[x] ^= 1;
}

void Mask::rect(int l, int t, int r, int b, Combine op)
{
    // Cutting the rows first avoids looping over a tall part that span would discard row by row.
    t = std::max(t, 0);
    b = std::min(b, h_);
    for (int y = t; y < b; ++y)
        span(y, l, r, op);
}

namespace {

// First pixel whose centre lies at or right of x.
int firstCentreAtOrAfter(double x) { return int(std::ceil(x - 0.5)); }

// Clamp a real coordinate into the int range before converting.
int toPixel(double v)
{
    return int(std::clamp(v, -1.0e9, 1.0e9));
}

} // namespace

// Fills row by row: collects where the edges cross the row's centre line, sorts the crossings from
// left to right and fills between them. The last point joins the first, and fewer than three
// points draw nothing.
void Mask::polygon(const std::vector<Point>& pts, Combine op)
{
    const size_t n = pts.size();
    if (n < 3)
        return;
    int top = pts[0].y, bottom = pts[0].y;
    for (const Point& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    top = std::max(top, 0);
    bottom = std::min(bottom, h_);
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> cross;
    std::vector<uint8_t> line;
    if (op == Combine::Exclude)
        line.resize(size_t(w_));
    for (int y = top; y < bottom; ++y) {
        // Corners have whole-number y, so a centre line at y + 0.5 cannot pass through one, and no
        // crossing is counted twice at a shared corner.
        const double yc = y + 0.5;
        cross.clear();
        for (size_t k = 0; k < n; ++k) {
            const Point& a = pts[k];
            const Point& b = pts[(k + 1) % n];
            // A level edge cannot cross a centre line and would divide by zero below.
            if (a.y == b.y)
                continue;
            const bool down = a.y < b.y;
            const double ylo = down ? a.y : b.y, yhi = down ? b.y : a.y;
            if (yc < ylo || yc >= yhi)
                continue;
            // An edge from (0, 0) to (4, 4) crosses row 1, centre 1.5, at x = 1.5.
            const double x = a.x + (yc - a.y) * double(b.x - a.x) / double(b.y - a.y);
            cross.push_back({x, down ? 1 : -1});
        }
        if (cross.size() < 2)
            continue;
        std::sort(cross.begin(), cross.end(), [](const Cross& a, const Cross& b) { return a.x < b.x; });
        // Winding rule: inside where the running sum is not zero. Spans are
        // gathered first so that an exclusive combination flips each pixel
        // of the polygon once.
        if (op == Combine::Exclude)
            std::fill(line.begin(), line.end(), 0);
        // Two nested outlines in the same direction give sums 1, 2, 1, 0, so the inner one is
        // filled as well, not left as a hole.
        int wind = 0;
        for (size_t k = 0; k + 1 < cross.size(); ++k) {
            wind += cross[k].dir;
            if (wind == 0)
                continue;
            // A pixel belongs to the span when its centre does: crossings at 2.5 and 5.5 give 2
            // and 5, filling pixels 2, 3 and 4. Neighbouring shapes sharing an edge therefore do
            // not overlap.
            const int x0 = toPixel(firstCentreAtOrAfter(cross[k].x));
            const int x1 = toPixel(firstCentreAtOrAfter(cross[k + 1].x));
            if (op == Combine::Union) {
                span(y, x0, x1);
            } else {
                for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x)
                    line[size_t(x)] = 1;
            }
        }
        if (op == Combine::Exclude) {
            uint8_t* p = bits_.data() + size_t(y) * size_t(w_);
            for (int x = 0; x < w_; ++x)
                p[x] ^= line[size_t(x)];
        }
    }
}

void Mask::roundRect(int l, int t, int r, int b, int ew, int eh, Combine op)
{
    if (r <= l || b <= t)
        return;
    // ew and eh are the full width and height of the corner ellipse, hence the halving. They are
    // limited to the rectangle's size, and negative values give square corners.
    const double rx = std::min<double>(std::max(ew, 0), double(r) - l) / 2.0;
    const double ry = std::min<double>(std::max(eh, 0), double(b) - t) / 2.0;
    const int y0 = std::max(t, 0), y1 = std::min(b, h_);
    for (int y = y0; y < y1; ++y) {
        const double yc = y + 0.5;
        double dy = 0;
        if (yc < t + ry)
            dy = t + ry - yc;
        else if (yc > b - ry)
            dy = yc - (b - ry);
        // Rows between the corners keep dy at 0 and so span the full width from l to r.
        double dx = rx;
        if (dy > 0 && ry > 0) {
            const double q = dy / ry;
            // For a 10 by 10 rectangle at 0 with ew = eh = 4, row 0 has dy 1.5 and q 0.75, so dx
            // is about 1.32. The edges fall near 0.68 and 9.32, filling pixels 1 to 8.
            dx = q >= 1 ? 0 : rx * std::sqrt(1 - q * q);
        }
        const double left = l + rx - dx, right = r - rx + dx;
        span(y, toPixel(firstCentreAtOrAfter(left)), toPixel(firstCentreAtOrAfter(right)), op);
    }
}

// Bytes are paired by position, so both masks need the same width for the pixels to match.
void Mask::intersect(const Mask& other)
{
    const size_t n = std::min(bits_.size(), other.bits_.size());
    for (size_t k = 0; k < n; ++k)
        bits_[k] &= other.bits_[k];
}

bool Mask::empty() const
{
    return std::none_of(bits_.begin(), bits_.end(), [](uint8_t b) { return b != 0; });
}

void copyThrough(Frame& f, const Mask& m)
{
    // Mask and frame may differ in size; the part they share is copied.
    const int w = std::min(f.W, m.width()), h = std::min(f.H, m.height());
    for (int y = 0; y < h; ++y) {
        const uint8_t* mr = m.row(y);
        uint32_t* d = f.d(y);
        const uint32_t* s = f.i(y);
        for (int x = 0; x < w; ++x)
            if (mr[x])
                d[x] = s[x];
    }
}

void blendRect(Frame& f, int x, int y, int w, int h, int alpha)
{
    // A zero or negative width leaves x1 at or below x0, so the loops simply do nothing.
    const int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + w, f.W));
    const int y0 = std::max(y, 0), y1 = int(std::min<int64_t>(int64_t(y) + h, f.H));
    for (int r = y0; r < y1; ++r) {
        uint32_t* d = f.d(r);
        const uint32_t* s = f.i(r);
        for (int c = x0; c < x1; ++c) {
            const uint32_t dv = d[c], sv = s[c];
            // The top byte of the target pixel is kept; the loop mixes the three lower bytes at
            // shifts 0, 8 and 16.
            uint32_t out = dv & 0xFF000000u;
            for (int sh = 0; sh < 24; sh += 8)
                out |= blendByte((dv >> sh) & 0xFF, (sv >> sh) & 0xFF, alpha) << sh;
            d[c] = out;
        }
    }
}

} // namespace qm::preview::drawing
