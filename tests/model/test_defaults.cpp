// Defaults of screens, programs and areas, the choice of area initialiser by
// type word, the start-up case with an empty vocabulary, and the countdown
// picker's date one year ahead.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace {

// One instance is shared by the whole test program, so a changed format, separator or clock
// outlives a test unless it is reset.
qm::LocaleFormats& locale() { return qm::LocaleFormats::instance(); }

void setNow(qm::CivilDate date, int hour = 9, int minute = 5, int second = 0)
{
    // The lambda is called long after setNow has returned, so it captures the values by copy. Time
    // then stands still until the next setNow.
    locale().now = [=] { return qm::CivilDateTime{date, hour, minute, second}; };
}

class Defaults : public ::testing::Test {
protected:
    // Tests start with an empty vocabulary; those that expect words call fillVocabulary first. The
    // drive is saved before it is replaced, and the clock is pinned after the locale reset so the
    // reset cannot undo it.
    void SetUp() override
    {
        resetGlobals();
        clearVocabulary();
        savedAppDrive_ = AppDrive;
        AppDrive = "/srv/led";
        locale().resetToDefaults();
        setNow({2024, 3, 15});
    }
    // Locale and drive are global, so they are put back for whatever test runs next in the same
    // process.
    void TearDown() override
    {
        locale().resetToDefaults();
        AppDrive = savedAppDrive_;
    }
    // The words come from two places, the effect names and the other strings; a test comparing
    // with G() texts needs them filled before it runs an initialiser, because the words are copied
    // at that moment.
    void fillVocabulary()
    {
        setEffectNames();
        initstring();
    }
    TxianshipingProp& screen(int s) { return ScreenProps.at(static_cast<std::size_t>(s - 1)); }

private:
    std::string savedAppDrive_;
};

