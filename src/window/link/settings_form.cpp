// The hardware settings dialog. Lists, sizes, names and password rules are
// in link/hardware_settings.h; the handlers gather the controls and store
// into the current screen's record.
#include "window/link/settings_form.h"

#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "link/classic_frames.h"
#include "link/link_window_rules.h"
#include "window/link/development_form.h"
#include "window/link/wan_form.h"
#include "window/link/link_commands.h"
#include "window/link/window_link.h"
#include "model/copies.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/settings_files.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/dispatch.h"
#include "platform/widgets/file_refusal.h"
#include "window/canvas/screen_panel.h"
#include "window/dock_parts.h"
#include "window/window_host.h"

namespace hw = qm::link::hw;

namespace {

// The two heights also tell whether the password panel is open: BitBtn1Click compares the dialog's
// height with kOpenHeight and keeps no separate flag.
constexpr int kClosedHeight = 361;
constexpr int kOpenHeight = 493;
constexpr int kPasswordPanelHeight = 81;
constexpr int kSettingsScreenImage = 20;
constexpr int kProgramImage = 21;
constexpr int kRegisteredUserPanel = 7;

// CurScreenNo counts from 1 and the records from 0: with three records, 3 gives element 2, while 0
// and 4 give null. The handlers ask again each time; a pointer kept while screens are added or
// removed may no longer point at its record.
TxianshipingProp* settingsScreenOrNull()
{
    if (CurScreenNo < 1 || static_cast<std::size_t>(CurScreenNo) > ScreenProps.size())
        return nullptr;
    return &ScreenProps[static_cast<std::size_t>(CurScreenNo - 1)];
}

// The first screen named `name`; nothing when none is.
int screenNamed(const std::string& name)
{
    // The smaller of the two counts is the limit, so a ScreenCount larger than the record list
    // does not read past its end. The result counts from 1, which leaves 0 free for "none".
    const int count = std::min<int>(ScreenCount, static_cast<int>(ScreenProps.size()));
    for (int s = 1; s <= count; ++s)
        if (ScreenProps[static_cast<std::size_t>(s - 1)].ScreenName == name)
            return s;
    return 0;
}

} // namespace

