// The countdown: remaining seconds, the digit and placeholder texts, where
// the live digits go, and the two layouts of both chains, with made-up
// measures (digit 6, Chinese character 12, cell 12).

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "clockmedia/countdown_text.h"
#include "fake_metrics.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;
using clocktest::FakeMetrics;

// Checks the countdown in two stages, neither of which draws. buildCountdownText() turns the
// seconds, the shown units and the labels into the digit text, a placeholder text and the byte
// offset of each live run. planCountdown() and planCountdownPn() then combine that text with a
// face, the measures and a ScreenPlace into text positions and live fields. The arrays of four run
// day, hour, minute, second throughout. The measures are fixed numbers, so every expected position
// can be worked out by hand.
qm::CivilDateTime at(int y, int mo, int d, int h, int mi, int s)
{
    return qm::CivilDateTime{qm::CivilDate{y, mo, d}, h, mi, s};
}

// The labels are filled in even when withLabels is false, so the cases without labels also show
// that the flag, not an empty label, keeps them out.
CountdownValues values(std::int64_t seconds, std::array<bool, 4> shown, bool labels, bool generating)
{
    CountdownValues s;
    s.seconds = seconds;
    s.shown = shown;
    s.withLabels = labels;
    s.labels = {G("天"), G("小时"), G("分"), G("秒")};
    s.generating = generating;
    return s;
}

constexpr std::array<bool, 4> kAll = {true, true, true, true};

TEST(CountdownSeconds, WholeSecondsInIntegers)
{
    EXPECT_EQ(secondsBetween(at(2024, 1, 1, 11, 0, 0), at(2024, 1, 1, 12, 0, 0)), 3600);
    // The difference has no sign; which moment comes first has to be asked of isLater().
    EXPECT_EQ(secondsBetween(at(2024, 1, 1, 12, 0, 0), at(2024, 1, 1, 11, 0, 0)), 3600);
    // One second to midnight, then 31 days of January and 29 of February in a leap year.
    EXPECT_EQ(secondsBetween(at(2023, 12, 31, 23, 59, 59), at(2024, 3, 1, 0, 0, 0)), 60LL * 86400 + 1);
    // 100 years with 25 leap days make 3155760000 seconds, more than a signed 32-bit integer
    // holds.
    EXPECT_EQ(secondsBetween(at(1999, 1, 1, 0, 0, 0), at(2099, 1, 1, 0, 0, 0)), 36525LL * 86400);
    EXPECT_TRUE(isLater(at(2024, 1, 1, 0, 0, 1), at(2024, 1, 1, 0, 0, 0)));
    // Equal moments are not later, so a target is not overdue in its own second.
    EXPECT_FALSE(isLater(at(2024, 1, 1, 0, 0, 0), at(2024, 1, 1, 0, 0, 0)));
}

TEST(CountdownSeconds, OverduePrefixFromTheShortDate)
{
    // The separator occurs twice in the date but once in the prefix. Different separators are kept
    // side by side, as in "-." below.
    EXPECT_EQ(overduePrefix("2024-3-5"), "-");
    EXPECT_EQ(overduePrefix("2024.3.5"), ".");
    EXPECT_EQ(overduePrefix("05/03/2024"), "/");
    EXPECT_EQ(overduePrefix("2024-3.5"), "-.");
    EXPECT_EQ(overduePrefix(G("2024年3月5日")), "");
}

