// Image-text pages: how many pages a formatted document fills, the strip
// length by effect, and the painted pages.

#include <gtest/gtest.h>

#include <QTextDocument>

#include <string>

#include "platform/richtext/document_file.h"

#include "model/vocabulary.h"
#include "text/rich_pages.h"
#include "text_test_util.h"

namespace {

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
    // A table cell costs Qt's layout the time of hundreds of characters:
    // an image-text area weighs it so, and refuses a table of more cells
    // than it can lay out in the time of its longest text before building
    // anything; the same file loads in the editor, and a smaller table in
    // the area.
    const auto table = [](int rows, int columns) {
        std::string rtf = "{\\rtf1\\ansi\\ansicpg936 ";
        for (int r = 0; r < rows; ++r) {
            rtf += "\\trowd";
            for (int c = 1; c <= columns; ++c)
                rtf += "\\cellx" + std::to_string(c * 300);
            for (int c = 0; c < columns; ++c)
                rtf += "\\pard\\intbl " + std::to_string(c) + "\\cell ";
            rtf += "\\row ";
        }
        return rtf + "\\pard\\par}";
    };
    const struct {
        int rows, columns;
        bool inArea;
    } cases[] = {{40, 40, true}, {60, 60, true}, {70, 70, false}, {200, 200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        const std::string bytes = table(c.rows, c.columns);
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

} // namespace
