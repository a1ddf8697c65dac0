#include "platform/richtext/table_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

#include <QBrush>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include "platform/richtext/table_flow.h"

namespace qm::rich {

namespace {

// Qt's text layout counts in 1/64 pixel (its fixed-point type); the same
// arithmetic here gives the same pixels.
using Fx = std::int64_t;
constexpr Fx kFxMax = INT_MAX;
Fx fx(qreal r) { return static_cast<int>(r * qreal(64)); }
Fx fxInt(int i) { return Fx{i} * 64; }
Fx fxRound(Fx v) { return (v + 32) & -64; }
Fx fxCeil(Fx v) { return (v + 63) & -64; }
qreal real(Fx v) { return static_cast<qreal>(v) / 64.0; }

enum Edge { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Left and right alignment as they fall for the direction of the text,
// made absolute (as the document layout gives it to each paragraph).
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    if (!(alignment & Qt::AlignHorizontal_Mask))
        alignment |= Qt::AlignLeft;
    if (!(alignment & Qt::AlignAbsolute) && (alignment & (Qt::AlignLeft | Qt::AlignRight))) {
        if (direction == Qt::RightToLeft)
            alignment ^= (Qt::AlignLeft | Qt::AlignRight);
        alignment |= Qt::AlignAbsolute;
    }
    return alignment;
}

// The border every cell states for all four edges, as the cell look sets it.
bool uniformCellBorder(const QTextTableCellFormat& f, qreal width)
{
    const QTextFormat::Property styles[] = {QTextFormat::TableCellTopBorderStyle, QTextFormat::TableCellRightBorderStyle,
                                            QTextFormat::TableCellBottomBorderStyle,
                                            QTextFormat::TableCellLeftBorderStyle};
    const QTextFormat::Property widths[] = {QTextFormat::TableCellTopBorder, QTextFormat::TableCellRightBorder,
                                            QTextFormat::TableCellBottomBorder, QTextFormat::TableCellLeftBorder};
    for (int e = 0; e < 4; ++e) {
        if (!f.hasProperty(styles[e]) || !f.hasProperty(widths[e]))
            return false;
        if (f.property(widths[e]).toDouble() != width)
            return false;
    }
    return true;
}

} // namespace

// What an empty paragraph of one font measures: its line does not depend
// on the width, so it is laid out once per font.
struct TableLayout::EmptyLine {
    QFont font;
    qreal ascent = 0, descent = 0, leading = 0, height = 0;
};

// A paragraph with text as the document holds it. Equal paragraphs (the
// same text in the same formats) share one, measured once at each width.
struct TableLayout::Source {
    QString text;
    QFont font;
    QList<QTextLayout::FormatRange> ranges;
    QTextOption option;
    QTextBlockFormat format;
    // The widest unbreakable piece and the widest line, for the rows' wrap
    // mode, for breaking anywhere and with words whole: a table is measured
    // in the first two, flowWithin in the last and the first.
    struct Measured {
        int wrap = -1;
        Fx minWidth = 0;
        Fx maxWidth = kFxMax;
    };
    Measured measured[3];   // by wrap: the rows', breaking anywhere, words whole
    std::vector<std::pair<Fx, Fx>> heights;   // width -> height

