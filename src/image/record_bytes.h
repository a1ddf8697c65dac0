#pragma once
// Fields of the older families' records: bytes and big-endian words, cut to
// their width (a field's range is checked by its writer where it matters).

#include <cstdint>

namespace qm::image {

inline void putU8(std::uint8_t* rec, int at, std::int64_t v)
{
    rec[at] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) & 0xFF);
}

inline void putBe16(std::uint8_t* rec, int at, std::int64_t v)
{
    const auto u = static_cast<std::uint64_t>(v);
    rec[at] = static_cast<std::uint8_t>((u >> 8) & 0xFF);
    rec[at + 1] = static_cast<std::uint8_t>(u & 0xFF);
}

}  // namespace qm::image
