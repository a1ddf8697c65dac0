/*
 * Supplies the texts and small calculations behind the brightness, timed-power and family dialogs.
 * Most functions depend only on their arguments, such as a language number, a family or a slider
 * position; panelClockNow instead asks the locale service for the time. The lists are positional,
 * so a dialog's selected index carries the meaning and the order of entries must be kept.
 */
#include "link/device_dialog_rules.h"

#include <cstdlib>

#include "model/series.h"
#include "platform/gbk.h"

namespace qm::link {

// ---- brightness ----

std::string darkestItem(std::int32_t uiLanguage)
{
    return uiLanguage == 3 ? std::string("1(darkest)") : "1" + G("(最暗)");
}

std::string brightestItem(std::int32_t uiLanguage)
{
    return uiLanguage == 3 ? std::string("200(brightest)") : "200" + G("(最亮)");
}

// Fills in plain numbers first and then replaces both ends, so index 0 stays level 1 and index 199
// level 200 in each language.
std::vector<std::string> brightnessItems(std::int32_t uiLanguage)
{
    std::vector<std::string> items;
    items.reserve(kBrightnessLevels);
    for (int level = 1; level <= kBrightnessLevels; ++level)
        items.push_back(std::to_string(level));
    items.front() = darkestItem(uiLanguage);
    items.back() = brightestItem(uiLanguage);
    return items;
}

// The strings fill LightTexts by position, and all its fields have the same type, so two swapped
// entries would still compile and show under the wrong labels.
LightTexts lightTexts(std::int32_t uiLanguage)
{
    if (uiLanguage == 1)
        return {G("亮度调节"), G("基本信息"),
                G("白天亮度调节时间设定"), G("白天亮度调节时间"), G("白天亮度"),
                G("晚上亮度调节时间设定"), G("晚上亮度调节时间"), G("晚上亮度"),
                G("发送"), G("关闭")};
    if (uiLanguage == 3)
        return {"Brightness adjustment", "adjustment",
                "Brightness Adjustment time of day", "Adjustment time", "Brightness",
                "Brightness Adjustment time of night", "Adjustment time", "Brightness",
                "Send", "Close"};
    return {G("亮度調節"), G("基本信息"),
            G("白天亮度調節時間設定"), G("白天亮度調節時間"), G("白天亮度"),
            G("晚上亮度調節時間設定"), G("晚上亮度調節時間"), G("晚上亮度"),
            G("發送"), G("關閉")};
}

// ---- timed power ----

SetPowerTexts setPowerTexts(std::int32_t uiLanguage)
{
    // Both Chinese forms name the radio items with the same words.
    if (uiLanguage == 1)
        return {G("定时开机和关机"), G("基本信息"), G("定时开机时间"), G("定时关机时间"),
                G("设置定時"), G("取消定時"), G("定时开关机"), G("关闭")};
    if (uiLanguage == 3)
        return {"Time for Switch", "Infomation", "Turn on", "Turn off",
                "Time switch starts", "Cancel Time switch", "Timer switch", "Close"};
    return {G("定時休眠和喚醒"), G("基本信息"), G("定時开机時間"), G("定時关机時間"),
            G("设置定時"), G("取消定時"), G("定時开关机"), G("關閉")};
}

std::vector<std::string> powerTimerDesignItems()
{
    return {G("设置定时"), G("取消定时")};
}

int powerTimerChoice(const TxianshipingProp& s)
{
    // Only equality counts, not the time itself: 08:30 on and 08:30 off gives 1, just as 00:00
    // twice does, while 08:30 and 22:00 gives 0.
    const bool equal = s.PowerOnHour == s.PowerOffHour && s.PowerOnMinute == s.PowerOffMinute;
    return equal ? 1 : 0;
}

// ---- clock panel ----

ClockStamp clockStampOf(const qm::CivilDateTime& t)
{
    ClockStamp c;
    c.year = t.date.year;
    c.month = t.date.month;
    c.day = t.date.day;
    c.hour = t.hour;
    c.minute = t.minute;
    c.second = t.second;
    return c;
}

ClockStamp panelClockNow()
{
    return clockStampOf(qm::LocaleFormats::instance().now());
}

// ---- family dialog ----

std::optional<FamilyLimits> familyLimits(std::int32_t family)
{
    // Rejected before seriesLimits is asked. Family 12 gets no limits here, although
    // familyShowsAllSettings accepts it.
    if (family < 0 || family > 2)
        return std::nullopt;
    const SeriesLimits limits = seriesLimits(family);
    return FamilyLimits{limits.maxPrograms, limits.cardAreas, programBlockSize(limits.cardAreas)};
}

bool familyShowsAllSettings(std::int32_t family)
{
    // Holds for 2, 12, 22 and so on; a negative family gives a remainder of 0 or below and so
    // never matches.
    return family % 10 == 2;
}

int developmentClientHeight(std::int32_t family)
{
    return familyShowsAllSettings(family) ? 342 : 100;
}

// Works in whole hundredths to avoid binary fractions: position 1 gives 208, then 21 tenths,
// "2.1"; position 8 gives 264 and "2.6".
std::string gammaText(int position)
{
    // Tenths of 2.0 + p × 0.08, rounded half away from zero.
    const long long n = 200 + 8LL * position;   // hundredths
    const long long tenths = n >= 0 ? (n + 5) / 10 : -((-n + 5) / 10);
    const long long a = std::llabs(tenths);
    // The sign is written separately because the whole part may be 0: position -26 gives -8
    // hundredths, -1 tenth and "-0.1".
    return (tenths < 0 ? "-" : "") + std::to_string(a / 10) + "." + std::to_string(a % 10);
}

std::vector<std::string> familyItems()
{
    // The order matches the family numbers 0 to 2 that familyLimits takes.
    return {G("8427和P系列"), G("PN和PK系列"), G("PQ系列")};
}

std::vector<std::string> moveStepItems()
{
    return {G("一步移动1个LED"), G("一步移动2个LED"), G("一步移动4个LED")};
}

std::vector<std::string> scanClockItems()
{
    return {"2.7MHZ", "2.9MHZ", "3.1MHZ", "3.3MHZ", "3.6MHZ",  "3.8MHZ",  "4.2MHZ",  "4.5MHZ",
            "5MHZ",   "5.5MHZ", "6.25MHZ", "7.1MHZ", "8.3MHZ", "10MHZ", "12.5MHZ", "16.5MHZ"};
}

std::vector<std::string> grayLevelItems()
{
    std::vector<std::string> items{G("1(无灰度)")};
    // Doubling makes entry i stand for 2^i levels, from entry 0 with 1 up to entry 16 with 65536.
    for (long levels = 2; levels <= 65536; levels *= 2)
        items.push_back(std::to_string(levels));
    return items;
}

std::vector<std::string> refreshRateItems()
{
    const std::string perSecond = G("帧/秒");
    std::vector<std::string> items{G("自适应"), "1" + perSecond, "2" + perSecond};
    // From index 2 on, entry i stands for 2 × (i - 1) frames: index 3 is 4 and the last, index 36,
    // is 70. Index 1 is the single odd rate.
    for (int frames = 4; frames <= 70; frames += 2)
        items.push_back(std::to_string(frames) + perSecond);
    return items;
}

std::vector<std::string> storageMediumItems()
{
    return {G("控制卡内"), G("扩展SD卡存储"), G("扩展U盘存储")};
}

} // namespace qm::link