    bool sameAs(const Source& other) const
    {
        return text == other.text && font == other.font && ranges == other.ranges
               && option.alignment() == other.option.alignment()
               && option.textDirection() == other.option.textDirection() && format == other.format;
    }
    std::unique_ptr<QTextLayout> layout(QTextOption::WrapMode wrap) const
    {
        auto tl = std::make_unique<QTextLayout>(text, font);
        tl->setFormats(ranges);
        QTextOption o = option;
        o.setWrapMode(wrap);
        tl->setTextOption(o);
        return tl;
    }
};

struct TableLayout::Paragraph {
    int source = -1;                  // -1: an empty paragraph
    const EmptyLine* empty = nullptr;
    QTextBlockFormat format;
    Fx y = 0;                         // top within the cell's text
};

struct TableLayout::Cell {
    std::vector<Paragraph> paragraphs;
    Fx contentHeight = 0;
    Fx verticalOffset = 0;
    QTextCharFormat::VerticalAlignment align = QTextCharFormat::AlignNormal;
};

TableLayout::~TableLayout() = default;

std::unique_ptr<TableLayout> TableLayout::make(QTextTable& table, const QTextDocument& doc, qreal availableWidth)
{
    std::unique_ptr<TableLayout> layout(new TableLayout);
    if (!layout->read(table, doc))
        return nullptr;
    layout->lay(availableWidth);
    return layout;
}

const TableLayout::EmptyLine* TableLayout::emptyLine(const QFont& font)
{
    for (const auto& line : emptyLines_)
        if (line->font == font)
            return line.get();
    auto line = std::make_unique<EmptyLine>();
    line->font = font;
    QTextLayout probe(QString(), font);
    probe.beginLayout();
    QTextLine l = probe.createLine();
    l.setLeadingIncluded(true);
    l.setLineWidth(1e6);
    line->ascent = l.ascent();
    line->descent = l.descent();
    line->leading = l.leading();
    line->height = l.height();
    probe.endLayout();
    emptyLines_.push_back(std::move(line));
    return emptyLines_.back().get();
}

bool TableLayout::bordersCovered(qreal tableBorder, qreal cellBorder)
{
    // A table border wider than the cells' would push the first row's text
    // down by what is left of it where the table starts a page.
    return fxRound(fx(tableBorder)) <= fxRound(fx(cellBorder / 2)) + fx(cellBorder / 2);
}

// Reads the table's cells, and whether the table is one this layout
// covers.
bool TableLayout::read(QTextTable& table, const QTextDocument& doc)
{
    const QTextTableFormat format = table.format();
    format_ = format;
    if (!format.borderCollapse() || format.headerRowCount() > 0 || format.padding() != 0
        || format.leftMargin() != 0 || format.rightMargin() != 0 || format.topMargin() != 0 || format.bottomMargin() != 0
        || format.position() != QTextFrameFormat::InFlow || format.height().type() != QTextLength::VariableLength
        || format.width().type() == QTextLength::FixedLength)
        return false;
    for (const QTextLength& length : format.columnWidthConstraints())
        if (length.type() == QTextLength::PercentageLength)
            return false;
    if (!table.childFrames().isEmpty())
        return false;
    rows_ = table.rows();
    columns_ = table.columns();
    if (rows_ < 1 || columns_ < 1)
        return false;
    constraints_ = format.columnWidthConstraints();
    constraints_.resize(columns_);
    option_ = doc.defaultTextOption();

    const QTextTableCellFormat first = table.cellAt(0, 0).format().toTableCellFormat();
    cellBorder_ = first.topBorder();
    brush_ = first.topBorderBrush();
    const QTextFrameFormat::BorderStyle style = first.topBorderStyle();
    if (style != QTextFrameFormat::BorderStyle_Solid && cellBorder_ != 0)
        return false;
    if (!bordersCovered(format.border(), cellBorder_))
        return false;

    const QFont base = doc.defaultFont();
    const QTextOption option = doc.defaultTextOption();
    QTextCharFormat noAntialias;
    noAntialias.setFontStyleStrategy(QFont::NoAntialias);
    QTextTableCellFormat previous;     // cells mostly share one format
    std::unordered_map<QString, std::vector<int>> sourcesByText;
    cells_.resize(static_cast<std::size_t>(rows_) * columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.rowSpan() != 1 || cell.columnSpan() != 1)
                return false;
            const QTextTableCellFormat f = cell.format().toTableCellFormat();
            if (!(f == previous)) {
                if (!uniformCellBorder(f, cellBorder_) || f.topBorderBrush() != brush_
                    || f.leftBorderBrush() != brush_ || f.rightBorderBrush() != brush_
                    || f.bottomBorderBrush() != brush_ || f.topBorderStyle() != style || f.leftBorderStyle() != style
                    || f.rightBorderStyle() != style || f.bottomBorderStyle() != style
                    || f.hasProperty(QTextFormat::TableCellTopPadding)
                    || f.hasProperty(QTextFormat::TableCellBottomPadding)
                    || f.hasProperty(QTextFormat::TableCellLeftPadding)
                    || f.hasProperty(QTextFormat::TableCellRightPadding) || f.background().style() != Qt::NoBrush)
                    return false;
                previous = f;
            }
            Cell& into = cells_[static_cast<std::size_t>(r) * columns_ + c];
            into.align = f.verticalAlignment();
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid())
                    return false;
                const QTextBlockFormat b = block.blockFormat();
                if (b.topMargin() != 0 || b.bottomMargin() != 0 || b.leftMargin() != 0 || b.rightMargin() != 0
                    || b.indent() != 0 || b.textIndent() != 0 || b.nonBreakableLines() || !b.tabPositions().isEmpty()
                    || b.background().style() != Qt::NoBrush || block.textList() || !block.isVisible()
                    || (b.lineHeightType() != QTextBlockFormat::SingleHeight
                        && b.lineHeightType() != QTextBlockFormat::ProportionalHeight))
                    return false;
                QTextCharFormat chars = block.charFormat();
                chars.merge(noAntialias);
                const QFont font = chars.font().resolve(base);
                Paragraph paragraph;
                paragraph.format = b;
                if (block.length() <= 1) {
                    paragraph.empty = emptyLine(font);
                } else {
                    const QString text = block.text();
                    if (text.contains(QChar::ObjectReplacementCharacter))
                        return false;
                    Source source;
                    source.text = text;
                    source.font = font;
                    source.ranges = block.textFormats();
                    for (QTextLayout::FormatRange& range : source.ranges)
                        range.format.merge(noAntialias);
                    source.option = option;
                    source.option.setTextDirection(block.textDirection());
                    Qt::Alignment align = option.alignment();
                    if (b.hasProperty(QTextFormat::BlockAlignment))
                        align = b.alignment();
                    source.option.setAlignment(visualAlignment(block.textDirection(), align));
                    source.format = b;
                    std::vector<int>& same = sourcesByText[text];
                    for (int k : same)
                        if (sources_[static_cast<std::size_t>(k)].sameAs(source))
                            paragraph.source = k;
                    if (paragraph.source < 0) {
                        paragraph.source = static_cast<int>(sources_.size());
                        same.push_back(paragraph.source);
                        sources_.push_back(std::move(source));
                    }
                }
                into.paragraphs.push_back(std::move(paragraph));
            }
        }
    if (brush_.style() == Qt::NoBrush)
        brush_ = Qt::black;
    return true;
}

