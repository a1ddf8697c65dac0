#pragma once
// The rules of the program tree that need no window: what kind a node is,
// the area kinds (as a tree click shows them and as the add commands create
// them), the number of a new program, the program date separators, the
// period times, and the record shifts of deleting a program or an area.
//
// Texts are GBK. Words are compared as whole characters: a match never
// starts on the trail byte of a two-byte character, and an empty word
// (the vocabulary before the first showing) never matches.

#include <optional>
#include <string>
#include <vector>

#include "model/area_kinds.h"
#include "model/play_times.h"

namespace qm {
class TTreeModel;
class TTreeNode;
}

namespace qm::window {

// A node without parent is a screen; a node under one whose text holds the
// program word is a program; any other node with a parent is an area.
enum class NodeKind { Screen, Program, Area };
NodeKind nodeKind(const TTreeNode& node);

// What a tree click on an area node shows. Animation and colourful text
// switch the animation panel's two controls; these and the picture also
// load the speed list.
enum class AreaExtras { None, Animation, ColorText, Picture };
struct AreaNodeKind {
    const std::string* word;
    ClockKind clockKind;   // CurClockKind
    AreaExtras extras;
    AreaPanel panel;       // ShowPanel
};
// The first kind, in the program tree's order (qm::areaKindInText), whose
// word the text holds, as its row of the kind table gives it; none when it
// holds none.
std::optional<AreaNodeKind> areaNodeKind(const std::string& text);

// One add-area command; the panel shown after the cell is made and the
// rich-text editor's mode are the kind's (its row of the kind table).
struct AreaAddRow {
    AreaKind kind;
    int treeImage;         // image of the tree node, also the new cell's left
    bool markOverlaps;     // chongdei closes the command
    bool resetEffect;      // the effect list goes back to its first item
    bool clearsFileName;   // the text editors' file name is emptied first
    bool screenWordNodes;  // a node whose text holds the screen word counts as a screen
    int type() const { return static_cast<int>(kind); }   // area type (AreaTypeNames)
};
// The row of an area kind, or nullptr for a kind without an add command
// (weather, temperature); by type number, also nullptr outside 1..13.
const AreaAddRow* areaAddRow(AreaKind kind);
const AreaAddRow* areaAddRow(int type);
const std::vector<AreaAddRow>& areaAddRows();

// The number for a new program under the screen node with that text: the
// first k in 1..255 for which no node under a node of that text reads
// exactly SProgram + k; 256 when all are taken.
int ShowJiemuXuhao(const TTreeModel& tree, const std::string& screenText);

// Whether the text holds the word of one of the kinds of the kind table.
bool find_fenquleixing(const std::string& text);

// dateSeparatorOf, rewriteDateSeparators and parseTimeText: model/play_times.h.

// Fills program slot `slot` of screen s with defaults named SProgram +
// nameNumber (slot and name number part after deletions).
void initProgramSlot(int s, int slot, int nameNumber);

// The slot of the program / area with exactly that name; 0 when none.
int findProgramSlot(int s, const std::string& name);
int findAreaSlot(int s, int p, const std::string& name);

// Removes program d of screen s: later programs move one slot down, the
// freed last slot gets defaults and no areas, the count drops by one.
// Returns the program that becomes current: d while one moved into it,
// else the new last one, 0 when none is left. Nothing changes (result -1)
// when d is not a program of the screen.
int removeProgram(int s, int d);

// Removes area d of program p of screen s: later areas move one slot down
// and the count drops by one; the freed slot keeps its values. Returns the
// area that becomes current as removeProgram does (0 none, -1 unchanged).
int removeArea(int s, int p, int d);

// The first node with that text whose parent reads parentText and, when
// grandParentText is given, whose grandparent reads it; nullptr when none.
TTreeNode* findChildNode(const TTreeModel& tree, const std::string& text, const std::string& parentText,
                         const std::string* grandParentText = nullptr);

} // namespace qm::window
