/*
 * Edits the group list in memory and writes it back once the window has closed. FormCreate fills
 * the check list from the group file, the buttons change only that list, and FormCloseQuery hands
 * its rows with their check states to writeGroupList. SelectedIndex ties Button3Click to the row
 * last clicked: the click stores it, and filling, deleting or clearing sets it to 9999, which
 * stands for no row. execute() runs these steps in order and saves whatever result the window was
 * closed with.
 */
#include "window/groups/group_list_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "groups/group_file.h"
#include "platform/file_names.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/widgets/dialogs.h"

namespace {

// The name in Edit1 as the group file keeps it, or nothing after the box
// naming why not.
std::optional<std::string> typedGroupName(const qm::TEdit& edit)
{
    std::string refusal;
    // The typed text goes in as UTF-8, while the name that comes back is used as the GBK text of a
    // row.
    std::optional<std::string> name =
        qm::groups::nameToKeep(edit.text().toStdString(), qm::groups::NameKind::Group, &refusal);
    if (!name)
        qm::showMessage(refusal);
    return name;
}

// Whether the group file would keep `name` in the section of an item of the
// list other than `except` ("A" and "a"): the box then names that item.
bool nameListed(const qm::window::CheckListBox& list, const std::string& name, int except = -1)
{
    const std::vector<std::string> listed = list.items();
    // A negative result means no clash. The message quotes the listed spelling, which can differ
    // from the typed one.
    const int other = qm::groups::clashingName(listed, name, except);
    if (other >= 0)
        qm::showMessage(qm::groups::groupListedMessage(listed[static_cast<std::size_t>(other)]));
    return other >= 0;
}

} // namespace