TEST_F(Defaults, ScreenInitialiserWritesEveryScreenDefault)
{
    fillVocabulary();
    resizeScreens(2);
    SettingsPassword = "4321";
    UserName = G("张三");
    // Taken after resizeScreens, which may move the records. The values below all differ from the
    // defaults, so the test can tell fields that are reset (ScanFile, VoiceEnabled) from fields
    // that are left alone (ColorType, StorageMedium, HwReserved8).
    TxianshipingProp& x = screen(2);
    x.ColorType = 7;
    x.StorageMedium = 2;
    x.HwReserved8 = 5;
    x.ScanFile = "scan.txt";
    x.VoiceEnabled = 1;
    // Not 1, to show that initialising a screen also writes this global.
    CardSeries = 2;

    chushihuaxianshiping(2);

    struct Field {
        const char* name;
        std::int32_t actual, expected;
    };
    // Some rows pack several fields into one number. 181201 is 18 * 10000 + 12 * 100 + 1, 700 and
    // 1900 are the times 7:00 and 19:00, the power times are joined by OR so that 0 means all four
    // are 0, and the gamma row checks only the sum of the three.
    const Field numbers[] = {
        {"HwReserved1", x.HwReserved1, 252},
        {"HwReserved17", x.HwReserved17, 8086},
        {"HwReserved18", x.HwReserved18, 4096},
        {"CardAddress", x.CardAddress, 0},
        {"BaudRate", x.BaudRate, 19200},
        {"RefreshRate", x.RefreshRate, 11},
        {"LumaThreshold", x.LumaThreshold, 10},
        {"DataPolarity", x.DataPolarity, 1},
        {"OePolarity", x.OePolarity, 1},
        {"HeightDots", x.HeightDots, 32},
        {"WidthDots", x.WidthDots, 128},
        {"HeightIndex", x.HeightIndex, 1},
        {"WidthIndex", x.WidthIndex, 3},
        {"HwReserved16[3]", x.HwReserved16[3], 1},
        {"ProgramCount", x.ProgramCount, 1},
        {"ReadBack12", x.ReadBack12[1] * 10000 + x.ReadBack12[2] * 100 + x.ReadBack12[3], 181201},
        {"DayStart", x.DayStartHour * 100 + x.DayStartMinute, 700},
        {"NightStart", x.NightStartHour * 100 + x.NightStartMinute, 1900},
        {"DayBrightness", x.DayBrightness, 200},
        {"NightBrightness", x.NightBrightness, 200},
        {"PowerOn/Off", x.PowerOnHour | x.PowerOnMinute | x.PowerOffHour | x.PowerOffMinute, 0},
        {"PlayOrder[1]", x.PlayOrder[1], 1},
        {"ProgramFlags[1]", x.ProgramFlags[1], 3},
        {"CardFamily", x.CardFamily, 1},
        {"ModuleType", x.ModuleType, 1},
        {"HwReserved4", x.HwReserved4, 1},
        {"HwReserved6", x.HwReserved6, 1},
        {"MinOe", x.MinOe, 1},
        {"HwTable[1]", x.HwTable[1], 11},
        {"HwTable[7]", x.HwTable[7], 2},
        {"HwTable[10]", x.HwTable[10], 16},
        {"HwTable[12]", x.HwTable[12], 0},
        {"Gamma", x.GammaRed + x.GammaGreen + x.GammaBlue, 3},
        {"HwReserved9", x.HwReserved9, 1},
        {"HwReserved11", x.HwReserved11, 4},
        {"HwReserved13", x.HwReserved13, 20},
        {"ReadBack11", x.ReadBack11, 1},
        {"VoiceEnabled", x.VoiceEnabled, 0},
        // Left as they were.
        {"ColorType", x.ColorType, 7},
        {"StorageMedium", x.StorageMedium, 2},
        {"HwReserved8", x.HwReserved8, 5},
        // Globals.
        {"CardSeries", CardSeries, 1},
        {"CurProgramNo", CurProgramNo, 1},
    };
    // EXPECT rather than ASSERT, so one run lists every wrong field by name.
    for (const Field& f : numbers)
        EXPECT_EQ(f.actual, f.expected) << f.name;

    using Quad = std::array<std::int32_t, 4>;
    EXPECT_EQ(x.IpAddr.v, (Quad{192, 168, 1, 200}));
    EXPECT_EQ(x.Gateway.v, (Quad{192, 168, 1, 1}));
    EXPECT_EQ(x.SubnetMask.v, (Quad{255, 255, 255, 0}));
    EXPECT_EQ(x.ScreenName, G("2-显示屏"));
    EXPECT_EQ(x.CommMode, G("串口"));
    EXPECT_EQ(x.ColorTypeText, G("单色"));
    EXPECT_EQ(x.ComPort, "COM1");
    EXPECT_EQ(x.UsbImportCode, "0000");
    // Password and user name are taken from the globals set above, not from fixed defaults.
    EXPECT_EQ(x.Password, "4321");
    EXPECT_EQ(x.UserNameText, G("张三"));
    EXPECT_EQ(x.ScanFile, "");
    // Only checked for being filled; its wording is not fixed by this test.
    EXPECT_FALSE(x.Description.empty());
    // Initialising a screen also sets up its first program, which carries a copy of the screen
    // name.
    EXPECT_EQ(x.Programs[1].ScreenName, x.ScreenName);
    EXPECT_EQ(x.Programs[1].ProgramName, G("节目1"));
}

