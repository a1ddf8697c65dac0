// Image-text pages: how many pages a formatted document fills, the strip
// length by effect, and the painted pages.

#include <gtest/gtest.h>

#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/richtext/document_file.h"

#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "text/rich_pages.h"
#include "support/rich_tables.h"
#include "text_test_util.h"

namespace {

// An RTF table of rows x columns cells 20 dots wide, cell (r, c) holding
// text(r, c), after a header (a colour table).
std::string tableRtf(int rows, int columns, const std::string& head,
                     const std::function<std::string(int, int)>& text)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg936" + head;
    for (int r = 0; r < rows; ++r) {
        rtf += "\\trowd";
        for (int c = 1; c <= columns; ++c)
            rtf += "\\cellx" + std::to_string(c * 300);
        for (int c = 0; c < columns; ++c)
            rtf += "\\pard\\intbl " + text(r, c) + "\\cell ";
        rtf += "\\row ";
    }
    return rtf + "\\pard\\par}";
}

// The pages an image-text area 64 dots high paints of an RTF document read
// within the limits of an area 128 dots wide (the content read in *read);
// null, with a failure, when the document is refused. The area is as wide
// as the document formatted to 128 dots, so that a wider table keeps its
// columns.
QImage areaPages(const std::string& rtf, qm::rich::RichContent* read = nullptr)
{
    qm::rich::RichContent content;
    std::string error;
    if (!qm::rich::readContent(rtf, qm::rich::DocumentFormat::Rtf, &content, &error, qm::richarea::imageTextLimits(128))) {
        ADD_FAILURE() << error;
        return {};
    }
    qm::rich::RichDocument doc;
    doc.setContent(content);
    const int width = qm::rich::DocumentPainting(*doc.textDocument(), 128).width();
    const qm::richarea::PaintedPages painted = qm::richarea::paintAreaPages(doc, width, 64, 1);
    EXPECT_FALSE(painted.tooLarge);
    EXPECT_EQ(painted.picture.height(), painted.pages.imageHeight);
    if (read)
        *read = std::move(content);
    return painted.picture;
}

class ImageTextPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        setEffectNames();
        initstring();
    }
    void TearDown() override { clearVocabulary(); }
};

TEST_F(ImageTextPages, PageCountStripLengthAndAreaPages)
{
    struct Case {
        int height, top, innerWidth, innerHeight, effect;
        int count, imageHeight, areaPages, strip;
    };
    const Case cases[] = {
        {49, 0, 64, 16, 1, 4, 64, 4, 64},   // one pixel more than three pages
        {48, 0, 64, 16, 1, 3, 48, 3, 48},
        {40, 9, 64, 16, 1, 4, 64, 4, 64},   // the top offset counts
        {48, 0, 64, 16, 2, 3, 48, 3, 192},  // a continuous move: pages times the width
        {48, 0, 64, 0, 1, 1, 0, 1, 0},      // no inner height: one page, no pixels
        {0, 0, 64, 16, 1, 0, 0, 0, 0},      // an empty document
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height * 100 + c.effect);
        const qm::richarea::DocumentPages p = qm::richarea::documentPages(64, c.height, c.top, c.innerWidth, c.innerHeight, c.effect);
        EXPECT_EQ(p.pageCount, c.count);
        EXPECT_EQ(p.imageHeight, c.imageHeight);
        EXPECT_EQ(p.areaPages, c.areaPages);
        EXPECT_EQ(p.stripLength, c.strip);
    }
    // The preview: no page without an inner height, and the strip length is
    // the height whatever the effect.
    EXPECT_EQ(qm::richarea::previewPages(64, 61, 0, 30).imageHeight, 90);
    EXPECT_EQ(qm::richarea::previewPages(64, 61, 0, 0).pageCount, 0);
}

