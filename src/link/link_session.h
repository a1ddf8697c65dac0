#pragma once
// One controller link: exchanges of frames (the older families' and the
// newer family's) with retries and time-outs, the reply counter the receive
// handlers raise, and the wait that keeps the event loop running until
// enough replies are counted or the time is up. Only one exchange runs at a
// time: a second one started from inside a wait (a timer, a nested command)
// is refused, so the running frame, the counter and the port are never taken
// over under it.
//
// The cards' acknowledgements name no frame, so a reply counts only for the
// exchange it can answer: what arrived before the frame went out, what comes
// from a card the frame was not for, a card's second reply to one frame, and
// (serial) bytes too soon after the write to answer it count for nothing.
// Such strays are faults: they, and an exchange that left a copy of its frame
// unanswered, hold the line, and the next exchange on it first waits until
// no late or repeated reply to the earlier frames can still come.
// docs/link-truth.md gives the faults this makes the link truthful under,
// and the one it cannot tell apart.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "link/classic_frames.h"
#include "link/classic_replies.h"
#include "link/link_clock.h"
#include "link/transport.h"

namespace qm::link {

// Every time-out and try count of the link, in one place (tests shorten them).
struct LinkTimings {
    int commandTimeoutMs = 2000;   // settings and control frames, both roads
    int commandTries = 3;
    int serialPageTimeoutMs = 1000;   // data pages on the serial road
    int serialPageTries = 3;
    int lanPageTimeoutMs = 2000;      // data pages over UDP
    int lanPageTries = 2;
    int probeTimeoutMs = 2000;        // serial port finder
    int probeTries = 3;
    int searchEndTickMs = 400;        // end-of-search timer
    int configPauseMs = 1000;         // after a configuration datagram, before the new search
    // How late the link allows a reply to be (docs/link-truth.md): a card
    // answers a copy of a frame at most lateReplyTimeouts time-outs after it
    // was written, and a repeated reply follows the first at most
    // repeatGapTimeouts time-outs later. No acknowledgement names its frame,
    // so a reply still on its way when the next exchange starts would be
    // counted for the next frame. Hence the next exchange on the same line
    // waits, discarding whatever arrives:
    // - after an exchange that wrote more than one copy, or got no answer,
    //   until (lateReplyTimeouts + repeatGapTimeouts) time-outs after its
    //   last copy (a reply to any copy, and its repeat, has come by then);
    // - after a stray reply was seen (one that came too soon after a write,
    //   a second one in an exchange, or one outside any exchange), until
    //   repeatGapTimeouts time-outs after it.
    // settleMarginMs is added to both for the time a reply spends in the
    // system before this process reads it. The waits cost nothing while
    // the card answers every frame once and in time.
    int lateReplyTimeouts = 3;
    int repeatGapTimeouts = 1;
    int settleMarginMs = 200;
    // Tests whose card never answers late set a fixed settle time: >= 0 is
    // used as it stands for both waits (0: none); -1 derives them as above.
    int retrySettleMs = -1;
    // A 265-byte frame takes 138 ms to cross a 19,200-baud line, and a card
    // answers only once it holds the whole frame: serial bytes that arrive
    // sooner after a frame's first write belong to an earlier frame (a late
    // or repeated reply) and are discarded (read or not, they are purged when
    // this time is up). 120 leaves a margin below 138.
    int serialEarliestReplyMs = 120;
};

constexpr qint32 kClassicBaudRate = 19200;

// The time `bytes` take to cross a serial line at `baudRate`, in whole
// milliseconds rounded up: ten bits a byte (start bit, eight data bits, stop
// bit). 0 for a rate of 0 or less.
int serialLineTimeMs(qsizetype bytes, qint32 baudRate);

enum class ExchangeStatus {
    Acknowledged,
    NoReply,          // every try timed out
    Refused,          // another exchange is running
    TransportError,   // the port could not be opened or written, or a datagram not sent
    Packed,           // written to the pack stream instead of being sent
};

// A card whose acknowledgements count for a LAN exchange: the address its
// replies come from and the four id bytes they carry (from kLanReplyIdOffset
// on; a reply too short to carry them is matched by address alone).
struct LanResponder {
    QString address;
    CardIdBytes id{};
    bool operator==(const LanResponder&) const = default;
};

struct ExchangeOutcome {
    ExchangeStatus status = ExchangeStatus::NoReply;
    int attempts = 0;        // frames written or datagrams sent
    std::int32_t replyCount = 0;
    QString error;
    // Replies seen that cannot answer this frame (too soon after the write,
    // or a second one): faults the next exchange on the line waits out.
    int strays = 0;
    // A parameter read-back that arrived during this exchange: 27 bytes on the
    // serial road, the 82 data bytes over UDP.
    std::vector<std::uint8_t> readBack;
    bool shortReadBack = false;   // a UDP read-back too short to carry its data
};

class LinkSession : public QObject {
    Q_OBJECT
public:
    LinkSession(SerialTransport& serial, DatagramTransport& udp, QObject* parent = nullptr);
    ~LinkSession() override;

