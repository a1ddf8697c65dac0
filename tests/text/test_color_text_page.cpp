// The text picture of the colourful-text editor: its page rules measured
// with round metrics (a one-byte character 6 wide, a two-byte one and the
// cell 12, "AA" 12), and the rendering with the real LED fonts ("宋体" at 12
// points is 16 pixels, "中" 16 wide) with the record values it stores.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_metrics.h"
#include "model/globals.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "text/color_text_page.h"
#include "text/text_layout.h"
#include "text_test_util.h"

using namespace qm::textarea;
using namespace qm::colortext;

namespace {

// Holds the parts of a run that the tests compare, with begin and length counted in bytes of the
// text. The run's kind is left out and needs a check of its own.
struct LaidRun {
    std::size_t begin, length;
    int x, y;
    bool operator==(const LaidRun&) const = default;
};

std::vector<LaidRun> runsOf(const TextLayout& layout)
{
    std::vector<LaidRun> runs;
    for (const TextRun& r : layout.runs)
        runs.push_back({r.begin, r.length, r.x, r.y});
    return runs;
}

// Switches on the rules for colourful text through colorText; fields not set here keep the
// defaults of LayoutInput.
LayoutInput colourInput(const std::string& text, int width, int height, int border = 0)
{
    LayoutInput in;
    in.text = text;
    in.areaWidth = width;
    in.areaHeight = height;
    in.border = border;
    in.colorText = true;
    return in;
}

TEST(ColorTextLayout, PagesFollowTheEditorsRules)
{
    const std::string nihaoA = G("你好") + "A";
    const std::string three = G("你好吗");
    struct Case {
        const char* name;
        std::string text;
        int width, height, border;
        texttest::FakeMetrics metrics;
        int inner, pageWidth, step;
        std::vector<std::size_t> lineStarts;
        std::int64_t imageWidth;
    };
    // The line starts end with the length of the text, so two lines give three entries. In the
    // third case the inner width is 40 - 2 * 4 = 32, which rounds down to five half cells of 6, or
    // 30, while the step stays 32. Two characters of 12 fit a line, a third would need 36, and two
    // pages make an image 64 wide.
    const std::vector<Case> cases = {
        {"a last one-byte character keeps its line", nihaoA, 24, 12, 0, texttest::FakeMetrics(), 24, 24, 24, {0, 4, 5}, 48},
        {"an area narrower than a cell gets pages a cell wide", G("你好"), 5, 12, 0, texttest::FakeMetrics(), 12, 12, 12, {0, 2, 4}, 24},
        {"the page width rounds down to whole half cells", G("你好你好"), 40, 12, 4, texttest::FakeMetrics(), 32, 30, 32, {0, 4, 8}, 64},
        {"an odd cell still fits its page", three, 13, 13, 0, texttest::FakeMetrics(7, 13, 13), 13, 13, 13,
         {0, 2, 4, 6}, 39},
        {"a border thicker than the area", G("你"), 10, 30, 6, texttest::FakeMetrics(), 12, 12, 12, {0, 2}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = layoutText(colourInput(c.text, c.width, c.height, c.border), c.metrics);
        EXPECT_FALSE(layout.empty);
        EXPECT_EQ(layout.innerWidth, c.inner);
        EXPECT_EQ(layout.pageWidth, c.pageWidth);
        // A page is never narrower than a cell, or a two-byte character would fit on no line. With
        // a cell of 13 the half cell is 6, and rounding down alone would give 12.
        EXPECT_GE(layout.pageWidth, layout.cellWidth);
        EXPECT_EQ(layout.step, c.step);
        EXPECT_EQ(layout.lineStarts, c.lineStarts);
        EXPECT_EQ(layout.imageWidth, c.imageWidth);
    }
}

TEST(ColorTextLayout, LastPageIsCentredOnTheLinesItHolds)
{
    // Five lines of two characters on pages of four lines; the last line
    // holds one character.
    const std::string text = G("一二三四五六七八九");
    LayoutInput in = colourInput(text, 24, 48);
    // The shift of 2 is added to the rows of both pages, after the last page has been centred.
    in.textOffsetY = 2;
    const TextLayout plain = layoutText(in, texttest::FakeMetrics());
    ASSERT_EQ(plain.lineCount, 5);
    ASSERT_EQ(plain.pageCount, 2);
    // Nine characters at two a line make five lines of up to 4 bytes, and 48 div 12 = 4 of them
    // fit a page. The fifth opens the second page, which starts at x = 24.
    EXPECT_EQ(runsOf(plain), (std::vector<LaidRun>{{0, 4, 0, 2},
                                               {4, 4, 0, 14},
                                               {8, 4, 0, 26},
                                               {12, 4, 0, 38},
                                               // (48 - 12 * 1) / 2 = 18 down, (24 - 12) / 2 = 6 across
                                               {16, 2, 24 + 6, 18 + 2}}));
    // A colour per character takes no row shift.
    in.cycled = true;
    const TextLayout cycled = layoutText(in, texttest::FakeMetrics());
    EXPECT_EQ(cycled.runs.back().y, 18);
    EXPECT_EQ(cycled.runs.front().y, 0);
}

TEST(ColorTextLayout, EveryLineIsCentredWhateverTheAlignment)
{
    // "你好你" fills the 36-pixel page; "好A" is 18 wide.
    const std::string text = G("你好你好") + "A";
    for (int align : {1, 2, 3}) {
        SCOPED_TRACE(align);
        LayoutInput in = colourInput(text, 36, 24);
        in.align = align;
        const TextLayout layout = layoutText(in, texttest::FakeMetrics());
        // The second line stands at (36 - 18) / 2 = 9 for each of the three alignments.
        EXPECT_EQ(runsOf(layout), (std::vector<LaidRun>{{0, 6, 0, 0}, {6, 3, 9, 12}}));
        // The centring is already in the x of each run; an offset of the whole block would move
        // the lines twice.
        EXPECT_EQ(layout.blockOffsetX, 0);
    }
}

TEST(ColorTextLayout, CoupletModeDoesNotExist)
{
    const std::string text = G("你好");
    LayoutInput in = colourInput(text, 24, 12);
    const TextLayout normal = layoutText(in, texttest::FakeMetrics());
    in.couplet = true;
    const TextLayout couplet = layoutText(in, texttest::FakeMetrics());
    EXPECT_EQ(runsOf(couplet), runsOf(normal));
    // runsOf leaves out the kind, so it is checked here: the flag must not change the way the text
    // is drawn either.
    EXPECT_EQ(couplet.runs.front().kind, DrawKind::Plain);
}

// Effect names and vocabulary are set up before each test, since the tests fill records with
// effect numbers and render from them.
class ColorTextPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        setEffectNames();
        initstring();
    }
    void TearDown() override { clearVocabulary(); }

