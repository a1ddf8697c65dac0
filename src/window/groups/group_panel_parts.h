#pragma once
// The group panel Panel37 of the multi-screen dock: its labels, the name
// field and the buttons "打开" and "新建".
// Created by the group panel (GroupPanel::build); the window holds them
// (MainFormParts::groupPanel) and the widgets belong to the window.

#include "platform/widgets/controls.h"

struct GroupPanelParts {
    // on TBXDockablePanel4
    qm::TPanel* Panel37 = nullptr;

    // on Panel37
    qm::TLabel* Label93 = nullptr, *Label14 = nullptr;
    qm::TEdit* Edit11 = nullptr;
    qm::TButton* Button222 = nullptr, *Button8 = nullptr;
};
