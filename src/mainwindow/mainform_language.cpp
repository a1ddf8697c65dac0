// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::languageset(int) {}
void TMAINForm::TBXItem87Click(qm::Sender) {}
void TMAINForm::TBXItem88Click(qm::Sender) {}
void TMAINForm::TBXItem93Click(qm::Sender) {}
