/*
 * Stands in for a serial port and a datagram socket in memory. Outgoing data is recorded and
 * handed to an optional hook, which can answer by scheduling a delivery; incoming data comes back
 * as a signal, through later(), on the given clock or on Qt's timers. The open and listening flags
 * decide whether incoming data is accepted.
 */
#include "link/fake_transport.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qm::link {
namespace {

// `context` ties the action to an object: with Qt's timer, it does not run once that object is
// destroyed. Only the timer branch raises a negative delay to 0.
void later(LinkClock* clock, int delayMs, QObject* context, std::function<void()> action)
{
    if (clock)
        clock->runLater(delayMs, context, std::move(action));
    else
        QTimer::singleShot(std::max(0, delayMs), context, std::move(action));
}

} // namespace

void FakeSerialTransport::deliverLater(const QByteArray& bytes, int delayMs)
{
    QPointer<FakeSerialTransport> self(this);
    // The port's state is checked when the delay ends, not when the reply is scheduled, so a reply
    // may be scheduled before the port is opened.
    later(clock, delayMs, this, [self, bytes] {
        // A closed port receives nothing.
        if (self && self->open_)
            emit self->received(bytes);
    });
}

bool FakeSerialTransport::open(const QString& port, qint32, QString* error)
{
    // Recorded before the failure check, so refused attempts are listed too.
    opened.push_back(port);
    if (failOpen) {
        if (error)
            *error = QStringLiteral("cannot open %1").arg(port);
        return false;
    }
    open_ = true;
    return true;
}

bool FakeSerialTransport::purgeInput(QString* error)
{
    if (failPurge) {
        if (error)
            *error = QStringLiteral("purge failed");
        return false;
    }
    return open_;
}

bool FakeSerialTransport::write(const QByteArray& bytes, QString* error)
{
    // A failed write is not recorded, so the number does not advance: with failWriteNo = 3, a
    // retry of the third write is again number 3 and fails again.
    const int n = static_cast<int>(writes.size()) + 1;
    if (!open_ || n == failWriteNo) {
        if (error)
            *error = QStringLiteral("write failed");
        return false;
    }
    writes.push_back(bytes);
    if (onWrite)
        onWrite(bytes, n);
    return true;
}

void FakeSerialTransport::close()
{
    if (open_)
        ++closes;
    open_ = false;
}

void FakeDatagramTransport::deliverLater(const QByteArray& datagram, const QString& sender, int delayMs)
{
    // Bypasses the inbox, so deliverPending does not bring this datagram forward.
    QPointer<FakeDatagramTransport> self(this);
    later(clock, delayMs, this, [self, datagram, sender] {
        if (self && self->listening_)
            emit self->datagramReceived(datagram, sender);
    });
}

void FakeDatagramTransport::arrive(const QByteArray& datagram, const QString& sender)
{
    if (!listening_)
        return;
    inbox_.emplace_back(datagram, sender);
    QPointer<FakeDatagramTransport> self(this);
    // The first of these calls to run empties the whole inbox; those left over find nothing to
    // deliver.
    later(clock, 0, this, [self] {
        if (self)
            self->deliverPending();
    });
}

void FakeDatagramTransport::deliverPending()
{
    std::vector<std::pair<QByteArray, QString>> now;
    // Taken out before emitting, so a slot that calls arrive() adds to a fresh inbox and does not
    // disturb the loop.
    now.swap(inbox_);
    for (const auto& [datagram, sender] : now)
        emit datagramReceived(datagram, sender);
}

bool FakeDatagramTransport::listen(quint16 port, QString*)
{
    listening_ = true;
    port_ = port == 0 ? 40000 : port;
    return true;
}

bool FakeDatagramTransport::send(const QByteArray& datagram, const QString& address, quint16 port, QString* error)
{
    if (failSend) {
        if (error)
            *error = QStringLiteral("send failed");
        return false;
    }
    sent.push_back({datagram, address, port});
    if (onSend)
        onSend(sent.back(), static_cast<int>(sent.size()));
    return true;
}

} // namespace qm::link
