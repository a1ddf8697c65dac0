#pragma once
// The class library's check-list box: a list of texts, each with a check
// box. OnClick fires on the operator's click on an item, OnClickCheck when
// the operator changes an item's check box; neither fires on code changes.

#include <string>
#include <vector>

#include <QListWidget>

#include "platform/widgets/controls.h"

namespace qm::window {

class CheckListBox : public qm::TControl<QListWidget> {
public:
    explicit CheckListBox(std::string name = {}, QWidget* parent = nullptr, bool checkBoxes = true);

    void clearItems();
    void addItem(const std::string& textGbk, bool checked = false);
    void deleteItem(int index);
    int itemCount() const { return count(); }
    std::string item(int index) const;
    std::vector<std::string> items() const;   // every item's text, in order
    void setItem(int index, const std::string& textGbk);
    int indexOf(const std::string& textGbk) const;
    bool Checked(int index) const;
    void setChecked(int index, bool checked);
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);

    qm::TNotifyEvent OnClick;
    qm::TNotifyEvent OnClickCheck;

private:
    bool checkBoxes_;
    int filling_ = 0;   // above 0 while code changes the items
};

} // namespace qm::window