TEST(CountdownText, DigitTextsByShownUnits)
{
    struct Case {
        std::int64_t seconds;
        std::array<bool, 4> shown;
        bool labels;
        const char* text;
    };
    // Time belonging to a hidden unit moves into the next smaller shown one: 100000 seconds hold
    // 27 hours (97200), and the remaining 2800 stay in seconds because minutes are hidden. What is
    // smaller than the last shown unit is dropped, so 3 seconds in minutes alone give zeros.
    const Case cases[] = {
        {86400 + 2 * 3600 + 3 * 60 + 4, kAll, true, "0001天02小时03分04秒"},
        {100000, {false, true, false, true}, false, "0000272800"},   // hours 000027, seconds 2800
        {3, {false, false, true, false}, false, "00000000"},
        {59, {false, false, false, true}, false, "0000000059"},
        {12345LL * 86400, {true, false, false, false}, false, "12345"},
        {3600, {false, true, false, false}, false, "000001"},
        {86399, {true, false, false, true}, false, "0000086399"},      // days 0000, seconds 086399
        {0, {false, false, false, false}, true, ""},
    };
    for (const Case& c : cases) {
        const CountdownText t = buildCountdownText(values(c.seconds, c.shown, c.labels, false));
        EXPECT_EQ(t.digitText, G(c.text)) << c.seconds;
        // Offsets are recorded only while generating; here the digits themselves are in the text.
        EXPECT_EQ(t.offset, (std::array<int, 4>{-1, -1, -1, -1}));
    }
}

TEST(CountdownText, FieldWidths)
{
    struct Case {
        std::array<bool, 4> shown;
        std::array<int, 4> widths;
    };
    // A field widens to hold the hidden units above it. Seconds take 2 digits after minutes, 4
    // after hours (up to 3599), 6 after days (up to 86399) and 10 when alone.
    const Case cases[] = {
        {kAll, {4, 2, 2, 2}},
        {{false, true, true, true}, {0, 6, 2, 2}},
        {{true, false, true, true}, {4, 0, 4, 2}},
        {{true, false, false, true}, {4, 0, 0, 6}},
        {{false, true, false, true}, {0, 6, 0, 4}},
        {{false, false, true, true}, {0, 0, 8, 2}},
        {{false, false, false, true}, {0, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        // The value is 0 throughout, so the widths can come only from which units are shown.
        const CountdownText t = buildCountdownText(values(0, c.shown, false, false));
        EXPECT_EQ(t.width, c.widths);
    }
}

TEST(CountdownText, GeneratingDrawsBlanksAndRecordsWhereTheDigitsGo)
{
    // 93784 is 1 day, 2 hours, 3 minutes and 4 seconds, yet no digit of it may appear in the text.
    const CountdownText t = buildCountdownText(values(93784, kAll, true, true));
    EXPECT_EQ(t.digitText, G("    天  小时  分  秒"));
    // Each unit has its own placeholder digit, 1 for days up to 4 for seconds, repeated to the
    // field's width.
    EXPECT_EQ(t.placeholderText, G("1111天22小时33分44秒"));
    // Offsets count GBK bytes: hours start after 4 digits and a 2-byte label, minutes after 2 more
    // digits and a 4-byte label, at 6 + 6 = 12.
    EXPECT_EQ(t.offset, (std::array<int, 4>{0, 6, 12, 16}));

    // Without labels the runs follow one another; units not shown have none.
    const CountdownText m = buildCountdownText(values(93784, {false, false, true, true}, false, true));
    EXPECT_EQ(m.placeholderText, "3333333344");
    EXPECT_EQ(m.offset, (std::array<int, 4>{-1, -1, 0, 8}));
}

TEST(CountdownText, LabelsWithDigitsAreNotTakenForRuns)
{
    CountdownValues s = values(0, kAll, true, true);
    s.labels = {"22", "h", "33", "s"};
    const CountdownText t = buildCountdownText(s);
    EXPECT_EQ(t.placeholderText, "111122" "22h" "3333" "44s");
    // Hours begin at 6, after the label "22". Searching the text for the first 2 would stop at 4,
    // inside that label, so the offsets must come from the lengths.
    EXPECT_EQ(t.offset, (std::array<int, 4>{0, 6, 9, 13}));
}

TEST(CountdownText, OverduePrefixComesBeforeTheLiveDigits)
{
    CountdownValues s = values(90, {false, false, true, true}, false, false);
    s.prefix = "-";
    EXPECT_EQ(buildCountdownText(s).digitText, "-0000000130");
    s.generating = true;
    const CountdownText t = buildCountdownText(s);
    EXPECT_EQ(t.digitText, "-          ");
    EXPECT_EQ(t.placeholderText, "3333333344");
    // The placeholder text leaves the prefix out while the offsets count it. With a prefix they
    // index digitText, not placeholderText.
    EXPECT_EQ(t.offset, (std::array<int, 4>{-1, -1, 1, 9}));
}

class CountdownLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initstring(); }

    // The area is as wide as the face and a digit is 6 dots, half a Chinese character, so a byte
    // offset times Q also measures correctly across the labels.
    CountdownFace face(int w, int h, bool two, const std::string& fixed)
    {
        CountdownFace f;
        f.width = w;
        f.height = h;
        f.twoLines = two;
        f.fixedText = fixed;
        f.Q = 6;
        f.areaWidth = w;
        return f;
    }

    FakeMetrics m;
    ScreenPlace place{.widthDots = 128, .k = 2, .areaX = 10, .areaY = 4, .programBorder = 1};
};

