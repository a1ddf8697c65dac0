/*
 * Copies screen, program and area records field by field from one slot to another, and turns names
 * into numbers. A screen copy runs the program copy for the programs in use, and that runs the
 * area copy for the areas in use, so target slots beyond the counts keep their old contents. The
 * program and area lookups depend on the current screen and program numbers in the globals.
 * Screens, programs and areas count from 1 and effects from 0, and a failed lookup gives that
 * first number, so a miss looks like a first match.
 */
#include "model/copies.h"

#include <algorithm>

#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

// A count read from a record, limited to the slots that exist.
int slotsInUse(std::int32_t count, int slotCount)
{
    // A count of -3 becomes 0, so loops that start at 1 do not run; a count above slotCount
    // becomes slotCount, the last index those loops may touch.
    return std::clamp<std::int32_t>(count, 0, slotCount);
}

} // namespace

// Copies program P of screen S over program Q of screen T: first the program's own fields, then
// its areas through fenqufuzhi. The caller must pass screens and program slots that exist.
void jiemufuzhi(int S, int T, int P, int Q)
{
    const TjiemuProp& src = screenAt(S).Programs[P];
    TjiemuProp& dst = screenAt(T).Programs[Q];
    // Addresses are compared, so only the very same slot ends here; two programs of one screen are
    // copied as usual.
    if (&src == &dst)
        return;

    // The source's screen name comes along too, so a program copied to a screen of another name
    // goes on naming the source screen until something else sets the field.
    dst.ScreenName = src.ScreenName;
    dst.ProgramNo = src.ProgramNo;
    dst.Reserved1 = src.Reserved1;
    dst.ProgramName = src.ProgramName;
    dst.DisplayName = src.DisplayName;
    dst.PlaySeconds = src.PlaySeconds;
    dst.TimedPlay = src.TimedPlay;
    dst.PeriodCount = src.PeriodCount;
    dst.StartDate = src.StartDate;
    dst.EndDate = src.EndDate;
    // StartYMD and EndYMD are filled from the dates just copied, not taken from src, so both date
    // assignments must come first.
    setYmd(dst.StartYMD, dst.StartDate);
    setYmd(dst.EndYMD, dst.EndDate);
    dst.Weekdays = src.Weekdays;
    dst.PeriodStart = src.PeriodStart;
    dst.PeriodEnd = src.PeriodEnd;
    dst.PeriodVolume = src.PeriodVolume;
    dst.Reserved2 = src.Reserved2;

    dst.BorderName = src.BorderName;
    dst.BorderAction = src.BorderAction;
    dst.BorderHeight = src.BorderHeight;
    dst.BorderLength = src.BorderLength;
    dst.BorderSpeed = src.BorderSpeed;
    dst.BorderColor = src.BorderColor;

    // The background file travels with its style and frame count, so a program
    // moved down by a delete keeps its own background; likewise its sound.
    dst.BackgroundFile = src.BackgroundFile;
    dst.SoundFile = src.SoundFile;
    dst.BackgroundStyle = src.BackgroundStyle;
    dst.BackgroundMode = src.BackgroundMode;
    dst.Reserved3 = src.Reserved3;
    dst.BackgroundFrames = src.BackgroundFrames;
    dst.BackgroundSpeed = src.BackgroundSpeed;
    dst.BackgroundColor = src.BackgroundColor;
    dst.AreaCount = src.AreaCount;

    // Only the loop is limited; dst.AreaCount keeps the number as it stood in the source. With a
    // count of 2, areas 1 and 2 are overwritten and area 3 onwards stays as it was in dst.
    const int areas = slotsInUse(dst.AreaCount, kAreaSlots);
    for (int a = 1; a <= areas; ++a)
        fenqufuzhi(S, T, P, Q, a, a);
}

