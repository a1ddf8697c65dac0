/*
 * Simulates a set of cards behind one UDP socket and one pseudo-terminal. Serial bytes are cut
 * into frames by length, datagrams are sorted by size and leading bytes, and a frame without
 * problems is matched to cards by address or id, applied to their state and answered as their
 * knobs and the fate of that copy say. Both roads share the frame numbering, which runs on until
 * clearLog. Faults in the input are written into the log entry, so a test reads them afterwards.
 * Delayed replies are timers tied to context_ and need a running Qt event loop.
 */
#include "support/sim_card.h"

#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QSocketNotifier>
#include <QPointer>
#include <QTimer>
#include <QUdpSocket>

#include <cerrno>
#include <unistd.h>

#include "support/pty.h"

namespace qm::test {

// Keeps an application that already exists; otherwise the first call builds one that lives until
// the program ends. QCoreApplication holds on to argc and argv, so these are static as well.
void ensureCoreApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "qingmu-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

namespace {

constexpr int kFrame = 265;
// 13 bytes of datagram header and the 265 bytes of a classic frame.
constexpr int kDatagram = 278;

// Reads past either end give 0, so callers can look at fixed positions before the length is known
// to be right. The cast keeps bytes above 0x7F from turning negative.
std::uint8_t at(const QByteArray& a, int i)
{
    return i >= 0 && i < a.size() ? static_cast<std::uint8_t>(a[i]) : 0;
}

// Byte 3 holds the sum itself and is left out. A frame 01 FC 03 followed by zeros adds up to
// 0x100, so its sum byte is 00.
std::uint8_t sumExcept3(const QByteArray& a)
{
    unsigned sum = 0;
    for (int i = 0; i < a.size(); ++i)
        if (i != 3)
            sum += at(a, i);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

// Kind letters a card expects for a sub-command.
QByteArray kindFor(int sub)
{
    if (sub == 10)
        return "CB";
    if (sub == 79)
        return "ML";
    return "/.";
}

bool knownSub(int sub)
{
    switch (sub) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 10:
    case 11: case 12: case 51: case 52: case 79:
        return true;
    default:
        return false;
    }
}

void checkClassicFrame(const QByteArray& f, QStringList& problems)
{
    if (f.size() != kFrame) {
        problems << QStringLiteral("frame length %1").arg(f.size());
        // With a wrong length the positions below mean nothing, so one problem is enough.
        return;
    }
    if (at(f, 1) != 0xFC)
        problems << QStringLiteral("byte 1 is %1, not FC").arg(at(f, 1), 2, 16);
    if (!knownSub(at(f, 2)))
        problems << QStringLiteral("unknown sub-command %1").arg(at(f, 2));
    if (at(f, 3) != sumExcept3(f))
        problems << QStringLiteral("checksum %1, expected %2").arg(at(f, 3)).arg(sumExcept3(f));
    // The byte is the address plus 1: 1 to 129 stand for addresses 0 to 128.
    if (at(f, 0) < 1 || at(f, 0) > 129)
        problems << QStringLiteral("card address byte %1").arg(at(f, 0));
}

// n counts bytes, not characters; longer text is cut and shorter text filled with blanks.
QByteArray padded(const std::string& text, int n)
{
    QByteArray b = QByteArray::fromStdString(text).left(n);
    while (b.size() < n)
        b.append(' ');
    return b;
}

// Strips zero bytes and control characters as well as blanks. Without the unsigned cast, bytes
// from 0x80 up could be negative and would be stripped too.
QByteArray trimmedRight(QByteArray b)
{
    while (!b.isEmpty() && static_cast<std::uint8_t>(b.back()) <= 32)
        b.chop(1);
    return b;
}

} // namespace

SimCard::SimCard() : context_(std::make_unique<QObject>()) {}

// The notifier goes while its descriptor is still open, and the timers go while the sockets they
// write to still exist.
SimCard::~SimCard()
{
    notifier_.reset();
    context_.reset();   // cancels pending replies
}

// The index returned is the one that seenBy and answeredBy of a log entry use.
int SimCard::addCard(const VirtualCard& card)
{
    cards_.push_back(card);
    return static_cast<int>(cards_.size()) - 1;
}

bool SimCard::startUdp(quint16 port)
{
    udp_ = std::make_unique<QUdpSocket>();
    if (!udp_->bind(QHostAddress::AnyIPv4, port))
        return false;
    QObject::connect(udp_.get(), &QUdpSocket::readyRead, context_.get(), [this] { onDatagram(); });
    // Loopback holds all of 127.0.0.0/8: a second address for foreign replies.
    foreignUdp_ = std::make_unique<QUdpSocket>();
    // A missing second address does not fail the start; sendUdp then leaves out the replies meant
    // to come from it.
    if (!foreignUdp_->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
        foreignUdp_.reset();
    return true;
}

quint16 SimCard::udpPort() const
{
    return udp_ ? udp_->localPort() : 0;
}

int SimCard::ptyMasterFd() const
{
    return pty_ && pty_->ok() ? pty_->masterFd() : -1;
}

QString SimCard::openPty()
{
    pty_ = std::make_unique<PtyPair>();
    if (!pty_->ok())
        return {};
    notifier_ = std::make_unique<QSocketNotifier>(pty_->masterFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, context_.get(), [this] { onSerialReadable(); });
    return pty_->slavePath();
}

QStringList SimCard::problems() const
{
    QStringList all;
    for (const LoggedFrame& f : log_)
        all << f.problems;
    return all;
}

// Counts every logged copy, retries and faulty frames included.
int SimCard::countFrames(int sub) const
{
    int n = 0;
    for (const LoggedFrame& f : log_)
        if (f.kind == LoggedFrame::Kind::Classic && f.sub == sub)
            ++n;
    return n;
}

// The numbering starts again as well: the next frame gets index 0, copy 0. Replies already
// scheduled still go out.
void SimCard::clearLog()
{
    log_.clear();
    lastFrame_.clear();
    frameIndex_ = -1;
    frameCopy_ = 0;
}

// Both roads pass the bare classic frame, so the same frame sent once by serial and once by UDP
// counts as two copies. The numbers are common to all cards: a new frame for one card also moves
// the index on for the others.
void SimCard::numberFrame(LoggedFrame& entry, const QByteArray& frame)
{
    if (frame == lastFrame_) {
        ++frameCopy_;
    } else {
        ++frameIndex_;
        frameCopy_ = 0;
        lastFrame_ = frame;
    }
    entry.index = frameIndex_;
    entry.copy = frameCopy_;
    entry.sub = at(frame, 2);
}

bool SimCard::dropThis(const VirtualCard& c, const LoggedFrame& entry) const
{
    if (c.knobs.silent)
        return true;
    // The map gives, for a frame index, how many copies stay unanswered: with 2 -> 3, copies 0, 1
    // and 2 of frame 2 get no reply and copy 3 does. The card has already taken the frame by then;
    // only the reply is dropped.
    const auto it = c.knobs.dropFirstCopies.find(entry.index);
    return it != c.knobs.dropFirstCopies.end() && entry.copy < it->second;
}

CopyFate SimCard::fateOf(const VirtualCard& c, const LoggedFrame& entry) const
{
    return c.knobs.fate ? c.knobs.fate(entry.index, entry.copy) : CopyFate{};
}

// Runs for every copy that reaches the card, retries included; unlike PnSimCard, nothing here
// filters a repeated frame before it goes to rebuilt.
void SimCard::applyFrame(VirtualCard& c, const QByteArray& f)
{
    c.rebuilt.apply(f);
    const int sub = at(f, 2);
    switch (sub) {
    case 1: case 6: case 12: case 79:
        c.lastParameterFrame = f;
        if (sub == 1) {
            c.params.link = at(f, 4);
            c.params.colour = at(f, 5);
            c.params.heightUnits = at(f, 6);
            // High byte first: 00 14 is 20, kept as 20 / 2 - 1 = 9. This is the form that
            // readBackBlock sends back in its byte 7.
            const int widthDiv8 = at(f, 7) * 256 + at(f, 8);
            c.params.widthUnits = static_cast<std::uint8_t>(widthDiv8 / 2 - 1);
            c.params.dataPolarity = at(f, 9);
            c.params.oePolarity = at(f, 10);
            c.params.moduleTypePlus1 = at(f, 11);
        }
        // The ten values come in two frames: sub-command 6 brings entries 0 to 5 in bytes 18 to
        // 23, sub-command 12 entries 6 to 9 in bytes 24 to 27. Each leaves the other's entries
        // alone.
        if (sub == 6)
            for (int i = 0; i < 6; ++i)
                c.params.brightnessAndTimes[static_cast<std::size_t>(i)] = at(f, 18 + i);
        if (sub == 12)
            for (int i = 6; i < 10; ++i)
                c.params.brightnessAndTimes[static_cast<std::size_t>(i)] = at(f, 18 + i);
        break;
    case 3: c.poweredOn = true; break;
    case 4: c.poweredOn = false; break;
    case 5:
        for (int i = 0; i < 7; ++i)
            c.clock[static_cast<std::size_t>(i)] = at(f, 6 + i);
        break;
    case 11: c.unitBoardTest = true; break;
    case 51: c.unitBoardTest = false; break;
    default: break;
    }
}

// 27 bytes: address + 1, 0, 7, checksum, then the parameters.
static QByteArray readBackBlock(const VirtualCard& c, bool corrupt)
{
    QByteArray r(27, '\0');
    const SimCardParams& p = c.params;
    r[0] = static_cast<char>(c.cardAddress + 1);
    r[2] = 7;
    r[4] = static_cast<char>(p.link);
    r[5] = static_cast<char>(p.colour);
    r[6] = static_cast<char>(p.heightUnits);
    r[7] = static_cast<char>(p.widthUnits);
    r[8] = static_cast<char>(p.dataPolarity);
    r[9] = static_cast<char>(p.oePolarity);
    r[10] = static_cast<char>(p.moduleTypePlus1);
    r[11] = static_cast<char>(p.readBack11);
    for (int i = 0; i < 3; ++i)
        r[12 + i] = static_cast<char>(p.readBack12[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 10; ++i)
        r[17 + i] = static_cast<char>(p.brightnessAndTimes[static_cast<std::size_t>(i)]);
    // Set last, since it covers all the other bytes. A corrupt block differs from a good one by
    // just 1 in this byte.
    r[3] = static_cast<char>(sumExcept3(r) + (corrupt ? 1 : 0));
    return r;
}

// Address 4 gives 60 05 00 00 62.
QByteArray serialAcknowledgement(int cardAddress)
{
    QByteArray ack(5, '\0');
    ack[0] = 0x60;
    ack[1] = static_cast<char>(cardAddress + 1);
    ack[4] = 0x62;
    return ack;
}

// The first 12 bytes are used and the rest is zero up to 22. Only the last four id bytes go in, so
// cards that differ in the first two alone give the same reply.
QByteArray lanAcknowledgement(const std::array<std::uint8_t, 6>& id, char kind1, char kind2)
{
    QByteArray r;
    r.append(static_cast<char>(0xAB)).append(kind1).append(kind2);
    r.append("VELMO");
    for (std::size_t i = 2; i < 6; ++i)
        r.append(static_cast<char>(id[i]));
    while (r.size() < 22)
        r.append('\0');
    return r;
}

// Sub-command 7 alone is answered with data, 27 bytes; the others get the 5-byte acknowledgement.
QByteArray SimCard::serialReply(const VirtualCard& c, int sub) const
{
    if (sub == 7)
        return readBackBlock(c, c.knobs.corruptChecksum);
    return serialAcknowledgement(c.cardAddress);
}

QByteArray SimCard::udpReply(const VirtualCard& c, int sub) const
{
    if (sub == 10)
        return lanAcknowledgement(c.id, '2', '1');
    if (sub != 7)
        return lanAcknowledgement(c.id);
    // The parameters start at byte 22, right after the acknowledgement: 22 + 27 = 49 bytes, filled
    // with zeros to 104.
    QByteArray r = lanAcknowledgement(c.id, '(', static_cast<char>(0x27));
    r.append(readBackBlock(c, c.knobs.corruptChecksum));
    while (r.size() < 104)
        r.append('\0');
    return r;
}

void SimCard::writeMaster(const QByteArray& bytes)
{
    if (!pty_ || !pty_->ok())
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(pty_->masterFd(), bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n <= 0) {
            // An interrupted write is tried again; any other failure ends the reply where it
            // stands.
            if (n < 0 && errno == EINTR)
                continue;
            break;
        }
        done += n;
    }
}

// The count drops just before fn runs. A step that schedules a further one does so inside fn, so
// between two events the count still covers the rest of the chain.
void SimCard::later(int ms, std::function<void()> fn)
{
    ++pending_;
    QTimer::singleShot(std::max(0, ms), context_.get(), [this, fn = std::move(fn)] {
        --pending_;
        fn();
    });
}

// Merges the card's standing knobs with the fate of this one copy, then sends noise, reply and
// repeat from timers. In the fate a negative time or empty noise means that the knob's value
// stays; a repeat happens when either of the two asks for it.
void SimCard::sendSerial(const VirtualCard& c, const QByteArray& reply, const CopyFate& fate)
{
    SimKnobs k = c.knobs;
    // The timers below carry copies of k and have no use for the fate function.
    k.fate = nullptr;
    if (fate.replyDelayMs >= 0)
        k.replyDelayMs = fate.replyDelayMs;
    k.duplicateReply = k.duplicateReply || fate.duplicate;
    if (fate.duplicateGapMs >= 0)
        k.duplicateGapMs = fate.duplicateGapMs;
    if (!fate.garbage.isEmpty())
        k.garbage = fate.garbage;
    auto send = [this, k, reply] {
        const int copies = k.duplicateReply ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            // A split reply needs room for its second part before the repeat begins: with a split
            // delay of 20 ms the parts leave at 0 and 20, those of the repeat at 40 and 60.
            const int delay = i * (k.splitAt > 0 ? k.splitDelayMs * 2 : k.duplicateGapMs);
            later(delay, [this, k, reply] {
                // A split point at or beyond the end of the reply sends it whole.
                if (k.splitAt > 0 && k.splitAt < reply.size()) {
                    writeMaster(reply.left(k.splitAt));
                    const QByteArray rest = reply.mid(k.splitAt);
                    later(k.splitDelayMs, [this, rest] { writeMaster(rest); });
                } else {
                    writeMaster(reply);
                }
            });
        }
    };
    if (!k.garbage.isEmpty()) {
        const QByteArray garbage = k.garbage;
        later(k.replyDelayMs, [this, garbage] { writeMaster(garbage); });
        // The lead time applies only when there is noise to go ahead of the reply.
        later(k.replyDelayMs + k.garbageLeadMs, send);
    } else {
        later(k.replyDelayMs, send);
    }
}

// Replies go to replyPort_ at the sender's address, not to the port the datagram came from. The
// split knobs have no effect here, since a datagram is written whole.
void SimCard::sendUdp(const VirtualCard& c, const QByteArray& reply, const QString& to, const CopyFate& fate,
                      bool fromForeignIp)
{
    SimKnobs k = c.knobs;
    k.fate = nullptr;
    if (fate.replyDelayMs >= 0)
        k.replyDelayMs = fate.replyDelayMs;
    k.duplicateReply = k.duplicateReply || fate.duplicate;
    if (!fate.garbage.isEmpty())
        k.garbage = fate.garbage;
    const QHostAddress host(to);
    QUdpSocket* socket = fromForeignIp ? foreignUdp_.get() : udp_.get();
    if (!socket)
        return;
    // Only the fate can space the repeat out; a repeat asked for by the knob alone follows at
    // once.
    const int repeatGapMs = fate.duplicate && fate.duplicateGapMs > 0 ? fate.duplicateGapMs : 0;
    auto send = [this, k, reply, host, socket, repeatGapMs] {
        // Noise is a datagram of its own, ahead of the reply.
        if (!k.garbage.isEmpty())
            socket->writeDatagram(k.garbage, host, replyPort_);
        socket->writeDatagram(reply, host, replyPort_);
        if (!k.duplicateReply)
            return;
        if (repeatGapMs == 0) {
            socket->writeDatagram(reply, host, replyPort_);
            return;
        }
        const QPointer<QUdpSocket> guard(socket);
        later(repeatGapMs, [this, reply, host, guard] {
            if (guard)
                guard->writeDatagram(reply, host, replyPort_);
        });
    };
    // Without a delay the reply is written inside this call, before the frame is even logged.
    if (k.replyDelayMs > 0)
        later(k.replyDelayMs, send);
    else
        send();
}

void SimCard::onSerialReadable()
{
    char buf[4096];
    // Reads until the master has nothing more; this ends because PtyPair opens it non-blocking.
    for (;;) {
        const ssize_t n = ::read(pty_->masterFd(), buf, sizeof buf);
        if (n <= 0)
            break;
        serialIn_.append(buf, static_cast<qsizetype>(n));
    }
    // Frames are cut by length alone, without looking for a start mark. Of 300 bytes the first 265
    // become a frame and 35 wait for the next read.
    while (serialIn_.size() >= kFrame) {
        const QByteArray frame = serialIn_.left(kFrame);
        serialIn_.remove(0, kFrame);
        handleSerialFrame(frame);
    }
}

// A faulty frame is numbered and logged, but no card sees it and none answers.
void SimCard::handleSerialFrame(const QByteArray& frame)
{
    LoggedFrame entry;
    entry.via = LoggedFrame::Via::Serial;
    entry.raw = frame;
    checkClassicFrame(frame, entry.problems);
    numberFrame(entry, frame);
    if (entry.problems.isEmpty()) {
        for (std::size_t i = 0; i < cards_.size(); ++i) {
            VirtualCard& c = cards_[i];
            if (c.cardAddress + 1 != at(frame, 0))
                continue;
            const CopyFate fate = fateOf(c, entry);
            if (!fate.lostBeforeCard) {
                // The frame is applied before the reply is decided on, so a card whose reply is
                // dropped has still taken the data, and the retry reaches it a second time.
                applyFrame(c, frame);
                entry.seenBy.push_back(static_cast<int>(i));
                if (!dropThis(c, entry) && !fate.replyLost) {
                    sendSerial(c, serialReply(c, entry.sub), fate);
                    entry.answeredBy.push_back(static_cast<int>(i));
                }
            }
            if (fate.foreign != CopyFate::Foreign::None) {
                // A card at the next address answers as well.
                VirtualCard other = c;
                // Address 128 wraps to 0. The copy keeps the real card's knobs and parameters,
                // while of the fate only the delay is passed on. This reply goes out even when the
                // real card never got the frame.
                other.cardAddress = (c.cardAddress + 1) % 129;
                CopyFate plain;
                plain.replyDelayMs = fate.replyDelayMs;
                sendSerial(other, serialReply(other, entry.sub), plain);
            }
            break;   // one card per address on a line
        }
    }
    if (keepLog_)
        log_.push_back(entry);
}

void SimCard::onDatagram()
{
    while (udp_ && udp_->hasPendingDatagrams()) {
        const QNetworkDatagram d = udp_->receiveDatagram();
        QHostAddress from = d.senderAddress();
        // An IPv4 sender reported in IPv6-mapped form is turned back into plain IPv4, so that
        // replies can leave through the IPv4 socket.
        bool v4 = false;
        const quint32 ip4 = from.toIPv4Address(&v4);
        if (v4)
            from = QHostAddress(ip4);
        const QByteArray data = d.data();
        const QString sender = from.toString();

        LoggedFrame entry;
        entry.via = LoggedFrame::Via::Udp;
        entry.raw = data;
        if (data.size() == 18 && at(data, 0) == 0xAB && at(data, 1) == 0xFF) {
            entry.kind = LoggedFrame::Kind::Search;
            if (data.mid(4, 5) != "VELMO" || data.mid(9) != QByteArray(9, ' '))
                entry.problems << QStringLiteral("search request body");
            if (at(data, 2) != 0x0F && at(data, 2) != 0x10)
                entry.problems << QStringLiteral("search request language byte %1").arg(at(data, 2));
            if (at(data, 3) > 1)
                entry.problems << QStringLiteral("search request mode byte %1").arg(at(data, 3));
            if (entry.problems.isEmpty())
                handleSearch(data, sender);
        } else if (data.size() == kDatagram && at(data, 0) == 0xAB && at(data, 2) == 0x48 && at(data, 3) == 1) {
            // Tested before the classic case, which has the same size and first byte; bytes 2 and
            // 3 tell the two apart.
            entry.kind = LoggedFrame::Kind::Config;
            handleConfig(entry, data);
        } else if (data.size() == 13 && at(data, 0) == 0xAB && at(data, 2) == 0x0A && at(data, 3) == 0x80) {
            entry.kind = LoggedFrame::Kind::Restart;
            handleRestart(entry, data);
        } else if (data.size() == kDatagram && at(data, 0) == 0xAB) {
            entry.kind = LoggedFrame::Kind::Classic;
            handleUdpClassic(entry, data, sender);
        } else {
            entry.kind = LoggedFrame::Kind::Other;
            entry.problems << QStringLiteral("unexpected datagram of %1 bytes").arg(data.size());
        }
        if (keepLog_)
            log_.push_back(entry);
    }
}

// Bytes not set here stay zero. The name fills bytes 22 to 61 and the group 62 to 81, both padded
// with blanks.
QByteArray lanSearchReply(const VirtualCard& c)
{
    QByteArray r(99, '\0');
    r[0] = static_cast<char>(0xAC);
    for (int i = 0; i < 6; ++i)
        r[1 + i] = static_cast<char>(c.id[static_cast<std::size_t>(i)]);
    for (int i = 0; i < 4; ++i)
        r[12 + i] = static_cast<char>(c.ip[static_cast<std::size_t>(i)]);
    r.replace(22, 40, padded(c.name, 40));
    r.replace(62, 20, padded(c.group, 20));
    r[96] = static_cast<char>(c.groupNo[0]);
    r[97] = static_cast<char>(c.groupNo[1]);
    return r;
}

// Each card that is not silent sends its own reply. A search is not numbered and asks for no fate,
// so it does not shift the frame indexes of a fault schedule.
void SimCard::handleSearch(const QByteArray&, const QString& sender)
{
    for (const VirtualCard& c : cards_) {
        if (!c.knobs.silent)
            sendUdp(c, lanSearchReply(c), sender);
    }
}

// Nothing is sent back: answeredBy records the cards that took the settings. Here the sum is the
// last byte, 277, over all the bytes before it, unlike in a classic frame. Any problem found
// leaves every card as it was.
void SimCard::handleConfig(LoggedFrame& entry, const QByteArray& d)
{
    unsigned sum = 0;
    for (int i = 0; i < 277; ++i)
        sum += at(d, i);
    if (at(d, 277) != (sum & 0xFF))
        entry.problems << QStringLiteral("configuration checksum");
    if (d.mid(4, 5) != "VELMO")
        entry.problems << QStringLiteral("configuration marker");
    if (!entry.problems.isEmpty())
        return;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        VirtualCard& c = cards_[i];
        bool mine = true;
        for (int k = 0; k < 4; ++k)
            mine = mine && at(d, 9 + k) == c.id[static_cast<std::size_t>(2 + k)];
        if (!mine)
            continue;
        for (int k = 0; k < 4; ++k)
            c.ip[static_cast<std::size_t>(k)] = at(d, 13 + k);
        // The name field here has 46 bytes, but a search reply has room for 40, so a longer name
        // comes back cut.
        c.name = trimmedRight(d.mid(23, 46)).toStdString();
        c.group = trimmedRight(d.mid(69, 20)).toStdString();
        c.groupNo = {at(d, 103), at(d, 104)};
        ++c.configurations;
        entry.answeredBy.push_back(static_cast<int>(i));
    }
    if (entry.answeredBy.empty())
        entry.problems << QStringLiteral("configuration for an unknown card");
}

