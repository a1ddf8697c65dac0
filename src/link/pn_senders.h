#pragma once
// Sending the newer family's image to a card: the screen, data and property
// blocks, packet after packet, over UDP or the serial line (stuffed). Every
// packet waits for the card's acknowledgement and is sent again when none
// comes; the download succeeds only when every packet of every block was
// acknowledged.
//
// The card acknowledges a packet with a frame of the same header (card
// address, packet index, packet count) whose two payload bytes are the sum
// of the packet acknowledged: a reply names its packet, so a late or
// repeated reply to another packet of the block never counts for this one.
// The frame format carries no block number, so a packet of a later block
// whose acknowledgement is byte for byte one of an earlier block's (same
// index, count and sum) could be answered by a late or repeated reply to the
// earlier one: such a block waits until no such reply can still come.
// Over UDP, a reply counts only from the card the packets went to.
// docs/link-truth.md says what a reply can and cannot tell.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QString>

#include <functional>

#include <cstdint>
#include <span>
#include <vector>

#include "link/link_session.h"
#include "link/pn_frames.h"

class QEventLoop;

namespace qm::link {

// The acknowledgement a card sends for `frame` (unstuffed).
PnBytes pnAcknowledgement(std::span<const std::uint8_t> frame);
// True when `reply` (unstuffed) acknowledges `frame`.
bool pnAcknowledges(std::span<const std::uint8_t> reply, std::span<const std::uint8_t> frame);

struct PnBlocks {
    std::int32_t cardAddress = 0;
    std::int32_t packetSize = 1024;
    std::vector<std::uint8_t> screen, data, property;
};

enum class PnSendStatus { Sent, NoReply, TransportError, Refused };

struct PnSendOutcome {
    PnSendStatus status = PnSendStatus::NoReply;
    int packetsAcknowledged = 0;
    int packetsTotal = 0;
    int sends = 0;
    QString error;   // the failure text for the operator; empty when sent
    bool ok() const { return status == PnSendStatus::Sent; }
};

class PnSender {
public:
    explicit PnSender(LinkSession& session) : session_(session) {}

    // Called after every acknowledged packet (progress).
    std::function<void(int acknowledged, int total)> onPacket;

    // Over UDP to address:port. `screenLabel` (the found-screen list's text)
    // starts the failure message. Replies count only from `responders`
    // (addresses; empty: only from `address`), so another card that answers
    // a frame this card never received does not stand in for it.
    PnSendOutcome sendLan(const PnBlocks& blocks, const QString& address, quint16 port, const QString& screenLabel,
                          const std::vector<QString>& responders = {});
    // Over the serial port, every frame stuffed.
    PnSendOutcome sendSerial(const PnBlocks& blocks, const QString& port, qint32 baudRate);

private:
    enum class Road { Lan, Serial };
    PnSendOutcome send(Road road, const PnBlocks& blocks);
    bool sendOne(Road road, const PnBytes& frame, PnSendOutcome& outcome);
    void waitQuiet(qint64 milliseconds);
    void noteAcknowledged();
    bool fromResponder(const QString& sender) const;

    LinkSession& session_;
    QString address_, port_;
    quint16 udpPort_ = 0;
    QString screenLabel_;
    std::vector<QHostAddress> responders_;
    // Until when (clock_) a late or repeated reply to a packet sent so far
    // may still come.
    QElapsedTimer clock_;
    qint64 repliesOwedUntilMs_ = 0;
    // Replies of the running packet.
    const PnBytes* waitingFor_ = nullptr;
    bool acknowledged_ = false;
    QEventLoop* loop_ = nullptr;
    std::int32_t cardAddress_ = 0;
    PnSerialFramer framer_;
};

} // namespace qm::link
