#include "link/pn_senders.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link/classic_senders.h"
#include "link/link_texts.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

QByteArray bytesOf(const PnBytes& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

std::string readErrorReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return "找不到文件";
    case EACCES:
    case EPERM:
        return "没有读取的权限";
    case EIO:
    case ENODEV:
    case ENXIO:
        return "磁盘无法读写，可能已经拔出";
    default:
        return "读取出错(错误号" + std::to_string(error) + ")";
    }
}

std::string changedReason(std::uint64_t generated, std::uint64_t found)
{
    return "文件已改变(生成时 " + std::to_string(generated) + " 字节，现在 " + std::to_string(found) + " 字节)";
}

const char* const kOtherBytesReason = "文件已改变(内容与生成时不同)";
const char* const kWrittenReason = "文件已改变(下载时被改写)";

std::int64_t mtimeNs(const struct stat& st)
{
    return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

PnBlockPackets::PnBlockPackets(std::int32_t cardAddress, std::span<const std::uint8_t> block,
                               std::int32_t packetSize)
    : cardAddress_(cardAddress), packet_(static_cast<std::size_t>(std::max(1, packetSize))), held_(block),
      size_(block.size())
{
    count_ = static_cast<std::int32_t>((size_ + packet_ - 1) / packet_);
}

PnBlockPackets::PnBlockPackets(std::int32_t cardAddress, std::filesystem::path file, std::uint64_t size,
                               std::optional<std::uint64_t> digest, std::int32_t packetSize,
                               std::size_t holdBytes)
    : cardAddress_(cardAddress), packet_(static_cast<std::size_t>(std::max(1, packetSize))), file_(std::move(file)),
      size_(size), digest_(std::move(digest))
{
    count_ = static_cast<std::int32_t>((size_ + packet_ - 1) / packet_);
    holdBytes_ = std::max<std::size_t>(1, holdBytes / packet_) * packet_;
}

PnBlockPackets::~PnBlockPackets()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string PnBlockPackets::failure(const std::string& reasonUtf8) const
{
    return qm::gbk::fromUtf8("无法读取文件 " + file_.string() + "：" + reasonUtf8);
}

bool PnBlockPackets::open(std::string* error)
{
    if (file_.empty())
        return true;
    if (failed_.empty() && fd_ < 0)
        openFile(&failed_);   // failed_ says why when it fails
    *error = failed_;
    return failed_.empty();
}

bool PnBlockPackets::openFile(std::string* error)
{
    // Held open to the end: the bytes sent are those of the file as it was
    // opened, even when another file takes its name meanwhile. Opened
    // without waiting: a pipe put in its place is refused, not waited on.
    fd_ = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        *error = failure(readErrorReason(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        *error = failure(readErrorReason(errno));
        return false;
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) != size_) {
        *error = failure(changedReason(size_, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0));
        return false;
    }
    // Without the fingerprint of what was generated, what the file gives
    // could not be told from what was generated.
    if (!digest_) {
        *error = failure(kOtherBytesReason);
        return false;
    }
    openedMtimeNs_ = mtimeNs(st);
    return true;
}

// Whether the file still has its length and was not written to since it
// was opened. (Bytes already sent may have been changed: the card got the
// bytes generated, but the file is no longer the one generated.)
bool PnBlockPackets::unchanged(std::string* error) const
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        *error = failure(readErrorReason(errno));
        return false;
    }
    if (static_cast<std::uint64_t>(st.st_size) != size_) {
        *error = failure(changedReason(size_, static_cast<std::uint64_t>(st.st_size)));
        return false;
    }
    if (mtimeNs(st) != openedMtimeNs_) {
        *error = failure(kWrittenReason);
        return false;
    }
    return true;
}

// Reads the chunk of the file that starts at `offset`. The bytes are added
// to the fingerprint in file order (a chunk asked for past the part read so
// far has the bytes before it read first); the chunk that completes the
// fingerprint is given out only when it matches the one generated.
bool PnBlockPackets::load(std::uint64_t offset, std::string* error)
{
    while (digested_ < offset) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(holdBytes_, offset - digested_));
        if (!read(digested_, n, error))
            return false;
        read_.add(chunk_);
        digested_ += n;
    }
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(holdBytes_, size_ - offset));
    if (!read(offset, n, error) || !unchanged(error))
        return false;
    if (offset == digested_) {
        read_.add(chunk_);
        digested_ += n;
        if (digested_ == size_ && read_.result() != *digest_) {
            *error = failure(kOtherBytesReason);
            chunk_.clear();
            return false;
        }
    }
    return true;
}

// Reads n bytes of the file from `offset` into the chunk.
bool PnBlockPackets::read(std::uint64_t offset, std::size_t n, std::string* error)
{
    chunk_.resize(n);
    chunkStart_ = offset;
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, chunk_.data() + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            *error = failure(readErrorReason(errno));
            chunk_.clear();
            return false;
        }
        if (r == 0) {
            // The file became shorter than it was generated.
            struct stat st {};
            const std::uint64_t now = ::fstat(fd_, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : offset + got;
            *error = failure(changedReason(size_, now));
            chunk_.clear();
            return false;
        }
        got += static_cast<std::size_t>(r);
    }
    return true;
}

