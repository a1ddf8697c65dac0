/*
 * Judges the bytes that come back from the older cards and turns them into screen settings or
 * found-card entries. Serial chunks collect in SerialReplyAssembler until their number allows a
 * verdict, while a UDP datagram is judged whole by LanReceiver::receive through classifyLanReply.
 * Either way a read-back yields raw bytes for parseReadBack, and applyReadBack then stores the
 * checked result. LanReceiver works on the caller's card slots, count and FoundScreenList, which
 * have to stay in step: card i is list item i + 1, below the broadcast entry.
 */
#include "link/classic_replies.h"

#include <algorithm>

#include "link/classic_frames.h"
#include "link/link_texts.h"
#include "platform/bytes.h"

namespace qm::link {

// ---------------------------------------------------------------- serial

SerialVerdict SerialReplyAssembler::feed(std::span<const std::uint8_t> chunk)
{
    // The count is judged once per call, after the whole chunk is added. A read-back arriving as
    // 20 and then 7 bytes gives Incomplete first and its verdict on the second call.
    buffer_.insert(buffer_.end(), chunk.begin(), chunk.end());
    if (buffer_.empty())
        return SerialVerdict::Incomplete;
    // Exactly 83 bytes are still kept; the 84th empties the buffer, so endless noise cannot make
    // it grow.
    if (buffer_.size() > kSerialGatherLimit) {
        buffer_.clear();
        return SerialVerdict::Discarded;
    }
    // Bytes up to 32 alone are not judged, so five of them are not Malformed. They stay in the
    // buffer and count towards the sizes below.
    const bool onlyBlanks = std::all_of(buffer_.begin(), buffer_.end(), [](std::uint8_t b) { return b <= 32; });
    if (onlyBlanks)
        return SerialVerdict::Incomplete;

    SerialVerdict v = SerialVerdict::Incomplete;
    if (buffer_.size() == kSerialAckSize) {
        // Bytes 2 and 3 are not looked at. The subtraction is done in 32 bits, so an address byte
        // of 0 becomes -1 and matches no card from 0 up.
        const bool ok = buffer_[0] == 0x60 && buffer_[4] == 0x62 &&
                        static_cast<std::int32_t>(buffer_[1]) - 1 == expectedAddress_;
        v = ok ? SerialVerdict::Ack : SerialVerdict::Malformed;
        buffer_.clear();
    } else if (buffer_.size() == kSerialReadBackSize) {
        const bool ok = static_cast<std::int32_t>(buffer_[0]) - 1 == expectedAddress_ && buffer_[2] == kSubReadBack &&
                        buffer_[3] == classicChecksum(buffer_);
        // Copied before the buffer is cleared; a malformed reply leaves the previous read-back in
        // place.
        if (ok)
            lastReadBack_ = buffer_;
        v = ok ? SerialVerdict::ReadBack : SerialVerdict::Malformed;
        buffer_.clear();
    }
    return v;
}

// ---------------------------------------------------------------- read-back

std::optional<ReadBack> parseReadBack(std::span<const std::uint8_t> bytes)
{
    // The highest index read below is 26, so this one test covers every access. A longer block is
    // accepted and its tail ignored.
    if (bytes.size() < kSerialReadBackSize)
        return std::nullopt;
    auto b = [&](std::size_t i) { return static_cast<std::int32_t>(bytes[i]); };
    auto in = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };

    ReadBack r;
    // The card sends address, link mode and module type one higher than they are stored, matching
    // what the frame builders send.
    r.cardAddress = b(0) - 1;
    r.commModeIndex = b(4) - 1;
    r.colorIndex = b(5);
    r.heightUnits = b(6);
    r.widthUnits = b(7);
    // From here to the power times each value sits one byte lower than in the parameter frame,
    // where the polarity is byte 9, because the width takes one byte here and two there.
    r.dataPolarity = b(8);
    r.oePolarity = b(9);
    r.moduleType = b(10) - 1;
    r.readBack11 = b(11);
    r.readBack12 = {b(12), b(13), b(14)};
    r.dayBrightness = b(17);
    r.nightBrightness = b(18);
    r.dayStartHour = b(19);
    r.dayStartMinute = b(20);
    r.nightStartHour = b(21);
    r.nightStartMinute = b(22);
    r.powerOnHour = b(23);
    r.powerOnMinute = b(24);
    r.powerOffHour = b(25);
    r.powerOffMinute = b(26);

