// The plain-text renderer without a window: the memo's text round trip, the
// input built from an area record, and what a rendering makes and stores.
// Real LED fonts: "宋体" at 12 points is 16 pixels, "中" 16 wide, "1" 8.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/globals.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/memo_text.h"
#include "text/text_inputs.h"
#include "text_test_util.h"
#include "text_repeat.h"

using namespace qm::textarea;

namespace {

using qm::test::repeat;

// Setting a text and reading it back changes it: breaks become CRLF and bytes that form no
// character become a question mark. Code comparing a stored text with the memo's has to allow for
// this.
TEST(MemoText, TextGivenBackAfterSettingIt)
{
    struct Case {
        const char* name;
        std::string text;
        std::string back;
    };
    // A CR takes a following LF with it, but an LF takes no CR, hence two breaks for LF CR. A lead
    // byte does not swallow the break after it: it alone turns into "?". The string with a NUL is
    // built with its length, since a plain literal would end at the NUL.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"one line", "ab", "ab"},
        {"bare LF", "a\nb", "a\r\nb"},
        {"bare CR", "a\rb", "a\r\nb"},
        {"CRLF", "a\r\nb", "a\r\nb"},
        {"trailing LF", "a\n", "a\r\n"},
        {"trailing CRLF", "a\r\n", "a\r\n"},
        {"only a break", "\n", "\r\n"},
        {"LF then CR is two breaks", "a\n\rb", "a\r\n\r\nb"},
        {"CR then CRLF is two breaks", "a\r\r\nb", "a\r\n\r\nb"},
        {"Chinese lines", G("中文") + "\n" + G("字"), G("中文") + "\r\n" + G("字")},
        {"invalid byte", "a\xFF" "b", "a?b"},
        {"lead byte before a break", "a\x81\nb", "a?\r\nb"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::memo::roundTrip(c.text), c.back) << c.name;
    // Splitting gives at least one line, and a break at the end opens another, empty one: "a\r\n"
    // is two lines.
    EXPECT_EQ(qm::memo::splitLines(""), std::vector<std::string>{""});
    EXPECT_EQ(qm::memo::splitLines("a\r\n"), (std::vector<std::string>{"a", ""}));
}

// Record settings are turned into fonts, colours and effects through the vocabulary, so it is
// filled before each test, after the GUI application that fonts need.
class TextInputs : public ::testing::Test {
protected:
    void SetUp() override
    {
        texttest::ensureGuiApp();
        setEffectNames();
        initstring();
    }

