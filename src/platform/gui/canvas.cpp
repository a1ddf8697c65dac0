/*
 * Draws shapes, text and pictures into a QImage that the caller owns, using the Pen, Brush and
 * Font settings as they stand at each call. Fills, thin lines, single pixels and picture copies
 * write 32-bit scan lines directly and clip for themselves, while wide pens, ellipses and text go
 * through a QPainter with smoothing off. TextOut and LineTo move the shared pen position, and
 * LineTo starts from it. Text is measured and drawn from the same per-character layout, so the two
 * agree. A null image is tolerated: nothing is drawn, but the pen still moves.
 */
#include "platform/gui/canvas.h"

#include "platform/gbk.h"
#include "platform/gui/delphi_math.h"
#include "platform/gui/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace qm {
namespace {

// The characters of a text, each with its advance. Characters are drawn one
// by one at these advances, so what TextOut covers is exactly TextWidth.
// Control characters (carriage return, line feed, tab...) are measured and
// drawn as a space, like any other one-byte character.
struct Glyph {
    // One character, which may be two UTF-16 units when it is a surrogate pair.
    QString text;
    int advance;
};

bool isControl(const QString& ch)
{
    return ch.size() == 1 && (ch[0].unicode() < 0x20 || ch[0].unicode() == 0x7F);
}

// Measures each character on its own, so the sum of the advances has no kerning between
// neighbours. The control test comes before measuring, so the advance belongs to the space that is
// drawn in its place.
std::vector<Glyph> layout(const QFontMetrics& metrics, const QString& text)
{
    std::vector<Glyph> glyphs;
    glyphs.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        QString ch = isControl(text.mid(i, n)) ? QStringLiteral(" ") : text.mid(i, n);
        const int advance = metrics.horizontalAdvance(ch);
        glyphs.push_back(Glyph{std::move(ch), advance});
        // The loop's own ++i steps over one unit; this adds the second unit of a surrogate pair.
        i += n - 1;
    }
    return glyphs;
}

} // namespace

// Turns points into pixels at 96 dots per inch: a Size of 12 gives 12 * 96 / 72 = 16.
int CanvasFont::pixelSize() const
{
    return MulDiv(Size, 96, 72);
}

// Keeps the pointer, so the image must outlive the canvas and must not be null as a pointer. The
// conversion changes the caller's image in place; the direct scan-line writes cast to QRgb and
// need this 32-bit format for as long as the canvas is used.
Canvas::Canvas(QImage* image) : image_(image)
{
    if (image_->format() != QImage::Format_RGB32)
        *image_ = image_->convertToFormat(QImage::Format_RGB32);
}

// Without smoothing, painted edges keep the plain pen or brush colour instead of blends with the
// background, like the pixels written directly. The hints belong to one painter, so each new one
// has to pass through here.
void Canvas::setupPainter(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

// Built afresh at each call, so a change to Font takes effect at once. Orientation is not part of
// the font; TextOut applies it by rotating the painter.
QFont Canvas::qfont() const
{
    return ledFont(Font.Name, Font.pixelSize(), Font.Bold, Font.Italic, Font.Underline);
}

int Canvas::TextWidth(std::string_view gbkText) const
{
    const QFontMetrics metrics(qfont());
    int width = 0;
    for (const Glyph& g : layout(metrics, gbk::toQString(gbkText)))
        width += g.advance;
    return width;
}

// The text is ignored: the height is that of one line of the font, even for an empty string, and
// matches the background that TextOut fills.
int Canvas::TextHeight(std::string_view) const
{
    const QFontMetrics metrics(qfont());
    return metrics.ascent() + metrics.descent();
}

void Canvas::TextOut(int x, int y, std::string_view gbkText)
{
    const QFont font = qfont();
    const QFontMetrics metrics(font);
    const std::vector<Glyph> glyphs = layout(metrics, gbk::toQString(gbkText));
    int width = 0;
    for (const Glyph& g : glyphs)
        width += g.advance;
    const int height = metrics.ascent() + metrics.descent();

    if (!image_->isNull()) {
        QPainter painter(image_);
        setupPainter(painter);
        painter.translate(x, y);
        // Orientation counts tenths of a degree anticlockwise while rotate turns clockwise, hence
        // the sign: 900 becomes -90 and the text runs upwards. As the origin was moved to (x, y)
        // first, the text turns about that point.
        if (Font.Orientation != 0)
            painter.rotate(-Font.Orientation / 10.0);
        // Only a solid brush paints behind the text; otherwise the old pixels show between the
        // strokes.
        if (Brush.Style == BrushStyle::Solid && width > 0)
            painter.fillRect(QRect(0, 0, width, height), QColor::fromRgb(toQRgb(Brush.Color)));
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(toQRgb(Font.Color)));
        int cx = 0;
        // y gives the top of the text, but drawText wants the baseline, so the characters are
        // placed one ascent lower.
        for (const Glyph& g : glyphs) {
            painter.drawText(QPoint(cx, metrics.ascent()), g.text);
            cx += g.advance;
        }
    }
    // Stands outside the null check, so the pen moves on by the text's width even when there was
    // nothing to draw on.
    penPos_ = QPoint(x + width, y);
}

