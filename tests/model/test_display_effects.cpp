// The table of display effects: the codes the older families' program
// table and the newer family's area record carry, how each effect's picture
// moves (which decides its strip and its length in the table), which effects
// show from the start, and the row an unknown number gets.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "model/display_effects.h"
#include "model/vocabulary.h"

namespace {

using qm::displayEffect;
using qm::EffectMotion;

TEST(DisplayEffects, CardCodesOfBothFamilies)
{
    const struct {
        std::int32_t effect;
        int older;
        int newer;
    } cases[] = {
        {0, 0, 0},     {11, 11, 11}, {12, 8, 12},  {23, 29, 23}, {24, 30, 24}, {25, 28, 25},
        {26, 27, 26},  {27, 27, 27}, {58, 58, 58}, {59, 59, 59}, {256 + 3, 3, 3}, {-1, 0xFF, 0xFF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(displayEffect(c.effect).olderCardCode, c.older) << c.effect;
        EXPECT_EQ(displayEffect(c.effect).newerCardCode, c.newer) << c.effect;
    }
}

TEST(DisplayEffects, MotionAndVisibilityFollowTheEffect)
{
    ASSERT_EQ(qm::displayEffects().size(), 59u);
    // Continuous left and right, continuous up and down, static; random,
    // page turn, blink and static show from the start.
    const std::set<std::int32_t> sideways{2, 3}, upDown{4, 5}, still{17}, visible{0, 1, 16, 17};
    for (std::int32_t effect = -1; effect <= 61; ++effect) {
        const qm::DisplayEffect row = displayEffect(effect);
        const EffectMotion motion = sideways.contains(effect) ? EffectMotion::Sideways
                                    : upDown.contains(effect) ? EffectMotion::UpDown
                                    : still.contains(effect)  ? EffectMotion::Still
                                                              : EffectMotion::Pages;
        EXPECT_EQ(row.motion, motion) << effect;
        EXPECT_EQ(qm::scrollsSideways(effect), motion == EffectMotion::Sideways) << effect;
        EXPECT_EQ(row.startsVisible, visible.contains(effect)) << effect;
    }
}

TEST(DisplayEffects, UnknownNumbersGetAQuietRow)
{
    for (const std::int32_t effect : {-1, 59, 60, std::numeric_limits<std::int32_t>::max()}) {
        const qm::DisplayEffect row = displayEffect(effect);
        EXPECT_TRUE(row.name.empty()) << effect;
        EXPECT_EQ(row.previewCode, 130) << effect;
        EXPECT_EQ(row.firstPage, 0) << effect;
        EXPECT_FALSE(row.clearsScreen) << effect;
        EXPECT_EQ(row.motion, EffectMotion::Pages) << effect;
        EXPECT_FALSE(row.startsVisible) << effect;
    }
}

// The sideways moves are the effects the list names continuous left and
// right moves, in whatever order the rows stand.
TEST(DisplayEffects, TheSidewaysMovesAreTheContinuousLeftAndRightMoves)
{
    setEffectNames();
    initstring();
    for (std::size_t i = 0; i < qm::displayEffects().size(); ++i) {
        const std::string& name = EffectNames[i];
        const bool named = name == SEffectScrollLeft || name == SEffectScrollRight;
        EXPECT_EQ(qm::scrollsSideways(static_cast<std::int32_t>(i)), named) << i;
    }
    clearVocabulary();
}

} // namespace
