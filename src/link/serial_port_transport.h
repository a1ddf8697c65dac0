#pragma once
// The serial transport over QSerialPort: 8 data bits, no parity, one stop bit,
// no flow control. The port list is the system's ports plus paths added by
// hand (pseudo-terminals are not listed by the system).

#include <QSerialPort>

#include "link/transport.h"

namespace qm::link {

class SerialPortTransport : public SerialTransport {
    Q_OBJECT
public:
    explicit SerialPortTransport(QObject* parent = nullptr);
    ~SerialPortTransport() override;

    void addExtraPort(const QString& path);
    void clearExtraPorts();
    // Whether the system's ports are listed (tests list only their own).
    void setSystemPortsListed(bool listed) { systemPorts_ = listed; }

    QStringList portNames() const override;
    bool open(const QString& port, qint32 baudRate, QString* error) override;
    bool isOpen() const override;
    bool purgeInput(QString* error) override;
    bool write(const QByteArray& bytes, QString* error) override;
    void close() override;

private:
    QSerialPort port_;
    QStringList extraPorts_;
    bool systemPorts_ = true;
};

} // namespace qm::link