// The frame's border and margins as the frame layout rounds them, for a
// parent frame availableWidth wide.
struct TableLayout::Frame {
    Fx border = 0;
    Fx contentsWidthAvail = 0;
    Fx cellPad = 0;           // padding and half a collapsed border
    Fx effectiveBorder = 0;   // the table's half of its outermost edges
};

struct TableLayout::Columns {
    std::vector<Fx> widths;
    std::vector<Fx> positions;
    Fx contentsWidth = 0;
    Fx least = 0;   // the contents width with every column at its least width
};

TableLayout::Frame TableLayout::frame(qreal availableWidth) const
{
    Frame f;
    f.border = fxRound(fx(format_.border()));
    const Fx width = fx(format_.width().value(std::max<qreal>(availableWidth, 0)));
    f.contentsWidthAvail = width - 2 * f.border;
    // Collapsed borders: every cell edge is cw wide; a cell adds half of
    // it to its padding, the table half of the outermost to its margin.
    f.cellPad = fx(format_.cellPadding()) + fx(cellBorder_ / 2);
    f.effectiveBorder = fxRound(fx(cellBorder_ / 2));
    return f;
}

// The columns' widths with the cells laid out k a row, cell (r, c) in
// column c % k (k = columns_: as they stand). *wrap is the wrap mode the
// widths were found with: breaking anywhere when the rows' mode leaves the
// table too wide.
TableLayout::Columns TableLayout::columnWidths(int k, const Frame& f, QTextOption::WrapMode* wrap)
{
    const Fx leftMargin = f.effectiveBorder;
    Columns out;
    std::vector<Fx>& widths = out.widths;
    std::vector<Fx> minWidths(static_cast<std::size_t>(k)), maxWidths(static_cast<std::size_t>(k));
    out.positions.resize(static_cast<std::size_t>(k));
    for (;;) {
        Fx remaining = f.contentsWidthAvail - f.effectiveBorder - f.effectiveBorder;
        widths.assign(static_cast<std::size_t>(k), 0);
        std::fill(minWidths.begin(), minWidths.end(), fxInt(1));
        std::fill(maxWidths.begin(), maxWidths.end(), kFxMax);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c) {
                const auto i = static_cast<std::size_t>(c % k);
                Cell& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
                Fx minW = 0, maxW = kFxMax;
                layoutCell(cell, kFxMax, *wrap, &minW, &maxW);
                minWidths[i] = fxCeil(std::max(minWidths[i], minW + 2 * f.cellPad));
                Fx m = maxWidths[i];
                if (maxW != kFxMax)
                    m = m == kFxMax ? maxW + 2 * f.cellPad : std::max(m, maxW + 2 * f.cellPad);
                if (m == kFxMax)
                    continue;
                m = fxCeil(m);
                maxWidths[i] = std::max(minWidths[i], std::max(maxWidths[i] == kFxMax ? m : maxWidths[i], m));
            }
        out.least = 2 * f.border;
        for (int i = 0; i < k; ++i)
            out.least += constraints_.value(i).type() == QTextLength::FixedLength
                             ? std::max(fx(constraints_.value(i).rawValue()), minWidths[i])
                             : minWidths[i];
        int variableCols = 0;
        for (int i = 0; i < k; ++i) {
            const QTextLength length = constraints_.value(i);
            if (length.type() == QTextLength::FixedLength) {
                minWidths[i] = widths[i] = std::max(fx(length.rawValue()), minWidths[i]);
                remaining -= widths[i];
            } else {
                ++variableCols;
                widths[i] = minWidths[i];
                remaining -= minWidths[i];
            }
        }
        if (variableCols > 0 && remaining > 0) {
            std::vector<int> proper;
            for (int i = 0; i < k; ++i)
                if (constraints_.value(i).type() == QTextLength::VariableLength && maxWidths[i] != kFxMax)
                    proper.push_back(i);
            Fx last = remaining;
            while (remaining > 0) {
                for (std::size_t p = 0; p < proper.size(); ++p) {
                    const int col = proper[p];
                    const auto left = static_cast<Fx>(proper.size() - p);
                    const Fx w = std::min(maxWidths[col] - widths[col], Fx{static_cast<int>(remaining / left)});
                    widths[col] += w;
                    remaining -= w;
                }
                if (remaining == last)
                    break;
                last = remaining;
            }
            if (remaining > 0 && format_.width().type() != QTextLength::VariableLength) {
                const Fx each = remaining / variableCols;
                for (int col = 0; col < k; ++col)
                    if (constraints_.value(col).type() == QTextLength::VariableLength)
                        widths[col] += each;
            }
        }
        Fx error = 0;
        for (int i = 0; i < k; ++i) {
            const Fx orig = widths[i];
            widths[i] = fxRound(widths[i] - error);
            error = widths[i] - orig;
        }
        out.positions[0] = leftMargin + f.border;
        for (int i = 1; i < k; ++i)
            out.positions[i] = out.positions[i - 1] + widths[i - 1];
        out.contentsWidth = out.positions.back() + widths.back() + f.border - leftMargin;
        if (*wrap == QTextOption::WrapAtWordBoundaryOrAnywhere && out.contentsWidth > f.contentsWidthAvail) {
            *wrap = QTextOption::WrapAnywhere;
            continue;
        }
        return out;
    }
}

