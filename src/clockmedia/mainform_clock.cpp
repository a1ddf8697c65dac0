// Placeholder bodies; the real ones follow.
#include "clockmedia/clock_area.h"

#include "mainwindow/mainform.h"

namespace clockarea {
void shizhonggonggongchuli(TMAINForm&) {}
void PN_shizhonggonggongchuli(TMAINForm&) {}
void attachClockPanels(TMAINForm&) {}
} // namespace clockarea
