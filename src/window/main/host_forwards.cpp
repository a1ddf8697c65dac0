// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"

#include "window/groups/group_panel.h"

// ---- window/canvas ----


// ---- window/text ----


// ---- window/clockmedia ----


// ---- window/preview ----


// ---- window/link ----


// ---- window/groups ----

void TMAINForm::showGroupScreenLabels() { panels.groups->showGroupScreenLabels(); }

