// Layout of rich-text areas over documents built by hand, with round
// metrics (size n: one-byte characters n / 2 wide, two-byte characters n
// wide, n high). "高" is a two-byte character of the cell's width.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vocabulary.h"
#include "rich_doc.h"
#include "text/rich_layout.h"
#include "text_repeat.h"

using namespace qm::richarea;
using qm::rich::Alignment;
using qm::rich::ItemKind;
using texttest::areaOf;
using texttest::DocBuilder;
using texttest::paraOf;
using texttest::roundMetrics;
using texttest::styleOf;

namespace {

using qm::test::repeat;

struct Spot {
    int item;
    std::size_t begin;
    std::size_t length;
    std::int64_t x;
    int y;
    bool operator==(const Spot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Spot& s)
{
    return os << "{item " << s.item << " bytes " << s.begin << "+" << s.length << " at " << s.x << "," << s.y << "}";
}

std::vector<Spot> spots(const RichLayout& layout)
{
    std::vector<Spot> out;
    for (const RichRun& r : layout.runs)
        out.push_back(Spot{r.item, r.begin, r.length, r.x, r.y});
    return out;
}

const std::string gao = G("高");

TEST(RichPages, ThreeCharactersOnTwoPages)
{
    // 32 x 16, a 16-pixel font, three two-byte characters: two fill page 0,
    // the third goes to page 1 and ends 16 pixels into it.
    const auto doc = DocBuilder().text(repeat(gao, 3)).doc();
    const RichLayout l = layoutRich(doc, areaOf(32, 16), roundMetrics());
    EXPECT_FALSE(l.strip);
    EXPECT_EQ(l.rightmost, 48);
    EXPECT_EQ(l.width, 64);
    EXPECT_EQ(l.height, 16);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 4, 0, 0}, {0, 4, 2, 32, 0}}));
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].starts, (std::vector<std::int32_t>{0, 4, 6}));
}

TEST(RichPages, LastLineEndingInsidePageOneRoundsUpToTwoPages)
{
    const auto doc = DocBuilder().text(repeat(gao, 2) + "A").doc();
    const RichLayout l = layoutRich(doc, areaOf(32, 16), roundMetrics());
    EXPECT_EQ(l.rightmost, 40);
    EXPECT_EQ(l.width, 64);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 4, 0, 0}, {0, 4, 1, 32, 0}}));
}

TEST(RichPages, SecondItemContinuesOnTheLineAndMixedStylesGoLeft)
{
    // "AB" centred then "CD" bold: the styles differ, so "AB" is not centred,
    // and "CD" goes on right after it on the same line.
    const auto doc = DocBuilder()
                         .text("AB", styleOf(16), paraOf(Alignment::Center))
                         .text("CD", styleOf(16, true), paraOf(Alignment::Center))
                         .doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16), roundMetrics());
    EXPECT_TRUE(l.mixed);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 2, 0, 0}, {1, 0, 2, 16, 0}}));
    EXPECT_EQ(l.rightmost, 32);
    EXPECT_EQ(l.width, 64);
}

TEST(RichPages, ItemsContinuingOnThePreviousLine)
{
    struct Case {
        const char* name;
        qm::rich::RichItems doc;
        RichAreaGeometry area;
        std::vector<Spot> runs;
        std::int64_t width;
    };
    const std::vector<Case> cases = {
        // Turned characters carry on one cell after the previous item's.
        {"couplet", DocBuilder().text(gao).text(gao, styleOf(16, true)).doc(), areaOf(64, 16, true, 1, true),
         {{0, 0, 2, 0, 16}, {1, 0, 2, 16, 16}}, 64},
        // A smaller font after a larger one: its line is given the smaller
        // height back and stands one pixel lower.
        {"smaller cell", DocBuilder().text(gao, styleOf(32)).text(gao, styleOf(16)).doc(), areaOf(64, 32),
         {{0, 0, 2, 0, 0}, {1, 0, 2, 32, 17}}, 64},
        // The second item fills the rest of the first line, then the line
        // still free below it on the same page.
        {"free line on the page in use", DocBuilder().text(gao).text(repeat(gao, 3), styleOf(16, true)).doc(),
         areaOf(32, 32), {{0, 0, 2, 0, 0}, {1, 0, 2, 16, 0}, {1, 2, 4, 0, 16}}, 32},
    };
    for (const Case& c : cases) {
        const RichLayout l = layoutRich(c.doc, c.area, roundMetrics());
        EXPECT_EQ(spots(l), c.runs) << c.name;
        EXPECT_EQ(l.width, c.width) << c.name;
    }
}

