// Every row of the effect table on odd and even sizes at the start, the
// quarters and the end of a transition: pixels come only from the two
// pictures, and the rows that end on the new picture show it whole.

#include <set>
#include <string>

#include "effect_pictures.h"

using namespace effect_test;
using qm::preview::EffectCount;

namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{1, 1}, {7, 5}, {64, 32}, {512, 256}, {5, 7}};
const int kProgress[] = {1, 250, 500, 999};

// Rows whose pixels are not plain copies of one of the two pictures: the
// blends and the shaded rolls.
const std::set<int> kMixingRows = {14, 15, 31, 32, 119, 168, 172};

// Rows that at their last frame (X = W, Y = H, P = 999) do not yet show the
// new picture whole; the caller's frame at progress 1000 completes them.
const std::set<int> kOpenAtLastFrame = {
    // Bars and criss-cross bars run over twice the extent: at X = W the odd
    // bars have not started.
    60, 61, 62, 63, 71, 72, 73, 74, 86, 87, 88, 89, 90, 91, 92, 93, 99,
    // Pivots stand 0.9 degrees off, fade and pixelate are not yet through.
    119, 120, 121, 122, 123, 168,
    // Random squares, dissolve and random bars show about 99 in 100.
    128, 169, 170, 171,
    // Grids whose shapes at Pct 99 still leave gaps between them: triangles,
    // uneven blinds (99 in 100 of each slat), the appearing rectangles and
    // the diamonds.
    118, 139, 140, 141, 142, 146, 147, 148, 149, 164,
    // A wedge of the sweeps, the corners of the rotating shapes.
    144, 145, 150, 151, 152,
    // The zigzag's points stay inside the band.
    162, 163,
};

class AllRows : public EffectTest {};

// The first pixel of the frame that neither picture holds, described; empty
// when every pixel comes from one of them. (One check per frame rather than
// one per pixel: the frames hold millions of pixels together.)
std::string firstStrayPixel(const QImage& frame, Size s)
{
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Origin o = originAt(frame, x, y);
            const uint32_t value = pixel(frame, x, y);
            if (o.x >= s.w || o.y >= s.h || (value & 0xFFE00000u) != 0xFF000000u)
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") holds " + std::to_string(value);
        }
    return {};
}

TEST_F(AllRows, EveryRowEverySizeDrawsOnlyFromThePictures)
{
    for (const Size s : kSizes) {
        const QImage oldPic = coordPicture(s.w, s.h, false);
        const QImage newPic = coordPicture(s.w, s.h, true);
        for (int style = 1; style <= EffectCount; ++style) {
            for (int p : kProgress) {
                SCOPED_TRACE(::testing::Message() << "row " << style << " P " << p << " " << s.w << "x" << s.h);
                const QImage frame = frameOf(style, oldPic, newPic, p);
                ASSERT_EQ(frame.size(), QSize(s.w, s.h));
                ASSERT_EQ(frame.format(), QImage::Format_RGB32);
                if (kMixingRows.count(style))
                    continue;
                ASSERT_EQ(firstStrayPixel(frame, s), "");
            }
        }
    }
}

TEST_F(AllRows, RowsThatEndOnTheNewPictureShowItWholeAtTheirEnd)
{
    // Even sizes: on odd ones the rows that halve the extent keep their
    // middle (or last) line for the caller's final frame.
    for (const Size s : {Size{64, 32}, Size{512, 256}, Size{32, 64}}) {
        const QImage newPic = coordPicture(s.w, s.h, true);
        for (int style = 1; style <= EffectCount; ++style) {
            if (kOpenAtLastFrame.count(style))
                continue;
            SCOPED_TRACE(::testing::Message() << "row " << style << " " << s.w << "x" << s.h);
            QImage d = coordPicture(s.w, s.h, false);
            EffectRow(style)->Proc(d, newPic, s.w, s.h, s.w, s.h, 999);
            EXPECT_EQ(d, newPic);
        }
    }
}

TEST_F(AllRows, TheLastFramesOfTheOpenRowsShowMostOfTheNewPicture)
{
    const int w = 64, h = 32;
    const QImage newPic = coordPicture(w, h, true);
    for (int style : kOpenAtLastFrame) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        QImage d = coordPicture(w, h, false);
        EffectRow(style)->Proc(d, newPic, w, h, w, h, 999);
        if (style == 119 || style == 168)
            continue; // blends, checked in their own tests
        EXPECT_GE(count(newSet(d)), w * h / 2);
    }
}

TEST_F(AllRows, ProgressZeroExtentsLeaveTheOldPictureForTheRectangleRows)
{
    // X = Y = 0: wipes, slides, squeezes and pushes draw nothing.
    const int rows[] = {1,  2,  3,  4,  5,  6,  10, 11, 12, 13, 18,  19,  20,  21,  22,  23,  27,  28,  29,  30,
                        35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45,  46,  52,  53,  55,  56,  57,  129, 130, 131,
                        132, 133, 134, 135, 136, 173, 174, 175, 176, 14, 15, 31, 32};
    const QImage old = coordPicture(64, 32, false);
    const QImage newPic = coordPicture(64, 32, true);
    for (int style : rows) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        QImage d = old.copy();
        EffectRow(style)->Proc(d, newPic, 64, 32, 0, 0, 1);
        EXPECT_EQ(d, old);
    }
}

TEST_F(AllRows, CallsOutsideTheContractStayInsideThePictures)
{
    // Pictures smaller than W x H, extents beyond the picture, negative or
    // out-of-range progress, pictures of another format: nothing is read or
    // written outside the pictures (the sanitizer run watches), and a
    // picture that is not 32-bit is left alone.
    const QImage small = coordPicture(9, 4, true);
    const QImage mono = QImage(16, 8, QImage::Format_Mono);
    for (int style = 1; style <= EffectCount; ++style) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        QImage d = coordPicture(16, 8, false);
        EffectRow(style)->Proc(d, small, 16, 8, 16, 8, 500);
        EffectRow(style)->Proc(d, small, 16, 8, -5, 1 << 30, 2000);
        EffectRow(style)->Proc(d, small, 1 << 30, 1 << 30, 1 << 30, -(1 << 30), -7);
        QImage m = mono.copy();
        EffectRow(style)->Proc(m, small, 16, 8, 8, 4, 500);
        EXPECT_EQ(m, mono);
        QImage empty;
        EffectRow(style)->Proc(empty, small, 16, 8, 8, 4, 500);
        EXPECT_TRUE(empty.isNull());
        QImage argb = coordPicture(16, 8, false).convertToFormat(QImage::Format_ARGB32);
        EffectRow(style)->Proc(argb, small.convertToFormat(QImage::Format_ARGB32), 16, 8, 8, 4, 500);
    }
}

} // namespace
