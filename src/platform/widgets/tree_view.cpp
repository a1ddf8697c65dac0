/*
 * Shows a node model as tree items and passes the operator's actions back to it. Listener
 * callbacks from model_ change the items, while Qt's signals go through nodeOf to the model. Both
 * directions meet in syncing_: a callback raises it while it touches items, and the signal
 * handlers ignore what arrives while it is above 0. items_ maps nodes to items, so it must lose an
 * entry when its node or item goes away.
 */
#include "platform/widgets/tree_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/gbk.h"
#include "platform/widgets/controls.h"

namespace qm {
namespace {

bool hasCheckBox(std::int32_t state)
{
    return state >= 1 && state <= 3;
}

// State 1 falls to the default and shows an empty box. Callers ask hasCheckBox first, since a
// state without a box would read as Unchecked too.
Qt::CheckState checkStateOf(std::int32_t state)
{
    switch (state) {
    case 2: return Qt::Checked;
    case 3: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
    }
}

// A depth rather than a flag, because guards nest: modelReset raises it to 1, refresh inside build
// to 2, and on return it is 1 again, so the rest of the rebuild stays guarded.
struct Syncing {
    int& depth;
    explicit Syncing(int& d) : depth(d) { ++depth; }
    ~Syncing() { --depth; }
};

} // namespace

TTreeView::TTreeView(std::string name, QWidget* parent) : QTreeWidget(parent), Component(std::move(name))
{
    if (!Name.empty())
        setObjectName(QString::fromStdString(Name));
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    model_.setListener(this);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { operatorSelected(current, previous); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { operatorChangedItem(item); });
    // At depth 0 the operator opened the branch, so the node must follow; otherwise the view is
    // already copying the node's own state.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (syncing_ == 0)
            if (TTreeNode* n = nodeOf(item))
                n->setExpanded(true);
    });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (syncing_ == 0)
            if (TTreeNode* n = nodeOf(item))
                n->setExpanded(false);
    });
}

TTreeView::~TTreeView()
{
    // items_ is declared after model_ and so destroyed before it; detaching here keeps late model
    // callbacks away from a dead map.
    model_.setListener(nullptr);
}

void TTreeView::setImages(const TImageList* images)
{
    // The pointer is kept, not the list, so the list must outlive its use here. Null gives empty
    // icons.
    images_ = images;
    for (TTreeNode* n = model_.firstNode(); n; n = n->GetNext())
        refresh(n);
}

QTreeWidgetItem* TTreeView::itemOf(const TTreeNode* node) const
{
    const auto it = items_.find(node);
    return it == items_.end() ? nullptr : it->second;
}

// The stored pointer may belong to a deleted node, so it serves as a map key and is returned only
// if the map leads back to this same item.
TTreeNode* TTreeView::nodeOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    auto* node = reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>());
    return itemOf(node) == item ? node : nullptr;
}

// Builds the item and its subtree, parent first, because children find their parent's item through
// items_. Callers hold a Syncing, as setExpanded raises signals. Expansion is set after insertion,
// since it has no effect on an item outside a tree.
QTreeWidgetItem* TTreeView::build(TTreeNode* node)
{
    auto* item = new QTreeWidgetItem();
    item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    items_[node] = item;
    if (QTreeWidgetItem* parentItem = itemOf(node->Parent()))
        parentItem->insertChild(node->Index(), item);
    else
        insertTopLevelItem(node->Index(), item);
    refresh(node);
    for (int i = 0; i < node->Count(); ++i)
        build(node->Item(i));
    item->setExpanded(node->Expanded());
    return item;
}

// Walks the model's children, so it must run while they are still attached to the node.
void TTreeView::forget(TTreeNode* node)
{
    items_.erase(node);
    for (int i = 0; i < node->Count(); ++i)
        forget(node->Item(i));
}

