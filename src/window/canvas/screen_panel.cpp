// The canvas of the main window: the screen panel sized to the current
// screen and dragged inside its scroll box, the area cells of the current
// program (created, named, numbered, selected, deleted, rebuilt), the press
// and release on a cell, and the overlap marks.

#include "window/canvas/screen_panel.h"
#include "window/form_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/current_selection.h"
#include "window/dock_parts.h"
#include "window/menu_parts.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include <QEvent>
#include <QPointer>

#include "window/canvas/area_cells.h"
#include "window/canvas/area_picture_cache.h"
#include "canvas/border_records.h"
#include "canvas/border_strips.h"
#include "canvas/canvas_rules.h"
#include "model/area_kinds.h"
#include "clockmedia/background_rules.h"
#include "window/canvas/cellbmp.h"
#include "window/window_host.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

// Shows the current screen as a panel and the areas of its program as cells on it, and lets the
// operator drag, press and release them. Cells are not kept in a list: they are the TCellBmp
// children of MainPanel, collected again whenever they are needed. The methods work through a
// shared selection (the Cur... names, numbers, tree node and cell), which one method sets and the
// next reads, so their order matters. A cell is drawn by the host, or taken from the picture store
// when showCellsReusingPictures() is running. connect() has to run once before the panel answers
// the mouse.
ScreenPanel::ScreenPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), screenPanel(window.screenPanel)
{
}

namespace {

// The blue part is in the high byte of a colour value, so 0xFF0000 is blue, not red.
constexpr qm::TColor kBlue = 0xFF0000;
// The upper end of the search in AutoName(), which gives up and returns false when every number up
// to it is taken.
constexpr int kMaxAutoNames = 32768;

// The position is relative to the parent widget. Cells share MainPanel as their parent, so their
// bounds can be compared with each other directly.
qm::cell::CellBounds screenBoundsOf(const QWidget* w)
{
    return {w->x(), w->y(), w->width(), w->height()};
}

// Gives a mouse event of the screen panel's parts to the part under the
// pointer alone: its handler runs once and the panels beneath it do not get
// the same press, move or release again (so a drag moves the panel once).
class OwnMouseEvents : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // Calling event() directly does not pass through the event filters again, so the
            // filter does not call itself here.
            watched->event(event);
            // Qt hands a mouse event on to the parent widget unless it was both accepted and
            // reported as handled, so this call and the true below are both needed.
            event->accept();
            return true;
        default: return false;
        }
    }
};

// The overlap walk shared by chongdei and the release on a cell: a cell that
// overlaps any other is framed blue with lineWidth lines, every other cell
// white with lines of 1.
void markOverlaps(const std::vector<TCellBmp*>& cells, int lineWidth)
{
    // The rectangles keep the order of the cells, so marked[i] speaks of cells[i].
    std::vector<qm::TRect> rects;
    rects.reserve(cells.size());
    for (const TCellBmp* cell : cells)
        rects.push_back(qm::canvas::rectOf(screenBoundsOf(cell)));
    const std::vector<bool> marked = qm::canvas::overlapMarks(rects);
    // Colour and line count are written for unmarked cells too; that is how a cell moved clear of
    // the others loses its blue frame at the next walk.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->setActiveFrameColor(marked[i] ? kBlue : qm::window::kCellFrameWhite);
        qm::window::setLines(cells[i], marked[i] ? lineWidth : 1);
    }
}

