// Placeholder bodies; the real ones follow.
#include "mainwindow/mainform.h"
#include "mainwindow/area_renderers.h"

// Empty bodies that give these renderers a definition to link against: none draws or changes
// anything, and mediaSteps answers false for every cell.
void AreaRenderers::text_bmp_out(TMAINForm&, int) {}
void AreaRenderers::wordedit_toolbar(TMAINForm&, int) {}
void AreaRenderers::shizhonggonggongchuli(TMAINForm&) {}
void AreaRenderers::jmbj_jmbj(TMAINForm&, int) {}
bool AreaRenderers::mediaSteps(TMAINForm&, TCellBmp*) { return false; }
void AreaRenderers::writeBlankWorkBitmap(TMAINForm&) {}