    LinkTimings& timings() { return timings_; }
    const LinkTimings& timings() const { return timings_; }

    // The clock the session waits on: its own event-loop clock unless a test
    // gives it another (before the first exchange, and outliving the session).
    LinkClock& clock() { return *clock_; }
    void useClock(LinkClock& clock) { clock_ = &clock; }

    SerialTransport& serial() { return serial_; }
    DatagramTransport& udp() { return udp_; }

    // An exchange runs, or a run of exchanges holds the link (RoadScope).
    bool busy() const { return busy_ || roadHeld_; }

    std::int32_t ReplyCount() const { return replyCount_; }
    std::int32_t ReplyTarget() const { return replyTarget_; }
    void setReplyCount(std::int32_t n) { replyCount_ = n; }
    void setReplyTarget(std::int32_t n) { replyTarget_ = n; }

    // Runs the event loop until ReplyCount >= ReplyTarget (returns ReplyTarget)
    // or the time is up (returns 0). A negative time returns 0 at once.
    int WaitForReplies(int milliseconds);

    // Opens the port, purges it, writes the frame up to `tries` times until a
    // valid reply is counted, and closes the port on every path. A reply
    // counts only when it carries the frame's card address and arrives no
    // sooner than serialEarliestReplyMs after the first write.
    ExchangeOutcome serialExchange(const ClassicFrame& frame, const QString& port, int timeoutMs, int tries);
    // The same for a frame of any family, as it goes on the line (`bytes`),
    // whose replies carry `cardAddress`, at `baudRate`.
    ExchangeOutcome serialExchange(const QByteArray& bytes, std::int32_t cardAddress, const QString& port,
                                   qint32 baudRate, int timeoutMs, int tries);

    // Sends the datagram up to `tries` times until every responder has
    // acknowledged it; each responder counts once, whichever copy it answers.
    // Datagrams that arrived before the first send, or that come from no
    // responder, count for nothing.
    ExchangeOutcome lanExchange(const ClassicLanDatagram& datagram, const QString& address, quint16 port,
                                const std::vector<LanResponder>& responders, int timeoutMs, int tries);
    // The same for a datagram of any family; it is always sent (the pack
    // diversion below takes the older families' datagrams only).
    ExchangeOutcome lanExchange(const QByteArray& datagram, const QString& address, quint16 port,
                                const std::vector<LanResponder>& responders, int timeoutMs, int tries);

    // The older families' frame of the running exchange (all zero when none
    // runs, or when the running frame is the newer family's).
    const ClassicFrame& runningFrame() const { return running_; }

    // Pack diversion: while PackMode is 6 or more, every LAN datagram is
    // appended to PackStream (length as little-endian int32, then the bytes)
    // instead of being sent.
    std::int32_t PackMode = 0;
    std::ostream* PackStream = nullptr;

    // Group and receive-mode addressing of LAN datagrams.
    LanAddressing& addressing() { return addressing_; }

    // The found-screen list, mirrored from FoundCards.
    FoundScreenList& foundScreens() { return foundScreens_; }

    // Starts the UDP listener on LocalUdpPort; one already listening there
    // is kept, one on another port is bound again.
    bool startListener(QString* error = nullptr);
    // One datagram outside an exchange (search request, configuration).
    bool sendDatagram(const QByteArray& datagram, const QString& address, quint16 port, QString* error = nullptr);

    // Marks the session busy for a wait of the caller's own (the pause after
    // a configuration). Check busy() first.
    class BusyScope {
    public:
        explicit BusyScope(LinkSession& s) : s_(s) { s_.busy_ = true; }
        ~BusyScope() { s_.busy_ = false; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        LinkSession& s_;
    };

    // Holds the link for a run of exchanges (a pack replay, a group send):
    // between its exchanges the link stays busy for everyone else, so a
    // command or timer that runs inside one of its waits cannot start an
    // exchange of its own. Only the holder's exchanges, made through the
    // scope, go through. Check busy() first.
    class RoadScope {
    public:
        explicit RoadScope(LinkSession& s) : s_(s) { s_.roadHeld_ = true; }
        ~RoadScope() { s_.roadHeld_ = false; }
        RoadScope(const RoadScope&) = delete;
        RoadScope& operator=(const RoadScope&) = delete;

