#pragma once
// The placement controls: the position and size spin edits of the text
// panel, the submenus "分区位置" and "分区大小" of the border toolbar with
// their items, and the placement items of the cell pop-up menu.
// Created by the placement panel (PlacementPanel::build for the edits,
// PlacementPanel::connect for the menu items); the window holds them
// (MainFormParts::placement) and the widgets belong to the window.

#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

struct PlacementParts {
    // on WB_Panel
    qm::TSpinEdit* SP_X = nullptr, *SP_Y = nullptr, *SP_W = nullptr, *SP_H = nullptr;

    // The submenus "分区位置" and "分区大小" of the border toolbar, their
    // items, the toolbar's own buttons and the cell pop-up menu's items.
    qm::TTBXSubmenuItem* TBXSubmenuItem3 = nullptr, *AreaSizeMenu = nullptr;
    qm::TTBXItem* TBXItem32 = nullptr, *TBXItem61 = nullptr, *TBXItem58 = nullptr, *TBXItem60 = nullptr, *TBXItem59 = nullptr;
    qm::TTBXItem* TBXItem62 = nullptr, *TBXItem49 = nullptr, *TBXItem37 = nullptr, *TBXItem38 = nullptr, *TBXItem40 = nullptr;
    qm::TTBXItem* TBXItem41 = nullptr, *TBXItem42 = nullptr, *TBXItem43 = nullptr, *TBXItem44 = nullptr, *TBXItem46 = nullptr;
    qm::TTBXItem* TBXItem47 = nullptr, *TBXItem79 = nullptr, *TBXItem80 = nullptr, *TBXItem63 = nullptr, *TBXItem69 = nullptr;
    qm::TTBXItem* TBXItem74 = nullptr, *TBXItem94 = nullptr, *TBXItem128 = nullptr, *TBXItem122 = nullptr, *TBXItem137 = nullptr;
    qm::TTBXItem* TBXItem136 = nullptr, *TBXItem123 = nullptr;
    qm::TTBXItem* N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N14 = nullptr, *N15 = nullptr;
    qm::TTBXItem* N16 = nullptr, *N19 = nullptr;
};
