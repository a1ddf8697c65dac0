/*
 * Keeps a checked list of screens and a set of edit boxes in step with the numbered sections of an
 * ini file. Row i of the list stands for section LedDisplay(i+1), so list and file must keep the
 * same order. A click on a row reads the file again and fills the boxes; from then on a change in
 * a box goes through modifySelected to the row and its section. Loaded blocks that path while code
 * fills the boxes, and SelectedIndex names the row meant. Adding, deleting and checking write to
 * the file from their own handlers.
 */
#include "window/groups/screen_list_form.h"

#include <QFormLayout>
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

// Makes one narrow box for a single number and appends it to the row, so the order of the calls is
// the order on screen.
qm::TEdit* box(const char* name, QWidget* parent, QHBoxLayout* row)
{
    auto* e = new qm::TEdit(name, parent);
    e->setMaximumWidth(48);
    row->addWidget(e);
    return e;
}

} // namespace

// Builds the controls and hooks up the handlers without reading the file; the list is filled by
// FormCreate, which execute calls before showing the form.
TForm13::TForm13(std::filesystem::path listIni, QWidget* parent)
    : TForm("Form13", parent), listIni_(std::move(listIni))
{
    setCaption(G("显示屏信息"));
    CheckListBox1 = new qm::window::CheckListBox("CheckListBox1", this);
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("注意："));
    Label2 = new qm::TLabel("Label2", this);
    Label2->setCaption(G("       请把当前要使用的显示屏给打上勾，选择上。"));
    Label2->setWordWrap(true);
    Edit1 = new qm::TEdit("Edit1", this);

    auto* ipRow = new QHBoxLayout;
    e_ip1 = box("e_ip1", this, ipRow);
    e_ip2 = box("e_ip2", this, ipRow);
    e_ip3 = box("e_ip3", this, ipRow);
    e_ip4 = box("e_ip4", this, ipRow);
    RadioGroup1 = new qm::TRadioGroup("RadioGroup1", this);
    RadioGroup1->setCaption(G("显示屏网络连接方式"));
    // The position in this list is the value kept as the screen's connect mode, and positions 2
    // and up show the server settings. Reordering the entries would change the meaning of stored
    // screens.
    RadioGroup1->setItems({G("局域网络"), G("远程网络(方式1)"), G("远程网络(方式2)"), G("GPRS方式")});

    GroupBox2 = new qm::TGroupBox("GroupBox2", this);
    GroupBox2->setCaption(G("网络属性"));
    auto* serverRow = new QHBoxLayout;
    // The same left-to-right order as in serverIpBoxes, which maps these boxes to the four parts
    // of the address.
    Edit5 = box("Edit5", GroupBox2, serverRow);
    Edit7 = box("Edit7", GroupBox2, serverRow);
    Edit8 = box("Edit8", GroupBox2, serverRow);
    Edit9 = box("Edit9", GroupBox2, serverRow);
    auto* macRow = new QHBoxLayout;
    Edit11 = box("Edit11", GroupBox2, macRow);
    Edit12 = box("Edit12", GroupBox2, macRow);
    Edit13 = box("Edit13", GroupBox2, macRow);
    Edit14 = box("Edit14", GroupBox2, macRow);
    Edit15 = box("Edit15", GroupBox2, macRow);
    Edit16 = box("Edit16", GroupBox2, macRow);
    Edit6 = new qm::TEdit("Edit6", GroupBox2);
    Edit4 = new qm::TEdit("Edit4", GroupBox2);
    Edit10 = new qm::TEdit("Edit10", GroupBox2);
    auto* server = new QFormLayout(GroupBox2);
    server->addRow(qm::gbk::toQString(G("远程服务器IP")), serverRow);
    server->addRow(qm::gbk::toQString(G("服务器MAC")), macRow);
    server->addRow(qm::gbk::toQString(G("服务器端口")), Edit6);
    server->addRow(qm::gbk::toQString(G("显示屏心跳时间(秒)")), Edit4);
    server->addRow(qm::gbk::toQString(G("没有响应,终端重新启动(分)")), Edit10);

    const char* captions[] = {"选择所有", "取消所有选择", "手动添加显示屏", "删除", "修改", "关闭", "删除所有"};
    // Addresses of the member pointers, so that the loop can set the members themselves. Captions
    // and buttons pair up by position, and both arrays must keep the length the loop counts to.
    qm::TButton** buttons[] = {&Button1, &Button2, &Button3, &Button4, &Button5, &Button6, &Button7};
    auto* buttonRow = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        *buttons[i] = new qm::TButton("Button" + std::to_string(i + 1), this);
        (*buttons[i])->setCaption(G(captions[i]));
        buttonRow->addWidget(*buttons[i]);
    }

    auto* fields = new QFormLayout;
    fields->addRow(qm::gbk::toQString(G("显示屏名称")), Edit1);
    fields->addRow(qm::gbk::toQString(G("显示屏IP地址")), ipRow);
    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckListBox1, 0, 0, 3, 1);
    grid->addWidget(Label1, 3, 0);
    grid->addWidget(Label2, 4, 0);
    grid->addLayout(fields, 0, 1);
    grid->addWidget(RadioGroup1, 1, 1);
    grid->addWidget(GroupBox2, 2, 1);
    grid->addLayout(buttonRow, 5, 0, 1, 2);
    resize(720, 460);

    CheckListBox1->OnClick = [this](qm::Sender s) { CheckListBox1Click(s); };
    CheckListBox1->OnClickCheck = [this](qm::Sender s) { CheckListBox1ClickCheck(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button4->OnClick = [this](qm::Sender s) { Button4Click(s); };
    Button5->OnClick = [this](qm::Sender s) { Button5Click(s); };
    Button6->OnClick = [this](qm::Sender s) { Button6Click(s); };
    Button7->OnClick = [this](qm::Sender s) { Button7Click(s); };
    RadioGroup1->OnClick = [this](qm::Sender s) { RadioGroup1Click(s); };
    // All the boxes share one handler: whichever changes, the whole screen is checked and stored
    // again.
    for (qm::TEdit* e : {Edit1, e_ip1, e_ip2, e_ip3, e_ip4, Edit5, Edit7, Edit8, Edit9, Edit11, Edit12, Edit13,
                         Edit14, Edit15, Edit16, Edit6, Edit4, Edit10})
        e->OnChange = [this](qm::Sender s) { Edit1Change(s); };
}

// Filling the boxes can set off their change handlers. Callers clear Loaded first, otherwise a
// half-filled form could be stored over the selected screen.
void TForm13::showEntry(const qm::groups::ScreenEntry& e)
{
    Edit1->setText(e.name);
    const auto ip = ipBoxes();
    const auto server = serverIpBoxes();
    for (std::size_t i = 0; i < 4; ++i) {
        ip[i]->setText(std::to_string(e.ip[i]));
        server[i]->setText(std::to_string(e.serverIp[i]));
    }
    const auto mac = macBoxes();
    for (std::size_t i = 0; i < 6; ++i)
        mac[i]->setText(std::to_string(e.mac[i]));
    Edit6->setText(std::to_string(e.serverPort));
    Edit4->setText(std::to_string(e.heartbeat));
    Edit10->setText(std::to_string(e.restartMinutes));
    RadioGroup1->setItemIndex(e.connect);
}

// Collects the boxes as raw text without judging it; checkScreenBoxes or screenToAdd decides later
// whether the values can be kept.
qm::groups::ScreenBoxes TForm13::boxes() const
{
    qm::groups::ScreenBoxes b;
    b.name = Edit1->Text();
    const auto ip = ipBoxes();
    const auto server = serverIpBoxes();
    for (std::size_t i = 0; i < 4; ++i) {
        b.ip[i] = ip[i]->Text();
        b.serverIp[i] = server[i]->Text();
    }
    const auto mac = macBoxes();
    for (std::size_t i = 0; i < 6; ++i)
        b.mac[i] = mac[i]->Text();
    // With no button chosen the index is negative, and it is taken as mode 0, the local network.
    b.connect = std::max(RadioGroup1->ItemIndex(), 0);
    b.serverPort = Edit6->Text();
    b.heartbeat = Edit4->Text();
    b.restart = Edit10->Text();
    return b;
}

void TForm13::FormCreate()
{
    // Stays false until a row is clicked, so text typed before that is not stored as an edit of a
    // listed screen.
    Loaded = false;
    const std::vector<qm::groups::ScreenEntry> list =
        qm::groups::readScreenList(qm::IniFile(listIni_), qm::groups::ListReader::Editor);
    CheckListBox1->clearItems();
    for (const qm::groups::ScreenEntry& e : list)
        CheckListBox1->addItem(e.name, e.inUse);
    // The boxes start with the last screen's values although no row counts as selected; they can
    // serve as a pattern for the next one added. An empty list leaves the boxes as they are.
    if (!list.empty())
        showEntry(list.back());
    GroupBox2->setVisible(RadioGroup1->ItemIndex() >= 2);
    SelectedIndex = 9999;
}

void TForm13::CheckListBox1Click(qm::Sender)
{
    Loaded = false;
    SelectedIndex = CheckListBox1->ItemIndex();
    // Read from the file again, so the boxes show what is stored and not what was last typed.
    const std::vector<qm::groups::ScreenEntry> list =
        qm::groups::readScreenList(qm::IniFile(listIni_), qm::groups::ListReader::Editor);
    // Guards against a click without a selected row and against a file that now holds fewer
    // screens than the list.
    if (SelectedIndex >= 0 && static_cast<std::size_t>(SelectedIndex) < list.size())
        showEntry(list[static_cast<std::size_t>(SelectedIndex)]);
    // From here on changes in the boxes are stored. If no row was selected, the index is negative
    // and modifySelected turns them away.
    Loaded = true;
}

// Writes the check of every row, not just the changed one: row 0 goes to LedDisplay1, row 1 to
// LedDisplay2. The loop lies inside one update, which an early return would leave open.
void TForm13::writeChecks()
{
    qm::IniFile ini(listIni_);
    ini.beginUpdate();
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        ini.writeInteger("LedDisplay" + std::to_string(i + 1), "LedDisplaycheck", CheckListBox1->Checked(i) ? 1 : 0);
    ini.endUpdate();
}

void TForm13::CheckListBox1ClickCheck(qm::Sender) { writeChecks(); }

void TForm13::Button1Click(qm::Sender)
{
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        CheckListBox1->setChecked(i, true);
    // Called once after the loop, so the file does not depend on the list reporting each check set
    // by code.
    writeChecks();
}

void TForm13::Button2Click(qm::Sender)
{
    for (int i = 0; i < CheckListBox1->itemCount(); ++i)
        CheckListBox1->setChecked(i, false);
    writeChecks();
}

bool TForm13::pankong()
{
    // checkScreenBoxes works on this copy and may fill in defaults, so the form changes only after
    // the check has passed. Only the server settings are copied back below; name and IP address
    // stay as typed.
    qm::groups::ScreenBoxes b = boxes();
    if (const auto complaint = qm::groups::checkScreenBoxes(b)) {
        qm::showMessage(*complaint);
        return false;
    }
    // Modes 0 and 1: empty server boxes show the defaults they take.
    const auto server = serverIpBoxes();
    const auto mac = macBoxes();
    for (std::size_t i = 0; i < 4; ++i)
        server[i]->setText(b.serverIp[i]);
    for (std::size_t i = 0; i < 6; ++i)
        mac[i]->setText(b.mac[i]);
    Edit6->setText(b.serverPort);
    Edit4->setText(b.heartbeat);
    Edit10->setText(b.restart);
    return true;
}

void TForm13::Button3Click(qm::Sender)
{
    Loaded = false;   // the refilled boxes are no edit of the selected screen
    // Empty boxes would be written as zeros: the add stops at the first complaint.
    if (!pankong())
        return;
    const std::vector<std::string> listed = CheckListBox1->items();
    // Collected again after pankong, so that the defaults it has just put into the boxes are
    // included.
    qm::groups::ScreenBoxes b = boxes();
    if (const auto complaint = qm::groups::screenToAdd(b, Edit1->text().toStdString(), listed)) {
        qm::showMessage(*complaint);
        return;
    }
    // Uses b.name and not the edit box, so the list shows the same name that goes to the file.
    CheckListBox1->addItem(b.name, true);
    // The new length is also the number of the new screen: with 3 listed, n becomes 4, the row
    // index is 3 and the section number 4.
    const int n = CheckListBox1->itemCount();
    CheckListBox1->setItemIndex(n - 1);
    SelectedIndex = n - 1;
    qm::IniFile ini(listIni_);
    qm::groups::writeScreenCount(ini, n);
    qm::groups::writeScreen(ini, n, qm::groups::entryFromBoxes(b, n));
}

void TForm13::Button4Click(qm::Sender)
{
    const std::string name = Edit1->Text();
    // The screen to delete is found by the name in the edit box, not by the selected row. A name
    // that is not in the list ends with a message.
    const int index = CheckListBox1->indexOf(name);
    if (index < 0) {
        qm::showMessage(G("没有要删除显示屏:") + name);
        return;
    }
    if (qm::confirmationBox(G("确认要删除显示屏:'") + name + G("'吗？"), qm::BoxButtons::YesNo) != qm::ModalResult::Yes)
        return;
    Loaded = false;
    CheckListBox1->deleteItem(index);
    // The rows after the deleted one have moved up, so the old index could point to another
    // screen.
    SelectedIndex = 9999;
    qm::IniFile ini(listIni_);
    // Rows count from 0 and screens in the file from 1, so row 2 is screen 3.
    qm::groups::deleteScreen(ini, index + 1);
}

void TForm13::Button5Click(qm::Sender) { modifySelected(true); }

// A box being typed into is often not yet a value the screen can keep (an
// emptied IP box before its new digits): while the boxes change, an edit the
// screen cannot keep is left unstored without a word; the "修改" button says why.
void TForm13::modifySelected(bool tell)
{
    const auto complain = [tell](const std::string& text) {
        if (tell)
            qm::showMessage(text);
    };
    // Also stops an index that the list no longer reaches, before it is used for a row or a
    // section.
    if (SelectedIndex == 9999 || SelectedIndex < 0 || SelectedIndex >= CheckListBox1->itemCount()) {
        complain(G("请选择列表内要修改的显示屏,再修改。"));
        return;
    }
    std::string refusal;
    const std::optional<std::string> kept =
        qm::groups::nameToKeep(Edit1->text().toStdString(), qm::groups::NameKind::Screen, &refusal);
    if (!kept) {
        complain(refusal);
        return;
    }
    const std::string& name = *kept;
    const std::vector<std::string> listed = CheckListBox1->items();
    // The selected row is passed along so that a screen's own name is no clash. Giving row 2 the
    // name of row 0 returns 0 and is refused.
    if (const int other = qm::groups::clashingName(listed, name, SelectedIndex); other >= 0) {
        complain(qm::groups::screenListedMessage(listed[static_cast<std::size_t>(other)]));
        return;
    }
    // The boxes as an add checks them: a box the screen cannot keep is named, nothing changes.
    qm::groups::ScreenBoxes b = boxes();
    if (const auto complaint = qm::groups::checkScreenBoxes(b)) {
        complain(*complaint);
        return;
    }
    // boxes() read the name as typed; the checked form replaces it, so list and file agree.
    // Nothing has been changed before this point, so each refusal above leaves the screen as it
    // was.
    b.name = name;
    CheckListBox1->setItem(SelectedIndex, name);
    // An edited screen becomes checked, even if its box was clear before.
    CheckListBox1->setChecked(SelectedIndex, true);
    qm::IniFile ini(listIni_);
    qm::groups::writeScreen(ini, SelectedIndex + 1, qm::groups::entryFromBoxes(b, CheckListBox1->itemCount()));
}

void TForm13::Button7Click(qm::Sender)
{
    if (qm::confirmationBox(G("确认要删除所有的显示屏吗？"), qm::BoxButtons::YesNo) != qm::ModalResult::Yes)
        return;
    Loaded = false;
    qm::IniFile ini(listIni_);
    // A count of 0 empties the list in the file. The edit boxes keep their text, which can still
    // be added as a new screen.
    qm::groups::writeScreenCount(ini, 0);
    CheckListBox1->clearItems();
    SelectedIndex = 9999;
}

// Cancel undoes nothing here, because the changes were written as they were made.
void TForm13::Button6Click(qm::Sender) { setModalResult(qm::ModalResult::Cancel); }

void TForm13::RadioGroup1Click(qm::Sender)
{
    // Modes 2 and 3 use a remote server and show its settings; 0 and 1 hide them.
    GroupBox2->setVisible(RadioGroup1->ItemIndex() >= 2);
    // After a switch to a remote mode the server boxes may not pass the checks yet; the new mode
    // then stays unstored until a later change makes them pass.
    if (Loaded)
        modifySelected(false);
}

void TForm13::Edit1Change(qm::Sender)
{
    // Typing 192 into an IP box is three changes, 1, 19 and 192, and each one that passes the
    // checks is written to the file.
    if (Loaded)
        modifySelected(false);
}

qm::ModalResult TForm13::execute()
{
    // Runs at each opening, so the list starts from the current file and without a selected row.
    FormCreate();
    return showModal();
}
