// Pack files and the group road over fake transports: the reader refuses
// every value a recording cannot produce, a recording sends nothing on any
// line, a replay holds the link and reports a target it cannot reach, and a
// group's targets come only from cards the last search found.

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "link/classic_senders.h"
#include "link/download_frames.h"
#include "link/fake_transport.h"
#include "link/group_download.h"
#include "link/link_session.h"
#include "link/pack_file.h"
#include "link_fixture.h"
#include "model/stored_names.h"
#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::link {
namespace {

namespace fs = std::filesystem;
using testing::lanAckFrom;
using testing::LinkTest;

std::vector<std::uint8_t> readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void putInt32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

Tit foundCard(const std::string& name, std::uint8_t last)
{
    Tit t;
    t.CardName = name;
    t.CardId = "0A-1B-2C-3D-4E-" + QByteArray(1, static_cast<char>(last)).toHex().toUpper().toStdString();
    t.Ip = {127, 0, 0, 1};
    return t;
}

class GroupRoadTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // Packs go under a data root of this test's own.
        ASSERT_TRUE(home.isValid());
        qm::paths::setDataRoot(fs::path(home.path().toStdString()));
        udp.listen(0, nullptr);
        testing::onSimulatedClock(clock, session, serial, udp);
        LinkTimings& t = session.timings();
        t.commandTimeoutMs = 60;
        t.lanPageTimeoutMs = 60;
        t.retrySettleMs = 0;
        screen().ProgramCount = 3;
        screen().DataPages = 2;
        generated.image.resize(2 * 4096);
        for (std::size_t i = 0; i < generated.image.size(); ++i)
            generated.image[i] = static_cast<std::uint8_t>(i * 7);
        generated.table.assign(512, 0x5A);
        generated.frames = downloadFrameSequence(screen(), generated.image, generated.table, UILanguage);
        projectPath = G("/数据/工程文件/商场大屏.vmp");
    }

    void TearDown() override { qm::paths::setDataRoot({}); }

    TxianshipingProp& screen() { return currentScreen(); }

    // A pack of the download above, recorded with the screen on the serial
    // road and no card found.
    fs::path recordOne()
    {
        const fs::path path = packFilePath(G("广告群"));
        const std::string failure = recordPack(session, path, projectPath, screen(), generated);
        EXPECT_EQ(failure, "");
        return path;
    }

    // Every datagram a fake card answers at once with the id ending `last`.
    void answerAs(std::uint8_t last)
    {
        udp.onSend = [this, last](const FakeDatagramTransport::Sent&, int) {
            udp.deliverLater(lanAckFrom(last), QStringLiteral("127.0.0.1"));
        };
    }

    GroupTarget oneCard(std::uint8_t last)
    {
        GroupTarget t;
        t.cardIdText = "2C-3D-4E-" + QByteArray(1, static_cast<char>(last)).toHex().toUpper().toStdString();
        t.address = QStringLiteral("255.255.255.255");
        t.responders.push_back({QStringLiteral("127.0.0.1"), {0x2C, 0x3D, 0x4E, last}});
        t.label = G("广告群");
        return t;
    }

    QTemporaryDir home;
    SimulatedClock clock;
    FakeSerialTransport serial;
    FakeDatagramTransport udp;
    LinkSession session{serial, udp};
    GeneratedDownload generated;
    std::string projectPath;
};

