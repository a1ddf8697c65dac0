// The brightness, timed-power and clock dialogs of a started main window on
// the serial road (the simulated card on a pseudo-terminal), opened through
// their menu and toolbar items as the operator opens them; and the family
// dialog, which nothing in the running program opens, driven directly.

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QTime>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "window/link/link_commands.h"
#include "link/classic_frames.h"
#include "link/device_dialog_rules.h"
#include "link/link_window_rules.h"
#include "window/link/development_form.h"
#include "window/link/light_form.h"
#include "window/link/setpower_form.h"
#include "window/link/settimer_form.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "support/sim_card.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "operator_steps.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::test::SimCard;
using qm::test::VirtualCard;

constexpr qm::TColor kDialogRed = 0x0000FF;
// The text names screen 1 although the simulated card has address 0: messages to the operator
// count from one.
const std::string kNoAnswer =
    G("屛地址<1>可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。");

// The operator picks a list entry (code never fires a combo's change event).
using qm::test::pick;

// The operator sets a picker's time (Qt's own setter fires the change event).
void typeTime(qm::TDateTimePicker* picker, int hour, int minute)
{
    static_cast<QDateTimeEdit*>(picker)->setTime(QTime(hour, minute));
}

// Both ends are included. A frame that is too short gives a shorter list, so the comparison fails
// instead of reading past the end. The cast keeps bytes above 127, such as brightness 150, from
// turning negative.
std::vector<int> frameBytes(const QByteArray& frame, int from, int to)
{
    std::vector<int> out;
    for (int i = from; i <= to && i < frame.size(); ++i)
        out.push_back(static_cast<std::uint8_t>(frame[i]));
    return out;
}

class DeviceDialogs : public qm::test::MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        // The computer's own serial ports stay out of the list, so the tests cannot talk to real
        // hardware; the pseudo-terminal added below is the port they use.
        link().serial.setSystemPortsListed(false);
        // A reference to the live timings, so the zeros take effect in the session itself and drop
        // waits the simulated card does not need.
        qm::link::LinkTimings& t = link().session.timings();
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
        VirtualCard c;
        c.cardAddress = 0;
        sim.addCard(c);
        const QString path = sim.openPty();
        // Without a pseudo-terminal there is no card to talk to, so set-up stops here rather than
        // letting each test fail on a missing answer.
        ASSERT_FALSE(path.isEmpty());
        link().serial.clearExtraPorts();
        link().serial.addExtraPort(path);
        // The list is refilled after the port is added and before it is chosen. Setting the
        // combo's text fires no change event, so its handler is called by hand to make the link
        // use the port.
        form().fillPortList();
        form().docks->Combo1->setText(path.toStdString());
        form().panels.link->Combo1Change(qm::Sender::of(*form().docks->Combo1));
        dialogs.clear();
    }
    void TearDown() override
    {
        // The language is a global that several tests change. It is put back here so that a test
        // which stops early cannot pass its language on to the next.
        UILanguage = 1;
        MainFormFixture::TearDown();
    }

    TMAINForm& f() { return form(); }
    TMAINForm::LinkParts& link() { return *form().linkParts; }
    VirtualCard& card() { return sim.card(0); }
    std::string panel8() { return f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel); }
    // The card stops answering, and a short timeout of 150 ms keeps the repeated tries from
    // slowing the test.
    void silence()
    {
        card().knobs.silent = true;
        link().session.timings().commandTimeoutMs = 150;
    }
    // Opens a dialog through an item and runs `act` inside it.
    template <class Dialog>
    void openWith(qm::TTBXItem* item, const std::function<void(Dialog&)>& act)
    {
        // The answer is queued before the click because the click returns only after the dialog
        // has closed. The cast to a reference throws if another kind of dialog opened, and Cancel
        // ends the dialog once `act` is done.
        dialogs.answerForm([act](QDialog& d) {
            act(dynamic_cast<Dialog&>(d));
            return ModalResult::Cancel;
        });
        ASSERT_TRUE(item->Enabled()) << item->Name;
        item->click();
        // An answer still waiting means that no dialog took it, so `act` never ran and its checks
        // were skipped without a word.
        ASSERT_EQ(dialogs.pendingAnswers(), 0u) << item->Name << " opened no dialog";
    }

    SimCard sim;
};

