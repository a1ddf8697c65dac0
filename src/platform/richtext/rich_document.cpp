/*
 * Moves rich text between a plain content tree of blocks, runs, tables and numbered styles and a
 * Qt text document. Reading walks the document's frames and numbers the styles it meets; building
 * clears the document and writes the blocks through a cursor. The builder uses style numbers as
 * indexes unchecked, so a tree from outside has to pass validateContent first. The tree also
 * yields the flat item list and the element counts held against the limits. Painting works on a
 * copy of the document, where large tables can be blank placeholders that are drawn over
 * afterwards.
 */
#include "platform/richtext/rich_document.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include "platform/gbk.h"
#include "platform/gui/fonts.h"
#include "platform/richtext/style_index.h"
#include "platform/richtext/table_layout.h"
#include "platform/richtext/table_limits.h"

namespace qm::rich {

namespace {

// Qt shows U+2028 as a new line within the same paragraph, so a run's text can hold a break
// without splitting its block.
const QChar kLineBreak(QChar::LineSeparator);

int roundToInt(double v) { return static_cast<int>(std::lround(v)); }

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The columns argument must be the column count of the table the format is for, since the width
// constraints hold one entry per column. lookOf reads the look back from these properties, so the
// two have to change together.
QTextTableFormat tableFormatOf(const TableLook& look, int columns)
{
    QTextTableFormat format;
    format.setBorder(look.borderWidth);
    format.setBorderBrush(QBrush(toQColor(look.borderColor)));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(look.cellPadding);
    format.setCellSpacing(0);
    format.setMargin(0);
    // The table spans the text width: columns without a stated width share
    // what the first leaves, so an empty column is not drawn zero wide.
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // With a first width of 80 and three columns the list is fixed 80, variable, variable. A width
    // of 0 sets no constraints, which lookOf reads as 0 again.
    if (look.firstColumnWidth > 0 && columns > 0) {
        QList<QTextLength> widths(columns, QTextLength());
        widths[0] = QTextLength(QTextLength::FixedLength, look.firstColumnWidth);
        format.setColumnWidthConstraints(widths);
    }
    return format;
}

// The cell is a handle into the table, so taking it by value still changes the document. Starting
// from the cell's present format keeps the properties not set here.
void setCellLook(QTextTableCell cell, const TableLook& look)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBorder(look.cellBorderWidth);
    format.setBorderBrush(QBrush(toQColor(look.cellBorderColor)));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cell.setFormat(format);
}

// Reads the cell border from the top edge of cell (0, 0) alone, which is enough for a table whose
// cells all went through setCellLook with one look. A table with differing cells comes back with
// the look of its first.
TableLook lookOf(const QTextTable* table)
{
    const QTextTableFormat format = table->format();
    TableLook look;
    look.cellPadding = roundToInt(format.cellPadding());
    look.borderWidth = roundToInt(format.border());
    look.borderColor = fromQColor(format.borderBrush().color());
    const QList<QTextLength> widths = format.columnWidthConstraints();
    look.firstColumnWidth = !widths.isEmpty() && widths[0].type() == QTextLength::FixedLength
                                ? roundToInt(widths[0].rawValue())
                                : 0;
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    look.cellBorderWidth = roundToInt(cell.topBorder());
    look.cellBorderColor = fromQColor(cell.topBorderBrush().color());
    return look;
}

bool isEmptyParagraph(const Block& block) { return !block.table && block.runs.empty(); }

// Qt keeps a paragraph before every table and after a table that ends its
// frame, and an empty frame holds one empty paragraph. Those carry nothing
// of the document and are left out of the content tree.
void dropStructuralParagraphs(std::vector<Block>& blocks)
{
    // Marking comes before moving because the tests look at neighbours, and a moved-from block has
    // lost its table. An empty paragraph, a table and an empty paragraph leave just the table; a
    // paragraph with text next to a table stays.
    std::vector<char> drop(blocks.size(), 0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const bool beforeTable = i + 1 < blocks.size() && blocks[i + 1].table;
        const bool lastAfterTable = i + 1 == blocks.size() && i > 0 && blocks[i - 1].table;
        drop[i] = isEmptyParagraph(blocks[i]) && (beforeTable || lastAfterTable);
    }
    std::vector<Block> kept;
    kept.reserve(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (!drop[i])
            kept.push_back(std::move(blocks[i]));
    if (kept.size() == 1 && isEmptyParagraph(kept[0]))
        kept.clear();
    blocks = std::move(kept);
}

} // namespace

// Tables are held by pointer, so they are compared by what they hold and not by address. The test
// that both or neither have a table comes first, as the last line follows both pointers.
bool Block::operator==(const Block& other) const
{
    if (para != other.para || runs != other.runs || bool(table) != bool(other.table))
        return false;
    return !table || *table == *other.table;
}

// Red 12-point text is more than a default for new documents: textStyleOf falls back to it and
// painting uses its colour for text without one, so a change here alters how existing documents
// read and look.
TextStyle normalTextStyle()
{
    TextStyle style;
    style.fontName = G("宋体");
    style.size = 12;
    style.color = rgbColor(255, 0, 0);
    return style;
}

QTextCharFormat charFormatOf(const TextStyle& style)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{gbk::toQString(style.fontName)});
    format.setFontPointSize(style.size);
    format.setForeground(QBrush(toQColor(style.color)));
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(style.charSpacing);
    return format;
}