TEST_F(GroupRoadTest, RecordingSendsNothingOnAnyLineAndReadsBackWhole)
{
    serial.ports.clear();   // no port listed, no card found: recording needs neither
    const fs::path path = recordOne();
    EXPECT_TRUE(udp.sent.empty());
    EXPECT_TRUE(serial.writes.empty());
    EXPECT_TRUE(serial.opened.empty());
    EXPECT_EQ(session.PackMode, 0);
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(path)));

    const std::vector<std::uint8_t> bytes = readAll(path);
    EXPECT_EQ(bytes.size(), 12 + projectPath.size() + 282 + 4 + 32 * 282 + 2 * 282);
    const PackReadResult r = parsePack(bytes);
    ASSERT_TRUE(r.pack) << r.error;
    EXPECT_EQ(r.pack->projectPath, projectPath);
    EXPECT_EQ(r.pack->programCount, 3);
    EXPECT_EQ(r.pack->dataPages, 2);
    ASSERT_EQ(r.pack->recordCount(), 1 + 32 + 2);
    for (int i = 0; i < r.pack->recordCount(); ++i) {
        const ClassicLanDatagram d = r.pack->datagram(i);
        const std::vector<std::uint8_t> frame(d.begin() + 13, d.end());
        EXPECT_EQ(frame, std::vector<std::uint8_t>(generated.frames.begin() + i * 265,
                                                   generated.frames.begin() + (i + 1) * 265))
            << "record " << i;
    }
}

TEST_F(GroupRoadTest, TheReaderRefusesEveryForgedOrCutValue)
{
    const std::vector<std::uint8_t> good = readAll(recordOne());
    ASSERT_TRUE(parsePack(good).pack);
    const std::size_t l = projectPath.size();
    const std::size_t programCountAt = 8 + l, firstRecordAt = 12 + l, pagesAt = 294 + l;
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> change;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }},
        {"path length negative", [](auto& b) { putInt32(b, 0, -1); }},
        {"path length 4097", [](auto& b) { putInt32(b, 0, 4097); }},
        {"path longer than the file", [&](auto& b) { putInt32(b, 0, static_cast<std::int32_t>(b.size())); }},
        {"program count 129", [&](auto& b) { putInt32(b, programCountAt, 129); }},
        {"program count -1", [&](auto& b) { putInt32(b, programCountAt, -1); }},
        {"program count 5 (one table record more)", [&](auto& b) { putInt32(b, programCountAt, 5); }},
        {"record length 277", [&](auto& b) { putInt32(b, firstRecordAt, 277); }},
        {"record length 279", [&](auto& b) { putInt32(b, firstRecordAt, 279); }},
        {"data record length 0", [&](auto& b) { putInt32(b, pagesAt + 4, 0); }},
        {"page count 1153", [&](auto& b) { putInt32(b, pagesAt, 1153); }},
        {"page count -1", [&](auto& b) { putInt32(b, pagesAt, -1); }},
        {"page count 3", [&](auto& b) { putInt32(b, pagesAt, 3); }},
        {"page count 0", [&](auto& b) { putInt32(b, pagesAt, 0); }},
        {"one byte short", [](auto& b) { b.pop_back(); }},
        {"one byte more", [](auto& b) { b.push_back(0); }},
        {"cut inside the first record", [&](auto& b) { b.resize(firstRecordAt + 100); }},
        {"cut before the page count", [&](auto& b) { b.resize(pagesAt + 2); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> b = good;
        c.change(b);
        const PackReadResult r = parsePack(b);
        EXPECT_FALSE(r.pack) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
    // The largest pack the limits allow is read; its size is what they give.
    EXPECT_EQ(packSize(4096, 128, 1152), 16u + 4096u + (1u + 1152u * 16u + 64u) * 282u);
}

TEST_F(GroupRoadTest, AReplayCarriesTheTargetsIdAndHoldsTheLink)
{
    const PackReadResult r = readPackFile(recordOne());
    ASSERT_TRUE(r.pack) << r.error;
    answerAs(0x51);
    // A command started from inside a replay's wait (a timer, a menu item) is refused.
    std::vector<LinkStatus> nested;
    std::function<void()> tick = [&] {
        nested.push_back(SendDispScreenSet(session, 0, kSubBrightness).status);
        if (nested.size() < 3)
            clock.runLater(0, &udp, tick);
    };
    clock.runLater(0, &udp, tick);
    const ReplayReport report = replayPack(session, *r.pack, oneCard(0x51), 1201);
    EXPECT_TRUE(report.done(*r.pack)) << report.failures;
    EXPECT_EQ(report.pagesAcked, 32);
    EXPECT_EQ(report.memo, std::vector<std::string>{G("广告群----下载完毕!")});
    ASSERT_EQ(udp.sent.size(), 35u);
    for (std::size_t i = 0; i < udp.sent.size(); ++i) {
        const QByteArray& d = udp.sent[i].datagram;
        ASSERT_EQ(d.size(), 278);
        EXPECT_EQ(d.mid(9, 4), QByteArray::fromHex("2C3D4E51")) << i;
        const ClassicLanDatagram recorded = r.pack->datagram(static_cast<int>(i));
        EXPECT_EQ(d.left(9), QByteArray(reinterpret_cast<const char*>(recorded.data()), 9)) << i;
        EXPECT_EQ(d.mid(13), QByteArray(reinterpret_cast<const char*>(recorded.data() + 13), 265)) << i;
    }
    ASSERT_FALSE(nested.empty());
    for (LinkStatus s : nested)
        EXPECT_EQ(s, LinkStatus::Refused);
    EXPECT_FALSE(session.busy());
}

TEST_F(GroupRoadTest, UnreachableTargetsAndLostPagesAreFailures)
{
    const PackReadResult r = readPackFile(recordOne());
    ASSERT_TRUE(r.pack);
    // No card id: nothing sent, and counted with its line.
    GroupTarget noId = oneCard(0x51);
    noId.cardIdText = "  ";
    ReplayReport report = replayPack(session, *r.pack, noId, 1201);
    EXPECT_EQ(report.failures, 1);
    EXPECT_EQ(report.memo, std::vector<std::string>{G("广告群----网络通讯故障,没有下载完毕!")});
    EXPECT_TRUE(udp.sent.empty());
    EXPECT_FALSE(report.done(*r.pack));

    // The fifth data record is never answered: no table goes out.
    udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
        const bool fifthData = s.datagram.mid(2, 2) == "CB" && static_cast<std::uint8_t>(s.datagram[13 + 8]) == 5;
        if (!fifthData)
            udp.deliverLater(lanAckFrom(0x51), QStringLiteral("127.0.0.1"));
    };
    report = replayPack(session, *r.pack, oneCard(0x51), 1201);
    EXPECT_EQ(report.pagesAcked, 4);
    EXPECT_EQ(report.tableAcked, 0);
    EXPECT_GE(report.failures, 1);
    for (const auto& s : udp.sent)
        EXPECT_NE(s.datagram.mid(2, 2), "/.");
    EXPECT_EQ(report.memo.front(), G("广告群----网络通讯故障,没有下载完毕!"));
}