// Builds and connects the controls but loads no screen. loadTree brings in the tree, and FormShow
// or a click in the tree brings in a record. From then on most handlers write straight into the
// current screen's record; BitBtn4 saves the project, BitBtn8 saves and sends it. SettingsLoaded
// and SettingsLoadGuard keep handlers from taking the filling of the controls for edits by the
// user.
TF_SET1::TF_SET1(LinkCommands& commands, QWidget* parent) : TForm("F_SET1", parent), commands_(commands)
{
    auto label = [this](const char* name) { return new qm::TLabel(name, this); };
    auto combo = [this](const char* name) { return new qm::TComboBox(name, this); };
    auto check = [this](const char* name, const char* caption) {
        auto* box = new qm::TCheckBox(name, this);
        box->setCaption(G(caption));
        return box;
    };
    // Most buttons start without a caption, because fillLists gives them one in the language in
    // force.
    auto button = [this](const char* name, const char* caption = "") {
        auto* b = new qm::TButton(name, this);
        b->setCaption(G(caption));
        b->setAutoDefault(false);   // Enter in a list must not press a button
        return b;
    };
    Image1 = new qm::TPanel("Image1", this);
    Image1->setMinimumHeight(8);
    Image2 = new qm::TPanel("Image2", this);
    Image2->setFixedSize(16, 8);
    Label2 = label("Label2");
    Label51 = label("Label51");
    Label6 = label("Label6");
    Label10 = label("Label10");
    Label4 = label("Label4");
    Label8 = label("Label8");
    Label9 = label("Label9");
    Label11 = label("Label11");
    Label11->setCaption(G("(分区边框的功能只适合PN,PK,PQ系列)"));
    Label11->setFontColor(0x0000FF);
    Label7 = label("Label7");
    Label7->setCaption(G("行上下移动"));
    Label1 = label("Label1");
    Label1->setCaption(G("U盘导入加密码"));
    Label3 = label("Label3");
    Label3->setCaption(G("屛地址"));
    Label5 = label("Label5");
    Label58 = label("Label58");
    Label60 = label("Label60");
    ComboBox5 = combo("ComboBox5");
    ComboBox1 = combo("ComboBox1");
    ComboBox4 = combo("ComboBox4");
    ComboBox9 = combo("ComboBox9");
    ComboBox10 = combo("ComboBox10");
    ComboBox11 = combo("ComboBox11");
    ComboBox3 = combo("ComboBox3");
    ComboBox8 = combo("ComboBox8");
    ComboBox2 = combo("ComboBox2");
    ComboBox7 = combo("ComboBox7");
    ComboBox6 = combo("ComboBox6");
    CheckBox1 = check("CheckBox1", "开通语音功能");
    CheckBox2 = check("CheckBox2", "选择分区带边框功能");
    CheckBox3 = check("CheckBox3", "兼容新老系列卡");
    CheckBox4 = check("CheckBox4", "多机通讯模式");
    CheckBox10 = check("CheckBox10", "数据逻辑级性");
    CheckBox10->setHint(G("显示逻辑电平"));
    CheckBox11 = check("CheckBox11", "OE逻辑级性");
    CheckBox11->setHint(G("OE逻辑电平"));
    Button1 = button("Button1");
    Button2 = button("Button2", "高级设置");
    Button2->setEnabled(false);
    Button3 = button("Button3", "扩展");
    BitBtn1 = button("BitBtn1");
    BitBtn2 = button("BitBtn2", "添加");
    BitBtn3 = button("BitBtn3", "删除");
    BitBtn4 = button("BitBtn4");
    BitBtn5 = button("BitBtn5");
    BitBtn8 = button("BitBtn8");
    BitBtn9 = button("BitBtn9");
    BitBtn10 = button("BitBtn10");
    BitBtn13 = button("BitBtn13");
    BitBtn61 = button("BitBtn61");
    Edit1 = new qm::TEdit("Edit1", this);
    old_password = new qm::TEdit("old_password", this);
    old_password->setHint(G("输入原密码"));
    new_password = new qm::TEdit("new_password", this);
    new_password->setHint(G("输入新密码"));
    for (qm::TEdit* e : {old_password, new_password})
        e->setEchoMode(QLineEdit::Password);
    Panel2 = new qm::TPanel("Panel2", this);
    Panel3 = new qm::TPanel("Panel3", this);
    RzCheckTree1 = new qm::TTreeView("RzCheckTree1", Panel3);

    // Hidden: the address, screen name, USB code, the polarity lists and
    // (until revealed) the row shift.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox2, Label3, Edit1, Label5, ComboBox7, Label1, Label8,
                                                      Label9, ComboBox10, ComboBox11, ComboBox6, Label7, Button3})
        w->hide();

    // The screen tree with its buttons on the left, the settings on the right.
    auto* treeColumn = new QVBoxLayout(Panel3);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->addWidget(RzCheckTree1, 1);
    auto* treeButtons = new QHBoxLayout;
    treeButtons->addWidget(BitBtn2);
    treeButtons->addWidget(BitBtn3);
    treeColumn->addLayout(treeButtons);

    auto* grid = new QGridLayout;
    int row = 0;
    // Puts two or three widgets in the next grid row. The counter is shared by reference with the
    // full-width rows added directly below, so the order of the calls is the order on screen.
    auto put = [&](QWidget* a, QWidget* b, QWidget* c = nullptr) {
        grid->addWidget(a, row, 0);
        grid->addWidget(b, row, 1);
        if (c)
            grid->addWidget(c, row, 2);
        ++row;
    };
    put(Label2, ComboBox5);
    put(Label51, ComboBox1);
    put(Label6, ComboBox4);
    put(Label10, ComboBox9, Button3);
    put(CheckBox10, CheckBox11);
    put(Label8, ComboBox10);
    put(Label9, ComboBox11);
    put(Label4, ComboBox3, Button1);
    put(Label5, ComboBox8);
    put(Label3, ComboBox2);
    put(Label1, ComboBox7);
    put(Label7, ComboBox6);
    put(CheckBox1, CheckBox2);
    grid->addWidget(Label11, row++, 0, 1, 3);
    put(CheckBox3, CheckBox4);
    grid->addWidget(Edit1, row++, 0, 1, 2);

    auto* passwordGrid = new QGridLayout(Panel2);
    passwordGrid->addWidget(Label58, 0, 0);
    passwordGrid->addWidget(old_password, 0, 1);
    passwordGrid->addWidget(BitBtn10, 0, 2);
    passwordGrid->addWidget(Label60, 1, 0);
    passwordGrid->addWidget(new_password, 1, 1);
    passwordGrid->addWidget(BitBtn9, 1, 2);
    passwordGrid->addWidget(BitBtn61, 1, 3);

    auto* buttons = new QHBoxLayout;
    for (qm::TButton* b : {Button2, BitBtn1, BitBtn5, BitBtn4, BitBtn8, BitBtn13})
        buttons->addWidget(b);

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(Image1, 1);
    pictures->addWidget(Image2);
    auto* right = new QVBoxLayout;
    right->addLayout(pictures);
    right->addLayout(grid);
    right->addLayout(buttons);
    right->addWidget(Panel2);
    right->addStretch();
    auto* all = new QHBoxLayout(this);
    // Keeps the layout from forcing its own minimum size on the dialog. BitBtn1Click recognises
    // the open state by an exact height, so a layout that refused 361 or 493 would break its
    // toggle.
    all->setSizeConstraint(QLayout::SetNoConstraint);
    all->addWidget(Panel3);
    all->addLayout(right, 1);

    RzCheckTree1->OnMouseDown = [this](qm::Sender s, qm::MouseButton, qm::ShiftState, int, int) {
        RzCheckTree1MouseDown(s);
    };
    RzCheckTree1->OnKeyUp = [this](qm::Sender s, int&, qm::ShiftState) { RzCheckTree1KeyUp(s); };
    ComboBox5->OnChange = [this](qm::Sender s) { ComboBox5Change(s); };
    ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    ComboBox4->OnChange = [this](qm::Sender s) { ComboBox4Change(s); };
    ComboBox9->OnChange = [this](qm::Sender s) { ComboBox9Change(s); };
    ComboBox10->OnChange = [this](qm::Sender s) { ComboBox10Change(s); };
    CheckBox10->OnClick = [this](qm::Sender s) { CheckBox10Click(s); };
    ComboBox11->OnChange = [this](qm::Sender s) { ComboBox11Change(s); };
    CheckBox11->OnClick = [this](qm::Sender s) { CheckBox11Click(s); };
    ComboBox3->OnChange = [this](qm::Sender s) { ComboBox3Change(s); };
    ComboBox8->OnChange = [this](qm::Sender s) { ComboBox8Change(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    CheckBox1->OnClick = [this](qm::Sender s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](qm::Sender s) { CheckBox2Click(s); };
    CheckBox3->OnClick = [this](qm::Sender s) { CheckBox3Click(s); };
    CheckBox4->OnClick = [this](qm::Sender s) { CheckBox4Click(s); };
    ComboBox2->OnChange = [this](qm::Sender s) { ComboBox2Change(s); };
    ComboBox7->OnChange = [this](qm::Sender s) { ComboBox7Change(s); };
    Edit1->OnChange = [this](qm::Sender s) { Edit1Change(s); };
    ComboBox6->OnChange = [this](qm::Sender s) { ComboBox6Change(s); };
    BitBtn2->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };
    BitBtn3->OnClick = [this](qm::Sender s) { BitBtn3Click(s); };
    BitBtn4->OnClick = [this](qm::Sender s) { BitBtn4Click(s); };
    BitBtn8->OnClick = [this](qm::Sender s) { BitBtn8Click(s); };
    BitBtn5->OnClick = [this](qm::Sender s) { BitBtn5Click(s); };
    BitBtn1->OnClick = [this](qm::Sender s) { BitBtn1Click(s); };
    BitBtn10->OnClick = [this](qm::Sender s) { BitBtn10Click(s); };
    BitBtn9->OnClick = [this](qm::Sender s) { BitBtn9Click(s); };
    BitBtn61->OnClick = [this](qm::Sender s) { BitBtn61Click(s); };
    BitBtn13->OnClick = [this](qm::Sender s) { BitBtn13Click(s); };
    Image1->OnMouseDown = [this](qm::Sender s, qm::MouseButton, qm::ShiftState, int, int) { Image1Click(s); };
    Image1->OnDblClick = [this](qm::Sender s) { Image1DblClick(s); };
    Image2->OnMouseDown = [this](qm::Sender s, qm::MouseButton, qm::ShiftState, int, int) { Image2Click(s); };
}

