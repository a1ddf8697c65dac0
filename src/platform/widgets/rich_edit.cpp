#include "platform/widgets/rich_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gbk.h"
#include "platform/gui/fonts.h"

namespace qm {
namespace {

constexpr int kIndentStep = 24;   // pixels per indent step

// The stored LED font names stand for the installed families that LED text
// is drawn with; the editor shows them the same way.
void registerLedSubstitutions()
{
    static const bool done = [] {
        for (const char* name : {"宋体", "楷体", "黑体"})
            QFont::insertSubstitution(QString::fromUtf8(name), ledFamily(gbk::fromUtf8(name)));
        return true;
    }();
    (void)done;
}

int roundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

rich::TextStyle textStyleOf(const QTextCharFormat& format)
{
    rich::TextStyle style;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        style.fontName = gbk::fromQString(families.front());
    if (format.hasProperty(QTextFormat::FontPointSize))
        style.size = roundToInt(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style.color = fromQColor(format.foreground().color());
    style.bold = format.fontWeight() >= QFont::Bold;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    style.strikeOut = format.fontStrikeOut();
    if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        style.charSpacing = roundToInt(format.fontLetterSpacing());
    return style;
}

QTextCharFormat charFormatOf(const rich::TextStyle& style)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{gbk::toQString(style.fontName)});
    format.setFontPointSize(std::max(style.size, 1));
    format.setForeground(toQColor(style.color));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(style.charSpacing);
    return format;
}

rich::ParaStyle paraStyleOf(const QTextBlockFormat& format)
{
    rich::ParaStyle style;
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        style.lineSpacing = roundToInt(format.lineHeight());
    const Qt::Alignment a = format.alignment() & Qt::AlignHorizontal_Mask;
    style.alignment = a & Qt::AlignRight     ? rich::Alignment::Right
                      : a & Qt::AlignHCenter ? rich::Alignment::Center
                      : a & Qt::AlignJustify ? rich::Alignment::Justify
                                             : rich::Alignment::Left;
    return style;
}

void applyParaStyle(QTextBlockFormat& format, const rich::ParaStyle& style)
{
    format.setLineHeight(std::max(style.lineSpacing, 1), QTextBlockFormat::ProportionalHeight);
    switch (style.alignment) {
    case rich::Alignment::Right: format.setAlignment(Qt::AlignRight | Qt::AlignAbsolute); break;
    case rich::Alignment::Center: format.setAlignment(Qt::AlignHCenter); break;
    case rich::Alignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    case rich::Alignment::Left: format.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); break;
    }
}

TRichViewEdit::TRichViewEdit(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    registerLedSubstitutions();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(true);
    document()->setDocumentMargin(0);
    Clear();
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { contentsChanged(); });
    QObject::connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (OnCurTextStyleChanged)
            guardedDispatch([this] { OnCurTextStyleChanged(self()); });
    });
}

rich::TextStyle TRichViewEdit::defaultTextStyle()
{
    rich::TextStyle style;
    style.fontName = gbk::fromUtf8("宋体");
    style.size = 12;
    style.color = rgbColor(255, 0, 0);
    return style;
}

void TRichViewEdit::Clear()
{
    ++quiet_;
    const int top = TopMargin();
    document()->clear();
    document()->setDocumentMargin(0);
    setTopMargin(top);
    const QTextCharFormat format = charFormatOf(defaultTextStyle());
    document()->setDefaultFont(format.font());
    setCurrentCharFormat(format);
    applyWidth();
    --quiet_;
}

void TRichViewEdit::setContent(const QTextDocument& source)
{
    ++quiet_;
    std::unique_ptr<QTextDocument> copy(source.clone());
    setDocument(copy.release());
    document()->setParent(this);
    document()->setDocumentMargin(0);
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { contentsChanged(); });
    applyWidth();
    --quiet_;
}

void TRichViewEdit::setFormatWidth(int width)
{
    formatWidth_ = std::max(width, 0);
    applyWidth();
}

int TRichViewEdit::formatWidth() const
{
    return formatWidth_ > 0 ? formatWidth_ : std::max(viewport()->width(), 1);
}

void TRichViewEdit::applyWidth()
{
    if (formatWidth_ > 0) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(formatWidth_);
        document()->setTextWidth(formatWidth_);
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

void TRichViewEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    applyWidth();
}

int TRichViewEdit::DocumentWidth() const
{
    return formatWidth();
}

int TRichViewEdit::DocumentHeight() const
{
    QTextDocument* doc = document();
    doc->setTextWidth(formatWidth());
    return std::max(roundToInt(doc->size().height()) - TopMargin(), 0);
}

int TRichViewEdit::TopMargin() const
{
    return roundToInt(document()->rootFrame()->frameFormat().topMargin());
}

void TRichViewEdit::setTopMargin(int pixels)
{
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    format.setTopMargin(std::max(pixels, 0));
    document()->rootFrame()->setFrameFormat(format);
}

