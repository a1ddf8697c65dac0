// The styles drawn by rectangle copies: squeeze, slide in, wipe, zoom to
// fit, smear wipe, roll, push and slide out.

#include "preview/effect_styles.h"

#include <algorithm>

namespace qm::preview::styles {

using drawing::copyI;
using drawing::half;
using drawing::moveD;
using drawing::scale;
using drawing::scaleI;
using drawing::wipeI;

namespace {

// All of I scaled into (x, y, w, h).
void squeeze(Frame& f, int x, int y, int w, int h) { scaleI(f, 0, 0, f.W, f.H, x, y, w, h); }
// All of I with its top-left corner at (x, y).
void slide(Frame& f, int x, int y) { copyI(f, 0, 0, f.W, f.H, x, y); }

// Add `offset` to blue, green and red of one pixel, clamped; the fourth byte stays.
uint32_t shadePixel(uint32_t p, int offset)
{
    uint32_t out = p & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        // The channel is widened to int before the offset is added, so 30 - 64 gives -34 and is
        // clamped to 0. Unclamped, the shifted value would spill into the higher channels.
        const int v = std::clamp(int((p >> sh) & 0xFF) + offset, 0, 255);
        out |= uint32_t(v) << sh;
    }
    return out;
}

// The offsets of a shaded strip of n lines, in the order the strip is walked:
// dark (-64) at the sides, close to the picture in the middle. `rowStrip`
// selects the rule of row strips, which turn one line earlier.
std::vector<int> shadeOffsets(int n, bool rowStrip)
{
    std::vector<int> out;
    // A strip of one line or none gets no offsets and so stays unshaded. The return also keeps m
    // at 1 or more for the divisions below.
    if (n <= 1)
        return out;
    const int m = half(n);
    int offset = -64;
    out.reserve(size_t(n));
    // Short ramps move by a whole step per line. n = 10 gives m = 5 and step = 12: column strips
    // get -64, -52, -40, -28, -16, -4, -16, -28, -40, -52, while row strips peak at -16 on the
    // fifth line and end at -76.
    if (m < 64) {
        const int step = 64 / m;
        const int rising = rowStrip ? m - 1 : m;
        for (int k = 1; k <= n; ++k) {
            out.push_back(offset);
            offset += k <= rising ? step : -step;
        }
    } else {
        // For m above 64 the quotient 64 / m would be 0 and the ramp flat, so here the offset
        // changes by 1 after a group of lines. n = 256 gives m = 128 and every = 2: it climbs from
        // -64 to -1, then falls.
        const int every = m / 64;
        for (int k = 1; k <= n; ++k) {
            out.push_back(offset);
            if (k % every == 0)
                offset += k < m ? 1 : -1;
        }
    }
    return out;
}

void shadeColumns(Frame& f, int x0, int n)
{
    // This darkens what D already holds, so the strip's pixels must be in place before the call.
    // The loop is bounded by the offsets and not by n, which turns a strip of 0 or 1 columns into
    // a no-op.
    const std::vector<int> off = shadeOffsets(n, false);
    for (int k = 0; k < int(off.size()); ++k) {
        const int x = x0 + k;
        if (x < 0 || x >= f.W)
            continue;
        for (int y = 0; y < f.H; ++y) {
            uint32_t* d = f.d(y);
            d[x] = shadePixel(d[x], off[size_t(k)]);
        }
    }
}

// Row strips are walked from their bottom row upward.
void shadeRows(Frame& f, int y0, int n)
{
    const std::vector<int> off = shadeOffsets(n, true);
    for (int k = 0; k < int(off.size()); ++k) {
        // With y0 = 50 and n = 20 the walk starts at row 69 and ends at row 50, so the first
        // offset belongs to the edge farthest from y0.
        const int y = y0 + n - 1 - k;
        if (y < 0 || y >= f.H)
            continue;
        uint32_t* d = f.d(y);
        for (int x = 0; x < f.W; ++x)
            d[x] = shadePixel(d[x], off[size_t(k)]);
    }
}

// Width of the roll for a side of `size` and extent `e`.
int rollWidth(int size, int e)
{
    // A tenth of the side, narrowed at both ends of the transition so that the strip and the
    // equally wide stretch it mirrors fit into the rest. For size 200: e = 8 gives 8, e = 100
    // gives 20, e = 180 gives 10, e = 200 gives 0. Sides below 10 have no roll.
    int s = size / 10;
    if (e < s)
        s = e;
    else if (size - e < 2 * s)
        s = half(size - e);
    return s;
}

void copyColumn(Frame& f, int from, int to)
{
    if (from < 0 || from >= f.W || to < 0 || to >= f.W)
        return;
    for (int y = 0; y < f.H; ++y)
        f.d(y)[to] = f.i(y)[from];
}

void copyRow(Frame& f, int from, int to)
{
    if (from < 0 || from >= f.H || to < 0 || to >= f.H)
        return;
    std::copy_n(f.i(from), f.W, f.d(to));
}

} // namespace