// Copies area A of program P on screen S over area B of program Q on screen T. The program record
// keeps one array for each area field, so an area is one index taken through all of them; a field
// added to the record needs its own line here, or copies lose it.
void fenqufuzhi(int S, int T, int P, int Q, int A, int B)
{
    const TjiemuProp& s = screenAt(S).Programs[P];
    TjiemuProp& d = screenAt(T).Programs[Q];
    // Within one program a copy to another index is allowed. Then s and d are the same record, but
    // each line reads index A and writes index B, so no line changes what a later one reads.
    if (&s == &d && A == B)
        return;

    d.AreaType[B] = s.AreaType[A];
    // The name is copied unchanged, so two areas of one program can end up with the same name;
    // qiufenquxuhao then answers with the lower number.
    d.AreaName[B] = s.AreaName[A];
    d.AreaPages[B] = s.AreaPages[A];
    d.AreaNo[B] = s.AreaNo[A];
    d.AreaX[B] = s.AreaX[A];
    d.AreaY[B] = s.AreaY[A];
    d.AreaWidth[B] = s.AreaWidth[A];
    d.AreaHeight[B] = s.AreaHeight[A];
    d.AreaStripLength[B] = s.AreaStripLength[A];
    d.AreaEffect[B] = s.AreaEffect[A];
    d.AreaSpeed[B] = s.AreaSpeed[A];
    d.AreaStay[B] = s.AreaStay[A];
    d.AreaClearMode[B] = s.AreaClearMode[A];
    d.AreaClearSpeed[B] = s.AreaClearSpeed[A];
    d.AreaText[B] = s.AreaText[A];
    d.AreaFontName[B] = s.AreaFontName[A];
    d.AreaFontSize[B] = s.AreaFontSize[A];
    d.AreaBackground[B] = s.AreaBackground[A];
    d.AreaColor[B] = s.AreaColor[A];
    d.AreaFile[B] = s.AreaFile[A];
    d.AreaAlign[B] = s.AreaAlign[A];
    d.AreaBorderName[B] = s.AreaBorderName[A];
    d.AreaBorderAction[B] = s.AreaBorderAction[A];
    d.AreaBorderHeight[B] = s.AreaBorderHeight[A];
    d.AreaBorderLength[B] = s.AreaBorderLength[A];
    d.AreaBorderSpeed[B] = s.AreaBorderSpeed[A];
    d.AreaBorderColor[B] = s.AreaBorderColor[A];
    d.AreaBold[B] = s.AreaBold[A];
    d.AreaItalic[B] = s.AreaItalic[A];
    d.AreaUnderline[B] = s.AreaUnderline[A];
    d.AreaDateFont[B] = s.AreaDateFont[A];
    d.AreaKeepSize[B] = s.AreaKeepSize[A];
    d.AreaReserved1[B] = s.AreaReserved1[A];
    d.AreaDateFormat[B] = s.AreaDateFormat[A];
    d.AreaTimeFormat[B] = s.AreaTimeFormat[A];
    d.AreaWeekFormat[B] = s.AreaWeekFormat[A];
    d.AreaDateColor[B] = s.AreaDateColor[A];
    d.AreaYearX[B] = s.AreaYearX[A];
    d.AreaDateY[B] = s.AreaDateY[A];
    d.AreaMonthX[B] = s.AreaMonthX[A];
    d.AreaDayX[B] = s.AreaDayX[A];
    d.AreaHourX[B] = s.AreaHourX[A];
    d.AreaTimeY[B] = s.AreaTimeY[A];
    d.AreaMinuteX[B] = s.AreaMinuteX[A];
    d.AreaSecondX[B] = s.AreaSecondX[A];
    d.AreaTimeColor[B] = s.AreaTimeColor[A];
    d.AreaWeekX[B] = s.AreaWeekX[A];
    d.AreaWeekY[B] = s.AreaWeekY[A];
    d.AreaWeekColor[B] = s.AreaWeekColor[A];
    d.AreaMultiLine[B] = s.AreaMultiLine[A];
    d.AreaHalfWidth[B] = s.AreaHalfWidth[A];
    d.AreaOffsetHours[B] = s.AreaOffsetHours[A];
    d.AreaOffsetMinutes[B] = s.AreaOffsetMinutes[A];
    d.AreaMark369Shape[B] = s.AreaMark369Shape[A];
    d.AreaMark369Size[B] = s.AreaMark369Size[A];
    d.AreaMark369Color[B] = s.AreaMark369Color[A];
    d.AreaHourMarkShape[B] = s.AreaHourMarkShape[A];
    d.AreaHourMarkSize[B] = s.AreaHourMarkSize[A];
    d.AreaHourMarkColor[B] = s.AreaHourMarkColor[A];
    d.AreaMinuteMarkShape[B] = s.AreaMinuteMarkShape[A];
    d.AreaMinuteMarkSize[B] = s.AreaMinuteMarkSize[A];
    d.AreaMinuteMarkColor[B] = s.AreaMinuteMarkColor[A];
    d.AreaMinuteHandColor[B] = s.AreaMinuteHandColor[A];
    d.AreaSecondHandWidth[B] = s.AreaSecondHandWidth[A];
    d.AreaSecondHandColor[B] = s.AreaSecondHandColor[A];
    // In AreaReserved2 and AreaReserved3 the area is the second index, so the two entries of the
    // first index are copied one by one.
    d.AreaReserved2[1][B] = s.AreaReserved2[1][A];
    d.AreaReserved2[2][B] = s.AreaReserved2[2][A];
    d.AreaAnimSpeed[B] = s.AreaAnimSpeed[A];
    d.AreaTargetDate[B] = s.AreaTargetDate[A];
    d.AreaTargetTime[B] = s.AreaTargetTime[A];
    d.AreaShowUnits[B] = s.AreaShowUnits[A];
    d.AreaReserved3[1][B] = s.AreaReserved3[1][A];
    d.AreaReserved3[2][B] = s.AreaReserved3[2][A];
    d.AreaShowDays[B] = s.AreaShowDays[A];
    d.AreaShowHours[B] = s.AreaShowHours[A];
    d.AreaShowMinutes[B] = s.AreaShowMinutes[A];
    d.AreaShowSeconds[B] = s.AreaShowSeconds[A];
    d.AreaDayLabel[B] = s.AreaDayLabel[A];
    d.AreaHourLabel[B] = s.AreaHourLabel[A];
    d.AreaMinuteLabel[B] = s.AreaMinuteLabel[A];
    d.AreaSecondLabel[B] = s.AreaSecondLabel[A];
}

