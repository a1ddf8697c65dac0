// The transitions of all 40 effects on an odd-sized picture: size, the
// first frame nearly empty and the last one complete, growth in between,
// only source colours or the fill, determinism; and the direction each
// family of effects takes.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <QImage>

#include "text/color_text_effects.h"
#include "text/transitions.h"

using namespace qm::colortext;

namespace {

// Every pixel a different colour, none black.
QImage colourfulSource(int w, int h)
{
    // Red is 40 + 5x % 200 and repeats after 40 columns, green repeats after 200 rows, so the
    // colours are unique up to 40 x 200. Red and green stay at 40 or more and blue at 100 or more,
    // which also keeps them apart from the fill (1, 2, 3). A wider picture would break the tests
    // that identify a column by its colour.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(40 + x * 5 % 200, 40 + y * 11 % 200, 100 + (x + y) % 100));
    return img;
}

// Counts the pixels that differ from the fill. The source must not contain the fill colour, or
// pixels already shown would be missed.
int shownPixels(const QImage& frame, QRgb fill)
{
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            n += frame.pixel(x, y) != fill;
    return n;
}

TEST(Transitions, EveryEffectGrowsFromNothingToTheWholePicture)
{
    // Both sizes are odd, so halves, centres and bands do not divide evenly and rounding mistakes
    // become visible.
    const int w = 37, h = 19;
    const QImage source = colourfulSource(w, h);
    std::set<QRgb> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            colours.insert(source.pixel(x, y));
    // The second fill shows that the effects use the colour they are given and not a fixed
    // background.
    const QRgb fills[] = {kTransitionFill, qRgb(1, 2, 3)};

    for (const ColorTextEffect& e : colorTextEffects()) {
        SCOPED_TRACE(testing::Message() << "row " << e.index);
        const int budget = frameBudget(e, 320, 320);
        const std::vector<int> frames = framesAsked(budget);
        // With four frames or more, the second, the middle and the last are different ones, which
        // the checks below rely on.
        ASSERT_GE(frames.size(), 4u);
        for (QRgb fill : fills) {
            // Starts below zero so that the first frame passes even with nothing shown.
            int previous = -1;
            for (int n : frames) {
                SCOPED_TRACE(n);
                const QImage out = renderTransition(source, e.transition, n, budget, fill);
                ASSERT_EQ(out.size(), source.size());
                ASSERT_EQ(out.format(), QImage::Format_RGB32);
                // Effects may move or drop pixels but not blend them: a mixed colour would be
                // neither the fill nor in the set.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_TRUE(out.pixel(x, y) == fill || colours.count(out.pixel(x, y))) << x << "," << y;
                const int shown = shownPixels(out, fill);
                // Compares only the number of shown pixels, so an effect may move them about as
                // long as the count does not fall.
                EXPECT_GE(shown, previous);
                previous = shown;
                // Of 37 x 19 = 703 pixels at most 70 may show at the start.
                if (n == 0) {
                    EXPECT_LE(shown, w * h / 10);
                }
                // The middle frame must be truly partial, with more than 35 and fewer than 667
                // pixels shown. This catches effects that jump straight to the end.
                if (n == frames[frames.size() / 2]) {
                    EXPECT_GT(shown, w * h / 20);
                    EXPECT_LT(shown, w * h * 19 / 20);
                }
                // The last frame must equal the source pixel for pixel, not merely show no more
                // fill.
                if (n == frames.back()) {
                    EXPECT_EQ(out, source);
                }
            }
        }
        const QImage a = renderTransition(source, e.transition, frames[1], budget);
        // A deep copy, so the equality proves that a frame depends on the pixels and the frame
        // number, not on the particular image object or on earlier calls.
        const QImage b = renderTransition(source.copy(), e.transition, frames[1], budget);
        EXPECT_EQ(a, b);
        // Guards the check above: two equal frames would prove little if the frames never changed.
        EXPECT_NE(a, renderTransition(source, e.transition, frames[frames.size() / 2], budget));
    }
}

TEST(Transitions, TinyAndEmptyPicturesStayInBounds)
{
    // With sides of one to three pixels a half, a band or a step can round down to zero, where a
    // division or an index would go wrong.
    for (const QSize size : {QSize(1, 1), QSize(1, 7), QSize(7, 1), QSize(2, 3)}) {
        const QImage source = colourfulSource(size.width(), size.height());
        for (const ColorTextEffect& e : colorTextEffects()) {
            SCOPED_TRACE(testing::Message() << "row " << e.index << " " << size.width() << "x" << size.height());
            const int budget = frameBudget(e, 320, 320);
            for (int n : framesAsked(budget)) {
                const QImage out = renderTransition(source, e.transition, n, budget);
                ASSERT_EQ(out.size(), size);
                // However small the picture, the sequence still has to end on the complete source.
                if (n == lastAskedFrame(budget)) {
                    EXPECT_EQ(out, source);
                }
            }
        }
    }
    // A null image must come back empty.
    EXPECT_TRUE(renderTransition(QImage(), colorTextEffects()[0].transition, 0, 630).size().isEmpty());
}

TEST(Transitions, FrameNumbersOutsideTheSequenceAreClamped)
{
    const QImage source = colourfulSource(37, 19);
    const Transition roll = colorTextEffects()[0].transition;
    // A frame far past the budget of 630 shows the finished picture, and a negative one the same
    // as frame 0.
    EXPECT_EQ(renderTransition(source, roll, 5000, 630), source);
    EXPECT_EQ(renderTransition(source, roll, -10, 630), renderTransition(source, roll, 0, 630));
    // A budget of one frame shows the text at once.
    EXPECT_EQ(renderTransition(source, colorTextEffects()[5].transition, 0, 10), source);
}

TEST(Transitions, EffectsMoveTheWayTheirNamesSay)
{
    const int w = 37, h = 19;
    const QImage source = colourfulSource(w, h);
    // A table row, a pixel and whether that pixel has appeared halfway through.
    struct Probe {
        int row;
        QPoint at;
        bool shown;
    };
    // Halfway through: which side, centre or edge has appeared.
    const Probe probes[] = {
        {0, {w - 1, h / 2}, true},  {0, {0, h / 2}, false},    // leftward roll starts at the right
        {1, {0, h / 2}, true},      {1, {w - 1, h / 2}, false},
        {2, {w / 2, h - 1}, true},  {2, {w / 2, 0}, false},
        {3, {w / 2, 0}, true},      {3, {w / 2, h - 1}, false},
        {7, {w - 1, 3}, true},      {7, {0, 3}, false},        // stretches
        {10, {3, 0}, true},         {10, {3, h - 1}, false},
        {27, {w - 1, 3}, true},     {27, {0, 3}, false},       // curtains
        {30, {3, 0}, true},         {30, {3, h - 1}, false},
        {31, {w / 2, h / 2}, true}, {31, {0, 0}, false},       // iris from the centre
        {32, {0, 0}, true},         {32, {w / 2, h / 2}, false}, // iris from the edges
        {33, {0, h / 2}, true},     {33, {w / 2, h / 2}, false}, // halves to the middle
        {34, {w / 2, 0}, true},     {34, {w / 2, h / 2}, false},
        {35, {w / 2, h / 2}, true}, {35, {0, h / 2}, false},   // middle to the sides
        {36, {w / 2, h / 2}, true}, {36, {w / 2, 0}, false},
        {38, {w / 2, 0}, true},     {38, {0, 0}, false},
        {39, {0, h / 2}, true},     {39, {0, 0}, false},
        {16, {w / 2, h / 2}, true}, {16, {0, 0}, false},       // zooms grow from the centre
        {17, {w / 2, h / 2}, true}, {17, {0, 0}, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "row " << p.row << " at " << p.at.x() << "," << p.at.y());
        const ColorTextEffect& e = colorTextEffects()[static_cast<std::size_t>(p.row)];
        const int budget = frameBudget(e, 320, 320);
        // Half of the last frame actually asked for, not half of the budget, because the picture
        // is complete at that last frame.
        const int half = lastAskedFrame(budget) / 2;
        const QImage out = renderTransition(source, e.transition, half, budget);
        // The fill reveals hidden pixels only because the source does not use that colour.
        EXPECT_EQ(out.pixel(p.at) != kTransitionFill, p.shown);
    }
}

TEST(Transitions, StretchSqueezesTheWholePictureWhileCurtainMovesIt)
{
    // Halfway through a rightward stretch the shown part holds both edges of
    // the picture; a rightward curtain shows the right half of it.
    const QImage source = colourfulSource(40, 4);
    const Transition stretch = colorTextEffects()[8].transition;
    const Transition curtain = colorTextEffects()[28].transition;
    // Frame 10 of 21 shows 20 of the 40 columns. The stretch squeezes two source columns into one,
    // so column 19 shows 19 x 2 = 38.
    const QImage s = renderTransition(source, stretch, 10, 21);
    const QImage c = renderTransition(source, curtain, 10, 21);
    EXPECT_EQ(s.pixel(0, 1), source.pixel(0, 1));
    EXPECT_EQ(s.pixel(19, 1), source.pixel(38, 1));
    // The curtain shifts without scaling: column x shows source column x + 20, so 0 shows 20 and
    // 19 shows 39, and the fill begins at 20.
    EXPECT_EQ(c.pixel(0, 1), source.pixel(20, 1));
    EXPECT_EQ(c.pixel(19, 1), source.pixel(39, 1));
    EXPECT_EQ(c.pixel(20, 1), kTransitionFill);
}

} // namespace
