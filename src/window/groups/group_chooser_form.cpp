/*
 * Lists the groups in use from the group file and turns the operator's choice into a section
 * number. FormCreate fills the list and numbers_ side by side, so row i of one belongs to entry i
 * of the other, and Button1Click relies on that. execute() reads the file afresh before showing
 * the form. ChosenGroupNo is set only by Button1Click: after any other closing it still holds the
 * earlier number, so the modal result has to be looked at first.
 */
#include "window/groups/group_chooser_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "groups/group_file.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "window/groups/group_list_form.h"

TForm14::TForm14(std::filesystem::path groupIni, QWidget* parent)
    : TForm("Form14", parent), groupIni_(std::move(groupIni))
{
    setCaption(G("群选择信息"));
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("请在下面列表内选择显示屏的群(组)"));
    Button11 = new qm::TButton("Button11", this);
    Button11->setCaption(G("如果下面显示的群信息不合适你的要求请按该按钮进入编辑和维护群列表信息"));
    CheckListBox1 = new qm::window::CheckListBox("CheckListBox1", this, false);
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("确定"));
    Button1->setDefault(true);
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("关闭"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Button11);
    column->addWidget(CheckListBox1, 1);
    column->addLayout(buttons);
    resize(480, 320);

    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button11->OnClick = [this](qm::Sender s) { Button11Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
}

void TForm14::FormCreate()
{
    CheckListBox1->clearItems();
    numbers_.clear();
    for (const qm::groups::GroupEntry& g : qm::groups::groupsInUse(qm::IniFile(groupIni_))) {
        CheckListBox1->addItem(g.name);
        numbers_.push_back(g.number);
    }
}

void TForm14::Button1Click(qm::Sender)
{
    const int i = CheckListBox1->ItemIndex();
    // Row and section number can differ: with groups 1 and 3 in use, row 1 gives 3. Without a
    // current row ItemIndex() is -1 and the number becomes 0, still with Ok.
    ChosenGroupNo = i >= 0 && static_cast<std::size_t>(i) < numbers_.size() ? numbers_[static_cast<std::size_t>(i)] : 0;
    setModalResult(qm::ModalResult::Ok);
}

void TForm14::Button11Click(qm::Sender)
{
    TForm12 editor(groupIni_, this);
    editor.execute();
    // The editor writes its list before execute() returns, so this refill shows the edited groups.
    FormCreate();
}

void TForm14::Button2Click(qm::Sender)
{
    setModalResult(qm::ModalResult::Cancel);
}

qm::ModalResult TForm14::execute()
{
    FormCreate();
    return showModal();
}
