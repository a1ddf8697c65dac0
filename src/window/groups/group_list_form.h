#pragma once
// The group list editor "分组信息": the groups of multi-screen mode, each
// checked when in use. The list is written to LedGroup.ini when the form
// closes.

#include <filesystem>

#include "platform/widgets/controls.h"
#include "window/groups/check_list_box.h"

class TForm12 : public qm::TForm {
public:
    TForm12(std::filesystem::path groupIni, QWidget* parent);

    void FormCreate();
    void CheckListBox1Click(qm::Sender sender);
    void Button1Click(qm::Sender sender);   // "添加"
    void Button2Click(qm::Sender sender);   // "删除"
    void Button3Click(qm::Sender sender);   // "修改"
    void Button4Click(qm::Sender sender);   // "删除所有"
    void Button5Click(qm::Sender sender);   // "选择所有"
    void Button6Click(qm::Sender sender);   // "取消所有选择"
    void Button7Click(qm::Sender sender);   // "关闭"
    // Writes the list; the form may always close.
    bool FormCloseQuery();
    // FormCreate, the form shown modally, then the list written.
    qm::ModalResult execute();

    qm::window::CheckListBox* CheckListBox1 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr;   // "分组名"
    qm::TEdit* Edit1 = nullptr;
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;
    qm::TButton* Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    qm::TButton* Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;
    int SelectedIndex = 9999;   // the item last clicked (9999: none)

private:
    std::filesystem::path groupIni_;
};
