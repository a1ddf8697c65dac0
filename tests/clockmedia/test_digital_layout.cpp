// Layout and live-digit fields of the digital clock, both chains, with
// made-up measures (digit 6, Chinese character 12, cell 12).

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clockmedia/digital_layout.h"
#include "fake_metrics.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;
using clocktest::FakeMetrics;

// Checks where the digital clock's lines are placed and which live-digit fields go with them. A
// test fills a DigitalFace, often with showAll(), and hands it with the metrics and the place to
// planDigital() or planDigitalPn(), which return a ClockPlan of texts and fields. planDigital()
// places whole lines and leaves fields unset when nothing is shown. planDigitalPn() blanks the
// live digits, places date and time one character at a time, and writes the digit cells even with
// no line.
class DigitalLayout : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initstring(); }

    DigitalFace face(int w, int h, bool multi)
    {
        DigitalFace f;
        f.width = w;
        f.height = h;
        f.multiLine = multi;
        f.dateText = G("2009年08月28日");
        f.weekText = G("星期一");
        f.timeText = "12:00:00";
        f.Q = 6;
        return f;
    }
    void showAll(DigitalFace& f, int date = 1, int week = 1, int time = 2)
    {
        f.showDate = f.showWeek = f.showTime = true;
        f.dateFormat = date;
        f.weekFormat = week;
        f.timeFormat = time;
    }
    std::vector<int> tops(const ClockPlan& p)
    {
        std::vector<int> ys;
        for (const PlacedText& t : p.texts)
            ys.push_back(t.y);
        return ys;
    }

    FakeMetrics m;
    ScreenPlace place{.widthDots = 128, .k = 1, .areaX = 16, .areaY = 8};
};

TEST_F(DigitalLayout, MultiLineGapsAndTops)
{
    struct Case {
        int height;
        std::vector<bool> lines;   // fixed, date, weekday, time
        std::vector<int> tops;
    };
    // The gap is the free half-height divided by the number of lines + 1, cut towards zero and
    // then doubled. In the second row -2 / 4 is 0, so the lines touch. In the third -8 / 5 gives
    // -1 and a gap of -2: the first line starts above the area and the next at -2 + 12 - 2 = 8.
    const Case cases[] = {
        {16, {false, false, false, true}, {2}},            // S 6, ((8-6) div 2) x 2
        {32, {false, true, true, true}, {0, 12, 24}},      // (16-18) div 4 = 0
        {32, {true, true, true, true}, {-2, 8, 18, 28}},   // ((16-24) div 5) x 2 = -2
    };
    for (const Case& c : cases) {
        DigitalFace f = face(96, c.height, true);
        f.fixedText = c.lines[0] ? "AB" : "";
        f.showDate = c.lines[1];
        f.showWeek = c.lines[2];
        f.showTime = c.lines[3];
        EXPECT_EQ(tops(planDigital(f, m, place)), c.tops) << c.height;
    }
}

TEST_F(DigitalLayout, BlankFixedTextIsNoLine)
{
    for (bool multi : {true, false}) {
        DigitalFace f = face(96, 16, multi);
        // Three spaces must count as no text in both layouts; taken as a line, they would push the
        // time away from 48 - 24 = 24 when set side by side.
        f.fixedText = "   ";
        f.showTime = true;
        f.timeFormat = 2;
        const ClockPlan p = planDigital(f, m, place);
        ASSERT_EQ(p.texts.size(), 1u);
        EXPECT_EQ(p.texts[0].role, Role::Time);
        EXPECT_EQ(p.texts[0].x, 48 - 24);   // centred alone
    }
}

TEST_F(DigitalLayout, NothingShownWritesNoField)
{
    DigitalFace f = face(64, 32, true);
    f.dateFormat = 1;
    const ClockPlan p = planDigital(f, m, place);
    EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(p.fields, LiveFields{});
}

