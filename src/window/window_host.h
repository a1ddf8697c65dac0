#pragma once
// What the window's panels ask of the main window. A panel lives in the
// window folder of its subsystem and never includes the main window's
// header nor a folder above its own: what it needs from the window as a
// whole (the property panels shown for an area, the geometry store, the
// project commands, the status bar) or from a panel of a higher folder, it
// asks through this interface, which the main window implements. Panels of
// the same or a lower folder are reached directly.
//
// The names are the window's routine names; a panel calls them as the main
// window's own code does.

#include <functional>
#include <string>

#include "platform/widgets/sender.h"

class QWidget;
class TCellBmp;
class AreaRenderers;
struct MainFormParts;
namespace qm {
class TImageList;
class TTreeNode;
}
namespace qm::link {
class LanSearch;
class LinkSession;
struct LinkResult;
enum class StatusColour;
} // namespace qm::link

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The main window as a widget (parent of dialogs) and as a Sender.
    virtual QWidget* windowWidget() = 0;
    virtual qm::Sender self() = 0;
    // The controls of every panel (form_parts.h).
    virtual MainFormParts& parts() = 0;
    // The renderers of the text, clock and media subsystems.
    virtual AreaRenderers& renderers() = 0;
    // The images of the tree and menus.
    virtual qm::TImageList& treeImages() = 0;

    // ---- property panels and status bar ----
    virtual void ShowPanel(int kind) = 0;
    virtual void ShowScreenStatus() = 0;
    virtual void ShowLinkControls() = 0;
    virtual void SpinEdit1Change(qm::Sender sender) = 0;
    virtual int yanse_chushihua() = 0;
    virtual void showToolbarState() = 0;

    // ---- geometry store and the area view ----
    virtual void fenquzuobiao(TCellBmp* cell, int mode) = 0;
    virtual void fitAreaView(int width, int height) = 0;
    virtual void sizeWorkImage(int width, int height) = 0;

    // ---- program tree and project ----
    virtual void RzCheckTree1MouseDown(qm::Sender sender) = 0;
    virtual qm::TTreeNode* liveTreeNode() const = 0;
    virtual void ResetStripBitmaps() = 0;
    virtual void showProgramBorderAndBackground() = 0;
    virtual void applyProgramBorderPanels() = 0;
    virtual void Loadfile(const std::string& path) = 0;
    virtual bool saveProjectTo(const std::string& path, std::string* error = nullptr) = 0;
    virtual void TBXItem39Click(qm::Sender sender) = 0;   // New
    virtual void TBXItem48Click(qm::Sender sender) = 0;   // Open

    // ---- the screen panel's cells (window/canvas) ----
    virtual void tiaozhengxianshipingkongzhimianban() = 0;
    virtual void xianshifenqu(int renderFlag) = 0;
    virtual void ClearXianshiping() = 0;

    // ---- text (window/text) ----
    virtual void flushWordEdits() = 0;

    // ---- clocks and media (window/clockmedia) ----
    virtual void jmbj_jmbj() = 0;

    // ---- preview (window/preview) ----

    // ---- link (window/link) ----
    virtual void ComboBox1Change(qm::Sender sender) = 0;
    // The window's link: the session and LAN search, the listener on
    // LocalUdpPort (false when the port cannot be taken), a result's boxes
    // and status panel 8 (kept as the last result), status panel 8 alone, the
    // box of a command refused while another exchange runs, and the group
    // send of the settings dialogs (kind, screen index, sub-command).
    virtual qm::link::LinkSession& linkSession() = 0;
    virtual qm::link::LanSearch& lanSearch() = 0;
    virtual bool ensureListening() = 0;
    virtual void showLinkResult(const qm::link::LinkResult& r) = 0;
    virtual void setLinkStatus(const std::string& text, qm::link::StatusColour colour) = 0;
    virtual void showBusy() = 0;
    virtual void setGroupSend(std::function<void(int kind, int screenIndex, int sub)> send) = 0;
    // The brightness and timed-power dialogs over parent, modal, without
    // their send buttons: they only edit the current screen's records.
    virtual void editBrightness(QWidget* parent) = 0;
    virtual void editTimedPower(QWidget* parent) = 0;

    // ---- groups (window/groups) ----
    virtual void showGroupScreenLabels() = 0;
};
