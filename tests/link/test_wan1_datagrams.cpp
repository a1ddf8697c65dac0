// The extended Ethernet configuration's datagrams: the id bytes taken from
// the card id text, the link settings at their offsets, the checksum.

#include <gtest/gtest.h>

#include <numeric>

#include "link/wan1_datagrams.h"
#include "platform/gbk.h"

namespace {

using qm::link::extendedCardIdBytes;

// Checks how the typed card id and link settings become the bytes of the extended configuration
// and restart datagrams. The id text yields four bytes, which go into both datagrams at offset 9,
// and the link settings fill their own offsets in a copy of the plain configuration's layout.
// Parsing the dialog's boxes comes before building: the parser refuses values out of range,
// whereas the builder keeps only the low byte of what it is given.
TEST(Wan1Datagrams, IdBytesAreTheLastFourPairs)
{
    const std::array<std::uint8_t, 4> expected{0x22, 0x33, 0x44, 0x55};
    EXPECT_EQ(extendedCardIdBytes("001122334455"), expected);
    EXPECT_EQ(extendedCardIdBytes("00-11-22-33-44-55"), expected);
    EXPECT_EQ(extendedCardIdBytes("0a-1B-2c-3D-4e-5F"), (std::array<std::uint8_t, 4>{0x2C, 0x3D, 0x4E, 0x5F}));
    for (const char* bad : {"", "00112233445", "0011223344556", "00-11-22-33-44-5G", "63-63-63-63"})
        EXPECT_FALSE(extendedCardIdBytes(bad)) << bad;
}

TEST(Wan1Datagrams, BothDatagramsCarryTheIdAndTheLinkSettings)
{
    Tit card;
    // The address is above 255 on purpose: the restart datagram below carries 0x05, its low byte.
    card.Address = 0x105;
    card.CardId = "00-11-22-33-44-55";
    qm::link::ScreenConfig config;
    config.ip = {192, 168, 0, 50};
    config.screenName = G("东门屏");
    config.groupName = G("一楼大厅");
    config.groupNo = 3;
    qm::link::RemoteLink link;
    link.mode = 2;
    link.heartbeatSeconds = 45;
    link.serverPort = 8001;   // 0x1F41
    // 300 leaves 44 in the datagram, which is 300 - 256.
    link.serverIp = {10, 1, 2, 300};   // the low byte of each box
    link.serverMac = {1, 2, 3, 4, 5, 6};
    link.restartMinutes = 90;
    const auto id = *extendedCardIdBytes("001122334455");
    const auto d = qm::link::buildExtendedConfigDatagram(card, config, id, link);
    const auto base = qm::link::buildScreenConfigDatagram(card, config);

    EXPECT_EQ(d.size(), 278u);
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 9, d.begin() + 13), (std::vector<std::uint8_t>{0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(d[89], 2);
    EXPECT_EQ(d[90], 45);
    // The two port bytes do not lie together: the high byte 0x1F is at 91 and the low byte 0x41 at
    // 105, after the other link settings.
    EXPECT_EQ(d[91], 0x1F);
    EXPECT_EQ(d[105], 0x41);
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 92, d.begin() + 96), (std::vector<std::uint8_t>{10, 1, 2, 44}));
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 96, d.begin() + 102), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d[102], 90);
    // Everything else as the plain configuration: names, group, address.
    for (std::size_t i : {0u, 1u, 2u, 13u, 16u, 23u, 69u, 103u, 104u, 200u})
        EXPECT_EQ(d[i], base[i]) << i;
    // The last byte is the sum of the 277 bytes before it, modulo 256. It has to be computed after
    // all the link settings are in place.
    EXPECT_EQ(d[277], static_cast<std::uint8_t>(std::accumulate(d.begin(), d.begin() + 277, 0u) & 0xFF));

    const auto r = qm::link::buildScreenRestartDatagram(card.Address, id);
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin(), r.end()),
              (std::vector<std::uint8_t>{0xAB, 0x05, 0x0A, 0x80, 'V', 'E', 'L', 'M', 'O', 0x22, 0x33, 0x44, 0x55}));
}

TEST(Wan1Datagrams, BoxesAreReadIntoTheirBytesOrTheFirstBadOneIsNamed)
{
    using namespace qm::link;
    // The 18 texts stand in the order of the box constants. Spaces around a number and a leading
    // plus sign are accepted. The connection mode is not a box and is passed separately.
    const ExtendedBoxTexts good = {"00-11-22-33-44-55", "192", " 168", "0", "9 ", "45", "8001", "10", "1", "2", "3",
                                   "1", "2", "3", "4", "5", "+6", "90"};
    const ExtendedConfigParse ok = parseExtendedConfigBoxes(good, 2);
    // Fatal, because the lines below read through the optional.
    ASSERT_TRUE(ok.values);
    EXPECT_EQ(ok.values->id, (std::array<std::uint8_t, 4>{0x22, 0x33, 0x44, 0x55}));
    EXPECT_EQ(ok.values->ip, (std::array<std::uint8_t, 4>{192, 168, 0, 9}));
    EXPECT_EQ(ok.values->link.mode, 2);
    EXPECT_EQ(ok.values->link.heartbeatSeconds, 45);
    EXPECT_EQ(ok.values->link.serverPort, 8001);
    EXPECT_EQ(ok.values->link.serverIp, (std::array<int, 4>{10, 1, 2, 3}));
    EXPECT_EQ(ok.values->link.serverMac, (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ok.values->link.restartMinutes, 90);
    // No connection mode picked: local group mode.
    EXPECT_EQ(parseExtendedConfigBoxes(good, -1).values->link.mode, 1);

    // A value that does not fit is refused, never cut to its low byte.
    const std::vector<std::pair<int, std::string>> bad = {
        {kBoxId, "0011223344"},   {kBoxIp1, "300"},       {kBoxIp4, ""},       {kBoxHeartbeat, "-1"},
        {kBoxServerPort, "65536"}, {kBoxServerIp3, "1.5"}, {kBoxMac6, "0x10"}, {kBoxRestart, "256"},
    };
    for (const auto& [box, text] : bad) {
        // Each round spoils one box in a fresh copy of the good texts, so the reported box can
        // only be that one.
        ExtendedBoxTexts texts = good;
        texts[static_cast<std::size_t>(box)] = text;
        const ExtendedConfigParse r = parseExtendedConfigBoxes(texts, 1);
        EXPECT_FALSE(r.values) << text;
        EXPECT_EQ(r.badBox, box) << text;
    }
    // The largest values that still fit, one below the refused 65536 and 256 above.
    ExtendedBoxTexts edge = good;
    edge[kBoxServerPort] = "65535";
    edge[kBoxRestart] = "255";
    EXPECT_TRUE(parseExtendedConfigBoxes(edge, 1).values);
}

} // namespace
