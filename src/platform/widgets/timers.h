#pragma once
// Timers with the class library's rules (TTimer) over an injectable clock.
//
// A TTimer ticks while Enabled, its Interval is above 0 and OnTimer is set;
// an Interval of 0 never fires. Changing Interval, Enabled or OnTimer starts
// the count again from now. Intervals below the clock's minimum (10 ms by
// default, the platform's timer resolution) tick at the minimum. New timers
// are Enabled with an Interval of 1000 ms, as in the class library: they start
// as soon as OnTimer is set, unless disabled first.
//
// The program's clock runs on QTimer and needs Qt's event loop. Tests use a
// SimulatedTimerClock: advance() moves virtual time and runs every tick that
// falls due, in time order. OnTimer runs through guardedDispatch.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/widgets/sender.h"

class QTimer;

namespace qm {

class TimerClock {
public:
    virtual ~TimerClock() = default;
    // Starts a periodic tick every intervalMs (> 0) from now; returns its id.
    virtual int start(int intervalMs, std::function<void()> tick) = 0;
    // Stops a tick (an unknown id is ignored). Safe inside the tick itself.
    virtual void stop(int id) = 0;
    // Milliseconds since the clock was made: the tick count that controls
    // measure elapsed time with.
    virtual std::int64_t now() const = 0;
    // Waits ms while other timers keep ticking (the class library's wait
    // loop that processes messages). May be called from inside a tick.
    virtual void wait(std::int64_t ms) = 0;

    int minimumInterval() const { return minimumInterval_; }
    void setMinimumInterval(int ms) { minimumInterval_ = ms < 1 ? 1 : ms; }

private:
    int minimumInterval_ = 10;
};

// The program's clock: one QTimer per running timer.
class QtTimerClock : public TimerClock {
public:
    QtTimerClock();
    ~QtTimerClock() override;
    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;
    std::int64_t now() const override;
    void wait(std::int64_t ms) override;

private:
    std::map<int, QTimer*> timers_;
    int nextId_ = 1;
};

// Virtual time for tests.
class SimulatedTimerClock : public TimerClock {
public:
    int start(int intervalMs, std::function<void()> tick) override;
    void stop(int id) override;

    // Milliseconds of virtual time since the clock was made.
    std::int64_t now() const override { return now_; }
    // advance(ms): virtual time moves on and due ticks run meanwhile.
    void wait(std::int64_t ms) override { advance(ms); }
    // Moves virtual time forward by ms, running every tick that falls due on
    // the way, earliest first (timers due at the same moment in the order they
    // were started). A tick may start, stop or restart timers, and may wait
    // (advance again) itself.
    void advance(std::int64_t ms);
    // Number of running timers.
    int running() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        int interval;
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> tick;
    };
    std::map<int, Entry> entries_;
    std::int64_t now_ = 0;
    int nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
};

// The clock new timers use: the Qt clock unless a test installed another.
TimerClock& defaultTimerClock();
// Installs the clock for timers made from now on (nullptr: the Qt clock).
// The caller keeps ownership; the clock must outlive its timers.
void setDefaultTimerClock(TimerClock* clock);

class TTimer : public Component {
public:
    // clock: nullptr takes defaultTimerClock() as it is now.
    explicit TTimer(std::string name = {}, TimerClock* clock = nullptr);
    ~TTimer() override;
    SenderKind senderKind() const override { return SenderKind::Timer; }

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void setOnTimer(TNotifyEvent handler);

    // Whether the timer is counting now (Enabled, Interval > 0, OnTimer set).
    bool running() const { return id_ != 0; }

private:
    void update();
    void fire();

    TimerClock& clock_;
    int interval_ = 1000;
    bool enabled_ = true;
    TNotifyEvent onTimer_;
    int id_ = 0;
    // Set while OnTimer runs; tells fire() the timer was destroyed meanwhile.
    bool* destroyed_ = nullptr;
};

} // namespace qm
