// Border and background words: every word of each vocabulary through the
// editor, silent and device converters, unknown words, palette words, the
// pattern image index rule and the pattern pictures.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "canvas/border_codes.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "support/gbk_text.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

using namespace qm;
using namespace qm::border;

namespace {

// Pins the tables that turn stored border and background words into numbers, menu items, captions
// and pictures. Each word goes through the converter that yields a code and a menu item and, where
// there is one, through the device converter, whose numbers may differ. Unknown words are included
// throughout because each vocabulary has its own fallback. Pattern names are followed further,
// from family to image index to the pixels of the picture. The device converter for patterns also
// writes to the current program, which the model fixture's tests share as global state.
class BorderCodes : public qm::test::ModelFixture {};

using qm::test::u8;

// The family is decided by the start of the name alone: a bare "Y8" is Large already, while a
// lower-case "y8-01" or a leading space gives no family.
TEST_F(BorderCodes, PatternKindByFamily)
{
    struct Case {
        std::string name;
        // Kind 1 stands for no pattern; 2, 3 and 4 are the Large, Medium and Small families.
        int kind, thickness, length;
        Family family;
    } const cases[] = {
        {SNoBorder, 1, 0, 0, Family::None},       {"", 1, 0, 0, Family::None},
        {"Y8-44", 2, 8, 16, Family::Large},       {"Y8", 2, 8, 16, Family::Large},
        {"Y4-3-01", 3, 4, 8, Family::Medium},     {"Y4-4-37", 3, 4, 8, Family::Medium},
        {"Y1-04", 4, 1, 8, Family::Small},        {"y8-01", 1, 0, 0, Family::None},
        {G("红色边框"), 1, 0, 0, Family::None}, {" Y8-01", 1, 0, 0, Family::None},
    };
    for (const Case& c : cases) {
        const PatternKind k = patternKind(c.name);
        EXPECT_EQ(k.kind, c.kind) << u8(c.name);
        EXPECT_EQ(k.thickness, c.thickness) << u8(c.name);
        EXPECT_EQ(k.length, c.length) << u8(c.name);
        EXPECT_EQ(familyOf(c.name), c.family) << u8(c.name);

        // The device flavour returns the kind and stores the length only.
        currentProgram().BorderLength = 77;
        // Neither preset matches a value in the table: 77 must be overwritten by the family's
        // length, even by 0, and 5 must survive the call.
        currentProgram().BorderHeight = 5;
        EXPECT_EQ(lsbk_hy_z(c.name), c.kind) << u8(c.name);
        EXPECT_EQ(currentProgram().BorderLength, c.length) << u8(c.name);
        EXPECT_EQ(currentProgram().BorderHeight, 5);
    }
}

// Two names that load no pattern behave differently: the no-border word clears the length but
// leaves the thickness alone, while an unknown name such as "Z9-01" clears both.
TEST_F(BorderCodes, FamilySizesOfTheProgramDrawing)
{
    struct Case {
        std::string name;
        int length, thickness;
        bool load;
    } const cases[] = {
        {SNoBorder, 0, 6, false}, // thickness kept
        {"Y8-02", 16, 8, true},
        {"Y4-3-09", 8, 4, true},
        {"Y1-01", 8, 1, true},
        {"Z9-01", 0, 0, false},
    };
    for (const Case& c : cases) {
        // Reset for each case, so the 6 expected for the no-border word can only be this starting
        // value.
        std::int32_t length = 99, thickness = 6;
        EXPECT_EQ(applyFamilySizes(c.name, length, thickness), c.load) << u8(c.name);
        EXPECT_EQ(length, c.length) << u8(c.name);
        EXPECT_EQ(thickness, c.thickness) << u8(c.name);
    }
}

// The number in a name counts from 1 and the index from 0, and Y4-4 names continue after the 31
// Y4-3 names: Y4-4-37 gives 31 + 37 - 1 = 67. One digit is enough, and text after a further dash
// is ignored, so "Y8-12-whatever" gives 11. Letters joined to the digits, or a number outside the
// series, give no index; "Y1-07-extra" fails because Small ends at 4.
TEST(ImageIndexTest, NumberRuleAndRange)
{
    struct Case {
        const char* name;
        std::optional<int> index;
    } const cases[] = {
        {"Y8-01", 0},          {"Y8-44", 43},         {"Y8-45", std::nullopt}, {"Y8-00", std::nullopt},
        {"Y4-3-01", 0},        {"Y4-3-31", 30},       {"Y4-4-01", 31},         {"Y4-4-37", 67},
        {"Y4-4-38", std::nullopt}, {"Y1-01", 0},      {"Y1-04", 3},            {"Y1-05", std::nullopt},
        {"Y8", std::nullopt},  {"Y8-", std::nullopt}, {"Y8-1", 0},             {"Y8-ab", std::nullopt},
        {"Y4-3-", std::nullopt}, {"Y4-4-9x", std::nullopt}, {"Y1-07-extra", std::nullopt},
        {"Y8-12-whatever", 11}, {"", std::nullopt},   {"X8-01", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imageIndexOf(c.name), c.index) << c.name;
}

// A few pictures checked against their rows; each picked for a distinctive shape.
TEST(PatternImageTest, PicturesHoldTheirRowsRedOnBlack)
{
    // Writes one pixel row as text, with '#' for red and '.' for black. A '?' marks any other
    // colour, so a wrongly coloured pixel fails the comparison instead of passing as dark.
    auto litColumns = [](const QImage& img, int y) {
        std::string s;
        for (int x = 0; x < img.width(); ++x)
            s += img.pixel(x, y) == qRgb(255, 0, 0) ? '#' : (img.pixel(x, y) == qRgb(0, 0, 0) ? '.' : '?');
        return s;
    };
    const QImage y844 = patternImageForName("Y8-44"); // FFFF 0000 7D7D 1111 ...
    ASSERT_EQ(y844.size(), QSize(16, 8));
    EXPECT_EQ(litColumns(y844, 0), "################");
    EXPECT_EQ(litColumns(y844, 1), "................");
    // The highest bit is the leftmost pixel: 7D is 0111 1101, which reads ".#####.#" and appears
    // twice in the 16 columns.
    EXPECT_EQ(litColumns(y844, 2), ".#####.#.#####.#");
    EXPECT_EQ(litColumns(y844, 5), "##.#.#####.#.###");

    const QImage y40 = patternImageForName("Y8-40"); // ... C682 3C7C
    // The last row, 3C7C, has two different halves, so swapped bytes would show here although they
    // would not in the repeated bytes of Y8-44.
    EXPECT_EQ(litColumns(y40, 7), "..####...#####..");

    const QImage y4437 = patternImageForName("Y4-4-37"); // F0 36 36 F0
    ASSERT_EQ(y4437.size(), QSize(8, 4));
    EXPECT_EQ(litColumns(y4437, 0), "####....");
    // 36 is 0011 0110, giving two lit pairs with one dark pixel between them.
    EXPECT_EQ(litColumns(y4437, 1), "..##.##.");
    const QImage y4301 = patternImageForName("Y4-3-01"); // 10 38 10 00
    EXPECT_EQ(litColumns(y4301, 1), "..###...");
    EXPECT_EQ(litColumns(y4301, 3), "........");

    // The Small patterns are one byte each, in image order, so the array position doubles as the
    // image index.
    const char* small[] = {".#....#.", "...##...", ".##..#..", "..####.."}; // 42 18 64 3C
    for (int i = 0; i < 4; ++i) {
        const QImage img = patternImage(Family::Small, i);
        ASSERT_EQ(img.size(), QSize(8, 1));
        EXPECT_EQ(litColumns(img, 0), small[i]) << i;
    }

    // Every image of every family exists with its family's size; nothing beyond.
    for (Family f : {Family::Large, Family::Medium, Family::Small}) {
        for (int i = 0; i < familyImageCount(f); ++i) {
            const QImage img = patternImage(f, i);
            ASSERT_EQ(img.size(), QSize(familyLength(f), familyThickness(f))) << i;
        }
        // The count itself is the first index past the end, so it must give a null image just as
        // -1 does.
        EXPECT_TRUE(patternImage(f, familyImageCount(f)).isNull());
        EXPECT_TRUE(patternImage(f, -1).isNull());
    }
    EXPECT_TRUE(patternImage(Family::None, 0).isNull());
}

// A name without a family gives a null image, but a name with a known family and an unusable
// number gives a black picture of that family's size. Callers can therefore still lay out a border
// for a damaged name.
TEST_F(BorderCodes, NamesOutsideTheListsCopyNothingOrABlankPicture)
{
    EXPECT_TRUE(patternImageForName(SNoBorder).isNull());
    EXPECT_TRUE(patternImageForName("ABC").isNull());
    for (const char* damaged : {"Y8-99", "Y4-3-", "Y1-xx"}) {
        const QImage img = patternImageForName(damaged);
        ASSERT_FALSE(img.isNull()) << damaged;
        EXPECT_EQ(img.size(), QSize(familyLength(familyOf(damaged)), familyThickness(familyOf(damaged))));
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                EXPECT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << damaged;
    }
}

// The codes do not follow the order of the table's rows: clockwise is 3 and is also the fallback.
// Words must match exactly, so the static word with a trailing space becomes clockwise.
TEST_F(BorderCodes, BorderModeCodesAndItems)
{
    struct Case {
        std::string word;
        int code;
        ModeItem item;
    } const cases[] = {
        {SBorderStatic, 1, ModeItem::Static}, {SBorderBlinkCw, 2, ModeItem::BlinkCw},
        {SBorderBlinkCcw, 4, ModeItem::BlinkCcw}, {SBorderFlash, 6, ModeItem::Flash},
        {SBorderCcw, 5, ModeItem::Ccw},       {SBorderCw, 3, ModeItem::Cw},
        {"", 3, ModeItem::Cw},                {G("固定显示 "), 3, ModeItem::Cw},
    };
    for (const Case& c : cases) {
        const ModeChoice m = borderModeChoice(c.word);
        EXPECT_EQ(m.code, c.code) << u8(c.word);
        EXPECT_EQ(m.item, c.item) << u8(c.word);
        EXPECT_EQ(lsbk_fanshi_z(c.word), c.code) << u8(c.word);
    }
    // The applied item stores its caption: known words stay, others become clockwise.
    EXPECT_EQ(modeCaption(borderModeChoice(SBorderFlash).item), SBorderFlash);
    // Applying an unknown word stores the clockwise caption, so the record then holds a word that
    // the converters recognise.
    EXPECT_EQ(modeCaption(borderModeChoice("zz").item), G("顺时针转动"));
}

// Code and device value are separate scales: fast, medium and slow are 1, 2, 3 as codes but 2, 4,
// 10 for the device. Words that are not recognised count as medium.
TEST_F(BorderCodes, SpeedCodesAndDeviceValues)
{
    struct Case {
        std::string word;
        int code, device;
        SpeedItem item;
    } const cases[] = {
        {SSpeedFast, 1, 2, SpeedItem::Fast}, {SSpeedMid, 2, 4, SpeedItem::Mid},
        {SSpeedSlow, 3, 10, SpeedItem::Slow}, {"", 2, 4, SpeedItem::Mid},
        {G("快速"), 2, 4, SpeedItem::Mid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(speedChoice(c.word).code, c.code) << u8(c.word);
        EXPECT_EQ(speedChoice(c.word).item, c.item) << u8(c.word);
        EXPECT_EQ(result_bj_sudu(c.word), c.code) << u8(c.word);
        EXPECT_EQ(lsbk_sudu_z(c.word), c.device) << u8(c.word);
        // An unknown word has code 2 as well, so its expected caption is the medium word and not
        // the word that was passed in.
        EXPECT_EQ(speedCaption(c.item), c.word.empty() || c.code == 2 ? SSpeedMid : c.word);
    }
}

// The device knows only codes 1 to 4 as they are; 5 to 10 are all sent as 1. A palette word is
// recognised by its marker anywhere in the text, and its index is not examined here, so an index
// of 99 still gives code 10.
TEST_F(BorderCodes, BorderColourCodesDeviceValuesAndIcons)
{
    struct Case {
        std::string word;
        int code, device, icon;
    } const cases[] = {
        {SRedBorder, 1, 1, 79},      {SGreenBorder, 2, 2, 81},   {SYellowBorder, 3, 3, 80},
        {STriColorBorder, 4, 4, 78}, {SBlueBorder, 5, 1, 104},   {SFuchsiaBorder, 6, 1, 100},
        {SAquaBorder, 7, 1, 101},    {SWhiteBorder, 8, 1, 98},   {SRainbowBorder, 9, 1, 97},
        {G("高级12"), 10, 1, 107},  {G("高级"), 10, 1, 107},  {G("x高级99"), 10, 1, 107},
        {"", 1, 1, 79},              {G("红色"), 1, 1, 79},
    };
    for (const Case& c : cases) {
        const ColorChoice choice = borderColorChoice(c.word);
        EXPECT_EQ(choice.code, c.code) << u8(c.word);
        EXPECT_EQ(lsbk_yanse_z(c.word), c.device) << u8(c.word);
        EXPECT_EQ(borderColorIcon(choice.item), c.icon) << u8(c.word);
        // Code 1 also collects the unknown words and code 10 words carry an index, so in neither
        // case does the caption have to equal the stored word.
        if (c.code != 1 && c.code != 10) {
            EXPECT_EQ(borderColorCaption(choice.item), c.word);
        }
    }
    EXPECT_EQ(borderColorCaption(borderColorChoice("??").item), G("红色边框"));
}

TEST_F(BorderCodes, BackgroundModeEntriesAndNoMatch)
{
    const char* words[] = {"随机", "固定显示", "闪烁", "上移动", "下移动", "左移动",
                           "右移动", "左右移动", "缩小", "放大", "脉动", "音效"};
    // Codes and entries count from 1 in the order of the list, hence the i - 1 when reading the
    // array.
    for (int i = 1; i <= 12; ++i) {
        const BgModeChoice m = backgroundModeChoice(G(words[i - 1]));
        EXPECT_EQ(m.code, i) << words[i - 1];
        EXPECT_EQ(m.entry, i) << words[i - 1];
        EXPECT_EQ(Result_bj_fanshi(G(words[i - 1])), i);
    }
    // No match: code 0, and the editor applies entry 1 ("随机").
    for (const std::string& w : {std::string(), G("飞入"), G("随机 ")}) {
        // Code and entry part ways when nothing matches: 0 reports the miss, while entry 1 gives
        // the menu something to select.
        EXPECT_EQ(backgroundModeChoice(w).code, 0) << u8(w);
        EXPECT_EQ(backgroundModeChoice(w).entry, 1) << u8(w);
        EXPECT_EQ(Result_bj_fanshi(w), 0) << u8(w);
    }
}

// Uses the same code numbers as the border colours but its own words. Unknown words become red,
// code 1.
TEST_F(BorderCodes, BackgroundColourCodes)
{
    struct Case {
        std::string word;
        int code;
    } const cases[] = {
        {SRed, 1},     {SGreen, 2},  {SYellow, 3},  {SRedYellowGreen, 4}, {SBlue, 5},
        {SFuchsia, 6}, {SAqua, 7},   {SWhite, 8},   {SRainbow, 9},        {G("高级3"), 10},
        {"", 1},       {SRedBorder, 1},
    };
    for (const Case& c : cases) {
        const ColorChoice choice = backgroundColorChoice(c.word);
        EXPECT_EQ(choice.code, c.code) << u8(c.word);
        // Code 1 is left out because it also covers the fallback, and code 10 because its words
        // carry an index.
        if (c.code > 1 && c.code < 10) {
            EXPECT_EQ(backgroundColorCaption(choice.item), c.word);
        }
    }
    EXPECT_EQ(backgroundColorCaption(backgroundColorChoice("??").item), G("红色"));
}

// The whole text after the marker must be a number from 0 to 39. A sign, a trailing letter, a
// missing number or one too large for an int gives no index.
TEST_F(BorderCodes, PaletteIndexIsRangeChecked)
{
    struct Case {
        std::string word;
        std::optional<int> index;
    } const cases[] = {
        {G("高级0"), 0},           {G("高级19"), 19},           {G("高级39"), 39},
        {G("高级40"), std::nullopt}, {G("高级-1"), std::nullopt}, {G("高级"), std::nullopt},
        {G("高级1x"), std::nullopt}, {G("高级99999999999"), std::nullopt},
        {G("红色边框"), std::nullopt}, {"", std::nullopt},
    };
    const TColor fallback = rgbColor(255, 0, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(paletteIndex(c.word), c.index) << u8(c.word);
        // Without an index the colour must be the fallback handed in by the caller, so the table
        // is read only when an index exists.
        const TColor want = c.index ? PaletteColors[static_cast<std::size_t>(*c.index)] : fallback;
        EXPECT_EQ(paletteColor(c.word, fallback), want) << u8(c.word);
    }
}

// Every text contains the empty string, so a search for an emptied marker would make any word a
// palette word with code 10. The expected answer is the plain fallback, code 1, and no index.
TEST(BorderCodesEmptyVocabularyTest, NoWordContainsAnEmptyPaletteMarker)
{
    clearVocabulary();
    EXPECT_EQ(borderColorChoice(G("蓝色边框")).code, 1);
    EXPECT_EQ(paletteIndex(G("高级3")), std::nullopt);
    // Refills the vocabulary for the tests that run after this one. The checks above are
    // expectations, which do not leave the test, so this line is reached even when they fail.
    initstring();
}

} // namespace
