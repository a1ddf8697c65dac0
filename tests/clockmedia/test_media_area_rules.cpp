// The window-free rules of the picture, animation and colourful-text areas:
// which road a file name takes, which frame the editor shows, the strip
// length, the speed list and the host path of a stored file name.
#include "clockmedia/media_area_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/data_root.h"
#include "platform/gbk.h"

namespace {

TEST(MediaAreaRules, OnlyGifNamesTakeTheGifRoad)
{
    struct Case {
        std::string name;
        std::string extension;
        bool gif;
    };
    const std::vector<Case> cases = {
        {"a.gif", ".GIF", true},
        {"C:\\anim\\CLIP.Gif", ".GIF", true},
        {"/tmp/x.avi", ".AVI", false},
        {"movie.tar.GIF", ".GIF", true},
        {"/tmp/folder.gif/clip", "", false},   // the dot belongs to a folder
        {"C:\\dir.gif\\clip", "", false},
        {"noextension", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qm::media::upperExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(qm::media::isGifName(c.name), c.gif) << c.name;
    }
    EXPECT_TRUE(qm::media::isAviName("clip.avi"));
    EXPECT_FALSE(qm::media::isAviName("clip.gif"));
}

TEST(MediaAreaRules, EditorShowsTheSecondFrameOfSeveral)
{
    const std::vector<std::pair<int, int>> cases = {{0, -1}, {-3, -1}, {1, 0}, {2, 1}, {3, 1}, {40, 1}};
    for (const auto& [count, shown] : cases)
        EXPECT_EQ(qm::media::shownPictureFrame(count), shown) << count;
}

TEST(MediaAreaRules, StripLengthIsInnerHeightTimesPages)
{
    EXPECT_EQ(qm::media::stripLength(32, 0, 1), 32);
    EXPECT_EQ(qm::media::stripLength(32, 1, 3), 90);
    EXPECT_EQ(qm::media::stripLength(32, 4, 12), 288);
    EXPECT_EQ(qm::media::stripLength(32, 2, 0), 0);
    // A border eating the whole height leaves a strip of one row a page, and
    // a strip longer than 32 bits holds is held at the largest: the
    // generation stores the same figures.
    EXPECT_EQ(qm::media::stripLength(2, 1, 3), 3);
    EXPECT_EQ(qm::media::stripLength(8, 6, 5), 5);
    EXPECT_EQ(qm::media::stripLength(40000, 0, 65535), std::numeric_limits<std::int32_t>::max());
}

TEST(MediaAreaRules, FramesFitWhatEachSeriesHolds)
{
    using qm::media::FrameCapacity;
    constexpr std::int64_t image = 4718592;
    // Older series: a 64-dot screen has 256 bands, the first its own.
    const FrameCapacity older{0, 64, 64, 32, 0, 16384, image};
    // Series 1: 256 x 128 with a border of 2: 124 rows of 32 bytes a frame
    // (256 dots are 32 bytes, all of them stored).
    const FrameCapacity series1{1, 128, 256, 128, 2, 16384, image};
    // The same on three colour planes, and under a program border of 4:
    // rows 8 dots wider (33 bytes), or 8 narrower with an area border of 4.
    FrameCapacity rgb = series1;
    rgb.planes = 3;
    FrameCapacity widened = series1;
    widened.programBorder = 4;
    FrameCapacity narrowed = widened;
    narrowed.border = 4;
    // Older series, 2048 x 8 on three planes: the picture has room for 2047
    // bands, but the flash image takes 4718592 / (8 x 3 x 256) = 768 pages;
    // a program border of 4 widens the rows to 257 bytes, unless the
    // effect scrolls (2).
    const FrameCapacity olderWide{0, 8, 2048, 8, 0, 16384, image, 0, 0, 3};
    FrameCapacity olderBordered = olderWide;
    olderBordered.programBorder = 4;
    FrameCapacity olderScrolling = olderBordered;
    olderScrolling.effect = 2;
    // Newer family: 64 x 32 with a border of 1.
    const FrameCapacity newer{2, 64, 64, 32, 1, 16384, 0};
    struct Case {
        const char* what;
        FrameCapacity capacity;
        std::int64_t frames;
        bool fits;
    } const cases[] = {
        {"older, last band", older, 255, true},
        {"older, one band too many", older, 256, false},
        {"older, a full image", olderWide, 768, true},
        {"older, one page more than the image", olderWide, 769, false},
        {"older, rows widened by the program border", olderBordered, image / (8 * 3 * 257), true},
        {"older, one more widened page", olderBordered, image / (8 * 3 * 257) + 1, false},
        {"older, a scrolling effect keeps the rows", olderScrolling, 768, true},
        {"series 1, a full image", series1, image / (124 * 32), true},
        {"series 1, one frame more", series1, image / (124 * 32) + 1, false},
        {"series 1, three planes", rgb, image / (124 * 32 * 3), true},
        {"series 1, three planes, one frame more", rgb, image / (124 * 32 * 3) + 1, false},
        {"series 1, widened rows", widened, image / (124 * 33), true},
        {"series 1, widened rows, one frame more", widened, image / (124 * 33) + 1, false},
        {"series 1, narrowed rows and pages", narrowed, image / (120 * 31), true},
        {"series 1, narrowed, one frame more", narrowed, image / (120 * 31) + 1, false},
        {"series 1, an area too narrow to take a byte", FrameCapacity{1, 64, 7, 32, 0, 16384, image}, 65535, true},
        {"16-bit count", newer, 65535, true},
        {"past the 16-bit count", newer, 65536, false},
        {"none", newer, 0, true},
        {"negative", newer, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::media::framesFit(c.capacity, c.frames), c.fits) << c.what;
}

TEST(MediaAreaRules, SpeedListHasFortyStepsFastestFirst)
{
    const auto& items = qm::media::animationSpeedItems();
    ASSERT_EQ(items.size(), 40u);
    EXPECT_EQ(qm::gbk::toUtf8(items.front()), "1(最快档)");
    EXPECT_EQ(items[1], "2");
    EXPECT_EQ(items[38], "39");
    EXPECT_EQ(qm::gbk::toUtf8(items.back()), "40(最慢档)");
    EXPECT_EQ(items[qm::media::kStartSpeedIndex], "3");
    // A stored speed outside 1..40 still picks an item of the list.
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {5, 4}, {40, 39}, {0, 0}, {-7, 0}, {41, 39}};
    for (const auto& [speed, index] : cases)
        EXPECT_EQ(qm::media::speedItemIndex(speed), index) << speed;
}

TEST(MediaAreaRules, AnimationDialogStartsOnEntryTwoAfterAGif)
{
    EXPECT_EQ(qm::media::animationFilterIndex("/x/a.GIF"), 2);
    EXPECT_EQ(qm::media::animationFilterIndex("/x/a.avi"), 1);
    EXPECT_EQ(qm::media::animationFilterIndex(""), 1);
}

TEST(MediaAreaRules, KeepSizeScratchFilesStayInTheWorkFolder)
{
    const std::filesystem::path work = "/data/Program Files/DocFuments";
    EXPECT_EQ(qm::media::keepSizeJpegScratch(work), work / "11.BMP");
    EXPECT_EQ(qm::media::keepSizeCellScratch(work), work / "22.BMP");
}

} // namespace
