#pragma once
// Device codes of the older controller families: the numbers the area
// records and the program table carry for area kinds, colours, effects,
// speeds and running borders, and the sizes of the running-border pattern
// slots. Pure functions of the stored words and numbers; the words are
// compared with the vocabulary in force (GBK).

#include <cstdint>
#include <string>
#include <string_view>

#include "model/area_kinds.h"

namespace qm::image {

// Area type code, whole-word comparison: single line 2, picture-text-table 3,
// subtitle 3, image-text 4, animation / colourful text / picture 5, dial
// clock 6, digital clock 7, countdown 8; any other word (multi-line text) 1.
std::uint8_t qiufenqu_leixing(const std::string& kindWord);

// Text colour code from the colour-menu image index (79 red 1, 81 green 2,
// 80 yellow 3, 78 three colours 4, 104 blue 5, 100 fuchsia 6, 101 aqua 7,
// 98 white 8, 97 seven colours 9, 107 first palette colour 10, else 1).
std::uint8_t qiufenqu_wenben_yanse(std::int32_t colourCode);

// Date, time and weekday colours of clocks: 81 -> 2, 80 -> 3, else 1.
std::uint8_t clockPartColour(std::int32_t colourCode);
// Dial-clock hand colours: 79 -> 1, 81 -> 2, else 3.
std::uint8_t handColour(std::int32_t colourCode);

// Speed code of a text area: (speed + 1) scaled by the screen width (6 up to
// 64 LEDs, 4 up to 128, 2 up to 256, else 1), low 8 bits.
std::uint8_t textSpeedCode(std::int32_t areaSpeed, std::int32_t screenWidth);

// Area categories of the area record, from the kind's row (OlderRecord);
// an unknown or empty word is plain: neither content nor a clock.
OlderRecord olderRecordOf(const std::string& kindWord);
bool isMediaArea(const std::string& kindWord);      // a still picture or frames
bool isContentArea(const std::string& kindWord);    // text or media
bool isAnimatedArea(const std::string& kindWord);   // frames
bool isDialClock(const std::string& kindWord);
bool isDigitalClock(const std::string& kindWord);
bool isCountdown(const std::string& kindWord);

// Colour planes of a screen: 2 for "双色", 3 for "红绿蓝三色", else 1.
int colourPlanes(const std::string& colorTypeText);

// Running-border pattern sizes for a colour type and a thickness h: slot size
// T in bytes, pixels N taken from each row of the top strip, columns M taken
// from the side strip.
struct BorderGeometry {
    int T = 0;
    int N = 0;
    int M = 0;
};
BorderGeometry borderGeometry(const std::string& colorTypeText, std::int32_t thickness);

// What the program table announces for the program border: slot size, bytes
// per plane row of the top strip and the border class; all 0 without border.
struct TableBorderSlot {
    int slotSize = 0;
    int rowBytes = 0;
    int borderClass = 0;
};
TableBorderSlot tableBorderSlot(const std::string& colorTypeText, std::int32_t borderHeight);

// The fixed slot size of the series-1 border block: 768 on three-colour
// screens, 256 otherwise; the block holds seven slots.
int series1SlotSize(const std::string& colorTypeText);
inline constexpr int kSeries1Slots = 7;
// Where the side strip starts inside a series-1 slot.
int series1SideOffset(const std::string& colorTypeText);

// Byte masks without undefined shifts: (0xFF << n) & 0xFF and 0xFF >> n
// for n in 0..7; n <= 0 keeps 0xFF, n >= 8 gives 0.
std::uint8_t maskShiftedLeft(std::int64_t n);
std::uint8_t maskShiftedRight(std::int64_t n);

} // namespace qm::image
