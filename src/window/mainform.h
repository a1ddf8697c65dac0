#pragma once
// The main window. Its routines are methods of this one class, defined in
// the window layer's folder of the subsystem they belong to (src/window/main,
// canvas, text, clockmedia, link, groups, preview); the map of the folders
// is in docs/architecture.md. Its controls carry the names of the window's
// definition (the names the handlers speak of) and live in one parts struct
// per panel, each in a header of its own (MainFormParts below): code says
// `placement->SP_X` or `f.screenPanel->Image1` and includes the parts
// headers of the panels it uses, so that a change to one panel rebuilds only
// the files of that panel. The file names in the comments below are
// relative to src/window.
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
#include "window/window_host.h"

namespace qm::generate {
struct PreviewGeneration;
}

class TCellBmp;
class AreaRenderers;
class TF_TABLE_SIZE;
struct PendingWordEdit;   // window/text/mainform_rich_text.cpp
struct TjiemuProp;
namespace qm {
class TImage;
class TTBXSubmenuItem;
class TTimer;
class TTreeNode;
}
namespace textarea {
struct TextPanelState;
}

class TMAINForm : public MainFormParts, public QMainWindow, public qm::Component, public WindowHost {
public:
    explicit TMAINForm(QWidget* parent = nullptr);
    ~TMAINForm() override;
    qm::SenderKind senderKind() const override { return qm::SenderKind::Form; }
    qm::Sender self() override { return qm::Sender::of(static_cast<qm::Component&>(*this)); }
    QWidget* windowWidget() override { return this; }
    MainFormParts& parts() override { return *this; }
    qm::TImageList& treeImages() override { return ImageList1; }

    // The renderers of the text, clock and media subsystems: the editor's
    // (EditorRenderers) from the window's construction; tests may install
    // others.
    AreaRenderers& renderers() override { return *renderers_; }
    void setRenderers(std::unique_ptr<AreaRenderers> renderers);
    // What the text panel and the text renderer keep (text/text_area_state.h).
    std::unique_ptr<textarea::TextPanelState> textPanelState;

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

