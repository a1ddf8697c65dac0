// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"

void TMAINForm::fenquzuobiao(TCellBmp*, int) {}
void TMAINForm::connectGeometryHandlers() {}
