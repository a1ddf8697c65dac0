/*
 * Checks qm::Canvas by drawing on small in-memory images and then inspecting the pixels of those
 * same images. Helpers reduce a picture to a bounding box, a set of colours or rows of text, so a
 * test can state an exact shape or prove that no blended colours appear. The cases cover text
 * placement and measuring, brush and pen rules, shapes whose right and bottom edges are excluded,
 * and copying or scaling pictures with clipping. The canvas is set up through its Font, Pen and
 * Brush fields, which keep their values from one call to the next within a test.
 */
#include "platform/gui/canvas.h"

#include "gui_test_util.h"
#include "platform/gbk.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using qm::Canvas;
using qm::TRect;

// These values hold red in the lowest byte and blue in the third, the reverse of QRgb, which also
// has an alpha byte of 255. That is why results read from the image are compared with qRgb values
// and not with these.
constexpr qm::TColor kBlack = 0x000000;
constexpr qm::TColor kWhite = 0xFFFFFF;
constexpr qm::TColor kRed = 0x0000FF;
constexpr qm::TColor kBlue = 0xFF0000;

// The bounding box of the pixels that are not `background`.
QRect litBox(const QImage& image, QRgb background = qRgb(0, 0, 0))
{
    // Starts as a null rectangle, and uniting with a null rectangle gives the other one, so the
    // first lit pixel sets the box. If nothing is lit the result stays null, which callers test
    // before trusting its edges.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

std::set<QRgb> colorsOf(const QImage& image)
{
    // Used to detect smoothing: antialiased edges would add in-between shades to the set, so an
    // exact match with the drawing colours rules them out.
    std::set<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors.insert(image.pixel(x, y));
    return colors;
}

// Pixels as text rows, '#' for `ink`, '.' for anything else.
std::string rows(const QImage& image, QRgb ink)
{
    // Each row ends in a newline, including the last, so expected pictures must do the same. Ink
    // is matched exactly; a slightly different shade appears as a dot.
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out += image.pixel(x, y) == ink ? '#' : '.';
        out += '\n';
    }
    return out;
}

QImage blackImage(int w, int h)
{
    // A new QImage has uninitialised pixels, so the fill is needed before any test may treat black
    // as untouched.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    return image;
}

// Fonts need a running QGuiApplication, so it is created before any test body builds a canvas.
// Later calls reuse the same application.
class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

TEST_F(CanvasTest, FontSizeInPointsBecomesPixels)
{
    QImage image = blackImage(1, 1);
    Canvas canvas(&image);
    // The pairs follow 96 dots per inch, with 72 points to the inch: 9 * 96 / 72 = 12 and 42 * 96
    // / 72 = 56. The size changes on one live canvas, so qfont must follow the current Font.
    for (const auto& [points, pixels] : {std::pair{9, 12}, {12, 16}, {18, 24}, {42, 56}, {96, 128}}) {
        canvas.Font.Size = points;
        EXPECT_EQ(canvas.qfont().pixelSize(), pixels) << points << " pt";
    }
}

TEST_F(CanvasTest, TextOutPutsTheTopLeftOfTheCellAtThePoint)
{
    for (const char* name : {"宋体", "楷体", "黑体"}) {
        for (int points : {9, 12, 24, 48}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(points) + " pt");
            QImage image = blackImage(200, 150);
            Canvas canvas(&image);
            canvas.Font.Name = G(name);
            canvas.Font.Size = points;
            canvas.Font.Color = kWhite;
            // With a clear brush only the glyph itself can be lit, so the box below measures the
            // ink and not a filled cell.
            canvas.Brush.Style = qm::BrushStyle::Clear;
            const int x = 5, y = 7;
            const std::string one = "1";
            canvas.TextOut(x, y, one);
            const QRect lit = litBox(image);
            ASSERT_FALSE(lit.isNull());
            EXPECT_GE(lit.top(), y);
            EXPECT_GE(lit.left(), x);
            // QRect::bottom and right name the last pixel inside the box, so a strict comparison
            // with y plus the height keeps the ink within the cell.
            EXPECT_LT(lit.bottom(), y + canvas.TextHeight(one));
            EXPECT_LT(lit.right(), x + canvas.TextWidth(one));
            // Drawing text also moves the pen, to the right end of the cell on the same top line,
            // so a following TextOut at PenPos would continue the text.
            EXPECT_EQ(canvas.PenPos(), QPoint(x + canvas.TextWidth(one), y));
        }
    }
}

