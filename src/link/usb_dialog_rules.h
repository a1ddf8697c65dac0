#pragma once
// The texts and the clock stamp of the save-to-USB dialog, without a window.

#include <cstdint>
#include <string>

#include "link/classic_frames.h"
#include "model/records.h"
#include "platform/locale_formats.h"

namespace qm::link {

// "07" for 7, "10" for 10.
std::string PadTwoDigits(std::int32_t n);

// The brightness labels (GBK): the day period with its level, and the night
// period with its level; English takes " Brightness:".
struct UsbBrightnessTexts {
    std::string day, night;
};
UsbBrightnessTexts usbBrightnessTexts(const TxianshipingProp& screen, std::int32_t uiLanguage);
// The power timer label (GBK): "无定时开关机" when on and off are the same
// time, else "定时开机:" with both times.
std::string usbPowerText(const TxianshipingProp& screen, std::int32_t uiLanguage);

// The stamp: now moved later (`earlier` false) or earlier by the offset;
// the date follows across midnight, month and year ends.
ClockStamp usbStamp(const CivilDateTime& now, int hours, int minutes, int seconds, bool earlier);
// "校时为:" and the stamp as date and time text (GBK).
std::string usbStampText(const ClockStamp& stamp);

// The message when no removable drive is listed (GBK).
std::string usbNoDiskText();

// The progress bar's next position on a tick of the timer that keeps it
// moving while the newer family's export runs: one further, and back to 0
// once it has reached 100.
int usbProgressTick(int position);

} // namespace qm::link
