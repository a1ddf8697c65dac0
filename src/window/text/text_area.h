#pragma once
// The text areas in the editor: rendering the current plain-text area from
// the text panel, and the text panel's handlers.

#include "platform/widgets/sender.h"
#include "text/text_inputs.h"

class TMAINForm;

namespace textarea {

// Renders the current multi-line or single-line area from the text panel
// for the editor (the card's pictures come from the generation).
void text_bmp_out(TMAINForm& form, int unused);
// What the renderer reads from the text panel's controls; changes nothing.
TextPanelValues readTextPanel(TMAINForm& form);
// Wires the text panel's handlers.
void attachTextPanel(TMAINForm& form);

// ---- handlers of the text panel (each renders through text_bmp_out) ----
// A colour item of the text-colour menu, or the "高级" submenu.
void WB_HSClick(TMAINForm& form, qm::Sender sender);
void WB_CB_ZTDXChange(TMAINForm& form);
void WB_CB_ZTChange(TMAINForm& form);
void WB_M_WBChange(TMAINForm& form);
void WB_JCClick(TMAINForm& form);
void WB_XTClick(TMAINForm& form);
void WB_XHXClick(TMAINForm& form);
void WB_CK_DLClick(TMAINForm& form);
// The three alignment buttons (the Sender tells which).
void SpeedButton2Click(TMAINForm& form, qm::Sender sender);
// Mouse down on the colour toolbar, clicks on the two combos: the
// operator's change that follows is rendered.
void WB_ZTYSMouseDown(TMAINForm& form);
void WB_CB_ZTDXClick(TMAINForm& form);
void WB_CB_ZTClick(TMAINForm& form);
// The 8 x 5 palette of the "高级" submenu: a cell (column, row from 0) and
// the palette's change that follows it.
void TBXColorPalette1CellClick(TMAINForm& form, int column, int row);
void TBXColorPalette1Change(TMAINForm& form);

} // namespace textarea
