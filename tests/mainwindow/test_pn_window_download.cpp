// The window's download to a card of the newer family on the serial line:
// the export files written to ProjectFiles/velmo, the three blocks received
// by the simulated card equal to those files, a silent card reported as a
// failure, never as done, and the command run again and again through
// reproducible random schedules of faults.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "one_screen_project.h"
#include "window/link/download_commands.h"
#include "window/main/editor_renderers.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "generate/pn_generation.h"
#include "support/fault_schedule.h"
#include "support/model_fixture.h"
#include "support/all_kinds_programs.h"
#include "support/fifo_watch.h"
#include "support/pn_sim_card.h"
#include "window/link/progress_form.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

namespace {

namespace fs = std::filesystem;
using qm::test::MainFormFixture;

class PnWindowDownload : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        form().setRenderers(std::make_unique<EditorRenderers>(form().panels));
        TMAINForm::LinkParts& link = *form().linkParts;
        link.serial.setSystemPortsListed(false);
        link.session.timings().serialPageTimeoutMs = 3000;
        link.session.timings().retrySettleMs = 0;
        // The pseudo-terminal has no line time: the card answers at once.
        link.session.timings().serialEarliestReplyMs = 0;
        path = card.startSerial();
        ASSERT_FALSE(path.isEmpty());
        link.serial.addExtraPort(path);
        form().fillPortList();

        qm::test::replaceWithOneScreen(form(), {128, 32, 2, 2, path.toStdString()});
        qm::test::pressInTurn(form(), qm::test::addTextPrograms(form(), {G("欢迎光临")}, STypeSingleLine));
    }

    // The link status line: its text (UTF-8) and colour.
    std::pair<std::string, qm::TColor> statusLine()
    {
        return {qm::gbk::toUtf8(form().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel)),
                form().docks->StatusBar1->panelFontColor(qm::window::kLinkStatusPanel)};
    }
    static constexpr qm::TColor kStatusRed = 0x0000FF, kStatusGreen = 0x008000;

    qm::test::PnSimCard card{2};
    QString path;
};

TEST_F(PnWindowDownload, TheCardReceivesWhatTheExportFilesHold)
{
    form().menus->TBXItem7->click();
    EXPECT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    EXPECT_TRUE(card.problems().empty());
    const fs::path velmo = qm::paths::projectFilesDir() / "velmo";
    const std::string vm = qm::test::readFile(velmo / "PQ003.vm");
    const std::string vmp = qm::test::readFile(velmo / "PQ003.vmp");
    ASSERT_FALSE(vm.empty());
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_EQ(std::string(card.blocks()[0].begin(), card.blocks()[0].end()) +
                  std::string(card.blocks()[2].begin(), card.blocks()[2].end()),
              vmp);
    EXPECT_EQ(std::string(card.blocks()[1].begin(), card.blocks()[1].end()), vm);
}

