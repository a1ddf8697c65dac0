// The file commands New, Open, Save and Save As on a started main window,
// clicked as the operator clicks them, with the file dialogs answered by
// the test; and the rule that picks the file New writes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDockWidget>
#include <QImage>
#include <QTest>
#include <QTreeWidgetItem>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "mainform_fixture.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/main_window_rules.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/locale_formats.h"
#include "platform/widgets/tree_view.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/current_selection.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"
#include "operator_steps.h"
#include "support/gif_fixture.h"
#include "support/model_fixture.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::test::MainFormFixture;
using qm::test::StartedMainFormFixture;

using qm::test::texts;

// Drives the file commands on a started main window and checks the outcome in four places: the
// recorded dialogs and boxes, the global model, the widgets and the files on disk. SaveProjectfile
// and LoadProjectfile work on the globals ScreenProps and ProjectTree, so the helpers that write
// or read a project beside the open one copy these first and put them back afterwards. A test
// queues the answer to a file dialog before the click that opens it. Model text is GBK while the
// literals here are UTF-8, hence G() on the way in and toUtf8 on the way out.
class ProjectCommands : public StartedMainFormFixture {
protected:

    TMAINForm& f() { return form(); }
    fs::path projects() const { return root() / "ProjectFiles"; }

    // Writes a project of `programs` programs on a screen of the given word
    // and size to path, with a matching tree; the open project is not
    // changed.
    void writeProject(const fs::path& path, int programs, const char* commMode, int width)
    {
        // Whole copies, taken before the first change: the save reads the globals, so the project
        // to be written has to stand in them for a moment.
        const auto screens = ScreenProps;
        const auto tree = ProjectTree;
        const int count = ScreenCount;
        ScreenProps[0].ProgramCount = programs;
        ScreenProps[0].CommMode = G(commMode);
        ScreenProps[0].WidthDots = width;
        // The tree is built anew to match the program count: for two programs one root with the
        // children 节目1 and 节目2, which a test reads back after Open.
        ProjectTree = {};
        qm::TreeNode screen{.text = G("1-显示屏"), .imageIndex = 20, .selectedIndex = 20};
        // Programs count from 1 while screens count from 0 here, so Programs[p] and the name's
        // number agree.
        for (int p = 1; p <= programs; ++p) {
            ScreenProps[0].Programs[p].ProgramName = G("节目") + std::to_string(p);
            screen.children.push_back({.text = G("节目") + std::to_string(p), .imageIndex = 21, .selectedIndex = 21});
        }
        ProjectTree.roots.push_back(screen);
        // SaveAsMode is non-zero for this one write and goes back to 0, the value the tests expect
        // outside Save As.
        SaveAsMode = 9;
        ASSERT_TRUE(SaveProjectfile(path.string()).ok);
        SaveAsMode = 0;
        ScreenProps = screens;
        ProjectTree = tree;
        ScreenCount = count;
    }

    // Loads the file over the globals, takes the count of its first screen and puts the globals
    // back. A file that does not load gives -1, which no expected count can equal.
    int programCountIn(const fs::path& path)
    {
        const auto screens = ScreenProps;
        const auto tree = ProjectTree;
        // The load replaces the open project in memory, so the value has to be taken before
        // ScreenProps is restored below.
        const LoadResult loaded = LoadProjectfile(path.string());
        const int programs = loaded.ok() ? ScreenProps[0].ProgramCount : -1;
        ScreenProps = screens;
        ProjectTree = tree;
        return programs;
    }

    // Works like programCountIn, but for the areas of program 1 on the first screen; 0 is a valid
    // answer for an empty program, so failure is -1 here as well.
    int areaCountIn(const fs::path& path)
    {
        const auto screens = ScreenProps;
        const auto tree = ProjectTree;
        const LoadResult loaded = LoadProjectfile(path.string());
        const int areas = loaded.ok() ? ScreenProps[0].Programs[1].AreaCount : -1;
        ScreenProps = screens;
        ProjectTree = tree;
        return areas;
    }

    // Used to recognise a file by its contents: a test gives the open project an unusual width and
    // looks for it in the file that was moved aside.
    int widthIn(const fs::path& path)
    {
        const auto screens = ScreenProps;
        const auto tree = ProjectTree;
        const LoadResult loaded = LoadProjectfile(path.string());
        const int width = loaded.ok() ? ScreenProps[0].WidthDots : -1;
        ScreenProps = screens;
        ProjectTree = tree;
        return width;
    }

