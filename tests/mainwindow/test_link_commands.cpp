// The link commands of a started main window on the serial road: the
// simulated card sits on a pseudo-terminal whose path is the only port
// listed; the commands are clicked as the operator clicks them and the
// boxes and status panel 8 are read back.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "window/link/link_commands.h"
#include "link/classic_frames.h"
#include "link/link_texts.h"
#include "link/link_window_rules.h"
#include "window/link/com_form.h"
#include "window/link/settimer_form.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "support/sim_card.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::ModalResult;
using qm::test::MainFormFixture;
using qm::test::SimCard;
using qm::test::VirtualCard;

// Sends link commands from the window to a simulated card and checks them from both ends: the
// frames and state on the card, and the boxes, status panel and screen record on the operator's
// side. SetUp starts the window, sets the timings, creates the card and only then lists and picks
// its port. Tests go on from there by changing the card's knobs, the time-outs or the current
// screen's port before they send. The card's log grows until it is cleared, so exact frame counts
// rest on a fresh card or a cleared log.
constexpr qm::TColor kLinkRed = 0x0000FF;
constexpr qm::TColor kLinkGreen = 0x008000;
const std::string kLinkNoAnswer =
    G("屛地址<1>可能没有连接到控制卡或通讯线接触不好，请检查一下后,按工具栏上查找显示屏后再操作该功能。");

// A simulated card with one card at address 0 on a pseudo-terminal.
struct PtyCard {
    // A silent card still opens its own pseudo-terminal, so its port can be listed and opened
    // although nothing answers there.
    explicit PtyCard(bool silent = false)
    {
        VirtualCard c;
        c.cardAddress = 0;
        c.knobs.silent = silent;
        sim.addCard(c);
        path = sim.openPty();
    }
    SimCard sim;
    QString path;
};

// Owns one answering card. Tests that need silence set the knob later through simCard(), which
// reaches into the same simulator.
class LinkCommandsWindow : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // window would be started on a half-prepared fixture.
        if (HasFatalFailure())
            return;
        startWindow();
        // Keeps the machine's real serial ports out of the list; otherwise the port finder's
        // results would depend on the computer running the test.
        link().serial.setSystemPortsListed(false);
        // The card answers: the program's own generous time-outs stay (the
        // tests of a silent card shorten them). It answers at once, with no
        // line time, and never later a copy it left unanswered.
        qm::link::LinkTimings& t = link().session.timings();
        t.probeTimeoutMs = 1000;
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
        card = std::make_unique<PtyCard>();
        ASSERT_FALSE(card->path.isEmpty());
        usePorts({card->path});
        choosePort(card->path);
        // Drops whatever was recorded during the start, since many tests demand an empty list of
        // boxes.
        dialogs.clear();
    }

    TMAINForm& f() { return form(); }
    TMAINForm::LinkParts& link() { return *form().linkParts; }
    VirtualCard& simCard() { return card->sim.card(0); }

    // Replaces the extra ports and refills the drop-down list. An empty vector leaves no port at
    // all, which the last row of the port finder test needs.
    void usePorts(const std::vector<QString>& paths)
    {
        link().serial.clearExtraPorts();
        for (const QString& p : paths)
            link().serial.addExtraPort(p);
        f().fillPortList();
    }
    // The operator picks the port in the serial-port list.
    void choosePort(const QString& path)
    {
        // Sets the text first and then calls the change handler directly with the list as sender,
        // so the handler finds the new path in place.
        f().docks->Combo1->setText(path.toStdString());
        f().panels.link->Combo1Change(qm::Sender::of(*f().docks->Combo1));
    }
    std::string panel8() { return f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel); }
    qm::TColor panel8Colour() { return f().docks->StatusBar1->panelFontColor(qm::window::kLinkStatusPanel); }

    std::unique_ptr<PtyCard> card;
};