// The first tree node of an area: its text is the area name, its parent's
// the program's and its grandparent's the screen's.
qm::TTreeNode* findAreaNode(qm::TTreeModel& tree, const std::string& screen, const std::string& program,
                            const std::string& area)
{
    // The walk covers the whole tree in display order and ends at the first match; screens and
    // programs have no grandparent and drop out.
    for (qm::TTreeNode* node = tree.firstNode(); node; node = node->GetNext()) {
        qm::TTreeNode* parent = node->Parent();
        qm::TTreeNode* grandparent = parent ? parent->Parent() : nullptr;
        // A grandparent exists only when there is a parent, so the parent's text can be read
        // without a test of its own.
        if (grandparent && node->Text() == area && parent->Text() == program && grandparent->Text() == screen)
            return node;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Screen panel.

bool ScreenPanel::hasCells() const
{
    return !areaCells().empty();
}

// Collects the direct TCellBmp children of MainPanel, or nothing while there is no MainPanel. Qt
// keeps children in stacking order, so a raised cell moves to the end. The result is a copy, which
// lets callers delete or raise cells while they walk it.
std::vector<TCellBmp*> ScreenPanel::areaCells() const
{
    std::vector<TCellBmp*> cells;
    if (!screenPanel->MainPanel)
        return cells;
    for (QObject* child : screenPanel->MainPanel->children()) {
        if (auto* cell = qobject_cast<TCellBmp*>(child))
            cells.push_back(cell);
    }
    return cells;
}

// Sizes Ping for the current screen and then lays out its parts. The layout reads the size of
// Ping, so it must come last.
void ScreenPanel::tiaozhengxianshipingkongzhimianban()
{
    const TxianshipingProp& screen = currentScreen();
    // A screen size out of range (from a file) is drawn bounded; the
    // generation refuses it.
    const qm::cell::ScreenSides sides = qm::cell::drawnScreenSize(screen.WidthDots, screen.HeightDots);
    const auto size = qm::canvas::screenPanelSize(sides.width, sides.height, ProgBorderWidth);
    // The calculation may return a different border width from the one passed in; it is stored so
    // that later calls start from it.
    ProgBorderWidth = size.progBorderWidth;
    screenPanel->Ping->setWidth(std::max(0, size.width));
    screenPanel->Ping->setHeight(std::max(0, size.height));
    screenPanel->Ping->setTop(0);
    layoutScreenPanel();
}

// Places the four border panels and the main panel inside Ping. The border thickness is taken from
// the present height of the top and bottom panels and the width of the left and right ones, so
// those must be set before this runs.
void ScreenPanel::layoutScreenPanel()
{
    const auto layout = qm::canvas::screenPanelLayout(screenPanel->Ping->width(), screenPanel->Ping->height(), screenPanel->TOPPanel->height(),
                                                      screenPanel->BOTTOMPanel->height(), screenPanel->LEFTPanel->width(),
                                                      screenPanel->RIGHTPanel->width());
    const auto place = [](QWidget* panel, QWidget* image, const qm::TRect& r) {
        panel->setGeometry(r.Left, r.Top, r.width(), r.height());
        // The image has its panel as origin, hence 0, 0: it covers the panel completely and takes
        // the mouse in its place.
        if (image)
            image->setGeometry(0, 0, r.width(), r.height());
    };
    place(screenPanel->TOPPanel, screenPanel->topImage, layout.top);
    place(screenPanel->BOTTOMPanel, screenPanel->bottomImage, layout.bottom);
    place(screenPanel->LEFTPanel, screenPanel->leftImage, layout.left);
    place(screenPanel->RIGHTPanel, screenPanel->rightImage, layout.right);
    place(screenPanel->MainPanel, screenPanel->mainImage, layout.main);
    // The background image stays beneath the cells.
    screenPanel->mainImage->lower();
}

// Starts a drag of the whole screen panel. The press point is kept for MPMouseMove(), and the mode
// set here is one that lets the move through.
void ScreenPanel::MPMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int x, int y)
{
    PanelMouseState = "down";
    EditMode = kKeyEdit;
    DownX = x;
    DownY = y;
    screenPanel->CellBmp1->RemoveAllFocus();
}

void ScreenPanel::MPMouseMove(qm::Sender, qm::ShiftState shift, int x, int y)
{
    // Moves count only after a press on the panel, with the left button still held, and not in
    // kProgrammode.
    if (PanelMouseState != "down" || EditMode == kProgrammode || !(shift & qm::ssLeft))
        return;
    // The pressed part moves with the panel, so the way from the press point
    // is measured in its own coordinates.
    screenPanel->Ping->move(screenPanel->Ping->x() + x - DownX, screenPanel->Ping->y() + y - DownY);
}

// Ends the drag. A panel may pass the left or top edge while it is dragged and is brought back
// only here: an x of -30 becomes 0, an x of 50 stays.
void ScreenPanel::MPMouseUp(qm::Sender, qm::MouseButton, qm::ShiftState, int, int)
{
    if (PanelMouseState != "down")
        return;
    PanelMouseState = "up";
    if (EditMode == kProgrammode)
        return;
    if (screenPanel->Ping->x() < 0)
        screenPanel->Ping->setLeft(0);
    if (screenPanel->Ping->y() < 0)
        screenPanel->Ping->setTop(0);
}

// ---------------------------------------------------------------------------
// Cells.

bool ScreenPanel::AutoName(TCellBmp* cell)
{
    // Returns false without a cell, and also when no number is free; in both cases no name is set.
    if (!cell)
        return false;
    // Component names are compared without regard to case. Cells live on
    // the screen panel, beside the design cell: only they are asked (a
    // search of the whole window for them, once per cell, made a program
    // of many areas slow to show).
    std::set<QString> taken;
    std::vector<TCellBmp*> others = areaCells();
    others.push_back(screenPanel->CellBmp1);
    for (const TCellBmp* other : others) {
        if (other && other != cell && !other->objectName().isEmpty())
            taken.insert(other->objectName().toLower());
    }
    for (int n = 1; n <= kMaxAutoNames; ++n) {
        // Numbers are tried from 1 upwards, so gaps are filled: with CellBmp1 and CellBmp3 taken,
        // the cell becomes CellBmp2.
        const QString name = QStringLiteral("CellBmp%1").arg(n);
        if (taken.count(name.toLower()) == 0) {
            cell->setObjectName(name);
            return true;
        }
    }
    return false;
}

int ScreenPanel::findfenquindex(const std::string& typeWord)
{
    // Every area name of the program and every cell caption blocks its number.
    std::vector<std::string> names;
    // Numbers start at 1 and are 0 or less when nothing is chosen. The check comes before
    // currentProgram(), so without a valid selection only the captions on the panel count.
    if (CurScreenNo >= 1 && CurScreenNo <= static_cast<int>(ScreenProps.size()) && CurProgramNo >= 1
        && CurProgramNo <= kProgramSlots) {
        const TjiemuProp& program = currentProgram();
        // The count is bounded to the slots of the record, so a value outside them cannot lead the
        // loop past the name array.
        const int count = std::clamp(program.AreaCount, 0, kAreaSlots);
        for (int a = 1; a <= count; ++a)
            names.push_back(program.AreaName[a]);
    }
    for (const TCellBmp* cell : areaCells())
        names.push_back(cell->Caption());
    return qm::canvas::lowestFreeAreaNumber(typeWord, names);
}

// Works in two ways. With a recordIndex above 0 it shows an area that is already recorded and
// changes no record; otherwise it creates a new area as a cell, a tree node and a record slot
// together.
void ScreenPanel::Append_rect(int areaType, int treeImage, int top, int recordIndex, int renderFlag)
{
    if (recordIndex > 0) {
        appendRecordedCell(renderFlag, recordIndex);
        return;
    }
    // A new area needs a program node to hang under, a known kind and a free slot.
    qm::TTreeModel& tree = docks->RzCheckTree1->Items();
    if (!CurTreeNode || !tree.contains(CurTreeNode))
        return;
    // Type numbers start at 1, and the size itself is a valid number. An unknown type throws
    // before any cell or node is made.
    if (areaType < 1 || areaType > AreaTypeNames.size())
        throw std::out_of_range("area type " + std::to_string(areaType) + " outside 1.." +
                                std::to_string(AreaTypeNames.size()));
    qm::TTreeNode* programNode = CurTreeNode;
    // The selection is taken anew from the tree. A program node without a parent leaves the screen
    // chosen earlier in force.
    if (qm::TTreeNode* screenNode = programNode->Parent()) {
        CurScreenName = screenNode->Text();
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    }
    CurProgramName = programNode->Text();
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    // A full program is refused before the cell and its node are created, so nothing has to be
    // taken back.
    if (currentProgram().AreaCount >= kAreaSlots)
        return;

    TCellBmp* cell = qm::window::createAreaCell(*this, true);
    const std::string& word = AreaTypeNames[areaType];
    cell->setfenquleixing(word);
    EditMode = kProgrammode;
    host.clearTextEditor();
    // The number is asked for before the cell carries its new caption, so the cell does not block
    // its own number.
    const int number = findfenquindex(word);
    cell->setfenquindex(number);
    // The caption is the type word, a hyphen and the number. The same text becomes the node text
    // and the recorded name, and selection, deletion and the tree search find the area by it, so
    // the three must stay equal.
    cell->setCaption(word + "-" + std::to_string(number));

    qm::TTreeNode* node = tree.addChild(programNode, cell->Caption());
    node->setImageIndex(treeImage);
    node->setSelectedIndex(treeImage);
    node->setStateIndex(0);
    // CurTreeNode now points to the area, so the lines below use programNode whenever they mean
    // the program.
    CurTreeNode = node;
    docks->RzCheckTree1->setSelected(node);
    cell->setxianshiping(programNode->Parent() ? programNode->Parent()->Text() : CurScreenName);
    cell->setjiemu(programNode->Text());

    qm::window::setRecordedBounds(cell, {treeImage, top, 32, 16});
    CurAreaName = node->Text();
    TjiemuProp& program = currentProgram();
    // Slots start at 1: with two areas recorded, the new one takes slot 3. The count is raised
    // only after the slot is filled.
    CurAreaNo = program.AreaCount + 1;
    // The defaults come first, so that the name, type and bounds written below have the last word.
    initAreaForType(CurScreenNo, CurProgramNo, CurAreaNo, word);
    program.AreaName[CurAreaNo] = cell->Caption();
    program.AreaType[CurAreaNo] = word;
    // The bounds are read back from the cell, so the record holds what the cell really took.
    program.AreaX[CurAreaNo] = cell->x();
    program.AreaY[CurAreaNo] = cell->y();
    program.AreaWidth[CurAreaNo] = cell->width();
    program.AreaHeight[CurAreaNo] = cell->height();
    program.AreaCount += 1;

    qm::window::dressAreaCell(*this, cell);
    if (renderFlag > 0)
        host.fenquzuobiao(cell, 0);
}

// Builds a cell for a recorded area. The area is chosen by CurAreaNo, which the caller must set
// beforehand along with the screen and program names; areaNo is merely handed to the rendering.
void ScreenPanel::appendRecordedCell(int renderFlag, int areaNo)
{
    TCellBmp* cell = qm::window::createAreaCell(*this, true);
    cell->setxianshiping(CurScreenName);
    cell->setjiemu(CurProgramName);
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    const TjiemuProp& program = currentProgram();
    CurAreaName = program.AreaName[CurAreaNo];
    // The number is looked up again by name, which gives the first area of that name. When two
    // areas share a name, xianshifenqu() puts the bounds and type of its own slot on the cell
    // afterwards.
    CurAreaNo = qiufenquxuhao(CurAreaName);
    cell->setCaption(program.AreaName[CurAreaNo]);
    cell->setfenquleixing(program.AreaType[CurAreaNo]);
    qm::window::setRecordedBounds(cell, {program.AreaX[CurAreaNo], program.AreaY[CurAreaNo],
                                         program.AreaWidth[CurAreaNo], program.AreaHeight[CurAreaNo]});

    qm::window::dressAreaCell(*this, cell);
    if (renderFlag > 0)
        renderCell(cell, areaNo);
}

// Draws a cell either in full or from the picture store. The store is asked only while
// reusePictures_ is set; a missing key or picture leads to a full rendering, which is then kept
// for the next time.
void ScreenPanel::renderCell(TCellBmp* cell, int areaNo)
{
    if (!reusePictures_) {
        host.fenquzuobiao(cell, areaNo);
        return;
    }
    if (!pictures_)
        pictures_ = std::make_shared<qm::window::AreaPictureCache>();
    // The area the store works on: the first of the program with its name.
    const int s = CurScreenNo - 1, p = CurProgramNo, a = qiufenquxuhao(CurAreaName);
    const std::optional<qm::window::AreaPictureKey> key =
        qm::window::areaPictureKey(s, p, a, screenPanel->MainPanel->width(), screenPanel->MainPanel->height());
    qm::window::AreaPictureCache::Extras extras;
    if (!key || !pictures_->restore(s, p, a, *key, *cell, &extras)) {
        renderAndKeep(cell, areaNo);
        return;
    }
    // What the store leaves besides the picture; the panels are filled when
    // the operator reaches the area (the click renders its current cell in
    // full).
    const TjiemuProp& j = currentProgram();
    qm::window::setRecordedBounds(cell, {j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]});
    CurAreaNo = a;
    // xianshifenqu() picks the cell up from CurCell right after this, so the reused picture has to
    // leave it set as well.
    CurCell = cell;
    if (extras.clockKind)
        CurClockKind = *extras.clockKind;
    if (extras.fileName)
        host.curFileName() = *extras.fileName;
    EditMode = kKeymode;
}