TEST_F(ImageTextPages, PagesArePaintedOnBlackAtThePageSize)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("HI HI HI HI HI HI HI HI HI HI"));
    const qm::richarea::DocumentPages pages = qm::richarea::documentPages(32, 40, 0, 32, 16, 1);
    const QImage picture = qm::richarea::paintPages(doc, pages);
    ASSERT_EQ(picture.size(), QSize(32, 48));
    bool lit = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit = lit || (picture.pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_TRUE(lit);
    EXPECT_TRUE(qm::richarea::paintPages(doc, qm::richarea::documentPages(32, 40, 0, 32, 0, 1)).isNull());
}

TEST_F(ImageTextPages, TablesTooLargeForTheAreaAreRefusedBeforeTheyAreLaidOut)
{
    // A cell weighs ten characters while a file is read: the largest square
    // table of empty cells an area of 128 dots reads is 323 x 323, and the
    // same file loads in the editor.
    const struct {
        int rows, columns;
        bool inArea;
    } cases[] = {{72, 72, true}, {323, 323, true}, {324, 324, false}, {360, 360, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        const std::string bytes = tableRtf(c.rows, c.columns, "", [](int, int) { return std::string(); });
        qm::rich::RichContent content;
        std::string error;
        qm::rich::ContentLimits limits = qm::richarea::imageTextLimits(128);
        limits.refuse = nullptr;
        EXPECT_EQ(qm::rich::readContent(bytes, qm::rich::DocumentFormat::Rtf, &content, &error, limits), c.inArea)
            << error;
        if (!c.inArea) {
            EXPECT_TRUE(qm::rich::isTooLargeError(error)) << error;
        }
        EXPECT_TRUE(qm::rich::readContent(bytes, qm::rich::DocumentFormat::Rtf, &content, &error)) << error;
    }
    // Cells Qt's document layout has to lay out one by one weigh as before,
    // and are counted once the file is read, before anything is built: a
    // large table with one merged cell, or many small tables.
    qm::rich::RichContent merged;
    std::string error;
    ASSERT_TRUE(qm::rich::readContent(tableRtf(200, 200, "", [](int, int) { return std::string(); }),
                                      qm::rich::DocumentFormat::Rtf, &merged, &error));
    EXPECT_EQ(qm::richarea::pagesRefusal(merged, 128), "");
    auto& table = *std::find_if(merged.blocks.begin(), merged.blocks.end(), [](const auto& b) { return b.table; })->table;
    EXPECT_EQ(qm::richarea::qtLaidOutCells(merged), 0);
    table.cells[0].columnSpan = 2;
    table.cells[1] = qm::rich::Cell{0, 0, {}};
    EXPECT_EQ(qm::richarea::qtLaidOutCells(merged), 200 * 200);
    const std::string said = qm::gbk::toUtf8(qm::richarea::pagesRefusal(merged, 128));
    EXPECT_NE(said.find("40000个表格单元格"), std::string::npos) << said;
    qm::rich::RichContent small;
    ASSERT_TRUE(qm::rich::readContent(tableRtf(30, 30, "", [](int, int) { return std::string(); }),
                                      qm::rich::DocumentFormat::Rtf, &small, &error));
    EXPECT_EQ(qm::richarea::qtLaidOutCells(small), 900);
    EXPECT_EQ(qm::richarea::pagesRefusal(small, 128), "");
    const qm::rich::Block one = small.blocks[0];
    small.blocks.assign(8, one);
    EXPECT_NE(qm::richarea::pagesRefusal(small, 128), "");
}

TEST_F(ImageTextPages, LargeTablesArePaintedAsQtPaintsThem)
{
    // Tables laid out by our own table layout and by Qt's document layout
    // give the same picture, pixel for pixel: looks, fonts, wrapping,
    // alignment, line spacing, several paragraphs in a cell, a table wider
    // than the page, text and a top margin around it, two tables.
    using qm::rich::Alignment;
    const auto style = [](int size, qm::TColor color, bool bold = false) {
        qm::rich::TextStyle s;
        s.fontName = qm::gbk::fromUtf8(size % 2 ? "宋体" : "黑体");
        s.size = size;
        s.color = color;
        s.bold = bold;
        return s;
    };
    struct Case {
        const char* name;
        int rows, columns, width;
        qm::rich::TableLook look;
        std::function<std::vector<qm::rich::Block>(int, int)> cell;
        bool around;
    };
    const auto empty = [](int, int) { return std::vector<qm::rich::Block>{}; };
    // Text styles 0..3, paragraph styles 0..3 (see below).
    const auto words = [](int r, int c) {
        std::vector<qm::rich::Block> blocks;
        if ((r + c) % 2 == 0) {
            qm::rich::Block b;
            b.para = c % 3;
            b.runs.push_back({false, QString::fromUtf8("晴幕显示屏").left(1 + (r * 3 + c) % 5), (r + c) % 3, {}});
            blocks.push_back(b);
        }
        return blocks;
    };
    const auto latin = [](int r, int c) {
        qm::rich::Block b;
        b.para = 3;
        b.runs.push_back({false, QStringLiteral("ab cd efgh %1").arg(r * 10 + c), c % 2 ? 3 : 1, {}});
        qm::rich::Block second;
        second.para = 1;
        second.runs.push_back({false, QString::fromUtf8("第二行很长很长的文字"), 2, {}});
        return r % 2 ? std::vector<qm::rich::Block>{b, second} : std::vector<qm::rich::Block>{b};
    };
    const qm::rich::TableLook standard;
    const Case cases[] = {
        {"empty", 3, 4, 128, standard, empty, false},
        {"free columns", 5, 5, 128, {0, 1, qm::rgbColor(255, 0, 0), 1, qm::rgbColor(0, 0, 255), 0}, words, true},
        {"words", 6, 5, 160, standard, words, true},
        {"latin", 4, 3, 200, {2, 1, qm::rgbColor(255, 0, 0), 1, qm::rgbColor(255, 0, 0), 20}, latin, false},
        {"narrow", 4, 6, 96, standard, latin, true},
        {"wider than the page", 10, 60, 128, {2, 1, qm::rgbColor(255, 0, 0), 1, qm::rgbColor(255, 0, 0), 20}, words,
         true},
        {"border 2", 4, 4, 128, {0, 1, qm::rgbColor(255, 0, 0), 2, qm::rgbColor(0, 255, 0), 30}, words, false},
        {"border 3 in 2", 4, 4, 128, {1, 2, qm::rgbColor(255, 0, 0), 3, qm::rgbColor(0, 255, 0), 30}, latin, true},
        {"no border", 4, 4, 128, {0, 0, qm::rgbColor(255, 0, 0), 0, qm::rgbColor(0, 255, 0), 30}, words, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::rich::RichContent content;
        content.textStyles = {style(12, 0x00FFFF), style(9, 0xFFFFFF, true), style(16, 0x00FF00), style(11, 0xFF00FF)};
        content.paraStyles = {{100, Alignment::Left}, {150, Alignment::Center}, {100, Alignment::Right},
                              {90, Alignment::Left}};
        auto table = std::make_shared<qm::rich::Table>();
        table->rows = c.rows;
        table->columns = c.columns;
        table->look = c.look;
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < c.columns; ++k)
                table->cells.push_back({1, 1, c.cell(r, k)});
        qm::rich::Block before;
        before.runs.push_back({false, QString::fromUtf8("表前"), 2, {}});
        qm::rich::Block after;
        after.para = 1;
        after.runs.push_back({false, QString::fromUtf8("表后的文字"), 0, {}});
        qm::rich::Block tableBlock;
        tableBlock.table = table;
        if (c.around) {
            content.blocks = {before, tableBlock, after, tableBlock, after};
            content.topMargin = 7;
        } else {
            content.blocks = {tableBlock};
        }
        std::string error;
        ASSERT_TRUE(qm::rich::validateContent(content, &error)) << error;
        qm::rich::RichDocument doc;
        doc.setContent(content);
        const qm::rich::DocumentPainting own(*doc.textDocument(), c.width, 1);
        const qm::rich::DocumentPainting qt(*doc.textDocument(), c.width, std::numeric_limits<int>::max());
        ASSERT_EQ(own.width(), qt.width());
        ASSERT_EQ(own.height(), qt.height());
        const QImage a = own.paint(own.width(), own.height());
        const QImage b = qt.paint(qt.width(), qt.height());
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differ += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differ, 0);
        int lit = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                lit += (a.pixel(x, y) & 0xFFFFFFu) != 0;
        EXPECT_GT(lit, 0);
    }
}

