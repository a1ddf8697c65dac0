// Image-text pages: how many pages a formatted document fills, the strip
// length by effect, and the painted pages.

#include <gtest/gtest.h>

#include <QTextDocument>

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

} // namespace
