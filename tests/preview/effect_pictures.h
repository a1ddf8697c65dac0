#pragma once
// Pictures for the effect tests: each pixel's colour says where it came from
// (its column, its row and whether it belongs to the old or the new
// picture), so that a frame can be checked pixel by pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "preview/effects.h"

namespace effect_test {

using qm::preview::EffectRow;
using qm::preview::ProgressExtents;

// The effects touch no file; the data root points at a fresh folder anyway.
class EffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home_.isValid());
        setenv("QINGMU_HOME", home_.path().toUtf8().constData(), 1);
    }

private:
    QTemporaryDir home_;
};

inline constexpr uint32_t kNewTag = 1u << 20;

// Column in bits 0..9, row in bits 10..19, bit 20 set for the new picture.
inline QImage coordPicture(int w, int h, bool isNew)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(img.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (isNew ? kNewTag : 0u) | (uint32_t(y) << 10) | uint32_t(x);
    }
    return img;
}

struct Origin {
    bool isNew;
    int x, y;
    bool operator==(const Origin&) const = default;
};

inline Origin origin(uint32_t px) { return {(px & kNewTag) != 0, int(px & 0x3FF), int((px >> 10) & 0x3FF)}; }
inline Origin originAt(const QImage& img, int x, int y)
{
    return origin(reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x]);
}

inline uint32_t pixel(const QImage& img, int x, int y)
{
    return reinterpret_cast<const uint32_t*>(img.constScanLine(y))[x];
}

// One frame of `style` from a coordinate-encoded old picture to a new one,
// with the caller's extents for progress P (or the given ones).
inline QImage frameOf(int style, int w, int h, int p)
{
    QImage d = coordPicture(w, h, false);
    const QImage i = coordPicture(w, h, true);
    const auto e = ProgressExtents(w, h, p);
    EffectRow(style)->Proc(d, i, w, h, e.X, e.Y, p);
    return d;
}

inline QImage frameOf(int style, const QImage& oldPic, const QImage& newPic, int p)
{
    QImage d = oldPic.copy();
    const auto e = ProgressExtents(d.width(), d.height(), p);
    EffectRow(style)->Proc(d, newPic, d.width(), d.height(), e.X, e.Y, p);
    return d;
}

// Pixels of the frame that come from the new picture, as a W x H grid.
inline std::vector<bool> newSet(const QImage& frame)
{
    std::vector<bool> out;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            out.push_back(originAt(frame, x, y).isNew);
    return out;
}

inline int count(const std::vector<bool>& v)
{
    int n = 0;
    for (bool b : v)
        n += b;
    return n;
}

} // namespace effect_test
