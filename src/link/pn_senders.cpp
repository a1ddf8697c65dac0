#include "link/pn_senders.h"

#include <algorithm>
#include <chrono>
#include <set>

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

QByteArray bytesOf(const PnBytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

std::span<const std::uint8_t> spanOf(const QByteArray& b)
{
    return {reinterpret_cast<const std::uint8_t*>(b.constData()), static_cast<std::size_t>(b.size())};
}

// Disconnects a connection however the scope ends.
struct Connection {
    QMetaObject::Connection c;
    ~Connection() { QObject::disconnect(c); }
};

} // namespace

PnBytes pnAcknowledgement(std::span<const std::uint8_t> frame)
{
    const auto fields = pnParseFrame(frame);
    if (!fields)
        return {};
    const std::size_t p = static_cast<std::size_t>(fields->packetSize);
    const std::uint8_t sum[2] = {frame[kPnHeaderSize + p], frame[kPnHeaderSize + p + 1]};
    return pnFrame(fields->cardAddress, sum, fields->index, fields->count);
}

bool pnAcknowledges(std::span<const std::uint8_t> reply, std::span<const std::uint8_t> frame)
{
    const PnBytes want = pnAcknowledgement(frame);
    return !want.empty() && reply.size() == want.size() && std::equal(reply.begin(), reply.end(), want.begin());
}

PnSendOutcome PnSender::sendLan(const PnBlocks& blocks, const QString& address, quint16 port,
                                const QString& screenLabel, const std::vector<QString>& responders)
{
    address_ = address;
    udpPort_ = port;
    screenLabel_ = screenLabel;
    responders_.clear();
    for (const QString& r : responders.empty() ? std::vector<QString>{address} : responders)
        responders_.emplace_back(r);
    // Acknowledgements come in through the session's listener.
    QString error;
    if (!session_.udp().isListening() && !session_.startListener(&error)) {
        PnSendOutcome outcome;
        outcome.status = PnSendStatus::TransportError;
        outcome.error = error;
        return outcome;
    }
    return send(Road::Lan, blocks);
}

PnSendOutcome PnSender::sendSerial(const PnBlocks& blocks, const QString& port, qint32 baudRate)
{
    port_ = port;
    PnSendOutcome outcome;
    if (session_.busy()) {
        outcome.status = PnSendStatus::Refused;
        return outcome;
    }
    QString error;
    if (!session_.serial().open(port, baudRate, &error) || !session_.serial().purgeInput(&error)) {
        session_.serial().close();
        outcome.status = PnSendStatus::TransportError;
        outcome.error = error;
        return outcome;
    }
    outcome = send(Road::Serial, blocks);
    session_.serial().close();
    return outcome;
}

PnSendOutcome PnSender::send(Road road, const PnBlocks& blocks)
{
    PnSendOutcome outcome;
    if (session_.busy()) {
        outcome.status = PnSendStatus::Refused;
        return outcome;
    }
    const LinkSession::BusyScope busy(session_);
    cardAddress_ = blocks.cardAddress;
    std::vector<std::vector<PnBytes>> all;
    // Whether a block has a packet whose acknowledgement an earlier block's
    // packet gets too: a late or repeated reply to that one would pass for it.
    std::vector<bool> sharesAReply;
    std::set<PnBytes> replies;
    for (const auto* block : {&blocks.screen, &blocks.data, &blocks.property}) {
        all.push_back(pnBlockFrames(blocks.cardAddress, *block, blocks.packetSize));
        outcome.packetsTotal += static_cast<int>(all.back().size());
        std::vector<PnBytes> own;
        own.reserve(all.back().size());
        for (const PnBytes& frame : all.back())
            own.push_back(pnAcknowledgement(frame));
        sharesAReply.push_back(std::any_of(own.begin(), own.end(), [&](const PnBytes& r) { return replies.count(r) > 0; }));
        replies.insert(own.begin(), own.end());
    }
    clock_.start();
    repliesOwedUntilMs_ = 0;

    Connection udp, serial;
    if (road == Road::Lan) {
        udp.c = QObject::connect(&session_.udp(), &DatagramTransport::datagramReceived,
                                 [this](const QByteArray& d, const QString& sender) {
                                     if (waitingFor_ && fromResponder(sender) && pnAcknowledges(spanOf(d), *waitingFor_))
                                         noteAcknowledged();
                                 });
    } else {
        framer_.clear();
        serial.c = QObject::connect(&session_.serial(), &SerialTransport::received, [this](const QByteArray& b) {
            for (const PnBytes& stuffed : framer_.feed(spanOf(b))) {
                const auto reply = pnUnstuff(stuffed);
                if (waitingFor_ && reply && pnAcknowledges(*reply, *waitingFor_))
                    noteAcknowledged();
            }
        });
    }

    for (std::size_t b = 0; b < all.size(); ++b) {
        // A late or repeated reply to an earlier block's packet could pass
        // for one of this block's: let every such reply come and go first.
        if (sharesAReply[b])
            waitQuiet(repliesOwedUntilMs_ - clock_.elapsed());
        for (const PnBytes& frame : all[b]) {
            if (!sendOne(road, frame, outcome))
                return outcome;
            ++outcome.packetsAcknowledged;
            if (onPacket)
                onPacket(outcome.packetsAcknowledged, outcome.packetsTotal);
        }
    }
    outcome.status = PnSendStatus::Sent;
    return outcome;
}