TEST_F(ImageTextPages, ATableOfMoreCellsThanOnceAllowedIsLaidOutAndPaintedWhole)
{
    // 65 x 65 cells, more than an area used to read; the last row's cells
    // hold a green character, the others nothing.
    constexpr int kSide = 65;
    const std::string rtf = tableRtf(kSide, kSide, "{\\colortbl;\\red0\\green255\\blue0;}",
                                     [](int row, int) { return row == kSide - 1 ? "\\cf1 8" : ""; });
    const QImage p = areaPages(rtf);
    ASSERT_FALSE(p.isNull());
    const auto lit = [&p](int x, int y) { return (p.pixel(x, y) & 0xFFFFFFu) != 0; };
    // A row's border is a line lit across the table: one above every row
    // and one under the last.
    std::vector<int> lines;
    for (int y = 0; y < p.height(); ++y) {
        int n = 0;
        for (int x = 0; x < p.width(); ++x)
            n += lit(x, y);
        if (n > p.width() / 2)
            lines.push_back(y);
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSide + 1));
    // The last row's characters are in it, and nowhere else.
    const auto greenBetween = [&](int from, int to) {
        int n = 0;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < p.width(); ++x)
                n += (p.pixel(x, y) & 0xFFFFFFu) == 0x00FF00u;
        return n;
    };
    EXPECT_GT(greenBetween(lines[kSide - 1], lines[kSide]), 3 * kSide);
    EXPECT_EQ(greenBetween(0, lines[kSide - 1]), 0);
}

