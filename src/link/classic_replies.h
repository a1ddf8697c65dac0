#pragma once
// Replies of the older controller families: the serial replies recognised by
// the number of bytes gathered, the UDP datagrams recognised by header and
// length, the parameter read-back and the LAN search reply. Pure code: every
// byte is read through a bounds check, and a read-back reaches the screen
// record only after every field has been checked.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/records.h"

namespace qm::link {

// ---------------------------------------------------------------- serial

constexpr std::size_t kSerialAckSize = 5;
constexpr std::size_t kSerialReadBackSize = 27;
constexpr std::size_t kSerialGatherLimit = 83;   // more gathered bytes are thrown away

enum class SerialVerdict {
    Incomplete,   // keep gathering
    Ack,          // 60 (address + 1) .. .. 62
    ReadBack,     // 27 bytes, address + 1, sub-command 7, checksum right
    Malformed,    // 5 or 27 bytes that are no valid reply
    Discarded,    // more than 83 bytes gathered: thrown away
};

// Gathers the bytes of one receive event after another and judges them when
// the count lands on 5 or 27.
class SerialReplyAssembler {
public:
    // The card address (0-based) an acknowledgement or read-back must carry.
    void setExpectedAddress(std::int32_t cardAddress) { expectedAddress_ = cardAddress; }
    void reset() { buffer_.clear(); }

    SerialVerdict feed(std::span<const std::uint8_t> chunk);

    std::size_t gathered() const { return buffer_.size(); }
    // The 27 bytes of the last read-back verdict.
    const std::vector<std::uint8_t>& lastReadBack() const { return lastReadBack_; }

private:
    std::int32_t expectedAddress_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::vector<std::uint8_t> lastReadBack_;
};

// ---------------------------------------------------------------- read-back

// The parameter read-back, checked field by field.
struct ReadBack {
    std::int32_t cardAddress = 0;     // 0..128
    std::int32_t commModeIndex = 0;   // 0 serial, 1 LAN, 2 GPRS
    std::int32_t colorIndex = 0;      // 0..6, the colour code of the parameter frame
    std::int32_t heightUnits = 1;     // height in 8-LED units, 1..64
    std::int32_t widthUnits = 0;      // width in 16-LED units less 1, 0..255
    std::int32_t dataPolarity = 0, oePolarity = 0;   // 0..1
    std::int32_t moduleType = 0;      // 0..9
    std::int32_t readBack11 = 0;
    std::array<std::int32_t, 3> readBack12{};
    std::int32_t dayBrightness = 1, nightBrightness = 1;   // 1..200
    std::int32_t dayStartHour = 0, dayStartMinute = 0, nightStartHour = 0, nightStartMinute = 0;
    std::int32_t powerOnHour = 0, powerOnMinute = 0, powerOffHour = 0, powerOffMinute = 0;
};

// Reads the 27-byte layout from the start of the bytes (serial reply, or the
// data block of a UDP read-back). Empty when fewer than 27 bytes are given or
// any field lies outside its range.
std::optional<ReadBack> parseReadBack(std::span<const std::uint8_t> bytes);

// Copies the checked values into the screen record. The mode and colour words
// belong to the settings dialog's lists and are not touched here.
void applyReadBack(TxianshipingProp& screen, const ReadBack& rb);

// ---------------------------------------------------------------- UDP

constexpr std::size_t kLanReceiveBufferSize = 1201;
constexpr std::size_t kSearchReplySize = 99;
constexpr std::size_t kLanReadBackOffset = 22;
constexpr std::size_t kLanReadBackSize = 82;
constexpr std::size_t kSearchRequestEchoSize = 18;
constexpr std::size_t kSearchReplyNameEnd = 62;   // id, address and name end here
// An acknowledgement or read-back datagram: 0xAB, its two kind bytes,
// "VELMO", then the last four id bytes of the card that sends it.
constexpr std::size_t kLanReplyIdOffset = 8;

enum class LanReplyKind {
    Ignored,
    SearchEcho,          // 18 bytes: the size of a search request
    Ack,                 // AB '<' ';' or AB '2' '1'
    ReadBack,            // AB '(' 27 carrying its 82 data bytes
    ShortReadBack,       // AB '(' 27 too short for its data: counted, not applied
    SearchReply,         // 99 bytes starting AC
    SearchReplyNoGroup,  // other AB datagrams long enough for id, address and name
};

// Classifies a datagram (at most the first 1201 bytes count).
LanReplyKind classifyLanReply(std::span<const std::uint8_t> datagram);

struct SearchReplyFields {
    std::string cardId;                 // "0A-1B-2C-3D-4E-5F"
    std::int32_t address = 0;           // byte 1
    std::array<std::uint8_t, 4> ip{};
    std::string cardName;               // trimmed, GBK
    bool hasGroup = false;
    std::string groupName;              // trimmed, GBK
    std::array<std::uint8_t, 2> groupNo{};
};

// Reads a search reply of either kind; empty for any other datagram.
std::optional<SearchReplyFields> parseSearchReply(std::span<const std::uint8_t> datagram);

// Fills a found-card entry; a reply without group fields leaves the entry
// without a group (no name, number 0) rather than with a previous card's.
void fillFoundCard(Tit& card, const SearchReplyFields& fields);

// Removes leading and trailing bytes 0..32.
std::string trimControls(std::string_view s);

// ---------------------------------------------------------------- found cards

// The found-screen list: the "not connected" word alone, or the broadcast
// word followed by the names of the found cards in the order they answered.
class FoundScreenList {
public:
    FoundScreenList();

    void reset();   // back to the single "not connected" entry, selected
    void addCard(const std::string& cardName);
    // The name of found card `cardIndex` (0-based) when it answers again.
    void renameCard(int cardIndex, const std::string& cardName);
    bool noneFound() const { return cardCount_ == 0; }

    const std::vector<std::string>& items() const { return items_; }
    int selected() const { return selected_; }
    void select(int index);
    // The text of the selected entry ("" when none is selected).
    std::string currentText() const;

private:
    std::vector<std::string> items_;
    int selected_ = 0;
    int cardCount_ = 0;
};

// The UDP receive logic without a socket: classifies one datagram, counts
// acknowledgements, keeps the read-back data and appends search replies to
// the found cards (never more than the slots hold). A card that answers
// again (same id and address, as when searches overlap) keeps its one entry,
// refreshed.
class LanReceiver {
public:
    LanReceiver(std::span<Tit> foundCards, std::int32_t& foundCardCount, FoundScreenList& list);

    struct Effect {
        LanReplyKind kind = LanReplyKind::Ignored;
        bool counted = false;                 // an acknowledgement to count
        std::vector<std::uint8_t> readBack;   // the 82 data bytes of a read-back
        int foundIndex = -1;                  // entry filled by a search reply
        bool listFull = false;                // a search reply found no free slot
    };

    Effect receive(std::span<const std::uint8_t> datagram);

private:
    std::span<Tit> cards_;
    std::int32_t& count_;
    FoundScreenList& list_;
};

} // namespace qm::link
