// The pattern side of the two running-border menus on the canvas toolbar
// ("节目流水边框" for the current program, "分区流水边框" for the current
// area): the no-border item, the small, medium and large pattern palettes,
// the border picker item, and the "高级" colour palettes beside the colour
// items. A pattern choice is stored into the record and drawn at once
// through the thickness routines of border_menus.cpp.

#include "window/canvas/border_menus.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/menu_parts.h"

#include "canvas/border_choices.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/border_picker.h"
#include "window/canvas/colour_palettes.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace {

using qm::border::Family;
using qm::border::PatternPick;

constexpr int kNoBorderIcon = 83;
constexpr QSize kCellSize(32, 16);

bool hasCurrentArea()
{
    return CurAreaNo >= 1 && CurAreaNo <= kAreaSlots;
}

const std::string& noBorderWord()
{
    static const std::string fallback = G("无边框-0");
    return SNoBorder.empty() ? fallback : SNoBorder;
}

// A submenu with one pattern palette of a family.
qm::TToolPalette* patternSubmenu(QObject* owner, qm::TTBXSubmenuItem*& submenu, const char* name,
                                 const char* caption, const char* paletteName, Family family)
{
    submenu = new qm::TTBXSubmenuItem(name, G(caption), owner);
    auto* palette = new qm::TToolPalette(paletteName, qm::border::paletteCellPictures(family), kCellSize);
    qm::addToMenu(submenu->menu(), palette);
    return palette;
}

// Puts the entries in front of what the menu holds already (the colour
// submenu, the modes and the speeds), with a separator after them.
void prepend(qm::TTBXSubmenuItem* menu, std::initializer_list<qm::TTBXItem*> entries)
{
    QMenu* m = menu->menu();
    QAction* first = m->actions().isEmpty() ? nullptr : m->actions().front();
    for (qm::TTBXItem* entry : entries)
        m->insertAction(first, entry);
    m->insertSeparator(first);
}

} // namespace

// ---------------------------------------------------------------------------
// No border.

// The program's no-border item (TBXItem45).
void BorderMenus::TBXItem70Click(qm::Sender)
{
    currentProgram().BorderName = noBorderWord();
    LSBK_LSBK(0);
}

void BorderMenus::TBXItem157Click(qm::Sender)
{
    if (!hasCurrentArea())
        return;
    TjiemuProp& program = currentProgram();
    program.AreaBorderName[CurAreaNo] = noBorderWord();
    program.AreaBorderHeight[CurAreaNo] = 0;
    TCellBmp* cell = CurCell;
    if (cell && panels.screen->hasCells() && cell->objectName().compare(QStringLiteral("cellbmp1"), Qt::CaseInsensitive) != 0)
        host.fenquzuobiao(cell, 0);
}

// ---------------------------------------------------------------------------
// Pattern palettes: the row's pattern with its family's thickness.

namespace {

// The program thickness routine loads the named pattern, draws the strips
// with the stored colour and marks the overlaps.
void applyToProgram(BorderMenus& f, Family family, int row)
{
    const std::optional<PatternPick> pick = qm::border::patternOfRow(family, row);
    if (!pick)
        return;
    currentProgram().BorderName = pick->name;
    f.LSBK_LSBK(pick->thickness);
}

// The area thickness routine loads the named pattern and draws the area's
// border over the last rendering of its content.
void applyToArea(BorderMenus& f, Family family, int row)
{
    const std::optional<PatternPick> pick = qm::border::patternOfRow(family, row);
    if (!pick || !hasCurrentArea())
        return;
    currentProgram().AreaBorderName[CurAreaNo] = pick->name;
    f.fenqu_LSBK_LSBK(pick->thickness);
}

} // namespace

void BorderMenus::TBXToolPalette1CellClick(qm::Sender, int, int row) { applyToProgram(*this, Family::Large, row); }
void BorderMenus::TBXToolPalette2CellClick(qm::Sender, int, int row) { applyToProgram(*this, Family::Medium, row); }
void BorderMenus::TBXToolPalette3CellClick(qm::Sender, int, int row) { applyToProgram(*this, Family::Small, row); }
void BorderMenus::TBXToolPalette4CellClick(qm::Sender, int, int row) { applyToArea(*this, Family::Small, row); }
void BorderMenus::TBXToolPalette5CellClick(qm::Sender, int, int row) { applyToArea(*this, Family::Medium, row); }
void BorderMenus::TBXToolPalette6CellClick(qm::Sender, int, int row) { applyToArea(*this, Family::Large, row); }

// ---------------------------------------------------------------------------
// The border picker.

void BorderMenus::TBXItem135Click(qm::Sender)
{
    TFLSBK picker(host.windowWidget());
    TjiemuProp& program = currentProgram();
    ChosenBorderName = program.BorderName;
    if (qm::dialogs().showModal(picker) != qm::ModalResult::Ok)
        return;
    program.BorderName = ChosenBorderName;
    lsbk_hy(program.BorderName);
}