void TableLayout::lay(qreal availableWidth)
{
    const Frame f = frame(availableWidth);
    const Fx border = f.border;
    const Fx cellPad = f.cellPad;
    const Fx effectiveBorder = f.effectiveBorder;
    const Fx topMargin = effectiveBorder;
    const QTextOption::WrapMode oldWrap = option_.wrapMode();
    wrap_ = oldWrap;
    QTextOption::WrapMode wrap = oldWrap;
    const Columns columns = columnWidths(columns_, f, &wrap);
    const std::vector<Fx>& widths = columns.widths;
    const std::vector<Fx>& columnPositions = columns.positions;
    const Fx contentsWidth = columns.contentsWidth;

    // Rows: every cell at its column's width; a row as high as its highest
    // cell, rounded.
    std::vector<Fx> heights(rows_, 0), rowPositions(rows_, 0);
    rowPositions[0] = topMargin + border;
    for (int r = 0; r < rows_; ++r) {
        if (r > 0)
            rowPositions[r] = rowPositions[r - 1] + heights[r - 1];
        for (int c = 0; c < columns_; ++c) {
            Cell& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
            cell.contentHeight = layoutCell(cell, widths[c] - 2 * cellPad, oldWrap, nullptr, nullptr);
            heights[r] = std::max(heights[r], fxRound(cell.contentHeight + 2 * cellPad));
        }
    }
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            Cell& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
            const Fx available = heights[r];
            const Fx height = cell.contentHeight + 2 * cellPad;
            if (cell.align == QTextCharFormat::AlignMiddle)
                cell.verticalOffset = (available - height) / 2;
            else if (cell.align == QTextCharFormat::AlignBottom)
                cell.verticalOffset = available - height;
        }

    columnX_.resize(columns_ + 1);
    for (int c = 0; c < columns_; ++c)
        columnX_[c] = columnPositions[c];
    columnX_[columns_] = columnPositions.back() + widths.back();
    rowY_.resize(rows_ + 1);
    for (int r = 0; r < rows_; ++r)
        rowY_[r] = rowPositions[r];
    rowY_[rows_] = rowPositions.back() + heights.back();
    cellPadding_ = cellPad;
    const Fx heightAll = rowPositions.back() + heights.back() + border + effectiveBorder;
    const Fx widthAll = effectiveBorder + contentsWidth + effectiveBorder;
    size_ = QSizeF(real(widthAll), real(heightAll));
}

