// The screen groups in the main window and their dialogs, offscreen, with
// found cards put straight into FoundCards (no network): the end of a search
// builds the group tree, the check boxes keep the counts, the group panel's
// buttons bind project files, and the list, chooser and screen-list dialogs
// read and write their ini files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "groups/group_file.h"
#include "groups/screen_list_file.h"
#include "window/link/manager_form.h"
#include "window/link/settings_form.h"
#include "window/link/wan_form.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "window/link/download_commands.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "window/groups/group_chooser_form.h"
#include "window/groups/group_list_form.h"
#include "window/groups/group_screens_form.h"
#include "window/groups/screen_list_form.h"
#include "window/groups/group_panel.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/groups/group_panel_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;

const std::string kNoGroup = G("没有群信息建议先通过硬件设置-以太网设置-群选择-编辑和建立群信息后才操作。");

class GroupWindow : public qm::test::StartedMainFormFixture {
protected:
    void SetUp() override
    {
        StartedMainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Multi-screen mode survives the window's refresh, which re-reads the settings.
        qm::IniFile(root() / "SystemFiles" / "LedSkyview.ini").writeInteger("data", "duoji", 1);
        MultiScreenMode = 1;
        currentScreen().CommMode = SLan;
    }

    fs::path groupIni() const { return root() / "SystemFiles" / "LedGroup.ini"; }
    fs::path listIni() const { return root() / "SystemFiles" / "LedDisplay.ini"; }

    void writeGroups(const std::vector<std::pair<std::string, bool>>& groups)
    {
        qm::IniFile ini(groupIni());
        std::vector<qm::groups::ListItem> items;
        for (const auto& [name, use] : groups)
            items.push_back({name, use});
        ASSERT_TRUE(qm::groups::writeGroupList(ini, items));
    }

    // The cards that answered a search, in reply order.
    static void found(const std::vector<std::pair<std::string, std::string>>& cards)
    {
        FoundCardCount = 0;
        for (const auto& [group, name] : cards) {
            Tit& t = FoundCards[static_cast<std::size_t>(FoundCardCount++)];
            t = Tit{};
            t.GroupName = group;
            t.CardName = name;
            t.CardId = "00-11-22-33-44-" + std::to_string(10 + FoundCardCount);
        }
    }

    void searchEnds() { emit form().linkParts->search.searchEnded(); }


    // The operator's project: one program with six text areas, saved and opened.
    void openSixAreaProject()
    {
        TxianshipingProp& screen = currentScreen();
        screen.WidthDots = 128;
        screen.HeightDots = 32;
        TjiemuProp& j = screen.Programs[1];
        qm::TTreeModel& items = form().docks->RzCheckTree1->Items();
        qm::TTreeNode* programNode = items.firstNode()->getFirstChild();
        for (int a = 1; a <= 6; ++a) {
            j.AreaCount = a;
            ASSERT_TRUE(initAreaForType(1, 1, a, SSingleLineWord));
            j.AreaType[a] = SSingleLineWord;
            j.AreaName[a] = G("文字") + std::to_string(a);
            j.AreaX[a] = 20 * (a - 1);
            j.AreaWidth[a] = 20;
            j.AreaHeight[a] = 16;
            j.AreaText[a] = G("第") + std::to_string(a) + G("区");
            items.addChild(programNode, j.AreaName[a]);
        }
        const fs::path opened = root() / "ProjectFiles" / "六区节目.VMP";
        std::string error;
        ASSERT_TRUE(form().saveProjectTo(opened.string(), &error)) << error;
        form().Loadfile(opened.string());
        ASSERT_EQ(form().docks->RzCheckTree1->Items().count(), 8);
        ASSERT_EQ(form().areaCells().size(), 6u);
    }

