/*
 * Moves values between two ini files and the globals, working out the path anew on each call, so a
 * changed SystemFilesDir takes effect at the next one. The writers leave the globals alone; they
 * follow only when the caller sets them or readSettingsFile runs again.
 */
#include "model/settings_files.h"

#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "data";

fs::path systemFolder()
{
    return SystemFilesDir.empty() ? qm::paths::systemFilesDir() : fs::path(SystemFilesDir);
}

} // namespace

fs::path settingsFilePath()
{
    return qm::paths::findCaseInsensitive(systemFolder() / "LedSkyview.ini");
}

fs::path titleFilePath()
{
    return qm::paths::findCaseInsensitive(systemFolder() / "ExtFile" / "title.txt");
}

void readSettingsFile()
{
    const qm::IniFile ini(settingsFilePath());
    LocalUdpPort = ini.readString(kSection, "port", "1200");
    CardUdpPort = ini.readString(kSection, "yuanPort", "1201");
    CompatSeries = ini.readInteger(kSection, "jianrong", 1);
    MultiScreenMode = ini.readInteger(kSection, "duoji", 0);
    SkinChoiceShown = ini.readInteger(kSection, "fenge", 1);
    ReceiveMode = ini.readInteger(kSection, "jieshou", 0);
}

int readTextRowShift()
{
    const qm::IniFile ini(settingsFilePath());
    // Text that does not parse counts as 0 and then passes the clamp: "9" gives 5, "-8" gives -5.
    const int shift = qm::parseIniInteger(ini.readString(kSection, "jia_jian_hang", "0")).value_or(0);
    // The renderers shift text rows by at most five either way.
    return std::clamp(shift, -5, 5);
}

bool writeSettingsSwitches(const SettingsSwitches& switches)
{
    qm::IniFile ini(settingsFilePath());
    // Each write stands to the left of "&& ok", so it is still attempted after an earlier one
    // failed, while a single failure keeps the result false.
    bool ok = true;
    if (switches.textRowShift)
        ok = ini.writeInteger(kSection, "jia_jian_hang", *switches.textRowShift) && ok;
    if (switches.compatSeries)
        ok = ini.writeInteger(kSection, "jianrong", *switches.compatSeries ? 1 : 0) && ok;
    if (switches.multiScreenMode)
        ok = ini.writeInteger(kSection, "duoji", *switches.multiScreenMode ? 1 : 0) && ok;
    return ok;
}

bool writeSettingsPorts(std::string_view port, std::string_view yuanPort)
{
    qm::IniFile ini(settingsFilePath());
    // Both results are stored before they are combined; joining the calls with && would skip
    // "yuanPort" when "port" fails.
    const bool first = ini.writeString(kSection, "port", port);
    const bool second = ini.writeString(kSection, "yuanPort", yuanPort);
    return first && second;
}

std::string readWindowTitle()
{
    const qm::IniFile ini(titleFilePath());
    return ini.readString(G("标题"), "title", G("LED晴幕(2014专业版)"));
}
