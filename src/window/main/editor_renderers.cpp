#include "window/main/editor_renderers.h"

#include "window/clockmedia/background_panel.h"
#include "window/clockmedia/clock_panel.h"
#include "window/clockmedia/media_panel.h"
#include "window/form_parts.h"
#include "window/window_host.h"
#include "window/text/text_panel.h"
#include "window/text/word_panel.h"

void EditorRenderers::text_bmp_out(WindowHost& host, int unused)
{
    host.parts().panels.text->text_bmp_out(unused);
}

void EditorRenderers::wordedit_toolbar(WindowHost& host, int kind)
{
    host.parts().panels.word->wordedit_toolbar(kind);
}

void EditorRenderers::shizhonggonggongchuli(WindowHost& host)
{
    host.parts().panels.clock->shizhonggonggongchuli();
}

void EditorRenderers::jmbj_jmbj(WindowHost& host, int)
{
    host.parts().panels.background->jmbj_jmbj();
}

bool EditorRenderers::mediaSteps(WindowHost& host, TCellBmp* cell)
{
    return host.parts().panels.media->mediaAreaSteps(cell);
}
