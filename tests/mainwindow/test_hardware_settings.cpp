// The hardware settings command of a started window: the password prompt,
// the settings dialog's edits, adding and deleting screens, the password
// buttons, saving, and the send and read-back over a pseudo-terminal with
// the simulated card. The prompt and the dialog run through the scripted
// dialog service: each test queues what the operator does in them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QStyle>
#include <QTest>

#include "window/link/link_commands.h"
#include "link/classic_frames.h"
#include "link/hardware_settings.h"
#include "window/link/development_form.h"
#include "window/link/manager_form.h"
#include "window/link/settings_form.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "operator_steps.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "support/sim_card.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::test::MainFormFixture;

// Fixture shared by the tests here. A test prepares the global screen records, calls
// openSettings() with the password and a function that acts inside the dialog, and then checks the
// records, the main tree and the status bar. Dialog answers are queued before the click that uses
// them, because the prompt and the dialog both run inside that click.
class HardwareSettings : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it is tested here
        // before the window is used.
        if (HasFatalFailure())
            return;
        startWindow();
        // Keeps the serial ports of the machine running the tests out of the list, so the results
        // do not depend on it.
        link().serial.setSystemPortsListed(false);
        // Drops what starting the window recorded, so that a test's counts of forms and boxes
        // begin at zero.
        dialogs.clear();
    }

    TMAINForm& f() { return form(); }
    TMAINForm::LinkParts& link() { return *form().linkParts; }

    // n screens named "1-显示屏" .. and the window's tree built from them.
    void useScreens(int n)
    {
        resizeScreens(n);
        for (int s = 1; s <= n; ++s)
            chushihuaxianshiping(s);
        // Emptied before the tree is shown, so the nodes come from the records. A test that
        // renames a record afterwards must repeat these two steps or the nodes keep the old names.
        ProjectTree = {};
        f().showProjectTree();
    }

    // The operator opens the settings from `item`, types `password` and,
    // when the dialog opens, does `inDialog` in it before closing it.
    void openSettings(const std::string& password, std::function<void(TF_SET1&)> inDialog,
                      qm::TTBXItem* item = nullptr)
    {
        // Answers are served in the order they are queued: the first belongs to the prompt, the
        // second to the dialog. A refused password leaves the second one unused in the queue.
        dialogs.answerForm([password](QDialog& d) {
            // The cast is unchecked and relies on the prompt being the first form to open. An
            // answer left over from an earlier step would reach the wrong form.
            auto& prompt = static_cast<TFMANA&>(d);
            prompt.Edit1->setText(password);
            prompt.Button1->Click();
            return prompt.modalResult();
        });
        dialogs.answerForm([inDialog](QDialog& d) {
            inDialog(static_cast<TF_SET1&>(d));
            // Closing with Cancel does not undo the edits: the dialog's handlers write to the
            // records as they run, so tests can check the values after this call returns.
            return ModalResult::Cancel;
        });
        (item ? item : f().menus->TBXItem16)->click();
    }

    // An operator's pick in a list of the dialog.
    static void pick(qm::TComboBox* list, int index, const std::function<void(qm::Sender)>& handler)
    {
        // The index is set first because the handler works from the list's current choice. The
        // caller passes the handler, so the test names exactly which change it exercises.
        list->setItemIndex(index);
        handler(qm::Sender::of(*list));
    }
    // The operator selects a root node of the dialog's tree (or its first child).
    static void selectNode(TF_SET1& d, int root, bool child = false)
    {
        // Roots are counted from 0 and screens from 1, so root 1 is the node of screen 2.
        qm::TTreeNode* node = d.RzCheckTree1->Items().root(root);
        if (child)
            node = node->getFirstChild();
        // Selected before the mouse handler runs, so that the handler finds the new node and not
        // the previous one.
        d.RzCheckTree1->setSelected(node);
        d.RzCheckTree1MouseDown(qm::Sender::of(*d.RzCheckTree1));
    }
    // Compared as a whole with recordNames(), which checks the number, the order and the names of
    // the screens in one step.
    std::vector<std::string> mainRoots()
    {
        std::vector<std::string> texts;
        qm::TTreeModel& tree = f().docks->RzCheckTree1->Items();
        for (int i = 0; i < tree.rootCount(); ++i)
            texts.push_back(tree.root(i)->Text());
        return texts;
    }
    std::vector<std::string> recordNames()
    {
        std::vector<std::string> names;
        for (int s = 0; s < ScreenCount; ++s)
            names.push_back(ScreenProps[static_cast<std::size_t>(s)].ScreenName);
        return names;
    }
};

