#pragma once
// The two datagrams of the extended Ethernet configuration: the screen
// configuration with the card's link to a remote server, and the restart of
// one card. Both name the card by the last four bytes of its id.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/lan_config.h"
#include "model/records.h"

namespace qm::link {

constexpr std::size_t kScreenRestartDatagramSize = 13;
using ScreenRestartDatagram = std::array<std::uint8_t, kScreenRestartDatagramSize>;

// The last four of the six hex pairs of a card id text ("001122334455" or
// "00-11-22-33-44-55"); none when the text holds no six pairs.
std::optional<std::array<std::uint8_t, 4>> extendedCardIdBytes(std::string_view idText);

// The link settings of the extended form, as the numbers in its boxes; each
// is stored as its low byte (the port as two bytes).
struct RemoteLink {
    int mode = 1;                      // 0 local, 1 local groups, 2 remote sending, 3 remote receiving
    int heartbeatSeconds = 30;
    int serverPort = 1200;
    std::array<int, 4> serverIp{255, 255, 255, 255};
    std::array<int, 6> serverMac{54, 55, 58, 11, 12, 18};
    int restartMinutes = 255;
};

// The screen configuration datagram with the id bytes of `id` and the link
// settings in place of the fixed ones; the checksum covers them.
ScreenConfigDatagram buildExtendedConfigDatagram(const Tit& card, const ScreenConfig& config,
                                                 const std::array<std::uint8_t, 4>& id, const RemoteLink& link);

// The restart of one card: 0xAB, its address, 0x0A, 0x80, "VELMO", its id bytes.
ScreenRestartDatagram buildScreenRestartDatagram(std::int32_t address, const std::array<std::uint8_t, 4>& id);

// The boxes of the extended form that the configuration reads, in this order.
enum ExtendedBox : int {
    kBoxId = 0,
    kBoxIp1, kBoxIp2, kBoxIp3, kBoxIp4,
    kBoxHeartbeat,
    kBoxServerPort,
    kBoxServerIp1, kBoxServerIp2, kBoxServerIp3, kBoxServerIp4,
    kBoxMac1, kBoxMac2, kBoxMac3, kBoxMac4, kBoxMac5, kBoxMac6,
    kBoxRestart,
    kExtendedBoxCount
};
using ExtendedBoxTexts = std::array<std::string, kExtendedBoxCount>;

struct ExtendedConfigValues {
    std::array<std::uint8_t, 4> id{};   // the last four bytes of the card id
    std::array<std::uint8_t, 4> ip{};   // the card's new address
    RemoteLink link;
};
struct ExtendedConfigParse {
    std::optional<ExtendedConfigValues> values;
    int badBox = -1;   // the first box (ExtendedBox) that holds no fitting value
};
// Reads the boxes: the id must hold six hex pairs, every other box a decimal
// number that fits its byte (the server port 0..65535). A value that does
// not fit is refused rather than cut to its low byte, so the card never gets
// an address or a server it was not meant to have. `mode` is the connection
// mode's item index (none picked: local group mode).
ExtendedConfigParse parseExtendedConfigBoxes(const ExtendedBoxTexts& texts, int mode);

} // namespace qm::link
