#include "link/link_session.h"

#include <utility>


#include <algorithm>
#include <limits>
#include <span>

#include "model/globals.h"

namespace qm::link {
namespace {

std::span<const std::uint8_t> asBytes(const QByteArray& a)
{
    return {reinterpret_cast<const std::uint8_t*>(a.constData()), static_cast<std::size_t>(a.size())};
}

template <std::size_t N>
QByteArray toByteArray(const std::array<std::uint8_t, N>& a)
{
    return QByteArray(reinterpret_cast<const char*>(a.data()), static_cast<qsizetype>(N));
}

// Clears `flag` when the scope ends, whichever way it ends.
struct FlagScope {
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

} // namespace

quint16 portNumber(const std::string& text)
{
    bool ok = false;
    const uint v = QString::fromStdString(text).trimmed().toUInt(&ok);
    return ok && v <= 65535 ? static_cast<quint16>(v) : 0;
}

LinkSession::LinkSession(SerialTransport& serial, DatagramTransport& udp, QObject* parent)
    : QObject(parent),
      serial_(serial),
      udp_(udp),
      lanReceiver_(std::span<Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount, foundScreens_)
{
    connect(&serial_, &SerialTransport::received, this, &LinkSession::handleSerialBytes);
    connect(&udp_, &DatagramTransport::datagramReceived, this, &LinkSession::handleDatagram);
}

LinkSession::~LinkSession()
{
    clock_->wake();
}

int serialLineTimeMs(qsizetype bytes, qint32 baudRate)
{
    if (bytes <= 0 || baudRate <= 0)
        return 0;
    const long long bits = static_cast<long long>(bytes) * 10 * 1000;
    const long long ms = (bits + baudRate - 1) / baudRate;
    return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

int LinkSession::WaitForReplies(int milliseconds)
{
    if (milliseconds < 0)
        return 0;
    const qint64 start = clock_->nowMs();
    for (;;) {
        const qint64 left = milliseconds - (clock_->nowMs() - start);
        if (left <= 0)
            return 0;
        if (replyCount_ >= replyTarget_)
            return replyTarget_;
        // Sleep in the event loop until a reply raises the counter far enough
        // or the rest of the time has passed.
        runEventLoop(left, true);
    }
}

void LinkSession::runEventLoop(qint64 milliseconds, bool wakeOnReplies)
{
    clock_->wait(milliseconds, wakeOnReplies);
}

void LinkSession::wakeIfDone()
{
    if (replyCount_ >= replyTarget_)
        clock_->wake();
}

void LinkSession::settle(const QString& line)
{
    // Whatever arrives now answers an earlier frame: nothing collects it. A
    // stray seen meanwhile moves the end further.
    for (;;) {
        const auto it = settleUntilMs_.find(line);
        if (it == settleUntilMs_.end())
            return;
        const qint64 left = it->second - clock_->nowMs();
        if (left <= 0) {
            settleUntilMs_.erase(it);
            return;
        }
        runEventLoop(left, false);
    }
}

void LinkSession::holdLine(const QString& line, qint64 untilMs)
{
    if (line.isEmpty() || untilMs <= clock_->nowMs())
        return;
    qint64& until = settleUntilMs_.try_emplace(line, untilMs).first->second;
    until = std::max(until, untilMs);
}

void LinkSession::afterExchange(const QString& line, int timeoutMs, int attempts, qint64 lastWriteMs, bool answered)
{
    lastLine_ = line;
    lastTimeoutMs_ = timeoutMs;
    // One copy, answered: no reply to it is still owed.
    if (attempts <= 0 || (attempts == 1 && answered))
        return;
    if (timings_.retrySettleMs >= 0) {
        holdLine(line, clock_->nowMs() + timings_.retrySettleMs);
        return;
    }
    // A reply to any copy, and a repeat of it, can come until then.
    const qint64 t = std::max(0, timeoutMs);
    holdLine(line, lastWriteMs + (timings_.lateReplyTimeouts + timings_.repeatGapTimeouts) * t +
                       timings_.settleMarginMs);
}

bool LinkSession::lineHeld() const
{
    const auto it = settleUntilMs_.find(lastLine_);
    return it != settleUntilMs_.end() && it->second > clock_->nowMs();
}

void LinkSession::noteStray()
{
    ++strays_;
    const qint64 wait = timings_.retrySettleMs >= 0
                            ? timings_.retrySettleMs
                            : static_cast<qint64>(timings_.repeatGapTimeouts) * std::max(0, lastTimeoutMs_) +
                                  timings_.settleMarginMs;
    holdLine(lastLine_, clock_->nowMs() + wait);
}

ExchangeOutcome LinkSession::serialExchange(const ClassicFrame& frame, const QString& port, int timeoutMs, int tries)
{
    return runSerialExchange(toByteArray(frame), static_cast<std::int32_t>(frame[0]) - 1, port, kClassicBaudRate,
                             timeoutMs, tries, &frame);
}

ExchangeOutcome LinkSession::serialExchange(const QByteArray& bytes, std::int32_t cardAddress, const QString& port,
                                            qint32 baudRate, int timeoutMs, int tries)
{
    return runSerialExchange(bytes, cardAddress, port, baudRate, timeoutMs, tries, nullptr);
}

ExchangeOutcome LinkSession::runSerialExchange(const QByteArray& bytes, std::int32_t cardAddress, const QString& port,
                                               qint32 baudRate, int timeoutMs, int tries, const ClassicFrame* classic)
{
    ExchangeOutcome out;
    const bool holder = std::exchange(holderPass_, false);
    if (busy_ || (roadHeld_ && !holder)) {
        out.status = ExchangeStatus::Refused;
        return out;
    }
    FlagScope busy(busy_);
    running_ = classic ? *classic : ClassicFrame{};
    replyTarget_ = 1;
    const QString line = QStringLiteral("serial:") + port;
    settle(line);
    lastLine_ = line;
    lastTimeoutMs_ = timeoutMs;
    strays_ = 0;

    QString error;
    if (!serial_.open(port, baudRate, &error) || !serial_.purgeInput(&error)) {
        serial_.close();
        out.status = ExchangeStatus::TransportError;
        out.error = error;
        running_ = {};
        return out;
    }
    assembler_.reset();
    assembler_.setExpectedAddress(cardAddress);
    replyCount_ = 0;
    readBack_.clear();
    shortReadBack_ = false;

    qint64 lastWriteMs = 0;
    {
        FlagScope collecting(collecting_);
        // No answer to this frame can come before serialEarliestReplyMs after
        // its first write: what comes sooner answers an earlier frame (a
        // repeated or late reply), and is a stray. When that time is up,
        // whatever has arrived is thrown away unread, so the judgement rests
        // on when bytes arrived, not on when this process got round to
        // reading them.
        // The guard object ends the early window's timer with the exchange.
        QObject early;
        const auto endEarlyWindow = [this] {
            QString ignored;
            serial_.purgeInput(&ignored);
            assembler_.reset();
            earlyWindow_ = false;
        };
        earlyWindow_ = timings_.serialEarliestReplyMs > 0;
        for (int attempt = 0; attempt < tries; ++attempt) {
            // A stray seen in the last wait may have a repeat on its way:
            // the next copy goes out once none can come.
            if (attempt > 0)
                settle(line);
            if (attempt == 0 && earlyWindow_)
                clock_->runLater(timings_.serialEarliestReplyMs, &early, endEarlyWindow);
            lastWriteMs = clock_->nowMs();
            if (!serial_.write(bytes, &error)) {
                out.status = ExchangeStatus::TransportError;
                out.error = error;
                break;
            }
            ++out.attempts;
            WaitForReplies(timeoutMs);
            if (replyCount_ != 0)
                break;
        }
    }
    earlyWindow_ = false;
    serial_.close();
    afterExchange(line, timeoutMs, out.attempts, lastWriteMs, replyCount_ != 0);

    out.replyCount = replyCount_;
    out.strays = strays_;
    if (out.status != ExchangeStatus::TransportError)
        out.status = replyCount_ != 0 ? ExchangeStatus::Acknowledged : ExchangeStatus::NoReply;
    out.readBack = std::move(readBack_);
    readBack_.clear();
    running_ = {};
    return out;
}

ExchangeOutcome LinkSession::lanExchange(const ClassicLanDatagram& datagram, const QString& address, quint16 port,
                                         const std::vector<LanResponder>& responders, int timeoutMs, int tries)
{
    return runLanExchange(toByteArray(datagram), address, port, responders, timeoutMs, tries, &datagram);
}

ExchangeOutcome LinkSession::lanExchange(const QByteArray& datagram, const QString& address, quint16 port,
                                         const std::vector<LanResponder>& responders, int timeoutMs, int tries)
{
    return runLanExchange(datagram, address, port, responders, timeoutMs, tries, nullptr);
}

ExchangeOutcome LinkSession::runLanExchange(const QByteArray& bytes, const QString& address, quint16 port,
                                            const std::vector<LanResponder>& responders, int timeoutMs, int tries,
                                            const ClassicLanDatagram* classic)
{
    ExchangeOutcome out;
    const bool holder = std::exchange(holderPass_, false);
    if (busy_ || (roadHeld_ && !holder)) {
        out.status = ExchangeStatus::Refused;
        return out;
    }
    FlagScope busy(busy_);
    responders_.clear();
    for (const LanResponder& r : responders)
        if (std::find(responders_.begin(), responders_.end(), r) == responders_.end())
            responders_.push_back(r);
    answered_.assign(responders_.size(), false);
    replies_.assign(responders_.size(), 0);
    copiesSent_ = 0;
    replyCount_ = 0;
    replyTarget_ = static_cast<std::int32_t>(responders_.size());
    readBack_.clear();
    shortReadBack_ = false;

    if (classic && PackMode >= 6) {
        const auto record = packRecord(*classic);
        if (PackStream)
            PackStream->write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        out.status = PackStream && PackStream->good() ? ExchangeStatus::Packed : ExchangeStatus::TransportError;
        if (out.status == ExchangeStatus::TransportError)
            out.error = QStringLiteral("pack file not writable");
        return out;
    }

    if (responders_.empty()) {
        out.status = ExchangeStatus::NoReply;   // nobody whose answer could count
        return out;
    }

    // Datagrams that arrived before the frame goes out answer something
    // else: they are handled now, while nothing collects (an acknowledgement
    // among them is a stray, which holds the line a while longer).
    const QString line = QStringLiteral("udp");
    for (;;) {
        settle(line);
        lastLine_ = line;
        lastTimeoutMs_ = timeoutMs;
        udp_.deliverPending();
        if (settleUntilMs_.find(line) == settleUntilMs_.end())
            break;
    }
    replyCount_ = 0;
    strays_ = 0;

    running_ = {};
    if (classic)
        std::copy(classic->begin() + kLanHeaderSize, classic->end(), running_.begin());
    QString error;
    qint64 lastSendMs = 0;
    {
        FlagScope collecting(collecting_);
        for (int attempt = 0; attempt < tries; ++attempt) {
            if (attempt > 0)
                settle(line);   // as on the serial road
            lastSendMs = clock_->nowMs();
            if (!udp_.send(bytes, address, port, &error)) {
                out.status = ExchangeStatus::TransportError;
                out.error = error;
                break;
            }
            ++out.attempts;
            copiesSent_ = out.attempts;
            WaitForReplies(timeoutMs);
            if (replyCount_ >= replyTarget_)
                break;
        }
    }
    const bool everyCard = replyCount_ >= replyTarget_;
    afterExchange(line, timeoutMs, out.attempts, lastSendMs, everyCard);
    out.replyCount = replyCount_;
    out.strays = strays_;
    if (out.status != ExchangeStatus::TransportError)
        out.status = everyCard ? ExchangeStatus::Acknowledged : ExchangeStatus::NoReply;
    out.readBack = std::move(readBack_);
    out.shortReadBack = shortReadBack_;
    readBack_.clear();
    lastResponders_ = std::move(responders_);
    responders_.clear();
    answered_.clear();
    running_ = {};
    return out;
}

bool LinkSession::startListener(QString* error)
{
    const quint16 port = portNumber(LocalUdpPort);
    if (port == 0 && LocalUdpPort != "0") {
        if (error)
            *error = QStringLiteral("invalid local port %1").arg(QString::fromStdString(LocalUdpPort));
        return false;
    }
    // A listener already on the port stays: binding it again would drop the
    // replies it holds (those to a search just sent).
    if (udp_.isListening() && (port == 0 || udp_.listeningPort() == port))
        return true;
    return udp_.listen(port, error);
}

bool LinkSession::sendDatagram(const QByteArray& datagram, const QString& address, quint16 port, QString* error)
{
    return udp_.send(datagram, address, port, error);
}

void LinkSession::handleSerialBytes(const QByteArray& bytes)
{
    // Outside an exchange nothing waits for these bytes; within one, bytes
    // that come too soon to answer this frame answer an earlier one.
    // Blanks (an idle line) are nobody's reply.
    const bool blank = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<std::uint8_t>(c) <= 32; });
    // While a stray holds the line, nothing counts either: it may be a
    // repeat of one.
    if (!collecting_ || earlyWindow_ || lineHeld()) {
        if (!blank)
            noteStray();
        return;
    }
    if (replyCount_ != 0 && !blank)
        noteStray();   // the frame is answered already: a second reply to it
    switch (assembler_.feed(asBytes(bytes))) {
    case SerialVerdict::Ack:
        replyCount_ = 8;   // above the serial target of 1: one valid reply ends the wait
        break;
    case SerialVerdict::ReadBack:
        replyCount_ = 8;
        readBack_ = assembler_.lastReadBack();
        break;
    case SerialVerdict::Malformed:
        replyCount_ = 0;
        break;
    case SerialVerdict::Incomplete:
    case SerialVerdict::Discarded:
        break;
    }
    wakeIfDone();
}

int LinkSession::responderOf(const QByteArray& datagram, const QString& sender) const
{
    const bool carriesId = datagram.size() >= static_cast<qsizetype>(kLanReplyIdOffset + 4);
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        if (answered_[i] || responders_[i].address != sender)
            continue;
        if (carriesId) {
            const auto* id = reinterpret_cast<const std::uint8_t*>(datagram.constData()) + kLanReplyIdOffset;
            if (!std::equal(responders_[i].id.begin(), responders_[i].id.end(), id))
                continue;
        }
        return static_cast<int>(i);
    }
    return -1;
}

