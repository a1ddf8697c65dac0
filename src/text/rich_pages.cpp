#include "text/rich_pages.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QFontMetricsF>
#include <QList>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>

#include "model/display_effects.h"
#include "platform/gbk.h"
#include "platform/richtext/rich_document.h"
#include "platform/richtext/table_flow.h"
#include "platform/richtext/table_layout.h"
#include "text/text_layout.h"

namespace qm::richarea {
namespace {

int pageCountFor(int documentHeight, int topMargin, int innerHeight, int whenNoHeight)
{
    if (innerHeight < 1)
        return whenNoHeight;
    const std::int64_t total = std::max<std::int64_t>(std::int64_t{documentHeight} + topMargin, 0);
    return static_cast<int>(std::min<std::int64_t>((total + innerHeight - 1) / innerHeight, 1 << 20));
}

int clampedProduct(std::int64_t a, std::int64_t b)
{
    return static_cast<int>(std::clamp<std::int64_t>(a * b, 0, std::numeric_limits<int>::max()));
}

} // namespace

DocumentPages documentPages(int documentWidth, int documentHeight, int topMargin, int innerWidth, int innerHeight,
                            int effect)
{
    DocumentPages p;
    p.pageWidth = std::max(documentWidth, 0);
    p.pageCount = pageCountFor(documentHeight, topMargin, innerHeight, 1);
    p.imageHeight = clampedProduct(p.pageCount, innerHeight);
    p.stripLength = qm::scrollsSideways(effect) ? clampedProduct(p.pageCount, innerWidth) : p.imageHeight;
    p.areaPages = innerHeight > 0 ? p.imageHeight / innerHeight : 1;
    return p;
}

DocumentPages previewPages(int documentWidth, int documentHeight, int topMargin, int innerHeight)
{
    DocumentPages p;
    p.pageWidth = std::max(documentWidth, 0);
    p.pageCount = pageCountFor(documentHeight, topMargin, innerHeight, 0);
    p.imageHeight = clampedProduct(p.pageCount, innerHeight);
    p.stripLength = p.imageHeight;
    p.areaPages = innerHeight > 0 ? p.imageHeight / innerHeight : 1;
    return p;
}

bool pagesTooLarge(const DocumentPages& pages)
{
    return pages.imageHeight > textarea::kMaxStripLength
           || std::int64_t{pages.pageWidth} * pages.imageHeight > kMaxPagesPixels;
}

namespace {

std::int64_t imageTextElements(int innerWidth)
{
    return std::min(qm::rich::kMaxDocumentElements, std::max<std::int64_t>(innerWidth, 1) * textarea::kMaxStripLength);
}

bool holdsTableOrPicture(const std::vector<qm::rich::Block>& blocks)
{
    for (const qm::rich::Block& block : blocks) {
        if (block.table)
            return true;
        for (const qm::rich::Run& run : block.runs)
            if (run.isPicture)
                return true;
    }
    return false;
}

// Whether the painting lays a top-level table out with TableLayout: what
// it covers, as a table of the content is built.
bool ownLayout(const qm::rich::Table& t)
{
    if (std::int64_t{t.rows} * t.columns < qm::rich::kOwnTableLayoutCells
        || !qm::rich::TableLayout::bordersCovered(t.look.borderWidth, t.look.cellBorderWidth))
        return false;
    for (const qm::rich::Cell& cell : t.cells)
        if (cell.rowSpan != 1 || cell.columnSpan != 1 || holdsTableOrPicture(cell.blocks))
            return false;
    return true;
}

std::int64_t cellsOf(const std::vector<qm::rich::Block>& blocks, bool topLevel)
{
    std::int64_t n = 0;
    for (const qm::rich::Block& block : blocks) {
        if (!block.table)
            continue;
        if (topLevel && ownLayout(*block.table))
            continue;
        n += static_cast<std::int64_t>(block.table->cells.size());
        for (const qm::rich::Cell& cell : block.table->cells)
            n += cellsOf(cell.blocks, false);
    }
    return n;
}

} // namespace

std::int64_t qtLaidOutCells(const qm::rich::RichContent& content) { return cellsOf(content.blocks, true); }

qm::rich::ContentLimits imageTextLimits(int innerWidth)
{
    qm::rich::ContentLimits limits;
    limits.maxElements = imageTextElements(innerWidth);
    limits.cellElements = kImageTextCellElements;
    limits.refuse = [innerWidth](const qm::rich::RichContent& content) { return pagesRefusal(content, innerWidth); };
    return limits;
}

namespace {

// The advances and line height of one text style, measured once.
class StyleMetrics {
public:
    explicit StyleMetrics(const qm::rich::TextStyle& style)
        : metrics_(qm::rich::charFormatOf(style).font()), spacing_(style.charSpacing)
    {
    }
    double lineHeight() const { return metrics_.ascent() + metrics_.descent(); }
    double advance(QChar ch)
    {
        const auto [it, added] = advances_.try_emplace(ch.unicode(), 0.0);
        if (added)
            it->second = std::max(metrics_.horizontalAdvance(ch) + spacing_, 0.0);
        return it->second;
    }

private:
    QFontMetricsF metrics_;
    double spacing_;
    std::unordered_map<char16_t, double> advances_;
};

} // namespace

std::int64_t leastDocumentHeight(const qm::rich::RichContent& content, int innerWidth)
{
    if (innerWidth < 1)
        return 0;
    qm::rich::registerLedFontSubstitutions();
    std::vector<std::unique_ptr<StyleMetrics>> styles(content.textStyles.size());
    // A paragraph without text takes a line of some font at least: the
    // smallest of the fonts used and the normal style's.
    double floorLine = StyleMetrics(qm::rich::normalTextStyle()).lineHeight();
    double height = 0;
    double emptyLines = 0;   // in lines of floorLine, spacing applied
    for (const qm::rich::Block& block : content.blocks) {
        if (block.table || block.para < 0 || block.para >= static_cast<int>(content.paraStyles.size()))
            continue;
        const double spacing = content.paraStyles[static_cast<std::size_t>(block.para)].lineSpacing / 100.0;
        double width = 0;
        double line = -1;
        bool pictures = false;
        for (const qm::rich::Run& run : block.runs) {
            pictures = pictures || run.isPicture;
            if (run.isPicture || run.style < 0 || run.style >= static_cast<int>(styles.size()))
                continue;
            auto& m = styles[static_cast<std::size_t>(run.style)];
            if (!m)
                m = std::make_unique<StyleMetrics>(content.textStyles[static_cast<std::size_t>(run.style)]);
            line = line < 0 ? m->lineHeight() : std::min(line, m->lineHeight());
            for (const QChar ch : run.text)
                width += m->advance(ch);
        }
        if (line < 0) {
            // A line of pictures alone may be lower than any font's.
            if (!pictures)
                emptyLines += spacing;
            continue;
        }
        floorLine = std::min(floorLine, line);
        height += std::max(std::floor(width / 2 / innerWidth), 1.0) * line * spacing;
    }
    height += emptyLines * floorLine;
    return static_cast<std::int64_t>(std::min(height, 1e15));
}

std::string pagesRefusal(const qm::rich::RichContent& content, int innerWidth)
{
    const std::int64_t qtCells = qtLaidOutCells(content);
    if (qtCells > 0) {
        const std::int64_t weighed =
            qm::rich::elementCount(content) + qtCells * (kQtTableCellElements - kImageTextCellElements);
        if (weighed > imageTextElements(innerWidth))
            return qm::gbk::fromUtf8("文档中有") + std::to_string(qtCells) +
                   qm::gbk::fromUtf8("个表格单元格要逐格排版(较小的表格、有合并单元格或单元格里有图片、表格的表格)，每个算") +
                   std::to_string(kQtTableCellElements) + qm::gbk::fromUtf8("个字，连同其他内容超过了这个分区最多能显示的") +
                   std::to_string(imageTextElements(innerWidth)) + qm::gbk::fromUtf8("个字");
    }
    const std::int64_t least = leastDocumentHeight(content, innerWidth) + std::max(content.topMargin, 0);
    if (least <= textarea::kMaxStripLength)
        return {};
    return qm::gbk::fromUtf8("排出的页面至少有") + std::to_string(least) + qm::gbk::fromUtf8("点高，超过了控制卡所能容纳的") +
           std::to_string(textarea::kMaxStripLength) + qm::gbk::fromUtf8("点高");
}

QImage paintPages(const QTextDocument& doc, const DocumentPages& pages)
{
    if (pages.pageWidth < 1 || pages.imageHeight < 1)
        return {};
    return qm::rich::paintDocument(doc, pages.pageWidth, pages.pageWidth, pages.imageHeight);
}

namespace {

using qm::rich::Cell;
using qm::rich::RichContent;
using qm::rich::Table;

// The width a table takes on its own, formatted to `width` with the words
// of its cells whole: where they do not fit, the table is wider than the
// width (Qt would break them anywhere to keep it within).
int tableWidth(const RichContent& within, const Table& table, int width)
{
    RichContent one;
    one.textStyles = within.textStyles;
    one.paraStyles = within.paraStyles;
    qm::rich::Block block;
    block.table = std::make_shared<Table>(table);
    one.blocks.push_back(std::move(block));
    qm::rich::RichDocument doc;
    doc.setContent(one);
    QTextOption wholeWords = doc.textDocument()->defaultTextOption();
    wholeWords.setWrapMode(QTextOption::WordWrap);
    doc.textDocument()->setDefaultTextOption(wholeWords);
    return qm::rich::DocumentPainting(*doc.textDocument(), width).width();
}

// The table with the cells of each row flowing on in rows of `columns`
// cells (see table_flow.h); merged cells become single ones.
Table flowed(const Table& t, int columns)
{
    Table out;
    out.look = t.look;
    out.look.firstColumnWidth = 0;
    out.columns = columns;
    out.rows = qm::rich::flowCells(
        t.rows, t.columns, columns,
        [&](int r, int c) {
            const Cell& cell = t.cells[static_cast<std::size_t>(r * t.columns + c)];
            if (cell.rowSpan == 0 && cell.columnSpan == 0)
                return false;
            out.cells.push_back(Cell{1, 1, cell.blocks});
            return true;
        },
        [&] { out.cells.emplace_back(); });
    return out;
}

// A table wider than the pages, or that breaks words of its cells to fit,
// is laid out within them (see table_flow.h), each trial a layout by Qt. The tables TableLayout lays out flow there,
// from their cells' widths (DocumentPainting with WideTables::Flowed);
// others of as many cells (merged cells, pictures or tables in cells) keep
// their columns: each trial would cost seconds. True when a table of the
// content changed; a table of fewer than kOwnTableLayoutCells cells flows
// into fewer rows than a table may hold.
bool fitTables(RichContent& content, int width)
{
    bool changed = false;
    for (qm::rich::Block& block : content.blocks) {
        if (!block.table || std::int64_t{block.table->rows} * block.table->columns >= qm::rich::kOwnTableLayoutCells
            || tableWidth(content, *block.table, width) <= width)
            continue;
        changed = true;
        Table fitted = *block.table;
        fitted.look.firstColumnWidth = 0;
        const int k = qm::rich::cellsPerRow(fitted.columns, [&](int n) {
            return tableWidth(content, n == fitted.columns ? fitted : flowed(fitted, n), width) <= width;
        });
        if (k < fitted.columns)
            fitted = flowed(fitted, k);
        block.table = std::make_shared<Table>(std::move(fitted));
    }
    return changed;
}

// Whether the document holds a table Qt lays out (fewer cells than
// TableLayout takes), which fitTables may flow.
bool holdsQtTable(const QTextDocument& doc)
{
    const QList<QTextFrame*> frames = doc.rootFrame()->childFrames();
    return std::any_of(frames.begin(), frames.end(), [](QTextFrame* frame) {
        const auto* table = qobject_cast<QTextTable*>(frame);
        return table && std::int64_t{table->rows()} * table->columns() < qm::rich::kOwnTableLayoutCells;
    });
}

} // namespace

PaintedPages paintAreaPages(qm::rich::RichDocument& doc, int innerWidth, int innerHeight, int effect)
{
    PaintedPages out;
    if (innerWidth < 1) {
        out.pages = documentPages(0, innerHeight, 0, innerWidth, innerHeight, effect);
        out.pages.pageWidth = 0;
    } else {
        // The copy that is painted is formatted once, to the inner width,
        // and measured there: a table lays out in the time of one layout.
        constexpr auto flow = qm::rich::WideTables::Flowed;
        auto painting = std::make_unique<qm::rich::DocumentPainting>(*doc.textDocument(), innerWidth,
                                                                     qm::rich::kOwnTableLayoutCells, flow);
        // The sign shows the inner width and no more: a table the editor
        // shows wider is laid out within it, so that every cell reaches
        // the card (text is broken into lines of the width anyway); a table
        // that fits only by breaking its words holds fewer cells a row.
        qm::rich::RichDocument fitted;
        if (holdsQtTable(*doc.textDocument())) {
            RichContent content = doc.content();
            if (fitTables(content, innerWidth)) {
                fitted.setContent(content);
                fitted.textDocument()->setDefaultFont(doc.textDocument()->defaultFont());
                fitted.textDocument()->setDefaultTextOption(doc.textDocument()->defaultTextOption());
                painting = std::make_unique<qm::rich::DocumentPainting>(*fitted.textDocument(), innerWidth,
                                                                        qm::rich::kOwnTableLayoutCells, flow);
            }
        }
        // The formatted height holds the top offset, which the page count
        // adds on its own.
        const int top = std::max(doc.topMargin(), 0);
        out.pages = documentPages(painting->width(), painting->height() - top, top, innerWidth, innerHeight, effect);
        out.tooLarge = pagesTooLarge(out.pages);
        if (!out.tooLarge && out.pages.pageWidth >= 1 && out.pages.imageHeight >= 1)
            out.picture = painting->paint(out.pages.pageWidth, out.pages.imageHeight);
        return out;
    }
    out.tooLarge = pagesTooLarge(out.pages);
    return out;
}

} // namespace qm::richarea