rich::TextStyle TRichViewEdit::CurTextStyle() const
{
    rich::TextStyle style = textStyleOf(currentCharFormat());
    if (currentCharFormat().fontFamilies().toStringList().isEmpty())
        style.fontName = defaultTextStyle().fontName;
    return style;
}

rich::ParaStyle TRichViewEdit::CurParaStyle() const
{
    return paraStyleOf(textCursor().blockFormat());
}

void TRichViewEdit::mergeFormat(const QTextCharFormat& format)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    // Text typed next takes the style too.
    mergeCurrentCharFormat(format);
}

void TRichViewEdit::applyFontName(const std::string& nameGbk)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{gbk::toQString(nameGbk)});
    mergeFormat(format);
}

void TRichViewEdit::applyFontSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(std::max(points, 1));
    mergeFormat(format);
}

void TRichViewEdit::applyFontColor(TColor color)
{
    QTextCharFormat format;
    format.setForeground(toQColor(color));
    mergeFormat(format);
}

void TRichViewEdit::applyCharSpacing(int pixels)
{
    QTextCharFormat format;
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(pixels);
    mergeFormat(format);
}

void TRichViewEdit::applyBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

void TRichViewEdit::applyItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeFormat(format);
}

void TRichViewEdit::applyUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeFormat(format);
}

void TRichViewEdit::applyStrikeOut(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mergeFormat(format);
}

void TRichViewEdit::applyAlignment(rich::Alignment alignment)
{
    QTextBlockFormat format = textCursor().blockFormat();
    rich::ParaStyle style = paraStyleOf(format);
    style.alignment = alignment;
    QTextBlockFormat changed;
    applyParaStyle(changed, style);
    changed.clearProperty(QTextFormat::LineHeight);
    changed.clearProperty(QTextFormat::LineHeightType);
    textCursor().mergeBlockFormat(changed);
}

void TRichViewEdit::changeIndent(int steps)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(std::max(format.indent() + steps, 0));
    document()->setIndentWidth(kIndentStep);
    cursor.setBlockFormat(format);
}

void TRichViewEdit::ApplyParaStyleConversion(int userValue)
{
    QTextCursor cursor = textCursor();
    const int start = std::min(cursor.selectionStart(), cursor.selectionEnd());
    const int end = std::max(cursor.selectionStart(), cursor.selectionEnd());
    QTextBlock block = document()->findBlock(start);
    const QTextBlock last = document()->findBlock(end);
    QTextCursor edit(document());
    edit.beginEditBlock();
    while (block.isValid()) {
        rich::ParaStyle style = paraStyleOf(block.blockFormat());
        if (OnParaStyleConversion)
            OnParaStyleConversion(self(), style, userValue);
        QTextBlockFormat format = block.blockFormat();
        applyParaStyle(format, style);
        edit.setPosition(block.position());
        edit.setBlockFormat(format);
        if (block == last)
            break;
        block = block.next();
    }
    edit.endEditBlock();
}

void TRichViewEdit::insertPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    static int counter = 0;
    const QString name = QStringLiteral("picture-%1").arg(++counter);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    textCursor().insertImage(format);
}

void TRichViewEdit::insertTable(const TableSpec& spec)
{
    const int rows = std::clamp(spec.rows, 1, 63);
    const int columns = std::clamp(spec.columns, 1, 63);
    QTextTableFormat format;
    format.setBorder(std::max(spec.outerBorderWidth, 0));
    format.setBorderBrush(toQColor(spec.outerBorderColor));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellPadding(std::max(spec.cellPadding, 0));
    format.setCellSpacing(0);
    format.setBorderCollapse(true);   // adjacent cells share their borders
    QTextCursor cursor = textCursor();
    QTextTable* table = cursor.insertTable(rows, columns, format);
    QTextTableCellFormat cellFormat;
    cellFormat.setBorder(std::max(spec.innerBorderWidth, 0));
    cellFormat.setBorderBrush(toQColor(spec.innerBorderColor));
    cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            table->cellAt(r, c).setFormat(cellFormat);
    QList<QTextLength> widths;
    widths.append(QTextLength(QTextLength::FixedLength, spec.firstCellWidth));
    for (int c = 1; c < columns; ++c)
        widths.append(QTextLength(QTextLength::VariableLength, 0));
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);
    // The caret goes into the first cell.
    setTextCursor(cursor);
}

QImage TRichViewEdit::paintDocument(int width, int height) const
{
    QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::black);
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(formatWidth());
    // LED content has no antialiasing.
    QTextCursor all(copy.get());
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontStyleStrategy(QFont::NoAntialias);
    all.mergeCharFormat(plain);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, toQColor(defaultTextStyle().color));
    context.clip = QRectF(0, 0, width, height);
    copy->documentLayout()->draw(&painter, context);
    return picture;
}

void TRichViewEdit::contentsChanged()
{
    if (quiet_ > 0)
        return;
    modified_ = true;
    if (OnChange)
        guardedDispatch([this] { OnChange(self()); });
}

} // namespace qm
