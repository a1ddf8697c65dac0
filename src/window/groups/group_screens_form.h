#pragma once
// The screens-in-group page "群内显示屏", the second step of a group
// wizard: the screens in use of LedDisplay.ini beside the screens of the
// group. "上一步" goes back to the group chooser. No step of the program
// gives the page a group yet; given one, it lists the group's screens.

#include <filesystem>
#include <functional>
#include <string>

#include <QListWidget>

#include "platform/widgets/controls.h"
#include "window/groups/check_list_box.h"

class TForm16 : public qm::TForm {
public:
    TForm16(std::filesystem::path listIni, QWidget* parent);

    void FormCreate();
    void Button11Click(qm::Sender sender);   // the screen-list editor
    void Button3Click(qm::Sender sender);    // "上一步"
    void Button2Click(qm::Sender sender);    // "关闭"
    // The screens of a group from "LedDisplayGroup.ini" (in the folder of
    // the screen list) in ListBox1.
    void showGroup(const std::string& groupName);

    // Opens the group chooser, not modally ("上一步").
    std::function<void()> OnPreviousStep;

    qm::TLabel* Label1 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr, *GroupBox2 = nullptr;   // "所有显示屏", "当前群内显示屏"
    qm::window::CheckListBox* CheckListBox1 = nullptr;
    qm::window::CheckListBox* ListBox1 = nullptr;
    qm::TButton* Button11 = nullptr, *Button3 = nullptr, *Button4 = nullptr, *Button2 = nullptr;
    qm::TButton* Button1 = nullptr, *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr;

private:
    std::filesystem::path listIni_;
};
