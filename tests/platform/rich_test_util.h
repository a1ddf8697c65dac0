#pragma once
// Helpers of the rich-text document tests: a QGuiApplication made on first
// use (layout needs fonts; the binary's main is gtest_main), styles, small
// pictures and a document with a little of everything.

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>

#include <cstdlib>
#include <ostream>

#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"

namespace qmtest {

inline void ensureGuiApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-platform";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline qm::rich::TextStyle style(const char* fontUtf8, int size, qm::TColor color, bool bold = false, int spacing = 0)
{
    qm::rich::TextStyle s;
    s.fontName = G(fontUtf8);
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.charSpacing = spacing;
    return s;
}

// A picture of w x h in two colours, encoded as PNG or JPEG.
inline QByteArray pictureBytes(int w, int h, const char* format = "PNG")
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int x = 0; x < w; ++x)
        image.setPixel(x, x % h, qRgb(255, 255, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Two text styles, Chinese text, an empty paragraph, a line break, a
// picture, a table with text in a cell, a top margin and a background.
inline void fillMixedDocument(qm::rich::RichDocument& doc)
{
    using namespace qm::rich;
    const TextStyle song = style("宋体", 12, qm::rgbColor(255, 0, 0));
    const TextStyle arial = style("Arial", 16, qm::rgbColor(0, 128, 0), true, 2);
    const ParaStyle centred{121, Alignment::Center};
    doc.appendText(QStringLiteral("你好 LED"), song, centred);
    doc.appendText(QStringLiteral("ABC\n"), arial, centred);
    doc.appendText(QStringLiteral("\n"), song);
    doc.appendText(QStringLiteral("第一行") + QChar(QChar::LineSeparator) + QStringLiteral("第二行"), arial);
    QTextCursor at = doc.endCursor();
    doc.insertPictureBytes(at, Picture{PictureFormat::Png, pictureBytes(8, 4), 16, 8});
    at = doc.endCursor();
    TableLook look;
    look.cellPadding = 4;
    doc.insertTable(at, 2, 3, look);
    at.insertText(QStringLiteral("格"), charFormatOf(song));
    doc.setTopMargin(5);
    doc.setBackground(qm::rgbColor(0, 0, 0));
}

} // namespace qmtest

// Readable failure messages.
namespace qm::rich {
inline void PrintTo(const Item& item, std::ostream* os)
{
    *os << "{kind " << static_cast<int>(item.kind) << ", \"" << qm::gbk::toUtf8(item.text) << "\", style "
        << item.styleNo << ", para " << item.paraNo << (item.newParagraph ? ", new paragraph}" : "}");
}
} // namespace qm::rich
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
