// Canvas rules without a window: the screen panel's size and layout, the
// clamp of the geometry store, the snap of a release, overlap marks, area
// numbering, the panel an area text asks for, the colour display rule and
// the small list rules, and the countdown's date and time texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/canvas_rules.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "support/gbk_text.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/model_fixture.h"

using namespace qm;
using namespace qm::canvas;

namespace {

class CanvasRules : public qm::test::ModelFixture {};

using qm::test::u8;

TEST(CanvasRulesPlain, ScreenPanelSizeAndLayout)
{
    // A thick program border is drawn inside the screen: the panel keeps the
    // screen's size and ProgBorderWidth drops to 0; a 1-pixel border widens it.
    const auto thick = screenPanelSize(128, 32, 8);
    EXPECT_EQ(thick.width, 148);
    EXPECT_EQ(thick.height, 52);
    EXPECT_EQ(thick.progBorderWidth, 0);
    const auto thin = screenPanelSize(128, 32, 1);
    EXPECT_EQ(thin.width, 150);
    EXPECT_EQ(thin.height, 52);
    EXPECT_EQ(thin.progBorderWidth, 1);

    const auto l = screenPanelLayout(148, 52, 8, 8, 8, 8);
    EXPECT_EQ(l.top.Left, 10);
    EXPECT_EQ(l.top.Top, 10);
    EXPECT_EQ(l.top.width(), 128);
    EXPECT_EQ(l.top.height(), 8);
    EXPECT_EQ(l.bottom.Top, 34);
    EXPECT_EQ(l.left.height(), 16);
    EXPECT_EQ(l.right.Left, 130);
    EXPECT_EQ(l.main.Left, 18);
    EXPECT_EQ(l.main.Top, 18);
    EXPECT_EQ(l.main.width(), 112);
    EXPECT_EQ(l.main.height(), 16);
    // Borders thicker than the screen leave MainPanel empty, never negative.
    const auto full = screenPanelLayout(40, 30, 8, 8, 16, 16);
    EXPECT_EQ(full.main.width(), 0);
    EXPECT_EQ(full.main.height(), 0);
}

TEST(CanvasRulesPlain, GeometryStoreClampTable)
{
    struct Case {
        CellBounds in;
        int pw, ph;
        CellBounds out;
    } const cases[] = {
        {{-5, 3, 40, 16}, 64, 32, {0, 3, 40, 16}},     // dragged off the left edge
        {{30, 0, 40, 16}, 64, 32, {24, 0, 40, 16}},    // beyond the right edge: flush with it
        {{0, 20, 32, 20}, 64, 32, {0, 12, 32, 20}},    // beyond the bottom edge
        {{3, 2, 10, 4}, 64, 32, {3, 2, 16, 8}},        // raised to the minimum
        {{3, 2, 10, 4}, 12, 6, {0, 0, 12, 6}},         // a panel smaller than the minimum wins
        {{0, 0, 100, 50}, 64, 32, {0, 0, 64, 32}},     // larger than the panel
        {{2147483600, 2147483600, 2147483600, 2147483600}, 64, 32, {0, 0, 64, 32}},
    };
    for (const Case& c : cases) {
        const CellBounds b = clampIntoPanel(c.in, c.pw, c.ph);
        EXPECT_EQ(b, c.out) << c.in.Left << "," << c.in.Top << " " << c.in.Width << "x" << c.in.Height;
    }
}

TEST(CanvasRulesPlain, ReleaseClampsThenSnapsLeftAndWidthToEight)
{
    struct Case {
        CellBounds in;
        CellBounds out;
    } const cases[] = {
        {{13, 13, 32, 16}, {16, 13, 32, 16}},   // remainder 5 rounds up; top not snapped
        {{11, 0, 32, 16}, {8, 0, 32, 16}},
        {{12, 0, 20, 16}, {16, 0, 24, 16}},     // a remainder of 4 rounds up
        {{0, 0, 19, 16}, {0, 0, 16, 16}},
        {{100, 0, 32, 16}, {96, 0, 32, 16}},    // clamped to 96, which is a multiple of 8
        {{-5, -3, 32, 16}, {0, 0, 32, 16}},
        {{0, 0, 200, 40}, {0, 0, 128, 32}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clampAndSnapOnRelease(c.in, 128, 32), c.out) << c.in.Left << " " << c.in.Width;
    EXPECT_EQ(snapTo8(-3), 0);
    EXPECT_EQ(innerSide(16, 8), 1);
    EXPECT_EQ(innerSide(32, 1), 30);
}

TEST(CanvasRulesPlain, OverlapTestsAndMarks)
{
    const TRect a{0, 0, 32, 16}, touching{32, 0, 64, 16}, crossing{20, 10, 40, 30}, below{0, 16, 32, 32};
    EXPECT_FALSE(panduanchongdie(a, touching));
    EXPECT_TRUE(panduanyitiaozhixian(a, touching));
    EXPECT_FALSE(panduanyitiaoshuxiang(a, touching));
    EXPECT_TRUE(panduanchongdie(a, crossing));
    EXPECT_FALSE(panduanchongdie(a, below));
    EXPECT_TRUE(panduanyitiaoshuxiang(a, below));

    // A later pair never clears an earlier mark.
    EXPECT_EQ(overlapMarks({a, crossing, {100, 0, 120, 8}}), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(overlapMarks({a, {100, 0, 120, 8}, crossing}), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(overlapMarks({a, touching, below}), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(overlapMarks({}).empty());
}

TEST_F(CanvasRules, NewAreaNumberIsTheLowestFreeOne)
{
    const std::string& m = STypeMultiLine;
    EXPECT_EQ(lowestFreeAreaNumber(m, {}), 1);
    EXPECT_EQ(lowestFreeAreaNumber(m, {m + "-1", m + "-3", STypePicture + "-2"}), 2);
    // Names of other kinds, and numbers written otherwise, block nothing.
    EXPECT_EQ(lowestFreeAreaNumber(m, {STypeSingleLine + "-1", m + "-01", m + "-1x", m + "-"}), 1);
    std::vector<std::string> twenty;
    for (int n = 1; n <= 20; ++n)
        twenty.push_back(m + "-" + std::to_string(n));
    EXPECT_EQ(lowestFreeAreaNumber(m, twenty), 21);
}

TEST_F(CanvasRules, PanelForAnAreaText)
{
    struct Case {
        std::string text;
        int panel, clockKind;
        bool animation;
    } const cases[] = {
        {STypeMultiLine + "-1", 1, 0, false},    {STypeSingleLine + "-2", 1, 0, false},
        {STypeSubtitle + "-1", 2, 0, false},     {STypeImageText + "-1", 2, 0, false},
        {STypePicTextTable + "-1", 2, 0, false}, // holds the picture word too
        {STypePicture + "-3", 7, 0, false},      {STypeAnimation + "-1", 3, 0, true},
        {STypeColorText + "-1", 3, 0, false},    {STypeDialClock + "-1", 4, 1, false},
        {STypeDigitalClock + "-1", 5, 2, false}, {STypeTimer + "-1", 6, 3, false},
    };
    for (const Case& c : cases) {
        const auto choice = panelForAreaText(c.text);
        ASSERT_TRUE(choice) << u8(c.text);
        EXPECT_EQ(qm::showPanelNumber(choice->panel), c.panel) << u8(c.text);
        EXPECT_EQ(qm::clockKindNumber(choice->clockKind), c.clockKind) << u8(c.text);
        EXPECT_EQ(choice->animation, c.animation) << u8(c.text);
    }
    EXPECT_FALSE(panelForAreaText(STypeWeather + "-1"));
    EXPECT_FALSE(panelForAreaText(""));
    // A match must start on a character: "计时" hidden across two characters is none.
    EXPECT_FALSE(qm::holdsWord(G("x") + "\xBC\xC6\xCA\xB1", "\xC6\xCA"));
    EXPECT_TRUE(qm::holdsWord(G("多行文字-1"), G("文字")));
}

TEST_F(CanvasRules, ColourDisplayRule)
{
    struct Case {
        int code;
        bool textItem;
        int image;
        bool advanced;
        int tag;
        TColor font;
        std::string caption;
    } const cases[] = {
        {79, false, 79, false, 0, 0, SRed},           {99, true, 99, false, 0, 0, SRed},
        {81, false, 81, false, 0, 0, SGreen},         {80, false, 80, false, 0, 0, SYellow},
        {104, false, 104, false, 0, 0, SBlue},        {100, false, 100, false, 0, 0, SFuchsia},
        {101, false, 101, false, 0, 0, SAqua},        {98, false, 98, false, 0, 0, SWhite},
        {97, false, 97, false, 0, 0, SRainbow},       {78, true, 78, false, 0, 0, SColorPerChar},
        {78, false, 78, false, 0, 0, SRed},
        {110, true, 107, true, 3, PaletteColors[3], SAdvancedColor},
        {146, false, 107, true, 39, PaletteColors[39], SAdvancedColor},
        // No palette entry 40 or beyond: the default red instead.
        {147, false, 79, false, 0, 0, SRed},          {2147483647, true, 79, false, 0, 0, SRed},
    };
    for (const Case& c : cases) {
        const ColorDisplay d = colorDisplay(c.code, c.textItem);
        EXPECT_EQ(d.imageIndex, c.image) << c.code;
        EXPECT_EQ(d.advanced, c.advanced) << c.code;
        EXPECT_EQ(d.tag, c.tag) << c.code;
        EXPECT_EQ(d.fontColor, c.font) << c.code;
        EXPECT_EQ(d.caption, c.caption) << c.code;
    }
}

TEST_F(CanvasRules, FontFormatAndListRules)
{
    const std::vector<std::string> fonts = clockFontItems();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fontWordIndex(SThinWord, fonts), 0);
    EXPECT_EQ(fontWordIndex(SBoldWord, fonts), 1);
    EXPECT_EQ(fontWordIndex(G("宋体"), fonts), 1);
    EXPECT_EQ(fontWordIndex("", fonts), 1);

    EXPECT_FALSE(formatRule(0).checked);
    EXPECT_FALSE(formatRule(0).listIndex);
    EXPECT_FALSE(formatRule(-4).checked);
    EXPECT_TRUE(formatRule(1).checked);
    EXPECT_EQ(formatRule(3).listIndex, 2);

    EXPECT_EQ(listIndexOr(5, 40, 2), 5);
    EXPECT_EQ(listIndexOr(40, 40, 2), 2);
    EXPECT_EQ(listIndexOr(-1, 40, 2), 2);
    EXPECT_EQ(listIndexOr(3, 2, 5), -1);

    EXPECT_EQ(effectNameOf(0), EffectNames[0]);
    EXPECT_EQ(effectNameOf(58), EffectNames[58]);
    EXPECT_FALSE(effectNameOf(59));
    EXPECT_FALSE(effectNameOf(-1));
}

TEST(CanvasRulesPlain, CountdownDateAndTimeTexts)
{
    EXPECT_EQ(dateSeparatorOf("2010.12.30"), '.');
    EXPECT_EQ(dateSeparatorOf("2010-12/30"), '/');
    EXPECT_EQ(dateSeparatorOf("20101230"), 0);
    EXPECT_EQ(replaceSeparator("2010.12.30", '.', '-'), "2010-12-30");
    EXPECT_EQ(replaceSeparator("20101230", 0, '-'), "20101230");

    const ClockTime t = toTime("12:30:59");
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(toTime("9:05").minute, 5);
    for (const char* bad : {"", "24:00:00", "12:60:00", "12:00:60", "12", "1:2:3:4", "-1:00", "a:00", "12::00"})
        EXPECT_THROW(toTime(bad), ConvertError) << bad;
}

} // namespace
