/*
 * Writes one program of a screen as ini keys: a screen section, a program section, then one
 * section for each area. Every section has its own Writer, but all of them add to one list of
 * refused keys, so writing goes on after a refusal and the result is decided at the end. The file
 * version starts from a fresh ini and commits it only when that list is empty. readPreviewPlan()
 * looks the keys up by the same captions, so a key renamed here must be renamed there too.
 */
#include "preview/preview_file.h"

#include <algorithm>
#include <vector>

#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "preview/preview_converters.h"

namespace qm::preview {
namespace {

// The step of a running border's pattern in the preview frame, by its
// colour caption: three colours shift by 3, the rainbow by 7, one colour by 1.
int borderStep(const std::string& colour)
{
    // The emptiness test keeps an empty colour from matching an empty caption; such a colour ends
    // as one colour, step 1.
    if (!STriColorBorder.empty() && colour == STriColorBorder)
        return 3;
    if (!SRainbowBorder.empty() && colour == SRainbowBorder)
        return 7;
    return 1;
}

// The pattern length of a border thickness: none, 8 for 1..4, 16 from 5 up.
int borderLength(int thickness)
{
    if (thickness < 1)
        return 0;
    return thickness <= 4 ? 8 : 16;
}

// The clocks draw in the thin font for the thin-font choice, else in bold.
std::string clockFont(const std::string& choice)
{
    // As in borderStep(), an empty caption matches nothing, and the bold font is used.
    if (!SThinWord.empty() && choice == SThinWord)
        return SDefaultFont;
    return G("黑体");
}

// Index 0 gives 8 and 1 gives 12; every other index, negative ones included, gives 24.
int clockFontSize(int index)
{
    if (index == 0)
        return 8;
    return index == 1 ? 12 : 24;
}

// borderRunFrom() has this caption first in its table and reads it back as 0.
std::string noBorderAction()
{
    return G("无边框");
}

// Writes the keys of one section. A value holding a line break would end
// its line early (the file holds one key a line and the reader knows no
// escapes): its CR and LF become spaces. A key the ini still refuses is
// named in failures, never dropped without a word.
class Writer {
public:
    // Holds references to ini and failures, so both must outlive the writer; the section name is
    // its own.
    Writer(IniFile& ini, std::string section, std::vector<std::string>& failures)
        : ini_(ini), section_(std::move(section)), failures_(failures)
    {
    }
    void text(const char* key, std::string value)
    {
        std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        put(key, value);
    }
    // Digits hold no line break, so numbers and flags go straight to put().
    void number(const char* key, std::int64_t value) { put(key, std::to_string(value)); }
    void flag(const char* key, bool value) { put(key, value ? "1" : "0"); }

private:
    // A refusal is noted as section and key, and the caller is not told at once. The note keeps
    // the file's encoding until writePreviewIni() converts it for the message.
    void put(const char* key, const std::string& value)
    {
        if (!ini_.writeString(section_, G(key), value))
            failures_.push_back(section_ + " " + G(key));
    }

