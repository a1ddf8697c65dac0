// The download to the older controller families, end to end: the data-page
// and program-table frames, and the download command of a started main window against the
// simulated card on a pseudo-terminal (series 0 and 1), with qingmu-generate
// cross-checked against what the card received. The frames each card case
// received are left in $QINGMU_ARTIFACTS/<case>.hex.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generate/generation.h"
#include "image/picture_source.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/screen_panel_parts.h"
#include "canvas/strip_reset.h"
#include "image/classic_build.h"
#include "image/program_pictures.h"
#include "link/classic_frames.h"
#include "link/download_frames.h"
#include "link/link_texts.h"
#include "window/link/window_link.h"
#include "mainform_fixture.h"
#include "one_screen_project.h"
#include "window/link/download_commands.h"
#include "window/main/editor_renderers.h"
#include "window/link/progress_form.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "support/card_rebuild.h"
#include "support/fault_schedule.h"
#include "support/sim_card.h"
#include "text/text_layout.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "environment/test_paths.h"

namespace {

namespace fs = std::filesystem;
using qm::test::LoggedFrame;
using qm::test::MainFormFixture;
using qm::test::SimCard;
using qm::test::VirtualCard;

std::string hexLine(const QByteArray& bytes)
{
    return bytes.toHex().toUpper().toStdString();
}

std::string hexLine(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n)
{
    return hexLine(QByteArray(reinterpret_cast<const char*>(bytes.data() + from), static_cast<qsizetype>(n)));
}

TEST(DownloadProgressWindow, ShowsItsTextsAndCyclesItsBar)
{
    qm::test::widgetApp();
    TFDown w;
    EXPECT_FALSE(w.Timer1.Enabled());
    EXPECT_EQ(w.Timer1.Interval(), 1000);
    w.FormShow();
    EXPECT_EQ(w.Caption(), G("节目信息下载进度(信息正在下載请耐心等待)"));
    EXPECT_EQ(w.Label1->Caption(), G("完成进度"));
    EXPECT_EQ(w.StatusBar1->panelText(0), G("正在下载节目1"));
    w.setPosition(99);
    w.Timer1Timer(qm::Sender{});
    EXPECT_EQ(w.Position(), 100);
    w.Timer1Timer(qm::Sender{});
    EXPECT_EQ(w.Position(), 0);
    w.setMax(3);
    w.stepIt();
    EXPECT_EQ(w.StatusBar1->panelText(1), "33%");
}

TEST(DownloadProgressWindow, OpensOverTheMiddleOfItsWindow)
{
    qm::test::widgetApp();
    QWidget main;
    main.setGeometry(300, 200, 800, 600);
    main.show();
    TFDown w(&main);
    w.showProgress();
    const QPoint offset = w.geometry().center() - main.geometry().center();
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
    w.hide();
}

// ---------------------------------------------------------------------------
// The download command against the simulated card.

// Every frame the card received, one per line.
void writeArtifact(const std::string& name, const SimCard& sim)
{
    fs::create_directories(qingmu_test::artifactsDir());
    std::ofstream out(fs::path(qingmu_test::artifactsDir()) / (name + ".hex"), std::ios::trunc);
    for (const LoggedFrame& f : sim.log())
        if (f.kind == LoggedFrame::Kind::Classic)
            out << hexLine(f.via == LoggedFrame::Via::Udp ? f.raw.mid(13) : f.raw) << '\n';
}

class Download : public MainFormFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        f().setRenderers(std::make_unique<EditorRenderers>(f().panels));
        link().serial.setSystemPortsListed(false);
        // The card answers at once, with no line time, and never answers a
        // copy later that it left unanswered; the time-outs below are
        // generous (the silent-card test shortens them).
        qm::link::LinkTimings& t = link().session.timings();
        t.serialEarliestReplyMs = 0;
        t.retrySettleMs = 0;
        // Longer than the program's own waits: under the sanitizers on a
        // loaded machine an answered page has been seen to take over a
        // second, and a late answer would be counted as a retry.
        t.serialPageTimeoutMs = 3000;
        t.commandTimeoutMs = 4000;
        VirtualCard c;
        c.cardAddress = 2;
        sim.addCard(c);
        path = sim.openPty();
        ASSERT_FALSE(path.isEmpty());
        link().serial.addExtraPort(path);
        f().fillPortList();
    }

    TMAINForm& f() { return form(); }
    TMAINForm::LinkParts& link() { return *form().linkParts; }
    int series() const { return GetParam(); }

    // Screen 1 (address 2, 128 x 48) on the serial port with two programs:
    // program 1 with a text area, a digital clock and a countdown inside a
    // running border (and, on series 1, an area border round the countdown),
    // program 2 with one text area. Program 2 is current.
    void project(int programAreas = 3)
    {
        qm::TTreeModel& items = f().docks->RzCheckTree1->Items();
        TxianshipingProp& x = qm::test::replaceWithOneScreen(f(), {128, 48, series(), 2, path.toStdString()});
        x.ProgramCount = 2;
        chushihuajiemu(1, 2);
        qm::TTreeNode* screenNode = items.addChild(nullptr, x.ScreenName);
        for (int p = 1; p <= 2; ++p) {
            TjiemuProp& j = x.Programs[p];
            j.ProgramName = G("节目") + std::to_string(p);
            j.AreaCount = 0;
            programNodes[p] = items.addChild(screenNode, j.ProgramName);
        }
        TjiemuProp& j = x.Programs[1];
        j.BorderName = "Y4-3-01";
        j.BorderHeight = 4;
        const int text = area(1, 1, 0, 0, 64, 16);
        j.AreaText[text] = "AB12";
        if (programAreas >= 2)
            area(1, 8, 64, 0, 56, 16);
        if (programAreas >= 3) {
            const int countdown = area(1, 10, 0, 16, 120, 24);
            // Far ahead: the countdown's layout does not change while the test runs.
            j.AreaTargetDate[countdown] = "2099-1-1";
            j.AreaTargetTime[countdown] = "12:00:00";
            if (series() == 1) {
                j.AreaBorderName[countdown] = "Y4-3-01";
                j.AreaBorderHeight[countdown] = 4;
            }
        }
        for (int a = 4; a <= programAreas; ++a)
            j.AreaText[area(1, 1, 8 * a, 0, 16, 8)] = std::to_string(a);
        const int second = area(2, 2, 0, 0, 128, 16);
        x.Programs[2].AreaText[second] = G("第二个节目");
        // The operator looks at program 1, then at program 2: the editor
        // stores what it derives from each area (as it does before any save).
        for (const int p : {1, 2}) {
            f().docks->RzCheckTree1->setSelected(programNodes[p]);
            f().RzCheckTree1MouseDown(f().self());
        }
        ASSERT_EQ(CurProgramNo, 2);
    }

    int area(int p, int type, int ax, int ay, int w, int h)
    {
        TjiemuProp& j = ScreenProps[0].Programs[p];
        const int a = ++j.AreaCount;
        const std::string& word = AreaTypeNames[type];
        initAreaForType(1, p, a, word);
        j.AreaType[a] = word;
        j.AreaName[a] = word + "-" + std::to_string(a);
        j.AreaX[a] = ax;
        j.AreaY[a] = ay;
        j.AreaWidth[a] = w;
        j.AreaHeight[a] = h;
        f().docks->RzCheckTree1->Items().addChild(programNodes[p], j.AreaName[a]);
        return a;
    }

    // The download as the operator starts it; the progress window is watched
    // meanwhile.
    void download()
    {
        progressSeen = false;
        progressMax = 0;
        flagsTouched = false;
        flagsBefore = editorFlags();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (f().panels.download->FDown->isVisible()) {
                progressSeen = true;
                // The generation has flags of its own: the editor's stay.
                if (editorFlags() != flagsBefore)
                    flagsTouched = true;
                if (f().panels.download->FDown->Position() > 0)
                    progressMax = f().panels.download->FDown->Max();
            }
        });
        watch.start(5);
        ASSERT_TRUE(f().menus->TBXItem7->Enabled());
        f().menus->TBXItem7->click();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        writeArtifact("serial_" + name, sim);
    }

    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& b : dialogs.boxes())
            texts.push_back(b.request.text);
        return texts;
    }

    // A refused download: nothing sent, one error box whose text starts
    // with `start`, the editor as it was.
    void expectRefused(const std::string& start)
    {
        EXPECT_TRUE(sim.log().empty());
        EXPECT_FALSE(f().panels.download->lastDownload.started);
        EXPECT_FALSE(f().panels.download->lastDownload.done);
        ASSERT_EQ(dialogs.boxes().size(), 1u);
        EXPECT_EQ(dialogs.boxes()[0].request.kind, qm::BoxKind::Error);
        EXPECT_EQ(boxTexts()[0].rfind(start, 0), 0u) << qm::gbk::toUtf8(boxTexts()[0]);
        expectEditorRestored();
    }

    // The notes the image build of the current screen writes (a download
    // starts with an empty memo). It generates again: the work bitmaps are
    // no longer as the download left them.
    static std::vector<std::string> imageBuildNotes()
    {
        std::vector<std::string> notes;
        (void)qm::generate::generateClassicDownload(ScreenProps, CurScreenNo - 1,
                                                    qm::generate::RenderContext::download(CardSeries), &notes);
        return notes;
    }

    // What every download leaves, whatever happened.
    void expectEditorRestored()
    {
        EXPECT_FALSE(flagsTouched);
        EXPECT_EQ(editorFlags(), flagsBefore);
        EXPECT_EQ(GenMode, 0);
        EXPECT_EQ(DialHandsOff, 0);
        EXPECT_FALSE(f().panels.download->FDown->isVisible());
        EXPECT_FALSE(f().panels.download->downloadRunning);
        // The editor's program pictures and strips read as neutral (absent or reset).
        const QImage neutral = qm::neutralPicture();
        qm::image::WorkFolderPictures pictures;
        for (const std::string& name : {qm::workbmp::programPicture(0, 1), qm::workbmp::programPicture(0, 2),
                                        qm::workbmp::programStrip(0, 1, qm::workbmp::Side::Top)}) {
            std::string error;
            EXPECT_EQ(pictures.picture(name, &error), neutral) << name << error;
        }
        EXPECT_EQ(CurScreenNo, 1);
        EXPECT_EQ(CurProgramNo, 2);
        std::vector<std::string> captions;
        for (const TCellBmp* cell : f().areaCells())
            captions.push_back(cell->Caption());
        EXPECT_EQ(captions, std::vector<std::string>{ScreenProps[0].Programs[2].AreaName[1]});
    }

    SimCard sim;
    QString path;
    std::map<int, qm::TTreeNode*> programNodes;
    bool progressSeen = false;
    int progressMax = 0;
    bool flagsTouched = false;
    // GenMode, BrowseMode, DialHandsOff and InteractiveView as the editor
    // had them when the command started.
    static std::vector<int> editorFlags() { return {GenMode, BrowseMode, DialHandsOff, InteractiveView}; }
    std::vector<int> flagsBefore = editorFlags();
};