TEST_F(CanvasTest, TextWidthSumsAdvancesAndTextHeightIsTheCell)
{
    QImage image = blackImage(1, 1);
    Canvas canvas(&image);
    canvas.Font.Name = G("宋体");
    canvas.Font.Size = 12; // 16 pixels
    EXPECT_EQ(canvas.TextWidth(G("年")), 16);
    EXPECT_EQ(canvas.TextWidth("9"), 8);
    // A and V are a common kerning pair. Expecting their separate widths to add up shows that the
    // total is a plain sum of advances, here 40 for the first three characters plus the two
    // letters.
    EXPECT_EQ(canvas.TextWidth(G("年9年AV")), 16 + 8 + 16 + canvas.TextWidth("A") + canvas.TextWidth("V"));
    EXPECT_EQ(canvas.TextWidth("\r\n"), 16); // carriage return and line feed take half a cell each
    EXPECT_EQ(canvas.TextWidth(""), 0);
    const int cell = canvas.TextHeight(G("你"));
    EXPECT_GE(cell, 16);
    // The empty string is included on purpose: the height comes from the font's cell and not from
    // the characters measured.
    for (const std::string& text : {std::string("9"), std::string("g"), std::string(), G("年")})
        EXPECT_EQ(canvas.TextHeight(text), cell);
}

TEST_F(CanvasTest, SolidBrushFillsTheTextCellAndClearBrushDoesNot)
{
    for (const bool solid : {true, false}) {
        QImage image = blackImage(60, 30);
        Canvas canvas(&image);
        canvas.Font.Name = G("宋体");
        canvas.Font.Size = 12;
        canvas.Font.Color = kWhite;
        canvas.Brush.Color = kRed;
        canvas.Brush.Style = solid ? qm::BrushStyle::Solid : qm::BrushStyle::Clear;
        const std::string text = G("年9");
        canvas.TextOut(3, 4, text);
        const QRect cell(3, 4, canvas.TextWidth(text), canvas.TextHeight(text));
        if (solid) {
            // The red fill differs from the black background, so the lit box must equal the whole
            // cell, with no row or column missing or added.
            EXPECT_EQ(litBox(image), cell);
            EXPECT_EQ(colorsOf(image.copy(cell)), (std::set<QRgb>{qRgb(255, 0, 0), qRgb(255, 255, 255)}));
        } else {
            EXPECT_TRUE(cell.contains(litBox(image)));
            // Red must be absent: the brush colour is set in both passes, but a clear style must
            // leave it unused.
            EXPECT_EQ(colorsOf(image), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        }
    }
}

TEST_F(CanvasTest, TextIsNeverAntialiased)
{
    struct Style {
        const char* name;
        bool bold, italic, underline;
        int orientation;
    };
    const Style styles[] = {
        {"plain", false, false, false, 0},       {"bold", true, false, false, 0},
        {"italic", false, true, false, 0},       {"underline", false, false, true, 0},
        {"turned upward", false, false, false, 900},
    };
    for (const char* name : {"宋体", "楷体", "黑体"})
        for (const Style& s : styles) {
            SCOPED_TRACE(std::string(name) + " " + s.name);
            QImage image = blackImage(160, 120);
            Canvas canvas(&image);
            canvas.Font.Name = G(name);
            canvas.Font.Size = 18;
            canvas.Font.Color = kWhite;
            canvas.Font.Bold = s.bold;
            canvas.Font.Italic = s.italic;
            canvas.Font.Underline = s.underline;
            canvas.Font.Orientation = s.orientation;
            // The brush colour matches the background, so filled cells add no third colour and the
            // expected set holds for all the styles.
            canvas.Brush.Color = kBlack;
            // Orientation counts tenths of a degree, so 900 is a quarter turn and the text runs
            // upward. It starts at y = 110 of 120 to leave room above, while level text starts at
            // 10.
            canvas.TextOut(10, s.orientation ? 110 : 10, G("晴幕LED年9g"));
            EXPECT_EQ(colorsOf(image), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
        }
}

TEST_F(CanvasTest, TurnedTextStandsOnItsSideAboveThePoint)
{
    QImage image = blackImage(60, 60);
    Canvas canvas(&image);
    canvas.Font.Name = G("宋体");
    canvas.Font.Size = 12;
    canvas.Font.Color = kWhite;
    canvas.Font.Orientation = 900;
    canvas.Brush.Style = qm::BrushStyle::Clear;
    const std::string text = G("年");
    canvas.TextOut(10, 50, text);
    const QRect lit = litBox(image);
    ASSERT_FALSE(lit.isNull());
    // The cell turned anticlockwise about (10, 50): right of x, above y.
    EXPECT_TRUE(QRect(10, 50 - canvas.TextWidth(text), canvas.TextHeight(text), canvas.TextWidth(text)).contains(lit))
        << lit.x() << "," << lit.y() << " " << lit.width() << "x" << lit.height();
}

TEST_F(CanvasTest, FillRectAndRectangleExcludeRightAndBottom)
{
    QImage image = blackImage(7, 6);
    Canvas canvas(&image);
    canvas.Brush.Color = kRed;
    // Covers columns 1 to 3 and rows 1 and 2; column 4 and row 3 are left out.
    canvas.FillRect(TRect{1, 1, 4, 3});
    EXPECT_EQ(rows(image, qRgb(255, 0, 0)), ".......\n"
                                            ".###...\n"
                                            ".###...\n"
                                            ".......\n"
                                            ".......\n"
                                            ".......\n");

    image.fill(qRgb(0, 0, 0));
    canvas.Pen.Color = kWhite;
    canvas.Brush.Color = kRed;
    // The outline takes columns 1 to 5 and rows 1 to 4. The brush fills only what lies inside it,
    // three by two pixels.
    canvas.Rectangle(1, 1, 6, 5);
    EXPECT_EQ(rows(image, qRgb(255, 255, 255)), ".......\n"
                                                ".#####.\n"
                                                ".#...#.\n"
                                                ".#...#.\n"
                                                ".#####.\n"
                                                ".......\n");
    EXPECT_EQ(rows(image, qRgb(255, 0, 0)), ".......\n"
                                            ".......\n"
                                            "..###..\n"
                                            "..###..\n"
                                            ".......\n"
                                            ".......\n");

    // A clear brush leaves the inside alone; FillRect then draws nothing.
    image.fill(qRgb(0, 0, 255));
    canvas.Brush.Style = qm::BrushStyle::Clear;
    canvas.Rectangle(0, 0, 3, 3);
    canvas.FillRect(TRect{0, 0, 7, 6});
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    // This pixel lies outside the 3x3 outline but inside the FillRect area, so its unchanged blue
    // shows that the clear brush drew nothing there.
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 255));
}