// Squeeze.
void style1(Frame& f) { squeeze(f, f.W - f.X, 0, f.X, f.H); }
void style2(Frame& f) { squeeze(f, 0, 0, f.X, f.H); }
// Half of the uncovered width goes to the left, which keeps the picture centred: W = 200, X = 50
// puts it in columns 75..124.
void style10(Frame& f) { squeeze(f, half(f.W - f.X), 0, f.X, f.H); }
void style13(Frame& f)
{
    const int hw = half(f.W), hx = half(f.X);
    scaleI(f, 0, 0, hw, f.H, 0, 0, hx, f.H);
    scaleI(f, hw, 0, hw, f.H, f.W - hx, 0, hx, f.H);
}
void style18(Frame& f) { squeeze(f, 0, f.H - f.Y, f.W, f.Y); }
void style19(Frame& f) { squeeze(f, 0, 0, f.W, f.Y); }
void style27(Frame& f) { squeeze(f, 0, half(f.H - f.Y), f.W, f.Y); }
void style30(Frame& f)
{
    const int hh = half(f.H), hy = half(f.Y);
    scaleI(f, 0, 0, f.W, hh, 0, 0, f.W, hy);
    scaleI(f, 0, hh, f.W, hh, 0, f.H - hy, f.W, hy);
}
void style35(Frame& f) { squeeze(f, f.W - f.X, f.H - f.Y, f.X, f.Y); }
void style36(Frame& f) { squeeze(f, f.W - f.X, 0, f.X, f.Y); }
void style37(Frame& f) { squeeze(f, 0, 0, f.X, f.Y); }
void style38(Frame& f) { squeeze(f, 0, f.H - f.Y, f.X, f.Y); }
void style52(Frame& f) { squeeze(f, half(f.W - f.X), half(f.H - f.Y), f.X, f.Y); }
void style56(Frame& f)
{
    // The quarters stay in their own corners and grow towards the centre, so D remains visible as
    // a cross until hx and hy reach half the sides.
    const int hw = half(f.W), hh = half(f.H), hx = half(f.X), hy = half(f.Y);
    scaleI(f, 0, 0, hw, hh, 0, 0, hx, hy);
    scaleI(f, 0, hh, hw, hh, 0, f.H - hy, hx, hy);
    scaleI(f, hw, hh, hw, hh, f.W - hx, f.H - hy, hx, hy);
    scaleI(f, hw, 0, hw, hh, f.W - hx, 0, hx, hy);
}

