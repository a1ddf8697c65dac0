#include "support/pn_sim_card.h"

#include <QObject>
#include <QSocketNotifier>
#include <QUdpSocket>

#include <cerrno>
#include <unistd.h>

#include "link/pn_frames.h"
#include "link/pn_senders.h"
#include "support/pty.h"

namespace qm::test {

PnSimCard::PnSimCard(std::int32_t cardAddress) : address_(cardAddress), context_(std::make_unique<QObject>()) {}

PnSimCard::~PnSimCard() = default;

QString PnSimCard::startSerial()
{
    pty_ = std::make_unique<PtyPair>();
    if (!pty_->ok())
        return {};
    notifier_ = std::make_unique<QSocketNotifier>(pty_->masterFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] { onSerialReadable(); });
    return pty_->slavePath();
}

quint16 PnSimCard::startUdp()
{
    socket_ = std::make_unique<QUdpSocket>();
    if (!socket_->bind(QHostAddress::LocalHost, 0))
        return 0;
    QObject::connect(socket_.get(), &QUdpSocket::readyRead, context_.get(), [this] { onDatagram(); });
    return socket_->localPort();
}

QByteArray PnSimCard::take(const std::vector<std::uint8_t>& frame)
{
    const auto fields = qm::link::pnParseFrame(frame);
    if (!fields) {
        problems_.push_back(QStringLiteral("frame %1: bad length, end or sum").arg(frames_));
        return {};
    }
    if (fields->cardAddress != address_) {
        problems_.push_back(QStringLiteral("frame %1: for card %2").arg(frames_).arg(fields->cardAddress));
        return {};
    }
    if (frame != last_) {
        if (fields->index != static_cast<std::int32_t>(current_.size() / std::max<std::size_t>(1, fields->payload.size())))
            problems_.push_back(QStringLiteral("frame %1: packet %2 out of order").arg(frames_).arg(fields->index));
        current_.insert(current_.end(), fields->payload.begin(), fields->payload.end());
        if (fields->index + 1 == fields->count) {
            blocks_.push_back(std::move(current_));
            current_.clear();
        }
        last_ = frame;
    }
    if (loseReply(frames_))
        return {};
    const qm::link::PnBytes ack = qm::link::pnAcknowledgement(frame);
    return QByteArray(reinterpret_cast<const char*>(ack.data()), static_cast<qsizetype>(ack.size()));
}

void PnSimCard::onSerialReadable()
{
    std::uint8_t buf[4096];
    const ssize_t n = ::read(pty_->masterFd(), buf, sizeof buf);
    if (n <= 0)
        return;
    for (ssize_t i = 0; i < n; ++i) {
        const std::uint8_t b = buf[i];
        if (b == qm::link::kPnStart)
            pending_.assign(1, b);
        else if (!pending_.empty())
            pending_.push_back(b);
        if (b != qm::link::kPnEnd || pending_.empty())
            continue;
        const std::vector<std::uint8_t> stuffed = std::move(pending_);
        pending_.clear();
        ++frames_;
        if (loseFrame(frames_))
            continue;
        const auto frame = qm::link::pnUnstuff(stuffed);
        if (!frame) {
            problems_.push_back(QStringLiteral("frame %1: bad stuffing").arg(frames_));
            continue;
        }
        const QByteArray reply = take(*frame);
        if (reply.isEmpty())
            continue;
        const qm::link::PnBytes wire = qm::link::PN_Data_Tans(
            std::span(reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())));
        std::size_t done = 0;
        while (done < wire.size()) {
            const ssize_t w = ::write(pty_->masterFd(), wire.data() + done, wire.size() - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            done += static_cast<std::size_t>(w);
        }
    }
}

void PnSimCard::onDatagram()
{
    while (socket_->hasPendingDatagrams()) {
        QByteArray d(static_cast<qsizetype>(socket_->pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 port = 0;
        socket_->readDatagram(d.data(), d.size(), &from, &port);
        ++frames_;
        if (loseFrame(frames_))
            continue;
        const QByteArray reply = take(std::vector<std::uint8_t>(d.begin(), d.end()));
        if (!reply.isEmpty())
            socket_->writeDatagram(reply, from, replyPort_ != 0 ? replyPort_ : port);
    }
}

} // namespace qm::test
