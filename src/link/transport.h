#pragma once
// The two ways frames reach a card: a serial port and UDP. The session talks
// to these interfaces only; the program uses QSerialPort and QUdpSocket, unit
// tests a fake.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

namespace qm::link {

class SerialTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The ports an operator can choose.
    virtual QStringList portNames() const = 0;
    virtual bool open(const QString& port, qint32 baudRate, QString* error) = 0;
    virtual bool isOpen() const = 0;
    // Discards what the port has received and not yet delivered.
    virtual bool purgeInput(QString* error) = 0;
    virtual bool write(const QByteArray& bytes, QString* error) = 0;
    virtual void close() = 0;

signals:
    // The bytes of one receive event.
    void received(const QByteArray& bytes);
};

class DatagramTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // (Re)starts the listener on 0.0.0.0 and the port; 0 picks a free port.
    virtual bool listen(quint16 port, QString* error) = 0;
    virtual void stopListening() = 0;
    virtual bool isListening() const = 0;
    virtual quint16 listeningPort() const = 0;
    // Sends one datagram; false (with the reason) when it could not be sent.
    virtual bool send(const QByteArray& datagram, const QString& address, quint16 port, QString* error) = 0;
    // Delivers at once, through datagramReceived, every datagram that has
    // arrived and not been delivered yet.
    virtual void deliverPending() = 0;

signals:
    void datagramReceived(const QByteArray& datagram, const QString& senderAddress);
};

} // namespace qm::link
