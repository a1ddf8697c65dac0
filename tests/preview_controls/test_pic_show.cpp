// The picture show on simulated time: page order, steps per transition, the
// stay, the blocking mode and what happens when Active changes mid-way.
#include "window/preview/pic_show.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "preview_fixture.h"
#include "preview/effects.h"
#include "window/preview/transition_effects.h"

namespace {

using namespace qm;
using namespace qm::window;
using Transition = std::pair<int, int>;   // page left, page entered

class PicShowTest : public qmtest::PreviewFixture {
protected:
    void TearDown() override { setTransitionTable({}); }

    // A show of the control size 40 x 20 with one-step transitions every
    // 10 ms and stays of 100 ms, recording each transition's two pages.
    std::unique_ptr<TPicShow> makeShow(const std::filesystem::path& file)
    {
        auto show = std::make_unique<TPicShow>("PicShow", nullptr, &clock_);
        show->resize(40, 20);
        show->PICFILENAME = file;
        show->setDelay(10);
        show->setStep(1000);
        show->setStoptime(100);
        show->OnStart = [this](Sender, const QImage& picture, QImage& screen) {
            transitions_.emplace_back(pageOf(screen), pageOf(picture));
        };
        return show;
    }

    std::vector<Transition> transitions_;
};

TEST_F(PicShowTest, PlaysThePagesInTheirOrder)
{
    struct Case {
        const char* what;
        int pages;
        int extra;          // columns (rows) beyond whole pages
        bool down;
        int reversePages;
        int fromCount;
        int firstShown;     // the picture right after activation
        std::vector<Transition> order;
    } const cases[] = {
        {"forward from black", 3, 0, false, 0, 0, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {1, 2}}},
        {"reversed from black", 3, 0, false, 1, 0, 0, {{0, 3}, {3, 2}, {2, 1}, {1, 3}}},
        {"forward, first page at once", 3, 0, false, 0, 1, 1, {{1, 2}, {2, 3}, {3, 1}, {1, 2}}},
        {"two pages reversed, first at once", 2, 0, false, 1, 1, 2, {{2, 1}, {1, 2}, {2, 1}}},
        {"a single page comes in again", 1, -10, false, 0, 0, 0, {{0, 1}, {1, 1}, {1, 1}}},
        {"a single page reversed", 1, 0, false, 1, 1, 1, {{1, 1}, {1, 1}}},
        {"pages one under another", 3, 0, true, 0, 0, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 1}}},
        {"one column more makes a further page", 2, 1, false, 0, 0, 0, {{0, 1}, {1, 2}, {2, 3}, {3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        transitions_.clear();
        const auto file = writeStrip("第一区.bmp", 40, 20, c.pages, c.down, c.extra);
        auto show = makeShow(file);
        show->PageDirection = c.down ? 1 : 0;
        show->ReversePages = c.reversePages;
        show->FROMCOUNT = c.fromCount;
        show->setActive(true);
        EXPECT_EQ(pageOf(show->Picture()), c.firstShown);
        EXPECT_EQ(show->PageCount(), c.pages + (c.extra > 0 ? 1 : 0));
        while (transitions_.size() < c.order.size() && clock_.now() < 100000)
            clock_.advance(10);
        EXPECT_EQ(transitions_, c.order);
        show.reset();
    }
}

TEST_F(PicShowTest, ATransitionTakesOneTickPerStep)
{
    const auto file = writeStrip("字幕.bmp", 40, 20, 2);
    for (const int step : {1000, 4, 3, 0, 5000}) {
        SCOPED_TRACE(step);
        std::vector<int> progress;
        TransitionTable table;
        table.proc = [&progress](int) {
            return [&progress](QImage&, const QImage&, int w, int h, int x, int, int p) {
                EXPECT_EQ(w, 40);
                EXPECT_EQ(h, 20);
                EXPECT_EQ(x, (40 * p + 500) / 1000);
                progress.push_back(p);
            };
        };
        setTransitionTable(table);
        auto show = makeShow(file);
        show->setStep(step);
        show->setStyle(3);
        std::int64_t started = -1, completed = -1;
        show->OnStart = [&](Sender, const QImage&, QImage&) {
            if (started < 0)
                started = clock_.now();
        };
        show->OnComplete = [&](Sender) {
            if (completed < 0)
                completed = clock_.now();
        };
        show->setActive(true);
        clock_.advance(20000);
        const int stored = show->Step();
        const int steps = (1000 + stored - 1) / stored;
        EXPECT_EQ(completed - started, 10 * steps) << "one step every Delay ms";
        // The effect draws every frame but the last, which is the new page.
        ASSERT_EQ(static_cast<int>(progress.size()) >= steps - 1, true);
        for (int i = 0; i < steps - 1; ++i) {
            EXPECT_GE(progress[i], 1);
            EXPECT_LE(progress[i], 999);
        }
        show.reset();
    }
}

TEST_F(PicShowTest, ReverseProgressRunsDown)
{
    auto show = makeShow(writeStrip("图片.bmp", 40, 20, 2));
    std::vector<int> seen;
    show->OnAfterNewFrame = [&](Sender, const QImage&, QImage&) { seen.push_back(show->Progress()); };
    show->Reverse = true;
    show->setStep(250);
    show->setActive(true);
    clock_.advance(40);
    EXPECT_EQ(seen, (std::vector<int>{750, 500, 250, 0}));
}

TEST_F(PicShowTest, AStayOfSeventySecondsLastsSeventySeconds)
{
    // A 16-bit stay would wrap 70,000 ms to 4,464 ms (the preview's edge
    // case); intervals here are 32-bit, so the first page stands 70 s.
    auto show = makeShow(writeStrip("多行文字.bmp", 40, 20, 2));
    show->FROMCOUNT = 1;
    show->setStoptime(70000);
    show->setActive(true);
    clock_.advance(69999);
    EXPECT_TRUE(transitions_.empty());
    clock_.advance(1);
    EXPECT_EQ(transitions_, (std::vector<Transition>{{1, 2}}));
}

TEST_F(PicShowTest, ZeroDelayAndZeroStayStallAsTheTimersDo)
{
    // Delay 0 (the still effect relies on it): the step timer never fires.
    auto stalled = makeShow(writeStrip("静止.bmp", 40, 20, 2));
    stalled->setDelay(0);
    stalled->setActive(true);
    clock_.advance(10000);
    EXPECT_TRUE(stalled->Busy());
    EXPECT_EQ(stalled->Progress(), 0);
    EXPECT_EQ(pageOf(stalled->Picture()), 0);
    stalled.reset();

    // Stoptime 0: the show halts after its first transition.
    transitions_.clear();
    auto once = makeShow(writeStrip("单次.bmp", 40, 20, 3));
    once->setStoptime(0);
    once->setActive(true);
    clock_.advance(10000);
    EXPECT_EQ(transitions_, (std::vector<Transition>{{0, 1}}));
    EXPECT_FALSE(once->Busy());
}

TEST_F(PicShowTest, ChangingActiveMidTransitionEndsIt)
{
    auto show = makeShow(writeStrip("第二区.bmp", 40, 20, 3));
    show->setStep(10);   // 100 steps, 1 s
    int stops = 0, completes = 0;
    show->OnStop = [&](Sender) { ++stops; };
    show->OnComplete = [&](Sender) { ++completes; };
    show->setActive(true);
    clock_.advance(300);
    ASSERT_TRUE(show->Busy());
    show->setActive(false);
    EXPECT_FALSE(show->Busy());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(show->StepTimer().running());
    EXPECT_FALSE(show->StayTimer().running());

    // Activated again (also straight over a running transition), the show
    // plays on instead of refusing every transition.
    show->setActive(true);
    clock_.advance(300);
    ASSERT_TRUE(show->Busy());
    show->setActive(true);
    clock_.advance(5000);
    EXPECT_GE(completes, 3);
}

TEST_F(PicShowTest, AControlWithoutAreaShowsNothingAndDoesNotFail)
{
    for (const QSize size : {QSize(0, 20), QSize(40, 0)}) {
        auto show = makeShow(writeStrip("边框.bmp", 40, 20, 2));
        show->resize(size);
        EXPECT_NO_THROW(show->setActive(true));
        EXPECT_TRUE(show->Active());
        EXPECT_TRUE(show->Picture().isNull());
        clock_.advance(1000);
        EXPECT_TRUE(transitions_.empty());
        EXPECT_FALSE(show->StayTimer().running());
    }
}

TEST_F(PicShowTest, TheBlockingModeWaitsWhileOtherTimersRun)
{
    auto show = makeShow(writeStrip("阻塞.bmp", 40, 20, 3));
    show->Threaded = false;
    show->setStep(100);   // 10 steps of 10 ms
    int completes = 0;
    show->OnComplete = [&](Sender) { ++completes; };
    TTimer other("Other", &clock_);
    int otherTicks = 0;
    other.setInterval(25);
    other.setOnTimer([&](Sender) { ++otherTicks; });
    show->setActive(true);   // FROMCOUNT 0: the first transition runs at once
    EXPECT_EQ(clock_.now(), 90) << "nine waits between ten steps";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(otherTicks, 3);
    EXPECT_EQ(pageOf(show->Picture()), 1);
    // Without the timer-driven fetch every transition brings the same page.
    clock_.advance(1000);
    EXPECT_EQ(transitions_.back(), (Transition{1, 1}));

    // Deactivated from another timer while the loop waits: the loop ends and
    // the control is not left busy.
    transitions_.clear();
    other.setEnabled(false);
    TTimer stopper("Stopper", &clock_);
    stopper.setInterval(45);
    stopper.setOnTimer([&](Sender) {
        stopper.setEnabled(false);
        show->setActive(false);
    });
    show->setActive(true);
    EXPECT_FALSE(show->Busy());
    EXPECT_FALSE(show->Active());
}

TEST_F(PicShowTest, StylesStepsAndNames)
{
    TransitionTable table;
    table.name = [](int style) {
        if (style == 25 || style == 34)
            return std::string("Expand in from top");
        return style == 51 ? std::string("Appear and Contract to middle") : std::string("row ") + std::to_string(style);
    };
    setTransitionTable(table);
    TPicShow show("PicShow", nullptr, &clock_);
    EXPECT_EQ(show.Style(), 51);
    EXPECT_EQ(show.StyleName(), "Appear and Contract to middle");
    EXPECT_EQ(show.Step(), 4);
    EXPECT_EQ(show.width(), 100);
    show.setStyle(177);
    EXPECT_EQ(show.Style(), 51);
    show.setStyleName("cUsToM");
    EXPECT_EQ(show.Style(), 0);
    show.setStyleName("expand in from top");
    EXPECT_EQ(show.Style(), 25);
    show.setStyleName("无此特技");
    EXPECT_EQ(show.Style(), 25);
    show.setStep(0);
    EXPECT_EQ(show.Step(), 1);
    show.setStep(5000);
    EXPECT_EQ(show.Step(), 999);
}

TEST_F(PicShowTest, AnUnreadableFileIsReportedAndShowsNothing)
{
    auto show = makeShow(dir_ / "不存在.bmp");
    EXPECT_THROW(show->setActive(true), std::runtime_error);
    EXPECT_TRUE(show->Picture().isNull());
    clock_.advance(1000);
    EXPECT_TRUE(transitions_.empty());
}

TEST_F(PicShowTest, ClearScreenStartsEveryTransitionFromBlack)
{
    auto show = makeShow(writeStrip("清屏.bmp", 40, 20, 3));
    show->clearscreen = true;
    show->setActive(true);
    while (transitions_.size() < 3)
        clock_.advance(10);
    EXPECT_EQ(transitions_, (std::vector<Transition>{{0, 1}, {0, 2}, {0, 3}}));
}

} // namespace

TEST_F(PicShowTest, TheProgramsTableIsThePreviewsOwnEffects)
{
    installPreviewEffects();
    const TransitionTable& t = transitionTable();
    EXPECT_EQ(t.name(25), t.name(34));
    EXPECT_EQ(t.name(51), qm::preview::StyleName(51).toStdString());
    EXPECT_FALSE(t.proc(177));
    // A slide half-way leaves both pictures on the frame.
    const TransitionProc proc = t.proc(1);
    ASSERT_TRUE(proc);
    QImage frame(64, 32, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QImage incoming(64, 32, QImage::Format_RGB32);
    incoming.fill(Qt::white);
    const qm::preview::Extents e = qm::preview::ProgressExtents(64, 32, 500);
    proc(frame, incoming, 64, 32, e.X, e.Y, 500);
    int white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            white += frame.pixel(x, y) == incoming.pixel(0, 0) ? 1 : 0;
    EXPECT_GT(white, 0);
    EXPECT_LT(white, 64 * 32);
}
