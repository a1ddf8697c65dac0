/*
 * Builds and checks the packets that carry an image block to a card. A block is cut into
 * fixed-size packets, each wrapped with its header, sum and end byte; for the serial line a frame
 * is then stuffed so that the start and end values appear only at its edges. The way back runs in
 * reverse: the framer cuts incoming bytes at those edges, unstuffing restores the frame, and
 * parsing checks it before giving out fields. Only the framer keeps state between calls.
 */
#include "link/pn_frames.h"

#include <algorithm>

namespace qm::link {
namespace {

void put16(PnBytes& f, std::size_t at, std::uint32_t v)
{
    f[at] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    f[at + 1] = static_cast<std::uint8_t>(v & 0xFF);
}

std::int32_t get16(std::span<const std::uint8_t> f, std::size_t at) { return f[at] << 8 | f[at + 1]; }

} // namespace

std::uint16_t pnSum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

// The payload must be at most 65,535 bytes, since its size has a 16-bit field. Index and count are
// 24-bit, high byte first: index 65,537 is stored as 01 00 01.
PnBytes pnFrame(std::int32_t cardAddress, std::span<const std::uint8_t> payload, std::int32_t index,
                std::int32_t count)
{
    const std::size_t p = payload.size();
    PnBytes f(p + kPnFrameOverhead, 0);
    f[0] = kPnStart;
    f[1] = 0x58;
    f[2] = 0x01;
    f[3] = static_cast<std::uint8_t>((cardAddress / 256) & 0xFF);
    // Only the low byte gets the + 1, with no carry into byte 3: address 255 gives 00 00 and
    // address 256 gives 01 01.
    f[4] = static_cast<std::uint8_t>((cardAddress + 1) % 256);
    f[5] = 0x7B;
    f[6] = 0x01;
    put16(f, 7, static_cast<std::uint32_t>(p));
    f[9] = static_cast<std::uint8_t>((index / 65536) & 0xFF);
    put16(f, 10, static_cast<std::uint32_t>(index % 65536));
    f[12] = static_cast<std::uint8_t>((count / 65536) & 0xFF);
    put16(f, 13, static_cast<std::uint32_t>(count % 65536));
    std::copy(payload.begin(), payload.end(), f.begin() + kPnHeaderSize);
    // Summed last, because it covers the start byte, the finished header and the payload.
    put16(f, kPnHeaderSize + p, pnSum(std::span<const std::uint8_t>(f.data(), kPnHeaderSize + p)));
    f[p + kPnFrameOverhead - 1] = kPnEnd;
    return f;
}

PnBytes PN_Data_Tans(std::span<const std::uint8_t> frame)
{
    PnBytes out;
    // Worst case: every inner byte is escaped and takes two.
    out.reserve(frame.size() * 2);
    out.push_back(kPnStart);
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
        const std::uint8_t b = frame[i];
        if (b == kPnStart || b == kPnEnd || b == kPnEscape) {
            out.push_back(kPnEscape);
            out.push_back(b == kPnStart ? 0x05 : b == kPnEnd ? 0x0E : 0x0A);
        } else {
            out.push_back(b);
        }
    }
    out.push_back(kPnEnd);
    return out;
}

std::optional<PnBytes> pnUnstuff(std::span<const std::uint8_t> s)
{
    if (s.size() < 2 || s.front() != kPnStart || s.back() != kPnEnd)
        return std::nullopt;
    PnBytes f;
    f.reserve(s.size());
    f.push_back(kPnStart);
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const std::uint8_t b = s[i];
        if (b == kPnStart || b == kPnEnd)
            return std::nullopt;
        if (b != kPnEscape) {
            f.push_back(b);
            continue;
        }
        // The byte after an escape must come before the end byte, which cannot serve as its code.
        if (i + 2 >= s.size())
            return std::nullopt;
        const std::uint8_t code = s[++i];
        if (code == 0x05)
            f.push_back(kPnStart);
        else if (code == 0x0E)
            f.push_back(kPnEnd);
        else if (code == 0x0A)
            f.push_back(kPnEscape);
        else
            return std::nullopt;
    }
    f.push_back(kPnEnd);
    return f;
}

std::optional<PnFrameFields> pnParseFrame(std::span<const std::uint8_t> f)
{
    // The length test comes first, so the fixed offsets after it are within the frame.
    if (f.size() < static_cast<std::size_t>(kPnFrameOverhead) || f[0] != kPnStart || f[1] != 0x58 || f[2] != 0x01 ||
        f[5] != 0x7B || f[6] != 0x01 || f.back() != kPnEnd)
        return std::nullopt;
    const std::size_t p = static_cast<std::size_t>(get16(f, 7));
    // Must hold before the sum is read, as the sum's position comes from the size field.
    if (f.size() != p + kPnFrameOverhead)
        return std::nullopt;
    if (get16(f, kPnHeaderSize + p) != pnSum(f.subspan(0, kPnHeaderSize + p)))
        return std::nullopt;
    PnFrameFields out;
    // Byte 4 holds the address + 1 modulo 256.
    out.cardAddress = f[3] * 256 + (f[4] + 255) % 256;
    out.packetSize = static_cast<std::int32_t>(p);
    out.index = f[9] * 65536 + get16(f, 10);
    out.count = f[12] * 65536 + get16(f, 13);
    out.payload.assign(f.begin() + kPnHeaderSize, f.begin() + kPnHeaderSize + static_cast<std::ptrdiff_t>(p));
    return out;
}

std::vector<PnBytes> pnBlockFrames(std::int32_t cardAddress, std::span<const std::uint8_t> block,
                                   std::int32_t packetSize)
{
    const std::size_t p = static_cast<std::size_t>(std::max(1, packetSize));
    // Rounded up: 2,500 bytes in packets of 1,024 give 3, the last with 452 bytes of data and 572
    // of filler. An empty block gives no frames.
    const std::size_t count = (block.size() + p - 1) / p;
    std::vector<PnBytes> frames;
    frames.reserve(count);
    PnBytes payload(p, 0x14);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t n = std::min(p, block.size() - i * p);
        std::copy_n(block.begin() + static_cast<std::ptrdiff_t>(i * p), n, payload.begin());
        // The buffer is reused, so a short last packet would otherwise end with bytes of the
        // packet before it.
        std::fill(payload.begin() + static_cast<std::ptrdiff_t>(n), payload.end(), 0x14);
        frames.push_back(pnFrame(cardAddress, payload, static_cast<std::int32_t>(i), static_cast<std::int32_t>(count)));
    }
    return frames;
}

// A frame may arrive over several calls; its beginning waits in pending_. Only the edges are
// looked at here, so escapes and sum are still unchecked in what is returned.
std::vector<PnBytes> PnSerialFramer::feed(std::span<const std::uint8_t> bytes)
{
    std::vector<PnBytes> done;
    for (const std::uint8_t b : bytes) {
        if (b == kPnStart) {
            pending_.assign(1, b);   // a start byte always begins a frame
            continue;
        }
        if (pending_.empty())
            continue;
        pending_.push_back(b);
        // Longer than any stuffed frame can be: garbage, dropped.
        if (pending_.size() > 2 * 65535 + 2 * kPnFrameOverhead) {
            pending_.clear();
            continue;
        }
        if (b == kPnEnd) {
            done.push_back(std::move(pending_));
            // The move leaves the contents unspecified; empty means that bytes are skipped until
            // the next start byte.
            pending_.clear();
        }
    }
    return done;
}

} // namespace qm::link