TextStyle textStyleOf(const QTextCharFormat& format)
{
    // A property the text does not set comes from the normal style.
    TextStyle style = normalTextStyle();
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        style.fontName = gbk::fromQString(families.front());
    else if (format.hasProperty(QTextFormat::FontFamily))
        style.fontName = gbk::fromQString(format.stringProperty(QTextFormat::FontFamily));
    if (format.hasProperty(QTextFormat::FontPointSize))
        style.size = roundToInt(format.fontPointSize());
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        style.color = fromQColor(format.foreground().color());
    // The weight is reduced to on or off: medium (500) is not bold, while demi-bold (600) is, and
    // it is written back as full bold.
    style.bold = format.fontWeight() > QFont::Medium;
    style.italic = format.fontItalic();
    style.underline = format.fontUnderline();
    style.strikeOut = format.fontStrikeOut();
    // Percentage spacing, which is also Qt's setting for text without any, has no pixel value to
    // store, so the normal style's spacing stays.
    if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        style.charSpacing = roundToInt(format.fontLetterSpacing());
    return style;
}

QTextBlockFormat blockFormatOf(const ParaStyle& style)
{
    QTextBlockFormat format;
    // The spacing is a percentage of the line's natural height: 100 is single spacing, 150 half a
    // line more. paraStyleOf reads back only heights of this type.
    format.setLineHeight(style.lineSpacing, QTextBlockFormat::ProportionalHeight);
    switch (style.alignment) {
    case Alignment::Right: format.setAlignment(Qt::AlignRight); break;
    case Alignment::Center: format.setAlignment(Qt::AlignHCenter); break;
    case Alignment::Justify: format.setAlignment(Qt::AlignJustify); break;
    case Alignment::Left: format.setAlignment(Qt::AlignLeft); break;
    }
    return format;
}

ParaStyle paraStyleOf(const QTextBlockFormat& format)
{
    ParaStyle style;
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        style.lineSpacing = roundToInt(format.lineHeight());
    const Qt::Alignment align = format.alignment();
    if (align & Qt::AlignHCenter)
        style.alignment = Alignment::Center;
    else if (align & Qt::AlignJustify)
        style.alignment = Alignment::Justify;
    else if (align & Qt::AlignRight)
        style.alignment = Alignment::Right;
    return style;
}

// ---- Checking a content tree ----

namespace {

// The blocks and table methods call each other, one level deeper for each nested table. The first
// fault ends the walk and puts its reason in error, which may be null.
struct Checker {
    const RichContent& content;
    std::string* error;

    bool fail(const std::string& why)
    {
        if (error)
            *error = why;
        return false;
    }

    bool blocks(const std::vector<Block>& list, int depth)
    {
        // The top level is depth 0 and a table's cells are one deeper, so kMaxNesting tables
        // inside one another pass and one more fails. This bounds the recursion here and, for
        // content that passed, in the builder.
        if (depth > kMaxNesting)
            return fail("tables nested too deeply");
        for (const Block& block : list) {
            // A table block needs a valid number too, because the builder looks up the paragraph
            // format before it tests for a table.
            if (block.para < 0 || block.para >= static_cast<int>(content.paraStyles.size()))
                return fail("paragraph style number out of range");
            if (block.table && !table(*block.table, depth + 1))
                return false;
            for (const Run& run : block.runs) {
                if (run.isPicture) {
                    if (run.picture.bytes.size() > static_cast<qsizetype>(kMaxPictureBytes))
                        return fail("picture too large");
                    // Zero is allowed and means the picture's own size. A picture run's text style
                    // is not examined, since the builder does not use it.
                    if (run.picture.width < 0 || run.picture.height < 0 || run.picture.width > kMaxPictureSide
                        || run.picture.height > kMaxPictureSide)
                        return fail("picture size out of range");
                } else if (run.style < 0 || run.style >= static_cast<int>(content.textStyles.size())) {
                    return fail("text style number out of range");
                }
            }
        }
        return true;
    }

    bool table(const Table& t, int depth)
    {
        // Checked before anything multiplies rows by columns: the limits keep that product from
        // overflowing and a count of zero from reaching the grid.
        if (std::string why = tableSizeError(t.rows, t.columns); !why.empty())
            return fail(std::move(why));
        if (t.cells.size() != static_cast<std::size_t>(t.rows * t.columns))
            return fail("table cell count does not match its size");
        const TableLook& look = t.look;
        for (int v : {look.cellPadding, look.borderWidth, look.cellBorderWidth, look.firstColumnWidth})
            if (v < 0 || v > 10000)
                return fail("table border or padding out of range");
        // Every grid position belongs to exactly one cell: its own or the
        // merged cell that covers it.
        std::vector<char> owned(t.cells.size(), 0);
        for (int r = 0; r < t.rows; ++r) {
            for (int c = 0; c < t.columns; ++c) {
                const Cell& cell = t.cells[static_cast<std::size_t>(r * t.columns + c)];
                if (cell.rowSpan == 0 && cell.columnSpan == 0)
                    continue;
                // Comparing with what is left of the table avoids a sum that could overflow: in
                // row 2 of 3 rows, counted from 0, only a row span of 1 passes. One zero span
                // beside a nonzero one is refused here as well; both have to be zero to mark a
                // covered cell.
                if (cell.rowSpan < 1 || cell.columnSpan < 1 || cell.rowSpan > t.rows - r
                    || cell.columnSpan > t.columns - c)
                    return fail("merged cell out of the table");
                for (int rr = r; rr < r + cell.rowSpan; ++rr)
                    for (int cc = c; cc < c + cell.columnSpan; ++cc) {
                        // In a table of one row and two columns, a first cell spanning both and a
                        // second of 0 by 0 passes. With a second of 1 by 1 the mark is already set
                        // and the cells overlap.
                        char& mark = owned[static_cast<std::size_t>(rr * t.columns + cc)];
                        if (mark)
                            return fail("merged cells overlap");
                        mark = 1;
                    }
            }
        }
        // A separate pass, because a position counts as uncovered only after the whole grid has
        // claimed its places. A 1 by 1 cell followed by a covered one is found here, as nothing
        // owns the second position.
        for (std::size_t i = 0; i < t.cells.size(); ++i) {
            const Cell& cell = t.cells[i];
            const bool covered = cell.rowSpan == 0 && cell.columnSpan == 0;
            if (!owned[i] || (covered && !cell.blocks.empty()))
                return fail("merged cells do not cover the table");
            if (!blocks(cell.blocks, depth))
                return false;
        }
        return true;
    }
};

} // namespace

