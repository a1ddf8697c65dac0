// Layout arithmetic of plain text areas with round metrics: a one-byte
// character 6 wide, a two-byte character 12, the cell 12 (unless a case says
// otherwise).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_metrics.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "text/text_layout.h"
#include "text_repeat.h"

using namespace qm::textarea;
using texttest::FakeMetrics;

namespace {

using qm::test::repeat;

// One row of the table. The fields are filled by position, so a new field must be added to the
// rows in the same place.
struct BreakCase {
    const char* name;
    std::string text;
    int pageWidth;
    // When set, a character takes one whole cell whatever its own width, so the measured widths no
    // longer decide the break.
    bool couplet;
    // The two chains differ here in one point: whether a character of no width still joins a line
    // that is already full. Editor moves it to a new line, Pn keeps it.
    RenderChain chain;
    // Byte offsets at which the lines begin, closed by the size of the text. The number of lines
    // is therefore one less than the number of entries, and empty text gives just {0}.
    std::vector<std::size_t> starts;
};

TEST(TextBreak, LinesOfTheTable)
{
    // The fourth argument makes the byte 0x01 measure zero wide, which the two zero-width cases
    // depend on.
    const FakeMetrics metrics(6, 12, 12, "\x01");
    // A line breaks before the character that would pass the page width, so 12 + 12 in 24 still
    // fits. A line takes at least one character even if that is too wide, or the walk would never
    // advance. In the couplet row "1a" fills 2 x 12 = 24 and the third character moves on,
    // although the measured widths 6 + 6 + 12 would have fitted on one line.
    const std::vector<BreakCase> cases = {
        {"empty text has no line", "", 24, false, RenderChain::Editor, {0}},
        {"exactly full line is one line", G("中文"), 24, false, RenderChain::Editor, {0, 4}},
        {"the next character after a full line starts a new one", G("中文中"), 24, false, RenderChain::Editor, {0, 4, 6}},
        {"two-byte character moves whole", "1" + G("中文"), 24, false, RenderChain::Editor, {0, 3, 5}},
        {"CR LF are characters inside the line", "ab\r\ncd", 24, false, RenderChain::Editor, {0, 4, 6}},
        {"overwide character stays alone on its line", G("中中"), 6, false, RenderChain::Editor, {0, 2, 4}},
        {"zero-width character after a full line: new line", G("中文") + "\x01", 24, false, RenderChain::Editor, {0, 4, 5}},
        {"zero-width character after a full line: the PN_ chain keeps it", G("中文") + "\x01", 24, false,
         RenderChain::Pn, {0, 5}},
        {"couplet: every character one cell", "1a" + G("中"), 24, true, RenderChain::Editor, {0, 2, 4}},
        {"trail byte below 0x80 belongs to its lead", "\x81\x40\x81\x40\x81\x40", 24, false, RenderChain::Editor,
         {0, 4, 6}},
        {"lead byte at the end stands alone", G("中") + "\x81", 24, false, RenderChain::Editor, {0, 3}},
    };
    for (const BreakCase& c : cases)
        EXPECT_EQ(breakLines(c.text, c.pageWidth, 12, c.couplet, c.chain, metrics), c.starts) << c.name;
}

TEST(TextBreak, MoreThan1024LinesAreAllKept)
{
    // Default metrics: a two-byte character is as wide as the 12-pixel line below, so 3000
    // characters give 3000 lines.
    const FakeMetrics metrics;
    const std::string text = repeat(G("中"), 3000);
    const std::vector<std::size_t> starts = breakLines(text, 12, 12, false, RenderChain::Editor, metrics);
    // 3000 line starts plus the closing end offset. It is an ASSERT because the next check reads
    // index 1024, which must exist.
    ASSERT_EQ(starts.size(), 3001u);
    EXPECT_EQ(starts[1024], 2048u);
    EXPECT_EQ(starts.back(), text.size());

    // Every character wider than the line: one line each, and the walk ends.
    EXPECT_EQ(breakLines(text, 1, 12, false, RenderChain::Editor, metrics).size(), 3001u);
    // The same for couplet text in the other chain, where the cell of 12 rather than the measured
    // width exceeds the line.
    EXPECT_EQ(breakLines(text, 1, 12, true, RenderChain::Pn, metrics).size(), 3001u);
}

TEST(TextBreak, StopsOnceThereAreMoreLinesThanAskedFor)
{
    const FakeMetrics metrics;
    // Ten characters are 20 bytes, so unlimited lines start every 4 bytes and there are five. With
    // a limit of 2 the result still holds three lines, which lets a caller see that the limit was
    // passed, and the last entry remains the text size.
    const std::string text = repeat(G("中"), 10);
    // Lines of two characters: after the third line starts, the rest counts as it.
    EXPECT_EQ(breakLines(text, 24, 12, false, RenderChain::Editor, metrics, 2),
              (std::vector<std::size_t>{0, 4, 8, text.size()}));
    // As many lines as asked for: the whole walk.
    EXPECT_EQ(breakLines(text, 24, 12, false, RenderChain::Editor, metrics, 5),
              (std::vector<std::size_t>{0, 4, 8, 12, 16, 20}));
}

// The fields of a TextRun under test, in a type of its own that can be listed in braces, compared
// and printed.
struct PlacedRun {
    int x, y;
    DrawKind kind;
    std::size_t begin, length;
    // Lets whole vectors of runs be compared in one check, which covers number and order of the
    // runs as well as their fields.
    bool operator==(const PlacedRun&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it to print the runs of a failed
// comparison; without it they would appear as raw bytes.
std::ostream& operator<<(std::ostream& os, const PlacedRun& r)
{
    return os << "(" << r.x << "," << r.y << " kind " << static_cast<int>(r.kind) << " bytes " << r.begin << "+"
              << r.length << ")";
}

// Input of one layout followed by the expected result. Rows are filled by position, and several
// neighbouring fields are plain ints, so two swapped values would still compile.
struct LayoutCase {
    const char* name;
    std::string text;
    int width, height, border;
    bool singleLine;
    // Effects 2 and 3 scroll and can turn the area into one strip; with 0 the cases stay in pages.
    int effect;
    bool couplet;
    // 1 is left, 2 centre, 3 right.
    int align;
    bool cycled;
    // Moves the text down by this many pixels, but only in some modes: the 16-pixel cell ignores
    // it in pages and obeys it in a strip, and text coloured per character ignores it in pages.
    int offsetY;
    FakeMetrics metrics;
    // expected
    bool strip;
    // True when the text becomes one unbroken row instead of a row of pages.
    std::int64_t imageWidth;
    int imageHeight;
    int lines;
    // One run per line, with begin and length in bytes of the text, not in characters.
    std::vector<PlacedRun> runs;
};

TEST(TextLayout, PagesStripsAndPositions)
{
    // 16 bytes, 96 pixels. In an area 64 wide it breaks into five characters (10 bytes, 60 pixels)
    // and three (6 bytes, 36 pixels). The block of 60 is centred, so x = (64 - 60) / 2 = 2; right
    // alignment puts the short line at 2 + 60 - 36 = 26, centring at 2 + 24 / 2 = 14.
    const std::string eight = repeat(G("中"), 8);
    // Seven characters in 10 bytes. As couplet cells of 12, five fit a line: 1 + 2 + 1 + 2 + 1 = 7
    // bytes, then 3 bytes remain.
    const std::string mixed = "1" + G("中") + "2" + G("中") + "3" + G("中") + "4";
    const FakeMetrics m12;
    // A 16-pixel cell, for the cases where the row shift depends on the cell size.
    const FakeMetrics m16(8, 16, 16);
    const auto P = DrawKind::Plain;
    const auto C = DrawKind::Cycled;
    const auto T = DrawKind::Couplet;
    // Vertically, the rows that fit are centred as a block even if the text fills fewer: in a
    // height of 32 two rows of 12 start at (32 - 24) / 2 = 4, also for a one-line text. A
    // single-line area has one row, hence (32 - 12) / 2 = 10. Pages lie side by side in the
    // picture, so the second page of a 64-wide area starts at x = 64. If the cell is wider than
    // the area, the pages are one cell apart instead.
    const std::vector<LayoutCase> cases = {
        // Page width 66 (64 rounded up to half cells): five characters a line.
        {"single-line: one line per page, last line at the block's left edge", eight, 64, 32, 0, true, 0, false, 1,
         false, 0, m12, false, 128, 32, 2, {{2, 10, P, 0, 10}, {66, 10, P, 10, 6}}},
        {"multi-line: two rows per page", eight, 64, 32, 0, false, 0, false, 1, false, 0, m12, false, 64, 32, 2,
         {{2, 4, P, 0, 10}, {2, 16, P, 10, 6}}},
        {"right: last line at the block's right edge", eight, 64, 32, 0, false, 0, false, 3, false, 0, m12, false, 64,
         32, 2, {{2, 4, P, 0, 10}, {26, 16, P, 10, 6}}},
        {"centre", eight, 64, 32, 0, false, 0, false, 2, false, 0, m12, false, 64, 32, 2,
         {{2, 4, P, 0, 10}, {14, 16, P, 10, 6}}},
        {"right: a one-line text ends at the page edge", G("中中"), 64, 32, 0, false, 0, false, 3, false, 0, m12,
         false, 64, 32, 1, {{40, 4, P, 0, 4}}},
        {"scroll effect with two rows of room stays in pages", eight, 64, 32, 0, false, 2, false, 1, false, 0, m12,
         false, 64, 32, 2, {{2, 4, P, 0, 10}, {2, 16, P, 10, 6}}},
        {"single-line scroll: one strip, row shift applied", eight, 64, 32, 0, true, 2, false, 1, false, 3, m12, true,
         96, 32, 1, {{0, 13, P, 0, 16}}},
        {"one-row multi-line scroll right: one strip", eight, 64, 16, 0, false, 3, false, 1, false, 0, m12, true, 96,
         16, 1, {{0, 2, P, 0, 16}}},
        {"16-pixel cell: no row shift in pages", G("中中"), 64, 32, 0, false, 0, false, 1, false, 3, m16, false, 64, 32,
         1, {{0, 0, P, 0, 4}}},
        {"16-pixel cell: row shift in a strip", G("中中"), 64, 32, 0, true, 2, false, 1, false, 3, m16, true, 32, 32, 1,
         {{0, 11, P, 0, 4}}},
        {"12-pixel cell: row shift in pages", G("中中"), 64, 32, 0, false, 0, false, 1, false, 3, m12, false, 64, 32, 1,
         {{0, 7, P, 0, 4}}},
        {"colour per character: no row shift", G("中中"), 64, 32, 0, false, 0, false, 1, true, 3, m12, false, 64, 32,
         1, {{0, 4, C, 0, 4}}},
        {"couplet pages: one cell per character, first line lowest", mixed, 64, 32, 0, false, 0, true, 1, false, 3,
         m12, false, 64, 32, 2, {{0, 30, T, 0, 7}, {0, 14, T, 7, 3}}},
        {"couplet strip: width counts characters", "1" + G("中"), 64, 16, 0, true, 2, true, 1, false, 0, m12, true,
         24, 16, 1, {{0, 14, T, 0, 3}}},
        {"couplet strip: a trail byte below 0x80 is no character of its own", "\x81\x40\x81\x40", 64, 16, 0,
         true, 2, true, 1, false, 0, m12, true, 24, 16, 1, {{0, 14, T, 0, 4}}},
        {"border 4: inner area 8 narrower and lower", eight, 72, 40, 4, true, 0, false, 1, false, 0, m12, false, 128,
         32, 2, {{2, 10, P, 0, 10}, {66, 10, P, 10, 6}}},
        {"cell wider than the inner width: pages one cell apart", G("中中"), 10, 32, 0, true, 0, false, 1, false, 0,
         m12, false, 24, 32, 2, {{0, 10, P, 0, 2}, {12, 10, P, 2, 2}}},
        {"empty text: no line, no width", "", 64, 32, 0, false, 0, false, 1, false, 0, m12, false, 0, 32, 0, {}},
        {"overwide characters: one per page", G("中中中"), 16, 128, 0, false, 0, false, 1, false, 0,
         FakeMetrics(48, 96, 96), false, 288, 128, 3, {{0, 16, P, 0, 2}, {96, 16, P, 2, 2}, {192, 16, P, 4, 2}}},
        {"cell narrower than 2 counts as 2", G("中中"), 64, 32, 0, false, 0, false, 1, false, 0, FakeMetrics(0, 1, 1),
         false, 64, 32, 1, {{0, 0, P, 0, 4}}},
    };
    for (const LayoutCase& c : cases) {
        LayoutInput in;
        in.text = c.text;
        in.areaWidth = c.width;
        in.areaHeight = c.height;
        // The border comes off on both sides: 72 - 2 x 4 = 64 wide and 40 - 2 x 4 = 32 high.
        in.border = c.border;
        in.singleLine = c.singleLine;
        in.effect = c.effect;
        in.couplet = c.couplet;
        in.align = c.align;
        in.cycled = c.cycled;
        in.textOffsetY = c.offsetY;
        const TextLayout out = layoutText(in, c.metrics);
        // This also holds for the row with empty text. The flag reports an area without inner
        // width, not a text without characters.
        EXPECT_FALSE(out.empty) << c.name;
        EXPECT_EQ(out.strip, c.strip) << c.name;
        EXPECT_EQ(out.imageWidth, c.imageWidth) << c.name;
        EXPECT_EQ(out.imageHeight, c.imageHeight) << c.name;
        EXPECT_EQ(out.lineCount, c.lines) << c.name;
        // Copied into the comparable type so that a failure prints the positions.
        std::vector<PlacedRun> runs;
        for (const TextRun& r : out.runs)
            runs.push_back({r.x, r.y, r.kind, r.begin, r.length});
        EXPECT_EQ(runs, c.runs) << c.name;
    }
}

TEST(TextLayout, NoInnerWidthGivesAnEmptyPictureOfOnePage)
{
    LayoutInput in;
    const std::string text = G("中文");
    in.text = text;
    // A border of 4 on both sides uses up the whole width of 8, leaving nothing to lay text in.
    in.areaWidth = 8;
    in.areaHeight = 32;
    in.border = 4;
    const TextLayout out = layoutText(in, FakeMetrics());
    EXPECT_TRUE(out.empty);
    EXPECT_EQ(out.imageWidth, 0);
    EXPECT_TRUE(out.runs.empty());
    // A picture without width still counts as one page here, unlike an empty text in an area with
    // room, which has none. The count of page lines has to cope with an inner width it cannot
    // divide by.
    EXPECT_EQ(pagesForImage(8, out.innerWidth, out.imageWidth), 1);
    EXPECT_EQ(pageLineCount(out.innerWidth, out.imageWidth), 0);
}

TEST(TextLayout, ExtremeRecordValuesStayBounded)
{
    const std::string text = repeat(G("中"), 50);
    // Width, height and border. Plain 32-bit arithmetic would overflow on these, for example when
    // INT32_MIN is doubled as a border on two sides, so the layout must widen or limit the values
    // before it calculates.
    for (const auto& [w, h, b] : std::vector<std::tuple<int, int, int>>{
             {INT32_MAX, INT32_MAX, 0}, {INT32_MIN, 32, 0}, {64, 32, INT32_MIN}, {64, INT32_MIN, 0}}) {
        LayoutInput in;
        in.text = text;
        in.areaWidth = w;
        in.areaHeight = h;
        in.border = b;
        const TextLayout out = layoutText(in, FakeMetrics());
        // Either a picture of sane size or a refusal with nothing to draw.
        if (out.tooLarge || out.tooLong) {
            // A refusal for either reason must leave no runs behind, since there is no picture
            // they could be drawn into.
            EXPECT_TRUE(out.runs.empty()) << w << " " << h << " " << b;
        } else {
            EXPECT_LE(out.imageWidth * out.imageHeight, kMaxPicturePixels) << w << " " << h << " " << b;
        }
        // A line holds at least one character, so 50 characters can never make more than 50 lines.
        EXPECT_LE(out.lineCount, 50);
    }
}

// Metrics that count the bytes they were asked to measure.
class CountingMetrics : public TextMetrics {
public:
    // Passes measuring on to the given metrics, so the layout comes out the same as without the
    // counter.
    explicit CountingMetrics(const FakeMetrics& inner) : inner_(inner) {}
    int textWidth(std::string_view gbk) const override
    {
        // Adds up over the calls, so a byte measured twice counts twice.
        measured += gbk.size();
        return inner_.textWidth(gbk);
    }
    int textHeight() const override { return inner_.textHeight(); }
    // Mutable because textWidth is const in the interface and still has to count.
    mutable std::size_t measured = 0;

private:
    // Held by value: the test passes a temporary, and a reference to it would dangle once the
    // declaration ends.
    FakeMetrics inner_;
};

TEST(TextLayout, AStripOrPageRowLongerThanTheCardHoldsIsRefusedUndrawn)
{
    // The character counts below are worked out for this limit. If the constant changes, the build
    // stops here instead of the cases failing one by one.
    static_assert(kMaxStripLength == 16384);
    // One-byte characters 8 wide, two-byte ones and the cell 16: a 64 x 16
    // area holds 8 one-byte characters a page, 256 pages in 16384 pixels.
    const FakeMetrics m(8, 16, 16);
    struct Case {
        const char* name;
        std::string text;
        int height;
        bool singleLine;
        int effect;
        bool couplet;
        bool tooLong;
    };
    // Pairs on both sides of the limit. Strips: 2048 x 8 = 16384 fits, 2049 x 8 = 16392 does not;
    // in couplets 1024 x 16 fits and 1025 x 16 does not. Pages: 8 characters a line make 256 lines
    // of 2048 characters, and 256 x 64 = 16384; with two rows a page the same width holds 512
    // lines, or 4096 characters.
    const std::vector<Case> cases = {
        {"strip of exactly 16384", std::string(2048, '1'), 16, true, 2, false, false},
        {"strip one character longer", std::string(2049, '1'), 16, true, 2, false, true},
        {"couplet strip: 1024 cells fit", repeat(G("中"), 1024), 16, true, 3, true, false},
        {"couplet strip: 1025 cells do not", repeat(G("中"), 1025), 16, true, 3, true, true},
        {"single-line pages: 256 pages fit", std::string(2048, '1'), 16, true, 0, false, false},
        {"single-line pages: a 257th page does not", std::string(2049, '1'), 16, true, 0, false, true},
        {"two rows a page: 512 lines fit", std::string(4096, '1'), 32, false, 0, false, false},
        {"two rows a page: a 513th line does not", std::string(4097, '1'), 32, false, 0, false, true},
    };
    for (const Case& c : cases) {
        LayoutInput in;
        in.text = c.text;
        in.areaWidth = 64;
        in.areaHeight = c.height;
        in.singleLine = c.singleLine;
        in.effect = c.effect;
        in.couplet = c.couplet;
        const TextLayout out = layoutText(in, m);
        EXPECT_EQ(out.tooLong, c.tooLong) << c.name;
        // Too long and too large are separate refusals; these pictures are low enough that only
        // the length can fail.
        EXPECT_FALSE(out.tooLarge) << c.name;
        if (c.tooLong) {
            // The width still shows that the limit was passed, but for pages it need not be the
            // full length of the text, because the walk may stop early.
            EXPECT_GT(out.imageWidth, kMaxStripLength) << c.name;
            EXPECT_TRUE(out.runs.empty()) << c.name;
        } else {
            // The fitting cases fill the limit exactly, so an off-by-one in either direction shows
            // up.
            EXPECT_EQ(out.imageWidth, kMaxStripLength) << c.name;
            EXPECT_FALSE(out.runs.empty()) << c.name;
        }
    }
}

TEST(TextLayout, ALongTextInPagesIsNotWalkedToItsEnd)
{
    // 200 KB in 64-wide pages: the refusal comes after the 257th page has
    // started, not after measuring every line of the text.
    const std::string text(200000, '1');
    // Wrapped so that the test can see how far the layout read, which the result alone does not
    // tell.
    CountingMetrics metrics{FakeMetrics(8, 16, 16)};
    LayoutInput in;
    in.text = text;
    in.areaWidth = 64;
    in.areaHeight = 16;
    in.singleLine = true;
    const TextLayout out = layoutText(in, metrics);
    EXPECT_TRUE(out.tooLong);
    // Measuring the text once through would already reach 200000. The first 257 pages hold about
    // 257 x 8 = 2056 bytes, so the bound leaves ample room for bytes measured more than once.
    EXPECT_LT(metrics.measured, 200000u);
}

TEST(TextPages, PageCountLinesAndStripLength)
{
    // Page count rounds up, page lines round down.
    EXPECT_EQ(pagesForImage(64, 64, 128), 2);
    // 96 pixels reach into a second page, but only the boundary at 64 is crossed, hence two pages
    // and one line.
    EXPECT_EQ(pagesForImage(64, 64, 96), 2);
    EXPECT_EQ(pageLineCount(64, 96), 1);
    EXPECT_EQ(pagesForImage(64, 64, 0), 0);
    // An area without width reports one page whatever the picture's width.
    EXPECT_EQ(pagesForImage(0, 64, 500), 1);
    // A strip is as long as its picture; pages are as long as their count times the page width, 2
    // x 32 = 64, and the picture's 96 plays no part.
    EXPECT_EQ(stripLengthFor(true, 96, 2, 32), 96);
    EXPECT_EQ(stripLengthFor(false, 96, 2, 32), 64);
    EXPECT_EQ(stripLengthFor(false, 0, 0, 32), 0);
}

TEST(TextSizes, ItemTextsOfAllLanguagesToPoints)
{
    // LED heights become points at three quarters: 16 gives 12, 56 gives 42, 128 gives 96. Items
    // with the Windows wording already name points and keep their number. What is not recognised
    // falls back to 12, such as a bare "30" or the size 13.
    const std::vector<std::pair<std::string, int>> cases = {
        {G("单字12个LED灯大小"), 9},     {G("单字16个LED灯大小"), 12}, {G("单字56个LED灯大小"), 42},
        {G("單字128個LED燈大小"), 96},   {"Word Size 40 Point", 30},   {G("Windows字体大小30"), 30},
        {G("Windows字体大小84"), 84},    {G("Windows字体大小9"), 9},   {"128", 128},
        {"30", 12},                       {"", 12},                     {G("Windows字体大小13"), 12},
        {G("单字16个LED灯大小 "), 12},
    };
    // The items are GBK bytes, so the failure message converts them to be readable.
    for (const auto& [item, points] : cases)
        EXPECT_EQ(pointsForSizeItem(item), points) << qm::gbk::toUtf8(item);
}

TEST(TextColours, CodesOfTheColourMenu)
{
    // Must come before the case list, which copies entries of PaletteColors while it is being
    // built.
    fillConstantTables();
    struct Case {
        int index, tag;
        int code;
        bool sets;
        qm::TColor colour;
        ColourCycle cycle;
    };
    // Index 107 adds the tag to form the code, 107 + 19 = 126, for tags 0 to 39; the tags 40 and
    // -1 lie outside and fall back to red, code 79. The other indexes ignore the tag, as 97 with
    // tag 3 shows. An index with no meaning here, such as 5, keeps its code but sets neither
    // colour nor cycle.
    const std::vector<Case> cases = {
        {79, 0, 79, true, qm::rgbColor(255, 0, 0), ColourCycle::None},
        {81, 0, 81, true, qm::rgbColor(0, 128, 0), ColourCycle::None},
        {101, 0, 101, true, qm::rgbColor(0, 255, 255), ColourCycle::None},
        {78, 0, 78, false, 0, ColourCycle::Three},
        {97, 3, 97, false, 0, ColourCycle::Seven},
        {107, 19, 126, true, PaletteColors[19], ColourCycle::None},
        {107, 39, 146, true, PaletteColors[39], ColourCycle::None},
        {107, 40, 79, true, qm::rgbColor(255, 0, 0), ColourCycle::None},
        {107, -1, 79, true, qm::rgbColor(255, 0, 0), ColourCycle::None},
        {5, 0, 5, false, 0, ColourCycle::None},
    };
    for (const Case& c : cases) {
        const TextColour r = resolveTextColour(c.index, c.tag);
        EXPECT_EQ(r.code, c.code) << c.index << "/" << c.tag;
        EXPECT_EQ(r.setsColour, c.sets) << c.index << "/" << c.tag;
        // Rows that set no colour carry a filler 0, which is not compared.
        if (c.sets) {
            EXPECT_EQ(r.colour, c.colour) << c.index << "/" << c.tag;
        }
        EXPECT_EQ(r.cycle, c.cycle) << c.index << "/" << c.tag;
    }
}

TEST(TextColours, CyclesStartWithRed)
{
    // The three-colour cycle uses the first three entries of this same list.
    const std::vector<qm::TColor> seven = {qm::rgbColor(255, 0, 0),   qm::rgbColor(0, 128, 0),
                                           qm::rgbColor(255, 255, 0), qm::rgbColor(0, 0, 255),
                                           qm::rgbColor(255, 0, 255), qm::rgbColor(0, 255, 255),
                                           qm::rgbColor(255, 255, 255)};
    // Characters count from 1, so n = 8 gives (8 - 1) % 7 = 0, red again. Two full rounds are
    // checked.
    for (int n = 1; n <= 14; ++n)
        EXPECT_EQ(cycleColour(ColourCycle::Seven, n), seven[static_cast<std::size_t>((n - 1) % 7)]) << n;
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(cycleColour(ColourCycle::Three, n), seven[static_cast<std::size_t>((n - 1) % 3)]) << n;
}

TEST(TextCount, CharactersWalkedAsTheLayoutWalks)
{
    EXPECT_EQ(countCharacters("ab").single, 2u);
    // The literal is split because a hex escape takes every hex digit that follows: "\x40a" would
    // be read as one escape. The single characters are the "a" and the final lead byte, which has
    // no trail byte; 0x40 belongs to the 0x81 before it.
    const CharCounts n = countCharacters("\x81\x40" "a" "\xB0\xA1" "\x81");
    EXPECT_EQ(n.single, 2u);
    EXPECT_EQ(n.dual, 2u);
}

} // namespace
