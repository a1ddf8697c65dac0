// The program tree: a click makes a screen, program or area current, rebuilds
// the cells of its program and shows its property panel; the shared helpers
// (number of a new program, area-name test, work-bitmap reset, the program's
// border panels and menus).
#include "window/mainform.h"
#include "window/main/program_panel.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "window/area_renderers.h"
#include "window/main/tree_rules.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"

namespace {

using qm::tree::NodeKind;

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
    return RzCheckTree1->Items().contains(CurTreeNode) ? CurTreeNode : nullptr;
}

void TMAINForm::blankAreaView()
{
    Image1->newBitmap(Image1->Width(), Image1->Height(), kGrey);
}

void TMAINForm::applyProgramBorderPanels()
{
    ProgBorderWidth = currentProgram().BorderHeight;
    TOPPanel->setHeight(ProgBorderWidth);
    BOTTOMPanel->setHeight(ProgBorderWidth);
    LEFTPanel->setWidth(ProgBorderWidth);
    RIGHTPanel->setWidth(ProgBorderWidth);
}

void TMAINForm::showProgramBorderAndBackground()
{
    // Copies: the converters store their words back into the same record.
    const TjiemuProp& p = currentProgram();
    const std::string speed = p.BorderSpeed, action = p.BorderAction, name = p.BorderName;
    const std::string bgMode = p.BackgroundMode, bgSpeed = p.BackgroundSpeed;
    lsbk_sudu(speed);
    lsbk_fanshi(action);
    lsbk_hy(name);
    bj_fanshi(bgMode);
    bj_sudu(bgSpeed);
}

int TMAINForm::ShowJiemuXuhao(const std::string& screenText)
{
    return qm::tree::ShowJiemuXuhao(RzCheckTree1->Items(), screenText);
}

bool TMAINForm::find_fenquleixing(const std::string& text)
{
    return qm::tree::find_fenquleixing(text);
}

void TMAINForm::ResetStripBitmaps()
{
    Image2->setPicture(qm::neutralPicture());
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
    f.RzCheckTree1->FullExpand();
    f.TBSubmenuItem1->setEnabled(false);
    f.TBXItem56->setEnabled(false);

    CurScreenName = node.Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramName = currentScreen().Programs[1].ProgramName;
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    f.ShowPanel(99);

    const std::string group = f.RzCheckTree1->Items().firstNode()->Text();
    f.Label14->setCaption(G("群<") + group + G(">对应的工程文件"));
    f.Label93->setCaption(G("群<") + group + G(">内显示屏属性"));
    const bool groupFiles =
        currentScreen().CommMode == SLan && MultiScreenMode > 0 && f.RzCheckTree->Items().count() >= 1;
    for (QWidget* w : {static_cast<QWidget*>(f.Label14), static_cast<QWidget*>(f.Edit11),
                       static_cast<QWidget*>(f.Button222), static_cast<QWidget*>(f.Button8)})
        w->setVisible(groupFiles);
    f.CellBmp1->RemoveAllFocus();

    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    f.ClearXianshiping();
    f.xianshifenqu(1);
    f.showProgramBorderAndBackground();
}


void clickProgramNode(TMAINForm& f, qm::TTreeNode& node)
{
    CurScreenName = node.Parent()->Text();
    CurProgramName = node.Text();
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    f.ShowPanel(0);
    f.CellBmp1->RemoveAllFocus();
    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    fillProgramPanel(f, currentProgram(), true);
    f.ClearXianshiping();
    f.xianshifenqu(1);
    f.showProgramBorderAndBackground();
}

void showAreaExtras(TMAINForm& f, qm::tree::AreaExtras extras)
{
    using qm::tree::AreaExtras;
    if (extras == AreaExtras::None)
        return;
    if (extras == AreaExtras::Animation) {
        f.Button6->setVisible(false);
        f.DH_CK_BCYT->setVisible(true);
    } else if (extras == AreaExtras::ColorText) {
        f.Button6->setVisible(true);
        f.DH_CK_BCYT->setVisible(false);
    }
    // The list shows speed n at item n - 1, as the animation panel stores it.
    f.DH_CB_DHSD->setItemIndex(currentProgram().AreaAnimSpeed[CurAreaNo] - 1);
    f.Edit7->setText(std::to_string(f.DH_CB_DHSD->ItemIndex() + 1));
}

