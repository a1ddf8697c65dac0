/*
 * Turns a screen's settings, a clock reading or a bare command into a fixed-size byte frame for an
 * older card, and prepares that frame for UDP or a pack file. The builders share one path:
 * frameHead zero-fills the frame and sets its head, the payload bytes follow, and sealClassicFrame
 * runs last because the sum covers them. For the LAN, chooseLanTarget picks an address and a card
 * id text, parseCardIdText turns the text into bytes, and wrapLanDatagram puts them in front of
 * the sealed frame. Nothing is kept between calls; the words that modes and colours are compared
 * with come from linkTexts().
 */
#include "link/classic_frames.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "link/link_texts.h"

namespace qm::link {
namespace {

// Goes through unsigned so that a negative or too large value wraps in a defined way: -1 becomes
// 255 and 300 becomes 44.
std::uint8_t low8(std::int32_t v)
{
    return static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) & 0xFFu);
}

ClassicFrame frameHead(const TxianshipingProp& screen, std::uint8_t sub)
{
    ClassicFrame f{};
    // Addresses count from 0 in the record and from 1 on the wire, so card 0 is sent as 1; the
    // reply checks subtract the 1 again.
    f[0] = low8(screen.CardAddress + 1);
    f[1] = 0xFC;
    f[2] = sub;
    f[4] = linkByte(screen.CommMode, linkTexts().lan);
    return f;
}

} // namespace

std::uint8_t classicChecksum(std::span<const std::uint8_t> frame)
{
    // Only the low 8 bits count, so eight bytes are added at a time, each in
    // its own byte lane of a 64-bit word without carries between lanes; the
    // lanes are folded at the end. Byte 3 is added like the rest and taken
    // out again. The USB export sums millions of frame bytes this way.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    std::uint64_t lanes = 0;
    std::size_t i = 0;
    for (; i + 8 <= frame.size(); i += 8) {
        // memcpy reads the eight bytes at any alignment. Host byte order does not matter, since
        // the lanes are added together in the end.
        std::uint64_t w;
        std::memcpy(&w, frame.data() + i, 8);
        // Adding only the low 7 bits keeps a carry inside its lane, and the XOR puts in the top
        // bit: for 0xFF + 0x01 the addition gives 0x80, the XOR term is 0x80, and the lane ends at
        // 0x00.
        lanes = ((lanes & kLow7) + (w & kLow7)) ^ ((lanes ^ w) & ~kLow7);
    }
    std::uint8_t sum = 0;
    for (int lane = 0; lane < 8; ++lane)
        sum = static_cast<std::uint8_t>(sum + (lanes >> (8 * lane)));
    // A 265-byte frame is 33 words plus one byte, which is added here.
    for (; i < frame.size(); ++i)
        sum = static_cast<std::uint8_t>(sum + frame[i]);
    // Leaving byte 3 out lets the same function check a received reply with its sum still in
    // place, and lets a frame be sealed again.
    if (frame.size() > 3)
        sum = static_cast<std::uint8_t>(sum - frame[3]);
    return sum;
}

void sealClassicFrame(ClassicFrame& frame)
{
    frame[3] = classicChecksum(frame);
}

std::uint8_t linkByte(const std::string& commMode, const std::string& lanWord)
{
    if (commMode == "GPRS")
        return 3;
    if (commMode == lanWord)
        return 2;
    return 1;
}

// The text has to equal one of the linkTexts() words exactly; otherwise it is sent as 0, which
// parseReadBack accepts as a colour code too.
std::uint8_t colorCode(const std::string& colorTypeText)
{
    const LinkTexts& t = linkTexts();
    if (colorTypeText == t.twoColor)
        return 1;
    if (colorTypeText == t.threeColor)
        return 2;
    if (colorTypeText == t.monoGray)
        return 3;
    if (colorTypeText == t.twoColorGray)
        return 4;
    if (colorTypeText == t.pseudoColor)
        return 5;
    if (colorTypeText == t.fullColor)
        return 6;
    return 0;
}