TEST_F(LinkCommandsWindow, ThePickedPortIsTheScreensAndIsSavedOnceAProjectIsLoaded)
{
    // While a project is being loaded the pick is not saved.
    for (const int loaded : {0, 1}) {
        SCOPED_TRACE(loaded);
        const fs::path project = ProjectFileName;
        // With the old file gone, a file found after the pick can only have been written in this
        // turn.
        fs::remove(project);
        // Planted values that the pick must overwrite: COM1 becomes the pseudo-terminal's path and
        // 9600 becomes 19200.
        currentScreen().ComPort = "COM1";
        currentScreen().BaudRate = 9600;
        ProjectLoaded = loaded;
        choosePort(card->path);
        EXPECT_EQ(currentScreen().ComPort, card->path.toStdString());
        EXPECT_EQ(currentScreen().BaudRate, 19200);
        std::ifstream in(project, std::ios::binary);
        // The stream is good only if the file exists, so loaded 0 demands that there is no file
        // and loaded 1 that there is one.
        ASSERT_EQ(in.good(), loaded == 1);
        if (loaded == 1) {
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_NE(bytes.find(card->path.toStdString()), std::string::npos);
        }
    }
}

TEST_F(LinkCommandsWindow, SendMenuSwitchesTheCardAndTheUnitBoardTest)
{
    struct Row {
        qm::TTBXItem* item;
        int sub;
        bool poweredOn, unitBoardTest;
    };
    // The rows share one card and their order matters: power off comes first, power on restores
    // it, and both unit board rows then expect the card to be still on.
    const Row rows[] = {
        {f().menus->TBXItem25, qm::link::kSubPowerOff, false, false},
        {f().menus->TBXItem24, qm::link::kSubPowerOn, true, false},
        {f().menus->TBXItem18, qm::link::kSubModuleTestStart, true, true},
        {f().menus->TBXItem19, qm::link::kSubModuleTestEnd, true, false},
    };
    const auto& menu = f().menus->MenuSend->items();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item->Name);
        EXPECT_NE(std::find(menu.begin(), menu.end(), row.item), menu.end());
        ASSERT_TRUE(row.item->Enabled());
        // Clears the frames of the row before, so the count of 1 belongs to this click alone.
        card->sim.clearLog();
        row.item->click();
        EXPECT_EQ(card->sim.countFrames(row.sub), 1);
        EXPECT_EQ(simCard().poweredOn, row.poweredOn);
        EXPECT_EQ(simCard().unitBoardTest, row.unitBoardTest);
        EXPECT_TRUE(card->sim.problems().isEmpty()) << card->sim.problems().join("; ").toStdString();
        EXPECT_TRUE(dialogs.boxes().empty());
        // The port must be closed again after each command.
        EXPECT_FALSE(link().serial.isOpen());
    }
}

