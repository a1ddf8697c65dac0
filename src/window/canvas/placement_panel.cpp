// The operator's commands that place or size the current area cell on the
// screen panel (centring, moving against a neighbour, full, fractional and
// remaining width and height), the overlap check, the lock that stops
// dragging, and the position and size spin edits of the area panels. The
// arithmetic lives in canvas/placement.h; each command gathers the cells,
// places CurCell, stores it through fenquzuobiao and marks the overlaps.

#include "window/canvas/placement_panel.h"
#include "window/form_parts.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <vector>

#include "window/canvas/area_cells.h"
#include "canvas/canvas_rules.h"
#include "window/canvas/cellbmp.h"
#include "window/window_host.h"
#include "canvas/placement.h"
#include "model/globals.h"
#include "model/records.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/gbk.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"

// Creates no controls. build must run before connect, because connect hands the edits made there
// to addPositionEdits.
PlacementPanel::PlacementPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), placement(window.placement), panels{window.panels.screen}
{
}

namespace {

namespace place = qm::canvas::placement;

// What a placement command works on: the window (the geometry store) and
// the screen panel (the cells and their overlap marks).
struct Room {
    // Both members are references, so a Room is made afresh for each command and must not be kept
    // after it.
    WindowHost& host;
    ScreenPanel& screen;
};
using qm::cell::CellBounds;

// Frame colours of the overlap check (0x00BBGGRR).
constexpr qm::TColor kOverlapRed = 0x0000FF;

// Positions are relative to the parent widget, as Qt gives them, so rectangles can be compared
// only between cells of the same panel.
CellBounds boundsOf(const QWidget* w)
{
    return {w->x(), w->y(), w->width(), w->height()};
}

// The area slot of the current area, or nullptr outside the slots.
TjiemuProp* currentAreaProgram()
{
    // Only the area number is tested here. Callers index the per-area arrays with CurAreaNo after
    // a non-null result, so this range check is what keeps them inside the slots.
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return &currentProgram();
}

// The other cells of MainPanel in control order: every cell whose name
// differs from the current cell's.
std::vector<CellBounds> otherCells(const Room& room, const TCellBmp* current)
{
    std::vector<CellBounds> others;
    for (const TCellBmp* cell : room.screen.areaCells()) {
        // Comparing names and not pointers also leaves out any second cell that bears the current
        // cell's name. With a single cell on the panel the list is empty, and the placements have
        // to cope with that.
        if (cell->objectName() != current->objectName())
            others.push_back(boundsOf(cell));
    }
    return others;
}

// The panel's client size.
struct PanelSize {
    int pw, ph;
};

using Placement = std::function<CellBounds(const CellBounds& current, const std::vector<CellBounds>& others,
                                           PanelSize panel)>;

// Gives CurCell the placement's rectangle; false (nothing done) without a
// current cell or without cells on the panel.
bool placeCurrent(const Room& room, const Placement& placement)
{
    TCellBmp* cell = CurCell;
    // Both tests are needed: CurCell is a global of its own and says nothing about whether the
    // panel holds cells.
    if (!cell || !room.screen.hasCells())
        return false;
    const QWidget* mainPanel = room.screen.mainPanel();
    const PanelSize panel{mainPanel->width(), mainPanel->height()};
    // The placement works on copies of the rectangles and returns a new one, so the cell changes
    // in a single step after the whole calculation is done.
    const CellBounds placed = placement(boundsOf(cell), otherCells(room, cell), panel);
    qm::window::setRecordedBounds(cell, placed);
    return true;
}

// A placement command: the step, then the store of the cell and the marks.
void runPlacement(const Room& room, const Placement& placement, const std::function<void(TCellBmp*)>& record = {})
{
    // The order is fixed: place the cell, copy its new geometry into the record, store it through
    // the window, then mark overlaps. Marking earlier would judge the cell at its old place. When
    // nothing was placed, nothing is stored or marked either.
    if (!placeCurrent(room, placement))
        return;
    // The default argument is an empty function, and calling that would throw, hence the test.
    if (record)
        record(CurCell);
    room.host.fenquzuobiao(CurCell, 0);
    room.screen.chongdei();
}

// The record fields a command stores itself before the store.
void recordX(TCellBmp* cell)
{
    // Runs after the cell has moved, so it takes the position the widget really has, not the one
    // that was asked for. Outside the area slots it does nothing.
    if (TjiemuProp* j = currentAreaProgram())
        j->AreaX[CurAreaNo] = cell->x();
}
// The counterpart of recordX for moves up and down.
void recordY(TCellBmp* cell)
{
    if (TjiemuProp* j = currentAreaProgram())
        j->AreaY[CurAreaNo] = cell->y();
}

// The caller picks the recorder that fits the side: recordX for Left and Right, recordY for Up and
// Down. A wrong pair would still compile but copy the coordinate that did not change.
void moveCommand(const Room& room, place::Side side, void (*record)(TCellBmp*))
{
    runPlacement(
        room,
        [side](const CellBounds& c, const std::vector<CellBounds>& others, PanelSize p) {
            return place::moveAgainstNeighbour(c, others, side, p.pw, p.ph);
        },
        record);
}

// The divisor is the denominator in the menu caption, so 3 stands for the item 1/3. It is applied
// with the panel's width, and the neighbours are ignored, so the result may overlap one; the marks
// set afterwards show that.
void widthCommand(const Room& room, int divisor)
{
    runPlacement(room, [divisor](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::widthFraction(c, p.pw, divisor);
    });
}

// Works like widthCommand, with the panel's height.
void heightCommand(const Room& room, int divisor)
{
    runPlacement(room, [divisor](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::heightFraction(c, p.ph, divisor);
    });
}

// The operator's presses and keys on the geometry spin edits (on their
// arrows and on their text field) reach the window's handlers; the events
// go on to the edit.
class SpinEditPresses : public QObject {
public:
    // The spin edit is the parent of this object and deletes it, so whoever creates one keeps no
    // pointer to it.
    SpinEditPresses(PlacementPanel& panel, const qm::TSpinEdit* textPanelX, qm::TSpinEdit* spin)
        : QObject(spin), panel_(panel), textPanelX_(textPanelX), spin_(spin)
    {
        // The filter sits on the edit and on its inner text field, because Qt delivers a click
        // into the text to the QLineEdit and not to the spin box around it.
        spin->installEventFilter(this);
        for (QLineEdit* text : spin->findChildren<QLineEdit*>())
            text->installEventFilter(this);
    }

protected:
    // A filter runs before the widget handles the event. EditMode is therefore already switched
    // when the press or key changes the value, and positionEditChange treats that change as the
    // operator's. Returning false in every case lets the edit handle the event afterwards.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only the three events below name the edit: others also arrive while
        // the edit is being destroyed, when it is no longer a whole object.
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress)
            return false;
        // The sender is the spin edit even when the event came in through its inner text field, so
        // handlers never see the QLineEdit.
        const qm::Sender sender = qm::Sender::of(static_cast<qm::Component&>(*spin_));
        switch (type) {
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(event);
            qm::guardedDispatch([&] {
                // The coordinates are relative to the widget that received the event, either the
                // edit or its text field. SP_HMouseDown does not use them.
                panel_.SP_HMouseDown(sender, buttonOf(m->button()), qm::shiftStateOf(m->modifiers(), m->buttons()),
                                 m->position().toPoint().x(), m->position().toPoint().y());
            });
            break;
        }
        case QEvent::MouseButtonRelease: {
            // For the other edits the release is passed over; their press has already switched the
            // mode.
            if (spin_ != textPanelX_)
                break;
            const auto* m = static_cast<QMouseEvent*>(event);
            qm::guardedDispatch([&] {
                panel_.SP_XMouseUp(sender, buttonOf(m->button()), qm::shiftStateOf(m->modifiers(), m->buttons()),
                               m->position().toPoint().x(), m->position().toPoint().y());
            });
            break;
        }
        case QEvent::KeyPress: {
            const auto* k = static_cast<QKeyEvent*>(event);
            // The handler takes the key by reference, but this is a local copy: a handler that
            // changed it would not change what the edit receives.
            int key = k->key();
            qm::guardedDispatch([&] { panel_.SP_XKeyDown(sender, key, qm::shiftStateOf(k->modifiers(), {})); });
            break;
        }
        default: break;
        }
        return false;
    }