TEST_F(Defaults, ProgramInitialiserUsesTodayAndLeavesTheAreasAlone)
{
    fillVocabulary();
    TjiemuProp& j = screen(1).Programs[3];
    // Old contents, to see what the program initialiser overwrites: the count and the date triples
    // change, while the area type must survive.
    j.AreaType[1] = G("图片");
    j.AreaCount = 2;
    j.StartYMD.v = {1999, 9, 9};
    // A day other than the one from SetUp, with a one-digit day, so the texts below show both that
    // the clock is read and that "2025-11-2" gets no leading zero.
    setNow({2025, 11, 2});

    chushihuajiemu(1, 3);

    EXPECT_EQ(j.ProgramNo, 3);
    EXPECT_EQ(j.Reserved1, 2);
    EXPECT_EQ(j.ProgramName, G("节目3"));
    EXPECT_EQ(j.DisplayName, G("节目3"));
    EXPECT_EQ(j.StartDate, "2025-11-2");
    EXPECT_EQ(j.EndDate, "2025-11-2");
    EXPECT_EQ(j.StartYMD.v, (std::array<std::int32_t, 3>{2025, 11, 2}));
    EXPECT_EQ(j.EndYMD.v, (std::array<std::int32_t, 3>{2025, 11, 2}));
    EXPECT_EQ(j.PeriodCount, 1);
    EXPECT_EQ(j.Weekdays.v, (std::array<std::int32_t, 7>{1, 1, 1, 1, 1, 1, 1}));
    // The five periods join without gaps: each end is the next start, and the last stops at
    // 23:59:59. All five are filled although PeriodCount is 1.
    EXPECT_EQ(j.PeriodStart.v, (std::array<std::string, 5>{"00:00:00", "05:00:00", "08:00:00", "17:00:00", "21:00:00"}));
    EXPECT_EQ(j.PeriodEnd.v, (std::array<std::string, 5>{"05:00:00", "08:00:00", "17:00:00", "21:00:00", "23:59:59"}));
    EXPECT_EQ(j.PeriodVolume.v, (std::array<std::int32_t, 5>{10, 10, 10, 10, 10}));
    EXPECT_EQ(j.Reserved2, 1);
    EXPECT_EQ(j.BorderName, G("无边框-0"));
    EXPECT_EQ(j.BorderAction, G("顺时针转动"));
    EXPECT_EQ(j.BorderSpeed, G("中速炫动"));
    EXPECT_EQ(j.BorderColor, G("红色边框"));
    // The path is built from AppDrive, here "/srv/led". Background and sound start with the same
    // file name.
    EXPECT_EQ(j.BackgroundFile, "/srv/led/321123.bmp");
    EXPECT_EQ(j.SoundFile, "/srv/led/321123.bmp");
    EXPECT_EQ(j.BackgroundStyle, "0");
    EXPECT_EQ(j.BackgroundMode, G("固定显示"));
    EXPECT_EQ(j.BackgroundSpeed, G("中速炫动"));
    EXPECT_EQ(j.BackgroundColor, G("红色"));
    // The count goes back to 0 but the area slots are not cleared, so stale area data can remain
    // above the count. Code must go by the count, not by a filled slot.
    EXPECT_EQ(j.AreaCount, 0);
    EXPECT_EQ(j.AreaType[1], G("图片"));
}

