#pragma once
// Running borders of programs and areas, their menus and the colour palettes.

#include <string>

#include "platform/widgets/menus.h"
#include "window/canvas/colour_palettes.h"
#include "window/panel_base.h"

class ScreenPanel;
struct MainFormParts;

class BorderMenus : public PanelBase {
public:
    BorderMenus(WindowHost& windowHost, MainFormParts& window);

    // Creates the items of the border toolbar's three menus (program border,
    // area border, program background); arrange() puts them into their
    // menus and the menus on the border toolbar TBXToolbar5.
    void build();
    void arrange();

    // The handlers of the border and background menu items, the menus'
    // first state, the no-border, pattern and picker entries and the "高级"
    // palettes of the two border colour submenus.
    void connect();

    // ---- running borders and background (canvas/border_menus.cpp) ----
    // Converters, editor flavour: the stored word's item is applied, so the
    // menus show the stored choice; each returns the word's code.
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
    // border, 3..18 clocks and countdown, 20 program background, 21 area
    // border) and the pattern palettes of the border menus.
    PaletteParts paletteParts;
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

private:
    void connectBorderHandlers();   // canvas/border_menus.cpp
    void connectBorderMenus();      // canvas/border_pattern_menus.cpp

protected:
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
    } panels;
};