    // Each range is what the frames of this program can set: the colour code
    // is byte 5 of the parameter frame (0..6), the address 0..128 (128: all cards).
    const bool ok = in(r.cardAddress, 0, 128) && in(r.commModeIndex, 0, 2) && in(r.colorIndex, 0, 6) &&
                    in(r.heightUnits, 1, 64) && in(r.dataPolarity, 0, 1) && in(r.oePolarity, 0, 1) &&
                    in(r.moduleType, 0, 9) && in(r.dayBrightness, 1, 200) && in(r.nightBrightness, 1, 200) &&
                    in(r.dayStartHour, 0, 23) && in(r.dayStartMinute, 0, 59) && in(r.nightStartHour, 0, 23) &&
                    in(r.nightStartMinute, 0, 59) && in(r.powerOnHour, 0, 23) && in(r.powerOnMinute, 0, 59) &&
                    in(r.powerOffHour, 0, 23) && in(r.powerOffMinute, 0, 59);
    // One bad field refuses the whole block, so no half-valid settings get out. widthUnits,
    // readBack11 and readBack12 are not tested; any byte value passes.
    if (!ok)
        return std::nullopt;
    return r;
}

// Does no checking of its own, so it should be given only what parseReadBack returned.
void applyReadBack(TxianshipingProp& s, const ReadBack& r)
{
    s.CardAddress = r.cardAddress;
    s.HeightIndex = r.heightUnits + 31;
    s.HeightDots = r.heightUnits * 8;
    s.WidthIndex = r.widthUnits + 64;
    // The width unit here is 16 dots less one, not the 8 dots of the parameter frame: 160 dots go
    // out as 20 and come back as 9, and (9 + 1) * 16 is 160 again.
    s.WidthDots = (r.widthUnits + 1) * 16;
    s.DataPolarity = r.dataPolarity;
    s.OePolarity = r.oePolarity;
    s.ModuleType = r.moduleType;
    s.ReadBack11 = r.readBack11;
    // The record's array is filled from index 1, the parsed one is read from index 0.
    for (int i = 1; i <= 3; ++i)
        s.ReadBack12[i] = r.readBack12[static_cast<std::size_t>(i - 1)];
    s.DayBrightness = r.dayBrightness;
    s.NightBrightness = r.nightBrightness;
    s.DayStartHour = r.dayStartHour;
    s.DayStartMinute = r.dayStartMinute;
    s.NightStartHour = r.nightStartHour;
    s.NightStartMinute = r.nightStartMinute;
    s.PowerOnHour = r.powerOnHour;
    s.PowerOnMinute = r.powerOnMinute;
    s.PowerOffHour = r.powerOffHour;
    s.PowerOffMinute = r.powerOffMinute;
}

// ---------------------------------------------------------------- UDP

namespace {

std::span<const std::uint8_t> received(std::span<const std::uint8_t> d)
{
    return d.first(std::min(d.size(), kLanReceiveBufferSize));
}

} // namespace

// The order of the tests decides: an 18-byte datagram is an echo whatever it holds, and the
// acknowledgement and read-back kinds must be ruled out before the last test, which takes other AB
// datagrams of 62 bytes or more as search replies.
LanReplyKind classifyLanReply(std::span<const std::uint8_t> datagram)
{
    const auto d = received(datagram);
    const std::size_t n = d.size();
    if (n == kSearchRequestEchoSize)
        return LanReplyKind::SearchEcho;
    if (n > 3 && d[0] == 0xAB) {
        if ((d[1] == '<' && d[2] == ';') || (d[1] == '2' && d[2] == '1'))
            return LanReplyKind::Ack;
        // The data needs 22 + 82 = 104 bytes; receive relies on this when it copies the block.
        if (d[1] == '(' && d[2] == 0x27)
            return n >= kLanReadBackOffset + kLanReadBackSize ? LanReplyKind::ReadBack : LanReplyKind::ShortReadBack;
    }
    if (n == kSearchReplySize && d[0] == 0xAC)
        return LanReplyKind::SearchReply;
    if (n > 3 && d[0] == 0xAB)
        return n >= kSearchReplyNameEnd ? LanReplyKind::SearchReplyNoGroup : LanReplyKind::Ignored;
    return LanReplyKind::Ignored;
}

std::string trimControls(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    // The cast matters: where char is signed, a GBK byte of 0x80 or more would be negative and be
    // trimmed as a control.
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return std::string(s.substr(b, e - b));
}

std::optional<SearchReplyFields> parseSearchReply(std::span<const std::uint8_t> datagram)
{
    const auto kind = classifyLanReply(datagram);
    if (kind != LanReplyKind::SearchReply && kind != LanReplyKind::SearchReplyNoGroup)
        return std::nullopt;
    qm::ByteReader in(received(datagram));
    SearchReplyFields f;
    // Byte 0 is the marker, 1..6 the id, 12..15 the IP address and 22..61 the name. With a group,
    // its name is in 62..81 and its number in 96..97.
    in.skip(1);
    std::array<std::uint8_t, 6> id{};
    for (auto& b : id)
        b = in.u8();
    static const char hex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < id.size(); ++i) {
        if (i > 0)
            f.cardId += '-';
        f.cardId += hex[id[i] >> 4];
        f.cardId += hex[id[i] & 0x0F];
    }
    // The address is also the first pair of the id text: an id starting "0A" means address 10.
    f.address = id[0];
    in.skip(5);                   // bytes 7..11
    for (auto& b : f.ip)
        b = in.u8();
    in.skip(6);                   // bytes 16..21
    f.cardName = trimControls(in.bytes(40));
    if (kind == LanReplyKind::SearchReply) {
        f.hasGroup = true;
        f.groupName = trimControls(in.bytes(20));
        in.skip(14);              // bytes 82..95
        // Braces evaluate from left to right, so byte 96 is stored before byte 97.
        f.groupNo = {in.u8(), in.u8()};
    }
    // Checked once after the last read, before any field is handed out.
    if (!in.ok())
        return std::nullopt;
    return f;
}