bool validateContent(const RichContent& content, std::string* error)
{
    Checker check{content, error};
    if (content.textStyles.size() > static_cast<std::size_t>(kMaxStyles)
        || content.paraStyles.size() > static_cast<std::size_t>(kMaxStyles))
        return check.fail("too many styles");
    for (const TextStyle& s : content.textStyles)
        if (s.size < 1 || s.size > 2000 || s.charSpacing < -1000 || s.charSpacing > 1000)
            return check.fail("text style out of range");
    for (const ParaStyle& p : content.paraStyles) {
        const int align = static_cast<int>(p.alignment);
        if (p.lineSpacing < 1 || p.lineSpacing > 10000 || align < 0 || align > 3)
            return check.fail("paragraph style out of range");
    }
    const Layout& l = content.layout;
    for (int v : {content.topMargin, l.leftMargin, l.rightMargin, l.bottomMargin})
        if (v < -10000 || v > 100000)
            return check.fail("margin out of range");
    // -1 is the mark for no width set: contentOf writes it and setContent then leaves the width
    // alone.
    if (l.textWidth < -1 || l.textWidth > 1000000)
        return check.fail("text width out of range");
    return check.blocks(content.blocks, 0);
}

// ---- Limits ----

namespace {
// Both the document message and the table messages begin with this text, and isTooLargeError knows
// them by it, so the error string alone tells a passed limit from other faults.
constexpr char kTooLargePrefix[] = "the document holds more than ";
}

std::string tooLargeError(const ContentLimits& limits)
{
    return kTooLargePrefix + std::to_string(limits.maxElements) + " characters, pictures and paragraphs, or more than " +
           std::to_string(limits.maxParagraphs) + " paragraphs";
}

bool isTooLargeError(const std::string& error)
{
    return error.rfind(kTooLargePrefix, 0) == 0;
}

namespace {

// The limits of a table, each with what it counts in the reasons.
struct TableLimit {
    std::int64_t most;
    const char* counted;    // after "more than <most> " in the reason
    const char* wordsUtf8;  // the operator's words: "<words><most><unit>"
    const char* unitUtf8;
};
constexpr TableLimit kTableRows{kMaxTableRows, "rows in one table", "表格超过了", "行"};
constexpr TableLimit kTableRowCells{kMaxTableColumns, "cells in one table row", "表格的一行超过了", "个单元格"};
constexpr TableLimit kTableCells{kMaxTableCells, "cells in one table", "表格超过了", "个单元格"};

std::string tableLimitError(const TableLimit& limit, std::int64_t found)
{
    return kTooLargePrefix + std::to_string(limit.most) + " " + limit.counted + " (" + std::to_string(found) + ")";
}

} // namespace

// An empty result means the size is accepted. A size below 1 gets a message without the common
// prefix, so isTooLargeError does not take it for a large table. The two single limits are tested
// before the product, which then stays inside 64 bits.
std::string tableSizeError(std::int64_t rows, std::int64_t columns)
{
    if (rows < 1 || columns < 1)
        return "table size out of range";
    if (rows > kMaxTableRows)
        return tableLimitError(kTableRows, rows);
    if (columns > kMaxTableColumns)
        return tableLimitError(kTableRowCells, columns);
    if (rows * columns > kMaxTableCells)
        return tableLimitError(kTableCells, rows * columns);
    return {};
}

std::string tableLimitWords(const std::string& error)
{
    for (const TableLimit& limit : {kTableRows, kTableRowCells, kTableCells}) {
        // The head runs up to the opening bracket so that "cells in one table (" cannot match a
        // message about "cells in one table row (". The number found comes after it and is left
        // out of the comparison.
        const std::string head = kTooLargePrefix + std::to_string(limit.most) + " " + limit.counted + " (";
        if (error.rfind(head, 0) == 0)
            return qm::gbk::fromUtf8(limit.wordsUtf8 + std::to_string(limit.most) + limit.unitUtf8);
    }
    return {};
}

namespace {

// What a content tree costs a reader, counted as ContentBudget counts.
struct ReadingCost {
    std::int64_t cellElements = 1;
    std::int64_t elements = 0;
    std::int64_t paragraphs = 0;

    // A paragraph with "abc" and a picture costs 1 + 3 + 1 = 5 elements and 1 paragraph. A table
    // of two cells, each with an empty paragraph, costs 5 of both at a cell weight of 1: 1 for the
    // table and 2 for each cell.
    void add(const std::vector<Block>& blocks)
    {
        for (const Block& block : blocks) {
            ++elements;
            ++paragraphs;
            if (block.table)
                for (const Cell& cell : block.table->cells) {
                    elements += cellElements;
                    ++paragraphs;
                    add(cell.blocks);
                }
            // Text is counted in UTF-16 units. An empty run still costs 1, so many empty runs add
            // up too.
            for (const Run& run : block.runs)
                elements += run.isPicture ? 1 : std::max<std::int64_t>(run.text.size(), 1);
        }
    }
};

} // namespace

std::int64_t elementCount(const RichContent& content)
{
    ReadingCost cost;
    cost.add(content.blocks);
    return cost.elements;
}

bool withinLimits(const RichContent& content, const ContentLimits& limits)
{
    // The braces fill the first field, so cellElements has to stay first in ReadingCost.
    // elementCount keeps the default weight of 1, so for a document with tables the two can count
    // differently.
    ReadingCost cost{limits.cellElements};
    cost.add(content.blocks);
    return cost.elements <= limits.maxElements && cost.paragraphs <= limits.maxParagraphs;
}

