// Frames and datagrams of the older card families, checked against vectors
// worked out by hand from the protocol tables.

#include <map>
#include <optional>
#include <random>
#include <vector>

#include "link/classic_frames.h"
#include "link/lan_config.h"
#include "link_fixture.h"

namespace qm::link {
namespace {

using testing::LinkTest;

// Expects exactly the listed bytes and 0 everywhere else.
template <std::size_t N>
void expectBytes(const std::array<std::uint8_t, N>& got, const std::map<std::size_t, int>& want)
{
    // Walks the array and not the map, so a stray write into an unlisted byte fails as well.
    // EXPECT lets one run report several wrong bytes; a key of N or more in want would never be
    // looked at.
    for (std::size_t i = 0; i < N; ++i) {
        const auto it = want.find(i);
        const int expected = it == want.end() ? 0 : it->second;
        EXPECT_EQ(got[i], expected) << "byte " << i;
    }
}

TEST(ClassicChecksum, LowByteOfTheSumWithoutByte3)
{
    ClassicFrame f{};
    for (std::size_t i = 0; i < 18; ++i)
        f[i] = 0xFF;   // 17 bytes count (byte 3 does not): 4335
    // Byte 3 is where the checksum itself is stored. 0x99 makes a mistake visible: were it
    // counted, the sum would be 4813 = 0x12CD and the result 0xCD instead of 0x34.
    f[3] = 0x99;
    f[20] = 70;
    f[21] = 255;       // 4335 + 325 = 4660 = 0x1234
    EXPECT_EQ(classicChecksum(f), 0x34);
}

// The sum runs eight bytes at a time: every length (whole words, a short
// tail, shorter than byte 3) and bytes that carry in every lane agree with
// the sum taken one byte at a time.
TEST(ClassicChecksum, AnyLengthMatchesTheBytewiseSum)
{
    // The fixed seed gives the same random bytes in each run, so a failing length can be
    // reproduced.
    std::mt19937 rng(3);
    for (std::size_t n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 64, 263, 265, 1031}) {
        // Bytes of 0xFF give the largest sum for a length. At 1031 bytes it is 1030 x 255 =
        // 262650, which no longer fits in 16 bits; its low byte is 0xFA.
        for (const bool allFF : {false, true}) {
            std::vector<std::uint8_t> bytes(n);
            for (auto& b : bytes)
                b = allFF ? 0xFF : static_cast<std::uint8_t>(rng());
            // The reference sum is kept wide and cut to its low byte at the comparison. Lengths 0
            // to 3 have no byte 3, so nothing is skipped there.
            unsigned sum = 0;
            for (std::size_t i = 0; i < n; ++i)
                if (i != 3)
                    sum += bytes[i];
            EXPECT_EQ(classicChecksum(bytes), sum & 0xFF) << n << (allFF ? " bytes of 0xFF" : " random bytes");
        }
    }
}

TEST_F(LinkTest, ParameterFrameCarriesTheRecordAndZeroElsewhere)
{
    // The card address goes out plus one (4 gives 5 in byte 0), and so does the module type (1
    // gives 2 in byte 11). Height and width are sent in units of 8 LEDs: 32 gives 4 in byte 6, and
    // 128 gives 16 in bytes 7 and 8, high byte first. IP, gateway and mask fill 141..152.
    const ClassicFrame f = buildParameterFrame(currentScreen(), kSubHardwareParams, 1);
    // Sum of the listed bytes 0..152 without byte 3: 2489 -> 0xB9.
    expectBytes(f, {{0, 5},    {1, 0xFC}, {2, 1},    {3, 0xB9}, {4, 1},    {5, 1},    {6, 4},    {7, 0},
                    {8, 16},   {9, 1},    {10, 0},   {11, 2},   {12, 0x31}, {13, 18}, {14, 1},   {15, 2},
                    {16, 1},   {17, 1},   {18, 200}, {19, 100}, {20, 7},   {21, 30},  {22, 19},  {23, 0},
                    {24, 6},   {25, 15},  {26, 23},  {27, 45},  {48, 1},   {141, 192}, {142, 168}, {143, 1},
                    {144, 200}, {145, 192}, {146, 168}, {147, 1}, {148, 1}, {149, 255}, {150, 255}, {151, 255},
                    {152, 0}});
}

TEST_F(LinkTest, ParameterFrameBytesNotSetStayZeroAfterAnotherFrame)
{
    // A probe frame fills 6..264 with FE; the next parameter frame must not inherit any of it.
    (void)buildPortProbeFrame(currentScreen());
    const ClassicFrame f = buildParameterFrame(currentScreen(), kSubBrightness, 1);
    // The three ranges leave out the bytes that carry settings: 0..27, byte 48 with its neighbour
    // 49, and the address block 141..152.
    for (std::size_t i = 28; i <= 47; ++i)
        EXPECT_EQ(f[i], 0) << i;
    for (std::size_t i = 50; i <= 140; ++i)
        EXPECT_EQ(f[i], 0) << i;
    for (std::size_t i = 153; i < f.size(); ++i)
        EXPECT_EQ(f[i], 0) << i;
}

TEST_F(LinkTest, ParameterFrameSizeAndModeBytes)
{
    // b4 is the link code and b5 the colour code. WIFI and U-disk share code 1 with the serial
    // port, and the four-colour text shares code 0 with single colour. b6 is height / 8; b7 and b8
    // are width / 8 with the high byte first, so 2056 / 8 = 257 gives 1 and 1.
    struct Case {
        int height, width;
        const char* colour;
        const char* mode;
        int b4, b5, b6, b7, b8;
    } cases[] = {
        {512, 4096, "单色", "串口", 1, 0, 64, 2, 0},
        {16, 2056, "红绿蓝黄四色", "GPRS", 3, 0, 2, 1, 1},
        {32, 128, "红绿蓝三色", "网口", 2, 2, 4, 0, 16},
        {32, 128, "单色256级灰度", "WIFI网络", 1, 3, 4, 0, 16},
        {32, 128, "双色256级灰度", "U盘", 1, 4, 4, 0, 16},
        {32, 128, "伪彩", "串口", 1, 5, 4, 0, 16},
        {32, 128, "全彩", "串口", 1, 6, 4, 0, 16},
    };
    for (const Case& c : cases) {
        // The four fields of the case are overwritten in the shared record; the other settings
        // stay as the fixture's SetUp left them.
        TxianshipingProp& s = currentScreen();
        s.HeightDots = c.height;
        s.WidthDots = c.width;
        s.ColorTypeText = G(c.colour);
        s.CommMode = G(c.mode);
        const ClassicFrame f = buildParameterFrame(s, kSubHardwareParams, 1);
        SCOPED_TRACE(std::string(c.colour) + " " + c.mode);
        EXPECT_EQ(f[4], c.b4);
        EXPECT_EQ(f[5], c.b5);
        EXPECT_EQ(f[6], c.b6);
        EXPECT_EQ(f[7], c.b7);
        EXPECT_EQ(f[8], c.b8);
        // Recomputing over the finished frame gives the same value because the sum leaves out byte
        // 3, where the result was stored.
        EXPECT_EQ(f[3], classicChecksum(f));
    }
}

TEST_F(LinkTest, ClockFrameFromOneStamp)
{
    // Sunday 2013-06-30 23:59:58.
    const ClockStamp now{2013, 6, 30, 0, 23, 59, 58};
    // The stamp is passed in, so the expected bytes do not depend on when the test runs. The year
    // goes out as 13 for 2013, and weekday 0 stands for Sunday.
    const ClassicFrame f = buildClockFrame(currentScreen(), now);
    // 5 + 252 + 5 + 1 + 1 + 13 + 6 + 30 + 0 + 23 + 59 + 58 = 453 -> 0xC5
    expectBytes(f, {{0, 5}, {1, 0xFC}, {2, 5}, {3, 0xC5}, {4, 1}, {5, 1}, {6, 13}, {7, 6}, {8, 30}, {9, 0},
                    {10, 23}, {11, 59}, {12, 58}});
}

TEST(ClockStampTest, LocalNowIsConsistent)
{
    // The real time is unknown here, so just the ranges are checked. Weekdays run 0..6 from
    // Sunday, the numbering the clock frame sends in byte 9.
    const ClockStamp c = localClockNow();
    EXPECT_GE(c.year, 2000);
    EXPECT_TRUE(c.month >= 1 && c.month <= 12);
    EXPECT_TRUE(c.weekday >= 0 && c.weekday <= 6);
    EXPECT_TRUE(c.hour >= 0 && c.hour <= 23);
}

TEST_F(LinkTest, ControlAndProbeFrames)
{
    // A control frame carries nothing beyond byte 5: address plus one, 0xFC, sub-command,
    // checksum, link code and colour code.
    const ClassicFrame off = buildControlFrame(currentScreen(), kSubPowerOff);
    // 5 + 252 + 4 + 1 + 1 = 263 -> 7
    expectBytes(off, {{0, 5}, {1, 0xFC}, {2, 4}, {3, 7}, {4, 1}, {5, 1}});

    // The network mode makes the link code in byte 4 a 2, which shows that the probe frame takes
    // it from the record too.
    currentScreen().CommMode = G("网口");
    const ClassicFrame probe = buildPortProbeFrame(currentScreen());
    EXPECT_EQ(probe[2], '4');
    EXPECT_EQ(probe[4], 2);
    EXPECT_EQ(probe[5], 1);
    // ASSERT stops at the first wrong byte; a wrong filler would otherwise print up to 259
    // failures.
    for (std::size_t i = 6; i < probe.size(); ++i)
        ASSERT_EQ(probe[i], 0xFE) << i;
    // 5 + 252 + 52 + 2 + 1 + 259 x 254 = 66098 -> 0x32
    EXPECT_EQ(probe[3], 0x32);
}

TEST(CardId, HexPairsAndTheirTail)
{
    // Each pair is read by position, with the character after it skipped. In "AB-C" the C stands
    // in the high digit's place, so the second byte is 0xC0 and not 0x0C. Both letter cases are
    // accepted.
    struct Case {
        std::string text;
        CardIdBytes bytes;
    } cases[] = {
        {"58-58-58-58", {0x58, 0x58, 0x58, 0x58}},
        {"2C-3D-4E-5F", {0x2C, 0x3D, 0x4E, 0x5F}},
        {"2c-3d-4e-5f", {0x2C, 0x3D, 0x4E, 0x5F}},
        {"G1-Z2-x3-!4", {0x01, 0x02, 0x03, 0x04}},   // a character that is no hex digit counts 0
        {"AB-C", {0xAB, 0xC0, 0x00, 0x00}},          // missing characters count 0
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCardIdText(c.text), c.bytes) << c.text;
    // The tail drops the first two of the six pairs, because a LAN datagram has room for four id
    // bytes. An empty id stays empty and is not read out of range.
    EXPECT_EQ(cardIdTail("0A-1B-2C-3D-4E-5F"), "2C-3D-4E-5F");
    EXPECT_EQ(cardIdTail(""), "");
}

TEST_F(LinkTest, LanDatagramHeaderAndKindLetters)
{
    struct Case {
        std::uint8_t sub;
        char k0, k1;
    } cases[] = {{kSubHardwareParams, '/', '.'}, {kSubTimedPower, '/', '.'}, {kSubSetClock, '/', '.'},
                 {kSubProgramTable, '/', '.'},   {kSubModuleTestEnd, '/', '.'}, {kSubDownloadStart, 'M', 'L'},
                 {kSubDataPage, 'C', 'B'}};
    for (const Case& c : cases) {
        // These frames differ just in the sub-command and the checksum that follows from it, so
        // the kind letters must come from the frame's sub-command byte.
        const ClassicFrame f = buildControlFrame(currentScreen(), c.sub);
        const ClassicLanDatagram d = wrapLanDatagram(f, 0x1203, parseCardIdText("2C-3D-4E-5F"));
        SCOPED_TRACE(int(c.sub));
        EXPECT_EQ(d[0], 0xAB);
        EXPECT_EQ(d[1], 0x03);   // group id mod 256
        EXPECT_EQ(d[2], c.k0);
        EXPECT_EQ(d[3], c.k1);
        EXPECT_EQ(std::string(d.begin() + 4, d.begin() + 9), "VELMO");
        EXPECT_EQ(d[9], 0x2C);
        EXPECT_EQ(d[12], 0x5F);
        // The whole frame follows the 13-byte header unchanged, its own checksum included, which
        // makes the datagram 13 + 265 = 278 bytes long.
        EXPECT_TRUE(std::equal(f.begin(), f.end(), d.begin() + 13));
    }
}

TEST_F(LinkTest, PackRecordIsLengthThenDatagram)
{
    const ClassicLanDatagram d = wrapLanDatagram(buildControlFrame(currentScreen(), 3), 0, {});
    const auto r = packRecord(d);
    // 4 length bytes and 278 datagram bytes. The length is stored low byte first, 278 = 0x0116
    // giving 0x16, 0x01, 0, 0, and does not count itself.
    ASSERT_EQ(r.size(), 282u);
    EXPECT_EQ(r[0], 0x16);
    EXPECT_EQ(r[1], 0x01);
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[3], 0);
    EXPECT_TRUE(std::equal(d.begin(), d.end(), r.begin() + 4));
}