// Sets the closed state that BitBtn1Click expects: the closed height, with the password panel both
// flattened and hidden.
void TF_SET1::FormCreate()
{
    SettingsLoadGuard = 0;
    resize(720, kClosedHeight);
    Panel2->setFixedHeight(0);
    Panel2->hide();
}

// The dialog works on its own copy of the program tree. Changes to the nodes reach the main window
// when exchangeTree copies them back. SettingsTreeNode follows the selection and is the node that
// renaming and deleting act on.
void TF_SET1::loadTree()
{
    qm::TTreeModel& tree = RzCheckTree1->Items();
    tree.assign(commands_.TreeStream);
    tree.select(tree.firstNode());
    SettingsTreeNode = tree.firstNode();
}

// Refills the lists and captions for the language, the card family and the moment. New items do
// not restore the chosen rows, so callers clear SettingsLoaded first and set the rows again from
// the record afterwards. Without a current screen, family 0 is used.
void TF_SET1::fillLists(hw::ListMoment moment)
{
    const TxianshipingProp* screen = settingsScreenOrNull();
    const std::int32_t family = screen ? screen->CardFamily : 0;
    // Kept in the member because the USB code handlers later translate between list rows and codes
    // through it.
    lists_ = hw::settingsLists(UILanguage, family, moment);
    const hw::SettingsCaptions c = hw::settingsCaptions(UILanguage, moment);
    setCaption(c.window);
    Label2->setCaption(c.colourBox);
    Label51->setCaption(c.heightBox);
    Label6->setCaption(c.widthBox);
    Label10->setCaption(c.boardBox);
    Label4->setCaption(c.modeBox);
    Button1->setCaption(c.lanButton);
    Label8->setCaption(c.dataPolarity);
    Label9->setCaption(c.oePolarity);
    BitBtn1->setCaption(c.passwordButton);
    BitBtn5->setCaption(c.readButton);
    BitBtn4->setCaption(c.saveButton);
    BitBtn8->setCaption(c.sendButton);
    BitBtn13->setCaption(c.closeButton);
    BitBtn9->setCaption(c.factoryPassword);
    BitBtn61->setCaption(c.cancelPassword);
    BitBtn10->setCaption(c.savePassword);
    Label58->setCaption(c.oldPassword);
    Label60->setCaption(c.newPassword);
    ComboBox5->setItems(lists_.colours);
    ComboBox1->setItems(lists_.heights);
    ComboBox4->setItems(lists_.widths);
    ComboBox9->setItems(lists_.boards);
    ComboBox3->setItems(lists_.modes);
    ComboBox10->setItems(lists_.polarities);
    ComboBox11->setItems(lists_.polarities);
    ComboBox2->setItems(lists_.addresses);
    ComboBox7->setItems(lists_.usbCodes);
    ComboBox6->setItems(lists_.rowShifts);
    // Rows count from 0, so the extended board's row exists only when the list is longer than that
    // row number.
    if (static_cast<int>(lists_.boards.size()) > hw::kExtendedBoard)
        Button3->setCaption(lists_.scanFileButton);
    const bool voiceShown = family >= 1;
    CheckBox1->setVisible(voiceShown);
}

// Puts a colour type that the present list cannot show back to row 0, in the record itself, number
// and text together. It measures against ComboBox5, so that list must be filled first.
void TF_SET1::checkColourType(TxianshipingProp& screen)
{
    if (hw::colourTypeOutside(screen.ColorType, ComboBox5->itemCount())) {
        screen.ColorType = 0;
        screen.ColorTypeText = ComboBox5->item(0);
    }
}

// Loads the current screen's record into the controls. It runs again after Button2Click's dialog,
// since a changed family alters the lists. Without a current screen the controls are left as they
// are.
void TF_SET1::FormShow()
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    // The border and compatibility options are shown for families 0 and 1 and hidden from family 2
    // up.
    const bool older = screen->CardFamily < 2;
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox2, CheckBox3, Label11})
        w->setVisible(older);
    CheckBox3->setChecked(CompatSeries == 1);
    CheckBox4->setChecked(MultiScreenMode == 1);
    // Reading back is off in multi-screen mode; setButtonsEnabled and CheckBox4Click keep the same
    // rule.
    BitBtn5->setEnabled(!CheckBox4->Checked());
    ComboBox8->hide();
    Button1->hide();

    // Until this is set again below, the colour, height, width and board handlers leave the record
    // alone. Otherwise refilling a list could store a passing row as the user's choice.
    SettingsLoaded = false;
    fillLists(hw::ListMoment::Show);
    ComboBox6->setText(std::to_string(TextOffsetY));
    // ComboBox8 repeats the main window's card list, rows and selection, so that a card can be
    // picked from within this dialog.
    ComboBox8->setItems(commands_.docks->ComboBox1->Items());
    ComboBox8->setItemIndex(commands_.docks->ComboBox1->ItemIndex());
    ComboBox1->setItemIndex(screen->HeightIndex);
    ComboBox4->setItemIndex(screen->WidthIndex);
    // The stored text decides the mode. The row is looked up from it again, because the list has
    // just been refilled and the old row number need not fit.
    screen->CommModeIndex = ComboBox3->indexOf(screen->CommMode);
    ComboBox3->setItemIndex(screen->CommModeIndex);
    // Must come before the next line, which selects the row of the possibly corrected type.
    checkColourType(*screen);
    ComboBox5->setItemIndex(screen->ColorType);
    ComboBox9->setItemIndex(screen->ModuleType);
    ComboBox2->setItemIndex(screen->CardAddress);
    CheckBox1->setChecked(screen->VoiceEnabled >= 1);
    // A polarity has two controls, a hidden list and a check box, and both are set from the one
    // field. Values of 1 and above show as row 1 and checked.
    ComboBox11->setItemIndex(screen->OePolarity >= 1 ? 1 : 0);
    CheckBox11->setChecked(screen->OePolarity >= 1);
    ComboBox10->setItemIndex(screen->DataPolarity >= 1 ? 1 : 0);
    CheckBox10->setChecked(screen->DataPolarity >= 1);

    SettingsLoaded = true;
    // Row 1 of the mode list is the LAN; the card list and the LAN button are of use only there.
    // ComboBox3Change applies the same test when the user changes the mode.
    const bool lan = ComboBox3->ItemIndex() == 1;
    ComboBox8->setVisible(lan);
    Button1->setVisible(lan);
    Button3->setVisible(ComboBox9->ItemIndex() == hw::kExtendedBoard);
    CheckBox2->setChecked(screen->CardFamily >= 1);
}