    // A valid record with only area 1 filled in: no border, centred, colour code 79 (red). Each
    // test then overrides just the fields it is about. The font size is an index into the size
    // list, not a number of points.
    static TjiemuProp area(int width, int height, const std::string& text)
    {
        TjiemuProp j;
        j.AreaType[1] = STypeMultiLine;
        j.AreaWidth[1] = width;
        j.AreaHeight[1] = height;
        j.AreaBorderHeight[1] = 0;
        j.AreaEffect[1] = 0;
        j.AreaAlign[1] = 1;
        j.AreaColor[1] = 79;
        j.AreaFontName[1] = G("宋体");
        j.AreaFontSize[1] = 1; // 16 LEDs high
        j.AreaText[1] = text;
        return j;
    }
};

TEST_F(TextInputs, RecordSettingsAsThePanelShowsThem)
{
    // The font expected for a record that names none: the default from the vocabulary, or this one
    // where that is empty.
    const std::string defaultFont = SDefaultFont.empty() ? G("宋体") : SDefaultFont;
    struct Case {
        const char* name;
        std::int32_t color;
        std::int32_t size;
        std::string font;
        // expected
        std::int32_t code;
        qm::TColor colour;
        ColourCycle cycle;
        std::int32_t sizeIndex;
        int points;
        std::string fontName;
    };
    const qm::TColor red = qm::rgbColor(255, 0, 0);
    // Palette codes start at 107, so 126 is entry 19. A palette code past the end, 147, is
    // replaced by 79, while the unknown code 5 is kept and only drawn in the fresh memo's colour.
    // Size indexes run from 0 to 30; -1 and 31 become 1, which is 12 points. The index does not
    // order the sizes: 0 and 11 are both 9 points.
    const std::vector<Case> cases = {
        {"green", 81, 0, G("黑体"), 81, qm::rgbColor(0, 128, 0), ColourCycle::None, 0, 9, G("黑体")},
        {"palette 19", 107 + 19, 11, G("宋体"), 126, PaletteColors[19], ColourCycle::None, 11, 9, G("宋体")},
        {"palette 40 is none: red", 107 + 40, 1, G("宋体"), 79, red, ColourCycle::None, 1, 12, G("宋体")},
        {"three colours", 78, 1, "x", 78, kFreshMemoColour, ColourCycle::Three, 1, 12, "x"},
        {"rainbow", 97, 1, "x", 97, kFreshMemoColour, ColourCycle::Seven, 1, 12, "x"},
        {"outside the menu: the fresh memo's colour", 5, 1, "x", 5, kFreshMemoColour, ColourCycle::None, 1, 12, "x"},
        {"size -1 falls back to item 1", 79, -1, "", 79, red, ColourCycle::None, 1, 12, defaultFont},
        {"size past the list falls back to item 1", 79, 31, "", 79, red, ColourCycle::None, 1, 12, defaultFont},
        {"last size", 79, 30, "", 79, red, ColourCycle::None, 30, 128, defaultFont},
    };
    for (const Case& c : cases) {
        // The bare LF shows that the text goes through the memo's round trip on its way in: it is
        // expected back as CRLF.
        TjiemuProp j = area(64, 32, "a\nb");
        j.AreaColor[1] = c.color;
        j.AreaFontSize[1] = c.size;
        j.AreaFontName[1] = c.font;
        // Any value but 0 should count as bold, so 2 is used instead of 1; both the style and the
        // button state must follow it.
        j.AreaBold[1] = 2;
        // The chain and the vertical offset do not come from the record: they are handed through
        // as given.
        const TextAreaInput in = textInputFromRecord(j, 1, RenderChain::Pn, 3);
        EXPECT_EQ(in.colorCode, c.code) << c.name;
        EXPECT_EQ(in.style.colour, c.colour) << c.name;
        EXPECT_EQ(in.style.cycle, c.cycle) << c.name;
        EXPECT_EQ(in.sizeIndex, c.sizeIndex) << c.name;
        EXPECT_EQ(in.style.points, c.points) << c.name;
        EXPECT_EQ(in.style.fontName, c.fontName) << c.name;
        EXPECT_EQ(in.text, "a\r\nb") << c.name;
        EXPECT_TRUE(in.style.bold && in.boldDown) << c.name;
        EXPECT_EQ(in.chain, RenderChain::Pn) << c.name;
        EXPECT_EQ(in.textOffsetY, 3) << c.name;
    }
}

TEST_F(TextInputs, WhatARenderingMakesAndStores)
{
    struct Case {
        const char* name;
        int width, height, border;
        bool singleLine;
        int effect;
        std::string text;
        // expected
        bool drawn;
        bool tooLong;
        std::int64_t imageWidth;
        int pages;
        int pageLines;
        std::int32_t stripLength;
        std::vector<std::int32_t> lineStarts;
        std::int32_t blockOffsetX;
    };
    // Sixteen bytes and 128 pixels: two pages of 64.
    const std::string eight = repeat(G("中"), 8);
    // Line starts are byte positions counted from 1, with the end of the text as the last entry:
    // four two-byte characters a page give 1, 9, 17. In 56 pixels three characters take 48, and
    // half of the remaining 8 is the block offset 4. Where nothing is laid out the list is just 1.
    // With no inner width the one page still gives a strip length, 32 - 2 x 4 = 24; an empty text
    // gives 0.
    const std::vector<Case> cases = {
        // One strip for the scroll: its length is the image width.
        {"scroll strip", 64, 16, 0, true, 2, eight, true, false, 128, 2, 2, 128, {1, 17}, 0},
        // The same text in pages: the strip length is pages x inner height.
        {"pages", 64, 16, 0, true, 0, eight, true, false, 128, 2, 2, 32, {1, 9, 17}, 0},
        // Three characters a line in 56 pixels, centred 4 from the left.
        {"two lines, the block offset", 56, 32, 0, false, 0, repeat(G("中"), 4), true, false, 56, 1, 1, 32,
         {1, 7, 9}, 4},
        // 2049 characters of 8 pixels: longer than a strip may be.
        {"too long", 64, 16, 0, true, 2, std::string(2049, '1'), false, true, 0, 0, 0, 0, {1}, 0},
        // A border of 4 round 8 pixels leaves no inner width: one page.
        {"no inner width", 8, 32, 4, false, 0, G("中文"), false, false, 0, 1, 0, 24, {1}, 0},
        {"empty text", 64, 32, 0, false, 0, "", false, false, 0, 0, 0, 0, {1}, 0},
    };
    for (const Case& c : cases) {
        TjiemuProp j = area(c.width, c.height, c.text);
        j.AreaType[1] = c.singleLine ? STypeSingleLine : STypeMultiLine;
        j.AreaEffect[1] = c.effect;
        j.AreaBorderHeight[1] = c.border;
        // Leftovers of an earlier rendering, with values no case expects, so that a field the
        // store fails to overwrite is noticed.
        j.AreaPages[1] = 7;
        j.AreaBackground[1] = 3;
        j.AreaFile[1] = "old.bmp";
        const TextAreaInput in = textInputFromRecord(j, 1, RenderChain::Editor, 0);

        // The rendering writes none of the renderer's scratch globals.
        LineStarts = {42};
        // 42 and 99 are results no case produces, so a write to either global would show below.
        BlockOffsetX = 99;
        const TextAreaOutput out = renderTextArea(in);
        EXPECT_EQ(LineStarts, std::vector<std::int32_t>{42}) << c.name;
        EXPECT_EQ(BlockOffsetX, 99) << c.name;

        EXPECT_EQ(!out.rendered.picture.isNull(), c.drawn) << c.name;
        if (c.drawn) {
            // Compared only for a drawn picture: a null image measures 0 x 0, whereas the inner
            // height is 24 in the case without an inner width.
            EXPECT_EQ(out.rendered.picture.size(), QSize(static_cast<int>(c.imageWidth), c.height - 2 * c.border)) << c.name;
        }
        EXPECT_EQ(out.tooLong, c.tooLong) << c.name;
        EXPECT_EQ(out.imageWidth, c.imageWidth) << c.name;
        EXPECT_EQ(out.pages, c.pages) << c.name;
        EXPECT_EQ(out.pageLines, c.pageLines) << c.name;
        EXPECT_EQ(out.stripLength, c.stripLength) << c.name;
        EXPECT_EQ(out.lineStarts, c.lineStarts) << c.name;
        EXPECT_EQ(out.blockOffsetX, c.blockOffsetX) << c.name;

        // The record keeps the text, also one refused as too long.
        storeTextArea(j, 1, in, out);
        // The old 7 must give way even to 0: a text that is empty or too long leaves no page count
        // behind from the rendering before.
        EXPECT_EQ(j.AreaPages[1], c.pages) << c.name;
        EXPECT_EQ(j.AreaStripLength[1], c.stripLength) << c.name;
        EXPECT_EQ(j.AreaText[1], c.text) << c.name;
        // Storing a text also drops the background and the picture file the area had.
        EXPECT_EQ(j.AreaBackground[1], 0) << c.name;
        EXPECT_TRUE(j.AreaFile[1].empty()) << c.name;
        // The size index and colour code are valid here, so they come back from the input
        // unchanged; no fallback may alter them on the way.
        EXPECT_EQ(j.AreaFontSize[1], 1) << c.name;
        EXPECT_EQ(j.AreaColor[1], 79) << c.name;
    }
}

} // namespace
