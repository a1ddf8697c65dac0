#include "link/serial_port_transport.h"

#include <QSerialPortInfo>

namespace qm::link {

SerialPortTransport::SerialPortTransport(QObject* parent) : SerialTransport(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray bytes = port_.readAll();
        if (!bytes.isEmpty())
            emit received(bytes);
    });
}

SerialPortTransport::~SerialPortTransport()
{
    close();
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
    if (port_.isOpen())
        port_.close();
    port_.setPortName(port);
    // Set before opening, the line settings go to the port in one step as
    // it opens (each exchange opens the port anew).
    const bool configured = port_.setBaudRate(baudRate) && port_.setDataBits(QSerialPort::Data8) &&
                            port_.setParity(QSerialPort::NoParity) && port_.setStopBits(QSerialPort::OneStop) &&
                            port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured || !port_.open(QIODevice::ReadWrite)) {
        if (error)
            *error = port_.errorString();
        port_.close();
        return false;
    }
    return true;
}

bool SerialPortTransport::isOpen() const
{
    return port_.isOpen();
}

bool SerialPortTransport::purgeInput(QString* error)
{
    if (!port_.isOpen() || !port_.clear(QSerialPort::Input)) {
        if (error)
            *error = port_.errorString();
        return false;
    }
    port_.readAll();   // bytes already taken from the line but not yet delivered
    return true;
}

bool SerialPortTransport::write(const QByteArray& bytes, QString* error)
{
    if (!port_.isOpen() || port_.write(bytes) != bytes.size()) {
        if (error)
            *error = port_.errorString();
        return false;
    }
    port_.flush();
    return true;
}

void SerialPortTransport::close()
{
    if (port_.isOpen())
        port_.close();
}

} // namespace qm::link
