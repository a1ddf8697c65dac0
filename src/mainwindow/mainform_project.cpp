// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::TBXItem39Click(qm::Sender) {}
void TMAINForm::TBXItem48Click(qm::Sender) {}
void TMAINForm::TBItem1Click(qm::Sender) {}
void TMAINForm::TBXItem50Click(qm::Sender) {}
void TMAINForm::Loadfile(const std::string&) {}
