// Image-text pages: how many pages a formatted document fills, the strip
// length by effect, and the painted pages.

#include <gtest/gtest.h>

#include <QTextDocument>

#include <functional>
#include <string>
#include <vector>

#include "platform/richtext/document_file.h"

#include "model/vocabulary.h"
#include "text/rich_pages.h"
#include "text_test_util.h"

namespace {

// An RTF table of rows x columns cells 20 dots wide, cell (r, c) holding
// text(r, c), after a header (a colour table).
std::string tableRtf(int rows, int columns, const std::string& head,
                     const std::function<std::string(int, int)>& text)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg936" + head + " ";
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
        const richarea::DocumentPages p = richarea::documentPages(64, c.height, c.top, c.innerWidth, c.innerHeight, c.effect);
        EXPECT_EQ(p.pageCount, c.count);
        EXPECT_EQ(p.imageHeight, c.imageHeight);
        EXPECT_EQ(p.areaPages, c.areaPages);
        EXPECT_EQ(p.stripLength, c.strip);
    }
    // The preview: no page without an inner height, and the strip length is
    // the height whatever the effect.
    EXPECT_EQ(richarea::previewPages(64, 61, 0, 30).imageHeight, 90);
    EXPECT_EQ(richarea::previewPages(64, 61, 0, 0).pageCount, 0);
}

TEST_F(ImageTextPages, PagesArePaintedOnBlackAtThePageSize)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("HI HI HI HI HI HI HI HI HI HI"));
    const richarea::DocumentPages pages = richarea::documentPages(32, 40, 0, 32, 16, 1);
    const QImage picture = richarea::paintPages(doc, pages);
    ASSERT_EQ(picture.size(), QSize(32, 48));
    bool lit = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit = lit || (picture.pixel(x, y) & 0xFFFFFFu) != 0;
    EXPECT_TRUE(lit);
    EXPECT_TRUE(richarea::paintPages(doc, richarea::documentPages(32, 40, 0, 32, 0, 1)).isNull());
}

TEST_F(ImageTextPages, LargeTablesAreRefusedWhileTheyAreRead)
{
    // A table cell costs Qt's layout the time of a couple hundred characters:
    // an image-text area weighs it so, and refuses a table of more cells
    // than it can lay out in the time of its longest text before building
    // anything; the same file loads in the editor, and a smaller table in
    // the area.
    const struct {
        int rows, columns;
        bool inArea;
    } cases[] = {{40, 40, true}, {71, 71, true}, {72, 72, false}, {200, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        const std::string bytes =
            tableRtf(c.rows, c.columns, "", [](int, int column) { return std::to_string(column); });
        qm::rich::RichContent content;
        std::string error;
        EXPECT_EQ(qm::rich::readContent(bytes, qm::rich::DocumentFormat::Rtf, &content, &error,
                                        richarea::imageTextLimits(128)),
                  c.inArea)
            << error;
        if (!c.inArea) {
            EXPECT_TRUE(qm::rich::isTooLargeError(error)) << error;
        }
        EXPECT_TRUE(qm::rich::readContent(bytes, qm::rich::DocumentFormat::Rtf, &content, &error)) << error;
    }
}

TEST_F(ImageTextPages, ATableOfMoreCellsThanOnceAllowedIsLaidOutAndPaintedWhole)
{
    // 65 x 65 cells, more than an area used to read; the last row's cells
    // hold a green character, the others nothing.
    constexpr int kSide = 65;
    const std::string rtf = tableRtf(kSide, kSide, "{\\colortbl;\\red0\\green255\\blue0;}",
                                     [](int row, int) { return row == kSide - 1 ? "\\cf1 8" : ""; });
    qm::rich::RichContent content;
    std::string error;
    ASSERT_TRUE(qm::rich::readContent(rtf, qm::rich::DocumentFormat::Rtf, &content, &error,
                                      richarea::imageTextLimits(128)))
        << error;
    qm::rich::RichDocument doc;
    doc.setContent(content);
    const richarea::PaintedPages painted = richarea::paintAreaPages(doc, 128, 64, 1);
    ASSERT_FALSE(painted.tooLarge);
    const QImage& p = painted.picture;
    ASSERT_FALSE(p.isNull());
    ASSERT_EQ(p.height(), painted.pages.imageHeight);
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

} // namespace
