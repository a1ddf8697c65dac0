#pragma once
// A simulated controller card of the older families, for tests and
// benchmarks. One SimCard hosts one or more virtual cards and speaks to the
// program over UDP (one socket on the cards' port) and over a pseudo-terminal
// (the program opens the slave path as its serial port). It checks every frame
// it receives, logs it, answers as a card would, rebuilds the download it
// receives, and has knobs for frames lost before the card, lost, late,
// duplicated, corrupted, split and garbage replies, and replies from another
// card (another address, IP or card id).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/card_rebuild.h"

class QObject;
class QUdpSocket;
class QSocketNotifier;

namespace qm::test {

class PtyPair;

// A QCoreApplication for the event loop of the link (created once per process).
void ensureCoreApp();

// What a card reports in its parameter read-back.
struct SimCardParams {
    std::uint8_t link = 1;
    std::uint8_t colour = 0;
    std::uint8_t heightUnits = 4;      // 8-LED units
    std::uint8_t widthUnits = 7;       // 16-LED units less 1
    std::uint8_t dataPolarity = 1, oePolarity = 1;
    std::uint8_t moduleTypePlus1 = 2;
    std::uint8_t readBack11 = 1;
    std::array<std::uint8_t, 3> readBack12{18, 12, 1};
    // Day and night brightness, then day start, night start, power on, power off (hour, minute).
    std::array<std::uint8_t, 10> brightnessAndTimes{200, 200, 7, 0, 19, 0, 0, 0, 0, 0};
};

// What happens to one copy of one classic frame addressed to a card.
struct CopyFate {
    bool lostBeforeCard = false;    // the card never sees it (nothing applied, nothing said)
    bool replyLost = false;         // the card applies it; its reply is lost
    int replyDelayMs = -1;          // the reply this late (-1: the card's usual delay)
    bool duplicate = false;         // the reply twice
    int duplicateGapMs = -1;        // the second this much after the first (-1: serial the knob's, UDP at once)
    // One more reply, as if from another card: on the serial line one with
    // another address; over UDP one from another IP (127.0.0.2) or with
    // another card id. Sent whether or not the card itself answers.
    enum class Foreign { None, Address, Ip, CardId } foreign = Foreign::None;
    QByteArray garbage;             // sent just before the reply (or where it would be)
};

struct SimKnobs {
    bool silent = false;            // answers nothing (frames are still logged)
    int replyDelayMs = 0;           // every reply this late
    bool duplicateReply = false;    // every reply twice
    int duplicateGapMs = 20;        // serial: the second copy this much after the first
    bool corruptChecksum = false;   // read-backs carry a wrong checksum
    int splitAt = 0;                // serial: the first n bytes, the rest splitDelayMs later
    int splitDelayMs = 30;
    QByteArray garbage;             // sent before every reply
    int garbageLeadMs = 0;          // the reply follows the garbage this much later
    // Frame index (0-based, counted over distinct frames) -> copies of it left unanswered.
    std::map<int, int> dropFirstCopies;
    // The fate of copy `copy` (0 first) of frame `index`, for schedules of
    // faults; empty: every copy arrives and is answered as the knobs above say.
    std::function<CopyFate(int index, int copy)> fate;
};

// The acknowledgements a card of either family sends: on the serial line
// 60 (address + 1) 00 00 62; over UDP 0xAB, the two kind bytes ('<' ';', or
// '2' '1' for a data page), "VELMO", the last four bytes of the card's
// hardware id, and zeros up to 22 bytes.
QByteArray serialAcknowledgement(int cardAddress);
QByteArray lanAcknowledgement(const std::array<std::uint8_t, 6>& id, char kind1 = '<', char kind2 = ';');

struct VirtualCard {
    std::array<std::uint8_t, 6> id{};   // hardware id; the last four bytes address it over UDP
    std::string name;                    // GBK
    std::string group;                   // GBK
    std::array<std::uint8_t, 2> groupNo{};
    std::array<std::uint8_t, 4> ip{127, 0, 0, 1};
    int cardAddress = 0;                 // 0-based serial address
    SimCardParams params;
    SimKnobs knobs;

