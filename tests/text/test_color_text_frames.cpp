// The frames of a colourful-text area: the transition laid over the
// background frames keyed on the top-left pixel, the background counter
// running on between generations, the frame budget, and the GIF kept when
// there is nothing to make.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vocabulary.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"
#include "text/color_text_frames.h"
#include "text/transitions.h"
#include "text_test_util.h"

using namespace colortext;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A text picture: white bars on black, clear of the top-left pixel.
QImage page(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBlack);
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x)
            if ((x / 3 + y / 2) % 2 == 0)
                image.setPixel(x, y, kWhite);
    return image;
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class ColorTextFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        initstring();
    }
    void TearDown() override { clearVocabulary(); }
};

TEST_F(ColorTextFrames, FirstFrameIsFrameZeroOverTheNextBackgroundPicture)
{
    // 128 x 64 is the pictures' own size: the background is not stretched.
    FrameRequest request{page(200, 80), 0, 128, 64, 0};
    ColorTextGif gif;
    int counter = 0;
    const FrameOutcome outcome = generateFrames(request, drawnBackgrounds(1), &counter, &gif);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.frames, 26); // (128 div 32) * 63 = 252
    ASSERT_EQ(gif.frameCount(), 26);

    const Transition roll = colorTextEffects()[0].transition;
    for (int k : {0, 25}) {
        SCOPED_TRACE(k);
        const QImage source = page(200, 80).copy(0, 0, 128, 64);
        const QImage frame = rgb(renderTransition(source, roll, 10 * k, 252));
        // The counter starts at 0 and advances before each frame: numbers
        // 2, 3, ..., 16, 1, 2, ...
        const QImage background = rgb(backgroundPicture(1, (k + 1) % 16 + 1));
        const QRgb key = frame.pixel(0, 0);
        QImage expected(128, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                expected.setPixel(x, y, frame.pixel(x, y) == key ? background.pixel(x, y) : frame.pixel(x, y));
        EXPECT_EQ(rgb(gif.frames()[static_cast<std::size_t>(k)].image), expected);
        EXPECT_EQ(gif.frames()[static_cast<std::size_t>(k)].delayCs, 1);
    }
    EXPECT_EQ(counter, 26 % 16);
}

TEST_F(ColorTextFrames, TheTopLeftColourIsTheTransparentOne)
{
    // Text at the top-left pixel: the text's colour lets the background show.
    QImage frame(3, 2, QImage::Format_RGB32);
    frame.fill(kBlack);
    frame.setPixel(0, 0, kRed);
    frame.setPixel(1, 0, kRed);
    frame.setPixel(2, 1, kWhite);
    QImage background(6, 4, QImage::Format_RGB32);
    background.fill(qRgb(0, 0, 200));
    const QImage out = composeOverBackground(frame, background);
    ASSERT_EQ(out.size(), QSize(3, 2));
    const QRgb blue = qRgb(0, 0, 200);
    EXPECT_EQ(out.pixel(0, 0), blue);
    EXPECT_EQ(out.pixel(1, 0), blue);
    EXPECT_EQ(out.pixel(2, 0), kBlack);
    EXPECT_EQ(out.pixel(2, 1), kWhite);

    // A text picture smaller than the frame: black where it does not reach.
    const QImage source = transitionSource(page(4, 3), 6, 5);
    EXPECT_EQ(source.copy(0, 0, 4, 3), page(4, 3));
    EXPECT_EQ(source.pixel(5, 4), kBlack);
    EXPECT_EQ(source.pixel(4, 0), kBlack);
}

