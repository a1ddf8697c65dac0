// Placeholder body; the real one follows.
#include "mainwindow/mainform.h"

void TMAINForm::connectDownloadHandlers() {}
