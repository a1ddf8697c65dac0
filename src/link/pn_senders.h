#pragma once
// Sending the newer family's image to a card: the screen, data and property
// blocks, packet after packet, over UDP or the serial line (stuffed). Every
// packet is one exchange of the link session: it waits for the card's
// acknowledgement and is sent again when none comes; the download succeeds
// only when every packet of every block was acknowledged.
//
// The card acknowledges a packet as it acknowledges the older families'
// frames: over UDP with a datagram starting 0xAB '<' ';', 0xAB '2' '1' or
// 0xAB '(' 0x27 (from the card the packets went to, with its id), on the
// serial line with 60 (address + 1) .. .. 62 or the 27-byte read-back. Such
// a reply names no packet, so the session's rules for strays, retries and
// late replies apply as they stand (docs/link-truth.md).

#include <QString>

#include <functional>

#include <cstdint>
#include <vector>

#include "link/link_session.h"
#include "link/pn_frames.h"

namespace qm::link {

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
    // starts the failure message. A packet counts as acknowledged when every
    // one of `responders` answered it (lanResponders: the card chosen, or
    // every found card); nobody else's reply counts.
    PnSendOutcome sendLan(const PnBlocks& blocks, const QString& address, quint16 port, const QString& screenLabel,
                          const std::vector<LanResponder>& responders);
    // Over the serial port, every frame stuffed.
    PnSendOutcome sendSerial(const PnBlocks& blocks, const QString& port, qint32 baudRate);

private:
    enum class Road { Lan, Serial };
    PnSendOutcome send(Road road, const PnBlocks& blocks);

    LinkSession& session_;
    QString address_, port_;
    quint16 udpPort_ = 0;
    qint32 baudRate_ = kClassicBaudRate;
    QString screenLabel_;
    std::vector<LanResponder> responders_;
};

} // namespace qm::link