// Makes the selected screen the current one and loads its record. The key handler and the add and
// delete buttons call it too, so they must select the node in the tree beforehand.
void TF_SET1::RzCheckTree1MouseDown(qm::Sender)
{
    SettingsLoaded = false;
    fillLists(hw::ListMoment::TreeSelect);
    // The height and width handlers stop at 10 and above, the polarity handlers at anything but 0,
    // so 200 holds back both kinds. The OE polarity handlers look at this guard alone, which is
    // why SettingsLoaded is not enough here.
    SettingsLoadGuard = 200;
    qm::TTreeModel& tree = RzCheckTree1->Items();
    // Read before the tree is collapsed, so that collapsing cannot affect which node is taken.
    SettingsTreeNode = tree.selected();
    tree.fullCollapse();
    if (!SettingsTreeNode)
        return;
    // Level 0 holds the screens; programs and areas lie below it and do not change the current
    // screen.
    if (SettingsTreeNode->Level() == 0) {
        CurScreenName = SettingsTreeNode->Text();
        // The screen is found by its name, so a node's text and its record's ScreenName have to
        // agree. Edit1Change and renameFirstScreen change the two together for this reason.
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        if (TxianshipingProp* screen = settingsScreenOrNull()) {
            ComboBox9->setItemIndex(screen->ModuleType);
            ComboBox2->setItemIndex(screen->CardAddress);
            Edit1->setText(screen->ScreenName);
            // The record holds the code itself, not a row, so the row is looked up in the lists
            // just filled.
            ComboBox7->setItemIndex(hw::usbCodeIndex(lists_, screen->UsbImportCode));
            screen->CommModeIndex = ComboBox3->indexOf(screen->CommMode);
            checkColourType(*screen);
            // The colour text picks the entry; a text no entry shows keeps the type.
            const int colour = ComboBox5->indexOf(screen->ColorTypeText);
            if (colour >= 0)
                screen->ColorType = colour;
            ComboBox11->setItemIndex(screen->OePolarity >= 1 ? 1 : 0);
            CheckBox11->setChecked(screen->OePolarity >= 1);
            ComboBox10->setItemIndex(screen->DataPolarity >= 1 ? 1 : 0);
            CheckBox10->setChecked(screen->DataPolarity >= 1);
            ComboBox1->setItemIndex(screen->HeightIndex);
            ComboBox4->setItemIndex(screen->WidthIndex);
            ComboBox3->setItemIndex(screen->CommModeIndex);
            ComboBox5->setItemIndex(screen->ColorType);
            CheckBox1->setChecked(screen->VoiceEnabled >= 1);
            Button3->setVisible(ComboBox9->ItemIndex() == hw::kExtendedBoard);
        }
    }
    SettingsLoaded = true;
    SettingsLoadGuard = 0;
}

// By the time a key is released the selection has already moved, so the mouse handler finds the
// newly selected node.
void TF_SET1::RzCheckTree1KeyUp(qm::Sender sender)
{
    RzCheckTree1MouseDown(sender);
}

void TF_SET1::ComboBox5Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!SettingsLoaded || !screen)
        return;
    int index = ComboBox5->ItemIndex();
    // Family 0 is held to the first two colour rows: choosing row 2 puts the list back to row 1,
    // and 1 is what gets stored.
    if (index > 1 && screen->CardFamily == 0) {
        index = 1;
        ComboBox5->setItemIndex(index);
    }
    screen->ColorType = index;
    // Read after the row may have been put back, so that the text and the number describe the same
    // entry.
    screen->ColorTypeText = ComboBox5->Text();
    commands_.window().ShowScreenStatus();
}

void TF_SET1::ComboBox1Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!SettingsLoaded || SettingsLoadGuard >= 10 || !screen)
        return;
    const int index = ComboBox1->ItemIndex();
    // The height in dots depends on the board type as well as the row. That is why ComboBox9Change
    // calls this handler although the height row itself has not changed.
    const std::optional<std::int32_t> dots = hw::heightDotsOf(index, ComboBox9->ItemIndex());
    if (!dots) {
        // No board size for this type: the stored height stays, and shows.
        ComboBox1->setItemIndex(screen->HeightIndex);
        return;
    }
    screen->HeightIndex = index;
    screen->HeightDots = *dots;
    commands_.window().ShowScreenStatus();
}

void TF_SET1::ComboBox4Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!SettingsLoaded || SettingsLoadGuard >= 10 || !screen)
        return;
    const int index = ComboBox4->ItemIndex();
    const std::optional<std::int32_t> dots = hw::widthDotsOf(index, ComboBox9->ItemIndex());
    // As with the height: a width this board type does not offer is refused and the list returns
    // to the stored row.
    if (!dots) {
        ComboBox4->setItemIndex(screen->WidthIndex);
        return;
    }
    screen->WidthIndex = index;
    screen->WidthDots = *dots;
    commands_.window().ShowScreenStatus();
}