void ScreenPanel::renderCurrentCell()
{
    if (CurCell)
        renderAndKeep(CurCell.data(), 1);
}

// Renders a cell in full and stores the picture under a key that describes it. The key is computed
// before and after: the later one is stored, the earlier one only shows whether the shown time
// moved on.
void ScreenPanel::renderAndKeep(TCellBmp* cell, int mode)
{
    if (!pictures_)
        pictures_ = std::make_shared<qm::window::AreaPictureCache>();
    const int s = CurScreenNo - 1, p = CurProgramNo, a = qiufenquxuhao(CurAreaName);
    const auto keyNow = [&] {
        return qm::window::areaPictureKey(s, p, a, screenPanel->MainPanel->width(), screenPanel->MainPanel->height());
    };
    const std::optional<qm::window::AreaPictureKey> before = keyNow();
    // The host may delete the cell while it renders. The guarded pointer then turns null, and
    // nothing is read from the cell.
    const QPointer<TCellBmp> alive(cell);
    host.fenquzuobiao(cell, mode);
    if (!alive)
        return;
    std::optional<qm::window::AreaPictureKey> after = keyNow();
    // A clock whose second turned during the rendering shows a time the key
    // does not say.
    if (!after || (before && before->shownTime != after->shownTime))
        return;
    qm::window::AreaPictureCache::Extras extras;
    // The extras bring back what a full rendering would have left in the selection: the clock kind
    // for an area with a shown time, otherwise the file name when a file is present.
    if (after->shownTime)
        extras.clockKind = CurClockKind;
    else if (after->file.present)
        extras.fileName = host.curFileName();
    pictures_->keep(s, p, a, std::move(*after), *cell, std::move(extras));
}

