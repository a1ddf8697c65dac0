// The styles that work on pixels: fade, pivot, pixelate, dissolve, random
// bars and channel mix. They read and write the 32-bit scan lines directly;
// the blending ones leave the fourth byte of D alone.

#include "preview/effect_styles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gui/delphi_math.h"

namespace qm::preview::styles {

using drawing::blendByte;
using drawing::blendRect;
using drawing::roundDiv;

namespace {

// Pivot: I swings into place about (a, b) (columns from the left, rows
// counted from the bottom) by `degrees`.
void pivot(Frame& f, int a, int b, double degrees)
{
    const double rad = -degrees * std::numbers::pi / 180.0;
    const int64_t S = delphiRound(std::sin(rad) * 65536.0);
    const int64_t C = delphiRound(std::cos(rad) * 65536.0);
    for (int y = 0; y < f.H; ++y) {
        uint32_t* d = f.d(y);
        const int64_t v = int64_t(f.H) - b - y;
        for (int x = 0; x < f.W; ++x) {
            const int64_t u = int64_t(x) + 1 - a;
            // Arithmetic shifts: the quotients round toward minus infinity.
            // The sums are 64-bit, so wide pictures do not wrap them.
            const int64_t sx = a + ((u * C - v * S) >> 16);
            const int64_t sr = b + ((u * S + v * C) >> 16);
            if (sx >= 0 && sx < f.W && sr >= 0 && sr < f.H)
                d[x] = f.i(int(f.H - 1 - sr))[sx];
        }
    }
}

// Blend one channel (0 blue, 1 green, 2 red) of every pixel by alpha/256,
// or take I's channel when `take`.
void channel(Frame& f, int c, int alpha, bool take)
{
    const int sh = 8 * c;
    const uint32_t mask = 0xFFu << sh;
    for (int y = 0; y < f.H; ++y) {
        uint32_t* d = f.d(y);
        const uint32_t* s = f.i(y);
        for (int x = 0; x < f.W; ++x) {
            const uint32_t dv = (d[x] >> sh) & 0xFF, iv = (s[x] >> sh) & 0xFF;
            const uint32_t out = take ? iv : blendByte(dv, iv, alpha);
            d[x] = (d[x] & ~mask) | (out << sh);
        }
    }
}

} // namespace

void style119(Frame& f)
{
    blendRect(f, 0, 0, f.W, f.H, int(roundDiv(256 * int64_t(f.pct()), 100)));
}

void style120(Frame& f) { pivot(f, -1, -1, (100 - f.pct()) * 0.9); }
void style121(Frame& f) { pivot(f, -1, f.H, (f.pct() - 100) * 0.9); }
void style122(Frame& f) { pivot(f, f.W, -1, (f.pct() - 100) * 0.9); }
void style123(Frame& f) { pivot(f, f.W, f.H, (100 - f.pct()) * 0.9); }

void style168(Frame& f)
{
    const int pct = f.pct();
    const QImage* source = &f.I;
    int factor, xp, yp;
    if (pct > 50) {
        factor = 180 + int(roundDiv(int64_t(pct - 100) * 82, 50));
        xp = f.W - f.X;
        yp = f.H - f.Y;
    } else {
        source = &f.D;
        factor = 180 - int(roundDiv(int64_t(pct) * 82, 50));
        xp = f.X;
        yp = f.Y;
    }
    const int sx = int(roundDiv(int64_t(xp) * factor, 100));
    const int sy = int(roundDiv(int64_t(yp) * factor, 100));
    const int sw = std::max(f.W - 2 * sx, 2), sh = std::max(f.H - 2 * sy, 2);
    if (pct > 40 && pct < 60) {
        blendRect(f, sx, sy, sw, sh, int(roundDiv(256 * int64_t(5 * pct - 200), 100)));
        source = &f.D;
    }
    drawing::scale(f, *source, sx, sy, sw, sh, -2 * sx, -2 * sy, f.W + 4 * sx, f.H + 4 * sy);
}

void style169(Frame& f)
{
    const int pct = f.pct();
    FixedSequence seq(f.I);
    for (int y = 0; y < f.H; ++y) {
        uint32_t* d = f.d(y);
        const uint32_t* s = f.i(y);
        for (int x = 0; x < f.W; ++x)
            if (seq.random(100) < pct)
                d[x] = s[x];
    }
}

void style170(Frame& f)
{
    const int pct = f.pct();
    FixedSequence seq(f.I);
    for (int y = 0; y < f.H; ++y)
        if (seq.random(100) < pct)
            std::copy_n(f.i(y), f.W, f.d(y));
}

void style171(Frame& f)
{
    const int pct = f.pct();
    FixedSequence seq(f.I);
    for (int x = 0; x < f.W; ++x) {
        if (seq.random(100) >= pct)
            continue;
        for (int y = 0; y < f.H; ++y)
            f.d(y)[x] = f.i(y)[x];
    }
}

void style172(Frame& f)
{
    const int pct = f.pct();
    int p, o;
    {
        FixedSequence seq(f.I);
        p = seq.random(3);
        do
            o = seq.random(3);
        while (o == p);
    }
    const int q = 3 - p - o;
    if (pct <= 33) {
        channel(f, p, int(roundDiv(256 * int64_t(pct), 33)), false);
    } else if (pct <= 66) {
        channel(f, p, 0, true);
        channel(f, o, int(roundDiv(256 * int64_t(pct - 33), 33)), false);
    } else {
        channel(f, p, 0, true);
        channel(f, o, 0, true);
        channel(f, q, int(roundDiv(256 * int64_t(pct - 66), 33)), false);
    }
}

} // namespace qm::preview::styles