TEST_F(GroupRoadTest, TargetsComeOnlyFromCardsTheSearchFound)
{
    const std::vector<Tit> found = {foundCard(G("一号屏"), 0x50), foundCard(G("二号屏"), 0x51),
                                    foundCard(G("三号屏"), 0x52)};
    GroupPlan g;
    g.name = G("东门");
    g.screens = {{G("一号屏"), 0, true}, {G("二号屏"), 1, true}, {G("三号屏"), 2, true}};
    GroupTargets t = planGroupTargets(g, found, 3, "255.255.255.255", 0);
    ASSERT_TRUE(t.broadcast);
    ASSERT_EQ(t.targets.size(), 1u);
    EXPECT_EQ(t.targets[0].cardIdText, "63-63-63-63");
    EXPECT_EQ(t.targets[0].responders.size(), 3u);   // ReplyTarget 3

    g.screens[1].checked = false;
    t = planGroupTargets(g, found, 3, "255.255.255.255", 0);
    EXPECT_FALSE(t.broadcast);
    ASSERT_EQ(t.targets.size(), 2u);
    EXPECT_EQ(t.targets[0].cardIdText, "2C-3D-4E-50");
    EXPECT_EQ(t.targets[1].cardIdText, "2C-3D-4E-52");
    for (const GroupTarget& x : t.targets) {
        EXPECT_EQ(x.responders.size(), 1u);   // ReplyTarget 1
        EXPECT_EQ(x.address, "255.255.255.255");
    }
    // Receive mode: to each card's own address, its name in the log lines.
    t = planGroupTargets(g, found, 3, "255.255.255.255", 1);
    ASSERT_EQ(t.targets.size(), 2u);
    EXPECT_EQ(t.targets[1].address, "127.0.0.1");
    EXPECT_EQ(t.targets[1].label, G("东门------三号屏"));

    // Stale indexes: past the cards found, negative, or naming another card.
    struct Case {
        std::int32_t index;
        std::string name;
        std::int32_t foundCount;
    };
    for (const Case& c : std::vector<Case>{{3, G("三号屏"), 3}, {-1, G("三号屏"), 3}, {2, G("三号屏"), 2},
                                           {1, G("三号屏"), 3}, {1000000, G("三号屏"), 3}}) {
        g.screens = {{G("一号屏"), 0, true}, {c.name, c.index, true}};
        t = planGroupTargets(g, found, c.foundCount, "255.255.255.255", 0);
        EXPECT_EQ(t.skipped.size(), 1u) << c.index;
        ASSERT_EQ(t.targets.size(), 1u) << c.index;
        EXPECT_EQ(t.targets[0].responders.size(), 1u) << c.index;
    }
    // A group without checked screens has no target.
    g.screens = {{G("一号屏"), 0, false}};
    EXPECT_TRUE(planGroupTargets(g, found, 3, "255.255.255.255", 0).targets.empty());

    // An id the group byte cannot carry (300 would go out as 44): no target, and said.
    g.screens = {{G("一号屏"), 0, true}, {G("二号屏"), 1, false}};
    for (const std::int32_t id : {0, 255, 256, 300, -1}) {
        g.groupId = id;
        for (const std::int32_t receiveMode : {0, 1}) {
            t = planGroupTargets(g, found, 3, "255.255.255.255", receiveMode);
            EXPECT_EQ(t.targets.size(), id >= 0 && id <= 255 ? 1u : 0u) << id;
            EXPECT_EQ(t.skipped.size(), id >= 0 && id <= 255 ? 0u : 1u) << id;
        }
    }
}