void ScreenPanel::showCellsReusingPictures()
{
    // The destructor clears the flag, so the reuse ends with this call even when the rendering
    // throws.
    struct Reuse {
        bool& flag;
        explicit Reuse(bool& f) : flag(f) { flag = true; }
        ~Reuse() { flag = false; }
    } reuse(reusePictures_);
    xianshifenqu(1);
}

// Creates a cell for each recorded area of the current program, in slot order. Existing cells are
// not removed here; ClearXianshiping() does that.
void ScreenPanel::xianshifenqu(int renderFlag)
{
    if (CurProgramNo < 1)
        return;
    const int count = std::clamp(currentProgram().AreaCount, 0, kAreaSlots);
    for (int i = 1; i <= count; ++i) {
        // Rendering an area can change the current numbers, so each pass finds screen and program
        // again from their names before it takes the record.
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        CurProgramNo = qiujiemuxuhao(CurProgramName);
        TjiemuProp& program = currentProgram();
        CurAreaNo = i;
        CurAreaName = program.AreaName[i];
        appendRecordedCell(renderFlag, i);
        // appendRecordedCell() returns nothing; the new cell is taken from CurCell, and the slot
        // is passed over when there is none.
        TCellBmp* cell = CurCell;
        if (!cell)
            continue;
        qm::window::setRecordedBounds(cell, {program.AreaX[i], program.AreaY[i], program.AreaWidth[i],
                                             program.AreaHeight[i]});
        cell->setCaption(program.AreaName[i]);
        CurAreaName = cell->Caption();
        CurAreaNo = qiufenquxuhao(CurAreaName);
        // An area without a type becomes a single-line text area. This is written into the record,
        // not only onto the cell.
        if (program.AreaType[i].empty())
            program.AreaType[i] = SSingleLineWord;
        cell->setfenquleixing(program.AreaType[i]);
    }
}