// A new board type brings its own polarities and changes what the size rows mean in dots. The
// controls are set first, then the four handlers are called directly, because they read the
// controls and store the results. If the new board has no size for a chosen row, the size handlers
// keep the stored one.
void TF_SET1::ComboBox9Change(qm::Sender sender)
{
    const int index = ComboBox9->ItemIndex();
    TxianshipingProp* screen = settingsScreenOrNull();
    if (SettingsLoaded && screen && index >= 0) {
        const hw::BoardPolarity p = hw::boardPolarity(index);
        ComboBox10->setItemIndex(p.data);
        CheckBox10->setChecked(p.data == 1);
        ComboBox11->setItemIndex(p.oe);
        CheckBox11->setChecked(p.oe == 1);
        screen->ModuleType = index;
        ComboBox4Change(sender);
        ComboBox1Change(sender);
        ComboBox10Change(sender);
        ComboBox11Change(sender);
        commands_.window().ShowScreenStatus();
    }
    // Outside the condition, so the scan file button follows the board row even when nothing is
    // stored.
    Button3->setVisible(index == hw::kExtendedBoard);
}

void TF_SET1::ComboBox10Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!SettingsLoaded || SettingsLoadGuard != 0 || !screen)
        return;
    // Row 1 stores 1; row 0 and an empty selection both store 0.
    screen->DataPolarity = ComboBox10->ItemIndex() == 1 ? 1 : 0;
}

void TF_SET1::CheckBox10Click(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!SettingsLoaded || SettingsLoadGuard != 0 || !screen)
        return;
    // The check box writes the same field as the hidden list. The list's row is not moved here; it
    // catches up when the record is next loaded.
    screen->DataPolarity = CheckBox10->Checked() ? 1 : 0;
}

void TF_SET1::ComboBox11Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (SettingsLoadGuard != 0 || !screen)
        return;
    screen->OePolarity = ComboBox11->ItemIndex() == 1 ? 1 : 0;
}

void TF_SET1::CheckBox11Click(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (SettingsLoadGuard != 0 || !screen)
        return;
    screen->OePolarity = CheckBox11->Checked() ? 1 : 0;
}

void TF_SET1::ComboBox3Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    const int index = ComboBox3->ItemIndex();
    if (SettingsLoaded)
        screen->CommModeIndex = index;
    // The mode is kept as text, and the text is what is compared with SLan further down. The row
    // number beside it is a helper that FormShow works out again from the text.
    screen->CommMode = ComboBox3->Text();
    ComboBox8->setVisible(index == 1);
    Button1->setVisible(index == 1);
    commands_.window().ShowLinkControls();
    TextOffsetY = readTextRowShift();
    if (screen->CommMode == SLan) {
        // The port settings are read before the LAN form's start handler is run.
        qm::link::readUdpPortSettings();
        qm::guardedDispatch([this] { commands_.linkParts->wanForm->StartButtonClick(self()); });
        commands_.linkParts->wanForm->Button1Click(self());
        commands_.linkParts->wanForm->Button1Click(self());
    }
    commands_.window().ShowScreenStatus();
}

void TF_SET1::ComboBox8Change(qm::Sender sender)
{
    // The main window's list is the one that BitBtn8Click and sendToPickedCard read, so the row is
    // copied there before the main handler is called.
    commands_.docks->ComboBox1->setItemIndex(ComboBox8->ItemIndex());
    commands_.ComboBox1Change(sender);
}

void TF_SET1::Button1Click(qm::Sender)
{
    TWan_Form& lan = *commands_.linkParts->wanForm;
    lan.Button1Click(self());
    lan.execute();
}

void TF_SET1::Button2Click(qm::Sender)
{
    // The family dialog changes what this dialog lists (colours, board row
    // 9, the check boxes): load the screen again afterwards.
    TFDevelopment development(this);
    qm::dialogs().showModal(development);
    FormShow();
}

// Lets the user pick the scan file for the extended board. Cancelling, a path refused as no file,
// or a name that cannot be stored leaves the previous ScanFile in place.
void TF_SET1::Button3Click(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    qm::FileDialogRequest request;
    request.kind = qm::FileDialogKind::Open;
    request.filter = "VmLedScan Files (*.Vms)|*.Vms";
    request.defaultExt = "VMF";
    // The dialog starts from the present file when there is one, converted from its stored form to
    // a path of this system.
    if (!screen->ScanFile.empty())
        request.fileName = qm::paths::fromStored(screen->ScanFile).string();
    request.fileMustExist = true;
    const std::optional<qm::FileChoice> choice = qm::dialogs().fileDialog(request);
    // The test for an empty choice must stay first, since the second test reads the path out of
    // it.
    if (!choice || qm::refusedAsNoFile(choice->path))
        return;
    // The project file holds the name in GBK.
    if (const std::optional<std::string> stored = qm::paths::toStored(choice->path))
        screen->ScanFile = *stored;
    else
        qm::errorBox(qm::paths::unstorableNameMessage(choice->path));
}

void TF_SET1::CheckBox1Click(qm::Sender)
{
    if (TxianshipingProp* screen = settingsScreenOrNull())
        screen->VoiceEnabled = CheckBox1->Checked() ? 1 : 0;
}

void TF_SET1::CheckBox2Click(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    // The check box can switch a screen between families 0 and 1 only. A family of 2 or more is
    // kept, and is still copied to CardSeries below.
    if (screen->CardFamily < 2)
        screen->CardFamily = CheckBox2->Checked() ? 1 : 0;
    CardSeries = screen->CardFamily;
}

void TF_SET1::CheckBox3Click(qm::Sender)
{
    const bool on = CheckBox3->Checked();
    // Written to the settings at once, without waiting for the save button. The call names just
    // the switch that has changed.
    writeSettingsSwitches({.compatSeries = on});
    CompatSeries = on ? 1 : 0;
}