// A card is matched by id byte 0 and its last four bytes; id byte 1 is not compared. A restart is
// only counted: the card keeps its state, and no reply is sent.
void SimCard::handleRestart(LoggedFrame& entry, const QByteArray& d)
{
    if (d.mid(4, 5) != "VELMO") {
        entry.problems << QStringLiteral("restart marker");
        return;
    }
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        VirtualCard& c = cards_[i];
        bool mine = at(d, 1) == (c.id[0] & 0xFF);
        for (int k = 0; k < 4; ++k)
            mine = mine && at(d, 9 + k) == c.id[static_cast<std::size_t>(2 + k)];
        if (!mine)
            continue;
        ++c.restarts;
        entry.answeredBy.push_back(static_cast<int>(i));
    }
    if (entry.answeredBy.empty())
        entry.problems << QStringLiteral("restart for an unknown card");
}

void SimCard::handleUdpClassic(LoggedFrame& entry, const QByteArray& d, const QString& sender)
{
    const QByteArray frame = d.mid(13);
    checkClassicFrame(frame, entry.problems);
    if (d.mid(4, 5) != "VELMO")
        entry.problems << QStringLiteral("datagram marker");
    const int sub = at(frame, 2);
    if (d.mid(2, 2) != kindFor(sub))
        entry.problems << QStringLiteral("kind letters %1 for sub-command %2").arg(QString::fromLatin1(d.mid(2, 2))).arg(sub);
    // Numbered before the faulty frames are turned away, so these use up an index too.
    numberFrame(entry, frame);

    const QByteArray id = d.mid(9, 4);
    // Four bytes of 0x58, or four of 0x63, address every card at once; otherwise the last four id
    // bytes must match. The address byte inside the frame does not choose the card on this road.
    const bool everyCard = id == QByteArray(4, 0x58) || id == QByteArray(4, 0x63);
    std::vector<std::size_t> addressed;
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        const VirtualCard& c = cards_[i];
        bool mine = true;
        for (int k = 0; k < 4; ++k)
            mine = mine && at(id, k) == c.id[static_cast<std::size_t>(2 + k)];
        if (everyCard || mine)
            addressed.push_back(i);
    }
    if (addressed.empty())
        entry.problems << QStringLiteral("no card has id %1").arg(QString::fromLatin1(id.toHex('-')));
    if (!entry.problems.isEmpty())
        return;
    for (std::size_t i : addressed) {
        VirtualCard& c = cards_[i];
        // Each addressed card has its own fate for the same copy, so one may answer while another
        // loses the frame.
        const CopyFate fate = fateOf(c, entry);
        // Comes before the test for a lost frame, so the foreign reply is sent whether or not this
        // card gets its copy.
        if (fate.foreign != CopyFate::Foreign::None) {
            // Another card answers: from an address no card has, or with
            // an id that is not this card's.
            VirtualCard other = c;
            const bool otherIp = fate.foreign == CopyFate::Foreign::Ip;
            if (!otherIp)
                other.id[5] = static_cast<std::uint8_t>(other.id[5] ^ 0x80);
            CopyFate plain;
            plain.replyDelayMs = fate.replyDelayMs;
            sendUdp(other, udpReply(other, sub), sender, plain, otherIp);
        }
        if (fate.lostBeforeCard)
            continue;
        applyFrame(c, frame);
        entry.seenBy.push_back(static_cast<int>(i));
        // From here on just the reply is lost; the frame has been applied and the card stays in
        // seenBy without being in answeredBy.
        if (dropThis(c, entry) || fate.replyLost)
            continue;
        sendUdp(c, udpReply(c, sub), sender, fate);
        entry.answeredBy.push_back(static_cast<int>(i));
    }
}

} // namespace qm::test