void TableLayout::flowWithin(qreal availableWidth)
{
    const Frame f = frame(availableWidth);
    // Each trial measures the columns from the widths of the cells, known
    // after the first: a pass over the cells, no layout. The cells fit when
    // their columns at their least widths do, their words whole (breaking
    // anywhere, a cell's least width is a character's); columns stretched
    // to the width are rounded as Qt rounds them, which may leave the table
    // some dots wider than the width for one number of cells and not for
    // the next: a row then holds fewer, till the table fits.
    const QTextOption::WrapMode rows = option_.wrapMode();
    const QTextOption::WrapMode whole = rows == QTextOption::WrapAtWordBoundaryOrAnywhere ? QTextOption::WordWrap : rows;
    const auto widths = [&](int n, QTextOption::WrapMode wrap) { return columnWidths(n, f, &wrap); };
    const auto fitsWhole = [&](int n) {
        return real(2 * f.effectiveBorder + widths(n, whole).least) <= availableWidth;
    };
    if (size_.width() <= availableWidth && fitsWhole(columns_))
        return;
    constraints_ = QList<QTextLength>(columns_);
    int k = cellsPerRow(columns_, fitsWhole);
    while (k > 1 && real(2 * f.effectiveBorder + widths(k, rows).contentsWidth) > availableWidth)
        --k;
    if (k < columns_) {
        std::vector<Cell> flowed;
        flowed.reserve(cells_.size());
        const int rows = flowCells(
            rows_, columns_, k,
            [&](int r, int c) {
                flowed.push_back(std::move(cells_[static_cast<std::size_t>(r) * columns_ + c]));
                return true;
            },
            [&] { flowed.emplace_back(); });
        cells_ = std::move(flowed);
        rows_ = rows;
        columns_ = k;
        constraints_ = QList<QTextLength>(k);
    }
    painted_.clear();
    lay(availableWidth);
}