private:
    static qm::MouseButton buttonOf(Qt::MouseButton b)
    {
        switch (b) {
        case Qt::RightButton: return qm::MouseButton::Right;
        case Qt::MiddleButton: return qm::MouseButton::Middle;
        // Every button other than right and middle is reported as left.
        default: return qm::MouseButton::Left;
        }
    }

    // Held by reference, so the panel has to outlive the events of the edit.
    PlacementPanel& panel_;
    const qm::TSpinEdit* textPanelX_;   // the only edit whose release reaches SP_XMouseUp
    qm::TSpinEdit* spin_;
};

} // namespace

// ---------------------------------------------------------------------------
// Centring.

void PlacementPanel::TBXItem32Click(qm::Sender)
{
    // Centring looks only at the cell and the panel, so the cell may land on a neighbour;
    // runPlacement marks the overlap afterwards. No recorder is passed, which leaves the storing
    // to fenquzuobiao.
    runPlacement(Room{host, *panels.screen}, [](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::centreBoth(c, p.pw, p.ph);
    });
}

void PlacementPanel::TBXItem61Click(qm::Sender)
{
    // Only the panel's width is handed over, since the vertical position plays no part.
    runPlacement(Room{host, *panels.screen}, [](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::centreHorizontally(c, p.pw);
    });
}