TEST_F(LinkCommandsWindow, ClockDialogSendsTheComputersClock)
{
    std::string panel, caption;
    // The callback runs while the dialog is open, so the send happens inside it. The texts are
    // copied to outer strings to be compared after the dialog has closed.
    dialogs.answerForm([&](QDialog& d) {
        // A cast to a reference throws when another kind of dialog opens, so a wrong dialog cannot
        // pass unnoticed.
        auto& dialog = dynamic_cast<TFSETTIMER&>(d);
        panel = dialog.Panel1->Caption();
        caption = dialog.Caption();
        dialog.Button3->Click();
        EXPECT_TRUE(dialog.Button3->isEnabled());
        return ModalResult::Cancel;
    });
    // The menu item "校时定时开关机" and the toolbar's "校准时间" open the same dialog.
    ASSERT_TRUE(f().menus->TBXItem34->Enabled());
    f().menus->TBXItem34->click();
    ASSERT_EQ(dialogs.forms().size(), 1u);
    EXPECT_EQ(dialogs.forms()[0].name, "FSETTIMER");
    EXPECT_EQ(caption, G("校准时间"));
    // Read only after the send, so the time of day has already moved on; just the year, month, day
    // and weekday are compared.
    const qm::link::ClockStamp now = qm::link::localClockNow();
    // rfind with position 0 tests for a prefix. The month has no leading zero: May 2024 gives
    // 2024年5月.
    EXPECT_EQ(panel.rfind(std::to_string(now.year) + G("年") + std::to_string(now.month) + G("月"), 0), 0u) << panel;
    ASSERT_EQ(card->sim.countFrames(qm::link::kSubSetClock), 1);
    const auto& clock = simCard().clock;   // year%100, month, day, weekday, hour, ...
    // The card keeps two digits of the year, so 2024 arrives as 24.
    EXPECT_EQ(clock[0], now.year % 100);
    EXPECT_EQ(clock[1], now.month);
    EXPECT_EQ(clock[2], now.day);
    EXPECT_EQ(clock[3], now.weekday);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(LinkCommandsWindow, ReadBackFillsTheScreenRecord)
{
    // 6 height units come back as 48 dots, 8 each, but 15 width units as 256, which is no multiple
    // of 15: height and width follow different rules.
    simCard().params.heightUnits = 6;
    simCard().params.widthUnits = 15;
    simCard().params.brightnessAndTimes[0] = 150;
    EXPECT_TRUE(f().panels.link->SendControl(qm::link::kSubReadBack));
    const TxianshipingProp& s = currentScreen();
    EXPECT_EQ(s.HeightDots, 48);
    EXPECT_EQ(s.WidthDots, 256);
    EXPECT_EQ(s.DayBrightness, 150);
    EXPECT_TRUE(link().lastResult.readBackApplied);
    EXPECT_TRUE(dialogs.boxes().empty());
}

TEST_F(LinkCommandsWindow, SilentCardGivesTheFailureTextsAfterThreeTries)
{
    simCard().knobs.silent = true;
    // Must be set before the click; the test waits out this time three times over.
    link().session.timings().commandTimeoutMs = 200;
    QElapsedTimer clock;
    clock.start();
    f().menus->TBXItem24->click();
    // Three waits of 200 ms make 600; the 5 ms taken off allow for timer rounding, so anything
    // from 595 ms passes.
    EXPECT_GE(clock.elapsed(), 3 * 200 - 5);
    EXPECT_EQ(card->sim.countFrames(qm::link::kSubPowerOn), 3);
    // One box for the whole command, not one for each try.
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(dialogs.boxes()[0].request.text, kLinkNoAnswer);
    EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Confirmation);
    EXPECT_EQ(panel8(), G("没找到1号显示屏"));
    EXPECT_EQ(panel8Colour(), kLinkRed);
}

