/*
 * Edits a rich document through QTextEdit: the control shows the Qt document inside doc_, so
 * typing, loading, saving and painting all work on the same content. Character commands build a
 * format with just the property they change and merge it, so other properties of mixed text
 * survive. While quiet_ is above 0, content changes raise no OnChange. The layout width is
 * formatWidth_, or the viewport's width when that is 0, and applyWidth sets it again after
 * loading, clearing and resizing.
 */
#include "platform/widgets/rich_edit.h"

#include <QKeyEvent>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/gbk.h"
#include "platform/richtext/document_file.h"

namespace qm {
namespace {

constexpr int kIndentStep = 24;   // pixels per indent step

int roundToInt(double v)
{
    return static_cast<int>(std::lround(v));
}

// A paragraph's format with a style's line spacing and alignment; other
// properties (indent, margins) kept.
void applyParaStyle(QTextBlockFormat& format, const rich::ParaStyle& style)
{
    const QTextBlockFormat styled = rich::blockFormatOf(style);
    format.setLineHeight(styled.lineHeight(), styled.lineHeightType());
    format.setAlignment(styled.alignment());
}

} // namespace

TRichViewEdit::TRichViewEdit(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    rich::registerLedFontSubstitutions();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(true);
    setDocument(doc_.textDocument());
    // Text that names no colour is red, in the editor as on the sign.
    QPalette colours = palette();
    colours.setColor(QPalette::Text, toQColor(defaultTextStyle().color));
    setPalette(colours);
    // Runs before the signals are connected, so setting up the document raises no event.
    Clear();
    QObject::connect(document(), &QTextDocument::contentsChanged, this, [this] { contentsChanged(); });
    // This event does not look at quiet_, so it can also fire while code loads or clears the
    // document.
    QObject::connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (OnCurTextStyleChanged)
            guardedDispatch([this] { OnCurTextStyleChanged(self()); });
    });
}

void TRichViewEdit::Clear()
{
    // A counter rather than a flag, so that quiet stretches can nest.
    ++quiet_;
    const int top = TopMargin();
    // The modified state is read before anything changes and written back after the margin and
    // style are set, so those steps do not show in it.
    const bool modified = Modified();
    doc_.clear();
    setTopMargin(top);
    setCurrentCharFormat(rich::charFormatOf(defaultTextStyle()));
    doc_.setModified(modified);
    applyWidth();
    --quiet_;
}

bool TRichViewEdit::LoadFile(const std::filesystem::path& path, std::string* error, const rich::ContentLimits& limits,
                             rich::LoadReport* report)
{
    ++quiet_;
    const bool ok = rich::loadDocument(path, &doc_, error, limits, report);
    // A failed load leaves the caret and the typing style where they were.
    if (ok) {
        setCurrentCharFormat(rich::charFormatOf(defaultTextStyle()));
        moveCursor(QTextCursor::Start);
    }
    applyWidth();
    --quiet_;
    return ok;
}

bool TRichViewEdit::SaveFile(const std::filesystem::path& path, std::string* error) const
{
    return rich::saveDocument(path, doc_, error);
}