namespace {

// One line's share of the paragraph's height, as the document layout
// takes it: the line height of the paragraph format applied to the line's
// rounded-up height, and to its exact height for where the line ends.
struct LineStep {
    Fx height = 0;
    Fx bottom = 0;
};

LineStep lineStep(const QTextBlockFormat& format, qreal ascent, qreal descent, qreal leading, qreal height)
{
    const qreal raw = std::ceil(ascent + descent + leading);
    return {fx(format.lineHeight(raw, 1)), fx(format.lineHeight(height, 1))};
}

} // namespace

// Breaks a paragraph into lines `width` wide as the document layout does,
// from y = 0; answers its height.
Fx layOutParagraph(QTextLayout& tl, const QTextBlockFormat& bf, Fx width)
{
    QTextOption option = tl.textOption();
    const bool anyWrap = option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;
    Fx y = 0;
    Fx bottom = 0;
    tl.beginLayout();
    for (;;) {
        QTextLine line = tl.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(real(width));
        if (fx(line.naturalTextWidth()) > width) {
            line.setLineWidth(real(width));
            if (fx(line.naturalTextWidth()) > width) {
                // A word wider than the cell: broken anywhere, as the
                // document layout does.
                if (anyWrap) {
                    option.setWrapMode(QTextOption::WrapAnywhere);
                    tl.setTextOption(option);
                }
                line.setLineWidth(std::max<qreal>(line.naturalTextWidth(), real(width)));
                if (anyWrap) {
                    option.setWrapMode(QTextOption::WordWrap);
                    tl.setTextOption(option);
                }
            }
        }
        const LineStep step = lineStep(bf, line.ascent(), line.descent(), line.leading(), line.height());
        line.setPosition(QPointF(0, real(y)));
        bottom = y + step.bottom;
        y += step.height;
    }
    tl.endLayout();
    return std::max(y, bottom);
}

// Lays a cell's paragraphs out one under the other at `width` (kFxMax: as
// wide as they go) and answers their height; with min/max given, the
// widest unbreakable piece and the widest paragraph.
Fx TableLayout::layoutCell(Cell& cell, Fx width, QTextOption::WrapMode wrap, Fx* minW, Fx* maxW)
{
    Fx y = 0;
    if (minW)
        *minW = 0;
    if (maxW)
        *maxW = kFxMax;
    for (Paragraph& paragraph : cell.paragraphs) {
        paragraph.y = y;
        const QTextBlockFormat& bf = paragraph.format;
        if (paragraph.source < 0) {
            const EmptyLine& e = *paragraph.empty;
            const LineStep step = lineStep(bf, e.ascent, e.descent, e.leading, e.height);
            y = std::max(y + step.height, y + step.bottom);
            continue;
        }
        Source& source = sources_[static_cast<std::size_t>(paragraph.source)];
        if (minW || maxW) {
            Source::Measured& m = source.measured[wrap == QTextOption::WrapAnywhere ? 1
                                                  : wrap == QTextOption::WordWrap  ? 2
                                                                                   : 0];
            if (m.wrap != wrap) {
                const auto tl = source.layout(wrap);
                (void)layOutParagraph(*tl, bf, width);
                m.wrap = wrap;
                m.minWidth = fx(tl->minimumWidth());
                m.maxWidth = fx(tl->maximumWidth());
            }
            if (minW)
                *minW = std::max(*minW, m.minWidth);
            if (maxW && m.maxWidth > 0)
                *maxW = *maxW == kFxMax ? m.maxWidth : std::max(*maxW, m.maxWidth);
            continue;
        }
        Fx height = -1;
        for (const auto& [w, h] : source.heights)
            if (w == width)
                height = h;
        if (height < 0) {
            const auto tl = source.layout(wrap);
            height = layOutParagraph(*tl, bf, width);
            source.heights.emplace_back(width, height);
        }
        y += height;
    }
    return y;
}

