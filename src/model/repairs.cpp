/*
 * Changes a screen record to suit a symptom number, and raises the two port numbers of the
 * settings file by one. repairScreen works only on the record it is given and writes no file.
 * raiseSettingsPorts reads both ports into their globals, passes each through nextPort and writes
 * them back only when both are accepted, so a refusal still leaves the globals freshly read.
 */
#include "model/repairs.h"

#include <algorithm>

#include "model/globals.h"
#include "model/settings_files.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/ini_file.h"

namespace qm::repairs {

namespace {

constexpr int kFullBrightness = 200;

void fullBrightness(TxianshipingProp& screen)
{
    screen.DayBrightness = kFullBrightness;
    screen.NightBrightness = kFullBrightness;
}

std::string refusal(std::string_view key, const std::string& value)
{
    return G("设置文件中的端口号“") + std::string(key) + "=" + qm::valueOnOneLine(value) + G("”无效：端口号加1后须在1至65535之间。端口未修改！");
}

} // namespace

std::vector<std::string> symptomNames()
{
    return {G("显示没有节目"),
            G("上电显示数据加载显示正常后，黑屏"),
            G("显示屏亮度不够"),
            G("把亮度调到200后更黑"),
            G("反字(不亮的灯亮了，亮的灯不亮了)"),
            G("一直显示信息下载"),
            G("网口通讯MAC和IP地址发生冲突"),
            G("提示ERROR 10048"),
            G("上电闪一下后，黑屏，控制卡灯一闪一闪")};
}

void repairScreen(int symptom, TxianshipingProp& screen)
{
    switch (symptom) {
    case kNoProgramShown: {
        // Only the screen's own programs; a count from a damaged record
        // never reaches past the slots.
        const int programs = std::min<int>(screen.ProgramCount, kProgramSlots);
        // A count of 0 or less changes nothing. Indexing makes the record of a slot not used
        // before.
        for (int p = 1; p <= programs; ++p)
            screen.Programs[p].TimedPlay = 0;
        break;
    }
    case kBlackAfterLoading:
    case kBlackAfterFlash:
        fullBrightness(screen);
        // Equal on and off times: the card never switches itself off.
        screen.PowerOffHour = 7;
        screen.PowerOffMinute = 0;
        screen.PowerOnHour = 7;
        screen.PowerOnMinute = 0;
        break;
    case kTooDim:
        fullBrightness(screen);
        break;
    case kDarkerAt200:
        fullBrightness(screen);
        screen.OePolarity = flippedPolarity(screen.OePolarity);
        break;
    case kInverted:
        screen.DataPolarity = flippedPolarity(screen.DataPolarity);
        break;
    default:
        break;
    }
}

// Takes decimal digits after an optional plus sign and gives the number plus one: "1200" gives
// 1201, "0" gives 1. "65535" is refused because 65536 is no port, as are an empty text, a lone
// "+", blanks and a minus sign.
std::optional<int> nextPort(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+')
        ++i;
    // Six digits at most keep value within 999999, so the sum below cannot overflow an int.
    // Leading zeros count: "001200" passes, "0001200" does not.
    if (i == text.size() || text.size() - i > 6)
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    const int next = value + 1;
    if (next < 1 || next > 65535)
        return std::nullopt;
    return next;
}

PortRaise raiseSettingsPorts()
{
    qm::IniFile ini(settingsFilePath());
    LocalUdpPort = ini.readString("data", "port", "1200");
    CardUdpPort = ini.readString("data", "yuanPort", "1201");
    const std::optional<int> port = nextPort(LocalUdpPort);
    if (!port)
        return {false, refusal("port", LocalUdpPort)};
    const std::optional<int> yuanPort = nextPort(CardUdpPort);
    if (!yuanPort)
        return {false, refusal("yuanPort", CardUdpPort)};
    // Both texts are made anew from the numbers, so "+01200" is passed on as "1201".
    if (!writeSettingsPorts(std::to_string(*port), std::to_string(*yuanPort)))
        return {false, G("设置文件写入失败！")};
    return {true, {}};
}

} // namespace qm::repairs
