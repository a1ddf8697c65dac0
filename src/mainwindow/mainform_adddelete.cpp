// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::TBXItem31Click(qm::Sender) {}
void TMAINForm::TBXItem30Click(qm::Sender) {}
void TMAINForm::N11Click(qm::Sender) {}
void TMAINForm::addArea(int, qm::Sender) {}
