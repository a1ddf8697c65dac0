/*
 * Turns text-area input into a picture. renderText measures the text through CanvasMetrics, lets
 * layoutText place the runs, and has drawLayout paint them on black, with one drawing routine per
 * kind of run. Measuring draws on a process-wide cache of character advances kept per font, while
 * the runs share one canvas whose font state passes from each run to the next. drawPageLines works
 * separately on a finished picture.
 */
#include "text/text_render.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "platform/gbk.h"

namespace qm::textarea {
namespace {

// Advances of single characters, per font: the canvas's TextWidth is the
// sum of the characters' advances, so a line is measured as that sum and
// each character is measured once.
class AdvanceCache {
public:
    int width(qm::Canvas& canvas, std::string_view ch)
    {
        // The bytes go through unsigned char so that values above 0x7F are not sign-extended.
        // One-byte keys stay below 0x100; the bytes B0 A1 give 0xB0A1, so the two kinds do not
        // collide.
        std::uint32_t key = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 2)
            key = key << 8 | static_cast<unsigned char>(ch[1]);
        const auto it = advances_.find(key);
        if (it != advances_.end())
            return it->second;
        const int w = canvas.TextWidth(ch);
        advances_.emplace(key, w);
        return w;
    }

private:
    std::unordered_map<std::uint32_t, int> advances_;
};

// Holds the font properties that tell caches apart; colour is left out because it does not change
// an advance.
struct FontKey {
    std::string name;
    int size;
    bool bold, italic, underline;
    bool operator==(const FontKey&) const = default;
};

// One cache per font, kept for the next rendering (a keystroke re-renders
// with the same font). A few fonts at most are alive at a time.
AdvanceCache& cacheFor(const qm::CanvasFont& font)
{
    static std::vector<std::pair<FontKey, AdvanceCache>> caches;
    const FontKey key{font.Name, font.Size, font.Bold, font.Italic, font.Underline};
    for (auto& [k, cache] : caches)
        if (k == key)
            return cache;
    // Drops the font inserted first, even if it was used recently. Erasing and appending can move
    // the entries, so a returned reference holds only until the next call that adds a font.
    if (caches.size() >= 8)
        caches.erase(caches.begin());
    caches.emplace_back(key, AdvanceCache{});
    return caches.back().second;
}

void writeChar(qm::Canvas& canvas, int x, int y, std::string_view ch)
{
    canvas.TextOut(x, y, ch);
}

} // namespace

// The canvas keeps a pointer to the one-pixel scratch image, so scratch_ must stay declared before
// canvas_.
CanvasMetrics::CanvasMetrics(const qm::CanvasFont& font) : scratch_(1, 1, QImage::Format_RGB32), canvas_(&scratch_)
{
    canvas_.Font = font;
}

int CanvasMetrics::textWidth(std::string_view gbk) const
{
    AdvanceCache& cache = cacheFor(canvas_.Font);
    int width = 0;
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t len = qm::gbk::charLength(gbk, i);
        width += cache.width(canvas_, gbk.substr(i, len));
        i += len;
    }
    return width;
}

int CanvasMetrics::textHeight() const
{
    return canvas_.TextHeight({});
}

qm::CanvasFont canvasFont(const TextStyle& style)
{
    qm::CanvasFont font;
    font.Name = style.fontName;
    font.Size = style.points;
    font.Color = style.colour;
    font.Bold = style.bold;
    font.Italic = style.italic;
    font.Underline = style.underline;
    return font;
}

// With cellWidth 16, the text "A", a two-byte character, "B" is written at x, x + 8 and x + 24. An
// odd cell width loses its half pixel: 17 also steps by 8 per byte.
void showTextOut(qm::Canvas& canvas, int x, int y, std::string_view text, int cellWidth, ColourCycle cycle)
{
    const std::int64_t half = cellWidth / 2;
    const std::int64_t right = canvas.image() ? canvas.image()->width() : 0;
    int counter = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = qm::gbk::charLength(text, i);
        ++counter;
        // Every byte advances half a cell, whatever the font's widths.
        const std::int64_t at = x + static_cast<std::int64_t>(i) * half;
        if (at >= right)
            break;   // this character and all after it lie right of the picture
        canvas.Font.Color = cycleColour(cycle, counter);
        writeChar(canvas, static_cast<int>(at), y, text.substr(i, len));
        i += len;
    }
}

