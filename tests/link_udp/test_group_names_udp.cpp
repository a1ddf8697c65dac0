// Multi-screen mode over UDP with cards whose names the group file cannot
// keep as they are ("1/F大厅" is kept as "1_F大厅"): the end of a search
// sorts them into their groups, and every group send (the download,
// brightness, power, clock and hardware settings) reaches each checked one
// and no unchecked one. After a group download the group panel names the
// group whose project is open, also when the group recorded last (of the
// newer family) got no pack. Runs only inside the private network namespace
// of scripts/netns-run.

#include <gtest/gtest.h>

#if defined(QINGMU_WINDOW_TESTS)

#include <QDialog>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "generate/generation.h"
#include "groups/group_file.h"
#include "link/lan_search.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel.h"
#include "window/groups/group_panel_parts.h"
#include "window/link/download_commands.h"
#include "window/link/download_list_form.h"
#include "window/link/light_form.h"
#include "window/link/manager_form.h"
#include "window/link/settimer_form.h"
#include "window/link/setpower_form.h"
#include "window/link/settings_form.h"
#include "window/link/window_link.h"
#include "window/menu_parts.h"
#include "mainwindow/operator_steps.h"
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::VirtualCard;

constexpr int kUnchecked = 4;   // "五号屏"
constexpr int kNorthCard = 5;   // "北门屏", the only screen of 北门

// Cards in groups, each group with a project of its own.
class GroupCardsUdp : public qm::test::UdpDownloadTest {
protected:
    // A project of one LAN screen of `family`, one program with one text
    // area, saved in the project folder under `name`.
    fs::path saveProject(const char* name, int family)
    {
        TxianshipingProp& x = oneLanScreen(64, 16);
        x.CardFamily = family;
        CardSeries = family;
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        qm::TTreeNode* program = items.addChild(items.addChild(nullptr, x.ScreenName), x.Programs[1].ProgramName);
        TjiemuProp& j = x.Programs[1];
        j.AreaCount = 1;
        initAreaForType(1, 1, 1, AreaTypeNames[1]);
        j.AreaType[1] = AreaTypeNames[1];
        j.AreaName[1] = G("通知");
        j.AreaWidth[1] = 64;
        j.AreaHeight[1] = 16;
        j.AreaText[1] = G(name);
        items.addChild(program, j.AreaName[1]);
        const fs::path file = fs::path(ProjectFilesDir) / name;
        std::string error;
        EXPECT_TRUE(f().saveProjectTo(file.string(), &error)) << error;
        ProjectFileName = file.string();
        return file;
    }

    // The groups in use, in list order, each with its project; multi-screen
    // mode on, screens `unchecked` stored unchecked; then a search's end
    // sorts the found cards into the groups.
    void groupsWithProjects(const std::vector<std::pair<std::string, fs::path>>& groups,
                            const std::vector<std::string>& unchecked)
    {
        ASSERT_TRUE(qm::IniFile(root() / "SystemFiles" / "LedSkyview.ini").writeInteger("data", "duoji", 1));
        MultiScreenMode = 1;
        qm::IniFile ini(root() / "SystemFiles" / "LedGroup.ini");
        std::vector<qm::groups::ListItem> items;
        for (const auto& g : groups)
            items.push_back({g.first, true});
        ASSERT_TRUE(qm::groups::writeGroupList(ini, items));
        for (const auto& [name, project] : groups)
            ini.writeString(name, "GroupFile", qm::paths::toStored(project).value_or(""));
        for (const std::string& screen : unchecked)
            ini.writeInteger(screen, "checkbox", 1);
        emit link().search.searchEnded();
    }

    // Whether card k was sent anything by its own id.
    bool sentAlone(int k) const
    {
        const QByteArray id = QByteArray::fromHex("2C3D4E") + QByteArray(1, static_cast<char>(sim.card(k).id[5]));
        return std::any_of(sim.log().begin(), sim.log().end(), [&](const LoggedFrame& fr) {
            return fr.kind == LoggedFrame::Kind::Classic && fr.raw.mid(9, 4) == id;
        });
    }