TEST_P(Download, SendsTheGeneratedImageAndTableAndTheCardRebuildsThem)
{
    // A larger generation first: nothing of it may reach the next one.
    project(6);
    ASSERT_TRUE(f().panels.download->generateDownload(0)) << qm::gbk::toUtf8(f().panels.download->generated.refusal);
    project();
    download();
    const DownloadCommands::GeneratedDownload& g = f().panels.download->generated;
    ASSERT_TRUE(g.ok()) << qm::gbk::toUtf8(g.refusal);
    EXPECT_TRUE(dialogs.boxes().empty()) << qm::gbk::toUtf8(boxTexts().front());
    EXPECT_TRUE(sim.problems().isEmpty()) << sim.problems().join("; ").toStdString();

    const qm::test::ReceivedDownload r = qm::test::receivedDownload(sim);
    const int pages = static_cast<int>(g.image.size() / 4096);
    ASSERT_GT(pages, 2);   // two programs, each from a page boundary
    ASSERT_EQ(g.table.size(), 256u);
    ASSERT_EQ(r.frames.size(), 1u + 16u * static_cast<unsigned>(pages) + 1u);
    EXPECT_EQ(r.copies, static_cast<int>(r.frames.size()));
    // In order: the download start, every data page, the table last.
    EXPECT_EQ(static_cast<std::uint8_t>(r.frames.front()[2]), 79);
    EXPECT_EQ(static_cast<std::uint8_t>(r.frames.back()[2]), 8);
    for (std::size_t i = 0; i < r.frames.size(); ++i)
        EXPECT_EQ(hexLine(r.frames[i]), hexLine(g.frames, i * 265, 265)) << "frame " << i;
    EXPECT_EQ(r.rebuild.image(), g.image);
    EXPECT_EQ(r.rebuild.table(), g.table);
    EXPECT_TRUE(r.rebuild.complete());
    EXPECT_EQ(sim.card(0).rebuilt.image(), g.image);
    EXPECT_EQ(sim.card(0).rebuilt.table(), g.table);
    EXPECT_TRUE(std::any_of(g.image.begin(), g.image.end(), [](std::uint8_t b) { return b != 0; }));

    EXPECT_TRUE(f().panels.download->lastDownload.done);
    EXPECT_EQ(f().panels.download->PagesAcked, pages * 16);
    EXPECT_EQ(f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel), G("节目信息下载完毕"));
    EXPECT_TRUE(progressSeen);
    EXPECT_EQ(progressMax, pages * 16);
    expectEditorRestored();
    EXPECT_EQ(f().screenPanel->Memo1->Lines(), imageBuildNotes());

    // qingmu-generate on the saved project, in a data root of its own, gives
    // the bytes the card received.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess tool;
    tool.start(QString::fromStdString(qingmu_test::binDir()) + QStringLiteral("/qingmu-generate"),
               {QString::fromStdString(ProjectFileName), out.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const auto readFile = [&](const char* name) {
        std::ifstream in(fs::path(out.path().toStdString()) / name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(readFile("image.bin"), r.rebuild.image());
    EXPECT_EQ(readFile("table.bin"), r.rebuild.table());
    std::ifstream hex(fs::path(out.path().toStdString()) / "frames.hex");
    std::vector<std::string> lines;
    for (std::string line; std::getline(hex, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), r.frames.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], hexLine(r.frames[i])) << "frame " << i;
}

TEST_P(Download, ClicksBetweenDownloadsChangeNoByteAndTheExchangeOpensThePortOnce)
{
    project(1);   // no clock: nothing in the bytes follows the time of day
    download();
    ASSERT_TRUE(f().panels.download->lastDownload.done);
    const qm::test::ReceivedDownload first = qm::test::receivedDownload(sim);
    ASSERT_GT(first.frames.size(), 2u);
    // The port's lock is taken once for the whole download, not per frame.
    EXPECT_EQ(link().serial.portOpenings(), 1);
    EXPECT_FALSE(link().serial.isOpen());

    // The operator clicks around: every screen, program and area node, many times.
    qm::TTreeNode* screenNode = programNodes[1]->Parent();
    for (int round = 0; round < 8; ++round) {
        std::vector<qm::TTreeNode*> nodes{screenNode};
        for (const int p : {1, 2}) {
            nodes.push_back(programNodes[p]);
            for (int i = 0; i < programNodes[p]->Count(); ++i)
                nodes.push_back(programNodes[p]->Item(i));
        }
        for (qm::TTreeNode* node : nodes) {
            f().docks->RzCheckTree1->setSelected(node);
            f().RzCheckTree1MouseDown(f().self());
        }
    }
    f().docks->RzCheckTree1->setSelected(programNodes[2]);
    f().RzCheckTree1MouseDown(f().self());

    sim.clearLog();
    download();
    ASSERT_TRUE(f().panels.download->lastDownload.done);
    const qm::test::ReceivedDownload second = qm::test::receivedDownload(sim);
    ASSERT_EQ(second.frames.size(), first.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i)
        EXPECT_EQ(hexLine(second.frames[i]), hexLine(first.frames[i])) << "frame " << i;
    EXPECT_LE(link().serial.portOpenings(), 2);
    expectEditorRestored();
}

TEST_P(Download, ALostDataFrameStopsThePagesAndSendsNoTable)
{
    project();
    sim.card(0).knobs.dropFirstCopies[5] = 3;   // the fifth data frame, all three tries
    download();
    EXPECT_EQ(sim.countFrames(8), 0);
    EXPECT_EQ(sim.countFrames(10), 5 + 2);   // four answered, then three copies of the fifth
    const qm::link::LinkTexts& t = qm::link::linkTexts();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{t.screenAddrPrefix + "3" + t.notConnectedSuffix,
                                                   G("数据通讯不稳定")}));
    EXPECT_FALSE(f().panels.download->lastDownload.done);
    EXPECT_EQ(f().panels.download->PagesAcked, 4);
    EXPECT_EQ(f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel), t.notFound + "3" + t.screenNoSuffix);
    expectEditorRestored();
}

