/*
 * Turns a screen's schedule settings and the current time into the label texts and clock stamp of
 * the USB dialog. The functions keep no state: the caller passes in the settings, the time and
 * mostly the language, and gets back GBK text or plain values.
 */
#include "link/usb_dialog_rules.h"

#include <QDateTime>

#include "platform/gbk.h"

namespace qm::link {
namespace {

std::string hm(std::int32_t h, std::int32_t m)
{
    return PadTwoDigits(h) + ":" + PadTwoDigits(m);
}

} // namespace

std::string PadTwoDigits(std::int32_t n)
{
    return (n <= 9 ? "0" : "") + std::to_string(n);
}

UsbBrightnessTexts usbBrightnessTexts(const TxianshipingProp& s, std::int32_t uiLanguage)
{
    const bool english = uiLanguage == 3;
    const std::string dayWord = english ? " Brightness:" : qm::gbk::fromUtf8(" 白天亮度:");
    const std::string nightWord = english ? " Brightness:" : qm::gbk::fromUtf8(" 晚上亮度:");
    UsbBrightnessTexts t;
    // The day period ends where the night begins. With 8:00, 18:30 and levels 15 and 5, English
    // gives "08:00 - 18:30 Brightness:15" and "18:30 - 23:59 Brightness:05"; only the night level
    // is padded.
    t.day = hm(s.DayStartHour, s.DayStartMinute) + " - " + hm(s.NightStartHour, s.NightStartMinute) + dayWord +
            std::to_string(s.DayBrightness);
    t.night = hm(s.NightStartHour, s.NightStartMinute) + " - 23:59" + nightWord + PadTwoDigits(s.NightBrightness);
    return t;
}

std::string usbPowerText(const TxianshipingProp& s, std::int32_t uiLanguage)
{
    // Equal on and off times mean that no timer is set, so a power cycle of exactly 24 hours
    // cannot be expressed.
    if (s.PowerOnHour == s.PowerOffHour && s.PowerOnMinute == s.PowerOffMinute)
        return uiLanguage == 3 ? std::string("Cancel Time")
                               : qm::gbk::fromUtf8(uiLanguage == 1 ? "无定时开关机" : "无定時开关机");
    const std::string word =
        uiLanguage == 3 ? std::string("Power On:") : qm::gbk::fromUtf8(uiLanguage == 1 ? "定时开机:" : "定時开机:");
    return word + hm(s.PowerOnHour, s.PowerOnMinute) + "-" + hm(s.PowerOffHour, s.PowerOffMinute);
}

ClockStamp usbStamp(const CivilDateTime& now, int hours, int minutes, int seconds, bool earlier)
{
    // One signed count of seconds covers both directions: 2 hours 30 minutes earlier is -9000.
    const qint64 offset = (qint64{hours} * 3600 + qint64{minutes} * 60 + seconds) * (earlier ? -1 : 1);
    // UTC has no daylight saving changes, so the offset moves the wall clock by exactly that much:
    // 31 December 23:30 plus one hour is 1 January 00:30.
    const QDateTime base(QDate(now.date.year, now.date.month, now.date.day), QTime(now.hour, now.minute, now.second),
                         Qt::UTC);
    const QDateTime at = base.addSecs(offset);
    ClockStamp c;
    c.year = at.date().year();
    c.month = at.date().month();
    c.day = at.date().day();
    // The remainder turns Sunday from 7 into 0 and leaves Monday to Saturday as 1 to 6.
    c.weekday = at.date().dayOfWeek() % 7;   // Qt: Monday 1 .. Sunday 7
    c.hour = at.time().hour();
    c.minute = at.time().minute();
    c.second = at.time().second();
    return c;
}

std::string usbStampText(const ClockStamp& c)
{
    const LocaleFormats& f = LocaleFormats::instance();
    return qm::gbk::fromUtf8("校时为:") + f.formatDate({c.year, c.month, c.day}) + " " +
           f.formatTime(c.hour, c.minute, c.second);
}

std::string usbNoDiskText()
{
    return qm::gbk::fromUtf8("没有U盘,请插入U盘再操作。");
}

int usbProgressTick(int position)
{
    // 100 is itself shown for one tick: 99 goes to 100, and 100 goes to 0.
    return position >= 100 ? 0 : position + 1;
}

} // namespace qm::link
