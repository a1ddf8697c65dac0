#pragma once
// The tree control (the class library's TTreeView / the check tree): a
// QTreeWidget that shows a TTreeModel and follows every change made through
// the model. Work on the nodes through Items(); the view keeps up.
//
// Images come from an image list by index: a node shows its ImageIndex, and
// SelectedIndex while it is selected (OnGetSelectedIndex may set that index
// first). A node whose state index is 1, 2 or 3 shows a check box; the
// operator's click on it runs TTreeModel::toggleCheck and then OnStateChange
// for every node whose state changed.
//
// Mouse and keyboard: the press selects the node under the pointer first (any
// button), then OnMouseDown runs; OnKeyUp runs after the key has moved the
// selection.

#include <functional>
#include <string>
#include <unordered_map>

#include <QTreeWidget>

#include "platform/widgets/dispatch.h"
#include "platform/widgets/image_list.h"
#include "platform/widgets/sender.h"
#include "platform/widgets/tree_model.h"

namespace qm {

class TTreeView : public QTreeWidget, public Component, private TreeModelListener {
public:
    explicit TTreeView(std::string name = {}, QWidget* parent = nullptr);
    ~TTreeView() override;
    SenderKind senderKind() const override { return SenderKind::Control; }

    TTreeModel& Items() { return model_; }
    const TTreeModel& Items() const { return model_; }
    TTreeNode* Selected() const { return model_.selected(); }
    void setSelected(TTreeNode* node) { model_.select(node); }
    void FullExpand() { model_.fullExpand(); }

    const TImageList* Images() const { return images_; }
    void setImages(const TImageList* images);

    // The widget item that shows a node (nullptr when none), for tests and layout.
    QTreeWidgetItem* itemOf(const TTreeNode* node) const;
    TTreeNode* nodeOf(const QTreeWidgetItem* item) const;

    TMouseEvent OnMouseDown;
    TKeyEvent OnKeyUp;
    std::function<void(Sender, TTreeNode* node)> OnGetSelectedIndex;
    std::function<void(Sender, TTreeNode* node, int newState)> OnStateChange;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

protected:
    // The model listener below has its own selectionChanged; keep Qt's visible.
    using QTreeWidget::selectionChanged;

private:
    void nodeAdded(TTreeNode* node) override;
    void nodeRemoving(TTreeNode* node) override;
    void nodeChanged(TTreeNode* node) override;
    void expansionChanged(TTreeNode* node) override;
    void selectionChanged(TTreeNode* node) override;
    void modelReset() override;

    QTreeWidgetItem* build(TTreeNode* node);
    void forget(TTreeNode* node);
    void refresh(const TTreeNode* node);
    void operatorSelected(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void operatorChangedItem(QTreeWidgetItem* item);
    Sender self() { return Sender::of(static_cast<Component&>(*this)); }

    TTreeModel model_;
    const TImageList* images_ = nullptr;
    std::unordered_map<const TTreeNode*, QTreeWidgetItem*> items_;
    int syncing_ = 0;   // above 0 while the view follows the model
    const TTreeNode* shownSelected_ = nullptr;   // the node shown with its selected image
};

} // namespace qm
