// Sending the newer family's three blocks: every packet acknowledged by the
// replies the cards send (the older families' acknowledgements), retries
// after a lost copy, no success when a packet is never acknowledged or only
// another card answers, and the serial road stuffed. A card made of the fake
// transports rebuilds the blocks from what it receives.

#include "link_fixture.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

#include "link/fake_transport.h"
#include "link/pn_senders.h"
#include "platform/content_digest.h"
#include "support/model_fixture.h"

namespace qm::link::testing {
namespace {

const std::array<std::uint8_t, 6> kCardId{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x61};

LanResponder theCard(const QString& address = QStringLiteral("127.0.0.1"))
{
    return {address, {kCardId[2], kCardId[3], kCardId[4], kCardId[5]}};
}

// The card's side: frames checked and gathered in arrival order (a copy of
// the frame just taken is a retry and taken once), a block closing when its
// last packet arrives.
struct PnFakeCard {
    std::vector<std::vector<std::uint8_t>> blocks;
    std::vector<std::uint8_t> current;
    PnBytes last;
    int frames = 0;
    // Whether the card takes and answers frame number `frameNo` (from 1, every copy counted).
    std::function<bool(int frameNo, const PnFrameFields&)> answer = [](int, const PnFrameFields&) { return true; };

    bool take(const PnBytes& frame)
    {
        const auto fields = pnParseFrame(frame);
        if (!fields)
            return false;
        ++frames;
        if (!answer(frames, *fields))
            return false;
        if (frame != last) {
            current.insert(current.end(), fields->payload.begin(), fields->payload.end());
            if (fields->index + 1 == fields->count) {
                blocks.push_back(current);
                current.clear();
            }
        }
        last = frame;
        return true;
    }
};

QByteArray qbytes(const PnBytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); }
PnBytes bytes(const QByteArray& b) { return PnBytes(b.begin(), b.end()); }

class PnSenders : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        session = std::make_unique<LinkSession>(serial, udp);
        onSimulatedClock(clock, *session, serial, udp);
        ASSERT_TRUE(session->startListener());
        LinkTimings& t = session->timings();
        t.commandTimeoutMs = 300;
        t.serialPageTimeoutMs = 300;
        t.retrySettleMs = 50;
        t.serialEarliestReplyMs = 0;   // the fake line has no line time
        blocks.cardAddress = 4;
        blocks.screen.assign(4096, 0x14);
        blocks.screen[0] = 0xA5;   // bytes the serial road has to stuff
        blocks.screen[1] = 0xAE;
        blocks.screen[2] = 0xAA;
        blocks.data.resize(6144);
        for (std::size_t i = 0; i < blocks.data.size(); ++i)
            blocks.data[i] = static_cast<std::uint8_t>(i * 37);
        blocks.property.assign(8192, 0x14);
        blocks.property[100] = 7;
        udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
            if (card.take(bytes(s.datagram)))
                udp.deliverLater(qm::test::lanAcknowledgement(kCardId), s.address, 5);
        };
        serial.onWrite = [this](const QByteArray& written, int) {
            const auto frame = pnUnstuff(bytes(written));
            if (frame && card.take(*frame))
                serial.deliverLater(qm::test::serialAcknowledgement(4), 5);
        };
    }

    PnSendOutcome sendLan(PnSender& sender) { return sender.sendLan(blocks, "127.0.0.1", 9001, QString::fromUtf8("屏一"), {theCard()}); }

    SimulatedClock clock;
    FakeSerialTransport serial;
    FakeDatagramTransport udp;
    std::unique_ptr<LinkSession> session;
    PnBlocks blocks;
    PnFakeCard card;
};

TEST_F(PnSenders, EveryBlockArrivesOverUdpAndTheSerialLine)
{
    for (const bool lan : {true, false}) {
        SCOPED_TRACE(lan ? "udp" : "serial");
        card = {};
        PnSender sender(*session);
        int progress = 0;
        sender.onPacket = [&](int done, int total) {
            progress = done;
            EXPECT_EQ(total, 18);
        };
        const PnSendOutcome out = lan ? sendLan(sender) : sender.sendSerial(blocks, "COM1", 115200);
        ASSERT_TRUE(out.ok()) << out.error.toStdString();
        EXPECT_EQ(out.packetsAcknowledged, 18);
        EXPECT_EQ(progress, 18);
        ASSERT_EQ(card.blocks.size(), 3u);
        EXPECT_EQ(card.blocks[0], blocks.screen);
        EXPECT_EQ(card.blocks[1], blocks.data);
        EXPECT_EQ(card.blocks[2], blocks.property);
    }
    // The serial copies are stuffed: the first screen frame carries AA 05 AA 0E AA 0A.
    const QByteArray first = serial.writes.front();
    EXPECT_EQ(first.mid(15, 6), QByteArray("\xAA\x05\xAA\x0E\xAA\x0A", 6));
    EXPECT_FALSE(serial.isOpen());
}

