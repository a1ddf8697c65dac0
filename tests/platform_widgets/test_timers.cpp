/*
 * Checks when timers tick, in what order, and what a handler may do to its own timer. Nearly all
 * tests run on a simulated clock that advance and wait move forward, so due times and tick counts
 * are exact and no real time passes. A timer is tied to a clock when it is constructed, and it
 * runs once it is enabled, has a nonzero interval and has a handler. The last test uses the Qt
 * clock and a real event loop, so it checks a lower time bound instead of exact times.
 */
#include "platform/widgets/timers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/widgets/dialogs.h"
#include "widgets_test_util.h"

namespace {

using namespace qm;

TEST(Timers, TicksOnTheSimulatedClock)
{
    // The expected ticks are advance divided by the larger of interval and minimum, rounded down.
    // Interval 5 with minimum 15 runs at 15, so 150 ms give 10 ticks. Zero and negative intervals
    // never tick.
    struct Case {
        const char* what;
        int interval;
        int minimum;
        int advance;
        int ticks;
    };
    const Case cases[] = {
        {"whole intervals only", 1000, 10, 3500, 3},
        {"interval 0 never fires", 0, 10, 100000, 0},
        {"below the resolution: the minimum", 1, 10, 1000, 100},
        {"a coarser resolution", 5, 15, 150, 10},
        {"not yet due", 10, 10, 9, 0},
        {"negative interval is 0", -5, 10, 1000, 0},
    };
    for (const Case& c : cases) {
        SimulatedTimerClock clock;
        clock.setMinimumInterval(c.minimum);
        TTimer timer("Timer1", &clock);
        timer.setInterval(c.interval);
        int ticks = 0;
        // The handler goes in last, because setting it is what starts the timer; the interval is
        // already final, so the first period counts from time 0.
        timer.setOnTimer([&](Sender s) {
            ++ticks;
            EXPECT_EQ(s.kind, SenderKind::Timer);
            EXPECT_TRUE(s.is(&timer));
        });
        clock.advance(c.advance);
        EXPECT_EQ(ticks, c.ticks) << c.what;
    }
}

TEST(Timers, StartsWithTheClassLibraryDefaultsAndOnlyWithAHandler)
{
    SimulatedTimerClock clock;
    TTimer timer("Timer4", &clock);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_FALSE(timer.running()) << "no OnTimer yet";
    int ticks = 0;
    timer.setOnTimer([&](Sender) { ++ticks; });
    EXPECT_TRUE(timer.running());
    clock.advance(1000);
    EXPECT_EQ(ticks, 1);
}

TEST(Timers, DisablingInsideOnTimerStopsIt)
{
    SimulatedTimerClock clock;
    TTimer timer("Timer4", &clock);
    timer.setInterval(400);
    int ticks = 0;
    timer.setOnTimer([&](Sender) {
        ++ticks;
        // Without this, 5000 ms at an interval of 400 would give 12 ticks.
        timer.setEnabled(false);
    });
    clock.advance(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.running(), 0);

    // Enabled again: counts from now.
    timer.setEnabled(true);
    // The clock stands at 5000 when the timer is enabled again, so the next tick is due at 5400.
    // This step stops at 5399, one short.
    clock.advance(399);
    EXPECT_EQ(ticks, 1);
    clock.advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST(Timers, ChangingTheIntervalCountsFromNow)
{
    SimulatedTimerClock clock;
    TTimer timer("FrameTimer", &clock);
    std::vector<std::int64_t> at;
    timer.setInterval(1000);
    timer.setOnTimer([&](Sender) { at.push_back(clock.now()); });
    clock.advance(600);
    timer.setInterval(1000);   // unchanged: no restart
    // At 600 the old period had 400 ms left. The new interval drops that remainder and counts from
    // 600, giving 900, 1200 and 1500; the next tick, 1800, lies beyond the end at 1600.
    timer.setInterval(300);
    clock.advance(1000);
    EXPECT_EQ(at, (std::vector<std::int64_t>{900, 1200, 1500}));
}

TEST(Timers, TimersFireInTimeOrder)
{
    SimulatedTimerClock clock;
    std::string log;
    TTimer a("a", &clock), b("b", &clock);
    a.setInterval(300);
    b.setInterval(500);
    a.setOnTimer([&](Sender) { log += 'a'; });
    b.setOnTimer([&](Sender) { log += 'b'; });
    // One advance covers several due times of both timers, so the clock has to pick the earliest
    // each time. Running each timer to the end in turn would log "aaaaabbb".
    clock.advance(1500);
    // 300 a, 500 b, 600 a, 900 a, 1000 b, 1200 a, 1500 a then b
    EXPECT_EQ(log, "abaabaab");
}

TEST(Timers, ATickThatWaitsLetsTheOtherTimersRun)
{
    // A blocking loop inside a tick waits on the clock; the other timers
    // tick meanwhile and time never runs backwards afterwards.
    SimulatedTimerClock clock;
    std::vector<std::pair<char, std::int64_t>> log;
    TTimer slow("slow", &clock), fast("fast", &clock);
    slow.setInterval(100);
    fast.setInterval(30);
    slow.setOnTimer([&](Sender) {
        log.emplace_back('s', clock.now());
        // The wait runs inside the advance below, so the clock must cope with being moved from
        // within a handler.
        clock.wait(50);
        log.emplace_back('S', clock.now());
    });
    fast.setOnTimer([&](Sender) { log.emplace_back('f', clock.now()); });
    clock.advance(200);
    // The slow tick at 100 waits until 150, and the fast timer ticks at 120 and 150 before it
    // returns. The next slow tick comes at 200, so its period counts from the due time 100 and not
    // from the end of the wait.
    const std::vector<std::pair<char, std::int64_t>> expected = {
        {'f', 30}, {'f', 60}, {'f', 90}, {'s', 100}, {'f', 120}, {'f', 150}, {'S', 150},
        {'f', 180}, {'s', 200}, {'f', 210}, {'f', 240}, {'S', 250}};
    EXPECT_EQ(log, expected);
    // The advance aimed at 200, but the wait begun at 200 carried the clock to 250, and it must
    // not be set back.
    EXPECT_EQ(clock.now(), 250);
}

TEST(Timers, ErrorInOnTimerShowsTheBoxAndTheTimerGoesOn)
{
    qmtest::ensureApp();
    ScriptedDialogs dialogs;
    ScopedDialogs scoped(dialogs);
    SimulatedTimerClock clock;
    TTimer timer("Timer1", &clock);
    timer.setInterval(100);
    timer.setOnTimer([](Sender) { throw std::runtime_error("Stream read error"); });
    clock.advance(200);
    // Two ticks fall within 200 ms. The second box shows that the first exception neither escaped
    // advance nor stopped the timer.
    EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{"Stream read error", "Stream read error"}));
}

