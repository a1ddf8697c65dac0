// The group download over UDP, end to end: a started window in multi-screen
// mode has found three simulated cards of one group; the download command
// records the group's pack and replays it. Every screen checked: one
// broadcast that all three acknowledge. One unchecked: one replay per
// checked card, each with its own id. A silent card: the status list stays
// open with both buttons, the failure is counted, and that card gets no
// table. The hardware settings dialog's send goes the same way: one
// broadcast, or one frame per checked card. Runs only inside the private
// network namespace of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "link/classic_frames.h"
#include "link/pack_file.h"
#include "window/link/manager_form.h"
#include "window/link/settings_form.h"
#include "window/link/window_link.h"
#include "window/link/download_commands.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/link/download_list_form.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "window/groups/group_panel.h"
#include "window/groups/group_panel_parts.h"
#include "support/model_fixture.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::VirtualCard;

const QByteArray kEveryCard = QByteArray::fromHex("63636363");

QByteArray idOf(std::uint8_t last)
{
    return QByteArray::fromHex("2C3D4E") + QByteArray(1, static_cast<char>(last));
}

class GroupDownloadUdp : public qm::test::UdpDownloadTest {
protected:
    std::vector<VirtualCard> cards() const override
    {
        std::vector<VirtualCard> c = {qm::test::lanCard(0x61, G("一号屏")), qm::test::lanCard(0x62, G("二号屏")),
                                      qm::test::lanCard(0x63 + 1, G("三号屏"))};
        for (VirtualCard& card : c)
            card.group = G("东门");
        return c;
    }

    // Screen 1 on the LAN, 64 x 16, two programs of one text area each.
    void project()
    {
        TxianshipingProp& x = oneLanScreen(64, 16);
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        x.ProgramCount = 2;
        chushihuajiemu(1, 2);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        for (int p = 1; p <= 2; ++p) {
            TjiemuProp& j = x.Programs[p];
            j.ProgramName = G("节目") + std::to_string(p);
            j.AreaCount = 1;
            qm::TTreeNode* node = items.addChild(screenNode, j.ProgramName);
            initAreaForType(1, p, 1, AreaTypeNames[1]);
            j.AreaType[1] = AreaTypeNames[1];
            j.AreaName[1] = G("通知") + std::to_string(p);
            j.AreaX[1] = 0;
            j.AreaY[1] = 0;
            j.AreaWidth[1] = 64;
            j.AreaHeight[1] = 16;
            j.AreaText[1] = G("欢迎光临") + std::to_string(p);
            items.addChild(node, j.AreaName[1]);
        }
    }

    int foundIndexOf(const std::string& name) const
    {
        for (int i = 0; i < FoundCardCount; ++i)
            if (FoundCards[static_cast<std::size_t>(i)].CardName == name)
                return i;
        return -1;
    }

    // The project in the window saved as `name` in the project folder; it
    // is then the open project.
    fs::path saveAs(const std::string& name)
    {
        const fs::path file = fs::path(ProjectFilesDir) / fs::path(name);
        std::string error;
        EXPECT_TRUE(f().saveProjectTo(file.string(), &error)) << error;
        ProjectFileName = file.string();
        return file;
    }

    // Group "东门" of the three cards, `checked` saying which are ticked;
    // multi-screen mode on. Its project file is `groupFile` when given,
    // else the project in the window, saved as "东门节目.vmp".
    void group(const std::vector<bool>& checked, const fs::path& groupFile = {})
    {
        const fs::path file = groupFile.empty() ? saveAs("东门节目.vmp") : groupFile;
        qm::IniFile settings(root() / "SystemFiles" / "LedSkyview.ini");
        ASSERT_TRUE(settings.writeString("data", "duoji", "1"));
        qm::IniFile ini(root() / "SystemFiles" / "LedGroup.ini");
        ini.writeInteger("Group", "Groupcount", 1);
        ini.writeString("Group1", "GroupName", G("东门"));
        ini.writeInteger("Group1", "GroupID", 1);
        const std::string g = G("东门");
        ini.writeInteger(g, "GroupID", 1);
        ini.writeString(g, "GroupFile", qm::paths::toStored(file).value_or(""));
        ini.writeInteger(g, "GroupDisplayCount", 3);
        int f = 0;
        for (int k = 0; k < 3; ++k) {
            const std::string name = sim.card(k).name;
            ASSERT_GE(foundIndexOf(name), 0) << k;
            ini.writeString(g, "GroupDisplay" + std::to_string(k + 1), name);
            ini.writeInteger(name, "GroupDisplayid", foundIndexOf(name));
            ini.writeInteger(name, "checkbox", checked[static_cast<std::size_t>(k)] ? 2 : 1);
            f += checked[static_cast<std::size_t>(k)] ? 1 : 0;
        }
        ini.writeInteger(g, "fsGroupDisplayCount", f);
    }

