// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

// The converters ignore the word they are given and return 0 without touching a record or a panel,
// so the generation's calls to lsbk_sudu, lsbk_fanshi and lsbk_hy leave the current program and
// its border as they were.
int TMAINForm::lsbk_sudu(const std::string&) { return 0; }
int TMAINForm::lsbk_fanshi(const std::string&) { return 0; }
int TMAINForm::lsbk_hy(const std::string&) { return 0; }
int TMAINForm::lsbk_yanse(const std::string&) { return 0; }
int TMAINForm::bj_fanshi(const std::string&) { return 0; }
int TMAINForm::bj_sudu(const std::string&) { return 0; }
int TMAINForm::jmbj_yanse(const std::string&) { return 0; }
int TMAINForm::fenqu_lsbk_sudu(const std::string&) { return 0; }
int TMAINForm::fenqu_lsbk_fanshi(const std::string&) { return 0; }
int TMAINForm::fenqu_lsbk_hy(const std::string&) { return 0; }
int TMAINForm::fenqu_lsbk_yanse(const std::string&) { return 0; }
void TMAINForm::connectBorderHandlers() {}