TEST_F(CountdownLayout, TwoLinesGapAndPositions)
{
    const CountdownText t = buildCountdownText(values(0, kAll, true, true));   // 20 bytes, 120 dots
    const CountdownPlan p = planCountdown(face(160, 32, true, "AB"), t, m, place);
    // Stops the test before the indexing below if a text is missing.
    ASSERT_EQ(p.texts.size(), 2u);
    // gap (16 - 12) div 3 x 2 = 2: fixed at 2, digits at 2 + 12 + 2.
    EXPECT_EQ(p.texts[0].y, 2);
    EXPECT_EQ(p.texts[0].x, 80 - 6);
    EXPECT_EQ(p.texts[1].y, 16);
    EXPECT_EQ(p.texts[1].x, 80 - 60);
    EXPECT_EQ(p.fields.TimeY, 16);
    // In two lines this chain stores the digit cell in the Week fields, 6 rounded up to 8, and
    // leaves the Date ones unset.
    EXPECT_EQ(p.fields.WeekDigitW, 8);
    EXPECT_EQ(p.fields.WeekDigitH, 12);
    const std::int32_t P = place.older(80 - 60, 16);
    EXPECT_EQ(p.fields.DayX, P + 0 * 6 + 1);
    // Byte offset 6 x 6 dots, plus 1: the hours lie 37 dots after the start of the digit text.
    EXPECT_EQ(p.fields.HourX, P + 6 * 6 + 1);
    EXPECT_EQ(p.fields.MinuteX, P + 12 * 6 + 1);
    EXPECT_EQ(p.fields.SecondX, P + 16 * 6 + 1);
    EXPECT_FALSE(p.fields.DateDigitW.has_value());
}

TEST_F(CountdownLayout, OneLineCentresTheDigitsAndAddsTheFixedWidth)
{
    const CountdownText t = buildCountdownText(values(0, {false, false, true, true}, false, true));   // 60 dots
    CountdownPlan p = planCountdown(face(128, 16, false, ""), t, m, place);
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].x, 64 - 30);
    EXPECT_EQ(p.texts[0].y, 8 - 6);   // half height less half the width of "高"
    EXPECT_EQ(p.fields.MinuteX, place.older(64 - 30, 2) + 1);
    EXPECT_EQ(p.fields.SecondX, place.older(64 - 30, 2) + 8 * 6 + 1);
    // The one-line layout records positions but no digit cell.
    EXPECT_FALSE(p.fields.WeekDigitW.has_value());

    p = planCountdown(face(128, 16, false, "AB"), t, m, place);
    ASSERT_EQ(p.texts.size(), 2u);
    // Both texts are centred as one block of 72 dots, so a is 36: the fixed text starts at 28 and
    // the digits 12 further on, at 40.
    const int a = (12 + 60) / 2;
    EXPECT_EQ(p.texts[0].x, 64 - a);
    EXPECT_EQ(p.texts[1].x, 12 + 64 - a);
    EXPECT_EQ(p.fields.MinuteX, 12 + place.older(64 - a, 2) + 1);

    // A blank fixed text is no text but still shifts the digits.
    p = planCountdown(face(128, 16, false, "  "), t, m, place);
    ASSERT_EQ(p.texts.size(), 1u);
    // The two blanks move the digits by their 12 dots but are not counted in the centring, giving
    // 46 instead of the 40 above.
    EXPECT_EQ(p.texts[0].x, 12 + 64 - 30);
}