TEST_F(DeviceDialogs, MenuAndToolbarItemsOpenTheirDialogs)
{
    struct Row {
        qm::TTBXItem* item;
        qm::TTBXSubmenuItem* menu;
        const char* form;
    };
    // Brightness and power can each be reached from two menus, the clock dialog here from one.
    // Each row checks that the item sits in its menu and that clicking it opens the right form.
    const Row rows[] = {
        {f().menus->TBXItem21, f().menus->MenuSettings, "FLight"},
        {f().menus->TBXItem54, f().menus->ToolbarTimeMenu, "FLight"},
        {f().menus->TBXItem22, f().menus->MenuSettings, "FSETPOWER"},
        {f().menus->TBXItem55, f().menus->ToolbarTimeMenu, "FSETPOWER"},
        {f().menus->TBXItem6, f().menus->ToolbarTimeMenu, "FSETTIMER"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->Name);
        const auto& items = row.menu->items();
        EXPECT_NE(std::find(items.begin(), items.end(), row.item), items.end());
        dialogs.clear();
        // Both globals start at values other than the expected 0, so the zeros after the click
        // show that the command itself reset them.
        AboutClickCount = 3;
        MultiScreenMode = 7;   // the settings file's value comes back
        dialogs.answerForm(ModalResult::Cancel);
        ASSERT_TRUE(row.item->Enabled());
        row.item->click();
        ASSERT_EQ(dialogs.forms().size(), 1u);
        EXPECT_EQ(dialogs.forms()[0].name, row.form);
        EXPECT_EQ(AboutClickCount, 0);
        EXPECT_EQ(MultiScreenMode, 0);
    }
}

TEST_F(DeviceDialogs, BrightnessListsShowTheLevelsWithTheLanguagesEndWords)
{
    struct Row {
        int language;
        std::string brightest, darkest, caption;
    };
    const Row rows[] = {
        {1, G("200(最亮)"), G("1(最暗)"), G("亮度调节")},
        {2, G("200(最亮)"), G("1(最暗)"), G("亮度調節")},
        {3, "200(brightest)", "1(darkest)", "Brightness adjustment"},
    };
    // The two ends of the range are stored because only they carry the extra words; the entries
    // between are plain numbers. An entry's index is its level minus one, so item(198) is "199".
    currentScreen().DayBrightness = 200;
    currentScreen().NightBrightness = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        // The language is set before the dialog opens, as its caption and lists are checked right
        // after showing. Languages 1 and 2 share the end words and differ only in the caption.
        UILanguage = row.language;
        dialogs.clear();
        openWith<TFLight>(f().menus->TBXItem54, [&](TFLight& d) {
            EXPECT_EQ(d.Caption(), row.caption);
            EXPECT_EQ(d.ComboBox18->itemCount(), 200);
            EXPECT_EQ(d.ComboBox18->Text(), row.brightest);
            EXPECT_EQ(d.ComboBox19->Text(), row.darkest);
            EXPECT_EQ(d.ComboBox19->item(1), "2");
            EXPECT_EQ(d.ComboBox19->item(198), "199");
            EXPECT_FALSE(d.Button1->isHidden());
        });
    }
}