        ExchangeOutcome lanExchange(const ClassicLanDatagram& datagram, const QString& address, quint16 port,
                                    const std::vector<LanResponder>& responders, int timeoutMs, int tries)
        {
            s_.holderPass_ = true;
            return s_.lanExchange(datagram, address, port, responders, timeoutMs, tries);
        }
        ExchangeOutcome lanExchange(const QByteArray& datagram, const QString& address, quint16 port,
                                    const std::vector<LanResponder>& responders, int timeoutMs, int tries)
        {
            s_.holderPass_ = true;
            return s_.lanExchange(datagram, address, port, responders, timeoutMs, tries);
        }
        ExchangeOutcome serialExchange(const QByteArray& bytes, std::int32_t cardAddress, const QString& port,
                                       qint32 baudRate, int timeoutMs, int tries)
        {
            s_.holderPass_ = true;
            return s_.serialExchange(bytes, cardAddress, port, baudRate, timeoutMs, tries);
        }

    private:
        LinkSession& s_;
    };

    // Receive handlers (connected to the transports; public for tests).
    void handleSerialBytes(const QByteArray& bytes);
    void handleDatagram(const QByteArray& datagram, const QString& sender);

signals:
    // Every datagram the listener delivers, after it has been handled.
    void datagramHandled(int length);
    void foundCardAdded(int index);

private:
    // The exchanges of every family; `classic` is the older families' frame
    // (datagram) when it is one, else null.
    ExchangeOutcome runSerialExchange(const QByteArray& bytes, std::int32_t cardAddress, const QString& port,
                                      qint32 baudRate, int timeoutMs, int tries, const ClassicFrame* classic);
    ExchangeOutcome runLanExchange(const QByteArray& datagram, const QString& address, quint16 port,
                                   const std::vector<LanResponder>& responders, int timeoutMs, int tries,
                                   const ClassicLanDatagram* classic);
    void wakeIfDone();
    // Runs the event loop for `milliseconds`; replies end it early only when
    // `wakeOnReplies` is set.
    void runEventLoop(qint64 milliseconds, bool wakeOnReplies);
    // Waits out the settle time earlier exchanges or strays left on `line`.
    void settle(const QString& line);
    // Holds `line` until `untilMs` (session clock) at least.
    void holdLine(const QString& line, qint64 untilMs);
    // After an exchange on `line` with time-out `timeoutMs` that wrote
    // `attempts` copies, the last at `lastWriteMs`, and was answered or not.
    void afterExchange(const QString& line, int timeoutMs, int attempts, qint64 lastWriteMs, bool answered);
    // A reply that cannot answer the running frame (or came outside any exchange).
    void noteStray();
    // Whether the running (or last) exchange's line is held.
    bool lineHeld() const;
    // The responder a counted datagram comes from (-1: none still waiting).
    int responderOf(const QByteArray& datagram, const QString& sender) const;
    // A counted datagram from a responder that has answered already: a
    // stray when it has now answered more often than copies went out.
    void noteRepeat(const QByteArray& datagram, const QString& sender);
    // Whether a counted datagram comes from one of `cards`.
    static bool fromCard(const QByteArray& datagram, const QString& sender, const std::vector<LanResponder>& cards);

    SerialTransport& serial_;
    DatagramTransport& udp_;
    LinkTimings timings_;
    bool busy_ = false;
    bool roadHeld_ = false;     // a RoadScope holds the link
    bool holderPass_ = false;   // the next exchange is the holder's own
    std::int32_t replyCount_ = 0;
    std::int32_t replyTarget_ = 0;

    ClassicFrame running_{};
    bool collecting_ = false;   // an exchange is waiting for its reply
    EventLoopClock ownClock_;
    LinkClock* clock_ = &ownClock_;
    bool earlyWindow_ = false;     // too soon for an answer to the frame: serial bytes are dropped
    std::map<QString, qint64> settleUntilMs_;   // per line: the next exchange starts no sooner
    QString lastLine_;           // the line of the running or last exchange
    int lastTimeoutMs_ = 0;      // and its time-out
    int strays_ = 0;             // strays seen in the running exchange
    std::vector<LanResponder> responders_;   // of the running LAN exchange
    std::vector<LanResponder> lastResponders_;   // of the last one
    std::vector<bool> answered_;
    std::vector<int> replies_;   // per responder, up to the copies sent
    int copiesSent_ = 0;
    std::vector<std::uint8_t> readBack_;
    bool shortReadBack_ = false;

    SerialReplyAssembler assembler_;
    FoundScreenList foundScreens_;
    LanReceiver lanReceiver_;
    LanAddressing addressing_;
};

// Parses a port setting ("1200"); 0 when it is no port number.
quint16 portNumber(const std::string& text);

} // namespace qm::link