TEST_F(LinkCommandsWindow, APortThatCannotBeOpenedIsReported)
{
    // The clock command adds the no-answer box to the port's error box.
    struct Row {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> boxes;
    };
    const Row rows[] = {
        {"power on", [&] { f().menus->TBXItem24->click(); }, {G("串口数据发送失败。")}},
        {"clock", [&] { f().panels.link->SendTimer(); }, {G("串口数据发送失败。"), kLinkNoAnswer}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dialogs.clear();
        // Empties the panel so that the text left by the row before cannot satisfy the check
        // below.
        f().docks->StatusBar1->setPanelText(qm::window::kLinkStatusPanel, {});
        // Written straight into the screen record, past the port list. The path lies in the test's
        // own folder, where no such file exists.
        currentScreen().ComPort = (root() / "no-such-port").string();
        row.send();
        EXPECT_EQ(dialogs.boxTexts(), row.boxes);
        ASSERT_FALSE(dialogs.boxes().empty());
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
        EXPECT_EQ(panel8(), G("没找到1号显示屏"));
        EXPECT_EQ(panel8Colour(), kLinkRed);
        // The log is not cleared anywhere in this test, so it also shows that picking the port in
        // SetUp sent nothing.
        EXPECT_TRUE(card->sim.log().empty());
    }
}

TEST_F(LinkCommandsWindow, ASecondCommandIsRefusedWhileTheFirstWaits)
{
    simCard().knobs.silent = true;
    link().session.timings().commandTimeoutMs = 200;
    bool nestedRan = false;
    // Fires 60 ms into the first 200 ms wait. It can run there only because the waiting command
    // keeps processing events.
    QTimer::singleShot(60, [&] {
        f().menus->TBXItem25->click();
        nestedRan = true;
    });
    f().menus->TBXItem24->click();
    // No event loop is run here after the click, so the flag proves that the second click came
    // while the first command was still waiting.
    ASSERT_TRUE(nestedRan);
    EXPECT_EQ(card->sim.countFrames(qm::link::kSubPowerOn), 3);
    EXPECT_EQ(card->sim.countFrames(qm::link::kSubPowerOff), 0);
    // The order counts: the busy box appears during the wait, the no-answer box only after the
    // third try.
    const std::vector<std::string> expected = {qm::link::linkTexts().busy, kLinkNoAnswer};
    EXPECT_EQ(dialogs.boxTexts(), expected);
}

TEST_F(LinkCommandsWindow, PortFinderKeepsThePortWhereTheCardAnswers)
{
    struct Row {
        const char* name;
        int ports;      // pseudo-terminals listed
        int answering;  // index of the one with a card that answers, -1 none
        std::string label;
        std::string status;
        qm::TColor colour;
        int progress;
    };
    const Row rows[] = {
        {"second of two answers", 2, 1, G("已经找到显示屏在"), G("已连接1号显示屏"), kLinkGreen, 100},
        {"none answers", 2, -1, G("没有找到显示屏,请检查硬件和通讯线。"), G("没找到1号显示屏"), kLinkRed, 100},
        {"no serial port", 0, -1, G("电脑可能没有串口请检查后再操作。"), G("没找到1号显示屏"), kLinkRed, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // New cards in each row start with empty logs, so the probe counts below need no clearing.
        std::vector<std::unique_ptr<PtyCard>> cards;
        std::vector<QString> paths;
        for (int i = 0; i < row.ports; ++i) {
            // The argument is the silent flag. With answering 1, port 0 is silent and port 1
            // answers; with -1 both are silent.
            cards.push_back(std::make_unique<PtyCard>(i != row.answering));
            ASSERT_FALSE(cards.back()->path.isEmpty());
            paths.push_back(cards.back()->path);
        }
        usePorts(paths);
        // Taken after the port list was refilled, so a change made by the refill is not blamed on
        // the finder.
        const std::string before = currentScreen().ComPort;
        dialogs.clear();
        // Short probes only where no card answers.
        link().session.timings().probeTimeoutMs = row.answering >= 0 ? 1000 : 120;

        f().menus->TBXItem17->click();
        TF_com& finder = *link().comForm;
        // The click returns with the finder still showing, so its label, bar and button can be
        // read directly, without a form callback.
        EXPECT_TRUE(finder.isVisible());
        // The bar reaches 100 even when no port answers; it stays at 0 only when there is no port
        // to try.
        EXPECT_EQ(finder.ProgressBar1->value(), row.progress);
        EXPECT_EQ(panel8(), row.status);
        EXPECT_EQ(panel8Colour(), row.colour);
        EXPECT_TRUE(finder.Button1->isEnabled());
        if (row.answering >= 0) {
            const std::string port = paths[static_cast<std::size_t>(row.answering)].toStdString();
            EXPECT_EQ(finder.Label1->Caption(), row.label + port);
            EXPECT_EQ(currentScreen().ComPort, port);
            EXPECT_EQ(f().docks->Combo1->Text(), port);
            // Ports before it were probed three times; the answering one once.
            for (int i = 0; i < row.answering; ++i)
                EXPECT_EQ(cards[static_cast<std::size_t>(i)]->sim.countFrames(qm::link::kSubProbe), 3);
            EXPECT_EQ(cards[static_cast<std::size_t>(row.answering)]->sim.countFrames(qm::link::kSubProbe), 1);
        } else {
            EXPECT_EQ(finder.Label1->Caption(), row.label);
            // A search without success must leave the screen's port as it was.
            EXPECT_EQ(currentScreen().ComPort, before);
        }
        EXPECT_TRUE(dialogs.boxes().empty());
        // Closes the finder so that the next row starts with it hidden.
        finder.Button3->Click();
        EXPECT_FALSE(finder.isVisible());
    }
}

} // namespace
