// The area geometry store: fenquzuobiao brings an area's cell and record
// into agreement (record into cell when asked, the clamp into the screen,
// cell into record), fills the property panel of the area's kind from the
// record, has the area rendered and refreshes the status bar, the toolbar
// panel and the area border menus.

#include "window/main/mainform.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

#include <algorithm>
#include <optional>

#include <QPointer>

#include "window/canvas/area_cells.h"
#include "window/canvas/border_menus.h"
#include "canvas/canvas_rules.h"
#include "window/canvas/panel_fill.h"
#include "window/canvas/property_panel.h"
#include "window/clockmedia/clock_panel.h"
#include "window/text/text_panel.h"
#include "window/canvas/cellbmp.h"
#include "clockmedia/clock_inputs.h"
#include "clockmedia/clock_inputs.h"
#include "window/area_renderers.h"
#include "model/area_kinds.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gui/bmp.h"
#include "platform/locale_formats.h"

namespace {

using namespace qm::window::fill;

using qm::canvas::listIndexOr;

// Largest side given to the editor picture (and the largest bitmap side).
constexpr int kMaxViewSide = qm::bmp::kMaxSide;
// Label42 shows while the editor picture ends within this.
constexpr int kStaticViewRight = 488;

// Spin-edit ranges of the area position and size (the clock renderers
// take their picture size from the same ranges).
constexpr int kMaxX = 4096;
constexpr int kMinW = qm::clockarea::kSizeSpinMinWidth;
constexpr int kMaxW = qm::clockarea::kSizeSpinMaxWidth;
constexpr int kMaxY = 512;
constexpr int kMinH = qm::clockarea::kSizeSpinMinHeight;
constexpr int kMaxH = qm::clockarea::kSizeSpinMaxHeight;

void setSpinRange(qm::TSpinEdit* spin, int low, int high, int step)
{
    spin->setMinValue(low);
    spin->setMaxValue(high);
    spin->setSingleStep(step);
}

} // namespace

