// The program tree: a click makes a screen, program or area current, rebuilds
// the cells of its program and shows its property panel; the shared helpers
// (number of a new program, area-name test, work-bitmap reset, the program's
// border panels and menus).
#include "window/main/mainform.h"
#include "platform/widgets/timers.h"
#include "window/canvas/program_panel_parts.h"
#include "window/clockmedia/background_parts.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/groups/group_panel.h"
#include "window/groups/group_panel_parts.h"
#include "window/menu_parts.h"

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "window/canvas/cellbmp.h"
#include "window/canvas/border_menus.h"
#include "window/canvas/screen_panel.h"
#include "window/canvas/held_strip_saves.h"
#include "canvas/strip_reset.h"
#include "image/program_table.h"
#include "window/area_renderers.h"
#include "window/main/tree_rules.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using qm::window::NodeKind;

constexpr qm::TColor kGrey = 0x808080;

// Runs the closing step of a tree click however the click body is left. An
// error of the closing step is thrown when the body ended normally; when the
// body's own error is already on its way it is shown and the body's goes on.
class ClickTail {
public:
    explicit ClickTail(std::function<void()> step) : step_(std::move(step)), pending_(std::uncaught_exceptions()) {}
    ClickTail(const ClickTail&) = delete;
    ClickTail& operator=(const ClickTail&) = delete;
    ~ClickTail() noexcept(false)
    {
        if (std::uncaught_exceptions() <= pending_) {
            step_();
            return;
        }
        try {
            step_();
        } catch (...) {
            qm::showException(std::current_exception());
        }
    }

private:
    std::function<void()> step_;
    int pending_;
};

} // namespace

qm::TTreeNode* TMAINForm::liveTreeNode() const
{
    return docks->RzCheckTree1->Items().contains(CurTreeNode) ? CurTreeNode : nullptr;
}

void TMAINForm::blankAreaView()
{
    screenPanel->Image1->newBitmap(screenPanel->Image1->Width(), screenPanel->Image1->Height(), kGrey);
}

void TMAINForm::applyProgramBorderPanels()
{
    ProgBorderWidth = currentProgram().BorderHeight;
    screenPanel->TOPPanel->setHeight(ProgBorderWidth);
    screenPanel->BOTTOMPanel->setHeight(ProgBorderWidth);
    screenPanel->LEFTPanel->setWidth(ProgBorderWidth);
    screenPanel->RIGHTPanel->setWidth(ProgBorderWidth);
}

void TMAINForm::showProgramBorderAndBackground()
{
    // Copies: the converters store their words back into the same record.
    const TjiemuProp& p = currentProgram();
    const std::string speed = p.BorderSpeed, action = p.BorderAction, name = p.BorderName;
    const std::string bgMode = p.BackgroundMode, bgSpeed = p.BackgroundSpeed;
    BorderMenus& borders = *panels.borders;
    borders.lsbk_sudu(speed);
    borders.lsbk_fanshi(action);
    borders.lsbk_hy(name);
    borders.bj_fanshi(bgMode);
    borders.bj_sudu(bgSpeed);
}

int TMAINForm::ShowJiemuXuhao(const std::string& screenText)
{
    return qm::window::ShowJiemuXuhao(docks->RzCheckTree1->Items(), screenText);
}

bool TMAINForm::find_fenquleixing(const std::string& text)
{
    return qm::window::find_fenquleixing(text);
}

void TMAINForm::ResetStripBitmaps()
{
    screenPanel->Image2->setPicture(qm::neutralPicture());
    std::string error;
    if (!qm::ResetStripBitmaps(&error))
        throw std::runtime_error(error);
}

void TMAINForm::RzCheckTree1GetSelectedIndex(qm::Sender, qm::TTreeNode* node)
{
    if (node)
        node->setSelectedIndex(node->ImageIndex());
}

// ---- the tree click ----