bool PnSender::sendOne(Road road, const PnBytes& frame, PnSendOutcome& outcome)
{
    const LinkTimings& t = session_.timings();
    const int tries = road == Road::Lan ? t.commandTries : t.serialPageTries;
    const int timeoutMs = road == Road::Lan ? t.commandTimeoutMs : t.serialPageTimeoutMs;
    const QByteArray wire = bytesOf(road == Road::Lan ? frame : PN_Data_Tans(frame));
    waitingFor_ = &frame;
    acknowledged_ = false;
    qint64 lastWriteMs = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        QString error;
        ++outcome.sends;
        lastWriteMs = clock_.elapsed();
        const bool sent = road == Road::Lan ? session_.udp().send(wire, address_, udpPort_, &error)
                                            : session_.serial().write(wire, &error);
        if (!sent) {
            waitingFor_ = nullptr;
            outcome.status = PnSendStatus::TransportError;
            outcome.error = error;
            return false;
        }
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(timeoutMs);
        if (!acknowledged_) {
            loop_ = &loop;
            loop.exec();
            loop_ = nullptr;
        }
        if (road == Road::Lan)
            session_.udp().deliverPending();
        if (acknowledged_) {
            waitingFor_ = nullptr;
            // Until when a reply to this packet may still come: a repeat
            // of the reply after one copy; after several, a late reply to
            // any copy and its repeat (docs/link-truth.md).
            const qint64 owed =
                t.retrySettleMs >= 0 ? clock_.elapsed() + t.retrySettleMs
                : attempt == 0 ? clock_.elapsed() + static_cast<qint64>(t.repeatGapTimeouts) * timeoutMs + t.settleMarginMs
                               : lastWriteMs + static_cast<qint64>(t.lateReplyTimeouts + t.repeatGapTimeouts) * timeoutMs +
                                     t.settleMarginMs;
            repliesOwedUntilMs_ = std::max(repliesOwedUntilMs_, owed);
            return true;
        }
    }
    waitingFor_ = nullptr;
    outcome.status = PnSendStatus::NoReply;
    if (road == Road::Lan)
        outcome.error = qm::gbk::toQString(qm::gbk::fromQString(screenLabel_) +
                                           qm::gbk::fromUtf8("网络通讯故障,如果你刚才显示屏重新上电，则需要等待点时间给WINDOW网络连接时间。"));
    else
        outcome.error = qm::gbk::toQString(SScreenAddrPrefix + std::to_string(cardAddress_ + 1) + SNotConnectedSuffix);
    return false;
}

void PnSender::noteAcknowledged()
{
    acknowledged_ = true;
    if (loop_)
        loop_->quit();
}

bool PnSender::fromResponder(const QString& sender) const
{
    const QHostAddress from(sender);
    return std::any_of(responders_.begin(), responders_.end(), [&](const QHostAddress& r) { return r.isEqual(from); });
}

void PnSender::waitQuiet(qint64 milliseconds)
{
    if (milliseconds <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(std::chrono::milliseconds(milliseconds), &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace qm::link