TEST(RichPages, AlignmentOfALine)
{
    struct Case {
        Alignment align;
        std::int64_t x;
    };
    for (const Case& c : std::vector<Case>{
             {Alignment::Left, 0}, {Alignment::Center, 24}, {Alignment::Right, 48}, {Alignment::Justify, 0}}) {
        const auto doc = DocBuilder().text(gao, styleOf(16), paraOf(c.align)).doc();
        const RichLayout l = layoutRich(doc, areaOf(64, 16), roundMetrics());
        ASSERT_EQ(l.runs.size(), 1u);
        EXPECT_EQ(l.runs[0].x, c.x) << static_cast<int>(c.align);
    }
}

TEST(RichPages, LinesPerPageFollowHeightAndSpacing)
{
    // Three characters on a 32-wide area: two lines. The line pitch decides
    // whether both share one page.
    struct Case {
        const char* name;
        int height;
        bool multiLine;
        int lineSpacing;
        std::vector<Spot> runs;
        std::int64_t width;
    };
    const std::vector<Case> cases = {
        {"two lines fit 32 high", 32, true, 100, {{0, 0, 4, 0, 0}, {0, 4, 2, 0, 16}}, 32},
        {"90 %: spacing -1, pitch 15", 32, true, 90, {{0, 0, 4, 0, 0}, {0, 4, 2, 0, 15}}, 32},
        {"200 %: spacing 14, one line per page", 32, true, 200, {{0, 0, 4, 0, 1}, {0, 4, 2, 32, 1}}, 64},
        {"single-line area: one line per page", 32, false, 100, {{0, 0, 4, 0, 8}, {0, 4, 2, 32, 8}}, 64},
        // A spacing that would make the pitch zero or negative is kept at a
        // pitch of one pixel.
        {"spacing far below the cell", 32, true, -2000, {{0, 0, 4, 0, 0}, {0, 4, 2, 0, 1}}, 32},
        {"spacing making the pitch zero", 32, true, -12, {{0, 0, 4, 0, 0}, {0, 4, 2, 0, 1}}, 32},
    };
    for (const Case& c : cases) {
        const auto doc = DocBuilder().text(repeat(gao, 3), styleOf(16), paraOf(Alignment::Left, c.lineSpacing)).doc();
        const RichLayout l = layoutRich(doc, areaOf(32, c.height, c.multiLine), roundMetrics());
        EXPECT_EQ(spots(l), c.runs) << c.name;
        EXPECT_EQ(l.width, c.width) << c.name;
    }
}

TEST(RichPages, LineSpacingPixels)
{
    const std::vector<std::pair<int, int>> cases = {{100, 0}, {200, 14}, {90, -1}, {93, -1}, {107, 1}, {50, -7}};
    for (const auto& [percent, pixels] : cases)
        EXPECT_EQ(lineSpacingPixels(percent), pixels) << percent;
}

TEST(RichPages, SingleLineItemAfterAFullLineGoesToTheNextPage)
{
    const auto doc = DocBuilder().text(repeat(gao, 2)).text(gao, styleOf(16, false, 0, 0x00FF00)).doc();
    const RichLayout l = layoutRich(doc, areaOf(32, 16, false), roundMetrics());
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 4, 0, 0}, {1, 0, 2, 32, 0}}));
    EXPECT_EQ(l.width, 64);
}

