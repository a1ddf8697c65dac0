// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"

#include "window/groups/group_panel_parts.h"
#include "window/link/link_commands.h"

// ---- window/canvas ----


// ---- window/text ----


// ---- window/clockmedia ----


// ---- window/preview ----


// ---- window/link ----
void TMAINForm::TBXItem53Click(qm::Sender sender) { panels.link->TBXItem53Click(sender); }
void TMAINForm::ComboBox1Change(qm::Sender sender) { panels.link->ComboBox1Change(sender); }
void TMAINForm::fillPortList() { panels.link->fillPortList(); }


// ---- window/groups ----
void TMAINForm::showGroupOpenControls(bool shown)
{
    const std::initializer_list<QWidget*> controls{groupPanel->Label14, groupPanel->Edit11, groupPanel->Button222,
                                                   groupPanel->Button8};
    for (QWidget* w : controls)
        w->setVisible(shown);
}