    // The names of the files in the project folder.
    std::set<std::string> projectFiles() const
    {
        // A set, as directory_iterator gives no fixed order; the comparison with the expected
        // names then also fails on any extra file.
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(projects()))
            names.insert(entry.path().filename().string());
        return names;
    }

    // Reads in binary, so the bytes compare exactly as written. A file that cannot be opened gives
    // an empty string.
    static std::string fileText(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Lists the nodes as GetNext walks them, children straight after their parent, so one flat
    // list shows both the screen node and its programs.
    std::vector<std::string> treeTexts()
    {
        std::vector<std::string> out;
        for (qm::TTreeNode* n = f().docks->RzCheckTree1->Items().firstNode(); n; n = n->GetNext())
            out.push_back(qm::gbk::toUtf8(n->Text()));
        return out;
    }
};

TEST_F(ProjectCommands, SaveAndReloadKeepTheWindowSettings)
{
    // Values to be carried through the file; the checks after the reload look for their effect on
    // the menus and the toolbar.
    LockAreas = 1;
    ToolbarShown = 0;
    ScreenProps[0].WidthDots = 96;
    f().menus->TBXItem2->click();   // menu "保存"
    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    ASSERT_TRUE(fs::exists(ProjectFileName));

    // The opposite values go in before the reload, so the checks below pass only if Loadfile
    // brought the saved ones back.
    LockAreas = 0;
    ToolbarShown = 1;
    ScreenProps[0].WidthDots = 1;
    f().Loadfile(ProjectFileName);
    EXPECT_EQ(ScreenProps[0].WidthDots, 96);
    EXPECT_TRUE(f().menus->TBXItem81->Checked());
    EXPECT_TRUE(f().menus->N10->Checked());
    EXPECT_FALSE(f().screenPanel->Panel5->Visible());
    // With the toolbar hidden both menu entries offer to show it; the caption names the next
    // action, not the present state.
    EXPECT_EQ(f().menus->N22->Caption(), G("显示工具栏"));
    EXPECT_EQ(f().menus->TBXItem129->Caption(), G("显示工具栏"));
    EXPECT_EQ(f().docks->StatusBar1->panelText(6), ProjectFileName);
    // The password the settings ask for follows the loaded screen, so the two must agree after
    // each load.
    EXPECT_EQ(SettingsPassword, ScreenProps[0].Password);
    EXPECT_EQ(EditMode, kProgrammode);
}

TEST_F(ProjectCommands, SaveAsWritesWhereTheOperatorChose)
{
    const fs::path folder = root() / "elsewhere";
    fs::create_directories(folder);
    // The folder lies outside ProjectFiles, so a save that ignored the chosen path would show up
    // in the check on projects() below.
    const fs::path target = folder / "shop.vmp";
    dialogs.answerFile(target.string());
    f().menus->TBXItem50->click();

    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    const qm::FileDialogRequest& asked = dialogs.fileDialogs()[0];
    EXPECT_EQ(asked.kind, qm::FileDialogKind::Save);
    EXPECT_EQ(asked.filter, "VmLedProject Format Files (*.Vmp)|*.Vmp");
    EXPECT_TRUE(asked.overwritePrompt);
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(fs::exists(projects() / "shop.vmp"));
    EXPECT_EQ(ProjectFileName, target.string());
    // Save As sets the folder without a closing separator; New sets it with one, see
    // NewOnALanScreenOutsideGroupModeLeavesTheOpenFileAlone.
    EXPECT_EQ(ProjectDir, folder.string());
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, G("保存成功!"));
    EXPECT_EQ(dialogs.boxes()[0].request.buttons, qm::BoxButtons::Yes);
    EXPECT_EQ(SaveAsMode, 0);
}

// A name typed without an extension is saved as a project file, the kind
// the dialogs' filter (*.Vmp) shows; Open completes a typed name the same way.
TEST_F(ProjectCommands, ProjectDialogsCompleteATypedNameWithVmp)
{
    const fs::path folder = root() / "elsewhere";
    fs::create_directories(folder);
    dialogs.answerFile((folder / "测试工程").string());
    f().menus->TBXItem50->click();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].defaultExt, "vmp");
    EXPECT_TRUE(fs::exists(folder / "测试工程.vmp"));
    EXPECT_EQ(ProjectFileName, (folder / "测试工程.vmp").string());
    // The whole folder is listed, not just the expected name looked up: a second file under the
    // bare typed name would fail the comparison.
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, std::set<std::string>{"测试工程.vmp"});

    // Drops the save's dialog and its success box, so the counts below belong to Open alone.
    dialogs.clear();
    dialogs.answerFile((folder / "测试工程").string());
    f().menus->TBXItem48->click();
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs()[0].defaultExt, "vmp");
    EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    EXPECT_EQ(ProjectFileName, (folder / "测试工程.vmp").string());
}

