// The paged image on simulated time: page order, the run types' step counts,
// and the fastest speed.
#include "window/preview/pic_show_next.h"

#include <vector>

#include "preview_fixture.h"

namespace {

using namespace qm;

class PicShowNextTest : public qmtest::PreviewFixture {
protected:
    std::unique_ptr<TPICSHOWNEXT> makePaged(const std::filesystem::path& file, int runType)
    {
        auto paged = std::make_unique<TPICSHOWNEXT>("PicShowNext", nullptr, &clock_);
        paged->resize(40, 20);
        paged->PICFILENAME = file;
        paged->RUNTYPE = runType;
        paged->RevealStep = 1;
        paged->ZoomStep = 1;
        paged->setDELAY(10);
        paged->setSTOPTIME(1000);
        return paged;
    }
};

TEST_F(PicShowNextTest, PagesFollowEachOtherAndWrap)
{
    struct Case {
        const char* what;
        int pages;
        int extra;
        bool down;
        std::vector<int> order;   // the page after activation and after each stay
    } const cases[] = {
        {"two widths", 2, 0, false, {1, 2, 1, 2}},
        {"one and a half widths", 1, 20, false, {1, 2, 1, 2}},
        {"narrower than the control", 1, -15, false, {1, 1, 1}},
        {"three pages one under another", 3, 0, true, {1, 2, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto paged = makePaged(writeStrip("第一区.bmp", 40, 20, c.pages, c.down, c.extra), 1);
        paged->PageDirection = c.down ? 1 : 0;
        paged->setActive(true);
        std::vector<int> seen{pageOf(paged->Picture())};
        while (seen.size() < c.order.size()) {
            clock_.advance(1000);   // the stay ends: the next page is fetched
            clock_.advance(10);     // one step brings it in at once
            seen.push_back(pageOf(paged->Picture()));
        }
        EXPECT_EQ(seen, c.order);
    }
    // The half page is padded with black.
    auto half = makePaged(writeStrip("半页.bmp", 40, 20, 1, false, 20), 1);
    half->setActive(true);
    clock_.advance(1010);
    EXPECT_EQ(half->Picture().pixel(19, 5) & 0xFFFFFF, pageColour(2) & 0xFFFFFF);
    EXPECT_EQ(half->Picture().pixel(20, 5) & 0xFFFFFF, 0u);
}

TEST_F(PicShowNextTest, StepCountsOfZoomAndSector)
{
    struct Case {
        const char* what;
        int runType;
        int drawnSteps;   // steps that draw, the first at activation
        int lastCount;    // StepCount at the last drawn step
    } const cases[] = {
        {"zoom: 1 % to 100 %", 4, 100, 100},
        {"sector: 5 to 90 degrees", 2, 18, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto paged = makePaged(writeStrip("图文.bmp", 40, 20, 2), c.runType);
        paged->setActive(true);
        EXPECT_EQ(paged->StepCount(), c.lastCount / c.drawnSteps);
        EXPECT_TRUE(paged->StepTimer().running());
        EXPECT_FALSE(paged->StayTimer().running());
        clock_.advance(10 * (c.drawnSteps - 1));
        EXPECT_EQ(paged->StepCount(), c.lastCount);
        EXPECT_TRUE(paged->StepTimer().running()) << "the step after the last one ends the run";
        const QImage last = paged->Picture();
        clock_.advance(10);
        EXPECT_FALSE(paged->StepTimer().running());
        EXPECT_TRUE(paged->StayTimer().running());
        EXPECT_EQ(paged->Picture(), last) << "the ending step draws nothing";
        EXPECT_EQ(paged->Picture().pixel(30, 15) & 0xFFFFFF, pageColour(1) & 0xFFFFFF);
    }
}

TEST_F(PicShowNextTest, RevealsTakeOneStepPerRowOrColumn)
{
    for (const int runType : {5, 6, 7, 8}) {
        SCOPED_TRACE(runType);
        auto paged = makePaged(writeStrip("揭开.bmp", 40, 20, 2), runType);
        paged->setActive(true);
        const int steps = runType <= 6 ? 20 : 40;   // RevealStep 1: rows, or columns
        clock_.advance(10 * (steps - 2));
        EXPECT_TRUE(paged->StepTimer().running());
        EXPECT_FALSE(paged->StayTimer().running());
        clock_.advance(10);
        EXPECT_FALSE(paged->StepTimer().running());
        EXPECT_TRUE(paged->StayTimer().running());
        EXPECT_EQ(paged->Picture(), paged->CurrentPage());
    }
}

TEST_F(PicShowNextTest, TheFastestSpeedStepsAtTheShortestInterval)
{
    // DELAY 0 would stop the run after its first step; the control steps on
    // at the clock's minimum interval instead.
    clock_.setMinimumInterval(10);
    auto paged = makePaged(writeStrip("最快.bmp", 40, 20, 2), 5);
    paged->setDELAY(0);
    EXPECT_EQ(paged->DELAY(), 0);
    paged->setActive(true);
    clock_.advance(10 * 19);
    EXPECT_FALSE(paged->StepTimer().running());
    EXPECT_TRUE(paged->StayTimer().running());
    EXPECT_EQ(paged->Picture().convertToFormat(QImage::Format_RGB32), paged->CurrentPage());
}

TEST_F(PicShowNextTest, RunTypesWithoutStepsShowTheFirstPageOnly)
{
    for (const int runType : {0, 10}) {
        auto paged = makePaged(writeStrip("无特技.bmp", 40, 20, 2), runType);
        paged->setActive(true);
        clock_.advance(5000);
        EXPECT_EQ(pageOf(paged->Picture()), 1) << runType;
    }
}

TEST_F(PicShowNextTest, BlinkChangesVisibilityEveryStep)
{
    auto paged = makePaged(writeStrip("闪烁.bmp", 40, 20, 2), 9);
    QWidget host;
    paged->setParent(&host);
    paged->show();
    paged->setActive(true);
    const bool first = paged->Shown();
    clock_.advance(10);
    EXPECT_NE(paged->Shown(), first);
    clock_.advance(10);
    EXPECT_EQ(paged->Shown(), first);
    paged->setParent(nullptr);
}

TEST_F(PicShowNextTest, AControlWithoutAreaShowsNothingAndDoesNotFail)
{
    auto paged = makePaged(writeStrip("空.bmp", 40, 20, 2), 4);
    paged->resize(0, 0);
    EXPECT_NO_THROW(paged->setActive(true));
    EXPECT_TRUE(paged->Active());
    clock_.advance(5000);
    EXPECT_TRUE(paged->Picture().isNull());
}

} // namespace
