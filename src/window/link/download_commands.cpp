// The download to the older controller families: the command that turns the
// current screen's programs into the card's flash image and program table
// and sends them frame by frame over the window's link session, with the
// progress window around it.
//
// Everything that may refuse a download (too many areas, areas whose
// renderer is not built, an image or a value the card's fields cannot hold,
// a project that could not be saved) is settled by generating the whole
// download before the download-start frame goes out: a refused download
// sends nothing. The project's file is written while the download is
// generated, and the first frame waits for it. The program table goes
// out only when every data frame was acknowledged, and the download counts
// as done only when every frame was.

#include <QCoreApplication>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "generate/pn_generation.h"
#include "image/pn_export.h"
#include "link/classic_frames.h"
#include "link/classic_senders.h"
#include "link/download_frames.h"
#include "link/lan_search.h"
#include "link/link_session.h"
#include "link/link_window_rules.h"
#include "link/pn_senders.h"
#include "window/link/download_commands.h"
#include "window/form_parts.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "window/canvas/screen_panel.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/link/progress_form.h"
#include "window/window_host.h"
#include "window/project_work.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/settings_files.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"

DownloadCommands::DownloadCommands(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), panels{window.panels.screen, window.panels.link}
{
}

namespace {

using qm::link::ClassicFrame;
using qm::link::LinkResult;
using qm::link::LinkSession;

using qm::link::downloadFrames;

bool validScreen(int screenIndex)
{
    return screenIndex >= 0 && static_cast<std::size_t>(screenIndex) < ScreenProps.size();
}

std::string screenLabel(int screenIndex)
{
    return G("显示屏") + std::to_string(screenIndex + 1);
}

// A download that stopped on the link, not on its own data file: the
// status line blames the link.
bool linkFailed(const qm::link::PnSendOutcome& out)
{
    return !out.ok() && out.status != qm::link::PnSendStatus::DataFileError;
}

void runStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        qm::showException(std::current_exception());
    }
}

} // namespace

void DownloadCommands::closeProgress()
{
    if (FDown->isVisible())
        FDown->close();
}

// Shows an exchange's boxes and status line; remembers its last box.
void DownloadCommands::showResult(const LinkResult& r)
{
    panels.link->showResult(r);
    if (!r.messages.empty())
        lastDownload.message = r.messages.back().text;
}

LinkParts& DownloadCommands::link()
{
    return *panels.link->linkParts;
}

void DownloadCommands::refuse(const std::string& why)
{
    closeProgress();
    lastDownload.message = why;
    qm::errorBox(why);
}

// Waits for the project's save the command started; a save that failed
// refuses the download with its message.
bool DownloadCommands::projectSaved(BackgroundProjectSave& save)
{
    const SaveResult saved = save.finish();
    if (!saved.ok)
        refuse(qm::gbk::fromUtf8(saved.message));   // the message names a native path
    return saved.ok;
}