TEST_F(ProjectCommands, SaveAsEndsOutOfSaveAsModeWhenCancelledOrFailing)
{
    const std::string before = ProjectFileName;
    // An empty answer stands for the operator's cancel: no box may appear and the mode must still
    // be left.
    dialogs.answerFile(std::nullopt);
    f().menus->TBXItem3->click();
    EXPECT_EQ(SaveAsMode, 0);
    EXPECT_TRUE(dialogs.boxes().empty());

    // The parent folder is never created, so the file cannot be created either and the command
    // takes its error path.
    const fs::path unreachable = root() / "no such folder" / "x.vmp";
    dialogs.answerFile(unreachable.string());
    f().menus->TBXItem3->click();
    EXPECT_EQ(SaveAsMode, 0);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    EXPECT_NE(dialogs.boxes()[0].request.text.find("Cannot create file"), std::string::npos);
    EXPECT_FALSE(fs::exists(unreachable));
    // A failed Save As must not rename the open project, or the next Save would aim at the path
    // that just failed.
    EXPECT_EQ(ProjectFileName, before);

    // The next Save writes the open project's own file.
    dialogs.clear();
    f().menus->TBItem1->click();
    EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    EXPECT_TRUE(fs::exists(before));
}

TEST_F(ProjectCommands, OpenShowsTheChosenProject)
{
    const fs::path file = root() / "shows" / "two.vmp";
    fs::create_directories(file.parent_path());
    // Two programs and a width of 256, so that the tree, the program count and the status bar can
    // be told from the project open before.
    writeProject(file, 2, "串口", 256);
    dialogs.answerFile(file.string());
    f().menus->TBXItem48->click();

    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    ASSERT_EQ(dialogs.fileDialogs().size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs()[0].fileMustExist);
    // The dialog starts in ProjectFilesDir, although the file chosen lies elsewhere.
    EXPECT_EQ(dialogs.fileDialogs()[0].initialDir, ProjectFilesDir);
    EXPECT_EQ(ScreenProps[0].ProgramCount, 2);
    EXPECT_EQ(ScreenProps[0].WidthDots, 256);
    EXPECT_EQ(treeTexts(), (std::vector<std::string>{"1-显示屏", "节目1", "节目2"}));
    EXPECT_EQ(ProjectFileName, file.string());
    EXPECT_EQ(ProjectDir, file.parent_path().string());
    EXPECT_EQ(f().groupPanel->Edit11->Text(), file.string());
    // The status text gives the height first and the width second, so 256 stands after the cross.
    EXPECT_EQ(f().docks->StatusBar1->panelText(0), G("显示屏大小:") + std::to_string(ScreenProps[0].HeightDots) + G("╳256"));
    EXPECT_EQ(CurScreenNo, 1);
    EXPECT_EQ(CurProgramName, G("节目1"));
    // The project open before was saved first.
    EXPECT_TRUE(fs::exists(projects() / "Project1.vmp"));
}

TEST_F(ProjectCommands, CancelledOpenStillSavesAndAdaptsTheMenus)
{
    // Zeroed first, so the limits checked below can only come from the command, which sets them
    // for card series 1 even when the dialog is cancelled.
    MaxPrograms = 0;
    MaxAreas = 0;
    CardSeries = 1;
    dialogs.answerFile(std::nullopt);
    f().menus->TBXItem1->click();
    // The open project is saved whether or not a file is chosen afterwards.
    EXPECT_TRUE(fs::exists(projects() / "Project1.vmp"));
    EXPECT_EQ(MaxPrograms, 128);
    EXPECT_EQ(MaxAreas, 8);
}

TEST_F(ProjectCommands, AFileThatCannotBeReadLeavesTheOpenProject)
{
    // A change to the open project; it must still stand in memory after the failed load.
    ScreenProps[0].WidthDots = 200;
    const std::string before = ProjectFileName;
    const auto treeBefore = treeTexts();
    const fs::path broken = projects() / "broken.vmp";
    // Forty bytes of 0xFF, enough to be read but no project stream.
    std::ofstream(broken, std::ios::binary) << std::string(40, '\xff');
    dialogs.answerFile(broken.string());
    f().menus->TBXItem48->click();

    ASSERT_EQ(dialogs.boxes().size(), 1u) << texts(dialogs.boxTexts());
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    const std::string shown = dialogs.boxes()[0].request.text;
    // rfind with position 0 looks at the start of the text only, so it returns 0 exactly when the
    // message begins with these words.
    EXPECT_EQ(shown.rfind("Invalid stream format\r\n", 0), 0u) << qm::gbk::toUtf8(shown);
    EXPECT_NE(shown.find(qm::gbk::fromUtf8(broken.string())), std::string::npos) << "the message says where it is";
    EXPECT_EQ(ScreenProps[0].WidthDots, 200);
    EXPECT_EQ(ProjectFileName, before);
    EXPECT_EQ(treeTexts(), treeBefore);
}