TEST_F(DeviceDialogs, BrightnessSendStoresSavesAndSendsSubCommandSix)
{
    // The old project file is removed first, so the one read at the end must have been written by
    // this send.
    fs::remove(ProjectFileName);
    openWith<TFLight>(f().menus->TBXItem21, [&](TFLight& d) {
        // Every edit is in the record at once.
        pick(d.ComboBox18, 149);
        // Index 9 stores level 10, just as index 149 above stores 150.
        pick(d.ComboBox19, 9);
        typeTime(d.DateTimePicker1, 6, 45);
        typeTime(d.DateTimePicker2, 20, 15);
        const TxianshipingProp& s = currentScreen();
        EXPECT_EQ(s.DayBrightness, 150);
        EXPECT_EQ(s.NightBrightness, 10);
        // Hour and minute are packed into one number for a single check: 6:45 becomes 645 and
        // 20:15 becomes 2015.
        EXPECT_EQ(s.DayStartHour * 100 + s.DayStartMinute, 645);
        EXPECT_EQ(s.NightStartHour * 100 + s.NightStartMinute, 2015);
        d.Button1->Click();
        EXPECT_TRUE(d.Button1->isEnabled());
    });
    ASSERT_EQ(sim.countFrames(6), 1);
    const QByteArray& frame = card().lastParameterFrame;
    EXPECT_EQ(frame.size(), 265);
    EXPECT_EQ(static_cast<std::uint8_t>(frame[2]), 6);
    // Bytes 18 to 23 hold the day level, the night level, the start of day as hour and minute,
    // then the start of night in the same way. Byte 2 is the sub-command.
    EXPECT_EQ(frameBytes(frame, 18, 23), (std::vector<int>{150, 10, 6, 45, 20, 15}));
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();
    EXPECT_TRUE(dialogs.boxes().empty());
    // The project file holds what was sent.
    std::ifstream in(ProjectFileName, std::ios::binary);
    // Opened in binary and compared byte for byte with the current record, so the file must
    // already contain the edits made in the dialog.
    ASSERT_TRUE(in.good());
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, serializeProject());
}

TEST_F(DeviceDialogs, BrightnessFromTheExportDialogHidesSendAndKeepsTheEdits)
{
    currentScreen().DayBrightness = 0;   // out of range: the list shows nothing
    // The last argument, false, is what hides the send button. The dialog is built directly on the
    // stack, so FormShow has to be called by hand before the controls are read.
    TFLight d(*f().panels.link, &f(), false);
    d.FormShow();
    EXPECT_TRUE(d.Button1->isHidden());
    EXPECT_EQ(d.ComboBox18->ItemIndex(), -1);
    pick(d.ComboBox19, 0);
    d.Button2->Click();
    EXPECT_EQ(currentScreen().NightBrightness, 1);
    EXPECT_EQ(currentScreen().DayBrightness, 0);   // never made up from an empty list
}

