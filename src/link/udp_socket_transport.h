#pragma once
// The UDP transport over QUdpSocket: a listener on 0.0.0.0 that delivers every
// datagram with its sender's address, and a sender for single datagrams
// (broadcasts included).

#include <QUdpSocket>

#include "link/transport.h"

namespace qm::link {

class UdpSocketTransport : public DatagramTransport {
    Q_OBJECT
public:
    explicit UdpSocketTransport(QObject* parent = nullptr);

    bool listen(quint16 port, QString* error) override;
    void stopListening() override;
    bool isListening() const override;
    quint16 listeningPort() const override;
    bool send(const QByteArray& datagram, const QString& address, quint16 port, QString* error) override;
    void deliverPending() override { drain(); }

private:
    void drain();

    QUdpSocket listener_;
    QUdpSocket sender_;
};

} // namespace qm::link
