/*
 * Runs periodic ticks on an exchangeable clock: one built on QTimer, one on virtual time that
 * moves only through advance(). A TTimer turns its interval, enabled flag and handler into at most
 * one running tick of its clock: its setters go to update(), which stops the old tick and starts a
 * new one, and the clock calls back into fire(). An id of 0 means no tick, which works because
 * both clocks number from 1.
 */
#include "platform/widgets/timers.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "platform/widgets/dispatch.h"

namespace qm {
namespace {

TimerClock* installedClock = nullptr;

} // namespace

// ---- QtTimerClock ----

QtTimerClock::QtTimerClock() = default;

// The timers have no parent, so those still running are deleted here; stopped ones have already
// left the map.
QtTimerClock::~QtTimerClock()
{
    for (auto& [id, timer] : timers_)
        delete timer;
}

int QtTimerClock::start(int intervalMs, std::function<void()> tick)
{
    const int id = nextId_++;
    auto* timer = new QTimer();
    timer->setInterval(std::max(intervalMs, minimumInterval()));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(tick));
    timers_[id] = timer;
    timer->start();
    return id;
}

void QtTimerClock::stop(int id)
{
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    it->second->stop();
    // The tick that stops its own timer is still running inside the timer's signal.
    it->second->deleteLater();
    timers_.erase(it);
}

std::int64_t QtTimerClock::now() const
{
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

void QtTimerClock::wait(std::int64_t ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    // The cap keeps the cast to int from overflowing.
    QTimer::singleShot(static_cast<int>(std::min<std::int64_t>(ms, 1 << 30)), &loop, &QEventLoop::quit);
    loop.exec();
}

// ---- SimulatedTimerClock ----

int SimulatedTimerClock::start(int intervalMs, std::function<void()> tick)
{
    const int id = nextId_++;
    const int interval = std::max(intervalMs, minimumInterval());
    entries_[id] = Entry{interval, now_ + interval, nextOrder_++, std::move(tick)};
    return id;
}

void SimulatedTimerClock::stop(int id)
{
    entries_.erase(id);
}

// Picks the earliest due entry afresh in each round, because a tick may add or erase entries. With
// one interval of 100 started at 0, advance(250) ticks at 100 and 200, leaves the next due time at
// 300 and ends at 250.
void SimulatedTimerClock::advance(std::int64_t ms)
{
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    for (;;) {
        auto next = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (next == entries_.end() || it->second.due < next->second.due
                || (it->second.due == next->second.due && it->second.order < next->second.order))
                next = it;
        }
        if (next == entries_.end() || next->second.due > target)
            break;
        // A tick that waited has moved time on already; time never goes back.
        now_ = std::max(now_, next->second.due);
        // Moved on before the tick runs, so a nested advance() does not run the same due tick
        // again.
        next->second.due += next->second.interval;
        // A copy: the tick may stop its own timer and erase the entry.
        const std::function<void()> tick = next->second.tick;
        tick();
    }
    now_ = std::max(now_, target);
}

// ---- default clock ----

TimerClock& defaultTimerClock()
{
    if (installedClock)
        return *installedClock;
    static QtTimerClock qtClock;
    return qtClock;
}

void setDefaultTimerClock(TimerClock* clock)
{
    installedClock = clock;
}

// ---- TTimer ----

TTimer::TTimer(std::string name, TimerClock* clock)
    : Component(std::move(name)), clock_(clock ? *clock : defaultTimerClock())
{
}

TTimer::~TTimer()
{
    if (id_ != 0)
        clock_.stop(id_);
    // Points into a fire() that is still on the stack and must learn that the members are gone.
    if (destroyed_)
        *destroyed_ = true;
}

void TTimer::setInterval(int ms)
{
    ms = std::max(ms, 0);
    if (ms == interval_)
        return;
    interval_ = ms;
    update();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::setOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    update();
}

void TTimer::update()
{
    if (id_ != 0) {
        clock_.stop(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0 && onTimer_)
        id_ = clock_.start(interval_, [this] { fire(); });
}

void TTimer::fire()
{
    if (!onTimer_)
        return;
    bool destroyed = false;
    // fire() can nest when a handler waits and the timer ticks again; the outer call's flag is
    // kept so that a destruction seen inside reaches it too.
    bool* outer = destroyed_;
    destroyed_ = &destroyed;
    // A copy: the handler may replace OnTimer or destroy the timer.
    const TNotifyEvent handler = onTimer_;
    runGuarded(handler, Sender::of(static_cast<Component&>(*this)));
    if (destroyed) {
        if (outer)
            *outer = true;
        return;
    }
    destroyed_ = outer;
}

} // namespace qm