void PlacementPanel::TBXItem58Click(qm::Sender)
{
    runPlacement(Room{host, *panels.screen}, [](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::centreVertically(c, p.ph);
    });
}

// ---------------------------------------------------------------------------
// Moving against the neighbour.

void PlacementPanel::TBXItem60Click(qm::Sender)
{
    // Left and Right differ only in the side and both record x. This handler also serves the
    // toolbar button and the pop-up item of the same command, as bound in connect.
    moveCommand(Room{host, *panels.screen}, place::Side::Left, recordX);
}

void PlacementPanel::TBXItem59Click(qm::Sender)
{
    moveCommand(Room{host, *panels.screen}, place::Side::Right, recordX);
}

void PlacementPanel::TBXItem62Click(qm::Sender)
{
    // Vertical moves must record y, so the recorder changes together with the side.
    moveCommand(Room{host, *panels.screen}, place::Side::Up, recordY);
}

void PlacementPanel::TBXItem49Click(qm::Sender)
{
    moveCommand(Room{host, *panels.screen}, place::Side::Down, recordY);
}

// ---------------------------------------------------------------------------
// Full and fractional sizes.

void PlacementPanel::TBXItem37Click(qm::Sender)
{
    // The only placement here that ignores the cell's present rectangle: position and size both
    // come from the panel.
    runPlacement(Room{host, *panels.screen}, [](const CellBounds&, const std::vector<CellBounds>&, PanelSize p) {
        return place::fullScreen(p.pw, p.ph);
    });
}

void PlacementPanel::TBXItem38Click(qm::Sender)
{
    runPlacement(Room{host, *panels.screen}, [](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::maxWidth(c, p.pw);
    });
}

void PlacementPanel::TBXItem40Click(qm::Sender) { widthCommand(Room{host, *panels.screen}, 2); }
void PlacementPanel::TBXItem41Click(qm::Sender) { widthCommand(Room{host, *panels.screen}, 3); }
void PlacementPanel::TBXItem42Click(qm::Sender) { widthCommand(Room{host, *panels.screen}, 4); }