TEST_F(CountdownLayout, NoUnitDrawsOnlyTheFixedTextAndStoresNothing)
{
    const CountdownText t = buildCountdownText(values(0, {false, false, false, false}, true, false));
    for (bool two : {true, false}) {
        const CountdownPlan p = planCountdown(face(96, 32, two, "AB"), t, m, place);
        ASSERT_EQ(p.texts.size(), 1u);
        // With no field set, applying the result to a record would change nothing there.
        EXPECT_EQ(p.fields, LiveFields{});
    }
    const CountdownPlan n = planCountdownPn(face(96, 32, true, "AB"), t, 0, m, place);
    EXPECT_EQ(n.fields.DateDigitW, 8);   // the PN_ chain's digit cell always
    EXPECT_FALSE(n.fields.TimeY.has_value());
}

TEST_F(CountdownLayout, PnStepsPositionsByQWhileDrawingInCells)
{
    // s = 8 ("A" 6 rounded up), d = 12, Q = 6.
    const CountdownText t = buildCountdownText(values(0, kAll, true, true));
    const CountdownPlan p = planCountdownPn(face(160, 32, true, ""), t, 0, m, place);
    EXPECT_EQ(p.s, 8);
    EXPECT_EQ(p.d, 12);
    // Cell width: 10 blanks x 8 + the labels' 5 characters x 12 = 140.
    const int x = (80 - 140 / 2) / 4 * 4;
    EXPECT_EQ(p.digitX, x);
    ASSERT_FALSE(p.texts.empty());
    // The blanks are placed one cell at a time, so the four day cells take entries 0 to 3 and the
    // label comes fifth.
    EXPECT_EQ(p.texts[4].text, G("天"));
    EXPECT_EQ(p.texts[4].x, x + 4 * 8);
    const int y = p.digitY;
    // This chain's TimeY includes the origin on the screen, whereas planCountdown() stores the row
    // within the face.
    EXPECT_EQ(p.fields.TimeY, place.pnY0() + y);
    // Recorded positions step 6 dots per byte, 8 + 36 = 44 for the hours before the screen origin
    // is added, independent of the 8-dot cells used for drawing.
    EXPECT_EQ(p.fields.HourX, place.pn(x + 6 * 6, y) + 1);
    EXPECT_EQ(p.fields.SecondX, place.pn(x + 16 * 6, y) + 1);
    EXPECT_EQ(p.fields.DateDigitW, 8);
    EXPECT_EQ(p.fields.DateDigitH, 12);
    EXPECT_FALSE(p.fields.WeekDigitW.has_value());
}

TEST_F(CountdownLayout, PnOneLineAndBrowsing)
{
    const CountdownText t = buildCountdownText(values(0, {false, false, true, true}, false, true));   // cells 80
    const CountdownPlan p = planCountdownPn(face(128, 16, false, "AB"), t, 0, m, place);
    // Half of the 80 dots of cells plus half of the 12 dots of fixed text.
    const int c = 40 + 6;
    ASSERT_EQ(p.texts.size(), 2u);
    // Only the fixed text is aligned to 4: 64 - 46 = 18 becomes 16, while the digits start at 12 +
    // 18 = 30.
    EXPECT_EQ(p.texts[0].x, (64 - c) / 4 * 4);
    EXPECT_EQ(p.texts[1].x, 12 + 64 - c);   // digits in one piece
    EXPECT_EQ(p.fields.MinuteX, place.pn(12 + 64 - c, 2) + 1);

    const CountdownPlan b = planCountdownPn(face(128, 16, false, "AB"), t, 1, m, place);
    // When browsing, positions stay within the face: row 2 and column 31 are stored as they are,
    // with no screen origin or row factor.
    EXPECT_EQ(b.fields.TimeY, 2);
    EXPECT_EQ(b.fields.MinuteX, 12 + 64 - c + 1);
    EXPECT_EQ(b.fields.SecondX, 12 + 64 - c + 8 * 6 + 1);
}

} // namespace