void TF_SET1::CheckBox4Click(qm::Sender)
{
    const bool on = CheckBox4->Checked();
    writeSettingsSwitches({.multiScreenMode = on});
    MultiScreenMode = on ? 1 : 0;
    // The panel and the card list take turns: multi-screen mode shows the dockable panel,
    // single-card work shows the list for picking a card.
    commands_.docks->TBXDockablePanel1->setVisible(on);
    commands_.docks->ComboBox1->setVisible(!on);
    const TxianshipingProp* screen = settingsScreenOrNull();
    const bool lan = screen && screen->CommMode == SLan;
    // Away from the LAN, which includes having no current screen, the first screen goes back to
    // the default name; on the LAN it keeps its own.
    if (!lan) {
        if (qm::TTreeNode* first = RzCheckTree1->Items().firstNode())
            renameFirstScreen(*first);
    }
    // The group controls need all three: LAN mode, multi-screen mode on, and at least one node in
    // the group tree.
    commands_.window().showGroupOpenControls(lan && on && commands_.docks->RzCheckTree->Items().count() > 0);
    BitBtn5->setEnabled(!on);
}

void TF_SET1::renameFirstScreen(qm::TTreeNode& first)
{
    // The node and its screen's record take the default name together, and
    // only while no other screen holds it: a tree name the records do not
    // share sends the edits made under it to another screen.
    const std::string old = first.Text();
    if (old == SDefaultScreenName)
        return;
    // Both lookups run before anything is changed. With no record under the old name there is
    // nothing to keep in step, and with a holder the default name would occur twice; either way
    // the node keeps its text.
    const int owner = screenNamed(old);
    const int holder = screenNamed(SDefaultScreenName);
    if (owner == 0 || holder != 0)
        return;
    first.setText(SDefaultScreenName);
    ScreenProps[static_cast<std::size_t>(owner - 1)].ScreenName = SDefaultScreenName;
    // The current name is used to look up the screen number, so it has to follow the rename.
    if (CurScreenName == old)
        CurScreenName = SDefaultScreenName;
    // Edit1 shows the current screen, so it changes only if that is the one renamed. The record
    // already has the new name, so Edit1Change would store the same text.
    if (owner == CurScreenNo)
        Edit1->setText(SDefaultScreenName);
}

void TF_SET1::ComboBox2Change(qm::Sender)
{
    if (TxianshipingProp* screen = settingsScreenOrNull())
        screen->CardAddress = ComboBox2->ItemIndex();
}

void TF_SET1::ComboBox7Change(qm::Sender)
{
    if (TxianshipingProp* screen = settingsScreenOrNull())
        screen->UsbImportCode = hw::usbCodeOf(lists_, ComboBox7->ItemIndex());
}

// Carries each keystroke into the node, the current name and the record. Typing "AB" over "A"
// finds the node still called "A", renames it, then CurScreenName, and the record last.
void TF_SET1::Edit1Change(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    // The screen's node keeps the record's name.
    qm::TTreeModel& tree = RzCheckTree1->Items();
    // SettingsTreeNode is a bare pointer, so the tree is asked whether it still holds that node
    // before the node is read. A node under another name belongs to another screen and is left
    // alone.
    if (SettingsTreeNode && tree.contains(SettingsTreeNode) && SettingsTreeNode->Level() == 0 &&
        SettingsTreeNode->Text() == screen->ScreenName) {
        SettingsTreeNode->setText(Edit1->Text());
        if (CurScreenName == screen->ScreenName)
            CurScreenName = Edit1->Text();
    }
    // Last, because both comparisons above need the old name.
    screen->ScreenName = Edit1->Text();
}

void TF_SET1::ComboBox6Change(qm::Sender)
{
    // Stored with the save button.
}

void TF_SET1::showMessage(const std::string& text)
{
    qm::dialogs().messageBox({qm::BoxKind::Plain, qm::BoxButtons::Ok, text, G("注意")});
}

// Adds a screen as a tree node and a record of the same name, then makes it current. Nothing
// happens with an empty tree, and at kMaxScreens the user gets a message instead.
void TF_SET1::BitBtn2Click(qm::Sender sender)
{
    qm::TTreeModel& tree = RzCheckTree1->Items();
    if (tree.rootCount() == 0)
        return;
    if (ScreenCount >= hw::kMaxScreens) {
        showMessage(G("你好当前系统群控最多支持128台显示屛。"));
        return;
    }
    // Names are gathered from the tree and from the records, so that the new name can be chosen
    // against both.
    std::vector<std::string> roots;
    for (int i = 0; i < tree.rootCount(); ++i)
        roots.push_back(tree.root(i)->Text());
    std::vector<std::string> records;
    for (const TxianshipingProp& screen : ScreenProps)
        records.push_back(screen.ScreenName);
    CurScreenName = hw::addedScreenName(roots, records);
    qm::TTreeNode* node = tree.addChild(nullptr, CurScreenName);
    node->setImageIndex(kSettingsScreenImage);
    node->setSelectedIndex(kSettingsScreenImage);
    node->setStateIndex(0);
    // The record has to exist before it is initialised, and the name goes in after that, so that
    // initialising cannot replace it. ScreenCount is read afresh for the second call.
    resizeScreens(ScreenCount + 1);
    chushihuaxianshiping(ScreenCount);
    ScreenProps.back().ScreenName = CurScreenName;
    // The new record starts with one program: its node comes with it, so a
    // program added later is numbered after it.
    for (int p = 1; p <= ScreenProps.back().ProgramCount; ++p) {
        // Programs are numbered from 1, so element 1 is the first program.
        qm::TTreeNode* program = tree.addChild(node, ScreenProps.back().Programs[p].ProgramName);
        program->setImageIndex(kProgramImage);
        program->setSelectedIndex(kProgramImage);
    }
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    // Selected before RzCheckTree1MouseDown runs at the end, because that handler loads whatever
    // node the tree has selected.
    tree.select(node);
    SettingsTreeNode = node;
    // The controls show the new screen, the one every edit now goes to.
    RzCheckTree1MouseDown(sender);
}

