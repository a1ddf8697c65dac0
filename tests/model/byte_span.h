#pragma once
// A string's bytes as the span the file readers take.

#include <cstdint>
#include <span>
#include <string>

namespace qm::test {

inline std::span<const std::uint8_t> bytesOf(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace qm::test