TEST(LanTargetChoice, ByModeAndReceiveMode)
{
    // There are three slots, but the calls below pass 2 as the number of cards found, so slot 2
    // exists in memory without holding a found card.
    std::vector<Tit> cards(3);
    cards[1].CardId = "0A-1B-2C-3D-4E-5F";
    cards[1].Ip = {192, 168, 1, 77};
    LanAddressing a;
    a.targetCardIndex = 1;

    // With receive 1 the chosen card's id tail and own IP are used, whatever the other two
    // settings are in these rows. With receive 0 the datagram goes to the broadcast address under
    // a group id, and the row with multi 1 and groupSendMode 2 takes the 63 id.
    struct Case {
        int multi, receive, groupSendMode;
        std::string id, address;
        bool one;
    } cases[] = {
        {0, 0, 1, "58-58-58-58", "255.255.255.255", false},
        {0, 1, 1, "2C-3D-4E-5F", "192.168.1.77", true},
        {1, 0, 2, "63-63-63-63", "255.255.255.255", false},
        {1, 0, 1, "58-58-58-58", "255.255.255.255", false},
        {1, 1, 2, "2C-3D-4E-5F", "192.168.1.77", true},
    };
    for (const Case& c : cases) {
        a.groupSendMode = c.groupSendMode;
        const LanTarget t = chooseLanTarget(c.multi, c.receive, a, cards, 2, "255.255.255.255");
        EXPECT_EQ(t.cardIdText, c.id) << c.multi << c.receive;
        EXPECT_EQ(t.address, c.address);
        EXPECT_EQ(t.oneCard, c.one);
    }
    // An index beyond the cards of the last search names no card.
    a.targetCardIndex = 2;
    // Index 2 lies inside the vector, so the test against the found count and not the vector's
    // size is what refuses it. The empty id text parses to four zero bytes.
    EXPECT_EQ(chooseLanTarget(0, 1, a, cards, 2, "255.255.255.255").cardIdText, "");
    a.targetCardIndex = -1;
    EXPECT_EQ(chooseLanTarget(0, 1, a, cards, 2, "255.255.255.255").cardIdText, "");
}

