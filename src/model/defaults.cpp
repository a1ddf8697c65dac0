/*
 * Fills screen, program and area records with their starting values and works out the first target
 * date of a countdown. Initialisation runs from the top down: a screen resets its own fields and
 * then its programs, a program takes over the screen's name and sets its area count to zero, and
 * areas are filled later, one at a time. The area initialisers share a common block and add a
 * small set of values for their kind. Many of the stored words and texts come from globals, so
 * those must be set first.
 */
#include "model/defaults.h"

#include <optional>
#include <stdexcept>

#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

TxianshipingProp& screenAt(int s)
{
    // Zero and negative numbers are caught before the cast to an unsigned type. With 4 slots, 1..4
    // pass and 0 or 5 throws.
    if (s < 1 || static_cast<std::size_t>(s) > ScreenProps.size())
        throw std::out_of_range("screen " + std::to_string(s) + " outside 1.." + std::to_string(ScreenProps.size()));
    return ScreenProps[static_cast<std::size_t>(s - 1)];
}

std::string placeholderFileName()
{
    std::string name = AppDrive;
    // The slash is added only when it is missing, so "/data" and "/data/" both give
    // "/data/321123.bmp". An empty AppDrive gives "/321123.bmp".
    if (name.empty() || name.back() != '/')
        name += '/';
    return name + "321123.bmp";
}

void setYmd(OneBased<std::int32_t, 3>& ymd, std::string_view dateText)
{
    // One parse feeds all three parts, so they belong to the same date or are all 0.
    const std::optional<qm::CivilDate> d = qm::LocaleFormats::instance().parseDate(dateText);
    ymd[1] = d ? d->year : 0;
    ymd[2] = d ? d->month : 0;
    ymd[3] = d ? d->day : 0;
}

void chushihuaxianshiping(int s)
{
    TxianshipingProp& x = screenAt(s);
    x.IpAddr.v = {192, 168, 1, 200};
    x.Gateway.v = {192, 168, 1, 1};
    x.SubnetMask.v = {255, 255, 255, 0};
    x.HwReserved1 = 252;
    x.Description = G("LED显示屏");
    x.HwReserved17 = 8086;
    x.HwReserved18 = 4096;
    // Must be set before the programs are initialised, because chushihuajiemu copies it into each
    // of them.
    x.ScreenName = std::to_string(s) + SScreenSuffix;
    x.CardAddress = 0;
    x.UsbImportCode = "0000";
    x.CommMode = SComDefault;
    x.ComPort = "COM1";
    x.BaudRate = 19200;
    x.RefreshRate = 11;
    x.LumaThreshold = 10;
    x.ColorTypeText = SMono;
    x.DataPolarity = 1;
    x.OePolarity = 1;
    x.HeightDots = 32;
    x.WidthDots = 128;
    x.HeightIndex = 1;
    x.WidthIndex = 3;
    x.HwReserved16.v = {1, 1, 1};
    // Both loops below use this as their bound, so one program is reset and higher program slots
    // keep their old contents.
    x.ProgramCount = 1;
    x.Password = SettingsPassword;
    x.UserNameText = UserName;
    x.ReadBack12.v = {18, 12, 1};
    x.PowerOnHour = x.PowerOnMinute = x.PowerOffHour = x.PowerOffMinute = 0;
    x.DayStartHour = 7;
    x.DayStartMinute = 0;
    x.NightStartHour = 19;
    x.NightStartMinute = 0;
    x.DayBrightness = 200;
    x.NightBrightness = 200;
    for (int i = 1; i <= x.ProgramCount; ++i) {
        x.PlayOrder[i] = i;
        x.ProgramFlags[i] = 3;
    }
    x.CardFamily = 1;
    // A global, not a field of x: initialising one screen resets it for all of them.
    CardSeries = 1;
    x.CommModeIndex = 0;
    x.ScanClock = 0;
    x.GrayLevel = 0;
    x.HwReserved2 = 0;
    x.MoveStep = 0;
    x.HwReserved3 = 0;
    x.HwReserved4 = 1;
    x.HwReserved6 = 1;
    x.MinOe = 1;
    x.ModuleType = 1;
    x.HwTable.v = {11, 12, 13, 14, 15, 16, 2, 4, 4, 16, 16, 0};
    x.GammaRed = x.GammaGreen = x.GammaBlue = 1;
    x.HwReserved9 = 1;
    x.HwReserved11 = 4;
    x.HwReserved12.v = {0, 0};
    x.HwReserved13 = 20;
    x.ReadBack11 = 1;
    x.DataPages = 0;
    x.ScanFile.clear();
    x.VoiceEnabled = 0;
    // ColorType, StorageMedium, HwReserved8 and the scratch fields stay as they are.

    for (int p = 1; p <= x.ProgramCount; ++p) {
        CurProgramNo = p;
        chushihuajiemu(s, p);
    }
}

