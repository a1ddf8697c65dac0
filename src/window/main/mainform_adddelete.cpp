// Adding a program, adding an area of each type and deleting the selected
// program or area: records, tree nodes and cells are kept in step.
#include "window/main/mainform.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"
#include "window/text/text_panel_parts.h"

#include <algorithm>
#include <string>

#include "canvas/canvas_rules.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/screen_panel.h"
#include "window/area_renderers.h"
#include "link/device_dialog_rules.h"
#include "window/main/tree_rules.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"

namespace {

using qm::window::NodeKind;

// The limits never reach past the record slots.
int programLimit() { return std::min<int>(MaxPrograms, kProgramSlots); }
// The older families' image holds fewer areas than MaxAreas allows there:
// their limit is the one the family dialog sets.
int areaLimit()
{
    int limit = std::min<int>(MaxAreas, kAreaSlots);
    if (CardSeries < 2)
        if (const auto family = qm::link::familyLimits(std::max(CardSeries, 0)))
            limit = std::min<int>(limit, family->maxAreas);
    return limit;
}

void selectAsCurrent(TMAINForm& f, qm::TTreeNode* node)
{
    f.docks->RzCheckTree1->setSelected(node);
    CurTreeNode = node;
}

// After a command that changed the tree's selection: the panels and the
// view show what the tree now selects, as a click on it shows it, so an edit
// in them changes the program or area shown (never one deleted, nor
// another). The delete items keep what the command left them.
void showTreeSelection(TMAINForm& f)
{
    if (!f.docks->RzCheckTree1->Selected())
        return;
    const bool items = f.menus->TBSubmenuItem1->Enabled(), deleteItem = f.menus->TBXItem56->Enabled();
    f.RzCheckTree1MouseDown(f.self());
    f.menus->TBSubmenuItem1->setEnabled(items);
    f.menus->TBXItem56->setEnabled(deleteItem);
}

// After a node is gone: the tree's first node, then the named node when there is one.
void reselect(TMAINForm& f, qm::TTreeNode* named)
{
    selectAsCurrent(f, f.docks->RzCheckTree1->Items().firstNode());
    if (named)
        selectAsCurrent(f, named);
}

} // namespace

// ---- add program ----

void TMAINForm::TBXItem31Click(qm::Sender)
{
    AboutClickCount = 0;
    qm::TTreeNode* node = liveTreeNode();
    if (!node)
        return;
    qm::TTreeNode* screenNode = node;
    while (screenNode->Parent())
        screenNode = screenNode->Parent();

    const int screenNo = qiuxianshipingxuhao(screenNode->Text());
    if (screenAt(screenNo).ProgramCount >= programLimit()) {
        qm::warningBox(SProgramLimitPrefix + std::to_string(MaxPrograms) + SProgramLimitSuffix);
        return;
    }
    CurTreeNode = screenNode;

    const int n = ShowJiemuXuhao(screenNode->Text());
    qm::TTreeNode* programNode = docks->RzCheckTree1->Items().addChild(screenNode, SProgram + std::to_string(n));
    programNode->setImageIndex(21);
    programNode->setSelectedIndex(21);

    CurScreenName = screenNode->Text();
    CurProgramName = programNode->Text();
    CurScreenNo = screenNo;
    TxianshipingProp& screen = currentScreen();
    screen.ProgramCount = std::max(screen.ProgramCount, 0) + 1;
    CurProgramNo = screen.ProgramCount;
    qm::window::initProgramSlot(CurScreenNo, CurProgramNo, n);
    CurProgramNo = qiujiemuxuhao(CurProgramName);

    ShowPanel(0);
    ClearXianshiping();
    currentProgram().AreaCount = 0;
    showProgramBorderAndBackground();
    renderers().jmbj_jmbj(*this, 0);

    selectAsCurrent(*this, programNode);
    programNode->setStateIndex(0);
    docks->RzCheckTree1->FullExpand();
    showTreeSelection(*this);
}

// ---- add area ----

void TMAINForm::addArea(int areaType, qm::Sender)
{
    const qm::window::AreaAddRow* row = qm::window::areaAddRow(areaType);
    if (!row)
        return;
    if (row->clearsFileName)
        CurFileName.clear();
    blankAreaView();

    // The closing steps: overlap marks and the type's own refresh.
    auto close = [this, row](bool sameTypeOnly) {
        if (row->markOverlaps)
            chongdei();
        // At the limit the current cell may be an area of another type,
        // which the type's refresh would render wrongly.
        if (sameTypeOnly && (!CurCell || !qm::isAreaKind(CurCell->fenquleixing(), row->kind)))
            return;
        if (const qm::RichEditor editor = qm::areaKindRow(row->kind).richEditor; editor != qm::RichEditor::None)
            renderers().wordedit_toolbar(*this, qm::richEditorMode(editor));
        // The effect list shows the effect the area's record holds.
        if (row->resetEffect && CurAreaNo >= 1 && CurAreaNo <= kAreaSlots) {
            const auto name = qm::canvas::effectNameOf(currentProgram().AreaEffect[CurAreaNo]);
            textPanel->CB_Fanshi->setItemIndex(name ? textPanel->CB_Fanshi->indexOf(*name) : 0);
        }
    };

    if (currentProgram().AreaCount >= areaLimit()) {
        qm::warningBox(SAreaLimitPrefix + std::to_string(areaLimit()) + SAreaLimitSuffix);
        if (CurCell && hasCells())
            close(true);
        return;
    }

    qm::TTreeNode* node = liveTreeNode();
    const bool onScreen = node && (qm::window::nodeKind(*node) == NodeKind::Screen ||
                                   (row->screenWordNodes && qm::holdsWord(node->Text(), SScreen)));
    if (node && !onScreen && qm::window::nodeKind(*node) == NodeKind::Area)
        node = node->Parent();
    // The new area needs a program node to hang under.
    if (!node || onScreen || qm::window::nodeKind(*node) != NodeKind::Program) {
        qm::confirmationBox(SSelectProgram, qm::BoxButtons::Ok);
        return;
    }
    CurTreeNode = node;

    panels.screen->Append_rect(row->type(), row->treeImage, 0, 0, 1);
    ShowPanel(qm::showPanelNumber(qm::areaKindRow(row->kind).panel));
    if (CurCell && hasCells()) {
        fenquzuobiao(CurCell.data(), 0);
        close(false);
    }
}

