// Placeholder bodies; the real ones follow.
#include "text/text_area.h"

#include "mainwindow/mainform.h"

namespace textarea {
void text_bmp_out(TMAINForm&, int) {}
void pn_text_bmp_out(TMAINForm&, int) {}
void attachTextPanel(TMAINForm&) {}
} // namespace textarea
