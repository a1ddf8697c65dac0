#include "link/link_session.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <span>

#include "model/globals.h"

namespace qm::link {
namespace {

std::span<const std::uint8_t> asBytes(const QByteArray& a)
{
    return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}

template <std::size_t N>
QByteArray toByteArray(const std::array<std::uint8_t, N>& a)
{
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N));
}

// Clears `flag` when the scope ends, whichever way it ends.
struct FlagScope {
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

} // namespace

quint16 portNumber(const std::string& text)
{
    bool ok = false;
    const uint v = QString::fromStdString(text).trimmed().toUInt(&ok);
    return ok && v <= 65535 ? static_cast<quint16>(v) : 0;
}

LinkSession::LinkSession(SerialTransport& serial, DatagramTransport& udp, QObject* parent)
    : QObject(parent),
      serial_(serial),
      udp_(udp),
      lanReceiver_(std::span<Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount, foundScreens_)
{
    connect(&serial_, &SerialTransport::received, this, &LinkSession::handleSerialBytes);
    connect(&udp_, &DatagramTransport::datagramReceived, this, &LinkSession::handleDatagram);
}

LinkSession::~LinkSession()
{
    for (QEventLoop* loop : loops_)
        loop->quit();
}

int LinkSession::WaitForReplies(int milliseconds)
{
    if (milliseconds < 0)
        return 0;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = milliseconds - clock.elapsed();
        if (left <= 0)
            return 0;
        if (replyCount_ >= replyTarget_)
            return replyTarget_;
        // Sleep in the event loop until a reply raises the counter far enough
        // or the rest of the time has passed.
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(static_cast<int>(left));
        loops_.push_back(&loop);
        loop.exec();
        loops_.erase(std::find(loops_.begin(), loops_.end(), &loop));
    }
}

void LinkSession::wakeIfDone()
{
    if (replyCount_ >= replyTarget_)
        for (QEventLoop* loop : loops_)
            loop->quit();
}

ExchangeOutcome LinkSession::serialExchange(const ClassicFrame& frame, const QString& port, int timeoutMs, int tries)
{
    ExchangeOutcome out;
    if (busy_) {
        out.status = ExchangeStatus::Refused;
        return out;
    }
    FlagScope busy(busy_);
    running_ = frame;
    replyTarget_ = 1;

    QString error;
    if (!serial_.open(port, kClassicBaudRate, &error) || !serial_.purgeInput(&error)) {
        serial_.close();
        out.status = ExchangeStatus::TransportError;
        out.error = error;
        running_ = {};
        return out;
    }
    assembler_.reset();
    assembler_.setExpectedAddress(static_cast<std::int32_t>(running_[0]) - 1);
    replyCount_ = 0;
    readBack_.clear();
    shortReadBack_ = false;

    const QByteArray bytes = toByteArray(running_);
    {
        FlagScope collecting(collecting_);
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (!serial_.write(bytes, &error)) {
                out.status = ExchangeStatus::TransportError;
                out.error = error;
                break;
            }
            ++out.attempts;
            WaitForReplies(timeoutMs);
            if (replyCount_ != 0)
                break;
        }
    }
    serial_.close();

    out.replyCount = replyCount_;
    if (out.status != ExchangeStatus::TransportError)
        out.status = replyCount_ != 0 ? ExchangeStatus::Acknowledged : ExchangeStatus::NoReply;
    out.readBack = std::move(readBack_);
    readBack_.clear();
    running_ = {};
    return out;
}

ExchangeOutcome LinkSession::lanExchange(const ClassicLanDatagram& datagram, const QString& address, quint16 port,
                                         std::int32_t replyTarget, int timeoutMs, int tries)
{
    ExchangeOutcome out;
    if (busy_) {
        out.status = ExchangeStatus::Refused;
        return out;
    }
    FlagScope busy(busy_);
    replyCount_ = 0;
    replyTarget_ = replyTarget;
    readBack_.clear();
    shortReadBack_ = false;

    if (PackMode >= 6) {
        const auto record = packRecord(datagram);
        if (PackStream)
            PackStream->write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        out.status = PackStream && PackStream->good() ? ExchangeStatus::Packed : ExchangeStatus::TransportError;
        if (out.status == ExchangeStatus::TransportError)
            out.error = QStringLiteral("pack file not writable");
        return out;
    }

    std::copy(datagram.begin() + kLanHeaderSize, datagram.end(), running_.begin());
    const QByteArray bytes = toByteArray(datagram);
    QString error;
    {
        FlagScope collecting(collecting_);
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (!udp_.send(bytes, address, port, &error)) {
                out.status = ExchangeStatus::TransportError;
                out.error = error;
                break;
            }
            ++out.attempts;
            WaitForReplies(timeoutMs);
            if (replyCount_ != 0)
                break;
        }
    }
    out.replyCount = replyCount_;
    if (out.status != ExchangeStatus::TransportError)
        out.status = replyCount_ != 0 ? ExchangeStatus::Acknowledged : ExchangeStatus::NoReply;
    out.readBack = std::move(readBack_);
    out.shortReadBack = shortReadBack_;
    readBack_.clear();
    running_ = {};
    return out;
}

bool LinkSession::startListener(QString* error)
{
    const quint16 port = portNumber(LocalUdpPort);
    if (port == 0 && LocalUdpPort != "0") {
        if (error)
            *error = QStringLiteral("invalid local port %1").arg(QString::fromStdString(LocalUdpPort));
        return false;
    }
    return udp_.listen(port, error);
}

bool LinkSession::sendDatagram(const QByteArray& datagram, const QString& address, quint16 port, QString* error)
{
    return udp_.send(datagram, address, port, error);
}

void LinkSession::handleSerialBytes(const QByteArray& bytes)
{
    switch (assembler_.feed(asBytes(bytes))) {
    case SerialVerdict::Ack:
        replyCount_ = 8;   // above the serial target of 1: one valid reply ends the wait
        break;
    case SerialVerdict::ReadBack:
        replyCount_ = 8;
        if (collecting_)
            readBack_ = assembler_.lastReadBack();
        break;
    case SerialVerdict::Malformed:
        replyCount_ = 0;
        break;
    case SerialVerdict::Incomplete:
    case SerialVerdict::Discarded:
        break;
    }
    wakeIfDone();
}

void LinkSession::handleDatagram(const QByteArray& datagram, const QString&)
{
    const LanReceiver::Effect e = lanReceiver_.receive(asBytes(datagram));
    if (e.counted) {
        ++replyCount_;
        if (collecting_) {
            if (e.kind == LanReplyKind::ReadBack)
                readBack_ = e.readBack;
            else if (e.kind == LanReplyKind::ShortReadBack)
                shortReadBack_ = true;
        }
        wakeIfDone();
    }
    if (e.foundIndex >= 0)
        emit foundCardAdded(e.foundIndex);
    emit datagramHandled(static_cast<int>(datagram.size()));
}

} // namespace qm::link