    // ---- area cells on the screen panel (canvas/mainform_canvas.cpp) ----
    // The editor's cells; the card's pictures come from the generation,
    // which renders from the records (generate/).
    void tiaozhengxianshipingkongzhimianban() override;
    void Append_rect(int areaType, int treeImage, int top, int recordIndex, int renderFlag);
    // The cells of the current program's areas from their records, each
    // stored and (renderFlag > 0) rendered.
    void xianshifenqu(int renderFlag) override;
    // A cell for area CurAreaNo from its record.
    void appendRecordedCell(int renderFlag, int areaNo);
    void ClearXianshiping() override;
    bool AutoName(TCellBmp* cell);
    int findfenquindex(const std::string& typeWord);
    void delfenquindex(const std::string& areaName);
    void selectfenquindex(const std::string& areaName);
    void chongdei();
    void MPMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void MPMouseMove(qm::Sender sender, qm::ShiftState shift, int x, int y);
    void MPMouseUp(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void Recttab1MouseDown(TCellBmp* cell, Qt::MouseButton button, int x, int y);
    void Recttab1MouseUp(TCellBmp* cell, Qt::MouseButton button, int x, int y);
    // True when MainPanel holds area cells besides its background image.
    bool hasCells() const;

    // ---- geometry store and render dispatch (main/mainform_geometry.cpp) ----
    void fenquzuobiao(TCellBmp* cell, int mode) override;

    // ---- running borders and background (canvas/mainform_borders.cpp) ----
    int lsbk_sudu(const std::string& word);
    int lsbk_fanshi(const std::string& word);
    int lsbk_hy(const std::string& name);
    int lsbk_yanse(const std::string& word);
    int bj_fanshi(const std::string& word);
    int bj_sudu(const std::string& word);
    int jmbj_yanse(const std::string& word);
    int fenqu_lsbk_sudu(const std::string& word);
    int fenqu_lsbk_fanshi(const std::string& word);
    int fenqu_lsbk_hy(const std::string& name);
    int fenqu_lsbk_yanse(const std::string& word);

    // ---- state of the window ----
    int DownX = 0, DownY = 0;        // where the screen panel was pressed
    std::string CurFileName;         // file being edited by the text editors
    qm::TImageList ImageList1;       // images of the tree and menus

    // The controls are in the panel parts (MainFormParts, above).
    // ---- timers ----
    qm::TTimer* Timer1 = nullptr;    // repeats the LAN search while nothing is found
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
    // Filters of the two media open dialogs, as yanse_chushihua sets them.
    std::string OpenDialogFilter, OpenDialog4Filter;
    // Writes the project, with the tree as shown, to path (SaveProjectfile);
    // false with the reason in *error when the file could not be written.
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

    // ---- preview (preview/mainform_preview.cpp) ----
    // "分区静态预览": the area view's picture in the static preview TForm9.
    void TBXItem130Click(qm::Sender sender);
    // "节目动态预览": the dynamic preview window TF_BROWSE for the current
    // program, modal. Its generation carries its own flags; the editor's
    // mode flags are not touched.
    void TBXItem15Click(qm::Sender sender);
    // Program n of the current screen generated for the dynamic preview:
    // the preview copies of its pictures and the preview file. The editor's
    // records, flags, controller series and view stay as they are; raises
    // with the reason when the generation is refused.
    qm::generate::PreviewGeneration Tbrowse(int n);
    void connectPreviewHandlers();

    // ---- canvas, geometry store, running borders ----
    // Places the four border panels (at their thickness) and MainPanel inside Ping.
    void layoutScreenPanel();
    // The area cells on MainPanel, in control order.
    std::vector<TCellBmp*> areaCells() const;
    // Running borders: thickness routines (program, current area) and drawings.
    void LSBK_LSBK(int thickness);
    void fenqu_LSBK_LSBK(int thickness);
    void fenqu_biankuan(const std::string& colorWord);
    // Menu items the border and background converters apply.
    void TBXItem75Click(qm::Sender sender);    // program border colour items
    void TBXItem219Click(qm::Sender sender);   // area border colour items
    void TBXItem102Click(qm::Sender sender);   // program border mode items
    void TBXItem197Click(qm::Sender sender);   // area border mode items
    void TBXItem107Click(qm::Sender sender);   // program border speed items
    void TBXItem211Click(qm::Sender sender);   // area border speed items
    void TBXItem231Click(qm::Sender sender);   // background speed items
    void TBXItem238Click(qm::Sender sender);   // background mode items
    void TBXItem240Click(qm::Sender sender);   // background colour items

    // ---- border pattern and colour menus, palettes ----
    // The colour palettes of the colour menus (1 text colour, 2 program
    // border, 3..18 clocks and countdown, 21 area border) and the pattern
    // palettes of the border menus, defined in canvas/colour_palettes.h.
    struct PaletteParts;
    std::shared_ptr<PaletteParts> paletteParts;
    // Puts colour palette `number` into the "高级" submenu `advanced` of the
    // colour button `button`; a pick runs `handler` with `advanced` as Sender.
    void attachColourPalette(int number, qm::TTBXSubmenuItem* button, qm::TTBXSubmenuItem* advanced,
                             qm::TNotifyEvent handler);
    // Cell click (column, row from 0) and change of colour palette `number`.
    void TBXColorPaletteCellClick(int number, int column, int row);
    void TBXColorPaletteChange(int number);
    void TBXColorPalette21CellClick(qm::Sender sender, int column, int row);
    void TBXColorPalette21Change(qm::Sender sender);
    // Border menus: no-border items (TBXItem70Click serves the program's
    // TBXItem45; the item TBXItem70 is the USB export's), pattern palettes
    // (large 1 / 6, medium 2 / 5, small 3 / 4; program / area) and the
    // picker items.
    void TBXItem70Click(qm::Sender sender);
    void TBXItem157Click(qm::Sender sender);
    void TBXToolPalette1CellClick(qm::Sender sender, int column, int row);
    void TBXToolPalette2CellClick(qm::Sender sender, int column, int row);
    void TBXToolPalette3CellClick(qm::Sender sender, int column, int row);
    void TBXToolPalette4CellClick(qm::Sender sender, int column, int row);
    void TBXToolPalette5CellClick(qm::Sender sender, int column, int row);
    void TBXToolPalette6CellClick(qm::Sender sender, int column, int row);
    void TBXItem135Click(qm::Sender sender);
    void TBXItem196Click(qm::Sender sender);
    void connectBorderMenus();   // canvas/mainform_border_menus.cpp

    // ---- link ----
    // The link objects the window owns (transports, session, LAN search, the
    // LAN dialog and the port finder), defined in link/window_link.h.
    struct LinkParts;
    LinkParts* linkParts = nullptr;
    void TBXItem17Click(qm::Sender sender);   // find the serial port of the screen
    void TBXItem6Click(qm::Sender sender);    // clock dialog
    void TBXItem24Click(qm::Sender sender);   // power on
    void TBXItem25Click(qm::Sender sender);   // power off
    void TBXItem18Click(qm::Sender sender);   // unit-board test start
    void TBXItem19Click(qm::Sender sender);   // unit-board test end
    // ---- hardware settings ----
    // The hardware settings command (TBXItem16, TBXItem53, TBXItem143): from a
    // menu or toolbar item it opens the password prompt and the settings
    // dialog; from anything else it only refreshes the window from the
    // records. TreeStream is the program tree kept while the dialog runs: the
    // dialog starts from it and leaves its own tree in it when it closes.
    void TBXItem53Click(qm::Sender sender);
    void connectHardwareHandlers();   // link/mainform_hardware.cpp
    qm::ProgramTree TreeStream;
    void Combo1Change(qm::Sender sender);
    void ApplayCom(int flag);
    void ComboBox1Change(qm::Sender sender) override;
    // The link objects as the panels reach them (WindowHost).
    qm::link::LinkSession& linkSession() override;
    qm::link::LanSearch& lanSearch() override;
    bool ensureListening() override;
    void showLinkResult(const qm::link::LinkResult& r) override;
    void setLinkStatus(const std::string& text, qm::link::StatusColour colour) override;
    void showBusy() override;
    void setGroupSend(std::function<void(int kind, int screenIndex, int sub)> send) override;
    void editBrightness(QWidget* parent) override;
    void editTimedPower(QWidget* parent) override;
    void Timer1Timer(qm::Sender sender);
    // Combo1 from the serial transport's port list, the screen's port selected.
    void fillPortList();
    // The classic senders to the current screen (the parameter frame to
    // ScreenProps[screenIndex]); the result is shown in boxes and on status
    // panel 8 and kept in linkParts->lastResult. True when the card answered.
    bool SendControl(int sub);
    bool SendTimer();
    bool SendDispScreenSet(int screenIndex, int sub);
    // ---- screen groups (groups/mainform_groups.cpp) ----
    // The group tree, the group panel's "打开" and "新建", the end of a LAN
    // search in multi-screen mode; the labels and dialogs are GroupParts.
    struct GroupParts;
    GroupParts* groupParts = nullptr;
    void connectGroupHandlers();
    void Timer4Timer(qm::Sender sender);      // the search is over: the group tree rebuilt
    void refreshGroupStates();                // group nodes checked, unchecked or partly
    void bindGroupProject();                  // CurGroupName's project becomes the open one
    void newGroupProject();                   // New, keeping the cards just found
    void showGroupCounts();                   // screens of the current group and those checked
    void RzCheckTreeMouseUp(qm::Sender sender);
    void RzCheckTreeStateChange(qm::Sender sender, qm::TTreeNode* node, int newState);
    void Button222Click(qm::Sender sender);   // "打开"
    void Button8Click(qm::Sender sender);     // "新建"
    void TBXItem149Click(qm::Sender sender);  // the group chooser
    int chooseGroup();                        // the chooser, modal; the chosen group's number or 0
    void showGroupScreenLabels() override;             // xspdx, xspys, dyblx

    // ---- brightness, power and family dialogs ----
    // Menu "设置" > "亮度设置" and the toolbar's "调亮度" open the brightness
    // dialog; "定时开关机设置" and "定时开关机" the timed-power dialog
    // (link/mainform_device_dialogs.cpp).
    void TBXItem54Click(qm::Sender sender);   // brightness dialog
    void TBXItem55Click(qm::Sender sender);   // timed-power dialog
    void connectDeviceDialogs();
    void E_TSChange(qm::Sender sender);       // countdown unit labels (clockmedia)

    // ---- program and area property panels (canvas/mainform_properties.cpp) ----
    // Program panel: play mode and length, timed play, periods, volumes,
    // dates and weekdays (Sender: the control; one handler per group).
    void JM_BFFSClick(qm::Sender sender);
    void JM_BF_DCBFChange(qm::Sender sender);
    void JM_CK_DSBFClick(qm::Sender sender);
    void sound1Change(qm::Sender sender);
    void sj1ksChange(qm::Sender sender);
    void sj1jsChange(qm::Sender sender);
    void disp_startdateChange(qm::Sender sender);
    void CheckBox5Click(qm::Sender sender);
    // Area effect panel: effect, speed, stay, clear mode and clear speed.
    void CB_FanshiChange(qm::Sender sender);
    void CB_ShuduChange(qm::Sender sender);
    void SP_TingliuChange(qm::Sender sender);
    void CB_QCFanshiChange(qm::Sender sender);
    void CB_QCShuduChange(qm::Sender sender);
    // The text memo's key and mouse, the text panel's "打开", the tree's keys, 文件/退出.
    void WB_M_WBKeyDown(qm::Sender sender, int& key, qm::ShiftState shift);
    void WB_M_WBMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void SpeedButton1Click(qm::Sender sender);
    void RzCheckTree1KeyUp(qm::Sender sender, int& key, qm::ShiftState shift);
    void TBXItem8Click(qm::Sender sender);
    // Enables or disables the timed-play controls (dates, weekdays, periods, volumes, period count).
    void enableTimedPlayControls(bool on);
    // The five period starts and ends from their pickers (nothing while the panel is filled).
    void storePeriodTimes();
    void connectPropertyHandlers();

    // ---- placement commands and geometry edits (canvas/mainform_placement.cpp) ----
    // Each placement acts on CurCell when the panel holds cells, then stores
    // it through fenquzuobiao and marks the overlaps.
    void TBXItem32Click(qm::Sender sender);   // centre both ways
    void TBXItem61Click(qm::Sender sender);   // centre across
    void TBXItem58Click(qm::Sender sender);   // centre down
    void TBXItem60Click(qm::Sender sender);   // move left against the neighbour
    void TBXItem59Click(qm::Sender sender);   // move right against the neighbour
    void TBXItem62Click(qm::Sender sender);   // move up against the neighbour
    void TBXItem49Click(qm::Sender sender);   // move down against the neighbour
    void TBXItem37Click(qm::Sender sender);   // the whole screen
    void TBXItem38Click(qm::Sender sender);   // full width
    void TBXItem40Click(qm::Sender sender);   // 1/2 width
    void TBXItem41Click(qm::Sender sender);   // 1/3 width
    void TBXItem42Click(qm::Sender sender);   // 1/4 width
    void TBXItem43Click(qm::Sender sender);   // full height
    void TBXItem44Click(qm::Sender sender);   // 1/2 height
    void TBXItem46Click(qm::Sender sender);   // 1/3 height
    void TBXItem47Click(qm::Sender sender);   // 1/4 height
    void TBXItem79Click(qm::Sender sender);   // the free width
    void TBXItem80Click(qm::Sender sender);   // the free height
    void TBXItem63Click(qm::Sender sender);   // the free width, then the free height
    void TBXItem69Click(qm::Sender sender);   // overlap check
    void TBXItem81Click(qm::Sender sender);   // lock all areas
    // The position and size spin edits of the area panels (Sender: the edit).
    void SP_XChange(qm::Sender sender);
    void SP_YChange(qm::Sender sender);
    void SP_WChange(qm::Sender sender);
    void SP_HChange(qm::Sender sender);
    void SP_HMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void SP_XKeyDown(qm::Sender sender, int& key, qm::ShiftState shift);
    void SP_XMouseUp(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);

    // ---- frame viewers (clockmedia/mainform_movie_viewer.cpp) ----
    // Two viewers share one decoder, PImage and the position fields; the
    // background viewer's routines are the twins of the animation viewer's.
    // The decoder, the GIF being viewed and the enlarged-frame window live
    // in MediaParts (clockmedia/media_parts.h).
    struct MediaParts;
    std::shared_ptr<MediaParts> mediaParts;
    QImage FrameBitmap;                 // last frame copied out of the decoder; 0 x 0 after a reset
    std::int64_t VideoDuration = 0;     // microseconds
    std::int32_t VideoFrameCount = 0;
    bool SeekBusy = false;
    std::int64_t VideoPosition = 0;     // microseconds
    std::int32_t LastTrackPos = 0;
    enum class Viewer { Animation, Background };
    bool OpenMovieInViewer(Viewer viewer, const std::string& file);
    void ResetMovieView();
    void UpdateMovieTrackBar();
    void ShowMovieFrame();
    void SeekMovieFrame(std::int64_t targetUs);
    void NextMovieFrame();
    void PrevMovieFrame();
    void ResetBackMovieView();
    void UpdateBackMovieTrackBar();
    void ShowBackMovieFrame();
    void SeekBackMovieFrame(std::int64_t targetUs);
    void NextBackMovieFrame();
    void PrevBackMovieFrame();
    void TrackBar1Change(qm::Sender sender);
    void TrackBar2Change(qm::Sender sender);
    void BitBtn3Click(qm::Sender sender);
    void BitBtn2Click(qm::Sender sender);
    void Timer2Timer(qm::Sender sender);
    void Timer3Timer(qm::Sender sender);
    void PImageClick(qm::Sender sender);
    void CloseZoomForm(qm::Sender sender);
    // The JPEG thumbnail of source into CurCell (when CurCell is an area
    // cell on a panel holding more than the background); true when it ran.
    bool PutCellThumbnail(const qm::TImage* source);
    // The current area's running border redrawn when it has one.
    void mediaBorderStep();
    // Splits a picture or GIF into frame files of the work folder by the
    // rule and mode (deleting the rule's old frames first), sets and returns
    // GifFrameCount and remembers the file for gifFrame. A file that gives no
    // frame shows the file-error box once and returns 0.
    std::int32_t splitPictureFrames(const std::string& file, const qm::media::FrameFileRule& rule,
                                    qm::media::SplitMode mode);
    // GIF frame `index` of the file last split (what GpImage held), composed
    // as shown; a null image when there is none.
    QImage gifFrame(std::int32_t index);
    void Button1Click(qm::Sender sender);   // "AVI2GIF"
    void connectMovieViewerHandlers();

    // ---- picture, animation and colourful-text panels (clockmedia/mainform_media_areas.cpp) ----
    // The media steps of the geometry store for a picture, animation or
    // colourful-text area: what the editor shows; true when the cell got its
    // thumbnail.
    bool mediaAreaSteps(TCellBmp* cell);
    // The panels' handlers: animation or video file, picture file,
    // colourful text, keep size (also CheckBox12), keep size of the video
    // box, speed, and the frame to view.
    void SpeedButton14Click(qm::Sender sender);
    void SpeedButton5Click(qm::Sender sender);
    void Button6Click(qm::Sender sender);
    void DH_CK_BCYTClick(qm::Sender sender);
    void CheckBox10Click(qm::Sender sender);
    void DH_CB_DHSDChange(qm::Sender sender);
    void SH_SP_TQZSChange(qm::Sender sender);
    // The colourful-text editor, shown modally by Button6Click with the
    // template GIF it starts from; it stores the GIF it writes in the
    // current area's AreaFile. Empty until the editor window exists: the
    // area then keeps its file.
    std::function<void(const std::filesystem::path& templateGif)> showColourTextEditor;
    void connectMediaAreaHandlers();

    // ---- program background and sound (clockmedia/mainform_background.cpp) ----
    // Refreshes the current program's background (pattern or file) on the
    // screen picture and its work files.
    void jmbj_jmbj() override;
    // Renders the background file of the current program (picture, GIF or video).
    void jmbj_wenjian();
    void SpeedButton6Click(qm::Sender sender);                         // choose a background file
    void TBXItem224Click(qm::Sender sender);                           // "背景文件"
    void TBXItem223Click(qm::Sender sender);                           // "无背景"
    void TBXToolPalette7CellClick(qm::Sender sender, int column, int row);   // a built-in pattern
    void TBXColorPalette20CellClick(qm::Sender sender, int column, int row); // "高级" colour
    void ComboBox2Change(qm::Sender sender);                           // speed list
    void mainImageClick(qm::Sender sender);                            // the screen picture
    void SpeedButton7Click(qm::Sender sender);                         // sound file
    void Edit10Change(qm::Sender sender);                              // display name
    void connectBackgroundHandlers();
    // The built-in background patterns (16 x 16, lit pixels red).
    qm::TImageList ImageList7;

    // ---- rich-text areas in the word panel (text/mainform_rich_text.cpp) ----
    // The word panel for a picture-text-table (0), image-text (1) or
    // subtitle (2) area, then the area's document loaded and rendered.
    void wordedit_toolbar(int mode);
    void pn_wordedit_toolbar(int mode);
    // Loads the current area's document: target 1 into the hidden
    // RichViewEdit1 and painted page by page (yuelan); any other target into
    // RichViewEdit2 and rendered in LED cells (word_bmp_out).
    void ShowFilename(int target, int variant);
    void pn_ShowFilename(int target, int variant);
    void yuelan();
    // The LED-cell rendering of RichViewEdit2's document for the current
    // area; the work bitmap is written whatever NoSave says, so it never
    // lags behind the document (for a keystroke, with the document's save).
    void word_bmp_out(int NoSave);
    void pn_word_bmp_out(int NoSave);
    void len_word_bmp_out(int unused);
    bool Save();
    bool SaveIfNeeded();
    void New();
    void Open();
    void ToolButton11Click(qm::Sender sender);   // new
    void ToolButton1Click(qm::Sender sender);    // open
    void ToolButton2Click(qm::Sender sender);    // save
    void cmbFontClick(qm::Sender sender);
    void cmbFontSizeClick(qm::Sender sender);
    void SpinEdit5Change(qm::Sender sender);     // character spacing
    void SpinEdit3Change(qm::Sender sender);     // line spacing
    void TBXItem181Click(qm::Sender sender);     // the seven text colours (the Sender tells which)
    void TBXColorPalette19CellClick(int column, int row);
    void CheckBox2Click(qm::Sender sender);
    void CheckBox9Click(qm::Sender sender);
    void RichViewEdit2Change(qm::Sender sender);
    void RichViewEdit2CurTextStyleChanged(qm::Sender sender);
    void BitBtn1Click(qm::Sender sender);        // the basic image-text editor
    void Button7Click(qm::Sender sender);        // the advanced image-text editor
    void connectRichTextHandlers();
    // A subtitle keystroke renders at once; the document and the work bitmap
    // are written after a pause in the typing, and at once (flushWordEdits)
    // before the operator leaves the area, switches program or screen, saves,
    // downloads, previews or closes.
    void flushWordEdits() override;
    bool saveWordDocument(TjiemuProp& j, int area);
    PendingWordEdit& wordEdits();
    std::shared_ptr<PendingWordEdit> pendingWordEdit_;
    bool IgnoreFontChange = false;
    // The insert-table dialog of the image-text editors, kept for the
    // program's life so that it remembers its values.
    std::unique_ptr<TF_TABLE_SIZE> F_TABLE_SIZE;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void createMenus();
    void createMediaControls();
    // Each part wires its own handlers (and creates any control of its own).
    void connectHandlers();            // main/mainform_startup.cpp: window, panels, project, language
    void connectCanvasHandlers();      // canvas/mainform_canvas.cpp
    void connectGeometryHandlers();    // main/mainform_geometry.cpp
    void connectBorderHandlers();      // canvas/mainform_borders.cpp
    void connectTreeHandlers();        // main/mainform_tree.cpp and main/mainform_adddelete.cpp
    void connectLinkHandlers();        // link/mainform_link.cpp: link commands, LAN and port dialogs
    void connectPlacementHandlers();   // canvas/mainform_placement.cpp: placement items and spin edits

    std::unique_ptr<AreaRenderers> renderers_;
    bool shown_ = false;
};
