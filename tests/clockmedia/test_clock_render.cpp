// The clock kinds drawn with the real LED fonts: what lands in the face, in
// the saved picture and in the glyph rows, and in which colours.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "gui_app.h"
#include <QImage>

#include <set>

#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_render.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using namespace qm::clockarea;

using qm::test::ensureGuiApp;

// The colours found in rows [top, bottom) of an image, as record colours.
std::set<qm::TColor> coloursIn(const QImage& image, int top, int bottom)
{
    // A set lets a test demand the exact colours: a stray one fails the comparison just as a
    // missing one does.
    std::set<qm::TColor> found;
    // Clamped because pixel() is not valid outside the image; a band wholly outside yields an
    // empty set.
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            found.insert(qm::fromQRgb(image.pixel(x, y)));
    return found;
}

// Each test fills an input, renders it and compares the colours found in bands of rows, so it
// depends on where ink falls but not on the exact glyph shapes.
class ClockRender : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Qt needs its application object before text can be drawn with fonts.
        ensureGuiApp();
        initstring();
    }
    // Returned by value, so a test can change genMode or dialHandsOff without touching the other
    // tests. The fixed clock of 03:00:15 makes the countdown results repeatable.
    RenderEnv env()
    {
        RenderEnv e;
        e.place = ScreenPlace{.widthDots = 256, .k = 1, .areaX = 8, .areaY = 8};
        e.now = qm::CivilDateTime{{2024, 5, 6}, 3, 0, 15};
        e.todayShort = "2024-5-6";
        return e;
    }
};

TEST_F(ClockRender, DigitalFaceHoldsOnlyBlackAndItsColours)
{
    DigitalInput in;
    in.width = 64;
    in.height = 32;
    in.multiLine = true;
    in.showTime = true;
    in.timeText = "12:00:00";
    in.timeFormat = 2;
    in.fixedText = "AB";
    in.timeColor = clGreen;
    in.fixedColor = clYellow;
    const RenderResult r = renderDigital(in, env());
    EXPECT_EQ(r.face.size(), QSize(64, 32));
    // Black is 0. The exact match also rules out blended edge colours, which smoothed text would
    // leave.
    EXPECT_EQ(coloursIn(r.face, 0, 32), (std::set<qm::TColor>{0, clGreen, clYellow}));
    // The time line is the lower one: no yellow there.
    const int timeTop = r.fields.TimeY.value();
    EXPECT_EQ(coloursIn(r.face, timeTop, 32), (std::set<qm::TColor>{0, clGreen}));
    // The cell is the digit width rounded up to a multiple of 4, so 6 becomes 8. It lands in the
    // Date fields although this input asks for the time.
    EXPECT_EQ(r.fields.DateDigitW, 8);    // "9" 6 wide at 9 pt
    EXPECT_EQ(r.fields.DateDigitH, 12);
    EXPECT_EQ(r.saved, r.face);
}

TEST_F(ClockRender, PnCountdownSavesTheDigitRowsUnderTheFace)
{
    CountdownInput in;
    in.width = 40;
    in.height = 16;
    in.shown = {false, false, true, true};
    // 45 seconds after the clock in env(), so the countdown is not yet overdue.
    in.target = qm::CivilDateTime{{2024, 5, 6}, 3, 1, 0};
    in.digitColor = clAqua;
    RenderEnv e = env();
    e.genMode = 9;
    const RenderResult r = renderCountdownPn(in, e);
    // The extra 120 rows are the ten digits, one under the other, 12 dots each.
    ASSERT_EQ(r.saved.size(), QSize(40, 16 + 120));
    EXPECT_EQ(r.saved.copy(0, 0, 40, 16), r.face);
    // Digit i fills rows 16 + 12i up to 28 + 12i, so the last band ends at 136, the bottom of the
    // picture. Each band must hold ink.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(coloursIn(r.saved, 16 + 12 * i, 28 + 12 * i), (std::set<qm::TColor>{0, clAqua})) << i;
    // While generating, the face holds no digits at all.
    EXPECT_EQ(coloursIn(r.face, 0, 16), (std::set<qm::TColor>{0}));
    EXPECT_EQ(r.fields.DateDigitW, 8);
    EXPECT_EQ(r.fields.DateDigitH, 12);
}