    // Fills area 1 of a fresh record. The keep-size flag, background and file get values that
    // differ from what storing might leave, so the tests can tell a field that was written from
    // one left alone.
    static TjiemuProp area(int width, int height, int border, int effect, const std::string& text)
    {
        TjiemuProp j;
        j.AreaType[1] = STypeColorText;
        j.AreaWidth[1] = width;
        j.AreaHeight[1] = height;
        j.AreaBorderHeight[1] = border;
        j.AreaEffect[1] = effect;
        j.AreaAlign[1] = 3;
        j.AreaColor[1] = 79;
        j.AreaFontName[1] = G("宋体");
        j.AreaFontSize[1] = 1; // 16 LEDs high
        j.AreaText[1] = text;
        j.AreaKeepSize[1] = 1;
        j.AreaBackground[1] = 4;
        j.AreaFile[1] = "/docs/area.gif";
        return j;
    }
};

TEST_F(ColorTextPageTest, RecordValuesCountWholeAreas)
{
    const std::string ten = G("一二三四五六七八九十"); // 160 pixels, four characters a page of 64
    struct Case {
        const char* name;
        int width, height, border, effect;
        bool strip;
        std::int64_t imageWidth;
        int pages, pageLines;
        std::int32_t stripLength;
    };
    // Ten characters at four a page of 64 make three pages, 192 pixels wide. With a border of 4
    // the area is 72 wide: 192 / 72 is 2.67, so there are 3 pages begun but only 2 whole widths.
    // The strip has no page filling, 160 pixels or 2.5 widths, which again gives 3 and 2. For
    // paged text the strip length is the pages times the full height of the area, border included;
    // for a strip it is the picture's width.
    const Case cases[] = {
        {"pages", 64, 16, 0, 0, false, 192, 3, 3, 3 * 16},
        {"pages inside a border", 72, 24, 4, 0, false, 192, 3, 2, 3 * 24},
        {"a continuous move draws a strip", 64, 16, 0, 2, true, 160, 3, 2, 160},
        {"no width: one page", 0, 16, 0, 0, false, 160, 1, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TjiemuProp j = area(c.width, c.height, c.border, c.effect, ten);
        const ColorTextPageInput in = pageInputFromRecord(j, 1, 0);
        const ColorTextPage page = renderColorTextPage(in);
        EXPECT_EQ(page.strip, c.strip);
        EXPECT_EQ(page.imageWidth, c.imageWidth);
        ASSERT_FALSE(page.rendered.picture.isNull());
        EXPECT_EQ(page.rendered.picture.width(), c.imageWidth);
        // The picture covers only the inside of the border, so its height is the inner one and not
        // that of the area.
        EXPECT_EQ(page.rendered.picture.height(), page.innerHeight);
        EXPECT_EQ(page.pages, c.pages);
        EXPECT_EQ(page.pageLines, c.pageLines);
        EXPECT_EQ(page.stripLength, c.stripLength);

        storeColorTextPage(j, 1, in, page);
        EXPECT_EQ(j.AreaPages[1], c.pages);
        EXPECT_EQ(j.AreaStripLength[1], c.stripLength);
        // Storing resets the flag, which the record had at 1.
        EXPECT_EQ(j.AreaKeepSize[1], 0);
        // Text, font size and colour go through the page input and back, and must return as they
        // were.
        EXPECT_EQ(j.AreaText[1], ten);
        EXPECT_EQ(j.AreaFontSize[1], 1);
        EXPECT_EQ(j.AreaColor[1], 79);
        // The editor's background and GIF stay.
        EXPECT_EQ(j.AreaBackground[1], 4);
        EXPECT_EQ(j.AreaFile[1], "/docs/area.gif");
    }
}

TEST_F(ColorTextPageTest, AFontThatIsNotInstalledKeepsItsNameAndIsDrawnBySubstitution)
{
    const std::string text = G("中文") + "12";
    TjiemuProp known = area(64, 16, 0, 0, text);
    // The two records differ only in the font's name, so any difference between the pictures would
    // come from the font.
    TjiemuProp unknown = known;
    unknown.AreaFontName[1] = "NoSuchFontAnywhere";

    // The font list shows no selection for it: the recorded name is drawn.
    TextPanelValues panel;
    panel.memoText = text;
    panel.sizeIndex = 1;
    panel.sizeText = WB_CB_ZTDX_items()[1];
    // An index of -1 means that nothing is selected in the list; the name must then come from the
    // record passed beside the panel.
    panel.fontIndex = -1;
    const ColorTextPageInput fromPanel = pageInputFromPanel(panel, unknown, 1, 0);
    const ColorTextPageInput fromRecord = pageInputFromRecord(unknown, 1, 0);
    EXPECT_EQ(fromPanel.style.fontName, "NoSuchFontAnywhere");
    EXPECT_EQ(fromRecord.style.fontName, "NoSuchFontAnywhere");

    const ColorTextPage drawn = renderColorTextPage(fromRecord);
    const ColorTextPage reference = renderColorTextPage(pageInputFromRecord(known, 1, 0));
    ASSERT_FALSE(drawn.rendered.picture.isNull());
    // The substitute has to give the very picture that 宋体 gives, pixel for pixel.
    EXPECT_EQ(drawn.rendered.picture, reference.rendered.picture);
    // Two blank pictures would be equal as well, so the red pixels are counted to show that text
    // was really drawn.
    int lit = 0;
    for (int y = 0; y < drawn.rendered.picture.height(); ++y)
        for (int x = 0; x < drawn.rendered.picture.width(); ++x)
            lit += drawn.rendered.picture.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_GT(lit, 20);

    storeColorTextPage(unknown, 1, fromRecord, drawn);
    // Storing writes back the recorded name and not that of the substitute, so the choice survives
    // on a machine without the font.
    EXPECT_EQ(unknown.AreaFontName[1], "NoSuchFontAnywhere");
}

} // namespace
