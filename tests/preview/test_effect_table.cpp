// The effect table: its rows, the style names and their lookup, the
// progress extents the caller passes and the shared generator.

#include "effect_pictures.h"

using namespace qm::preview;
using effect_test::EffectTest;

namespace {

class EffectTable_ : public EffectTest {};

// Rows are numbered from 1 while the table behind them starts at 0, so row n is the entry at n -
// 1. Both neighbours of the valid range, 0 and EffectCount + 1, must give a null pointer instead
// of an entry.
TEST_F(EffectTable_, HasEveryRowWithAProcedureAndItsName)
{
    EXPECT_EQ(EffectRow(0), nullptr);
    EXPECT_EQ(EffectRow(EffectCount + 1), nullptr);
    for (int n = 1; n <= EffectCount; ++n) {
        // This one is an assertion because the next lines dereference the row.
        ASSERT_NE(EffectRow(n), nullptr) << n;
        EXPECT_NE(EffectRow(n)->Proc, nullptr) << n;
        EXPECT_EQ(EffectRow(n), &EffectTable()[n - 1]);
        EXPECT_FALSE(StyleName(n).isEmpty()) << n;
    }
    struct Known {
        int row;
        const char* name;
    };
    for (const Known k : {Known{1, "从右向左扩伸"}, Known{14, "向左卷帘"}, Known{51, "Appear and Contract to middle"},
                          Known{53, "从中间向外展开"}, Known{54, "从外向中间展开"}, Known{55, "向中间扩展"},
                          Known{76, "Unven shred from bottom"}, Known{129, "连续右移动"}, Known{137, "垂直百叶"},
                          Known{138, "水平百叶"}, Known{176, "Slide out from top"}})
        EXPECT_EQ(StyleName(k.row), QString::fromUtf8(k.name)) << k.row;
    // Style 0 has a name although it has no row; a number past the last row has an empty one.
    EXPECT_EQ(StyleName(0), "Custom");
    EXPECT_TRUE(StyleName(177).isEmpty());
}

TEST_F(EffectTable_, NameLookupIgnoresCaseAndFindsTheFirstOfTwoRows)
{
    // Rows 25 and 34 carry the same name, so a lookup by that name can never return 34.
    EXPECT_EQ(StyleName(25), StyleName(34));
    struct Case {
        const char* name;
        int style;
    };
    // Not found is -1, which stays distinct from 0, the style of "Custom". Only case is ignored:
    // "Fade " with its trailing space does not match "fade".
    for (const Case c : {Case{"Custom", 0}, Case{"cUSTOM", 0}, Case{"Expand in from top", 25},
                         Case{"EXPAND IN FROM TOP", 25}, Case{"向右卷帘", 15}, Case{"水平百叶", 138},
                         Case{"fade", 119}, Case{"Slide out from top", 176}, Case{"Fade ", -1}, Case{"", -1},
                         Case{"不存在的方式", -1}})
        EXPECT_EQ(StyleByName(QString::fromUtf8(c.name)), c.style) << c.name;
    for (int n = 1; n <= EffectCount; ++n)
        EXPECT_EQ(StyleByName(StyleName(n)), n == 34 ? 25 : n) << n;
}

TEST_F(EffectTable_, ProgressExtentsFollowTheLongerSide)
{
    // Ties go to the even neighbour; the shorter side follows the longer.
    const auto e1 = ProgressExtents(7, 5, 500); // X = 3.5 -> 4 (even), Y = 4 * 5 / 7 = 2.857 -> 3
    EXPECT_EQ(e1.X, 4);
    EXPECT_EQ(e1.Y, 3);
    const auto e2 = ProgressExtents(5, 7, 500); // Y = 3.5 -> 4, X = 4 * 5 / 7 -> 3
    EXPECT_EQ(e2.Y, 4);
    EXPECT_EQ(e2.X, 3);
    const auto e3 = ProgressExtents(100, 10, 125); // X = 12.5 -> 12, Y = 1.2 -> 1
    EXPECT_EQ(e3.X, 12);
    EXPECT_EQ(e3.Y, 1);
    const auto e4 = ProgressExtents(1, 1, 500); // 0.5 -> 0
    EXPECT_EQ(e4.X, 0);
    const auto e5 = ProgressExtents(512, 256, 999); // 511.488 -> 511, 255.5 -> 256
    EXPECT_EQ(e5.X, 511);
    EXPECT_EQ(e5.Y, 256);
    const auto e6 = ProgressExtents(64, 32, 1000);
    EXPECT_EQ(e6.X, 64);
    EXPECT_EQ(e6.Y, 32);
    // One empty side makes both extents 0, although half of the height alone would be 5.
    const auto e7 = ProgressExtents(0, 10, 500);
    EXPECT_EQ(e7.X, 0);
    EXPECT_EQ(e7.Y, 0);
}

TEST_F(EffectTable_, GeneratorIsTheClassLibrarysSequence)
{
    EffectRandom r;
    r.RandSeed = 0;
    // RandSeed 0 -> 1 -> 134775814: Random(100) takes the high 32 bits of
    // RandSeed * 100.
    EXPECT_EQ(r.Random(100), 0);
    EXPECT_EQ(r.RandSeed, 1u);
    // The second state is 1 * 134775813 + 1 = 134775814. Times 100 that is 13477581400, and its
    // high 32 bits give 3.
    EXPECT_EQ(r.Random(100), int((uint64_t(134775814u) * 100u) >> 32));
    // An empty or negative range gives 0.
    EXPECT_EQ(r.Random(0), 0);
    EXPECT_EQ(r.Random(-3), 0);
    // The state lives in each generator, so two with equal seeds stay in step when their calls are
    // interleaved.
    EffectRandom a{42}, b{42};
    for (int k = 0; k < 50; ++k) {
        const int v = a.Random(7);
        EXPECT_EQ(v, b.Random(7));
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
    }
}

TEST_F(EffectTable_, TransitionSeedIdentifiesThePicture)
{
    const QImage a = effect_test::coordPicture(33, 9, true);
    QImage b = a.copy();
    EXPECT_EQ(TransitionSeed(a), TransitionSeed(b));
    // Only the last pixel of the last row differs, so the seed has to take in the picture to its
    // very end.
    b.setPixel(32, 8, 0xFF123456u);
    EXPECT_NE(TransitionSeed(a), TransitionSeed(b));
    EXPECT_NE(TransitionSeed(a), TransitionSeed(effect_test::coordPicture(33, 9, false)));
}

} // namespace