void PlacementPanel::TBXItem43Click(qm::Sender)
{
    runPlacement(Room{host, *panels.screen}, [](const CellBounds& c, const std::vector<CellBounds>&, PanelSize p) {
        return place::maxHeight(c, p.ph);
    });
}

void PlacementPanel::TBXItem44Click(qm::Sender) { heightCommand(Room{host, *panels.screen}, 2); }
void PlacementPanel::TBXItem46Click(qm::Sender) { heightCommand(Room{host, *panels.screen}, 3); }
void PlacementPanel::TBXItem47Click(qm::Sender) { heightCommand(Room{host, *panels.screen}, 4); }

// ---------------------------------------------------------------------------
// The free width and height.

void PlacementPanel::TBXItem79Click(qm::Sender)
{
    // Filling the free width can shift the left edge as well as change the width, so the recorder
    // stores both values, read from the cell after it has been placed.
    runPlacement(
        Room{host, *panels.screen},
        [](const CellBounds& c, const std::vector<CellBounds>& others, PanelSize p) {
            return place::fillFreeWidth(c, others, p.pw);
        },
        [](TCellBmp* cell) {
            if (TjiemuProp* j = currentAreaProgram()) {
                j->AreaX[CurAreaNo] = cell->x();
                j->AreaWidth[CurAreaNo] = cell->width();
            }
        });
}

void PlacementPanel::TBXItem80Click(qm::Sender)
{
    // The same along the other axis, with the top edge and the height stored together.
    runPlacement(
        Room{host, *panels.screen},
        [](const CellBounds& c, const std::vector<CellBounds>& others, PanelSize p) {
            return place::fillFreeHeight(c, others, p.ph);
        },
        [](TCellBmp* cell) {
            if (TjiemuProp* j = currentAreaProgram()) {
                j->AreaY[CurAreaNo] = cell->y();
                j->AreaHeight[CurAreaNo] = cell->height();
            }
        });
}

void PlacementPanel::TBXItem63Click(qm::Sender sender)
{
    // Width comes first, and the height command then reads the cell's bounds anew. The free height
    // is thus worked out for the widened cell and its neighbours; the reverse order can give a
    // different rectangle. Each command stores the cell by itself, so the record passes through
    // the state with only the width filled.
    TBXItem79Click(sender);
    TBXItem80Click(sender);
    // Marks once more even if both commands found no current cell and did nothing.
    panels.screen->chongdei();
}

// ---------------------------------------------------------------------------
// Overlap check and lock.

void PlacementPanel::TBXItem69Click(qm::Sender)
{
    const std::vector<TCellBmp*> cells = panels.screen->areaCells();
    if (cells.empty())
        return;
    // All frames are reset before any pair is compared. Resetting inside the loop below would wipe
    // the red from a cell already found to overlap an earlier one.
    for (TCellBmp* cell : cells)
        cell->setActiveFrameColor(qm::window::kCellFrameWhite);
    bool overlapped = false;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Starting at i + 1 compares each pair once and no cell with itself: four cells give 3 + 2
        // + 1 = 6 comparisons.
        for (std::size_t k = i + 1; k < cells.size(); ++k) {
            // Cells of the same name are not judged against each other, in line with otherCells.
            if (cells[i]->objectName() == cells[k]->objectName())
                continue;
            if (qm::canvas::panduanchongdie(qm::canvas::rectOf(boundsOf(cells[i])),
                                            qm::canvas::rectOf(boundsOf(cells[k])))) {
                // The search goes on after a hit, so every cell that takes part in an overlap ends
                // up red and not just the first pair.
                cells[i]->setActiveFrameColor(kOverlapRed);
                cells[k]->setActiveFrameColor(kOverlapRed);
                overlapped = true;
            }
        }
    }
    if (overlapped)
        qm::errorBox(G("请注意分区有重叠请从新排版,重叠分区用红色边框提示。"), qm::BoxButtons::Yes);
    else
        qm::confirmationBox(G("分区没有重叠。"), qm::BoxButtons::Yes);
}

