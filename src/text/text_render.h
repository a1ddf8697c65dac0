#pragma once
// Drawing of plain text areas with the real LED fonts: the layout of
// text_layout.h measured on a canvas and drawn on black, plus the helpers
// the area renderer uses around it (page lines on screen, thumbnails).

#include <cstdint>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/gui/canvas.h"
#include "text/text_layout.h"

namespace qm::textarea {

// The drawing font and colour of a text area.
struct TextStyle {
    std::string fontName;     // GBK; mapped to an installed LED font
    int points = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qm::TColor colour = qm::rgbColor(255, 0, 0);
    ColourCycle cycle = ColourCycle::None;

    bool operator==(const TextStyle&) const = default;
};

// Metrics of a canvas font (TextWidth and TextHeight of the canvas).
class CanvasMetrics : public TextMetrics {
public:
    explicit CanvasMetrics(const qm::CanvasFont& font);
    int textWidth(std::string_view gbk) const override;
    int textHeight() const override;

private:
    mutable QImage scratch_;
    mutable qm::Canvas canvas_;
};

qm::CanvasFont canvasFont(const TextStyle& style);

// Draws the runs of a layout on a black bitmap of the layout's size. Every
// write fills its character cells black first. A layout refused as too long
// gives a null picture: nothing of it is drawn.
QImage drawLayout(std::string_view text, const TextLayout& layout, const TextStyle& style);

// Layout and drawing in one: what a rendering of the area puts in its
// work bitmap.
struct RenderedText {
    TextLayout layout;
    QImage picture;   // null when the layout is empty or has no pixels
};
RenderedText renderText(const LayoutInput& in, const TextStyle& style);

// Draws n blue page lines one pixel wide at x = k * innerWidth (k = 1..n).
void drawPageLines(QImage& picture, int innerWidth, int n);

// Writes a run of characters one per half cell from (x, y), the colour
// cycling from red at the first character.
void showTextOut(qm::Canvas& canvas, int x, int y, std::string_view text, int cellWidth, ColourCycle cycle);

// Writes the characters turned 90 degrees anticlockwise, one per pitch
// pixels from x, standing on y; one-byte characters a quarter pitch higher.
void turnedTextOut(qm::Canvas& canvas, std::string_view text, int x, int pitch, qm::TColor colour, int y,
                   ColourCycle cycle);

} // namespace qm::textarea
