#pragma once
// The screen-list editor "显示屏信息": the screens of LedDisplay.ini with
// their IP addresses and remote-server settings. Every change is written to
// the file at once.

#include <array>
#include <filesystem>

#include "groups/screen_list_file.h"
#include "platform/widgets/controls.h"
#include "window/groups/check_list_box.h"

class TForm13 : public qm::TForm {
public:
    TForm13(std::filesystem::path listIni, QWidget* parent);

    void FormCreate();
    void CheckListBox1Click(qm::Sender sender);
    void CheckListBox1ClickCheck(qm::Sender sender);
    void Button1Click(qm::Sender sender);   // "选择所有"
    void Button2Click(qm::Sender sender);   // "取消所有选择"
    void Button3Click(qm::Sender sender);   // "手动添加显示屏"
    void Button4Click(qm::Sender sender);   // "删除"
    void Button5Click(qm::Sender sender);   // "修改"
    void modifySelected(bool tellWhyNot);
    void Button7Click(qm::Sender sender);   // "删除所有"
    void Button6Click(qm::Sender sender);   // "关闭"
    void RadioGroup1Click(qm::Sender sender);
    void Edit1Change(qm::Sender sender);    // every box
    // The first complaint about empty boxes, shown; false when there was one.
    bool pankong();
    // FormCreate, then the form shown modally.
    qm::ModalResult execute();

    qm::window::CheckListBox* CheckListBox1 = nullptr;
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;
    qm::TEdit* Edit1 = nullptr;
    qm::TEdit* e_ip1 = nullptr, *e_ip2 = nullptr, *e_ip3 = nullptr, *e_ip4 = nullptr;
    qm::TRadioGroup* RadioGroup1 = nullptr;
    qm::TGroupBox* GroupBox2 = nullptr;   // "网络属性"
    qm::TEdit* Edit5 = nullptr, *Edit7 = nullptr, *Edit8 = nullptr, *Edit9 = nullptr;
    qm::TEdit* Edit11 = nullptr, *Edit12 = nullptr, *Edit13 = nullptr, *Edit14 = nullptr, *Edit15 = nullptr,
             *Edit16 = nullptr;
    qm::TEdit* Edit6 = nullptr, *Edit4 = nullptr, *Edit10 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
               *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    int SelectedIndex = 9999;   // 9999: none
    bool Loaded = false;        // set after a list click: box changes then modify the screen

private:
    qm::groups::ScreenBoxes boxes() const;
    void showEntry(const qm::groups::ScreenEntry& e);
    void writeChecks();
    std::array<qm::TEdit*, 4> ipBoxes() const { return {e_ip1, e_ip2, e_ip3, e_ip4}; }
    std::array<qm::TEdit*, 4> serverIpBoxes() const { return {Edit5, Edit7, Edit8, Edit9}; }
    std::array<qm::TEdit*, 6> macBoxes() const { return {Edit11, Edit12, Edit13, Edit14, Edit15, Edit16}; }

    std::filesystem::path listIni_;
};
