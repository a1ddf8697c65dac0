/*
 * Supplies the link's windows with wording and small decisions as plain functions of their
 * arguments, apart from two at the end that use global settings. Group lookup runs in a chain: the
 * card's two bytes give a number, the number names an ini section, and the section gives the name
 * to show. The language number is tested afresh in each function, and the languages without a
 * branch of their own differ from one function to the next.
 */
#include "link/link_window_rules.h"

#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

namespace qm::link {

std::string clockPanelText(const ClockStamp& now, bool chineseForm)
{
    const auto n = [](int v) { return std::to_string(v); };
    if (chineseForm)
        return n(now.year) + G("年") + n(now.month) + G("月") + n(now.day) + G("日") + n(now.hour) + G("点") +
               n(now.minute) + G("分") + n(now.second) + G("秒");
    return n(now.year) + "-" + n(now.month) + "-" + n(now.day) + "-" + n(now.hour) + ":" + n(now.minute) + ":" +
           n(now.second) + " ";
}

bool clockPanelChinese(std::int32_t uiLanguage, ClockPanelMoment moment)
{
    // Language 2, for example, gives true for Show and false for Tick, so its panel changes form
    // at the first tick.
    return moment == ClockPanelMoment::Show ? uiLanguage != 3 : uiLanguage == 1;
}

SetTimerTexts setTimerTexts(std::int32_t uiLanguage)
{
    if (uiLanguage == 1)
        return {G("校准时间"), G("校准时间"), G("关闭"), G("基本信息")};
    if (uiLanguage == 3)
        return {"Adjust time", "Adjustment time", "Close", "Infomation"};
    return {G("校準時間"), G("校準時間"), G("關閉"), G("基本信息")};
}

PortFinderTexts portFinderTexts(std::int32_t uiLanguage)
{
    if (uiLanguage == 1)
        return {G("查找显示屏"), G("自动查找显示屏"), G("关闭")};
    if (uiLanguage == 3)
        return {"Find Screen", "Auto Find Screen", "Close"};
    return {G("查找顯示幕"), G("自动查找顯示幕"), G("關閉")};
}

std::string foundScreensLine(int count, std::int32_t uiLanguage)
{
    if (uiLanguage == 3)
        return "Find " + std::to_string(count) + " DispScreen";
    return G("查找到") + std::to_string(count) + G("台显示屏");
}

bool onlyNotConnected(const std::vector<std::string>& items, const std::string& notConnectedWord)
{
    // The size test comes first because front() on an empty list is undefined.
    return items.size() == 1 && items.front() == notConnectedWord;
}

std::int32_t groupNumberOf(const Tit& card)
{
    // Bytes 1 and 44 give 1 * 256 + 44 = 300.
    return static_cast<std::int32_t>(card.GroupNo[0]) * 256 + card.GroupNo[1];
}

std::string groupNameOf(const std::filesystem::path& groupIni, std::int32_t groupNo)
{
    const qm::IniFile ini(groupIni);
    return ini.readString("Group" + std::to_string(groupNo), "GroupName", G("广告信息群"));
}

std::filesystem::path groupIniPath()
{
    // An unset SystemFilesDir falls back to the folder that the paths module gives.
    const std::filesystem::path folder =
        SystemFilesDir.empty() ? qm::paths::systemFilesDir() : std::filesystem::path(SystemFilesDir);
    return qm::paths::findCaseInsensitive(folder / "LedGroup.ini");
}

void readUdpPortSettings()
{
    const qm::IniFile ini(settingsFilePath());
    // Both ports stay text here, with no check that they are numbers.
    LocalUdpPort = ini.readString("data", "port", "1200");
    CardUdpPort = ini.readString("data", "yuanPort", "1201");
}

} // namespace qm::link