// A paragraph laid out at a width for painting; the last few are kept, so
// that a text repeated down a column is laid out once.
QTextLayout& TableLayout::laidOut(int source, Fx width) const
{
    for (const auto& kept : painted_)
        if (kept.source == source && kept.width == width)
            return *kept.layout;
    if (painted_.size() >= 256)
        painted_.clear();
    const Source& s = sources_[static_cast<std::size_t>(source)];
    auto tl = s.layout(wrap_);
    (void)layOutParagraph(*tl, s.format, width);
    painted_.push_back({source, width, std::move(tl)});
    return *painted_.back().layout;
}

void TableLayout::paint(QPainter* painter, QPointF origin, const QColor& text) const
{
    const bool antialiasing = painter->testRenderHint(QPainter::Antialiasing);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c) {
            const Cell& cell = cells_[static_cast<std::size_t>(r) * columns_ + c];
            const QRectF rect(origin.x() + real(columnX_[c]), origin.y() + real(rowY_[r]),
                              real(columnX_[c + 1] - columnX_[c]), real(rowY_[r + 1] - rowY_[r]));
            painter->setRenderHint(QPainter::Antialiasing);
            paintBorders(painter, rect, r, c);
            painter->setRenderHint(QPainter::Antialiasing, antialiasing);
            const QPointF at(rect.left() + real(cellPadding_), rect.top() + real(cellPadding_ + cell.verticalOffset));
            painter->setPen(text);
            for (const Paragraph& paragraph : cell.paragraphs)
                if (paragraph.source >= 0)
                    laidOut(paragraph.source, columnX_[c + 1] - columnX_[c] - 2 * cellPadding_)
                        .draw(painter, at + QPointF(0, real(paragraph.y)));
        }
}

// Qt's collapsed borders, for cells of one border width and no merged
// cells: every edge is as wide as its neighbour's, so the priorities below
// come down to which edge meets which at a corner; they decide by up to a
// pixel how far an edge reaches, and are kept as Qt has them.
namespace {

struct EdgeData {
    qreal width = 0;
    int edge = 4;        // Top, Right, Bottom, Left; 4: none
    int edgeClass = 0;   // 0: no such cell, 4: stated by the cell
};

bool lessThan(const EdgeData& a, const EdgeData& b)
{
    if (a.width != b.width)
        return a.width < b.width;
    if (a.edgeClass != b.edgeClass)
        return a.edgeClass < b.edgeClass;
    if (a.edge == Top && b.edge == Bottom)
        return true;
    if (a.edge == Bottom && b.edge == Top)
        return false;
    return a.edge == Left && b.edge == Right;
}

bool isVertical(int e) { return e % 2 > 0; }
int opposite(int e) { return (e + 2) % 4; }
bool sameAxis(int a, int b) { return a == b || a == opposite(b); }

struct Grid {
    int rows, columns;
    qreal width;

