#include "text/text_inputs.h"

#include <algorithm>
#include <limits>

#include "canvas/border_codes.h"
#include "canvas/canvas_rules.h"
#include "model/area_kinds.h"
#include "model/display_effects.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/memo_text.h"

namespace qm::textarea {

std::int32_t clampToInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::int32_t> storedLineStarts(const TextLayout& layout)
{
    if (layout.tooLong)
        return {1};
    std::vector<std::int32_t> starts;
    starts.reserve(layout.lineStarts.size());
    for (std::size_t start : layout.lineStarts)
        starts.push_back(clampToInt32(static_cast<std::int64_t>(std::min<std::size_t>(start, std::size_t{1} << 31)) + 1));
    return starts;
}

namespace {

// The drawing colour. A colour per character never draws in the memo's
// colour (every character takes its colour from the cycle, couplets too), so
// it is given the fresh window's colour whatever the memo holds: the two
// builders then agree for it. A code that sets no colour and cycles none
// draws in the memo's colour.
qm::TColor drawingColour(const TextColour& colour, qm::TColor memoColour)
{
    if (colour.setsColour)
        return colour.colour;
    if (colour.cycle != ColourCycle::None)
        return kFreshMemoColour;
    return memoColour;
}

// The geometry and settings the layout takes from the record.
void takeRecord(TextAreaInput& in, const TjiemuProp& j, int a, RenderChain chain, int textOffsetY)
{
    in.areaWidth = j.AreaWidth[a];
    in.areaHeight = j.AreaHeight[a];
    in.border = j.AreaBorderHeight[a];
    const qm::AreaKindRow* row = qm::areaKindRowOf(j.AreaType[a]);
    in.singleLine = row && row->lines == qm::TextLines::Single;
    in.effect = j.AreaEffect[a];
    in.align = j.AreaAlign[a];
    in.chain = chain;
    in.textOffsetY = textOffsetY;
}

} // namespace

std::string drawingFontName(int listIndex, const std::string& listText, const std::string& recorded)
{
    if (listIndex >= 0)
        return listText;
    if (!recorded.empty())
        return recorded;
    return SDefaultFont.empty() ? G("宋体") : SDefaultFont;
}

TextAreaInput textInputFromPanel(const TextPanelValues& panel, const TjiemuProp& j, int a, RenderChain chain,
                                 int textOffsetY)
{
    TextAreaInput in;
    const TextColour colour = resolveTextColour(panel.colourImageIndex, panel.colourTag);
    in.text = panel.memoText;
    in.style.fontName = drawingFontName(panel.fontIndex, panel.fontText, j.AreaFontName[a]);
    in.style.points = pointsForSizeItem(panel.sizeText);
    in.style.bold = panel.memoBold;
    in.style.italic = panel.memoItalic;
    in.style.underline = panel.memoUnderline;
    in.style.colour = drawingColour(colour, panel.memoFontColour);
    in.style.cycle = colour.cycle;
    in.colorCode = colour.code;
    in.sizeIndex = panel.sizeIndex;
    in.couplet = panel.couplet;
    in.boldDown = panel.boldDown;
    in.italicDown = panel.italicDown;
    in.underlineDown = panel.underlineDown;
    takeRecord(in, j, a, chain, textOffsetY);
    return in;
}

TextAreaInput textInputFromRecord(const TjiemuProp& j, int a, RenderChain chain, int textOffsetY)
{
    TextAreaInput in;
    // The colour item shows the code (canvas_rules' display rule); its tag is
    // the palette index of an advanced colour, else 0.
    const qm::canvas::ColorDisplay shown = qm::canvas::colorDisplay(j.AreaColor[a], true);
    const TextColour colour = resolveTextColour(shown.imageIndex, shown.advanced ? shown.tag : 0);

    // The size list holds WB_CB_ZTDX_items() (the window fills it from that
    // list); a recorded index outside it falls back to item 1.
    const std::vector<std::string>& sizes = WB_CB_ZTDX_items();
    const int sizeIndex = qm::canvas::listIndexOr(j.AreaFontSize[a], static_cast<int>(sizes.size()), 1);
    const std::string sizeText = sizeIndex >= 0 ? sizes[static_cast<std::size_t>(sizeIndex)] : std::string();

    // The font list is searched for the recorded name exactly. When it holds
    // the name, its text is the name again: the list compares decoded texts
    // and every valid GBK text decodes and encodes back to itself, while a
    // name with an invalid byte decodes with U+FFFD, which no font's name
    // holds. When it does not, the recorded name is drawn anyway. Either way
    // the list's content does not matter; only an empty name (never in the
    // list) falls back to the default font.
    in.text = qm::memo::roundTrip(j.AreaText[a]);
    in.style.fontName = drawingFontName(-1, std::string(), j.AreaFontName[a]);
    in.style.points = pointsForSizeItem(sizeText);
    in.style.bold = j.AreaBold[a] >= 1;
    in.style.italic = j.AreaItalic[a] >= 1;
    in.style.underline = j.AreaUnderline[a] >= 1;
    in.style.colour = drawingColour(colour, kFreshMemoColour);
    in.style.cycle = colour.cycle;
    in.colorCode = colour.code;
    in.sizeIndex = sizeIndex;
    in.couplet = j.AreaKeepSize[a] >= 1;
    in.boldDown = in.style.bold;
    in.italicDown = in.style.italic;
    in.underlineDown = in.style.underline;
    takeRecord(in, j, a, chain, textOffsetY);
    // Filling the panel renders the area once more when it changes the
    // couplet box: that rendering runs the area border routine, which sets
    // the border thickness from the border's name before the rendering that
    // counts. Whether the box changes depends on the area drawn before; in a
    // freshly opened window the box is clear, so a couplet area changes it.
    if (in.couplet && in.border > 0)
        in.border = qm::border::patternKind(j.AreaBorderName[a]).thickness;
    return in;
}

TextAreaOutput renderTextArea(const TextAreaInput& in)
{
    LayoutInput layoutIn;
    layoutIn.text = in.text;
    layoutIn.areaWidth = in.areaWidth;
    layoutIn.areaHeight = in.areaHeight;
    layoutIn.border = in.border;
    layoutIn.singleLine = in.singleLine;
    layoutIn.effect = in.effect;
    layoutIn.couplet = in.couplet;
    layoutIn.align = in.align;
    layoutIn.cycled = in.style.cycle != ColourCycle::None;
    layoutIn.textOffsetY = in.textOffsetY;
    layoutIn.chain = in.chain;
    // Measured first: a text too long for the card is not drawn at all.
    TextAreaOutput out;
    out.rendered = renderText(layoutIn, in.style);
    const TextLayout& layout = out.rendered.layout;
    out.tooLong = layout.tooLong;
    out.strip = layout.strip;
    out.innerWidth = innerSize(in.areaWidth, in.border);
    out.innerHeight = innerSize(in.areaHeight, in.border);
    out.imageWidth = out.tooLong ? 0 : layout.imageWidth;
    out.imageHeight = layout.imageHeight;
    out.pages = pagesForImage(in.areaWidth, out.innerWidth, out.imageWidth);
    out.pageLines = pageLineCount(out.innerWidth, out.imageWidth);
    out.stripLength = clampToInt32(stripLengthFor(qm::scrollsSideways(in.effect), out.imageWidth, out.pages, out.innerHeight));
    out.lineStarts = storedLineStarts(layout);
    out.blockOffsetX = layout.blockOffsetX;
    return out;
}

std::string tooLongMessage(const std::string& areaLabel, const std::string& areaName)
{
    return areaLabel + G("：分区“") + qm::valueOnOneLine(areaName) + G("”的文字太长，排出的图像超过控制卡一行所能容纳的") +
           std::to_string(kMaxStripLength) + G("点。请减少文字或改用较小的字号。");
}

void storeTextArea(TjiemuProp& j, int a, const TextAreaInput& in, const TextAreaOutput& out)
{
    j.AreaPages[a] = out.pages;
    j.AreaStripLength[a] = out.stripLength;
    j.AreaText[a] = in.text;
    j.AreaFontName[a] = in.style.fontName;
    j.AreaFontSize[a] = in.sizeIndex;
    j.AreaBackground[a] = 0;
    j.AreaColor[a] = in.colorCode;
    j.AreaFile[a].clear();
    j.AreaBold[a] = in.boldDown ? 1 : 0;
    j.AreaItalic[a] = in.italicDown ? 1 : 0;
    j.AreaUnderline[a] = in.underlineDown ? 1 : 0;
    j.AreaKeepSize[a] = in.couplet ? 1 : 0;
}

} // namespace qm::textarea