TEST_F(DigitalLayout, MultiLineFieldsOfEachLine)
{
    DigitalFace f = face(128, 48, true);
    showAll(f);
    const ClockPlan p = planDigital(f, m, place);
    // S = 18, gap = (24 - 18) div 4 x 2 = 2; tops 2, 16, 30.
    const int dateX0 = 64 - 84 / 2;
    const int weekX0 = 64 - 36 / 2;
    const int timeX0 = 64 - 48 / 2;
    const LiveFields& fl = p.fields;
    EXPECT_EQ(fl.DateY, 2);
    // The offsets count 6-dot digits, with a Chinese character as two: "2009年" is 6 units, so the
    // month starts at 22 + 36 = 58. The year field skips the "20" and points at the "09".
    EXPECT_EQ(fl.YearX, place.older(dateX0 + 2 * 6, 2));
    EXPECT_EQ(fl.MonthX, place.older(dateX0 + 6 * 6, 2));
    EXPECT_EQ(fl.DayX, place.older(dateX0 + 10 * 6, 2));
    EXPECT_EQ(fl.WeekY, 16);
    EXPECT_EQ(fl.WeekX, place.older(weekX0 + 4 * 6, 16));
    EXPECT_EQ(fl.WeekDigitW, 36);   // the weekday text itself
    EXPECT_EQ(fl.WeekDigitH, 12);
    EXPECT_EQ(fl.TimeY, 30);
    EXPECT_EQ(fl.HourX, place.older(timeX0, 30));
    EXPECT_EQ(fl.MinuteX, place.older(timeX0 + 18, 30));
    EXPECT_EQ(fl.SecondX, place.older(timeX0 + 36, 30));
    EXPECT_EQ(fl.DateDigitW, 8);    // 6 rounded up to a multiple of 4
    EXPECT_EQ(fl.DateDigitH, 12);
}

TEST_F(DigitalLayout, SingleLineAdvancesAndWeekdayCell)
{
    DigitalFace f = face(256, 16, false);
    f.fixedText = "AB";
    showAll(f);
    const ClockPlan p = planDigital(f, m, place);
    // S = 6 + 42 + 18 + 24 = 90; x starts at 128 - 90 = 38.
    ASSERT_EQ(p.texts.size(), 4u);
    EXPECT_EQ(p.texts[0].x, 38);
    EXPECT_EQ(p.texts[1].x, 38 + 12);              // after the fixed text
    // One extra dot follows the date and the weekday, but not the fixed text. S leaves these dots
    // out, so the row ends at 172 + 48 = 220 and not at 218.
    EXPECT_EQ(p.texts[2].x, 50 + 84 + 1);          // after the date, + 1
    EXPECT_EQ(p.texts[3].x, 135 + 36 + 1);         // after the weekday, + 1
    for (const PlacedText& t : p.texts)
        EXPECT_EQ(t.y, 8 - 6);
    EXPECT_EQ(p.fields.WeekDigitW, 8);             // the digit cell side by side
    EXPECT_EQ(p.fields.WeekDigitH, 12);
}

TEST_F(DigitalLayout, FieldsAFormatLacksAreZeroAndUnknownFormatsKeepThem)
{
    DigitalFace f = face(128, 16, true);
    f.showDate = true;
    f.dateText = "2009";
    f.dateFormat = 7;
    ClockPlan p = planDigital(f, m, place);
    const int x0 = 64 - 12;
    EXPECT_EQ(p.fields.YearX, place.older(x0 + 12, p.fields.DateY.value()));
    // This chain stores a plain 0 for a part that a known format lacks, where the PN_ chain stores
    // the converted x = 0 of the row. Format 0 below differs from both, as its X fields are not
    // written.
    EXPECT_EQ(p.fields.MonthX, 0);
    EXPECT_EQ(p.fields.DayX, 0);

    f.dateFormat = 0;   // outside the table: the three X fields stay as they are
    p = planDigital(f, m, place);
    EXPECT_TRUE(p.fields.DateY.has_value());
    EXPECT_FALSE(p.fields.YearX || p.fields.MonthX || p.fields.DayX);

    DigitalFace w = face(128, 16, true);
    w.showWeek = true;
    w.weekText = "Mon";
    w.weekFormat = 3;   // no weekday position
    p = planDigital(w, m, place);
    EXPECT_TRUE(p.fields.WeekY.has_value());
    EXPECT_FALSE(p.fields.WeekX.has_value());
}

// ---- the PN_ chain ----

TEST_F(DigitalLayout, PnCellsFollowTheSeries)
{
    const FakeMetrics real(6, 12);
    EXPECT_EQ(digitalCells({.cardSeries = 1}, 6, real).s, 6);
    EXPECT_EQ(digitalCells({.cardSeries = 1}, 6, real).d, 12);
    EXPECT_EQ(digitalCells({.cardSeries = 2}, 6, real).s, 8);    // "A" 6 rounded up
    EXPECT_EQ(digitalCells({.cardSeries = 2}, 6, real).d, 12);
}