// Deletes the selected screen after a question, then makes a neighbour current. The record goes
// first and the node second, so a removal that is refused leaves the tree as it was.
void TF_SET1::BitBtn3Click(qm::Sender sender)
{
    qm::TTreeModel& tree = RzCheckTree1->Items();
    // Only screen nodes are deleted here; programs and areas have their own commands.
    if (!SettingsTreeNode || !tree.contains(SettingsTreeNode) || SettingsTreeNode->Level() != 0) {
        showMessage(G("请选择你要删除项目."));
        return;
    }
    // Copied now, because the text is needed for the question and again for finding the record.
    const std::string text = SettingsTreeNode->Text();
    const std::string question = G("请确定是否删除") + text + G("?\r\n删除按'Yes',不删除按'NO'.");
    if (qm::confirmationBox(question, qm::BoxButtons::YesNo) != qm::ModalResult::Yes) {
        tree.fullCollapse();
        return;
    }
    if (ScreenCount < 2) {
        showMessage(G("最少留一个显示屏."));
        return;
    }
    // The record is found by name; the node's place in the tree, counted from 1, serves only when
    // no record has that name.
    int k = screenNamed(text);
    if (k == 0)
        k = SettingsTreeNode->Index() + 1;
    if (!hw::removeScreenRecord(k)) {
        showMessage(G("最少留一个显示屏."));
        return;
    }
    // The screen that moves into the gap becomes current, or the last one if the end was removed.
    // Of three screens, deleting the first gives 1, formerly the second; deleting the third leaves
    // two, and the smaller of 2 and 3 is 2.
    const int current = std::min(ScreenCount, k);
    CurScreenName = ScreenProps[static_cast<std::size_t>(current - 1)].ScreenName;
    CurScreenNo = current;
    // SettingsTreeNode points at a deleted node from here until it is set again below, so nothing
    // in between may use it.
    tree.deleteNode(SettingsTreeNode);
    // The first node stands in if no root has the current name.
    qm::TTreeNode* next = tree.firstNode();
    for (int i = 0; i < tree.rootCount(); ++i)
        if (tree.root(i)->Text() == CurScreenName)
            next = tree.root(i);
    tree.select(next);
    SettingsTreeNode = next;
    RzCheckTree1MouseDown(sender);
    tree.fullCollapse();
}

// Locks reading, saving and sending while one of them runs. Unlocking is not a plain reverse: the
// read button stays off when multi-screen mode is ticked.
void TF_SET1::setButtonsEnabled(bool on)
{
    if (on) {
        BitBtn5->setEnabled(!CheckBox4->Checked());
        BitBtn4->setEnabled(true);
        BitBtn8->setEnabled(true);
    } else {
        for (qm::TButton* b : {BitBtn5, BitBtn4, BitBtn8})
            b->setEnabled(false);
    }
}

// Hands this dialog's tree back to the main window, both as the stored tree and in the visible
// one. The save and send handlers call it before saveProject so that the main window has the
// edited tree by then.
void TF_SET1::exchangeTree()
{
    commands_.TreeStream = RzCheckTree1->Items().toProgramTree();
    commands_.docks->RzCheckTree1->Items().assign(commands_.TreeStream);
}

// Shows the error itself, so callers need not report it. BitBtn8Click uses the result to send only
// what has been saved.
bool TF_SET1::saveProject()
{
    std::string error;
    if (commands_.window().saveProjectTo(ProjectFileName, &error))
        return true;
    qm::errorBox(error);
    return false;
}

void TF_SET1::BitBtn4Click(qm::Sender)
{
    setButtonsEnabled(false);
    exchangeTree();
    // atoi turns an empty or non-numeric entry into 0, and the clamp keeps the rest within -5 to
    // 5: 9 becomes 5 and -8 becomes -5.
    const int shift = std::clamp(std::atoi(ComboBox6->Text().c_str()), -5, 5);
    writeSettingsSwitches({.textRowShift = shift});
    TextOffsetY = shift;
    saveProject();
    setButtonsEnabled(true);
}

// Takes over the picked card's address, saves the project, then sends the hardware parameters, to
// the groups in multi-screen mode and otherwise to one card. A failed save ends it before the
// send.
void TF_SET1::BitBtn8Click(qm::Sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    commands_.linkParts->search.SearchActive = 0;
    // With no usable pick there is no result, and the record keeps the address it had. The address
    // must be in the record before the save, so that the project file gets it too.
    const auto ip = hw::pickedCardIp(commands_.docks->ComboBox1->ItemIndex(), std::span<const Tit>(FoundCards), FoundCardCount);
    if (ip) {
        // The record's address parts are numbered 1 to 4 while the picked address counts from 0,
        // so part 1 takes element 0.
        for (int i = 1; i <= 4; ++i)
            screen->IpAddr[i] = (*ip)[static_cast<std::size_t>(i - 1)];
    }
    setButtonsEnabled(false);
    exchangeTree();
    if (saveProject()) {
        if (MultiScreenMode > 0 && commands_.linkParts->groupParameterSend)
            sendToGroups();
        else
            sendToPickedCard();
    }
    setButtonsEnabled(true);
}

void TF_SET1::sendToGroups()
{
    LinkParts& link = *commands_.linkParts;
    // Multi-screen mode: the checked screens of every group get the frame.
    qm::guardedDispatch([&link] {
        link.groupParameterSend(qm::window::GroupSendKind::HardwareSettings, CurScreenNo - 1,
                                qm::link::kSubHardwareParams);
    });
}

void TF_SET1::sendToPickedCard()
{
    LinkParts& link = *commands_.linkParts;
    // The frame carries the picked card's address: on the LAN it goes to
    // that card alone, never to every card.
    qm::link::LanAddressing& addressing = link.session.addressing();
    // Both values are shared with the other sends, so they are changed for this one frame and put
    // back afterwards.
    const std::int32_t keptMode = ReceiveMode, keptIndex = addressing.targetCardIndex;
    const std::optional<int> card = hw::pickedCardIndex(commands_.docks->ComboBox1->ItemIndex(), FoundCardCount);
    // Without a picked card, or in multi-screen mode, the frame goes out with the addressing
    // already in force.
    if (card && MultiScreenMode <= 0) {
        ReceiveMode = 1;
        addressing.targetCardIndex = *card;
    }
    qm::guardedDispatch([this] { commands_.SendDispScreenSet(CurScreenNo - 1, qm::link::kSubHardwareParams); });
    ReceiveMode = keptMode;
    addressing.targetCardIndex = keptIndex;
}

