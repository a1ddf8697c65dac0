#pragma once
// The palettes of the main window's colour and border menus.
//
// Every colour palette (1 text colour, 2 program border, 3..18 clocks and
// countdown, 20 program background, 21 area border) is bound where its menu is built to its colour
// button C, its "高级" submenu R and the handler H its choice goes through;
// one routine (BorderMenus::TBXColorPaletteCellClick / TBXColorPaletteChange)
// does the steps of a pick for all of them.

#include <map>

#include "platform/widgets/menus.h"
#include "platform/widgets/colour_palette.h"

class WindowHost;

struct PaletteParts {
    struct Colour {
        qm::TColorPalette* palette = nullptr;
        qm::TTBXSubmenuItem* button = nullptr;     // C: shows the choice on the toolbar
        qm::TTBXSubmenuItem* advanced = nullptr;   // R: the "高级" submenu holding the palette
        qm::TNotifyEvent handler;                  // H: run with R as Sender
    };
    std::map<int, Colour> colour;

    // The pattern palettes and their submenus: program large, medium, small
    // (TBXToolPalette1, 2, 3); area small, medium, large (4, 5, 6).
    qm::TToolPalette* TBXToolPalette1 = nullptr, *TBXToolPalette2 = nullptr, *TBXToolPalette3 = nullptr;
    qm::TToolPalette* TBXToolPalette4 = nullptr, *TBXToolPalette5 = nullptr, *TBXToolPalette6 = nullptr;
    // The program background's pattern palette (in the submenu "背景").
    qm::TToolPalette* TBXToolPalette7 = nullptr;
    qm::TTBXSubmenuItem* programLarge = nullptr, *programMedium = nullptr, *programSmall = nullptr;
    qm::TTBXSubmenuItem* areaLarge = nullptr, *areaMedium = nullptr, *areaSmall = nullptr;
};

