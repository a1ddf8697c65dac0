#include "window/main/editor_renderers.h"

#include "window/clockmedia/clock_area.h"
#include "window/mainform.h"
#include "window/text/text_area.h"

void EditorRenderers::text_bmp_out(TMAINForm& form, int unused)
{
    textarea::text_bmp_out(form, unused);
}

void EditorRenderers::wordedit_toolbar(TMAINForm& form, int kind)
{
    form.wordedit_toolbar(kind);
}

void EditorRenderers::shizhonggonggongchuli(TMAINForm& form)
{
    clockarea::shizhonggonggongchuli(form);
}

void EditorRenderers::jmbj_jmbj(TMAINForm& form, int)
{
    form.jmbj_jmbj();
}

bool EditorRenderers::mediaSteps(TMAINForm& form, TCellBmp* cell)
{
    return form.mediaAreaSteps(cell);
}