    // The group download, as the operator starts it from the toolbar.
    void groupDownload() { qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBXItem7); }

    // What the download of the project in the window sends.
    qm::link::GeneratedDownload generated() const
    {
        return qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(series()));
    }

    // The group tree as the end of the search built it: each group with
    // its screens, in name order (cards are found in the order they answer).
    std::vector<std::pair<std::string, std::vector<std::string>>> groupTree() const
    {
        std::vector<std::pair<std::string, std::vector<std::string>>> shown;
        qm::TTreeModel& tree = form_->docks->RzCheckTree->Items();
        for (int i = 0; i < tree.rootCount(); ++i) {
            std::vector<std::string> screens;
            for (qm::TTreeNode* n = tree.root(i)->getFirstChild(); n; n = n->getNextSibling())
                screens.push_back(n->Text());
            std::sort(screens.begin(), screens.end());
            shown.emplace_back(tree.root(i)->Text(), screens);
        }
        return shown;
    }

    // Whether card k answered a frame sent to its own id.
    bool reachedAlone(int k) const
    {
        const QByteArray id = QByteArray::fromHex("2C3D4E") + QByteArray(1, static_cast<char>(sim.card(k).id[5]));
        return std::any_of(sim.log().begin(), sim.log().end(), [&](const LoggedFrame& fr) {
            return fr.kind == LoggedFrame::Kind::Classic && fr.raw.mid(9, 4) == id &&
                   std::find(fr.answeredBy.begin(), fr.answeredBy.end(), k) != fr.answeredBy.end();
        });
    }
    // Whether card k answered a frame sent to group `groupId` (byte 1).
    bool reachedInGroup(int k, int groupId) const
    {
        return std::any_of(sim.log().begin(), sim.log().end(), [&](const LoggedFrame& fr) {
            return fr.kind == LoggedFrame::Kind::Classic && static_cast<std::uint8_t>(fr.raw[1]) == groupId &&
                   std::find(fr.answeredBy.begin(), fr.answeredBy.end(), k) != fr.answeredBy.end();
        });
    }

    // Opens the dialog of `item` and presses its send button.
    template <class Form>
    void sendFrom(qm::TTBXItem* item, const std::function<void(Form&)>& press)
    {
        dialogs.answerForm([press](QDialog& d) {
            press(dynamic_cast<Form&>(d));
            return qm::ModalResult::Cancel;
        });
        item->click();
    }

    void sendHardwareSettings()
    {
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText("735");
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        sendFrom<TF_SET1>(f().menus->TBXItem16, [](TF_SET1& d) { d.BitBtn8->Click(); });
    }

    TForm18& list() { return *f().panels.download->Form18; }
};

class GroupNamesUdp : public GroupCardsUdp {
protected:
    std::vector<VirtualCard> cards() const override
    {
        const char* south[] = {"1/F大厅", "东门:2号", "后门\\3号", "仓库]4号", "五号屏"};
        std::vector<VirtualCard> c;
        for (int k = 0; k < 5; ++k) {
            c.push_back(qm::test::lanCard(static_cast<std::uint8_t>(0x81 + k), G(south[k])));
            c.back().group = G("南门");
        }
        c.push_back(qm::test::lanCard(0x86, G("北门屏")));
        c.back().group = G("北门");
        return c;
    }

    // Groups 南门 and 北门 in use, 北门's project of `northFamily`, "五号屏"
    // stored unchecked; multi-screen mode on, and a search's end sorts the
    // found cards into the groups and opens 南门's project.
    void twoGroups(int northFamily)
    {
        north = saveProject("北门N.vmp", northFamily);
        south = saveProject("南门C.vmp", series());
        groupsWithProjects({{G("南门"), south}, {G("北门"), north}}, {G("五号屏")});
        ASSERT_EQ(fs::path(ProjectFileName), south);   // the first group's
        dialogs.clear();
        sim.clearLog();
    }

    fs::path south, north;
};

