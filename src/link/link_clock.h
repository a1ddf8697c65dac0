#pragma once
// The time and the waits of a link session. The program waits in the event
// loop against the real clock; tests give the session (and the fake
// transports) a simulated clock whose time moves only while the session
// waits, so that which of two events comes first never depends on how busy
// the machine is.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QEventLoop;

namespace qm::link {

class LinkClock {
public:
    virtual ~LinkClock() = default;

    // Milliseconds since the clock was made.
    virtual qint64 nowMs() const = 0;
    // Lets events happen for `ms`. wake() ends a `wakeable` wait sooner.
    virtual void wait(qint64 ms, bool wakeable) = 0;
    // Ends every wakeable wait in progress.
    virtual void wake() = 0;
    // Runs `action` once `ms` have passed, unless `context` is gone by then.
    virtual void runLater(int ms, QObject* context, std::function<void()> action) = 0;
};

// The program's clock: a QElapsedTimer, waits in a QEventLoop ended by a
// timer or by wake(), never a busy spin.
class EventLoopClock final : public LinkClock {
public:
    EventLoopClock();
    ~EventLoopClock() override;

    qint64 nowMs() const override { return clock_.elapsed(); }
    void wait(qint64 ms, bool wakeable) override;
    void wake() override;
    void runLater(int ms, QObject* context, std::function<void()> action) override;

private:
    QElapsedTimer clock_;
    std::vector<QEventLoop*> loops_;   // the wakeable waits in progress
};

// A clock for tests. Time stands still until somebody waits; a wait moves
// it to the earliest of its end and the next event due (running that
// event), and so on until the wait ends or is woken. Events due at the same
// moment run in the order they were scheduled; an event due exactly when a
// wait ends runs in the next wait. Waits may nest (an event that waits).
class SimulatedClock final : public LinkClock {
public:
    qint64 nowMs() const override { return now_; }
    void wait(qint64 ms, bool wakeable) override;
    void wake() override;
    void runLater(int ms, QObject* context, std::function<void()> action) override;

    // Lets `ms` pass, running every event due before then.
    void advance(qint64 ms) { wait(ms, false); }
    // Events scheduled and not yet run.
    std::size_t pending() const { return events_.size(); }

private:
    struct Event {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void()> action;
    };
    struct Wait {
        bool wakeable = false;
        bool woken = false;
    };
    qint64 now_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::map<std::pair<qint64, std::uint64_t>, Event> events_;   // by due time, then order scheduled
    std::vector<Wait*> waits_;
};

} // namespace qm::link