    bool valid(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < columns; }
    static void step(int edge, int* r, int* c)
    {
        switch (edge) {
        case Left: --*c; break;
        case Right: ++*c; break;
        case Top: --*r; break;
        default: ++*r; break;
        }
    }
    EdgeData cellEdge(int r, int c, int edge) const
    {
        if (!valid(r, c))
            return {};
        return EdgeData{width, edge, 4};
    }
    EdgeData axisEdge(int r, int c, int edge) const
    {
        EdgeData result = cellEdge(r, c, edge);
        int ar = r, ac = c;
        step(edge, &ar, &ac);
        const EdgeData other = cellEdge(ar, ac, opposite(edge));
        if (lessThan(result, other))
            result = other;
        return result;
    }
    void checkJoined(int r, int c, int competingEdge, const EdgeData& edgeData, bool couldContinue,
                     EdgeData* maxCompeting, EdgeData* maxOrthogonal) const
    {
        const EdgeData competing = axisEdge(r, c, competingEdge);
        if (lessThan(edgeData, competing)) {
            *maxCompeting = competing;
        } else if (competing.width == edgeData.width) {
            if ((sameAxis(edgeData.edge, competingEdge) && couldContinue)
                || (!isVertical(edgeData.edge) && isVertical(competingEdge)))
                *maxCompeting = competing;
        }
        if (maxOrthogonal && competing.width > maxOrthogonal->width)
            *maxOrthogonal = competing;
    }
    qreal anchorOffset(int r, int c, const EdgeData& edgeData, int orthogonal, bool couldContinue) const
    {
        EdgeData maxCompeting, maxOrthogonal;
        checkJoined(r, c, orthogonal, edgeData, false, &maxCompeting, &maxOrthogonal);
        int cr = r, cc = c;
        step(orthogonal, &cr, &cc);
        if (valid(cr, cc))
            checkJoined(cr, cc, edgeData.edge, edgeData, couldContinue, &maxCompeting, nullptr);
        cr = r;
        cc = c;
        step(edgeData.edge, &cr, &cc);
        // Without merged cells a neighbour always shares the axis.
        if (valid(cr, cc))
            checkJoined(cr, cc, orthogonal, edgeData, false, &maxCompeting, &maxOrthogonal);
        const qreal offset = maxOrthogonal.width / 2.0;
        return lessThan(maxCompeting, edgeData) ? -offset : offset;
    }
};

} // namespace

void TableLayout::paintBorders(QPainter* painter, const QRectF& cellRect, int r, int c) const
{
    if (cellBorder_ <= 0)
        return;
    const Grid grid{rows_, columns_, cellBorder_};
    const QRectF rect = QRectF(cellRect.toRect());
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush_);
    for (const int edge : {Top, Left, Right, Bottom}) {
        const EdgeData data = grid.axisEdge(r, c, edge);
        if (data.width == 0)
            continue;
        const qreal w = data.width;
        const qreal half = w / 2;
        QPointF p1, p2;
        qreal wh = 0, wv = 0;
        switch (edge) {
        case Top:
            wv = w;
            p1 = rect.topLeft() + QPointF(std::floor(grid.anchorOffset(r, c, data, Left, false)), 0);
            p2 = rect.topRight() + QPointF(-std::ceil(grid.anchorOffset(r, c, data, Right, true)), 0);
            p1 += QPointF(0, -std::ceil(half));
            p2 += QPointF(0, -std::ceil(half));
            break;
        case Bottom:
            wv = w;
            p1 = rect.bottomLeft() + QPointF(std::floor(grid.anchorOffset(r, c, data, Left, false)), -wv);
            p2 = rect.bottomRight() + QPointF(-std::ceil(grid.anchorOffset(r, c, data, Right, true)), -wv);
            p1 += QPointF(0, std::floor(half));
            p2 += QPointF(0, std::floor(half));
            break;
        case Left:
            wh = w;
            p1 = rect.topLeft() + QPointF(0, std::floor(grid.anchorOffset(r, c, data, Top, false)));
            p2 = rect.bottomLeft() + QPointF(0, -std::ceil(grid.anchorOffset(r, c, data, Bottom, true)));
            p1 += QPointF(-std::ceil(half), 0);
            p2 += QPointF(-std::ceil(half), 0);
            break;
        default:
            wh = w;
            p1 = rect.topRight() + QPointF(-wh, std::floor(grid.anchorOffset(r, c, data, Top, false)));
            p2 = rect.bottomRight() + QPointF(-wh, -std::ceil(grid.anchorOffset(r, c, data, Bottom, true)));
            p1 += QPointF(std::floor(half), 0);
            p2 += QPointF(std::floor(half), 0);
            break;
        }
        const QRectF edgeRect(p1.x(), p1.y(), p2.x() + wh - p1.x(), p2.y() + wv - p1.y());
        const QRect whole = edgeRect.toRect();
        if (QRectF(whole) == edgeRect)
            painter->fillRect(whole, brush_);   // the same pixels, much sooner
        else
            painter->drawRect(edgeRect);
    }
}

} // namespace qm::rich