TEST_F(ProjectCommands, OnlyTheMenuAndToolbarOpenStartTheLanListenerAndSearch)
{
    // A project on the LAN link, as the listener and the search are expected for such a screen.
    const fs::path file = projects() / "lan.vmp";
    writeProject(file, 1, "网口", 128);
    struct Case {
        const char* what;
        bool fromMenu;
        int expected;
    };
    for (const Case c : {Case{"menu item", true, 1}, Case{"group panel button", false, 0}}) {
        SCOPED_TRACE(c.what);
        // Counted afresh for each case, and the hooks are set again so that they refer to this
        // round's counters.
        int listenerStarts = 0, searches = 0;
        f().linkHooks.startUdpListener = [&] { ++listenerStarts; };
        f().linkHooks.startLanSearch = [&] { ++searches; };
        dialogs.answerFile(file.string());
        // The second way calls the handler directly with the group panel's button as the sender:
        // that Open loads the same file but must start neither the listener nor the search.
        if (c.fromMenu)
            f().menus->TBXItem1->click();
        else
            f().TBXItem48Click(qm::Sender::of(f().groupPanel->Button222));
        EXPECT_EQ(listenerStarts, c.expected);
        EXPECT_EQ(searches, c.expected);
        // The choice shown for a LAN project does not depend on where Open was started, so it is
        // checked for both cases.
        EXPECT_FALSE(f().docks->Combo1->Visible());
        EXPECT_TRUE(f().docks->ComboBox1->Visible());
    }
}

TEST_F(ProjectCommands, NewKeepsTheScreenAndSavesTheDefaultFile)
{
    // Size, colour and link are what New must keep; the program count and the password are what it
    // must reset.
    TxianshipingProp& screen = ScreenProps[0];
    screen.HeightDots = 64;
    screen.WidthDots = 256;
    screen.ColorTypeText = G("双色");
    screen.CommMode = G("串口");
    screen.ProgramCount = 3;
    screen.Password = "999";
    SettingsPassword = "999";
    f().menus->TBXItem4->click();   // menu "新建"

    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    EXPECT_EQ(ScreenCount, 1);
    EXPECT_EQ(ScreenProps[0].ProgramCount, 1);
    EXPECT_EQ(ScreenProps[0].HeightDots, 64);
    EXPECT_EQ(ScreenProps[0].WidthDots, 256);
    EXPECT_EQ(ScreenProps[0].ColorTypeText, G("双色"));
    EXPECT_EQ(SettingsPassword, "735");
    EXPECT_EQ(treeTexts(), (std::vector<std::string>{"1-显示屏", "节目1"}));
    EXPECT_EQ(CurScreenNo, 1);
    EXPECT_EQ(CurProgramNo, 1);
    // The first status panel, where Open shows the screen size, is empty after New.
    EXPECT_TRUE(f().docks->StatusBar1->panelText(0).empty());

    // Written once, as the file start-up reads, whatever the letter case;
    // the three programs saved there first were moved aside.
    EXPECT_EQ(projectFiles(), (std::set<std::string>{"Project1 (2).vmp", "Project1.vmp"}));
    // The path is spelt in capitals while the folder lists Project1.vmp, so this read also depends
    // on names matching whatever their case.
    EXPECT_EQ(programCountIn(projects() / "PROJECT1.VMP"), 1);
    EXPECT_EQ(programCountIn(projects() / "Project1 (2).vmp"), 3);
}

