#pragma once
// The hardware settings dialog "硬件配置": colour type, height and width,
// unit-board type and polarities, communication mode, voice and area
// borders of a screen; adding and deleting screens; the settings password;
// saving into the project, sending to the card and reading back from it.
// Every edit goes at once into the record of screen CurScreenNo. Created
// anew for each opening by the password prompt and shown modally.

#include <string>

#include "link/hardware_settings.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tree_view.h"

class LinkCommands;

class TF_SET1 : public qm::TForm {
public:
    TF_SET1(LinkCommands& commands, QWidget* parent);

    void FormCreate();
    // Loads the current screen into the controls (lists by language first).
    void FormShow();
    // A node picked in the tree: a screen node becomes the current screen.
    void RzCheckTree1MouseDown(qm::Sender sender);
    void RzCheckTree1KeyUp(qm::Sender sender);
    // The dialog tree from the main window's kept tree, node 0 selected.
    void loadTree();

    void ComboBox5Change(qm::Sender sender);    // colour type
    void ComboBox1Change(qm::Sender sender);    // height
    void ComboBox4Change(qm::Sender sender);    // width
    void ComboBox9Change(qm::Sender sender);    // unit-board type
    void ComboBox10Change(qm::Sender sender);   // data polarity (hidden list)
    void CheckBox10Click(qm::Sender sender);    // data polarity
    void ComboBox11Change(qm::Sender sender);   // OE polarity (hidden list)
    void CheckBox11Click(qm::Sender sender);    // OE polarity
    void ComboBox3Change(qm::Sender sender);    // communication mode
    void ComboBox8Change(qm::Sender sender);    // found screen
    void Button1Click(qm::Sender sender);       // the LAN dialog, after a search
    void Button3Click(qm::Sender sender);       // scan file
    void Button2Click(qm::Sender sender);       // the advanced configuration (the button stays greyed)
    void CheckBox1Click(qm::Sender sender);     // voice
    void CheckBox2Click(qm::Sender sender);     // area borders
    void CheckBox3Click(qm::Sender sender);     // compatibility of the series
    void CheckBox4Click(qm::Sender sender);     // multi-screen mode
    void ComboBox2Change(qm::Sender sender);    // card address
    void ComboBox7Change(qm::Sender sender);    // USB import code
    void Edit1Change(qm::Sender sender);        // screen name
    void ComboBox6Change(qm::Sender sender);    // row shift
    void BitBtn2Click(qm::Sender sender);       // add a screen
    void BitBtn3Click(qm::Sender sender);       // delete a screen
    void BitBtn4Click(qm::Sender sender);       // save
    void BitBtn8Click(qm::Sender sender);       // send to the card
    void BitBtn5Click(qm::Sender sender);       // read back from the card
    void BitBtn1Click(qm::Sender sender);       // show or hide the password panel
    void BitBtn10Click(qm::Sender sender);      // save a changed password
    void BitBtn9Click(qm::Sender sender);       // factory password
    void BitBtn61Click(qm::Sender sender);      // no password
    void BitBtn13Click(qm::Sender sender);      // close
    void Image1Click(qm::Sender sender);        // the window grows
    void Image2Click(qm::Sender sender);        // reveals the row shift
    void Image1DblClick(qm::Sender sender);     // reveals the row shift

    // Loading state: while SettingsLoaded is false the list handlers store
    // nothing; SettingsLoadGuard is 200 while a tree pick loads a screen.
    bool SettingsLoaded = false;
    int SettingsLoadGuard = 0;
    qm::TTreeNode* SettingsTreeNode = nullptr;

    qm::TLabel* Label2 = nullptr, *Label51 = nullptr, *Label6 = nullptr, *Label10 = nullptr, *Label4 = nullptr;
    qm::TLabel* Label8 = nullptr, *Label9 = nullptr, *Label11 = nullptr, *Label7 = nullptr, *Label1 = nullptr;
    qm::TLabel* Label3 = nullptr, *Label5 = nullptr, *Label58 = nullptr, *Label60 = nullptr;
    qm::TComboBox* ComboBox5 = nullptr, *ComboBox1 = nullptr, *ComboBox4 = nullptr, *ComboBox9 = nullptr;
    qm::TComboBox* ComboBox10 = nullptr, *ComboBox11 = nullptr, *ComboBox3 = nullptr, *ComboBox8 = nullptr;
    qm::TComboBox* ComboBox2 = nullptr, *ComboBox7 = nullptr, *ComboBox6 = nullptr;
    qm::TCheckBox* CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
    qm::TCheckBox* CheckBox10 = nullptr, *CheckBox11 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    qm::TButton* BitBtn1 = nullptr, *BitBtn2 = nullptr, *BitBtn3 = nullptr, *BitBtn4 = nullptr, *BitBtn5 = nullptr;
    qm::TButton* BitBtn8 = nullptr, *BitBtn9 = nullptr, *BitBtn10 = nullptr, *BitBtn13 = nullptr, *BitBtn61 = nullptr;
    qm::TEdit* Edit1 = nullptr, *old_password = nullptr, *new_password = nullptr;
    qm::TPanel* Panel2 = nullptr, *Panel3 = nullptr, *Image1 = nullptr, *Image2 = nullptr;
    qm::TTreeView* RzCheckTree1 = nullptr;

private:
    void fillLists(qm::link::hw::ListMoment moment);
    // The screen's colour type put back inside the colour list.
    void checkColourType(TxianshipingProp& screen);
    void setButtonsEnabled(bool on);
    // The dialog tree to the main window's tree and its kept copy.
    void exchangeTree();
    // The first screen node and its record named SDefaultScreenName.
    void renameFirstScreen(qm::TTreeNode& first);
    bool saveProject();
    // The send of "加载屛参到显示屏": to the checked screens of the groups in
    // multi-screen mode, else to the card picked in the found-screen list.
    void sendToGroups();
    void sendToPickedCard();
    // The values of a read-back that the lists can show are selected; a
    // value no entry shows leaves its list and field as they were (the
    // field from `before`) and is logged in the main window's memo.
    void showReadBack(const qm::link::ReadBack& rb, const qm::link::hw::ReadBackFields& before);
    void passwordChanged(const std::string& password);
    void showMessage(const std::string& text);
    LinkCommands& commands_;
    qm::link::hw::SettingsLists lists_;
};