TEST_F(DeviceDialogs, PowerTimerChoiceFollowsTheTimes)
{
    struct Row {
        const char* name;
        int on[2], off[2];
        int choice;
    };
    // Equal on and off times mean that the timer is cancelled, and there is no separate flag. So
    // 0:00 with 0:00 also counts as cancelled, while a difference of one minute makes it active.
    const Row rows[] = {
        {"times differ", {7, 30}, {18, 0}, 0},
        {"equal times", {7, 30}, {7, 30}, 1},
        {"defaults", {0, 0}, {0, 0}, 1},
        {"same hour, other minute", {7, 30}, {7, 31}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TxianshipingProp& s = currentScreen();
        s.PowerOnHour = row.on[0];
        s.PowerOnMinute = row.on[1];
        s.PowerOffHour = row.off[0];
        s.PowerOffMinute = row.off[1];
        // The rule is checked on its own first and then through the dialog, so a failure shows
        // whether the rule or the controls are wrong.
        EXPECT_EQ(qm::link::powerTimerChoice(s), row.choice);
        TFSETPOWER d(*f().panels.link, &f());
        d.FormShow();
        EXPECT_EQ(d.RadioGroup1->ItemIndex(), row.choice);
        EXPECT_EQ(d.DateTimePicker2->isEnabled(), row.choice == 0);
        EXPECT_EQ(d.DateTimePicker3->isEnabled(), row.choice == 0);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(d.DateTimePicker2->Time(), (qm::TimeOfDay{row.on[0], row.on[1], 0}));
        EXPECT_EQ(d.DateTimePicker3->Time(), (qm::TimeOfDay{row.off[0], row.off[1], 0}));
        EXPECT_EQ(d.RadioGroup1->Items(), (std::vector<std::string>{G("设置定時"), G("取消定時")}));
    }
}

TEST_F(DeviceDialogs, CancellingTheTimerEqualsTheTimesAndTheSendCarriesThem)
{
    TxianshipingProp& s = currentScreen();
    // Different hours make the timer active, so the dialog opens on choice 0 and switching to 1 is
    // a real change.
    s.PowerOnHour = 8;
    s.PowerOffHour = 22;
    openWith<TFSETPOWER>(f().menus->TBXItem55, [&](TFSETPOWER& d) {
        ASSERT_EQ(d.RadioGroup1->ItemIndex(), 0);
        typeTime(d.DateTimePicker2, 7, 30);
        EXPECT_EQ(s.PowerOnHour * 100 + s.PowerOnMinute, 730);
        d.RadioGroup1->setItemIndex(1);
        // Cancelling copies the on time into the off time, not the other way round: 22:00 becomes
        // the 7:30 just typed. The record follows at once, before anything is sent.
        EXPECT_EQ(d.DateTimePicker3->Time(), (qm::TimeOfDay{7, 30, 0}));
        EXPECT_FALSE(d.DateTimePicker2->isEnabled());
        EXPECT_FALSE(d.DateTimePicker3->isEnabled());
        EXPECT_EQ(s.PowerOffHour * 100 + s.PowerOffMinute, 730);
        d.Button1->Click();
        EXPECT_TRUE(d.Button1->isEnabled());
    });
    ASSERT_EQ(sim.countFrames(12), 1);
    // Bytes 24 to 27 are the on time followed by the off time. The card gets the cancelled timer
    // as two equal times, here 7:30 twice.
    EXPECT_EQ(frameBytes(card().lastParameterFrame, 24, 27), (std::vector<int>{7, 30, 7, 30}));
    EXPECT_TRUE(dialogs.boxes().empty());
    // Reopened, the dialog shows the cancelled timer.
    openWith<TFSETPOWER>(f().menus->TBXItem22, [&](TFSETPOWER& d) {
        // The choice is worked out again from the equal times in the record, so it is the same
        // when the dialog is opened through the other item.
        EXPECT_EQ(d.RadioGroup1->ItemIndex(), 1);
        EXPECT_FALSE(d.DateTimePicker2->isEnabled());
        EXPECT_FALSE(d.DateTimePicker3->isEnabled());
        // Setting the timer again gives both pickers back.
        d.RadioGroup1->setItemIndex(0);
        EXPECT_TRUE(d.DateTimePicker2->isEnabled());
        EXPECT_TRUE(d.DateTimePicker3->isEnabled());
    });
}

TEST_F(DeviceDialogs, ClockPanelsShowTheComputersClockAndTick)
{
    // The date and time stand still, so a caption that changes on the tick changes only in its
    // format.
    qm::LocaleFormats::instance().now = [] { return qm::CivilDateTime{{2009, 5, 7}, 8, 6, 9}; };
    const std::string chinese = G("2009年5月7日8点6分9秒");
    const std::string dashes = "2009-5-7-8:6:9 ";
    struct Row {
        int language;
        std::string atShow, atTick;
    };
    // Language 2 shows the Chinese form on opening and the dashed form from the first tick on;
    // languages 1 and 3 keep one form. The trailing blank of the dashed form is part of the text.
    const Row rows[] = {{1, chinese, chinese}, {2, chinese, dashes}, {3, dashes, dashes}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        UILanguage = row.language;
        for (qm::TTBXItem* item : {f().menus->TBXItem6, f().menus->TBXItem55}) {
            SCOPED_TRACE(item->Name);
            dialogs.answerForm([&](QDialog& d) {
                qm::TPanel* panel = item == f().menus->TBXItem6 ? dynamic_cast<TFSETTIMER&>(d).Panel1
                                                         : dynamic_cast<TFSETPOWER&>(d).Panel1;
                EXPECT_EQ(panel->Caption(), row.atShow);
                // Moving the test clock on by one second fires the dialog's timer without a real
                // wait. It must happen inside the answer, while the dialog is still open.
                clock.advance(1000);
                EXPECT_EQ(panel->Caption(), row.atTick);
                return ModalResult::Cancel;
            });
            item->click();
        }
    }
    // The fourth value, 4, does not appear in the text; the time starts with the fifth.
    EXPECT_EQ(qm::link::clockPanelText({2009, 5, 7, 4, 8, 6, 9}, true), chinese);
}

TEST_F(DeviceDialogs, ASilentCardIsReportedAndTheSendButtonComesBack)
{
    silence();
    struct Row {
        const char* name;
        qm::TTBXItem* item;
        int sub;
        std::function<qm::TButton*(QDialog&)> send;
    };
    // Each dialog class has its own send button, Button3 in the clock dialog and Button1 in the
    // others, so each row brings a function that finds it.
    const Row rows[] = {
        {"brightness", f().menus->TBXItem54, 6, [](QDialog& d) { return dynamic_cast<TFLight&>(d).Button1; }},
        {"power", f().menus->TBXItem55, 12, [](QDialog& d) { return dynamic_cast<TFSETPOWER&>(d).Button1; }},
        {"clock", f().menus->TBXItem6, qm::link::kSubSetClock, [](QDialog& d) { return dynamic_cast<TFSETTIMER&>(d).Button3; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        sim.clearLog();
        // The log, the boxes and this panel are emptied for each row, or the message left by the
        // row before would satisfy the checks.
        f().docks->StatusBar1->setPanelText(qm::window::kLinkStatusPanel, {});
        bool enabledAfter = false;
        dialogs.answerForm([&](QDialog& d) {
            qm::TButton* button = row.send(d);
            button->Click();
            // The button's state is copied out here because it can be read only while the dialog
            // exists. A button left disabled would keep the operator from trying again.
            enabledAfter = button->isEnabled();
            return ModalResult::Cancel;
        });
        row.item->click();
        EXPECT_TRUE(enabledAfter);
        // Three frames are one send and two repeats, yet the operator gets a single box for all of
        // them.
        EXPECT_EQ(sim.countFrames(row.sub), 3);
        EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{kNoAnswer});
        EXPECT_EQ(panel8(), G("没找到1号显示屏"));
        EXPECT_EQ(f().docks->StatusBar1->panelFontColor(qm::window::kLinkStatusPanel), kDialogRed);
    }
}

TEST_F(DeviceDialogs, GroupModeHandsTheFrameToTheGroupSend)
{
    struct Row {
        const char* name;
        qm::TTBXItem* item;
        qm::window::GroupSendKind kind;
        int sub;
        std::function<qm::TButton*(QDialog&)> send;
    };
    const Row rows[] = {
        {"brightness", f().menus->TBXItem54, qm::window::GroupSendKind::Brightness, 6,
         [](QDialog& d) { return dynamic_cast<TFLight&>(d).Button1; }},
        {"power", f().menus->TBXItem55, qm::window::GroupSendKind::Power, 12,
         [](QDialog& d) { return dynamic_cast<TFSETPOWER&>(d).Button1; }},
    };
    CurScreenNo = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim.clearLog();
        std::vector<std::tuple<qm::window::GroupSendKind, int, int>> calls;
        // The hook takes the place of the real group send and notes its arguments. It refers to
        // `calls`, which lives for one pass of the loop, so each pass sets a new hook before
        // clicking.
        link().groupParameterSend = [&](qm::window::GroupSendKind k, int screen, int sub) {
            calls.emplace_back(k, screen, sub);
        };
        dialogs.answerForm([&](QDialog& d) {
            // The mode has to be set inside the open dialog: the menu command resets it while
            // opening, so a value set before the click would be lost.
            MultiScreenMode = 1;   // the command has just re-read the settings file
            row.send(d)->Click();
            return ModalResult::Cancel;
        });
        row.item->click();
        ASSERT_EQ(calls.size(), 1u);
        // The group send is handed screen 0 although CurScreenNo is 1. No frame may go to the card
        // directly, which the count below checks.
        EXPECT_EQ(calls[0], std::make_tuple(row.kind, 0, row.sub));
        EXPECT_EQ(sim.countFrames(row.sub), 0);
    }
    // The hook must be dropped once the loop is over, since the list it refers to is gone. The
    // mode is a global and would put later tests into group mode.
    link().groupParameterSend = nullptr;
    MultiScreenMode = 0;
}

// ---- the family dialog ----

class FamilyDialog : public qm::test::MainFormFixture {
protected:
    // Only the main window is started. These tests drive the dialog against the record and need no
    // card or port.
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (!HasFatalFailure())
            startWindow();
    }
};

