#pragma once
// The main window: the menus, the docks, the wiring of the panels, and the
// routines of the window as a whole (start-up, the project commands, the
// language, the program tree, adding and deleting, the geometry store, the
// shell), defined in src/window/main. Each panel is a class of its own in
// the window folder of its subsystem (MainFormPanels, form_parts.h), holds
// its handlers and reaches the window through WindowHost, which this class
// implements (host_forwards.cpp answers for the routines a panel holds).
// Only src/window/main, the program's entry and the
// fixtures of the window's tests and benchmarks include this header; the
// map of the folders is in docs/architecture.md. The file names in the
// comments below are relative to src/window.
//
// Handlers stay short: the logic that needs no control lives in the core
// libraries below the window layer.

#include <QImage>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clockmedia/media_frames.h"
#include "model/render_chain.h"
#include "platform/program_tree.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/sender.h"
#include "window/current_selection.h"
#include "window/form_parts.h"
#include "window/main/unread_file.h"
#include "window/window_host.h"

class TCellBmp;
class AreaRenderers;
struct LinkParts;         // window/link/window_link.h
struct TjiemuProp;
namespace qm {
class TImage;
class TTBXSubmenuItem;
class TTimer;
class TTreeNode;
}

class TMAINForm : public MainFormParts, public QMainWindow, public qm::Component, public WindowHost {
public:
    explicit TMAINForm(QWidget* parent = nullptr);
    ~TMAINForm() override;
    qm::SenderKind senderKind() const override { return qm::SenderKind::Form; }
    qm::Sender self() override { return qm::Sender::of(static_cast<qm::Component&>(*this)); }
    QWidget* windowWidget() override { return this; }
    qm::TImageList& treeImages() override { return ImageList1; }

    // The renderers of the text, clock and media subsystems: the editor's
    // (EditorRenderers) from the window's construction; tests may install
    // others.
    AreaRenderers& renderers() override { return *renderers_; }
    void setRenderers(std::unique_ptr<AreaRenderers> renderers);

    // ---- start-up and shut-down (main/mainform_startup.cpp) ----
    void FormCreate();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();   // true: the window may close

    // ---- property panels and status bar (main/mainform_panels.cpp) ----
    void ShowPanel(int kind) override;
    void SpinEdit1Change(qm::Sender sender) override;
    void ShowLinkControls() override;
    void ShowScreenStatus() override;
    int yanse_chushihua() override;

    // ---- project commands (main/mainform_project.cpp) ----
    void TBXItem39Click(qm::Sender sender) override;   // New
    void TBXItem48Click(qm::Sender sender) override;   // Open
    void TBItem1Click(qm::Sender sender);     // Save
    void TBXItem50Click(qm::Sender sender);   // Save As
    void Loadfile(const std::string& path) override;

    // ---- language (main/mainform_language.cpp) ----
    void languageset(int unused);
    void TBXItem87Click(qm::Sender sender);   // English
    void TBXItem88Click(qm::Sender sender);   // Simplified Chinese
    void TBXItem93Click(qm::Sender sender);   // Traditional Chinese

    // ---- program tree (main/mainform_tree.cpp) ----
    void RzCheckTree1MouseDown(qm::Sender sender) override;
    void RzCheckTree1GetSelectedIndex(qm::Sender sender, qm::TTreeNode* node);
    int ShowJiemuXuhao(const std::string& screenText);
    bool find_fenquleixing(const std::string& text);
    void ResetStripBitmaps() override;
    // The menu refresh of a program becoming current, and its border panels.
    void showProgramBorderAndBackground() override;
    void applyProgramBorderPanels() override;

    // ---- adding and deleting (main/mainform_adddelete.cpp) ----
    void TBXItem31Click(qm::Sender sender);   // add program
    void TBXItem30Click(qm::Sender sender);   // delete program or area
    void N11Click(qm::Sender sender);         // delete the current area (cell popup)
    void addArea(int areaType, qm::Sender sender);   // the add-area handlers, by area type 1..13

    // ---- area cells on the screen panel (panels.screen, canvas/screen_panel.h) ----
    // Forwards for the window's own code and its tests (main/host_forwards.cpp).
    void tiaozhengxianshipingkongzhimianban();
    void xianshifenqu(int renderFlag);
    void ClearXianshiping();
    void chongdei();
    bool hasCells() const;
    std::vector<TCellBmp*> areaCells() const;

    // ---- geometry store and render dispatch (main/mainform_geometry.cpp) ----
    void fenquzuobiao(TCellBmp* cell, int mode) override;

    // ---- state of the window ----
    std::string CurFileName;         // file being edited by the text editors
    qm::TImageList ImageList1;       // images of the tree and menus

    // The controls are in the panel parts (MainFormParts, above).
    // ---- timers ----
    qm::TTimer* Timer2 = nullptr;    // animation area player
    qm::TTimer* Timer3 = nullptr;    // background player

    // ---- program tree, adding and deleting ----
    // Image1 as a new grey bitmap of its own size: the blank area view.
    void blankAreaView();
    // CurTreeNode while it is still a node of RzCheckTree1, else nullptr.
    qm::TTreeNode* liveTreeNode() const override;