void TMAINForm::fenquzuobiao(TCellBmp* cell, int mode)
{
    if (!cell)
        return;
    const qm::window::EditModeRestore restore;
    const QPointer<TCellBmp> alive(cell);

    // The area, and the record's geometry when asked.
    mediaPanels->DH_E_WJM->setText("");
    CurAreaNo = qiufenquxuhao(CurAreaName);
    const int a = CurAreaNo;
    TjiemuProp& j = currentProgram();
    if (mode > 0)
        qm::window::setRecordedBounds(cell, {j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]});

    const auto fitViewToImage = [this] {
        screenPanel->Panel3->setWidth(screenPanel->Image1->width());
        screenPanel->Panel3->setHeight(screenPanel->Image1->height());
        fitAreaView(screenPanel->Image1->width(), screenPanel->Image1->height());
    };
    // The editor picture at the size the record holds now.
    screenPanel->Image1->setAutoSize(false);
    screenPanel->Image1->setWidth(std::clamp(j.AreaWidth[a], 1, kMaxViewSide));
    screenPanel->Image1->setHeight(std::clamp(j.AreaHeight[a], 1, kMaxViewSide));
    fitViewToImage();

    // Clamp into the screen and store.
    const qm::cell::CellBounds now{cell->x(), cell->y(), cell->width(), cell->height()};
    qm::window::setRecordedBounds(cell, qm::canvas::clampIntoPanel(now, screenPanel->MainPanel->width(), screenPanel->MainPanel->height()));
    EditMode = kProgrammode;
    j.AreaX[a] = cell->x();
    j.AreaY[a] = cell->y();
    j.AreaWidth[a] = cell->width();
    j.AreaHeight[a] = cell->height();

    const auto renderClock = [&] {
        j.AreaPages[a] = 1;
        EditMode = kKeymode;
        renderers().shizhonggonggongchuli(*this);
        EditMode = kProgrammode;
    };

    // The panel of the area's kind and its rendering. Any other kind
    // (weather, temperature, none) only has its geometry stored.
    if (const std::optional<qm::AreaKind> kind = qm::areaKindOf(cell->fenquleixing())) {
        using qm::AreaKind;
        switch (*kind) {
        case AreaKind::MultiLine:
        case AreaKind::SingleLine:
            // The position boxes and the text panel, then the text picture.
            showPosition(placement->SP_X, placement->SP_Y, placement->SP_H, placement->SP_W, cell);
            panels.text->fillTextPanel(j, a);
            EditMode = kKeymode;
            renderers().text_bmp_out(*this, 2);
            EditMode = kProgrammode;
            break;
        case AreaKind::Subtitle:
        case AreaKind::ImageText:
        case AreaKind::PicTextTable:
            showPosition(placement->SP_X, placement->SP_Y, placement->SP_H, placement->SP_W, cell);
            panels.properties->fillEffectControls(j, a);
            renderers().wordedit_toolbar(*this, qm::richEditorMode(qm::areaKindRow(*kind).richEditor));
            break;
        case AreaKind::Animation:
        case AreaKind::ColorText:
        case AreaKind::Picture:
            // The store ends here unless the cell got its thumbnail.
            if (!renderers().mediaSteps(*this, cell))
                return;
            break;
        case AreaKind::DialClock:
            showPosition(clockPanels->MNSZ_SP_X, clockPanels->MNSZ_SP_Y, clockPanels->MNSZ_SP_H, clockPanels->MNSZ_SP_W, cell);
            CurClockKind = qm::clockKindNumber(qm::areaKindRow(*kind).clockKind);
            panels.clock->fillDialClockPanel(j, a);
            // The strip length keeps the hour-hand colour.
            renderClock();
            break;
        case AreaKind::DigitalClock:
            showPosition(clockPanels->SZSZ_SP_X, clockPanels->SZSZ_SP_Y, clockPanels->SZSZ_SP_H, clockPanels->SZSZ_SP_W, cell);
            CurClockKind = qm::clockKindNumber(qm::areaKindRow(*kind).clockKind);
            panels.clock->fillDigitalClockPanel(j, a);
            renderClock();
            qm::clockarea::storeStripLength(j, a);
            break;
        case AreaKind::Timer:
            showPosition(clockPanels->DJS_SP_X, clockPanels->DJS_SP_Y, clockPanels->DJS_SP_H, clockPanels->DJS_SP_W, cell);
            CurClockKind = qm::clockKindNumber(qm::areaKindRow(*kind).clockKind);
            // The panel. The target is normalised through the pickers
            // and stored back (a text that is no date or time ends the store
            // here with the conversion error).
            panels.clock->fillCountdownPanel(j, a, true);
            // The countdown picture and its strip length.
            renderClock();
            qm::clockarea::storeStripLength(j, a);
            break;
        case AreaKind::Weather:
        case AreaKind::TempHumNoise:
            break;
        }
    }

    if (!alive)
        return;

    // The cell becomes the current one; the status bar, the toolbar
    // captions and the view follow it.
    EditMode = kKeymode;
    CurCell = cell;
    cell->setStretch(screenPanel->Image1->Stretch());
    docks->StatusBar1->setPanelText(7, LockAreas > 0 ? SLockMode : SFreeDragMode);
    screenPanel->Panel5->setVisible(ToolbarShown > 0);
    menus->N22->setCaption(ToolbarShown > 0 ? SHideToolbar : SShowToolbar);
    menus->TBXItem129->setCaption(ToolbarShown > 0 ? SHideToolbar : SShowToolbar);
    screenPanel->Label42->setVisible(screenPanel->Image1->x() + screenPanel->Image1->width() <= kStaticViewRight);
    fitViewToImage();
    EditMode = kKeymode;
    if (j.AreaBorderHeight[a] > 0) {
        panels.borders->fenqu_lsbk_sudu(j.AreaBorderSpeed[a]);
        panels.borders->fenqu_lsbk_fanshi(j.AreaBorderAction[a]);
        const std::string pattern = j.AreaBorderName[a];
        panels.borders->fenqu_lsbk_hy(pattern);
    }
}

void TMAINForm::connectGeometryHandlers()
{
    // Positions and sizes reach the largest screen: 4096 wide in steps of 8,
    // 512 high in steps of 1. X and width snap down to a multiple of 8, so
    // they take a typed value when the edit is finished (Enter, focus
    // leaving, an arrow): snapping every keystroke turns a typed "40" into 0.
    for (qm::TSpinEdit* x : {placement->SP_X, clockPanels->MNSZ_SP_X, clockPanels->SZSZ_SP_X, clockPanels->DJS_SP_X}) {
        setSpinRange(x, 0, kMaxX, 8);
        x->setKeyboardTracking(false);
    }
    for (qm::TSpinEdit* w : {placement->SP_W, clockPanels->MNSZ_SP_W, clockPanels->SZSZ_SP_W, clockPanels->DJS_SP_W}) {
        setSpinRange(w, kMinW, kMaxW, 8);
        w->setKeyboardTracking(false);
    }
    for (qm::TSpinEdit* y : {placement->SP_Y, clockPanels->MNSZ_SP_Y, clockPanels->SZSZ_SP_Y, clockPanels->DJS_SP_Y})
        setSpinRange(y, 0, kMaxY, 1);
    for (qm::TSpinEdit* h : {placement->SP_H, clockPanels->MNSZ_SP_H, clockPanels->SZSZ_SP_H, clockPanels->DJS_SP_H})
        setSpinRange(h, kMinH, kMaxH, 1);
}