// The prompt is wide enough for its whole title beside the frame's icon
// and buttons, in each language.
TEST_F(HardwareSettings, ThePromptsTitleCanBeRead)
{
    struct Row {
        int language;
        const char* title;
    };
    for (const Row row : {Row{1, "管理员使用的功能"}, Row{2, "管理员使用的功能"}, Row{3, "Manager"}}) {
        UILanguage = row.language;
        QString title;
        int width = 0, needed = 0;
        dialogs.answerForm([&](QDialog& d) {
            // The dialog is really shown and its events are processed, so the width is measured
            // after the layout has settled.
            d.show();
            QApplication::processEvents();
            title = d.windowTitle();
            // With a title 140 pixels long and a title bar 24 high, the width must be at least 140
            // + 4 * 24 = 236.
            width = d.width();
            // The text, an icon and three buttons, each about a title bar high.
            needed = d.fontMetrics().horizontalAdvance(title) + 4 * d.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            d.hide();
            return ModalResult::Cancel;
        });
        f().menus->TBXItem16->click();
        EXPECT_EQ(title, QString::fromUtf8(row.title));
        EXPECT_GE(width, needed) << row.title;
    }
    // The language is a global and the last row leaves it at 3.
    UILanguage = 1;
}

TEST_F(HardwareSettings, ThePasswordIsScreenOnesAndComparedExactly)
{
    struct Row {
        const char* first;
        const char* second;
        const char* entry;
        bool opens;
    };
    const Row rows[] = {
        {"735", "x", "735", true},
        {"735", "x", "x", false},   // another screen's password while it is current
        {"", "x", "", true},
        {"", "", "735", false},
        {"Ab", "Ab", "ab", false},
    };
    useScreens(2);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.first) + "/" + r.entry);
        ScreenProps[0].Password = r.first;
        ScreenProps[1].Password = r.second;
        // Screen 2 is current while screen 1's password counts. In the second row the entry "x"
        // matches the current screen, so a comparison with the wrong record would open the dialog
        // and be noticed.
        CurScreenNo = 2;
        // Removes the dialog answer that a refused password left queued. That answer refers to the
        // previous pass's local variable and must not run in this one.
        dialogs.clear();
        bool opened = false;
        openSettings(r.entry, [&](TF_SET1&) { opened = true; }, f().menus->TBXItem53);
        EXPECT_EQ(opened, r.opens);
        if (!r.opens) {
            ASSERT_EQ(dialogs.boxTexts().size(), 1u);
            EXPECT_EQ(dialogs.boxTexts()[0], G("密码错误,请重新录入。"));
            // The one answer left is the dialog's, which shows that the prompt took its own and
            // the settings never opened.
            EXPECT_EQ(dialogs.pendingAnswers(), 1u);
        }
    }
}

TEST_F(HardwareSettings, EveryItemOpensThePromptAnyOtherSenderOnlyRefreshes)
{
    for (qm::TTBXItem* item : {f().menus->TBXItem16, f().menus->TBXItem53, f().menus->TBXItem143}) {
        SCOPED_TRACE(item->Name);
        EXPECT_TRUE(item->Enabled());
        dialogs.clear();
        dialogs.answerForm(ModalResult::Cancel);
        item->click();
        // Cancelling the prompt ends the command, so no second form follows it.
        ASSERT_EQ(dialogs.forms().size(), 1u);
        EXPECT_EQ(dialogs.forms()[0].name, "FMANA");
    }
    // The tree comes back whole (texts, nesting, image and state indexes),
    // and no scratch file is written.
    useScreens(2);
    const qm::ProgramTree before = f().docks->RzCheckTree1->Items().toProgramTree();
    // Without at least one program node the comparison below would say nothing about nesting.
    ASSERT_FALSE(before.roots.at(0).children.empty());
    dialogs.clear();
    // Another node is selected inside the dialog, so the tree has to survive more than a plain
    // open and close.
    openSettings("735", [](TF_SET1& d) { selectNode(d, 1); });
    EXPECT_EQ(f().docks->RzCheckTree1->Items().toProgramTree(), before);
    EXPECT_FALSE(fs::exists(fs::path(AppDrive) / "11.vm"));

    dialogs.clear();
    currentScreen().WidthDots = 320;
    // The sender is the form itself and not one of the three menu items. The handler then asks for
    // no password and only brings the status bar up to date with the width of 320 set above.
    f().TBXItem53Click(f().self());
    EXPECT_TRUE(dialogs.forms().empty());
    EXPECT_EQ(f().docks->StatusBar1->panelText(0), G("显示屏大小:") + std::to_string(currentScreen().HeightDots) + G("╳320"));
}

