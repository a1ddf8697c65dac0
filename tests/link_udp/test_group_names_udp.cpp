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
#include "support/sim_card.h"
#include "udp_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::VirtualCard;

constexpr int kUnchecked = 4;   // "五号屏"
constexpr int kNorthCard = 5;   // "北门屏", the only screen of 北门

class GroupNamesUdp : public qm::test::UdpDownloadTest {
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

    // Groups 南门 and 北门 in use, 北门's project of `northFamily`, "五号屏"
    // stored unchecked; multi-screen mode on, and a search's end sorts the
    // found cards into the groups and opens 南门's project.
    void twoGroups(int northFamily)
    {
        north = saveProject("北门N.vmp", northFamily);
        south = saveProject("南门C.vmp", series());
        ASSERT_TRUE(qm::IniFile(root() / "SystemFiles" / "LedSkyview.ini").writeInteger("data", "duoji", 1));
        MultiScreenMode = 1;
        qm::IniFile ini(root() / "SystemFiles" / "LedGroup.ini");
        ASSERT_TRUE(qm::groups::writeGroupList(ini, {{G("南门"), true}, {G("北门"), true}}));
        ini.writeString(G("南门"), "GroupFile", qm::paths::toStored(south).value_or(""));
        ini.writeString(G("北门"), "GroupFile", qm::paths::toStored(north).value_or(""));
        ini.writeInteger(G("五号屏"), "checkbox", 1);
        emit link().search.searchEnded();
        ASSERT_EQ(fs::path(ProjectFileName), south);   // the first group's
        dialogs.clear();
        sim.clearLog();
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

INSTANTIATE_TEST_SUITE_P(Series, GroupNamesUdp, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "series" + std::to_string(i.param); });

} // namespace

#endif
