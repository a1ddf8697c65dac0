#pragma once
// The group chooser "群选择信息": the groups in use; "确定" gives the number
// of the chosen group (its section "Group" + n), 0 when none is chosen.
// Its button opens the group list editor.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/widgets/controls.h"
#include "window/groups/check_list_box.h"

class TForm14 : public qm::TForm {
public:
    TForm14(std::filesystem::path groupIni, QWidget* parent);

    void FormCreate();
    void Button1Click(qm::Sender sender);    // "确定"
    void Button11Click(qm::Sender sender);   // edit the group list
    void Button2Click(qm::Sender sender);    // "关闭"
    // FormCreate, then the form shown modally.
    qm::ModalResult execute();

    qm::TLabel* Label1 = nullptr;
    qm::window::CheckListBox* CheckListBox1 = nullptr;
    qm::TButton* Button11 = nullptr, *Button1 = nullptr, *Button2 = nullptr;
    std::int32_t ChosenGroupNo = 0;

private:
    std::filesystem::path groupIni_;
    std::vector<int> numbers_;   // the section number of each listed group
};