TEST_F(FamilyDialog, TheChosenFamilySetsTheLimitsTheVoiceAndTheWindow)
{
    struct Row {
        const char* item;
        int family;
        std::int32_t programs, areas, block;
        int voice;
        int height;
        bool scrollStep;
    };
    // Families 0 and 1 share the small layout and differ in the number of programs. Family 2
    // raises the limits, keeps voice and needs the tall window for its extra controls.
    const Row rows[] = {
        {"8427和P系列", 0, 16, 6, 1854, 0, 100, false},
        {"PN和PK系列", 1, 128, 6, 1854, 0, 100, false},
        {"PQ系列", 2, 128, 32, 9472, 1, 342, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        // Family 2 opens on 0 and the others open on 2, so the height checked at the end can only
        // come from the pick. Voice starts at 1 so that being switched off can be seen.
        currentScreen().CardFamily = row.family == 2 ? 0 : 2;   // open on the other layout
        currentScreen().VoiceEnabled = 1;
        TFDevelopment d(&form());
        d.FormShow();
        EXPECT_EQ(d.height(), row.family == 2 ? 100 : 342);
        const int index = d.ComboBox4->indexOf(G(row.item));
        // The position in the list is itself the family number that gets stored, so reordering the
        // entries would change what is written into the record.
        ASSERT_EQ(index, row.family);
        pick(d.ComboBox4, index);
        EXPECT_EQ(currentScreen().CardFamily, row.family);
        EXPECT_EQ(MaxPrograms, row.programs);
        EXPECT_EQ(MaxAreas, row.areas);
        EXPECT_EQ(ProgramBlockSize, row.block);
        EXPECT_EQ(currentScreen().VoiceEnabled, row.voice);
        EXPECT_EQ(d.height(), row.height);
        EXPECT_EQ(!d.GroupBox7->isHidden(), row.scrollStep);
    }
}

TEST_F(FamilyDialog, ControlsShowTheRecordAndStoreEveryChange)
{
    TxianshipingProp& s = currentScreen();
    // 12 % 10 = 2, so the dialog opens on family 2 with the tall layout.
    s.CardFamily = 12;   // the family is the value mod 10
    s.ScanClock = 3;
    s.GrayLevel = 16;
    s.RefreshRate = 36;
    s.MoveStep = 2;
    s.MinOe = 500;
    s.GammaRed = 1;
    s.GammaGreen = 25;
    s.GammaBlue = 50;
    TFDevelopment d(&form());
    d.FormShow();
    EXPECT_EQ(d.height(), 342);
    EXPECT_EQ(d.ComboBox4->ItemIndex(), 2);
    EXPECT_EQ(d.ComboBox1->Text(), "3.3MHZ");
    EXPECT_EQ(d.ComboBox2->Text(), "65536");
    EXPECT_EQ(d.ComboBox3->Text(), "70" + G("帧/秒"));
    EXPECT_EQ(d.ComboBox5->ItemIndex(), 2);
    EXPECT_EQ(d.SpinEdit1->Value(), 500);
    // The captions fit 2 + 0.08 x value, rounded to one decimal: 1 gives 2.08 and shows 2.1, 25
    // gives 4.0, 50 gives 6.0, and 49 below gives 5.92 and shows 5.9.
    EXPECT_EQ(d.Panel1->Caption(), "2.1");
    EXPECT_EQ(d.Panel2->Caption(), "4.0");
    EXPECT_EQ(d.Panel3->Caption(), "6.0");

    // These lists store the picked index as it is, without the offset of one that the brightness
    // lists use.
    pick(d.ComboBox1, 15);
    pick(d.ComboBox2, 0);
    pick(d.ComboBox3, 1);
    pick(d.ComboBox5, 0);
    pick(d.ComboBox6, 2);
    // 32768 is one more than a signed 16-bit number can hold, so the check below shows that the
    // value is not cut or turned negative on its way into the record.
    d.SpinEdit1->setValue(32768);
    d.TrackBar2->setPosition(49);
    EXPECT_EQ(s.ScanClock, 15);
    EXPECT_EQ(s.GrayLevel, 0);
    EXPECT_EQ(s.RefreshRate, 1);
    EXPECT_EQ(s.MoveStep, 0);
    EXPECT_EQ(s.StorageMedium, 2);
    EXPECT_EQ(s.MinOe, 32768);
    EXPECT_EQ(s.GammaGreen, 49);
    EXPECT_EQ(d.Panel2->Caption(), "5.9");
}

} // namespace
