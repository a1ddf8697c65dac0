// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

// Canvas members that neither read nor change any state: the actions return at once, and the
// queries give fixed answers whatever their arguments.
void TMAINForm::tiaozhengxianshipingkongzhimianban() {}
void TMAINForm::Append_rect(int, int, int, int, int) {}
void TMAINForm::xianshifenqu(int) {}
void TMAINForm::ClearXianshiping() {}
bool TMAINForm::AutoName(TCellBmp*) { return false; }
int TMAINForm::findfenquindex(const std::string&) { return 1; }
void TMAINForm::delfenquindex(const std::string&) {}
void TMAINForm::selectfenquindex(const std::string&) {}
void TMAINForm::chongdei() {}
void TMAINForm::MPMouseDown(qm::Sender, qm::MouseButton, qm::ShiftState, int, int) {}
void TMAINForm::MPMouseMove(qm::Sender, qm::ShiftState, int, int) {}
void TMAINForm::MPMouseUp(qm::Sender, qm::MouseButton, qm::ShiftState, int, int) {}
void TMAINForm::Recttab1MouseDown(TCellBmp*, Qt::MouseButton, int, int) {}
void TMAINForm::Recttab1MouseUp(TCellBmp*, Qt::MouseButton, int, int) {}
// False ends the condition in PN_Append_rect at its first operand, so pn_fenquzuobiao is not
// called there, whatever renderFlag says.
bool TMAINForm::hasCells() const { return false; }
void TMAINForm::connectCanvasHandlers() {}