TEST_F(ClockRender, CountdownInTheEditorDrawsTheCurrentValue)
{
    CountdownInput in;
    in.width = 96;
    in.height = 16;
    in.shown = {false, false, true, true};
    in.target = qm::CivilDateTime{{2024, 5, 6}, 3, 1, 0};
    in.digitColor = clWhite;
    RenderEnv e = env();
    const RenderResult r = renderCountdown(in, e);
    EXPECT_EQ(coloursIn(r.face, 0, 16), (std::set<qm::TColor>{0, clWhite}));
    e.genMode = 9;
    const RenderResult blank = renderCountdown(in, e);
    EXPECT_EQ(coloursIn(blank.face, 0, 16), (std::set<qm::TColor>{0}));
    // The digits are left out but their positions are still recorded, since the live digits go
    // there.
    EXPECT_TRUE(blank.fields.MinuteX.has_value());
}

TEST_F(ClockRender, PnDigitalKeepsAll27GlyphRows)
{
    DigitalInput in;
    in.width = 64;
    in.height = 16;
    in.showWeek = true;
    in.weekText = "Monday";
    in.weekIndex = 1;
    in.weekFormat = 2;
    in.dateColor = clRed;
    in.weekColor = clGreen;
    in.timeColor = clBlue;
    WeekdayNames names;
    const RenderResult r = renderDigitalPn(in, env(), names);
    // The names are filled in by the render, in the form weekIndex selects, with Monday at index
    // 0.
    EXPECT_EQ(names[2], "Wednesday");
    // 27 rows are ten date digits, seven weekday names and ten time digits. Under a face of 16
    // they begin at 16, 136 and 220 and end at 340.
    ASSERT_EQ(r.saved.size(), QSize(64, 16 + 27 * 12));
    EXPECT_EQ(coloursIn(r.saved, 16, 16 + 120), (std::set<qm::TColor>{0, clRed}));
    EXPECT_EQ(coloursIn(r.saved, 136, 136 + 84), (std::set<qm::TColor>{0, clGreen}));
    EXPECT_EQ(coloursIn(r.saved, 220, 340), (std::set<qm::TColor>{0, clBlue}));
    EXPECT_EQ(r.saved.copy(0, 0, 64, 16), r.face);
}

TEST_F(ClockRender, DialSavesItsFaceWithoutHands)
{
    DialInput in;
    in.width = 64;
    in.height = 64;
    in.mark369Shape = -1;          // no quarter marks
    in.hourMarkShape = 0;
    in.hourMarkSize = 0;           // marks of zero size
    in.minuteMarkSize = 0;
    // With the marks at zero size the hands are the only source of white, so white in a picture
    // means hands were drawn.
    in.hourHandColor = in.minuteHandColor = in.secondHandColor = clWhite;
    const RenderResult r = renderDial(in, env());
    EXPECT_EQ(coloursIn(r.saved, 0, 64), (std::set<qm::TColor>{0}));
    EXPECT_EQ(coloursIn(r.face, 0, 64), (std::set<qm::TColor>{0, clWhite}));
    EXPECT_EQ(r.browseCopy, r.face);   // the preview's copy shows the hands
    // The hands turn about dot 31 of columns 0 to 63. This is a place within the face: the area's
    // own offset of 8 is not added.
    EXPECT_EQ(r.fields.HandX, 31);
    EXPECT_EQ(r.fields.HandY, 31);

    // Marks draw in their colour.
    in.mark369Shape = 2;
    in.mark369Color = clYellow;
    // The saved picture gains the yellow marks but still no white, so the hands stay out of it.
    EXPECT_EQ(coloursIn(renderDial(in, env()).saved, 0, 64), (std::set<qm::TColor>{0, clYellow}));
}

TEST_F(ClockRender, PnDialDrawsNoHandsWhileGenerating)
{
    DialInput in;
    in.width = 64;
    in.height = 64;
    in.mark369Shape = -1;
    in.hourMarkShape = 0;
    in.hourMarkSize = 0;
    in.minuteMarkSize = 0;
    in.hourHandColor = in.minuteHandColor = in.secondHandColor = clWhite;
    RenderEnv e = env();
    // The dial has its own switch for this; genMode stays as env() left it.
    e.dialHandsOff = 9;
    WeekdayNames names;
    const RenderResult r = renderDialPn(in, e, names);
    EXPECT_EQ(coloursIn(r.face, 0, 64), (std::set<qm::TColor>{0}));
    // The dial carries the same 27 glyph rows under its face as the digital clock, and fills the
    // weekday names too.
    EXPECT_EQ(r.saved.height(), 64 + 27 * 12);
    EXPECT_EQ(names[0], G("星期一"));
    // The same input now shows white, which proves that the switch alone held the hands back.
    e.dialHandsOff = 0;
    EXPECT_EQ(coloursIn(renderDialPn(in, e, names).face, 0, 64), (std::set<qm::TColor>{0, clWhite}));
}

} // namespace
