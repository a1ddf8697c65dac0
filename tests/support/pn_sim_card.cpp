/*
 * Plays a card against download code: serial bytes are gathered into frames and unstuffed,
 * datagrams are taken as whole frames, and both pass through receive. That method numbers the
 * frame, asks for its fate, lets take check and store it, and schedules the answer through a
 * callback that knows the road back. Answers leave from timers, so nothing is answered unless the
 * Qt event loop runs. Faults in a frame are collected as problem texts and do not stop the
 * exchange.
 */
#include "support/pn_sim_card.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <unistd.h>

#include "link/pn_frames.h"
#include "support/pty.h"

namespace qm::test {

// Input connections hang on context_, which stays; reply timers hang on replies_, which forget can
// replace without cutting the input.
PnSimCard::PnSimCard(std::int32_t cardAddress)
    : address_(cardAddress), context_(std::make_unique<QObject>()), replies_(std::make_unique<QObject>())
{
}

// Defined here, where the Qt types and PtyPair are complete. Members go in reverse order of
// declaration, so the reply timers die before the sockets, and the notifier before the descriptor
// it watches.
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
    // Loopback holds all of 127.0.0.0/8: a second address for another card.
    foreignSocket_ = std::make_unique<QUdpSocket>();
    // Without the second address, replies from a foreign IP are skipped; the card itself still
    // works.
    if (!foreignSocket_->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        foreignSocket_.reset();
    return socket_->localPort();
}

void PnSimCard::forget()
{
    replies_ = std::make_unique<QObject>();   // drops replies still scheduled
    // The dropped timers no longer count themselves down.
    scheduled_ = 0;
    pending_.clear();
    last_.clear();
    current_.clear();
    blocks_.clear();
    problems_.clear();
    log_.clear();
    received_.clear();
    frames_ = 0;
    // The next frame differs from the emptied received_, so it becomes index 0.
    index_ = -1;
    copy_ = 0;
}

void PnSimCard::later(int ms, std::function<void()> fn)
{
    ++scheduled_;
    // Even a delay of 0 waits for the event loop, so an answer is never written inside receive.
    QTimer::singleShot(std::max(0, ms), replies_.get(), [this, fn = std::move(fn)] {
        --scheduled_;
        fn();
    });
}

void PnSimCard::writeMaster(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (pty_ && done < bytes.size()) {
        const ssize_t w = ::write(pty_->masterFd(), bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += w;
    }
}

void PnSimCard::receive(const std::vector<std::uint8_t>& frame, bool wellFormed, bool serial,
                        const std::function<void(const QByteArray&, bool)>& send)
{
    ++frames_;
    // Only the frame just before counts, lost or not: A A B A gives index/copy 0/0, 0/1, 1/0, 2/0.
    if (frame == received_) {
        ++copy_;
    } else {
        ++index_;
        copy_ = 0;
        received_ = frame;
    }
    LoggedFrame entry{index_, copy_, false, false};
    const CopyFate f = fate ? fate(index_, copy_) : CopyFate{};
    const int delay = std::max(0, f.replyDelayMs);
    if (wellFormed && f.foreign != CopyFate::Foreign::None) {
        // Another card answers the frame: on the serial line one at the next
        // address; over UDP one at another IP, or one with another id.
        const bool otherIp = f.foreign == CopyFate::Foreign::Ip;
        std::array<std::uint8_t, 6> otherId = id;
        if (!otherIp)
            otherId[5] = static_cast<std::uint8_t>(otherId[5] ^ 0x80);
        // The next address wraps after 128 to 0; flipping the top bit turns a last id byte of 0x61
        // into 0xE1.
        const QByteArray bytes = serial ? serialAcknowledgement((address_ + 1) % 129) : lanAcknowledgement(otherId);
        later(delay, [send, bytes, otherIp] { send(bytes, otherIp); });
    }
    // A lost frame may still draw noise, and is logged as neither seen nor answered.
    if (!wellFormed || loseFrame(frames_) || f.lostBeforeCard) {
        if (!f.garbage.isEmpty())
            later(delay, [send, g = f.garbage] { send(g, false); });
        log_.push_back(entry);
        return;
    }
    const bool answers = take(frame);
    const QByteArray reply = serial ? serialAcknowledgement(address_) : lanAcknowledgement(id);
    entry.seen = frame == last_;   // taken now or before (a retry)
    if (!f.garbage.isEmpty())
        later(delay, [send, g = f.garbage] { send(g, false); });
    if (answers && !f.replyLost) {
        entry.answered = true;
        later(delay, [send, reply] { send(reply, false); });
        if (f.duplicate)
            later(delay + std::max(0, f.duplicateGapMs), [send, reply] { send(reply, false); });
    }
    log_.push_back(entry);
}

bool PnSimCard::take(const std::vector<std::uint8_t>& frame)
{
    const auto fields = qm::link::pnParseFrame(frame);
    if (!fields) {
        problems_.push_back(QStringLiteral("frame %1: bad length, end or sum").arg(frames_));
        return false;
    }
    if (fields->cardAddress != address_) {
        problems_.push_back(QStringLiteral("frame %1: for card %2").arg(frames_).arg(fields->cardAddress));
        return false;
    }
    // A retry is not stored again, yet it is answered, so a sender whose reply was lost can go on.
    if (frame != last_) {
        // With 512 bytes gathered and 256 in this packet, index 2 is due. A wrong index is noted
        // but the bytes are kept; the max avoids dividing by zero on an empty payload.
        if (fields->index != static_cast<std::int32_t>(current_.size() / std::max<std::size_t>(1, fields->payload.size())))
            problems_.push_back(QStringLiteral("frame %1: packet %2 out of order").arg(frames_).arg(fields->index));
        current_.insert(current_.end(), fields->payload.begin(), fields->payload.end());
        if (fields->index + 1 == fields->count) {
            blocks_.push_back(std::move(current_));
            current_.clear();
        }
        last_ = frame;
    }
    return !loseReply(frames_);
}

void PnSimCard::onSerialReadable()
{
    std::uint8_t buf[4096];
    const ssize_t n = ::read(pty_->masterFd(), buf, sizeof buf);
    if (n <= 0)
        return;
    for (ssize_t i = 0; i < n; ++i) {
        const std::uint8_t b = buf[i];
        // A start byte drops any unfinished frame, and bytes ahead of the first start byte are
        // ignored.
        if (b == qm::link::kPnStart)
            pending_.assign(1, b);
        else if (!pending_.empty())
            pending_.push_back(b);
        if (b != qm::link::kPnEnd || pending_.empty())
            continue;
        const std::vector<std::uint8_t> stuffed = std::move(pending_);
        pending_.clear();
        const auto frame = qm::link::pnUnstuff(stuffed);
        if (!frame)
            problems_.push_back(QStringLiteral("frame %1: bad stuffing").arg(frames_ + 1));
        receive(frame ? *frame : stuffed, frame.has_value(), true,
                [this](const QByteArray& bytes, bool) { writeMaster(bytes); });
    }
}

void PnSimCard::onDatagram()
{
    while (socket_->hasPendingDatagrams()) {
        QByteArray d(static_cast<qsizetype>(socket_->pendingDatagramSize()), '\0');
        QHostAddress from;
        quint16 port = 0;
        socket_->readDatagram(d.data(), d.size(), &from, &port);
        const quint16 to = replyPort_ != 0 ? replyPort_ : port;
        // A delayed reply may come due after startUdp has made new sockets; the pointers are then
        // null and nothing is written.
        const QPointer<QUdpSocket> own(socket_.get()), foreign(foreignSocket_.get());
        receive(std::vector<std::uint8_t>(d.begin(), d.end()), true, false,
                [own, foreign, from, to](const QByteArray& bytes, bool foreignIp) {
                    if (QUdpSocket* s = foreignIp ? foreign.data() : own.data())
                        s->writeDatagram(bytes, from, to);
                });
    }
}

} // namespace qm::test