void xitongchushihuaxianshiping(int s)
{
    chushihuaxianshiping(s);
    CurProgramNo = 1;
    chushihuajiemu(s, 1);
}

void chushihuajiemu(int s, int p)
{
    TxianshipingProp& x = screenAt(s);
    TjiemuProp& j = x.Programs[p];
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();

    j.ScreenName = x.ScreenName;
    j.ProgramNo = p;
    j.Reserved1 = 2;
    j.ProgramName = SProgram + std::to_string(p);
    j.DisplayName = j.ProgramName;
    j.PlaySeconds = 0;
    j.TimedPlay = 0;
    j.PeriodCount = 1;
    j.StartDate = locale.today();
    j.EndDate = j.StartDate;
    // The numbers are read back from the date text just stored, so text and numbers agree whenever
    // the locale can read its own dates.
    setYmd(j.StartYMD, j.StartDate);
    setYmd(j.EndYMD, j.EndDate);
    j.Weekdays.fill(1);
    // The five periods join end to end from 00:00:00 to 23:59:59, although PeriodCount is 1.
    j.PeriodStart.v = {"00:00:00", "05:00:00", "08:00:00", "17:00:00", "21:00:00"};
    j.PeriodEnd.v = {"05:00:00", "08:00:00", "17:00:00", "21:00:00", "23:59:59"};
    j.PeriodVolume.fill(10);
    j.Reserved2 = 1;
    j.BorderName = SNoBorder;
    j.BorderAction = SBorderCw;
    j.BorderHeight = 0;
    j.BorderLength = 0;
    j.BorderSpeed = SSpeedMid;
    j.BorderColor = SRedBorder;
    j.BackgroundFile = placeholderFileName();
    j.SoundFile = j.BackgroundFile;
    j.BackgroundStyle = "0";
    j.BackgroundMode = BgModeCaptions[2];
    j.Reserved3 = 0;
    j.BackgroundFrames = 0;
    j.BackgroundSpeed = SSpeedMid;
    j.BackgroundColor = SRed;
    // No area counts as present now, but the slots keep their former values until an area
    // initialiser runs on them.
    j.AreaCount = 0;
}

