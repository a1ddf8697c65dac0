#pragma once
// A simulated card of the newer family on the far end of a pseudo-terminal
// (stuffed frames) or of a UDP socket on loopback (plain frames). It checks
// every frame (stuffing, length, end byte, sum, its own address), rebuilds
// the screen, data and property blocks in the order they arrive (a copy of
// the frame it took last is a retry and taken once), and acknowledges each
// frame it took as the older families' cards do: 60 (address + 1) 00 00 62
// on the serial line, an 0xAB '<' ';' datagram with its id over UDP. Knobs
// drop frames before the card sees them or drop its replies, by frame
// number (from 1, every copy counted); for schedules of faults, a fate per
// copy of each frame (as the older families' simulated card has them): lost
// before the card, reply lost, late, repeated, a reply from another card
// (another address; over UDP another IP or another id), noise.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "link/link_session.h"
#include "support/sim_card.h"

class QObject;
class QSocketNotifier;
class QUdpSocket;

namespace qm::test {

class PtyPair;

class PnSimCard {
public:
    explicit PnSimCard(std::int32_t cardAddress);
    ~PnSimCard();
    PnSimCard(const PnSimCard&) = delete;
    PnSimCard& operator=(const PnSimCard&) = delete;

    // Listens on the pseudo-terminal; the path the program opens as its port.
    QString startSerial();
    // Listens on 127.0.0.1; the port the program sends to (0 when it failed).
    quint16 startUdp();
    // Replies go to this port of the sender (the program's listener).
    void setReplyPort(quint16 port) { replyPort_ = port; }
    // The card's hardware id; its last four bytes are in every UDP reply.
    std::array<std::uint8_t, 6> id{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x61};
    // The card as the program's UDP road knows it: whose replies count.
    link::LanResponder responder() const { return {QStringLiteral("127.0.0.1"), {id[2], id[3], id[4], id[5]}}; }

    // Frame number n (from 1) is lost before the card sees it.
    std::function<bool(int n)> loseFrame = [](int) { return false; };
    // The card's reply to frame number n is lost.
    std::function<bool(int n)> loseReply = [](int) { return false; };

    // The fate of copy `copy` (0 first) of frame `index` (0 first, counted
    // over distinct frames: a frame equal to the one before it is a copy);
    // empty: every copy arrives and is answered at once.
    std::function<CopyFate(int index, int copy)> fate;

    struct LoggedFrame {
        int index = 0, copy = 0;
        bool seen = false;       // reached the card and was for it
        bool answered = false;   // the card's own reply went out
    };
    const std::vector<LoggedFrame>& log() const { return log_; }
    // Replies (and noise) scheduled but not written yet.
    int pendingReplies() const { return scheduled_; }
    // Forgets the blocks, problems, frame numbers and log: a new download.
    void forget();

    // Blocks completed, in order; problems found (bad frames).
    const std::vector<std::vector<std::uint8_t>>& blocks() const { return blocks_; }
    const std::vector<QString>& problems() const { return problems_; }
    int framesSeen() const { return frames_; }

private:
    // Takes a frame; whether the card answers it.
    bool take(const std::vector<std::uint8_t>& frame);
    void onSerialReadable();
    void onDatagram();
    // Numbers a received frame, finds its fate, lets the card take it and
    // answers as the fate says (`serial`: on the serial line); `send` writes
    // one reply (or noise) from the card (foreignIp false) or from another IP.
    void receive(const std::vector<std::uint8_t>& frame, bool wellFormed, bool serial,
                 const std::function<void(const QByteArray&, bool foreignIp)>& send);
    void writeMaster(const QByteArray& bytes);
    void later(int ms, std::function<void()> fn);

    std::int32_t address_;
    std::unique_ptr<QObject> context_;
    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QUdpSocket> socket_;
    std::unique_ptr<QUdpSocket> foreignSocket_;   // on 127.0.0.2: replies from an address no card has
    std::unique_ptr<QObject> replies_;   // owns the replies scheduled
    int scheduled_ = 0;
    std::vector<LoggedFrame> log_;
    std::vector<std::uint8_t> received_;     // the frame received last (lost or not)
    int index_ = -1, copy_ = 0;
    std::vector<std::uint8_t> pending_;      // serial bytes of an unfinished frame
    std::vector<std::uint8_t> last_;         // the frame taken last
    std::vector<std::uint8_t> current_;      // the block being rebuilt
    std::vector<std::vector<std::uint8_t>> blocks_;
    std::vector<QString> problems_;
    int frames_ = 0;
    quint16 replyPort_ = 0;
};

} // namespace qm::test