// ---- The item snapshot ----

namespace {

struct ItemMaker {
    explicit ItemMaker(const RichContent& c)
        : content(c), textMap(c.textStyles.size(), -1), paraMap(c.paraStyles.size(), -1)
    {
    }

    const RichContent& content;
    RichItems out;
    StyleIndex<TextStyle> textIndex{out.textStyles};
    StyleIndex<ParaStyle> paraIndex{out.paraStyles};
    std::vector<int> textMap, paraMap;   // content number -> snapshot number

    int text(int n)
    {
        if (n < 0 || n >= static_cast<int>(content.textStyles.size()))
            return kNoStyle;
        // -1 means not numbered yet. A style gets its snapshot number when an item first uses it,
        // and later uses take it from the map.
        int& m = textMap[static_cast<std::size_t>(n)];
        if (m < 0)
            m = textIndex.number(content.textStyles[static_cast<std::size_t>(n)]);
        return m;
    }
    int para(int n)
    {
        if (n < 0 || n >= static_cast<int>(content.paraStyles.size()))
            return kNoStyle;
        int& m = paraMap[static_cast<std::size_t>(n)];
        if (m < 0)
            m = paraIndex.number(content.paraStyles[static_cast<std::size_t>(n)]);
        return m;
    }
    void add(ItemKind kind, std::string textBytes, int style, int paraNo, bool newParagraph)
    {
        out.items.push_back(Item{kind, std::move(textBytes), style, paraNo, newParagraph});
    }
};

} // namespace

namespace {

// A paragraph's text as items; a line break inside it starts the text after
// it on a line of its own, which the snapshot marks as a new start. With
// pictures, a picture item for each.
void paragraphItems(ItemMaker& maker, const Block& block, bool withPictures)
{
    const int para = maker.para(block.para);
    // While this is set, the next item opens the paragraph. A left-out picture does not clear it,
    // so text after it still starts the paragraph.
    bool first = true;
    for (const Run& run : block.runs) {
        if (run.isPicture) {
            if (withPictures) {
                maker.add(ItemKind::Picture, {}, kNoStyle, para, first);
                first = false;
            }
            continue;
        }
        // "ab", a break and "cd" in one run give two items, both marked as starts. Empty pieces
        // give no item, so two breaks in a row add nothing between them.
        const QStringList lines = run.text.split(kLineBreak);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].isEmpty())
                maker.add(ItemKind::Text, gbk::fromQString(lines[i]), maker.text(run.style), para, first || i > 0);
            if (!lines[i].isEmpty() || i > 0)
                first = false;
        }
    }
}

// The text of a table's cells, cell after cell in reading order, each
// paragraph a paragraph of its own (tables in cells as well). The cells
// draw text only: pictures and empty paragraphs, which would end the
// renderers' walk through the items, are left out.
void tableTextItems(ItemMaker& maker, const Table& table)
{
    for (const Cell& cell : table.cells)
        for (const Block& block : cell.blocks) {
            if (block.table)
                tableTextItems(maker, *block.table);
            else
                paragraphItems(maker, block, false);
        }
}

} // namespace

RichItems itemsOf(const RichContent& content)
{
    ItemMaker maker(content);
    for (const Block& block : content.blocks) {
        if (block.table) {
            // A table shows its text; a table without any is an item of
            // its own, as an empty paragraph is.
            const std::size_t before = maker.out.items.size();
            tableTextItems(maker, *block.table);
            if (maker.out.items.size() == before)
                maker.add(ItemKind::Table, {}, kNoStyle, kNoStyle, true);
            continue;
        }
        if (block.runs.empty())
            maker.add(ItemKind::EmptyParagraph, {}, kNoStyle, maker.para(block.para), true);
        else
            paragraphItems(maker, block, true);
    }
    return std::move(maker.out);
}

// ---- The document ----

RichDocument::RichDocument() : doc_(std::make_unique<QTextDocument>())
{
    clear();
}

RichDocument::~RichDocument() = default;

// Brings the document to the state setContent builds on. The frame format is fetched as a copy and
// takes effect when set back, and the modified flag is cleared last because the changes before it
// can set it.
void RichDocument::clear()
{
    doc_->clear();
    doc_->setDocumentMargin(0);
    const TextStyle normal = normalTextStyle();
    QFont font(gbk::toQString(normal.fontName));
    font.setPointSize(normal.size);
    doc_->setDefaultFont(font);
    QTextFrameFormat root = doc_->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setTopMargin(0);
    root.clearBackground();
    doc_->rootFrame()->setFrameFormat(root);
    doc_->setModified(false);
}

bool RichDocument::isEmpty() const { return doc_->isEmpty(); }

QTextCursor RichDocument::endCursor() const
{
    QTextCursor cursor(doc_.get());
    cursor.movePosition(QTextCursor::End);
    return cursor;
}

// The first piece continues the last block, which takes on para; each line feed then opens a
// block. "x\ny" puts x at the end of the present text and y in a new paragraph, a trailing line
// feed leaves an empty paragraph, and empty text changes only the last block's format.
void RichDocument::appendText(const QString& text, const TextStyle& style, const ParaStyle& para)
{
    QTextCursor cursor = endCursor();
    const QTextCharFormat chars = charFormatOf(style);
    const QTextBlockFormat block = blockFormatOf(para);
    cursor.setBlockFormat(block);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(block, chars);
        if (!paragraphs[i].isEmpty())
            cursor.insertText(paragraphs[i], chars);
    }
}

QSize pictureSize(const Picture& picture)
{
    QByteArray bytes = picture.bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.format == PictureFormat::Jpeg ? "JPEG" : "PNG");
    // For PNG and JPEG the size comes from the header without decoding the pixels, so a huge
    // picture can be measured cheaply. Unreadable bytes give an invalid size.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    return size.isValid() ? size : QSize();
}

