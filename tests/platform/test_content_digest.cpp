// The data file's fingerprint: the same bytes give the same fingerprint
// however they are cut into pieces, and any one changed byte, a swap or a
// different length gives another.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "platform/content_digest.h"

namespace {

std::vector<std::uint8_t> randomBytes(std::size_t n)
{
    std::mt19937 rng(7);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(rng());
    return bytes;
}

std::uint64_t inPieces(const std::vector<std::uint8_t>& bytes, std::size_t piece)
{
    qm::ContentDigest digest;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        digest.add(std::span(bytes).subspan(at, std::min(piece, bytes.size() - at)));
    return digest.result();
}

TEST(ContentDigest, SameBytesInAnyPiecesGiveOneFingerprint)
{
    for (const std::size_t size : {0u, 1u, 7u, 31u, 32u, 33u, 100u, 4099u}) {
        const auto bytes = randomBytes(size);
        const std::uint64_t whole = qm::ContentDigest::of(bytes);
        for (const std::size_t piece : {1u, 3u, 8u, 31u, 32u, 1000u})
            EXPECT_EQ(inPieces(bytes, piece), whole) << size << " bytes in pieces of " << piece;
    }
}

TEST(ContentDigest, AnyChangeGivesAnotherFingerprint)
{
    const auto bytes = randomBytes(1000);
    std::set<std::uint64_t> seen{qm::ContentDigest::of(bytes)};
    // Every position of a 1,000-byte file (stripes and the tail alike), one bit flipped.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto changed = bytes;
        changed[i] ^= 0x01;
        EXPECT_TRUE(seen.insert(qm::ContentDigest::of(changed)).second) << "flip at " << i;
    }
    auto swapped = bytes;
    std::swap(swapped[0], swapped[8]);
    EXPECT_TRUE(seen.insert(qm::ContentDigest::of(swapped)).second);
    // A file of zeros one byte longer or shorter.
    const std::vector<std::uint8_t> zeros(64, 0);
    EXPECT_NE(qm::ContentDigest::of(zeros), qm::ContentDigest::of(std::span(zeros).first(63)));
    EXPECT_NE(qm::ContentDigest::of(zeros), qm::ContentDigest::of(std::vector<std::uint8_t>(65, 0)));
}

} // namespace
