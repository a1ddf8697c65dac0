#pragma once
// Small text and number helpers of the clock renderers: blanking digits,
// counting one- and two-byte characters, fixed character cells, and the font
// choices of the clock panels.

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::clockarea {

// Every "0".."9" replaced by a blank; byte for byte, so the length stays.
std::string Redaiti(std::string_view text);

// Characters of a GBK text: a byte of 0x80 or more starts a two-byte
// character (a lead byte at the very end counts as one too).
struct CharCounts {
    int singleByte = 0;
    int doubleByte = 0;
    bool operator==(const CharCounts&) const = default;
};
CharCounts hangz_zifu(std::string_view text);

// Width of a text laid out in fixed cells: s per one-byte and d per
// two-byte character.
int cellWidth(std::string_view text, int s, int d);

// (v + 3) div 4 x 4: a digit cell rounded up to a multiple of 4 dots.
int roundUp4(int v);

// (v div 4) x 4, truncating toward zero: the 4-dot grid of the PN_ chain.
constexpr int align4(int v) { return v / 4 * 4; }

// True when the text holds nothing but blanks (and control characters), as
// Trim would leave it empty.
bool isBlank(std::string_view text);

// Font of a clock text by the font combo's index: 0 "宋体", any other "黑体".
std::string clockFontName(int fontIndex);
// Point size by the size combo's index: 0 -> 9, 1 -> 12, any other -> 24.
int clockPointSize(int sizeIndex);
// Digit cell Q by the size combo's index: 0 -> 6, 1 -> 8, any other -> 16.
int digitCell(int sizeIndex);

} // namespace qm::clockarea