// The group file keeps a card's name cleaned ("1/F大厅" as "1_F大厅"): the
// card that reports the name is the screen kept under it.
TEST_F(GroupRoadTest, ACardIsTheScreenItsNameIsKeptAs)
{
    const std::vector<Tit> found = {foundCard(G("1/F大厅"), 0x50), foundCard(G("东门:2号"), 0x51),
                                    foundCard(G("后门\\3号"), 0x52), foundCard(G("仓库]4号"), 0x53)};
    GroupPlan g;
    g.name = G("东门");
    g.screens = {{G("1_F大厅"), 0, true}, {G("东门_2号"), 1, true}, {G("后门_3号"), 2, true}, {G("仓库_4号"), 3, false}};
    const GroupTargets t = planGroupTargets(g, found, 4, "255.255.255.255", 0);
    EXPECT_TRUE(t.skipped.empty());
    ASSERT_EQ(t.targets.size(), 3u);
    EXPECT_EQ(t.targets[0].cardIdText, "2C-3D-4E-50");
    EXPECT_EQ(t.targets[1].cardIdText, "2C-3D-4E-51");
    EXPECT_EQ(t.targets[2].cardIdText, "2C-3D-4E-52");
    g.screens[3].checked = true;
    EXPECT_TRUE(planGroupTargets(g, found, 4, "255.255.255.255", 0).broadcast);
}

