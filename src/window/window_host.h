#pragma once
// What the window's panels ask of the main window. A panel lives in the
// window folder of its subsystem and never includes the main window's
// header nor a folder above its own: what it needs from the window as a
// whole (the property panels shown for an area, the geometry store, the
// project commands, the status bar) or from a panel of a higher folder, it
// asks through this interface, which the main window implements. Panels of
// the same or a lower folder are reached directly, so every method here is
// called from a folder below window/main.
//
// The names are the window's routine names; a panel calls them as the main
// window's own code does.

#include <cstdint>
#include <string>

#include "platform/widgets/sender.h"

class QWidget;
class TCellBmp;
class AreaRenderers;
namespace qm {
class TImageList;
class TTimer;
class TTreeNode;
}
namespace qm::media {
struct FrameFileRule;
enum class SplitMode;
}

class WindowHost {
public:
    virtual ~WindowHost() = default;

    // The main window as a widget (parent of dialogs) and as a Sender.
    virtual QWidget* windowWidget() = 0;
    virtual qm::Sender self() = 0;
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

    // ---- what window/canvas asks of the panels above it ----
    // text (window/text)
    virtual void flushWordEdits() = 0;
    // The text editor WB_M_WB emptied for a new area.
    virtual void clearTextEditor() = 0;

    // clocks and media (window/clockmedia): a press on an area cell: the background player stops, and the
    // animation player too when animationToo; their buttons read "播放".
    virtual void stopPlayers(bool animationToo) = 0;
    // The media panel's buttons for a picture area or an animation area.
    virtual void showMediaButtons(bool animation) = 0;
    // ---- what window/canvas, text and clockmedia share with the window ----
    // The window holds the file being edited
    // (CurFileName), the players of the animation viewer (Timer2) and of the
    // background viewer (Timer3), and the animation dialog's filter as
    // yanse_chushihua sets it (OpenDialogFilter).
    virtual std::string& curFileName() = 0;
    virtual qm::TTimer* viewerPlayer(bool background) = 0;
    virtual const std::string& animationDialogFilter() const = 0;

    // ---- what window/link asks of the group panel (window/groups) ----
    virtual void showGroupScreenLabels() = 0;
    // The group panel's "打开" and "新建" with their label and edit, shown or hidden.
    virtual void showGroupOpenControls(bool shown) = 0;
};
