// Start-up, first showing, resizing and closing of the main window, driven
// as the program body drives them, with the data root and the settings and
// project files prepared by each test.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "window/link/link_commands.h"
#include "mainform_fixture.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "operator_steps.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::test::MainFormFixture;

// Puts files in place below the data root, brings up the main window on them and checks what it
// shows, what it reports and what it leaves on disk. A test first sets the global model
// (ScreenProps, ProjectTree) and writes the default project or the settings, then calls
// createWindow or startWindow, and only then acts as the operator. Answers to boxes and file
// dialogs are queued before the action that asks for them and are used up in that order. Most
// tests with a table of cases call TearDown and SetUp at the head of the loop, so that a case does
// not meet the window or files of the one before. To prove that a value was saved, the tests
// overwrite it in the model and load the file again.
void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, the same as an empty file. The comparisons
// with saved project bytes therefore fail if the file has gone.
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The operator clicks a button of the main toolbar.
void clickToolbarItem(TMAINForm& f, QAction* item)
{
    qm::test::clickToolbarItem(f.menus->TBXToolbar1, item);
}

using qm::test::clickMenuItem;
using qm::test::texts;

class Startup : public MainFormFixture {
protected:
    fs::path defaultProject() const { return root() / "ProjectFiles" / "Project1.vmp"; }

    // Saves the model's project as the default project file.
    void saveDefaultProject()
    {
        // The tree is emptied so that nodes left in the global by an earlier step do not get into
        // the file. The model itself is saved as the test has set it.
        ProjectTree = {};
        ASSERT_TRUE(SaveProjectfile(defaultProject().string()).ok);
    }

    // Closes the window as the operator does; true when it closed.
    bool closeWindow()
    {
        // Closing asks a question, so the answers have to be queued before this call. Whether the
        // window closed is read from its visibility after the pending events have run.
        form().close();
        QCoreApplication::processEvents();
        return !form().isVisible();
    }
};

TEST_F(Startup, EmptyDataRootGivesTheDefaultProjectAndNoMessage)
{
    // Removes the folder the fixture prepared as well, so the folders checked below can only have
    // been made by the window's own start-up.
    fs::remove_all(root());
    TMAINForm& f = startWindow();

    for (const char* folder : {"SystemFiles", "ProjectFiles", "Program Files/DocFuments", "Program Files/browse"})
        EXPECT_TRUE(fs::is_directory(root() / folder)) << folder;
    EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());

    qm::TTreeModel& tree = f.docks->RzCheckTree1->Items();
    // The default tree is one screen with one program, and the model's counts and current numbers,
    // which start from 1, have to agree with it.
    ASSERT_EQ(tree.rootCount(), 1);
    EXPECT_EQ(tree.root(0)->Text(), G("1-显示屏"));
    ASSERT_EQ(tree.root(0)->Count(), 1);
    EXPECT_EQ(tree.root(0)->Item(0)->Text(), G("节目1"));
    EXPECT_EQ(ScreenCount, 1);
    EXPECT_EQ(ScreenProps[0].ProgramCount, 1);
    EXPECT_EQ(CurScreenNo, 1);
    EXPECT_EQ(CurProgramNo, 1);

    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("LED晴幕(2014专业版)"));
    EXPECT_TRUE(f.menus->TBXItem88->Checked());
    EXPECT_FALSE(f.menus->TBXItem87->Checked());
    EXPECT_FALSE(f.menus->TBXItem93->Checked());
    EXPECT_EQ(f.docks->StatusBar1->panelText(7), G("自由拖动模式"));
    EXPECT_TRUE(f.panels.link->Timer1->Enabled());
    EXPECT_EQ(f.panels.link->Timer1->Interval(), 1000);
    // The status bar already names the project file although nothing has been written yet, as the
    // last check shows.
    EXPECT_EQ(f.docks->StatusBar1->panelText(6), ProjectFileName);
    // The window is created without saving anything.
    EXPECT_FALSE(fs::exists(defaultProject()));
}