TEST_F(ColorTextFrames, BackgroundNumbersRunOnBetweenGenerations)
{
    std::vector<int> numbers;
    const BackgroundFrames record = [&](int n, QImage* picture, std::string*) {
        numbers.push_back(n);
        *picture = backgroundPicture(1, n);
        return true;
    };
    ColorTextGif gif;
    int counter = 0;
    const FrameRequest request{page(64, 32), 0, 64, 32, 0};
    ASSERT_TRUE(generateFrames(request, record, &counter, &gif).ok);
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    numbers.clear();
    ASSERT_TRUE(generateFrames(request, record, &counter, &gif).ok);
    EXPECT_EQ(numbers, (std::vector<int>{15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(gif.frameCount(), 13);
}

TEST_F(ColorTextFrames, FrameCountsAndSizes)
{
    struct Case {
        const char* name;
        int row, width, height, border;
        int frames;
        QSize size;
    };
    const Case cases[] = {
        {"roll on 64 x 32", 0, 64, 32, 0, 13, {64, 32}},
        {"the same inside a border of 4", 0, 64, 32, 4, 13, {56, 24}},
        {"mosaic whatever the size", 4, 16, 16, 0, 6, {16, 16}},
        {"height-based roll on 32 high", 2, 40, 32, 0, 7, {40, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorTextGif gif;
        int counter = 0;
        const FrameOutcome outcome =
            generateFrames({page(c.width, c.height), c.row, c.width, c.height, c.border}, drawnBackgrounds(0), &counter,
                           &gif);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        EXPECT_EQ(outcome.frames, c.frames);
        ASSERT_EQ(gif.frameCount(), c.frames);
        for (const auto& f : gif.frames())
            EXPECT_EQ(f.image.size(), c.size);
        EXPECT_EQ(gif.screen(), c.size);
    }
}

TEST_F(ColorTextFrames, NothingToMakeKeepsTheGifAndAFailureKeepsWhatWasMade)
{
    ColorTextGif before;
    before.append(page(8, 8), 5);
    before.append(page(8, 8).mirrored(), 5);
    struct Case {
        const char* name;
        FrameRequest request;
    };
    const Case cases[] = {
        {"width-based effect on 24 wide: budget 0", {page(24, 32), 0, 24, 32, 0}},
        {"height-based effect on 16 high: budget 0", {page(64, 16), 2, 64, 16, 0}},
        {"a border as thick as half the area", {page(64, 32), 4, 64, 32, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorTextGif gif = before;
        int counter = 7;
        const FrameOutcome outcome = generateFrames(c.request, drawnBackgrounds(1), &counter, &gif);
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.frames, 0);
        EXPECT_EQ(gif.frameCount(), 2);
        EXPECT_EQ(gif.frames()[1].image, before.frames()[1].image);
        EXPECT_EQ(counter, 7);
    }

    // The third background picture is missing: two frames stay.
    int calls = 0;
    const BackgroundFrames failing = [&](int n, QImage* picture, std::string* error) {
        if (++calls == 3) {
            *error = "no picture " + std::to_string(n);
            return false;
        }
        *picture = backgroundPicture(2, n);
        return true;
    };
    ColorTextGif gif = before;
    int counter = 0;
    const FrameOutcome outcome = generateFrames({page(64, 32), 0, 64, 32, 0}, failing, &counter, &gif);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "no picture 4");
    EXPECT_EQ(outcome.frames, 2);
    EXPECT_EQ(gif.frameCount(), 2);
    EXPECT_EQ(gif.screen(), QSize(64, 32));
}

TEST_F(ColorTextFrames, EveryEffectOnTinyOddAndLargerAreas)
{
    const QSize sizes[] = {{1, 1}, {33, 35}, {129, 67}};
    for (int row = 0; row < kEffectCount; ++row) {
        for (const QSize& size : sizes) {
            SCOPED_TRACE(std::to_string(row) + " on " + std::to_string(size.width()) + " x "
                         + std::to_string(size.height()));
            ColorTextGif gif;
            int counter = 0;
            const FrameOutcome outcome = generateFrames({page(size.width(), size.height()), row, size.width(),
                                                         size.height(), 0},
                                                        drawnBackgrounds(0), &counter, &gif);
            ASSERT_TRUE(outcome.ok) << outcome.error;
            const int budget = frameBudget(colorTextEffects()[static_cast<std::size_t>(row)], size.width(),
                                           size.height());
            EXPECT_EQ(outcome.frames, budget > 0 ? (budget + 9) / 10 : 0);
            for (const auto& f : gif.frames())
                EXPECT_EQ(f.image.size(), size);
            // A 1 x 1 area shows no text: there is nothing to move.
            if (gif.frameCount() > 1 && size.width() > 1) {
                EXPECT_NE(rgb(gif.frames().front().image), rgb(gif.frames().back().image));
            }
        }
    }
}

} // namespace