// Two found cards whose names one section keeps ("1/F大厅" and "1_F大厅",
// "A1" and "a1"): the screen's index names one of them for both, so
// neither is a target, and the line names both.
TEST_F(GroupRoadTest, AScreenTwoFoundCardsShareReachesNeither)
{
    struct Case {
        const char* first;
        const char* second;
    } cases[] = {{"1/F大厅", "1_F大厅"}, {"A1屏", "a1屏"}, {"东屏", "东屏"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        const std::vector<Tit> found = {foundCard(G(c.first), 0x50), foundCard(G("二号屏"), 0x51),
                                        foundCard(G(c.second), 0x52)};
        GroupPlan g;
        g.name = G("东门");
        g.screens = {{qm::cleanStoredName(G(c.first)), 2, true}, {G("二号屏"), 1, true}};
        for (const int receiveMode : {0, 1}) {
            const GroupTargets t = planGroupTargets(g, found, 3, "255.255.255.255", receiveMode);
            ASSERT_EQ(t.skipped.size(), 1u);
            EXPECT_NE(t.skipped[0].find(G(c.first)), std::string::npos) << qm::gbk::toUtf8(t.skipped[0]);
            EXPECT_NE(t.skipped[0].find(G(c.second)), std::string::npos) << qm::gbk::toUtf8(t.skipped[0]);
            for (const GroupTarget& x : t.targets)
                for (const LanResponder& r : x.responders)
                    EXPECT_EQ(r.id, (CardIdBytes{0x2C, 0x3D, 0x4E, 0x51}));
        }
    }
}

// Group names the cleaning makes alike keep packs of their own; a name
// typed as another's pack file is refused, naming the group whose pack it is.
TEST_F(GroupRoadTest, EveryGroupHasAPackOfItsOwn)
{
    const std::pair<const char*, const char*> apart[] = {
        {".x", "_x"}, {".", "_"}, {"a\tb", "a_b"}, {"\x01_", "_\x01"}, {"..", "__"}, {"ctl\x01", "ctl_"}};
    for (const auto& [one, other] : apart) {
        SCOPED_TRACE(one);
        const fs::path a = packFilePath(G(one));
        const fs::path b = packFilePath(G(other));
        EXPECT_NE(a, b);
        for (const fs::path& p : {a, b}) {
            EXPECT_EQ(p.parent_path(), qm::paths::packDir());
            const std::string name = p.filename().string();
            EXPECT_NE(name.front(), '.') << name;
            EXPECT_TRUE(std::none_of(name.begin(), name.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
            })) << name;
        }
    }
    // An ordinary name is the file's.
    EXPECT_EQ(packFilePath(G("东门")).filename(), fs::path("东门.VMDATA"));
    EXPECT_EQ(packFilePath(G("_x")).filename(), fs::path("_x.VMDATA"));

    const auto plans = [](std::vector<const char*> names) {
        std::vector<GroupPlan> out;
        for (const char* n : names)
            out.push_back(GroupPlan{G(n), 0, "aaa", {{G("屏"), 0, true}}, 1});
        return out;
    };
    std::vector<GroupPack> packs = groupPackFiles(plans({".x", "_x", "东门"}));
    ASSERT_EQ(packs.size(), 3u);
    for (const GroupPack& p : packs) {
        EXPECT_TRUE(p.clash.empty());
        EXPECT_FALSE(p.file.empty());
    }
    // "_x~2E" is the file ".x" is given; "A" and "a" may be one file.
    for (const auto& names : {std::vector<const char*>{".x", "东门", "_x~2E"}, std::vector<const char*>{"A", "东门", "a"}}) {
        packs = groupPackFiles(plans(names));
        ASSERT_EQ(packs.size(), 3u);
        EXPECT_TRUE(packs[0].clash.empty());
        EXPECT_TRUE(packs[2].file.empty());
        EXPECT_NE(packs[2].clash.find(G("”与群“") + names[0] + G("”")), std::string::npos)
            << qm::gbk::toUtf8(packs[2].clash);
    }
    // A group that records nothing takes no file from another.
    std::vector<GroupPlan> some = plans({".x", "_x~2E"});
    some[0].screens[0].checked = false;
    packs = groupPackFiles(some);
    EXPECT_TRUE(packs[1].clash.empty());
    EXPECT_EQ(packs[1].file, packFilePath("_x~2E"));
}