// The data block left in its file (a size that is no whole number of
// packets): sent from the file however little of it the sender may hold at
// once, the same frames as from memory, on both roads.
TEST_F(PnSenders, TheDataBlockGoesOutFromItsFileWhateverTheSenderHoldsAtOnce)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "节目数据" / "PQ005.vm";
    std::filesystem::create_directories(file.parent_path());
    blocks.data.resize(6000);
    qm::test::writeFile(file, std::string(blocks.data.begin(), blocks.data.end()));
    std::vector<std::uint8_t> padded = blocks.data;
    padded.resize(6144, 0x14);

    for (const bool lan : {true, false}) {
        // What went out on the road.
        const auto wire = [&] {
            std::vector<QByteArray> out = serial.writes;
            if (lan) {
                out.clear();
                for (const FakeDatagramTransport::Sent& s : udp.sent)
                    out.push_back(s.datagram);
            }
            udp.sent.clear();
            serial.writes.clear();
            return out;
        };
        const auto send = [&](PnSender& sender, const PnBlocks& b) {
            return lan ? sender.sendLan(b, "127.0.0.1", 9001, QString::fromUtf8("屏一"), {theCard()})
                       : sender.sendSerial(b, "COM1", 115200);
        };
        // The frames from memory, as they always went out.
        wire();
        PnSender sender(*session);
        ASSERT_TRUE(send(sender, blocks).ok());
        const std::vector<QByteArray> fromMemory = wire();

        PnBlocks fromFile = blocks;
        fromFile.data.clear();
        fromFile.dataFile = file;
        fromFile.dataFileSize = 6000;
        fromFile.dataFileDigest = qm::ContentDigest::of(blocks.data);
        for (const std::size_t hold : {std::size_t{1}, std::size_t{1024}, std::size_t{3000}, std::size_t{1} << 20}) {
            SCOPED_TRACE(std::string(lan ? "udp" : "serial") + ", holding " + std::to_string(hold) + " bytes");
            fromFile.dataHoldBytes = hold;
            card = {};
            const PnSendOutcome out = send(sender, fromFile);
            ASSERT_TRUE(out.ok()) << out.error.toStdString();
            EXPECT_EQ(out.packetsTotal, 18);
            ASSERT_EQ(card.blocks.size(), 3u);
            EXPECT_EQ(card.blocks[1], padded);
            EXPECT_EQ(wire(), fromMemory);
        }
    }
}

