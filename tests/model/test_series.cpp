// Limits by controller series and the full-colour test of colour-type words.

#include <gtest/gtest.h>

#include <string>

#include "model/globals.h"
#include "model/render_chain.h"
#include "model/series.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

class Series : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        resizeScreens(2);
    }
};

TEST_F(Series, LimitsFollowTheSeries)
{
    struct Case {
        int series, programs, areas, blockSize, voiceAfter;
    };
    const Case cases[] = {
        {-1, 16, 8, 2440, 0},
        {0, 16, 8, 2440, 0},
        {1, 128, 8, 2440, 0},
        {2, 128, 32, 9472, 1},
        {5, 128, 32, 9472, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        CardSeries = c.series;
        CurScreenNo = 2;
        ScreenProps[0].VoiceEnabled = 1;
        ScreenProps[1].VoiceEnabled = 1;
        EXPECT_EQ(applySeriesLimits(), c.blockSize);
        EXPECT_EQ(MaxPrograms, c.programs);
        EXPECT_EQ(MaxAreas, c.areas);
        EXPECT_EQ(ProgramBlockSize, c.blockSize);
        EXPECT_EQ(ScreenProps[1].VoiceEnabled, c.voiceAfter);
        EXPECT_EQ(ScreenProps[0].VoiceEnabled, 1) << "only the current screen";
    }
}

TEST_F(Series, SwitchingFromTheNewerFamilyToSeries1SwitchesSoundOff)
{
    CurScreenNo = 1;
    CardSeries = 2;
    ScreenProps[0].VoiceEnabled = 1;
    applySeriesLimits();
    EXPECT_EQ(ScreenProps[0].VoiceEnabled, 1);
    CardSeries = 1;
    applySeriesLimits();
    EXPECT_EQ(ScreenProps[0].VoiceEnabled, 0);
    EXPECT_EQ(MaxAreas, 8);
}

TEST_F(Series, CurrentScreenOutsideTheRecordsIsNotTouched)
{
    CardSeries = 0;
    for (int bad : {0, 3, -5}) {
        CurScreenNo = bad;
        EXPECT_EQ(applySeriesLimits(), 2440);
        EXPECT_EQ(MaxPrograms, 16);
    }
}

// Only the older series is drawn by the editor's chain; series 1 and the
// newer family (and any later series) by the PN_ chain.
TEST(RenderChainOfSeries, OnlyTheOlderSeriesTakesTheEditorsChain)
{
    EXPECT_EQ(renderChainFor(0), RenderChain::Editor);
    for (const int series : {1, 2, 3})
        EXPECT_EQ(renderChainFor(series), RenderChain::Pn) << series;
}

TEST(FullColour, ThreeColourWordsAndBlueOnCharacterBoundaries)
{
    initstring();
    struct Case {
        std::string text;
        bool full;
    };
    const Case cases[] = {
        {SThreeColor, true},
        {SMono, false},
        {STwoColor, false},
        {SFourColor, false},
        {SMonoGray, false},
        {STwoColorGray, false},
        {SPseudoColor, false},
        {SFullColor, false},
        {"", false},
        {"RGB Blue", true},
        {"Blue", true},
        {"blue", false},
        {"ab" + G("三"), true},
        // "Blue" whose 'B' is the second byte of a two-byte character.
        {"\x81" "Blue", false},
        {"\x81" "B" "Blue", true},
        // The bytes of "三" spread over two characters: trail of one, lead of the next.
        {"\x81\xC8\xFD\x41", false},
        {G("红绿蓝三色") + "\x81", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFullColour(c.text), c.full) << qm::gbk::toUtf8(c.text);
}

} // namespace