    // The group's new project, with no area, is the open project; the
    // tree, the canvas and the status bar show it, and the download
    // generates the records the tree shows: a program without areas.
    void expectEmptyGroupProjectShown(const std::string& group, const std::string& fileName)
    {
        const fs::path project = root() / "ProjectFiles" / fs::path(fileName);
        EXPECT_EQ(fs::path(ProjectFileName), project);
        ASSERT_TRUE(fs::exists(project));
        ASSERT_EQ(ScreenProps.size(), 1u);
        EXPECT_EQ(ScreenProps[0].Programs[1].AreaCount, 0);
        std::vector<std::string> shown;
        for (qm::TTreeNode* n = form().docks->RzCheckTree1->Items().firstNode(); n; n = n->GetNext())
            shown.push_back(n->Text());
        EXPECT_EQ(shown, (std::vector<std::string>{group, SDefaultProgramName}));
        EXPECT_TRUE(form().areaCells().empty());
        EXPECT_EQ(form().docks->StatusBar1->panelText(6), qm::gbk::fromUtf8(project.string()));

        ASSERT_TRUE(form().panels.download->generateDownload(0)) << qm::gbk::toUtf8(form().panels.download->generated.refusal);
        const std::vector<TxianshipingProp> saved = ScreenProps;
        ASSERT_TRUE(LoadProjectfile(project.string()).ok());
        EXPECT_EQ(ScreenProps[0].Programs[1].AreaCount, 0);
        const qm::link::GeneratedDownload fromFile = qm::generate::generateClassicDownload(
            ScreenProps, 0, qm::generate::RenderContext::download(CardSeries));
        ScreenProps = saved;
        EXPECT_EQ(form().panels.download->generated.image, fromFile.image);
        EXPECT_EQ(form().panels.download->generated.table, fromFile.table);
        EXPECT_TRUE(dialogs.boxTexts().empty());
    }

    // The operator's click on a node's check box, as the tree view runs it.
    void clickCheck(qm::TTreeNode* node)
    {
        qm::TTreeView& tree = *form().docks->RzCheckTree;
        for (qm::TTreeNode* changed : tree.Items().toggleCheck(node))
            tree.OnStateChange(qm::Sender::of(tree), changed, changed->StateIndex());
    }
};

TEST_F(GroupWindow, EndOfSearchBuildsTheGroupTreeAndBindsTheFirstGroup)
{
    writeGroups({{G("一楼大厅"), true}, {G("仓库"), false}, {G("二楼走廊"), true}});
    qm::IniFile(groupIni()).writeInteger(G("大厅东屏"), "checkbox", 1);
    qm::IniFile(groupIni()).writeInteger(G("大厅西屏"), "checkbox", 1);
    found({{G("一楼大厅"), G("大厅东屏")}, {G("一楼大厅"), G("大厅南屏")}, {G("一楼大厅"), G("大厅西屏")},
           {G("不存在的群"), G("孤屏")}});
    searchEnds();

    const qm::TTreeModel& tree = form().docks->RzCheckTree->Items();
    ASSERT_EQ(tree.rootCount(), 2);
    qm::TTreeNode* hall = tree.root(0);
    EXPECT_EQ(hall->Text(), G("一楼大厅"));
    EXPECT_EQ(hall->ImageIndex(), 46);
    EXPECT_EQ(hall->SelectedIndex(), 51);
    EXPECT_EQ(hall->StateIndex(), 3);
    ASSERT_EQ(hall->Count(), 3);
    EXPECT_EQ(hall->Item(0)->StateIndex(), 1);
    EXPECT_EQ(hall->Item(1)->StateIndex(), 2);
    EXPECT_EQ(hall->Item(2)->Text(), G("大厅西屏"));
    EXPECT_EQ(hall->Item(2)->ImageIndex(), 20);
    EXPECT_EQ(tree.root(1)->StateIndex(), 1);   // no screens found
    EXPECT_EQ(form().docks->Panel8->Caption(), G("网络内查找到4台显示屏"));
    // The group's new project keeps the cards found.
    EXPECT_EQ(FoundCardCount, 4);
    EXPECT_EQ(form().linkParts->wanForm->CheckListBox1->itemCount(), 4);
    EXPECT_TRUE(dialogs.boxTexts().empty());

    // The first group's project: a new file named after the group, noted in the group file.
    EXPECT_EQ(CurGroupName, G("一楼大厅"));
    const fs::path project = root() / "ProjectFiles" / "一楼大厅.VMP";
    EXPECT_TRUE(fs::exists(project));
    EXPECT_EQ(fs::path(ProjectFileName), project);
    EXPECT_EQ(qm::gbk::toUtf8(form().groupPanel->Edit11->Text()), project.string());
    EXPECT_FALSE(form().groupPanel->Edit11->isHidden());
    // Until a group is clicked its label keeps its own words.
    EXPECT_FALSE(form().groupPanel->Label14->isHidden());
    EXPECT_EQ(form().groupPanel->Label14->Caption(), G("群指向的工程文件"));
    EXPECT_EQ(form().docks->RzCheckTree1->Items().firstNode()->Text(), G("一楼大厅"));
    const qm::IniFile ini(groupIni());
    EXPECT_FALSE(ini.readString(G("一楼大厅"), "GroupFile", "aaa") == "aaa");
    EXPECT_EQ(ini.readInteger(G("一楼大厅"), "fsGroupDisplayCount", -1), 1);
}