void putPanelAndSchedule(ClassicFrame& f, const TxianshipingProp& s)
{
    // Low byte of the width in 8-dot units; buildParameterFrame puts the high byte in byte 7. 2560
    // dots are 320 units, so byte 7 is 1 and byte 8 is 64.
    f[8] = low8(s.WidthDots / 8);
    f[9] = low8(s.DataPolarity);
    f[10] = low8(s.OePolarity);
    f[11] = low8(static_cast<std::int32_t>(std::int64_t{s.ModuleType} + 1));
    // Widened to 64 bits so that adding 1 cannot overflow; type 0 is sent as 1.
    f[12] = 0x31;
    f[13] = 18;
    f[14] = 1;
    f[15] = 2;
    f[16] = 1;
    f[17] = 1;
    f[18] = low8(s.DayBrightness);
    f[19] = low8(s.NightBrightness);
    f[20] = low8(s.DayStartHour);
    f[21] = low8(s.DayStartMinute);
    f[22] = low8(s.NightStartHour);
    f[23] = low8(s.NightStartMinute);
    f[24] = low8(s.PowerOnHour);
    f[25] = low8(s.PowerOnMinute);
    f[26] = low8(s.PowerOffHour);
    f[27] = low8(s.PowerOffMinute);
}

void putLanguageAndNetwork(ClassicFrame& f, const TxianshipingProp& s, std::int32_t uiLanguage)
{
    f[48] = low8(uiLanguage);
    // The record's arrays are read from index 1 to 4, which puts the address in bytes 141..144,
    // the gateway in 145..148 and the mask in 149..152.
    for (int i = 1; i <= 4; ++i) {
        f[static_cast<std::size_t>(140 + i)] = low8(s.IpAddr[i]);
        f[static_cast<std::size_t>(144 + i)] = low8(s.Gateway[i]);
        f[static_cast<std::size_t>(148 + i)] = low8(s.SubnetMask[i]);
    }
}

ClassicFrame buildParameterFrame(const TxianshipingProp& s, std::uint8_t sub, std::int32_t uiLanguage)
{
    ClassicFrame f = frameHead(s, sub);
    f[5] = colorCode(s.ColorTypeText);
    f[6] = low8(s.HeightDots / 8);
    f[7] = low8(s.WidthDots / 2048);
    putPanelAndSchedule(f, s);
    putLanguageAndNetwork(f, s, uiLanguage);
    sealClassicFrame(f);
    return f;
}

ClockStamp localClockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    ClockStamp c;
    // The C library counts years from 1900 and months from 0, hence the two corrections; its
    // weekdays already start at 0 for Sunday.
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.weekday = tm.tm_wday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    return c;
}

ClassicFrame buildClockFrame(const TxianshipingProp& screen, const ClockStamp& now)
{
    ClassicFrame f = frameHead(screen, kSubSetClock);
    f[5] = 1;
    // Two-digit year, 2031 as 31. The parts go out as plain binary, so minute 59 is 0x3B.
    f[6] = low8(now.year % 100);
    f[7] = low8(now.month);
    f[8] = low8(now.day);
    f[9] = low8(now.weekday);
    f[10] = low8(now.hour);
    f[11] = low8(now.minute);
    f[12] = low8(now.second);
    sealClassicFrame(f);
    return f;
}

ClassicFrame buildControlFrame(const TxianshipingProp& screen, std::uint8_t sub)
{
    ClassicFrame f = frameHead(screen, sub);
    f[5] = 1;
    sealClassicFrame(f);
    return f;
}

ClassicFrame buildPortProbeFrame(const TxianshipingProp& screen)
{
    ClassicFrame f = frameHead(screen, kSubProbe);
    // Replaces the link byte set by frameHead, comparing with lanLiteral instead of lan; this has
    // to happen before the seal.
    f[4] = linkByte(screen.CommMode, linkTexts().lanLiteral);
    f[5] = 1;
    for (std::size_t i = 6; i < f.size(); ++i)
        f[i] = 0xFE;
    sealClassicFrame(f);
    return f;
}

std::uint8_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return 0;
}

