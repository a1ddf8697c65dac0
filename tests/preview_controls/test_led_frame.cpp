// The running border on simulated time.
#include "window/preview/led_frame.h"

#include "preview_fixture.h"

namespace {

using namespace qm;

// Runs a TLedFrame on the fixture's simulated clock and checks its edge pictures, edge visibility
// and timers for different Runfrom values. makeFrame returns a frame that is configured but not
// yet active, so a test can still change Tag or an image before setActive(true). From there time
// moves only through clock_.advance, and edges() takes snapshots to compare before and after.
class LedFrameTest : public qmtest::PreviewFixture {
protected:
    // A tri-colour pattern, 8 pixels a colour, along x (horizontal) or y.
    std::filesystem::path writePattern(const std::string& name, bool horizontal, int thickness)
    {
        const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0)};
        QImage image(horizontal ? 24 : thickness, horizontal ? thickness : 24, QImage::Format_RGB32);
        // The long side is 24, so the division by 8 stays within 0 to 2: pixel 7 is red, 8 green,
        // 16 yellow.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, colours[(horizontal ? x : y) / 8]);
        return write(name, image);
    }

    std::unique_ptr<TLedFrame> makeFrame(int runFrom, int width = 100, int height = 60)
    {
        // With no parent the unique_ptr is the sole owner; clock_ belongs to the fixture and
        // outlives the frame.
        auto frame = std::make_unique<TLedFrame>("FX1", nullptr, &clock_);
        frame->resize(width, height);
        frame->Imagepix_h = 2;
        frame->Runfrom = runFrom;
        frame->Tag = 20;
        // Opposite edges share one file, and a repeated call writes the same two files again with
        // the same pixels.
        const auto across = writePattern("1-1-S.BMP", true, 2);
        const auto down = writePattern("1-1-Z.BMP", false, 2);
        frame->setS_topimage(across);
        frame->setS_bottomimage(across);
        frame->setS_leftimage(down);
        frame->setS_rightimage(down);
        return frame;
    }

    static std::array<QImage, 4> edges(const TLedFrame& f)
    {
        // The order matters to callers that index the array: 0 is the top edge, 2 the left.
        return {f.edgeImage(TLedFrame::Top), f.edgeImage(TLedFrame::Bottom), f.edgeImage(TLedFrame::Left),
                f.edgeImage(TLedFrame::Right)};
    }
};

TEST_F(LedFrameTest, APeriodOfTwentyFourIsBackInPlaceAfterTwentyFourShifts)
{
    // 100 x 60: no edge is a whole number of periods long.
    for (const int runFrom : {4, 5}) {
        SCOPED_TRACE(runFrom);
        auto frame = makeFrame(runFrom);
        frame->setActive(true);
        const auto start = edges(*frame);
        ASSERT_FALSE(start[0].isNull());
        EXPECT_EQ(start[0].size(), QSize(100, 2));
        // The side edges fit between the top and bottom ones: 60 less 2 x 2 leaves 56.
        EXPECT_EQ(start[2].size(), QSize(2, 56));
        clock_.advance(20);
        const auto one = edges(*frame);
        for (std::size_t e = 0; e < 4; ++e)
            EXPECT_NE(one[e], start[e]) << "edge " << e << " moved";
        // Clockwise the top edge runs right: its column x shows what column
        // x - 1 showed; counter-clockwise it runs left.
        const int from = runFrom == 4 ? 49 : 51;
        EXPECT_EQ(one[0].pixel(50, 0), start[0].pixel(from, 0));
        // One shift has already been made, so 23 more at 20 ms complete the period of 24.
        clock_.advance(20 * 23);
        const auto back = edges(*frame);
        for (std::size_t e = 0; e < 4; ++e)
            EXPECT_EQ(back[e], start[e]) << "edge " << e;
    }
}

TEST_F(LedFrameTest, ShiftIntervalsAndModes)
{
    // A positive tag is the interval in ms, while 0 and -5 both give 100. Mode 1 does not shift,
    // and its timer reports 50 in spite of tag 20.
    struct Case {
        int runFrom;
        int tag;
        bool shifting;
        int interval;
    } const cases[] = {
        {1, 20, false, 50}, {4, 20, true, 20}, {5, 0, true, 100}, {2, -5, true, 100}, {6, 200, true, 200},
    };
    for (const Case& c : cases) {
        auto frame = makeFrame(c.runFrom);
        frame->Tag = c.tag;
        frame->setActive(true);
        EXPECT_EQ(frame->ShiftTimer().running(), c.shifting) << c.runFrom;
        EXPECT_EQ(frame->ShiftTimer().Interval(), c.interval) << c.runFrom;
        EXPECT_TRUE(frame->RepaintTimer().running());
        frame->setActive(false);
        EXPECT_FALSE(frame->ShiftTimer().running());
    }
}

TEST_F(LedFrameTest, BlinkingModes)
{
    // 2: the edges move and appear and disappear on alternate shifts.
    auto turning = makeFrame(2);
    turning->setActive(true);
    // makeFrame set Tag to 20, so each advance of 20 is exactly one shift: the first hides the
    // edge, the second shows it.
    clock_.advance(20);
    EXPECT_FALSE(turning->edgeVisible(TLedFrame::Top));
    clock_.advance(20);
    EXPECT_TRUE(turning->edgeVisible(TLedFrame::Top));
    // 6: still, the four edges blink together.
    auto still = makeFrame(6);
    still->setActive(true);
    const auto start = edges(*still);
    clock_.advance(20);
    for (const auto e : {TLedFrame::Top, TLedFrame::Bottom, TLedFrame::Left, TLedFrame::Right})
        EXPECT_FALSE(still->edgeVisible(e));
    clock_.advance(20);
    EXPECT_TRUE(still->edgeVisible(TLedFrame::Left));
    // Two shifts have passed, yet the pixels are those of the start: this mode changes visibility
    // alone.
    EXPECT_EQ(edges(*still), start);
}

TEST_F(LedFrameTest, NoBorderAndEmptyEdges)
{
    auto none = makeFrame(0);
    none->setActive(true);
    // All four images are set here, so the empty rectangles come from mode 0.
    for (const auto e : {TLedFrame::Top, TLedFrame::Bottom, TLedFrame::Left, TLedFrame::Right})
        EXPECT_TRUE(none->edgeRect(e).isEmpty()) << e;

    auto still = makeFrame(1);
    // An empty path leaves this edge without a picture; the right edge, loaded from the same file,
    // keeps its own.
    still->setS_leftimage({});
    still->setActive(true);
    EXPECT_TRUE(still->edgeImage(TLedFrame::Left).isNull());
    EXPECT_FALSE(still->edgeImage(TLedFrame::Right).isNull());
    EXPECT_EQ(still->edgeRect(TLedFrame::Bottom), QRect(0, 58, 100, 2));
}

} // namespace