void PlacementPanel::TBXItem81Click(qm::Sender)
{
    // TBXItem81 holds the state that counts, and N10 copies it. Both items are bound to this
    // handler, so a click on either flips the same lock and their check marks agree.
    menus->TBXItem81->setChecked(!menus->TBXItem81->Checked());
    menus->N10->setChecked(menus->TBXItem81->Checked());
    // Set before the toolbar and the status bar are refreshed, because the status text is chosen
    // from LockAreas.
    LockAreas = menus->TBXItem81->Checked() ? 1 : 0;
    host.showToolbarState();
    docks->StatusBar1->setPanelText(7, LockAreas == 1 ? SLockMode : SFreeDragMode);
}

// ---------------------------------------------------------------------------
// Spin edits of the area position and size. While code fills the panels
// ("Programmode") they store nothing and only mark the overlaps again: the
// geometry store fills them after it has stored the cell.

void PlacementPanel::positionEditChange(qm::Sender sender, Edge edge)
{
    // The one path for all four edges and for the edits of every panel added through
    // addPositionEdits; the edit is known only from the sender.
    auto* spin = sender.as<qm::TSpinEdit>();
    if (!spin)
        return;
    // Without this early return the values filled in after a store would move the cell and store
    // it again.
    if (EditMode == kProgrammode) {
        panels.screen->chongdei();
        return;
    }
    // The width and height edits size the area picture as they go, even
    // without a cell to resize.
    const auto sizePicture = [&](int value) {
        if (edge == Edge::W)
            panels.screen->areaView()->setWidth(value);
        else if (edge == Edge::H)
            panels.screen->areaView()->setHeight(value);
    };
    // The first call uses the value as entered and comes before the test for a cell. The second
    // one, further down, repeats it with the value after snapping.
    sizePicture(spin->Value());
    if (!CurCell || !panels.screen->hasCells())
        return;
    // Only the horizontal values, x and width, are snapped; y and height are taken as entered.
    if (edge == Edge::X || edge == Edge::W) {
        // A snapped value raises this handler again with it, which stores it.
        spin->setValue(place::snapSpinValue(spin->Value()));
        // The nested run of this handler has gone through the window's store, so CurCell is tested
        // again before it is used below.
        if (!CurCell)
            return;
    }
    // Read back from the edit and not taken from the snap result, because the edit may limit the
    // value to its range.
    const int value = spin->Value();
    sizePicture(value);
    TCellBmp* cell = CurCell;
    // A pointer to the record's array, chosen together with the move or resize, so one statement
    // below can store any edge. The start value is replaced in each of the four cases.
    PerArea<std::int32_t> TjiemuProp::*field = &TjiemuProp::AreaX;
    switch (edge) {
    // Each case changes one value and passes the cell's present value for the other, so an edit
    // never disturbs its partner.
    case Edge::X: cell->move(value, cell->y()); field = &TjiemuProp::AreaX; break;
    case Edge::Y: cell->move(cell->x(), value); field = &TjiemuProp::AreaY; break;
    case Edge::W: cell->resize(value, cell->height()); field = &TjiemuProp::AreaWidth; break;
    case Edge::H: cell->resize(cell->width(), value); field = &TjiemuProp::AreaHeight; break;
    }
    // Without a valid area slot the cell still moves on the screen, but this field is not written.
    if (TjiemuProp* j = currentAreaProgram())
        (j->*field)[CurAreaNo] = value;
    host.fenquzuobiao(CurCell, 0);
    // Only a change of width fits the area view anew, using the size sizePicture has just given
    // it; a change of height does not.
    if (edge == Edge::W)
        host.fitAreaView(panels.screen->areaView()->width(), panels.screen->areaView()->height());
    // Comes last, so the marks reflect the final rectangle.
    panels.screen->chongdei();
}

