// The plain-text renderer of the editor: reads the text panel into plain
// values, renders them with the area record (text_inputs: layout and
// drawing), then updates the memo, the work image, the work bitmap, the
// cell's thumbnail and the record.
#include "window/text/text_panel.h"
#include "window/canvas/border_menus.h"

#include <QFont>

#include <algorithm>
#include <stdexcept>

#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "image/classic_build.h"
#include "window/canvas/screen_panel.h"
#include "window/current_selection.h"
#include "window/text/text_panel_parts.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/fonts.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/dialogs.h"
#include "platform/work_bitmaps.h"
#include "text/text_inputs.h"
#include "text/text_layout.h"
#include "text/text_render.h"

using namespace qm::textarea;

TextPanelValues TextPanel::readTextPanel() const
{
    TextPanelValues v;
    v.colourImageIndex = textPanel->TBXSubmenuItem39->ImageIndex();
    v.colourTag = textPanel->TBXSubmenuItem39->Tag;
    v.fontIndex = textPanel->WB_CB_ZT->ItemIndex();
    v.fontText = textPanel->WB_CB_ZT->Text();
    v.sizeIndex = textPanel->WB_CB_ZTDX->ItemIndex();
    v.sizeText = textPanel->WB_CB_ZTDX->Text();
    v.boldDown = textPanel->WB_JC->isChecked();
    v.italicDown = textPanel->WB_XT->isChecked();
    v.underlineDown = textPanel->WB_XHX->isChecked();
    const QFont memoFont = textPanel->WB_M_WB->font();
    v.memoBold = memoFont.bold();
    v.memoItalic = memoFont.italic();
    v.memoUnderline = memoFont.underline();
    v.memoFontColour = textPanel->WB_M_WB->FontColor();
    v.memoText = textPanel->WB_M_WB->Text();
    v.couplet = textPanel->WB_CK_DL->Checked();
    return v;
}

namespace {

// Work bitmaps are scratch files rewritten at every keystroke; the shared
// work-file writer overwrites them in place (see canvas/strip_reset.h).
void saveBitmap(const std::filesystem::path& path, const QImage& picture)
{
    std::string error;
    if (!qm::saveWorkBitmap(path, picture, &error))
        throw std::runtime_error("Cannot create file " + qm::gbk::fromUtf8(path.string()) + (error.empty() ? "" : ": " + error));
}

// A text too long for the card: the generation refuses it; the editor tells
// the operator once (not at every keystroke while the text stays too long)
// and goes on as for an empty text, the record keeping the text.
void refuseTooLong(qm::window::TextPanelState& st, const TjiemuProp& program, int a)
{
    const std::string why =
        tooLongMessage(qm::image::areaLabel(CurScreenNo - 1, CurProgramNo, a), program.AreaName[a]);
    if (st.toldTooLong.insert({CurScreenNo, CurProgramNo, a}).second)
        qm::warningBox(why);
}

} // namespace

// Page count, saving and page lines. Only the drawing made for the current
// area is saved: a picture left from another area is never written under
// this area's name.
void TextPanel::finishPages(TjiemuProp& program, int a, int innerWidth)
{
    const qm::window::LastDrawing& last = state_.last;
    if (!last.valid || last.screen != CurScreenNo || last.program != CurProgramNo || last.area != a) {
        EditMode = kKeymode;
        return;
    }
    program.AreaPages[a] = pagesForImage(program.AreaWidth[a], innerWidth, last.imageWidth);
    const int lines = pageLineCount(innerWidth, last.imageWidth);

    const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, a);
    saveBitmap(qm::workbmp::inWorkDir(name), last.picture);

    QImage shown = last.picture;
    drawPageLines(shown, innerWidth, lines);
    panels.screen->areaView()->setPicture(shown);
    panels.screen->areaView()->move(0, 0);
    panels.screen->areaView()->show();
    EditMode = kKeymode;
}

void TextPanel::text_bmp_out(int)
{
    const RenderChain chain = RenderChain::Editor;
    AboutClickCount = 0;
    BlockOffsetX = 0;
    TjiemuProp& program = currentProgram();
    const int a = CurAreaNo;
    const int innerWidth = innerSize(program.AreaWidth[a], program.AreaBorderHeight[a]);

    if (EditMode == kProgrammode) {
        finishPages(program, a, innerWidth);
        return;
    }
    // Control changes made while drawing must not start another rendering.
    EditMode = kProgrammode;
    panels.screen->areaView()->setAutoSize(false);
    panels.screen->areaView()->setStretch(false);
    panels.screen->areaView()->setHeight(std::max(innerSize(program.AreaHeight[a], program.AreaBorderHeight[a]), 0));
    panels.screen->areaView()->hide();

    const TextPanelValues panel = readTextPanel();
    const TextAreaInput in = textInputFromPanel(panel, program, a, chain, TextOffsetY);
    // The memo shows what is drawn: the colour when the colour code sets
    // one, the font and its size.
    if (resolveTextColour(panel.colourImageIndex, panel.colourTag).setsColour)
        textPanel->WB_M_WB->setFontColor(in.style.colour);
    QFont memoFont = textPanel->WB_M_WB->font();
    memoFont.setFamily(qm::ledFamily(in.style.fontName));
    memoFont.setPointSize(in.style.points);
    textPanel->WB_M_WB->setFont(memoFont);

    const TextAreaOutput out = renderTextArea(in);
    if (out.tooLong)
        refuseTooLong(state_, program, a);
    else
        state_.toldTooLong.erase({CurScreenNo, CurProgramNo, a});

    host.sizeWorkImage(static_cast<int>(out.imageWidth), out.imageHeight);
    panels.screen->areaView()->setPicture(out.rendered.picture);
    LineStarts = out.lineStarts;
    BlockOffsetX = out.blockOffsetX;
    state_.last = qm::window::LastDrawing{true, CurScreenNo, CurProgramNo, a, out.rendered.picture, out.imageWidth};

    panels.screen->areaView()->move(0, 0);
    panels.screen->areaView()->show();
    if (!out.strip)
        EditMode = kKeymode;

    if (!qm::window::areaCellIsCurrent(*panels.screen))
        return;
    qm::window::showTextThumbnail(*CurCell, out.rendered.picture);
    // The border is drawn round the picture before the record is stored.
    if (program.AreaBorderHeight[a] > 0)
        panels.borders->fenqu_lsbk_hy(program.AreaBorderName[a]);
    storeTextArea(program, a, in, out);

    finishPages(program, a, innerWidth);
}
