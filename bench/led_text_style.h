// The text style of the rich-text benchmarks: 宋体 16 LEDs high.
#pragma once

#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"

namespace qm::bench {

inline qm::rich::TextStyle ledStyle(qm::TColor colour, bool bold)
{
    qm::rich::TextStyle s;
    s.fontName = G("宋体");
    s.size = 12;   // 16 LEDs high
    s.color = colour;
    s.bold = bold;
    return s;
}

} // namespace qm::bench