namespace {

// The defaults shared by all area kinds.
TjiemuProp& initAreaCommon(int s, int p, int a)
{
    TjiemuProp& j = screenAt(s).Programs[p];
    // No initialiser in this file writes the real type word, so a caller that wants the kind
    // recorded must store it after the initialiser has run.
    j.AreaType[a] = SNotSelected;
    j.AreaName[a] = SAreaNamePrefix + std::to_string(a);
    j.AreaNo[a] = a;
    j.AreaPages[a] = 0;
    j.AreaX[a] = 0;
    j.AreaY[a] = 0;
    j.AreaWidth[a] = 32;
    j.AreaHeight[a] = 16;
    j.AreaClearMode[a] = 2;
    j.AreaClearSpeed[a] = 2;
    j.AreaStripLength[a] = 79;
    j.AreaText[a].clear();
    j.AreaFontSize[a] = 1;
    j.AreaBackground[a] = 0;
    j.AreaColor[a] = 79;
    j.AreaFile[a] = placeholderFileName();
    j.AreaAlign[a] = 1;
    j.AreaBold[a] = 0;
    j.AreaItalic[a] = 0;
    j.AreaUnderline[a] = 0;
    j.AreaBorderName[a] = SNoBorder;
    j.AreaBorderAction[a] = SBorderCw;
    j.AreaBorderHeight[a] = 0;
    j.AreaBorderLength[a] = 0;
    j.AreaBorderSpeed[a] = SSpeedFast;
    j.AreaBorderColor[a] = SRedBorder;
    j.AreaReserved1[a] = 0;
    j.AreaDateFormat[a] = 0;
    j.AreaWeekFormat[a] = 0;
    j.AreaDateColor[a] = 79;
    j.AreaTimeColor[a] = 79;
    j.AreaWeekColor[a] = 79;
    j.AreaYearX[a] = 0;
    j.AreaDateY[a] = 0;
    j.AreaMonthX[a] = 0;
    j.AreaDayX[a] = 0;
    j.AreaHourX[a] = 0;
    j.AreaTimeY[a] = 0;
    j.AreaMinuteX[a] = 0;
    j.AreaSecondX[a] = 0;
    j.AreaWeekX[a] = 1;
    j.AreaWeekY[a] = 1;
    j.AreaMultiLine[a] = 1;
    j.AreaHalfWidth[a] = 0;
    j.AreaOffsetHours[a] = 0;
    j.AreaOffsetMinutes[a] = 0;
    j.AreaMark369Shape[a] = 0;
    j.AreaMark369Size[a] = 1;
    j.AreaMark369Color[a] = 79;
    j.AreaHourMarkShape[a] = 1;
    j.AreaHourMarkSize[a] = 1;
    j.AreaHourMarkColor[a] = 79;
    j.AreaMinuteMarkShape[a] = 0;
    j.AreaMinuteMarkSize[a] = 0;
    j.AreaMinuteMarkColor[a] = 79;
    j.AreaMinuteHandColor[a] = 79;
    j.AreaSecondHandColor[a] = 79;
    j.AreaSecondHandWidth[a] = 1;
    // The first index is the slot of the reserved field, the second the area.
    j.AreaReserved2[1][a] = 1;
    j.AreaReserved2[2][a] = 1;
    j.AreaAnimSpeed[a] = 3;
    j.AreaShowUnits[a] = 1;
    j.AreaShowDays[a] = 1;
    j.AreaShowHours[a] = 1;
    j.AreaShowMinutes[a] = 1;
    j.AreaShowSeconds[a] = 1;
    j.AreaReserved3[1][a] = 0;
    j.AreaReserved3[2][a] = 0;
    return j;
}

// The defaults that differ between the kinds.
struct KindDefaults {
    // The initialisers fill these by position, so reordering them changes every kind: {1, 5, 0, 0,
    // 0, false} means effect 1, speed 5 and zero for stay, keepSize and timeFormat.
    std::int32_t effect, speed, stay, keepSize, timeFormat;
    bool clockFonts;   // SThinWord for both fonts instead of SDefaultFont / "宋体"
};

TjiemuProp& initArea(int s, int p, int a, const KindDefaults& k)
{
    // The kind's values go on top of the common block. A kind that needs other target texts
    // overwrites them after this function returns.
    TjiemuProp& j = initAreaCommon(s, p, a);
    j.AreaEffect[a] = k.effect;
    j.AreaSpeed[a] = k.speed;
    j.AreaStay[a] = k.stay;
    j.AreaKeepSize[a] = k.keepSize;
    j.AreaTimeFormat[a] = k.timeFormat;
    j.AreaFontName[a] = k.clockFonts ? SThinWord : SDefaultFont;
    j.AreaDateFont[a] = k.clockFonts ? SThinWord : G("宋体");
    j.AreaTargetDate[a] = "2010-12-30";
    j.AreaTargetTime[a] = "12:30:59";
    return j;
}

} // namespace

void chushihuafenqu(int s, int p, int a)
{
    // Effect 0 is the random effect of the display effect table; the other kinds start with 1,
    // page turning.
    initArea(s, p, a, {0, 2, 1, 0, 2, false});
}