// A data file that no longer gives the bytes generated is a failure naming
// it, never a success: gone or of another size before the first packet
// (nothing sent), cut short while its packets go out, other bytes of the
// same length (the last data packet is not sent), written to where its
// packets went out already, or a block without the fingerprint to check it
// by. A file removed while it is sent is still read to its end through the
// descriptor the sender holds: the card gets the bytes generated.
TEST_F(PnSenders, ADataFileThatChangesIsAFailureNamingIt)
{
    QTemporaryDir dir;
    const std::filesystem::path file = std::filesystem::path(dir.path().toStdString()) / "节目数据" / "PQ005.vm";
    const std::string generated(blocks.data.begin(), blocks.data.end());
    const auto shorten = [&file] { std::filesystem::resize_file(file, 1024); };
    const auto remove = [&file] { std::filesystem::remove(file); };
    // 1,024 other bytes at `at`, in place; the time of the last change set
    // back as it was (a writer that hides) or a second later (one that does not).
    const auto overwrite = [&file](std::streamoff at, bool hidden) {
        return [&file, at, hidden] {
            struct stat before {};
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
            {
                std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(at);
                f.write(std::string(1024, '\x55').data(), 1024);
            }
            timespec times[2] = {before.st_atim, before.st_mtim};
            times[1].tv_sec += hidden ? 0 : 1;
            ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
        };
    };
    const struct {
        const char* name;
        std::function<void()> before;   // before the download
        std::function<void()> during;   // once data packet 1 was taken
        int acknowledged;               // -1: the download succeeds
        const char* reason;
        bool withoutDigest = false;
    } cases[] = {
        {"gone before the download", remove, {}, 0, "找不到文件"},
        {"longer than generated", [&file, &generated] { qm::test::writeFile(file, generated + "x"); }, {}, 0,
         "生成时 6144 字节，现在 6145 字节"},
        {"cut short during the download", {}, shorten, 4 + 2, "生成时 6144 字节，现在 1024 字节"},
        {"removed during the download", {}, remove, -1, ""},
        {"other bytes before the download", overwrite(3072, true), {}, 4 + 5, "内容与生成时不同"},
        {"other bytes ahead, written unseen", {}, overwrite(3072, true), 4 + 5, "内容与生成时不同"},
        {"other bytes where packets went out", {}, overwrite(0, false), 4 + 2, "下载时被改写"},
        {"no fingerprint to check by", {}, {}, 0, "内容与生成时不同", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(file.parent_path());
        qm::test::writeFile(file, generated);
        if (c.before)
            c.before();
        PnBlocks fromFile = blocks;
        fromFile.data.clear();
        fromFile.dataFile = file;
        fromFile.dataFileSize = 6144;
        fromFile.dataFileDigest = c.withoutDigest ? std::nullopt : std::optional(qm::ContentDigest::of(blocks.data));
        fromFile.dataHoldBytes = 1024;
        card = {};
        card.answer = [&c](int, const PnFrameFields& f) {
            if (c.during && f.count == 6 && f.index == 1)
                c.during();
            return true;
        };
        udp.sent.clear();
        PnSender sender(*session);
        const PnSendOutcome out = sender.sendLan(fromFile, "127.0.0.1", 9001, QString::fromUtf8("屏一"), {theCard()});
        if (c.acknowledged < 0) {
            ASSERT_TRUE(out.ok()) << out.error.toStdString();
            EXPECT_EQ(card.blocks.at(1), blocks.data);
            continue;
        }
        EXPECT_EQ(out.status, PnSendStatus::DataFileError);
        EXPECT_EQ(out.packetsAcknowledged, c.acknowledged);
        EXPECT_EQ(udp.sent.size(), static_cast<std::size_t>(c.acknowledged));
        EXPECT_LT(card.blocks.size(), 2u);
        EXPECT_TRUE(out.error.contains(QString::fromStdString(file.string()))) << out.error.toStdString();
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.reason))) << out.error.toStdString();
    }
}

TEST_F(PnSenders, ALostCopyIsSentAgainAndALostPacketFailsTheDownload)
{
    // The card misses the first copy of frame 6: it is sent again.
    card.answer = [](int n, const PnFrameFields&) { return n != 6; };
    PnSender sender(*session);
    PnSendOutcome out = sendLan(sender);
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(out.sends, 19);
    EXPECT_EQ(card.blocks.at(1), blocks.data);

    // Data packet 2 never acknowledged: no success, the network failure text,
    // nothing after it sent.
    card = {};
    card.answer = [](int, const PnFrameFields& f) { return !(f.count == 6 && f.index == 2); };
    udp.sent.clear();
    out = sendLan(sender);
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
    EXPECT_EQ(udp.sent.size(), 4u + 2 + 3);
    EXPECT_TRUE(out.error.startsWith(QString::fromUtf8("屏一网络通讯故障")));
    EXPECT_EQ(out.packetsTotal, 18);
}

