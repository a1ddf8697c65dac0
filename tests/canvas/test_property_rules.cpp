// Rules of the program panel and the area effect panel without a window:
// the weekday a box's caption stands for, what a list's change may store,
// and which area kinds take the clear fields and re-render on a new effect.

#include <gtest/gtest.h>

#include <string>

#include "canvas/property_rules.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

using namespace qm::canvas::props;

namespace {

class PropertyRules : public ::testing::Test {
protected:
    void SetUp() override { initstring(); }
};

TEST_F(PropertyRules, WeekdayBoxCaptionPicksItsSlot)
{
    const std::string monday = G("星期一");
    struct Case {
        const char* caption;
        std::string mondayCaption;
        int slot;
    } const cases[] = {
        {"星期一", monday, 1},        {"星期二", monday, 2}, {"星期三", monday, 3}, {"星期四", monday, 4},
        {"星期五", monday, 5},        {"星期六", monday, 6}, {"星期日", monday, 7},
        // Monday has no weekday word: only the Monday box's own caption finds it.
        {"Mon", "Mon", 1},            {"星期一", "Mon", 0},
        {"星期八", monday, 0},        {"", "", 0},           {"星期", monday, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weekdaySlot(G(c.caption), WeekdayCaptions, c.mondayCaption), c.slot) << c.caption;

    // Empty weekday words (before the vocabulary is set) match no caption.
    const OneBased<std::string, 6> unset{};
    EXPECT_EQ(weekdaySlot(std::string(), unset, monday), 0);
    EXPECT_EQ(weekdaySlot(monday, unset, monday), 1);
}

TEST_F(PropertyRules, AListStoresOnlyAnIndexOfItsItems)
{
    struct Case {
        int index, count, stored, result;
    } const cases[] = {
        {3, 11, 7, 3}, {0, 40, 9, 0}, {39, 40, 9, 39},
        {-1, 11, 7, 7},   // nothing shown: the stored volume stays
        {11, 11, 7, 7}, {0, 0, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listChoiceOr(c.index, c.count, c.stored), c.result) << c.index << " of " << c.count;
    EXPECT_EQ(playSecondsFor(0, 60), 0);
    EXPECT_EQ(playSecondsFor(1, 60), 60);
}

TEST_F(PropertyRules, ClearFieldsAndEffectRenderingByAreaKind)
{
    struct Case {
        int type;
        bool clears, renders;
    } const cases[] = {
        {1, true, true},     // multi-line text
        {2, true, true},     // single-line text
        {3, true, false},    // subtitle
        {4, false, false},   // colourful text
        {5, true, false},    // image-text
        {6, true, false},    // picture
        {7, false, false},   // animation
        {8, false, false},   // digital clock
        {9, false, false},   // dial clock: the fields are its hand widths
        {10, false, false},  // countdown
        {11, false, false},  // weather
        {12, false, false},  // temperature
        {13, true, false},   // picture-text-table
    };
    for (const Case& c : cases) {
        const std::string& word = AreaTypeNames[c.type];
        EXPECT_EQ(storesClearFields(word), c.clears) << qm::gbk::toUtf8(word);
        EXPECT_EQ(rendersOnEffectChange(word), c.renders) << qm::gbk::toUtf8(word);
    }
    for (const std::string& none : {SNotSelected, std::string()}) {
        EXPECT_FALSE(storesClearFields(none));
        EXPECT_FALSE(rendersOnEffectChange(none));
    }
}

} // namespace