TEST_F(HardwareSettings, BoardTypeAndSizeFollowEachOtherAndReachTheWindowAtOnce)
{
    // Taken before the dialog opens, to show at the end that the panel on the main window was
    // resized as well.
    const int pingWidth = f().screenPanel->Ping->Width();
    openSettings("735", [&](TF_SET1& d) {
        // Entry 3 is the fourth in the list, so it stands for four boards: 4 * 64 = 256 dots with
        // board type 3. Choosing the type also sets both polarities, which the checks below read
        // from the record.
        pick(d.ComboBox4, 3, [&](qm::Sender s) { d.ComboBox4Change(s); });
        pick(d.ComboBox9, 3, [&](qm::Sender s) { d.ComboBox9Change(s); });
        EXPECT_EQ(currentScreen().WidthDots, 256);
        EXPECT_EQ(currentScreen().OePolarity, 0);
        EXPECT_EQ(currentScreen().DataPolarity, 1);
        EXPECT_FALSE(d.CheckBox11->Checked());

        // The second height entry with board type 0 gives 64 dots. The size depends on the pair of
        // entry and type, so it is checked only after both picks.
        pick(d.ComboBox1, 1, [&](qm::Sender s) { d.ComboBox1Change(s); });
        pick(d.ComboBox9, 0, [&](qm::Sender s) { d.ComboBox9Change(s); });
        EXPECT_EQ(currentScreen().HeightDots, 64);
        EXPECT_EQ(currentScreen().WidthDots, 4 * 64);
        EXPECT_EQ(currentScreen().DataPolarity, 1);
        EXPECT_EQ(currentScreen().OePolarity, 1);
        EXPECT_EQ(currentScreen().ModuleType, 0);

        // From entry 32 on, the height is a number of LEDs and not of boards, in steps of 8: entry
        // 32 is 8, 33 is 16 and 37 is 48, that is 8 * (entry - 31).
        pick(d.ComboBox1, 32, [&](qm::Sender s) { d.ComboBox1Change(s); });
        EXPECT_EQ(currentScreen().HeightDots, 8);
        // The width list has such entries too, in steps of 16: 16 * (319 - 63) = 4096, and in the
        // same way entry 67 is 64 and entry 79 is 256.
        pick(d.ComboBox4, 319, [&](qm::Sender s) { d.ComboBox4Change(s); });
        EXPECT_EQ(currentScreen().WidthDots, 4096);
        EXPECT_EQ(currentScreen().WidthIndex, 319);
        // Returns from the LED entries to a board count, again four boards of 64, which gives the
        // 256 expected in the status bar.
        pick(d.ComboBox4, 3, [&](qm::Sender s) { d.ComboBox4Change(s); });
    });
    EXPECT_EQ(f().docks->StatusBar1->panelText(0), G("显示屏大小:8╳256"));
    EXPECT_NE(f().screenPanel->Ping->Width(), pingWidth);
}