void chushihuadonghua(int s, int p, int a)
{
    TjiemuProp& j = initArea(s, p, a, {1, 5, 0, 0, 0, false});
    // In these areas the target time field holds an effect name, not a time. It has to be stored
    // after initArea, which puts "12:30:59" there.
    j.AreaTargetTime[a] = ColorTextEffectNames[0];
}

void chushihuashuzishizhong(int s, int p, int a)
{
    initArea(s, p, a, {1, 2, 0, 1, 2, true});
}

void chushihuamonishizhong(int s, int p, int a)
{
    // Differs from the digital clock in the time format alone, 0 instead of 2.
    initArea(s, p, a, {1, 2, 0, 1, 0, true});
}

void chushihuadaojishi(int s, int p, int a)
{
    TjiemuProp& j = initArea(s, p, a, {1, 2, 0, 1, 0, true});
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    // Replaces the fixed texts from initArea, so the target starts as the current date and time in
    // the locale's own form.
    j.AreaTargetDate[a] = locale.today();
    j.AreaTargetTime[a] = locale.timeNow();
    // The other initialisers do not touch these four labels, so a slot later given another kind
    // keeps them.
    j.AreaDayLabel[a] = SDays;
    j.AreaHourLabel[a] = SHours;
    j.AreaMinuteLabel[a] = SMinutes;
    j.AreaSecondLabel[a] = SSeconds;
}

bool initAreaForType(int s, int p, int a, const std::string& typeWord)
{
    // An empty word names no kind, even while the vocabulary is still empty.
    const std::optional<qm::AreaKind> kind = qm::areaKindOf(typeWord);
    if (!kind)
        return false;
    // The kind is settled before a field is written, so typeWord may even refer to this area's own
    // AreaType, which the initialisers overwrite.
    switch (qm::areaKindRow(*kind).defaults) {
    case qm::AreaDefaults::Text: chushihuafenqu(s, p, a); return true;
    case qm::AreaDefaults::Media: chushihuadonghua(s, p, a); return true;
    case qm::AreaDefaults::DigitalClock: chushihuashuzishizhong(s, p, a); return true;
    case qm::AreaDefaults::DialClock: chushihuamonishizhong(s, p, a); return true;
    case qm::AreaDefaults::Countdown: chushihuadaojishi(s, p, a); return true;
    case qm::AreaDefaults::None: return false;
    }
    return false;
}

qm::CivilDate oneYearAhead(qm::CivilDate today)
{
    // For 2024-02-29 this starts as 2025-02-29 and the loop below steps the day down to 28. The
    // loop stops there at the latest, since every month has a 28th; a month outside 1..12 passes
    // through unchanged.
    qm::CivilDate next{today.year + 1, today.month, today.day};
    // Clamp the day to the month's length in the next year (29 February -> 28).
    while (next.day > 28 && next.month >= 1 && next.month <= 12 && !qm::isValidDate(next.year, next.month, next.day))
        --next.day;
    return next;
}

std::string countdownTargetText(qm::CivilDate today, char separator)
{
    const qm::CivilDate next = oneYearAhead(today);
    // Pads month and day but not the year: 2023-03-05 with '-' becomes "2024-03-05".
    auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(next.year) + separator + twoDigits(next.month) + separator + twoDigits(next.day);
}

qm::CivilDate countdownPickerDate(const qm::LocaleFormats& formats)
{
    // The clock is read once, so the text, the target and the fallback all start from the same
    // day.
    const qm::CivilDate today = formats.now().date;
    const std::string todayText = formats.formatDate(today);
    qm::CivilDate picked = oneYearAhead(today);
    for (char separator : {'-', '.', '/'}) {
        if (todayText.find(separator) == std::string::npos)
            continue;
        // The text is in year, month, day order whatever order the locale writes, so parseDate
        // decides what it means and may reject it. There is no break, so a later separator can
        // replace an earlier result. If today reads "2024/2/29", the one text tried is
        // "2025/02/28".
        if (const auto d = formats.parseDate(countdownTargetText(today, separator)))
            picked = *d;
    }
    return picked;
}
