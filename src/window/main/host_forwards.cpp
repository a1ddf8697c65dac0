// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"

// ---- window/canvas ----


// ---- window/text ----


// ---- window/clockmedia ----

std::string& TMAINForm::curFileName() { return CurFileName; }
qm::TTimer* TMAINForm::viewerPlayer(bool background) { return background ? Timer3 : Timer2; }
const std::string& TMAINForm::animationDialogFilter() const { return OpenDialogFilter; }


// ---- window/preview ----


// ---- window/link ----


// ---- window/groups ----

