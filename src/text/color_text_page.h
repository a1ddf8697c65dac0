#pragma once
// The text picture of the colourful-text editor, without a window: the
// plain-text layout with the editor's page rules (text_layout.h,
// LayoutInput::colorText), drawn on black, and the record values the editor
// stores with it. The picture holds the pages side by side, each one inner
// width wide (the inner width never less than a cell), or one strip for the
// continuous moves; the blue page lines are drawn on screen only
// (textarea::drawPageLines with innerWidth and pageLines).

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "text/text_inputs.h"
#include "text/text_render.h"

namespace qm::colortext {

struct ColorTextPageInput {
    std::string text;                 // GBK, lines joined by "\r\n"; AreaText
    // The drawing font and colour; fontName is stored in AreaFontName. A
    // name no installed font has is kept and drawn through the substitution.
    textarea::TextStyle style;
    std::int32_t colorCode = 79;      // AreaColor (107 + palette cell for the palette)
    std::int32_t sizeIndex = -1;      // AreaFontSize
    bool boldDown = false;            // AreaBold, AreaItalic, AreaUnderline
    bool italicDown = false;
    bool underlineDown = false;

    // From the record: geometry and the area's display effect, whose name
    // decides the strip (and the strip length) of the continuous moves.
    std::int32_t areaWidth = 0;
    std::int32_t areaHeight = 0;
    std::int32_t border = 0;
    std::int32_t effect = 0;
    int textOffsetY = 0;

    bool operator==(const ColorTextPageInput&) const = default;
};

// The input from the editor's text panel (the same controls as the main
// window's, without the couplet box) and the current area of j.
ColorTextPageInput pageInputFromPanel(const textarea::TextPanelValues& panel, const TjiemuProp& j, int a,
                                      int textOffsetY);
// The input from the record alone, as the editor's panel shows it when it
// is opened on the area.
ColorTextPageInput pageInputFromRecord(const TjiemuProp& j, int a, int textOffsetY);

struct ColorTextPage {
    textarea::RenderedText rendered;  // picture null when nothing is drawn
    bool tooLong = false;             // wider than a strip may be: nothing drawn
    bool strip = false;
    int innerWidth = 0;               // never less than the cell width
    int innerHeight = 0;
    std::int64_t imageWidth = 0;
    int imageHeight = 0;
    int pages = 1;                    // AreaPages while the editor is open
    int pageLines = 0;                // page lines on screen, one inner width apart
    std::int32_t stripLength = 0;     // AreaStripLength
    // 1-based line starts plus one past the end, as LineStarts holds them.
    std::vector<std::int32_t> lineStarts{1};
};

ColorTextPage renderColorTextPage(const ColorTextPageInput& in);

// The record fields the rendering stores: AreaText, AreaFontName,
// AreaFontSize, AreaColor, AreaBold, AreaItalic, AreaUnderline,
// AreaKeepSize (0), AreaStripLength and AreaPages. AreaBackground and
// AreaFile stay: they hold the editor's background and GIF.
void storeColorTextPage(TjiemuProp& j, int a, const ColorTextPageInput& in, const ColorTextPage& out);

} // namespace qm::colortext
