/*
 * Builds the main window in two passes: first every dock, panel, menu item and timer is created,
 * then a set of free functions places them in layouts, menus and docks. The constructor drives
 * both passes and afterwards connects the panels' handlers, so the connecting code can count on
 * finished controls. The free functions get at everything through the form they are passed, and
 * widgets made under a provisional parent move to their final one when a layout or dock takes
 * them. The icon list is drawn first because the arranging functions hand out its address.
 */
#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/placement_panel.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel_parts.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "window/link/download_commands.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"
#include "window/text/word_panel_parts.h"
#include "window/text/table_size_dialog.h"

#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

#include "canvas/border_codes.h"
#include "canvas/border_strips.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/screen_panel.h"
#include "window/area_renderers.h"
#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/clock_panel.h"
#include "window/main/editor_renderers.h"
#include "window/text/text_panel.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "window/text/word_panel.h"
#include "window/text/text_area_state.h"
#include "window/groups/group_panel.h"
#include "window/preview/preview_commands.h"

namespace {
// Declared ahead because the constructor calls it while its body stands in the second unnamed
// namespace further down. Both blocks are the same namespace within this source file, so the
// signatures must stay identical; a differing one would declare a second function that has no
// body.
void arrangeMainWindow(TMAINForm& f);

// A swatch for a colour item: vertical bands of the given colours (one band
// for a plain colour) inside a grey frame.
QImage colourSwatch(const std::vector<qm::TColor>& bands, int size)
{
    // The whole square is filled with grey first and the bands are then painted over all but its
    // outermost pixels, which is what leaves the frame.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(qRgb(128, 128, 128));
    // One pixel of frame on each side: a 16-pixel swatch keeps 14 columns and rows for colour.
    const int inner = size - 2;
    const int n = static_cast<int>(bands.size());
    for (int x = 0; x < inner; ++x) {
        // Integer division spreads the columns over the bands. With 14 columns and 3 bands,
        // columns 0-4 take band 0, 5-9 band 1 and 10-13 band 2; with 7 bands each gets two
        // columns. As x stays below inner, the index stays below n, but the list must hold at
        // least one colour.
        const QRgb colour = qm::toQRgb(bands[static_cast<std::size_t>(x * n / inner)]);
        for (int y = 0; y < inner; ++y)
            image.setPixel(x + 1, y + 1, colour);
    }
    return image;
}

// The window's image list: placeholder squares, except the icons of the
// colour items (text, clock and border colour menus share the codes), which
// show the colour the LEDs draw for the item; the multi-colour items show
// their cycle.
qm::TImageList windowImages()
{
    using qm::border::ColorItem;
    using qm::border::StripColor;
    // Image indices run from 0 to 119. A colour item whose icon number lay outside that range
    // would be left out of the list, since the last loop looks up only these.
    constexpr int kCount = 120;
    constexpr int kSize = 16;
    const qm::TImageList placeholders = qm::TImageList::placeholders(kCount, kSize);
    // Keyed by image index, with the bands to draw there as the value; an index that is missing
    // here keeps its placeholder.
    std::map<int, std::vector<qm::TColor>> swatches;
    for (ColorItem item : {ColorItem::Red, ColorItem::Green, ColorItem::Yellow, ColorItem::Blue, ColorItem::Fuchsia,
                           ColorItem::Aqua, ColorItem::White})
        swatches[qm::border::borderColorIcon(item)] = {qm::border::fixedColor(item)};
    const std::pair<ColorItem, StripColor::Kind> cycles[] = {{ColorItem::TriColor, StripColor::Kind::TriColor},
                                                            {ColorItem::Rainbow, StripColor::Kind::Rainbow}};
    for (const auto& [item, kind] : cycles) {
        // The lookup creates an empty entry on first use, and the loop below appends to it. A
        // cycle must therefore not share its icon number with a plain colour, or its bands would
        // follow that colour in the same swatch.
        std::vector<qm::TColor>& bands = swatches[qm::border::borderColorIcon(item)];
        // The number of bands to collect for the swatch: seven for the rainbow, three for the
        // other cycle. tileColor is asked for tiles 1 to n, not 0 to n - 1.
        const int n = kind == StripColor::Kind::Rainbow ? 7 : 3;
        for (int k = 1; k <= n; ++k)
            bands.push_back(qm::border::tileColor(StripColor{kind, {}}, k));
    }
    qm::TImageList list(kSize, kSize);
    // Images are added in ascending order without gaps, so that an image's position in the list
    // equals the index the menu items refer to. Skipping one would shift all the icons after it.
    for (int i = 0; i < kCount; ++i) {
        const auto swatch = swatches.find(i);
        list.add(swatch == swatches.end() ? placeholders.image(i) : colourSwatch(swatch->second, kSize));
    }
    return list;
}
} // namespace