TEST_F(CanvasTest, PenWidthZeroDrawsOnePixelAndLineToExcludesTheEnd)
{
    // Indexed by the pen width, 0 or 1, so both drawings can be compared once the loop ends.
    std::string drawn[2];
    for (int width : {0, 1}) {
        QImage image = blackImage(8, 5);
        Canvas canvas(&image);
        canvas.Pen.Color = kWhite;
        canvas.Pen.Width = width;
        canvas.MoveTo(0, 0);
        canvas.LineTo(5, 0);
        canvas.MoveTo(0, 2);
        // Falls 2 rows over 6 columns. Rounding 2 + x / 3 gives row 2 for x = 0 and 1, row 3 for x
        // = 2 to 4 and row 4 for x = 5; the end point (6, 4) stays black.
        canvas.LineTo(6, 4);
        canvas.MoveTo(7, 4);
        canvas.LineTo(7, 1);
        // The pen moves to the given end although that pixel is not drawn, so joined lines neither
        // leave a gap nor draw the corner twice.
        EXPECT_EQ(canvas.PenPos(), QPoint(7, 1));
        drawn[width] = rows(image, qRgb(255, 255, 255));
    }
    EXPECT_EQ(drawn[0], drawn[1]);
    EXPECT_EQ(drawn[0], "#####...\n"
                        "........\n"
                        "##.....#\n"
                        "..###..#\n"
                        ".....#.#\n");
}

TEST_F(CanvasTest, WidePenLinesAreWider)
{
    QImage image = blackImage(20, 20);
    Canvas canvas(&image);
    canvas.Pen.Color = kBlue;
    canvas.Pen.Width = 3;
    canvas.MoveTo(10, 2);
    canvas.LineTo(10, 17);
    const QRect lit = litBox(image);
    EXPECT_EQ(lit.width(), 3);
    EXPECT_EQ(colorsOf(image), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(0, 0, 255)}));
}

TEST_F(CanvasTest, EllipseStaysInsideItsBox)
{
    QImage image = blackImage(20, 20);
    Canvas canvas(&image);
    canvas.Pen.Color = kWhite;
    canvas.Brush.Color = kRed;
    canvas.Ellipse(2, 3, 12, 11);
    const QRect lit = litBox(image);
    // Equality, not mere containment: the outline must touch all four sides. The last column is 12
    // - 1 = 11 and the last row 11 - 1 = 10.
    EXPECT_EQ(lit, QRect(QPoint(2, 3), QPoint(11, 10)));
    EXPECT_EQ(colorsOf(image), (std::set<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)}));
}

