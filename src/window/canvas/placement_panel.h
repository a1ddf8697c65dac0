#pragma once
// The placement commands of the area menus and the position and size edits of the area panels.

#include "platform/widgets/sender.h"
#include "window/panel_base.h"

class QWidget;

namespace qm {
class TSpinEdit;
}

struct PlacementParts;
class ScreenPanel;
struct MainFormParts;

class PlacementPanel : public PanelBase {
public:
    PlacementPanel(WindowHost& windowHost, MainFormParts& window);

    // The position and size edits SP_X, SP_Y, SP_W and SP_H, which the
    // text panel lays out and the clock and media panels follow.
    struct PositionEdits {
        qm::TSpinEdit* x;
        qm::TSpinEdit* y;
        qm::TSpinEdit* w;
        qm::TSpinEdit* h;
    };
    PositionEdits positionEdits() const;

    // Creates the position and size edits SP_X, SP_Y, SP_W and SP_H on
    // `holder` (the text panel, which lays them out in its rows).
    void build(QWidget* holder);

    // Creates the placement items of the border toolbar and the cell pop-up
    // menu, wires them and the text panel's position and size edits.
    void connect();
    // Wires the position and size edits of another area panel (clocks,
    // animation) to the handlers below.
    void addPositionEdits(qm::TSpinEdit* x, qm::TSpinEdit* y, qm::TSpinEdit* w, qm::TSpinEdit* h);

    // Each placement acts on CurCell when the panel holds cells, then stores
    // it through fenquzuobiao and marks the overlaps.
    void TBXItem32Click(qm::Sender sender);   // centre both ways
    void TBXItem61Click(qm::Sender sender);   // centre across
    void TBXItem58Click(qm::Sender sender);   // centre down
    void TBXItem60Click(qm::Sender sender);   // move left against the neighbour
    void TBXItem59Click(qm::Sender sender);   // move right against the neighbour
    void TBXItem62Click(qm::Sender sender);   // move up against the neighbour
    void TBXItem49Click(qm::Sender sender);   // move down against the neighbour
    void TBXItem37Click(qm::Sender sender);   // the whole screen
    void TBXItem38Click(qm::Sender sender);   // full width
    void TBXItem40Click(qm::Sender sender);   // 1/2 width
    void TBXItem41Click(qm::Sender sender);   // 1/3 width
    void TBXItem42Click(qm::Sender sender);   // 1/4 width
    void TBXItem43Click(qm::Sender sender);   // full height
    void TBXItem44Click(qm::Sender sender);   // 1/2 height
    void TBXItem46Click(qm::Sender sender);   // 1/3 height
    void TBXItem47Click(qm::Sender sender);   // 1/4 height
    void TBXItem79Click(qm::Sender sender);   // the free width
    void TBXItem80Click(qm::Sender sender);   // the free height
    void TBXItem63Click(qm::Sender sender);   // the free width, then the free height
    void TBXItem69Click(qm::Sender sender);   // overlap check
    void TBXItem81Click(qm::Sender sender);   // lock all areas

    // The position and size spin edits of the area panels (Sender: the edit).
    void SP_XChange(qm::Sender sender);
    void SP_YChange(qm::Sender sender);
    void SP_WChange(qm::Sender sender);
    void SP_HChange(qm::Sender sender);
    void SP_HMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void SP_XKeyDown(qm::Sender sender, int& key, qm::ShiftState shift);
    void SP_XMouseUp(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);

private:
    // Which of the four edits changed.
    enum class Edge { X, Y, W, H };
    // The one rule behind the four edits' handlers.
    void positionEditChange(qm::Sender sender, Edge edge);

protected:
    std::unique_ptr<PlacementParts>& placement;   // its own controls
    // The panels it calls.
    struct Panels {
        std::unique_ptr<ScreenPanel>& screen;
    } panels;
};