TEST_P(Download, ASilentCardFailsAfterItsTries)
{
    project();
    sim.card(0).knobs.silent = true;
    qm::link::LinkTimings& timings = link().session.timings();
    timings.commandTimeoutMs = 200;
    timings.serialPageTimeoutMs = 150;
    QElapsedTimer clock;
    clock.start();
    download();
    // The download start and the first data frame, three tries each; nothing more.
    EXPECT_GE(clock.elapsed(), 3 * 200 + 3 * 150 - 10);
    const qm::test::ReceivedDownload r = qm::test::receivedDownload(sim);
    EXPECT_EQ(r.copies, 6);
    ASSERT_EQ(r.frames.size(), 2u);
    EXPECT_EQ(sim.countFrames(79), 3);
    EXPECT_EQ(sim.countFrames(10), 3);
    const qm::link::LinkTexts& t = qm::link::linkTexts();
    const std::string noAnswer = t.screenAddrPrefix + "3" + t.notConnectedSuffix;
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{noAnswer, noAnswer, G("数据通讯不稳定")}));
    EXPECT_FALSE(f().panels.download->lastDownload.done);
    expectEditorRestored();
    // The image build's notes reach the hidden memo however the download ends.
    EXPECT_EQ(f().screenPanel->Memo1->Lines(), imageBuildNotes());
}

