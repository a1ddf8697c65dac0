#pragma once
// What the operator has selected, shared by every panel: the cell of the
// current area and the selected node of the program tree.

#include <QPointer>

class TCellBmp;
namespace qm {
class TTreeNode;
}

// A QPointer, so it is never left pointing at a destroyed cell.
extern QPointer<TCellBmp> CurCell;
extern qm::TTreeNode* CurTreeNode;
