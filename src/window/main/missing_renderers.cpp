// The renderers that stand in for subsystems not built yet: an area keeps a
// black work bitmap of its size and its cell shows only its caption.

#include "window/area_renderers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QImage>

#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "window/current_selection.h"
#include "window/form_parts.h"
#include "window/window_host.h"
#include "window/canvas/screen_panel.h"
#include "platform/widgets/image_control.h"
#include "model/globals.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"

void AreaRenderers::text_bmp_out(WindowHost& form, int)
{
    writeBlankWorkBitmap(form);
}

void AreaRenderers::wordedit_toolbar(WindowHost& form, int)
{
    writeBlankWorkBitmap(form);
}

void AreaRenderers::shizhonggonggongchuli(WindowHost& form)
{
    writeBlankWorkBitmap(form);
}

void AreaRenderers::jmbj_jmbj(WindowHost&, int) {}

bool AreaRenderers::mediaSteps(WindowHost&, TCellBmp*)
{
    // No frames are split without the media subsystem, so no thumbnail.
    return false;
}

void AreaRenderers::writeBlankWorkBitmap(WindowHost& form)
{
    const TjiemuProp& program = currentProgram();
    const int a = CurAreaNo;
    const int width = std::clamp(program.AreaWidth[a], 1, qm::bmp::kMaxSide);
    const int height = std::clamp(program.AreaHeight[a], 1, qm::bmp::kMaxSide);
    qm::TImage& view = *dynamic_cast<MainFormParts&>(form).panels.screen->areaView();
    view.newBitmap(width, height, 0x000000);

    const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, a);
    std::string error;
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), view.Picture(), &error))
        throw std::runtime_error(error);
    // Nothing was rendered: the cell keeps showing its caption.
    if (CurCell)
        CurCell->setdataflag(0);
}
