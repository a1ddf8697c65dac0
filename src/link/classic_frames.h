#pragma once
// Frames of the older controller families: the 265-byte ClassicFrame (card
// address + 1, 0xFC, sub-command, 8-bit sum, payload) and the same frame behind
// a 13-byte header for UDP (ClassicLanDatagram). Pure functions: every frame is
// built whole, so a byte no field sets is 0 in every frame.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace qm::link {

constexpr std::size_t kClassicFrameSize = 265;
constexpr std::size_t kLanHeaderSize = 13;
constexpr std::size_t kClassicLanDatagramSize = kLanHeaderSize + kClassicFrameSize;   // 278

using ClassicFrame = std::array<std::uint8_t, kClassicFrameSize>;
using ClassicLanDatagram = std::array<std::uint8_t, kClassicLanDatagramSize>;
using CardIdBytes = std::array<std::uint8_t, 4>;

// Sub-commands (byte 2).
enum SubCommand : std::uint8_t {
    kSubHardwareParams = 1,
    kSubPowerOn = 3,
    kSubPowerOff = 4,
    kSubSetClock = 5,
    kSubBrightness = 6,
    kSubReadBack = 7,
    kSubProgramTable = 8,
    kSubDataPage = 10,
    kSubModuleTestStart = 11,
    kSubTimedPower = 12,
    kSubModuleTestEnd = 51,
    kSubProbe = 52,          // '4'
    kSubDownloadStart = 79,  // 'O'
};

// Low 8 bits of the sum of every byte but byte 3.
std::uint8_t classicChecksum(std::span<const std::uint8_t> frame);
// Stores the checksum in byte 3.
void sealClassicFrame(ClassicFrame& frame);

// Byte 4: 3 for "GPRS", 2 for the LAN word, else 1.
std::uint8_t linkByte(const std::string& commMode, const std::string& lanWord);
// Byte 5 of the parameter frame, from the colour word (0 for one and four colours).
std::uint8_t colorCode(const std::string& colorTypeText);

// Parameter frame (sub-commands 1, 6, 12, 79) of the given screen.
// Bytes 8..27 shared by the parameter frames (the download's and the USB
// export's): width, polarities, module type, the fixed scan bytes,
// brightness and the day, night and power times.
void putPanelAndSchedule(ClassicFrame& f, const TxianshipingProp& screen);
// The tail both parameter frames share: byte 48 the interface language,
// bytes 141..152 the screen's IP address, gateway and subnet mask.
void putLanguageAndNetwork(ClassicFrame& f, const TxianshipingProp& screen, std::int32_t uiLanguage);
ClassicFrame buildParameterFrame(const TxianshipingProp& screen, std::uint8_t sub, std::int32_t uiLanguage);

// Date and time read from the clock once, so that no part comes from a later second.
struct ClockStamp {
    int year = 2000;   // full year
    int month = 1;     // 1..12
    int day = 1;       // 1..31
    int weekday = 0;   // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0;
};
ClockStamp localClockNow();

// Clock frame (sub-command 5).
ClassicFrame buildClockFrame(const TxianshipingProp& screen, const ClockStamp& now);
// Control frame (sub-commands 3, 4, 7, 11, 51).
ClassicFrame buildControlFrame(const TxianshipingProp& screen, std::uint8_t sub);
// PortProbeFrame (sub-command 52) of the serial port finder.
ClassicFrame buildPortProbeFrame(const TxianshipingProp& screen);

// '0'..'9' -> 0..9, 'A'..'F' and 'a'..'f' -> 10..15, anything else 0.
std::uint8_t HexDigitValue(char c);
// Four id bytes from a text of four hex pairs joined by hyphens (characters
// 1-2, 4-5, 7-8, 10-11); a missing character counts as 0.
CardIdBytes parseCardIdText(std::string_view text);
// The last four pairs of a found card's 17-character id (characters 7..18).
std::string cardIdTail(const std::string& cardId);

// Kind letters of bytes 2..3: data pages "CB", download start "ML", else "/.".
std::array<char, 2> lanKindLetters(std::uint8_t sub);

ClassicLanDatagram wrapLanDatagram(const ClassicFrame& frame, std::int32_t udpGroupId, const CardIdBytes& id);

// One record of a pack file: the datagram length as a little-endian int32, then the datagram.
std::vector<std::uint8_t> packRecord(const ClassicLanDatagram& datagram);

// Where a LAN frame goes and which card id it carries.
struct LanAddressing {
    std::int32_t udpGroupId = 0;        // UdpGroupId
    std::int32_t targetCardIndex = 0;   // TargetCardIndex
    std::int32_t groupSendMode = 1;     // GroupSendMode
};
struct LanTarget {
    std::string cardIdText;   // empty: no usable card
    std::string address;      // dotted IPv4
    bool oneCard = false;     // addressed to one found card
};
LanTarget chooseLanTarget(std::int32_t multiScreenMode, std::int32_t receiveMode, const LanAddressing& addressing,
                          std::span<const Tit> foundCards, std::int32_t foundCardCount,
                          const std::string& broadcastAddr);

std::string dottedIp(const std::array<std::uint8_t, 4>& ip);

} // namespace qm::link
