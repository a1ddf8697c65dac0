// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::RzCheckTree1MouseDown(qm::Sender) {}
void TMAINForm::RzCheckTree1GetSelectedIndex(qm::Sender, qm::TTreeNode*) {}
// Gives 1 whatever the name, the same number qiujiemuxuhao in the model falls back to when no
// program of the current screen matches.
int TMAINForm::ShowJiemuXuhao(const std::string&) { return 1; }
bool TMAINForm::find_fenquleixing(const std::string&) { return false; }
void TMAINForm::ResetStripBitmaps() {}
void TMAINForm::showProgramBorderAndBackground() {}
void TMAINForm::applyProgramBorderPanels() {}
void TMAINForm::connectTreeHandlers() {}
