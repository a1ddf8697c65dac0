#include "link/serial_port_transport.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <vector>

namespace qm::link {
namespace {

// Every transport of the program, so that one opening a port another holds
// can ask it to let go of it first.
std::vector<SerialPortTransport*>& transports()
{
    static std::vector<SerialPortTransport*> all;
    return all;
}

} // namespace

SerialPortTransport::SerialPortTransport(QObject* parent) : SerialTransport(parent)
{
    transports().push_back(this);
    holdTimer_.setSingleShot(true);
    connect(&holdTimer_, &QTimer::timeout, this, [this] { release(); });
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        // A held port belongs to no exchange: what arrives is lost, as it
        // would be on a closed port.
        if (inUse_ && !bytes.isEmpty())
            emit received(bytes);
    });
}

SerialPortTransport::~SerialPortTransport()
{
    release();
    std::erase(transports(), this);
}

void SerialPortTransport::addExtraPort(const QString& path)
{
    if (!extraPorts_.contains(path))
        extraPorts_.append(path);
}

void SerialPortTransport::clearExtraPorts()
{
    extraPorts_.clear();
}

QStringList SerialPortTransport::portNames() const
{
    QStringList names;
    if (systemPorts_) {
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            names.append(info.portName());
    }
    for (const QString& p : extraPorts_)
        if (!names.contains(p))
            names.append(p);
    return names;
}

bool SerialPortTransport::open(const QString& port, qint32 baudRate, QString* error)
{
    if (port_.isOpen() && !inUse_ && port == heldPort_ && baudRate == heldRate_) {
        holdTimer_.stop();
        // Nothing received while the port was held reaches this exchange.
        if (!port_.clear(QSerialPort::Input)) {
            release();
        } else {
            port_.readAll();
            inUse_ = true;
            return true;
        }
    }
    release();
    for (SerialPortTransport* other : transports())
        if (other != this && other->port_.isOpen() && !other->inUse_ && other->heldPort_ == port)
            other->release();
    port_.setPortName(port);
    // Set before opening, the line settings go to the port in one step as
    // it opens.
    const bool configured = port_.setBaudRate(baudRate) && port_.setDataBits(QSerialPort::Data8) &&
                            port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
                            port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured || !port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = port_.errorString();
        port_.close();
        return false;
    }
    heldPort_ = port;
    heldRate_ = baudRate;
    inUse_ = true;
    ++openings_;
    return true;
}

bool SerialPortTransport::isOpen() const
{
    return inUse_ && port_.isOpen();
}

bool SerialPortTransport::purgeInput(QString* error)
{
    if (!isOpen() || !port_.clear(QSerialPort::Input)) {
        if (error)
            *error = isOpen() ? port_.errorString() : QStringLiteral("the port is not open");
        return false;
    }
    port_.readAll();   // bytes already taken from the line but not yet delivered
    return true;
}

bool SerialPortTransport::write(const QByteArray& bytes, QString* error)
{
    if (!isOpen() || port_.write(bytes) != bytes.size()) {
        if (error)
            *error = isOpen() ? port_.errorString() : QStringLiteral("the port is not open");
        return false;
    }
    port_.flush();
    return true;
}

void SerialPortTransport::close()
{
    if (!inUse_)
        return;
    inUse_ = false;
    if (!port_.isOpen()) {
        release();
        return;
    }
    // Whatever was written still goes out; the port waits for the next exchange.
    holdTimer_.start(kHoldMs);
}

void SerialPortTransport::release()
{
    holdTimer_.stop();
    inUse_ = false;
    if (port_.isOpen())
        port_.close();
    heldPort_.clear();
    heldRate_ = 0;
}

} // namespace qm::link