// The project shipped as a sample opens with board counts that give its
// size: the operator choosing a board type of the same board size keeps it.
TEST_F(HardwareSettings, TheSampleProjectsBoardCountsGiveItsSize)
{
    // The sample is found through this environment variable, so the test fails at once when it is
    // not set.
    const char* source = std::getenv("QINGMU_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path sample = root() / "ProjectFiles" / "样例工程.vmp";
    // The test opens a copy, so whatever the window saves cannot change the sample in the source
    // tree.
    fs::copy_file(fs::path(source) / "docs" / "sample-project.vmp", sample);
    dialogs.answerFile(sample.string());
    qm::test::clickToolbarItem(f().menus->TBXToolbar1, f().menus->TBXItem48);
    ASSERT_TRUE(dialogs.boxes().empty()) << qm::test::texts(dialogs.boxTexts());
    ASSERT_EQ(currentScreen().HeightDots, 96);
    ASSERT_EQ(currentScreen().WidthDots, 384);

    openSettings("735", [&](TF_SET1& d) {
        const int type = d.ComboBox9->ItemIndex();
        ASSERT_GE(type, 0);
        // The entry shown and the board type must together give the stored size. If they did not,
        // the next change of type would recompute the record to some other size.
        EXPECT_EQ(qm::link::hw::heightDotsOf(d.ComboBox1->ItemIndex(), type), 96);
        EXPECT_EQ(qm::link::hw::widthDotsOf(d.ComboBox4->ItemIndex(), type), 384);
        // The next board type in the list and back again.
        d.ComboBox9->setFocus();
        // Real key presses go through the list's own change signal, unlike pick(), which calls the
        // handler directly. Going one type down and back makes the size be worked out again from
        // the board counts.
        QTest::keyClick(d.ComboBox9, Qt::Key_Down);
        ASSERT_EQ(d.ComboBox9->ItemIndex(), type + 1);
        QTest::keyClick(d.ComboBox9, Qt::Key_Up);
        ASSERT_EQ(d.ComboBox9->ItemIndex(), type);
    });
    EXPECT_EQ(currentScreen().HeightDots, 96);
    EXPECT_EQ(currentScreen().WidthDots, 384);
}

TEST_F(HardwareSettings, TheExtendedBoardKeepsTheSizeOfABoardCountEntry)
{
    // Set before the dialog opens, because the lists are filled for the card family when the
    // screen is loaded. Family 2 has ten board types, and the last, entry 9, is the extended
    // board.
    currentScreen().CardFamily = 2;
    currentScreen().HeightIndex = 35;
    currentScreen().HeightDots = 32;
    openSettings("735", [&](TF_SET1& d) {
        ASSERT_EQ(d.ComboBox9->itemCount(), 10);
        pick(d.ComboBox9, 9, [&](qm::Sender s) { d.ComboBox9Change(s); });
        EXPECT_TRUE(d.Button3->Visible());
        // Entry 2 is a board count, which the extended board does not take. The record keeps its
        // old entry and size, and the list goes back to entry 35 so that both still agree.
        pick(d.ComboBox1, 2, [&](qm::Sender s) { d.ComboBox1Change(s); });
        EXPECT_EQ(currentScreen().HeightIndex, 35);
        EXPECT_EQ(currentScreen().HeightDots, 32);
        EXPECT_EQ(d.ComboBox1->ItemIndex(), 35);
        // Entry 33 is a height in LEDs, so it is accepted: 8 * (33 - 31) = 16.
        pick(d.ComboBox1, 33, [&](qm::Sender s) { d.ComboBox1Change(s); });
        EXPECT_EQ(currentScreen().HeightDots, 16);
    });
}

TEST_F(HardwareSettings, AColourTypeOutsideTheListIsReset)
{
    currentScreen().CardFamily = 0;
    // Family 0 offers two colours, entries 0 and 1, so type 3 has no entry to show. Opening the
    // dialog is enough to reset both the number and its text, before the operator touches the
    // list.
    currentScreen().ColorType = 3;
    currentScreen().ColorTypeText = G("红绿蓝黄四色");
    openSettings("735", [&](TF_SET1& d) {
        EXPECT_EQ(d.ComboBox5->itemCount(), 2);
        EXPECT_EQ(currentScreen().ColorType, 0);
        EXPECT_EQ(currentScreen().ColorTypeText, G("单色"));
        EXPECT_EQ(d.ComboBox5->ItemIndex(), 0);
        // A three-colour pick cannot happen with two entries; two colours can.
        pick(d.ComboBox5, 1, [&](qm::Sender s) { d.ComboBox5Change(s); });
    });
    EXPECT_EQ(currentScreen().ColorTypeText, G("双色"));
    EXPECT_EQ(f().docks->StatusBar1->panelText(1), G("颜色:双色"));
}

// The advanced button stays greyed; its handler opens the family dialog and
// loads the screen again, so the colour list follows a family picked there.
TEST_F(HardwareSettings, TheFamilyDialogReloadsTheLists)
{
    currentScreen().CardFamily = 0;
    openSettings("735", [&](TF_SET1& d) {
        EXPECT_FALSE(d.Button2->isEnabled());
        EXPECT_EQ(d.ComboBox5->itemCount(), 2);
        // Queued from inside the running dialog. The prompt's and the dialog's answers are already
        // taken by now, so this one goes to the next form, the family dialog.
        dialogs.answerForm([](QDialog& form) {
            auto& family = static_cast<TFDevelopment&>(form);
            family.ComboBox4->setItemIndex(2);
            family.ComboBox4Change(qm::Sender::of(*family.ComboBox4));
            return ModalResult::Cancel;
        });
        // Called directly because a disabled button ignores clicks.
        d.Button2Click(qm::Sender::of(*d.Button2));
        EXPECT_EQ(currentScreen().CardFamily, 2);
        EXPECT_EQ(d.ComboBox5->itemCount(), 4);
    });
}

TEST_F(HardwareSettings, AddingNamesTheNextScreenUpTo128)
{
    useScreens(2);
    // With screens 1 and 3 present, a name made from the number of screens would be a second
    // "3-显示屏". The new screen must therefore become number 4.
    ScreenProps[1].ScreenName = G("3-显示屏");
    ProjectTree = {};
    f().showProjectTree();
    openSettings("735", [&](TF_SET1& d) { d.BitBtn2->Click(); });
    EXPECT_EQ(ScreenCount, 3);
    EXPECT_EQ(ScreenProps[2].ScreenName, G("4-显示屏"));
    EXPECT_EQ(mainRoots(), recordNames());   // carried over without a save
    EXPECT_TRUE(dialogs.boxes().empty());

    useScreens(127);
    dialogs.clear();
    openSettings("735", [&](TF_SET1& d) {
        // The first click takes the last free place, from 127 to 128. The second must change
        // nothing and show exactly one message.
        d.BitBtn2->Click();
        EXPECT_EQ(ScreenCount, 128);
        EXPECT_EQ(CurScreenNo, 128);
        d.BitBtn2->Click();
    });
    EXPECT_EQ(ScreenCount, 128);
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    EXPECT_EQ(dialogs.boxTexts()[0], G("你好当前系统群控最多支持128台显示屛。"));
    EXPECT_EQ(mainRoots(), recordNames());
}

TEST_F(HardwareSettings, DeletingRemovesOnlyTheChosenScreen)
{
    useScreens(3);
    // Widths of 64, 128 and 192 mark the records, so the checks after deleting can tell which ones
    // remain.
    for (int s = 1; s <= 3; ++s)
        ScreenProps[static_cast<std::size_t>(s - 1)].WidthDots = 64 * s;
    openSettings("735", [&](TF_SET1& d) {
        // A program node deletes nothing.
        selectNode(d, 0, true);
        d.BitBtn3->Click();
        EXPECT_EQ(ScreenCount, 3);
        EXPECT_EQ(dialogs.boxTexts().back(), G("请选择你要删除项目."));
        // The operator says no, then yes.
        selectNode(d, 1);
        // Each answer serves one box, so a new one is queued before each click that asks.
        dialogs.answerBox(ModalResult::No);
        d.BitBtn3->Click();
        EXPECT_EQ(ScreenCount, 3);
        dialogs.answerBox(ModalResult::Yes);
        d.BitBtn3->Click();
        EXPECT_EQ(dialogs.boxTexts().back(), G("请确定是否删除2-显示屏?\r\n删除按'Yes',不删除按'NO'."));
    });
    ASSERT_EQ(ScreenCount, 2);
    EXPECT_EQ(ScreenProps[1].ScreenName, G("3-显示屏"));
    // 192 is the width given to the third screen: its whole record moved down one place, not just
    // its name.
    EXPECT_EQ(ScreenProps[1].WidthDots, 192);
    EXPECT_EQ(ScreenProps[0].WidthDots, 64);
    EXPECT_EQ(mainRoots(), recordNames());

    useScreens(1);
    dialogs.clear();
    openSettings("735", [&](TF_SET1& d) {
        // Even with a Yes ready in the queue, the only screen must stay.
        dialogs.answerBox(ModalResult::Yes);
        d.BitBtn3->Click();
    });
    EXPECT_EQ(ScreenCount, 1);
    EXPECT_EQ(dialogs.boxTexts().back(), G("最少留一个显示屏."));
}

TEST_F(HardwareSettings, TreeAndRecordsKeepOneNamePerScreenInMultiScreenMode)
{
    MultiScreenMode = 1;
    useScreens(2);
    ScreenProps[0].ScreenName = G("东门屏");
    ScreenProps[1].ScreenName = G("西门屏");
    ProjectTree = {};
    f().showProjectTree();
    // Takes a copy, since it sorts the names to bring equal ones side by side. The caller's order,
    // which matches the tree, is left alone.
    const auto allDistinct = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return std::adjacent_find(names.begin(), names.end()) == names.end();
    };

    // Opening and closing the dialog: whatever the first node is called,
    // its record is called the same.
    openSettings("735", [&](TF_SET1&) {});
    EXPECT_EQ(mainRoots(), recordNames());

    // Delete the second screen, add one, rename it: one name per screen,
    // and the edits of the new node reach the new screen.
    openSettings("735", [&](TF_SET1& d) {
        selectNode(d, 1);
        dialogs.answerBox(ModalResult::Yes);
        d.BitBtn3->Click();
        d.BitBtn2->Click();
        // After the deletion one screen is left, so the added one is number 2 and becomes current.
        // The edits that follow must reach its record at index 1.
        EXPECT_EQ(CurScreenNo, 2);
        // No handler is called here, unlike with the lists: changing the text must by itself
        // rename the record and the node.
        d.Edit1->setText(G("南门屏"));
        pick(d.ComboBox2, 5, [&](qm::Sender s) { d.ComboBox2Change(s); });
    });
    ASSERT_EQ(ScreenCount, 2);
    EXPECT_EQ(mainRoots(), recordNames());
    EXPECT_TRUE(allDistinct(recordNames()));
    EXPECT_EQ(ScreenProps[1].ScreenName, G("南门屏"));
    EXPECT_EQ(ScreenProps[1].CardAddress, 5);
    EXPECT_NE(ScreenProps[0].CardAddress, 5);
    MultiScreenMode = 0;
}

