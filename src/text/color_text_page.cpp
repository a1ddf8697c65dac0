/*
 * Turns the editor's text settings into a picture and the record values that go with it. Input
 * comes from the panel or from the record, and both ways meet in one conversion. Rendering only
 * reads that input; storing is a separate step that needs the same input and the page rendered
 * from it.
 */
#include "text/color_text_page.h"

#include <algorithm>
#include <limits>

#include "model/display_effects.h"
#include "text/text_layout.h"

namespace qm::colortext {
namespace {

// Text and style come from t, but geometry and effect are read straight from the record, so a must
// be a valid area index.
ColorTextPageInput fromTextInput(const textarea::TextAreaInput& t, const TjiemuProp& j, int a)
{
    ColorTextPageInput in;
    in.text = t.text;
    in.style = t.style;
    in.colorCode = t.colorCode;
    in.sizeIndex = t.sizeIndex;
    in.boldDown = t.boldDown;
    in.italicDown = t.italicDown;
    in.underlineDown = t.underlineDown;
    in.areaWidth = j.AreaWidth[a];
    in.areaHeight = j.AreaHeight[a];
    in.border = j.AreaBorderHeight[a];
    in.effect = j.AreaEffect[a];
    in.textOffsetY = t.textOffsetY;
    return in;
}

} // namespace

ColorTextPageInput pageInputFromPanel(const textarea::TextPanelValues& panel, const TjiemuProp& j, int a,
                                      int textOffsetY)
{
    textarea::TextPanelValues values = panel;
    values.couplet = false; // the editor has no couplet box
    return fromTextInput(textarea::textInputFromPanel(values, j, a, textarea::RenderChain::Editor, textOffsetY), j, a);
}

ColorTextPageInput pageInputFromRecord(const TjiemuProp& j, int a, int textOffsetY)
{
    return fromTextInput(textarea::textInputFromRecord(j, a, textarea::RenderChain::Editor, textOffsetY), j, a);
}

ColorTextPage renderColorTextPage(const ColorTextPageInput& in)
{
    textarea::LayoutInput layoutIn;
    layoutIn.text = in.text;
    layoutIn.areaWidth = in.areaWidth;
    layoutIn.areaHeight = in.areaHeight;
    layoutIn.border = in.border;
    layoutIn.effect = in.effect;
    layoutIn.cycled = in.style.cycle != textarea::ColourCycle::None;
    layoutIn.textOffsetY = in.textOffsetY;
    layoutIn.chain = textarea::RenderChain::Editor;
    layoutIn.colorText = true;

    ColorTextPage out;
    out.rendered = textarea::renderText(layoutIn, in.style);
    const textarea::TextLayout& layout = out.rendered.layout;
    out.tooLong = layout.tooLong;
    out.strip = layout.strip;
    out.innerWidth = layout.innerWidth;
    out.innerHeight = layout.innerHeight;
    out.imageWidth = out.tooLong ? 0 : layout.imageWidth;
    out.imageHeight = layout.imageHeight;

    // Pages and strip length count whole areas of the full width and height.
    if (in.areaWidth < 1) {
        out.pages = 1;
        out.pageLines = 1;
    } else {
        const std::int64_t width = std::max<std::int64_t>(out.imageWidth, 0);
        // Pages round up and page lines round down: a picture 200 wide on an area 64 wide gives
        // (200 + 63) / 64 = 4 pages and 200 / 64 = 3 lines. A width of 0, as for text that is too
        // long, gives 0 for both. The cap keeps the 64-bit result within int.
        out.pages = static_cast<int>(std::min<std::int64_t>((width + in.areaWidth - 1) / in.areaWidth, 1 << 30));
        out.pageLines = static_cast<int>(std::min<std::int64_t>(width / in.areaWidth, 1 << 30));
    }
    // A sideways move is as long as the picture is wide; other effects count page heights, so 4
    // pages of height 32 give 128. The product is made in 64 bits before it is clamped.
    out.stripLength = qm::scrollsSideways(in.effect)
                          ? textarea::clampToInt32(out.imageWidth)
                          : textarea::clampToInt32(static_cast<std::int64_t>(out.pages) * in.areaHeight);

    out.lineStarts = textarea::storedLineStarts(layout);
    return out;
}

// Geometry and effect are not written back, since rendering takes them from the record unchanged.
void storeColorTextPage(TjiemuProp& j, int a, const ColorTextPageInput& in, const ColorTextPage& out)
{
    j.AreaText[a] = in.text;
    j.AreaFontName[a] = in.style.fontName;
    j.AreaFontSize[a] = in.sizeIndex;
    j.AreaColor[a] = in.colorCode;
    j.AreaBold[a] = in.boldDown ? 1 : 0;
    j.AreaItalic[a] = in.italicDown ? 1 : 0;
    j.AreaUnderline[a] = in.underlineDown ? 1 : 0;
    j.AreaKeepSize[a] = 0;
    j.AreaStripLength[a] = out.stripLength;
    j.AreaPages[a] = out.pages;
}

} // namespace qm::colortext