    // Every area of the project in the window shows `text`.
    static void showText(const std::string& text)
    {
        for (int p = 1; p <= ScreenProps[0].ProgramCount; ++p)
            ScreenProps[0].Programs[p].AreaText[1] = text + std::to_string(p);
    }

    // Each of the cards rebuilt exactly `g`.
    void expectCardsRebuilt(const std::vector<int>& cards, const qm::link::GeneratedDownload& g)
    {
        for (int k : cards) {
            EXPECT_TRUE(sim.card(k).rebuilt.complete()) << k;
            EXPECT_EQ(sim.card(k).rebuilt.image(), g.image) << k;
            EXPECT_EQ(sim.card(k).rebuilt.table(), g.table) << k;
        }
    }

    std::vector<const LoggedFrame*> framesWithId(const QByteArray& id) const
    {
        std::vector<const LoggedFrame*> out;
        for (const LoggedFrame& fr : sim.log())
            if (fr.kind == LoggedFrame::Kind::Classic && fr.raw.mid(9, 4) == id)
                out.push_back(&fr);
        return out;
    }

    qm::link::GeneratedDownload expected()
    {
        return qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series()));
    }

    TForm18& list() { return *f().panels.download->Form18; }

    // The hardware settings command: the password, then the dialog's send
    // ("加载屛参到显示屏"); `readBackEnabled` gets the state of "回读屛参".
    void sendHardwareSettings(bool& readBackEnabled)
    {
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText("735");
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([&readBackEnabled](QDialog& d) {
            auto& set = static_cast<TF_SET1&>(d);
            readBackEnabled = set.BitBtn5->isEnabled();
            set.BitBtn8->Click();
            return qm::ModalResult::Cancel;
        });
        f().menus->TBXItem16->click();
    }

    // Classic frames of the parameter command with sub-command 1 carrying `id`.
    std::vector<const LoggedFrame*> hardwareFramesWithId(const QByteArray& id) const
    {
        std::vector<const LoggedFrame*> out;
        for (const LoggedFrame* fr : framesWithId(id))
            if (fr->sub == qm::link::kSubHardwareParams)
                out.push_back(fr);
        return out;
    }

    // Screen 1 as the frame must carry it: 128 x 32, unit board 3, in the group of the three cards.
    void hardwareProject()
    {
        project();
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 32;
        x.ModuleType = 3;
    }

    // The frame the screen's settings give, checked by its size bytes too.
    QByteArray expectedHardwareFrame() const
    {
        const qm::link::ClassicFrame fr =
            qm::link::buildParameterFrame(ScreenProps[0], qm::link::kSubHardwareParams, UILanguage);
        EXPECT_EQ(fr[6], 32 / 8);
        EXPECT_EQ(fr[7] * 256 + fr[8], 128 / 8);
        EXPECT_EQ(fr[11], 3 + 1);
        return QByteArray(reinterpret_cast<const char*>(fr.data()), static_cast<int>(fr.size()));
    }
};

TEST_P(GroupDownloadUdp, EveryScreenCheckedGetsOneBroadcastAllThreeAcknowledge)
{
    project();
    group({true, true, true});
    if (!ready())
        return;
    f().menus->TBXItem7->click();
    const qm::link::GeneratedDownload g = expected();
    ASSERT_TRUE(g.ok());
    EXPECT_TRUE(std::filesystem::exists(qm::link::packFilePath(G("东门"))));
    EXPECT_EQ(f().panels.download->ReplayFailures, 0);
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    const auto sent = framesWithId(kEveryCard);
    const std::size_t frames = g.frames.size() / 265;
    ASSERT_EQ(sent.size(), frames);   // each record once: all three answered the first copy
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i]->raw.mid(13), QByteArray(reinterpret_cast<const char*>(g.frames.data() + i * 265), 265));
        EXPECT_EQ(sent[i]->answeredBy.size(), 3u) << i;
        EXPECT_EQ(static_cast<std::uint8_t>(sent[i]->raw[1]), 1);   // the group's id
    }
    EXPECT_EQ(link().session.ReplyTarget(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(sim.card(k).rebuilt.complete()) << k;
        EXPECT_EQ(sim.card(k).rebuilt.image(), g.image) << k;
        EXPECT_EQ(sim.card(k).rebuilt.table(), g.table) << k;
    }
    EXPECT_EQ(list().Memo1->Lines(), std::vector<std::string>{G("东门----下载完毕!")});
}

