// The frames of a colourful-text area: the transition laid over the
// background frames keyed on the top-left pixel, the background counter
// running on between generations, the frame budget, and the GIF kept when
// there is nothing to make.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"
#include "text/color_text_frames.h"
#include "text/transitions.h"
#include "text_test_util.h"

using namespace qm::colortext;

namespace {

// Colours are written with qRgb, which sets alpha to 255, the value QImage::pixel returns for an
// RGB32 image, so they compare directly with pixels read back.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A text picture: white bars on black, clear of the top-left pixel.
QImage page(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kBlack);
    // Both loops start at 1, so row 0 and column 0 stay black. Pixel (0, 0) is the key colour of a
    // frame, and a white one there would make the bars let the background through instead of the
    // ground. A 1 x 1 page is therefore plain black.
    for (int y = 1; y < h; ++y)
        for (int x = 1; x < w; ++x)
            if ((x / 3 + y / 2) % 2 == 0)
                image.setPixel(x, y, kWhite);
    return image;
}

// QImage's == also compares the pixel format, so pictures are brought to RGB32 before they are
// compared.
QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// A generation of effect `row` on an area, and the frames it makes.
struct FrameCase {
    // The name goes to SCOPED_TRACE, so a failure inside the loop says which case it belongs to.
    const char* name;
    // The width and height are those of the full area; the border is taken off on both sides, so
    // size is the area less twice the border.
    int row, width, height, border;
    int frames;
    QSize size;
};

// The largest screen a GIF file the editor writes may have and still load.
constexpr std::int64_t kFramePixels = std::int64_t{16384} * 2048;

// Each test gets the GUI application and the vocabulary set up by initstring; TearDown clears the
// vocabulary again so that nothing carries over to the next test.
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
    // One frame is made for every 10 steps of the budget, rounded up: (252 + 9) / 10 = 26.
    EXPECT_EQ(outcome.frames, 26); // (128 div 32) * 63 = 252
    ASSERT_EQ(gif.frameCount(), 26);

    const Transition roll = colorTextEffects()[0].transition;
    // The first and the last frame are rebuilt by hand; the last one stands at step 250 of 252,
    // and by then the background numbers have wrapped once.
    for (int k : {0, 25}) {
        SCOPED_TRACE(k);
        const QImage source = page(200, 80).copy(0, 0, 128, 64);
        // Frame k shows the transition at step 10 * k out of the full budget of 252, not out of
        // the number of frames.
        const QImage frame = rgb(renderTransition(source, roll, 10 * k, 252));
        // The counter starts at 0 and advances before each frame: numbers
        // 2, 3, ..., 16, 1, 2, ...
        const QImage background = rgb(backgroundPicture(1, (k + 1) % 16 + 1));
        // The key is read from the rendered frame, not from the source page, because the
        // transition may have changed the corner pixel.
        const QRgb key = frame.pixel(0, 0);
        QImage expected(128, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                expected.setPixel(x, y, frame.pixel(x, y) == key ? background.pixel(x, y) : frame.pixel(x, y));
        EXPECT_EQ(rgb(gif.frames()[static_cast<std::size_t>(k)].image), expected);
        EXPECT_EQ(gif.frames()[static_cast<std::size_t>(k)].delayCs, 1);
    }
    // The counter is kept modulo 16 and the picture number is the counter plus one: after 26
    // frames it is 10, and the last picture was number 11.
    EXPECT_EQ(counter, 26 % 16);
}