TEST_F(ImageTextPages, ATableOf300RowsOf299CellsIsReadLaidOutAndPainted)
{
    // The size of a large spreadsheet pasted into a document: read within
    // the area's limits and laid out whole. Three cells hold a green
    // character: each is drawn in its own row (found on the lines of the
    // first column, 20 dots wide) and in column order; the free columns of
    // empty cells are as narrow as their borders allow.
    constexpr int kRows = 300;
    constexpr int kColumns = 299;
    const std::pair<int, int> marked[] = {{0, 0}, {150, 150}, {kRows - 1, kColumns - 1}};
    const std::string rtf =
        tableRtf(kRows, kColumns, "{\\colortbl;\\red0\\green255\\blue0;}", [&](int r, int c) {
            return std::find(std::begin(marked), std::end(marked), std::pair{r, c}) != std::end(marked) ? "\\cf1 8"
                                                                                                      : "";
        });
    qm::rich::RichContent content;
    const QImage p = areaPages(rtf, &content);
    ASSERT_FALSE(p.isNull());
    EXPECT_EQ(qm::richarea::pagesRefusal(content, 128), "");
    const auto table = std::find_if(content.blocks.begin(), content.blocks.end(), [](const auto& b) { return b.table; });
    ASSERT_NE(table, content.blocks.end());
    EXPECT_EQ(table->table->rows, kRows);
    EXPECT_EQ(table->table->columns, kColumns);
    const auto colour = [&p](int x, int y) { return p.pixel(x, y) & 0xFFFFFFu; };
    std::vector<int> rows;
    for (int y = 0; y < p.height(); ++y)
        if (colour(10, y) == 0xFF0000u)
            rows.push_back(y);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kRows + 1)) << p.width() << "x" << p.height();
    // The green pixels of each marked cell: within its row, and nowhere else.
    std::vector<std::pair<int, int>> spans(3, {p.width(), -1});   // least and greatest x
    int stray = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            if (colour(x, y) != 0x00FF00u)
                continue;
            const int row = static_cast<int>(std::upper_bound(rows.begin(), rows.end(), y) - rows.begin()) - 1;
            const auto k = std::find_if(std::begin(marked), std::end(marked), [row](const auto& m) { return m.first == row; });
            if (k == std::end(marked)) {
                ++stray;
                continue;
            }
            auto& span = spans[static_cast<std::size_t>(k - std::begin(marked))];
            span = {std::min(span.first, x), std::max(span.second, x)};
        }
    EXPECT_EQ(stray, 0);
    for (const auto& span : spans)
        EXPECT_GT(span.second, span.first);
    EXPECT_LT(spans[0].second, 20);                         // the first column
    EXPECT_GT(spans[1].first, spans[0].second + 140);       // 150 columns on, each a dot at least
    EXPECT_GT(spans[2].first, spans[1].second + 140);
    EXPECT_LT(spans[2].second, p.width() - 1);              // before the right border
    EXPECT_GT(spans[2].second, p.width() - 12);             // in the last column

    // In an area 128 dots wide its rows flow on within the width: the three
    // characters, drawn whole, lie one under the other in reading order,
    // the first on the first line, the middle one half way down.
    qm::rich::RichDocument doc;
    doc.setContent(content);
    const qm::richarea::PaintedPages narrow = qm::richarea::paintAreaPages(doc, 128, 64, 1);
    ASSERT_FALSE(narrow.tooLarge);
    const QImage& f = narrow.picture;
    EXPECT_LE(f.width(), 128);
    const auto greens = [](const QImage& picture, std::vector<int>* starts) {
        int n = 0;
        int last = -2;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                if ((picture.pixel(x, y) & 0xFFFFFFu) != 0x00FF00u)
                    continue;
                ++n;
                if (starts && y > last + 1)
                    starts->push_back(y);
                last = y;
            }
        return n;
    };
    std::vector<int> lines;
    EXPECT_EQ(greens(f, &lines), greens(p, nullptr));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_LT(lines[0], 20);
    EXPECT_GT(lines[1], lines[2] * 2 / 5);
    EXPECT_LT(lines[1], lines[2] * 3 / 5);
}

} // namespace

