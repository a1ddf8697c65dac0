#pragma once
// A table of a rich-text document laid out and painted as Qt's document
// layout does it, without the document layout: Qt spends about a third of a
// millisecond a cell on a table with collapsed borders (each edge looks its
// neighbours' formats up again, in every pass), which makes a table of
// tens of thousands of cells take minutes. Each cell's paragraphs go
// through QTextLayout at the cell's width; column widths, row heights,
// vertical offsets and the borders are Qt's arithmetic, in its 1/64-pixel
// fixed point, so the pixels are the ones Qt paints.
//
// Covered are the tables this program makes: collapsed borders of one
// width and colour on every cell, no merged cells, paragraphs of text
// without margins, indents or pictures, fixed or free column widths, no
// pages. make() says whether a table is one of them.
//
// flowWithin lays a table wider than its page out within it (see
// table_flow.h) from the cells' widths measured once, without laying the
// table out for each trial.

#include <cstdint>
#include <memory>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTextLength>
#include <QTextOption>
#include <QTextTableFormat>

class QPainter;
class QTextDocument;
class QTextLayout;
class QTextTable;

namespace qm::rich {

class TableLayout {
public:
    // The table laid out for a parent frame `availableWidth` pixels wide
    // (the text width less the root frame's margins); null when the table
    // is not one this layout covers. Reads the table, changes nothing.
    static std::unique_ptr<TableLayout> make(QTextTable& table, const QTextDocument& doc, qreal availableWidth);
    ~TableLayout();
    // Whether a table and cell border of these widths are covered.
    static bool bordersCovered(qreal tableBorder, qreal cellBorder);
    TableLayout(const TableLayout&) = delete;
    TableLayout& operator=(const TableLayout&) = delete;

    // When the table is wider than availableWidth (as given to make), or
    // fits only by breaking words of its cells: its first column loses its
    // fixed width, then its rows hold as many cells as fit with their words
    // whole (one at least) and the others flow on into further rows; laid
    // out again.
    void flowWithin(qreal availableWidth);

    // The table frame's size, borders included.
    QSizeF size() const { return size_; }
    // Paints the table with the frame's top-left at `origin`; text without
    // a colour of its own in `text`.
    void paint(QPainter* painter, QPointF origin, const QColor& text) const;

private:
    struct Cell;
    struct EmptyLine;
    struct Paragraph;
    struct Source;
    struct Frame;
    struct Columns;
    struct Painted {
        int source;
        std::int64_t width;
        std::unique_ptr<QTextLayout> layout;
    };
    QTextLayout& laidOut(int source, std::int64_t width) const;
    TableLayout() = default;
    bool read(QTextTable& table, const QTextDocument& doc);
    void lay(qreal availableWidth);
    Frame frame(qreal availableWidth) const;
    Columns columnWidths(int k, const Frame& frame, QTextOption::WrapMode* wrap);
    const EmptyLine* emptyLine(const QFont& font);
    std::int64_t layoutCell(Cell& cell, std::int64_t width, QTextOption::WrapMode wrap, std::int64_t* minW,
                                   std::int64_t* maxW);
    void paintBorders(QPainter* painter, const QRectF& cellRect, int r, int c) const;

    QTextTableFormat format_;
    QList<QTextLength> constraints_;      // columns_ of them
    QTextOption option_;                  // the document's
    int rows_ = 0;
    int columns_ = 0;
    qreal cellBorder_ = 0;
    QBrush brush_;
    std::int64_t cellPadding_ = 0;
    std::vector<std::int64_t> columnX_;   // columns_ + 1 edges, 1/64 pixel
    std::vector<std::int64_t> rowY_;      // rows_ + 1 edges
    std::vector<Cell> cells_;
    std::vector<std::unique_ptr<EmptyLine>> emptyLines_;
    std::vector<Source> sources_;
    QTextOption::WrapMode wrap_ = QTextOption::WrapAtWordBoundaryOrAnywhere;   // the rows'
    mutable std::vector<Painted> painted_;
    QSizeF size_;
};

} // namespace qm::rich