// New writes the file start-up reads. Work in it (more than New writes)
// is moved to the first free "Project1 (n).vmp" and the move is told; the
// language commands run New and do the same.
TEST_F(ProjectCommands, NewMovesTheWorkInTheStartupFileAsideAndSaysSo)
{
    struct Case {
        const char* what;
        // A pointer to a member, so that a row can name its command as data; it is applied to the
        // window's menus at the click.
        qm::TTBXItem* MenuParts::*command;
        int programs;
        int areas;
    };
    // New writes one program without areas. Each row goes beyond that in one respect, three
    // programs or one area, so either alone must be enough for the file to be kept.
    const Case cases[] = {
        {"New, three programs", &MenuParts::TBXItem4, 3, 0},
        {"language command, one area", &MenuParts::TBXItem87, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder: with the first case's "(3)" still there, the second
        // would move its work to "(4)".
        for (const auto& entry : fs::directory_iterator(projects()))
            fs::remove(entry.path());
        // An earlier move already took "(2)".
        std::ofstream(projects() / "Project1 (2).vmp", std::ios::binary) << "earlier";
        // The operator's project, open from the start-up file.
        ProjectFileName = (projects() / "Project1.vmp").string();
        // The work is set in memory only. It reaches the kept file because the command saves the
        // open project to Project1.vmp before it moves that file aside.
        ScreenProps[0].ProgramCount = c.programs;
        ScreenProps[0].Programs[1].AreaCount = c.areas;
        // A width that marks the moved file as the operator's project.
        ScreenProps[0].WidthDots = 192;
        // Emptied so that the memo can be compared as a whole: exactly one line, the note.
        f().screenPanel->Memo1->setText("");
        dialogs.clear();

        (f().menus.get()->*c.command)->click();

        ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
        EXPECT_EQ(projectFiles(), (std::set<std::string>{"Project1 (2).vmp", "Project1 (3).vmp", "Project1.vmp"}));
        // The file that already held "(2)" must be untouched; the move takes the next free number
        // instead of overwriting it.
        EXPECT_EQ(fileText(projects() / "Project1 (2).vmp"), "earlier");
        EXPECT_EQ(programCountIn(projects() / "Project1.vmp"), 1);
        const fs::path kept = projects() / "Project1 (3).vmp";
        EXPECT_EQ(programCountIn(kept), c.programs);
        EXPECT_EQ(areaCountIn(kept), c.areas);
        EXPECT_EQ(widthIn(kept), 192);
        const std::string note = G("原工程已另存为 Project1 (3).vmp");
        EXPECT_EQ(f().screenPanel->Memo1->Lines(), std::vector<std::string>{note});
        // The note takes the status panel where the project's file name stands after a load.
        EXPECT_EQ(f().docks->StatusBar1->panelText(6), note);
        // The project open now belongs to the start-up file, as it is spelt.
        EXPECT_EQ(ProjectFileName, (projects() / "Project1.vmp").string());
        // New sets both names together, so the group's file name may not lag behind on the old
        // project.
        EXPECT_EQ(GroupFileName, ProjectFileName);
    }
}

TEST_F(ProjectCommands, NewOverwritesAnEmptyProjectAndMovesAnUnreadableFile)
{
    struct Case {
        const char* what;
        std::string content;   // empty: a project as New writes it
        bool moved;
    };
    // The two sides of the rule: a file that holds no more than New would write is overwritten,
    // while one that cannot be read may hold anything and is kept.
    const Case cases[] = {
        {"a project as New writes it", "", false},
        {"a file that is no project", std::string(40, '\xff'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::directory_iterator(projects()))
            fs::remove(entry.path());
        // The open project has its own file; the start-up file is another.
        ProjectFileName = (projects() / "open.vmp").string();
        // Spelt in mixed case on purpose: the moved file must keep this spelling, so PROJECT1.vmp
        // becomes "PROJECT1 (2).vmp".
        const fs::path startup = projects() / "PROJECT1.vmp";
        if (c.content.empty())
            writeProject(startup, 1, "串口", 64);
        else
            std::ofstream(startup, std::ios::binary) << c.content;
        f().screenPanel->Memo1->setText("");
        dialogs.clear();

        f().menus->TBXItem39->click();

        ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
        // Either way the start-up file ends as a readable project with one program, also where it
        // held 0xFF bytes before.
        EXPECT_EQ(programCountIn(startup), 1);
        if (c.moved) {
            // open.vmp is in both lists because the open project is saved to its own file before
            // New begins.
            EXPECT_EQ(projectFiles(), (std::set<std::string>{"PROJECT1 (2).vmp", "PROJECT1.vmp", "open.vmp"}));
            EXPECT_EQ(fileText(projects() / "PROJECT1 (2).vmp"), c.content);
            EXPECT_EQ(f().screenPanel->Memo1->Lines(), std::vector<std::string>{G("原工程已另存为 PROJECT1 (2).vmp")});
        } else {
            // Overwriting leaves no numbered copy and no note, as nothing was lost.
            EXPECT_EQ(projectFiles(), (std::set<std::string>{"PROJECT1.vmp", "open.vmp"}));
            EXPECT_TRUE(f().screenPanel->Memo1->Lines().empty());
        }
    }
}

TEST_F(ProjectCommands, NewOnALanScreenOutsideGroupModeLeavesTheOpenFileAlone)
{
    const fs::path opened = projects() / "show.vmp";
    // Two programs, so that a New written over this file would show as a count of 1.
    writeProject(opened, 2, "网口", 128);
    dialogs.answerFile(opened.string());
    f().menus->TBXItem1->click();
    ASSERT_EQ(ScreenProps[0].ProgramCount, 2);
    // With group mode off a LAN screen is treated like a serial one: New goes to the start-up
    // file, not to a group's.
    MultiScreenMode = 0;

    f().menus->TBXItem39->click();   // toolbar "新建"
    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    // The open file still has its two programs: New changed the project's name before it wrote the
    // empty project.
    EXPECT_EQ(programCountIn(opened), 2);
    const fs::path fresh = projects() / "PROJECT1.VMP";
    EXPECT_EQ(ProjectFileName, fresh.string());
    EXPECT_EQ(GroupFileName, ProjectFileName);
    // Joining an empty name adds the closing separator, the form in which New sets the folder.
    EXPECT_EQ(ProjectDir, (projects() / "").string());
    EXPECT_EQ(programCountIn(fresh), 1);
    EXPECT_EQ(ScreenProps[0].CommMode, G("网口"));
}

TEST_F(ProjectCommands, NewInGroupModeSavesTheGroupsFile)
{
    // The LAN link, group mode and a current group are all needed; without one of them New would
    // choose the start-up file. The group also gets its node in the group tree, RzCheckTree, not
    // the program tree that treeTexts reads.
    ScreenProps[0].CommMode = G("网口");
    MultiScreenMode = 1;
    CurGroupName = G("一楼");
    f().docks->RzCheckTree->Items().addChild(nullptr, G("一楼"));
    f().menus->TBXItem39->click();

    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    const fs::path groupFile = projects() / "一楼.VMP";
    EXPECT_TRUE(fs::exists(groupFile));
    EXPECT_EQ(ProjectFileName, groupFile.string());
    // In group mode the root of the program tree carries the group's name instead of "1-显示屏".
    EXPECT_EQ(treeTexts().front(), "一楼");
    EXPECT_TRUE(f().groupPanel->Button222->Visible());
    // The ini file ties the group to its file: the section is the group's name, and the stored
    // path is GBK, so the expected one is converted.
    const qm::IniFile groups(root() / "SystemFiles" / "LedGroup.ini");
    EXPECT_EQ(groups.readString(G("一楼"), "GroupFile", ""), qm::gbk::fromUtf8(groupFile.string()));
}

TEST_F(ProjectCommands, NewOn29FebruaryCompletes)
{
    // The clock is fixed on a leap day, because New sets a date one year ahead and 29 February
    // 2029 does not exist.
    qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2028, 2, 29}, 9, 0, 0}; };
    f().menus->TBXItem39->click();
    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    // The day falls back to the last one of the month: 2028-02-29 plus a year gives 2029-02-28.
    EXPECT_EQ(f().clockPanels->DDJS_DP_RQ->Date(), (qm::CivilDate{2029, 2, 28}));
    EXPECT_EQ(programCountIn(projects() / "PROJECT1.VMP"), 1);
}