bool pictureFits(const Picture& picture, DroppedPicture* dropped)
{
    const QSize size = pictureSize(picture);
    DroppedPicture why{std::max(size.width(), 0), std::max(size.height(), 0), false};
    if (!size.isValid() || size.isEmpty()) {
        if (dropped)
            *dropped = why;
        return false;
    }
    // Qt decodes to at most 4 bytes a pixel and refuses an image above its
    // allocation limit (in megabytes; 0 for none); larger than the largest
    // side we draw is refused as well.
    const std::int64_t limit = std::int64_t{QImageReader::allocationLimit()} << 20;
    // 10000 by 10000 pixels need 400,000,000 bytes; a limit of 256 megabytes is 268,435,456, so
    // that picture is refused. The product is taken in 64 bits, as 30000 by 30000 at 4 bytes a
    // pixel already exceeds an int.
    const std::int64_t need = std::int64_t{size.width()} * size.height() * 4;
    why.tooLarge = (limit > 0 && need > limit) || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide;
    if (why.tooLarge) {
        if (dropped)
            *dropped = why;
        return false;
    }
    return true;
}

// The cursor must belong to this document, as the name in the image format is looked up in this
// document's resources. A result of false leaves the document unchanged.
bool RichDocument::insertPictureBytes(QTextCursor& at, const Picture& picture)
{
    if (!pictureFits(picture))
        return false;
    // The decoded image is not used further; it shows that the picture itself decodes and not just
    // its header.
    const QImage image =
        QImage::fromData(picture.bytes, picture.format == PictureFormat::Jpeg ? "JPEG" : "PNG");
    if (image.isNull())
        return false;
    // The picture is held as its encoded bytes: Qt decodes them to paint,
    // and a save finds them unchanged.
    const QString name = QStringLiteral("qm-picture:%1").arg(++nextPicture_);
    doc_->addResource(QTextDocument::ImageResource, QUrl(name), picture.bytes);
    QTextImageFormat format;
    format.setName(name);
    // Zero leaves the size unset: Qt then draws the picture at its own size, and reading the
    // document gives zero back.
    if (picture.width > 0)
        format.setWidth(picture.width);
    if (picture.height > 0)
        format.setHeight(picture.height);
    at.insertImage(format);
    return true;
}

void RichDocument::insertPicture(QTextCursor& at, const QImage& image)
{
    if (image.isNull())
        return;
    insertPictureBytes(at, Picture{PictureFormat::Png, pngBytes(image), 0, 0});
}

void RichDocument::insertTable(QTextCursor& at, int rows, int columns, const TableLook& look)
{
    rows = std::clamp(rows, 1, kMaxTableRows);
    columns = std::clamp(columns, 1, kMaxTableColumns);
    QTextTable* table = at.insertTable(rows, columns, tableFormatOf(look, columns));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            setCellLook(table->cellAt(r, c), look);
}

int RichDocument::topMargin() const { return roundToInt(doc_->rootFrame()->frameFormat().topMargin()); }

void RichDocument::setTopMargin(int pixels)
{
    // The format is read, changed and set back whole, so the other margins and the background stay
    // as they are.
    QTextFrameFormat root = doc_->rootFrame()->frameFormat();
    root.setTopMargin(pixels);
    doc_->rootFrame()->setFrameFormat(root);
}

std::optional<TColor> RichDocument::background() const
{
    const QTextFrameFormat root = doc_->rootFrame()->frameFormat();
    if (!root.hasProperty(QTextFormat::BackgroundBrush) || root.background().style() == Qt::NoBrush)
        return std::nullopt;
    return fromQColor(root.background().color());
}

void RichDocument::setBackground(std::optional<TColor> color)
{
    QTextFrameFormat root = doc_->rootFrame()->frameFormat();
    if (color)
        root.setBackground(QBrush(toQColor(*color)));
    else
        root.clearBackground();
    doc_->rootFrame()->setFrameFormat(root);
}

bool RichDocument::isModified() const { return doc_->isModified(); }
void RichDocument::setModified(bool modified) { doc_->setModified(modified); }

void RichDocument::formatToWidth(int pixels)
{
    doc_->setTextWidth(pixels);
}

int RichDocument::documentHeight() const { return static_cast<int>(std::ceil(doc_->size().height())); }
int RichDocument::documentWidth() const { return static_cast<int>(std::ceil(doc_->size().width())); }

RichItems RichDocument::items() const { return itemsOf(content()); }

// ---- Document -> content ----

namespace {

// Builds one content tree from a document: element sorts what it meets into paragraphs, tables and
// plain frames, and table calls element for the contents of each cell, so nested tables come out
// nested. The blocks have to go into the tree given as out, since their style numbers refer to its
// lists.
struct ContentReader {
    ContentReader(const QTextDocument* d, RichContent& o) : doc(d), out(o) {}

    const QTextDocument* doc;
    RichContent& out;
    // Tables read as an empty table of one cell, standing in for them.
    const std::vector<const QTextFrame*>* standIns = nullptr;
    std::vector<const Table*> standInTables;
    StyleIndex<TextStyle> textIndex{out.textStyles};
    StyleIndex<ParaStyle> paraIndex{out.paraStyles};

