#pragma once
// The tree's nodes as plain data with the class library's navigation
// (TTreeNodes / TTreeNode), without any widget: the program tree's logic can
// be tested without a window. TTreeView (tree_view.h) shows a model and
// follows every change made through it.
//
// Nodes are owned by the model; a TTreeNode* stays valid until the node or
// one of its ancestors is deleted, or the model is cleared or assigned.
//
// Check trees: state index 1 is unchecked, 2 checked, 3 partly checked; any
// other state index shows no check box. The operator's click on a check box
// runs toggleCheck(), which sets the whole subtree and recomputes ancestors.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/program_tree.h"

namespace qm {

class TTreeModel;

class TTreeNode {
public:
    const std::string& Text() const { return text_; }   // GBK
    void setText(const std::string& textGbk);
    std::int32_t ImageIndex() const { return imageIndex_; }
    void setImageIndex(std::int32_t index);
    std::int32_t SelectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::int32_t index);
    std::int32_t StateIndex() const { return stateIndex_; }
    // Sets the state alone: no cascade, no event.
    void setStateIndex(std::int32_t index);
    std::int32_t OverlayIndex() const { return overlayIndex_; }
    std::int32_t Data() const { return data_; }
    void setData(std::int32_t data) { data_ = data; }

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    bool HasChildren() const { return !children_.empty(); }
    // Child i, or nullptr out of range.
    TTreeNode* Item(int i) const;
    // Position among its siblings.
    int Index() const;
    // 0 for a root node.
    int Level() const;
    TTreeNode* getFirstChild() const { return Item(0); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node in depth-first order (the class library's GetNext).
    TTreeNode* GetNext() const;
    // Position in depth-first order over the whole tree (Items[i]).
    int AbsoluteIndex() const;
    bool Expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    bool Selected() const;

private:
    friend class TTreeModel;
    TTreeNode(TTreeModel* owner, TTreeNode* parent) : owner_(owner), parent_(parent) {}
    std::vector<std::unique_ptr<TTreeNode>>& siblings() const;

    TTreeModel* owner_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    // Where the node last stood among its siblings: Index() looks there
    // first, so walking a node of thousands of children stays linear.
    mutable std::size_t indexHint_ = 0;
    std::string text_;
    // New nodes as the class library creates them.
    std::int32_t imageIndex_ = 0;
    std::int32_t selectedIndex_ = 0;
    std::int32_t stateIndex_ = -1;
    std::int32_t overlayIndex_ = -1;
    std::int32_t data_ = 0;
    bool expanded_ = false;
};

// Told of every change, so a view can follow the model.
class TreeModelListener {
public:
    virtual ~TreeModelListener() = default;
    virtual void nodeAdded(TTreeNode* node) = 0;
    virtual void nodeRemoving(TTreeNode* node) = 0;     // before the node and its subtree go
    virtual void nodeChanged(TTreeNode* node) = 0;      // text, images, state
    virtual void expansionChanged(TTreeNode* node) = 0;
    virtual void selectionChanged(TTreeNode* node) = 0; // may be nullptr
    virtual void modelReset() = 0;                      // cleared or assigned
};

class TTreeModel {
public:
    TTreeModel() = default;
    TTreeModel(const TTreeModel&) = delete;
    TTreeModel& operator=(const TTreeModel&) = delete;
    ~TTreeModel();

    // Items.AddChild: appends a child to parent, or a root when parent is null.
    TTreeNode* addChild(TTreeNode* parent, const std::string& textGbk);
    // Deletes the node with its subtree (a node of another model, or null, is
    // ignored). The selection is cleared when it was inside.
    void deleteNode(TTreeNode* node);
    void clear();

    // Number of nodes in the whole tree (Items.Count).
    int count() const;
    int rootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* root(int i) const;
    TTreeNode* firstNode() const { return root(0); }
    // Items[i]: the node at a depth-first position, or nullptr.
    TTreeNode* itemAt(int absoluteIndex) const;

    TTreeNode* selected() const { return selected_; }
    // Selects a node of this model, or nothing (nullptr).
    void select(TTreeNode* node);
    void fullExpand();
    void fullCollapse();

    // The operator's click on a node's check box: a checked node becomes
    // unchecked, any other state checked; descendants with a check box take
    // the new state and ancestors with one become 2, 1 or 3 from their
    // children. Returns the nodes whose state changed, the clicked one first.
    // A node without a check box (state not 1..3) changes nothing.
    std::vector<TTreeNode*> toggleCheck(TTreeNode* node);

    // The stored form and back (replaces every node; nothing selected, all collapsed).
    ProgramTree toProgramTree() const;
    void assign(const ProgramTree& tree);

    // Whether the node belongs to this model (null: false).
    bool contains(const TTreeNode* node) const;

    void setListener(TreeModelListener* listener) { listener_ = listener; }

private:
    friend class TTreeNode;
    TTreeNode* append(TTreeNode* parent, const std::string& textGbk);   // no checks, no event
    void forget(const TTreeNode* node);                                 // the node and its subtree leave nodes_
    void changed(TTreeNode* node);
    void expansion(TTreeNode* node);
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    // Every node of the model, so that contains() needs no walk.
    std::unordered_set<const TTreeNode*> nodes_;
    TTreeNode* selected_ = nullptr;
    TreeModelListener* listener_ = nullptr;
};

} // namespace qm
