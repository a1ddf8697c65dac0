#pragma once
// Colour codes of the clock panels and the colours they draw in. A colour
// drop-down carries its choice as an image index (79 red ... 107 custom) and,
// for a custom colour, the palette index in its Tag.

#include <array>
#include <cstdint>

#include "platform/gui/colors.h"

namespace qm::clockarea {

inline constexpr int kCodeRed = 79;
inline constexpr int kCodeYellow = 80;
inline constexpr int kCodeGreen = 81;
inline constexpr int kCodeWhite = 98;
inline constexpr int kCodeFuchsia = 100;
inline constexpr int kCodeAqua = 101;
inline constexpr int kCodeBlue = 104;
inline constexpr int kCodeCustom = 107;
inline constexpr int kPaletteSize = 40;

inline constexpr qm::TColor clRed = 0x0000FF;
inline constexpr qm::TColor clYellow = 0x00FFFF;
inline constexpr qm::TColor clGreen = 0x008000;
inline constexpr qm::TColor clBlue = 0xFF0000;
inline constexpr qm::TColor clFuchsia = 0xFF00FF;
inline constexpr qm::TColor clAqua = 0xFFFF00;
inline constexpr qm::TColor clWhite = 0xFFFFFF;

// The colour a drop-down draws in: the standard colours by image index, the
// palette entry at tag for 107, red for anything else. A tag outside the
// palette (0..39) draws red as well.
qm::TColor clockColor(int imageIndex, int tag, const std::array<std::uint32_t, kPaletteSize>& palette);

} // namespace qm::clockarea
