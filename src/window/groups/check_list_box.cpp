/*
 * Keeps a Qt list whose rows hold GBK text and, if asked for, a check state, and passes the
 * operator's clicks and check changes on to two handlers. Qt reports a changed item the same way
 * whoever changed it, so the methods that change rows raise filling_ meanwhile, and the
 * itemChanged slot returns while it is above 0. Texts become QString on the way in and GBK again
 * on the way out.
 */
#include "window/groups/check_list_box.h"

#include "platform/gbk.h"

namespace qm::window {

CheckListBox::CheckListBox(std::string name, QWidget* parent, bool checkBoxes)
    : TControl(std::move(name), parent), checkBoxes_(checkBoxes)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this] {
        gate_.fire([this] {
            if (OnClick)
                OnClick(self());
        });
    });
    // Qt emits this for a changed text too, so without the filling_ test setItem() would fire
    // OnClickCheck.
    connect(this, &QListWidget::itemChanged, this, [this] {
        if (filling_ > 0)
            return;
        gate_.fire([this] {
            if (OnClickCheck)
                OnClickCheck(self());
        });
    });
}

void CheckListBox::clearItems()
{
    ++filling_;
    clear();
    --filling_;
}

void CheckListBox::addItem(const std::string& textGbk, bool checked)
{
    ++filling_;
    // The item joins the list as it is constructed, so setting its check state already emits
    // itemChanged.
    auto* it = new QListWidgetItem(qm::gbk::toQString(textGbk), this);
    if (checkBoxes_) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    --filling_;
}

void CheckListBox::deleteItem(int index)
{
    ++filling_;
    // takeItem() leaves the item to the caller to delete; out of range it gives null, and deleting
    // null does nothing.
    delete takeItem(index);
    --filling_;
}

std::string CheckListBox::item(int index) const
{
    const QListWidgetItem* it = QListWidget::item(index);
    return it ? qm::gbk::fromQString(it->text()) : std::string();
}

std::vector<std::string> CheckListBox::items() const
{
    std::vector<std::string> out;
    for (int i = 0; i < count(); ++i)
        out.push_back(item(i));
    return out;
}

void CheckListBox::setItem(int index, const std::string& textGbk)
{
    if (QListWidgetItem* it = QListWidget::item(index)) {
        ++filling_;
        it->setText(qm::gbk::toQString(textGbk));
        --filling_;
    }
}

int CheckListBox::indexOf(const std::string& textGbk) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i) == textGbk)
            return i;
    return -1;
}

bool CheckListBox::Checked(int index) const
{
    const QListWidgetItem* it = QListWidget::item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked)
{
    if (QListWidgetItem* it = QListWidget::item(index); it && checkBoxes_) {
        ++filling_;
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        --filling_;
    }
}

void CheckListBox::setItemIndex(int index)
{
    // A row out of range, such as 3 in a list of three, leaves no row current.
    setCurrentRow(index >= 0 && index < count() ? index : -1);
}

} // namespace qm::window
