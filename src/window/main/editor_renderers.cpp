#include "window/main/editor_renderers.h"

#include "window/clockmedia/clock_area.h"
#include "window/clockmedia/media_panel.h"
#include "window/mainform.h"
#include "window/text/text_area.h"

namespace {
// The editor's renderers serve the main window only.
TMAINForm& mainForm(WindowHost& host)
{
    return static_cast<TMAINForm&>(host);
}
} // namespace

void EditorRenderers::text_bmp_out(WindowHost& host, int unused)
{
    textarea::text_bmp_out(mainForm(host), unused);
}

void EditorRenderers::wordedit_toolbar(WindowHost& host, int kind)
{
    mainForm(host).wordedit_toolbar(kind);
}

void EditorRenderers::shizhonggonggongchuli(WindowHost& host)
{
    clockarea::shizhonggonggongchuli(mainForm(host));
}

void EditorRenderers::jmbj_jmbj(WindowHost& host, int)
{
    mainForm(host).jmbj_jmbj();
}

bool EditorRenderers::mediaSteps(WindowHost& host, TCellBmp* cell)
{
    return host.parts().panels.media->mediaAreaSteps(cell);
}