// Slide in.
void style3(Frame& f) { slide(f, f.W - f.X, 0); }
// The position is negative until X reaches W: with W = 200 and X = 50 the picture starts at -150
// and its last 50 columns show in 0..49. The slides therefore need copyI to cut off what lies
// outside D.
void style4(Frame& f) { slide(f, f.X - f.W, 0); }
void style20(Frame& f) { slide(f, 0, f.H - f.Y); }
void style21(Frame& f) { slide(f, 0, f.Y - f.H); }
void style39(Frame& f) { slide(f, f.W - f.X, f.H - f.Y); }
void style40(Frame& f) { slide(f, f.W - f.X, f.Y - f.H); }
void style41(Frame& f) { slide(f, f.X - f.W, f.Y - f.H); }
void style42(Frame& f) { slide(f, f.X - f.W, f.H - f.Y); }
void style57(Frame& f)
{
    // The quarters enter like a pinwheel: top left from the left, top right from above, bottom
    // right from the right, bottom left from below. At hx = hw and hy = hh they meet in their
    // final places.
    const int hw = half(f.W), hh = half(f.H), hx = half(f.X), hy = half(f.Y);
    copyI(f, 0, 0, hw, hh, hx - hw, 0);
    copyI(f, hw, 0, hw, hh, hw, hy - hh);
    copyI(f, hw, hh, hw, hh, f.W - hx, hh);
    copyI(f, 0, hh, hw, hh, 0, f.H - hy);
}

// Wipe.
void style5(Frame& f) { wipeI(f, 0, 0, f.X, f.H); }
void style6(Frame& f) { wipeI(f, f.W - f.X, 0, f.X, f.H); }
void style11(Frame& f) { wipeI(f, half(f.W - f.X), 0, f.X, f.H); }
void style12(Frame& f)
{
    const int hx = half(f.X);
    wipeI(f, 0, 0, hx, f.H);
    wipeI(f, f.W - hx, 0, hx, f.H);
}
void style22(Frame& f) { wipeI(f, 0, 0, f.W, f.Y); }
void style23(Frame& f) { wipeI(f, 0, f.H - f.Y, f.W, f.Y); }
void style28(Frame& f) { wipeI(f, 0, half(f.H - f.Y), f.W, f.Y); }
void style29(Frame& f)
{
    const int hy = half(f.Y);
    wipeI(f, 0, 0, f.W, hy);
    wipeI(f, 0, f.H - hy, f.W, hy);
}
void style43(Frame& f) { wipeI(f, 0, 0, f.X, f.Y); }
void style44(Frame& f) { wipeI(f, 0, f.H - f.Y, f.X, f.Y); }
void style45(Frame& f) { wipeI(f, f.W - f.X, f.H - f.Y, f.X, f.Y); }
void style46(Frame& f) { wipeI(f, f.W - f.X, 0, f.X, f.Y); }
void style53(Frame& f) { wipeI(f, half(f.W - f.X), half(f.H - f.Y), f.X, f.Y); }
void style54(Frame& f)
{
    // All of D but the rectangle (hx, hy) .. (W - hx, H - hy): four bands.
    const int hx = half(f.X), hy = half(f.Y);
    // The side bands take just the rows between the top and bottom bands, so nothing is copied
    // twice. H = 100 and hy = 20 leave 60 rows, 20..79; the clamp prevents a negative height.
    const int innerH = std::max(f.H - 2 * hy, 0);
    wipeI(f, 0, 0, f.W, hy);
    wipeI(f, 0, f.H - hy, f.W, hy);
    wipeI(f, 0, hy, hx, innerH);
    wipeI(f, f.W - hx, hy, hx, innerH);
}
void style55(Frame& f)
{
    const int hx = half(f.X), hy = half(f.Y);
    wipeI(f, 0, 0, hx, hy);
    wipeI(f, 0, f.H - hy, hx, hy);
    wipeI(f, f.W - hx, f.H - hy, hx, hy);
    wipeI(f, f.W - hx, 0, hx, hy);
}