TEST_F(HardwareSettings, AnAddedScreensProgramHasItsNodeAndTheNextProgramANewName)
{
    useScreens(1);
    openSettings("735", [&](TF_SET1& d) { d.BitBtn2->Click(); });
    ASSERT_EQ(ScreenCount, 2);
    qm::TTreeNode* screen = f().docks->RzCheckTree1->Items().root(1);
    ASSERT_NE(screen, nullptr);
    // Tree items are counted from 0 and programs from 1, so Item(0) is compared with Programs[1].
    // The node pointer is kept, so the same node is checked again after a program is added.
    const auto programsAgree = [&] {
        const TxianshipingProp& s = ScreenProps[1];
        ASSERT_EQ(screen->Count(), s.ProgramCount);
        for (int p = 1; p <= s.ProgramCount; ++p)
            EXPECT_EQ(screen->Item(p - 1)->Text(), s.Programs[p].ProgramName) << p;
    };
    programsAgree();

    f().docks->RzCheckTree1->setSelected(screen);
    // The command is called directly and not through a click in the tree, so both the selection
    // and the current node are set by hand first.
    CurTreeNode = screen;
    f().TBXItem31Click(f().self());
    programsAgree();
    EXPECT_NE(ScreenProps[1].Programs[1].ProgramName, ScreenProps[1].Programs[2].ProgramName);
}