TEST_F(GroupRoadTest, GroupSettingsGoToEachGroupsTargetsWithItsId)
{
    screen().CommMode = G("网口");
    const std::vector<Tit> cards = {foundCard(G("一号屏"), 0x50), foundCard(G("二号屏"), 0x51),
                                    foundCard(G("三号屏"), 0x52)};
    for (std::size_t i = 0; i < cards.size(); ++i)
        FoundCards[i] = cards[i];
    FoundCardCount = 3;
    // Every card addressed answers: all of them to the group's broadcast.
    udp.onSend = [this](const FakeDatagramTransport::Sent& s, int) {
        const QByteArray id = s.datagram.mid(9, 4);
        for (std::uint8_t last : {0x50, 0x51, 0x52})
            if (id == QByteArray::fromHex("63636363") || id == QByteArray::fromHex("2C3D4E") + char(last))
                udp.deliverLater(lanAckFrom(last), QStringLiteral("127.0.0.1"));
    };
    GroupPlan all{G("东门"), 4, "aaa", {{G("一号屏"), 0, true}, {G("二号屏"), 1, true}}};
    GroupPlan some{G("西门"), 5, "aaa", {{G("三号屏"), 2, true}, {G("二号屏"), 1, false}}};
    GroupPlan none{G("南门"), 6, "aaa", {{G("二号屏"), 1, false}}};
    const GroupCommandReport r = groupSettingsCommand(session, {all, some, none}, 2, 0, kSubBrightness, 0);
    EXPECT_EQ(r.targets, 2);
    EXPECT_EQ(r.failures, 0);
    ASSERT_EQ(udp.sent.size(), 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(udp.sent[0].datagram[1]), 4);
    EXPECT_EQ(udp.sent[0].datagram.mid(9, 4), QByteArray::fromHex("63636363"));
    EXPECT_EQ(static_cast<std::uint8_t>(udp.sent[1].datagram[1]), 5);
    EXPECT_EQ(udp.sent[1].datagram.mid(9, 4), QByteArray::fromHex("2C3D4E52"));
    for (const auto& sent : udp.sent) {
        EXPECT_EQ(static_cast<std::uint8_t>(sent.datagram[13 + 2]), kSubBrightness);
        EXPECT_EQ(sent.address, "255.255.255.255");
    }
}

} // namespace
} // namespace qm::link

namespace qm::link {
namespace {

// Which group gets a pack, read from the group file as both the window's
// group download and the generation tool read it: only an entry that
// counts checked screens and has a checked screen.
TEST_F(GroupRoadTest, OnlyAGroupWithCheckedScreensGetsAPack)
{
    struct Case {
        const char* name;
        int counted;                  // "fsGroupDisplayCount"; -1: no key
        std::vector<int> checkboxes;  // each screen's "checkbox"
        bool pack;
        int sendMode;
    } cases[] = {
        {"every screen checked", 2, {2, 2}, true, 2},
        {"one of two checked", 1, {2, 1}, true, 1},
        {"none counted, none checked", 0, {1, 1}, false, 1},
        {"no count key", -1, {2}, false, 2},
        {"counted but every box unchecked", 1, {1}, false, 1},
        {"no screen", 1, {}, false, 1},
    };
    const fs::path file = fs::path(home.path().toStdString()) / "群组.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ini = "[Group]\r\nGroupcount=1\r\n[Group1]\r\nGroupName=" + G("大厅") + "\r\n[" + G("大厅") +
                          "]\r\nGroupID=3\r\nGroupDisplayCount=" + std::to_string(c.checkboxes.size()) + "\r\n";
        if (c.counted >= 0)
            ini += "fsGroupDisplayCount=" + std::to_string(c.counted) + "\r\n";
        for (std::size_t k = 0; k < c.checkboxes.size(); ++k)
            ini += "GroupDisplay" + std::to_string(k + 1) + "=" + G("屏") + std::to_string(k + 1) + "\r\n";
        for (std::size_t k = 0; k < c.checkboxes.size(); ++k)
            ini += "[" + G("屏") + std::to_string(k + 1) + "]\r\ncheckbox=" + std::to_string(c.checkboxes[k]) +
                   "\r\nGroupDisplayid=" + std::to_string(k) + "\r\n";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << ini;
        const std::vector<GroupPlan> plans = readGroupPlans(file);
        ASSERT_EQ(plans.size(), 1u);
        EXPECT_EQ(groupGetsPack(plans[0]), c.pack);
        EXPECT_EQ(groupSendMode(plans[0]), c.sendMode);
    }
}

} // namespace
} // namespace qm::link
