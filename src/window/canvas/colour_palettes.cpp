// The steps of a pick in a colour palette, the same for every colour menu:
// the "高级" submenu R takes the colour, the colour button C the palette
// icon, both the cell index; the program border, program background and
// area border palettes store the word "高级" and the index, the countdown's
// fixed-text palette leaves a note in the hidden memo; then the menu's
// handler runs with R as Sender and C shows the colour.

#include "window/canvas/colour_palettes.h"
#include "window/canvas/border_menus.h"

#include "canvas/border_choices.h"
#include "model/globals.h"
#include "window/canvas/screen_panel.h"
#include "platform/widgets/controls.h"

namespace {

constexpr int kProgramBorderPalette = 2;
constexpr int kCountdownTextPalette = 17;
constexpr int kBackgroundPalette = 20;
constexpr int kAreaBorderPalette = 21;

// One pass of the steps with cell index n and colour c. A cell click passes
// the clicked cell (its colour, so that the handler never draws the colour
// chosen before); a change passes the index R keeps and the palette's colour.
void pick(ScreenPanel& screen, int number, PaletteParts::Colour& p, int n, qm::TColor c, bool cellClick)
{
    // The area border's palette needs a current area to store into.
    if (number == kAreaBorderPalette && (CurAreaNo < 1 || CurAreaNo > kAreaSlots))
        return;
    p.advanced->setFontColor(c);
    p.button->setImageIndex(p.advanced->ImageIndex());
    if (cellClick)
        p.advanced->Tag = n;
    p.button->Tag = n;
    const std::string word = qm::border::advancedWord(p.advanced->Caption(), n);
    if (number == kProgramBorderPalette)
        currentProgram().BorderColor = word;
    else if (number == kAreaBorderPalette)
        currentProgram().AreaBorderColor[CurAreaNo] = word;
    else if (number == kBackgroundPalette)
        currentProgram().BackgroundColor = word;
    else if (number == kCountdownTextPalette)
        screen.workMemo()->setText(qm::border::paletteNote(n, p.advanced->FontColor()));
    if (p.handler)
        p.handler(qm::Sender::of(static_cast<qm::Component&>(*p.advanced)));
    // The area border's change leaves the colour on its "高级" submenu.
    qm::TTBXSubmenuItem* shown = number == kAreaBorderPalette && !cellClick ? p.advanced : p.button;
    shown->setFontColor(c);
}

PaletteParts::Colour* bound(PaletteParts& parts, int number)
{
    auto& colour = parts.colour;
    const auto it = colour.find(number);
    return it == colour.end() ? nullptr : &it->second;
}

} // namespace

void BorderMenus::attachColourPalette(int number, qm::TTBXSubmenuItem* button, qm::TTBXSubmenuItem* advanced,
                                      qm::TNotifyEvent handler)
{
    auto& colour = paletteParts.colour;
    if (colour.contains(number))
        return;
    auto* palette = new qm::TColorPalette("TBXColorPalette" + std::to_string(number), PaletteColors);
    qm::addToMenu(advanced->menu(), palette);
    colour[number] = {palette, button, advanced, std::move(handler)};
    palette->OnCellClick = [this, number](int column, int row) { TBXColorPaletteCellClick(number, column, row); };
    palette->OnChange = [this, number] { TBXColorPaletteChange(number); };
}

void BorderMenus::TBXColorPaletteCellClick(int number, int column, int row)
{
    PaletteParts::Colour* p = bound(paletteParts, number);
    if (!p || column < 0 || column >= qm::TColorPalette::kColumns || row < 0 || row >= qm::TColorPalette::kRows)
        return;
    const int n = row * qm::TColorPalette::kColumns + column;
    pick(*panels.screen, number, *p, n, p->palette->cellColor(n), true);
}

void BorderMenus::TBXColorPaletteChange(int number)
{
    if (PaletteParts::Colour* p = bound(paletteParts, number))
        pick(*panels.screen, number, *p, p->advanced->Tag, p->palette->Color(), false);
}

void BorderMenus::TBXColorPalette21CellClick(qm::Sender, int column, int row)
{
    TBXColorPaletteCellClick(kAreaBorderPalette, column, row);
}

void BorderMenus::TBXColorPalette21Change(qm::Sender)
{
    TBXColorPaletteChange(kAreaBorderPalette);
}
