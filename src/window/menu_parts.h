#pragma once
// The menus and toolbars of the main window: the menu bar, the main,
// program tree and border toolbars, the cell pop-up menu and their items.
// Created by the window's createMenus (the border menus' items by
// BorderMenus::build, the background items by BackgroundPanel::build); the
// window holds them (MainFormParts::menus) and the widgets belong to the
// window.

#include "platform/widgets/menus.h"

class QMenu;

struct MenuParts {
    QMenu* PopupMenu1 = nullptr;   // the cell's pop-up menu
    qm::TTBXToolbar* TBXToolbar1 = nullptr;   // main toolbar
    qm::TTBXToolbar* TBXToolbar4 = nullptr;   // program tree toolbar
    qm::TTBXToolbar* TBXToolbar5 = nullptr;   // border toolbar
    qm::TTBXSubmenuItem* MenuFile = nullptr, *MenuProgram = nullptr, *MenuSettings = nullptr, *MenuSend = nullptr, *MenuView = nullptr, *TBXSubmenuItem40 = nullptr;
    qm::TTBXSubmenuItem* RepairMenu = nullptr, *ToolbarAreaMenu = nullptr, *TreeAreaMenu = nullptr, *TBSubmenuItem1 = nullptr, *TBXSubmenuItem8 = nullptr, *TBXSubmenuItem9 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem71 = nullptr, *TBXSubmenuItem58 = nullptr, *TBXSubmenuItem64 = nullptr, *TBXSubmenuItem68 = nullptr, *TBXSubmenuItem65 = nullptr, *TBXSubmenuItem69 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem66 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem70 = nullptr;
    qm::TTBXItem* TBXItem4 = nullptr, *TBXItem1 = nullptr, *TBXItem2 = nullptr, *TBXItem3 = nullptr, *MenuExit = nullptr, *TBXItem9 = nullptr;
    qm::TTBXItem* TBXItem56 = nullptr, *TBXItem81 = nullptr, *TBXItem16 = nullptr, *TBXItem22 = nullptr, *TBXItem14 = nullptr, *TBXItem70 = nullptr;
    qm::TTBXItem* TBXItem34 = nullptr, *TBXItem18 = nullptr, *TBXItem19 = nullptr, *TBXItem129 = nullptr, *TBXItem87 = nullptr, *TBXItem88 = nullptr;
    qm::TTBXItem* TBXItem93 = nullptr, *TBXItem39 = nullptr, *TBXItem48 = nullptr, *TBItem1 = nullptr, *TBXItem50 = nullptr, *TBXItem150 = nullptr;
    qm::TTBXItem* TBXItem52 = nullptr, *TBXItem7 = nullptr, *TBXItem13 = nullptr, *TBXItem51 = nullptr, *TBXItem142 = nullptr, *TBXItem143 = nullptr;
    qm::TTBXItem* TBXItem187 = nullptr;
    qm::TTBXItem* TBXItem186 = nullptr, *TBXItem188 = nullptr, *TBXItem189 = nullptr, *TBXItem195 = nullptr, *TBXItem119 = nullptr, *TBXItem121 = nullptr;
    qm::TTBXItem* TBXItem73 = nullptr, *TBXItem117 = nullptr, *TBXItem118 = nullptr, *TBXItem31 = nullptr, *TBXItem35 = nullptr, *TBXItem36 = nullptr;
    qm::TTBXItem* TBXItem27 = nullptr, *TBXItem68 = nullptr, *TBXItem67 = nullptr, *TBXItem64 = nullptr, *TBXItem29 = nullptr, *TBXItem20 = nullptr;
    qm::TTBXItem* TBXItem86 = nullptr, *TBXItem28 = nullptr, *TBXItem33 = nullptr, *TBXItem30 = nullptr, *N10 = nullptr, *N11 = nullptr;
    qm::TTBXItem* N22 = nullptr, *TBXItem75 = nullptr, *TBXItem76 = nullptr, *TBXItem77 = nullptr, *TBXItem78 = nullptr, *TBXItem246 = nullptr;
    qm::TTBXItem* TBXItem245 = nullptr, *TBXItem244 = nullptr, *TBXItem248 = nullptr, *TBXItem247 = nullptr, *TBXItem102 = nullptr, *TBXItem101 = nullptr;
    qm::TTBXItem* TBXItem100 = nullptr, *TBXItem156 = nullptr, *TBXItem95 = nullptr, *TBXItem151 = nullptr, *TBXItem109 = nullptr, *TBXItem108 = nullptr;
    qm::TTBXItem* TBXItem107 = nullptr, *TBXItem219 = nullptr, *TBXItem220 = nullptr, *TBXItem221 = nullptr, *TBXItem222 = nullptr, *TBXItem250 = nullptr;
    qm::TTBXItem* TBXItem251 = nullptr, *TBXItem252 = nullptr, *TBXItem253 = nullptr, *TBXItem254 = nullptr, *TBXItem197 = nullptr, *TBXItem198 = nullptr;
    qm::TTBXItem* TBXItem202 = nullptr, *TBXItem201 = nullptr, *TBXItem204 = nullptr, *TBXItem209 = nullptr, *TBXItem211 = nullptr, *TBXItem217 = nullptr;
    qm::TTBXItem* TBXItem218 = nullptr, *TBXItem238 = nullptr, *TBXItem225 = nullptr, *TBXItem226 = nullptr, *TBXItem227 = nullptr, *TBXItem228 = nullptr;
    qm::TTBXItem* TBXItem229 = nullptr, *TBXItem230 = nullptr, *TBXItem234 = nullptr, *TBXItem237 = nullptr, *TBXItem236 = nullptr, *TBXItem235 = nullptr;
    qm::TTBXItem* TBXItem239 = nullptr, *TBXItem231 = nullptr, *TBXItem232 = nullptr, *TBXItem233 = nullptr, *TBXItem240 = nullptr, *TBXItem241 = nullptr;
    qm::TTBXItem* TBXItem242 = nullptr, *TBXItem243 = nullptr, *TBXItem256 = nullptr, *TBXItem257 = nullptr, *TBXItem258 = nullptr, *TBXItem259 = nullptr;
    qm::TTBXItem* TBXItem260 = nullptr;

