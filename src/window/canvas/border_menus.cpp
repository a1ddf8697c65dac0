// Running borders and the program background in the editor: the converters
// that turn a stored word back into a code and re-apply it through its menu
// item, the items' handlers (tick the group, store the caption, redraw), the
// thickness routines and the drawing of the program border into the four
// border panels and of an area border into its cell, with their strip files.
// The drawing itself is border_records.h, which the windowless generation
// runs from the record; these routines show what it draws.

#include "window/canvas/border_menus.h"
#include "window/form_parts.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/menu_parts.h"

#include <array>
#include <stdexcept>

#include "canvas/border_codes.h"
#include "canvas/border_choices.h"
#include "canvas/border_records.h"
#include "canvas/border_strips.h"
#include "window/canvas/held_strip_saves.h"
#include "canvas/canvas_rules.h"
#include "window/canvas/cellbmp.h"
#include "window/window_host.h"
#include "canvas/strip_reset.h"
#include "clockmedia/background_rules.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"

BorderMenus::BorderMenus(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), panels{window.panels.screen}
{
}

namespace {

using namespace qm::border;

// Icon index that marks a colour submenu as showing the rainbow choice. chosenColor and
// TBXItem240Click compare the submenu's ImageIndex with it to tell the rainbow cycle from the
// three-colour one.
constexpr int kRainbowIcon = 97;
constexpr int kRedIcon = 79;

// The enum value is the array index, so each item array has to follow the order of its enum. A
// swapped pair would tick and store the wrong word without any error.
std::size_t slot(ModeItem item) { return static_cast<std::size_t>(item); }
std::size_t slot(SpeedItem item) { return static_cast<std::size_t>(item); }
std::size_t slot(ColorItem item) { return static_cast<std::size_t>(item); }

// Item groups in the order of the enums of border_codes.h.
std::array<qm::TTBXItem*, 6> programModeItems(MenuParts& m)
{
    // Not the order on the menu: arrange() adds TBXItem100 before TBXItem156, while here
    // TBXItem156 has index 2 and TBXItem100 index 3.
    return {m.TBXItem102, m.TBXItem101, m.TBXItem156, m.TBXItem100, m.TBXItem95, m.TBXItem151};
}
std::array<qm::TTBXItem*, 6> areaModeItems(MenuParts& m)
{
    return {m.TBXItem197, m.TBXItem198, m.TBXItem201, m.TBXItem202, m.TBXItem204, m.TBXItem209};
}
// Fast, medium, slow, in that order in all three speed groups, because one SpeedItem value indexes
// each of them.
std::array<qm::TTBXItem*, 3> programSpeedItems(MenuParts& m) { return {m.TBXItem109, m.TBXItem108, m.TBXItem107}; }
std::array<qm::TTBXItem*, 3> areaSpeedItems(MenuParts& m) { return {m.TBXItem211, m.TBXItem217, m.TBXItem218}; }
std::array<qm::TTBXItem*, 3> backgroundSpeedItems(MenuParts& m)
{
    return {m.TBXItem231, m.TBXItem232, m.TBXItem233};
}
std::array<qm::TTBXItem*, 10> programColorItems(MenuParts& m)
{
    // The tenth entry is the palette submenu, not a plain item. It stands here so that a converter
    // can pass it to the click handler as the Sender when the stored word is a palette colour.
    return {m.TBXItem75,  m.TBXItem76,  m.TBXItem77,  m.TBXItem78,  m.TBXItem246,
            m.TBXItem245, m.TBXItem244, m.TBXItem248, m.TBXItem247, m.TBXSubmenuItem71};
}
std::array<qm::TTBXItem*, 10> areaColorItems(MenuParts& m)
{
    return {m.TBXItem219, m.TBXItem220, m.TBXItem221, m.TBXItem222, m.TBXItem250,
            m.TBXItem251, m.TBXItem252, m.TBXItem253, m.TBXItem254, m.TBXSubmenuItem68};
}
std::array<qm::TTBXItem*, 10> backgroundColorItems(MenuParts& m)
{
    return {m.TBXItem240, m.TBXItem241, m.TBXItem242, m.TBXItem243, m.TBXItem256,
            m.TBXItem257, m.TBXItem258, m.TBXItem259, m.TBXItem260, m.TBXSubmenuItem66};
}
// BgModeCaptions entries 1..12.
std::array<qm::TTBXItem*, 12> backgroundModeItems(MenuParts& m)
{
    return {m.TBXItem238, m.TBXItem225, m.TBXItem226, m.TBXItem227, m.TBXItem228, m.TBXItem229,
            m.TBXItem230, m.TBXItem234, m.TBXItem237, m.TBXItem236, m.TBXItem235, m.TBXItem239};
}

// A group item's click: clears the group's marks and ticks the item. Returns
// the item, or nullptr when the Sender is no menu item.
template <std::size_t N>
qm::TTBXItem* tickInGroup(const std::array<qm::TTBXItem*, N>& group, qm::Sender sender)
{
    // Checked before any mark is cleared, so a Sender that is no menu item leaves the group as it
    // was.
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return nullptr;
    for (qm::TTBXItem* other : group)
        other->setChecked(false);
    item->setChecked(true);
    return item;
}

void fail(const std::string& error)
{
    // The border and background handlers call this last, when the record and the screen already
    // carry the new choice; the exception does not undo them.
    throw std::runtime_error(error);
}

// The colour a border item draws with. The palette choice names its entry in
// the stored word; a multi-colour choice takes the rainbow cycle when the
// colour submenu shows the rainbow icon.
StripColor chosenColor(const std::string& caption, const std::string& storedWord, const qm::TTBXItem* submenu)
{
    // The caller must have put the chosen item's icon on `submenu` first. For a word that is not a
    // single colour the kind from stripColorFor is replaced: icon 97 gives the rainbow, any other
    // icon three colours.
    StripColor color = stripColorFor(caption, storedWord);
    if (color.kind != StripColor::Kind::Single)
        color.kind = submenu->ImageIndex() == kRainbowIcon ? StripColor::Kind::Rainbow : StripColor::Kind::TriColor;
    return color;
}

// "高级" in a colour menu: the submenu shows the palette entry of the stored word.
bool showPaletteChoice(const std::string& caption, const std::string& storedWord, qm::TTBXItem* submenu)
{
    // The result tells the caller whether to keep the stored word. For the palette choice that
    // word names the entry, while the caption is only the submenu's title, so writing the caption
    // into the record would lose the colour.
    if (borderColorChoice(caption).item != ColorItem::Advanced)
        return false;
    // A word without a palette entry leaves Tag and font colour as they were, and the result is
    // still true.
    if (const auto n = paletteIndex(storedWord)) {
        submenu->Tag = *n;
        submenu->setFontColor(PaletteColors[static_cast<std::size_t>(*n)]);
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Program border.

void BorderMenus::LSBK_LSBK(int thickness)
{
    // Brings the panel frame, ProgBorderWidth, the two masks and the program's record to the same
    // thickness before the panels are laid out. With 0 it ends after the layout: no pattern is
    // loaded, no colour applied and no strip file written. Otherwise lsbk_yanse runs the colour
    // item's click, which does the drawing and saving.
    panels.screen->setFrameThickness(thickness);
    ProgBorderWidth = thickness;
    const BorderMasks masks = borderMasks(thickness);
    BorderMask1 = masks.mask1;
    BorderMask2 = masks.mask2;
    TjiemuProp& program = currentProgram();
    program.BorderHeight = thickness;
    panels.screen->tiaozhengxianshipingkongzhimianban();
    if (program.BorderHeight == 0)
        return;
    // A name that yields no image leaves the previous pattern in the control.
    const QImage pattern = patternImageForName(program.BorderName);
    if (!pattern.isNull())
        panels.screen->borderPattern()->setPicture(pattern);
    lsbk_yanse(program.BorderColor);
    panels.screen->chongdei();
}

void BorderMenus::TBXItem75Click(qm::Sender sender)
{
    // Applies a program border colour, both for a real click and for lsbk_yanse. The steps build
    // on each other: the item is settled first, then sizes and panel layout, then the submenu's
    // icon and caption, then the colour derived from them, and only then the pieces and strips are
    // drawn.
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    TjiemuProp& program = currentProgram();
    // A palette word that names no palette entry is shown, drawn and stored as red.
    if (drawnColorItem(item->Caption(), program.BorderColor) == ColorItem::Red)
        item = menus->TBXItem75;
    // The thickness is read from the record only after this call, so a height changed here is the
    // one that is laid out and drawn.
    if (applyFamilySizes(program.BorderName, program.BorderLength, program.BorderHeight))
        panels.screen->borderPattern()->setPicture(patternImageForName(program.BorderName));
    const int thickness = program.BorderHeight;
    panels.screen->setFrameThickness(thickness);
    ProgBorderWidth = thickness;
    panels.screen->tiaozhengxianshipingkongzhimianban();

    // The icon must be on the submenu before chosenColor runs, which reads it back.
    menus->TBXSubmenuItem9->setImageIndex(item->ImageIndex());
    menus->TBXSubmenuItem9->setCaption(item->Caption());
    const std::string caption = menus->TBXSubmenuItem9->Caption();
    // Both calls read the word stored by the previous choice, so they come before the record is
    // overwritten.
    const bool palette = showPaletteChoice(caption, program.BorderColor, menus->TBXSubmenuItem9);
    const StripColor color = chosenColor(caption, program.BorderColor, menus->TBXSubmenuItem9);
    if (!palette)
        program.BorderColor = caption;

    // The visible border around the canvas, in the panels as they are laid out.
    const QImage pattern = panels.screen->borderPattern()->Picture();
    // Sizes are read after the layout above; taken earlier they could still belong to the previous
    // thickness.
    const ScreenPanel::Edges<qm::TImage*> frame = panels.screen->framePictures();
    panels.screen->showFramePieces(programPanelPieces(pattern, color, frame.top->size(), frame.right->size()));

    // The strip files the generators and the preview read.
    const BorderStrips strips = programStrips(pattern, color, thickness);
    panels.screen->showBorderStrips(strips, turnedClockwise(pattern));
    std::string error;
    // The numbers are fixed now, with s counted from 0 (CurScreenNo 1 gives 0), and the lambda
    // copies them and the strips. The save may run later from writeAll, when another program may
    // be current.
    const int s = CurScreenNo - 1, p = CurProgramNo;
    if (!qm::window::HeldStripSaves::saveOrHold(
            [s, p, strips](std::string* why) { return saveProgramStrips(s, p, strips, why); }, &error))
        fail(error);
}

// ---------------------------------------------------------------------------
// Area border.

void BorderMenus::fenqu_LSBK_LSBK(int thickness)
{
    TjiemuProp& program = currentProgram();
    // Area counterpart of LSBK_LSBK, without masks or panel layout. With 0 only the height is
    // stored; the cell keeps its picture and the strip files stay as they are.
    program.AreaBorderHeight[CurAreaNo] = thickness;
    if (thickness == 0)
        return;
    // Program and area borders share this one pattern control, so the area's pattern has to be
    // loaded before fenqu_lsbk_yanse leads to fenqu_biankuan, which draws with whatever the
    // control holds.
    const QImage pattern = patternImageForName(program.AreaBorderName[CurAreaNo]);
    if (!pattern.isNull())
        panels.screen->borderPattern()->setPicture(pattern);
    fenqu_lsbk_yanse(program.AreaBorderColor[CurAreaNo]);
}

void BorderMenus::TBXItem219Click(qm::Sender sender)
{
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    // The range test comes first because the stored word is read by area number. Outside
    // 1..kAreaSlots the clicked item is used as it is.
    if (CurAreaNo >= 1 && CurAreaNo <= kAreaSlots &&
        drawnColorItem(item->Caption(), currentProgram().AreaBorderColor[CurAreaNo]) == ColorItem::Red)
        item = menus->TBXItem219;
    menus->TBXSubmenuItem64->setImageIndex(item->ImageIndex());
    menus->TBXSubmenuItem64->setCaption(item->Caption());
    fenqu_biankuan(menus->TBXSubmenuItem64->Caption());
}

void BorderMenus::fenqu_biankuan(const std::string& colorWord)
{
    // Without a current cell, without cells on the panel, or on the design cell, nothing is stored
    // or drawn, although TBXItem219Click has already changed the submenu's icon and caption.
    TCellBmp* cell = CurCell;
    if (!cell || !panels.screen->hasCells() || cell->objectName().compare(QStringLiteral("cellbmp1"), Qt::CaseInsensitive) == 0)
        return;
    TjiemuProp& program = currentProgram();
    const int a = CurAreaNo;
    const int width = program.AreaWidth[a];
    const int height = program.AreaHeight[a];
    const int thickness = program.AreaBorderHeight[a];

    // Runs before the record takes the new word, since the palette entry is looked up from the old
    // one. The record is updated even when the thickness is 0, so the colour is there once the
    // area gets a border.
    const bool palette = showPaletteChoice(colorWord, program.AreaBorderColor[a], menus->TBXSubmenuItem64);
    // The colour of the word chosen now (the stored word is the previous choice).
    StripColor color = stripColorFor(colorWord, program.AreaBorderColor[a]);
    if (!palette)
        program.AreaBorderColor[a] = colorWord;
    // An area without a border keeps its cell and files: there is nothing to run round it.
    if (thickness <= 0)
        return;

    // The pattern lsbk_Image holds (fenqu_LSBK_LSBK loads the area's own).
    const AreaBorderDrawing drawing =
        areaBorderDrawing(panels.screen->borderPattern()->Picture(), color, width, height, thickness, program.AreaType[a]);
    // Composed from the work picture in areaView, not from what the cell shows, so a second colour
    // change does not put a new border on top of the last one.
    const QImage picture = borderedAreaCell(drawing, panels.screen->areaView()->Picture());
    cell->setTransparent(false);
    cell->Picture().setBitmap(picture);
    // The cell follows the size of the composed picture.
    cell->resize(picture.size());

    panels.screen->showBorderStrips(drawing.strips, turnedClockwise(drawing.pattern));
    std::string error;
    // The area number is copied too, so a held save goes to the area that was drawn and not to the
    // one current when it runs.
    const int s = CurScreenNo - 1, p = CurProgramNo;
    if (!qm::window::HeldStripSaves::saveOrHold(
            [s, p, a, strips = drawing.strips](std::string* why) { return saveAreaStrips(s, p, a, strips, why); },
            &error))
        fail(error);
}

// ---------------------------------------------------------------------------
// Item handlers of the border and background menus.

void BorderMenus::TBXItem102Click(qm::Sender sender)
{
    // The record keeps the item's caption, not a code; lsbk_fanshi later turns the word back into
    // an item and a code. A click on TBXItem100, for example, stores 顺时针转动. Nothing is redrawn or
    // saved to a file here, and the same holds for the other mode and speed handlers below.
    if (qm::TTBXItem* item = tickInGroup(programModeItems(*menus), sender))
        currentProgram().BorderAction = item->Caption();
}

void BorderMenus::TBXItem197Click(qm::Sender sender)
{
    // Stored under the current area's number, so CurAreaNo has to name the intended area when this
    // runs.
    if (qm::TTBXItem* item = tickInGroup(areaModeItems(*menus), sender))
        currentProgram().AreaBorderAction[CurAreaNo] = item->Caption();
}

void BorderMenus::TBXItem107Click(qm::Sender sender)
{
    if (qm::TTBXItem* item = tickInGroup(programSpeedItems(*menus), sender))
        currentProgram().BorderSpeed = item->Caption();
}

void BorderMenus::TBXItem211Click(qm::Sender sender)
{
    if (qm::TTBXItem* item = tickInGroup(areaSpeedItems(*menus), sender))
        currentProgram().AreaBorderSpeed[CurAreaNo] = item->Caption();
}

void BorderMenus::TBXItem231Click(qm::Sender sender)
{
    if (qm::TTBXItem* item = tickInGroup(backgroundSpeedItems(*menus), sender))
        currentProgram().BackgroundSpeed = item->Caption();
}

void BorderMenus::TBXItem238Click(qm::Sender sender)
{
    if (qm::TTBXItem* item = tickInGroup(backgroundModeItems(*menus), sender))
        currentProgram().BackgroundMode = item->Caption();
}

namespace {

// The pattern jmbj_Image holds tiled with gaps over the screen picture and
// down the strip the generators read; the tile count restarts for each.
void drawBackgroundTiles(ScreenPanel& screen, const StripColor& color)
{
    namespace bg = qm::background;
    // Copied once before drawing, so the screen picture and the strip start from the same pattern
    // even though the control may be recoloured further down.
    const QImage pattern = screen.backgroundPattern()->Picture();
    screen.showBackground(bg::tiledPicture(pattern, color, screen.screenPicture()->size()));
    // The strip has the fixed size kStripSize, so its dimensions do not follow those of the screen
    // picture.
    const QImage strip = bg::tiledPicture(pattern, color, bg::kStripSize);
    // The pattern is left in the colour of the strip's last tile.
    if (color.kind != StripColor::Kind::Single)
        if (const auto last = bg::lastTileColor(pattern, color, bg::kStripSize))
            screen.backgroundPattern()->setPicture(recolored(pattern, *last));
    // Written at once and not through HeldStripSaves, so a failure is reported here even while
    // border strips are being held.
    const std::string name = qm::workbmp::background(CurScreenNo - 1, CurProgramNo);
    std::string error;
    // The preview's copy is the generation's to write, never the editor's.
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), strip, &error))
        fail(error);
}

} // namespace