// Fills from x1 and y1 up to, but not including, x2 and y2. On an image 10 wide, -5..20 becomes
// 0..10. A reversed or wholly outside area ends up empty, and so does any area on a null image,
// whose sides are 0.
void Canvas::fillClipped(int x1, int y1, int x2, int y2, QRgb color)
{
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, image_->width());
    y2 = std::min(y2, image_->height());
    if (x1 >= x2 || y1 >= y2)
        return;
    for (int y = y1; y < y2; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_->scanLine(y));
        std::fill(line + x1, line + x2, color);
    }
}

void Canvas::FillRect(const TRect& rect)
{
    if (Brush.Style == BrushStyle::Clear)
        return;
    fillClipped(rect.Left, rect.Top, rect.Right, rect.Bottom, toQRgb(Brush.Color));
}

// Corners may come in either order. The right and bottom limits are excluded, so equal coordinates
// leave nothing to draw.
void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    const QRgb pen = toQRgb(Pen.Color);
    if (Pen.Width <= 1) {
        // The inside is filled without the one-pixel border: for (0, 0, 10, 5) that is columns 1
        // to 8 and rows 1 to 3, while the edges take columns 0 and 9 and rows 0 and 4.
        if (Brush.Style == BrushStyle::Solid)
            fillClipped(x1 + 1, y1 + 1, x2 - 1, y2 - 1, toQRgb(Brush.Color));
        fillClipped(x1, y1, x2, y1 + 1, pen);
        fillClipped(x1, y2 - 1, x2, y2, pen);
        fillClipped(x1, y1, x1 + 1, y2, pen);
        fillClipped(x2 - 1, y1, x2, y2, pen);
        return;
    }
    // A wide pen is centred on the outline through the outermost pixels.
    if (Brush.Style == BrushStyle::Solid)
        fillClipped(x1, y1, x2, y2, toQRgb(Brush.Color));
    if (image_->isNull())
        return;
    QPainter painter(image_);
    setupPainter(painter);
    painter.setPen(QPen(QColor::fromRgb(pen), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // The outline passes through the last pixels inside the limits, hence the - 1: for x from 0 to
    // 10 it runs from column 0 to column 9.
    painter.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || image_->isNull())
        return;
    QPainter painter(image_);
    setupPainter(painter);
    // Width 0 is Qt's cosmetic pen, which draws one pixel wide.
    painter.setPen(QPen(QColor::fromRgb(toQRgb(Pen.Color)), Pen.Width <= 1 ? 0 : Pen.Width));
    if (Brush.Style == BrushStyle::Solid)
        painter.setBrush(QColor::fromRgb(toQRgb(Brush.Color)));
    else
        painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void Canvas::thinLine(int x0, int y0, int x1, int y1, QRgb color)
{
    // Bresenham; the end point itself is not drawn.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    const int w = image_->width();
    const int h = image_->height();
    // From (0, 0) to (3, 1), err starts at 3 - 1 = 2 and the pixels set are (0, 0), (1, 0) and (2,
    // 1). The bounds are tested per pixel rather than by shortening the line, so a line that
    // starts outside the image enters it on its true path. A line of no length sets nothing.
    while (x0 != x1 || y0 != y1) {
        if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h)
            reinterpret_cast<QRgb*>(image_->scanLine(y0))[x0] = color;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::LineTo(int x, int y)
{
    // The old position is saved before it is overwritten, and the update comes before the null
    // check so that a chain of calls keeps its place.
    const QPoint from = penPos_;
    penPos_ = QPoint(x, y);
    if (image_->isNull())
        return;
    if (Pen.Width <= 1) {
        thinLine(from.x(), from.y(), x, y, toQRgb(Pen.Color));
        return;
    }
    QPainter painter(image_);
    setupPainter(painter);
    // Round caps and joins let successive wide segments meet without notches at the corners;
    // unlike the thin line, a wide one also covers its end point.
    painter.setPen(QPen(QColor::fromRgb(toQRgb(Pen.Color)), Pen.Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, QPoint(x, y));
}

// A position outside the image gives 0xFFFFFFFF instead of reading past the pixels; SetPixels
// ignores such a position.
TColor Canvas::Pixels(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return 0xFFFFFFFFu;
    return fromQRgb(reinterpret_cast<const QRgb*>(image_->constScanLine(y))[x]);
}

void Canvas::SetPixels(int x, int y, TColor color)
{
    if (x < 0 || y < 0 || x >= image_->width() || y >= image_->height())
        return;
    reinterpret_cast<QRgb*>(image_->scanLine(y))[x] = toQRgb(color);
}

void Canvas::CopyRect(const TRect& dest, const QImage& source, const TRect& srcRect)
{
    // 64 bits keep both these differences and the scaling products below from overflowing.
    // Rectangles that are empty or reversed copy nothing; there is no mirroring.
    const std::int64_t dw = static_cast<std::int64_t>(dest.Right) - dest.Left;
    const std::int64_t dh = static_cast<std::int64_t>(dest.Bottom) - dest.Top;
    const std::int64_t sw = static_cast<std::int64_t>(srcRect.Right) - srcRect.Left;
    const std::int64_t sh = static_cast<std::int64_t>(srcRect.Bottom) - srcRect.Top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || source.isNull() || image_->isNull())
        return;
    // A copy shares the pixels; writing to our image then detaches it, so a
    // source that is our own image is read as it was before the copy.
    const QImage src = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    // Only the loop limits are clipped. The scaling still counts from dest.Left and dest.Top, so a
    // picture partly outside the image keeps its scale and position.
    const int x0 = std::max(dest.Left, 0);
    const int y0 = std::max(dest.Top, 0);
    const int x1 = std::min(dest.Right, image_->width());
    const int y1 = std::min(dest.Bottom, image_->height());
    for (int y = y0; y < y1; ++y) {
        // Takes the nearest source row without blending: with 2 source rows on 4 target rows, rows
        // 0 to 3 read 0, 0, 1, 1. Where srcRect reaches outside the source, the target pixels stay
        // as they are; columns work the same way.
        const std::int64_t sy = srcRect.Top + (static_cast<std::int64_t>(y) - dest.Top) * sh / dh;
        if (sy < 0 || sy >= src.height())
            continue;
        const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(static_cast<int>(sy)));
        auto* out = reinterpret_cast<QRgb*>(image_->scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const std::int64_t sx = srcRect.Left + (static_cast<std::int64_t>(x) - dest.Left) * sw / dw;
            if (sx < 0 || sx >= src.width())
                continue;
            out[x] = in[sx];
        }
    }
}

void Canvas::StretchDraw(const TRect& rect, const QImage& picture)
{
    CopyRect(rect, picture, TRect{0, 0, picture.width(), picture.height()});
}

// Both rectangles have the picture's size, so CopyRect's scaling becomes one to one. A null
// picture gives empty rectangles and draws nothing.
void Canvas::Draw(int x, int y, const QImage& picture)
{
    CopyRect(TRect{x, y, x + picture.width(), y + picture.height()}, picture,
             TRect{0, 0, picture.width(), picture.height()});
}

} // namespace qm