    std::optional<Picture> picture(const QTextImageFormat& format) const
    {
        Picture picture;
        const QVariant resource = doc->resource(QTextDocument::ImageResource, QUrl(format.name()));
        const QByteArray bytes = resource.userType() == QMetaType::QByteArray ? resource.toByteArray() : QByteArray();
        // Bytes already in PNG or JPEG are kept as they are, so opening and saving does not
        // recompress a JPEG. The PNG cases leave format at its default.
        if (bytes.startsWith("\x89PNG")) {
            picture.bytes = bytes;
        } else if (bytes.startsWith("\xFF\xD8")) {
            picture.format = PictureFormat::Jpeg;
            picture.bytes = bytes;
        } else {
            // A picture put in as an image (pasted, dropped, inserted by an
            // editor) or in another encoding: saved as PNG.
            QImage image;
            if (resource.userType() == QMetaType::QImage)
                image = resource.value<QImage>();
            else if (!bytes.isEmpty())
                image = QImage::fromData(bytes);
            if (image.isNull())
                return std::nullopt;
            picture.bytes = pngBytes(image);
        }
        picture.width = format.hasProperty(QTextFormat::ImageWidth) ? roundToInt(format.width()) : 0;
        picture.height = format.hasProperty(QTextFormat::ImageHeight) ? roundToInt(format.height()) : 0;
        return picture;
    }

    void appendText(Block& block, const QString& text, const QTextCharFormat& format)
    {
        if (text.isEmpty())
            return;
        // Qt ends a fragment wherever the formats differ, but a TextStyle keeps only some
        // properties. Comparing the numbers joins neighbours that differ in nothing kept, such as
        // only in a background colour, into one run.
        const int style = textIndex.number(textStyleOf(format));
        if (!block.runs.empty() && !block.runs.back().isPicture && block.runs.back().style == style) {
            block.runs.back().text += text;
        } else {
            Run run;
            run.text = text;
            run.style = style;
            block.runs.push_back(std::move(run));
        }
    }

    Block paragraph(const QTextBlock& block)
    {
        Block out_;
        out_.para = paraIndex.number(paraStyleOf(block.blockFormat()));
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                appendText(out_, fragment.text(), format);
                continue;
            }
            // Only an object character is the picture: text put in after
            // it (pasted text takes the caret's format, the picture's) is
            // text of the same fragment.
            const auto pic = picture(format.toImageFormat());
            const QString text = fragment.text();
            qsizetype start = 0;
            // The loop runs one step past the text to deliver its tail. For an object character
            // followed by "ab", step 0 adds the picture, start becomes 1, and step 3 adds "ab".
            // Two object characters in one fragment give two pictures.
            for (qsizetype i = 0; i <= text.size(); ++i) {
                if (i < text.size() && text[i] != QChar::ObjectReplacementCharacter)
                    continue;
                appendText(out_, text.mid(start, i - start), format);
                start = i + 1;
                if (i < text.size() && pic) {
                    Run run;
                    run.isPicture = true;
                    run.picture = *pic;
                    out_.runs.push_back(std::move(run));
                }
            }
        }
        return out_;
    }

    Block table(QTextTable* t)
    {
        auto table = std::make_shared<Table>();
        table->rows = t->rows();
        table->columns = t->columns();
        table->look = lookOf(t);
        table->cells.resize(static_cast<std::size_t>(table->rows * table->columns));
        for (int r = 0; r < table->rows; ++r) {
            for (int c = 0; c < table->columns; ++c) {
                const QTextTableCell cell = t->cellAt(r, c);
                Cell& into = table->cells[static_cast<std::size_t>(r * table->columns + c)];
                // For a position inside a merged cell, cellAt returns the merged cell, whose row
                // and column are those of its top left corner. If (0, 0) spans two columns, (0, 1)
                // reports column 0, so it is stored as 0 by 0, the form Checker expects.
                if (cell.row() != r || cell.column() != c) {
                    into.rowSpan = into.columnSpan = 0;
                    continue;
                }
                into.rowSpan = cell.rowSpan();
                into.columnSpan = cell.columnSpan();
                for (auto it = cell.begin(); !it.atEnd(); ++it)
                    element(it, into.blocks);
                dropStructuralParagraphs(into.blocks);
            }
        }
        Block block;
        // A table has no paragraph style of its own, but validateContent and the builder need a
        // number that exists.
        block.para = paraIndex.number(ParaStyle{});
        block.table = std::move(table);
        return block;
    }

    void element(const QTextFrame::iterator& it, std::vector<Block>& into)
    {
        if (QTextFrame* frame = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(frame)) {
                if (standIns && std::find(standIns->begin(), standIns->end(), frame) != standIns->end()) {
                    auto one = std::make_shared<Table>();
                    one->rows = one->columns = 1;
                    one->cells.resize(1);
                    standInTables.push_back(one.get());
                    Block block;
                    block.para = paraIndex.number(ParaStyle{});
                    block.table = std::move(one);
                    into.push_back(std::move(block));
                } else {
                    into.push_back(table(t));
                }
            } else {
                // A frame that is no table is dissolved: its contents join the surrounding list
                // and its own format is not kept.
                for (auto inner = frame->begin(); !inner.atEnd(); ++inner)
                    element(inner, into);
            }
        } else if (it.currentBlock().isValid()) {
            into.push_back(paragraph(it.currentBlock()));
        }
    }
};

} // namespace

RichContent contentOf(const QTextDocument& doc)
{
    RichContent content;
    ContentReader reader(&doc, content);
    QTextFrame* root = doc.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it)
        reader.element(it, content.blocks);
    dropStructuralParagraphs(content.blocks);
    const qreal width = doc.textWidth();
    content.layout.textWidth = width < 0 ? -1 : roundToInt(width);
    const QTextFrameFormat format = root->frameFormat();
    content.layout.leftMargin = roundToInt(format.leftMargin());
    content.layout.rightMargin = roundToInt(format.rightMargin());
    content.layout.bottomMargin = roundToInt(format.bottomMargin());
    content.topMargin = roundToInt(format.topMargin());
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        content.background = fromQColor(format.background().color());
    return content;
}

RichItems itemsOf(const QTextDocument& doc) { return itemsOf(contentOf(doc)); }

RichContent RichDocument::content() const { return contentOf(*doc_); }

