// The frame sequence on simulated time.
#include "window/preview/run_image.h"

#include <vector>

#include "preview_fixture.h"

namespace {

using namespace qm;

class RunImageTest : public qmtest::PreviewFixture {
protected:
    // Frames <base>1.bmp .. <base>n.bmp of colour k; `skip` leaves one out.
    std::filesystem::path writeFrames(const std::string& base, int n, int skip = 0, const char* ext = ".bmp")
    {
        for (int k = 1; k <= n; ++k) {
            if (k == skip)
                continue;
            QImage frame(8, 6, QImage::Format_RGB32);
            frame.fill(pageColour(k));
            write(base + std::to_string(k) + ext, frame);
        }
        return dir_ / (base + std::string("1") + ext);
    }

    // The frames shown by the first `ticks` ticks (one every RUNRATE 100 ms,
    // the first 1 ms after creation).
    std::vector<int> play(TRUNIMAGE& run, int ticks)
    {
        std::vector<int> seen;
        clock_.advance(1);
        seen.push_back(pageOf(run.Frame()));
        for (int i = 1; i < ticks; ++i) {
            clock_.advance(100);
            seen.push_back(pageOf(run.Frame()));
        }
        return seen;
    }

    std::unique_ptr<TRUNIMAGE> makeRun(const std::filesystem::path& first, int maxCount)
    {
        auto run = std::make_unique<TRUNIMAGE>("RunImage", nullptr, &clock_);
        run->resize(16, 12);
        run->setBMPFILENAME(first);
        run->RUNRATE = 100;
        run->MAXCOUNT = maxCount;
        return run;
    }
};

TEST_F(RunImageTest, PlaysItsFramesAndWraps)
{
    const auto first = writeFrames("0-1-3-", 5);
    struct Case {
        int maxCount;
        std::vector<int> frames;
    } const cases[] = {
        {3, {1, 2, 3, 1, 2, 3, 1}},
        {0, {1, 2, 3, 4, 5, 1, 2}},   // until a file is missing
    };
    for (const Case& c : cases) {
        auto run = makeRun(first, c.maxCount);
        EXPECT_EQ(play(*run, static_cast<int>(c.frames.size())), c.frames) << c.maxCount;
    }
}

TEST_F(RunImageTest, FindsTheFramesWhateverTheLetterCase)
{
    // Lower-case ".bmp" in the name still gives the base, and frames stored
    // with ".BMP" are found.
    const auto lower = writeFrames("炫彩字-", 3);
    EXPECT_EQ(play(*makeRun(lower, 3), 4), (std::vector<int>{1, 2, 3, 1}));
    const auto upper = writeFrames("动画-", 2, 0, ".BMP");
    EXPECT_EQ(play(*makeRun(upper, 2), 3), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(TRUNIMAGE::frameBase("/浏览/0-1-3-1.BMP"), "/浏览/0-1-3-");
    EXPECT_EQ(TRUNIMAGE::frameBase("a.Bmp"), "");
    EXPECT_EQ(TRUNIMAGE::frameBase("无扩展名"), "");
}

TEST_F(RunImageTest, AMissingFrameGoesBackToTheFirst)
{
    const auto first = writeFrames("0-1-4-", 4, 3);
    auto run = makeRun(first, 4);
    EXPECT_EQ(play(*run, 6), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    EXPECT_TRUE(run->FrameTimer().running());
}

TEST_F(RunImageTest, AMissingFirstFrameStopsQuietly)
{
    const auto first = writeFrames("0-1-5-", 3);
    auto run = makeRun(first, 3);
    EXPECT_EQ(pageOf(run->Frame()), 1) << "shown as soon as the name is set";
    std::filesystem::remove(first);
    clock_.advance(1);
    EXPECT_EQ(pageOf(run->Frame()), 1) << "the frame last drawn stays";
    EXPECT_FALSE(run->FrameTimer().running());
    clock_.advance(1000);
    EXPECT_TRUE(dialogs_.boxes().empty());
}

TEST_F(RunImageTest, AFileThatDoesNotExistPlaysNothing)
{
    auto run = makeRun(dir_ / "不存在-1.bmp", 0);
    EXPECT_TRUE(run->BMPFILENAME().empty());
    clock_.advance(1000);
    EXPECT_TRUE(run->Frame().isNull());
    EXPECT_TRUE(run->FrameTimer().running());
}

} // namespace