// A project with six areas is open when a search binds a group that has no
// project yet: the window then shows the group's new, empty project as the
// menu's New shows it (tree, canvas, panels, status bar), and a download
// generates what the tree shows, not the six areas of before.
TEST_F(GroupWindow, BindingANewGroupShowsTheEmptyProjectTheDownloadSends)
{
    openSixAreaProject();
    writeGroups({{G("A组"), true}});
    found({{G("A组"), G("东屏")}, {G("A组"), G("西屏")}, {G("A组"), G("南屏")}});
    searchEnds();
    expectEmptyGroupProjectShown(G("A组"), "A组.VMP");
}

// The operator searches from the hardware settings (menu "硬件配置", the
// password, the settings dialog, its LAN dialog): the search ends and binds
// the group while the dialog is open over the window. When the dialog
// closes, the window shows the group's project, not the tree the dialog
// was opened on; the same when the dialog's "保存屛参" runs after the binding.
TEST_F(GroupWindow, BindingWhileTheHardwareSettingsAreOpenShowsTheGroupsProject)
{
    struct Row {
        const char* group;
        bool saveInDialog;
    };
    for (const Row row : {Row{"A组", false}, Row{"B组", true}}) {
        SCOPED_TRACE(row.group);
        openSixAreaProject();
        writeGroups({{G(row.group), true}});
        found({{G(row.group), G("东屏")}, {G(row.group), G("西屏")}, {G(row.group), G("南屏")}});
        std::vector<std::string> dialogTree;
        dialogs.clear();
        dialogs.answerForm([](QDialog& d) {
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText(ScreenProps.front().Password);
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([&](QDialog& d) {
            auto& settings = static_cast<TF_SET1&>(d);
            searchEnds();
            for (qm::TTreeNode* n = settings.RzCheckTree1->Items().firstNode(); n; n = n->GetNext())
                dialogTree.push_back(n->Text());
            if (row.saveInDialog)
                settings.BitBtn4->Click();
            return ModalResult::Cancel;
        });
        form().menus->TBXItem53->click();
        ASSERT_EQ(dialogs.pendingAnswers(), 0u);
        // The dialog follows the project the binding opened.
        EXPECT_EQ(dialogTree, (std::vector<std::string>{G(row.group), SDefaultProgramName}));
        expectEmptyGroupProjectShown(G(row.group), std::string(row.group) + ".VMP");
    }
}

// The first group's project cannot be opened because the open one cannot
// be saved: the box says so, and the rest of the search's end still shows
// the groups as they are (a group without screens unchecked), the count of
// cards found and the card list.
TEST_F(GroupWindow, AFailedBindingStillShowsTheGroupsTheSearchFound)
{
    writeGroups({{G("一楼大厅"), true}, {G("二楼走廊"), true}});
    const fs::path own = root() / "ProjectFiles" / "一楼大厅节目.VMP";
    const fs::path open = root() / "ProjectFiles" / "当前节目.VMP";
    for (const fs::path& p : {own, open}) {
        std::string error;
        ASSERT_TRUE(form().saveProjectTo(p.string(), &error)) << error;
    }
    ProjectFileName = open.string();
    qm::IniFile(groupIni()).writeString(G("一楼大厅"), "GroupFile", qm::paths::toStored(own).value_or(""));
    fs::create_directories(fs::path(open.string() + ".saving") / "挡住");
    form().docks->Panel8->setCaption(G("网络内查找到0台显示屏"));
    found({{G("一楼大厅"), G("东屏")}, {G("一楼大厅"), G("西屏")}});
    searchEnds();

    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_EQ(dialogs.boxTexts()[0].rfind(G("当前工程无法保存，没有打开群“一楼大厅”的工程("), 0), 0u)
        << qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    EXPECT_EQ(fs::path(ProjectFileName), open);
    const qm::TTreeModel& tree = form().docks->RzCheckTree->Items();
    ASSERT_EQ(tree.rootCount(), 2);
    EXPECT_EQ(tree.root(0)->StateIndex(), 2);
    EXPECT_EQ(tree.root(1)->StateIndex(), 1);   // no screens
    EXPECT_EQ(form().docks->Panel8->Caption(), G("网络内查找到2台显示屏"));
    EXPECT_EQ(form().linkParts->wanForm->CheckListBox1->itemCount(), 2);
}

TEST_F(GroupWindow, CardsWithoutAGroupInUseAreCountedInAMessage)
{
    found({{G("甲群"), G("东屏")}, {G("乙群"), G("西屏")}});
    searchEnds();
    EXPECT_EQ(form().docks->RzCheckTree->Items().count(), 0);
    EXPECT_EQ(dialogs.boxTexts(),
              std::vector<std::string>{G("网络内有2台显示屏,请在《硬件设置内-以太网设置》内添加群基本信息")});
    EXPECT_EQ(form().docks->Panel8->Caption(), G("网络内查找到2台显示屏"));
}

TEST_F(GroupWindow, CheckBoxesKeepTheGroupCountsAndTheLabels)
{
    writeGroups({{G("一楼大厅"), true}});
    found({{G("一楼大厅"), G("东屏")}, {G("一楼大厅"), G("西屏")}});
    searchEnds();
    qm::TTreeNode* hall = form().docks->RzCheckTree->Items().root(0);
    ASSERT_EQ(hall->Count(), 2);
    EXPECT_EQ(hall->StateIndex(), 2);

    clickCheck(hall->Item(0));
    EXPECT_EQ(hall->StateIndex(), 3);
    EXPECT_EQ(form().panels.groups->qnxspsl->Caption(), G("2台"));
    EXPECT_EQ(form().panels.groups->fsxspsl->Caption(), G("1台"));
    EXPECT_EQ(form().panels.groups->GroupSendMode, 1);
    clickCheck(hall->Item(1));
    EXPECT_EQ(form().panels.groups->fsxspsl->Caption(), G("0台"));
    clickCheck(hall);   // the group node checks both screens
    EXPECT_EQ(form().panels.groups->fsxspsl->Caption(), G("2台"));
    EXPECT_EQ(form().panels.groups->GroupSendMode, 2);
    const qm::IniFile ini(groupIni());
    EXPECT_EQ(ini.readInteger(G("东屏"), "checkbox", 0), 2);
    EXPECT_EQ(ini.readInteger(G("一楼大厅"), "duojijieshou", 0), 2);

    // What a group send reaches.
    const qm::groups::Targets t = qm::groups::checkedTargets(ini, FoundCards, FoundCardCount);
    ASSERT_EQ(t.groups.size(), 1u);
    EXPECT_TRUE(t.groups[0].broadcast);
    EXPECT_EQ(t.groups[0].cards, (std::vector<int>{0, 1}));
}

TEST_F(GroupWindow, TreeClickBindsTheGroupOfAScreenAndShowsItsCounts)
{
    writeGroups({{G("一楼大厅"), true}, {G("二楼走廊"), true}});
    found({{G("一楼大厅"), G("东屏")}, {G("二楼走廊"), G("走廊屏")}});
    searchEnds();
    qm::TTreeModel& tree = form().docks->RzCheckTree->Items();
    tree.select(tree.root(1)->Item(0));
    form().panels.groups->RzCheckTreeMouseUp(qm::Sender::of(*form().docks->RzCheckTree));

    EXPECT_EQ(CurGroupName, G("二楼走廊"));
    EXPECT_EQ(tree.selected(), tree.root(1));
    EXPECT_EQ(fs::path(ProjectFileName), root() / "ProjectFiles" / "二楼走廊.VMP");
    EXPECT_EQ(form().groupPanel->Label14->Caption(), G("群<二楼走廊>对应的工程文件"));
    EXPECT_EQ(form().groupPanel->Label93->Caption(), G("群<二楼走廊>内显示屏属性"));
    EXPECT_EQ(form().panels.groups->qnxspsl->Caption(), G("1台"));
    EXPECT_EQ(form().docks->RzCheckTree1->Items().firstNode()->Text(), G("二楼走廊"));
    EXPECT_FALSE(form().panels.groups->xspdx->Caption().empty());

    // Back to the first group: its project file is found again and opened.
    tree.select(tree.root(0));
    form().panels.groups->RzCheckTreeMouseUp(qm::Sender::of(*form().docks->RzCheckTree));
    EXPECT_EQ(fs::path(ProjectFileName), root() / "ProjectFiles" / "一楼大厅.VMP");
    EXPECT_TRUE(dialogs.boxTexts().empty());
}

// The search binds the first group's project; the current group is then
// that of the last card that joined a group, its node selected.
TEST_F(GroupWindow, AfterASearchTheCurrentGroupIsThatOfTheLastCardThatJoinedOne)
{
    writeGroups({{G("一楼大厅"), true}, {G("二楼走廊"), true}, {G("三楼"), true}});
    found({{G("一楼大厅"), G("东屏")}, {G("二楼走廊"), G("走廊屏")}, {G("一楼大厅"), G("西屏")},
           {G("二楼走廊"), G("楼梯屏")}, {G("不存在的群"), G("孤屏")}});
    searchEnds();
    const qm::TTreeModel& tree = form().docks->RzCheckTree->Items();
    EXPECT_EQ(CurGroupName, G("二楼走廊"));
    EXPECT_EQ(tree.selected(), tree.root(1));
    EXPECT_EQ(fs::path(ProjectFileName), root() / "ProjectFiles" / "一楼大厅.VMP");
    EXPECT_EQ(form().docks->RzCheckTree1->Items().firstNode()->Text(), G("一楼大厅"));
}

TEST_F(GroupWindow, OpenAndNewOnTheGroupPanel)
{
    form().groupPanel->Button222->Click();
    form().groupPanel->Button8->Click();   // asks first, then finds no group
    EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{kNoGroup, G("确定要新建工程文件吗?"), kNoGroup}));
    EXPECT_EQ(form().groupPanel->Button8->Caption(), G("新建"));

    writeGroups({{G("一楼大厅"), true}});
    found({{G("一楼大厅"), G("东屏")}});
    searchEnds();
    dialogs.clear();
    // A project in a Chinese folder becomes the group's file; no search starts.
    const fs::path other = root() / "工程" / "大厅节目.vmp";
    fs::create_directories(other.parent_path());
    fs::copy_file(ProjectFileName, other);
    dialogs.answerFile(other.string());
    form().groupPanel->Button222->Click();
    EXPECT_EQ(fs::path(ProjectFileName), other);
    const qm::IniFile ini(groupIni());
    EXPECT_EQ(qm::paths::fromStored(ini.readString(G("一楼大厅"), "GroupFile", "")), other);
}

