/*
 * Shows the list of all screens beside the list of one group's screens, and fills both from ini
 * files. The constructor only creates, lays out and wires the widgets. FormCreate then fills the
 * left list from the file given at construction, and showGroup the right one from a second file in
 * the same folder. Both clear their list first, so calling them again re-reads the file.
 */
#include "window/groups/group_screens_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "groups/screen_list_file.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "window/groups/screen_list_form.h"

TForm16::TForm16(std::filesystem::path listIni, QWidget* parent)
    : TForm("Form16", parent), listIni_(std::move(listIni))
{
    setCaption(G("群内显示屏"));
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("第二步：请在所有显示屏列表内,选择要添加到群《"));
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    GroupBox1->setCaption(G("所有显示屏"));
    CheckListBox1 = new qm::window::CheckListBox("CheckListBox1", GroupBox1);
    Button11 = new qm::TButton("Button11", GroupBox1);
    Button11->setCaption(G("手动添加和编辑所有显示屏信息"));
    auto* all = new QVBoxLayout(GroupBox1);
    // The stretch of 1 gives the list the spare height; the button keeps its own.
    all->addWidget(CheckListBox1, 1);
    all->addWidget(Button11);
    GroupBox2 = new qm::TGroupBox("GroupBox2", this);
    GroupBox2->setCaption(G("当前群内显示屏"));
    ListBox1 = new qm::window::CheckListBox("ListBox1", GroupBox2, false);
    (new QVBoxLayout(GroupBox2))->addWidget(ListBox1);

    // The arrows, the search and "清空" have no work yet; only the three
    // buttons with handlers do something.
    Button5 = new qm::TButton("Button5", this);
    Button5->setCaption(">>");
    Button6 = new qm::TButton("Button6", this);
    Button6->setCaption("<<");
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(Button5);
    arrows->addWidget(Button6);
    arrows->addStretch();

    Button7 = new qm::TButton("Button7", this);
    Button7->setCaption(G("查找局域网内所有显示屏"));
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("清空"));
    Button3 = new qm::TButton("Button3", this);
    Button3->setCaption(G("上一步"));
    Button4 = new qm::TButton("Button4", this);
    Button4->setCaption(G("下一步"));
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("关闭"));
    auto* buttons = new QHBoxLayout;
    for (qm::TButton* b : {Button7, Button1})
        buttons->addWidget(b);
    buttons->addStretch();
    for (qm::TButton* b : {Button3, Button4, Button2})
        buttons->addWidget(b);

    // Three columns: all screens, the arrows, the group's screens. The label and the button row
    // span all three.
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(GroupBox1, 1, 0);
    grid->addLayout(arrows, 1, 1);
    grid->addWidget(GroupBox2, 1, 2);
    grid->addLayout(buttons, 2, 0, 1, 3);
    resize(640, 400);

    Button11->OnClick = [this](qm::Sender s) { Button11Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
}

void TForm16::FormCreate()
{
    CheckListBox1->clearItems();
    // The IniFile is a temporary that may be gone before the loop body runs, so the names returned
    // must not refer into it.
    for (const std::string& name : qm::groups::screensInUse(qm::IniFile(listIni_)))
        CheckListBox1->addItem(name);
}

void TForm16::showGroup(const std::string& groupName)
{
    // The group file is found beside the list file: a list at "sys/LedDisplay.ini" makes this look
    // in "sys".
    const qm::IniFile ini(listIni_.parent_path() / qm::groups::kGroupScreensFileName);
    ListBox1->clearItems();
    for (const std::string& name : qm::groups::groupScreenNames(ini, groupName))
        ListBox1->addItem(name);
}

void TForm16::Button11Click(qm::Sender)
{
    TForm13 editor(listIni_, this);
    editor.execute();
    // The editor works on the same file, so the list is read again once it returns.
    FormCreate();
}

void TForm16::Button3Click(qm::Sender)
{
    // Closed first, so that this form is gone before the callback shows the previous step; with no
    // callback set, the button just closes.
    close();
    if (OnPreviousStep)
        OnPreviousStep();
}

void TForm16::Button2Click(qm::Sender) { close(); }
