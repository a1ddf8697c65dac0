#pragma once
// The plain-text renderer as plain values, without a window: what a
// rendering of a multi-line or single-line area needs (built from the text
// panel in the editor, or from the area record alone in the generation),
// what it makes, and what it stores back in the record.
//
// The two builders agree: filling the text panel of a freshly opened window
// from a record (fillTextPanel) and reading it gives what textInputFromRecord
// gives for that record.

#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "platform/gui/colors.h"
#include "text/text_layout.h"
#include "text/text_render.h"

namespace qm::textarea {

// The memo's font colour in a freshly opened window. The drawing colour of
// a colour code that sets none (a code outside the colour menu) is the
// memo's colour, left from whatever was drawn before; built from a record,
// it is this colour.
inline constexpr qm::TColor kFreshMemoColour = qm::rgbColor(255, 0, 0);

struct TextAreaInput {
    // GBK, as the memo gives it back: lines joined by "\r\n". AreaText.
    std::string text;
    // The drawing font and colour. style.fontName is also stored in
    // AreaFontName; style.bold/italic/underline are the memo font's.
    TextStyle style;
    std::int32_t colorCode = 79;     // AreaColor
    std::int32_t sizeIndex = -1;     // AreaFontSize: the size list's index, -1 for none
    bool couplet = false;            // characters turned, one cell each; AreaKeepSize
    // The style buttons, stored in AreaBold, AreaItalic, AreaUnderline.
    bool boldDown = false;
    bool italicDown = false;
    bool underlineDown = false;

    // From the record: the layout's geometry and settings.
    std::int32_t areaWidth = 0;
    std::int32_t areaHeight = 0;
    std::int32_t border = 0;          // AreaBorderHeight when the rendering starts
    bool singleLine = false;          // AreaType is the single-line word
    std::int32_t effect = 0;
    std::int32_t align = 1;

    RenderChain chain = RenderChain::Editor;
    int textOffsetY = 0;

    bool operator==(const TextAreaInput&) const = default;
};

// What the renderer reads from the text panel's controls.
struct TextPanelValues {
    int colourImageIndex = 79;        // TBXSubmenuItem39.ImageIndex
    int colourTag = 0;                // TBXSubmenuItem39.Tag: the palette index with 107
    int fontIndex = -1;               // WB_CB_ZT.ItemIndex
    std::string fontText;             // WB_CB_ZT.Text
    int sizeIndex = -1;               // WB_CB_ZTDX.ItemIndex
    std::string sizeText;             // WB_CB_ZTDX.Text
    bool boldDown = false;            // WB_JC, WB_XT, WB_XHX
    bool italicDown = false;
    bool underlineDown = false;
    bool memoBold = false;            // the memo's font
    bool memoItalic = false;
    bool memoUnderline = false;
    qm::TColor memoFontColour = kFreshMemoColour;
    std::string memoText;             // WB_M_WB.Text
    bool couplet = false;             // WB_CK_DL.Checked
};

// The font drawn and stored: the font list's choice; when it shows none (the
// recorded font is not installed here), the recorded name, drawn through the
// font substitution; without one, SDefaultFont, or "宋体" when that is empty.
std::string drawingFontName(int listIndex, const std::string& listText, const std::string& recorded);

// The input of area a of j from the text panel's values.
TextAreaInput textInputFromPanel(const TextPanelValues& panel, const TjiemuProp& j, int a, RenderChain chain,
                                 int textOffsetY);
// The input of area a of j from the record alone: what filling the text
// panel of a freshly opened window from the record and reading it gives.
// What the panel keeps from the area drawn before is taken as a fresh
// window has it: the memo's colour is red (kFreshMemoColour) and the
// couplet box is clear, so a couplet area with a border is drawn inside the
// thickness its border's name gives (see text_inputs.cpp).
TextAreaInput textInputFromRecord(const TjiemuProp& j, int a, RenderChain chain, int textOffsetY);

struct TextAreaOutput {
    // The layout and the picture of the work bitmap (no page lines; null
    // when nothing is drawn).
    RenderedText rendered;
    bool tooLong = false;           // wider than a strip may be: refused, nothing drawn
    bool strip = false;             // one strip for the continuous moves
    int innerWidth = 0;
    int innerHeight = 0;
    std::int64_t imageWidth = 0;    // 0 when too long
    int imageHeight = 0;
    int pages = 1;                  // AreaPages
    int pageLines = 0;              // page boundaries marked on screen
    std::int32_t stripLength = 0;   // AreaStripLength
    // As LineStarts holds them: 1-based line starts plus one past the end;
    // {1} when too long.
    std::vector<std::int32_t> lineStarts{1};
    std::int32_t blockOffsetX = 0;  // as BlockOffsetX
};

// Lays the text out and draws it. Writes no global.
TextAreaOutput renderTextArea(const TextAreaInput& in);

// A count or size as the records hold it: clamped to the int32 range.
std::int32_t clampToInt32(std::int64_t v);
// A layout's line starts as LineStarts holds them: 1-based starts plus one
// past the end; {1} for a text too long to lay out.
std::vector<std::int32_t> storedLineStarts(const TextLayout& layout);

// The refusal of a text too long for the card, naming the area: its label
// ("显示屏1 节目1 分区1") and its name.
std::string tooLongMessage(const std::string& areaLabel, const std::string& areaName);

// The record fields a rendering stores: AreaPages, AreaStripLength,
// AreaText, AreaFontName, AreaFontSize, AreaBackground (0), AreaColor,
// AreaFile (cleared), AreaBold, AreaItalic, AreaUnderline, AreaKeepSize.
void storeTextArea(TjiemuProp& j, int a, const TextAreaInput& in, const TextAreaOutput& out);

} // namespace qm::textarea
