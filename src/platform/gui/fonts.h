#pragma once
// Fonts of LED text. Stored font names (GBK) are mapped to installed fonts
// whose metrics match what the layout arithmetic expects: at every LED size
// a digit advances half the pixel size and a Chinese character the whole.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <QFont>
#include <QString>

namespace qm {

// Character heights in LEDs of the LED size items.
inline constexpr std::array<int, 11> kLedPixelSizes = {12, 16, 24, 32, 40, 48, 64, 72, 80, 96, 128};

// The installed family that stands for a stored font name.
QString ledFamily(std::string_view gbkName);

// A font for LED content: the mapped family at the given pixel size (at
// least 1), monochrome (no antialiasing), unhinted advances, no kerning.
QFont ledFont(std::string_view gbkName, int pixelSize, bool bold, bool italic, bool underline);

// True when the family is installed and, at this pixel size, "9" advances
// pixelSize / 2 and "年" advances pixelSize. Otherwise *why says what failed.
bool passesMetricTest(const QString& family, int pixelSize, std::string* why);

} // namespace qm

namespace qm {

// The fonts the text lists offer (GBK): the names LED fonts are stored
// under ("宋体", "楷体", "黑体"), then every installed family whose name
// holds no "@".
std::vector<std::string> screenFontNames();

} // namespace qm