namespace {

void clickScreenNode(TMAINForm& f, qm::TTreeNode& node)
{
    f.docks->RzCheckTree1->FullExpand();
    f.menus->TBSubmenuItem1->setEnabled(false);
    f.menus->TBXItem56->setEnabled(false);

    CurScreenName = node.Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramName = currentScreen().Programs[1].ProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    f.ShowPanel(99);

    const std::string group = f.docks->RzCheckTree1->Items().firstNode()->Text();
    f.panels.groups->showGroupCaptions(group);
    f.panels.groups->showGroupFileControls(currentScreen().CommMode == SLan && MultiScreenMode > 0 &&
                                           f.docks->RzCheckTree->Items().count() >= 1);
    f.screenPanel->CellBmp1->RemoveAllFocus();

    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    f.ClearXianshiping();
    f.panels.screen->showCellsReusingPictures();
    f.showProgramBorderAndBackground();
}


// A program whose dates the program panel cannot show is refused before
// the click changes anything: the panel goes on showing the record it
// shows, and the tree goes back to that record's node.
void refuseUnreadableDates(TMAINForm& f, const qm::TTreeNode& node, qm::TTreeNode* shown)
{
    const int screenNo = qiuxianshipingxuhao(node.Parent()->Text());
    if (screenNo < 1 || static_cast<std::size_t>(screenNo) > ScreenProps.size())
        return;
    const int keptScreenNo = CurScreenNo;
    CurScreenNo = screenNo;
    const int programNo = qiujiemuxuhao(node.Text());
    CurScreenNo = keptScreenNo;
    const TjiemuProp& program = ScreenProps[static_cast<std::size_t>(screenNo - 1)].Programs[programNo];
    // Told as the download tells it.
    if (std::string why = qm::image::programDateRefusal(program, screenNo - 1, programNo); !why.empty()) {
        f.docks->RzCheckTree1->setSelected(shown);
        CurTreeNode = shown;
        throw std::runtime_error(why);
    }
}

void clickProgramNode(TMAINForm& f, qm::TTreeNode& node)
{
    CurScreenName = node.Parent()->Text();
    CurProgramName = node.Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    f.ShowPanel(0);
    f.screenPanel->CellBmp1->RemoveAllFocus();
    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    f.panels.properties->fillProgramPanel(currentProgram(), true);
    f.ClearXianshiping();
    f.panels.screen->showCellsReusingPictures();
    f.showProgramBorderAndBackground();
}

void showAreaExtras(TMAINForm& f, qm::window::AreaExtras extras)
{
    using qm::window::AreaExtras;
    if (extras == AreaExtras::None)
        return;
    if (extras == AreaExtras::Animation) {
        f.mediaPanels->Button6->setVisible(false);
        f.mediaPanels->DH_CK_BCYT->setVisible(true);
    } else if (extras == AreaExtras::ColorText) {
        f.mediaPanels->Button6->setVisible(true);
        f.mediaPanels->DH_CK_BCYT->setVisible(false);
    }
    // The list shows speed n at item n - 1, as the animation panel stores it.
    f.mediaPanels->DH_CB_DHSD->setItemIndex(currentProgram().AreaAnimSpeed[CurAreaNo] - 1);
    f.mediaPanels->Edit7->setText(std::to_string(f.mediaPanels->DH_CB_DHSD->ItemIndex() + 1));
}

void clickAreaNode(TMAINForm& f, qm::TTreeNode& node)
{
    const std::optional<qm::window::AreaNodeKind> kind = qm::window::areaNodeKind(node.Text());
    // An area node sits under a program under a screen; any other node
    // holds no area of the records.
    const qm::TTreeNode* program = node.Parent();
    const qm::TTreeNode* screen = program ? program->Parent() : nullptr;
    if (!kind || !screen)
        return;

    CurScreenName = screen->Text();
    CurProgramName = program->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    CurClockKind = qm::clockKindNumber(kind->clockKind);
    CurAreaName = node.Text();
    CurAreaNo = qiufenquxuhao(CurAreaName);
    showAreaExtras(f, kind->extras);

    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    f.ClearXianshiping();
    f.panels.screen->showCellsReusingPictures();
    f.panels.screen->selectfenquindex(node.Text());

    if (TCellBmp* cell = CurCell.data(); cell && cell != f.screenPanel->CellBmp1) {
        cell->setxianshiping(CurScreenName);
        cell->setjiemu(CurProgramName);
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        CurProgramNo = qiujiemuxuhao(CurProgramName);
        CurAreaName = node.Text();
        CurAreaNo = qiufenquxuhao(CurAreaName);
        const TjiemuProp& p = currentProgram();
        cell->setCaption(p.AreaName[CurAreaNo]);
        cell->setfenquleixing(p.AreaType[CurAreaNo]);
        cell->setGeometry(p.AreaX[CurAreaNo], p.AreaY[CurAreaNo], p.AreaWidth[CurAreaNo], p.AreaHeight[CurAreaNo]);
    }

    f.showProgramBorderAndBackground();
    f.renderers().jmbj_jmbj(f, 0);
    if (kind->extras == qm::window::AreaExtras::Animation || kind->extras == qm::window::AreaExtras::ColorText)
        showAreaExtras(f, kind->extras);
    f.ShowPanel(qm::showPanelNumber(kind->panel));
}

// The end of a click: the background view and the work-image size for a
// screen or program node, then the work-bitmap reset, which also stands for
// the border strips drawn during the click (held, not written).
void finishTreeClick(TMAINForm& f, NodeKind kind, qm::window::HeldStripSaves& held)
{
    if (kind != NodeKind::Area) {
        f.renderers().jmbj_jmbj(f, 0);
        f.screenPanel->Image1->setWidth(f.screenPanel->mainImage->Width());
        f.screenPanel->Image1->setHeight(f.screenPanel->mainImage->Height());
        f.screenPanel->Panel7->setHeight(f.screenPanel->Image1->Height());
        f.screenPanel->Panel7->setWidth(f.screenPanel->Image1->Width());
    }
    try {
        f.ResetStripBitmaps();
    } catch (...) {
        // The strips stay as drawn, as when they were written at once.
        std::string error;
        held.writeAll(&error);
        throw;
    }
    held.drop();
}

} // namespace

