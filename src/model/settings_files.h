#pragma once
// The settings file "LedSkyview.ini" (section "data") in SystemFilesDir and
// the title file "ExtFile/title.txt" beside it. Each call opens the file,
// reads or writes the keys it names and closes it again; a missing file,
// section or key, or a non-numeric integer, yields the default.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The two files, found whatever the letter case of their names. The
// folder is SystemFilesDir, or the data root's when that is still empty.
std::filesystem::path settingsFilePath();
std::filesystem::path titleFilePath();

// Reads "port", "yuanPort", "jianrong", "duoji", "fenge" and "jieshou" into
// LocalUdpPort, CardUdpPort, CompatSeries, MultiScreenMode, SkinChoiceShown
// and ReceiveMode (defaults "1200", "1201", 1, 0, 1, 0).
void readSettingsFile();

// The text row shift "jia_jian_hang" (default 0), kept within -5..5.
int readTextRowShift();

// The switches the hardware-settings dialog writes; only the ones set are
// written ("jia_jian_hang", "jianrong" as 1/0, "duoji" as 1/0). The
// globals are left to the caller. False when the file could not be written.
struct SettingsSwitches {
    std::optional<int> textRowShift;
    std::optional<bool> compatSeries;
    std::optional<bool> multiScreenMode;
};
bool writeSettingsSwitches(const SettingsSwitches& switches);

// Writes "port" and "yuanPort" as given (the fault wizard's port change).
bool writeSettingsPorts(std::string_view port, std::string_view yuanPort);

// The main window's caption: section "标题", key "title" of the title file,
// default "LED晴幕(2014专业版)". GBK bytes.
std::string readWindowTitle();
