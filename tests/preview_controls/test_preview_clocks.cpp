// The preview's clocks on simulated time with an injected wall clock.
#include "window/preview/preview_clocks.h"

#include "platform/gbk.h"
#include "preview_fixture.h"

namespace {

using namespace qm;

class PreviewClocksTest : public qmtest::PreviewFixture {
protected:
    CivilDateTime now_{{2026, 3, 9}, 3, 0, 0};
    int reads_ = 0;
    std::function<CivilDateTime()> wallClock()
    {
        return [this] {
            ++reads_;
            return now_;
        };
    }
};

TEST_F(PreviewClocksTest, TheDialDrawsItsHandsFromTheCentre)
{
    TBmpClock dial("BmpClock", nullptr, &clock_);
    dial.resize(100, 80);
    dial.BgColor = 0;   // black
    dial.Now = wallClock();
    clock_.advance(1);
    const QImage& picture = dial.Picture();
    ASSERT_EQ(picture.size(), QSize(100, 80));
    // 3:00:00: the hour hand (red) runs right to (78, 40), its tail left to
    // (42, 40); minute and second hands point up to (50, 5) and (50, 0).
    EXPECT_EQ(picture.pixel(70, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.pixel(44, 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(picture.pixel(90, 40) & 0xFFFFFF, 0u);
    EXPECT_NE(picture.pixel(50, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(picture.pixel(20, 20) & 0xFFFFFF, 0u);
}

TEST_F(PreviewClocksTest, ClocksRedrawOnceASecond)
{
    TTEXTTIME digital("TextTime", nullptr, &clock_);
    digital.resize(80, 16);
    digital.Now = wallClock();
    digital.Masktime = "HH:MM:SS";
    clock_.advance(1);
    EXPECT_EQ(reads_, 1) << "the first picture at once";
    EXPECT_FALSE(digital.RedrawPending());
    clock_.advance(2999);
    EXPECT_EQ(reads_, 3);
    clock_.advance(1);
    EXPECT_EQ(reads_, 4);
    // Text was drawn on the white background.
    const QImage& picture = digital.Picture();
    bool inked = false;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            inked = inked || (picture.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_TRUE(inked);
}

TEST_F(PreviewClocksTest, TheCountdownShowsItsPaddedCounts)
{
    TENDTOTIME countdown("EndToTime", nullptr, &clock_);
    countdown.resize(120, 20);
    countdown.Now = wallClock();
    countdown.setTODATESTR("2026-03-10 05:03:04");   // 1 day 2:03:04 ahead
    clock_.advance(1000);
    EXPECT_EQ(countdown.DAYVALUE, "0001");
    EXPECT_EQ(countdown.HOURVALUE, "02");
    EXPECT_EQ(countdown.MINVALUE, "03");
    EXPECT_EQ(countdown.SECONDVALUE, "04");

    countdown.ShowDays = false;
    countdown.ShowHours = false;
    countdown.setTODATESTR("2026/03/09 05:00:05");   // 2 hours and 5 seconds ahead
    clock_.advance(1000);
    EXPECT_EQ(countdown.MINVALUE, "00000120");
    EXPECT_EQ(countdown.SECONDVALUE, "05");

    // Past the target the counts grow again.
    now_ = {{2026, 3, 9}, 5, 0, 10};
    clock_.advance(1000);
    EXPECT_EQ(countdown.MINVALUE, "00000000");
    EXPECT_EQ(countdown.SECONDVALUE, "05");
}

TEST_F(PreviewClocksTest, AnUnreadableTargetDrawsTheBackgroundOnly)
{
    TENDTOTIME countdown("EndToTime", nullptr, &clock_);
    countdown.resize(60, 20);
    countdown.BgColor = 0x00FF00;   // green in 0x00BBGGRR
    countdown.Now = wallClock();
    countdown.setTODATESTR(gbk::fromUtf8("明天 上午"));
    EXPECT_FALSE(countdown.Target());
    clock_.advance(5000);
    EXPECT_EQ(reads_, 5);
    EXPECT_TRUE(countdown.DAYVALUE.empty());
    const QImage& picture = countdown.Picture();
    ASSERT_EQ(picture.size(), QSize(60, 20));
    EXPECT_EQ(picture.pixel(30, 10) & 0xFFFFFF, 0x00FF00u);
    EXPECT_TRUE(dialogs_.boxes().empty()) << "no error box on any tick";

    // No target at all: nothing new is drawn and the redraw stays pending.
    TENDTOTIME empty("EndToTime2", nullptr, &clock_);
    int emptyReads = 0;
    empty.Now = [&] {
        ++emptyReads;
        return now_;
    };
    clock_.advance(3000);
    EXPECT_EQ(emptyReads, 0);
    EXPECT_TRUE(empty.RedrawPending());
    EXPECT_TRUE(empty.Picture().isNull());
}

TEST_F(PreviewClocksTest, ABackgroundPictureGivesTheCountdownItsSize)
{
    TENDTOTIME countdown("EndToTime", nullptr, &clock_);
    countdown.resize(10, 10);
    countdown.Now = wallClock();
    countdown.BgPicture = QImage(64, 32, QImage::Format_RGB32);
    countdown.BgPicture.fill(Qt::blue);
    countdown.setTODATESTR("2026-03-09 04:00:00");
    clock_.advance(1000);
    EXPECT_EQ(countdown.Picture().size(), QSize(64, 32));
    EXPECT_EQ(countdown.size(), QSize(64, 32));
}

} // namespace