// Tests the rule as a plain function, without a window: newProjectFileFor takes the link, mode,
// tree and group as arguments, and the folder from the global ProjectFilesDir.
TEST(NewProjectFileRule, PicksTheGroupFileOnlyForACurrentGroup)
{
    ProjectFilesDir = "/data/ProjectFiles";
    struct Case {
        const char* what;
        const char* commMode;
        int groupMode;
        bool groupTree;
        const char* group;
        const char* expected;
        bool groupFile;
    };
    // The last row meets all four conditions; each row before it breaks just one, so a condition
    // that was dropped from the rule would fail its own row.
    const Case cases[] = {
        {"serial", "串口", 1, true, "A", "/data/ProjectFiles/PROJECT1.VMP", false},
        {"LAN, group mode off", "网口", 0, true, "A", "/data/ProjectFiles/PROJECT1.VMP", false},
        {"LAN, no group tree", "网口", 1, false, "A", "/data/ProjectFiles/PROJECT1.VMP", false},
        {"LAN, no current group", "网口", 1, true, "", "/data/ProjectFiles/PROJECT1.VMP", false},
        {"LAN, current group", "网口", 1, true, "东门", "/data/ProjectFiles/东门.VMP", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NewProjectFile file = newProjectFileFor(G(c.commMode), c.groupMode, c.groupTree, G(c.group));
        EXPECT_EQ(file.projectFileName, c.expected);
        EXPECT_EQ(file.groupFile, c.groupFile);
        // A group's file leaves the project folder as it is; the start-up file sets it, with the
        // closing slash.
        EXPECT_EQ(file.setDir, !c.groupFile);
        if (file.setDir) {
            EXPECT_EQ(file.projectDir, "/data/ProjectFiles/");
        }
    }
}

} // namespace

