// The colourful-text vocabulary: frame budgets and the frames asked for, the
// effect lookup, the effect menu and the backgrounds.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "text/color_text_effects.h"

using namespace qm::colortext;

namespace {

// The vocabulary is process-wide state: initstring() has to run before a test compares names, and
// clearVocabulary() keeps one test's state from reaching the next.
class ColorTextEffects : public ::testing::Test {
protected:
    void SetUp() override { initstring(); }
    void TearDown() override { clearVocabulary(); }
};

// The index must lie within the effect table.
const ColorTextEffect& row(int i) { return colorTextEffects()[static_cast<std::size_t>(i)]; }

TEST_F(ColorTextEffects, BudgetsAndFramesFollowTheAreaSize)
{
    struct Case {
        int row, width, height;
        int budget;
        int frames;      // number of frames asked for
        int last;        // last frame asked for, -1 for none
    };
    // Row 0 earns 63 for each whole 32 of width: 320 / 32 = 10 gives 630, and -64 gives -126. Row
    // 2 follows the height instead, so 320x32 gives 63 and a height of 31 gives 0. Frames run 0,
    // 10, 20 and so on while below the budget: 63 asks for 7 frames ending at 60, 10 for frame 0
    // alone, and zero or less for none.
    const Case cases[] = {
        {0, 320, 32, 630, 63, 620},
        {2, 320, 32, 63, 7, 60},
        {31, 96, 32, 48, 5, 40},
        {32, 96, 32, 48, 5, 40},
        {36, 32, 256, 17, 2, 10},   // width budget although the modifier is vertical
        {24, 32, 320, 34, 4, 30},   // the same for the interleave
        {1, 351, 32, 630, 63, 620}, // the remainder of width div 32 is dropped
        {4, 8, 8, 60, 6, 50},       // constant budgets ignore the size
        {15, 8, 8, 359, 36, 350},
        {37, 0, 0, 100, 10, 90},
        {5, 63, 32, 10, 1, 0},      // one frame only
        {0, 31, 320, 0, 0, -1},     // narrower than 32: no frame at all
        {2, 320, 31, 0, 0, -1},
        {0, -64, 32, -126, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " " << c.width << "x" << c.height);
        const int f = frameBudget(row(c.row), c.width, c.height);
        EXPECT_EQ(f, c.budget);
        const std::vector<int> frames = framesAsked(f);
        ASSERT_EQ(static_cast<int>(frames.size()), c.frames);
        EXPECT_EQ(framesAskedCount(f), c.frames);
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], static_cast<int>(10 * i));
        EXPECT_EQ(frames.empty() ? -1 : frames.back(), c.last);
        // lastAskedFrame() returns 0 both for no frames and for frame 0 alone; only the count
        // tells the two apart.
        EXPECT_EQ(lastAskedFrame(f), c.last < 0 ? 0 : c.last);
    }
}

TEST_F(ColorTextEffects, HugeAreaSaturatesTheBudget)
{
    // 2147483647 / 32 = 67108863, and times 63 that is 4227858369, beyond an int, so the budget
    // stops at the largest int.
    EXPECT_EQ(frameBudget(row(0), 2147483647, 32), 2147483647);
    // Counted without a list of 200 million frame numbers.
    EXPECT_EQ(framesAskedCount(2147483647), 214748365);
}

TEST_F(ColorTextEffects, LookupTakesWholeExactNamesElseRowZero)
{
    for (int r = 0; r < kEffectCount; ++r) {
        std::string stored = ColorTextEffectNames[static_cast<std::size_t>(r)];
        // The lookup may rewrite the string it is given, so it works on a copy; a name that
        // matches must come back unchanged.
        EXPECT_EQ(lookupEffect(&stored), r);
        EXPECT_EQ(stored, ColorTextEffectNames[static_cast<std::size_t>(r)]);
        EXPECT_EQ(colorTextEffects()[static_cast<std::size_t>(r)].index, r);
    }
    // Near misses of row 0's name: a space after or before it, a part of it, and a trailing NUL
    // that counts towards the string's length.
    const std::string unknown[] = {G("左画卷 "), G(" 右画卷"), G("画卷"), "", "ABC", G("左画卷") + '\0'};
    for (const std::string& name : unknown) {
        std::string stored = name;
        EXPECT_EQ(lookupEffect(&stored), 0);
        // Index 0 alone cannot tell a match from the fallback; the stored text being replaced by
        // row 0's name shows that the near miss was not accepted.
        EXPECT_EQ(stored, G("左画卷"));
    }
}

TEST_F(ColorTextEffects, MenuHoldsEveryRowOnceInOrder)
{
    const auto& menus = effectSubmenus();
    ASSERT_FALSE(menus.empty());
    // The first submenu is a hidden entry without rows, so the rows begin in the second.
    EXPECT_EQ(menus.front().caption, G("随机"));
    EXPECT_FALSE(menus.front().visible);
    EXPECT_TRUE(menus.front().rows.empty());
    std::vector<int> all;
    int visible = 0;
    for (std::size_t m = 0; m < menus.size(); ++m) {
        visible += menus[m].visible;
        for (int r : menus[m].rows) {
            all.push_back(r);
            // The reverse lookup must name the submenu that lists the row, counting the hidden one
            // as 0.
            EXPECT_EQ(submenuOfEffect(r), static_cast<int>(m));
        }
    }
    EXPECT_EQ(visible, 16);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kEffectCount));
    // Joined in menu order, the rows must read 0, 1, 2 and so on, so none is missing, repeated or
    // moved.
    for (int r = 0; r < kEffectCount; ++r)
        EXPECT_EQ(all[static_cast<std::size_t>(r)], r);
    EXPECT_EQ(menus[static_cast<std::size_t>(submenuOfEffect(36))].caption, G("缩放拉伸"));
    EXPECT_EQ(menus[static_cast<std::size_t>(submenuOfEffect(22))].caption, G("螺线"));
    // A row that no submenu holds gives -1.
    EXPECT_EQ(submenuOfEffect(40), -1);
}

TEST_F(ColorTextEffects, BackgroundsByCode)
{
    struct Case {
        int code;
        const char* caption;
        const char* value;
        const char* file3;   // frame 3's file
    };
    // Codes 7 and -1 lie outside the list and get the entry of code 0, whose file is stl.dll with
    // no frame number.
    const Case cases[] = {
        {0, "无背景", "无背景", "stl.dll"}, {1, "森林", "ssl", "ssl3.DLL"},  {2, "电波", "db", "db3.DLL"},
        {3, "烟花", "fs", "fs3.DLL"},       {4, "花心", "hx", "hx3.DLL"},     {5, "五星", "lx", "lx3.DLL"},
        {6, "消散星体", "xt", "xt3.DLL"},   {7, "无背景", "无背景", "stl.dll"}, {-1, "无背景", "无背景", "stl.dll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ColorTextBackgroundItem& item = backgroundForCode(c.code);
        EXPECT_EQ(item.caption, G(c.caption));
        EXPECT_EQ(backgroundValue(c.code), G(c.value));
        EXPECT_EQ(backgroundFrameFile(backgroundValue(c.code), 3), c.file3);
        // For a code out of range the item returned is the fallback, whose own code differs from
        // the one asked for.
        if (c.code >= 0 && c.code < kBackgroundCount) {
            EXPECT_EQ(item.code, c.code);
        }
    }
    // The frame number is written without padding, so 16 and 1 give names of different length.
    EXPECT_EQ(backgroundFrameFile("xt", 16), "xt16.DLL");
    EXPECT_EQ(backgroundFrameFile("ssl", 1), "ssl1.DLL");
}

} // namespace