void TTreeView::refresh(const TTreeNode* node)
{
    QTreeWidgetItem* item = itemOf(node);
    if (!item)
        return;
    // Setting text, icon or check state raises itemChanged, which would otherwise look like a
    // click.
    Syncing s(syncing_);
    item->setText(0, gbk::toQString(node->Text()));
    const int image = node->Selected() ? node->SelectedIndex() : node->ImageIndex();
    item->setIcon(0, images_ ? images_->icon(image) : QIcon());
    if (hasCheckBox(node->StateIndex())) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, checkStateOf(node->StateIndex()));
    } else {
        item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        // Qt draws a box whenever this role holds a value, even without the checkable flag, so the
        // value must be cleared too.
        item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TTreeView::nodeAdded(TTreeNode* node)
{
    Syncing s(syncing_);
    build(node);
}

void TTreeView::nodeRemoving(TTreeNode* node)
{
    Syncing s(syncing_);
    // Looked up before forget erases the entry; deleting the item then takes its child items with
    // it.
    QTreeWidgetItem* item = itemOf(node);
    forget(node);
    delete item;
    // Deleting the current item moves Qt's current item; the model's selection stands.
    QTreeWidgetItem* current = itemOf(model_.selected());
    setCurrentItem(current);
    if (!current)
        clearSelection();
}

void TTreeView::nodeChanged(TTreeNode* node)
{
    refresh(node);
}

void TTreeView::expansionChanged(TTreeNode* node)
{
    Syncing s(syncing_);
    if (QTreeWidgetItem* item = itemOf(node))
        item->setExpanded(node->Expanded());
}

// The handler runs first so that an index it sets is used by the refresh at the end. The item is
// looked up afterwards, in case the handler changed the tree.
void TTreeView::selectionChanged(TTreeNode* node)
{
    if (node && OnGetSelectedIndex)
        guardedDispatch([&] { OnGetSelectedIndex(self(), node); });
    {
        Syncing s(syncing_);
        QTreeWidgetItem* item = itemOf(node);
        setCurrentItem(item);
        if (!item)
            clearSelection();
    }
    // Selected and unselected nodes show different images.
    if (items_.count(shownSelected_) != 0)
        refresh(shownSelected_);
    // May outlive its node, so it is looked up in items_ before refresh reads through it.
    shownSelected_ = node;
    if (node)
        refresh(node);
}

void TTreeView::modelReset()
{
    Syncing s(syncing_);
    clear();
    // clear() has deleted the items, so the old entries point at nothing and must go before build
    // adds new ones.
    items_.clear();
    for (int i = 0; i < model_.rootCount(); ++i)
        build(model_.root(i));
    setCurrentItem(itemOf(model_.selected()));
}

void TTreeView::operatorSelected(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (syncing_ > 0)
        return;
    model_.select(nodeOf(current));
}

void TTreeView::operatorChangedItem(QTreeWidgetItem* item)
{
    if (syncing_ > 0)
        return;
    TTreeNode* node = nodeOf(item);
    if (!node || !hasCheckBox(node->StateIndex()))
        return;
    // itemChanged also reports other edits. A click shows as a difference: a node in state 1
    // expects Unchecked, but Qt has already made the item Checked.
    if (item->checkState(0) == checkStateOf(node->StateIndex()))
        return;
    const std::vector<TTreeNode*> changed = model_.toggleCheck(node);
    if (!OnStateChange)
        return;
    for (TTreeNode* n : changed) {
        // A handler may delete nodes; skip those that are gone.
        if (!model_.contains(n))
            continue;
        // Read just before the call, because a handler for an earlier node may have changed it.
        const int state = n->StateIndex();
        guardedDispatch([&] { OnStateChange(self(), n, state); });
    }
}

void TTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    if (!OnMouseDown)
        return;
    // Buttons other than right and middle, such as a side button, are reported as Left.
    const MouseButton button = event->button() == Qt::RightButton ? MouseButton::Right
                             : event->button() == Qt::MiddleButton ? MouseButton::Middle
                                                                    : MouseButton::Left;
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    guardedDispatch([&] { OnMouseDown(self(), button, shift, at.x(), at.y()); });
}

void TTreeView::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    if (!OnKeyUp)
        return;
    // A local copy; the tree has already handled the key, so a handler changing it has no effect
    // on the tree.
    int key = event->key();
    const ShiftState shift = shiftStateOf(event->modifiers(), Qt::NoButton);
    guardedDispatch([&] { OnKeyUp(self(), key, shift); });
}

} // namespace qm