// A one-packet download answered by one reply: the replies the cards send
// (the older families' acknowledgements, as they are counted) end the wait,
// nothing else does.
TEST_F(PnSenders, OnlyTheCardsAcknowledgementsEndTheWait)
{
    blocks.screen.assign(16, 0x21);
    blocks.data.clear();
    blocks.property.clear();
    blocks.packetSize = 16;
    session->timings().commandTimeoutMs = 60;
    session->timings().serialPageTimeoutMs = 60;
    session->timings().retrySettleMs = 0;
    const PnBytes frame = pnFrame(4, blocks.screen, 0, 1);
    QByteArray readBack(104, '\0');
    readBack.replace(0, 22, qm::test::lanAcknowledgement(kCardId, '(', '\x27'));
    QByteArray serialReadBack(27, '\0');
    const std::uint8_t rb[] = {5, 0, 7, 0, 1, 1, 4, 7, 1, 0, 2, 1, 18, 12, 1, 0, 0, 200, 100, 7, 30, 19, 0, 6, 15, 23, 45};
    unsigned sum = 0;
    for (int i = 0; i < 27; ++i) {
        serialReadBack[i] = static_cast<char>(rb[i]);
        sum += i == 3 ? 0u : rb[i];
    }
    serialReadBack[3] = static_cast<char>(sum & 0xFF);
    QByteArray badSum = serialReadBack;
    badSum[3] = static_cast<char>(badSum[3] + 1);
    auto otherId = kCardId;
    otherId[5] = 0x62;
    // The reply format of the frames themselves: the header and the packet's sum.
    const std::uint16_t packetSum = pnSum(std::span(frame).first(frame.size() - 3));
    const std::uint8_t sumBytes[] = {static_cast<std::uint8_t>(packetSum >> 8), static_cast<std::uint8_t>(packetSum)};
    const PnBytes echo = pnFrame(4, sumBytes, 0, 1);

    const struct {
        const char* name;
        bool lan;
        QByteArray reply;
        bool counts;
    } cases[] = {
        {"AB < ;", true, qm::test::lanAcknowledgement(kCardId), true},
        {"AB 2 1", true, qm::test::lanAcknowledgement(kCardId, '2', '1'), true},
        {"AB ( 27, a read-back", true, readBack, true},
        {"4 bytes", true, QByteArray("\xAB<;\x01", 4), true},
        {"3 bytes", true, QByteArray("\xAB<;", 3), false},
        {"18 bytes", true, qm::test::lanAcknowledgement(kCardId).left(18), false},
        {"another card's id", true, qm::test::lanAcknowledgement(otherId), false},
        {"a search reply", true, searchReplyDatagram("屏一", 0x61), false},
        {"the frame's header and sum", true, qbytes(echo), false},
        {"60 05 00 00 62", false, qm::test::serialAcknowledgement(4), true},
        {"60 04 00 00 62", false, qm::test::serialAcknowledgement(3), false},
        {"the 27-byte read-back", false, serialReadBack, true},
        {"a read-back with a wrong sum", false, badSum, false},
        {"the frame's header and sum, stuffed", false, qbytes(PN_Data_Tans(echo)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        udp.onSend = [&](const FakeDatagramTransport::Sent& s, int) { udp.deliverLater(c.reply, s.address, 5); };
        serial.onWrite = [&](const QByteArray&, int) { serial.deliverLater(c.reply, 5); };
        PnSender sender(*session);
        const PnSendOutcome out = c.lan ? sendLan(sender) : sender.sendSerial(blocks, "COM1", 115200);
        EXPECT_EQ(out.ok(), c.counts) << out.error.toStdString();
        EXPECT_EQ(out.error.isEmpty(), c.counts);
    }
}

TEST_F(PnSenders, AnotherCardsReplyNeverStandsForThisCards)
{
    // Data packet 2 never reaches the card; a card at another address that
    // heard the frame answers it (with the same id).
    udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
        const auto fields = pnParseFrame(bytes(s.datagram));
        const bool lost = fields && fields->count == 6 && fields->index == 2;
        if (!lost && card.take(bytes(s.datagram)))
            udp.deliverLater(qm::test::lanAcknowledgement(kCardId), QStringLiteral("127.0.0.1"), 5);
        if (lost || s.address == "255.255.255.255")
            udp.deliverLater(qm::test::lanAcknowledgement(kCardId), QStringLiteral("127.0.0.9"), 5);
    };
    PnSender sender(*session);
    PnSendOutcome out = sendLan(sender);
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
    EXPECT_TRUE(out.error.startsWith(QString::fromUtf8("屏一网络通讯故障")));

    // Sent to every card, a packet counts when every found card answered it:
    // the card that missed data packet 2 fails the download there.
    const std::vector<LanResponder> both{theCard(), theCard(QStringLiteral("127.0.0.9"))};
    card = {};
    out = sender.sendLan(blocks, "255.255.255.255", 9001, QString::fromUtf8("群发"), both);
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
    card = {};
    udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
        if (card.take(bytes(s.datagram)))
            for (const char* from : {"127.0.0.1", "127.0.0.9"})
                udp.deliverLater(qm::test::lanAcknowledgement(kCardId), QString::fromLatin1(from), 5);
    };
    out = sender.sendLan(blocks, "255.255.255.255", 9001, QString::fromUtf8("群发"), both);
    EXPECT_TRUE(out.ok()) << out.error.toStdString();
}

