/*
 * Turns the texts of the extended settings dialog into checked values, and such values into
 * datagrams for one card, picked out by four id bytes. Parsing stops at the first bad box and
 * names it, so values are present only when every box was accepted. The configuration datagram
 * extends the ordinary one and renews its closing sum; the restart datagram is built from zeros.
 */
#include "link/wan1_datagrams.h"

#include <string>

namespace qm::link {
namespace {

std::uint8_t low(int v) { return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) & 0xFFu); }

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Zero is a valid digit, so -1 marks a character that is not hexadecimal.
    return -1;
}

} // namespace

std::optional<std::array<std::uint8_t, 4>> extendedCardIdBytes(std::string_view idText)
{
    // Hex digits only: the id may come with or without separators.
    std::string digits;
    // Separators may stand anywhere, as only the digits are counted; any other character rejects
    // the whole id.
    for (char c : idText) {
        if (hexValue(c) >= 0)
            digits += c;
        else if (c != '-' && c != ' ' && c != ':')
            return std::nullopt;
    }
    if (digits.size() != 12)
        return std::nullopt;
    // The first four of the twelve digits are checked but not used: "0102-A1B2C3D4" gives A1 B2 C3
    // D4.
    std::array<std::uint8_t, 4> id{};
    for (std::size_t i = 0; i < 4; ++i)
        id[i] = static_cast<std::uint8_t>(hexValue(digits[4 + 2 * i]) * 16 + hexValue(digits[5 + 2 * i]));
    return id;
}

ScreenConfigDatagram buildExtendedConfigDatagram(const Tit& card, const ScreenConfig& config,
                                                 const std::array<std::uint8_t, 4>& id, const RemoteLink& link)
{
    // The ordinary datagram comes first because the fields below are written over its bytes.
    ScreenConfigDatagram d = buildScreenConfigDatagram(card, config);
    for (std::size_t i = 0; i < 4; ++i) {
        d[9 + i] = id[i];
        d[92 + i] = low(link.serverIp[i]);
    }
    d[89] = low(link.mode);
    d[90] = low(link.heartbeatSeconds);
    // The port is split over two separate bytes, high part here and low part at 105: 8080 gives 31
    // and 144.
    d[91] = low(link.serverPort / 256);
    for (std::size_t i = 0; i < 6; ++i)
        d[96 + i] = low(link.serverMac[i]);
    d[102] = low(link.restartMinutes);
    d[105] = low(link.serverPort % 256);
    // The last byte holds the low 8 bits of the sum of all bytes before it, so it has to be
    // computed after the last field is written.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < d.size(); ++i)
        sum += d[i];
    d[d.size() - 1] = static_cast<std::uint8_t>(sum & 0xFFu);
    return d;
}

ScreenRestartDatagram buildScreenRestartDatagram(std::int32_t address, const std::array<std::uint8_t, 4>& id)
{
    ScreenRestartDatagram d{};
    d[0] = 0xAB;
    d[1] = low(address);
    d[2] = 0x0A;
    d[3] = 0x80;
    const char velmo[] = "VELMO";
    // Five letters are copied, without the terminating zero; the id follows directly at byte 9.
    for (std::size_t i = 0; i < 5; ++i)
        d[4 + i] = static_cast<std::uint8_t>(velmo[i]);
    for (std::size_t i = 0; i < 4; ++i)
        d[9 + i] = id[i];
    return d;
}

ExtendedConfigParse parseExtendedConfigBoxes(const ExtendedBoxTexts& texts, int mode)
{
    ExtendedConfigParse r;
    ExtendedConfigValues v;
    const auto id = extendedCardIdBytes(texts[kBoxId]);
    if (!id) {
        r.badBox = kBoxId;
        return r;
    }
    v.id = *id;
    std::array<int, kExtendedBoxCount> n{};
    // The id box is handled above because it is hexadecimal. The remaining boxes are decimal, up
    // to 255 each except the port with 65535, and are checked in index order, so the lowest bad
    // box is the one reported.
    for (int box = kBoxIp1; box < kExtendedBoxCount; ++box) {
        const auto value = parseDecimalBox(texts[static_cast<std::size_t>(box)], box == kBoxServerPort ? 65535 : 255);
        if (!value) {
            r.badBox = box;
            return r;
        }
        n[static_cast<std::size_t>(box)] = *value;
    }
    auto at = [&n](int box) { return n[static_cast<std::size_t>(box)]; };
    // Adding an offset to the first box of a group relies on the boxes of an address being
    // numbered consecutively.
    for (int i = 0; i < 4; ++i) {
        v.ip[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(at(kBoxIp1 + i));
        v.link.serverIp[static_cast<std::size_t>(i)] = at(kBoxServerIp1 + i);
    }
    for (int i = 0; i < 6; ++i)
        v.link.serverMac[static_cast<std::size_t>(i)] = at(kBoxMac1 + i);
    // A negative mode, meaning none was given, falls back to 1; other values pass unchecked.
    v.link.mode = mode >= 0 ? mode : 1;
    v.link.heartbeatSeconds = at(kBoxHeartbeat);
    v.link.serverPort = at(kBoxServerPort);
    v.link.restartMinutes = at(kBoxRestart);
    r.values = v;
    return r;
}

} // namespace qm::link