TEST_F(ProjectCommands, OpenNamesEveryMediaFileThatCannotBeOpened)
{
    // Program 1 holds a video and a GIF that are no media at all, in a
    // Chinese folder: each box at the open names its file, as the
    // download's note does.
    const fs::path folder = root() / "素材";
    fs::create_directories(folder);
    const fs::path video = folder / "坏视频.avi", gif = folder / "坏动画.gif";
    // Begins like an AVI but has no valid content, so the file exists and still cannot be opened
    // as a video.
    std::ofstream(video, std::ios::binary) << "RIFF but nothing else";
    std::ofstream(gif, std::ios::binary) << "no picture here";
    const fs::path file = projects() / "坏素材.vmp";
    // saveAnimationProject builds its project in the globals; they are put back so that the media
    // are met first when Open loads the file.
    const auto screens = ScreenProps;
    const auto tree = ProjectTree;
    // Area 1 gets the video and area 2 the GIF.
    ASSERT_TRUE(qm::test::saveAnimationProject(file, 2, [&](int a) { return a == 1 ? video : gif; }));
    ScreenProps = screens;
    ProjectTree = tree;

    dialogs.answerFile(file.string());
    f().menus->TBXItem48->click();
    const std::vector<std::string> said = dialogs.boxTexts();
    ASSERT_FALSE(said.empty());
    // How often a file is reported is left open. Every box must name one of the two files, and the
    // checks after the loop require that both were named.
    for (const std::string& text : said) {
        const bool named = text == G("File error 01。 ") + G(video.string()) || text == G("File error 01。 ") + G(gif.string());
        EXPECT_TRUE(named) << qm::gbk::toUtf8(text);
    }
    EXPECT_NE(std::find(said.begin(), said.end(), G("File error 01。 ") + G(video.string())), said.end())
        << texts(said);
    EXPECT_NE(std::find(said.begin(), said.end(), G("File error 01。 ") + G(gif.string())), said.end()) << texts(said);
}

// After Open no area is current: no cell shows the grab boxes of a
// selected one, whichever area the canvas made last.
TEST_F(ProjectCommands, OpenLeavesNoCellSelected)
{
    const fs::path file = root() / "节目单" / "两个分区.vmp";
    fs::create_directories(file.parent_path());
    const auto screens = ScreenProps;
    const auto tree = ProjectTree;
    TjiemuProp& j = ScreenProps[0].Programs[1];
    ScreenProps[0].ProgramCount = 1;
    j.ProgramName = G("节目1");
    j.AreaCount = 2;
    // Filled with both areas before it goes into the tree below, which takes a copy of it.
    qm::TreeNode program{.text = j.ProgramName, .imageIndex = 21, .selectedIndex = 21};
    for (int a = 1; a <= 2; ++a) {
        initAreaForType(1, 1, a, STypeSingleLine);
        j.AreaType[a] = STypeSingleLine;
        j.AreaName[a] = G(a == 1 ? "通知" : "欢迎词");
        j.AreaText[a] = G("欢迎光临");
        // Side by side: area 1 starts at 0 and area 2 at 64, so they do not overlap.
        j.AreaX[a] = 64 * (a - 1);
        j.AreaWidth[a] = 64;
        j.AreaHeight[a] = 16;
        program.children.push_back({.text = j.AreaName[a], .imageIndex = 0, .selectedIndex = 0});
    }
    ProjectTree = {};
    ProjectTree.roots.push_back({.text = G("1-显示屏"), .imageIndex = 20, .selectedIndex = 20, .children = {program}});
    SaveAsMode = 9;
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    SaveAsMode = 0;
    ScreenProps = screens;
    ProjectTree = tree;

    dialogs.answerFile(file.string());
    qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBXItem48);
    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    const std::vector<TCellBmp*> cells = f().areaCells();
    ASSERT_EQ(cells.size(), 2u);
    // Two separate records of a selection: the current cell in the model and the focus each cell
    // holds itself. Clearing one does not prove the other clear.
    EXPECT_TRUE(CurCell.isNull());
    for (const TCellBmp* cell : cells)
        EXPECT_FALSE(cell->Focus()) << qm::gbk::toUtf8(cell->Caption());
}