TEST(RichPages, CellWiderThanTheAreaTakesEveryCharacterAndPagesAreCellsApart)
{
    // 8-wide area, 16-wide cell: one character per line, pages 16 apart
    // from the left edge; the picture is the strip estimate (48) as the cell
    // exceeds the area.
    const auto doc = DocBuilder().text(repeat(gao, 3)).doc();
    const RichLayout l = layoutRich(doc, areaOf(8, 16), roundMetrics());
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].starts, (std::vector<std::int32_t>{0, 2, 4, 6}));
    EXPECT_EQ(l.width, 48);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 2, 0, 0}, {0, 2, 2, 16, 0}, {0, 4, 2, 32, 0}}));
}

TEST(RichPages, FirstItemStartsOnTheFirstPageWhenItsCellFillsTheArea)
{
    // One cell wide: the first character is on page 0, not after a blank
    // page; a later item that finds its line full still moves on.
    struct Case {
        const char* name;
        RichAreaGeometry area;
        std::vector<Spot> runs;
        std::int64_t width;
    };
    const std::vector<Case> cases = {
        {"multi-line", areaOf(16, 16), {{0, 0, 2, 0, 0}, {0, 2, 2, 16, 0}, {1, 0, 2, 32, 0}}, 48},
        {"single-line", areaOf(16, 16, false), {{0, 0, 2, 0, 0}, {0, 2, 2, 16, 0}, {1, 0, 2, 32, 0}}, 48},
    };
    for (const Case& c : cases) {
        const auto doc = DocBuilder().text(repeat(gao, 2)).text(gao, styleOf(16, true)).doc();
        const RichLayout l = layoutRich(doc, c.area, roundMetrics());
        EXPECT_EQ(spots(l), c.runs) << c.name;
        EXPECT_EQ(l.width, c.width) << c.name;
    }
}

TEST(RichPages, EmptyItemEndsTheWalk)
{
    const auto doc = DocBuilder().text("AB").other(ItemKind::Picture).text("CD").doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16), roundMetrics());
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 2, 0, 0}}));
    EXPECT_EQ(l.width, 64);

    const auto leading = DocBuilder().other(ItemKind::EmptyParagraph).text("AB").doc();
    const RichLayout none = layoutRich(leading, areaOf(64, 16), roundMetrics());
    // Nothing laid out: the width is the strip estimate in whole pages.
    EXPECT_TRUE(none.runs.empty());
    EXPECT_EQ(none.rightmost, 0);
    EXPECT_EQ(none.width, 64);

    EXPECT_EQ(layoutRich(qm::rich::RichItems{}, areaOf(64, 16), roundMetrics()).width, 0);
}

TEST(RichPages, CoupletCharactersTakeOneCellAndOneByteOnesSitHigher)
{
    // "A高" turned: both advance a full cell; the one-byte character is
    // drawn half a line higher less a quarter cell.
    const auto doc = DocBuilder().text("A" + gao).doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16, true, 1, true), roundMetrics());
    ASSERT_EQ(l.runs.size(), 2u);
    EXPECT_TRUE(l.runs[0].turned);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 1, 0, 12}, {0, 1, 2, 16, 16}}));
    EXPECT_EQ(l.width, 64);
}

TEST(RichPages, CoupletRightAlignmentOnlyWithSeveralLinesPerPage)
{
    struct Case {
        int height;
        Spot run;
    };
    for (const Case& c : std::vector<Case>{{16, {0, 0, 2, 0, 16}}, {32, {0, 0, 2, 48, 16}}}) {
        const auto doc = DocBuilder().text(gao, styleOf(16), paraOf(Alignment::Right)).doc();
        const RichLayout l = layoutRich(doc, areaOf(64, c.height, true, 1, true), roundMetrics());
        EXPECT_EQ(spots(l), std::vector<Spot>{c.run}) << c.height;
    }
}