void turnedTextOut(qm::Canvas& canvas, std::string_view text, int x, int pitch, qm::TColor colour, int y,
                   ColourCycle cycle)
{
    canvas.Font.Color = colour;
    canvas.Font.Orientation = 900;
    const std::int64_t right = canvas.image() ? canvas.image()->width() : 0;
    std::int64_t at = x;
    int counter = 0;
    for (std::size_t i = 0; i < text.size() && at < right;) {
        const std::size_t len = qm::gbk::charLength(text, i);
        if (cycle != ColourCycle::None) {
            ++counter;
            canvas.Font.Color = cycleColour(cycle, counter);
        }
        // y is the baseline of two-byte characters. With pitch 16 and y 15 they are written at 15,
        // one-byte characters at 11.
        writeChar(canvas, static_cast<int>(at), len == 2 ? y : y - pitch / 4, text.substr(i, len));
        at += pitch;
        i += len;
    }
    // Later runs use the same canvas and would come out turned without this reset.
    canvas.Font.Orientation = 0;
}

QImage drawLayout(std::string_view text, const TextLayout& layout, const TextStyle& style)
{
    if (layout.tooLarge)
        throw std::runtime_error("Not enough storage is available to process this command.");
    // These refusals come before imageWidth is narrowed from 64 bits to int.
    if (layout.tooLong || layout.imageWidth <= 0 || layout.imageHeight <= 0)
        return QImage();
    QImage picture(static_cast<int>(layout.imageWidth), layout.imageHeight, QImage::Format_RGB32);
    if (picture.isNull())
        throw std::runtime_error("Not enough storage is available to process this command.");
    // A new QImage has uninitialised pixels, so areas without text need this fill.
    picture.fill(qRgb(0, 0, 0));
    qm::Canvas canvas(&picture);
    canvas.Font = canvasFont(style);
    canvas.Brush.Color = qm::rgbColor(0, 0, 0);
    canvas.Brush.Style = qm::BrushStyle::Solid;
    for (const TextRun& run : layout.runs) {
        // Runs are byte offsets, so text must be the one the layout was made from.
        const std::string_view part = text.substr(run.begin, run.length);
        switch (run.kind) {
        case DrawKind::Plain:
            // An earlier cycled run leaves its last character's colour in the font.
            canvas.Font.Color = style.colour;
            canvas.TextOut(run.x, run.y, part);
            break;
        case DrawKind::Cycled:
            // A style whose cycle is None still gets three colours here, whereas a couplet run
            // then keeps style.colour.
            showTextOut(canvas, run.x, run.y, part, layout.cellWidth, style.cycle == ColourCycle::Seven
                                                                          ? ColourCycle::Seven
                                                                          : ColourCycle::Three);
            break;
        case DrawKind::Couplet:
            turnedTextOut(canvas, part, run.x, layout.cellWidth, style.colour, run.y, style.cycle);
            break;
        }
    }
    return picture;
}

// Layout and drawing must use the same style, or the measured widths would not fit the drawn
// characters.
RenderedText renderText(const LayoutInput& in, const TextStyle& style)
{
    RenderedText out;
    const CanvasMetrics metrics(canvasFont(style));
    out.layout = layoutText(in, metrics);
    out.picture = drawLayout(in.text, out.layout, style);
    return out;
}

void drawPageLines(QImage& picture, int innerWidth, int n)
{
    if (picture.isNull() || innerWidth <= 0)
        return;
    // The pixels are written below as 32-bit QRgb values, so another format is converted first,
    // replacing the caller's picture.
    if (picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb blue = qRgb(0, 0, 255);
    for (int k = 1; k <= n; ++k) {
        const std::int64_t x = static_cast<std::int64_t>(k) * innerWidth;
        // A line on the right edge is dropped: width 128 with innerWidth 64 and n 2 gets a line at
        // 64 only.
        if (x >= picture.width())
            break;
        for (int y = 0; y < picture.height(); ++y)
            reinterpret_cast<QRgb*>(picture.scanLine(y))[x] = blue;
    }
}

} // namespace qm::textarea
