#pragma once
// The docks of the main window: the program tree, the group tree, the panel
// holder Panel1 and the status bar with its port and group lists.
// Created by the window's createControls; the window holds
// them (MainFormParts::docks) and the widgets belong to the window.

#include "platform/widgets/controls.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/tree_view.h"

class QDockWidget;

struct DockParts {
    // on this
    QDockWidget* DockablePanel = nullptr, *TBXDockablePanel4 = nullptr, *TBXDockablePanel1 = nullptr;
    qm::TStatusBar* StatusBar1 = nullptr;

    // on DockablePanel
    qm::TTreeView* RzCheckTree1 = nullptr;

    // on TBXDockablePanel1
    qm::TTreeView* RzCheckTree = nullptr;

    // on TBXDockablePanel4
    qm::TPanel* Panel1 = nullptr;

    // on StatusBar1
    qm::TComboBox* Combo1 = nullptr, *ComboBox1 = nullptr;

    // The skin choice "程序风格" (its click belongs to the shell handlers).
    qm::TRadioGroup* bsSkinRadioGroup1 = nullptr;
    qm::TPanel* Panel8 = nullptr;   // status line of the group dock
};