// These four differ only in the edge they pass on; the edge decides which side of the cell changes
// and whether the value is snapped.
void PlacementPanel::SP_XChange(qm::Sender sender) { positionEditChange(sender, Edge::X); }
void PlacementPanel::SP_YChange(qm::Sender sender) { positionEditChange(sender, Edge::Y); }
void PlacementPanel::SP_WChange(qm::Sender sender) { positionEditChange(sender, Edge::W); }
void PlacementPanel::SP_HChange(qm::Sender sender) { positionEditChange(sender, Edge::H); }

void PlacementPanel::SP_HMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    // Called by SpinEditPresses before the edit reacts. It ends the filling state, so the change
    // that follows is stored and not merely marked.
    EditMode = kKeyEdit;
}

void PlacementPanel::SP_XKeyDown(qm::Sender, int&, qm::ShiftState)
{
    // Does the same for typing and for the arrow keys, whichever key it was.
    EditMode = kKeyEdit;
}

void PlacementPanel::SP_XMouseUp(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    EditMode = kKeyEdit;
}

void PlacementPanel::build(QWidget* holder)
{
    // The holder becomes the parent and owns the edits. The pointers are kept in the shared
    // placement parts, where connect and positionEdits find them.
    placement->SP_X = new qm::TSpinEdit("SP_X", holder);
    placement->SP_Y = new qm::TSpinEdit("SP_Y", holder);
    placement->SP_W = new qm::TSpinEdit("SP_W", holder);
    placement->SP_H = new qm::TSpinEdit("SP_H", holder);
}

// ---------------------------------------------------------------------------
// Wiring: the items of the two submenus of the border toolbar, the toolbar's
// own buttons, the cell pop-up menu's items, the animation panel's position
// and size edits, and the handlers of all of them.