namespace {

bool repliesAs(const QByteArray& datagram, const QString& sender, const LanResponder& r)
{
    if (r.address != sender)
        return false;
    if (datagram.size() < static_cast<qsizetype>(kLanReplyIdOffset + 4))
        return true;   // too short to carry an id: the address decides
    const auto* id = reinterpret_cast<const std::uint8_t*>(datagram.constData()) + kLanReplyIdOffset;
    return std::equal(r.id.begin(), r.id.end(), id);
}

} // namespace

void LinkSession::noteRepeat(const QByteArray& datagram, const QString& sender)
{
    // A card that has answered may answer every copy sent since; one more
    // reply than copies is a repeat.
    for (std::size_t i = 0; i < responders_.size(); ++i) {
        if (!answered_[i] || !repliesAs(datagram, sender, responders_[i]))
            continue;
        if (replies_[i] >= copiesSent_)
            noteStray();
        else
            ++replies_[i];
        return;
    }
}

bool LinkSession::fromCard(const QByteArray& datagram, const QString& sender, const std::vector<LanResponder>& cards)
{
    return std::any_of(cards.begin(), cards.end(), [&](const LanResponder& r) { return repliesAs(datagram, sender, r); });
}

void LinkSession::handleDatagram(const QByteArray& datagram, const QString& sender)
{
    const LanReceiver::Effect e = lanReceiver_.receive(asBytes(datagram));
    if (e.counted && collecting_ && lineHeld()) {
        if (fromCard(datagram, sender, responders_))
            noteStray();   // it may repeat an earlier reply
    } else if (e.counted && collecting_) {
        // One count per responder and frame, and none for anybody else.
        const int who = responderOf(datagram, sender);
        if (who < 0)
            noteRepeat(datagram, sender);
        if (who >= 0) {
            answered_[static_cast<std::size_t>(who)] = true;
            replies_[static_cast<std::size_t>(who)] = 1;
            ++replyCount_;
            if (e.kind == LanReplyKind::ReadBack)
                readBack_ = e.readBack;
            else if (e.kind == LanReplyKind::ShortReadBack)
                shortReadBack_ = true;
            wakeIfDone();
        }
    } else if (e.counted) {
        // Between exchanges no frame is waiting: an acknowledgement from a
        // card the last frame went to is a late or repeated one. The
        // counter only serves waits of the caller's own.
        if (fromCard(datagram, sender, lastResponders_))
            noteStray();
        ++replyCount_;
        wakeIfDone();
    }
    if (e.foundIndex >= 0)
        emit foundCardAdded(e.foundIndex);
    emit datagramHandled(static_cast<int>(datagram.size()));
}

} // namespace qm::link
