/*
 * Owns a tree of nodes through nested vectors of unique_ptr and reports changes to an optional
 * listener. Setters such as setText() call back into the owner, which forwards to the listener,
 * while the model's own methods keep three things in step: the vectors, the address set behind
 * contains(), and the selection. GetNext() supplies the depth-first order that counting, position
 * lookups, expansion and the check cascade rely on. toProgramTree() copies the nodes out to the
 * stored form and assign() rebuilds them from it.
 */
#include "platform/widgets/tree_model.h"

#include <algorithm>

namespace qm {
namespace {

bool isCheckState(std::int32_t s)
{
    return s >= 1 && s <= 3;
}

// Copies the subtree recursively. Expansion and selection are not part of the stored form.
void toStored(const TTreeNode& node, TreeNode& out)
{
    out.text = node.Text();
    out.imageIndex = node.ImageIndex();
    out.selectedIndex = node.SelectedIndex();
    out.stateIndex = node.StateIndex();
    out.overlayIndex = node.OverlayIndex();
    out.data = node.Data();
    out.children.resize(static_cast<std::size_t>(node.Count()));
    for (int i = 0; i < node.Count(); ++i)
        toStored(*node.Item(i), out.children[static_cast<std::size_t>(i)]);
}

} // namespace

// ---- TTreeNode ----

void TTreeNode::setText(const std::string& textGbk)
{
    text_ = textGbk;
    owner_->changed(this);
}

void TTreeNode::setImageIndex(std::int32_t index)
{
    imageIndex_ = index;
    owner_->changed(this);
}

void TTreeNode::setSelectedIndex(std::int32_t index)
{
    selectedIndex_ = index;
    owner_->changed(this);
}

void TTreeNode::setStateIndex(std::int32_t index)
{
    stateIndex_ = index;
    owner_->changed(this);
}

TTreeNode* TTreeNode::Item(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return children_[static_cast<std::size_t>(i)].get();
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNode::siblings() const
{
    return parent_ ? parent_->children_ : owner_->roots_;
}

// Tries the remembered position first and searches only when it is stale. After the first sibling
// is deleted, the node with hint 1 no longer stands in slot 1, so the search finds it at 0 and
// stores 0 as its new hint.
int TTreeNode::Index() const
{
    const auto& list = siblings();
    if (indexHint_ < list.size() && list[indexHint_].get() == this)
        return static_cast<int>(indexHint_);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            indexHint_ = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

TTreeNode* TTreeNode::getNextSibling() const
{
    const auto& list = siblings();
    const int i = Index() + 1;
    return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

TTreeNode* TTreeNode::getPrevSibling() const
{
    const int i = Index() - 1;
    return i >= 0 ? siblings()[static_cast<std::size_t>(i)].get() : nullptr;
}

// Goes down to the first child, else to the next sibling of the node itself or of its nearest
// ancestor that has one. For root A with children B and C, followed by root D, the order is A, B,
// C, D, then nullptr. Expansion plays no part, so collapsed nodes are walked too.
TTreeNode* TTreeNode::GetNext() const
{
    if (!children_.empty())
        return children_.front().get();
    for (const TTreeNode* n = this; n; n = n->parent_) {
        if (TTreeNode* s = n->getNextSibling())
            return s;
    }
    return nullptr;
}

int TTreeNode::AbsoluteIndex() const
{
    int i = 0;
    for (TTreeNode* n = owner_->firstNode(); n; n = n->GetNext(), ++i) {
        if (n == this)
            return i;
    }
    return -1;
}

void TTreeNode::setExpanded(bool expanded)
{
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    owner_->expansion(this);
}

bool TTreeNode::Selected() const
{
    return owner_->selected() == this;
}

// ---- TTreeModel ----

TTreeModel::~TTreeModel() = default;

TTreeNode* TTreeModel::addChild(TTreeNode* parent, const std::string& textGbk)
{
    if (parent && !contains(parent))
        return nullptr;
    TTreeNode* added = append(parent, textGbk);
    if (listener_)
        listener_->nodeAdded(added);
    return added;
}

// Shared by addChild() and assign(); the latter needs it silent, so that a load is reported as a
// single reset.
TTreeNode* TTreeModel::append(TTreeNode* parent, const std::string& textGbk)
{
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, parent));
    node->text_ = textGbk;
    TTreeNode* added = node.get();
    auto& list = parent ? parent->children_ : roots_;
    added->indexHint_ = list.size();
    list.push_back(std::move(node));
    nodes_.insert(added);
    return added;
}

void TTreeModel::deleteNode(TTreeNode* node)
{
    if (!contains(node))
        return;
    // The walk up from the selection meets the node when the selection is the node itself or lies
    // below it.
    bool selectionInside = false;
    for (const TTreeNode* s = selected_; s; s = s->Parent()) {
        if (s == node)
            selectionInside = true;
    }
    if (selectionInside) {
        selected_ = nullptr;
        if (listener_)
            listener_->selectionChanged(nullptr);
    }
    // The listener is told while the subtree is still intact. forget() then has to come before the
    // erase, which frees the nodes it walks through.
    if (listener_)
        listener_->nodeRemoving(node);
    forget(node);
    auto& list = node->siblings();
    list.erase(std::find_if(list.begin(), list.end(), [node](const auto& p) { return p.get() == node; }));
}

// An address left in the set after its node is freed would make contains() accept a dangling
// pointer.
void TTreeModel::forget(const TTreeNode* node)
{
    nodes_.erase(node);
    for (const auto& child : node->children_)
        forget(child.get());
}

void TTreeModel::clear()
{
    roots_.clear();
    nodes_.clear();
    selected_ = nullptr;
    // The nodes are already gone at this point, so a listener must drop its node pointers without
    // following them. The lost selection gets no event of its own.
    if (listener_)
        listener_->modelReset();
}

int TTreeModel::count() const
{
    int n = 0;
    for (TTreeNode* node = firstNode(); node; node = node->GetNext())
        ++n;
    return n;
}

TTreeNode* TTreeModel::root(int i) const
{
    if (i < 0 || i >= rootCount())
        return nullptr;
    return roots_[static_cast<std::size_t>(i)].get();
}

TTreeNode* TTreeModel::itemAt(int absoluteIndex) const
{
    if (absoluteIndex < 0)
        return nullptr;
    TTreeNode* node = firstNode();
    for (int i = 0; node && i < absoluteIndex; ++i)
        node = node->GetNext();
    return node;
}

bool TTreeModel::contains(const TTreeNode* node) const
{
    // Compares addresses only, so a pointer to a node deleted earlier is safe.
    return node && nodes_.contains(node);
}

void TTreeModel::select(TTreeNode* node)
{
    if (node && !contains(node))
        return;
    if (selected_ == node)
        return;
    selected_ = node;
    if (listener_)
        listener_->selectionChanged(node);
}

void TTreeModel::fullExpand()
{
    for (TTreeNode* n = firstNode(); n; n = n->GetNext()) {
        if (n->HasChildren())
            n->setExpanded(true);
    }
}

void TTreeModel::fullCollapse()
{
    for (TTreeNode* n = firstNode(); n; n = n->GetNext())
        n->setExpanded(false);
}

std::vector<TTreeNode*> TTreeModel::toggleCheck(TTreeNode* node)
{
    std::vector<TTreeNode*> changedNodes;
    if (!contains(node) || !isCheckState(node->stateIndex_))
        return changedNodes;
    const std::int32_t state = node->stateIndex_ == 2 ? 1 : 2;
    auto set = [&](TTreeNode* n, std::int32_t s) {
        if (n->stateIndex_ == s)
            return;
        n->stateIndex_ = s;
        changedNodes.push_back(n);
        // Sent during the cascade, when ancestors may still hold their old state.
        changed(n);
    };
    set(node, state);
    // The subtree takes the new state.
    const int level = node->Level();
    // Depth-first order keeps the subtree together, so the first node at the clicked node's level
    // or above ends it. Nodes without a check box are passed over, but those below them are still
    // reached.
    for (TTreeNode* d = node->GetNext(); d && d->Level() > level; d = d->GetNext()) {
        if (isCheckState(d->stateIndex_))
            set(d, state);
    }
    // Ancestors summarise their children.
    for (TTreeNode* a = node->parent_; a; a = a->parent_) {
        if (!isCheckState(a->stateIndex_))
            continue;
        // Direct children are enough because the climb goes from the bottom up: children in states
        // 2 and 1 make their parent 3, and that 3 makes the next ancestor with a check box
        // directly above it 3 in turn.
        bool anyChecked = false, anyUnchecked = false, anyPartly = false;
        for (const auto& c : a->children_) {
            anyChecked |= c->stateIndex_ == 2;
            anyUnchecked |= c->stateIndex_ == 1;
            anyPartly |= c->stateIndex_ == 3;
        }
        // No child has a check box, so there is nothing to summarise and the state stays.
        if (!anyChecked && !anyUnchecked && !anyPartly)
            continue;
        set(a, anyPartly || (anyChecked && anyUnchecked) ? 3 : anyChecked ? 2 : 1);
    }
    return changedNodes;
}

ProgramTree TTreeModel::toProgramTree() const
{
    ProgramTree tree;
    tree.roots.resize(roots_.size());
    for (std::size_t i = 0; i < roots_.size(); ++i)
        toStored(*roots_[i], tree.roots[i]);
    return tree;
}

void TTreeModel::assign(const ProgramTree& tree)
{
    roots_.clear();
    nodes_.clear();
    selected_ = nullptr;
    struct Builder {
        TTreeModel& model;
        void add(TTreeNode* parent, const TreeNode& stored)
        {
            TTreeNode* n = model.append(parent, stored.text);
            // Written to the fields directly, since the setters would send an event for each node.
            n->imageIndex_ = stored.imageIndex;
            n->selectedIndex_ = stored.selectedIndex;
            n->stateIndex_ = stored.stateIndex;
            n->overlayIndex_ = stored.overlayIndex;
            n->data_ = stored.data;
            for (const TreeNode& child : stored.children)
                add(n, child);
        }
    } builder{*this};
    for (const TreeNode& root : tree.roots)
        builder.add(nullptr, root);
    if (listener_)
        listener_->modelReset();
}

void TTreeModel::changed(TTreeNode* node)
{
    if (listener_)
        listener_->nodeChanged(node);
}

void TTreeModel::expansion(TTreeNode* node)
{
    if (listener_)
        listener_->expansionChanged(node);
}

} // namespace qm
