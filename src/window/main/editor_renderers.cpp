/*
 * Hands each render call straight to the panel that does the work, leaving the host argument
 * unused; the panels are dereferenced unchecked, so they must exist before the first call.
 */
#include "window/main/editor_renderers.h"

#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/clock_panel.h"
#include "window/clockmedia/media_panel.h"
#include "window/form_parts.h"
#include "window/text/text_panel.h"
#include "window/text/word_panel.h"

void EditorRenderers::text_bmp_out(WindowHost&, int unused)
{
    panels_.text->text_bmp_out(unused);
}

void EditorRenderers::wordedit_toolbar(WindowHost&, int kind)
{
    panels_.word->wordedit_toolbar(kind);
}

void EditorRenderers::shizhonggonggongchuli(WindowHost&)
{
    panels_.clock->shizhonggonggongchuli();
}

void EditorRenderers::jmbj_jmbj(WindowHost&, int)
{
    // The mode is dropped here, so the 0 passed after adding or deleting a program acts like any
    // other value.
    panels_.background->jmbj_jmbj();
}

bool EditorRenderers::mediaSteps(WindowHost&, TCellBmp* cell)
{
    return panels_.media->mediaAreaSteps(cell);
}