// Copies screen S over screen T: its settings, the per-program lists, and last the programs with
// their areas. ScreenCount is not touched, so a caller that adds or removes a screen has to adjust
// it itself.
void xianshipingfuzhi(int S, int T)
{
    const TxianshipingProp& s = screenAt(S);
    TxianshipingProp& d = screenAt(T);
    if (&s == &d)
        return;

    d.ScreenName = s.ScreenName;
    d.ModuleType = s.ModuleType;
    d.CardAddress = s.CardAddress;
    d.UsbImportCode = s.UsbImportCode;
    d.CommMode = s.CommMode;
    d.ComPort = s.ComPort;
    d.BaudRate = s.BaudRate;
    d.RefreshRate = s.RefreshRate;
    d.LumaThreshold = s.LumaThreshold;
    d.ColorTypeText = s.ColorTypeText;
    d.DataPolarity = s.DataPolarity;
    d.OePolarity = s.OePolarity;
    d.HeightDots = s.HeightDots;
    d.WidthDots = s.WidthDots;
    d.HeightIndex = s.HeightIndex;
    d.WidthIndex = s.WidthIndex;
    d.HwReserved16 = s.HwReserved16;
    d.ProgramCount = s.ProgramCount;
    d.Password = s.Password;
    d.UserNameText = s.UserNameText;
    d.ReadBack12 = s.ReadBack12;
    d.HwReserved1 = s.HwReserved1;
    d.PowerOnHour = s.PowerOnHour;
    d.PowerOnMinute = s.PowerOnMinute;
    d.PowerOffHour = s.PowerOffHour;
    d.PowerOffMinute = s.PowerOffMinute;
    d.DayStartHour = s.DayStartHour;
    d.DayStartMinute = s.DayStartMinute;
    d.NightStartHour = s.NightStartHour;
    d.NightStartMinute = s.NightStartMinute;
    d.DayBrightness = s.DayBrightness;
    d.NightBrightness = s.NightBrightness;
    d.IpAddr = s.IpAddr;
    d.Gateway = s.Gateway;
    d.SubnetMask = s.SubnetMask;

    // Must follow the copy of ProgramCount, which it reads from the target. The same limit serves
    // the program copies at the end: with a count of 3, entries 1 to 3 are replaced and entry 4
    // onwards keeps the target's old values.
    const int programs = slotsInUse(d.ProgramCount, kProgramSlots);
    for (int i = 1; i <= programs; ++i) {
        d.PlayOrder[i] = s.PlayOrder[i];
        d.ProgramFlags[i] = s.ProgramFlags[i];
    }

    d.CardFamily = s.CardFamily;
    d.CommModeIndex = s.CommModeIndex;
    d.ScanClock = s.ScanClock;
    d.GrayLevel = s.GrayLevel;
    d.HwReserved2 = s.HwReserved2;
    d.MoveStep = s.MoveStep;
    d.HwReserved3 = s.HwReserved3;
    d.HwReserved4 = s.HwReserved4;
    d.HwReserved6 = s.HwReserved6;
    d.MinOe = s.MinOe;
    d.HwTable = s.HwTable;
    d.GammaRed = s.GammaRed;
    d.GammaGreen = s.GammaGreen;
    d.GammaBlue = s.GammaBlue;
    d.HwReserved9 = s.HwReserved9;
    d.HwReserved11 = s.HwReserved11;
    d.HwReserved12 = s.HwReserved12;
    d.HwReserved13 = s.HwReserved13;
    d.ReadBack11 = s.ReadBack11;
    d.DataPages = s.DataPages;
    // Saved fields that travel with the screen, so a screen moved down by a
    // delete keeps its own.
    d.ScanFile = s.ScanFile;
    d.VoiceEnabled = s.VoiceEnabled;
    d.HwReserved8 = s.HwReserved8;

    // Programs keep their slot numbers, so program 2 of S overwrites program 2 of T together with
    // its areas in use.
    for (int p = 1; p <= programs; ++p)
        jiemufuzhi(S, T, p, p);
}