void BorderMenus::TBXItem196Click(qm::Sender)
{
    if (!hasCurrentArea())
        return;
    TFLSBK picker(host.windowWidget());
    TjiemuProp& program = currentProgram();
    ChosenBorderName = program.AreaBorderName[CurAreaNo];
    if (qm::dialogs().showModal(picker) != qm::ModalResult::Ok)
        return;
    program.AreaBorderName[CurAreaNo] = ChosenBorderName;
    fenqu_lsbk_hy(program.AreaBorderName[CurAreaNo]);
}

// ---------------------------------------------------------------------------
// Building the entries.

void BorderMenus::connectBorderMenus()
{
    PaletteParts& parts = paletteParts;
    QObject* owner = host.windowWidget();
    menus->TBXItem45 = new qm::TTBXItem("TBXItem45", G("无边框-0"), owner);
    menus->TBXItem157 = new qm::TTBXItem("TBXItem157", G("无边框-0"), owner);
    menus->TBXItem135 = new qm::TTBXItem("TBXItem135", G("选择其他边框..."), owner);
    menus->TBXItem196 = new qm::TTBXItem("TBXItem196", G("选择其他边框..."), owner);
    for (qm::TTBXItem* item : {menus->TBXItem45, menus->TBXItem157}) {
        item->setImages(&host.treeImages());
        item->setImageIndex(kNoBorderIcon);
    }
    menus->TBXItem45->OnClick = [this](qm::Sender s) { TBXItem70Click(s); };
    menus->TBXItem157->OnClick = [this](qm::Sender s) { TBXItem157Click(s); };
    menus->TBXItem135->OnClick = [this](qm::Sender s) { TBXItem135Click(s); };
    menus->TBXItem196->OnClick = [this](qm::Sender s) { TBXItem196Click(s); };
    menus->TBXItem196->setVisible(false);

    parts.TBXToolPalette3 = patternSubmenu(owner, parts.programSmall, "ProgramSmallBorders", "小边框",
                                           "TBXToolPalette3", Family::Small);
    parts.TBXToolPalette2 = patternSubmenu(owner, parts.programMedium, "ProgramMediumBorders", "中边框",
                                           "TBXToolPalette2", Family::Medium);
    parts.TBXToolPalette1 = patternSubmenu(owner, parts.programLarge, "ProgramLargeBorders", "大边框",
                                           "TBXToolPalette1", Family::Large);
    parts.TBXToolPalette4 = patternSubmenu(owner, parts.areaSmall, "AreaSmallBorders", "小边框",
                                           "TBXToolPalette4", Family::Small);
    parts.TBXToolPalette5 = patternSubmenu(owner, parts.areaMedium, "AreaMediumBorders", "中边框",
                                           "TBXToolPalette5", Family::Medium);
    parts.TBXToolPalette6 = patternSubmenu(owner, parts.areaLarge, "AreaLargeBorders", "大边框",
                                           "TBXToolPalette6", Family::Large);
    parts.areaLarge->setVisible(false);
    const std::pair<qm::TToolPalette*, void (BorderMenus::*)(qm::Sender, int, int)> handlers[] = {
        {parts.TBXToolPalette1, &BorderMenus::TBXToolPalette1CellClick},
        {parts.TBXToolPalette2, &BorderMenus::TBXToolPalette2CellClick},
        {parts.TBXToolPalette3, &BorderMenus::TBXToolPalette3CellClick},
        {parts.TBXToolPalette4, &BorderMenus::TBXToolPalette4CellClick},
        {parts.TBXToolPalette5, &BorderMenus::TBXToolPalette5CellClick},
        {parts.TBXToolPalette6, &BorderMenus::TBXToolPalette6CellClick},
    };
    // Named copies, not structured bindings: clang before 16 cannot capture those.
    for (const auto& entry : handlers) {
        qm::TToolPalette* palette = entry.first;
        const auto handler = entry.second;
        palette->OnCellClick = [this, palette, handler](int column, int row) {
            (this->*handler)(qm::Sender::of(static_cast<qm::Component&>(*palette)), column, row);
        };
    }

    prepend(menus->TBXSubmenuItem8, {menus->TBXItem45, parts.programSmall, parts.programMedium, parts.programLarge, menus->TBXItem135});
    prepend(menus->TBXSubmenuItem58, {menus->TBXItem157, parts.areaSmall, parts.areaMedium, parts.areaLarge, menus->TBXItem196});

    // The "高级" palettes of the two colour submenus.
    attachColourPalette(2, menus->TBXSubmenuItem9, menus->TBXSubmenuItem71, [this](qm::Sender s) { TBXItem75Click(s); });
    attachColourPalette(21, menus->TBXSubmenuItem64, menus->TBXSubmenuItem68, [this](qm::Sender s) { TBXItem219Click(s); });
}
