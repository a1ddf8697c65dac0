#pragma once
// Rules of the link's windows that need no control: the clock panel of the
// clock dialog, the texts of the clock and port-finder dialogs by language,
// the found-screen count line, a found card's group number and name, and
// the two UDP port settings. Texts are GBK.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "model/records.h"

namespace qm::link {

// The clock panel: "2009年5月7日8点6分9秒" (no leading zeros) or, in the
// dash form, "2009-5-7-8:6:9 ".
std::string clockPanelText(const ClockStamp& now, bool chineseForm);

// The dialog's first showing writes the Chinese form for every language but
// English; its one-second tick only for Simplified Chinese.
enum class ClockPanelMoment { Show, Tick };
bool clockPanelChinese(std::int32_t uiLanguage, ClockPanelMoment moment);

// Texts by UILanguage: 1 Simplified, 3 English, anything else Traditional.
struct SetTimerTexts {
    std::string caption, sendButton, closeButton, tab;
};
SetTimerTexts setTimerTexts(std::int32_t uiLanguage);

struct PortFinderTexts {
    std::string caption, searchButton, closeButton;
};
PortFinderTexts portFinderTexts(std::int32_t uiLanguage);

// The finder's line while cards answer a LAN search: n cards found.
std::string foundScreensLine(int count, std::int32_t uiLanguage);

// Whether the found-screen list holds nothing but the "not connected" word.
bool onlyNotConnected(const std::vector<std::string>& items, const std::string& notConnectedWord);

// Tit.GroupNo as a number (high byte first).
std::int32_t groupNumberOf(const Tit& card);

// "GroupName" of section "Group" + n of the group file; "广告信息群" when absent.
std::string groupNameOf(const std::filesystem::path& groupIni, std::int32_t groupNo);
// The group file "LedGroup.ini" in SystemFilesDir.
std::filesystem::path groupIniPath();

// Reads "port" and "yuanPort" of the settings file into LocalUdpPort and
// CardUdpPort (defaults "1200" and "1201"); the other keys stay as they are.
void readUdpPortSettings();

} // namespace qm::link
