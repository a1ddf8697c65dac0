/*
 * Turns a rich document and its area's geometry into the work picture and the numbers the record
 * keeps. renderRichArea lays the document out first, then draws from that layout and derives page
 * count, separators and strip length from the same image width, so picture and numbers agree.
 * Measuring and drawing take their fonts from one conversion, which keeps drawn text within the
 * widths the layout reserved. storeRichArea then copies the results that belong in the record.
 */
#include "text/rich_render.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "model/display_effects.h"
#include "text/text_render.h"

namespace qm::richarea {
namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
std::int32_t toInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Left of this, a run lies wholly outside the picture whatever its font.
constexpr std::int64_t kFarLeft = -(std::int64_t{1} << 20);

} // namespace

qm::CanvasFont canvasFontFor(const qm::rich::TextStyle& style)
{
    // Orientation is not set here; drawRich sets it for each run.
    qm::CanvasFont font;
    font.Name = style.fontName;
    font.Size = style.size;
    font.Color = style.color;
    font.Bold = style.bold;
    font.Italic = style.italic;
    font.Underline = style.underline;
    return font;
}

MetricsFactory canvasMetrics()
{
    return [](const qm::rich::TextStyle& style) -> std::unique_ptr<textarea::TextMetrics> {
        return std::make_unique<textarea::CanvasMetrics>(canvasFontFor(style));
    };
}

QImage drawRich(const qm::rich::RichItems& doc, const RichLayout& layout)
{
    if (layout.empty || layout.tooLong || layout.width <= 0 || layout.height <= 0)
        return QImage();
    // Both sides are at least 1 here, so a picture that passes also has a width of at most
    // kMaxPicturePixels when it is narrowed to int below.
    if (layout.width * layout.height > textarea::kMaxPicturePixels)
        throw std::runtime_error("Not enough storage is available to process this command.");
    QImage picture(static_cast<int>(layout.width), layout.height, QImage::Format_RGB32);
    if (picture.isNull())
        throw std::runtime_error("Not enough storage is available to process this command.");
    // A new QImage holds uninitialised pixels, so the black background has to be filled in.
    picture.fill(qRgb(0, 0, 0));
    qm::Canvas canvas(&picture);
    canvas.Brush.Color = 0;
    canvas.Brush.Style = qm::BrushStyle::Solid;
    // No item has index -1, so the first run drawn sets the font; later runs of the same item
    // reuse it.
    int fontItem = -1;
    for (const RichRun& run : layout.runs) {
        // Besides saving work, this bounds run.x before the cast to int in TextOut.
        if (run.x >= layout.width || run.x < kFarLeft)
            continue;
        if (run.item != fontItem) {
            canvas.Font = canvasFontFor(doc.itemTextStyle(run.item));
            fontItem = run.item;
        }
        // Set for every run, outside the font cache: assigning a new font replaces the
        // orientation, and runs of one item need not share it. The unit is a tenth of a degree.
        canvas.Font.Orientation = run.turned ? 900 : 0;
        const std::string& text = doc.items[static_cast<std::size_t>(run.item)].text;
        canvas.TextOut(static_cast<int>(run.x), run.y, std::string_view(text).substr(run.begin, run.length));
    }
    return picture;
}

qm::rich::ContentLimits ledCellsLimits(const RichAreaGeometry& area)
{
    // An area 32 high with border 1 counts 32 - 2 = 30 lines; an inner height of 0 or less still
    // counts one.
    const std::int64_t lines =
        area.multiLine && !usesStrip(area) ? std::max(textarea::innerSize(area.areaHeight, area.border), 1) : 1;
    qm::rich::ContentLimits limits;
    // The default limit can only be lowered here, not raised.
    limits.maxElements = std::min(limits.maxElements, lines * textarea::kMaxStripLength);
    return limits;
}

RichAreaInput richInputFromRecord(const TjiemuProp& j, int a, const qm::rich::RichItems& items)
{
    RichAreaInput in;
    in.items = items;
    in.area.areaWidth = j.AreaWidth[a];
    in.area.areaHeight = j.AreaHeight[a];
    in.area.border = j.AreaBorderHeight[a];
    in.area.multiLine = j.AreaMultiLine[a] != 0;
    in.area.couplet = j.AreaHalfWidth[a] >= 1;
    in.area.effect = j.AreaEffect[a];
    return in;
}

RichAreaOutput renderRichArea(const RichAreaInput& in, const MetricsFactory& metrics)
{
    RichAreaOutput out;
    out.layout = layoutRich(in.items, in.area, metrics);
    const RichLayout& layout = out.layout;
    out.tooLong = layout.tooLong;
    out.innerWidth = layout.innerWidth;
    out.innerHeight = layout.innerHeight;
    // A refused or empty layout counts as width 0, so the page, separator and strip figures below
    // do not come from a width that was not drawn.
    out.imageWidth = layout.tooLong || layout.empty ? 0 : layout.width;
    out.imageHeight = layout.height;
    out.picture = drawRich(in.items, layout);
    out.pages = textarea::pagesForImage(in.area.areaWidth, out.innerWidth, out.imageWidth);
    out.separators = separatorCount(out.innerWidth, out.imageWidth);
    out.stripLength = richStripLength(in.area.effect, out.imageWidth, out.innerWidth, out.innerHeight);
    // Without laid-out lines the table stays empty; back() on an empty vector would be undefined.
    if (!layout.lines.empty())
        out.lineStarts = layout.lines.back().starts;
    return out;
}

RichAreaOutput renderRichArea(const RichAreaInput& in)
{
    return renderRichArea(in, canvasMetrics());
}

int separatorCount(int innerWidth, std::int64_t imageWidth)
{
    // pageLineCount would give 0 here. Otherwise the division rounds down: inner width 64 and
    // image width 200 give 3.
    if (innerWidth < 1)
        return 1;
    return textarea::pageLineCount(innerWidth, imageWidth);
}

std::int32_t richStripLength(int effect, std::int64_t imageWidth, int innerWidth, int innerHeight)
{
    const bool scroll = qm::scrollsSideways(effect);
    // Passing 1 as the area width leaves the inner width alone to decide. For inner size 64 x 32
    // and image width 128, a scroll effect gives 128, any other 2 pages * 32 = 64.
    const int pages = innerWidth < 1 ? 1 : textarea::pagesForImage(1, innerWidth, imageWidth);
    return toInt32(textarea::stripLengthFor(scroll, imageWidth, pages, innerHeight));
}

RichFiles richFilesToWrite(bool cellReady, int noSave, int browseMode, bool newerFamilyCopy)
{
    RichFiles files;
    if (!cellReady)
        return files;
    files.workDir = newerFamilyCopy || noSave == 0;
    files.browseDir = browseMode > 0;
    return files;
}

void storeRichArea(TjiemuProp& j, int a, const RichAreaOutput& out)
{
    j.AreaPages[a] = out.pages;
    j.AreaStripLength[a] = out.stripLength;
}

} // namespace qm::richarea