TEST(SearchRequestTest, Bytes)
{
    const SearchRequest r = buildSearchRequest(1, 1);
    const SearchRequest expected = {0xAB, 0xFF, 0x0F, 0x01, 'V', 'E', 'L', 'M', 'O',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    EXPECT_EQ(r, expected);
    // The first argument chooses byte 2, where 3 gives 0x10 and both 1 and 2 give 0x0F. The second
    // argument goes into byte 3.
    EXPECT_EQ(buildSearchRequest(3, 0)[2], 0x10);
    EXPECT_EQ(buildSearchRequest(3, 0)[3], 0);
    EXPECT_EQ(buildSearchRequest(2, -1)[2], 0x0F);
}

TEST(ScreenConfig, DatagramBytes)
{
    Tit card;
    card.Address = 0x00;
    card.CardId = "00-11-22-33-44-55";
    card.TcpPort = 5000;   // 0x1388
    card.HttpPort = 80;
    card.LoginNo = 0x0102;
    ScreenConfig c;
    c.ip = {192, 168, 1, 50};
    c.groupNo = 0x0304;
    const ScreenConfigDatagram d = buildScreenConfigDatagram(card, c);

    // Ports, login number and group number are sent high byte first, unlike the length in
    // packRecord: 5000 = 0x1388 gives 0x13, 0x88. Bytes 89..102 and 105 are not set by this test,
    // so a changed default or constant shows up here.
    std::map<std::size_t, int> want = {
        {0, 0xAB}, {1, 0x00}, {2, 0x48}, {3, 1}, {4, 'V'}, {5, 'E'}, {6, 'L'}, {7, 'M'}, {8, 'O'},
        {9, 0x22}, {10, 0x33}, {11, 0x44}, {12, 0x55}, {13, 192}, {14, 168}, {15, 1}, {16, 50},
        {17, 0x13}, {18, 0x88}, {19, 0}, {20, 80}, {21, 1}, {22, 2},
        {89, 1}, {90, 30}, {91, 0x78}, {92, 192}, {93, 168}, {94, 1}, {95, 12},
        {96, 0x33}, {97, 0x34}, {98, 0x35}, {99, 0x36}, {100, 0x37}, {101, 0x38}, {102, 200},
        {103, 3}, {104, 4}, {105, 0x79}};
    for (std::size_t i = 23; i <= 88; ++i)
        want[i] = ' ';   // empty name and group: all blanks
    for (std::size_t i = 106; i <= 276; ++i)
        want[i] = ' ';
    // The checksum is the low byte of the sum of bytes 0..276.
    unsigned sum = 0;
    // Must run before want[277] is added, or the checksum would count itself. Byte 3 is included
    // here, unlike in classicChecksum. The sum is 10275, of which 237 blanks make 7584, and 10275
    // mod 256 = 35 = 0x23.
    for (const auto& [i, v] : want)
        sum += static_cast<unsigned>(v);
    want[277] = static_cast<int>(sum & 0xFF);
    EXPECT_EQ(want[277], 0x23);
    expectBytes(d, want);
}

TEST(ScreenConfig, NamesAreCutOnCharacterBoundaries)
{
    Tit card;
    card.CardId = "00-11-22-33-44-55";
    ScreenConfig c;
    // "a" + 23 two-byte characters = 47 bytes: the last character does not fit in 46.
    std::string name = "a";
    for (int i = 0; i < 23; ++i)
        name += G("屏");
    c.screenName = name;
    // "b" + 10 two-byte characters = 21 bytes: cut to 19 and one blank.
    std::string group = "b";
    for (int i = 0; i < 10; ++i)
        group += G("组");
    c.groupName = group;
    const ScreenConfigDatagram d = buildScreenConfigDatagram(card, c);
    // The name field is bytes 23..68 and the group field 69..88. A lone first half of a character
    // would pair up with the byte after it, so the cut steps back one byte and a blank fills the
    // gap.
    const std::string nameField(d.begin() + 23, d.begin() + 69);
    EXPECT_EQ(nameField, name.substr(0, 45) + " ");
    const std::string groupField(d.begin() + 69, d.begin() + 89);
    EXPECT_EQ(groupField, group.substr(0, 19) + " ");
    // A name of exactly 46 bytes fills the field.
    c.screenName = name.substr(1);
    // Without the leading "a", 23 characters of two bytes fill the 46 bytes exactly; nothing is
    // cut and no blank is added.
    const ScreenConfigDatagram d2 = buildScreenConfigDatagram(card, c);
    EXPECT_EQ(std::string(d2.begin() + 23, d2.begin() + 69), name.substr(1));
}

// The one reader of the LAN forms' number boxes (the card's address and the
// remote link's boxes): what a box holds is either read whole or refused.
TEST(DecimalBox, ReadWholeOrRefused)
{
    // Blanks and tabs at the ends, a plus sign and leading zeros are accepted, however many digits
    // that makes. An empty optional means refused, which keeps a bad box apart from a real 0.
    // 99999999999 exceeds 32 bits and must be refused, not wrapped into range.
    struct Case {
        const char* text;
        int max;
        std::optional<int> value;
    } const cases[] = {
        {"0", 255, 0},           {"255", 255, 255},        {" 7\t", 255, 7},     {"+12", 255, 12},
        {"0255", 255, 255},      {"0000000001", 255, 1},   {"65535", 65535, 65535},
        {"256", 255, {}},        {"65536", 65535, {}},     {"99999999999", 255, {}},
        {"", 255, {}},           {"  ", 255, {}},          {"+", 255, {}},        {"-1", 255, {}},
        {"1 2", 255, {}},        {"1.5", 255, {}},         {"0x10", 255, {}},     {"\xd2\xbb", 255, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDecimalBox(c.text, c.max), c.value) << '"' << c.text << "\" max " << c.max;
}

TEST(IpOctets, AllCheckedBeforeAnyIsGiven)
{
    // bad is the zero-based index of the refused box, -1 when all four are good. An empty box is
    // refused and not taken as 0.
    struct Case {
        std::array<std::string, 4> texts;
        int bad;
    } cases[] = {
        {{"192", "168", "1", "200"}, -1},
        {{" 10", "0 ", "+0", "255"}, -1},
        {{"300", "1", "1", "1"}, 0},
        {{"1", "256", "1", "1"}, 1},
        {{"1", "1", "-1", "1"}, 2},
        {{"1", "1", "1", "x"}, 3},
        {{"1", "1", "1", ""}, 3},
        {{"1", "1 2", "1", "1"}, 1},
        {{"1", "1", "1", "99999999999"}, 3},
    };
    for (const Case& c : cases) {
        const IpOctetsResult r = parseIpOctets(c.texts);
        EXPECT_EQ(r.badIndex, c.bad) << c.texts[0] << "." << c.texts[1] << "." << c.texts[2] << "." << c.texts[3];
        // One bad box withholds the whole address, so a caller cannot store half of a new one.
        EXPECT_EQ(r.ip.has_value(), c.bad < 0);
    }
    const auto ok = parseIpOctets({" 10", "0 ", "+0", "255"});
    ASSERT_TRUE(ok.ip);
    EXPECT_EQ(*ok.ip, (std::array<std::uint8_t, 4>{10, 0, 0, 255}));
}

} // namespace
} // namespace qm::link