void PlacementPanel::connect()
{
    QWidget* window = host.windowWidget();
    // The window is the parent of every item and owns it; the menus and toolbars below only show
    // the items. The first argument is the object name, the second the caption passed through G.
    const auto item = [window](const char* name, const char* caption) {
        return new qm::TTBXItem(name, G(caption), window);
    };
    placement->TBXSubmenuItem3 = new qm::TTBXSubmenuItem("TBXSubmenuItem3", G("分区位置"), window);
    placement->AreaSizeMenu = new qm::TTBXSubmenuItem("AreaSizeMenu", G("分区大小"), window);
    placement->TBXItem32 = item("TBXItem32", "全屏居中");
    placement->TBXItem61 = item("TBXItem61", "水平居中");
    placement->TBXItem58 = item("TBXItem58", "垂直居中");
    placement->TBXItem60 = item("TBXItem60", "靠左放置");
    placement->TBXItem59 = item("TBXItem59", "靠右放置");
    placement->TBXItem62 = item("TBXItem62", "靠上放置");
    placement->TBXItem49 = item("TBXItem49", "靠下放置");
    placement->TBXItem69 = item("TBXItem69", "分区重叠判断");
    placement->TBXItem37 = item("TBXItem37", "全屏显示");
    placement->TBXItem38 = item("TBXItem38", "最大宽度");
    placement->TBXItem40 = item("TBXItem40", "1/2宽度");
    placement->TBXItem41 = item("TBXItem41", "1/3宽度");
    placement->TBXItem42 = item("TBXItem42", "1/4宽度");
    placement->TBXItem43 = item("TBXItem43", "最大高度");
    placement->TBXItem44 = item("TBXItem44", "1/2高度");
    placement->TBXItem46 = item("TBXItem46", "1/3高度");
    placement->TBXItem47 = item("TBXItem47", "1/4高度");
    placement->TBXItem79 = item("TBXItem79", "占屏剩余宽度");
    placement->TBXItem80 = item("TBXItem80", "占屏剩余高度");
    placement->TBXItem63 = item("TBXItem63", "占屏剩余显示");
    // From here on captions repeat, because a command offered in several places has a separate
    // item for each: these seven go straight onto the toolbar, and the N items after them into the
    // pop-up menu.
    placement->TBXItem74 = item("TBXItem74", "靠左放置");
    placement->TBXItem94 = item("TBXItem94", "靠右放置");
    placement->TBXItem128 = item("TBXItem128", "靠上放置");
    placement->TBXItem122 = item("TBXItem122", "靠下放置");
    placement->TBXItem137 = item("TBXItem137", "占屏剩余宽度");
    placement->TBXItem136 = item("TBXItem136", "占屏剩余高度");
    placement->TBXItem123 = item("TBXItem123", "占屏剩余区域");
    placement->N1 = item("N1", "靠左放置");
    placement->N2 = item("N2", "靠右放置");
    placement->N3 = item("N3", "靠上放置");
    placement->N4 = item("N4", "靠下放置");
    placement->N14 = item("N14", "占屏剩余宽度");
    placement->N15 = item("N15", "占屏剩余高度");
    placement->N16 = item("N16", "占屏剩余显示");
    placement->N19 = item("N19", "分区重叠判断");

    // The order of these lists is the order in which the operator sees the items.
    for (qm::TTBXItem* i : {placement->TBXItem32, placement->TBXItem61, placement->TBXItem58})
        placement->TBXSubmenuItem3->add(i);
    placement->TBXSubmenuItem3->addSeparator();
    for (qm::TTBXItem* i : {placement->TBXItem60, placement->TBXItem59, placement->TBXItem62, placement->TBXItem49})
        placement->TBXSubmenuItem3->add(i);
    placement->TBXSubmenuItem3->addSeparator();
    placement->TBXSubmenuItem3->add(placement->TBXItem69);
    for (qm::TTBXItem* i : {placement->TBXItem37, placement->TBXItem38, placement->TBXItem40, placement->TBXItem41, placement->TBXItem42})
        placement->AreaSizeMenu->add(i);
    placement->AreaSizeMenu->addSeparator();
    for (qm::TTBXItem* i : {placement->TBXItem43, placement->TBXItem44, placement->TBXItem46, placement->TBXItem47})
        placement->AreaSizeMenu->add(i);
    placement->AreaSizeMenu->addSeparator();
    for (qm::TTBXItem* i : {placement->TBXItem79, placement->TBXItem80, placement->TBXItem63})
        placement->AreaSizeMenu->add(i);
    menus->TBXToolbar5->addSeparator();
    menus->TBXToolbar5->add(placement->TBXSubmenuItem3);
    menus->TBXToolbar5->add(placement->AreaSizeMenu);
    for (qm::TTBXItem* i : {placement->TBXItem74, placement->TBXItem94, placement->TBXItem128, placement->TBXItem122, placement->TBXItem137, placement->TBXItem136, placement->TBXItem123})
        menus->TBXToolbar5->add(i);
    // The pop-up menu: the placements before the lock.
    QAction* lock = menus->N10;
    // insertAction puts each item directly before the lock, so successive inserts keep the order
    // of the list: N1, N2, N3, N4, then the lock.
    for (qm::TTBXItem* i : {placement->N1, placement->N2, placement->N3, placement->N4})
        menus->PopupMenu1->insertAction(lock, i);
    menus->PopupMenu1->insertSeparator(lock);
    for (qm::TTBXItem* i : {placement->N14, placement->N15, placement->N16})
        menus->PopupMenu1->insertAction(lock, i);
    menus->PopupMenu1->insertSeparator(lock);
    // The pop-up now ends with the overlap check followed by the lock item.
    menus->PopupMenu1->insertAction(lock, placement->N19);

    const auto bind = [](std::initializer_list<qm::TTBXItem*> items, void (PlacementPanel::*handler)(qm::Sender),
                         PlacementPanel* self) {
        // The handler is a member pointer copied into each lambda along with the panel, so the
        // panel must live as long as the items can be clicked.
        for (qm::TTBXItem* i : items)
            i->OnClick = [self, handler](qm::Sender s) { (self->*handler)(s); };
    };
    bind({placement->TBXItem32}, &PlacementPanel::TBXItem32Click, this);
    bind({placement->TBXItem61}, &PlacementPanel::TBXItem61Click, this);
    bind({placement->TBXItem58}, &PlacementPanel::TBXItem58Click, this);
    // Three items run one handler: the one in the submenu, the toolbar button and the pop-up item.
    // An item missing from these lists would be shown but do nothing when clicked.
    bind({placement->TBXItem60, placement->TBXItem74, placement->N1}, &PlacementPanel::TBXItem60Click, this);
    bind({placement->TBXItem59, placement->TBXItem94, placement->N2}, &PlacementPanel::TBXItem59Click, this);
    bind({placement->TBXItem62, placement->TBXItem128, placement->N3}, &PlacementPanel::TBXItem62Click, this);
    bind({placement->TBXItem49, placement->TBXItem122, placement->N4}, &PlacementPanel::TBXItem49Click, this);
    bind({placement->TBXItem37}, &PlacementPanel::TBXItem37Click, this);
    bind({placement->TBXItem38}, &PlacementPanel::TBXItem38Click, this);
    bind({placement->TBXItem40}, &PlacementPanel::TBXItem40Click, this);
    bind({placement->TBXItem41}, &PlacementPanel::TBXItem41Click, this);
    bind({placement->TBXItem42}, &PlacementPanel::TBXItem42Click, this);
    bind({placement->TBXItem43}, &PlacementPanel::TBXItem43Click, this);
    bind({placement->TBXItem44}, &PlacementPanel::TBXItem44Click, this);
    bind({placement->TBXItem46}, &PlacementPanel::TBXItem46Click, this);
    bind({placement->TBXItem47}, &PlacementPanel::TBXItem47Click, this);
    bind({placement->TBXItem79, placement->TBXItem137, placement->N14}, &PlacementPanel::TBXItem79Click, this);
    bind({placement->TBXItem80, placement->TBXItem136, placement->N15}, &PlacementPanel::TBXItem80Click, this);
    bind({placement->TBXItem63, placement->N16, placement->TBXItem123}, &PlacementPanel::TBXItem63Click, this);
    bind({placement->TBXItem69, placement->N19}, &PlacementPanel::TBXItem69Click, this);
    // These two items are not created here, so they must exist before connect runs.
    bind({menus->TBXItem81, menus->N10}, &PlacementPanel::TBXItem81Click, this);

    addPositionEdits(placement->SP_X, placement->SP_Y, placement->SP_W, placement->SP_H);
}

// The order is x, y, w, h, while fill::showPosition takes h before w. All four have the same type,
// so the compiler would not notice a swap. Call this once for each set of edits: a second call
// would add another event filter to each of them.
void PlacementPanel::addPositionEdits(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* w, qm::TSpinEdit* h)
{
    x->OnChange = [this](qm::Sender s) { SP_XChange(s); };
    y->OnChange = [this](qm::Sender s) { SP_YChange(s); };
    w->OnChange = [this](qm::Sender s) { SP_WChange(s); };
    h->OnChange = [this](qm::Sender s) { SP_HChange(s); };
    // Each filter gets SP_X of the placement parts for comparison, whatever panel the edits belong
    // to, so only a release on that one edit reaches SP_XMouseUp.
    for (qm::TSpinEdit* spin : {x, y, w, h})
        new SpinEditPresses(*this, placement->SP_X, spin);
}

PlacementPanel::PositionEdits PlacementPanel::positionEdits() const
{
    // Listed in the order that addPositionEdits takes. The pointers are borrowed; the edits still
    // belong to the holder given to build.
    return {placement->SP_X, placement->SP_Y, placement->SP_W, placement->SP_H};
}
