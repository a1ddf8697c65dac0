/*
 * Implements waits and delayed actions twice: on Qt's event loop in real time, and on a map of
 * events whose due times move a simulated clock. In both, a wakeable wait() lists a local object
 * through which wake() can end it, and unlists it before returning, since the pointer would
 * dangle.
 */
#include "link/link_clock.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace qm::link {

EventLoopClock::EventLoopClock()
{
    clock_.start();
}

EventLoopClock::~EventLoopClock()
{
    wake();
}

void EventLoopClock::wait(qint64 ms, bool wakeable)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    if (wakeable)
        loops_.push_back(&loop);
    loop.exec();
    if (wakeable)
        loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
}

void EventLoopClock::wake()
{
    for (QEventLoop* loop : loops_)
        loop->quit();
}

void EventLoopClock::runLater(int ms, QObject* context, std::function<void()> action)
{
    if (context)
        QTimer::singleShot(std::max(0, ms), Qt::PreciseTimer, context, std::move(action));
    else
        QTimer::singleShot(std::max(0, ms), Qt::PreciseTimer, std::move(action));
}

void SimulatedClock::wait(qint64 ms, bool wakeable)
{
    const qint64 end = now_ + std::max<qint64>(0, ms);
    Wait self{wakeable, false};
    waits_.push_back(&self);
    while (!self.woken && now_ < end) {
        const auto next = events_.begin();
        // With the clock at 100 and a wait of 50, an event due at 149 runs here and one due at 150
        // stays queued.
        if (next == events_.end() || next->first.first >= end) {
            now_ = end;
            break;
        }
        now_ = std::max(now_, next->first.first);
        // The event leaves the map before it runs, since its action may itself wait and would
        // otherwise find it again.
        Event e = std::move(next->second);
        events_.erase(next);
        // A QPointer is null both for a destroyed context and for none given; hasContext tells
        // them apart, and only the first skips the action.
        if (!e.hasContext || e.context)
            e.action();
    }
    waits_.erase(std::find(waits_.begin(), waits_.end(), &self));
}

void SimulatedClock::wake()
{
    // Only sets a mark: a wait notices it once the running event returns, and the clock is not
    // moved on to that wait's end.
    for (Wait* w : waits_)
        if (w->wakeable)
            w->woken = true;
}

void SimulatedClock::runLater(int ms, QObject* context, std::function<void()> action)
{
    events_.emplace(std::pair{now_ + std::max(0, ms), nextSeq_++}, Event{context, context != nullptr, std::move(action)});
}

} // namespace qm::link