void ScreenPanel::ClearXianshiping()
{
    // Deleting a cell takes it out of the children of MainPanel, so the walk runs over the copied
    // list, from the topmost cell down.
    const std::vector<TCellBmp*> cells = areaCells();
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
        delete *it;
}

// Removes the first cell with this caption. Its record slot and its tree node are not touched
// here.
void ScreenPanel::delfenquindex(const std::string& areaName)
{
    for (TCellBmp* cell : areaCells()) {
        if (cell->Caption() == areaName) {
            delete cell;
            // No area is current until another cell is chosen.
            CurCell = nullptr;
            return;
        }
    }
}

// Makes the first cell with this caption the current one: the focus is taken from the others
// first, and the cell comes to the front. A cell beyond the left or top edge is moved to 0 so that
// it can be reached; the record keeps its old position.
void ScreenPanel::selectfenquindex(const std::string& areaName)
{
    for (TCellBmp* cell : areaCells()) {
        if (cell->Caption() != areaName)
            continue;
        cell->RemoveAllFocus();
        cell->setFocus(true);
        CurCell = cell;
        cell->raise();
        if (cell->x() < 0)
            cell->move(0, cell->y());
        if (cell->y() < 0)
            cell->move(cell->x(), 0);
        return;
    }
}

void ScreenPanel::chongdei()
{
    markOverlaps(areaCells(), 2);
}