// The data block goes out from the export file, the window holding a
// packet of it at a time: the card gets the file's bytes all the same. A
// file cut short, or overwritten in place at its length, while its packets
// go out stops the download, and the failure names it; it is never
// reported as done, and the card never completes the data block.
TEST_F(PnWindowDownload, TheDataGoesOutFromTheExportFileAndAFileChangedMeanwhileIsAFailure)
{
    // Three programs: a data block of several packets.
    TxianshipingProp& x = ScreenProps[0];
    for (const int p : {2, 3}) {
        x.Programs[p] = x.Programs[1];
        x.Programs[p].ProgramName = G("节目") + std::to_string(p);
        x.Programs[p].AreaText[1] = G("今日特价第") + std::to_string(p) + G("号");
    }
    x.ProgramCount = 3;
    form().panels.download->pnDataHoldBytes = 1024;
    const fs::path vm = qm::paths::projectFilesDir() / "velmo" / "PQ003.vm";

    form().menus->TBXItem7->click();
    ASSERT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    const std::string data = qm::test::readFile(vm);
    ASSERT_GT(data.size(), 3u * 1024);
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_EQ(std::string(card.blocks()[1].begin(), card.blocks()[1].end()), data);

    // Once the second data packet reached the card, the file is changed.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"cut to one packet", [&vm] { fs::resize_file(vm, 1024); }},
        // Its last 1,024 bytes, not read yet, overwritten: same length.
        {"overwritten in place",
         [&vm] {
             std::fstream f(vm, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(-1024, std::ios::end);
             f.write(std::string(1024, '\x5A').data(), 1024);
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        card.forget();
        dialogs.clear();
        card.loseFrame = [&c](int n) {
            if (n == 4 + 2)   // the screen block is four packets
                c.change();
            return false;
        };
        form().menus->TBXItem7->click();
        const std::string said = qm::gbk::toUtf8(form().panels.download->lastDownload.message);
        EXPECT_FALSE(form().panels.download->lastDownload.done);
        EXPECT_NE(said.find(vm.string() + "：文件已改变"), std::string::npos) << said;
        ASSERT_FALSE(dialogs.boxes().empty());
        EXPECT_EQ(dialogs.boxes().back().request.text, form().panels.download->lastDownload.message);
        EXPECT_FALSE(form().panels.download->FDown->isVisible());
        EXPECT_LT(card.blocks().size(), 2u);
        // The card answered every packet: the status line blames no link,
        // and no longer shows the first download's green words.
        EXPECT_EQ(statusLine(), std::pair(std::string("节目信息下载失败"), kStatusRed));
    }
}

// After a done download, a refused one (a card address no frame can
// carry) does not leave the done one's green words on the status line.
TEST_F(PnWindowDownload, ARefusedDownloadSaysSoOnTheStatusLine)
{
    form().menus->TBXItem7->click();
    ASSERT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    EXPECT_EQ(statusLine(), std::pair(std::string("节目信息下载完毕"), kStatusGreen));
    dialogs.clear();
    card.forget();
    ScreenProps[0].CardAddress = 300;
    form().menus->TBXItem7->click();
    EXPECT_FALSE(form().panels.download->lastDownload.done);
    ASSERT_EQ(dialogs.boxes().size(), 1u);
    EXPECT_EQ(form().panels.download->lastDownload.message, dialogs.boxes().back().request.text);
    EXPECT_EQ(statusLine(), std::pair(std::string("节目信息下载已取消"), kStatusRed));
    EXPECT_EQ(card.framesSeen(), 0);
}

// A background or animation file that cannot be opened is named once in a
// box (two programs showing the same background, one box), and the
// download goes on.
TEST_F(PnWindowDownload, AMediaFileWithoutFramesIsNamedOnceAndTheDownloadGoesOn)
{
    TxianshipingProp& x = ScreenProps[0];
    const std::string missing = G("C:\\素材\\丢失的背景.gif");
    x.Programs[2] = x.Programs[1];
    x.Programs[2].ProgramName = G("节目2");
    x.ProgramCount = 2;
    for (const int p : {1, 2})
        x.Programs[p].BackgroundFile = missing;
    dialogs.clear();
    form().menus->TBXItem7->click();
    EXPECT_EQ(dialogs.boxTexts(), std::vector<std::string>{G("File error 01。 ") + missing + " (no such file)"});
    EXPECT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    EXPECT_EQ(card.blocks().size(), 3u);
}

// A program's sound file that is a named pipe is refused at once, with the
// box of a sound file that cannot be read, and nothing goes to the card;
// the window never waits for something to write to the pipe.
TEST_F(PnWindowDownload, ASoundFileThatIsAPipeIsRefusedAtOnce)
{
    fs::create_directories(root() / "声音");
    qm::test::FifoWatch pipe(root() / "声音" / "广播管道.wav");
    ASSERT_TRUE(pipe.ok());
    const std::string stored = *qm::paths::toStored(pipe.path());
    ScreenProps[0].Programs[1].SoundFile = stored;
    dialogs.clear();
    form().menus->TBXItem7->click();
    EXPECT_FALSE(pipe.readerWaited());
    ASSERT_EQ(dialogs.boxTexts().size(), 1u);
    const std::string said = qm::gbk::toUtf8(dialogs.boxTexts()[0]);
    EXPECT_NE(said.find("声音文件“" + qm::gbk::toUtf8(stored) + "”无法读取"), std::string::npos) << said;
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_FALSE(form().panels.download->lastDownload.done);
    EXPECT_EQ(card.framesSeen(), 0);
}

// A screen with one area of every kind reaches the card: the export files
// hold every area, and the card holds the files.
TEST_F(PnWindowDownload, EveryAreaKindReachesTheCard)
{
    const fs::path folder = root() / "素材" / "全部分区";
    const qmtest::AllKinds kinds = qmtest::fillAllKinds(folder);
    ASSERT_TRUE(qmtest::makeAllKindsFiles(folder, kinds));
    qm::TTreeModel& items = form().docks->RzCheckTree1->Items();
    form().ClearXianshiping();
    items.clear();
    TxianshipingProp& x = ScreenProps[0];
    qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
    std::vector<qm::TTreeNode*> programNodes;
    for (int p = 1; p <= x.ProgramCount; ++p) {
        programNodes.push_back(items.addChild(screenNode, x.Programs[p].ProgramName));
        for (int a = 1; a <= x.Programs[p].AreaCount; ++a)
            items.addChild(programNodes.back(), x.Programs[p].AreaName[a]);
    }
    form().docks->RzCheckTree1->setSelected(programNodes.front());
    form().RzCheckTree1MouseDown(form().self());
    dialogs.clear();

    form().menus->TBXItem7->click();
    EXPECT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    EXPECT_TRUE(dialogs.boxTexts().empty());
    EXPECT_TRUE(card.problems().empty());
    const fs::path velmo = qm::paths::projectFilesDir() / "velmo";
    const std::string vm = qm::test::readFile(velmo / "PQ003.vm");
    const std::string vmp = qm::test::readFile(velmo / "PQ003.vmp");
    EXPECT_TRUE(qmtest::everyAreaHasData(vm, vmp, kinds, x.CommModeIndex == 2));
    ASSERT_EQ(card.blocks().size(), 3u);
    EXPECT_TRUE(std::string(card.blocks()[0].begin(), card.blocks()[0].end()) +
                    std::string(card.blocks()[2].begin(), card.blocks()[2].end()) ==
                vmp);
    EXPECT_TRUE(std::string(card.blocks()[1].begin(), card.blocks()[1].end()) == vm);
}

// The progress window names each program's step of the data pass and the
// data made so far, then the sending.
TEST_F(PnWindowDownload, TheProgressWindowFollowsTheDataPassProgramByProgram)
{
    TxianshipingProp& x = ScreenProps[0];
    x.Programs[2] = x.Programs[1];
    x.Programs[2].ProgramName = G("节目2");
    x.ProgramCount = 2;
    TFDown& down = *form().panels.download->FDown;
    std::vector<std::string> steps, written;
    const auto keep = [](std::vector<std::string>& seen, const std::string& text) {
        if (seen.empty() || seen.back() != text)
            seen.push_back(text);
    };
    // What the window shows: the panels' texts each time they are painted.
    struct Painted : QObject {
        std::function<void()> seen;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                seen();
            return false;
        }
    } painted;
    painted.seen = [&] {
        keep(steps, down.StatusBar1->panelText(0));
        keep(written, down.StatusBar1->panelText(1));
    };
    down.StatusBar1->panelLabel(0)->installEventFilter(&painted);
    down.StatusBar1->panelLabel(1)->installEventFilter(&painted);
    form().menus->TBXItem7->click();
    down.StatusBar1->panelLabel(0)->removeEventFilter(&painted);
    down.StatusBar1->panelLabel(1)->removeEventFilter(&painted);
    ASSERT_TRUE(form().panels.download->lastDownload.done);
    EXPECT_EQ(steps, (std::vector<std::string>{SDataPack + ":1", SDataPack + ":2", SDownloading}));
    // The data counted in KBytes, growing to what the data file holds
    // before its filling; then the packets sent.
    std::vector<int> kbytes;
    bool percentAfter = false;
    for (const std::string& text : written) {
        if (text.size() > 5 && text.substr(text.size() - 5) == "KByte") {
            kbytes.push_back(std::stoi(text.substr(0, text.size() - 5)));
            percentAfter = false;
        } else {
            percentAfter = percentAfter || (!text.empty() && text.back() == '%');
        }
    }
    ASSERT_FALSE(kbytes.empty());
    EXPECT_TRUE(std::is_sorted(kbytes.begin(), kbytes.end()));
    const auto vm = fs::file_size(qm::paths::projectFilesDir() / "velmo" / "PQ003.vm");
    EXPECT_GT(kbytes.back(), 0);
    EXPECT_LE(static_cast<std::uintmax_t>(kbytes.back()), vm / 1024);
    EXPECT_TRUE(percentAfter);
}

// A countdown the editor has shown: its export from the window is the one
// qingmu-generate makes from the project the download saved, byte for
// byte; the editor's digit cells stay out of the region record.
TEST_F(PnWindowDownload, ACountdownShownInTheEditorExportsAsTheToolExportsIt)
{
    TjiemuProp& j = ScreenProps[0].Programs[1];
    j.AreaWidth[1] = 64;
    const int a = ++j.AreaCount;
    initAreaForType(1, 1, a, STypeTimer);
    j.AreaType[a] = STypeTimer;
    j.AreaName[a] = G("倒计时-2");
    j.AreaX[a] = 64;
    j.AreaWidth[a] = 64;
    j.AreaHeight[a] = 32;
    j.AreaTargetDate[a] = "2099-1-1";
    j.AreaTargetTime[a] = "12:00:00";
    j.AreaMultiLine[a] = 1;   // two lines: the editor keeps its digit cell in the weekday fields
    qm::TTreeModel& items = form().docks->RzCheckTree1->Items();
    qm::TTreeNode* programNode = items.firstNode()->getFirstChild();
    items.addChild(programNode, j.AreaName[a]);
    form().docks->RzCheckTree1->setSelected(programNode);
    form().RzCheckTree1MouseDown(form().self());
    ASSERT_GT(j.AreaWeekDigitH[a], 0);   // what the editor left

    form().menus->TBXItem7->click();
    ASSERT_TRUE(form().panels.download->lastDownload.done) << qm::gbk::toUtf8(form().panels.download->lastDownload.message);
    const std::string window = qm::test::readFile(qm::paths::projectFilesDir() / "velmo" / "PQ003.vmp");
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    std::string said;
    ASSERT_EQ(qmtest::runGenerateTool(ProjectFileName, out.path().toStdString(), &said), 0) << said;
    const std::string fromTool = qm::test::readFile(fs::path(out.path().toStdString()) / "velmo" / "PQ003.vmp");
    ASSERT_EQ(fromTool.size(), window.size());
    for (std::size_t i = 0; i < window.size(); ++i)
        ASSERT_EQ(static_cast<int>(static_cast<std::uint8_t>(window[i])), static_cast<int>(static_cast<std::uint8_t>(fromTool[i])))
            << "byte " << i;
}

TEST_F(PnWindowDownload, ASilentCardIsNoSuccess)
{
    form().linkParts->session.timings().serialPageTimeoutMs = 200;
    card.loseFrame = [](int) { return true; };
    form().menus->TBXItem7->click();
    EXPECT_FALSE(form().panels.download->lastDownload.done);
    EXPECT_NE(form().panels.download->lastDownload.message.find(SScreenAddrPrefix), std::string::npos);
}

// The download command, run again and again, each time through another
// schedule of lost frames, lost, late, repeated and foreign replies (another
// card address) and noise on the serial line.
TEST_F(PnWindowDownload, AReportedSuccessAlwaysMeansTheCardHoldsTheBlocks)
{
    // The blocks the command generates and sends, generated the same way.
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), qm::paths::projectFilesDir() / "velmo");
    ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
    qm::link::PnBlocks blocks;
    blocks.cardAddress = 2;
    blocks.screen = d.screenBlock;
    blocks.data = d.dataBlock;
    blocks.property = d.propertyBlock;
    const int packets = static_cast<int>(qm::link::pnBlockFrames(2, blocks.screen, 1024).size() +
                                         qm::link::pnBlockFrames(2, blocks.data, 1024).size() +
                                         qm::link::pnBlockFrames(2, blocks.property, 1024).size());

    // The schedule makes replies late itself, so the waits may be short;
    // late and repeated replies are waited out as in production, derived
    // from the time-out, with a margin for a loaded machine.
    constexpr int kTimeoutMs = 15;
    qm::link::LinkTimings& t = form().linkParts->session.timings();
    t.serialPageTimeoutMs = kTimeoutMs;
    t.retrySettleMs = -1;
    t.settleMarginMs = 50;

    qm::test::ScheduleShape shape;
    shape.frames = packets;
    shape.timeoutMs = kTimeoutMs;
    shape.serial = true;
    const qm::test::ScheduleTally tally = qm::test::runPnDownloadSchedules(
        20140603, 150, shape, card, blocks,
        [&] {
            dialogs.clear();
            form().menus->TBXItem7->click();
            // A failure shows its text in a box.
            const std::string shown = dialogs.boxes().empty() ? std::string() : dialogs.boxes().back().request.text;
            if (!form().panels.download->lastDownload.done && shown != form().panels.download->lastDownload.message)
                return std::pair<bool, std::string>{false, std::string()};
            return std::pair<bool, std::string>{form().panels.download->lastDownload.done, shown};
        },
        "newer family, window, serial road");
    EXPECT_EQ(tally.falseSuccesses, 0);
    EXPECT_GT(tally.successes, 0);
    EXPECT_GT(tally.truthfulFailures, 0);
}

} // namespace