    // The help menu, the zoom submenus of the border toolbar, the exit item
    // of the main toolbar and the download status list.
    qm::TTBXSubmenuItem* MenuHelp = nullptr, *ZoomInMenu = nullptr, *ZoomOutMenu = nullptr;
    qm::TTBXItem* TBXItem26 = nullptr, *TBXItem11 = nullptr;
    qm::TTBXItem* TBXItem170 = nullptr, *TBXItem184 = nullptr, *TBXItem172 = nullptr, *TBXItem185 = nullptr, *TBXItem171 = nullptr;
    qm::TTBXItem* TBXItem190 = nullptr, *TBXItem191 = nullptr, *TBXItem192 = nullptr, *TBXItem193 = nullptr, *TBXItem194 = nullptr;
    qm::TTBXSubmenuItem* MenuPreview = nullptr;
    qm::TTBXItem* TBXItem130 = nullptr;
    qm::TTBXItem* TBXItem15 = nullptr;

    // Border menus: no-border items (TBXItem70Click serves the program's
    // TBXItem45; the item TBXItem70 is the USB export's), pattern palettes
    // (large 1 / 6, medium 2 / 5, small 3 / 4; program / area) and the
    // picker items.
    qm::TTBXItem* TBXItem45 = nullptr, *TBXItem157 = nullptr, *TBXItem135 = nullptr, *TBXItem196 = nullptr;
    qm::TTBXSubmenuItem* ToolbarTimeMenu = nullptr;   // toolbar "调整亮度和时间及开关机"
    qm::TTBXItem* TBXItem17 = nullptr, *TBXItem24 = nullptr, *TBXItem25 = nullptr, *TBXItem6 = nullptr;
    qm::TTBXItem* TBXItem53 = nullptr;

    // Menu "设置" > "亮度设置" and the toolbar's "调亮度" open the brightness
    // dialog; "定时开关机设置" and "定时开关机" the timed-power dialog
    // (LinkCommands, link/link_device_dialogs.cpp).
    qm::TTBXItem* TBXItem21 = nullptr, *TBXItem54 = nullptr, *TBXItem55 = nullptr;

    // Menu "节目背景": "无背景", submenu "背景" with the pattern palette and
    // "背景文件", the colour submenu's "高级" palette.
    qm::TTBXItem* TBXItem223 = nullptr, *TBXItem224 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem67 = nullptr;
};