// ---------------------------------------------------------------------------
// Press and release on a cell.

void ScreenPanel::Recttab1MouseDown(TCellBmp* cell, Qt::MouseButton, int, int)
{
    if (!cell)
        return;
    // Pending edits are flushed while CurCell and CurAreaName still name the earlier area. The
    // comparison for the players below also needs the old CurCell, so both stay ahead of the
    // assignment.
    host.flushWordEdits();
    // The background player stops; the animation player too when another cell is pressed.
    host.stopPlayers(cell != CurCell.data());
    CellMouseState = "down";
    docks->RzCheckTree1->FullExpand();
    menus->TBSubmenuItem1->setEnabled(true);
    menus->TBXItem56->setEnabled(true);
    EditMode = kKeymode;
    screenPanel->Image1->setAutoSize(false);
    screenPanel->Image1->setStretch(false);
    if (!hasCells())
        return;
    CurCell = cell;
    CurAreaName = cell->Caption();
    cell->raise();
    // A checked TBXItem81 turns the edit model of the cell off.
    cell->setEditModel(!menus->TBXItem81->Checked());
    // The node is found by screen, program and area: programs of different
    // screens share names, and so may their areas.
    if (qm::TTreeNode* node = findAreaNode(docks->RzCheckTree1->Items(), cell->xianshiping(), cell->jiemu(),
                                           cell->Caption())) {
        // Without a matching node, the tree selection and CurTreeNode stay as they were.
        docks->RzCheckTree1->setSelected(node);
        CurTreeNode = node;
    }
}