namespace {

int redPixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
    return n;
}

} // namespace

// A table wider than the area is laid out within its width: every cell's
// text is painted (as many red dots as in the table painted whole, as
// wide as it is), nothing lies right of the area; a table that fits is
// painted as it is. Tables of fewer than 1,024 cells flow as Qt lays them
// out, larger ones as TableLayout does.
TEST_F(ImageTextPages, ATableWiderThanTheAreaIsLaidOutWithinItsWidth)
{
    const struct {
        const char* name;
        int rows, columns, padding, firstColumn;
        bool merged;
        int width;
    } cases[] = {
        {"three cells with padding, as the editor inserts them", 1, 3, 4, 45, false, 32},
        {"a fixed first column wider than the area", 2, 2, 0, 45, false, 40},
        {"four columns into two", 2, 4, 0, 0, false, 40},
        {"merged cells", 1, 3, 4, 0, true, 32},
        {"a table that fits", 2, 3, 0, 0, false, 128},
        {"a pasted spreadsheet of 1,280 cells, its first column fixed", 32, 40, 0, 45, false, 64},
        {"1,024 cells with padding, four a row", 4, 256, 4, 0, false, 100},
        {"a spreadsheet of 1,200 cells that fits", 40, 30, 0, 45, false, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::rich::RichDocument doc;
        doc.setContent(qmtest::redCellsTable(c.rows, c.columns, c.padding, c.firstColumn, c.merged));
        const qm::rich::DocumentPainting whole(*doc.textDocument(), 1);
        const QImage all = whole.paint(whole.width(), whole.height());
        const qm::richarea::PaintedPages narrow = qm::richarea::paintAreaPages(doc, c.width, 32, 1);
        ASSERT_FALSE(narrow.tooLarge);
        ASSERT_FALSE(narrow.picture.isNull());
        EXPECT_LE(narrow.pages.pageWidth, c.width);
        EXPECT_GT(redPixels(all), 0);
        EXPECT_EQ(redPixels(narrow.picture), redPixels(all));
        // The document itself keeps its table.
        EXPECT_EQ(doc.content(), qmtest::redCellsTable(c.rows, c.columns, c.padding, c.firstColumn, c.merged));
    }
}

namespace {

// `cells` red numbers (text(i)) in a table `columns` wide, read row after
// row, the last row filled up with empty cells; green borders.
qm::rich::RichContent numbersTable(int cells, int columns, int padding, int firstColumn,
                                   const std::function<QString(int)>& text)
{
    qm::rich::RichContent content;
    content.textStyles.push_back(qmtest::songStyle(0x0000FF));
    content.paraStyles.emplace_back();
    auto table = std::make_shared<qm::rich::Table>();
    table->columns = columns;
    table->rows = (cells + columns - 1) / columns;
    table->look.cellPadding = padding;
    table->look.firstColumnWidth = firstColumn;
    table->look.borderColor = table->look.cellBorderColor = 0x00FF00;
    table->cells.resize(static_cast<std::size_t>(table->rows * table->columns));
    for (int i = 0; i < cells; ++i) {
        qm::rich::Block paragraph;
        qm::rich::Run run;
        run.text = text(i);
        paragraph.runs.push_back(run);
        table->cells[static_cast<std::size_t>(i)].blocks.push_back(paragraph);
    }
    qm::rich::Block block;
    block.table = table;
    content.blocks.push_back(block);
    return content;
}

// The runs of rows holding a red dot (text lines, or parts of them).
int redLines(const QImage& picture)
{
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool red = false;
        for (int x = 0; x < picture.width() && !red; ++x)
            red = (picture.pixel(x, y) & 0xFFFFFFu) == 0xFF0000u;
        lines += red && !inLine;
        inLine = red;
    }
    return lines;
}

} // namespace

