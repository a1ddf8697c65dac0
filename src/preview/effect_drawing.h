#pragma once
// Drawing operations the transition styles are built from: block copies,
// nearest-neighbour scaled copies and moves on 32-bit scan lines, and a
// coverage mask standing for a clip region (rectangles, polygons filled with
// the winding rule, rounded rectangles and ellipses, combined by union,
// exclusion or intersection). Everything clips to the frame.

#include <QImage>

#include <cstdint>
#include <vector>

namespace qm::preview::drawing {

// One call of an effect: the pictures and the arguments, with W and H
// already cut to what both pictures hold.
struct Frame {
    QImage& D;
    const QImage& I;
    int W, H, X, Y, P;

    uint32_t* d(int y) { return reinterpret_cast<uint32_t*>(D.scanLine(y)); }
    const uint32_t* i(int y) const { return reinterpret_cast<const uint32_t*>(I.constScanLine(y)); }
    int pct() const { return P / 10; }
};

inline int half(int v) { return v / 2; }

// Round(num / den) of the class library: nearest, ties to even, exact in
// integers. den > 0.
int64_t roundDiv(int64_t num, int64_t den);

// Copy I (sx, sy, w, h) to D at (x, y), pixel for pixel.
void copyI(Frame& f, int sx, int sy, int w, int h, int x, int y);
// Copy I in place over (x, y, w, h).
inline void wipeI(Frame& f, int x, int y, int w, int h) { copyI(f, x, y, w, h, x, y); }
// Move D (sx, sy, w, h) to D at (x, y) as if the source were copied out first.
void moveD(Frame& f, int sx, int sy, int w, int h, int x, int y);

// Nearest-neighbour scaled copy of the picture src (sx, sy, sw, sh) onto D
// (x, y, w, h): destination column x + k shows source column
// sx + k * sw / w (rows the same). A source of zero size or a destination
// of zero or negative size draws nothing; source pixels outside src are
// skipped. src may be D itself: the source is then copied out first.
void scale(Frame& f, const QImage& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h);
inline void scaleI(Frame& f, int sx, int sy, int sw, int sh, int x, int y, int w, int h)
{
    scale(f, f.I, sx, sy, sw, sh, x, y, w, h);
}

struct Point {
    int x, y;
};

enum class Combine { Union, Exclude /* exclusive-or */ };

// A clip region as one byte per pixel of the frame.
class Mask {
public:
    Mask(int w, int h) : w_(w), h_(h), bits_(size_t(w) * size_t(h), 0) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Columns [x0, x1) of row y.
    void span(int y, int x0, int x1, Combine op = Combine::Union);
    // (left, top, right, bottom), right and bottom excluded.
    void rect(int l, int t, int r, int b, Combine op = Combine::Union);
    // A rectangle given as (left, top, width, height).
    void box(int x, int y, int w, int h) { rect(x, y, x + w, y + h); }
    // A polygon filled with the winding rule: a pixel is inside when its
    // centre is.
    void polygon(const std::vector<Point>& pts, Combine op = Combine::Union);
    // A rounded rectangle (left, top, right, bottom) with corner ellipses of
    // ew x eh; ew >= width and eh >= height give an ellipse.
    void roundRect(int l, int t, int r, int b, int ew, int eh, Combine op = Combine::Union);
    // The whole frame.
    void all(Combine op = Combine::Union) { rect(0, 0, w_, h_, op); }
    void intersect(const Mask& other);
    bool empty() const;

    const uint8_t* row(int y) const { return bits_.data() + size_t(y) * size_t(w_); }

private:
    int w_, h_;
    std::vector<uint8_t> bits_;
};

// Copy I onto D through the mask.
void copyThrough(Frame& f, const Mask& m);

// Blend channel `c` (0 blue, 1 green, 2 red) of a D byte toward its I byte:
// d + ((i - d) * alpha) / 256, rounded down.
inline uint32_t blendByte(uint32_t d, uint32_t i, int alpha)
{
    const int dv = int(d), iv = int(i);
    return uint32_t(dv + (((iv - dv) * alpha) >> 8));
}

// Fade D's rectangle (x, y, w, h) toward I's same rectangle by alpha/256,
// blue, green and red; the fourth byte stays.
void blendRect(Frame& f, int x, int y, int w, int h, int alpha);

} // namespace qm::preview::drawing