TEST_P(GroupNamesUdp, EverySendReachesTheCardsWhoseNamesAreKeptCleaned)
{
    twoGroups(series());
    if (!ready())
        return;
    std::vector<std::string> southScreens = {G("1_F大厅"), G("东门_2号"), G("后门_3号"), G("仓库_4号"), G("五号屏")};
    std::sort(southScreens.begin(), southScreens.end());
    const decltype(groupTree()) tree = {{G("南门"), southScreens}, {G("北门"), {G("北门屏")}}};
    EXPECT_EQ(groupTree(), tree);
    struct Row {
        const char* kind;
        std::function<void()> send;
    };
    const Row rows[] = {
        {"download", [&] { f().menus->TBXItem7->click(); }},
        {"brightness", [&] { sendFrom<TFLight>(f().menus->TBXItem54, [](TFLight& d) { d.Button1->Click(); }); }},
        {"power", [&] { sendFrom<TFSETPOWER>(f().menus->TBXItem55, [](TFSETPOWER& d) { d.Button1->Click(); }); }},
        {"clock", [&] { sendFrom<TFSETTIMER>(f().menus->TBXItem6, [](TFSETTIMER& d) { d.Button3->Click(); }); }},
        {"hardware settings", [&] { sendHardwareSettings(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        sim.clearLog();
        for (int k = 0; k < sim.cardCount(); ++k)
            sim.card(k).rebuilt.reset();
        dialogs.clear();
        row.send();
        for (int k = 0; k < kUnchecked; ++k)
            EXPECT_TRUE(reachedAlone(k)) << qm::gbk::toUtf8(sim.card(k).name);
        EXPECT_FALSE(reachedAlone(kUnchecked));
        EXPECT_FALSE(reachedInGroup(kUnchecked, 1));
        EXPECT_TRUE(reachedInGroup(kNorthCard, 2));   // by the broadcast of its group
        if (std::string(row.kind) == "download") {
            for (int k = 0; k < kUnchecked; ++k)
                EXPECT_TRUE(sim.card(k).rebuilt.complete()) << qm::gbk::toUtf8(sim.card(k).name);
            EXPECT_EQ(f().panels.download->ReplayFailures, 0);
            EXPECT_FALSE(list().isVisible());
        }
        EXPECT_TRUE(dialogs.boxTexts().empty()) << qm::gbk::toUtf8(dialogs.boxTexts().front());
        EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    }
}

// 北门, recorded last, is of the newer family and gets no pack: 南门's pack
// is the one replayed, and its project and the panel stay together.
TEST_P(GroupNamesUdp, AfterAGroupDownloadThePanelNamesTheOpenProjectsGroup)
{
    twoGroups(2);
    if (!ready())
        return;
    f().menus->TBXItem7->click();
    for (int k = 0; k < kUnchecked; ++k)
        EXPECT_TRUE(sim.card(k).rebuilt.complete()) << qm::gbk::toUtf8(sim.card(k).name);
    const std::vector<std::string> memo = list().Memo1->Lines();
    EXPECT_NE(std::find(memo.begin(), memo.end(), G("北门----网口数据发送失败001！")), memo.end());

    EXPECT_EQ(fs::path(ProjectFileName), south);
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaText[1], G("南门C.vmp"));
    EXPECT_EQ(CurGroupName, G("南门"));
    ASSERT_NE(f().docks->RzCheckTree->Items().selected(), nullptr);
    EXPECT_EQ(f().docks->RzCheckTree->Items().selected()->Text(), G("南门"));
    EXPECT_EQ(fs::path(qm::gbk::toUtf8(f().groupPanel->Edit11->Text())), south);
    EXPECT_EQ(f().groupPanel->Label14->Caption(), G("群<南门>对应的工程文件"));
    EXPECT_EQ(f().groupPanel->Label93->Caption(), G("群<南门>内显示屏属性"));
    EXPECT_EQ(f().docks->RzCheckTree1->Items().firstNode()->Text(), G("南门"));
    EXPECT_EQ(f().panels.groups->qnxspsl->Caption(), G("5台"));
    EXPECT_EQ(f().panels.groups->fsxspsl->Caption(), G("4台"));
}

// Groups whose names the cleaning of a file name makes alike (".x" and
// "_x", "a<TAB>b" and "a_b"), each with a checked and an unchecked card, so
// that each checked card is sent its group's pack by its own id.
class AlikeGroupNamesUdp : public GroupCardsUdp {
protected:
    static constexpr const char* kGroups[] = {".x", "_x", "a\tb", "a_b"};

    std::vector<VirtualCard> cards() const override
    {
        std::vector<VirtualCard> c;
        for (int g = 0; g < 4; ++g)
            for (const char* role : {"屏", "备用屏"}) {
                c.push_back(qm::test::lanCard(static_cast<std::uint8_t>(0x91 + c.size()),
                                              std::to_string(g + 1) + G(role)));
                c.back().group = kGroups[g];
            }
        return c;
    }
};

TEST_P(AlikeGroupNamesUdp, EachGroupSendsItsOwnProject)
{
    std::vector<std::pair<std::string, fs::path>> groups;
    std::vector<qm::link::GeneratedDownload> own;
    std::vector<std::string> spare;
    for (int g = 0; g < 4; ++g) {
        groups.emplace_back(kGroups[g], saveProject(("群" + std::to_string(g + 1) + ".vmp").c_str(), series()));
        own.push_back(generated());
        spare.push_back(std::to_string(g + 1) + G("备用屏"));
    }
    groupsWithProjects(groups, spare);
    if (!ready())
        return;
    dialogs.clear();
    sim.clearLog();
    groupDownload();
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(kGroups[g]);
        const VirtualCard& card = sim.card(2 * g);
        ASSERT_TRUE(card.rebuilt.complete());
        EXPECT_EQ(card.rebuilt.image(), own[static_cast<std::size_t>(g)].image);
        EXPECT_EQ(card.rebuilt.table(), own[static_cast<std::size_t>(g)].table);
        EXPECT_FALSE(sentAlone(2 * g + 1));
    }
    EXPECT_EQ(f().panels.download->ReplayFailures, 0);
    EXPECT_FALSE(list().isVisible());
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

// Cards whose names one screen section keeps: "1/F大厅" of 东门 and "1_F大厅"
// of 南门. Neither joins a group, the end of the search names both, and no
// send reaches either; each group's other card gets its group's project.
class AlikeCardNamesUdp : public GroupCardsUdp {
protected:
    std::vector<VirtualCard> cards() const override
    {
        const std::pair<const char*, const char*> named[] = {{"东门", "1/F大厅"}, {"东门", "东门屏"}, {"东门", "东门备用"},
                                                             {"南门", "1_F大厅"}, {"南门", "南门屏"}, {"南门", "南门备用"}};
        std::vector<VirtualCard> c;
        for (const auto& [group, name] : named) {
            c.push_back(qm::test::lanCard(static_cast<std::uint8_t>(0xA1 + c.size()), G(name)));
            c.back().group = G(group);
        }
        return c;
    }
};

TEST_P(AlikeCardNamesUdp, NeitherCardIsSentAnotherGroupsPrograms)
{
    const fs::path east = saveProject("东门节目.vmp", series());
    const qm::link::GeneratedDownload eastOwn = generated();
    const fs::path south = saveProject("南门节目.vmp", series());
    const qm::link::GeneratedDownload southOwn = generated();
    groupsWithProjects({{G("东门"), east}, {G("南门"), south}}, {G("东门备用"), G("南门备用")});
    if (!ready())
        return;
    EXPECT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string said = qm::test::texts(dialogs.boxTexts());
    for (const char* named : {"1/F大厅", "1_F大厅", "东门", "南门"})
        EXPECT_NE(said.find(named), std::string::npos) << said;
    EXPECT_EQ(groupTree(), (decltype(groupTree()){{G("东门"), {G("东门备用"), G("东门屏")}},
                                                  {G("南门"), {G("南门备用"), G("南门屏")}}}));
    dialogs.clear();
    sim.clearLog();
    groupDownload();
    EXPECT_EQ(sim.card(1).rebuilt.image(), eastOwn.image);
    EXPECT_EQ(sim.card(4).rebuilt.image(), southOwn.image);
    sendFrom<TFLight>(f().menus->TBXItem54, [](TFLight& d) { d.Button1->Click(); });
    for (int k : {0, 3})
        EXPECT_FALSE(sentAlone(k)) << qm::gbk::toUtf8(sim.card(k).name);
    EXPECT_TRUE(reachedAlone(1));
    EXPECT_TRUE(reachedAlone(4));
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Series, AlikeGroupNamesUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });
INSTANTIATE_TEST_SUITE_P(Series, AlikeCardNamesUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });
INSTANTIATE_TEST_SUITE_P(Series, GroupNamesUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });

} // namespace

#endif