TEST_F(DigitalLayout, PnBlankedDateKeepsTheCenturyBelowFamily2)
{
    struct Case {
        const char* text;
        int format;
        int family;
        const char* shown;
    };
    const Case cases[] = {
        {"2009年08月28日", 1, 0, "20  年  月  日"},
        {"2009-08", 4, 1, "20  -  "},
        {"08/28/2009", 5, 0, "  /  /20  "},
        {"2009", 7, 0, "20  "},
        {"09-08-28", 9, 0, "  -  -  "},
        {"2009年08月28日", 1, 2, "    年  月  日"},
    };
    // Digits turn into spaces one for one, so the text keeps its length and the cell positions
    // still fit. Below family 2 the "20" of a four-digit year survives, even at the end of the
    // date; the two-digit "09-08-28" has none to keep.
    for (const Case& c : cases)
        EXPECT_EQ(blankedDate(G(c.text), c.format, c.family), G(c.shown)) << c.text;
}

TEST_F(DigitalLayout, PnDateCellsAndPositionsSeries1)
{
    DigitalFace f = face(128, 16, true);
    f.showDate = true;
    f.dateFormat = 1;
    const ClockPlan p = planDigitalPn(f, {.cardSeries = 1, .cardFamily = 1}, m, place);
    // s = 6, d = 12: cell width 8 x 6 + 3 x 12 = 84; start (64 - 42) div 4 x 4 = 20.
    const int start = 20;
    std::string drawn;
    // The date arrives one character per text, so the pieces are joined to check the whole; index
    // 4 is the "年" after "20" and two blanks.
    for (const PlacedText& t : p.texts) {
        ASSERT_EQ(t.role, Role::Date);
        drawn += t.text;
    }
    EXPECT_EQ(drawn, G("20  年  月  日"));
    EXPECT_EQ(p.texts.front().x, start);
    EXPECT_EQ(p.texts[4].x, start + 4 * 6);         // "年" after four cells
    EXPECT_EQ(p.texts[4].text, G("年"));
    const int y = p.texts.front().y;
    EXPECT_EQ(p.fields.DateY, place.pnY0() + y);
    EXPECT_EQ(p.fields.YearX, place.pn(start + 12, y));
    EXPECT_EQ(p.fields.MonthX, place.pn(start + 36, y));
    EXPECT_EQ(p.fields.DayX, place.pn(start + 60, y));
}

TEST_F(DigitalLayout, PnMeasuredCellsSeries2)
{
    DigitalFace f = face(128, 16, true);
    f.showDate = true;
    f.dateText = G("09年08月28日");
    f.dateFormat = 8;
    const ClockPlan p = planDigitalPn(f, {.cardSeries = 2, .cardFamily = 2}, m, place);
    // s = 8, d = 12: cell width 6 x 8 + 3 x 12 = 84, start 20.
    const int y = p.texts.front().y;
    // Format 8 has a two-digit year, so the year field is the first cell and not two cells in. The
    // month follows 2 x 8 + 12 = 28 dots later and the day another 28.
    EXPECT_EQ(p.fields.YearX, place.pn(20, y));
    EXPECT_EQ(p.fields.MonthX, place.pn(20 + 28, y));
    EXPECT_EQ(p.fields.DayX, place.pn(20 + 56, y));
}

TEST_F(DigitalLayout, PnMultiLineGaps)
{
    DigitalFace f = face(96, 32, true);
    showAll(f);
    f.showDate = true;
    // This chain divides the full free height and does not double the result: -4 / 4 = -1, then -1
    // + 12 - 1 = 10, then 21. planDigital() puts three such lines in the same height at 0, 12 and
    // 24.
    EXPECT_EQ(planDigitalPn(f, {}, m, place).fields.DateY, place.pnY0() - 1);   // (32-36) div 4
    EXPECT_EQ(planDigitalPn(f, {}, m, place).fields.WeekY, place.pnY0() + 10);
    EXPECT_EQ(planDigitalPn(f, {}, m, place).fields.TimeY, place.pnY0() + 21);

    DigitalFace one = face(96, 16, true);
    one.showTime = true;
    one.timeFormat = 2;
    EXPECT_EQ(planDigitalPn(one, {}, m, place).fields.TimeY, place.pnY0() + 2);   // 8 - 6
}