// Asks the card for its settings, shows those that fit the lists and saves the project. The save
// at the end runs even when no reply was applied.
void TF_SET1::BitBtn5Click(qm::Sender sender)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    commands_.linkParts->search.SearchActive = 0;
    // Taken before the request, because the reply is applied to the record during the send.
    // showReadBack needs the old values to undo a field that no list can show.
    const hw::ReadBackFields before = hw::ReadBackFields::of(*screen);
    setButtonsEnabled(false);
    // Cleared so that the result of an earlier exchange cannot be taken for the answer to this
    // one.
    commands_.linkParts->lastResult = {};
    qm::guardedDispatch([this] { commands_.SendControl(qm::link::kSubReadBack); });
    const qm::link::LinkResult& result = commands_.linkParts->lastResult;
    if (result.readBackApplied && result.readBack)
        showReadBack(*result.readBack, before);
    setButtonsEnabled(true);
    BitBtn4Click(sender);
}

// Brings the lists into line with a record that the reply has already changed. A value without a
// row is undone in the record and noted in the log.
void TF_SET1::showReadBack(const qm::link::ReadBack& rb, const hw::ReadBackFields& before)
{
    TxianshipingProp* screen = settingsScreenOrNull();
    if (!screen)
        return;
    // The log is copied, extended in the loop and written back in one go at the end.
    std::vector<std::string> log = commands_.screen().workMemo()->Lines();
    const bool loaded = SettingsLoaded;
    SettingsLoaded = false;   // the lists show what the record already holds
    for (const hw::ReadBackPick& pick : hw::readBackPicks(rb)) {
        qm::TComboBox* list = nullptr;
        switch (pick.list) {
        case hw::ReadBackList::Address: list = ComboBox2; break;
        case hw::ReadBackList::Mode: list = ComboBox3; break;
        case hw::ReadBackList::Colour: list = ComboBox5; break;
        case hw::ReadBackList::Height: list = ComboBox1; break;
        case hw::ReadBackList::Width: list = ComboBox4; break;
        case hw::ReadBackList::DataPolarity: list = ComboBox10; break;
        case hw::ReadBackList::OePolarity: list = ComboBox11; break;
        case hw::ReadBackList::Board: list = ComboBox9; break;
        }
        // A list of two rows accepts 0 and 1. A reply of 2 puts the old field back, adds a line to
        // the log and goes on with the next value.
        if (pick.index < 0 || pick.index >= list->itemCount()) {
            hw::restoreReadBackField(pick.list, before, *screen);
            log.push_back(hw::readBackOutsideLine(pick.list, pick.index));
            continue;
        }
        list->setItemIndex(pick.index);
        // Mode and colour are kept as a row and a text, so both are written here and cannot drift
        // apart.
        if (pick.list == hw::ReadBackList::Mode) {
            screen->CommModeIndex = pick.index;
            screen->CommMode = list->Text();
        } else if (pick.list == hw::ReadBackList::Colour) {
            screen->ColorType = pick.index;
            screen->ColorTypeText = list->Text();
        }
    }
    // CheckBox11Click tests this guard and not SettingsLoaded, so the guard is raised while the
    // check boxes are set from the record.
    SettingsLoadGuard = 200;
    CheckBox10->setChecked(screen->DataPolarity >= 1);
    CheckBox11->setChecked(screen->OePolarity >= 1);
    SettingsLoadGuard = 0;
    // Put back to what it was on entry rather than simply set, so the caller's state is kept.
    SettingsLoaded = loaded;
    Button3->setVisible(ComboBox9->ItemIndex() == hw::kExtendedBoard);
    commands_.screen().workMemo()->setLines(log);
    commands_.window().ShowScreenStatus();
}

// Opens or closes the password panel. At a height of 493 it closes to 361; any other height counts
// as closed and opens to 493.
void TF_SET1::BitBtn1Click(qm::Sender)
{
    const bool open = height() == kOpenHeight;
    Panel2->setFixedHeight(open ? 0 : kPasswordPanelHeight);
    Panel2->setVisible(!open);
    resize(width(), open ? kClosedHeight : kOpenHeight);
}

void TF_SET1::passwordChanged(const std::string& password)
{
    hw::applyPasswordToAllScreens(password, SAnonymous);
    // Written after the password has been applied, so the panel shows the user name that holds
    // from then on.
    commands_.docks->StatusBar1->setPanelText(kRegisteredUserPanel, G("注册用户:") + UserName);
}

void TF_SET1::BitBtn10Click(qm::Sender)
{
    // The old password must match exactly; otherwise neither the password nor the project is
    // touched.
    if (old_password->Text() != SettingsPassword) {
        qm::informationBox(G("用户信息录入不正确."));
        return;
    }
    passwordChanged(new_password->Text());
    saveProject();
}

// Shows the factory password in both entries and applies it. Unlike BitBtn10Click, this handler
// does not call saveProject itself.
void TF_SET1::BitBtn9Click(qm::Sender)
{
    old_password->setText(hw::kFactoryPassword);
    new_password->setText(hw::kFactoryPassword);
    passwordChanged(hw::kFactoryPassword);
}

// Cancelling the password means applying an empty one; like the factory button, it leaves saving
// the project to another command.
void TF_SET1::BitBtn61Click(qm::Sender)
{
    old_password->setText({});
    new_password->setText({});
    passwordChanged({});
}

void TF_SET1::BitBtn13Click(qm::Sender)
{
    // Set before closing, so that the modal call returns Cancel.
    setModalResult(qm::ModalResult::Cancel);
    close();
}

void TF_SET1::Image1Click(qm::Sender)
{
    // Each click adds 48 to the height the dialog has now: 361 becomes 409.
    resize(width(), height() + 48);
}

// Reveals the row shift, which the constructor hides. Its value takes effect through the save
// button, not when the list changes.
void TF_SET1::Image2Click(qm::Sender)
{
    Label7->show();
    ComboBox6->show();
}

void TF_SET1::Image1DblClick(qm::Sender sender)
{
    Image2Click(sender);
}
