/*
 * Builds the datagrams that search for cards and that configure a card's screen, and parses number
 * boxes and the four parts of an IP address. The builders fill fixed-size arrays by offset through
 * small helpers that do no bounds checks, so an offset and the width written there must be changed
 * together.
 */
#include "link/lan_config.h"

#include "link/classic_frames.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

void putVelmo(std::uint8_t* p)
{
    const char velmo[] = "VELMO";
    for (int i = 0; i < 5; ++i)
        p[i] = static_cast<std::uint8_t>(velmo[i]);
}

// High byte first: 5005 is 0x138D and is written as 0x13, 0x8D. Bits above the low 16 are dropped.
void put16(std::uint8_t* p, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>((u >> 8) & 0xFFu);
    p[1] = static_cast<std::uint8_t>(u & 0xFFu);
}

// Copies the text cut to n bytes without splitting a character, padded with blanks.
void putPadded(std::uint8_t* p, const std::string& text, std::size_t n)
{
    const std::string_view cut = qm::gbk::cutBytes(text, n);
    for (std::size_t i = 0; i < n; ++i)
        p[i] = i < cut.size() ? static_cast<std::uint8_t>(cut[i]) : std::uint8_t{0x20};
}

} // namespace

SearchRequest buildSearchRequest(std::int32_t uiLanguage, std::int32_t multiScreenMode)
{
    SearchRequest r{};
    r[0] = 0xAB;
    r[1] = 0xFF;
    r[2] = uiLanguage == 3 ? 0x10 : 0x0F;
    r[3] = multiScreenMode > 0 ? 1 : 0;
    putVelmo(&r[4]);
    for (std::size_t i = 9; i < r.size(); ++i)
        r[i] = 0x20;
    return r;
}

ScreenConfigDatagram buildScreenConfigDatagram(const Tit& card, const ScreenConfig& c)
{
    ScreenConfigDatagram d{};
    d[0] = 0xAB;
    d[1] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(card.Address) & 0xFFu);
    d[2] = 0x48;
    d[3] = 1;
    putVelmo(&d[4]);
    const CardIdBytes id = parseCardIdText(cardIdTail(card.CardId));
    for (std::size_t i = 0; i < 4; ++i) {
        d[9 + i] = id[i];
        d[13 + i] = c.ip[i];
    }
    put16(&d[17], card.TcpPort);
    put16(&d[19], card.HttpPort);
    put16(&d[21], card.LoginNo);
    // The 46 bytes from 23 end at 68 and the 20 of the group name end at 88, just before the group
    // mode byte.
    putPadded(&d[23], c.screenName, 46);
    putPadded(&d[69], c.groupName, 20);
    d[89] = 1;      // local group mode
    d[90] = 30;     // heartbeat seconds
    d[91] = 0x78;   // server port, high byte
    d[92] = 192;
    d[93] = 168;
    d[94] = 1;
    d[95] = 12;
    for (std::size_t i = 0; i < 6; ++i)
        d[96 + i] = static_cast<std::uint8_t>(0x33 + i);
    d[102] = 200;   // minutes without the server before the card restarts
    put16(&d[103], c.groupNo);
    d[105] = 0x79;  // server port, low byte
    for (std::size_t i = 106; i < 277; ++i)
        d[i] = 0x20;
    // The checksum is the low byte of the sum of bytes 0 to 276, so it must be computed after
    // every other field is set. A sum of 0x1234 is stored as 0x34.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 277; ++i)
        sum += d[i];
    d[277] = static_cast<std::uint8_t>(sum & 0xFFu);
    return d;
}

std::optional<int> parseDecimalBox(std::string_view s, int max)
{
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t'))
        --e;
    // One plus sign may stand directly before the digits. A minus sign fails the digit test, and a
    // lone plus counts as empty.
    if (b < e && s[b] == '+')
        ++b;
    if (b == e)
        return std::nullopt;
    int value = 0;
    for (std::size_t i = b; i < e; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return std::nullopt;
        value = value * 10 + (s[i] - '0');
        if (value > max)   // also keeps the sum from overflowing
            return std::nullopt;
    }
    return value;
}

IpOctetsResult parseIpOctets(const std::array<std::string, 4>& texts)
{
    IpOctetsResult r;
    std::array<std::uint8_t, 4> ip{};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::optional<int> value = parseDecimalBox(texts[k], 255);
        // Stops at the first bad box and reports its position, 0 to 3; r.ip is assigned only after
        // all four parse.
        if (!value) {
            r.badIndex = static_cast<int>(k);
            return r;
        }
        ip[k] = static_cast<std::uint8_t>(*value);
    }
    r.ip = ip;
    return r;
}

} // namespace qm::link