TEST_F(Startup, TitleComesFromTheTitleFile)
{
    // The file has to be there before the window is created, because the title is checked without
    // the window being shown.
    writeFile(root() / "SystemFiles" / "ExtFile" / "title.txt", G("[标题]\r\ntitle=北门显示屏\r\n"));
    TMAINForm& f = createWindow();
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("北门显示屏"));
}

TEST_F(Startup, ConnectionControlsFollowTheDefaultProjectsScreen)
{
    // One row gives the screen's connection and the group setting, then the controls expected for
    // them. `duoji` is written to the settings file and expected again in MultiScreenMode;
    // `lanCalls` is the number of calls expected of both the listener and the search.
    struct Case {
        const char* what;
        const char* commMode;
        int duoji;
        bool serialList, foundList, groupDock;
        int lanCalls;
    };
    // The first row has group mode switched on for a serial screen: the group dock stays hidden
    // there, so it takes both a LAN screen and group mode to show it.
    const Case cases[] = {
        {"serial screen", "串口", 1, true, false, false, 0},
        {"LAN screen", "网口", 0, false, true, false, 1},
        {"LAN screen in group mode", "网口", 1, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp once before the test body, so a case first takes
        // that fixture down. The framework's own TearDown ends the last case.
        TearDown();
        SetUp();
        ScreenProps[0].CommMode = G(c.commMode);
        saveDefaultProject();
        writeFile(root() / "SystemFiles" / "LedSkyview.ini", "[data]\r\nduoji=" + std::to_string(c.duoji) + "\r\n");

        TMAINForm& f = createWindow();
        // The hooks are put in place between creation and showing, so the counters catch the calls
        // made by the first showing, and the real listener and search are not started by it.
        int listenerStarts = 0, searches = 0;
        f.linkHooks.startUdpListener = [&] { ++listenerStarts; };
        f.linkHooks.startLanSearch = [&] { ++searches; };
        f.show();
        QCoreApplication::processEvents();

        EXPECT_EQ(f.docks->Combo1->Visible(), c.serialList);
        EXPECT_EQ(f.docks->ComboBox1->Visible(), c.foundList);
        EXPECT_EQ(!f.docks->TBXDockablePanel1->isHidden(), c.groupDock);
        // Status panels 4 and 5 take turns: a serial screen gives widths 0 and 60, a LAN screen
        // 120 and 0.
        EXPECT_EQ(f.docks->StatusBar1->panelWidth(4), c.serialList ? 0 : 120);
        EXPECT_EQ(f.docks->StatusBar1->panelWidth(5), c.serialList ? 60 : 0);
        EXPECT_EQ(listenerStarts, c.lanCalls);
        EXPECT_EQ(searches, c.lanCalls);
        EXPECT_EQ(MultiScreenMode, c.duoji);
    }
}

TEST_F(Startup, DamagedDefaultProjectIsReportedOnceAndTheDefaultScreenStays)
{
    // A project file cut short.
    saveDefaultProject();
    // Half of the file is enough to start reading and too little to finish, so the load breaks off
    // in the middle of the data.
    fs::resize_file(defaultProject(), fs::file_size(defaultProject()) / 2);
    TMAINForm& f = startWindow();

    ASSERT_EQ(dialogs.boxes().size(), 1u) << texts(dialogs.boxTexts());
    const std::string shown = dialogs.boxes()[0].request.text;
    // rfind with position 0 looks at the start of the string alone, so this checks that the
    // message begins with these words.
    EXPECT_EQ(shown.rfind("Stream read error", 0), 0u) << qm::gbk::toUtf8(shown);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
    // The first showing went on to its end.
    EXPECT_TRUE(f.panels.link->Timer1->Enabled());
    // The broken load must leave nothing half read behind: the tree and the count are those of the
    // default project.
    ASSERT_EQ(f.docks->RzCheckTree1->Items().rootCount(), 1);
    EXPECT_EQ(f.docks->RzCheckTree1->Items().root(0)->Text(), G("1-显示屏"));
    EXPECT_EQ(ScreenCount, 1);
}

// A default project no area can be (its one area's count damaged, leaving
// the area after the project, or a text longer than any area uses) is a
// damaged file: the window comes up, says so naming the file, and keeps it
// as it is.
TEST_F(Startup, AProjectNoAreaCanBeIsADamagedFileKeptAsItIs)
{
    // One program with one single-line text area holding `text`, saved.
    const auto oneTextArea = [](const std::string& text) {
        ScreenProps[0].ProgramCount = 1;
        TjiemuProp& j = ScreenProps[0].Programs[1];
        j.AreaCount = 1;
        // The area is initialised before its name and text are set, so that the initialisation
        // cannot replace them.
        initAreaForType(1, 1, 1, STypeSingleLine);
        j.AreaName[1] = G("欢迎词");
        j.AreaText[1] = text;
        ProjectTree = {};
        return serializeProject();
    };
    struct Case {
        const char* what;
        // A function and not ready-made bytes, because the file is built from the global model and
        // must be made after the SetUp of its own case.
        std::function<std::pair<std::string, std::string>()> make;   // the file and the first words shown
    };
    const Case cases[] = {
        {"the area count 1 -> 0",
         [&] {
             // `whole` is the project with its area, `counted` the same project saying it has
             // none. The tail of `whole` from offset counted.size() is put behind `counted`, so
             // the file has its old length but the project ends early. The message must give
             // counted.size() as the place where it ended.
             const std::string whole = oneTextArea(G("欢迎光临"));
             ScreenProps[0].Programs[1].AreaCount = 0;
             const std::string counted = serializeProject();
             return std::pair{counted + whole.substr(counted.size()),
                              G("工程在文件的第") + std::to_string(counted.size()) + G("字节处已结束")};
         }},
        {"a text of 3 MB",
         [&] {
             std::string text;
             // 3u << 20 is 3145728 bytes. Whole phrases are added until the text is at least that
             // long, so it does not end inside a character.
             while (text.size() < (3u << 20))
                 text += G("欢迎光临本店");
             return std::pair{oneTextArea(text), std::string("Invalid stream format")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        dialogs.clear();
        // make() changes the model and has to run after SetUp, and its bytes have to be on disk
        // before startWindow reads the default project.
        const auto [bytes, words] = c.make();
        writeFile(defaultProject(), bytes);
        TMAINForm& f = startWindow();

        ASSERT_EQ(dialogs.boxes().size(), 1u) << texts(dialogs.boxTexts());
        const std::string shown = dialogs.boxes()[0].request.text;
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
        EXPECT_EQ(shown.rfind(words, 0), 0u) << qm::gbk::toUtf8(shown);
        // The path is converted to GBK for the search, because the text of the box is in that
        // encoding.
        EXPECT_NE(shown.find(qm::gbk::fromUtf8(defaultProject().string())), std::string::npos)
            << qm::gbk::toUtf8(shown);
        EXPECT_TRUE(f.panels.link->Timer1->Enabled());
        // Save does not write over it.
        dialogs.clear();
        clickToolbarItem(f, f.menus->TBItem1);
        // The click on Save has to leave the damaged file as it was, compared byte by byte with
        // what the test wrote.
        EXPECT_EQ(readBytes(defaultProject()), bytes);
    }
}

TEST_F(Startup, AStartUpProjectThatIsNoFileIsNamedAndKept)
{
    struct Case {
        const char* what;
        // `make` puts something other than a file at the project's path, and `stillThere` tells
        // after the click on Save whether it is still of that kind.
        std::function<void(const fs::path&)> make;
        std::function<bool(const fs::path&)> stillThere;
        const char* words;
    };
    // Opening a named pipe for reading normally waits until something opens it for writing.
    // Start-up therefore has to look at the kind of the path before it opens it, or the pipe case
    // would hang instead of failing.
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         [](const fs::path& p) { return fs::is_directory(p); }, "是文件夹，不是文件"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         [](const fs::path& p) { return fs::is_fifo(p); }, "是命名管道，不是普通文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        dialogs.clear();
        std::error_code ec;
        // The path must be free before make() runs, as mkfifo fails on an existing name. With the
        // error code given, a problem in removing does not throw.
        fs::remove_all(defaultProject(), ec);
        c.make(defaultProject());
        TMAINForm& f = startWindow();

        ASSERT_EQ(dialogs.boxes().size(), 1u) << texts(dialogs.boxTexts());
        const std::string shown = dialogs.boxes()[0].request.text;
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
        EXPECT_NE(shown.find(qm::gbk::fromUtf8(defaultProject().string())), std::string::npos)
            << qm::gbk::toUtf8(shown);
        EXPECT_NE(shown.find(qm::gbk::fromUtf8(c.words)), std::string::npos) << qm::gbk::toUtf8(shown);
        EXPECT_TRUE(f.panels.link->Timer1->Enabled());
        // Save cannot put a file in its place, and says why.
        dialogs.clear();
        clickToolbarItem(f, f.menus->TBItem1);
        EXPECT_TRUE(c.stillThere(defaultProject()));
        ASSERT_FALSE(dialogs.boxes().empty());
        EXPECT_NE(dialogs.boxes().back().request.text.find("Cannot create file"), std::string::npos)
            << texts(dialogs.boxTexts());
        // The project folder holds the folder or pipe and nothing else, so the failed save has
        // left no partly written file beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(defaultProject().parent_path()), fs::directory_iterator()), 1);
    }
}

TEST_F(Startup, TheWindowCannotBeMadeSmallerThan800By600)
{
    TMAINForm& f = startWindow();
    // Both sides are below the limit and both have to be raised to it. The second size, above the
    // limit, must be taken as it is.
    f.resize(500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.width(), 800);
    EXPECT_EQ(f.height(), 600);
    f.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.width(), 1000);
    EXPECT_EQ(f.height(), 700);
}

TEST_F(Startup, CountdownPickerStartsOnTheSameDayNextYear)
{
    struct Case {
        const char* what;
        const char* shortDate;
        char separator;
        qm::CivilDate today, expected;
    };
    // The last row is the one where adding a year is not enough: 2025 has no 29 February, so
    // 2024-02-29 has to become 2025-02-28.
    const Case cases[] = {
        {"dashes", "yyyy-M-d", '-', {2023, 5, 6}, {2024, 5, 6}},
        {"slashes", "yyyy/M/d", '/', {2023, 11, 30}, {2024, 11, 30}},
        {"29 February", "yyyy-M-d", '-', {2024, 2, 29}, {2025, 2, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The formats object is shared by the whole program, so what is set here is what the
        // window finds while it is being created. The date and its format have to be in place
        // before createWindow.
        qm::LocaleFormats& formats = qm::LocaleFormats::instance();
        formats.shortDateFormat = c.shortDate;
        formats.dateSeparator = c.separator;
        // Replaces the clock with a fixed moment, ten o'clock on the day of the case, so the
        // expected date does not depend on the day the test is run.
        formats.now = [&c] { return qm::CivilDateTime{c.today, 10, 0, 0}; };
        TMAINForm& f = createWindow();
        EXPECT_EQ(f.clockPanels->DDJS_DP_RQ->Date(), c.expected);
        // Creation went on to its end.
        EXPECT_EQ(f.windowTitle(), QString::fromUtf8("LED晴幕(2014专业版)"));
        EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    }
}

// Adds nothing to Startup; it gives the closing tests a suite name of their own and is the base of
// DamagedProject.
class Closing : public Startup {};

TEST_F(Closing, NoKeepsTheWindowAndSavesNothing)
{
    TMAINForm& f = startWindow();
    // Drops what start-up may have shown, so the count of one box below belongs to the closing.
    dialogs.clear();
    dialogs.answerBox(ModalResult::No);
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, G("请确定是否退出该系统?\r\n退出按'Yes',不退出按'NO'."));
    EXPECT_EQ(dialogs.boxes()[0].request.buttons, qm::BoxButtons::YesNo);
    EXPECT_TRUE(f.isVisible());
    // Start-up writes no default project, so a file here would have come from the refused closing.
    EXPECT_FALSE(fs::exists(defaultProject()));
}

TEST_F(Closing, YesSavesTheProjectAndCloses)
{
    startWindow();
    // Changed in the model after the window is up, so the value can reach the file only through
    // the save on closing.
    ScreenProps[0].WidthDots = 320;
    dialogs.clear();
    dialogs.answerBox(ModalResult::Yes);
    EXPECT_TRUE(closeWindow());
    ASSERT_TRUE(fs::exists(defaultProject()));
    // Overwritten so that the 320 checked below must come from the file and cannot be left over in
    // memory.
    ScreenProps[0].WidthDots = 0;
    ASSERT_TRUE(LoadProjectfile(defaultProject().string()).ok());
    EXPECT_EQ(ScreenProps[0].WidthDots, 320);
    ASSERT_EQ(ProjectTree.roots.size(), 1u);
    EXPECT_EQ(ProjectTree.roots[0].text, G("1-显示屏"));
}

TEST_F(Closing, AFailedSaveLetsTheOperatorStayOrQuit)
{
    // The first question is answered with Yes in both runs. The second answer alone decides
    // whether the window closes.
    for (const ModalResult answer : {ModalResult::No, ModalResult::Yes}) {
        SCOPED_TRACE(answer == ModalResult::Yes ? "quit without saving" : "stay");
        TearDown();
        SetUp();
        TMAINForm& f = startWindow();
        // A folder where the project file should be: the save cannot write it.
        fs::create_directories(defaultProject());
        dialogs.clear();
        dialogs.answerBox(ModalResult::Yes);   // leave the program
        dialogs.answerBox(answer);             // ... without saving?
        const bool closed = closeWindow();

        // Two boxes are expected: whether to leave, and then, because the save failed, whether to
        // leave without saving. The second also has to give the reason for the failure.
        ASSERT_EQ(dialogs.boxes().size(), 2u) << texts(dialogs.boxTexts());
        const std::string question = dialogs.boxes()[1].request.text;
        EXPECT_NE(question.find(G("是否不保存而退出?")), std::string::npos) << qm::gbk::toUtf8(question);
        EXPECT_NE(question.find("Cannot create file"), std::string::npos) << qm::gbk::toUtf8(question);
        EXPECT_EQ(dialogs.boxes()[1].request.buttons, qm::BoxButtons::YesNo);
        EXPECT_EQ(closed, answer == ModalResult::Yes);
        EXPECT_EQ(f.isVisible(), answer == ModalResult::No);
        // Neither answer may remove or replace the folder that stood in the way.
        EXPECT_TRUE(fs::is_directory(defaultProject()));
    }
}

// A default project holding the operator's work, cut by its last byte.
class DamagedProject : public Closing {
protected:
    void SetUp() override
    {
        Closing::SetUp();
        // Values that differ from the default project, a width of 320 and a named second program,
        // so a later load shows clearly whether the operator's work came back.
        ScreenProps[0].WidthDots = 320;
        ScreenProps[0].ProgramCount = 2;
        ScreenProps[0].Programs[2].ProgramName = G("晚间节目");
        saveDefaultProject();
        // The order matters: the good bytes are kept first, then the file loses its last byte,
        // then the damaged bytes are read. The tests compare the file on disk with these two
        // strings.
        backup = readBytes(defaultProject());
        fs::resize_file(defaultProject(), fs::file_size(defaultProject()) - 1);
        damaged = readBytes(defaultProject());
        // Another project to open, named as an operator names it.
        ScreenProps[0].WidthDots = 96;
        ScreenProps[0].ProgramCount = 1;
        other = root() / "ProjectFiles" / "北门工程.vmp";
        // The width of 96 tells this project from the damaged one with 320. The window has not
        // been started yet; the test does that itself.
        ASSERT_TRUE(SaveProjectfile(other.string()).ok);
    }

    // The bytes in a file of the project folder (the file itself unless New
    // moved it aside).
    bool bytesKept(const std::string& bytes, bool atTheirOwnName) const
    {
        if (atTheirOwnName)
            return readBytes(defaultProject()) == bytes;
        // Looks through the whole project folder, so a copy under another name counts as kept. A
        // case that writes the same bytes to a second file itself must ask for the file's own
        // name, or that copy would satisfy the check.
        for (const auto& entry : fs::directory_iterator(root() / "ProjectFiles"))
            if (readBytes(entry.path()) == bytes)
                return true;
        return false;
    }
    bool damagedBytesKept(bool atTheirOwnName) const { return bytesKept(damaged, atTheirOwnName); }

    std::string backup;   // the file before it was damaged
    // The bytes of the file after the cut, as start-up finds them.
    std::string damaged;
    // An intact project under a name outside ASCII, for the case that opens another project.
    fs::path other;
};

TEST_F(DamagedProject, TheStartUpMessageSaysWhereTheFileIsKept)
{
    startWindow();
    ASSERT_EQ(dialogs.boxes().size(), 1u) << texts(dialogs.boxTexts());
    const std::string shown = dialogs.boxes()[0].request.text;
    EXPECT_EQ(shown.rfind("Stream read error", 0), 0u) << qm::gbk::toUtf8(shown);
    EXPECT_NE(shown.find(qm::gbk::fromUtf8(defaultProject().string())), std::string::npos) << qm::gbk::toUtf8(shown);
    EXPECT_TRUE(damagedBytesKept(true));
}

TEST_F(DamagedProject, NoRoadThatSavesOnItsOwnWritesOverIt)
{
    struct Case {
        const char* what;
        // The answers are queued before `act` runs and are taken in the order given. For leaving,
        // the first Yes means to quit and the next answer says whether to do so without saving.
        std::vector<ModalResult> answers;
        std::function<void(TMAINForm&)> act;
        // False for New alone, which may move the file aside; its bytes then have to be somewhere
        // in the project folder.
        bool keptAtItsName;
    };
    // The number of answers shows what the window is expected to ask. After an intact project has
    // been opened, one Yes is enough to leave, since that project can be saved to its own file.
    // After a damaged one, the question about leaving without saving comes again.
    const Case cases[] = {
        {"exit, leaving without saving", {ModalResult::Yes, ModalResult::Yes},
         [this](TMAINForm& f) {
             clickMenuItem(f.menus->MenuFile, f.menus->MenuExit);
             EXPECT_FALSE(form().isVisible());
         },
         true},
        {"exit, staying", {ModalResult::Yes, ModalResult::No},
         [this](TMAINForm& f) {
             clickMenuItem(f.menus->MenuFile, f.menus->MenuExit);
             EXPECT_TRUE(form().isVisible());
         },
         true},
        {"Save", {}, [](TMAINForm& f) { clickToolbarItem(f, f.menus->TBItem1); }, true},
        {"Open of another project, then exit", {ModalResult::Yes},
         [this](TMAINForm& f) {
             // The file name is queued inside the action, just before the click that asks for it.
             // The width of 96 then proves that the other project was really loaded.
             dialogs.answerFile(other.string());
             clickToolbarItem(f, f.menus->TBXItem48);
             EXPECT_EQ(ScreenProps[0].WidthDots, 96) << "the other project opened";
             clickMenuItem(f.menus->MenuFile, f.menus->MenuExit);
             EXPECT_FALSE(form().isVisible());
         },
         true},
        {"Open of another damaged project, then exit", {ModalResult::Yes, ModalResult::Yes},
         [this](TMAINForm& f) {
             // Gets the same damaged bytes as the default project, so opening it fails as well.
             // Neither of the two files may be written, neither by the attempt to open nor by
             // leaving.
             const fs::path south = root() / "ProjectFiles" / "南门工程.vmp";
             writeFile(south, damaged);
             dialogs.answerFile(south.string());
             clickToolbarItem(f, f.menus->TBXItem48);
             EXPECT_EQ(readBytes(south), damaged);
             clickMenuItem(f.menus->MenuFile, f.menus->MenuExit);
             EXPECT_FALSE(form().isVisible());
         },
         true},
        {"New", {}, [](TMAINForm& f) { clickToolbarItem(f, f.menus->TBXItem39); }, false},
    };
    for (const Case& c : cases) {
        // The operator may put the file back from a backup while the window
        // is open: the window's project still stands in for a file it never read.
        for (const bool restored : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (restored ? ", the file restored first" : ""));
            TearDown();
            SetUp();
            dialogs.clear();
            TMAINForm& f = startWindow();
            ASSERT_EQ(dialogs.boxes().size(), 1u) << "the load failed: " << texts(dialogs.boxTexts());
            dialogs.clear();
            // Comes after start-up on purpose: the window has read the damaged file and does not
            // know of the good one. From here on the bytes to protect are those of `backup`, which
            // the check below then looks for.
            if (restored)
                writeFile(defaultProject(), backup);
            for (ModalResult answer : c.answers)
                dialogs.answerBox(answer);
            c.act(f);
            EXPECT_TRUE(bytesKept(restored ? backup : damaged, c.keptAtItsName)) << texts(dialogs.boxTexts());
            // Whatever refused to write it named it.
            for (const std::string& text : dialogs.boxTexts()) {
                // Boxes without these words are passed over. No such box has to appear, but one
                // that does must name the default project.
                if (text.find(G("没有写入")) == std::string::npos)
                    continue;
                EXPECT_NE(text.find(qm::gbk::fromUtf8(defaultProject().string())), std::string::npos)
                    << qm::gbk::toUtf8(text);
            }
        }
    }
}

TEST_F(DamagedProject, OnceRestoredAndOpenedSaveWritesIt)
{
    TMAINForm& f = startWindow();
    writeFile(defaultProject(), backup);
    dialogs.clear();
    // Opening the file by hand after it has been put back is what allows Save to write it again.
    // The name of the second program shows that the good content was read.
    dialogs.answerFile(defaultProject().string());
    clickToolbarItem(f, f.menus->TBXItem48);
    ASSERT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    ASSERT_EQ(ScreenProps[0].Programs[2].ProgramName, G("晚间节目"));

    ScreenProps[0].WidthDots = 224;
    clickToolbarItem(f, f.menus->TBItem1);
    EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    // The model is cleared before loading, so 224 can only be what Save wrote.
    ScreenProps[0].WidthDots = 0;
    ASSERT_TRUE(LoadProjectfile(defaultProject().string()).ok());
    EXPECT_EQ(ScreenProps[0].WidthDots, 224);
}

TEST_F(DamagedProject, SaveAsToItByNameWritesItAndSaveFollows)
{
    TMAINForm& f = startWindow();
    dialogs.clear();
    ScreenProps[0].WidthDots = 208;
    // Two answers of different kinds are needed for the one click: the path for the file dialog
    // and Yes for the box that follows it.
    dialogs.answerFile(defaultProject().string());
    dialogs.answerBox(ModalResult::Yes);   // "saved"
    clickToolbarItem(f, f.menus->TBXItem50);
    // 208 is checked through the file, as 0 stands in the model until the load. The load also
    // proves that the file is whole again.
    ScreenProps[0].WidthDots = 0;
    ASSERT_TRUE(LoadProjectfile(defaultProject().string()).ok()) << texts(dialogs.boxTexts());
    EXPECT_EQ(ScreenProps[0].WidthDots, 208);

    // The file is the operator's again: Save writes it.
    ScreenProps[0].WidthDots = 224;
    // The box from the first save is cleared away, because the plain Save that follows has to go
    // through without showing one.
    dialogs.clear();
    clickToolbarItem(f, f.menus->TBItem1);
    EXPECT_TRUE(dialogs.boxes().empty()) << texts(dialogs.boxTexts());
    ScreenProps[0].WidthDots = 0;
    ASSERT_TRUE(LoadProjectfile(defaultProject().string()).ok());
    EXPECT_EQ(ScreenProps[0].WidthDots, 224);
}

} // namespace