TEST(RichStrip, ChosenForSingleLineContinuousMovesOnly)
{
    struct Case {
        bool multiLine;
        int effect;
        bool strip;
    };
    for (const Case& c : std::vector<Case>{
             {false, 2, true}, {false, 3, true}, {true, 2, false}, {false, 1, false}, {false, 4, false}}) {
        RichAreaGeometry a = areaOf(64, 16, c.multiLine, c.effect);
        EXPECT_EQ(usesStrip(a), c.strip) << c.multiLine << " " << c.effect;
        EXPECT_EQ(layoutRich(DocBuilder().text("AB").doc(), a, roundMetrics()).strip, c.strip);
    }
}

TEST(RichStrip, SpacingIsDrawnOnlyWhenStylesDiffer)
{
    // One style, spacing 3: drawn as one string, the strip still 3 wider per
    // character.
    const auto one = DocBuilder().text("ABC", styleOf(16, false, 3)).doc();
    const RichLayout plain = layoutRich(one, areaOf(64, 32, false, 2), roundMetrics());
    EXPECT_EQ(plain.width, 33);
    EXPECT_EQ(spots(plain), (std::vector<Spot>{{0, 0, 3, 0, 8}}));

    // Two styles: every character apart, followed by its spacing.
    const auto two = DocBuilder().text("AB", styleOf(16, false, 3)).text("C", styleOf(16, true, 3)).doc();
    const RichLayout mixed = layoutRich(two, areaOf(64, 32, false, 2), roundMetrics());
    EXPECT_EQ(mixed.width, 33);
    EXPECT_EQ(spots(mixed), (std::vector<Spot>{{0, 0, 1, 0, 8}, {0, 1, 1, 11, 8}, {1, 0, 1, 22, 8}}));
}

TEST(RichStrip, CoupletAdvancesOneCellPerCharacter)
{
    const auto doc = DocBuilder().text("A" + gao, styleOf(16, false, 2)).doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16, false, 3, true), roundMetrics());
    EXPECT_EQ(l.width, 36);
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 1, 0, 16}, {0, 1, 2, 18, 16}}));
}

TEST(RichStrip, EmptyItemsDoNotStopTheStrip)
{
    const auto doc = DocBuilder().text("AB").other(ItemKind::Table).text("CD", styleOf(16, true)).doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16, false, 2), roundMetrics());
    EXPECT_EQ(spots(l), (std::vector<Spot>{{0, 0, 2, 0, 0}, {2, 0, 2, 16, 0}}));
    EXPECT_EQ(l.width, 32);
}

TEST(RichStrip, TooLongIsRefused)
{
    const auto doc = DocBuilder().text(repeat(gao, 2000)).doc();
    const RichLayout l = layoutRich(doc, areaOf(64, 16, false, 2), roundMetrics());
    EXPECT_TRUE(l.tooLong);
    EXPECT_TRUE(l.runs.empty());
    const RichLayout pages = layoutRich(doc, areaOf(64, 16), roundMetrics());
    EXPECT_TRUE(pages.tooLong);
    EXPECT_TRUE(pages.runs.empty());
}

