#pragma once
// In-memory transports for tests: they record what is opened, written and
// sent, fail on request, and let a test deliver replies now or after a delay
// (delivered through the event loop, as a real port would). Given a clock
// (the session's simulated one), they deliver on that clock instead: a reply
// due after a delay comes when the session's waits have let that much
// virtual time pass.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

#include "link/link_clock.h"
#include "link/transport.h"

namespace qm::link {

class FakeSerialTransport : public SerialTransport {
    Q_OBJECT
public:
    using SerialTransport::SerialTransport;

    // The clock deliveries are scheduled on; null: Qt's timers.
    LinkClock* clock = nullptr;

    QStringList ports{QStringLiteral("COM1")};
    bool failOpen = false;
    bool failPurge = false;
    int failWriteNo = 0;   // the n-th write (1-based) fails; 0 never
    // Called after every successful write with the bytes and the write number (1-based).
    std::function<void(const QByteArray& bytes, int writeNo)> onWrite;

    // What happened.
    std::vector<QString> opened;
    std::vector<QByteArray> writes;
    int closes = 0;

    void deliverLater(const QByteArray& bytes, int delayMs = 0);

    QStringList portNames() const override { return ports; }
    bool open(const QString& port, qint32 baudRate, QString* error) override;
    bool isOpen() const override { return open_; }
    bool purgeInput(QString* error) override;
    bool write(const QByteArray& bytes, QString* error) override;
    void close() override;

private:
    bool open_ = false;
};

class FakeDatagramTransport : public DatagramTransport {
    Q_OBJECT
public:
    using DatagramTransport::DatagramTransport;

    struct Sent {
        QByteArray datagram;
        QString address;
        quint16 port = 0;
    };

    // The clock deliveries are scheduled on; null: Qt's timers.
    LinkClock* clock = nullptr;

    bool failSend = false;
    std::function<void(const Sent& sent, int sendNo)> onSend;
    std::vector<Sent> sent;

    void deliverLater(const QByteArray& datagram, const QString& sender = QStringLiteral("127.0.0.1"),
                      int delayMs = 0);
    // A datagram that reaches the socket now; the event loop (or
    // deliverPending) delivers it.
    void arrive(const QByteArray& datagram, const QString& sender = QStringLiteral("127.0.0.1"));

    bool listen(quint16 port, QString* error) override;
    void stopListening() override { listening_ = false; }
    bool isListening() const override { return listening_; }
    quint16 listeningPort() const override { return listening_ ? port_ : 0; }
    bool send(const QByteArray& datagram, const QString& address, quint16 port, QString* error) override;
    void deliverPending() override;

private:
    bool listening_ = false;
    quint16 port_ = 0;
    std::vector<std::pair<QByteArray, QString>> inbox_;   // arrived, not yet delivered
};

} // namespace qm::link
