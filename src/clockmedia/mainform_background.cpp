// The program background and sound.

#include "mainwindow/mainform.h"

void TMAINForm::jmbj_jmbj() {}