// Zoom to fit.
void style7(Frame& f) { scaleI(f, 0, 0, f.X, f.H, 0, 0, 2 * f.W - f.X, f.H); }
void style8(Frame& f) { scaleI(f, f.W - f.X, 0, f.X, f.H, f.X - f.W, 0, 2 * f.W - f.X, f.H); }
// Zooming from the centre needs the overhang on both sides: W + 2 * (W - X) = 3 * W - 2 * X. For W
// = 200 and X = 50 that is 500 columns from -150 to 349.
void style9(Frame& f) { scaleI(f, half(f.W - f.X), 0, f.X, f.H, f.X - f.W, 0, 3 * f.W - 2 * f.X, f.H); }
void style24(Frame& f) { scaleI(f, 0, 0, f.W, f.Y, 0, 0, f.W, 2 * f.H - f.Y); }
void style25(Frame& f) { scaleI(f, 0, f.H - f.Y, f.W, f.Y, 0, f.Y - f.H, f.W, 2 * f.H - f.Y); }
void style26(Frame& f) { scaleI(f, 0, half(f.H - f.Y), f.W, f.Y, 0, f.Y - f.H, f.W, 3 * f.H - 2 * f.Y); }
void style47(Frame& f) { scaleI(f, 0, 0, f.X, f.Y, 0, 0, 2 * f.W - f.X, 2 * f.H - f.Y); }
void style48(Frame& f) { scaleI(f, 0, f.H - f.Y, f.X, f.Y, 0, f.Y - f.H, 2 * f.W - f.X, 2 * f.H - f.Y); }
void style49(Frame& f)
{
    scaleI(f, f.W - f.X, f.H - f.Y, f.X, f.Y, f.X - f.W, f.Y - f.H, 2 * f.W - f.X, 2 * f.H - f.Y);
}
void style50(Frame& f) { scaleI(f, f.W - f.X, 0, f.X, f.Y, f.X - f.W, 0, 2 * f.W - f.X, 2 * f.H - f.Y); }
void style51(Frame& f)
{
    scaleI(f, half(f.W - f.X), half(f.H - f.Y), f.X, f.Y, f.X - f.W, f.Y - f.H, 3 * f.W - 2 * f.X,
           3 * f.H - 2 * f.Y);
}

// Smear wipe.
void style16(Frame& f)
{
    wipeI(f, 0, 0, f.X, f.H);
    const int s = std::min(f.W - f.X, f.W / 10);
    scaleI(f, f.X, 0, s, f.H, f.X, 0, f.W - f.X, f.H);
}
void style17(Frame& f)
{
    wipeI(f, f.W - f.X, 0, f.X, f.H);
    // Start of the source strip that ends at the wipe's edge: W = 200, X = 50 gives e = 130, so
    // columns 130..149 are spread over 0..149. The clamp stops e at 0 once less than a tenth is
    // left.
    const int e = std::max(f.W - f.X - f.W / 10, 0);
    scaleI(f, e, 0, f.W - f.X - e, f.H, 0, 0, f.W - f.X, f.H);
}
void style33(Frame& f)
{
    wipeI(f, 0, 0, f.W, f.Y);
    const int s = std::min(f.H - f.Y, f.H / 10);
    scaleI(f, 0, f.Y, f.W, s, 0, f.Y, f.W, f.H - f.Y);
}
void style34(Frame& f)
{
    wipeI(f, 0, f.H - f.Y, f.W, f.Y);
    const int e = std::max(f.H - f.Y - f.H / 10, 0);
    scaleI(f, 0, e, f.W, f.H - f.Y - e, 0, 0, f.W, f.H - f.Y);
}