TEST_F(Defaults, DatesFollowTheLocaleAndAnUnreadableDateGivesZeros)
{
    fillVocabulary();
    struct Case {
        const char* format;
        char separator;
        std::string text;
        std::array<std::int32_t, 3> ymd;
    };
    // The date is written as text in the locale's pattern and the triple is read back from that
    // text. With "yyyyMMdd" there is no separator to split at, so the text is right while the
    // triple stays zero.
    const Case cases[] = {
        {"yyyy-M-d", '-', "2024-2-29", {2024, 2, 29}},
        {"yyyy/MM/dd", '/', "2024/02/29", {2024, 2, 29}},
        {"dd.MM.yyyy", '.', "29.02.2024", {2024, 2, 29}},
        // A pattern the reader cannot read back: the triple stays 0, nothing throws.
        {"yyyyMMdd", '-', "20240229", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Pattern and separator are separate settings and have to be changed together, or the text
        // would not match the case.
        locale().shortDateFormat = c.format;
        locale().dateSeparator = c.separator;
        setNow({2024, 2, 29});
        ASSERT_NO_THROW(chushihuajiemu(1, 1));
        const TjiemuProp& j = screen(1).Programs[1];
        EXPECT_EQ(j.StartDate, c.text);
        EXPECT_EQ(j.StartYMD.v, c.ymd);
        EXPECT_EQ(j.EndYMD.v, c.ymd);
    }
}

TEST_F(Defaults, StartUpScreenBeforeTheVocabularyHasEmptyWords)
{
    // Starts at 0 so that the 1 expected below must have been written by the calls.
    CardSeries = 0;
    chushihuaxianshiping(1);
    xitongchushihuaxianshiping(1);
    chushihuafenqu(1, 1, 1);

    const TxianshipingProp& x = screen(1);
    const TjiemuProp& j = x.Programs[1];
    // Names are joined from a number and a word. With a vocabulary screen 2 is "2-显示屏"; with empty
    // words only the number is left, so the dash belongs to the word.
    EXPECT_EQ(x.ScreenName, "1");
    EXPECT_EQ(j.ProgramName, "1");
    EXPECT_EQ(j.ScreenName, "1");
    for (const std::string* word : {&x.CommMode, &x.ColorTypeText, &j.BorderName, &j.BorderAction, &j.BorderSpeed,
                                    &j.BorderColor, &j.BackgroundMode, &j.BackgroundSpeed, &j.BackgroundColor,
                                    &j.AreaType[1], &j.AreaFontName[1], &j.AreaBorderName[1]})
        EXPECT_EQ(*word, "");
    EXPECT_EQ(j.AreaName[1], "1");
    // Texts that are not vocabulary words are there all the same.
    EXPECT_EQ(j.AreaDateFont[1], G("宋体"));
    EXPECT_EQ(x.ComPort, "COM1");
    EXPECT_EQ(CardSeries, 1);
    EXPECT_EQ(CurProgramNo, 1);
}

// Which initialiser wrote an area, recognised by the fields they differ in.
struct ExpectedAreaSetUp {
    // The fields in which the five area initialisers differ. A new field has to be added here, in
    // areaSetUpOf and in operator==; left out of the comparison, it would go unchecked without any
    // failure.
    std::int32_t effect, speed, stay, keepSize, timeFormat;
    std::string fontName, dateFont, targetDate, targetTime, dayLabel;
};

ExpectedAreaSetUp areaSetUpOf(const TjiemuProp& j, int a)
{
    // The values are matched to the members by position, so their order must follow the
    // declaration: five numbers, then five strings. Two swapped entries of the same type would
    // still compile.
    return {j.AreaEffect[a],     j.AreaSpeed[a],      j.AreaStay[a],      j.AreaKeepSize[a], j.AreaTimeFormat[a],
            j.AreaFontName[a],   j.AreaDateFont[a],   j.AreaTargetDate[a], j.AreaTargetTime[a], j.AreaDayLabel[a]};
}

bool operator==(const ExpectedAreaSetUp& l, const ExpectedAreaSetUp& r)
{
    return l.effect == r.effect && l.speed == r.speed && l.stay == r.stay && l.keepSize == r.keepSize &&
           l.timeFormat == r.timeFormat && l.fontName == r.fontName && l.dateFont == r.dateFont &&
           l.targetDate == r.targetDate && l.targetTime == r.targetTime && l.dayLabel == r.dayLabel;
}

TEST_F(Defaults, AreaInitialisersShareTheCommonDefaultsAndDifferAsTabled)
{
    fillVocabulary();
    setNow({2024, 3, 15}, 9, 5, 0);
    // "untouched" is put into the label fields before each call, so finding it again proves the
    // initialiser did not write them.
    const std::string song = G("宋体"), thin = G("细字体"), keep = "untouched";
    struct Case {
        const char* name;
        std::function<void(int, int, int)> init;
        ExpectedAreaSetUp expected;
        std::string hourLabel;
    };
    // Only the countdown fills the labels and takes its target from the clock: 2024-3-15 at
    // 9:05:00, the hour without a leading zero. For chushihuadonghua the target time field holds a
    // word instead of a time.
    const Case cases[] = {
        {"chushihuafenqu", chushihuafenqu, {0, 2, 1, 0, 2, song, song, "2010-12-30", "12:30:59", keep}, keep},
        {"chushihuadonghua", chushihuadonghua, {1, 5, 0, 0, 0, song, song, "2010-12-30", G("左画卷"), keep}, keep},
        {"chushihuashuzishizhong", chushihuashuzishizhong, {1, 2, 0, 1, 2, thin, thin, "2010-12-30", "12:30:59", keep}, keep},
        {"chushihuamonishizhong", chushihuamonishizhong, {1, 2, 0, 1, 0, thin, thin, "2010-12-30", "12:30:59", keep}, keep},
        {"chushihuadaojishi", chushihuadaojishi, {1, 2, 0, 1, 0, thin, thin, "2024-3-15", "9:05:00", G("天")}, G("小时")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TjiemuProp& j = screen(1).Programs[2];
        j.AreaDayLabel[5] = keep;
        j.AreaHourLabel[5] = keep;
        // Unlike the labels, the text and the reserved value must be cleared by all five
        // initialisers, so they start with something to clear.
        j.AreaText[5] = "old text";
        j.AreaReserved3[2][5] = 9;
        c.init(1, 2, 5);

        EXPECT_TRUE(areaSetUpOf(j, 5) == c.expected);
        // Already part of the comparison above, but this check prints both texts when they differ.
        EXPECT_EQ(j.AreaTargetTime[5], c.expected.targetTime);
        EXPECT_EQ(j.AreaHourLabel[5], c.hourLabel);

        // Pairs of actual and expected value that hold for all five initialisers. Slot 5 of
        // program 2 is used, so a mix-up of area and program number shows in AreaNo.
        const std::pair<std::int32_t, std::int32_t> common[] = {
            {j.AreaNo[5], 5},          {j.AreaPages[5], 0},         {j.AreaX[5], 0},
            {j.AreaWidth[5], 32},      {j.AreaHeight[5], 16},       {j.AreaClearMode[5], 2},
            {j.AreaClearSpeed[5], 2},  {j.AreaStripLength[5], 79},  {j.AreaFontSize[5], 1},
            {j.AreaColor[5], 79},      {j.AreaAlign[5], 1},         {j.AreaBold[5], 0},
            {j.AreaWeekX[5], 1},       {j.AreaWeekY[5], 1},         {j.AreaMultiLine[5], 1},
            {j.AreaMark369Size[5], 1}, {j.AreaHourMarkShape[5], 1}, {j.AreaMinuteMarkSize[5], 0},
            {j.AreaSecondHandWidth[5], 1}, {j.AreaReserved2[1][5], 1}, {j.AreaReserved2[2][5], 1},
            {j.AreaReserved3[2][5], 0}, {j.AreaAnimSpeed[5], 3},    {j.AreaShowSeconds[5], 1},
            {j.AreaWeekColor[5], 79},  {j.AreaMinuteHandColor[5], 79}, {j.AreaBorderHeight[5], 0},
        };
        // The message gives the position in the list, counted from 0: "common field 3" is
        // AreaWidth.
        for (std::size_t i = 0; i < std::size(common); ++i)
            EXPECT_EQ(common[i].first, common[i].second) << "common field " << i;
        // The initialisers write the "not selected" word as type and a general name, even for
        // clocks and animations. Code that creates an area therefore has to store the real type
        // and name after the call.
        EXPECT_EQ(j.AreaType[5], G("没有选用"));
        EXPECT_EQ(j.AreaName[5], G("文本-5"));
        EXPECT_EQ(j.AreaText[5], "");
        EXPECT_EQ(j.AreaFile[5], "/srv/led/321123.bmp");
        EXPECT_EQ(j.AreaBorderName[5], G("无边框-0"));
        EXPECT_EQ(j.AreaBorderAction[5], G("顺时针转动"));
        EXPECT_EQ(j.AreaBorderSpeed[5], G("快速炫动"));
        EXPECT_EQ(j.AreaBorderColor[5], G("红色边框"));
    }
}

TEST_F(Defaults, TypeWordChoosesTheInitialiser)
{
    fillVocabulary();
    // Font and time format together tell four initialisers apart. The countdown shares its
    // signature with the dial clock, so the day label has to separate those two.
    const std::string fenqu = G("宋体") + "|2", donghua = G("宋体") + "|0", clock = G("细字体") + "|2",
                      dial = G("细字体") + "|0", none;
    struct Case {
        std::string word;
        bool known;
        std::string signature;   // font name | time format; the countdown also gets its day label
        bool countdown;
    };
    // Five words lead to the text set-up and three to the animation one; the clocks and the
    // countdown each have their own. The match is on the whole word, so one trailing space is
    // enough to be refused.
    const Case cases[] = {
        {G("多行文字"), true, fenqu, false},       {G("单行文字"), true, fenqu, false},
        {G("字幕"), true, fenqu, false},           {G("图文"), true, fenqu, false},
        {G("图片-文字-表格"), true, fenqu, false}, {G("炫彩字"), true, donghua, false},
        {G("动画"), true, donghua, false},         {G("图片"), true, donghua, false},
        {G("数字时钟"), true, clock, false},       {G("表盘时钟"), true, dial, false},
        {G("计时器"), true, dial, true},
        // No kind: the words without an adder, the empty slot, near misses.
        {G("天气预报"), false, none, false},       {G("温度-湿度-噪声"), false, none, false},
        {G("没有选用"), false, none, false},       {"", false, none, false},
        {G("多行文字 "), false, none, false},      {G("多行文本"), false, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qm::gbk::toUtf8(c.word));
        TjiemuProp& j = screen(1).Programs[1];
        j.AreaFontName[3] = "";
        // 7 and -1 are values none of the initialisers writes, so a field that was not set cannot
        // pass as a result.
        j.AreaTimeFormat[3] = 7;
        j.AreaDayLabel[3] = "";
        j.AreaSpeed[3] = -1;
        EXPECT_EQ(initAreaForType(1, 1, 3, c.word), c.known);
        // An unknown word must return false and leave the slot as it was. The signature is not
        // compared, since there is none to expect.
        if (!c.known) {
            EXPECT_EQ(j.AreaSpeed[3], -1) << "nothing touched";
            continue;
        }
        const std::string signature = j.AreaFontName[3] + "|" + std::to_string(j.AreaTimeFormat[3]);
        EXPECT_EQ(signature, c.signature);
        EXPECT_EQ(j.AreaDayLabel[3] == G("天"), c.countdown);
        if (c.signature == donghua) {
            // The animation set-up uses speed 5 where the other four use 2, a second sign that the
            // right initialiser ran.
            EXPECT_EQ(j.AreaSpeed[3], 5);
        }
    }
}

TEST_F(Defaults, BadNumbersThrowInsteadOfTouchingForeignSlots)
{
    fillVocabulary();
    // After SetUp only screen 1 exists, so both neighbours, 0 and 2, are refused. The lines below
    // do the same for program 129, area 33 and program 0.
    EXPECT_THROW(chushihuaxianshiping(0), std::out_of_range);
    EXPECT_THROW(chushihuaxianshiping(2), std::out_of_range);
    EXPECT_THROW(chushihuajiemu(1, 129), std::out_of_range);
    EXPECT_THROW(chushihuafenqu(1, 1, 33), std::out_of_range);
    EXPECT_THROW(chushihuadaojishi(1, 0, 1), std::out_of_range);
}

TEST_F(Defaults, OneYearAheadTurns29FebruaryInto28February)
{
    struct Case {
        qm::CivilDate today, expected;
    };
    // The year is raised and month and day are kept, which is not the same as adding 365 days:
    // from 2023-3-1 that would give 2024-2-29 instead of 2024-3-1. Only 29 February needs
    // changing, as the following year has no such day; 28 February stays the 28th even when the
    // next year is a leap year.
    const Case cases[] = {
        {{2024, 3, 15}, {2025, 3, 15}},
        {{2024, 2, 29}, {2025, 2, 28}},
        {{2024, 2, 28}, {2025, 2, 28}},
        {{2023, 2, 28}, {2024, 2, 28}},
        {{2023, 3, 1}, {2024, 3, 1}},
        {{2024, 12, 31}, {2025, 12, 31}},
        {{2024, 1, 1}, {2025, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.today.year) + "-" + std::to_string(c.today.month) + "-" +
                     std::to_string(c.today.day));
        EXPECT_EQ(oneYearAhead(c.today), c.expected);
    }
}

TEST_F(Defaults, CountdownTextHasTwoDigitMonthAndDay)
{
    // The text is one year ahead and padded to two digits, whatever the locale's date pattern;
    // only the separator is passed in. 5 March 2024 with "-" gives "2025-03-05".
    EXPECT_EQ(countdownTargetText({2024, 3, 5}, '-'), "2025-03-05");
    EXPECT_EQ(countdownTargetText({2024, 11, 30}, '/'), "2025/11/30");
    // The leap day is moved before the text is made, so 29 February 2024 ends as the 28th.
    EXPECT_EQ(countdownTargetText({2024, 2, 29}, '.'), "2025.02.28");
}

TEST_F(Defaults, CountdownPickerDateFromInjectedNowNeverThrows)
{
    struct Case {
        const char* format;
        char separator;
        qm::CivilDate today, expected;
    };
    // The expected date depends on today alone. Even "yyyyMMdd", which gives a zero triple when a
    // program's date is read back, must yield the right day here.
    const Case cases[] = {
        {"yyyy-M-d", '-', {2024, 3, 15}, {2025, 3, 15}},
        {"yyyy/MM/dd", '/', {2024, 3, 15}, {2025, 3, 15}},
        {"yyyy.M.d", '.', {2024, 10, 9}, {2025, 10, 9}},
        // The day that stopped start-up half-way.
        {"yyyy-M-d", '-', {2024, 2, 29}, {2025, 2, 28}},
        {"yyyy/MM/dd", '/', {2028, 2, 29}, {2029, 2, 28}},
        // Texts the locale reads in another order, or no separator at all.
        {"dd.MM.yyyy", '.', {2024, 2, 29}, {2025, 2, 28}},
        {"yyyyMMdd", '-', {2024, 7, 4}, {2025, 7, 4}},
    };
    qm::LocaleFormats& f = locale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Format and separator are set on the shared locale object that is also handed to the
        // picker; TearDown resets them.
        f.shortDateFormat = c.format;
        f.dateSeparator = c.separator;
        setNow(c.today);
        // Declared outside the macro, which runs its statement in a block of its own, so that the
        // result can still be compared afterwards.
        qm::CivilDate picked;
        ASSERT_NO_THROW(picked = countdownPickerDate(f));
        EXPECT_EQ(picked, c.expected);
    }
}

} // namespace