TEST_F(GroupWindow, ChooserFromTheLanDialogGivesTheSectionNumber)
{
    writeGroups({{G("一楼"), true}, {G("二楼"), false}, {G("三楼"), true}});
    dialogs.answerForm([](QDialog& d) {
        auto& chooser = dynamic_cast<TForm14&>(d);
        EXPECT_EQ(chooser.CheckListBox1->itemCount(), 2);
        chooser.CheckListBox1->setItemIndex(1);
        chooser.Button1->Click();
        return ModalResult::Ok;
    });
    TWan_Form& wan = *form().linkParts->wanForm;
    wan.Button4->Click();
    EXPECT_EQ(wan.ChosenGroupNo, 3);
    EXPECT_EQ(wan.Edit3->Text(), G("三楼"));
}

TEST_F(GroupWindow, ListEditorWritesTheGroupsOnClose)
{
    TForm12 editor(groupIni(), &form());
    editor.FormCreate();
    ASSERT_EQ(editor.CheckListBox1->itemCount(), 1);
    EXPECT_EQ(editor.CheckListBox1->item(0), "Display group1");
    EXPECT_TRUE(editor.CheckListBox1->Checked(0));

    editor.Edit1->setText(G("三楼/会议室"));
    editor.Button1->Click();
    editor.Button1->Click();   // the same name again
    editor.Edit1->setText("  ");
    editor.Button1->Click();
    editor.Button3->Click();   // nothing clicked yet
    editor.CheckListBox1->setItemIndex(0);
    editor.CheckListBox1Click(qm::Sender::of(*editor.CheckListBox1));
    editor.Edit1->setText(G("一楼大厅"));
    editor.Button3->Click();
    editor.CheckListBox1->setChecked(0, false);
    EXPECT_EQ(dialogs.boxTexts(),
              (std::vector<std::string>{G("Has a group of name:'三楼_会议室'The group, please input again。"),
                                        G("'Didn't input the name of the group, please input after operation。"),
                                        G("Please select list to modify the group, and then modified。")}));
    EXPECT_TRUE(editor.FormCloseQuery());

    const qm::IniFile ini(groupIni());
    const std::vector<qm::groups::GroupEntry> groups = qm::groups::readGroups(ini);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, G("一楼大厅"));
    EXPECT_FALSE(groups[0].inUse);
    EXPECT_EQ(groups[1].name, G("三楼_会议室"));
    EXPECT_EQ(groups[1].id, 2);
}