// The newer family: its image and export files (ProjectFiles/velmo), then
// the screen, data and property blocks, every packet acknowledged.
bool DownloadCommands::sendNewerFamilyDownload(int s, BackgroundProjectSave& save)
{
    LinkSession& session = link().session;
    // The progress window follows the data pass program by program, then
    // counts the packets sent. After each step the window's events run (no
    // input: the command is not left) so that it shows the step; no exchange
    // runs meanwhile, and the download's own stays refused while it runs.
    FDown->StatusBar1->setPanelText(0, SDataPack);
    FDown->StatusBar1->setPanelText(1, "0%");
    FDown->setPosition(0);
    qm::generate::RenderContext context = qm::generate::RenderContext::download(2);
    context.dataWritten = [this](int program, std::int64_t written) {
        FDown->StatusBar1->setPanelText(0, qm::image::pnProgramStepText(SDataPack, program));
        FDown->StatusBar1->setPanelText(1, qm::image::pnWrittenText(written));
        FDown->StatusBar1->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The data block stays in its export file and is sent from it.
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, s, context, qm::paths::projectFilesDir() / "velmo", /*holdDataBlock=*/false);
    FDown->StatusBar1->setPanelText(1, "0%");
    FDown->setPosition(0);
    FDown->StatusBar1->setPanelText(0, SDownloading);
    if (!d.ok()) {
        refuse(d.refusal);
        return false;
    }
    // A background or animation file that gave no frame is named once; the
    // download goes on without its frames.
    for (const std::string& note : d.exported.image.mediaErrors)
        qm::confirmationBox(note, qm::BoxButtons::Ok);
    if (!projectSaved(save))
        return false;
    lastDownload.started = true;
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s)];
    // The download start goes out as the parameter commands do.
    panels.link->prepareExchange(&screen);
    const qm::link::PnBlocks blocks = d.blocks(pnDataHoldBytes);
    FDown->setMax(static_cast<int>((blocks.screen.size() + blocks.dataSize() + blocks.property.size()) / 1024));
    FDown->showPercent();

    qm::link::PnSender sender(session);
    sender.onPacket = [this](int, int) { FDown->stepIt(); };
    qm::link::PnSendOutcome out;
    if (qm::link::usesLan(screen)) {
        qm::link::FoundScreenList& list = session.foundScreens();
        const QString label = qm::gbk::toQString(list.currentText());
        if (list.noneFound()) {
            // No card found: nothing can be sent, and that is no success.
            const std::string failure = list.currentText() + G("网络通讯故障！");
            qm::window::setLinkStatus(*docks, failure, qm::link::StatusColour::Red);
            refuse(failure);
            return false;
        }
        const qm::link::LanTarget target =
            qm::link::chooseLanTarget(MultiScreenMode, ReceiveMode, session.addressing(),
                                      std::span<const Tit>(FoundCards.data(), FoundCards.size()), FoundCardCount,
                                      BroadcastAddr);
        out = sender.sendLan(blocks, QString::fromStdString(target.address), qm::link::portNumber(CardUdpPort), label,
                             qm::link::lanResponders(target));
        if (linkFailed(out))
            qm::window::setLinkStatus(*docks, list.currentText() + G("网络通讯故障！"), qm::link::StatusColour::Red);
    } else {
        out = sender.sendSerial(blocks, qm::gbk::toQString(screen.ComPort), qm::link::kClassicBaudRate);
        if (linkFailed(out))
            qm::window::setLinkStatus(*docks, SNotFound + std::to_string(screen.CardAddress + 1) + SScreenNoSuffix,
                               qm::link::StatusColour::Red);
    }
    if (!out.ok()) {
        closeProgress();
        const std::string text = qm::gbk::fromQString(out.error);
        lastDownload.message = text;
        qm::confirmationBox(text, qm::BoxButtons::Ok);
        return false;
    }
    return true;
}