// A QPointer turns null by itself when the cell is destroyed, so test it before use. fenquzuobiao
// sets it once an area's geometry has been stored and its panel filled.
QPointer<TCellBmp> CurCell;
// A plain pointer, unlike CurCell: it keeps its value when the node is deleted, so code that
// removes the node has to reset it.
qm::TTreeNode* CurTreeNode = nullptr;

// The order of calls matters here. createControls and createMenus must both be done before
// arrangeMainWindow, which dereferences what they made, and connecting starts only after that.
// Move a step only after checking which pointers it reads.
TMAINForm::TMAINForm(QWidget* parent) : QMainWindow(parent), Component("MAINForm")
{
    setObjectName("MAINForm");
    renderers_ = std::make_unique<EditorRenderers>(panels);
    // Filled before the arranging pass, in which the menus, toolbars and trees receive a pointer
    // to this member.
    ImageList1 = windowImages();
    panels.create(*this, *this);
    createControls();
    createMenus();
    arrangeMainWindow(*this);
    connectHandlers();
    panels.screen->connect();
    // Gives the position and size edits of the text panel and the three clock panels their ranges
    // and steps. The animation panel's edits are not among them and are built further down.
    connectGeometryHandlers();
    panels.placement->connect();
    // The animation panel's position and size edits take the ranges the
    // placement panel has just given the text panel's; every area panel
    // hands its edits to the placement panel.
    panels.media->buildPositionEdits();
    // The edits go in as X, Y, width, height, whereas showPosition in the geometry code takes
    // height before width. All four have the same type, so the compiler does not notice a swap.
    panels.placement->addPositionEdits(mediaPanels->DH_SP_X, mediaPanels->DH_SP_Y, mediaPanels->DH_SP_W, mediaPanels->DH_SP_H);
    panels.placement->addPositionEdits(clockPanels->MNSZ_SP_X, clockPanels->MNSZ_SP_Y, clockPanels->MNSZ_SP_W, clockPanels->MNSZ_SP_H);
    panels.placement->addPositionEdits(clockPanels->SZSZ_SP_X, clockPanels->SZSZ_SP_Y, clockPanels->SZSZ_SP_W, clockPanels->SZSZ_SP_H);
    panels.placement->addPositionEdits(clockPanels->DJS_SP_X, clockPanels->DJS_SP_Y, clockPanels->DJS_SP_W, clockPanels->DJS_SP_H);
    panels.borders->connect();
    connectTreeHandlers();
    panels.link->connect();
    // Has to precede the groups->connect call below, which dereferences linkParts and both of its
    // forms.
    linkParts = panels.link->linkParts;
    // Both hooks capture this window and look up panels.link only when called, so they may be
    // called only while the window exists.
    linkHooks.startUdpListener = [this] { panels.link->startLanListener(); };
    linkHooks.startLanSearch = [this] { panels.link->startLanSearch(); };
    panels.link->connectDeviceDialogs();
    panels.link->connectHardware();
    panels.groups->connect(linkParts->search, *linkParts->wanForm, *linkParts->wanForm1);
    panels.download->connect();
    // Hands over the text panel's effect controls before the property panel connects its handlers
    // on the next statement.
    panels.properties->setAreaEffectControls({textPanel->CB_Fanshi, textPanel->CB_Shudu, textPanel->SP_Tingliu, textPanel->CB_QCFanshi,
                                              textPanel->CB_QCShudu, textPanel->WB_M_WB, textPanel->SpeedButton1});
    panels.properties->connect();
    connectShellHandlers();
    panels.preview->connect();
    panels.media->connect();
    panels.background->connect();
    panels.word->connect();
    panels.text->connect();
    panels.clock->connect();
}