// In an area too narrow for a row of a table, a row holds only as many
// cells as fit with their words whole: "123 | 456 | 789" in 32 dots flows
// one cell a row, each number on one line (as the same cells in a table
// of one column are painted); so do tables TableLayout lays out.
TEST_F(ImageTextPages, ACellFitsARowOnlyWithItsWordsWhole)
{
    const auto number = [](int i) { return QString::number(100 * (i % 9 + 1) + 10 * ((i + 1) % 9 + 1) + (i + 2) % 9 + 1); };
    const struct {
        const char* name;
        int cells, columns, padding, firstColumn, width;
    } cases[] = {
        {"123 | 456 | 789 as the editor inserts it", 3, 3, 4, 45, 32},
        {"123 | 456 | 789 without padding", 3, 3, 0, 0, 32},
        {"two rows of four", 8, 4, 0, 0, 32},
        {"1,024 cells laid out by TableLayout", 1024, 4, 0, 0, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qm::rich::RichDocument table, column;
        table.setContent(numbersTable(c.cells, c.columns, c.padding, c.firstColumn, number));
        column.setContent(numbersTable(c.cells, 1, c.padding, 0, number));
        QImage painted, expected;
        if (c.cells < qm::rich::kOwnTableLayoutCells) {
            const qm::richarea::PaintedPages narrow = qm::richarea::paintAreaPages(table, c.width, 32, 1);
            const qm::richarea::PaintedPages one = qm::richarea::paintAreaPages(column, c.width, 32, 1);
            ASSERT_FALSE(narrow.tooLarge);
            painted = narrow.picture;
            expected = one.picture;
        } else {
            constexpr auto flow = qm::rich::WideTables::Flowed;
            const qm::rich::DocumentPainting narrow(*table.textDocument(), c.width, qm::rich::kOwnTableLayoutCells, flow);
            const qm::rich::DocumentPainting one(*column.textDocument(), c.width, qm::rich::kOwnTableLayoutCells, flow);
            painted = narrow.paint(narrow.width(), narrow.height());
            expected = one.paint(one.width(), one.height());
        }
        ASSERT_FALSE(expected.isNull());
        EXPECT_GT(redPixels(expected), 0);
        // The numbers' lines as in one column, every digit drawn.
        EXPECT_EQ(redLines(painted), redLines(expected));
        EXPECT_EQ(redPixels(painted), redPixels(expected));
        if (c.cells < qm::rich::kOwnTableLayoutCells) {
            EXPECT_TRUE(painted == expected);
        }
    }
}