// The status line and the last box say what became of this download, not
// of the one before: a refusal after a done download does not leave the
// done one's green words; a download whose start the card never answered
// but whose every data and table frame it took is done.
TEST_P(Download, TheStatusLineSaysWhatBecameOfThisDownload)
{
    constexpr qm::TColor kRed = 0x0000FF, kGreen = 0x008000;
    const auto status = [this] {
        return std::pair{qm::gbk::toUtf8(f().docks->StatusBar1->panelText(qm::window::kLinkStatusPanel)),
                         f().docks->StatusBar1->panelFontColor(qm::window::kLinkStatusPanel)};
    };
    project();
    download();
    ASSERT_TRUE(f().panels.download->lastDownload.done);
    EXPECT_EQ(status(), std::pair(std::string("节目信息下载完毕"), kGreen));

    // Seven areas: refused before anything is sent.
    dialogs.clear();
    sim.clearLog();
    project(7);
    download();
    expectRefused(qm::image::programLabel(0, 1));
    EXPECT_EQ(status(), std::pair(std::string("节目信息下载已取消"), kRed));
    EXPECT_EQ(f().panels.download->lastDownload.message, boxTexts().back());

    // The download start goes unanswered (one try of the command's); the
    // rest goes through.
    dialogs.clear();
    sim.clearLog();
    project();
    link().session.timings().commandTries = 1;
    sim.card(0).knobs.dropFirstCopies[0] = 1;
    download();
    const qm::link::LinkTexts& t = qm::link::linkTexts();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{t.screenAddrPrefix + "3" + t.notConnectedSuffix});
    EXPECT_EQ(sim.countFrames(79), 1);
    EXPECT_TRUE(sim.card(0).rebuilt.complete());
    EXPECT_EQ(sim.card(0).rebuilt.image(), f().panels.download->generated.image);
    EXPECT_TRUE(f().panels.download->lastDownload.done);
    EXPECT_EQ(f().panels.download->lastDownload.message, G("节目信息下载完毕"));
    EXPECT_EQ(status(), std::pair(std::string("节目信息下载完毕"), kGreen));
    expectEditorRestored();
}

