#pragma once
// The download to the current screen, the USB export and the group download of multi-screen mode.

#include <functional>
#include <string>

#include "generate/download_workspace.h"
#include "link/generated_download.h"
#include "link/pn_senders.h"
#include "window/panel_base.h"

class BackgroundProjectSave;
class TFDown;
class TForm18;
struct LinkParts;
struct TxianshipingProp;
namespace qm::link {
struct GroupPlan;
struct GroupPack;
struct GroupTarget;
struct LinkResult;
struct PackContents;
} // namespace qm::link

class ScreenPanel;
class LinkCommands;
struct MainFormParts;

class DownloadCommands : public PanelBase {
public:
    DownloadCommands(WindowHost& windowHost, MainFormParts& window);

    // Creates the progress window and the download status list, wires the
    // download, USB export and group download commands and the group sends
    // of the settings dialogs.
    void connect();

    // ---- generation and download (download_commands.cpp) ----
    // What one generation for a download leaves.
    using GeneratedDownload = qm::link::GeneratedDownload;
    GeneratedDownload generated;
    // The image build the downloads share; with `generated`, whose buffers
    // each download writes over, it spares every download fresh memory.
    qm::generate::DownloadWorkspace downloadWorkspace;
    // Generates the download of screen screenIndex for CardSeries 0 or 1
    // from the records, with the download's render context: the refusals that
    // need no rendering first (more areas than the image holds, areas whose
    // renderer is not built), then the program pictures, the flash image and
    // the program table. False with generated.refusal when it was refused.
    // The image build's notes go to the hidden memo.
    bool generateDownload(int screenIndex);

    // The download command and its senders over the window's link session.
    void TBXItem7Click(qm::Sender sender);
    int PagesAcked = 0;          // data-page frames acknowledged in this download
    TFDown* FDown = nullptr;     // the download progress window
    // The outcome of the last download: done only when every frame was acknowledged.
    struct DownloadOutcome {
        bool started = false;   // frames were sent
        bool done = false;
        std::string message;    // the refusal or failure shown (GBK)
    };
    DownloadOutcome lastDownload;
    bool downloadRunning = false;
    // The most of the newer family's data file read into memory at once
    // while it is sent (tests make it small).
    std::size_t pnDataHoldBytes = qm::link::kPnDataHoldBytes;

    // ---- save to USB disk (download_commands_usb.cpp) ----
    void TBXItem13Click(qm::Sender sender);

    // ---- the group download of multi-screen mode (download_commands_groups.cpp) ----
    // Records each group's pack, then replays it to the group's targets, the
    // download status list Form18 showing how it goes.
    void Button10Click(qm::Sender sender);
    // Records one group's pack from the group's own project into its file
    // (a group whose file is another's gets none: the list names the clash).
    enum class PackRecording { Recorded, NoPack, Stopped };
    PackRecording dabao(const qm::link::GroupPlan& group, const qm::link::GroupPack& pack);
    // The group panel's binding before a recording (set by the group panel):
    // the group's project becomes the open one; false with the save's
    // message (GBK) when the open project could not be saved.
    std::function<bool(const std::string& group, std::string* error)> bindGroupForPack;
    void file_xiazai(const qm::link::GroupPlan& group, const qm::link::PackContents& pack,
                     const qm::link::GroupTarget& target);   // replay it to one target
    void gongneng_xiazai(int kind, int screenIndex, int sub);   // the group settings command
    int ReplayFailures = 0;   // records of this group download left unacknowledged, and targets not reached
    TForm18* Form18 = nullptr;   // the download status list

private:
    // Shows an exchange's boxes and status line; remembers its last box.
    void showResult(const qm::link::LinkResult& r);
    void refuse(const std::string& why);
    void closeProgress();
    // Puts the outcome of the download that ends (lastDownload) on the status line.
    void showOutcome();
    // The window's link objects, which the link commands hold.
    LinkParts& link();
    bool projectSaved(BackgroundProjectSave& save);
    bool sendNewerFamilyDownload(int screenIndex, BackgroundProjectSave& save);
    bool sendDownload(int screenIndex, BackgroundProjectSave& save);
    // generateDownload keeping the image build's notes for
    // showGenerationNotes(): a download writes them to the hidden memo once
    // its frames are sent, not before the first one.
    bool generateKeepingNotes(int screenIndex);
    void showGenerationNotes();
    std::vector<std::string> generationNotes_;
    void connectDownload();
    void connectUsbExport();
    void connectGroupDownload();

protected:
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
        std::unique_ptr<LinkCommands>& link;
    } panels;
};