void clickAreaNode(TMAINForm& f, qm::TTreeNode& node)
{
    const qm::tree::AreaNodeKind* kind = qm::tree::areaNodeKind(node.Text());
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
    CurClockKind = kind->clockKind;
    CurAreaName = node.Text();
    CurAreaNo = qiufenquxuhao(CurAreaName);
    showAreaExtras(f, kind->extras);

    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
    f.ClearXianshiping();
    f.xianshifenqu(1);
    f.selectfenquindex(node.Text());

    if (TCellBmp* cell = CurCell.data(); cell && cell != f.CellBmp1) {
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
    if (kind->extras == qm::tree::AreaExtras::Animation || kind->extras == qm::tree::AreaExtras::ColorText)
        showAreaExtras(f, kind->extras);
    f.ShowPanel(kind->panelKind);
}

// Step 8 of a click: the background view and the work-image size for a
// screen or program node, then the work-bitmap reset.
void finishTreeClick(TMAINForm& f, NodeKind kind)
{
    if (kind != NodeKind::Area) {
        f.renderers().jmbj_jmbj(f, 0);
        f.Image1->setWidth(f.mainImage->Width());
        f.Image1->setHeight(f.mainImage->Height());
        f.Panel7->setHeight(f.Image1->Height());
        f.Panel7->setWidth(f.Image1->Width());
    }
    f.ResetStripBitmaps();
}

} // namespace

void TMAINForm::RzCheckTree1MouseDown(qm::Sender)
{
    InteractiveView = 9;
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    BitBtn3->setCaption(G("播放"));
    BitBtn2->setCaption(G("播放"));
    AboutClickCount = 0;

    blankAreaView();
    CellBmp1->RemoveAllFocus();

    CurTreeNode = RzCheckTree1->Selected();
    if (!CurTreeNode)
        return;
    qm::TTreeNode& node = *CurTreeNode;
    const NodeKind kind = qm::tree::nodeKind(node);

    bool rendered = false;
    {
        ClickTail tail([this, kind] { finishTreeClick(*this, kind); });

        TBSubmenuItem1->setEnabled(true);
        TBXItem56->setEnabled(true);
        CurClockKind = 0;
        EditMode = kProgrammode;
        Image1->setAutoSize(false);
        Image1->setStretch(false);

        switch (kind) {
        case NodeKind::Screen: clickScreenNode(*this, node); break;
        case NodeKind::Program: clickProgramNode(*this, node); break;
        case NodeKind::Area: clickAreaNode(*this, node); break;
        }

        ShowLinkControls();
        ShowScreenStatus();
        EditMode = kKeymode;
        if (CurCell && hasCells()) {
            fenquzuobiao(CurCell.data(), 1);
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
    RzCheckTree1->OnMouseDown = [this](qm::Sender s, qm::MouseButton, qm::ShiftState, int, int) {
        RzCheckTree1MouseDown(s);
    };
    RzCheckTree1->OnGetSelectedIndex = [this](qm::Sender s, qm::TTreeNode* node) {
        RzCheckTree1GetSelectedIndex(s, node);
    };

    for (qm::TTBXItem* item : {TBXItem9, TBXItem150, TBXItem31})
        item->OnClick = [this](qm::Sender s) { TBXItem31Click(s); };
    for (qm::TTBXItem* item : {TBXItem56, TBXItem52, TBXItem30})
        item->OnClick = [this](qm::Sender s) { TBXItem30Click(s); };
    N11->OnClick = [this](qm::Sender s) { N11Click(s); };

    // The tree toolbar's item and the main toolbar's item of each area type.
    const struct {
        int type;
        qm::TTBXItem* treeItem;
        qm::TTBXItem* toolbarItem;
    } areaItems[] = {
        {1, TBXItem35, TBXItem187}, {2, TBXItem36, TBXItem186}, {3, TBXItem27, TBXItem188},
        {4, TBXItem68, TBXItem189}, {5, TBXItem67, TBXItem195}, {6, TBXItem64, TBXItem119},
        {7, TBXItem29, TBXItem121}, {8, TBXItem20, TBXItem73},  {9, TBXItem86, TBXItem117},
        {10, TBXItem28, TBXItem118}, {13, TBXItem33, nullptr},
    };
    for (const auto& a : areaItems) {
        const int type = a.type;
        for (qm::TTBXItem* item : {a.treeItem, a.toolbarItem})
            if (item)
                item->OnClick = [this, type](qm::Sender s) { addArea(type, s); };
    }
}