// What the editor holds: the records, the current numbers and names, the
// flags, the tree and the cells.
struct EditorState {
    std::string records;
    std::vector<std::string> current;
    std::vector<int> flags;
    std::vector<std::string> tree;
    std::vector<std::string> cells;
    std::vector<std::int32_t> lineStarts;
    bool operator==(const EditorState&) const = default;
};

EditorState editorState(TMAINForm& f)
{
    EditorState s;
    s.records = serializeProject();
    s.current = {std::to_string(CurScreenNo), std::to_string(CurProgramNo), std::to_string(CurAreaNo),
                 CurScreenName, CurProgramName, CurAreaName, CurCell ? CurCell->Caption() : "-"};
    s.flags = {GenMode, BrowseMode, DialHandsOff, InteractiveView, CardSeries, EditMode == kProgrammode ? 1 : 0, BlockOffsetX};
    for (qm::TTreeNode* node = f.docks->RzCheckTree1->Items().firstNode(); node; node = node->GetNext())
        s.tree.push_back(node->Text() + "/" + std::to_string(node->ImageIndex()));
    for (TCellBmp* cell : f.areaCells()) {
        const QImage& picture = cell->Picture().image();
        s.cells.push_back(cell->Caption() + " " + cell->fenquleixing() + " " + std::to_string(cell->x()) + "," +
                          std::to_string(cell->y()) + " " + std::to_string(cell->width()) + "x" +
                          std::to_string(cell->height()) + " " + std::to_string(picture.cacheKey() ? picture.width() : -1));
    }
    s.lineStarts = LineStarts;
    return s;
}

