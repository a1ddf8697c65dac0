// Small handlers of the main window that belong to no panel: the skin
// choice, showing and hiding the toolbar panel, the hidden click counter
// that opens the about box, the repair dialog, the help menu, the zoom of
// the area view and the exit item.
#include "window/main/mainform.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

#include <QMenuBar>

#include <memory>

#include "window/main/small_windows.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/view_zoom.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/skins.h"

namespace {

// Presses on the toolbar panel before the about box opens.
constexpr int kAboutPresses = 50;

} // namespace

void TMAINForm::connectShellHandlers()
{
    // The first skin is the one in force at start (see main).
    docks->bsSkinRadioGroup1->setItemIndex(0);
    docks->bsSkinRadioGroup1->OnClick = [this](qm::Sender s) { bsSkinRadioGroup1Click(s); };
    // A load puts the saved choice into the group and then applies the
    // group's choice. Setting a new choice already ran the click; a project
    // without a choice leaves the group, and so the skin, as it was.
    ProjectFileHooks& hooks = projectFileHooks();
    hooks.skinLoaded = [this, showChoice = std::move(hooks.skinLoaded)](std::int32_t index) {
        const int before = docks->bsSkinRadioGroup1->ItemIndex();
        if (showChoice)
            showChoice(index);
        if (docks->bsSkinRadioGroup1->ItemIndex() == before)
            bsSkinRadioGroup1Click(self());
    };

    for (qm::TTBXItem* item : {menus->N22, menus->TBXItem129})
        item->OnClick = [this](qm::Sender s) { N22Click(s); };
    placement->TBXSubmenuItem3->OnClick = [this](qm::Sender s) { TBXSubmenuItem3Click(s); };
    screenPanel->Panel5->OnMouseDown = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        Panel5MouseDown(s, b, sh, x, y);
    };

    // "常规故障排除" is an item of the repair submenu beside the hardware
    // settings: opening the submenu runs neither.
    menus->TBXItem142->setEnabled(true);
    menus->TBXItem142->OnClick = [this](qm::Sender s) { TBXItem142Click(s); };

    menus->MenuHelp = new qm::TTBXSubmenuItem("MenuHelp", G("帮助"), this);
    menus->TBXItem26 = new qm::TTBXItem("TBXItem26", G("简介"), this);
    menus->MenuHelp->add(menus->TBXItem26);
    menuBar()->addAction(menus->MenuHelp);
    menus->TBXItem26->OnClick = [this](qm::Sender s) { TBXItem26Click(s); };

    menus->TBXItem11 = new qm::TTBXItem("TBXItem11", G("退出"), this);
    menus->TBXToolbar1->addSeparator();
    menus->TBXToolbar1->add(menus->TBXItem11);
    menus->TBXItem11->OnClick = [this](qm::Sender s) { TBXItem11Click(s); };

    // The zoom submenus of the border toolbar.
    struct ZoomItem {
        qm::TTBXItem*& item;
        const char* name;
        const char* caption;
        void (TMAINForm::*handler)(qm::Sender);
    };
    menus->ZoomInMenu = new qm::TTBXSubmenuItem("ZoomInMenu", G("放大"), this);
    menus->ZoomOutMenu = new qm::TTBXSubmenuItem("ZoomOutMenu", G("缩小"), this);
    const ZoomItem enlarge[] = {
        {menus->TBXItem170, "TBXItem170", "放大5倍", &TMAINForm::TBXItem170Click},
        {menus->TBXItem184, "TBXItem184", "放大4倍", &TMAINForm::TBXItem184Click},
        {menus->TBXItem172, "TBXItem172", "放大3倍", &TMAINForm::TBXItem172Click},
        {menus->TBXItem185, "TBXItem185", "放大2倍", &TMAINForm::TBXItem185Click},
        {menus->TBXItem171, "TBXItem171", "恢复原图", &TMAINForm::TBXItem171Click},
    };
    const ZoomItem reduce[] = {
        {menus->TBXItem190, "TBXItem190", "缩小5倍", &TMAINForm::TBXItem190Click},
        {menus->TBXItem191, "TBXItem191", "缩小4倍", &TMAINForm::TBXItem191Click},
        {menus->TBXItem192, "TBXItem192", "缩小3倍", &TMAINForm::TBXItem192Click},
        {menus->TBXItem193, "TBXItem193", "缩小2倍", &TMAINForm::TBXItem193Click},
        {menus->TBXItem194, "TBXItem194", "恢复原图", &TMAINForm::TBXItem194Click},
    };
    for (const auto& [menu, items] : {std::pair{menus->ZoomInMenu, enlarge}, std::pair{menus->ZoomOutMenu, reduce}}) {
        for (int i = 0; i < 5; ++i) {
            const ZoomItem& z = items[i];
            z.item = new qm::TTBXItem(z.name, G(z.caption), this);
            z.item->OnClick = [this, handler = z.handler](qm::Sender s) { (this->*handler)(s); };
            menu->add(z.item);
        }
        menus->TBXToolbar5->add(menu);
    }
}

