// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::ShowPanel(int) {}
void TMAINForm::SpinEdit1Change(qm::Sender) {}
void TMAINForm::ShowLinkControls() {}
void TMAINForm::ShowScreenStatus() {}
int TMAINForm::yanse_chushihua() { return 0; }
