// What the screen panel asks of the text panel when it makes a new area.

#include "window/mainform.h"
#include "window/text/text_panel_parts.h"

void TMAINForm::clearTextEditor()
{
    textPanel->WB_M_WB->setText("");
}