    // What the frames have set.
    bool poweredOn = true;
    bool unitBoardTest = false;
    std::array<std::uint8_t, 7> clock{};   // year%100, month, day, weekday, hour, minute, second
    QByteArray lastParameterFrame;
    int configurations = 0;
    int restarts = 0;                      // restart datagrams that named it
    CardRebuild rebuilt;                   // the download, from the frames it saw
};

// A card's reply to a LAN search: 0xAC, its id, IP address, name, group
// and group number, 99 bytes.
QByteArray lanSearchReply(const VirtualCard& card);

struct LoggedFrame {
    enum class Via { Serial, Udp } via = Via::Serial;
    enum class Kind { Classic, Search, Config, Restart, Other } kind = Kind::Classic;
    QByteArray raw;
    int sub = -1;          // sub-command of a classic frame
    int index = -1;        // distinct classic frame number (retries share it)
    int copy = 0;          // 0 for the first copy of that frame
    QStringList problems;  // empty for a well-formed frame
    std::vector<int> seenBy;       // virtual cards that received it
    std::vector<int> answeredBy;   // virtual cards that replied
};

class SimCard {
public:
    SimCard();
    ~SimCard();
    SimCard(const SimCard&) = delete;
    SimCard& operator=(const SimCard&) = delete;

    int addCard(const VirtualCard& card);
    VirtualCard& card(int i) { return cards_.at(static_cast<std::size_t>(i)); }
    const VirtualCard& card(int i) const { return cards_.at(static_cast<std::size_t>(i)); }
    int cardCount() const { return static_cast<int>(cards_.size()); }

    // UDP: one socket on 0.0.0.0 and `port` (0 picks a free one); replies go
    // to the sender's address and the program's listener port.
    bool startUdp(quint16 port = 0);
    quint16 udpPort() const;
    void setReplyPort(quint16 port) { replyPort_ = port; }

    // Serial: opens a pseudo-terminal; returns the slave path (empty on failure).
    QString openPty();

    // The card's end of the pseudo-terminal (-1 before openPty): a benchmark
    // watches it from a thread of its own to see when bytes reach the card.
    int ptyMasterFd() const;

    // Replies (and noise) scheduled but not written yet.
    int pendingReplies() const { return pending_; }

    const std::vector<LoggedFrame>& log() const { return log_; }
    QStringList problems() const;
    int countFrames(int sub) const;
    void clearLog();
    // Whether received frames are logged (they are by default). A benchmark
    // timing download after download keeps no log: thousands of logged
    // frames a download would grow the heap the timed program allocates from.
    void setKeepLog(bool keep) { keepLog_ = keep; }

private:
    void onDatagram();
    void onSerialReadable();
    void handleSerialFrame(const QByteArray& frame);
    void handleUdpClassic(LoggedFrame& entry, const QByteArray& d, const QString& sender);
    void handleSearch(const QByteArray& d, const QString& sender);
    void handleConfig(LoggedFrame& entry, const QByteArray& d);
    void handleRestart(LoggedFrame& entry, const QByteArray& d);
    void numberFrame(LoggedFrame& entry, const QByteArray& frame);
    bool dropThis(const VirtualCard& c, const LoggedFrame& entry) const;
    CopyFate fateOf(const VirtualCard& c, const LoggedFrame& entry) const;
    void applyFrame(VirtualCard& c, const QByteArray& frame);
    QByteArray serialReply(const VirtualCard& c, int sub) const;
    QByteArray udpReply(const VirtualCard& c, int sub) const;
    void sendSerial(const VirtualCard& c, const QByteArray& reply, const CopyFate& fate = {});
    void sendUdp(const VirtualCard& c, const QByteArray& reply, const QString& to, const CopyFate& fate = {},
                 bool fromForeignIp = false);
    void writeMaster(const QByteArray& bytes);
    // Runs `fn` after `ms`, counted in pendingReplies() until it has run.
    void later(int ms, std::function<void()> fn);

    std::unique_ptr<QObject> context_;   // owns pending delayed replies
    int pending_ = 0;
    std::vector<VirtualCard> cards_;
    std::vector<LoggedFrame> log_;
    bool keepLog_ = true;
    QByteArray lastFrame_;
    int frameIndex_ = -1;
    int frameCopy_ = 0;

    std::unique_ptr<QUdpSocket> udp_;
    std::unique_ptr<QUdpSocket> foreignUdp_;   // bound to 127.0.0.2: replies from an address no card has
    quint16 replyPort_ = 1200;

    std::unique_ptr<PtyPair> pty_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray serialIn_;
};

} // namespace qm::test