    IniFile& ini_;
    std::string section_;
    std::vector<std::string>& failures_;
};

// Writes the keys of every kind of area whatever the area's own type is; readArea() later picks
// those its kind needs. Several record fields therefore appear under two keys with different
// meanings.
void writeArea(IniFile& ini, const TjiemuProp& j, int a, const std::array<std::uint32_t, 40>& palette,
               std::vector<std::string>& failures)
{
    Writer w(ini, areaSection(a), failures);
    // Record fields hold colour codes, and the file gets the resolved colour as a decimal number.
    // The palette is needed only for this.
    const auto colour = [&](std::int32_t code) { return BrowseColor(code, palette); };
    const int border = j.AreaBorderHeight[a];
    w.number("分区坐标X", j.AreaX[a]);
    w.number("分区坐标y", j.AreaY[a]);
    w.number("分区宽度", j.AreaWidth[a]);
    w.number("分区高度", j.AreaHeight[a]);
    // The record's effect number is not written itself. The three keys for effect, first page and
    // clearing all come from the same effect row.
    w.number("分区特技", BrowseEffectCode(j.AreaEffect[a]));
    w.number("分区首页", BrowseFirstPage(j.AreaEffect[a]));
    w.flag("分区清屏", BrowseClearFlag(j.AreaEffect[a]));
    w.number("分区速度", j.AreaSpeed[a]);
    w.number("分区停留时间", j.AreaStay[a]);
    w.text("分区分区类型", j.AreaType[a]);
    w.number("分区信息长度", j.AreaStripLength[a]);
    w.number("分区边框高度", border);
    // Without a border the step is 0 whatever colour the record still names.
    w.number("分区边框步长", border <= 0 ? 0 : borderStep(j.AreaBorderColor[a]));
    w.number("分区边框长度", borderLength(border));
    w.text("分区边框速度", j.AreaBorderSpeed[a]);
    w.text("分区边框动作", border != 0 ? j.AreaBorderAction[a] : noBorderAction());
    w.number("时钟针的X", j.AreaHandX[a]);
    w.number("时钟针的Y", j.AreaHandY[a]);
    // A dial clock keeps its hour hand's colour and width in these fields.
    w.number("时针的颜色", colour(j.AreaStripLength[a]));
    w.number("时针的宽度", j.AreaClearMode[a]);
    w.number("分针的颜色", colour(j.AreaMinuteHandColor[a]));
    // The minute hand's width likewise comes from a field named for something else.
    w.number("分针的宽度", j.AreaClearSpeed[a]);
    w.number("秒针的颜色", colour(j.AreaSecondHandColor[a]));
    w.number("秒针的宽度", j.AreaSecondHandWidth[a]);
    // One font choice and one size serve date, weekday and time; only the colours differ.
    w.text("日期字体", clockFont(j.AreaFontName[a]));
    w.number("日期字体大小", clockFontSize(j.AreaFontSize[a]));
    w.number("日期字体颜色", colour(j.AreaDateColor[a]));
    w.number("星期字体颜色", colour(j.AreaWeekColor[a]));
    w.number("时间字体颜色", colour(j.AreaTimeColor[a]));
    // A part that is not shown has code 0 and so writes an empty mask.
    w.text("日期格式", BrowseDateMask(j.AreaDateFormat[a]));
    w.number("分区年月日数字点阵高", j.AreaDateDigitH[a]);
    w.number("分区年月日数字点阵宽", j.AreaDateDigitW[a]);
    w.number("分区年月日Y坐标", j.AreaDateY[a]);
    w.number("分区年X坐标", j.AreaYearX[a]);
    w.number("分区月X坐标", j.AreaMonthX[a]);
    w.number("分区日X坐标", j.AreaDayX[a]);
    w.text("时间格式", BrowseTimeMask(j.AreaTimeFormat[a]));
    w.number("分区时分秒数字点阵高", j.AreaTimeDigitH[a]);
    w.number("分区时分秒数字点阵宽", j.AreaTimeDigitW[a]);
    w.number("分区时分秒Y坐标", j.AreaTimeY[a]);
    w.number("分区时X坐标", j.AreaHourX[a]);
    w.number("分区分X坐标", j.AreaMinuteX[a]);
    w.number("分区秒X坐标", j.AreaSecondX[a]);
    w.text("星期格式", BrowseWeekMask(j.AreaWeekFormat[a]));
    w.number("分区星期数字点阵高", j.AreaWeekDigitH[a]);
    w.number("分区星期数字点阵宽", j.AreaWeekDigitW[a]);
    w.number("分区星期Y坐标", j.AreaWeekY[a]);
    w.number("分区星期X坐标", j.AreaWeekX[a]);
    w.text("分区倒计时目标日期", j.AreaTargetDate[a]);
    w.text("分区倒计时目标时间", j.AreaTargetTime[a]);
    // The countdown takes its font, size and colour from the fields that the clock's date uses.
    w.text("天字体", clockFont(j.AreaFontName[a]));
    w.number("天字体大小", clockFontSize(j.AreaFontSize[a]));
    w.number("分区倒计时字体颜色", colour(j.AreaDateColor[a]));
    w.number("分区倒计时显示天", j.AreaShowDays[a]);
    w.number("分区倒计时显示小时", j.AreaShowHours[a]);
    w.number("分区倒计时显示分钟", j.AreaShowMinutes[a]);
    w.number("分区倒计时显示秒", j.AreaShowSeconds[a]);
    // The countdown's positions are the clock's: days sit at the day's X, and the one Y is that of
    // the time.
    w.number("分区倒计时天X位置", j.AreaDayX[a]);
    w.number("分区倒计时Y位置", j.AreaTimeY[a]);
    w.number("分区倒计时小时X位置", j.AreaHourX[a]);
    w.number("分区倒计时分钟X位置", j.AreaMinuteX[a]);
    w.number("分区倒计时秒钟X位置", j.AreaSecondX[a]);
    w.number("分区倒计数字高度", j.AreaTimeDigitH[a]);
    w.number("分区倒计数字宽度", j.AreaTimeDigitW[a]);
}

} // namespace

std::filesystem::path previewFilePath(int program)
{
    return qm::paths::browseDir() / ("dongtai" + std::to_string(program) + ".txt");
}

std::string screenSection()
{
    return G("显示屏参数");
}

std::string programSection()
{
    return G("节目参数");
}

// The number follows the caption with nothing between, so area 3 ends in "3". Writer and reader
// both get the name here.
std::string areaSection(int area)
{
    return G("分区参数") + std::to_string(area);
}

// program must be a valid index into screen.Programs, since the record is taken from there
// directly.
bool writePreviewIni(IniFile& ini, const TxianshipingProp& screen, int screenIndex, int program,
                     const std::array<std::uint32_t, 40>& palette, std::string* error)
{
    std::vector<std::string> failures;
    Writer s(ini, screenSection(), failures);
    s.number("显示屏序号", screenIndex);
    s.number("显示屏高度", screen.HeightDots);
    s.number("显示屏宽度", screen.WidthDots);

    const TjiemuProp& j = screen.Programs[program];
    const int border = j.BorderHeight;
    Writer p(ini, programSection(), failures);
    p.number("当前节目有多少个分区", j.AreaCount);
    p.text("当前节目边框速度", j.BorderSpeed);
    p.number("当前节目序号", program);
    p.number("当前节目边框高度", border);
    // The step is written only for a real border; without the key the reader falls back on its own
    // default.
    if (border > 0)
        p.number("当前节目边框步长", borderStep(j.BorderColor));
    p.number("当前节目边框长度", borderLength(border));
    p.text("当前节目边框动作", border != 0 ? j.BorderAction : noBorderAction());
    p.text("当前节目背景样式", j.BackgroundStyle);
    p.text("当前节目背景特技动作", j.BackgroundMode);
    p.text("当前节目背景速度", j.BackgroundSpeed);

    // The count comes from a record, so it is limited before it indexes the per-area fields. Areas
    // are numbered from 1; a count of 0 or less writes none.
    const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
    for (int a = 1; a <= areas; ++a)
        writeArea(ini, j, a, palette, failures);
    if (failures.empty())
        return true;
    // error may be null, and then only the return value tells of the failure.
    if (error) {
        // UTF-8, as the reasons of commit() are.
        *error = "预览文件写不进:";
        for (const std::string& f : failures)
            *error += " " + qm::gbk::toUtf8(f);
    }
    return false;
}

bool writePreviewFile(const std::filesystem::path& path, const TxianshipingProp& screen, int screenIndex,
                      int program, const std::array<std::uint32_t, 40>& palette, std::string* error)
{
    // The ini is filled first and reaches the disk only in commit(); a refused key returns before
    // that.
    IniFile ini = IniFile::fresh(path);
    if (!writePreviewIni(ini, screen, screenIndex, program, palette, error))
        return false;
    return ini.commit(error);
}

} // namespace qm::preview