TEST_P(GroupDownloadUdp, OneUncheckedGivesOneReplayPerCheckedCard)
{
    project();
    group({true, false, true});
    if (!ready())
        return;
    f().menus->TBXItem7->click();
    const qm::link::GeneratedDownload g = expected();
    EXPECT_EQ(f().panels.download->ReplayFailures, 0);
    EXPECT_TRUE(framesWithId(kEveryCard).empty());
    EXPECT_TRUE(framesWithId(idOf(0x62)).empty());
    for (int k : {0, 2}) {
        const auto sent = framesWithId(idOf(sim.card(k).id[5]));
        ASSERT_EQ(sent.size(), g.frames.size() / 265) << k;
        for (const LoggedFrame* fr : sent)
            EXPECT_EQ(fr->answeredBy, std::vector<int>{k});
        EXPECT_TRUE(sim.card(k).rebuilt.complete()) << k;
        EXPECT_EQ(sim.card(k).rebuilt.image(), g.image) << k;
        EXPECT_EQ(sim.card(k).rebuilt.table(), g.table) << k;
    }
    EXPECT_EQ(link().session.ReplyTarget(), 1);
    EXPECT_FALSE(sim.card(1).rebuilt.complete());
}

TEST_P(GroupDownloadUdp, ASilentCardLeavesTheListOpenAndGetsNoTable)
{
    project();
    group({true, false, true});
    if (!ready())
        return;
    sim.card(2).knobs.silent = true;
    qm::link::LinkTimings& t = link().session.timings();
    t.commandTimeoutMs = 250;
    t.lanPageTimeoutMs = 200;
    f().menus->TBXItem7->click();
    EXPECT_GE(f().panels.download->ReplayFailures, 1);
    EXPECT_TRUE(list().isVisible());
    EXPECT_TRUE(list().Button2->isEnabled());   // 重新发送
    EXPECT_TRUE(list().Button1->isEnabled());   // 结束
    const std::vector<std::string> memo = list().Memo1->Lines();
    EXPECT_NE(std::find(memo.begin(), memo.end(), G("东门----网络通讯故障,没有下载完毕!")), memo.end());
    for (const LoggedFrame* fr : framesWithId(idOf(sim.card(2).id[5])))
        EXPECT_NE(fr->sub, 8);
    EXPECT_TRUE(sim.card(0).rebuilt.complete());
    EXPECT_FALSE(sim.card(2).rebuilt.complete());

    // "重新发送" runs the whole group download again: now every card answers.
    sim.card(2).knobs.silent = false;
    list().Button2->Click();
    EXPECT_EQ(f().panels.download->ReplayFailures, 0);
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(sim.card(2).rebuilt.complete());
    EXPECT_EQ(sim.card(2).rebuilt.image(), expected().image);
}