TEST_F(HardwareSettings, PasswordButtons)
{
    useScreens(2);
    const fs::path project = ProjectFileName;
    // With the file gone, its existence later shows whether a button has saved the project.
    fs::remove(project);
    openSettings("735", [&](TF_SET1& d) {
        // This button switches the password panel: the first click makes the dialog 493 high, and
        // the second, further down, brings it back to 361.
        d.BitBtn1->Click();
        EXPECT_EQ(d.height(), 493);
        EXPECT_EQ(d.Panel2->height(), 81);
        d.BitBtn61->Click();   // no password, not saved
        EXPECT_EQ(ScreenProps[1].Password, "");
        d.BitBtn9->Click();    // factory password, not saved
        EXPECT_EQ(ScreenProps[0].Password, "735");
        EXPECT_EQ(ScreenProps[1].Password, "735");
        EXPECT_FALSE(fs::exists(project));

        // The stored password is 735 at this point, so 736 must be refused with nothing changed
        // and nothing written.
        d.old_password->setText("736");
        d.new_password->setText("new");
        d.BitBtn10->Click();
        EXPECT_EQ(dialogs.boxTexts().back(), G("用户信息录入不正确."));
        EXPECT_EQ(ScreenProps[1].Password, "735");
        EXPECT_FALSE(fs::exists(project));

        // Only the old password is typed again. The new one is still in its field from the refused
        // attempt.
        d.old_password->setText("735");
        d.BitBtn10->Click();
        d.BitBtn1->Click();
        EXPECT_EQ(d.height(), 361);
    });
    // The change goes to the record of each screen, not only to screen 1, whose password the
    // prompt compares.
    for (const TxianshipingProp& s : ScreenProps) {
        EXPECT_EQ(s.Password, "new");
        EXPECT_EQ(s.UserNameText, G("匿名"));
    }
    EXPECT_TRUE(fs::exists(project));
    EXPECT_EQ(f().docks->StatusBar1->panelText(7), G("注册用户:匿名"));
    // The next opening takes the new password only.
    bool opened = false;
    dialogs.clear();
    openSettings("735", [&](TF_SET1&) { opened = true; });
    EXPECT_FALSE(opened);
}

TEST_F(HardwareSettings, SaveWritesTheProjectTheTreeAndTheRowShift)
{
    useScreens(1);
    const fs::path project = ProjectFileName;
    fs::remove(project);
    openSettings("735", [&](TF_SET1& d) {
        d.BitBtn2->Click();
        d.ComboBox6->setText("-3");
        d.BitBtn4->Click();
        // Checked while the dialog is still open, so it is the save that updates the main tree and
        // not the closing of the dialog.
        EXPECT_EQ(mainRoots(), recordNames());
        EXPECT_TRUE(d.BitBtn4->isEnabled());
    });
    EXPECT_TRUE(fs::exists(project));
    EXPECT_EQ(TextOffsetY, -3);
    // The global above shows the value in use; this reads the stored one, which must be the same.
    EXPECT_EQ(readTextRowShift(), -3);
    EXPECT_EQ(ScreenCount, 2);
}

TEST_F(HardwareSettings, TheRowShiftIsRevealedByADoubleClickOrThePictureBesideIt)
{
    useScreens(1);
    const std::function<void(TF_SET1&)> reveals[] = {
        [](TF_SET1& d) { QTest::mouseDClick(d.Image1, Qt::LeftButton); },
        [](TF_SET1& d) { QTest::mouseClick(d.Image2, Qt::LeftButton); },
    };
    int way = 0;
    for (const auto& reveal : reveals) {
        SCOPED_TRACE(way++);
        openSettings("735", [&](TF_SET1& d) {
            // Checked at the start of each pass: revealing the list in one opening must not leave
            // it visible in the next. isHidden() reports the widget's own state, whereas
            // isVisible() would also depend on its parents being shown.
            EXPECT_TRUE(d.ComboBox6->isHidden());
            reveal(d);
            EXPECT_FALSE(d.ComboBox6->isHidden());
            EXPECT_FALSE(d.Label7->isHidden());
            // Looked up by its text, so the test does not depend on where "2" stands in the list.
            d.ComboBox6->setItemIndex(d.ComboBox6->indexOf("2"));
            d.BitBtn4->Click();
        });
        EXPECT_EQ(TextOffsetY, 2);
        // Put back to 0, otherwise the second pass could succeed with the value saved by the
        // first.
        TextOffsetY = 0;
    }
}

// ---------------------------------------------------------------- the card

class HardwareSettingsCard : public HardwareSettings {
protected:
    void SetUp() override
    {
        HardwareSettings::SetUp();
        if (HasFatalFailure())
            return;
        qm::link::LinkTimings& t = link().session.timings();
        // The simulated card answers at once, so the waits before a reply and between attempts are
        // set to zero.
        t.probeTimeoutMs = 1000;
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
        qm::test::VirtualCard c;
        // Address 0 is sent as 1, as the first byte of the frame expected below shows.
        c.cardAddress = 0;
        // The order matters from here on: the card is added before its terminal opens, the port is
        // registered before the list is filled, and the list is filled before the port is chosen
        // in it.
        sim.addCard(c);
        path = sim.openPty();
        ASSERT_FALSE(path.isEmpty());
        link().serial.clearExtraPorts();
        link().serial.addExtraPort(path);
        f().fillPortList();
        f().docks->Combo1->setText(path.toStdString());
        f().panels.link->Combo1Change(qm::Sender::of(*f().docks->Combo1));
        currentScreen().CommMode = G("串口");
        dialogs.clear();
    }
    qm::test::SimCard sim;
    QString path;
};

