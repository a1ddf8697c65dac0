#pragma once
// The serial transport over QSerialPort: 8 data bits, no parity, one stop bit,
// no flow control. The port list is the system's ports plus paths added by
// hand (pseudo-terminals are not listed by the system).
//
// A download opens and closes the port for every frame. Opening a port takes
// its lock file (created, flushed to disk and deleted again on close), which
// on a busy disk costs more than the frame's line time. So close() only ends
// the exchange: the port stays open, delivering nothing, for a short while,
// and an open() of the same port at the same rate in that time takes it up
// again with its input discarded, as a port opened anew would have it. The
// card sees the same bytes either way; the port is really closed when no
// exchange follows, when another port or rate is asked for, or when another
// transport of this program opens it.

#include <QSerialPort>
#include <QTimer>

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

    // How many times the port was really opened (each takes the lock file).
    int portOpenings() const { return openings_; }

    // How long a closed port is kept for the next exchange.
    static constexpr int kHoldMs = 500;

private:
    void release();   // really closes the port

    QSerialPort port_;
    QTimer holdTimer_;
    QString heldPort_;
    qint32 heldRate_ = 0;
    bool inUse_ = false;   // open for the caller (not merely held)
    int openings_ = 0;
    QStringList extraPorts_;
    bool systemPorts_ = true;
};

} // namespace qm::link