TEST_F(GroupWindow, ScreenListEditorAddsAndDeletesScreens)
{
    TForm13 editor(listIni(), &form());
    qm::IniFile(listIni()).writeInteger("LedDisplay", "LedDisplaycount", 0);
    editor.FormCreate();
    const std::vector<std::string> names = {G("东门屏"), G("西门屏"), G("南门屏"), G("北门屏")};
    for (std::size_t i = 0; i < names.size(); ++i) {
        editor.Edit1->setText(names[i]);
        for (qm::TEdit* e : {editor.e_ip1, editor.e_ip2, editor.e_ip3})
            e->setText("10");
        editor.e_ip4->setText(std::to_string(20 + i));
        editor.RadioGroup1->setItemIndex(0);
        for (qm::TEdit* e : {editor.Edit5, editor.Edit11, editor.Edit6})
            e->setText({});   // mode 0: empty server boxes take the defaults
        editor.Button3->Click();
    }
    editor.Edit1->setText(G("空地址屏"));
    editor.e_ip2->setText({});
    editor.Button3->Click();
    editor.e_ip2->setText("10");
    editor.e_ip4->setText(G("９"));   // a full-width digit is no number the box keeps
    editor.Button3->Click();
    EXPECT_EQ(dialogs.boxTexts(), (std::vector<std::string>{G("IP地址不能为空。。。"),
                                                            G("显示屏IP地址第4段“９”不是0到255之间的整数。")}));
    EXPECT_EQ(editor.CheckListBox1->itemCount(), 4);
    dialogs.clear();

    dialogs.answerBox(ModalResult::Yes);
    editor.Edit1->setText(names[1]);
    editor.Button4->Click();
    const std::vector<qm::groups::ScreenEntry> list =
        qm::groups::readScreenList(qm::IniFile(listIni()), qm::groups::ListReader::Editor);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].name, names[2]);
    EXPECT_EQ(list[1].ip[3], 22);
    EXPECT_EQ(list[0].serverIp[3], 200);
    EXPECT_EQ(list[0].serverPort, 1200);

    // A click loads a screen; a box change then modifies it at once.
    editor.CheckListBox1->setItemIndex(2);
    editor.CheckListBox1Click(qm::Sender::of(*editor.CheckListBox1));
    EXPECT_EQ(editor.Edit1->Text(), names[3]);
    editor.e_ip4->setText("99");
    EXPECT_EQ(qm::IniFile(listIni()).readInteger("LedDisplay3", "LedDisplayIp4", 0), 99);
    // Typing passes through values the screen cannot keep (an emptied box,
    // "300" on the way to "30"): they are not stored and interrupt nobody.
    dialogs.clear();
    editor.e_ip4->setText({});
    editor.e_ip4->setText("300");
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_EQ(qm::IniFile(listIni()).readInteger("LedDisplay3", "LedDisplayIp4", 0), 99);
    // "修改" names the box it cannot keep.
    editor.Button5Click(qm::Sender::of(*editor.Button5));
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("显示屏IP地址第4段“300”不是0到255之间的整数。")});
    EXPECT_EQ(qm::IniFile(listIni()).readInteger("LedDisplay3", "LedDisplayIp4", 0), 99);
    editor.e_ip4->setText("30");
    EXPECT_EQ(qm::IniFile(listIni()).readInteger("LedDisplay3", "LedDisplayIp4", 0), 30);
    editor.RadioGroup1->setItemIndex(2);
    EXPECT_FALSE(editor.GroupBox2->isHidden());
    EXPECT_EQ(qm::IniFile(listIni()).readInteger("LedDisplay3", "LedDisplayConnect", 0), 2);
}