TEST_F(HardwareSettingsCard, SendCarriesTheDialogsValuesAndThePickedCardsAddress)
{
    // Two cards found on the LAN; the operator picked the second.
    qm::link::FoundScreenList& list = link().session.foundScreens();
    // The addresses and the list of names are separate and matched by index, so both are filled in
    // the same loop and the count is set to agree.
    for (int i = 0; i < 2; ++i) {
        FoundCards[static_cast<std::size_t>(i)].Ip = {10, 1, 2, static_cast<std::uint8_t>(30 + i)};
        list.addCard("card" + std::to_string(i + 1));
    }
    FoundCardCount = 2;
    f().panels.link->showFoundScreens();
    // Entry 0 stands for every card, so entry 2 is the second card, FoundCards[1], whose address
    // ends in 31.
    f().docks->ComboBox1->setItemIndex(2);
    f().ComboBox1Change(qm::Sender::of(*f().docks->ComboBox1));

    TxianshipingProp& s = currentScreen();
    s.CardFamily = 1;
    // Two values that the dialog is not used to change, so that their places in the frame, bytes
    // 18 and 27, are tested as well.
    s.DayBrightness = 9;
    s.PowerOffMinute = 45;
    openSettings("735", [&](TF_SET1& d) {
        // The board type comes first because it sets the polarities and takes part in the size.
        // The two entries after it are sizes in LEDs, 16 high and 64 wide.
        pick(d.ComboBox9, 3, [&](qm::Sender x) { d.ComboBox9Change(x); });
        pick(d.ComboBox1, 33, [&](qm::Sender x) { d.ComboBox1Change(x); });
        pick(d.ComboBox4, 67, [&](qm::Sender x) { d.ComboBox4Change(x); });
        pick(d.ComboBox5, 1, [&](qm::Sender x) { d.ComboBox5Change(x); });
        d.BitBtn8->Click();
    });
    ASSERT_EQ(sim.countFrames(qm::link::kSubHardwareParams), 1);
    EXPECT_TRUE(dialogs.boxes().empty());

    // The frame, byte by byte from the values chosen above.
    std::vector<std::uint8_t> want(265, 0);
    want[0] = 1;                 // address 0 + 1
    want[1] = 0xFC;
    want[2] = 1;                 // the hardware parameters
    want[4] = 1;                 // serial
    want[5] = 1;                 // two colours
    want[6] = 16 / 8;            // height entry 33: 16 LEDs
    // The width is sent in units of 8 dots over two bytes, the high one first. One step of the
    // high byte is 256 * 8 = 2048 dots, so 64 gives 0 here and 8 in the next byte.
    want[7] = 64 / 2048;         // width entry 67: 64 LEDs
    want[8] = 64 / 8;
    want[9] = 1;                 // type 3: data positive
    want[10] = 0;                //         OE negative
    want[11] = 4;                // type 3 + 1
    const std::uint8_t fixed[] = {0x31, 18, 1, 2, 1, 1};
    std::copy(std::begin(fixed), std::end(fixed), want.begin() + 12);
    want[18] = 9;
    want[19] = static_cast<std::uint8_t>(s.NightBrightness);
    want[20] = static_cast<std::uint8_t>(s.DayStartHour);
    want[21] = static_cast<std::uint8_t>(s.DayStartMinute);
    want[22] = static_cast<std::uint8_t>(s.NightStartHour);
    want[23] = static_cast<std::uint8_t>(s.NightStartMinute);
    want[24] = static_cast<std::uint8_t>(s.PowerOnHour);
    want[25] = static_cast<std::uint8_t>(s.PowerOnMinute);
    want[26] = static_cast<std::uint8_t>(s.PowerOffHour);
    want[27] = 45;
    want[48] = static_cast<std::uint8_t>(UILanguage);
    const std::uint8_t ip[] = {10, 1, 2, 31};   // the second card, not the third
    std::copy(std::begin(ip), std::end(ip), want.begin() + 141);
    for (int i = 1; i <= 4; ++i) {
        // Both arrays are counted from 1, so the gateway fills bytes 145 to 148, right after the
        // address, and the mask bytes 149 to 152.
        want[static_cast<std::size_t>(144 + i)] = static_cast<std::uint8_t>(s.Gateway[i]);
        want[static_cast<std::size_t>(148 + i)] = static_cast<std::uint8_t>(s.SubnetMask[i]);
    }
    // The checksum is the low byte of the sum of all bytes except its own place, index 3. A sum of
    // 1000, for example, is 0x3E8 and is sent as 0xE8.
    unsigned sum = 0;
    for (std::size_t i = 0; i < want.size(); ++i)
        if (i != 3)
            sum += want[i];
    want[3] = static_cast<std::uint8_t>(sum & 0xFF);

    const QByteArray got = sim.card(0).lastParameterFrame;
    ASSERT_EQ(got.size(), 265);
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), want);
}

