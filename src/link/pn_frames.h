#pragma once
// Frames of the newer family: a 15-byte header (0xA5 start, card address,
// packet size, packet index and the block's packet count), one packet of an
// image block, a 16-bit big-endian sum of every byte before it, and the end
// byte 0xAE. On the serial line the bytes between start and end are stuffed:
// 0xA5 -> AA 05, 0xAE -> AA 0E, 0xAA -> AA 0A.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qm::link {

constexpr std::uint8_t kPnStart = 0xA5;
constexpr std::uint8_t kPnEnd = 0xAE;
constexpr std::uint8_t kPnEscape = 0xAA;
constexpr int kPnHeaderSize = 15;
constexpr int kPnFrameOverhead = 18;   // header, sum, end

using PnBytes = std::vector<std::uint8_t>;

// Sum of the bytes modulo 65,536.
std::uint16_t pnSum(std::span<const std::uint8_t> bytes);

// Packet `index` of a block of `count` packets for the card at `cardAddress`
// (0-based), carrying `payload` (P bytes).
PnBytes pnFrame(std::int32_t cardAddress, std::span<const std::uint8_t> payload, std::int32_t index,
                std::int32_t count);

// The serial form of a frame: 0xA5, its bytes 1 .. size - 2 stuffed, 0xAE.
PnBytes PN_Data_Tans(std::span<const std::uint8_t> frame);

// The frame of a serial form; nothing when it is not one (missing start or
// end byte, an escape not followed by 05, 0E or 0A, a bare special byte).
std::optional<PnBytes> pnUnstuff(std::span<const std::uint8_t> stuffed);

// A frame read back: header fields and payload, after its length, end byte
// and sum were checked.
struct PnFrameFields {
    std::int32_t cardAddress = 0;   // 0-based, from bytes 3 and 4
    std::int32_t packetSize = 0;
    std::int32_t index = 0;
    std::int32_t count = 0;
    PnBytes payload;
};
std::optional<PnFrameFields> pnParseFrame(std::span<const std::uint8_t> frame);

// Every frame of an image block: packets of `packetSize` bytes (the last one
// filled with 0x14 when the block is not a multiple of it).
std::vector<PnBytes> pnBlockFrames(std::int32_t cardAddress, std::span<const std::uint8_t> block,
                                   std::int32_t packetSize);

// Serial bytes as they arrive, split into stuffed frames (from a 0xA5 to the
// next 0xAE). Bytes before a start byte are dropped.
class PnSerialFramer {
public:
    // Adds bytes; returns the serial forms completed by them.
    std::vector<PnBytes> feed(std::span<const std::uint8_t> bytes);
    void clear() { pending_.clear(); }

private:
    PnBytes pending_;
};

} // namespace qm::link