TEST_F(GroupWindow, GroupPageListsTheScreensInUseAndReloadsAfterTheEditor)
{
    {
        qm::IniFile ini(listIni());
        ini.writeInteger("LedDisplay", "LedDisplaycount", 2);
        ini.writeString("LedDisplay1", "LedDisplayName", G("东门屏"));
        ini.writeInteger("LedDisplay1", "LedDisplaycheck", 1);
        ini.writeString("LedDisplay2", "LedDisplayName", G("西门屏"));
    }
    TForm16 page(listIni(), &form());
    page.FormCreate();
    ASSERT_EQ(page.CheckListBox1->itemCount(), 1);
    EXPECT_EQ(page.CheckListBox1->item(0), G("东门屏"));

    dialogs.answerForm([](QDialog& d) {
        auto& editor = dynamic_cast<TForm13&>(d);
        editor.Button1->Click();   // every screen in use
        return ModalResult::Cancel;
    });
    page.Button11->Click();
    EXPECT_EQ(page.CheckListBox1->itemCount(), 2);

    // Given a group, the page lists its screens from "LedDisplayGroup.ini".
    EXPECT_EQ(page.ListBox1->itemCount(), 0);
    {
        qm::IniFile ini(root() / "SystemFiles" / "LedDisplayGroup.ini");
        ini.writeInteger(G("东门"), "GroupLedDisplaycount", 2);
        ini.writeString(G("东门"), "LedDisplayName2", G("东门屏"));
    }
    page.showGroup(G("东门"));
    ASSERT_EQ(page.ListBox1->itemCount(), 2);
    EXPECT_EQ(page.ListBox1->item(0), G("显示屏1"));
    EXPECT_EQ(page.ListBox1->item(1), G("东门屏"));
    page.showGroup(G("西门"));
    EXPECT_EQ(page.ListBox1->itemCount(), 0);
}

} // namespace