void BorderMenus::TBXItem240Click(qm::Sender sender)
{
    // Applies a program background colour: the submenu takes the item's icon and caption, the
    // pattern is recoloured, the record gets the word, and drawBackgroundTiles renews the screen
    // and the strip file. Unlike the border colour handlers it touches neither thickness nor panel
    // layout.
    auto* item = sender.as<qm::TTBXItem>();
    if (!item)
        return;
    TjiemuProp& program = currentProgram();
    // A palette word that names no palette entry is shown, drawn and stored as red.
    if (backgroundColorChoice(item->Caption()).item == ColorItem::Advanced && !paletteIndex(program.BackgroundColor))
        item = menus->TBXItem240;
    menus->TBXSubmenuItem69->setImageIndex(item->ImageIndex());
    menus->TBXSubmenuItem69->setCaption(item->Caption());
    const std::string caption = menus->TBXSubmenuItem69->Caption();
    const ColorChoice choice = backgroundColorChoice(caption);

    StripColor color;
    switch (choice.item) {
    case ColorItem::Advanced:
        // The colour comes from the stored word, since the caption is the same for every palette
        // entry. Red is only the fallback argument: a word without an entry has already been
        // replaced by the red item above.
        color.color = paletteColor(program.BackgroundColor, fixedColor(ColorItem::Red));
        if (const auto n = paletteIndex(program.BackgroundColor)) {
            menus->TBXSubmenuItem69->Tag = *n;
            menus->TBXSubmenuItem69->setFontColor(color.color);
        }
        break;
    case ColorItem::TriColor:
    case ColorItem::Rainbow:
        // Both multi-colour choices share this branch, and the icon copied from the item decides
        // between them.
        color.kind = menus->TBXSubmenuItem69->ImageIndex() == kRainbowIcon ? StripColor::Kind::Rainbow
                                                                     : StripColor::Kind::TriColor;
        break;
    default: color.color = fixedColor(choice.item); break;
    }
    // The pattern takes the colour once (red for the multi-colour choices).
    if (qm::TImage* pattern = panels.screen->backgroundPattern(); !pattern->Picture().isNull())
        pattern->setPicture(recolored(pattern->Picture(), color.kind == StripColor::Kind::Single ? color.color
                                                                                                : fixedColor(ColorItem::Red)));
    // A palette choice leaves the record alone, because its word and not the caption names the
    // entry.
    if (choice.item != ColorItem::Advanced)
        program.BackgroundColor = caption;
    drawBackgroundTiles(*panels.screen, color);
}