// Steps from the counters to the program table; true when every frame was
// acknowledged.
bool DownloadCommands::sendDownload(int s, BackgroundProjectSave& save)
{
    LinkSession& session = link().session;
    ExportTarget = SComDefault;
    session.setReplyCount(0);
    panels.screen->workMemo()->setText("");
    PagesAcked = 0;
    FDown->StatusBar1->setPanelText(0, SDownloadingInfo);
    FDown->StatusBar1->setPanelText(1, "");
    FDown->setPosition(0);
    link().search.SearchActive = 0;
    panels.screen->areaView()->hide();
    FDown->showProgress();
    FDown->setPosition(0);

    // A card address no frame can carry would reach another card: refused
    // before anything is generated or sent.
    if (std::string why = qm::link::cardAddressRefusal(ScreenProps[static_cast<std::size_t>(s)]); !why.empty()) {
        refuse(why);
        return false;
    }
    if (CardSeries >= 2)
        return sendNewerFamilyDownload(s, save);
    // However the download ends, the memo gets the image build's notes.
    struct NotesAtTheEnd {
        DownloadCommands& commands;
        ~NotesAtTheEnd() { commands.showGenerationNotes(); }
    } notesAtTheEnd{*this};
    if (!generateKeepingNotes(s)) {
        refuse(generated.refusal);
        return false;
    }
    // What an area left out is named once; the download goes on without it.
    for (const std::string& note : generated.notes)
        qm::confirmationBox(note, qm::BoxButtons::Ok);
    if (!projectSaved(save))
        return false;
    lastDownload.started = true;
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(s)];
    // The download start goes out as the parameter commands do.
    panels.link->prepareExchange(&screen);
    const qm::link::ClassicDownloadFrames frames = downloadFrames(generated);
    FDown->setMax(frames.dataFrames);
    FDown->showPercent();

    // The bar counts acknowledged frames: a download that stops shows where.
    qm::link::DownloadHooks hooks;
    hooks.show = [this](const LinkResult& r) { showResult(r); };
    hooks.dataFrameAcknowledged = [this] {
        ++PagesAcked;
        FDown->stepIt();
    };
    const qm::link::DownloadReport report = qm::link::sendClassicDownload(session, screen, frames, hooks);
    if (!report.refusal.empty()) {
        refuse(report.refusal);
        return false;
    }
    if (!report.dataComplete)
        return false;
    if (!report.done(frames)) {
        closeProgress();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Generation.

bool DownloadCommands::generateDownload(int screenIndex)
{
    const bool ok = generateKeepingNotes(screenIndex);
    showGenerationNotes();
    return ok;
}

bool DownloadCommands::generateKeepingNotes(int screenIndex)
{
    // Generated from the records alone: the editor's cells, panels and
    // current numbers are not touched.
    generationNotes_.clear();
    qm::generate::generateClassicDownload(generated, downloadWorkspace, ScreenProps, screenIndex,
                                          qm::generate::RenderContext::download(CardSeries), &generationNotes_);
    return generated.ok();
}

void DownloadCommands::showGenerationNotes()
{
    if (generationNotes_.empty())
        return;
    std::vector<std::string> lines = panels.screen->workMemo()->Lines();
    lines.insert(lines.end(), generationNotes_.begin(), generationNotes_.end());
    panels.screen->workMemo()->setLines(lines);
    generationNotes_.clear();
}

// ---------------------------------------------------------------------------
// The command.

void DownloadCommands::TBXItem7Click(qm::Sender sender)
{
    LinkSession& session = link().session;
    if (downloadRunning || session.busy()) {
        qm::window::showBusy();
        return;
    }
    downloadRunning = true;
    const qm::window::ProjectWork work;   // a box of the download defers a binding
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{downloadRunning};
    lastDownload = DownloadOutcome{};

    readSettingsFile();
    if (MultiScreenMode > 0) {
        Button10Click(sender);
        return;
    }
    // The status line says what becomes of this download, not of the last.
    qm::window::setLinkStatus(*docks, "", qm::link::StatusColour::Default);
    const int s = CurScreenNo - 1;
    if (!validScreen(s)) {
        refuse(screenLabel(s) + G("不存在"));
        showOutcome();
        return;
    }
    session.PackMode = 0;
    WriteParamFrame = 1;
    session.setReplyTarget(FoundCardCount);
    ScreenProps[static_cast<std::size_t>(s)].PacketSize = 1024;

    // The project is saved first; its file is written while the download
    // is generated (the generation reads the records, not the file).
    BackgroundProjectSave save;
    std::string error;
    if (!host.saveProjectTo(ProjectFileName, &error)) {
        refuse(error);
        showOutcome();
        return;
    }
    AboutClickCount = 0;

    bool done = false;
    try {
        done = sendDownload(s, save);
        closeProgress();
        panels.screen->areaView()->show();
    } catch (...) {
        closeProgress();
        lastDownload.message = SComSendFailed;
        qm::errorBox(SComSendFailed);
        qm::window::setLinkStatus(*docks, SNotFound + std::to_string(currentScreen().CardAddress + 1) + SScreenNoSuffix,
                           qm::link::StatusColour::Red);
        done = false;
    }
    if (qm::TTreeNode* first = docks->RzCheckTree1->Items().firstNode())
        first->setSelectedIndex(0);
    lastDownload.done = done;
    showOutcome();

    // Whatever happened: the work bitmaps reset. The generation worked on a
    // copy of the records with flags of its own, so the editor still shows
    // what it showed and its mode flags were never touched.
    runStep([this] { host.ResetStripBitmaps(); });
    host.ShowPanel(99);
}

// The end of a download on the status line: done in green; a failure on
// the link has named it in red already; any other failure or refusal says
// in red that the card did not get the programs.
void DownloadCommands::showOutcome()
{
    if (lastDownload.done) {
        lastDownload.message = G("节目信息下载完毕");
        qm::window::setLinkStatus(*docks, lastDownload.message, qm::link::StatusColour::Green);
    } else if (docks->StatusBar1->panelText(qm::window::kLinkStatusPanel).empty()) {
        qm::window::setLinkStatus(*docks, lastDownload.started ? G("节目信息下载失败") : G("节目信息下载已取消"),
                                  qm::link::StatusColour::Red);
    }
}

void DownloadCommands::connectDownload()
{
    FDown = new TFDown(host.windowWidget());
    for (qm::TTBXItem* item : {menus->TBXItem7, menus->TBXItem14}) {
        item->OnClick = [this](qm::Sender s) { TBXItem7Click(s); };
        item->setEnabled(true);
    }
    menus->TBXItem7->setHint(G("把编辑好的节目信息下载指定的显示屏上"));
}
