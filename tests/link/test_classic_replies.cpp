// Serial replies judged by the number of bytes gathered, UDP datagrams by
// header and length, the read-back's range checks and the found-card list.

#include "link/classic_frames.h"
#include "link/classic_replies.h"
#include "link_fixture.h"

namespace qm::link {
namespace {

using testing::LinkTest;
using Bytes = std::vector<std::uint8_t>;

// A valid read-back of card address 4 (checksum 0xF9 worked out by hand).
Bytes goodReadBack()
{
    // Byte 0 is the address plus one, byte 2 the sub-command and byte 3 the checksum. The other 26
    // bytes add up to 505, and 505 - 256 = 249 = 0xF9. Tests that change a byte must adjust byte 3
    // if they go through the assembler.
    return {5, 0, 7, 0xF9, 1, 1, 4, 7, 1, 0, 2, 1, 18, 12, 1, 0, 0, 200, 100, 7, 30, 19, 0, 6, 15, 23, 45};
}

TEST(SerialAssembler, JudgesWhenTheCountLandsOn5Or27)
{
    using V = SerialVerdict;
    // An acknowledgement is 0x60, the card address plus one, two zero bytes and the end byte 0x62,
    // so this one belongs to address 4.
    const Bytes ack5 = {0x60, 0x05, 0x00, 0x00, 0x62};
    const Bytes good = goodReadBack();
    Bytes badSum = goodReadBack();
    badSum[3] ^= 1;
    Bytes badSub = goodReadBack();
    badSub[2] = 6;
    // The sub-command drops from 7 to 6, so the checksum drops by 1 as well. It stays right, and
    // the sub-command alone causes the refusal.
    badSub[3] = static_cast<std::uint8_t>(badSub[3] - 1);
    Bytes otherCard = goodReadBack();   // card address 5, checksum right
    otherCard[0] = 6;
    // One more in byte 0 needs one more in the checksum; the address remains the single reason for
    // Malformed.
    otherCard[3] = static_cast<std::uint8_t>(otherCard[3] + 1);

    // The total is looked at after each whole read, not after each byte. Two acknowledgements in
    // one read take it from 0 to 10, so 5 is never seen and the bytes stay. Five bytes of zeros,
    // blanks and line ends are not judged as a reply. The 84th gathered byte empties the buffer.
    struct Case {
        const char* name;
        int address;
        std::vector<Bytes> chunks;
        std::vector<V> verdicts;
        std::size_t left;   // bytes still gathered
    } cases[] = {
        {"ack for address 4", 4, {ack5}, {V::Ack}, 0},
        {"ack of a foreign address", 3, {ack5}, {V::Malformed}, 0},
        {"ack with a wrong end byte", 4, {{0x60, 0x05, 0, 0, 0x63}}, {V::Malformed}, 0},
        {"ack in 2 + 3 bytes", 4, {{0x60, 0x05}, {0, 0, 0x62}}, {V::Incomplete, V::Ack}, 0},
        {"read-back", 4, {goodReadBack()}, {V::ReadBack}, 0},
        {"read-back in 10 + 17", 4, {Bytes(good.begin(), good.begin() + 10), Bytes(good.begin() + 10, good.end())},
         {V::Incomplete, V::ReadBack}, 0},
        {"read-back, wrong checksum", 4, {badSum}, {V::Malformed}, 0},
        {"read-back, wrong sub-command", 4, {badSub}, {V::Malformed}, 0},
        {"read-back of another card", 4, {otherCard}, {V::Malformed}, 0},
        {"two acks in one read pass 5", 4, {{0x60, 5, 0, 0, 0x62, 0x60, 5, 0, 0, 0x62}}, {V::Incomplete}, 10},
        {"83 bytes stay gathered", 4, {Bytes(83, 0x41)}, {V::Incomplete}, 83},
        {"84 bytes are thrown away", 4, {Bytes(83, 0x41), {0x41}}, {V::Incomplete, V::Discarded}, 0},
        {"blanks stay gathered", 4, {{0, 0x20, 0x0D, 0x0A, 0}}, {V::Incomplete}, 5},
        {"an empty read", 4, {{}}, {V::Incomplete}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new assembler for each case, since bytes left over from the case before would shift
        // the count.
        SerialReplyAssembler a;
        a.setExpectedAddress(c.address);
        // Both lists are indexed together below, so a case with fewer verdicts than chunks must
        // stop here before it reads past the end.
        ASSERT_EQ(c.chunks.size(), c.verdicts.size());
        for (std::size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(a.feed(c.chunks[i]), c.verdicts[i]) << "chunk " << i;
        // Ack, ReadBack, Malformed and Discarded leave nothing gathered in these cases, so the
        // next reply starts from an empty buffer; Incomplete keeps what has come.
        EXPECT_EQ(a.gathered(), c.left);
    }
}

TEST_F(LinkTest, ReadBackFillsTheRecord)
{
    Bytes rb = goodReadBack();
    // The two size bytes use different scales. Height is the byte times 8, 4 x 8 = 32; width is
    // the byte plus one, times 16, (7 + 1) x 16 = 128. The parameter frame sends the same width as
    // 128 / 8 in two bytes.
    rb[6] = 4;
    rb[7] = 7;
    const auto parsed = parseReadBack(rb);
    ASSERT_TRUE(parsed);
    TxianshipingProp& s = currentScreen();
    // Clears the fixture's 4, so that the address found below can only have come from the
    // read-back: byte 0 holds 5, less one.
    s.CardAddress = 0;
    applyReadBack(s, *parsed);
    EXPECT_EQ(s.CardAddress, 4);
    EXPECT_EQ(s.HeightIndex, 35);
    EXPECT_EQ(s.HeightDots, 32);
    EXPECT_EQ(s.WidthIndex, 71);
    EXPECT_EQ(s.WidthDots, 128);
    EXPECT_EQ(s.DataPolarity, 1);
    EXPECT_EQ(s.OePolarity, 0);
    EXPECT_EQ(s.ModuleType, 1);
    EXPECT_EQ(s.ReadBack11, 1);
    // ReadBack12[n] takes byte 11 + n, so index 1 is byte 12 with 18 and index 3 is byte 14 with
    // 1.
    EXPECT_EQ(s.ReadBack12[1], 18);
    EXPECT_EQ(s.ReadBack12[3], 1);
    EXPECT_EQ(s.DayBrightness, 200);
    EXPECT_EQ(s.NightBrightness, 100);
    EXPECT_EQ(s.NightStartHour, 19);
    EXPECT_EQ(s.PowerOffMinute, 45);
    // The link code is 1-based in the reply and 0-based here, 1 giving 0. The colour code is
    // passed on as it stands.
    EXPECT_EQ(parsed->commModeIndex, 0);
    EXPECT_EQ(parsed->colorIndex, 1);
}

TEST(ReadBackChecks, EveryFieldInRange)
{
    // The rows sit on both sides of each limit. Values sent plus one are shifted in the table:
    // byte 0 allows 129 for address 128, and byte 10 allows 10 for module type 9. A 0 there would
    // mean -1 and is refused.
    struct Case {
        std::size_t byte;
        std::uint8_t value;
        bool ok;
    } cases[] = {
        {0, 0, false},   {0, 129, true},  {0, 130, false},  // card address 0..128
        {4, 0, false},   {4, 3, true},    {4, 4, false},    // link 1..3
        {5, 6, true},    {5, 7, false},                     // colour code 0..6
        {6, 0, false},   {6, 64, true},   {6, 65, false},   // height 8..512 LEDs
        {7, 255, true},                                     // width up to 4096 LEDs
        {8, 2, false},   {9, 2, false},                     // polarities 0..1
        {10, 0, false},  {10, 10, true},  {10, 11, false},  // module type 0..9
        {11, 255, true}, {14, 255, true},                   // opaque values
        {17, 0, false},  {18, 201, false}, {18, 1, true},   // brightness 1..200
        {19, 24, false}, {20, 60, false}, {23, 23, true}, {26, 59, true}, {26, 60, false},
    };
    for (const Case& c : cases) {
        Bytes rb = goodReadBack();
        // The checksum is left stale on purpose of the range check: rows with ok true still parse,
        // so parseReadBack looks at the fields and leaves the checksum to SerialReplyAssembler.
        rb[c.byte] = c.value;
        EXPECT_EQ(parseReadBack(rb).has_value(), c.ok) << "byte " << c.byte << " = " << int(c.value);
    }
    const Bytes good = goodReadBack();
    // One byte short of the 27 must be refused, otherwise the last field, the power-off minute,
    // would be read past the end.
    EXPECT_FALSE(parseReadBack(Bytes(good.begin(), good.begin() + 26)));
}

// Whatever colour code the parameter frame sends comes back accepted.
TEST_F(LinkTest, ReadBackTakesEveryColourCodeTheParameterFrameSends)
{
    const LinkTexts& t = linkTexts();
    // These eight texts give the codes 0 to 6, because single colour and four colours both send 0.
    // A narrower range in parseReadBack would refuse a setting the program itself had sent.
    for (const std::string& word : {G("单色"), t.twoColor, t.threeColor, G("红绿蓝黄四色"), t.monoGray,
                                    t.twoColorGray, t.pseudoColor, t.fullColor}) {
        currentScreen().ColorTypeText = word;
        const ClassicFrame sent = buildParameterFrame(currentScreen(), kSubHardwareParams, 1);
        Bytes rb = goodReadBack();
        rb[5] = sent[5];
        // Must follow the change of byte 5, which it sums. classicChecksum serves the 27-byte
        // reply as well as the full frame.
        rb[3] = classicChecksum(rb);
        const auto parsed = parseReadBack(rb);
        ASSERT_TRUE(parsed) << qm::gbk::toUtf8(word);
        EXPECT_EQ(parsed->colorIndex, sent[5]);
    }
}

Bytes searchReply(std::uint8_t lead, std::size_t size, const std::string& name, const std::string& group,
                  std::uint8_t lastIdByte = 0x5F)
{
    // The size must be at least 16, because the id and IP are copied without a bounds check; the
    // name, group and group number below are cut to the size, which allows short replies to be
    // built.
    Bytes d(size, 0);
    d[0] = lead;
    const std::uint8_t id[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, lastIdByte};
    std::copy(std::begin(id), std::end(id), d.begin() + 1);
    const std::uint8_t ip[] = {192, 168, 1, 9};
    std::copy(std::begin(ip), std::end(ip), d.begin() + 12);
    for (std::size_t i = 0; i < 40 && 22 + i < size; ++i)
        d[22 + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ';
    // The group is padded with zeros and the name with blanks, so parsing has to strip both kinds
    // of padding.
    for (std::size_t i = 0; i < 20 && 62 + i < size; ++i)
        d[62 + i] = i < group.size() ? static_cast<std::uint8_t>(group[i]) : 0;
    if (size > 97) {
        d[96] = 0x01;
        d[97] = 0x02;
    }
    return d;
}

TEST(LanReplies, Classification)
{
    using K = LanReplyKind;
    auto with = [](std::initializer_list<std::uint8_t> head, std::size_t size) {
        Bytes d(size, 0);
        std::copy(head.begin(), head.end(), d.begin());
        return d;
    };
    // Length and head decide together. 18 bytes count as an echo before the head is considered,
    // 0xAC is tried with 99 bytes and one less, and 0xAB needs 22 + 40 = 62 bytes to hold a whole
    // name. A read-back is complete from 104 bytes on, so a longer one is still accepted.
    struct Case {
        const char* name;
        Bytes d;
        K kind;
    } cases[] = {
        {"empty", {}, K::Ignored},
        {"ack of 4 bytes", with({0xAB, '<', ';'}, 4), K::Ack},
        {"ack head alone", with({0xAB, '<', ';'}, 3), K::Ignored},
        {"page ack", with({0xAB, '2', '1'}, 27), K::Ack},
        {"18 bytes, even an ack head", with({0xAB, '<', ';'}, 18), K::SearchEcho},
        {"read-back with its data", with({0xAB, '(', 0x27}, 104), K::ReadBack},
        {"read-back, one byte short", with({0xAB, '(', 0x27}, 103), K::ShortReadBack},
        {"search reply", searchReply(0xAC, 99, "A", "G"), K::SearchReply},
        {"AC of another length", searchReply(0xAC, 98, "A", "G"), K::Ignored},
        {"AB search reply without group", searchReply(0xAB, 62, "A", ""), K::SearchReplyNoGroup},
        {"AB too short for a name", searchReply(0xAB, 61, "A", ""), K::Ignored},
        {"foreign lead byte", with({0x12, '<', ';'}, 40), K::Ignored},
        {"beyond the receive buffer", with({0xAB, '(', 0x27}, 5000), K::ReadBack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyLanReply(c.d), c.kind) << c.name;
}

TEST(LanReplies, SearchReplyFields)
{
    // The explicit length 5 keeps the two zero bytes in the string; a plain literal would end at
    // the first of them.
    const auto f = parseSearchReply(searchReply(0xAC, 99, "  Screen A\t", std::string(" G1\0\0", 5)));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cardId, "0A-1B-2C-3D-4E-5F");
    // The address is the first byte of the card id and not a field of its own.
    EXPECT_EQ(f->address, 0x0A);
    EXPECT_EQ(f->ip, (std::array<std::uint8_t, 4>{192, 168, 1, 9}));
    EXPECT_EQ(f->cardName, "Screen A");
    EXPECT_TRUE(f->hasGroup);
    EXPECT_EQ(f->groupName, "G1");
    EXPECT_EQ(f->groupNo, (std::array<std::uint8_t, 2>{1, 2}));

    // Bytes 62 on do hold "ignored" here, yet a 0xAB reply has no group field, so they must not be
    // taken for one.
    const auto g = parseSearchReply(searchReply(0xAB, 70, "B", "ignored"));
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->hasGroup);
    EXPECT_EQ(g->cardName, "B");
    Tit stale;
    // A slot may still hold the card of an earlier search. fillFoundCard has to blank the group
    // when the reply carries none, or the old group would be shown with the new card.
    stale.GroupName = "old group";
    stale.GroupNo = {9, 9};
    fillFoundCard(stale, *g);
    EXPECT_EQ(stale.GroupName, "");
    EXPECT_EQ(stale.GroupNo, (std::array<std::uint8_t, 2>{0, 0}));

    EXPECT_FALSE(parseSearchReply(Bytes{0xAB, '<', ';', 0}));
}

TEST_F(LinkTest, ReceiverFillsFoundCardsAndTheListUpToTheLastSlot)
{
    FoundScreenList list;
    EXPECT_EQ(list.items(), std::vector<std::string>{G("没有连接显示屏")});
    std::int32_t count = 0;
    std::vector<Tit> cards(3);
    // The receiver works on the caller's cards, count and list, and the checks below read its
    // results from there; all three must outlive it.
    LanReceiver rx(cards, count, list);

    EXPECT_TRUE(rx.receive(Bytes{0xAB, '<', ';', 0}).counted);
    EXPECT_FALSE(rx.receive(Bytes{0xAB, '<', ';'}).counted);
    EXPECT_EQ(list.items().size(), 1u);   // acknowledgements do not touch the list

    for (int i = 0; i < 3; ++i) {
        // The last id byte differs in each round, so each reply counts as a new card and takes the
        // next slot.
        const auto e = rx.receive(searchReply(0xAC, 99, "Card " + std::to_string(i), "G", static_cast<std::uint8_t>(i)));
        EXPECT_EQ(e.foundIndex, i);
    }
    EXPECT_EQ(count, 3);
    // The first found card replaces the "not connected" entry with the "send to all" entry. From
    // then on slot i stands in row i + 1, and row 0 stays selected.
    EXPECT_EQ(list.items(), (std::vector<std::string>{G("群发"), "Card 0", "Card 1", "Card 2"}));
    EXPECT_EQ(list.selected(), 0);
    EXPECT_EQ(list.currentText(), G("群发"));

    // Id byte 3 is a fourth card and there are three slots. The reply is reported as listFull with
    // index -1, and neither the count nor the list changes.
    const auto full = rx.receive(searchReply(0xAC, 99, "Card 3", "G", 3));
    EXPECT_TRUE(full.listFull);
    EXPECT_EQ(full.foundIndex, -1);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list.items().size(), 4u);

    Bytes readBack(104, 0);
    readBack[0] = 0xAB;
    readBack[1] = '(';
    readBack[2] = 0x27;
    readBack[22] = 0x42;
    readBack[103] = 0x43;
    const auto e = rx.receive(readBack);
    EXPECT_TRUE(e.counted);
    // The read-back data are bytes 22..103, 104 - 22 = 82 bytes. The marks 0x42 and 0x43 sit on
    // the first and last of them to catch a shift by one.
    ASSERT_EQ(e.readBack.size(), 82u);
    EXPECT_EQ(e.readBack.front(), 0x42);
    EXPECT_EQ(e.readBack.back(), 0x43);
    readBack.resize(60);
    // A read-back cut to 60 bytes still counts as an answer from the card, but no data are handed
    // on.
    const auto s = rx.receive(readBack);
    EXPECT_TRUE(s.counted);
    EXPECT_TRUE(s.readBack.empty());
}

TEST_F(LinkTest, ACardAnsweringSeveralSearchesIsListedOnce)
{
    FoundScreenList list;
    std::int32_t count = 0;
    std::vector<Tit> cards(4);
    LanReceiver rx(cards, count, list);
    // Two overlapping searches and a third: the same card answers each, and
    // another card once; the last answer's name is the one shown.
    EXPECT_EQ(rx.receive(searchReply(0xAC, 99, "SIM1", "G")).foundIndex, 0);
    EXPECT_EQ(rx.receive(searchReply(0xAC, 99, "SIM2", "G", 0x60)).foundIndex, 1);
    EXPECT_EQ(rx.receive(searchReply(0xAC, 99, "SIM1", "G")).foundIndex, 0);
    // The card is recognised by its id, not its name, so the new name overwrites slot 0. This form
    // of reply has no group, which is why the stored "G" is emptied.
    EXPECT_EQ(rx.receive(searchReply(0xAB, 62, "SIM1-new", "")).foundIndex, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(list.items(), (std::vector<std::string>{G("群发"), "SIM1-new", "SIM2"}));
    EXPECT_EQ(cards[0].CardName, "SIM1-new");
    EXPECT_EQ(cards[0].GroupName, "");
}

TEST_F(LinkTest, GlobalFoundCardsNeverExceedTheirSlots)
{
    FoundScreenList list;
    LanReceiver rx(std::span<Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount, list);
    // Setting the count alone is enough to reach the last slot; the slots before it keep the state
    // that resetGlobals left.
    FoundCardCount = kFoundCardSlots - 1;
    EXPECT_EQ(rx.receive(searchReply(0xAC, 99, "last", "")).foundIndex, kFoundCardSlots - 1);
    EXPECT_EQ(FoundCardCount, kFoundCardSlots);
    // A different id is needed here: the same id would be matched to the card already listed and
    // would not ask for a new slot.
    EXPECT_TRUE(rx.receive(searchReply(0xAC, 99, "one too many", "", 1)).listFull);
    EXPECT_EQ(FoundCardCount, kFoundCardSlots);
    EXPECT_EQ(FoundCards[kFoundCardSlots - 1].CardName, "last");
}

} // namespace
} // namespace qm::link
