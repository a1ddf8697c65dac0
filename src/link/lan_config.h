#pragma once
// The LAN search request and the datagram that gives a found card a new
// screen name, IP address and group.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/records.h"

namespace qm::link {

constexpr std::size_t kSearchRequestSize = 18;
constexpr std::size_t kScreenConfigDatagramSize = 278;

using SearchRequest = std::array<std::uint8_t, kSearchRequestSize>;
using ScreenConfigDatagram = std::array<std::uint8_t, kScreenConfigDatagramSize>;

SearchRequest buildSearchRequest(std::int32_t uiLanguage, std::int32_t multiScreenMode);

// What the configuration carries besides the card's own record fields.
struct ScreenConfig {
    std::array<std::uint8_t, 4> ip{};
    std::string screenName;   // GBK; cut to 46 bytes on a character boundary
    std::string groupName;    // GBK; cut to 20 bytes on a character boundary
    std::int32_t groupNo = 0; // ChosenGroupNo
};

// The card supplies Address, CardId, TcpPort, HttpPort and LoginNo.
ScreenConfigDatagram buildScreenConfigDatagram(const Tit& card, const ScreenConfig& config);

// The number in a box of the LAN forms: decimal digits with blanks around
// them and an optional "+", at most `max`; none for anything else (a sign,
// a letter, an empty box or a larger value are never cut to fit).
std::optional<int> parseDecimalBox(std::string_view text, int max);

// The four octet texts of an IP address. Every text must be a decimal number
// 0..255 (blanks around it allowed); otherwise the index of the first bad
// text is reported and no octet is given.
struct IpOctetsResult {
    std::optional<std::array<std::uint8_t, 4>> ip;
    int badIndex = -1;   // 0..3 when ip is empty
};
IpOctetsResult parseIpOctets(const std::array<std::string, 4>& texts);

} // namespace qm::link
