#pragma once
// Rules of the brightness, timed-power and family dialogs that need no
// control: their texts by language, the brightness list, the power timer's
// choice, the clock panel's reading of "now", the limits that follow from a
// controller family and the gamma text of a track-bar position. Texts are GBK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/classic_frames.h"
#include "model/records.h"
#include "platform/locale_formats.h"

namespace qm::link {

// ---- brightness ----

constexpr int kBrightnessLevels = 200;

// The brightness list: entry i stands for level i + 1; the first and last
// entries carry their word ("1(最暗)", "200(最亮)"; English "darkest" and
// "brightest"), the others the bare number.
std::vector<std::string> brightnessItems(std::int32_t uiLanguage);
std::string darkestItem(std::int32_t uiLanguage);
std::string brightestItem(std::int32_t uiLanguage);

// Texts by UILanguage: 1 Simplified, 3 English, anything else Traditional.
struct LightTexts {
    std::string caption, tab;
    std::string dayBox, dayTime, dayLevel;
    std::string nightBox, nightTime, nightLevel;
    std::string sendButton, closeButton;
};
LightTexts lightTexts(std::int32_t uiLanguage);

// ---- timed power ----

struct SetPowerTexts {
    std::string caption, tab;
    std::string onLabel, offLabel;
    std::string setItem, cancelItem;   // the two radio items
    std::string sendButton, closeButton;
};
SetPowerTexts setPowerTexts(std::int32_t uiLanguage);

// The radio items as the form is designed, before a language is applied.
std::vector<std::string> powerTimerDesignItems();

// Equal switch-on and switch-off times mean no timed switching: the radio
// group shows "取消定时" (1); otherwise "设置定时" (0).
int powerTimerChoice(const TxianshipingProp& screen);

// ---- clock panel ----

// The clock panels read the computer's clock through the locale service,
// whose "now" a test can fix. Only the panel: clock frames keep their own
// single reading of the clock.
ClockStamp panelClockNow();
ClockStamp clockStampOf(const qm::CivilDateTime& t);

// ---- family dialog ----

struct FamilyLimits {
    std::int32_t maxPrograms = 0, maxAreas = 0, programBlockSize = 0;
    bool operator==(const FamilyLimits&) const = default;
};
// Limits of a family chosen in the list (0..2): its series' programs and card
// areas (model/series.h); nothing for another value.
std::optional<FamilyLimits> familyLimits(std::int32_t family);

// The newer family (family mod 10 = 2) shows the whole dialog with the
// scroll-step box; the others only its top row.
bool familyShowsAllSettings(std::int32_t family);
int developmentClientHeight(std::int32_t family);

// Gamma of a track-bar position: 2.0 + p × 4 / 50 with one decimal ("2.1" for 1).
std::string gammaText(int position);

std::vector<std::string> familyItems();
std::vector<std::string> moveStepItems();
std::vector<std::string> scanClockItems();
std::vector<std::string> grayLevelItems();
std::vector<std::string> refreshRateItems();
std::vector<std::string> storageMediumItems();

} // namespace qm::link