// Makes the chunk hold packet `index` (n bytes from offset).
bool PnBlockPackets::fileBytes(std::int32_t index, std::uint64_t offset, std::size_t n, std::string* error)
{
    if ((offset < chunkStart_ || offset + n > chunkStart_ + chunk_.size()) && !load(offset, error))
        return false;
    // The last packet completes the block on the card.
    return index != count_ - 1 || unchanged(error);
}

bool PnBlockPackets::frame(std::int32_t index, PnBytes* out, std::string* error)
{
    if (index < 0 || index >= count_) {
        *error = failure("没有第 " + std::to_string(index + 1) + " 包");
        return false;
    }
    const std::uint64_t offset = static_cast<std::uint64_t>(index) * packet_;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(packet_, size_ - offset));
    const std::uint8_t* bytes = nullptr;
    if (file_.empty()) {
        bytes = held_.data() + offset;
    } else {
        // A file that failed once gives no more packets.
        if (!open(error))
            return false;
        if (!fileBytes(index, offset, n, &failed_)) {
            *error = failed_;
            return false;
        }
        bytes = chunk_.data() + (offset - chunkStart_);
    }
    // The last packet is filled up with 0x14.
    payload_.assign(packet_, 0x14);
    std::copy_n(bytes, n, payload_.begin());
    *out = pnFrame(cardAddress_, payload_, index, count_);
    return true;
}

PnBlocksFrames::PnBlocksFrames(const PnBlocks& blocks)
    : screen_(blocks.cardAddress, blocks.screen, blocks.packetSize),
      data_(blocks.dataFile.empty()
                ? PnBlockPackets(blocks.cardAddress, blocks.data, blocks.packetSize)
                : PnBlockPackets(blocks.cardAddress, blocks.dataFile, blocks.dataFileSize, blocks.dataFileDigest,
                                 blocks.packetSize, blocks.dataHoldBytes)),
      property_(blocks.cardAddress, blocks.property, blocks.packetSize)
{
}

bool PnBlocksFrames::open(std::string* error) { return data_.open(error); }

int PnBlocksFrames::count() const { return screen_.count() + data_.count() + property_.count(); }

bool PnBlocksFrames::next(PnBytes* frame, std::string* error)
{
    PnBlockPackets* const blocks[] = {&screen_, &data_, &property_};
    for (; block_ < 3; ++block_, index_ = 0)
        if (index_ < blocks[block_]->count())
            return blocks[block_]->frame(index_++, frame, error);
    return false;
}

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
    // Each frame is made when it goes out: the data block may be read from
    // its file a chunk at a time. A data file that cannot be read stops the
    // download; when it is gone before the first packet, nothing is sent.
    PnBlocksFrames frames(blocks);
    const auto unreadable = [&outcome](const std::string& why) {
        outcome.status = PnSendStatus::DataFileError;
        outcome.error = qm::gbk::toQString(why);
        return outcome;
    };
    std::string why;
    if (!frames.open(&why))
        return unreadable(why);
    outcome.packetsTotal = frames.count();

    // The packets go out as one run: no other command or timer gets the
    // link between two of them.
    LinkSession::RoadScope hold(session_);
    PnBytes frame;
    while (frames.next(&frame, &why))
        if (!sendFrame(hold, road, frame, blocks.cardAddress, outcome))
            return outcome;
    if (!why.empty())
        return unreadable(why);
    outcome.status = PnSendStatus::Sent;
    return outcome;
}

// One packet until the card acknowledges it; false with the outcome's
// failure when it never does.
bool PnSender::sendFrame(LinkSession::RoadScope& hold, Road road, const PnBytes& frame, std::int32_t cardAddress,
                         PnSendOutcome& outcome)
{
    const LinkTimings& t = session_.timings();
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
        ex = hold.serialExchange(stuffed, cardAddress, port_, baudRate_, t.serialPageTimeoutMs + lineMs,
                                 t.serialPageTries);
    }
    outcome.sends += ex.attempts;
    switch (ex.status) {
    case ExchangeStatus::Acknowledged:
        ++outcome.packetsAcknowledged;
        if (onPacket)
            onPacket(outcome.packetsAcknowledged, outcome.packetsTotal);
        return true;
    case ExchangeStatus::NoReply:
        outcome.status = PnSendStatus::NoReply;
        outcome.error = qm::gbk::toQString(road == Road::Lan
                                               ? qm::gbk::fromQString(screenLabel_) + linkTexts().lanFailureBox
                                               : serialRoadTexts(cardAddress + 1).failureBox);
        return false;
    case ExchangeStatus::TransportError:
    case ExchangeStatus::Packed:   // never for these datagrams
        outcome.status = PnSendStatus::TransportError;
        outcome.error = road == Road::Lan ? ex.error : qm::gbk::toQString(linkTexts().comSendFailed);
        return false;
    case ExchangeStatus::Refused:
        outcome.status = PnSendStatus::Refused;
        outcome.error = qm::gbk::toQString(linkTexts().busy);
        return false;
    }
    return false;
}

} // namespace qm::link