TForm12::TForm12(std::filesystem::path groupIni, QWidget* parent)
    : TForm("Form12", parent), groupIni_(std::move(groupIni))
{
    setCaption(G("分组信息"));
    CheckListBox1 = new qm::window::CheckListBox("CheckListBox1", this);
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    GroupBox1->setCaption(G("分组名"));
    Edit1 = new qm::TEdit("Edit1", GroupBox1);
    (new QVBoxLayout(GroupBox1))->addWidget(Edit1);
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("注意："));
    Label2 = new qm::TLabel("Label2", this);
    Label2->setCaption(G("       请把相同大小并要发送相同内容的屏创建一个群，要让客户看见的群请打勾选择上。"));
    Label2->setWordWrap(true);
    // Both arrays run in the same order, and the index also makes the control name: i = 2 gives
    // Button3, named "Button3", with "修改". A caption moved in one array alone would sit on a
    // button with another handler.
    const char* captions[] = {"添加", "删除", "修改", "删除所有", "选择所有", "取消所有选择", "关闭"};
    qm::TButton** buttons[] = {&Button1, &Button2, &Button3, &Button4, &Button5, &Button6, &Button7};
    auto* column = new QVBoxLayout;
    for (int i = 0; i < 7; ++i) {
        *buttons[i] = new qm::TButton("Button" + std::to_string(i + 1), this);
        (*buttons[i])->setCaption(G(captions[i]));
        column->addWidget(*buttons[i]);
    }
    column->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckListBox1, 0, 0, 3, 1);
    grid->addWidget(GroupBox1, 0, 1);
    grid->addWidget(Label1, 1, 1);
    grid->addWidget(Label2, 2, 1);
    grid->addLayout(column, 0, 2, 3, 1);
    resize(560, 320);

    CheckListBox1->OnClick = [this](qm::Sender s) { CheckListBox1Click(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button4->OnClick = [this](qm::Sender s) { Button4Click(s); };
    Button5->OnClick = [this](qm::Sender s) { Button5Click(s); };
    Button6->OnClick = [this](qm::Sender s) { Button6Click(s); };
    Button7->OnClick = [this](qm::Sender s) { Button7Click(s); };
}

void TForm12::FormCreate()
{
    CheckListBox1->clearItems();
    for (const qm::groups::GroupEntry& g : qm::groups::readGroupsForEditor(qm::IniFile(groupIni_)))
        CheckListBox1->addItem(g.name, g.inUse);
    // Row numbers from before the refill no longer mean the same groups.
    SelectedIndex = 9999;
}

void TForm12::CheckListBox1Click(qm::Sender)
{
    SelectedIndex = CheckListBox1->ItemIndex();
    Edit1->setText(CheckListBox1->item(SelectedIndex));
}

void TForm12::Button1Click(qm::Sender)
{
    // The name becomes a section of the group file: cleaned as it is kept.
    const std::optional<std::string> name = typedGroupName(*Edit1);
    if (!name)
        return;
    if (nameListed(*CheckListBox1, *name))
        return;
    // Group n goes out with id n in one byte.
    if (CheckListBox1->itemCount() >= qm::groups::kMaxGroupId) {
        qm::showMessage(qm::groups::tooManyGroupsMessage());
        return;
    }
    // The new row goes to the end, so SelectedIndex still means the same row as before.
    CheckListBox1->addItem(*name, true);
}

void TForm12::Button2Click(qm::Sender)
{
    const std::string name = Edit1->Text();
    // The group is looked up by the text in Edit1, not by SelectedIndex, and must match exactly,
    // letter case included; of equal names the first is taken.
    const int index = CheckListBox1->indexOf(name);
    if (index < 0) {
        qm::showMessage(G("'Didn't want to delete the group:") + name);
        return;
    }
    if (qm::confirmationBox(G("Confirm to delete group:'") + name + G("'？"), qm::BoxButtons::YesNo) ==
        qm::ModalResult::Yes) {
        CheckListBox1->deleteItem(index);
        // The rows below move up: once row 1 of three is gone, the old row 2 is row 1, and a kept
        // index would let Button3Click rename another group.
        SelectedIndex = 9999;
    }
}

void TForm12::Button3Click(qm::Sender)
{
    // A click can also have stored -1, when ItemIndex() found no current row, so the range is
    // tested besides the 9999 mark.
    if (SelectedIndex == 9999 || SelectedIndex < 0 || SelectedIndex >= CheckListBox1->itemCount()) {
        qm::showMessage(G("Please select list to modify the group, and then modified。"));
        return;
    }
    const std::optional<std::string> name = typedGroupName(*Edit1);
    if (!name)
        return;   // an empty name would leave the group without a section
    // The selected row is left out of the comparison, so a group can keep its name or change only
    // its case, "A" to "a".
    if (nameListed(*CheckListBox1, *name, SelectedIndex))
        return;
    CheckListBox1->setItem(SelectedIndex, *name);
}

void TForm12::Button4Click(qm::Sender)
{
    if (qm::confirmationBox(G("Please make sure to delete all the information？"), qm::BoxButtons::YesNo) ==
        qm::ModalResult::Yes) {
        CheckListBox1->clearItems();
        SelectedIndex = 9999;
    }
}

void TForm12::Button5Click(qm::Sender)
{
    // setChecked() holds back OnClickCheck, and the file stays as it is until FormCloseQuery
    // writes the rows.
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        CheckListBox1->setChecked(i, true);
}

void TForm12::Button6Click(qm::Sender)
{
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        CheckListBox1->setChecked(i, false);
}

void TForm12::Button7Click(qm::Sender)
{
    // Cancel ends showModal() but discards nothing: execute() saves without looking at the result.
    setModalResult(qm::ModalResult::Cancel);
}

bool TForm12::FormCloseQuery()
{
    std::vector<qm::groups::ListItem> items;
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        items.push_back({CheckListBox1->item(i), CheckListBox1->Checked(i)});
    qm::IniFile ini(groupIni_);
    std::string refusal;
    // A refusal carries its own text; an empty one is reported as a failed write, with the file's
    // path. The method returns true in either case, so a failure does not hold the window open.
    if (!qm::groups::writeGroupList(ini, items, &refusal))
        qm::errorBox(!refusal.empty() ? refusal : G("无法写入文件:") + qm::gbk::fromUtf8(groupIni_.string()));
    return true;
}

qm::ModalResult TForm12::execute()
{
    FormCreate();
    const qm::ModalResult result = showModal();
    FormCloseQuery();
    return result;
}