void TRichViewEdit::setFormatWidth(int width)
{
    // A negative width becomes 0 and so follows the viewport.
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
        // Lays the document out at the fixed width at once; in the other mode QTextEdit takes the
        // width from the widget itself.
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

void TRichViewEdit::keyPressEvent(QKeyEvent* event)
{
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    // Shift is masked out because it only picks the direction; Tab with Ctrl or Alt stays with
    // QTextEdit.
    const Qt::KeyboardModifiers others = event->modifiers() & ~Qt::ShiftModifier;
    QTextCursor cursor = textCursor();
    QTextTable* table = tab && others == Qt::NoModifier ? cursor.currentTable() : nullptr;
    if (!table) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // Cells in reading order; the last cell keeps the caret on Tab, the
    // first on Shift+Tab.
    const QTextTableCell cell = table->cellAt(cursor);
    // Shift+Tab can arrive as Backtab or as Tab with Shift held, and both mean back.
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    int row = cell.row();
    // In a table of 3 columns, Tab from a cell at column 1 that spans 2 gives 3, which wraps to
    // column 0 of the next row; Shift+Tab from column 0 gives -1, which wraps to column 2 of the
    // row above.
    int column = back ? cell.column() - 1 : cell.column() + cell.columnSpan();
    if (column >= table->columns()) {
        ++row;
        column = 0;
    } else if (column < 0) {
        --row;
        column = table->columns() - 1;
    }
    if (row >= 0 && row < table->rows()) {
        const QTextTableCell next = table->cellAt(row, column);
        // The whole content of the new cell is selected, so typing replaces it.
        QTextCursor into = next.firstCursorPosition();
        into.setPosition(next.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        setTextCursor(into);
    }
    // Accepted even at the table's ends, so Tab never types a tab character into a cell.
    event->accept();
}

int TRichViewEdit::DocumentWidth() const
{
    QTextDocument* doc = document();
    doc->setTextWidth(formatWidth());
    // Content that cannot wrap may be wider than the format width: with a width of 100 and a
    // layout 130.4 wide, the result is 131.
    return std::max(formatWidth(), static_cast<int>(std::ceil(doc->size().width())));
}

int TRichViewEdit::DocumentHeight() const
{
    QTextDocument* doc = document();
    // Measures at the current format width, which re-lays the shown document although the method
    // is const.
    doc->setTextWidth(formatWidth());
    // The layout's height includes the top margin: 58.6 rounds to 59, and a margin of 4 leaves 55.
    return std::max(roundToInt(doc->size().height()) - TopMargin(), 0);
}

int TRichViewEdit::TopMargin() const
{
    return doc_.topMargin();
}

void TRichViewEdit::setTopMargin(int pixels)
{
    doc_.setTopMargin(std::max(pixels, 0));
}

rich::TextStyle TRichViewEdit::CurTextStyle() const
{
    rich::TextStyle style = rich::textStyleOf(currentCharFormat());
    // Text that names no font family reports the default font's name.
    if (currentCharFormat().fontFamilies().toStringList().isEmpty())
        style.fontName = defaultTextStyle().fontName;
    return style;
}

rich::ParaStyle TRichViewEdit::CurParaStyle() const
{
    return rich::paraStyleOf(textCursor().blockFormat());
}

void TRichViewEdit::mergeFormat(const QTextCharFormat& format)
{
    // The selection when there is one; always the style typed next.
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
    // Qt accepts only point sizes above 0.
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
    // Without this type Qt reads the spacing as a percentage, not as pixels.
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
    rich::ParaStyle style;
    style.alignment = alignment;
    QTextBlockFormat changed;
    // Only the alignment is taken from the converted default style, so merging leaves the
    // paragraphs' line spacing alone.
    changed.setAlignment(rich::blockFormatOf(style).alignment());
    textCursor().mergeBlockFormat(changed);
}

void TRichViewEdit::changeIndent(int steps)
{
    QTextCursor cursor = textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    // Stops at 0: an indent of 1 changed by -3 steps gives 0.
    format.setIndent(std::max(format.indent() + steps, 0));
    // The step width belongs to the whole document, so an indent of 2 stands 48 pixels in.
    document()->setIndentWidth(kIndentStep);
    cursor.setBlockFormat(format);
}

void TRichViewEdit::ApplyParaStyleConversion(int userValue)
{
    QTextCursor cursor = textCursor();
    // With nothing selected, both ends are the caret's position and its paragraph alone is
    // converted.
    const int start = std::min(cursor.selectionStart(), cursor.selectionEnd());
    const int end = std::max(cursor.selectionStart(), cursor.selectionEnd());
    QTextBlock block = document()->findBlock(start);
    const QTextBlock last = document()->findBlock(end);
    QTextCursor edit(document());
    // The edit block makes the conversion a single undo step and holds back the change signal
    // until the end, so OnChange fires once and not per paragraph.
    edit.beginEditBlock();
    while (block.isValid()) {
        rich::ParaStyle style = rich::paraStyleOf(block.blockFormat());
        if (OnParaStyleConversion)
            OnParaStyleConversion(self(), style, userValue);
        // Starting from the paragraph's own format keeps its indent and margins.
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
    QTextCursor cursor = textCursor();
    doc_.insertPicture(cursor, picture);
    // textCursor() returned a copy, so the caret moves only when it is set back.
    setTextCursor(cursor);
}

void TRichViewEdit::insertTable(int rows, int columns, const rich::TableLook& look)
{
    QTextCursor cursor = textCursor();
    // Noted before the insertion, which may move the cursor; the first cell begins one position
    // further on.
    const int at = cursor.position();
    doc_.insertTable(cursor, rows, columns, look);
    // The caret goes into the first cell.
    cursor.setPosition(at + 1);
    setTextCursor(cursor);
}

QImage TRichViewEdit::paintDocument(int width, int height) const
{
    // Lines wrap at the format width, while `width` only sizes the bitmap: a document formatted to
    // 64 still wraps at 64 in a bitmap 128 wide.
    return rich::paintDocument(*document(), formatWidth(), width, height);
}

void TRichViewEdit::contentsChanged()
{
    if (quiet_ > 0)
        return;
    if (OnChange)
        guardedDispatch([this] { OnChange(self()); });
}

} // namespace qm
