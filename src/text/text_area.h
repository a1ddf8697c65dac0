#pragma once
// The text areas in the editor: rendering the current plain-text area from
// the text panel, and the text panel's handlers.

class TMAINForm;

namespace textarea {

// Renders the current multi-line or single-line area (the older families'
// renderer, used by the editor and the older families' generation).
void text_bmp_out(TMAINForm& form, int unused);
// The newer family's twin, used while that family's image is generated.
void pn_text_bmp_out(TMAINForm& form, int unused);
// Wires the text panel's handlers.
void attachTextPanel(TMAINForm& form);

} // namespace textarea