TMAINForm::~TMAINForm()
{
    // The loader's hooks point into this window.
    projectFileHooks() = {};
    // The timers are created without a parent, so Qt's parent-child clean-up does not reach them
    // and they are deleted by hand. The menu items and toolbars are given this window as parent
    // instead.
    delete Timer2;
    delete Timer3;
}

// Takes ownership of the given renderers and destroys the previous ones. Passing null brings back
// the standard EditorRenderers rather than leaving the pointer empty, because fenquzuobiao calls
// through renderers() without testing it.
void TMAINForm::setRenderers(std::unique_ptr<AreaRenderers> renderers)
{
    renderers_ = renderers ? std::move(renderers) : std::make_unique<EditorRenderers>(panels);
}

// Only creates objects; placing them is left to the arranging functions. Holders come before their
// contents, because each constructor is given its parent and the panels' build calls add to
// holders that must already exist.
void TMAINForm::createControls()
{
    // The holders the panels build on: the central area, the parent of the
    // invisible working images, the docks, the trees and the property
    // panels' holder Panel1.
    screenPanel->central = new QWidget(this);
    screenPanel->central->setObjectName("central");
    setCentralWidget(screenPanel->central);
    // Children of a hidden parent stay off the screen even if they are shown themselves, so this
    // one hide covers every working image placed on it.
    screenPanel->hiddenHost = new QWidget(this);
    screenPanel->hiddenHost->setObjectName("hiddenHost");
    screenPanel->hiddenHost->hide();

    docks->DockablePanel = new QDockWidget(this);
    docks->DockablePanel->setObjectName("DockablePanel");
    // QDockWidget expects a QString, hence the explicit conversion from GBK; the qm menu classes
    // are given the G text directly.
    docks->DockablePanel->setWindowTitle(qm::gbk::toQString(G("节目管理")));
    docks->TBXDockablePanel4 = new QDockWidget(this);
    docks->TBXDockablePanel4->setObjectName("TBXDockablePanel4");
    docks->TBXDockablePanel4->setWindowTitle(qm::gbk::toQString(G("属性编辑窗体")));
    docks->TBXDockablePanel1 = new QDockWidget(this);
    docks->TBXDockablePanel1->setObjectName("TBXDockablePanel1");
    docks->TBXDockablePanel1->setWindowTitle(qm::gbk::toQString(G("群内显示屏")));
    // The numbering is crossed and easy to mix up: RzCheckTree1 belongs to DockablePanel, the
    // program dock, while RzCheckTree belongs to TBXDockablePanel1, the dock for the screens in a
    // group.
    docks->RzCheckTree1 = new qm::TTreeView("RzCheckTree1", docks->DockablePanel);
    docks->RzCheckTree = new qm::TTreeView("RzCheckTree", docks->TBXDockablePanel1);
    docks->Panel1 = new qm::TPanel("Panel1", docks->TBXDockablePanel4);
    panels.groups->build();
    panels.screen->build();
    // The 8 goes with the eight widths set in arrangeDocksAndStatus and with panel 7, where
    // fenquzuobiao writes the drag mode. Change them together.
    docks->StatusBar1 = new qm::TStatusBar("StatusBar1", this, 8);
    docks->Combo1 = new qm::TComboBox("Combo1", docks->StatusBar1);
    docks->ComboBox1 = new qm::TComboBox("ComboBox1", docks->StatusBar1);

    // The property panels on Panel1, one shown at a time.
    programPanel->JM_Panel = new qm::TPanel("JM_Panel", docks->Panel1);
    textPanel->WB_Panel = new qm::TPanel("WB_Panel", docks->Panel1);
    wordPanel->TW_Panel = new qm::TPanel("TW_Panel", docks->Panel1);
    mediaPanels->DH_Panel = new qm::TPanel("DH_Panel", docks->Panel1);
    clockPanels->MNSZ_Panel = new qm::TPanel("MNSZ_Panel", docks->Panel1);
    clockPanels->SZSZ_Panel = new qm::TPanel("SZSZ_Panel", docks->Panel1);
    clockPanels->DJS_Panel = new qm::TPanel("DJS_Panel", docks->Panel1);
    mediaPanels->TP_Panel = new qm::TPanel("TP_Panel", docks->Panel1);
    textPanel->FENQU_Panel = new qm::TPanel("FENQU_Panel", docks->Panel1);
    panels.properties->build();
    panels.text->build();   // with the placement panel's position and size edits on WB_Panel
    panels.word->build();
    panels.media->build();
    panels.clock->build();
    panels.background->build();
}