    // ---- start-up, panels, project commands, language ----
    // What the first showing and Open ask of the link subsystem for a LAN
    // screen. Empty hooks do nothing until the link fills them.
    struct LinkHooks {
        std::function<void()> startUdpListener;   // the LAN dialog's listener start
        std::function<void()> startLanSearch;     // the LAN dialog's search
    };
    LinkHooks linkHooks;
    // The animation open dialog's filter, as yanse_chushihua sets it (the
    // background's is the background panel's).
    std::string OpenDialogFilter;
    // Writes the project, with the tree as shown, to path (SaveProjectfile);
    // false with the reason in *error when the file could not be written,
    // or when it is a project file that failed to load (only Save As to it
    // writes that one).
    bool saveProjectTo(const std::string& path, std::string* error = nullptr) override;
    // The tree of a new project: the root "1" + SScreenSuffix holding the
    // program SDefaultProgramName, which becomes CurTreeNode.
    void buildNewProjectTree();
    // Shows ProjectTree (what the loader read) in RzCheckTree1; when it holds
    // no node, the tree is built from the records instead.
    void showProjectTree();
    // Steps shared by creation, the first showing, New and the refresh after loading.
    void showLockState();          // TBXItem81 and N10 ticked while LockAreas > 0
    void showToolbarState() override;       // Panel5 and the captions of N22 and TBXItem129 by ToolbarShown
    void showLanguageTicks();      // one of TBXItem87, TBXItem88, TBXItem93 by UILanguage
    void resetTextEditorLists();   // WB_M_WB red, WB_CB_ZT refilled, effect and clear mode chosen
    void applyInitstring();        // initstring, with the colourful-text add items shown

    // ---- small windows, shell, zoom (main/mainform_shell.cpp) ----
    void bsSkinRadioGroup1Click(qm::Sender sender);   // the chosen skin applied
    void N22Click(qm::Sender sender);                 // N22 and TBXItem129: toolbar panel shown or hidden
    void TBXSubmenuItem3Click(qm::Sender sender);     // opening "分区位置"
    void Panel5MouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void TBXItem142Click(qm::Sender sender);          // the repair dialog
    void TBXItem26Click(qm::Sender sender);           // help: the about box
    void TBXItem11Click(qm::Sender sender);           // exit
    // The area view zoomed from ZoomBaseWidth x ZoomBaseHeight.
    void TBXItem170Click(qm::Sender sender);   // x 5
    void TBXItem184Click(qm::Sender sender);   // x 4
    void TBXItem172Click(qm::Sender sender);   // x 3
    void TBXItem185Click(qm::Sender sender);   // x 2
    void TBXItem171Click(qm::Sender sender);   // the base (enlarge menu)
    void TBXItem190Click(qm::Sender sender);   // / 5
    void TBXItem191Click(qm::Sender sender);   // / 4
    void TBXItem192Click(qm::Sender sender);   // / 3
    void TBXItem193Click(qm::Sender sender);   // / 2
    void TBXItem194Click(qm::Sender sender);   // the base (reduce menu)
    // The area view's frame Panel7 at width x height, and the zoom's base
    // (ZoomBaseWidth, ZoomBaseHeight) taken from it.
    void fitAreaView(int width, int height) override;
    // The editor picture Image1 at the top left of the area view, width x
    // height, not sizing itself to its picture; the view fitted to it.
    void sizeWorkImage(int width, int height) override;
    void zoomAreaView(int factor, bool enlarge);
    void connectShellHandlers();


    // ---- link (the link commands, link/link_commands.h) ----
    // The link objects the link commands hold (link/window_link.h), for the
    // window's own code.
    using LinkParts = ::LinkParts;
    LinkParts* linkParts = nullptr;
    // Forwards to the link commands (main/host_forwards.cpp).
    void TBXItem53Click(qm::Sender sender);   // hardware settings
    void ComboBox1Change(qm::Sender sender);
    void fillPortList();
    // ---- screen groups (groups/group_panel.cpp: GroupPanel) ----
    void showGroupScreenLabels() override;             // forwards to the group panel
    void showGroupOpenControls(bool shown) override;   // forwards: Label14, Edit11, "打开", "新建"

    // ---- what the media panel shares with the window (main/host_forwards.cpp) ----
    std::string& curFileName() override;
    qm::TTimer* viewerPlayer(bool background) override;
    const std::string& animationDialogFilter() const override;

    // ---- media players (clockmedia/media_panel.h), forwarded (main/host_forwards.cpp) ----
    // The players and buttons an area cell's press or release sets (panels.media).
    void stopPlayers(bool animationToo) override;
    void showMediaButtons(bool animation) override;

    // ---- rich-text areas (text/word_panel.h) ----
    // Writes a subtitle edit still waiting for a pause in the typing.
    void flushWordEdits() override;
    void clearTextEditor() override;   // panels.text

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenus();
    // Each part wires its own handlers (and creates any control of its own).
    void connectHandlers();            // main/mainform_startup.cpp: window, panels, project, language
    void connectGeometryHandlers();    // main/mainform_geometry.cpp
    void connectTreeHandlers();        // main/mainform_tree.cpp and main/mainform_adddelete.cpp

    // New and Open save the open project first, but never into a file
    // that failed to load: that one is left as it was.
    void saveBeforeSwitching(qm::Sender sender);

    std::unique_ptr<AreaRenderers> renderers_;
    bool shown_ = false;
    qm::window::UnreadFile unreadProject_;   // the project files that failed to load
};