TEST_F(HardwareSettingsCard, WithEveryCardOrNoCardTheAddressStays)
{
    struct Row {
        int found, picked;
        std::array<int, 4> ip;
    };
    const Row rows[] = {
        {0, 0, {192, 168, 1, 200}},   // nothing found: kept
        {2, 0, {192, 168, 1, 200}},   // every card of two: kept
        {1, 0, {10, 1, 2, 30}},       // every card, and there is one
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.found);
        qm::link::FoundScreenList& list = link().session.foundScreens();
        // Cleared for each row, since cards left from the row before would make one found card
        // look like several.
        list.reset();
        for (int i = 0; i < r.found; ++i) {
            FoundCards[static_cast<std::size_t>(i)].Ip = {10, 1, 2, static_cast<std::uint8_t>(30 + i)};
            list.addCard("card" + std::to_string(i + 1));
        }
        FoundCardCount = r.found;
        f().panels.link->showFoundScreens();
        f().docks->ComboBox1->setItemIndex(r.picked);
        // Each row starts from the same address, because sending can replace the one in the
        // record.
        for (int i = 1; i <= 4; ++i)
            currentScreen().IpAddr[i] = std::array<int, 4>{192, 168, 1, 200}[static_cast<std::size_t>(i - 1)];
        openSettings("735", [&](TF_SET1& d) { d.BitBtn8->Click(); });
        for (int i = 1; i <= 4; ++i)
            EXPECT_EQ(currentScreen().IpAddr[i], r.ip[static_cast<std::size_t>(i - 1)]);
    }
}

TEST_F(HardwareSettingsCard, ReadBackFillsEveryList)
{
    qm::test::SimCardParams& p = sim.card(0).params;
    p.link = 3;
    p.colour = 1;
    // 6 units of 8 dots are 48, shown by entry 31 + 6 = 37. The width below, 15, reads back as 256
    // dots, entry 79.
    p.heightUnits = 6;
    p.widthUnits = 15;
    // These are the opposite of what choosing board type 3 sets. The card's own polarities must
    // win over the ones that come with the type.
    p.dataPolarity = 0;
    p.oePolarity = 1;
    // The card holds the type plus one, so 4 is board type 3.
    p.moduleTypePlus1 = 4;
    currentScreen().CardFamily = 1;
    openSettings("735", [&](TF_SET1& d) {
        d.BitBtn5->Click();
        EXPECT_EQ(d.ComboBox2->ItemIndex(), 0);
        EXPECT_EQ(d.ComboBox3->ItemIndex(), 2);
        EXPECT_EQ(d.ComboBox5->ItemIndex(), 1);
        EXPECT_EQ(d.ComboBox1->ItemIndex(), 37);
        EXPECT_EQ(d.ComboBox4->ItemIndex(), 79);
        EXPECT_EQ(d.ComboBox10->ItemIndex(), 0);
        EXPECT_EQ(d.ComboBox11->ItemIndex(), 1);
        EXPECT_EQ(d.ComboBox9->ItemIndex(), 3);
        EXPECT_FALSE(d.CheckBox10->Checked());
        EXPECT_TRUE(d.CheckBox11->Checked());
    });
    const TxianshipingProp& s = currentScreen();
    EXPECT_EQ(s.CommMode, "GPRS");
    EXPECT_EQ(s.ColorTypeText, G("双色"));
    EXPECT_EQ(s.HeightDots, 48);
    EXPECT_EQ(s.WidthDots, 256);
    EXPECT_EQ(s.DataPolarity, 0);
    EXPECT_EQ(s.OePolarity, 1);
    EXPECT_EQ(s.ModuleType, 3);
    EXPECT_TRUE(fs::exists(ProjectFileName));   // the read-back is saved
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(HardwareSettingsCard, AReadBackValueNoEntryShowsIsKeptAndLogged)
{
    qm::test::SimCardParams& p = sim.card(0).params;
    p.colour = 3;               // a third colour: family 0 lists two
    p.moduleTypePlus1 = 10;     // the extended board: not listed below family 2
    // This value can be shown. It must still be taken over, as 48 dots, although the colour and
    // the board type beside it are refused.
    p.heightUnits = 6;
    TxianshipingProp& s = currentScreen();
    s.CardFamily = 0;
    s.ModuleType = 2;
    s.ColorTypeText = G("单色");
    // Emptied so that the lines counted below come from this read-back: one for each refused value
    // and none for the height.
    f().screenPanel->Memo1->setText({});
    openSettings("735", [&](TF_SET1& d) {
        d.BitBtn5->Click();
        EXPECT_EQ(d.ComboBox5->ItemIndex(), 0);
        EXPECT_EQ(d.ComboBox9->ItemIndex(), 2);
        EXPECT_EQ(d.ComboBox1->ItemIndex(), 37);
    });
    EXPECT_EQ(s.ColorTypeText, G("单色"));
    EXPECT_EQ(s.ModuleType, 2);
    EXPECT_EQ(s.HeightDots, 48);
    const std::vector<std::string> lines = f().screenPanel->Memo1->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(G("显示屏色彩=3")), std::string::npos);
    // The log gives the type after the one is taken off, 10 - 1 = 9, while the colour is logged as
    // the card sent it.
    EXPECT_NE(lines[1].find(G("单元板类型=9")), std::string::npos);
}

} // namespace