TEST(Timers, ATimerMayDestroyItselfInOnTimer)
{
    SimulatedTimerClock clock;
    auto splash = std::make_unique<TTimer>("Timer1", &clock);
    splash->setInterval(5000);
    int ticks = 0;
    splash->setOnTimer([&](Sender) {
        ++ticks;
        // The timer is destroyed while its own handler is still running, so the code that called
        // the handler must not touch the timer afterwards.
        splash.reset();
    });
    clock.advance(20000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(clock.running(), 0);
}

TEST(Timers, TheDefaultClockCanBeReplaced)
{
    SimulatedTimerClock clock;
    setDefaultTimerClock(&clock);
    TTimer timer("Timer2");
    // The timer took its clock at construction, so it keeps the simulated one after the default is
    // reset. The reset also keeps later timers from picking up a clock that dies with this test.
    setDefaultTimerClock(nullptr);
    int ticks = 0;
    timer.setInterval(50);
    timer.setOnTimer([&](Sender) { ++ticks; });
    clock.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST(Timers, TheQtClockTicksThroughTheEventLoop)
{
    qmtest::ensureApp();
    // The clock starts before the timer does: a pause between starting the
    // timer and reading the clock (a loaded machine) would otherwise let the
    // first tick come due before the measurement began.
    QElapsedTimer elapsed;
    elapsed.start();
    QtTimerClock clock;
    TTimer timer("Timer3", &clock);
    timer.setInterval(1);   // runs at the 10 ms minimum
    QEventLoop loop;
    int ticks = 0;
    timer.setOnTimer([&](Sender) {
        if (++ticks == 3) {
            timer.setEnabled(false);
            loop.quit();
        }
    });
    // If the ticks fail to come, this ends the loop after five seconds, and the count below fails
    // instead of the test hanging. With the loop as context, a shot still pending when the loop is
    // destroyed is dropped.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 3);
    // Three periods of 10 ms make 30 ms; the bound leaves 5 ms for ticks that come slightly early.
    EXPECT_GE(elapsed.elapsed(), 25);
    EXPECT_FALSE(timer.running());
}

} // namespace
