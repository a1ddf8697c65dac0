// A clock area rendered from its record alone: the picture size the panel's
// spin edits and the area border leave, the countdown target as the panel's
// pickers read and normalise it, and what the render stores in the record
// before and after the drawing. (The window test compares all of it with
// the window's own road.)

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "gui_app.h"

#include <string>

#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_formats.h"
#include "clockmedia/clock_inputs.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace {

using namespace qm::clockarea;

using qm::test::ensureGuiApp;

constexpr qm::CivilDateTime kNow{{2024, 5, 6}, 3, 0, 15};

class ClockInputs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureGuiApp();
        initstring();
    }

    void SetUp() override
    {
        locale_.now = [] { return kNow; };
        j_ = std::make_unique<TjiemuProp>();
        j().AreaX[1] = 16;
        j().AreaY[1] = 8;
        j().AreaWidth[1] = 64;
        j().AreaHeight[1] = 32;
        j().AreaFontName[1] = SThinWord;
        j().AreaDateFont[1] = SThinWord;
        j().AreaTargetDate[1] = "2031-6-15";
        j().AreaTargetTime[1] = "8:09:10";
        screen_.WidthDots = 256;
        screen_.ColorTypeText = STwoColor;
    }

    TjiemuProp& j() { return *j_; }

    ClockAreaRender render(int kind, bool pnChain)
    {
        const RenderEnv env = renderEnvFor(screen_, j(), 1, pnChain ? 1 : 0, 0, 9, 0, kNow, locale_);
        return renderClockAreaFromRecord(screen_, j(), 1, kind, pnChain ? RenderChain::Pn : RenderChain::Editor, env,
                                         names_, locale_);
    }

    qm::LocaleFormats locale_;
    TxianshipingProp screen_;
    WeekdayNames names_;
    std::unique_ptr<TjiemuProp> j_;
};

TEST_F(ClockInputs, PictureSizeIsTheSpinEditsClampLessTheSeries1Inset)
{
    struct Case {
        int width, height, border;
        bool pnChain;
        PictureSize size;
    } const cases[] = {
        {8, 32, 0, false, {16, 32}},      // narrower than the width edit allows
        {64, 600, 0, false, {64, 512}},   // higher than the height edit allows
        {5000, 4, 0, true, {4096, 8}},
        {64, 32, 1, true, {64, 32}},      // a border of 1 keeps the whole area
        {64, 32, 4, true, {56, 24}},
        {64, 32, 4, false, {64, 32}},     // the older series' chain never insets
        {64, 32, 20, true, {24, 1}},      // at least one dot
    };
    for (const Case& c : cases) {
        j().AreaWidth[1] = c.width;
        j().AreaHeight[1] = c.height;
        j().AreaBorderHeight[1] = c.border;
        EXPECT_EQ(pictureSizeFromRecord(j(), 1, c.pnChain ? RenderChain::Pn : RenderChain::Editor), c.size) << c.width << "x" << c.height << " " << c.border;
    }
}

TEST_F(ClockInputs, CountdownTargetTakesTheLocalSeparatorAndThePickersRange)
{
    struct Case {
        const char* pattern;
        char separator;
        std::string stored;
        std::string localised;
        qm::CivilDate date;
    } const cases[] = {
        {"yyyy-M-d", '-', "2010.12.30", "2010-12-30", {2010, 12, 30}},
        {"yyyy-M-d", '-', "2010/12/30", "2010-12-30", {2010, 12, 30}},
        {"yyyy-M-d", '-', "2010-12/30", "2010-12-30", {2010, 12, 30}},   // the last separator found is rewritten
        {"yyyy-M-d", '-', "2010.12-30", "2010-12-30", {2010, 12, 30}},
        {"d.M.yyyy", '.', "30-12-2010", "30.12.2010", {2010, 12, 30}},
        {"yyyy/M/d", '/', "2010-12.30", "2010-12/30", {2010, 12, 30}},   // only one kind is rewritten
        {"yyyy-M-d", '-', "99-1-2", "99-1-2", {1999, 1, 2}},
        {"yyyy-M-d", '-', "1700-1-1", "1700-1-1", {1752, 9, 14}},       // before the pickers' first day
    };
    for (const Case& c : cases) {
        locale_.shortDateFormat = c.pattern;
        locale_.dateSeparator = c.separator;
        j().AreaTargetDate[1] = c.stored;
        EXPECT_EQ(dateInLocalSeparator(c.stored, locale_), c.localised) << c.stored;
        EXPECT_EQ(countdownTargetOf(j(), 1, locale_), (CountdownTarget{c.date, {8, 9, 10}})) << c.stored;
    }
}

TEST_F(ClockInputs, StoringATargetFillsItsReusedFields)
{
    j().AreaTargetDate[1] = "2031/06/15";
    j().AreaTargetTime[1] = "8:9";
    normaliseCountdownTarget(j(), 1, locale_);
    EXPECT_EQ(j().AreaTargetDate[1], "2031-6-15");
    EXPECT_EQ(j().AreaTargetTime[1], "8:09:00");
    EXPECT_EQ(j().AreaTargetYear[1], 31);
    EXPECT_EQ(j().AreaTargetMonth[1], 6);
    EXPECT_EQ(j().AreaDateFormat[1], 15);   // day
    EXPECT_EQ(j().AreaYearX[1], 8);         // hour
    EXPECT_EQ(j().AreaDateY[1], 9);         // minute
    EXPECT_EQ(j().AreaMonthX[1], 0);        // second

    storeCountdownTarget(j(), 1, {1999, 12, 31}, {23, 59, 58}, locale_);
    EXPECT_EQ(j().AreaTargetDate[1], "1999-12-31");
    EXPECT_EQ(j().AreaTargetTime[1], "23:59:58");
    EXPECT_EQ(j().AreaTargetYear[1], 99);
    EXPECT_EQ(j().AreaMonthX[1], 58);
}

