// The link dialogs' rules that need no window: the clock panel's texts and
// the family dialog's limits and item lists.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "link/device_dialog_rules.h"
#include "link/link_window_rules.h"
#include "platform/gbk.h"

namespace {

// Chinese literals here are UTF-8, while the rules return GBK bytes, so expected texts must be
// converted before a byte-by-byte comparison.
std::string G(const char* utf8) { return qm::gbk::fromUtf8(utf8); }

TEST(LinkWindowRules, ClockPanelTexts)
{
    // The fourth value, 4, appears in neither expected text; the time starts at the fifth, 8.
    const qm::link::ClockStamp t{2009, 5, 7, 4, 8, 6, 9};
    EXPECT_EQ(qm::link::clockPanelText(t, true), G("2009年5月7日8点6分9秒"));
    // Numbers are not zero-padded, and the trailing space is part of the text.
    EXPECT_EQ(qm::link::clockPanelText(t, false), "2009-5-7-8:6:9 ");
    using M = qm::link::ClockPanelMoment;
    // The first showing writes Chinese for every language but English; the tick only for Simplified.
    struct Row {
        int language;
        bool atShow, atTick;
    };
    for (const Row& row : {Row{1, true, true}, Row{2, true, false}, Row{3, false, false}}) {
        SCOPED_TRACE(row.language);
        EXPECT_EQ(qm::link::clockPanelChinese(row.language, M::Show), row.atShow);
        EXPECT_EQ(qm::link::clockPanelChinese(row.language, M::Tick), row.atTick);
    }
}

TEST(DeviceDialogRules, FamilyLimitsAndGammaTexts)
{
    using qm::link::FamilyLimits;
    EXPECT_EQ(qm::link::familyLimits(0), (FamilyLimits{16, 6, 1854}));
    EXPECT_EQ(qm::link::familyLimits(1), (FamilyLimits{128, 6, 1854}));
    EXPECT_EQ(qm::link::familyLimits(2), (FamilyLimits{128, 32, 9472}));
    // -1 and 3 lie just outside the accepted families 0 to 2 and must give an empty result.
    EXPECT_FALSE(qm::link::familyLimits(-1));
    EXPECT_FALSE(qm::link::familyLimits(3));
    // The values fit 2.0 + 0.08 * position, rounded to one decimal: 2 gives 2.16 and 3 gives 2.24,
    // so both show "2.2".
    const std::pair<int, const char*> gammas[] = {{0, "2.0"}, {1, "2.1"}, {2, "2.2"}, {3, "2.2"},
                                                  {25, "4.0"}, {49, "5.9"}, {50, "6.0"}};
    for (const auto& [position, text] : gammas)
        EXPECT_EQ(qm::link::gammaText(position), text) << position;
    EXPECT_EQ(qm::link::grayLevelItems().size(), 17u);
    EXPECT_EQ(qm::link::grayLevelItems().back(), "65536");
    EXPECT_EQ(qm::link::refreshRateItems().size(), 37u);
    // Only the unit needs converting, because ASCII digits have the same bytes in GBK.
    EXPECT_EQ(qm::link::refreshRateItems().back(), "70" + G("帧/秒"));
    EXPECT_EQ(qm::link::scanClockItems().size(), 16u);
}

} // namespace
