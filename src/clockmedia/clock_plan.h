#pragma once
// What the clock layouts share: the text measures they are computed from and
// the texts they place. A layout is pure arithmetic over a TextMetrics, so it
// can be checked with made-up measures; the renderer then draws the placed
// texts with the real fonts.

#include <string>
#include <string_view>
#include <vector>

namespace qm::clockarea {

// Width and height of a GBK text in one font (the canvas's TextWidth and
// TextHeight).
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int width(std::string_view gbk) const = 0;
    virtual int height(std::string_view gbk) const = 0;
};

// The element of a clock a text belongs to; it decides the colour.
enum class Role { Fixed, Date, Week, Time, Digits };

// A text to draw with its top-left corner at (x, y).
struct PlacedText {
    Role role = Role::Fixed;
    std::string text;   // GBK
    int x = 0;
    int y = 0;
    bool operator==(const PlacedText&) const = default;
};

} // namespace qm::clockarea