void ScreenPanel::Recttab1MouseUp(TCellBmp* cell, Qt::MouseButton, int, int)
{
    // A release counts only after a press on a cell, and the state is reset at once, so a second
    // release does nothing.
    if (CellMouseState != "down")
        return;
    CellMouseState = "up";
    if (!cell || !hasCells())
        return;
    markOverlaps(areaCells(), 3);
    // The press sets kKeymode, so kProgrammode here means that the mode changed after it, as
    // Append_rect() does. Such a release neither places nor renders the cell.
    if (EditMode == kProgrammode) {
        EditMode = kKeymode;
        return;
    }

    const auto placed = qm::canvas::clampAndSnapOnRelease(screenBoundsOf(cell), screenPanel->MainPanel->width(), screenPanel->MainPanel->height());
    if (CurCell)
        qm::window::setRecordedBounds(CurCell, placed);

    // CurTreeNode may have left the tree since the press, so the tree is asked for it before its
    // text is read.
    const qm::TTreeNode* node = CurTreeNode && docks->RzCheckTree1->Items().contains(CurTreeNode) ? CurTreeNode : nullptr;
    if (node) {
        if (const auto choice = qm::canvas::panelForAreaText(node->Text())) {
            host.ShowPanel(qm::showPanelNumber(choice->panel));
            // An area that is not a clock leaves the last clock kind in place.
            if (choice->clockKind != qm::ClockKind::None)
                CurClockKind = qm::clockKindNumber(choice->clockKind);
            if (choice->panel == qm::AreaPanel::Animation)
                host.showMediaButtons(choice->animation);
            const qm::TTreeNode* program = node->Parent();
            const qm::TTreeNode* screen = program ? program->Parent() : nullptr;
            // The names come from the tree and the numbers are looked up from them again, the
            // screen before the program as in Append_rect().
            if (screen) {
                CurScreenName = screen->Text();
                CurScreenNo = qiuxianshipingxuhao(CurScreenName);
                CurProgramName = program->Text();
                CurProgramNo = qiujiemuxuhao(CurProgramName);
            }
            CurAreaName = node->Text();
        }
    }
    if (CurCell && hasCells())
        host.fenquzuobiao(CurCell, 0);
    EditMode = kKeymode;
}

// Gives the same three handlers to the panels and to the images on them. The images cover their
// panels and would otherwise swallow the press.
void ScreenPanel::connect()
{
    const auto down = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        MPMouseDown(s, b, sh, x, y);
    };
    const auto move = [this](qm::Sender s, qm::ShiftState sh, int x, int y) { MPMouseMove(s, sh, x, y); };
    const auto up = [this](qm::Sender s, qm::MouseButton b, qm::ShiftState sh, int x, int y) {
        MPMouseUp(s, b, sh, x, y);
    };
    // One filter serves all parts. It is a child of the window widget, which deletes it in the
    // end.
    auto* own = new OwnMouseEvents(host.windowWidget());
    for (qm::TPanel* panel : {screenPanel->Ping, screenPanel->TOPPanel, screenPanel->BOTTOMPanel, screenPanel->LEFTPanel, screenPanel->RIGHTPanel, screenPanel->MainPanel}) {
        panel->installEventFilter(own);
        panel->OnMouseDown = down;
        panel->OnMouseMove = move;
        panel->OnMouseUp = up;
    }
    for (qm::TImage* image : {screenPanel->topImage, screenPanel->bottomImage, screenPanel->leftImage, screenPanel->rightImage, screenPanel->mainImage}) {
        image->installEventFilter(own);
        image->OnMouseDown = down;
        image->OnMouseMove = move;
        image->OnMouseUp = up;
    }
    // The border panels start without thickness; a program border gives them one.
    screenPanel->TOPPanel->setHeight(0);
    screenPanel->BOTTOMPanel->setHeight(0);
    screenPanel->LEFTPanel->setWidth(0);
    screenPanel->RIGHTPanel->setWidth(0);
}