// ---- Content -> document ----

namespace {

// Writes a content tree into doc. The blocks and table methods call each other for cells, and each
// cell is filled through a cursor of its own. content has to be declared before charFormats, whose
// size comes from it.
struct DocumentBuilder {
    RichDocument& doc;
    const RichContent& content;
    std::vector<DroppedPicture> dropped;
    // Qt's formats of the content's text styles, made once each.
    std::vector<std::optional<QTextCharFormat>> charFormats =
        std::vector<std::optional<QTextCharFormat>>(content.textStyles.size());

    const QTextCharFormat& charFormat(int style)
    {
        auto& format = charFormats[static_cast<std::size_t>(style)];
        if (!format)
            format = charFormatOf(content.textStyles[static_cast<std::size_t>(style)]);
        return *format;
    }

    void picture(QTextCursor& cursor, const Picture& picture)
    {
        DroppedPicture why;
        // pictureFits fills why when it refuses; if the bytes then fail to decode, why keeps its
        // starting values. Either way the build goes on without the picture.
        if (!pictureFits(picture, &why) || !doc.insertPictureBytes(cursor, picture))
            dropped.push_back(why);
    }

    // Text from a file holds no paragraph breaks of Qt's own: a break in
    // it would split a paragraph the file does not split.
    static QString lineText(const QString& text)
    {
        QString out = text;
        for (QChar& ch : out)
            if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::ParagraphSeparator)
                ch = kLineBreak;
        return out;
    }

    // Writes blocks starting in the (empty) block the cursor is in.
    void blocks(QTextCursor& cursor, const std::vector<Block>& list)
    {
        // fresh: the cursor's block is the empty one Qt made (start of a
        // frame, after a table) and holds nothing of the content yet.
        bool fresh = true;
        bool hasContent = false;    // the current block holds text or pictures
        // For an empty paragraph before a table, the extra block becomes the one Qt wants before
        // the table; reading drops that one and keeps the paragraph. Text before a table needs no
        // extra block, as its own block serves.
        for (const Block& block : list) {
            const QTextBlockFormat format = blockFormatOf(content.paraStyles[static_cast<std::size_t>(block.para)]);
            if (block.table) {
                // A table follows the block the cursor is in; an empty
                // paragraph of the content gets a block of its own first.
                if (!fresh && !hasContent)
                    cursor.insertBlock();
                table(cursor, *block.table);
                fresh = true;
                hasContent = false;
                continue;
            }
            // Inserting a block while fresh would leave Qt's empty one in front, as a paragraph
            // the content does not have.
            if (fresh)
                cursor.setBlockFormat(format);
            else
                cursor.insertBlock(format);
            fresh = false;
            hasContent = !block.runs.empty();
            for (const Run& run : block.runs) {
                if (run.isPicture)
                    picture(cursor, run.picture);
                else
                    cursor.insertText(lineText(run.text), charFormat(run.style));
            }
        }
    }

    void table(QTextCursor& cursor, const Table& t)
    {
        QTextTable* table = cursor.insertTable(t.rows, t.columns, tableFormatOf(t.look, t.columns));
        // Merging is finished before any cell is filled, so it works on empty cells and has no
        // text to move.
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.columns; ++c) {
                const Cell& cell = t.cells[static_cast<std::size_t>(r * t.columns + c)];
                if (cell.rowSpan > 1 || cell.columnSpan > 1)
                    table->mergeCells(r, c, cell.rowSpan, cell.columnSpan);
            }
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.columns; ++c) {
                const Cell& cell = t.cells[static_cast<std::size_t>(r * t.columns + c)];
                // For a covered position cellAt would return the covering cell, which is filled at
                // its own position.
                if (cell.rowSpan == 0)
                    continue;
                QTextTableCell qcell = table->cellAt(r, c);
                setCellLook(qcell, t.look);
                QTextCursor inCell = qcell.firstCursorPosition();
                blocks(inCell, cell.blocks);
            }
        // One block on from the end of the last cell is the paragraph Qt keeps after the table.
        // The caller counts on the cursor being there when it sets fresh.
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
    }
};

} // namespace

// The old content is gone from the first line on, so content has to be validated before the call.
// A picture that cannot be shown does not stop the build; it is left out and returned in the list.
std::vector<DroppedPicture> RichDocument::setContent(const RichContent& content)
{
    clear();
    // The build is not recorded, so a later undo cannot take the loaded document apart.
    doc_->setUndoRedoEnabled(false);
    QTextCursor cursor(doc_.get());
    DocumentBuilder builder{*this, content, {}};
    // One edit block for the whole build: outside one, every insert lays
    // its paragraph out again to place the cursor, which makes a long
    // paragraph cost the square of its length.
    cursor.beginEditBlock();
    builder.blocks(cursor, content.blocks);
    cursor.endEditBlock();
    if (content.layout.textWidth >= 0)
        doc_->setTextWidth(content.layout.textWidth);
    QTextFrameFormat root = doc_->rootFrame()->frameFormat();
    root.setLeftMargin(content.layout.leftMargin);
    root.setRightMargin(content.layout.rightMargin);
    root.setBottomMargin(content.layout.bottomMargin);
    doc_->rootFrame()->setFrameFormat(root);
    setTopMargin(content.topMargin);
    setBackground(content.background);
    doc_->setUndoRedoEnabled(true);
    doc_->setModified(false);
    return std::move(builder.dropped);
}

QImage paintDocument(const QTextDocument& doc, int formatWidth, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    return DocumentPainting(doc, formatWidth).paint(width, height);
}

struct DocumentPainting::OwnTable {
    QTextTable* standIn = nullptr;             // in the painted copy
    std::unique_ptr<TableLayout> layout;
};

