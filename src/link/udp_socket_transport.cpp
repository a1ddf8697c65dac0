/*
 * Carries datagrams over two sockets: one is bound and only receives, the other only sends, so
 * sending works whether or not the listener is running. Arrivals leave through the
 * datagramReceived signal, both when the socket reports data and when a caller asks for pending
 * ones.
 */
#include "link/udp_socket_transport.h"

#include <QNetworkDatagram>

namespace qm::link {

UdpSocketTransport::UdpSocketTransport(QObject* parent) : DatagramTransport(parent)
{
    connect(&listener_, &QUdpSocket::readyRead, this, &UdpSocketTransport::drain);
}

bool UdpSocketTransport::listen(quint16 port, QString* error)
{
    // A socket that is already bound cannot be bound again, so a restart closes it first.
    stopListening();
    if (!listener_.bind(QHostAddress::AnyIPv4, port)) {
        if (error)
            *error = listener_.errorString();
        return false;
    }
    return true;
}

void UdpSocketTransport::stopListening()
{
    if (listener_.state() != QAbstractSocket::UnconnectedState)
        listener_.close();
}

bool UdpSocketTransport::isListening() const
{
    return listener_.state() == QAbstractSocket::BoundState;
}

quint16 UdpSocketTransport::listeningPort() const
{
    return isListening() ? listener_.localPort() : 0;
}

bool UdpSocketTransport::send(const QByteArray& datagram, const QString& address, quint16 port, QString* error)
{
    const QHostAddress host(address);
    // Only a literal address parses here; a host name gives a null address and is rejected.
    if (host.isNull() || port == 0) {
        if (error)
            *error = QStringLiteral("invalid destination %1:%2").arg(address).arg(port);
        return false;
    }
    if (sender_.writeDatagram(datagram, host, port) != datagram.size()) {
        if (error)
            *error = sender_.errorString();
        return false;
    }
    return true;
}

void UdpSocketTransport::drain()
{
    // Reads until the queue is empty, because Qt may not signal readyRead again while datagrams
    // are left unread.
    while (listener_.hasPendingDatagrams()) {
        const QNetworkDatagram d = listener_.receiveDatagram();
        if (!d.isValid())
            break;
        QHostAddress sender = d.senderAddress();
        bool v4 = false;
        const quint32 ip4 = sender.toIPv4Address(&v4);
        if (v4)
            sender = QHostAddress(ip4);
        emit datagramReceived(d.data(), sender.toString());
    }
}

} // namespace qm::link