// ---------------------------------------------------------------------------
// Converters, editor flavour: the stored word's item is applied, so the menus
// show the stored choice and a word that matches nothing becomes the default.

int BorderMenus::lsbk_sudu(const std::string& word)
{
    // Running the item as a click means this does more than return a code: the current program's
    // stored speed is rewritten with the item's caption. The other converters below act on the
    // record in the same way.
    const SpeedChoice c = speedChoice(word);
    TBXItem107Click(qm::Sender::of(programSpeedItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::lsbk_fanshi(const std::string& word)
{
    const ModeChoice c = borderModeChoice(word);
    TBXItem102Click(qm::Sender::of(programModeItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::lsbk_hy(const std::string& name)
{
    // `name` yields only thickness, length and kind. LSBK_LSBK loads the pattern by the record's
    // BorderName, so the caller has to store the name there first.
    const PatternKind k = patternKind(name);
    LSBK_LSBK(k.thickness);
    // Set after the drawing, so the record ends with the length that patternKind gives, whatever
    // the redraw left in it.
    currentProgram().BorderLength = k.length;
    return k.kind;
}

int BorderMenus::lsbk_yanse(const std::string& word)
{
    // LSBK_LSBK passes the record's own BorderColor as `word`, and the click may overwrite it. The
    // choice is therefore taken first and `word` is not read again.
    const ColorChoice c = borderColorChoice(word);
    TBXItem75Click(qm::Sender::of(programColorItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::bj_fanshi(const std::string& word)
{
    const BgModeChoice c = backgroundModeChoice(word);
    const auto items = backgroundModeItems(*menus);
    // Entries count from 1 and the array from 0: entry 3 gives index 2, TBXItem226. An entry
    // outside 1..12, such as 0, gives index 0, TBXItem238.
    const std::size_t entry = c.entry >= 1 && c.entry <= static_cast<int>(items.size())
                                  ? static_cast<std::size_t>(c.entry - 1)
                                  : 0;
    TBXItem238Click(qm::Sender::of(items[entry]));
    return c.code;
}

int BorderMenus::bj_sudu(const std::string& word)
{
    const SpeedChoice c = speedChoice(word);
    const auto items = backgroundSpeedItems(*menus);
    for (qm::TTBXItem* item : items)
        item->setChecked(false);
    TBXItem231Click(qm::Sender::of(items[slot(c.item)]));
    return c.code;
}

int BorderMenus::jmbj_yanse(const std::string& word)
{
    // For a palette word the item is TBXSubmenuItem66, whose caption does not say which colour is
    // meant. The click reads that from program.BackgroundColor, so the record must already hold
    // `word`.
    const ColorChoice c = backgroundColorChoice(word);
    TBXItem240Click(qm::Sender::of(backgroundColorItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::fenqu_lsbk_sudu(const std::string& word)
{
    // The click stores into the area CurAreaNo names, so that number has to be set before an
    // area's words are converted.
    const SpeedChoice c = speedChoice(word);
    TBXItem211Click(qm::Sender::of(areaSpeedItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::fenqu_lsbk_fanshi(const std::string& word)
{
    const ModeChoice c = borderModeChoice(word);
    TBXItem197Click(qm::Sender::of(areaModeItems(*menus)[slot(c.item)]));
    return c.code;
}

int BorderMenus::fenqu_lsbk_hy(const std::string& name)
{
    // As in lsbk_hy the pattern comes from the record, here AreaBorderName of the current area,
    // which must be stored first. With thickness 0 nothing is drawn, but the length is still
    // recorded.
    const PatternKind k = patternKind(name);
    fenqu_LSBK_LSBK(k.thickness);
    currentProgram().AreaBorderLength[CurAreaNo] = k.length;
    return k.kind;
}

int BorderMenus::fenqu_lsbk_yanse(const std::string& word)
{
    // Looked up before the click for the same reason as in lsbk_yanse: fenqu_biankuan may
    // overwrite the word that `word` refers to.
    const ColorChoice c = borderColorChoice(word);
    TBXItem219Click(qm::Sender::of(areaColorItems(*menus)[slot(c.item)]));
    return c.code;
}

void BorderMenus::connect()
{
    // build() has to run first, because the handlers are attached through the item pointers it
    // sets.
    connectBorderHandlers();
    connectBorderMenus();
}

void BorderMenus::connectBorderHandlers()
{
    // The handlers capture this object, so it has to outlive the last possible click. One handler
    // serves a whole group and finds the clicked item through the Sender.
    for (qm::TTBXItem* item : programModeItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem102Click(s); };
    for (qm::TTBXItem* item : areaModeItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem197Click(s); };
    for (qm::TTBXItem* item : programSpeedItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem107Click(s); };
    for (qm::TTBXItem* item : areaSpeedItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem211Click(s); };
    for (qm::TTBXItem* item : backgroundSpeedItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem231Click(s); };
    for (qm::TTBXItem* item : backgroundModeItems(*menus))
        item->OnClick = [this](qm::Sender s) { TBXItem238Click(s); };

    // Colour items carry the icon of their colour; the palette submenus
    // ("高级") are run by the palette handlers, not by a click of their own.
    const auto program = programColorItems(*menus);
    // The three arrays are walked with one index, so a position must mean the same colour in each:
    // index 0 is red and index 8 the rainbow in all of them.
    const auto area = areaColorItems(*menus);
    const auto background = backgroundColorItems(*menus);
    for (std::size_t i = 0; i < program.size(); ++i) {
        // More than decoration: a click copies this index to the colour submenu, where 97 selects
        // the rainbow cycle. The rainbow item's icon therefore has to equal kRainbowIcon.
        const int icon = borderColorIcon(static_cast<ColorItem>(i));
        program[i]->setImageIndex(icon);
        area[i]->setImageIndex(icon);
        background[i]->setImageIndex(icon);
        if (static_cast<ColorItem>(i) == ColorItem::Advanced)
            continue;
        program[i]->OnClick = [this](qm::Sender s) { TBXItem75Click(s); };
        area[i]->OnClick = [this](qm::Sender s) { TBXItem219Click(s); };
        background[i]->OnClick = [this](qm::Sender s) { TBXItem240Click(s); };
    }

    // The menus' first state: clockwise with blinking, medium speed, red.
    menus->TBXItem101->setChecked(true);
    // The marks are set directly instead of by running the clicks, so no program or area record
    // changes here.
    menus->TBXItem198->setChecked(true);
    menus->TBXItem108->setChecked(true);
    menus->TBXItem217->setChecked(true);
    // The background submenu is not in this list; it keeps the caption from build() until a
    // background colour is applied.
    for (qm::TTBXSubmenuItem* colour : {menus->TBXSubmenuItem9, menus->TBXSubmenuItem64}) {
        colour->setCaption(G("红色边框"));
        colour->setImageIndex(kRedIcon);
        colour->setHint(G("选择流水边框颜色"));
    }
}

// ---------------------------------------------------------------------------
// The border toolbar's menus: program border, area border, program background.

void BorderMenus::build()
{
    // Captions are data as well as labels: the click handlers store them in the records and the
    // converters look them up again. A text changed here must also be known to the choice
    // functions, or words already stored and words stored from now on no longer lead to the same
    // item.
    QWidget* window = host.windowWidget();
    menus->TBXSubmenuItem8 = new qm::TTBXSubmenuItem("TBXSubmenuItem8", G("节目流水边框"), window);
    menus->TBXSubmenuItem9 = new qm::TTBXSubmenuItem("TBXSubmenuItem9", G("颜色"), window);
    menus->TBXItem75 = new qm::TTBXItem("TBXItem75", G("红色边框"), window);
    menus->TBXItem76 = new qm::TTBXItem("TBXItem76", G("绿色边框"), window);
    menus->TBXItem77 = new qm::TTBXItem("TBXItem77", G("黄色边框"), window);
    menus->TBXItem78 = new qm::TTBXItem("TBXItem78", G("三色边框"), window);
    menus->TBXItem246 = new qm::TTBXItem("TBXItem246", G("蓝色边框"), window);
    menus->TBXItem245 = new qm::TTBXItem("TBXItem245", G("紫红色边框"), window);
    menus->TBXItem244 = new qm::TTBXItem("TBXItem244", G("水绿色边框"), window);
    menus->TBXItem248 = new qm::TTBXItem("TBXItem248", G("白色边框"), window);
    menus->TBXItem247 = new qm::TTBXItem("TBXItem247", G("彩虹色边框"), window);
    // This title marks the palette choice: showPaletteChoice recognises it and has the stored word
    // kept in its place.
    menus->TBXSubmenuItem71 = new qm::TTBXSubmenuItem("TBXSubmenuItem71", G("高级"), window);
    menus->TBXItem102 = new qm::TTBXItem("TBXItem102", G("固定显示"), window);
    menus->TBXItem101 = new qm::TTBXItem("TBXItem101", G("闪烁+顺时针转动"), window);
    menus->TBXItem100 = new qm::TTBXItem("TBXItem100", G("顺时针转动"), window);
    menus->TBXItem156 = new qm::TTBXItem("TBXItem156", G("闪烁+逆时针转动"), window);
    menus->TBXItem95 = new qm::TTBXItem("TBXItem95", G("逆时针转动"), window);
    menus->TBXItem151 = new qm::TTBXItem("TBXItem151", G("正反亮闪"), window);
    menus->TBXItem109 = new qm::TTBXItem("TBXItem109", G("快速炫动"), window);
    menus->TBXItem108 = new qm::TTBXItem("TBXItem108", G("中速炫动"), window);
    menus->TBXItem107 = new qm::TTBXItem("TBXItem107", G("慢速炫动"), window);
    menus->TBXSubmenuItem58 = new qm::TTBXSubmenuItem("TBXSubmenuItem58", G("分区流水边框"), window);
    menus->TBXSubmenuItem64 = new qm::TTBXSubmenuItem("TBXSubmenuItem64", G("颜色"), window);
    menus->TBXItem219 = new qm::TTBXItem("TBXItem219", G("红色边框"), window);
    menus->TBXItem220 = new qm::TTBXItem("TBXItem220", G("绿色边框"), window);
    menus->TBXItem221 = new qm::TTBXItem("TBXItem221", G("黄色边框"), window);
    menus->TBXItem222 = new qm::TTBXItem("TBXItem222", G("三色边框"), window);
    menus->TBXItem250 = new qm::TTBXItem("TBXItem250", G("蓝色边框"), window);
    menus->TBXItem251 = new qm::TTBXItem("TBXItem251", G("紫红色边框"), window);
    menus->TBXItem252 = new qm::TTBXItem("TBXItem252", G("水绿色边框"), window);
    menus->TBXItem253 = new qm::TTBXItem("TBXItem253", G("白色边框"), window);
    menus->TBXItem254 = new qm::TTBXItem("TBXItem254", G("彩虹色边框"), window);
    menus->TBXSubmenuItem68 = new qm::TTBXSubmenuItem("TBXSubmenuItem68", G("高级"), window);
    // The six captions repeat those of the program border word for word, because borderModeChoice
    // resolves the words of both groups.
    menus->TBXItem197 = new qm::TTBXItem("TBXItem197", G("固定显示"), window);
    menus->TBXItem198 = new qm::TTBXItem("TBXItem198", G("闪烁+顺时针转动"), window);
    menus->TBXItem202 = new qm::TTBXItem("TBXItem202", G("顺时针转动"), window);
    menus->TBXItem201 = new qm::TTBXItem("TBXItem201", G("闪烁+逆时针转动"), window);
    menus->TBXItem204 = new qm::TTBXItem("TBXItem204", G("逆时针转动"), window);
    menus->TBXItem209 = new qm::TTBXItem("TBXItem209", G("正反亮闪"), window);
    menus->TBXItem211 = new qm::TTBXItem("TBXItem211", G("快速炫动"), window);
    menus->TBXItem217 = new qm::TTBXItem("TBXItem217", G("中速炫动"), window);
    menus->TBXItem218 = new qm::TTBXItem("TBXItem218", G("慢速炫动"), window);
    menus->TBXSubmenuItem65 = new qm::TTBXSubmenuItem("TBXSubmenuItem65", G("节目背景"), window);
    // This first mode, 随机 (random), is also the one bj_fanshi takes for an entry out of range.
    menus->TBXItem238 = new qm::TTBXItem("TBXItem238", G("随机"), window);
    menus->TBXItem225 = new qm::TTBXItem("TBXItem225", G("固定显示"), window);
    menus->TBXItem226 = new qm::TTBXItem("TBXItem226", G("闪烁"), window);
    menus->TBXItem227 = new qm::TTBXItem("TBXItem227", G("上移动"), window);
    menus->TBXItem228 = new qm::TTBXItem("TBXItem228", G("下移动"), window);
    menus->TBXItem229 = new qm::TTBXItem("TBXItem229", G("左移动"), window);
    menus->TBXItem230 = new qm::TTBXItem("TBXItem230", G("右移动"), window);
    menus->TBXItem234 = new qm::TTBXItem("TBXItem234", G("左右移动"), window);
    menus->TBXItem237 = new qm::TTBXItem("TBXItem237", G("缩小"), window);
    menus->TBXItem236 = new qm::TTBXItem("TBXItem236", G("放大"), window);
    menus->TBXItem235 = new qm::TTBXItem("TBXItem235", G("脉动"), window);
    menus->TBXItem239 = new qm::TTBXItem("TBXItem239", G("音效"), window);
    // Same captions as the border speeds, so one speedChoice serves all three groups.
    menus->TBXItem231 = new qm::TTBXItem("TBXItem231", G("快速炫动"), window);
    menus->TBXItem232 = new qm::TTBXItem("TBXItem232", G("中速炫动"), window);
    menus->TBXItem233 = new qm::TTBXItem("TBXItem233", G("慢速炫动"), window);
    menus->TBXSubmenuItem69 = new qm::TTBXSubmenuItem("TBXSubmenuItem69", G("颜色"), window);
    // These words lack the 边框 of the border colours, and the three-colour one reads 红黄绿色 instead
    // of 三色边框, which is why they go through backgroundColorChoice.
    menus->TBXItem240 = new qm::TTBXItem("TBXItem240", G("红色"), window);
    menus->TBXItem241 = new qm::TTBXItem("TBXItem241", G("绿色"), window);
    menus->TBXItem242 = new qm::TTBXItem("TBXItem242", G("黄色"), window);
    menus->TBXItem243 = new qm::TTBXItem("TBXItem243", G("红黄绿色"), window);
    menus->TBXItem256 = new qm::TTBXItem("TBXItem256", G("蓝色"), window);
    menus->TBXItem257 = new qm::TTBXItem("TBXItem257", G("紫红色"), window);
    menus->TBXItem258 = new qm::TTBXItem("TBXItem258", G("水绿色"), window);
    menus->TBXItem259 = new qm::TTBXItem("TBXItem259", G("白色"), window);
    menus->TBXItem260 = new qm::TTBXItem("TBXItem260", G("彩虹色"), window);
    menus->TBXSubmenuItem66 = new qm::TTBXSubmenuItem("TBXSubmenuItem66", G("高级"), window);
}

void BorderMenus::arrange()
{
    const qm::TImageList* images = &host.treeImages();
    // connectBorderHandlers also sets an icon on these three submenus, so whichever of the two
    // runs last decides what they show.
    menus->TBXSubmenuItem71->setImageIndex(107);
    menus->TBXSubmenuItem68->setImageIndex(107);
    menus->TBXSubmenuItem66->setImageIndex(107);
    for (qm::TTBXSubmenuItem* menu : {menus->TBXSubmenuItem9, menus->TBXSubmenuItem64, menus->TBXSubmenuItem69})
        menu->setImages(images);
    // The order of adding fixes only what the user sees. The converters index the arrays near the
    // top, so items can be moved here without changing what a stored word selects.
    for (qm::TTBXItem* item : {menus->TBXItem75, menus->TBXItem76, menus->TBXItem77, menus->TBXItem78})
        menus->TBXSubmenuItem9->add(item);
    menus->TBXSubmenuItem9->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem246, menus->TBXItem245, menus->TBXItem244, menus->TBXItem248, menus->TBXItem247})
        menus->TBXSubmenuItem9->add(item);
    menus->TBXSubmenuItem9->addSeparator();
    menus->TBXSubmenuItem9->add(menus->TBXSubmenuItem71);
    menus->TBXSubmenuItem8->add(menus->TBXSubmenuItem9);
    menus->TBXSubmenuItem8->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem102, menus->TBXItem101, menus->TBXItem100, menus->TBXItem156, menus->TBXItem95, menus->TBXItem151})
        menus->TBXSubmenuItem8->add(item);
    menus->TBXSubmenuItem8->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem109, menus->TBXItem108, menus->TBXItem107})
        menus->TBXSubmenuItem8->add(item);

    for (qm::TTBXItem* item : {menus->TBXItem219, menus->TBXItem220, menus->TBXItem221, menus->TBXItem222})
        menus->TBXSubmenuItem64->add(item);
    menus->TBXSubmenuItem64->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem250, menus->TBXItem251, menus->TBXItem252, menus->TBXItem253, menus->TBXItem254})
        menus->TBXSubmenuItem64->add(item);
    menus->TBXSubmenuItem64->addSeparator();
    menus->TBXSubmenuItem64->add(menus->TBXSubmenuItem68);
    menus->TBXSubmenuItem58->add(menus->TBXSubmenuItem64);
    menus->TBXSubmenuItem58->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem197, menus->TBXItem198, menus->TBXItem202, menus->TBXItem201, menus->TBXItem204, menus->TBXItem209})
        menus->TBXSubmenuItem58->add(item);
    menus->TBXSubmenuItem58->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem211, menus->TBXItem217, menus->TBXItem218})
        menus->TBXSubmenuItem58->add(item);

    // build() does not create TBXItem223, TBXItem224 or TBXSubmenuItem67, so they have to exist
    // before this runs.
    menus->TBXSubmenuItem65->add(menus->TBXItem223);
    menus->TBXSubmenuItem67->add(menus->TBXItem224);
    menus->TBXSubmenuItem65->add(menus->TBXSubmenuItem67);
    menus->TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem238, menus->TBXItem225, menus->TBXItem226, menus->TBXItem227, menus->TBXItem228, menus->TBXItem229,
                               menus->TBXItem230, menus->TBXItem234, menus->TBXItem237, menus->TBXItem236, menus->TBXItem235, menus->TBXItem239})
        menus->TBXSubmenuItem65->add(item);
    menus->TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem231, menus->TBXItem232, menus->TBXItem233})
        menus->TBXSubmenuItem65->add(item);
    menus->TBXSubmenuItem65->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem240, menus->TBXItem241, menus->TBXItem242, menus->TBXItem243})
        menus->TBXSubmenuItem69->add(item);
    menus->TBXSubmenuItem69->addSeparator();
    for (qm::TTBXItem* item : {menus->TBXItem256, menus->TBXItem257, menus->TBXItem258, menus->TBXItem259, menus->TBXItem260})
        menus->TBXSubmenuItem69->add(item);
    menus->TBXSubmenuItem69->addSeparator();
    menus->TBXSubmenuItem69->add(menus->TBXSubmenuItem66);
    menus->TBXSubmenuItem65->add(menus->TBXSubmenuItem69);

    // The toolbar itself is not made by build() either and must already exist. It gets only the
    // three top menus; everything else hangs below them.
    menus->TBXToolbar5->setToolButtonStyle(Qt::ToolButtonTextOnly);
    menus->TBXToolbar5->add(menus->TBXSubmenuItem8);
    menus->TBXToolbar5->add(menus->TBXSubmenuItem58);
    menus->TBXToolbar5->add(menus->TBXSubmenuItem65);
}