TEST_P(GroupDownloadUdp, HardwareSettingsToAWholeGroupGoOutOnceByBroadcast)
{
    hardwareProject();
    group({true, true, true});
    if (!ready())
        return;
    bool readBack = true;
    sendHardwareSettings(readBack);
    EXPECT_EQ(MultiScreenMode, 1);
    EXPECT_FALSE(readBack);   // no read-back from a group
    EXPECT_TRUE(link().lastResult.ok());
    const auto sent = hardwareFramesWithId(kEveryCard);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->raw.mid(13), expectedHardwareFrame());
    EXPECT_EQ(static_cast<std::uint8_t>(sent[0]->raw[1]), 1);   // the group's id
    EXPECT_EQ(sent[0]->answeredBy.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(hardwareFramesWithId(idOf(sim.card(k).id[5])).empty()) << k;
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

TEST_P(GroupDownloadUdp, HardwareSettingsToSomeScreensGoToEachCheckedCard)
{
    hardwareProject();
    group({true, false, true});
    if (!ready())
        return;
    bool readBack = true;
    sendHardwareSettings(readBack);
    EXPECT_FALSE(readBack);
    EXPECT_TRUE(link().lastResult.ok());
    EXPECT_TRUE(hardwareFramesWithId(kEveryCard).empty());
    EXPECT_TRUE(hardwareFramesWithId(idOf(0x62)).empty());
    for (int k : {0, 2}) {
        const auto sent = hardwareFramesWithId(idOf(sim.card(k).id[5]));
        ASSERT_EQ(sent.size(), 1u) << k;
        EXPECT_EQ(sent[0]->raw.mid(13), expectedHardwareFrame()) << k;
        EXPECT_EQ(sent[0]->answeredBy, std::vector<int>{k});
        EXPECT_EQ(sim.card(k).lastParameterFrame, expectedHardwareFrame()) << k;
    }
    EXPECT_TRUE(sim.card(1).lastParameterFrame.isEmpty());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

// The group's project is found where its file is named, or under the same
// name in the project folder; a group whose file is at neither place gets
// a new project. Never does the project open before reach the group.
TEST_P(GroupDownloadUdp, EachGroupSendsItsOwnProjectWhereverItsFileIsFound)
{
    struct Row {
        const char* name;
        bool inProjectFolder;   // the moved file is in the project folder
    };
    for (const Row row : {Row{"moved", true}, Row{"missing", false}}) {
        SCOPED_TRACE(row.name);
        sim.clearLog();
        for (int k = 0; k < 3; ++k)
            sim.card(k).rebuilt.reset();
        project();
        showText(G("东门的通知"));
        const fs::path own = saveAs("东门节目.vmp");
        const qm::link::GeneratedDownload groupsOwn = expected();
        if (!row.inProjectFolder)
            fs::remove(own);
        showText(G("大厅的通知"));
        saveAs("大厅节目.vmp");
        const qm::link::GeneratedDownload openOne = expected();
        ASSERT_NE(groupsOwn.image, openOne.image);
        // The group file names the project where it was on another machine.
        group({true, true, true}, root() / "旧电脑" / "工程" / "东门节目.vmp");
        if (!ready())
            return;
        f().menus->TBXItem7->click();

        const fs::path sent = fs::path(ProjectFilesDir) / "东门节目.vmp";
        EXPECT_EQ(fs::path(ProjectFileName), sent);   // the group's project is open afterwards
        EXPECT_EQ(CurGroupName, G("东门"));
        const qm::IniFile ini(root() / "SystemFiles" / "LedGroup.ini");
        EXPECT_EQ(qm::paths::fromStored(ini.readString(G("东门"), "GroupFile", "")), sent);
        const qm::link::PackReadResult pack = qm::link::readPackFile(qm::link::packFilePath(G("东门")));
        ASSERT_TRUE(pack.pack) << pack.error;
        EXPECT_EQ(qm::paths::fromStored(pack.pack->projectPath), sent);
        if (row.inProjectFolder) {
            expectCardsRebuilt({0, 1, 2}, groupsOwn);
        } else {
            // A new project, without areas, under the group file's name.
            ASSERT_FALSE(ScreenProps.empty());
            EXPECT_EQ(ScreenProps[0].Programs[1].AreaCount, 0);
            expectCardsRebuilt({0, 1, 2}, expected());
        }
        for (int k = 0; k < 3; ++k)
            EXPECT_NE(sim.card(k).rebuilt.image(), openOne.image) << k;
        EXPECT_EQ(list().Memo1->Lines(), std::vector<std::string>{G("东门----下载完毕!")});
        EXPECT_TRUE(dialogs.boxTexts().empty());
    }
}

// The family is that of the project the group sends, not of the one open:
// a newer-family project open does not stop a group of the series under
// test, and a group whose project is of the newer family gets no pack.
TEST_P(GroupDownloadUdp, TheFamilyCheckedIsThatOfTheGroupsOwnProject)
{
    project();
    const qm::link::GeneratedDownload groupsOwn = expected();
    const fs::path own = saveAs("东门节目.vmp");
    ScreenProps[0].CardFamily = 2;
    CardSeries = 2;
    saveAs("新系列节目.vmp");
    group({true, true, true}, own);
    if (!ready())
        return;
    f().menus->TBXItem7->click();
    expectCardsRebuilt({0, 1, 2}, groupsOwn);
    EXPECT_EQ(list().Memo1->Lines(), std::vector<std::string>{G("东门----下载完毕!")});
    EXPECT_EQ(f().panels.download->ReplayFailures, 0);

    // The other way round: the group's project is of the newer family.
    for (int k = 0; k < 3; ++k)
        sim.card(k).rebuilt.reset();
    sim.clearLog();
    fs::remove(qm::link::packFilePath(G("东门")));
    project();
    ScreenProps[0].CardFamily = 2;
    CardSeries = 2;
    const fs::path newer = saveAs("东门新系列.vmp");
    project();
    saveAs("大厅节目.vmp");
    group({true, true, true}, newer);
    f().menus->TBXItem7->click();
    EXPECT_FALSE(fs::exists(qm::link::packFilePath(G("东门"))));
    EXPECT_TRUE(framesWithId(kEveryCard).empty());
    const std::vector<std::string> memo = list().Memo1->Lines();
    EXPECT_NE(std::find(memo.begin(), memo.end(), G("东门----网口数据发送失败001！")), memo.end());
    EXPECT_GE(f().panels.download->ReplayFailures, 1);
}

// The open project is saved before any group's project is opened: a save
// that fails stops the command with the save's message, nothing is sent,
// and the edits stay in the window.
TEST_P(GroupDownloadUdp, AFailedSaveStopsTheCommandAndKeepsTheEdits)
{
    project();
    group({true, true, true});   // the group's own project: "东门节目.vmp"
    showText(G("大厅的通知"));
    const fs::path open = saveAs("大厅节目.vmp");
    if (!ready())
        return;
    showText(G("还没保存的修改"));
    fs::create_directories(fs::path(open.string() + ".saving") / "挡住");
    f().menus->TBXItem7->click();

    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    // The operator's words say what stopped; the save's own message follows.
    const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    EXPECT_EQ(said.rfind("群组下载已停止：当前工程无法保存(Cannot create file", 0), 0u) << said;
    EXPECT_EQ(fs::path(ProjectFileName), open);
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaText[1], G("还没保存的修改") + "1");
    EXPECT_TRUE(sim.log().empty());
    EXPECT_FALSE(fs::exists(qm::link::packFilePath(G("东门"))));
    EXPECT_FALSE(list().isVisible());
}

// A group download stopped, or a group left out, says which group and file
// failed and why: a group project that cannot be read stops the command
// naming both; a pack that cannot be written is named in the list with the
// reason, before the line that reports the group as failed.
TEST_P(GroupDownloadUdp, AStoppedGroupDownloadNamesTheGroupAndTheFile)
{
    project();
    const fs::path own = saveAs("东门节目.vmp");
    group({true, true, true}, own);
    saveAs("大厅节目.vmp");
    if (!ready())
        return;
    qm::test::writeFile(own, "这不是工程文件");
    f().menus->TBXItem7->click();
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    // The load's own words follow, with where the unread file is kept.
    EXPECT_EQ(said.rfind("群组下载已停止：群“东门”的工程文件“" + own.string() + "”无法打开(Invalid stream format", 0), 0u)
        << said;
    EXPECT_NE(said.find("已原样保留：" + own.string()), std::string::npos) << said;
    EXPECT_TRUE(sim.log().empty());

    // The pack's name stands taken by a folder: the pack cannot be written.
    // (The unread file stays as it is; the group gets a project of its own.)
    dialogs.clear();
    project();
    group({true, true, true}, saveAs("东门新节目.vmp"));
    saveAs("大厅节目.vmp");
    const fs::path pack = qm::link::packFilePath(G("东门"));
    fs::create_directories(pack / "挡住");
    f().menus->TBXItem7->click();
    EXPECT_TRUE(framesWithId(kEveryCard).empty());
    const std::vector<std::string> memo = list().Memo1->Lines();
    ASSERT_GE(memo.size(), 2u);
    const std::string line = qm::gbk::toUtf8(memo[0]);
    EXPECT_EQ(line.rfind("东门----数据包“东门.VMDATA”无法写入(cannot write " + pack.string(), 0), 0u) << line;
    EXPECT_NE(std::find(memo.begin(), memo.end(), G("东门----网口数据发送失败001！")), memo.end());
}

// The recording shows the group it records as a click on the group does:
// its send mode and counts, its project file, the labels and the program
// tree's first node.
TEST_P(GroupDownloadUdp, TheRecordingShowsTheGroupInThePanel)
{
    project();
    group({true, false, true});
    if (!ready())
        return;
    f().menus->TBXItem7->click();
    EXPECT_EQ(CurGroupName, G("东门"));
    EXPECT_EQ(f().panels.groups->qnxspsl->Caption(), G("3台"));
    EXPECT_EQ(f().panels.groups->fsxspsl->Caption(), G("2台"));
    EXPECT_EQ(f().panels.groups->GroupSendMode, 1);
    EXPECT_EQ(qm::IniFile(root() / "SystemFiles" / "LedGroup.ini").readInteger(G("东门"), "duojijieshou", 0), 1);
    EXPECT_EQ(fs::path(qm::gbk::toUtf8(f().groupPanel->Edit11->Text())), fs::path(ProjectFilesDir) / "东门节目.vmp");
    EXPECT_EQ(f().groupPanel->Label14->Caption(), G("群<东门>对应的工程文件"));
    EXPECT_EQ(f().groupPanel->Label93->Caption(), G("群<东门>内显示屏属性"));
    EXPECT_EQ(f().docks->RzCheckTree1->Items().firstNode()->Text(), G("东门"));
}

INSTANTIATE_TEST_SUITE_P(Series, GroupDownloadUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });

} // namespace

#endif
