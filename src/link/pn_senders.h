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
//
// The data block may stay in its file: its frames are then made from the
// file as they go out, and a file that no longer gives the bytes generated
// (gone before the first packet, shorter or longer, unreadable, other bytes
// of the same length, written to while it is sent) stops the download as a
// failure naming it. The bytes read are checked against the fingerprint
// taken when the file was written before the last packet of the block goes
// out, so a card never completes a block that differs from the one
// generated.

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/link_session.h"
#include "link/pn_frames.h"
#include "platform/content_digest.h"

namespace qm::link {

// The most of a data block kept in a file that the sender reads into
// memory at once.
constexpr std::size_t kPnDataHoldBytes = 256 * 1024;

struct PnBlocks {
    std::int32_t cardAddress = 0;
    std::int32_t packetSize = 1024;
    std::vector<std::uint8_t> screen, data, property;
    // The data block left in its file (the export's data file) instead of
    // `data`: the file's dataFileSize bytes as they were generated, read as
    // their packets go out, at most dataHoldBytes at a time (whole packets,
    // at least one). A long animation then costs no memory to send.
    // dataFileDigest is the qm::ContentDigest of those bytes, taken as they
    // were written; a file block without one is never sent.
    std::filesystem::path dataFile;
    std::uint64_t dataFileSize = 0;
    std::optional<std::uint64_t> dataFileDigest;
    std::size_t dataHoldBytes = kPnDataHoldBytes;
    std::uint64_t dataSize() const { return dataFile.empty() ? data.size() : dataFileSize; }
};

// The frames of one block in sending order, each made when it is asked for:
// from the block in memory, or from a file read a chunk at a time. The
// frames are those of pnBlockFrames.
class PnBlockPackets {
public:
    PnBlockPackets(std::int32_t cardAddress, std::span<const std::uint8_t> block, std::int32_t packetSize);
    PnBlockPackets(std::int32_t cardAddress, std::filesystem::path file, std::uint64_t size,
                   std::optional<std::uint64_t> digest,
                   std::int32_t packetSize, std::size_t holdBytes);
    ~PnBlockPackets();
    PnBlockPackets(const PnBlockPackets&) = delete;
    PnBlockPackets& operator=(const PnBlockPackets&) = delete;

    // Opens the file and checks it still holds `size` bytes; false with
    // the reason (GBK, the file named). Always true for a block in memory.
    bool open(std::string* error);
    std::int32_t count() const { return count_; }
    // Frame `index` (0 .. count - 1); false with the reason (GBK, the file
    // named) when the file no longer gives the bytes generated. The frames
    // of the chunk that ends the file, and the last frame, are made only
    // once every byte read matched the digest and the file was not written
    // to since it was opened.
    bool frame(std::int32_t index, PnBytes* out, std::string* error);

private:
    bool openFile(std::string* error);
    bool fileBytes(std::int32_t index, std::uint64_t offset, std::size_t n, std::string* error);
    bool load(std::uint64_t offset, std::string* error);
    bool read(std::uint64_t offset, std::size_t n, std::string* error);
    bool unchanged(std::string* error) const;
    std::string failure(const std::string& reasonUtf8) const;

    std::int32_t cardAddress_;
    std::size_t packet_;
    std::span<const std::uint8_t> held_;
    std::filesystem::path file_;
    std::uint64_t size_;
    std::size_t holdBytes_ = 0;
    std::int32_t count_ = 0;
    int fd_ = -1;
    std::vector<std::uint8_t> chunk_;   // the file's bytes from chunkStart_
    std::uint64_t chunkStart_ = 0;
    std::optional<std::uint64_t> digest_;   // of the bytes generated
    ContentDigest read_;                // of the bytes read, in order, up to digested_
    std::uint64_t digested_ = 0;
    std::int64_t openedMtimeNs_ = 0;    // the file's last change when it was opened
    std::string failed_;                // the first failure of the file (GBK); it stays
    PnBytes payload_;
};

// The frames of the three blocks (screen, data, property) in sending order,
// each made when it is asked for, the data block as PnBlocks holds it.
class PnBlocksFrames {
public:
    // Reads from `blocks`, which must outlive it (a temporary cannot be given).
    explicit PnBlocksFrames(const PnBlocks& blocks);
    explicit PnBlocksFrames(PnBlocks&&) = delete;
    // Opens the data file and checks it; false with the reason (GBK, the file named).
    bool open(std::string* error);
    int count() const;   // frames of all three blocks
    // The next frame; false at the end (error left empty) or when the data
    // file fails (the reason in *error).
    bool next(PnBytes* frame, std::string* error);

private:
    PnBlockPackets screen_, data_, property_;
    int block_ = 0;
    std::int32_t index_ = 0;
};

enum class PnSendStatus { Sent, NoReply, TransportError, Refused, DataFileError };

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
    bool sendFrame(LinkSession::RoadScope& hold, Road road, const PnBytes& frame, std::int32_t cardAddress,
                   PnSendOutcome& outcome);

    LinkSession& session_;
    QString address_, port_;
    quint16 udpPort_ = 0;
    qint32 baudRate_ = kClassicBaudRate;
    QString screenLabel_;
    std::vector<LanResponder> responders_;
};

} // namespace qm::link
