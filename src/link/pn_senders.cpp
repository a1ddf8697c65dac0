#include "link/pn_senders.h"

#include "link/classic_senders.h"
#include "link/link_texts.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

QByteArray bytesOf(const PnBytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

} // namespace

PnSendOutcome PnSender::sendLan(const PnBlocks& blocks, const QString& address, quint16 port,
                                const QString& screenLabel, const std::vector<LanResponder>& responders)
{
    address_ = address;
    udpPort_ = port;
    screenLabel_ = screenLabel;
    responders_ = responders;
    // Acknowledgements come in through the session's listener.
    QString error;
    if (!session_.busy() && !session_.udp().isListening() && !session_.startListener(&error)) {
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
    baudRate_ = baudRate;
    return send(Road::Serial, blocks);
}

PnSendOutcome PnSender::send(Road road, const PnBlocks& blocks)
{
    PnSendOutcome outcome;
    if (session_.busy()) {
        outcome.status = PnSendStatus::Refused;
        outcome.error = qm::gbk::toQString(linkTexts().busy);
        return outcome;
    }
    // The packets go out as one run: no other command or timer gets the
    // link between two of them.
    LinkSession::RoadScope hold(session_);
    std::vector<PnBytes> frames;
    for (const auto* block : {&blocks.screen, &blocks.data, &blocks.property})
        for (PnBytes& frame : pnBlockFrames(blocks.cardAddress, *block, blocks.packetSize))
            frames.push_back(std::move(frame));
    outcome.packetsTotal = static_cast<int>(frames.size());

    const LinkTimings& t = session_.timings();
    for (const PnBytes& frame : frames) {
        ExchangeOutcome ex;
        if (road == Road::Lan) {
            ex = hold.lanExchange(bytesOf(frame), address_, udpPort_, responders_, t.commandTimeoutMs, t.commandTries);
        } else {
            // A stuffed packet of 1,024 bytes is up to 2,082 bytes long: more
            // than a second on a 19,200-baud line, and the card answers only
            // once it holds all of it. Each copy's wait starts when it is
            // written, so it covers the packet's own line time as well. A
            // line whose replies may come at once (serialEarliestReplyMs 0:
            // a pseudo-terminal) has no line time to wait for.
            const QByteArray stuffed = bytesOf(PN_Data_Tans(frame));
            const int lineMs = t.serialEarliestReplyMs > 0 ? serialLineTimeMs(stuffed.size(), baudRate_) : 0;
            ex = hold.serialExchange(stuffed, blocks.cardAddress, port_, baudRate_, t.serialPageTimeoutMs + lineMs,
                                     t.serialPageTries);
        }
        outcome.sends += ex.attempts;
        switch (ex.status) {
        case ExchangeStatus::Acknowledged:
            ++outcome.packetsAcknowledged;
            if (onPacket)
                onPacket(outcome.packetsAcknowledged, outcome.packetsTotal);
            continue;
        case ExchangeStatus::NoReply:
            outcome.status = PnSendStatus::NoReply;
            outcome.error = qm::gbk::toQString(road == Road::Lan
                                                   ? qm::gbk::fromQString(screenLabel_) + linkTexts().lanFailureBox
                                                   : serialRoadTexts(blocks.cardAddress + 1).failureBox);
            return outcome;
        case ExchangeStatus::TransportError:
        case ExchangeStatus::Packed:   // never for these datagrams
            outcome.status = PnSendStatus::TransportError;
            outcome.error = road == Road::Lan ? ex.error : qm::gbk::toQString(linkTexts().comSendFailed);
            return outcome;
        case ExchangeStatus::Refused:
            outcome.status = PnSendStatus::Refused;
            outcome.error = qm::gbk::toQString(linkTexts().busy);
            return outcome;
        }
    }
    outcome.status = PnSendStatus::Sent;
    return outcome;
}

} // namespace qm::link