// Roll. The roll shows the stretch of I beyond the edge in mirrored order;
// a source line that would fall outside I leaves D's line as it is.
void style14(Frame& f)
{
    const int x = f.X, s = rollWidth(f.W, f.X);
    for (int k = 0; k < s; ++k)
        copyColumn(f, x + s + k, x + s - 1 - k);
    wipeI(f, 0, 0, x, f.H);
    shadeColumns(f, x, s);
}
void style15(Frame& f)
{
    const int x = f.W - f.X, s = rollWidth(f.W, f.X);
    // With W = 200 and X = 50, column 109 goes to 149 and column 128 to 130. At X = 180 (x = 20, s
    // = 10) the first source is -1, which copyColumn skips, so column 19 keeps D's pixels.
    for (int k = 0; k < s; ++k)
        copyColumn(f, x - 2 * s - 1 + k, x - 1 - k);
    wipeI(f, x, 0, f.W - x, f.H);
    shadeColumns(f, x - s, s);
}
void style31(Frame& f)
{
    const int y = f.Y, s = rollWidth(f.H, f.Y);
    for (int k = 0; k < s; ++k)
        copyRow(f, y + s + k, y + s - 1 - k);
    wipeI(f, 0, 0, f.W, y);
    shadeRows(f, y, s);
}
void style32(Frame& f)
{
    const int y = f.H - f.Y, s = rollWidth(f.H, f.Y);
    // Same mapping as in style15, by rows: the first source row is y - 2 * s - 1, which can be -1
    // and is then skipped by copyRow.
    for (int k = 0; k < s; ++k)
        copyRow(f, y - 2 * s - 1 + k, y - 1 - k);
    wipeI(f, 0, y, f.W, f.H - y);
    shadeRows(f, y - s, s);
}

// Push.
void style129(Frame& f)
{
    // The old picture must be shifted before copyI overwrites the columns it is taken from. The
    // shift is the whole X and not the step since the last frame, so D has to hold the old picture
    // unshifted on entry.
    moveD(f, 0, 0, f.W - f.X, f.H, f.X, 0);
    copyI(f, f.W - f.X, 0, f.X, f.H, 0, 0);
}
void style130(Frame& f)
{
    moveD(f, f.X, 0, f.W - f.X, f.H, 0, 0);
    copyI(f, 0, 0, f.X, f.H, f.W - f.X, 0);
}
void style131(Frame& f)
{
    // Here the old picture is squeezed into the remaining W - X columns instead of being pushed
    // out, while the new one slides in at full size. The squeeze reads all of D, so it has to come
    // first.
    scale(f, f.D, 0, 0, f.W, f.H, f.X, 0, f.W - f.X, f.H);
    copyI(f, f.W - f.X, 0, f.X, f.H, 0, 0);
}
void style132(Frame& f)
{
    scale(f, f.D, 0, 0, f.W, f.H, 0, 0, f.W - f.X, f.H);
    copyI(f, 0, 0, f.X, f.H, f.W - f.X, 0);
}
void style133(Frame& f)
{
    moveD(f, 0, 0, f.W, f.H - f.Y, 0, f.Y);
    copyI(f, 0, f.H - f.Y, f.W, f.Y, 0, 0);
}
void style134(Frame& f)
{
    moveD(f, 0, f.Y, f.W, f.H - f.Y, 0, 0);
    copyI(f, 0, 0, f.W, f.Y, 0, f.H - f.Y);
}
void style135(Frame& f)
{
    scale(f, f.D, 0, 0, f.W, f.H, 0, f.Y, f.W, f.H - f.Y);
    copyI(f, 0, f.H - f.Y, f.W, f.Y, 0, 0);
}
void style136(Frame& f)
{
    scale(f, f.D, 0, 0, f.W, f.H, 0, 0, f.W, f.H - f.Y);
    copyI(f, 0, 0, f.W, f.Y, 0, f.H - f.Y);
}

// Slide out.
void style173(Frame& f)
{
    // Unlike in style129, the new picture does not travel: the old one moves away and uncovers it
    // in place. The move comes first because the wipe overwrites columns it still has to read.
    moveD(f, 0, 0, f.W - f.X, f.H, f.X, 0);
    wipeI(f, 0, 0, f.X, f.H);
}
void style174(Frame& f)
{
    moveD(f, f.X, 0, f.W - f.X, f.H, 0, 0);
    wipeI(f, f.W - f.X, 0, f.X, f.H);
}
void style175(Frame& f)
{
    moveD(f, 0, 0, f.W, f.H - f.Y, 0, f.Y);
    wipeI(f, 0, 0, f.W, f.Y);
}
void style176(Frame& f)
{
    moveD(f, 0, f.Y, f.W, f.H - f.Y, 0, 0);
    wipeI(f, 0, f.H - f.Y, f.W, f.Y);
}

} // namespace qm::preview::styles