void TMAINForm::RzCheckTree1MouseDown(qm::Sender)
{
    // The area being typed in is left: its document and picture are written.
    flushWordEdits();
    InteractiveView = 9;
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    mediaPanels->BitBtn3->setCaption(G("播放"));
    backgroundPanel->BitBtn2->setCaption(G("播放"));
    AboutClickCount = 0;

    blankAreaView();
    screenPanel->CellBmp1->RemoveAllFocus();

    qm::TTreeNode* const shown = liveTreeNode();
    CurTreeNode = docks->RzCheckTree1->Selected();
    if (!CurTreeNode)
        return;
    qm::TTreeNode& node = *CurTreeNode;
    const NodeKind kind = qm::window::nodeKind(node);

    bool rendered = false;
    {
        qm::window::HeldStripSaves held;
        ClickTail tail([this, kind, &held] { finishTreeClick(*this, kind, held); });

        menus->TBSubmenuItem1->setEnabled(true);
        menus->TBXItem56->setEnabled(true);
        CurClockKind = 0;
        EditMode = kProgrammode;
        screenPanel->Image1->setAutoSize(false);
        screenPanel->Image1->setStretch(false);

        switch (kind) {
        case NodeKind::Screen: clickScreenNode(*this, node); break;
        case NodeKind::Program:
            refuseUnreadableDates(*this, node, shown);
            clickProgramNode(*this, node);
            break;
        case NodeKind::Area: clickAreaNode(*this, node); break;
        }

        ShowLinkControls();
        ShowScreenStatus();
        EditMode = kKeymode;
        if (CurCell && hasCells()) {
            panels.screen->renderCurrentCell();
            EditMode = kKeymode;
            chongdei();
            rendered = true;
        }
    }
    if (rendered)
        ShowLinkControls();
}

void TMAINForm::connectTreeHandlers()
{
    docks->RzCheckTree1->OnMouseDown = [this](qm::Sender s, qm::MouseButton, qm::ShiftState, int, int) {
        RzCheckTree1MouseDown(s);
    };
    docks->RzCheckTree1->OnGetSelectedIndex = [this](qm::Sender s, qm::TTreeNode* node) {
        RzCheckTree1GetSelectedIndex(s, node);
    };

    for (qm::TTBXItem* item : {menus->TBXItem9, menus->TBXItem150, menus->TBXItem31})
        item->OnClick = [this](qm::Sender s) { TBXItem31Click(s); };
    for (qm::TTBXItem* item : {menus->TBXItem56, menus->TBXItem52, menus->TBXItem30})
        item->OnClick = [this](qm::Sender s) { TBXItem30Click(s); };
    menus->N11->OnClick = [this](qm::Sender s) { N11Click(s); };

    // The tree toolbar's item and the main toolbar's item of each area type.
    const struct {
        int type;
        qm::TTBXItem* treeItem;
        qm::TTBXItem* toolbarItem;
    } areaItems[] = {
        {1, menus->TBXItem35, menus->TBXItem187}, {2, menus->TBXItem36, menus->TBXItem186}, {3, menus->TBXItem27, menus->TBXItem188},
        {4, menus->TBXItem68, menus->TBXItem189}, {5, menus->TBXItem67, menus->TBXItem195}, {6, menus->TBXItem64, menus->TBXItem119},
        {7, menus->TBXItem29, menus->TBXItem121}, {8, menus->TBXItem20, menus->TBXItem73},  {9, menus->TBXItem86, menus->TBXItem117},
        {10, menus->TBXItem28, menus->TBXItem118}, {13, menus->TBXItem33, nullptr},
    };
    for (const auto& a : areaItems) {
        const int type = a.type;
        for (qm::TTBXItem* item : {a.treeItem, a.toolbarItem})
            if (item)
                item->OnClick = [this, type](qm::Sender s) { addArea(type, s); };
    }
}