// Creates the items with their captions but puts none of them into a menu. An action can only sit
// where its own item is added, and several commands have one item per place: TBXItem4 and
// TBXItem39 are both "new". A changed caption or state has to be applied to each twin.
void TMAINForm::createMenus()
{
    menus->PopupMenu1 = new QMenu(this);
    menus->TBXToolbar1 = new qm::TTBXToolbar("TBXToolbar1", this);
    menus->TBXToolbar4 = new qm::TTBXToolbar("TBXToolbar4", this);
    menus->TBXToolbar5 = new qm::TTBXToolbar("TBXToolbar5", this);
    menus->MenuFile = new qm::TTBXSubmenuItem("MenuFile", G("文件"), this);
    menus->TBXItem4 = new qm::TTBXItem("TBXItem4", G("新建"), this);
    menus->TBXItem1 = new qm::TTBXItem("TBXItem1", G("打开"), this);
    menus->TBXItem2 = new qm::TTBXItem("TBXItem2", G("保存"), this);
    menus->TBXItem3 = new qm::TTBXItem("TBXItem3", G("另存为"), this);
    menus->MenuExit = new qm::TTBXItem("MenuExit", G("退出"), this);
    menus->MenuProgram = new qm::TTBXSubmenuItem("MenuProgram", G("节目"), this);
    menus->TBXItem9 = new qm::TTBXItem("TBXItem9", G("添加节目"), this);
    menus->TBXItem56 = new qm::TTBXItem("TBXItem56", G("删除(节目/分区)"), this);
    menus->TBXItem81 = new qm::TTBXItem("TBXItem81", G("锁定所有分区"), this);
    menus->MenuSettings = new qm::TTBXSubmenuItem("MenuSettings", G("设置"), this);
    menus->TBXItem16 = new qm::TTBXItem("TBXItem16", G("硬件配置"), this);
    menus->TBXItem21 = new qm::TTBXItem("TBXItem21", G("亮度设置"), this);
    menus->TBXItem22 = new qm::TTBXItem("TBXItem22", G("定时开关机设置"), this);
    menus->MenuSend = new qm::TTBXSubmenuItem("MenuSend", G("发送"), this);
    menus->TBXItem14 = new qm::TTBXItem("TBXItem14", G("下载节目信息"), this);
    menus->TBXItem70 = new qm::TTBXItem("TBXItem70", G("保存节目信息到U盘"), this);
    menus->TBXItem34 = new qm::TTBXItem("TBXItem34", G("校时定时开关机"), this);
    menus->TBXItem18 = new qm::TTBXItem("TBXItem18", G("单元板检测"), this);
    menus->TBXItem19 = new qm::TTBXItem("TBXItem19", G("结束单元板检测"), this);
    menus->MenuView = new qm::TTBXSubmenuItem("MenuView", G("查看"), this);
    menus->TBXItem129 = new qm::TTBXItem("TBXItem129", G("隐藏工具栏"), this);
    menus->TBXSubmenuItem40 = new qm::TTBXSubmenuItem("TBXSubmenuItem40", G("语言"), this);
    menus->TBXItem87 = new qm::TTBXItem("TBXItem87", G("英文"), this);
    menus->TBXItem88 = new qm::TTBXItem("TBXItem88", G("简体中文"), this);
    menus->TBXItem93 = new qm::TTBXItem("TBXItem93", G("繁体中文"), this);
    menus->TBXItem39 = new qm::TTBXItem("TBXItem39", G("新建"), this);
    menus->TBXItem48 = new qm::TTBXItem("TBXItem48", G("打开"), this);
    menus->TBItem1 = new qm::TTBXItem("TBItem1", G("保存"), this);
    menus->TBXItem50 = new qm::TTBXItem("TBXItem50", G("另存为"), this);
    menus->TBXItem150 = new qm::TTBXItem("TBXItem150", G("添加节目"), this);
    menus->TBXItem52 = new qm::TTBXItem("TBXItem52", G("删除"), this);
    menus->TBXItem7 = new qm::TTBXItem("TBXItem7", G("串口网口下载"), this);
    menus->TBXItem13 = new qm::TTBXItem("TBXItem13", G("U盘导入"), this);
    menus->TBXItem51 = new qm::TTBXItem("TBXItem51", G("网口导入"), this);
    // The settings and repair submenu of the main toolbar.
    menus->RepairMenu = new qm::TTBXSubmenuItem("RepairMenu", G("故障排除"), this);
    menus->TBXItem142 = new qm::TTBXItem("TBXItem142", G("故障排除"), this);
    menus->TBXItem143 = new qm::TTBXItem("TBXItem143", G("显示屏设置"), this);
    menus->ToolbarAreaMenu = new qm::TTBXSubmenuItem("ToolbarAreaMenu", G("添加分区"), this);
    menus->TBXItem187 = new qm::TTBXItem("TBXItem187", G("多行文字"), this);
    menus->TBXItem186 = new qm::TTBXItem("TBXItem186", G("单行文字"), this);
    menus->TBXItem188 = new qm::TTBXItem("TBXItem188", G("字幕"), this);
    menus->TBXItem189 = new qm::TTBXItem("TBXItem189", G("炫彩字"), this);
    menus->TBXItem195 = new qm::TTBXItem("TBXItem195", G("图文"), this);
    menus->TBXItem119 = new qm::TTBXItem("TBXItem119", G("图片"), this);
    menus->TBXItem121 = new qm::TTBXItem("TBXItem121", G("动画"), this);
    menus->TBXItem73 = new qm::TTBXItem("TBXItem73", G("数字时钟"), this);
    menus->TBXItem117 = new qm::TTBXItem("TBXItem117", G("表盘时钟"), this);
    menus->TBXItem118 = new qm::TTBXItem("TBXItem118", G("计时器"), this);
    menus->TBXItem31 = new qm::TTBXItem("TBXItem31", G("添加节目"), this);
    menus->TreeAreaMenu = new qm::TTBXSubmenuItem("TreeAreaMenu", G("分区"), this);
    menus->TBXItem35 = new qm::TTBXItem("TBXItem35", G("多行文本"), this);
    menus->TBXItem36 = new qm::TTBXItem("TBXItem36", G("单行文本"), this);
    menus->TBXItem27 = new qm::TTBXItem("TBXItem27", G("字幕"), this);
    menus->TBXItem68 = new qm::TTBXItem("TBXItem68", G("绚彩字"), this);
    menus->TBXItem67 = new qm::TTBXItem("TBXItem67", G("图文"), this);
    menus->TBXItem64 = new qm::TTBXItem("TBXItem64", G("图片"), this);
    menus->TBXItem29 = new qm::TTBXItem("TBXItem29", G("动画"), this);
    menus->TBXItem20 = new qm::TTBXItem("TBXItem20", G("数字时钟"), this);
    menus->TBXItem86 = new qm::TTBXItem("TBXItem86", G("表盘时钟"), this);
    menus->TBXItem28 = new qm::TTBXItem("TBXItem28", G("计时"), this);
    menus->TBXItem33 = new qm::TTBXItem("TBXItem33", G("图片-文字-表格"), this);
    menus->TBSubmenuItem1 = new qm::TTBXSubmenuItem("TBSubmenuItem1", G("删除节目/分区"), this);
    menus->TBXItem30 = new qm::TTBXItem("TBXItem30", G("删除(节目/分区)"), this);
    menus->N10 = new qm::TTBXItem("N10", G("锁定所有分区"), this);
    menus->N11 = new qm::TTBXItem("N11", G("删除当前分区"), this);
    menus->N22 = new qm::TTBXItem("N22", G("隐藏工具栏"), this);
    panels.borders->build();
    panels.text->buildColourDropDown();
    panels.clock->buildColourDropDowns();
    menus->TBXSubmenuItem70 = new qm::TTBXSubmenuItem("TBXSubmenuItem70", G("高级"), this);
    // The timers must exist before arrangeMainWindow runs, since it switches both of them off
    // through these pointers.
    Timer2 = new qm::TTimer("Timer2");
    Timer3 = new qm::TTimer("Timer3");
}