TEST_P(Download, GenerationLeavesTheEditorAsItWas)
{
    project();
    const EditorState before = editorState(f());
    ASSERT_FALSE(before.cells.empty());
    ASSERT_TRUE(f().panels.download->generateDownload(0)) << qm::gbk::toUtf8(f().panels.download->generated.refusal);
    const EditorState after = editorState(f());
    EXPECT_EQ(after.records, before.records);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.flags, before.flags);
    EXPECT_EQ(after.tree, before.tree);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(after.lineStarts, before.lineStarts);
    // The program pictures were made all the same.
    for (int p = 1; p <= 2; ++p)
        EXPECT_TRUE(fs::exists(qm::workbmp::inWorkDir(qm::workbmp::programPicture(0, p)))) << p;
}

TEST_P(Download, ARefusedDownloadSendsNothing)
{
    const struct {
        const char* name;
        int areas;
        std::function<void()> spoil;
        std::string message;   // the start of the box text
    } cases[] = {
        {"seven areas", 7, [] {}, qm::image::programLabel(0, 1)},
        {"picture area whose file is missing",
         3,
         [this] { ScreenProps[0].Programs[1].AreaFile[area(1, 6, 96, 16, 16, 8)] = "/no/such/picture.bmp"; },
         qm::image::areaLabel(0, 1, 4)},
        {"card address beyond the frame byte", 3, [] { ScreenProps[0].CardAddress = 300; },
         qm::link::linkTexts().badAddressPrefix},
        {"card address below 0", 3, [] { ScreenProps[0].CardAddress = -1; },
         qm::link::linkTexts().badAddressPrefix},
        {"play time beyond its field", 3, [] { ScreenProps[0].Programs[2].PlaySeconds = 5000; },
         qm::image::programLabel(0, 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        sim.clearLog();
        project(c.areas);
        c.spoil();
        download();
        expectRefused(c.message);
        if (HasFatalFailure())
            return;

        // qingmu-generate refuses the saved project the same way.
        QTemporaryDir out;
        QProcess tool;
        tool.start(QString::fromStdString(qingmu_test::binDir()) + QStringLiteral("/qingmu-generate"),
                   {QString::fromStdString(ProjectFileName), out.path()});
        ASSERT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 1);
        const std::string said = tool.readAllStandardError().toStdString();
        EXPECT_NE(said.find(qm::gbk::toUtf8(boxTexts()[0])), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(fs::path(out.path().toStdString()) / "frames.hex"));
    }
}

// The project is saved as the download starts; its file is written while
// the download is generated. A save that fails still refuses the download
// before any frame goes out, and the previous file stays as it was.
TEST_P(Download, AProjectThatCannotBeSavedSendsNothing)
{
    project();
    // A folder where the project's file should be: the save cannot put its
    // file there.
    const fs::path blocked = fs::path(ProjectFilesDir) / "挡住的工程.vmp";
    fs::create_directories(blocked / "里面的文件夹");
    ProjectFileName = blocked.string();
    download();
    expectRefused("Cannot create file");
    EXPECT_TRUE(fs::is_directory(blocked / "里面的文件夹"));

    // Saved to a file it can write, the same download goes out.
    dialogs.clear();
    ProjectFileName = (fs::path(ProjectFilesDir) / "工程.vmp").string();
    download();
    EXPECT_TRUE(f().panels.download->lastDownload.done);
    EXPECT_TRUE(dialogs.boxes().empty());
    EXPECT_TRUE(fs::is_regular_file(ProjectFileName));
}

// ---------------------------------------------------------------------------
// Reproducible random fault schedules on the serial road: the download's own sending loop
// (the one the command runs) sends a generated download of two programs to
// the simulated card again and again, each time through another schedule of
// lost frames, lost, late, duplicated and foreign replies and garbage.

class DownloadSchedules : public Download {
protected:
    // Screen 1 at address 2, 64 x 16, with two programs of one text area each.
    void smallProject()
    {
        qm::test::replaceWithOneScreen(f(), {64, 16, series(), 2, path.toStdString()});
        const std::vector<qm::TTreeNode*> nodes = qm::test::addTextPrograms(f(), {G("节目1AB"), G("节目2AB")});
        programNodes[1] = nodes[0];
        programNodes[2] = nodes[1];
        qm::test::pressInTurn(f(), nodes);
    }
};

TEST_P(DownloadSchedules, AReportedSuccessAlwaysMeansTheCardHoldsTheDownload)
{
    smallProject();
    ASSERT_TRUE(f().panels.download->generateDownload(0)) << qm::gbk::toUtf8(f().panels.download->generated.refusal);
    const DownloadCommands::GeneratedDownload g = f().panels.download->generated;
    const TxianshipingProp& screen = ScreenProps[0];
    const qm::link::ClassicDownloadFrames frames = qm::link::downloadFrames(g);
    ASSERT_GT(frames.dataFrames, 0);

    // The schedule makes replies late itself, so the waits may be short. The
    // card answers at once (a pseudo-terminal has no line time, so the guard
    // against answers too soon after a write stays off: its own test is in
    // tests/link). The session waits out late and repeated replies as in
    // production, derived from the time-out, with a margin for a loaded
    // machine.
    constexpr int kTimeoutMs = 15;
    qm::link::LinkSession& session = link().session;
    qm::link::LinkTimings& t = session.timings();
    t.commandTimeoutMs = kTimeoutMs;
    t.serialPageTimeoutMs = kTimeoutMs;
    t.retrySettleMs = -1;
    t.settleMarginMs = 50;
    t.serialEarliestReplyMs = 0;

    qm::test::ScheduleShape shape;
    shape.frames = 1 + frames.dataFrames + frames.tableFrames;
    shape.timeoutMs = kTimeoutMs;
    shape.serial = true;
    const qm::test::ScheduleTally tally = qm::test::runDownloadSchedules(
        20140601, 200, shape, sim, 0, frames, g.image, g.table,
        [&] { return qm::link::sendClassicDownload(session, screen, frames); }, "serial road");
    // Inside the fault model (docs/link-truth.md) no false success; at its
    // limit they are counted, not failed.
    EXPECT_EQ(tally.falseSuccesses, 0);
    EXPECT_GT(tally.successes, 0);
    EXPECT_GT(tally.truthfulFailures, 0);
}

INSTANTIATE_TEST_SUITE_P(Series0, DownloadSchedules, ::testing::Values(0));

INSTANTIATE_TEST_SUITE_P(Series, Download, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return "Series" + std::to_string(info.param); });

} // namespace
