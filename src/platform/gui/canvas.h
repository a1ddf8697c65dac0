#pragma once
// A drawing surface with the class library's rules, over a QImage in
// Format_RGB32:
//  - TextOut(x, y) puts the top-left corner of the text cell at (x, y); with
//    a solid brush the cell is first filled with the brush colour; the pen
//    position moves to the end of the text;
//  - TextWidth is the sum of the characters' advances, TextHeight the font's
//    cell height (ascent + descent), the same for every text;
//  - FillRect, Rectangle and Ellipse exclude the right and bottom edges;
//    LineTo excludes its end point; a pen of width 0 draws one pixel wide;
//  - StretchDraw and CopyRect scale by nearest neighbour;
//  - nothing is antialiased, text included.
// Colours are record colours (0x00BBGGRR); texts are GBK bytes. Font sizes
// are points, drawn at MulDiv(size, 96, 72) pixels.

#include <string>
#include <string_view>

#include <QFont>
#include <QImage>
#include <QPoint>

#include "platform/gui/colors.h"

class QPainter;

namespace qm {

// A rectangle whose Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int width() const { return Right - Left; }
    int height() const { return Bottom - Top; }
};

enum class BrushStyle { Solid, Clear };

struct CanvasFont {
    std::string Name;   // GBK; mapped to an installed family by ledFamily
    int Size = 8;       // points
    TColor Color = 0;   // black
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Orientation = 0; // tenths of a degree, anticlockwise (900 = reading upward)

    int pixelSize() const; // MulDiv(Size, 96, 72)
};

struct CanvasPen {
    TColor Color = 0; // black
    int Width = 1;    // 0 and 1 both draw one pixel wide
};

struct CanvasBrush {
    TColor Color = 0xFFFFFF; // white
    BrushStyle Style = BrushStyle::Solid;
};

class Canvas {
public:
    // Draws on *image, which must outlive the canvas. An image of another
    // format is converted to Format_RGB32 in place.
    explicit Canvas(QImage* image);

    QImage* image() { return image_; }
    const QImage* image() const { return image_; }

    CanvasFont Font;
    CanvasPen Pen;
    CanvasBrush Brush;

    // The QFont the canvas draws text with.
    QFont qfont() const;

    int TextWidth(std::string_view gbkText) const;
    int TextHeight(std::string_view gbkText) const;
    void TextOut(int x, int y, std::string_view gbkText);

    void FillRect(const TRect& rect);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);

    void MoveTo(int x, int y) { penPos_ = QPoint(x, y); }
    void LineTo(int x, int y);
    QPoint PenPos() const { return penPos_; }

    // Pixels[x][y]: reading outside the image gives 0xFFFFFFFF; writing
    // outside is ignored.
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // Draws the picture scaled into rect (nearest neighbour).
    void StretchDraw(const TRect& rect, const QImage& picture);
    // Draws the picture unscaled with its top-left at (x, y).
    void Draw(int x, int y, const QImage& picture);
    // Copies the source's srcRect into dest, scaling by nearest neighbour.
    // The source may be this canvas's own image.
    void CopyRect(const TRect& dest, const QImage& source, const TRect& srcRect);

private:
    void setupPainter(QPainter& painter) const;
    void fillClipped(int x1, int y1, int x2, int y2, QRgb color);
    void thinLine(int x0, int y0, int x1, int y1, QRgb color);

    QImage* image_;
    QPoint penPos_;
};

} // namespace qm