TEST_F(CanvasTest, StretchDrawIsNearestNeighbour)
{
    QImage source(3, 2, QImage::Format_RGB32);
    const QRgb colors[6] = {qRgb(1, 0, 0), qRgb(2, 0, 0), qRgb(3, 0, 0), qRgb(4, 0, 0), qRgb(5, 0, 0), qRgb(6, 0, 0)};
    // Red holds 1 + column + 3 * row, so a pixel's value tells which source pixel it came from,
    // and 0 remains free for the background.
    for (int i = 0; i < 6; ++i)
        source.setPixel(i % 3, i / 3, colors[i]);

    auto at = [](const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); };
    {
        QImage image = blackImage(8, 6);
        Canvas canvas(&image);
        canvas.StretchDraw(TRect{1, 1, 7, 5}, source); // twice the size
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(at(image, 1 + x, 1 + y), 1 + x / 2 + 3 * (y / 2)) << x << "," << y;
        EXPECT_EQ(litBox(image), QRect(1, 1, 6, 4));
    }
    {
        QImage wide(6, 1, QImage::Format_RGB32);
        for (int x = 0; x < 6; ++x)
            wide.setPixel(x, 0, qRgb(10 + x, 0, 0));
        QImage image = blackImage(3, 1);
        Canvas canvas(&image);
        canvas.StretchDraw(TRect{0, 0, 3, 1}, wide); // half the size: every second pixel
        EXPECT_EQ(at(image, 0, 0), 10);
        EXPECT_EQ(at(image, 1, 0), 12);
        EXPECT_EQ(at(image, 2, 0), 14);
    }
    {
        // Partly outside the canvas: clipped, no crash.
        QImage image = blackImage(4, 4);
        Canvas canvas(&image);
        canvas.StretchDraw(TRect{-3, -2, 3, 2}, source);
        // The target is 6x4 and starts at (-3, -2), so the canvas corner is 3 columns and 2 rows
        // into it. That maps to source column 1, row 1, with value 5; clipping must not shift the
        // scaling.
        EXPECT_EQ(at(image, 0, 0), 5);
        canvas.StretchDraw(TRect{2, 2, 2, 9}, source); // empty: nothing
        EXPECT_EQ(at(image, 2, 2), 0);
    }
}

TEST_F(CanvasTest, DrawCopyRectAndPixels)
{
    QImage image = blackImage(6, 3);
    Canvas canvas(&image);
    for (int x = 0; x < 3; ++x)
        canvas.SetPixels(x, 0, qm::rgbColor(10 * (x + 1), 0, 0));
    EXPECT_EQ(canvas.Pixels(1, 0), qm::rgbColor(20, 0, 0));
    // Reading outside the picture gives a value that cannot be a real colour here, since colours
    // leave the top byte zero.
    EXPECT_EQ(canvas.Pixels(-1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.Pixels(6, 0), 0xFFFFFFFFu);
    canvas.SetPixels(6, 3, kWhite); // outside: ignored
    EXPECT_EQ(litBox(image), QRect(0, 0, 3, 1));

    // Copy from the canvas's own picture onto an overlapping place.
    canvas.CopyRect(TRect{1, 0, 4, 1}, image, TRect{0, 0, 3, 1});
    EXPECT_EQ(canvas.Pixels(0, 0), qm::rgbColor(10, 0, 0));
    EXPECT_EQ(canvas.Pixels(1, 0), qm::rgbColor(10, 0, 0));
    EXPECT_EQ(canvas.Pixels(2, 0), qm::rgbColor(20, 0, 0));
    EXPECT_EQ(canvas.Pixels(3, 0), qm::rgbColor(30, 0, 0));

    QImage stamp(2, 2, QImage::Format_RGB32);
    stamp.fill(qRgb(0, 0, 255));
    canvas.Draw(5, 2, stamp); // clipped to one pixel
    EXPECT_EQ(canvas.Pixels(5, 2), kBlue);
    EXPECT_EQ(canvas.Pixels(4, 2), kBlack);
}

TEST_F(CanvasTest, OtherImageFormatsAreConvertedOnBinding)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(qRgba(0, 0, 0, 255));
    // Binding changes the caller's own image, not a private copy, so its format is different after
    // this line and later drawing shows up in it.
    Canvas canvas(&image);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    canvas.SetPixels(1, 1, kRed);
    EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
}

} // namespace