// ---------------------------------------------------------------------------
// Strips held while a tree click runs.

namespace qm::window {

using namespace qm::canvas;
namespace {
// The innermost active holder, or null when saves run at once. The drawing code meets it only
// through saveOrHold and need not know whether a hold is on.
HeldStripSaves* g_held = nullptr;
} // namespace

// outer_ takes the previous holder before g_held is replaced, which lets holders nest: one made
// inside another collects the saves until it ends, then the outer one does so again. They must end
// in reverse order of construction, as local objects do.
HeldStripSaves::HeldStripSaves() : outer_(g_held) { g_held = this; }

// Puts back the outer holder and runs no save. Whatever is still queued goes away with the object,
// so writeAll has to be called before that if the files are wanted.
HeldStripSaves::~HeldStripSaves() { g_held = outer_; }

bool HeldStripSaves::writeAll(std::string* error)
{
    // Moved out before running, so a save that queues another one appends to the member and not to
    // the vector being walked. The clear gives the moved-from vector a definite empty state.
    std::vector<std::function<bool(std::string*)>> saves = std::move(saves_);
    saves_.clear();
    // Runs in queue order, so of two saves to the same file the later one wins. The first failure
    // ends the run: with three queued and the second failing, the first is written, and the third
    // is neither run nor queued any longer.
    for (const auto& save : saves)
        if (!save(error))
            return false;
    return true;
}

bool HeldStripSaves::saveOrHold(std::function<bool(std::string*)> save, std::string* error)
{
    // Without a holder the save runs now, and its result and error go straight to the caller.
    if (!g_held)
        return save(error);
    // Here true means only queued: `error` stays untouched and a failure shows up later in
    // writeAll. `save` must own copies of what it uses, because it runs after the caller has
    // returned.
    g_held->saves_.push_back(std::move(save));
    return true;
}

} // namespace qm::window
