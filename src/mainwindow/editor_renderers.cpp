/*
 * Routes the main form's attach and area rendering calls to the text and clock subsystems, keeping
 * no state of its own.
 */
#include "mainwindow/editor_renderers.h"

#include "clockmedia/clock_area.h"
#include "text/text_area.h"

void EditorRenderers::attach(TMAINForm& form)
{
    textarea::attachTextPanel(form);
    clockarea::attachClockPanels(form);
}

void EditorRenderers::text_bmp_out(TMAINForm& form, int unused)
{
    textarea::text_bmp_out(form, unused);
}

void EditorRenderers::shizhonggonggongchuli(TMAINForm& form)
{
    clockarea::shizhonggonggongchuli(form);
}