// Chooses the large tables and lays them out, then makes the copy to paint: a plain clone if there
// are none, otherwise a document rebuilt from the content with a one-cell table in the place of
// each. Both kinds of copy then get the same treatment for antialiasing, margins and width. The
// font substitutions come first, so that they are in force for all layouts made here.
DocumentPainting::DocumentPainting(const QTextDocument& doc, int formatWidth, int ownLayoutCells, WideTables wide)
{
    registerLedFontSubstitutions();
    // A width of zero or less becomes 1, as Qt takes a negative one to mean no wrapping.
    const int width = std::max(formatWidth, 1);
    // Large tables are laid out here rather than by Qt (see TableLayout);
    // the copy Qt lays out holds an empty table of their size in their
    // place, so that everything around them lies where it lay.
    std::vector<const QTextFrame*> own;
    std::vector<std::unique_ptr<TableLayout>> layouts;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        // With ownLayoutCells at 1000, a table of 50 by 20 is laid out here and one of 49 by 20
        // (980 cells) is left to Qt.
        if (!table || std::int64_t{table->rows()} * table->columns() < ownLayoutCells)
            continue;
        // A table for which no layout is made stays with Qt. The lists own and layouts grow
        // together, so one index serves both, and the pairing further down needs the walk through
        // the document to meet the tables in this same order.
        if (auto layout = TableLayout::make(*table, doc, width)) {
            if (wide == WideTables::Flowed)
                layout->flowWithin(width);
            own.push_back(frame);
            layouts.push_back(std::move(layout));
        }
    }
    if (own.empty()) {
        // A clone is a copy of everything, but for a large table it costs
        // seconds of its own.
        copy_.reset(doc.clone());
    } else {
        RichContent content;
        ContentReader reader(&doc, content);
        reader.standIns = &own;
        for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
            reader.element(it, content.blocks);
        dropStructuralParagraphs(content.blocks);
        built_ = std::make_unique<RichDocument>();
        built_->setContent(content);
        // Set after setContent, whose clear puts in the normal font.
        built_->textDocument()->setDefaultFont(doc.defaultFont());
        built_->textDocument()->setDefaultTextOption(doc.defaultTextOption());
        // The stand-ins, in the order of the copy's tables.
        std::vector<QTextTable*> tables;
        for (QTextFrame* frame : built_->textDocument()->rootFrame()->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame))
                tables.push_back(table);
        std::size_t ordinal = 0;
        std::size_t next = 0;
        for (const Block& block : content.blocks) {
            if (!block.table)
                continue;
            if (next < reader.standInTables.size() && block.table.get() == reader.standInTables[next]
                && ordinal < tables.size()) {
                OwnTable own_;
                own_.standIn = tables[ordinal];
                own_.layout = std::move(layouts[next]);
                QTextTableFormat format;
                format.setBorder(0);
                format.setCellPadding(0);
                format.setCellSpacing(0);
                format.setMargin(0);
                format.setWidth(QTextLength(QTextLength::FixedLength, own_.layout->size().width()));
                format.setHeight(QTextLength(QTextLength::FixedLength, own_.layout->size().height()));
                own_.standIn->setFormat(format);
                // The builder gave this cell borders through setCellLook; an empty format takes
                // them off again.
                own_.standIn->cellAt(0, 0).setFormat(QTextTableCellFormat());
                tables_.push_back(std::move(own_));
                ++next;
            }
            ++ordinal;
        }
        // What a clone leaves out of the root frame's format is left out here too.
        built_->textDocument()->rootFrame()->setFrameFormat(QTextFrameFormat());
    }
    QTextDocument* copy = painted();
    // LED content has no antialiasing. Set before the copy has a layout:
    // changed afterwards, every character would be laid out again (for a
    // large table, seconds).
    QTextCursor all(copy);
    all.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setFontStyleStrategy(QFont::NoAntialias);
    all.mergeCharFormat(plain);
    copy->setDocumentMargin(0);
    // A clone does not keep the root frame's format: the top offset is
    // carried over, so the text lies under it as in the document.
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(0);
    root.setTopMargin(doc.rootFrame()->frameFormat().topMargin());
    copy->rootFrame()->setFrameFormat(root);
    copy->setTextWidth(width);
}

// The constructor sets one of the two and leaves the other null.
QTextDocument* DocumentPainting::painted() const { return copy_ ? copy_.get() : built_->textDocument(); }

// Defined here, where OwnTable is a complete type, because destroying the object destroys its list
// of them.
DocumentPainting::~DocumentPainting() = default;

int DocumentPainting::width() const { return static_cast<int>(std::ceil(painted()->size().width())); }
int DocumentPainting::height() const { return static_cast<int>(std::ceil(painted()->size().height())); }

QImage DocumentPainting::paint(int width, int height) const
{
    QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    if (picture.isNull())
        return picture;
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QAbstractTextDocumentLayout::PaintContext context;
    // Text that sets no colour is drawn in the palette's, here the normal style's red.
    context.palette.setColor(QPalette::Text, toQColor(normalTextStyle().color));
    context.clip = QRectF(0, 0, width, height);
    painted()->documentLayout()->draw(&painter, context);
    for (const OwnTable& table : tables_) {
        // As Qt places a frame: at whole pixels.
        const QRectF frame = painted()->documentLayout()->frameBoundingRect(table.standIn);
        table.layout->paint(&painter, QPointF(frame.topLeft().toPoint()), toQColor(normalTextStyle().color));
    }
    return picture;
}

void registerLedFontSubstitutions()
{
    // A static local is initialised once, even with several threads calling, so the substitutions
    // are entered on the first call and later calls do nothing.
    static const bool done = [] {
        for (const char* name : {"宋体", "楷体", "黑体"})
            QFont::insertSubstitution(QString::fromUtf8(name), ledFamily(gbk::fromUtf8(name)));
        return true;
    }();
    (void)done;
}

} // namespace qm::rich