qm::TImage* ScreenPanel::areaView() const { return screenPanel->Image1; }
qm::TPanel* ScreenPanel::areaViewPanel() const { return screenPanel->Panel7; }
qm::TImage* ScreenPanel::screenPicture() const { return screenPanel->mainImage; }
void ScreenPanel::showBackground(const QImage& picture)
{
    qm::TImage& screen = *screenPanel->mainImage;
    // A card that shows no background gets an empty bitmap of the same size, so that an earlier
    // picture does not stay visible.
    if (qm::background::cardShowsBackground(currentScreen().CardFamily))
        screen.setPicture(picture);
    else
        screen.newBitmap(screen.Width(), screen.Height(), 0);
}

qm::TImage* ScreenPanel::workPicture() const { return screenPanel->Image2; }
qm::TImage* ScreenPanel::thumbnailView() const { return screenPanel->Image3; }
qm::TImage* ScreenPanel::backgroundPattern() const { return screenPanel->jmbj_Image; }
qm::TMemo* ScreenPanel::workMemo() const { return screenPanel->Memo1; }
qm::TPanel* ScreenPanel::mainPanel() const { return screenPanel->MainPanel; }
TCellBmp* ScreenPanel::designCell() const { return screenPanel->CellBmp1; }
QMenu* ScreenPanel::cellMenu() const { return menus->PopupMenu1; }

// Sets the thickness of the four border panels, with negative values taken as 0. It moves nothing:
// layoutScreenPanel() has to follow before the main panel makes room.
void ScreenPanel::setFrameThickness(int thickness)
{
    const int side = std::max(0, thickness);
    screenPanel->TOPPanel->setHeight(side);
    screenPanel->BOTTOMPanel->setHeight(side);
    screenPanel->LEFTPanel->setWidth(side);
    screenPanel->RIGHTPanel->setWidth(side);
}

ScreenPanel::Edges<qm::TImage*> ScreenPanel::framePictures() const
{
    // The values are matched by position, so this order has to follow the members of Edges.
    return {screenPanel->topImage, screenPanel->bottomImage, screenPanel->leftImage, screenPanel->rightImage};
}

qm::TImage* ScreenPanel::borderPattern() const { return screenPanel->lsbk_Image; }
// Replaces the pictures alone; the size of the frame comes from setFrameThickness() and the
// layout.
void ScreenPanel::showFramePieces(const qm::border::PanelPieces& pieces)
{
    screenPanel->topImage->setPicture(pieces.top);
    screenPanel->bottomImage->setPicture(pieces.bottom);
    screenPanel->rightImage->setPicture(pieces.right);
    screenPanel->leftImage->setPicture(pieces.left);
}

void ScreenPanel::showBorderStrips(const qm::border::BorderStrips& strips, const QImage& turnedPattern)
{
    screenPanel->lsbk_topImage->setPicture(strips.top);
    screenPanel->lsbk_bottomImage->setPicture(strips.bottom);
    screenPanel->lsbk_dd_Image->setPicture(turnedPattern);
    screenPanel->lsbk_rightImage->setPicture(strips.right);
    screenPanel->lsbk_leftImage->setPicture(strips.left);
}
