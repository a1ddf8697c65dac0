#pragma once
// A fingerprint of bytes taken in pieces: a file written through one and read
// back through another shows whether it still holds, byte for byte, what was
// written into it. It guards against a file changed by accident (another
// program, a second export) while it is sent, not against a forger, so a
// well-mixed 64-bit hash does: it runs at memory speed, where a
// cryptographic hash would cost an export of tens of megabytes more than
// writing the file does. The result does not depend on how the bytes were
// cut into pieces.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace qm {

class ContentDigest {
public:
    void add(std::span<const std::uint8_t> bytes)
    {
        if (bytes.empty()) // an empty piece may have no address at all
            return;
        const std::uint8_t* p = bytes.data();
        std::size_t n = bytes.size();
        total_ += n;
        if (pending_ > 0) {
            const std::size_t take = std::min(n, kStripe - pending_);
            std::memcpy(buffer_.data() + pending_, p, take);
            pending_ += take;
            p += take;
            n -= take;
            if (pending_ < kStripe)
                return;
            stripe(buffer_.data());
            pending_ = 0;
        }
        for (; n >= kStripe; p += kStripe, n -= kStripe)
            stripe(p);
        std::memcpy(buffer_.data(), p, n);
        pending_ = n;
    }

    // The fingerprint of everything added so far.
    std::uint64_t result() const
    {
        std::uint64_t h = total_ >= kStripe
                              ? rotl(lanes_[0], 1) + rotl(lanes_[1], 7) + rotl(lanes_[2], 12) + rotl(lanes_[3], 18)
                              : kSeedMix;
        if (total_ >= kStripe)
            for (const std::uint64_t lane : lanes_)
                h = (h ^ round(0, lane)) * kPrime1 + kPrime4;
        h += total_;
        const std::uint8_t* p = buffer_.data();
        std::size_t n = pending_;
        for (; n >= 8; p += 8, n -= 8)
            h = rotl(h ^ round(0, word64(p)), 27) * kPrime1 + kPrime4;
        if (n >= 4) {
            std::uint32_t w;
            std::memcpy(&w, p, 4);
            h = rotl(h ^ (std::uint64_t(w) * kPrime1), 23) * kPrime2 + kPrime3;
            p += 4;
            n -= 4;
        }
        for (; n > 0; ++p, --n)
            h = rotl(h ^ (std::uint64_t(*p) * kPrime5), 11) * kPrime1;
        h ^= h >> 33;
        h *= kPrime2;
        h ^= h >> 29;
        h *= kPrime3;
        h ^= h >> 32;
        return h;
    }

    static std::uint64_t of(std::span<const std::uint8_t> bytes)
    {
        ContentDigest d;
        d.add(bytes);
        return d.result();
    }

private:
    static constexpr std::size_t kStripe = 32;
    static constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
    static constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
    static constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;
    static constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ull;
    static constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ull;
    static constexpr std::uint64_t kSeedMix = kPrime5;

    static std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
    static std::uint64_t round(std::uint64_t lane, std::uint64_t word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }
    static std::uint64_t word64(const std::uint8_t* p)
    {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
    void stripe(const std::uint8_t* p)
    {
        for (int i = 0; i < 4; ++i)
            lanes_[i] = round(lanes_[i], word64(p + 8 * i));
    }

    std::array<std::uint64_t, 4> lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::array<std::uint8_t, kStripe> buffer_{};
    std::size_t pending_ = 0;
    std::uint64_t total_ = 0;
};

} // namespace qm