CardIdBytes parseCardIdText(std::string_view text)
{
    // Past the end this gives a NUL, which HexDigitValue counts as 0, so a short or empty text is
    // not indexed out of range.
    auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    CardIdBytes id{};
    for (std::size_t k = 0; k < 4; ++k) {
        // Pairs start three characters apart and the separator is skipped unchecked: "58-58-58-58"
        // gives 5 * 16 + 8 = 88 four times.
        const std::size_t p = k * 3;
        id[k] = static_cast<std::uint8_t>(HexDigitValue(at(p)) * 16 + HexDigitValue(at(p + 1)));
    }
    return id;
}

std::string cardIdTail(const std::string& cardId)
{
    // The length test keeps substr from throwing on a short id. "0A-1B-2C-3D-4E-5F" gives
    // "2C-3D-4E-5F".
    return cardId.size() > 6 ? cardId.substr(6, 12) : std::string();
}

std::array<char, 2> lanKindLetters(std::uint8_t sub)
{
    if (sub == kSubDataPage)
        return {'C', 'B'};
    if (sub == kSubDownloadStart)
        return {'M', 'L'};
    return {'/', '.'};
}

// The frame must be sealed before this call: it is copied as it stands, and its sum does not cover
// the header.
ClassicLanDatagram wrapLanDatagram(const ClassicFrame& frame, std::int32_t udpGroupId, const CardIdBytes& id)
{
    ClassicLanDatagram d{};
    const auto kind = lanKindLetters(frame[2]);
    d[0] = 0xAB;
    d[1] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(udpGroupId) & 0xFFu);
    d[2] = static_cast<std::uint8_t>(kind[0]);
    d[3] = static_cast<std::uint8_t>(kind[1]);
    const char velmo[] = "VELMO";
    for (std::size_t i = 0; i < 5; ++i)
        d[4 + i] = static_cast<std::uint8_t>(velmo[i]);
    for (std::size_t i = 0; i < 4; ++i)
        d[9 + i] = id[i];
    for (std::size_t i = 0; i < frame.size(); ++i)
        d[kLanHeaderSize + i] = frame[i];
    return d;
}

std::vector<std::uint8_t> packRecord(const ClassicLanDatagram& datagram)
{
    std::vector<std::uint8_t> r;
    r.reserve(4 + datagram.size());
    const auto n = static_cast<std::uint32_t>(datagram.size());
    // Shifting the bytes out fixes their order on any host: 278 is 0x116 and is written as 16 01
    // 00 00.
    for (int i = 0; i < 4; ++i)
        r.push_back(static_cast<std::uint8_t>((n >> (8 * i)) & 0xFFu));
    r.insert(r.end(), datagram.begin(), datagram.end());
    return r;
}

std::string dottedIp(const std::array<std::uint8_t, 4>& ip)
{
    return std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) + "." +
           std::to_string(ip[3]);
}

LanTarget chooseLanTarget(std::int32_t multiScreenMode, std::int32_t receiveMode, const LanAddressing& addressing,
                          std::span<const Tit> foundCards, std::int32_t foundCardCount,
                          const std::string& broadcastAddr)
{
    LanTarget t;
    if (receiveMode >= 1) {
        // One found card, by its id and its own address. An index outside the
        // cards found by the last search names no card.
        const std::int32_t i = addressing.targetCardIndex;
        const std::int32_t count = std::min<std::int32_t>(foundCardCount, static_cast<std::int32_t>(foundCards.size()));
        // The empty id text has to be tested by the caller, because parseCardIdText would turn it
        // into four zero bytes.
        if (i < 0 || i >= count)
            return t;
        const Tit& card = foundCards[static_cast<std::size_t>(i)];
        t.cardIdText = cardIdTail(card.CardId);
        t.address = dottedIp(card.Ip);
        t.oneCard = true;
        return t;
    }
    t.address = broadcastAddr;
    // Both texts pass through parseCardIdText like a real id, giving four bytes of 0x63 or of
    // 0x58. The first needs both settings; groupSendMode 2 alone still gives the second.
    t.cardIdText = (multiScreenMode >= 1 && addressing.groupSendMode == 2) ? "63-63-63-63" : "58-58-58-58";
    return t;
}

} // namespace qm::link