TEST_F(ColorTextFrames, TheTopLeftColourIsTheTransparentOne)
{
    // Text at the top-left pixel: the text's colour lets the background show.
    QImage frame(3, 2, QImage::Format_RGB32);
    frame.fill(kBlack);
    frame.setPixel(0, 0, kRed);
    // This pixel shares the corner's colour and must turn into background too: the key is a
    // colour, not a position.
    frame.setPixel(1, 0, kRed);
    frame.setPixel(2, 1, kWhite);
    // The background is twice the frame's size in both directions; the result has to take the size
    // of the frame.
    QImage background(6, 4, QImage::Format_RGB32);
    background.fill(qRgb(0, 0, 200));
    const QImage out = composeOverBackground(frame, background);
    ASSERT_EQ(out.size(), QSize(3, 2));
    const QRgb blue = qRgb(0, 0, 200);
    EXPECT_EQ(out.pixel(0, 0), blue);
    EXPECT_EQ(out.pixel(1, 0), blue);
    // Black is the usual ground, but here the key is red, so black is kept like any other colour.
    EXPECT_EQ(out.pixel(2, 0), kBlack);
    EXPECT_EQ(out.pixel(2, 1), kWhite);

    // A text picture smaller than the frame: black where it does not reach.
    const QImage source = transitionSource(page(4, 3), 6, 5);
    EXPECT_EQ(source.copy(0, 0, 4, 3), page(4, 3));
    // This pixel lies past the page's 4 x 3 in both directions, the next one only past its width.
    EXPECT_EQ(source.pixel(5, 4), kBlack);
    EXPECT_EQ(source.pixel(4, 0), kBlack);
}