void TMAINForm::bsSkinRadioGroup1Click(qm::Sender)
{
    // Indexes 0..4 are the five skins; no choice (-1) changes nothing.
    qm::applySkin(docks->bsSkinRadioGroup1->ItemIndex());
}

void TMAINForm::N22Click(qm::Sender)
{
    ToolbarShown = screenPanel->Panel5->Visible() ? 0 : 1;
    showToolbarState();
}

void TMAINForm::TBXSubmenuItem3Click(qm::Sender)
{
    menus->TBXItem129->setVisible(true);
}

void TMAINForm::Panel5MouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int x, int y)
{
    // Only presses on the panel itself count, not those on its toolbars.
    if (screenPanel->Panel5->childAt(x, y))
        return;
    ++AboutClickCount;
    if (AboutClickCount > kAboutPresses) {
        TFABOUT about(this);
        about.showModal();
        AboutClickCount = 0;
    }
}

void TMAINForm::TBXItem142Click(qm::Sender)
{
    AboutClickCount = 0;
    TFguzhang repair(this);
    repair.timedPlayBox = programPanel->JM_CK_DSBF;
    repair.showModal();
}

void TMAINForm::TBXItem26Click(qm::Sender)
{
    TFABOUT about(this);
    about.showModal();
}

void TMAINForm::TBXItem11Click(qm::Sender)
{
    close();
}

void TMAINForm::fitAreaView(int width, int height)
{
    screenPanel->Panel7->setWidth(width);
    screenPanel->Panel7->setHeight(height);
    const qm::ViewSize base = qm::zoomBase({screenPanel->Panel7->Width(), screenPanel->Panel7->Height()});
    ZoomBaseWidth = base.width;
    ZoomBaseHeight = base.height;
}

void TMAINForm::sizeWorkImage(int width, int height)
{
    screenPanel->Image1->setAutoSize(false);
    screenPanel->Image1->setBounds(0, 0, width, height);
    fitAreaView(width, height);
}

void TMAINForm::zoomAreaView(int factor, bool enlarge)
{
    const qm::ViewSize size = qm::zoomedView({ZoomBaseWidth, ZoomBaseHeight}, factor, enlarge);
    screenPanel->Image1->setAutoSize(false);
    screenPanel->Image1->setStretch(true);
    // The frame Panel7 follows the image (see the canvas aligner).
    screenPanel->Image1->setHeight(size.height);
    screenPanel->Image1->setWidth(size.width);
}

void TMAINForm::TBXItem170Click(qm::Sender) { zoomAreaView(5, true); }
void TMAINForm::TBXItem184Click(qm::Sender) { zoomAreaView(4, true); }
void TMAINForm::TBXItem172Click(qm::Sender) { zoomAreaView(3, true); }
void TMAINForm::TBXItem185Click(qm::Sender) { zoomAreaView(2, true); }
void TMAINForm::TBXItem171Click(qm::Sender) { zoomAreaView(1, true); }
void TMAINForm::TBXItem190Click(qm::Sender) { zoomAreaView(5, false); }
void TMAINForm::TBXItem191Click(qm::Sender) { zoomAreaView(4, false); }
void TMAINForm::TBXItem192Click(qm::Sender) { zoomAreaView(3, false); }
void TMAINForm::TBXItem193Click(qm::Sender) { zoomAreaView(2, false); }
void TMAINForm::TBXItem194Click(qm::Sender) { zoomAreaView(1, false); }