// New keeps the screen's size, and the canvas shows that size at once.
TEST_F(ProjectCommands, NewShowsTheKeptScreenSizeAtOnce)
{
    // The second size is wider and lower than the first, so a panel still showing the first size
    // fails in both directions.
    for (const QSize dots : {QSize(128, 64), QSize(256, 16)}) {
        SCOPED_TRACE(dots.width());
        ScreenProps[0].WidthDots = dots.width();
        ScreenProps[0].HeightDots = dots.height();
        qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBXItem39);
        ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
        // Confirms that New kept the size; otherwise a wrong panel below could not be told from a
        // wrong model.
        ASSERT_EQ(ScreenProps[0].WidthDots, dots.width());
        ASSERT_EQ(ScreenProps[0].HeightDots, dots.height());
        // The panel leaves out the program border on both sides. With a border of 1, a screen of
        // 128 x 64 gives a panel of 126 x 62.
        const int border = 2 * ProgBorderWidth;
        EXPECT_EQ(f().screenPanel->MainPanel->size(), dots - QSize(border, border));
    }
}

// An animation whose GIF was missing when the project was opened counts
// the GIF's frames once it is back: saved at once, or after the area was
// shown again, the file holds the real count and strip length, on every
// family.
TEST_F(ProjectCommands, AnAnimationWhoseFileCameBackSavesItsFrameCount)
{
    const fs::path gif = root() / "素材" / "欢迎动画.gif";
    std::vector<QImage> frames;
    for (int k = 0; k < 5; ++k) {
        QImage frame(16, 8, QImage::Format_RGB32);
        // Each frame has its own colour, the red going from 0 to 160 in steps of 40, so no two
        // frames are alike.
        frame.fill(qRgb(40 * k, 200, 0));
        frames.push_back(frame);
    }
    for (const int family : {0, 1, 2})
        for (const bool shownAgain : {false, true}) {
            SCOPED_TRACE(std::to_string(family) + (shownAgain ? ", shown again" : ", saved at once"));
            const fs::path file = projects() / ("动画节目" + std::to_string(family) + (shownAgain ? "乙" : "甲") + ".vmp");
            // The round before left the GIF in place; it has to be gone again before this project
            // is saved and opened.
            fs::remove(gif);
            const auto screens = ScreenProps;
            const auto tree = ProjectTree;
            ScreenProps[0].CardFamily = family;
            CardSeries = family;
            ASSERT_TRUE(qm::test::saveAnimationProject(file, 1, [&](int) { return gif; }));
            ScreenProps = screens;
            ProjectTree = tree;

            dialogs.answerFile(file.string());
            qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBXItem48);
            ASSERT_EQ(CardSeries, family);
            // The starting point: with no GIF to read, the count is 0 after Open. The 5 below must
            // therefore come from the file that came back.
            EXPECT_EQ(ScreenProps[0].Programs[1].AreaPages[1], 0);

            fs::create_directories(gif.parent_path());
            ASSERT_TRUE(qmtest::writeGif(gif, frames, 10));
            // Without this step the save itself has to find the returned GIF; with it the area is
            // rendered again first.
            if (shownAgain) {
                // The area's node is pressed: its cell is rendered again.
                qm::TTreeView& view = *f().docks->RzCheckTree1;
                // The area's node lies two levels below the root. It needs open parents and a
                // shown, large enough view, or its rectangle would be empty and the click would
                // miss it.
                view.FullExpand();
                view.resize(300, 800);
                view.show();
                QTreeWidgetItem* item = view.itemOf(view.Items().firstNode()->Item(0)->Item(0));
                ASSERT_NE(item, nullptr);
                QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualItemRect(item).center());
                QCoreApplication::processEvents();
            }
            qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBItem1);
            // The load below replaces the open project with what was saved, so the open one is
            // kept for restoring.
            const auto kept = ScreenProps;
            ASSERT_TRUE(LoadProjectfile(file.string()).ok());
            // A reference into the global ScreenProps, so it must be read before the restore below
            // puts the open project's values in its place.
            const TjiemuProp& saved = ScreenProps[0].Programs[1];
            EXPECT_EQ(saved.AreaPages[1], 5);
            // The strip counts 32 for each frame, not the GIF's own width of 16: five frames give
            // 160.
            EXPECT_EQ(saved.AreaStripLength[1], 5 * 32);
            ScreenProps = kept;
            dialogs.clear();
        }
}