int qiuxianshipingxuhao(const std::string& name)
{
    // A negative ScreenCount is raised to 0 before the cast, which would otherwise turn it into a
    // huge number. The vector's size is the other limit: a count of 5 with 3 records searches 3.
    const int screens = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(std::max(ScreenCount, 0)), ScreenProps.size()));
    // Screen numbers start at 1 and ScreenProps at 0, so screen 1 is element 0; among equal names
    // the lowest number wins.
    for (int s = 1; s <= screens; ++s)
        if (ScreenProps[static_cast<std::size_t>(s - 1)].ScreenName == name)
            return s;
    // An unknown name gives 1 even when there are no screens, so the result alone does not prove
    // that a screen exists.
    return 1;
}

int qiujiemuxuhao(const std::string& name)
{
    // Without a valid current screen there is nothing to search, and the answer is the same 1 as
    // for an unknown name. Testing for less than 1 first keeps negatives out of the cast.
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return 1;
    const TxianshipingProp& x = screenAt(CurScreenNo);
    const int programs = slotsInUse(x.ProgramCount, kProgramSlots);
    for (int p = 1; p <= programs; ++p)
        if (x.Programs[p].ProgramName == name)
            return p;
    return 1;
}

int qiufenquxuhao(const std::string& name)
{
    // Both current numbers are used as indexes below, so both must be in range. CurProgramNo is
    // held against the slots, not against the screen's ProgramCount, so a slot past the count is
    // searched as well.
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size() || CurProgramNo < 1 ||
        CurProgramNo > kProgramSlots)
        return 1;
    const TjiemuProp& j = screenAt(CurScreenNo).Programs[CurProgramNo];
    const int areas = slotsInUse(j.AreaCount, kAreaSlots);
    for (int a = 1; a <= areas; ++a)
        if (j.AreaName[a] == name)
            return a;
    return 1;
}

// Returns the position in EffectNames, counted from 0. An unknown name also gives 0, the same as
// the first effect.
int qiutejixuhao(const std::string& name)
{
    for (std::size_t i = 0; i < EffectNames.size(); ++i)
        if (EffectNames[i] == name)
            return static_cast<int>(i);
    return 0;
}

void qiudanyuanbang(int index, std::string& text)
{
    // Each call sets the shared UILanguage to 1, whatever the index, so a caller that only wants
    // the text changes that global too.
    UILanguage = 1;
    // Index 5 has no case of its own and takes the default text, as does any index outside 0 to 8,
    // such as -1 or 9.
    switch (index) {
    case 0: text = G("F5,F3.75"); break;
    case 1: text = G("背驱P10"); break;
    case 2: text = G("08接口P10"); break;
    case 3: text = G("F6,F7.62"); break;
    case 4: text = G("P16"); break;
    case 6: text = G("公交车屛"); break;
    case 7: text = G("无138 4扫 P10"); break;
    case 8: text = G("无138 8扫 P10"); break;
    default: text = G("典型P10"); break;
    }
}
