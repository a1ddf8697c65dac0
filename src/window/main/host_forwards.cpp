// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"
#include "window/text/word_panel.h"

// ---- window/canvas ----


// ---- window/text ----

void TMAINForm::flushWordEdits()
{
    panels.word->flushWordEdits();
}

// ---- window/clockmedia ----


// ---- window/preview ----


// ---- window/link ----


// ---- window/groups ----