// No reply names the packet it answers. The first copy of data packet 1 is
// answered late, after its retry was answered; data packet 2 never reaches
// the card. The late reply must not pass for packet 2's: after a retry the
// next packet waits until no reply to the retried one can still come. With
// that wait off, the late reply is taken for packet 2's.
TEST_F(PnSenders, ALateReplyAfterARetryNeverStandsForTheNextPacket)
{
    LinkTimings& t = session->timings();
    t.commandTimeoutMs = 60;
    t.serialPageTimeoutMs = 60;
    t.settleMarginMs = 20;
    for (const bool lan : {true, false}) {
        for (const bool waitOut : {true, false}) {
            SCOPED_TRACE(std::string(lan ? "udp" : "serial") + (waitOut ? "" : ", no wait after a retry"));
            t.retrySettleMs = waitOut ? -1 : 0;
            card = {};
            int dataPacket1Copies = 0;
            const auto handle = [&](const PnBytes& frame, const std::function<void(int)>& reply) {
                const auto fields = pnParseFrame(frame);
                const bool data = fields && fields->count == 6;
                if (data && fields->index == 2)
                    return;   // every copy lost
                if (!card.take(frame))
                    return;
                const bool late = data && fields->index == 1 && dataPacket1Copies++ == 0;
                reply(late ? 90 : 5);
            };
            udp.onSend = [&](const FakeDatagramTransport::Sent& s, int) {
                handle(bytes(s.datagram),
                       [&](int ms) { udp.deliverLater(qm::test::lanAcknowledgement(kCardId), s.address, ms); });
            };
            serial.onWrite = [&](const QByteArray& written, int) {
                if (const auto frame = pnUnstuff(bytes(written)))
                    handle(*frame, [&](int ms) { serial.deliverLater(qm::test::serialAcknowledgement(4), ms); });
            };
            PnSender sender(*session);
            const PnSendOutcome out = lan ? sendLan(sender) : sender.sendSerial(blocks, "COM1", 115200);
            if (waitOut) {
                EXPECT_FALSE(out.ok());
                EXPECT_EQ(out.packetsAcknowledged, 4 + 2);
            } else {
                EXPECT_GE(out.packetsAcknowledged, 4 + 3);   // the fault gets through
            }
            // Let every reply still on its way arrive before the next case.
            clock.advance(300);
        }
    }
}

TEST(SerialLineTime, TenBitsAByteRoundedUp)
{
    struct Case {
        qsizetype bytes;
        qint32 baud;
        int ms;
    };
    for (const Case& c : {Case{265, 19200, 139}, Case{2082, 19200, 1085}, Case{2082, 115200, 181},
                          Case{1920, 19200, 1000}, Case{0, 19200, 0}, Case{265, 0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.bytes << " bytes at " << c.baud);
        EXPECT_EQ(serialLineTimeMs(c.bytes, c.baud), c.ms);
    }
}

// A packet whose every byte is stuffed needs more than a second on a
// 19,200-baud line, and the card answers only once it holds all of it: the
// wait for each copy covers the packet's own line time, however short the
// wait for a reply is set.
TEST_F(PnSenders, TheSerialWaitCoversThePacketsLineTime)
{
    blocks.screen.assign(1024, 0xA5);
    blocks.data.clear();
    blocks.property.clear();
    const PnBytes stuffed = PN_Data_Tans(pnFrame(4, blocks.screen, 0, 1));
    ASSERT_GT(stuffed.size(), 2048u);

    session->timings().serialEarliestReplyMs = 120;   // a line with a line time
    session->timings().serialPageTimeoutMs = 100;
    session->timings().serialPageTries = 1;
    session->timings().retrySettleMs = 0;
    serial.onWrite = [](const QByteArray&, int) {};   // the card stays silent
    PnSender sender(*session);
    const qint64 start = clock.nowMs();
    const PnSendOutcome out = sender.sendSerial(blocks, "COM1", kClassicBaudRate);
    EXPECT_EQ(out.status, PnSendStatus::NoReply);
    EXPECT_EQ(out.sends, 1);
    EXPECT_GE(clock.nowMs() - start, serialLineTimeMs(static_cast<qsizetype>(stuffed.size()), kClassicBaudRate));
}

} // namespace
} // namespace qm::link::testing