TEST(RichStyles, ScanComparesEveryStyleValueUpToTheFirstEmptyItem)
{
    qm::rich::TextStyle strike = styleOf(16);
    strike.strikeOut = true;
    qm::rich::TextStyle otherFont = styleOf(16);
    otherFont.fontName = "Arial Black";
    struct Case {
        const char* name;
        qm::rich::RichItems doc;
        bool mixed;
    };
    const std::vector<Case> cases = {
        {"one item", DocBuilder().text("A").doc(), false},
        {"same style twice", DocBuilder().text("A").text("B").doc(), false},
        {"colour", DocBuilder().text("A").text("B", styleOf(16, false, 0, 0x00FF00)).doc(), true},
        {"size", DocBuilder().text("A").text("B", styleOf(24)).doc(), true},
        {"spacing", DocBuilder().text("A").text("B", styleOf(16, false, 1)).doc(), true},
        {"strike-out", DocBuilder().text("A").text("B", strike).doc(), true},
        {"font name", DocBuilder().text("A").text("B", otherFont).doc(), true},
        {"after an empty item", DocBuilder().text("A").other(ItemKind::Break).text("B", styleOf(24)).doc(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stylesDiffer(c.doc), c.mixed) << c.name;
}

TEST(RichStyles, CharactersAreCountedWithTheGbkWalk)
{
    // Trail bytes 0x40..0x7E belong to their lead byte: "\x81\x40" is one
    // two-byte character, spaced once.
    const auto doc = DocBuilder().text("\x81\x40\x81\x40", styleOf(16, false, 5)).doc();
    EXPECT_EQ(stripWidth(doc, false, roundMetrics()), 2 * 16 + 2 * 5);
    EXPECT_EQ(stripWidth(doc, true, roundMetrics()), 2 * 16 + 2 * 5);
}

TEST(RichLimits, LayoutEndsOnHostileInput)
{
    // A character whose advance plus spacing exceeds the area while its cell
    // does not: alone on each line.
    const auto huge = DocBuilder().text(repeat(gao, 2), styleOf(16, false, 1)).doc();
    const RichLayout h = layoutRich(huge, areaOf(16, 16), roundMetrics());
    ASSERT_EQ(h.lines.size(), 1u);
    EXPECT_EQ(h.lines[0].starts, (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_EQ(spots(h), (std::vector<Spot>{{0, 0, 2, 0, 0}, {0, 2, 2, 16, 0}}));

    // A zero-width font: no division by a zero pitch.
    const RichLayout zero = layoutRich(DocBuilder().text(repeat(gao, 5) + "AB", styleOf(0)).doc(), areaOf(32, 16),
                                       roundMetrics());
    EXPECT_GE(zero.width, 0);

    // No inner width: nothing laid out.
    const RichLayout narrow = layoutRich(DocBuilder().text(gao).doc(), areaOf(16, 32, true, 1, false, 8),
                                         roundMetrics());
    EXPECT_TRUE(narrow.empty);
    EXPECT_EQ(narrow.width, 0);
    EXPECT_TRUE(narrow.runs.empty());
}

TEST(RichLimits, ThousandsOfLinesAreAllKept)
{
    // 3,000 characters, two per line, 100 lines per page: 1,500 lines.
    const auto doc = DocBuilder().text(repeat(gao, 3000)).doc();
    const RichLayout l = layoutRich(doc, areaOf(32, 1600), roundMetrics());
    ASSERT_EQ(l.lines.size(), 1u);
    const std::vector<std::int32_t>& starts = l.lines[0].starts;
    ASSERT_EQ(starts.size(), 1501u);
    EXPECT_EQ(starts[1024], 4096);
    EXPECT_EQ(starts.back(), 6000);
    EXPECT_EQ(l.width, 15 * 32);
    EXPECT_EQ(l.runs.size(), 1500u);
}

TEST(RichLimits, TallFontsNeverTakeLinesBeforeTheItem)
{
    // Fonts far taller than their cells drive the free height of the page
    // below zero; every run stays inside its item's text.
    for (int extra : {14, 44, 100, 300}) {
        DocBuilder b;
        for (int i = 0; i < 6; ++i)
            b.text(repeat(gao, 1 + i * 3) + "ab", styleOf(16, i % 2 == 1));
        const auto& doc = b.doc();
        for (bool couplet : {false, true}) {
            const RichLayout l = layoutRich(doc, areaOf(40, 32, true, 1, couplet), roundMetrics(extra));
            for (const RichRun& r : l.runs) {
                const std::string& text = doc.items[static_cast<std::size_t>(r.item)].text;
                EXPECT_LE(r.begin + r.length, text.size()) << extra;
            }
            for (const ItemLines& lines : l.lines)
                for (std::size_t k = 1; k < lines.starts.size(); ++k)
                    EXPECT_LE(lines.starts[k - 1], lines.starts[k]) << extra;
        }
    }
}

} // namespace