// ---- delete ----

namespace {

void deleteProgramNode(TMAINForm& f, qm::TTreeNode* node)
{
    CurScreenName = node->Parent()->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    if (currentScreen().ProgramCount <= 0) {
        f.docks->RzCheckTree1->FullExpand();
        return;
    }
    // The node's own program, found by its name; a node that no record holds
    // deletes nothing (a lookup's fallback to program 1 would delete that one).
    const int d = qm::window::findProgramSlot(CurScreenNo, node->Text());
    const int current = d > 0 ? qm::window::removeProgram(CurScreenNo, d) : -1;
    if (current < 0) {
        f.docks->RzCheckTree1->FullExpand();
        return;
    }

    if (current == 0) {
        f.menus->TBSubmenuItem1->setEnabled(false);
        f.menus->TBXItem56->setEnabled(false);
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    }
    CurProgramName = currentScreen().Programs[std::max(current, 1)].ProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);

    CurTreeNode = nullptr;
    f.docks->RzCheckTree1->Items().deleteNode(node);
    reselect(f, qm::window::findChildNode(f.docks->RzCheckTree1->Items(), CurProgramName, CurScreenName));

    f.ClearXianshiping();
    f.showProgramBorderAndBackground();
    f.renderers().jmbj_jmbj(f, 0);
    f.xianshifenqu(1);
    f.docks->RzCheckTree1->FullExpand();
}

void deleteAreaNode(TMAINForm& f, qm::TTreeNode* node)
{
    const qm::TTreeNode* program = node->Parent();
    const qm::TTreeNode* screen = program->Parent();
    if (!screen) {
        f.docks->RzCheckTree1->FullExpand();
        return;
    }
    CurScreenName = screen->Text();
    CurProgramName = program->Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    if (currentProgram().AreaCount <= 0) {
        f.docks->RzCheckTree1->FullExpand();
        return;
    }
    if (!CurCell || !f.hasCells())
        return;
    const int d = qm::window::findAreaSlot(CurScreenNo, CurProgramNo, node->Text());
    if (d < 1) {
        f.docks->RzCheckTree1->FullExpand();
        return;
    }

    f.panels.screen->delfenquindex(node->Text());
    CurCell = f.screenPanel->CellBmp1;
    const int current = qm::window::removeArea(CurScreenNo, CurProgramNo, d);

    CurTreeNode = nullptr;
    if (current > 0) {
        CurAreaName = currentProgram().AreaName[current];
        CurAreaNo = qiufenquxuhao(CurAreaName);
        f.docks->RzCheckTree1->Items().deleteNode(node);
        reselect(f, qm::window::findChildNode(f.docks->RzCheckTree1->Items(), CurAreaName, CurProgramName, &CurScreenName));
        f.panels.screen->selectfenquindex(CurAreaName);
    } else {
        f.menus->TBSubmenuItem1->setEnabled(false);
        f.menus->TBXItem56->setEnabled(false);
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        CurProgramName = currentProgram().ProgramName;
        CurProgramNo = qiujiemuxuhao(CurProgramName);
        f.docks->RzCheckTree1->Items().deleteNode(node);
        reselect(f, qm::window::findChildNode(f.docks->RzCheckTree1->Items(), CurProgramName, CurScreenName));
    }
    f.docks->RzCheckTree1->FullExpand();
}

} // namespace

void TMAINForm::TBXItem30Click(qm::Sender)
{
    AboutClickCount = 0;
    qm::TTreeNode* node = liveTreeNode();
    if (!node) {
        qm::warningBox(SSelectItemToDelete);
        return;
    }
    const NodeKind kind = qm::window::nodeKind(*node);
    if (kind == NodeKind::Screen || (kind == NodeKind::Area && !find_fenquleixing(node->Text()))) {
        qm::warningBox(SSelectItemToDelete);
        docks->RzCheckTree1->FullExpand();
        return;
    }
    if (qm::confirmationBox(SConfirmDelete + node->Text() + SConfirmDeleteSuffix, qm::BoxButtons::YesNo) !=
        qm::ModalResult::Yes) {
        docks->RzCheckTree1->FullExpand();
        return;
    }
    if (kind == NodeKind::Program)
        deleteProgramNode(*this, node);
    else
        deleteAreaNode(*this, node);
    showTreeSelection(*this);
}

void TMAINForm::N11Click(qm::Sender sender)
{
    TBXItem30Click(sender);
}