TEST_F(DigitalLayout, PnTimeColonsSitOneDotHigher)
{
    DigitalFace f = face(96, 16, true);
    f.showTime = true;
    f.timeText = "12:00";
    f.timeFormat = 4;
    const ClockPlan p = planDigitalPn(f, {}, m, place);
    ASSERT_EQ(p.texts.size(), 5u);
    const int y = p.texts[0].y;
    EXPECT_EQ(p.texts[0].text, " ");
    EXPECT_EQ(p.texts[2].text, ":");
    EXPECT_EQ(p.texts[2].y, y - 1);
    EXPECT_EQ(p.texts[3].y, y);
    EXPECT_EQ(p.fields.SecondX, place.pn(0, y));   // lacking: the row's x = 0
    // Three cells come before the minute, two blanks and a colon, and 3 x 6 = 18. With default
    // options the cells keep 6 dots, although DateDigitW is rounded up to 8.
    EXPECT_EQ(p.fields.MinuteX, place.pn(p.texts[0].x + 18, y));
}

TEST_F(DigitalLayout, PnFixedTextKeepsItsDigitsInBothLayouts)
{
    for (bool multi : {true, false}) {
        DigitalFace f = face(128, 32, multi);
        f.fixedText = "No.7";
        f.showTime = true;
        f.timeFormat = 2;
        const ClockPlan p = planDigitalPn(f, {}, m, place);
        ASSERT_FALSE(p.texts.empty());
        EXPECT_EQ(p.texts[0].role, Role::Fixed);
        // Blanking applies to the live lines; the 7 in the fixed text is not a clock digit and
        // must stay.
        EXPECT_EQ(p.texts[0].text, "No.7") << multi;
    }
}

TEST_F(DigitalLayout, PnDigitCellsAreWrittenEvenWithNothingShown)
{
    DigitalFace f = face(64, 16, false);
    const ClockPlan p = planDigitalPn(f, {}, m, place);
    EXPECT_TRUE(p.texts.empty());
    EXPECT_EQ(p.fields.DateDigitW, 8);
    EXPECT_EQ(p.fields.DateDigitH, 12);
    // The width is that of the whole weekday text even in this single-line layout, where
    // planDigital() stores the 8-dot digit cell.
    EXPECT_EQ(p.fields.WeekDigitW, 36);   // "星期一"
    EXPECT_EQ(p.fields.WeekDigitH, 12);
    EXPECT_FALSE(p.fields.YearX || p.fields.TimeY);
}

TEST_F(DigitalLayout, PnBrowsingStoresPictureRelativeFirstFields)
{
    ScreenPlace bordered = place;
    bordered.areaBorder = 4;
    for (bool multi : {true, false}) {
        DigitalFace f = face(160, 48, multi);
        showAll(f);
        const ClockPlan live = planDigitalPn(f, {}, m, bordered);
        const ClockPlan p = planDigitalPn(f, {.browseMode = 1}, m, bordered);
        EXPECT_TRUE(p.texts.empty()) << "no live text drawn while browsing";
        const int inset = multi ? 4 : 0;
        // The live value includes place.pnY0(), while the browsing value is the bare line top, so
        // the two differ by exactly that amount.
        EXPECT_EQ(p.fields.DateY, live.fields.DateY.value() - bordered.pnY0());
        EXPECT_FALSE(p.fields.MonthX || p.fields.DayX || p.fields.MinuteX || p.fields.SecondX);
        // The first X fields: the line starts, plus the border when stacked.
        ASSERT_TRUE(p.fields.YearX && p.fields.WeekX && p.fields.HourX);
        const ClockPlan drawn = planDigitalPn(f, {}, m, bordered);
        std::optional<int> dateStart, weekStart, timeStart;
        // Date and time come one character at a time, so their first piece gives the line start.
        // The weekday keeps the last piece found, which is the line start as long as that text is
        // drawn whole.
        for (const PlacedText& t : drawn.texts) {
            if (t.role == Role::Date && !dateStart)
                dateStart = t.x;
            if (t.role == Role::Week)
                weekStart = t.x;
            if (t.role == Role::Time && !timeStart)
                timeStart = t.x;
        }
        ASSERT_TRUE(dateStart && weekStart && timeStart);
        EXPECT_EQ(*p.fields.YearX, *dateStart + inset);
        EXPECT_EQ(*p.fields.WeekX, *weekStart + inset);
        EXPECT_EQ(*p.fields.HourX, *timeStart + inset);
    }
}

} // namespace
