// The window-free rules of the picture, animation and colourful-text areas:
// which road a file name takes, which frame the editor shows, the strip
// length, the speed list and the host path of a stored file name.
#include "clockmedia/media_area_rules.h"

#include <gtest/gtest.h>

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