TEST_F(ClockInputs, CountdownStoresItsTargetOnlyOnTheOlderSeriesChain)
{
    for (const bool pnChain : {false, true}) {
        SetUp();
        j().AreaTargetDate[1] = "2031.6.15";
        j().AreaTargetTime[1] = "8:09:10";
        j().AreaDateFormat[1] = -1;
        j().AreaBorderHeight[1] = 2;
        const ClockAreaRender r = render(3, pnChain);
        ASSERT_TRUE(r.rendered);
        EXPECT_EQ(j().AreaTargetDate[1], "2031-6-15") << pnChain;   // the separator on both chains
        EXPECT_EQ(j().AreaTargetMonth[1], pnChain ? 0 : 6);
        EXPECT_EQ(j().AreaDateFormat[1], pnChain ? -1 : 15);
        EXPECT_EQ(j().AreaPages[1], 1);
        EXPECT_EQ(j().AreaStripLength[1], 28);
        EXPECT_EQ(r.saved.width(), pnChain ? 60 : 64);
    }
}

TEST_F(ClockInputs, ATargetThatCannotBeReadStopsAfterTheSeparator)
{
    j().AreaTargetDate[1] = "2010.13.45";
    j().AreaPages[1] = 7;
    EXPECT_THROW(render(3, false), qm::ConvertError);
    EXPECT_EQ(j().AreaTargetDate[1], "2010-13-45");
    EXPECT_EQ(j().AreaPages[1], 7);

    j().AreaTargetDate[1] = "2010-12-30";
    j().AreaTargetTime[1] = "25:00";
    EXPECT_THROW(render(3, true), qm::ConvertError);
    EXPECT_EQ(j().AreaPages[1], 7);
}

TEST_F(ClockInputs, DigitalClockKeepsItsSizeAndStripLength)
{
    j().AreaFontSize[1] = 2;
    j().AreaKeepSize[1] = 0;
    j().AreaTimeFormat[1] = 2;
    j().AreaBorderHeight[1] = 1;
    const ClockAreaRender r = render(2, false);
    EXPECT_EQ(j().AreaKeepSize[1], 2);
    EXPECT_EQ(j().AreaPages[1], 1);
    EXPECT_EQ(j().AreaStripLength[1], 30);
    ASSERT_TRUE(r.fields.TimeY.has_value());
    EXPECT_EQ(j().AreaTimeY[1], *r.fields.TimeY);
    EXPECT_EQ(r.browseCopy, r.saved);
}

TEST_F(ClockInputs, DialStoresTheHandSettingsItsPanelHolds)
{
    j().AreaClearMode[1] = 12;             // hour hand wider than its edit allows
    j().AreaClearSpeed[1] = -2;
    j().AreaSecondHandWidth[1] = 1;
    j().AreaStripLength[1] = 110;          // a custom hour-hand colour stays
    j().AreaMinuteHandColor[1] = 160;      // no such palette entry: red
    j().AreaSecondHandColor[1] = 81;
    j().AreaHalfWidth[1] = 3;              // no such sign
    j().AreaOffsetHours[1] = 30;
    j().AreaOffsetMinutes[1] = -5;
    const ClockAreaRender r = render(1, false);
    EXPECT_EQ(j().AreaClearMode[1], 8);
    EXPECT_EQ(j().AreaClearSpeed[1], 0);
    EXPECT_EQ(j().AreaStripLength[1], 110);
    EXPECT_EQ(j().AreaMinuteHandColor[1], kCodeRed);
    EXPECT_EQ(j().AreaSecondHandColor[1], 81);
    EXPECT_EQ(j().AreaHalfWidth[1], 0);
    EXPECT_EQ(j().AreaOffsetHours[1], 23);
    EXPECT_EQ(j().AreaOffsetMinutes[1], 0);
    ASSERT_TRUE(r.fields.HandX.has_value());
    EXPECT_EQ(j().AreaHandX[1], *r.fields.HandX);
    EXPECT_NE(r.browseCopy, r.saved);   // the preview copy shows the hands

    const DialInput in = dialInputFromRecord(j(), 1, {64, 32});
    EXPECT_EQ(in.hourHandColor, PaletteColors[3]);
    EXPECT_EQ(in.minuteHandColor, clRed);
}

TEST_F(ClockInputs, AHiddenWeekdayIsStillMeasuredAsAFreshWindowListsIt)
{
    // Weekday not shown: the PN_ chain still measures the weekday sample and
    // draws the weekday names of the list's choice, a fresh window's.
    j().AreaWeekFormat[1] = 0;
    const DigitalInput in = digitalInputFromRecord(j(), 1, {64, 32});
    EXPECT_FALSE(in.showWeek);
    EXPECT_EQ(in.weekIndex, kFreshWeekIndex);
    EXPECT_EQ(in.weekText, weekFormatItems()[kFreshWeekIndex]);
    names_.fill("x");
    render(2, true);
    EXPECT_EQ(names_[0], G("星期一"));
    EXPECT_TRUE(j().AreaWeekDigitW[1] > 0);
}

TEST_F(ClockInputs, EditTextsComeBackAsTheEditHoldsThem)
{
    EXPECT_EQ(editText(G("距离元旦")), G("距离元旦"));
    EXPECT_EQ(editText("a\r\nb"), "a\r\nb");
    EXPECT_EQ(editText(std::string("\x81", 1)), "?");   // a lone lead byte is no character
    EXPECT_EQ(editText(std::string(40000, 'x')).size(), static_cast<std::size_t>(kEditMaxLength));
}

} // namespace