void fillFoundCard(Tit& card, const SearchReplyFields& f)
{
    card.CardId = f.cardId;
    card.Address = f.address;
    card.Ip = f.ip;
    card.CardName = f.cardName;
    card.GroupName = f.hasGroup ? f.groupName : std::string();
    card.GroupNo = f.hasGroup ? f.groupNo : std::array<std::uint8_t, 2>{};
}

// ---------------------------------------------------------------- found cards

FoundScreenList::FoundScreenList() { reset(); }

// Resets only the list's own count. The found-card count used by LanReceiver is a separate
// variable and must go to 0 with it, or names would land on the wrong items.
void FoundScreenList::reset()
{
    items_.assign(1, linkTexts().notConnected);
    selected_ = 0;
    cardCount_ = 0;
}

void FoundScreenList::addCard(const std::string& cardName)
{
    // The first card swaps the "not connected" entry for the broadcast one, so the item count is
    // the card count plus one from then on.
    if (cardCount_ == 0)
        items_.assign(1, linkTexts().broadcast);
    items_.push_back(cardName);
    ++cardCount_;
    // Each new card moves the selection back to the broadcast entry.
    selected_ = 0;
}

void FoundScreenList::renameCard(int cardIndex, const std::string& cardName)
{
    // An index of -1 wraps to item 0 here, but the sign test below refuses it before anything is
    // written.
    const std::size_t item = static_cast<std::size_t>(cardIndex) + 1;
    if (cardIndex >= 0 && cardIndex < cardCount_ && item < items_.size())
        items_[item] = cardName;
}

void FoundScreenList::select(int index)
{
    // An index outside the list selects nothing, and currentText then gives an empty string.
    selected_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
}

std::string FoundScreenList::currentText() const
{
    if (selected_ < 0 || selected_ >= static_cast<int>(items_.size()))
        return {};
    return items_[static_cast<std::size_t>(selected_)];
}

// Keeps references and a span, no copies, so the slots, the count and the list must outlive the
// receiver.
LanReceiver::LanReceiver(std::span<Tit> foundCards, std::int32_t& foundCardCount, FoundScreenList& list)
    : cards_(foundCards), count_(foundCardCount), list_(list)
{
}

LanReceiver::Effect LanReceiver::receive(std::span<const std::uint8_t> datagram)
{
    const auto d = received(datagram);
    Effect e;
    e.kind = classifyLanReply(d);
    switch (e.kind) {
    case LanReplyKind::Ack:
    case LanReplyKind::ShortReadBack:
        e.counted = true;
        break;
    case LanReplyKind::ReadBack:
        e.counted = true;
        // Copied, so the block stays valid after the caller reuses its receive buffer.
        e.readBack.assign(d.begin() + kLanReadBackOffset, d.begin() + kLanReadBackOffset + kLanReadBackSize);
        break;
    case LanReplyKind::SearchReply:
    case LanReplyKind::SearchReplyNoGroup: {
        const auto fields = parseSearchReply(d);
        if (!fields)
            break;
        // Clamped so that a negative or too large count cannot take the search outside the slots.
        const std::size_t known = static_cast<std::size_t>(std::clamp<std::int32_t>(
            count_, 0, static_cast<std::int32_t>(cards_.size())));
        for (std::size_t i = 0; i < known; ++i) {
            Tit& card = cards_[i];
            if (card.CardId == fields->cardId && card.Address == fields->address) {
                fillFoundCard(card, *fields);
                list_.renameCard(static_cast<int>(i), card.CardName);
                e.foundIndex = static_cast<int>(i);
                break;
            }
        }
        // The break inside the loop left only the loop; this one leaves the switch, so a known
        // card is not added again.
        if (e.foundIndex >= 0)
            break;
        // With no free slot the reply is dropped and foundIndex stays -1.
        if (count_ < 0 || static_cast<std::size_t>(count_) >= cards_.size()) {
            e.listFull = true;
            break;
        }
        Tit& card = cards_[static_cast<std::size_t>(count_)];
        fillFoundCard(card, *fields);
        list_.addCard(card.CardName);
        // Taken before the count goes up: the first card reports index 0, leaves the count at 1
        // and is list item 1.
        e.foundIndex = count_;
        ++count_;
        break;
    }
    case LanReplyKind::SearchEcho:
    case LanReplyKind::Ignored:
        break;
    }
    return e;
}

} // namespace qm::link
