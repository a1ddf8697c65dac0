// The plain-text renderer of the editor: reads the text panel into plain
// values, renders them with the area record (text_inputs: layout and
// drawing), then updates the memo, the work image, the work bitmap, the
// cell's thumbnail and the record.
#include "window/text/text_area.h"

#include <QFont>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "image/classic_build.h"
#include "window/mainform.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/text/text_panel_parts.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/fonts.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/dialogs.h"
#include "platform/work_bitmaps.h"
#include "window/text/text_area_state.h"
#include "text/text_inputs.h"
#include "text/text_layout.h"
#include "text/text_render.h"

namespace textarea {

TextPanelState& panelState(TMAINForm& form)
{
    if (!form.textPanelState)
        form.textPanelState = std::make_unique<TextPanelState>();
    return *form.textPanelState;
}

TextPanelValues readTextPanel(TMAINForm& form)
{
    TextPanelValues v;
    v.colourImageIndex = form.textPanel->TBXSubmenuItem39->ImageIndex();
    v.colourTag = form.textPanel->TBXSubmenuItem39->Tag;
    v.fontIndex = form.textPanel->WB_CB_ZT->ItemIndex();
    v.fontText = form.textPanel->WB_CB_ZT->Text();
    v.sizeIndex = form.textPanel->WB_CB_ZTDX->ItemIndex();
    v.sizeText = form.textPanel->WB_CB_ZTDX->Text();
    v.boldDown = form.textPanel->WB_JC->isChecked();
    v.italicDown = form.textPanel->WB_XT->isChecked();
    v.underlineDown = form.textPanel->WB_XHX->isChecked();
    const QFont memoFont = form.textPanel->WB_M_WB->font();
    v.memoBold = memoFont.bold();
    v.memoItalic = memoFont.italic();
    v.memoUnderline = memoFont.underline();
    v.memoFontColour = form.textPanel->WB_M_WB->FontColor();
    v.memoText = form.textPanel->WB_M_WB->Text();
    v.couplet = form.textPanel->WB_CK_DL->Checked();
    return v;
}

namespace {

// Work bitmaps are scratch files rewritten at every keystroke; the shared
// work-file writer overwrites them in place (see canvas/strip_reset.h).
void saveBitmap(const std::filesystem::path& path, const QImage& picture)
{
    std::string error;
    if (!qm::saveWorkBitmap(path, picture, &error))
        throw std::runtime_error("Cannot create file " + path.string() + (error.empty() ? "" : ": " + error));
}

// A text too long for the card: the generation refuses it; the editor tells
// the operator once (not at every keystroke while the text stays too long)
// and goes on as for an empty text, the record keeping the text.
void refuseTooLong(TextPanelState& st, const TjiemuProp& program, int a)
{
    const std::string why =
        tooLongMessage(qm::image::areaLabel(CurScreenNo - 1, CurProgramNo, a), program.AreaName[a]);
    if (st.toldTooLong.insert({CurScreenNo, CurProgramNo, a}).second)
        qm::warningBox(why);
}

// Page count, saving and page lines. Only the drawing made for the current
// area is saved: a picture left from another area is never written under
// this area's name.
void finishPages(TMAINForm& form, TextPanelState& st, TjiemuProp& program, int a, int innerWidth)
{
    const LastDrawing& last = st.last;
    if (!last.valid || last.screen != CurScreenNo || last.program != CurProgramNo || last.area != a) {
        EditMode = kKeymode;
        return;
    }
    program.AreaPages[a] = pagesForImage(program.AreaWidth[a], innerWidth, last.imageWidth);
    const int lines = pageLineCount(innerWidth, last.imageWidth);

    const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, a);
    saveBitmap(qm::workbmp::inWorkDir(name), last.picture);
    if (BrowseMode > 0)
        saveBitmap(qm::workbmp::inBrowseDir(name), last.picture);

    QImage shown = last.picture;
    drawPageLines(shown, innerWidth, lines);
    form.screenPanel->Image1->setPicture(shown);
    form.screenPanel->Image1->move(0, 0);
    form.screenPanel->Image1->show();
    EditMode = kKeymode;
}

void render(TMAINForm& form)
{
    const RenderChain chain = RenderChain::Editor;
    AboutClickCount = 0;
    BlockOffsetX = 0;
    TjiemuProp& program = currentProgram();
    const int a = CurAreaNo;
    const int innerWidth = innerSize(program.AreaWidth[a], program.AreaBorderHeight[a]);
    TextPanelState& st = panelState(form);

    if (EditMode == kProgrammode) {
        finishPages(form, st, program, a, innerWidth);
        return;
    }
    // Control changes made while drawing must not start another rendering.
    EditMode = kProgrammode;
    form.screenPanel->Image1->setAutoSize(false);
    form.screenPanel->Image1->setStretch(false);
    form.screenPanel->Image1->setHeight(std::max(innerSize(program.AreaHeight[a], program.AreaBorderHeight[a]), 0));
    form.screenPanel->Image1->hide();

    const TextPanelValues panel = readTextPanel(form);
    const TextAreaInput in = textInputFromPanel(panel, program, a, chain, TextOffsetY);
    // The memo shows what is drawn: the colour when the colour code sets
    // one, the font and its size.
    if (resolveTextColour(panel.colourImageIndex, panel.colourTag).setsColour)
        form.textPanel->WB_M_WB->setFontColor(in.style.colour);
    QFont memoFont = form.textPanel->WB_M_WB->font();
    memoFont.setFamily(qm::ledFamily(in.style.fontName));
    memoFont.setPointSize(in.style.points);
    form.textPanel->WB_M_WB->setFont(memoFont);

    const TextAreaOutput out = renderTextArea(in);
    if (out.tooLong)
        refuseTooLong(st, program, a);
    else
        st.toldTooLong.erase({CurScreenNo, CurProgramNo, a});

    form.sizeWorkImage(static_cast<int>(out.imageWidth), out.imageHeight);
    form.screenPanel->Image1->setPicture(out.rendered.picture);
    LineStarts = out.lineStarts;
    BlockOffsetX = out.blockOffsetX;
    st.last = LastDrawing{true, CurScreenNo, CurProgramNo, a, out.rendered.picture, out.imageWidth};

    form.screenPanel->Image1->move(0, 0);
    form.screenPanel->Image1->show();
    if (!out.strip)
        EditMode = kKeymode;

    if (!qm::canvas::areaCellIsCurrent(form))
        return;
    qm::canvas::showTextThumbnail(*CurCell, out.rendered.picture);
    // The border is drawn round the picture before the record is stored.
    if (program.AreaBorderHeight[a] > 0)
        form.fenqu_lsbk_hy(program.AreaBorderName[a]);
    storeTextArea(program, a, in, out);

    finishPages(form, st, program, a, innerWidth);
}

} // namespace

void text_bmp_out(TMAINForm& form, int)
{
    render(form);
}

} // namespace textarea