// ---- arrangement: menus, toolbars, docks, the canvas and the status bar ----

namespace {

void arrangeMenus(TMAINForm& f)
{
    // Points at the form's own member rather than a local copy, so the address stays valid as long
    // as the form does.
    const qm::TImageList* images = &f.ImageList1;
    QMenuBar* bar = f.menuBar();
    for (qm::TTBXSubmenuItem* menu :
         {f.menus->MenuFile, f.menus->MenuProgram, f.menus->MenuSettings, f.menus->MenuSend, f.menus->MenuView, f.menus->TBXSubmenuItem40}) {
        menu->setImages(images);
        // The order of the list above is the order on the menu bar, from the file menu to the
        // language menu.
        bar->addAction(menu);
    }
    for (qm::TTBXItem* item : {f.menus->TBXItem4, f.menus->TBXItem1, f.menus->TBXItem2, f.menus->TBXItem3})
        f.menus->MenuFile->add(item);
    f.menus->MenuFile->addSeparator();
    f.menus->MenuFile->add(f.menus->MenuExit);
    f.menus->MenuProgram->add(f.menus->TBXItem9);
    f.menus->MenuProgram->add(f.menus->TBXItem56);
    f.menus->MenuProgram->addSeparator();
    f.menus->MenuProgram->add(f.menus->TBXItem81);
    f.menus->MenuSettings->add(f.menus->TBXItem16);
    f.menus->MenuSettings->add(f.menus->TBXItem21);
    f.menus->MenuSettings->add(f.menus->TBXItem22);
    for (qm::TTBXItem* item : {f.menus->TBXItem14, f.menus->TBXItem70, f.menus->TBXItem34})
        f.menus->MenuSend->add(item);
    f.menus->MenuSend->addSeparator();
    f.menus->MenuSend->add(f.menus->TBXItem18);
    f.menus->MenuSend->add(f.menus->TBXItem19);
    f.menus->MenuView->add(f.menus->TBXItem129);
    for (qm::TTBXItem* item : {f.menus->TBXItem87, f.menus->TBXItem88, f.menus->TBXItem93})
        f.menus->TBXSubmenuItem40->add(item);

    // Main toolbar.
    f.menus->TBXItem39->setHint(G("新建一个显示工程"));
    f.menus->TBXItem48->setHint(G("打开一个显示工程"));
    f.menus->TBItem1->setHint(G("保存一个显示工程"));
    f.menus->TBXItem50->setHint(G("另存为一个显示工程"));
    f.menus->TBXToolbar1->setImages(images);
    f.menus->TBXToolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    f.menus->TBXToolbar1->setMovable(false);
    // One running counter numbers the buttons across all three loops of this toolbar: 0-3 for the
    // file buttons, 4-6 for the editing ones and 7-10 for transfer and repair. A button inserted
    // in the middle shifts the icons of all those after it.
    int image = 0;
    for (qm::TTBXItem* item : {f.menus->TBXItem39, f.menus->TBXItem48, f.menus->TBItem1, f.menus->TBXItem50}) {
        item->setImageIndex(image++);
        f.menus->TBXToolbar1->add(item);
    }
    f.menus->TBXToolbar1->addSeparator();
    f.menus->ToolbarAreaMenu->setImages(images);
    for (qm::TTBXItem* item : {f.menus->TBXItem187, f.menus->TBXItem186, f.menus->TBXItem188, f.menus->TBXItem189, f.menus->TBXItem195, f.menus->TBXItem119,
                               f.menus->TBXItem121, f.menus->TBXItem73, f.menus->TBXItem117, f.menus->TBXItem118})
        f.menus->ToolbarAreaMenu->add(item);
    // A range-for over a braced list needs a single element type, so the submenu pointer is cast
    // to its base class; the casts on the plain items merely keep the list uniform.
    for (qm::TTBXItem* item : {static_cast<qm::TTBXItem*>(f.menus->TBXItem150), static_cast<qm::TTBXItem*>(f.menus->ToolbarAreaMenu),
                               static_cast<qm::TTBXItem*>(f.menus->TBXItem52)}) {
        item->setImageIndex(image++);
        f.menus->TBXToolbar1->add(item);
    }
    f.menus->TBXToolbar1->addSeparator();
    f.menus->RepairMenu->add(f.menus->TBXItem142);
    f.menus->RepairMenu->add(f.menus->TBXItem143);
    for (qm::TTBXItem* item : {static_cast<qm::TTBXItem*>(f.menus->TBXItem7), static_cast<qm::TTBXItem*>(f.menus->TBXItem13),
                               static_cast<qm::TTBXItem*>(f.menus->TBXItem51), static_cast<qm::TTBXItem*>(f.menus->RepairMenu)}) {
        item->setImageIndex(image++);
        f.menus->TBXToolbar1->add(item);
    }
    f.addToolBar(Qt::TopToolBarArea, f.menus->TBXToolbar1);

    // Program tree toolbar.
    f.menus->TBXToolbar4->setImages(images);
    // With text-only buttons no image indices are needed here, unlike on the main toolbar.
    f.menus->TBXToolbar4->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (qm::TTBXItem* item : {f.menus->TBXItem35, f.menus->TBXItem36, f.menus->TBXItem27, f.menus->TBXItem68, f.menus->TBXItem67, f.menus->TBXItem64,
                               f.menus->TBXItem29, f.menus->TBXItem20, f.menus->TBXItem86, f.menus->TBXItem28, f.menus->TBXItem33})
        f.menus->TreeAreaMenu->add(item);
    f.menus->TBSubmenuItem1->add(f.menus->TBXItem30);
    f.menus->TBXToolbar4->add(f.menus->TBXItem31);
    f.menus->TBXToolbar4->add(f.menus->TreeAreaMenu);
    f.menus->TBXToolbar4->add(f.menus->TBSubmenuItem1);

    f.panels.borders->arrange();

    // The cell's pop-up menu.
    f.menus->PopupMenu1->addAction(f.menus->N10);
    f.menus->PopupMenu1->addAction(f.menus->N11);
    f.menus->PopupMenu1->addSeparator();
    // The caption given at creation is only the starting one. fenquzuobiao rewrites it, together
    // with that of TBXItem129 in the view menu, according to ToolbarShown.
    f.menus->PopupMenu1->addAction(f.menus->N22);
}

void arrangePropertyPanels(TMAINForm& f)
{
    // Each panel lays out its own controls.
    f.panels.background->arrange();
    f.panels.properties->arrange();
    f.panels.text->arrange();
    f.panels.word->arrange();
    f.panels.media->arrange();
    f.panels.clock->arrange();

    // Panel1 holds the panels (one shown at a time) and the shared effects below.
    f.docks->Panel1->setFrameShape(QFrame::NoFrame);
    auto* stack = new QVBoxLayout(f.docks->Panel1);
    stack->setContentsMargins(0, 0, 0, 0);
    // A box layout gives hidden widgets no room, so the column shrinks to whichever panel is
    // shown. All nine start hidden; a new property panel has to join this list, or it would
    // neither be laid out nor start hidden.
    for (qm::TPanel* panel : {f.programPanel->JM_Panel, f.textPanel->WB_Panel, f.wordPanel->TW_Panel, f.mediaPanels->DH_Panel, f.clockPanels->MNSZ_Panel, f.clockPanels->SZSZ_Panel, f.clockPanels->DJS_Panel,
                              f.mediaPanels->TP_Panel, f.textPanel->FENQU_Panel}) {
        stack->addWidget(panel);
        panel->hide();
    }
    // The stretch takes up the spare height, which keeps the visible panel at the top instead of
    // spreading it over the dock.
    stack->addStretch(1);

    f.panels.groups->arrange();

    // Made without a parent because ownership follows from the calls below: the scroll area takes
    // props, and the dock takes the scroll area. Adding Panel1 to the column also moves it out of
    // the dock it was created in.
    auto* props = new QWidget;
    auto* column = new QVBoxLayout(props);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(f.docks->Panel1);
    column->addWidget(f.groupPanel->Panel37);
    column->addStretch(1);
    f.groupPanel->Panel37->hide();
    auto* scroll = new QScrollArea;
    // Lets the contents follow the width of the dock; without it props would keep its own size.
    // Scroll bars appear once the contents need more room than there is.
    scroll->setWidgetResizable(true);
    scroll->setWidget(props);
    f.docks->TBXDockablePanel4->setWidget(scroll);
    f.docks->TBXDockablePanel4->setMinimumWidth(380);
}

void arrangeDocksAndStatus(TMAINForm& f)
{
    // Leaves out DockWidgetClosable, so the docks can be moved and floated but offer no close
    // button with which the user could lose them.
    const auto fixedDock = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;

    auto* tree = new QWidget;
    auto* treeColumn = new QVBoxLayout(tree);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    treeColumn->addWidget(f.menus->TBXToolbar4);
    // The stretch factor of 1 gives the tree all the height the toolbar above it does not need.
    treeColumn->addWidget(f.docks->RzCheckTree1, 1);
    f.docks->RzCheckTree1->setImages(&f.ImageList1);
    f.docks->RzCheckTree1->setHeaderHidden(true);
    f.docks->DockablePanel->setWidget(tree);
    f.docks->DockablePanel->setFeatures(fixedDock);
    f.docks->DockablePanel->setMinimumWidth(200);
    f.addDockWidget(Qt::LeftDockWidgetArea, f.docks->DockablePanel);

    f.docks->RzCheckTree->setImages(&f.ImageList1);
    f.docks->RzCheckTree->setHeaderHidden(true);
    f.docks->TBXDockablePanel1->setWidget(f.docks->RzCheckTree);
    f.docks->TBXDockablePanel1->setFeatures(fixedDock);
    f.addDockWidget(Qt::LeftDockWidgetArea, f.docks->TBXDockablePanel1);
    // Added to the left area first and hidden afterwards, so that it already has its place there
    // when it is shown.
    f.docks->TBXDockablePanel1->hide();

    f.docks->TBXDockablePanel4->setFeatures(fixedDock);
    f.addDockWidget(Qt::RightDockWidgetArea, f.docks->TBXDockablePanel4);

    // Status bar: size, colour, unit board, mode, port / found cards,
    // serial ports, project file, drag mode.
    f.setStatusBar(f.docks->StatusBar1);
    const int widths[] = {150, 140, 130, 50, 0, 60, 320, 110};
    // Bounded by both the panel count and the length of the array, so a status bar with fewer
    // panels is handled without reading or writing past either.
    for (int i = 0; i < f.docks->StatusBar1->panelCount() && i < 8; ++i)
        f.docks->StatusBar1->setPanelWidth(i, widths[i]);
    // The names run against the order: ComboBox1 goes into panel 4 and Combo1 into panel 5.
    const std::pair<int, qm::TComboBox*> lists[] = {{4, f.docks->ComboBox1}, {5, f.docks->Combo1}};
    for (const auto& [panel, list] : lists) {
        // Where a panel has no label the list is left as a plain child of the status bar;
        // otherwise the layout moves it into the label with no margin around it.
        if (QLabel* label = f.docks->StatusBar1->panelLabel(panel)) {
            auto* line = new QHBoxLayout(label);
            line->setContentsMargins(0, 0, 0, 0);
            line->addWidget(list);
        }
    }
    f.docks->ComboBox1->hide();
}

// The menus come first, so the tree toolbar is already filled when arrangeDocksAndStatus puts it
// above the program tree. Likewise the property dock has its contents before it is added to the
// window.
void arrangeMainWindow(TMAINForm& f)
{
    arrangeMenus(f);
    arrangePropertyPanels(f);
    f.panels.screen->arrange();
    arrangeDocksAndStatus(f);
    // Both timers are off while the constructor goes on to connect handlers, so neither can fire
    // into a half-connected window; whoever needs one has to enable it.
    f.Timer2->setEnabled(false);
    f.Timer3->setEnabled(false);
    f.resize(1200, 780);
}

} // namespace
