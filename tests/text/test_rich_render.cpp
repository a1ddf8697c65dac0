// What a rich-text rendering makes and stores: the picture drawn with the
// real LED fonts, the page count, strip length and separators, the files it
// writes, and the input built from the area record.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QColor>

#include "model/globals.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "rich_doc.h"
#include "text/rich_render.h"
#include "text_test_util.h"
#include "text_repeat.h"

using namespace qm::richarea;
using texttest::areaOf;
using texttest::DocBuilder;
using texttest::roundMetrics;
using texttest::styleOf;

namespace {

using qm::test::repeat;

// Effect codes are looked up by name, so the vocabulary has to be filled before a test asks for a
// strip length; it is emptied again after each test.
class RichFinishing : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        setEffectNames();
        initstring();
    }
    void TearDown() override { clearVocabulary(); }
};

TEST_F(RichFinishing, StripLengthPagesAndSeparators)
{
    // The expectations for code 2 hold only if the vocabulary calls it a left scroll. The test
    // stops here otherwise, as the table below would then mean nothing.
    ASSERT_NE(EffectNames.at(2).find(SEffectScrollLeft), std::string::npos);
    struct Case {
        const char* name;
        int effect;
        std::int64_t width;
        int innerWidth;
        int innerHeight;
        std::int32_t stripLength;
        int separators;
    };
    // A continuous move is as long as the drawn width. Other effects count pages, rounded up,
    // times the inner height: 130 over 64 is three pages, 3 x 16 = 48. Separators count only whole
    // inner widths, so the same 130 gives two. Without an inner width the strip is one page high
    // and there is one separator, which also keeps the division by zero out.
    const std::vector<Case> cases = {
        {"continuous left move: the width", 2, 100, 64, 16, 100, 1},
        {"continuous right move: the width", 3, 130, 64, 16, 130, 2},
        {"paged: three pages of 16", 1, 192, 64, 16, 48, 3},
        {"two pages, the second separator at the right edge", 1, 128, 64, 16, 32, 2},
        {"a partial page counts whole", 1, 130, 64, 16, 48, 2},
        {"nothing drawn", 1, 0, 64, 16, 0, 0},
        {"no inner width", 1, 0, 0, 16, 16, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(richStripLength(c.effect, c.width, c.innerWidth, c.innerHeight), c.stripLength) << c.name;
        EXPECT_EQ(separatorCount(c.innerWidth, c.width), c.separators) << c.name;
    }
}

TEST_F(RichFinishing, RenderedAreaCountsPagesAndStoresThem)
{
    // 64 x 16, eight characters: two pages of 64, two separators.
    RichAreaInput in;
    // Eight characters of 16 dots make 128, exactly two pages of 64, so no partial page is
    // involved.
    in.items = DocBuilder().text(repeat(G("高"), 8), styleOf(16)).doc();
    in.area = areaOf(64, 16);
    const RichAreaOutput out = renderRichArea(in, roundMetrics());
    EXPECT_EQ(out.imageWidth, 128);
    EXPECT_EQ(out.pages, 2);
    EXPECT_EQ(out.separators, 2);
    EXPECT_EQ(out.stripLength, 32);
    // Byte offsets from 0, not character counts: four two-byte characters fill a page, so the
    // second starts at 8, and the closing entry 16 is the end of the text.
    EXPECT_EQ(out.lineStarts, (std::vector<std::int32_t>{0, 8, 16}));
    ASSERT_FALSE(out.picture.isNull());
    EXPECT_EQ(out.picture.width(), 128);
    EXPECT_EQ(out.picture.height(), 16);

    // Only the page count and strip length are checked in the record, at the index passed to the
    // store.
    TjiemuProp j;
    storeRichArea(j, 3, out);
    EXPECT_EQ(j.AreaPages[3], 2);
    EXPECT_EQ(j.AreaStripLength[3], 32);
}

TEST_F(RichFinishing, NoInnerWidthOrTooLongGivesNoPicture)
{
    RichAreaInput narrow;
    narrow.items = DocBuilder().text(G("高")).doc();
    // The border of 8 is taken from both sides: 16 - 2 x 8 leaves no inner width. The area still
    // counts as one page, though nothing is drawn.
    narrow.area = areaOf(16, 32, true, 1, false, 8);
    const RichAreaOutput a = renderRichArea(narrow, roundMetrics());
    EXPECT_TRUE(a.picture.isNull());
    EXPECT_EQ(a.pages, 1);
    EXPECT_EQ(a.imageWidth, 0);

    RichAreaInput longStrip;
    longStrip.items = DocBuilder().text(repeat(G("高"), 1100)).doc();
    // Effect 2 on a single line puts all 1,100 characters into one strip. A strip over the limit
    // is refused whole, not cut: the flag is set and both width and length stay 0.
    longStrip.area = areaOf(64, 16, false, 2);
    const RichAreaOutput b = renderRichArea(longStrip, roundMetrics());
    EXPECT_TRUE(b.tooLong);
    EXPECT_TRUE(b.picture.isNull());
    EXPECT_EQ(b.imageWidth, 0);
    EXPECT_EQ(b.stripLength, 0);
}

TEST(RichFiles, WhichFilesARenderingWrites)
{
    struct Case {
        const char* name;
        bool cellReady;
        int noSave;
        int browseMode;
        bool newerFamily;
        RichFiles files;
    };
    // Each pair follows two independent rules, both needing a ready cell. The first file is
    // written when noSave is 0 or for the newer family; the second when browseMode is above 0, so
    // 2 counts and -1 does not.
    const std::vector<Case> cases = {
        {"document loaded, browsing", true, 1, 1, false, {false, true}},
        {"document loaded, not browsing", true, 1, 0, false, {false, false}},
        {"toolbar save, not browsing", true, 0, 0, false, {true, false}},
        {"toolbar save, browsing", true, 0, 1, false, {true, true}},
        {"newer family copy, not browsing", true, 1, 0, true, {true, false}},
        {"newer family copy, browsing", true, 0, 2, true, {true, true}},
        {"negative browse mode", true, 0, -1, false, {true, false}},
        {"no cell: nothing", false, 0, 1, true, {false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(richFilesToWrite(c.cellReady, c.noSave, c.browseMode, c.newerFamily), c.files) << c.name;
}

TEST(RichInputs, TakenFromTheAreaRecord)
{
    // The values differ from field to field, so two fields read in each other's place would show.
    TjiemuProp j;
    j.AreaWidth[2] = 96;
    j.AreaHeight[2] = 32;
    j.AreaBorderHeight[2] = 4;
    j.AreaMultiLine[2] = 0;
    j.AreaHalfWidth[2] = 2;
    j.AreaEffect[2] = 3;
    const auto doc = DocBuilder().text("AB").doc();
    const RichAreaInput in = richInputFromRecord(j, 2, doc);
    EXPECT_EQ(in.items, doc);
    EXPECT_EQ(in.area, areaOf(96, 32, false, 3, true, 4));

    // The multi-line field is a flag: 5 counts as set just as 1 would. A half width of 2 gave a
    // couplet above, 0 gives none.
    j.AreaMultiLine[2] = 5;
    j.AreaHalfWidth[2] = 0;
    const RichAreaInput other = richInputFromRecord(j, 2, doc);
    EXPECT_TRUE(other.area.multiLine);
    EXPECT_FALSE(other.area.couplet);
}

TEST(RichPixels, CharactersLandInTheirCellsInTheirColours)
{
    // This test runs outside the fixture, so it has to start the GUI application itself before
    // fonts are used.
    texttest::ensureGuiApp();
    // 32 x 16 with a 16-LED font: two red characters on page 0, a green one
    // at the start of page 1; nothing right of x = 48.
    qm::rich::TextStyle red = styleOf(12, false, 0, qm::rgbColor(255, 0, 0));
    red.fontName = G("宋体");
    qm::rich::TextStyle green = red;
    green.color = qm::rgbColor(0, 255, 0);
    RichAreaInput in;
    in.items = DocBuilder().text(repeat(G("国"), 2), red).text(G("国"), green).doc();
    in.area = areaOf(32, 16);
    // No metrics are passed here, unlike in the tests above: the characters are measured and drawn
    // with the real fonts.
    const RichAreaOutput out = renderRichArea(in);
    ASSERT_EQ(out.imageWidth, 64);
    ASSERT_EQ(out.picture.width(), 64);
    ASSERT_EQ(out.picture.height(), 16);

    // The colours met in each column, black left out. The mask drops the alpha byte, which would
    // otherwise make black pixels count as lit.
    std::vector<std::set<QRgb>> columns(64);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb p = out.picture.pixel(x, y) & 0xFFFFFF;
            if (p != 0)
                columns[static_cast<std::size_t>(x)].insert(p);
        }
    const QRgb r = qRgb(255, 0, 0) & 0xFFFFFF;
    const QRgb g = qRgb(0, 255, 0) & 0xFFFFFF;
    // Checks that each lit pixel in columns from..to-1 has the given colour, and returns whether
    // there was one, so that a blank cell cannot pass as a correct one.
    const auto only = [&](int from, int to, QRgb colour) {
        bool any = false;
        for (int x = from; x < to; ++x) {
            for (QRgb p : columns[static_cast<std::size_t>(x)])
                EXPECT_EQ(p, colour) << "column " << x;
            any = any || !columns[static_cast<std::size_t>(x)].empty();
        }
        return any;
    };
    EXPECT_TRUE(only(0, 16, r));
    EXPECT_TRUE(only(16, 32, r));
    EXPECT_TRUE(only(32, 48, g));
    // Black is never put into the sets, so colour 0 matches nothing: these columns must be empty.
    EXPECT_FALSE(only(48, 64, 0));
}

} // namespace
