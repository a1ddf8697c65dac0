// The arithmetic under the preview's controls, without a window.
#include <gtest/gtest.h>

#include "platform/gbk.h"
#include "preview/effects.h"
#include "preview/paging.h"
#include "preview/preview_clock.h"

namespace {

using namespace qm::preview;

TEST(PreviewPaging, PageCountsRoundUpAndNeverDivideByZero)
{
    struct Case {
        int length, page, pages;
    } const cases[] = {
        {300, 100, 3}, // exactly k pages: no empty page
        {301, 100, 4}, // one column more: one more page
        {150, 100, 2}, // one and a half pages
        {40, 100, 1},  // narrower than the control
        {0, 100, 1},
        {300, 0, 0},   // a control without width holds no page
        {300, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pageCount(c.length, c.page), c.pages) << c.length << " / " << c.page;
}

TEST(PreviewPaging, PageNumbersWrapBothWays)
{
    EXPECT_EQ(nextPage(1, 3, false), 2);
    EXPECT_EQ(nextPage(3, 3, false), 1);
    EXPECT_EQ(nextPage(3, 3, true), 2);
    EXPECT_EQ(nextPage(1, 3, true), 3);
    EXPECT_EQ(nextPage(1, 1, true), 1);
    EXPECT_EQ(nextPage(1, 1, false), 1);
}

TEST(PreviewPaging, StepsOfATransition)
{
    // ceil(1000 / step) steps from 0 to 1000, and the same back down.
    for (const int raw : {1, 3, 4, 7, 999, 1000, 0, 5000}) {
        const int step = storedStep(raw);
        int forward = 0, back = 0;
        for (int p = 0; !progressAtEnd(p, false); ++forward)
            p = advanceProgress(p, step, false);
        for (int p = 1000; !progressAtEnd(p, true); ++back)
            p = advanceProgress(p, step, true);
        EXPECT_EQ(forward, (1000 + step - 1) / step) << raw;
        EXPECT_EQ(back, forward) << raw;
    }
    EXPECT_EQ(storedStep(0), 1);
    EXPECT_EQ(storedStep(5000), 999);
    EXPECT_EQ(storedStep(1000), 1000);
}

TEST(PreviewPaging, ExtentsFollowTheLongerSide)
{
    EXPECT_EQ(ProgressExtents(200, 100, 500).X, 100);
    EXPECT_EQ(ProgressExtents(200, 100, 500).Y, 50);
    EXPECT_EQ(ProgressExtents(100, 200, 250).Y, 50);
    EXPECT_EQ(ProgressExtents(100, 200, 250).X, 25);
    EXPECT_EQ(ProgressExtents(3, 1, 500).X, 2);   // 1.5 rounds to the even 2
    EXPECT_EQ(ProgressExtents(0, 10, 500).X, 0);  // no division by a zero side
    EXPECT_EQ(timedAmount(4, 80, 40), 8);         // twice the delay elapsed
    EXPECT_EQ(timedAmount(4, 80, 0), 4);          // no delay: the plain step
}

TEST(PreviewPaging, PicturePlacement)
{
    struct Case {
        const char* what;
        int cw, ch, a, b;
        bool proportional, stretch, center;
        PlacedRect r;
    } const cases[] = {
        {"own size", 100, 50, 40, 20, false, false, false, {0, 0, 40, 20}},
        {"centred", 100, 50, 41, 21, false, false, true, {29, 14, 41, 21}},
        {"stretched", 100, 50, 40, 20, false, true, false, {0, 0, 100, 50}},
        {"proportional, wide client", 100, 50, 40, 40, true, true, false, {0, 0, 50, 50}},
        {"proportional, tall client", 50, 100, 40, 20, true, true, true, {0, 37, 50, 25}},
        {"proportional only shrinks", 100, 50, 40, 20, true, false, false, {0, 0, 40, 20}},
        {"proportional, too large", 100, 50, 400, 100, true, false, false, {0, 0, 100, 25}},
        {"an empty picture", 100, 50, 0, 0, true, true, false, {0, 0, 100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placePicture(c.cw, c.ch, c.a, c.b, c.proportional, c.stretch, c.center), c.r) << c.what;
}

TEST(PreviewClockRules, CountdownPaddings)
{
    const std::array<bool, 4> all{true, true, true, true};
    struct Case {
        const char* what;
        std::int64_t seconds;
        std::array<bool, 4> shown;
        std::array<const char*, 4> counts;
    } const cases[] = {
        {"all parts", 86400 + 2 * 3600 + 3 * 60 + 4, all, {"0001", "02", "03", "04"}},
        {"minutes and seconds", 2 * 3600 + 5, {false, false, true, true}, {"", "", "00000120", "05"}},
        {"12,000 days are not cut", 12000LL * 86400, all, {"12000", "00", "00", "00"}},
        {"hours, minutes, seconds: seconds to 4", 3 * 3600 + 7, {false, true, true, true}, {"", "000003", "00", "0007"}},
        {"days, minutes, seconds", 86400 + 61, {true, false, true, true}, {"0001", "", "0001", "01"}},
        {"days, hours, seconds: seconds unpadded", 86400 + 3600 + 7, {true, true, false, true}, {"0001", "01", "", "7"}},
        {"hours and seconds", 3600 + 7, {false, true, false, true}, {"", "000001", "", "0007"}},
        {"days and seconds", 86400 + 7, {true, false, false, true}, {"0001", "", "", "000007"}},
        {"seconds only", 65, {false, false, false, true}, {"", "", "", "0000000065"}},
        {"time since the target counts up", -(3600 + 1), all, {"0000", "01", "00", "01"}},
    };
    for (const Case& c : cases) {
        const auto counts = countdownCounts(c.seconds, c.shown);
        for (std::size_t u = 0; u < 4; ++u)
            EXPECT_EQ(counts[u], c.counts[u]) << c.what << " unit " << u;
    }
}

TEST(PreviewClockRules, DateMasks)
{
    const qm::CivilDateTime t{{2026, 3, 9}, 7, 5, 4};   // a Monday
    struct Case {
        const char* mask;
        const char* text;   // UTF-8
    } const cases[] = {
        {"HH:MM:SS", "07:05:04"},     // MM after the hour: minutes
        {"YYYY-MM-DD", "2026-03-09"}, // MM elsewhere: the month
        {"YY/M/D", "26/3/9"},
        {"hh\"点\"mm\"分\"", "07点05分"}, // minutes across quoted text
        {"dddd", "星期一"},
        {"ddd", "周一"},
        {"YYYY年MM月DD日", "2026年03月09日"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::gbk::toUtf8(formatDateMask(qm::gbk::fromUtf8(c.mask), t)), c.text) << c.mask;
    EXPECT_EQ(weekday({1970, 1, 1}), 4);
    EXPECT_EQ(weekday({2000, 2, 29}), 2);
}

TEST(PreviewClockRules, CountdownTargetsParseWithAnySeparator)
{
    qm::LocaleFormats formats;
    formats.resetToDefaults();
    const qm::CivilDateTime expected{{2026, 12, 14}, 10, 30, 5};
    for (const char* text : {"2026-12-14 10:30:05", "2026/12/14 10:30:05", "2026.12.14 10:30:05"}) {
        const auto parsed = parseCountdownTarget(text, formats);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
    EXPECT_EQ(parseCountdownTarget("2026-12-14 8:05", formats)->minute, 5);
    for (const char* bad : {"", "明天", "2026-13-01 10:00:00", "2026-12-14 25:00:00", "2026-12-14 10:xx"})
        EXPECT_FALSE(parseCountdownTarget(qm::gbk::fromUtf8(bad), formats)) << bad;
}

} // namespace