TEST_F(ColorTextFrames, BackgroundNumbersRunOnBetweenGenerations)
{
    std::vector<int> numbers;
    // This source stands in for drawnBackgrounds and notes each number it is asked for. It fills
    // the picture through the pointer and returns true to let the generation go on.
    const BackgroundFrames record = [&](int n, QImage* picture, std::string*) {
        numbers.push_back(n);
        *picture = backgroundPicture(1, n);
        return true;
    };
    ColorTextGif gif;
    // The same counter is handed to both generations; it is the only thing that carries the
    // background position from one to the next.
    int counter = 0;
    const FrameRequest request{page(64, 32), 0, 64, 32, 0};
    ASSERT_TRUE(generateFrames(request, record, &counter, &gif).ok);
    // 64 wide gives (64 div 32) * 63 = 126 steps and so 13 frames. The counter advances first, so
    // the numbers run from 2 to 14 and it stops at 13.
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    numbers.clear();
    ASSERT_TRUE(generateFrames(request, record, &counter, &gif).ok);
    // From 13 the counter goes on to 14 and 15, which are pictures 15 and 16, then wraps to 0,
    // which is picture 1.
    EXPECT_EQ(numbers, (std::vector<int>{15, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // A generation replaces the frames of the one before it; appending would give 26.
    EXPECT_EQ(gif.frameCount(), 13);
}

TEST_F(ColorTextFrames, FrameCountsAndSizes)
{
    // The budget follows the full area, not the part inside the border: 64 wide gives 126 steps
    // and 13 frames, while the inner 56 would give only 63 steps and 7 frames. The height-based
    // roll on 32 high has 63 steps, hence 7.
    const FrameCase cases[] = {
        {"roll on 64 x 32", 0, 64, 32, 0, 13, {64, 32}},
        {"the same inside a border of 4", 0, 64, 32, 4, 13, {56, 24}},
        {"mosaic whatever the size", 4, 16, 16, 0, 6, {16, 16}},
        {"height-based roll on 32 high", 2, 40, 32, 0, 7, {40, 32}},
    };
    for (const FrameCase& c : cases) {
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
        // The GIF's screen is the inner size as well; the border is not part of the picture.
        EXPECT_EQ(gif.screen(), c.size);
    }
}

TEST_F(ColorTextFrames, NothingToMakeKeepsTheGifAndAFailureKeepsWhatWasMade)
{
    // The second frame is the first one flipped, so the two differ and a frame kept in the wrong
    // place would show.
    ColorTextGif before;
    before.append(page(8, 8), 5);
    before.append(page(8, 8).mirrored(), 5);
    struct Case {
        const char* name;
        FrameRequest request;
    };
    // 24 div 32 and 16 div 32 are both 0, so those budgets are 0. In the last case a border of 16
    // on both sides uses up the whole height of 32.
    const Case cases[] = {
        {"width-based effect on 24 wide: budget 0", {page(24, 32), 0, 24, 32, 0}},
        {"height-based effect on 16 high: budget 0", {page(64, 16), 2, 64, 16, 0}},
        {"a border as thick as half the area", {page(64, 32), 4, 64, 32, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorTextGif gif = before;
        // The counter starts away from 0, so both an advance and a reset would be noticed.
        int counter = 7;
        const FrameOutcome outcome = generateFrames(c.request, drawnBackgrounds(1), &counter, &gif);
        // Having nothing to make is a success with 0 frames; callers must look at the frame count
        // to tell it from a real generation.
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(outcome.frames, 0);
        EXPECT_EQ(gif.frameCount(), 2);
        EXPECT_EQ(gif.frames()[1].image, before.frames()[1].image);
        EXPECT_EQ(counter, 7);
    }

    // The third background picture is missing: two frames stay.
    int calls = 0;
    // The source fails on its third call. The counter starts at 0, so the calls ask for pictures
    // 2, 3 and 4, and the error names 4.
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
    // The old GIF also held two frames, so the count alone proves nothing; the screen of 64 x 32
    // instead of 8 x 8 shows that these are the new ones.
    EXPECT_EQ(gif.screen(), QSize(64, 32));
}

TEST_F(ColorTextFrames, EveryEffectOnTinyOddAndLargerAreas)
{
    // The sizes are a single pixel, one just over 32 in both directions, and one just over 128 x
    // 64, so the whole-number divisions leave remainders.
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
            // The frame count is the budget divided by 10 and rounded up: 63 steps give 7 frames,
            // and a budget of 0 gives none.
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

TEST_F(ColorTextFrames, TheEditorMakesNoMoreThanTheGifKeeps)
{
    // At the edge of what the GIF keeps (2^28 pixels): the plan is computed,
    // and an area over the edge is refused before a frame is drawn, so no
    // case here makes a large picture.
    struct Case {
        const char* name;
        int row, width, height, border;
        int frames;
        bool keeps;
    };
    // Most cases come in pairs on either side of a limit. For instance 1279 x 6527 x 32 =
    // 267,137,056 pixels fits under 2^28 = 268,435,456, while one column more adds a step of 63 to
    // the budget and gives 1286 x 6528 x 32 = 268,640,256. The two cases of 6 frames that are
    // refused stay far below that total and fail on the width or on the pixels of a single frame.
    const Case cases[] = {
        {"左画卷 on 6527 x 32", 0, 6527, 32, 0, 1279, true},
        {"左画卷 on 6528 x 32: 1286 frames", 0, 6528, 32, 0, 1286, false},
        {"the same inside a border of 1: the budget follows the full width", 0, 6528, 32, 1, 1286, true},
        {"左画卷 on 4096 x 256", 0, 4096, 256, 0, 807, false},
        {"上画卷 on 330 x 2047", 2, 330, 2047, 0, 397, true},
        {"上画卷 on 331 x 2047", 2, 331, 2047, 0, 397, false},
        {"中间到上下拉伸 (a width budget) on 12575 x 32", 36, 12575, 32, 0, 667, true},
        {"中间到上下拉伸 on 12576 x 32", 36, 12576, 32, 0, 669, false},
        {"波浪 on 3642 x 2047", 15, 3642, 2047, 0, 36, true},
        {"螺线 on 3643 x 2047", 22, 3643, 2047, 0, 36, false},
        {"炫动 on 13113 x 2047", 37, 13113, 2047, 0, 10, true},
        {"炫动 on 13114 x 2047", 37, 13114, 2047, 0, 10, false},
        {"马赛克 on the largest screen", 4, 16384, 2047, 0, 6, true},
        {"a frame wider than a GIF the program reads", 4, 16385, 1, 0, 6, false},
        {"a frame larger than a GIF the program reads", 4, 16384, 2049, 0, 6, false},
        {"no frames: nothing to refuse", 0, 31, 100000, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The picture is left null: the plan and the refusal are worked out from the numbers
        // alone. The area's name goes in through G, and the refusal is searched for the plain
        // literal.
        const FrameRequest request{QImage(), c.row, c.width, c.height, c.border, G("东门横幅")};
        const FramePlan plan = planFrames(request);
        EXPECT_EQ(plan.frames, c.frames);
        EXPECT_EQ(plan.width, c.width - 2 * c.border);
        ColorTextGif gif;
        const std::int64_t pixels = std::int64_t{plan.frames} * plan.width * plan.height;
        EXPECT_EQ(gif.keeps(plan.frames, plan.width, plan.height), c.keeps) << pixels;
        // The rule is restated here apart from keeps(): no frames at all, or a total within the
        // limit, a width of at most 16384 and a single frame of at most 16384 x 2048 pixels.
        EXPECT_EQ(c.keeps, plan.frames == 0
                               || (pixels <= ColorTextGif::kMaxKeptPixels && plan.width <= 16384
                                   && std::int64_t{plan.width} * plan.height <= kFramePixels));
        // An empty refusal means that the plan is accepted.
        const std::string refusal = refusalOf(request, plan, gif);
        EXPECT_EQ(refusal.empty(), c.keeps) << refusal;
        if (c.keeps)
            continue;
        // The reason names the area and the size; the generation refuses
        // with it and leaves the GIF and the background counter alone.
        EXPECT_NE(refusal.find("分区“东门横幅”"), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(std::to_string(plan.width) + " x " + std::to_string(plan.height)), std::string::npos)
            << refusal;
        // One small frame goes in only now, so that a refused generation has something it could
        // lose.
        gif.append(page(8, 4), 1);
        int counter = 5;
        const FrameOutcome outcome = generateFrames(request, drawnBackgrounds(1), &counter, &gif);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, refusal);
        EXPECT_EQ(outcome.frames, 0);
        EXPECT_EQ(gif.frameCount(), 1);
        EXPECT_EQ(gif.screen(), QSize(8, 4));
        EXPECT_EQ(counter, 5);
    }
}

TEST_F(ColorTextFrames, WhatTheEditorWritesAtTheEdgeLoadsBack)
{
    // The same edge under a narrow bound: frames exactly at it are made,
    // written and loaded back by a GIF of that bound; one pixel less and
    // the generation refuses what the loader would refuse too.
    const FrameCase cases[] = {
        {"左画卷 on 64 x 32", 0, 64, 32, 0, 13, {64, 32}},
        {"上画卷 inside a border of 2", 2, 40, 64, 2, 13, {36, 60}},
        {"波浪 on 8 x 4", 15, 8, 4, 0, 36, {8, 4}},
    };
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The edge is the exact pixel total of the result, for example 13 x 64 x 32 = 26,624, so a
        // limit of that value must still accept it.
        const std::int64_t edge = std::int64_t{c.frames} * c.size.width() * c.size.height();
        const FrameRequest request{page(c.width, c.height), c.row, c.width, c.height, c.border, G("站台")};
        const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "炫彩字边界.gif";

        ColorTextGif made;
        made.setKeptLimit(edge);
        int counter = 0;
        const FrameOutcome outcome = generateFrames(request, drawnBackgrounds(2), &counter, &made);
        ASSERT_TRUE(outcome.ok) << outcome.error;
        ASSERT_EQ(made.frameCount(), c.frames);
        EXPECT_EQ(made.screen(), c.size);
        std::string error;
        ASSERT_TRUE(made.save(file, &error)) << error;

        ColorTextGif loaded;
        loaded.setKeptLimit(edge);
        ASSERT_TRUE(loaded.load(file, &error)) << error;
        EXPECT_EQ(loaded.frameCount(), c.frames);

        // With one pixel less, loading and generating must refuse alike; otherwise the editor
        // could write a file that it cannot open again.
        ColorTextGif narrower;
        narrower.setKeptLimit(edge - 1);
        EXPECT_FALSE(narrower.load(file, &error));
        EXPECT_NE(error.find("too many to keep"), std::string::npos) << error;
        const FrameOutcome refused = generateFrames(request, drawnBackgrounds(2), &counter, &narrower);
        EXPECT_FALSE(refused.ok);
        EXPECT_NE(refused.error.find("分区“站台”"), std::string::npos) << refused.error;
        // Neither the failed load nor the refused generation leaves any frame behind.
        EXPECT_TRUE(narrower.empty());
    }
}
