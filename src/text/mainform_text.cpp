// The plain-text renderer of the editor: reads the text panel and the area
// record, lays the text out and draws it (text_layout, text_render), then
// updates the work image, the work bitmap, the cell's thumbnail and the
// record.
#include "text/text_area.h"

#include <QFont>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>


#include "canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "image/classic_build.h"
#include "mainwindow/mainform.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/fonts.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/dialogs.h"
#include "platform/work_bitmaps.h"
#include "text/text_area_state.h"
#include "text/text_layout.h"
#include "text/text_render.h"

namespace textarea {

TextPanelState& panelState(TMAINForm& form)
{
    static std::map<const TMAINForm*, std::unique_ptr<TextPanelState>> states;
    auto it = states.find(&form);
    if (it == states.end()) {
        it = states.emplace(&form, std::make_unique<TextPanelState>()).first;
        const TMAINForm* key = &form;
        QObject::connect(&form, &QObject::destroyed, [key] { states.erase(key); });
    }
    return *it->second;
}

namespace {

// A real area cell is current: not the design cell, and the screen panel
// holds cells besides its background picture.
bool cellReady(TMAINForm& form)
{
    TCellBmp* cell = CurCell.data();
    if (!cell || !form.MainPanel)
        return false;
    if (cell == form.CellBmp1 || cell->objectName().compare(QStringLiteral("CellBmp1"), Qt::CaseInsensitive) == 0)
        return false;
    return form.MainPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() > 1;
}

// The font to draw with: the combo's choice; when the combo shows none (the
// recorded font is not installed here), the recorded name, drawn through
// the font substitution.
std::string drawingFontName(TMAINForm& form, const std::string& recorded)
{
    if (form.WB_CB_ZT->ItemIndex() >= 0)
        return form.WB_CB_ZT->Text();
    if (!recorded.empty())
        return recorded;
    return SDefaultFont.empty() ? G("宋体") : SDefaultFont;
}

void putThumbnail(TCellBmp& cell, const QImage& picture)
{
    std::string bytes;
    std::string error;
    if (!picture.isNull() && qm::jpeg::encode(picture, 100, &bytes, &error)
        && cell.Picture().setJpeg(std::move(bytes), &error)) {
        cell.setdataflag(1);
    } else {
        // Nothing to show (an empty text): the cell shows its caption.
        cell.Picture().clear();
        cell.setdataflag(0);
    }
    cell.setStretch(false);
}

// Work bitmaps are scratch files rewritten at every keystroke; the shared
// work-file writer overwrites them in place (see canvas/strip_reset.h).
void saveBitmap(const std::filesystem::path& path, const QImage& picture)
{
    std::string error;
    if (!qm::saveWorkBitmap(path, picture, &error))
        throw std::runtime_error("Cannot create file " + path.string() + (error.empty() ? "" : ": " + error));
}

void sizeWorkImage(TMAINForm& form, int width, int height)
{
    form.Image1->setBounds(0, 0, width, height);
    form.Panel7->setWidth(width);
    form.Panel7->setHeight(height);
    ZoomBaseWidth = form.Panel7->Width() + 4;
    ZoomBaseHeight = form.Panel7->Height() + 4;
}

std::int32_t toInt32(std::int64_t v)
{
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The refusal of a text that needs a longer strip than the card holds,
// naming the area.
std::string tooLongMessage(const TjiemuProp& program, int a)
{
    return qm::image::areaLabel(CurScreenNo - 1, CurProgramNo, a) + G("：分区“") + program.AreaName[a] +
           G("”的文字太长，排出的图像超过控制卡一行所能容纳的") + std::to_string(kMaxStripLength) +
           G("点。请减少文字或改用较小的字号。");
}

// A text too long for the card: the generation is refused; the editor tells
// the operator once (not at every keystroke while the text stays too long)
// and goes on as for an empty text, the record keeping the text.
void refuseTooLong(TextPanelState& st, const TjiemuProp& program, int a)
{
    const std::string why = tooLongMessage(program, a);
    if (GenMode == 9)
        throw std::runtime_error(why);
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
    form.Image1->setPicture(shown);
    form.Image1->move(0, 0);
    form.Image1->show();
    EditMode = kKeymode;
}

void render(TMAINForm& form, RenderChain chain)
{
    AboutClickCount = 0;
    BlockOffsetX = 0;
    TjiemuProp& program = currentProgram();
    const int a = CurAreaNo;
    const int b = program.AreaBorderHeight[a];
    const int innerWidth = innerSize(program.AreaWidth[a], b);
    const int innerHeight = innerSize(program.AreaHeight[a], b);
    TextPanelState& st = panelState(form);

    if (EditMode == kProgrammode) {
        finishPages(form, st, program, a, innerWidth);
        return;
    }
    // Control changes made while drawing must not start another rendering.
    EditMode = kProgrammode;
    form.Image1->setAutoSize(false);
    form.Image1->setStretch(false);
    form.Image1->setHeight(std::max(innerHeight, 0));
    form.Image1->hide();

    // The memo font carries colour and style; name and size come from the combos.
    const TextColour colour = resolveTextColour(form.TBXSubmenuItem39->ImageIndex(), form.TBXSubmenuItem39->Tag);
    if (colour.setsColour)
        form.WB_M_WB->setFontColor(colour.colour);
    const std::string fontName = drawingFontName(form, program.AreaFontName[a]);
    const int points = pointsForSizeItem(form.WB_CB_ZTDX->Text());
    QFont memoFont = form.WB_M_WB->font();
    memoFont.setFamily(qm::ledFamily(fontName));
    memoFont.setPointSize(points);
    form.WB_M_WB->setFont(memoFont);

    TextStyle style;
    style.fontName = fontName;
    style.points = points;
    style.bold = memoFont.bold();
    style.italic = memoFont.italic();
    style.underline = memoFont.underline();
    style.colour = form.WB_M_WB->FontColor();
    style.cycle = colour.cycle;

    const std::string text = form.WB_M_WB->Text();
    LayoutInput in;
    in.text = text;
    in.areaWidth = program.AreaWidth[a];
    in.areaHeight = program.AreaHeight[a];
    in.border = b;
    in.singleLine = program.AreaType[a] == STypeSingleLine;
    in.effect = program.AreaEffect[a];
    in.couplet = form.WB_CK_DL->Checked();
    in.align = program.AreaAlign[a];
    in.cycled = colour.cycle != ColourCycle::None;
    in.textOffsetY = TextOffsetY;
    in.chain = chain;
    // Measured first: a text too long for the card is not drawn at all.
    const RenderedText rendered = renderText(in, style);
    const TextLayout& layout = rendered.layout;
    const bool tooLong = layout.tooLong;
    if (tooLong)
        refuseTooLong(st, program, a);
    else
        st.toldTooLong.erase({CurScreenNo, CurProgramNo, a});
    const std::int64_t imageWidth = tooLong ? 0 : layout.imageWidth;

    sizeWorkImage(form, static_cast<int>(imageWidth), layout.imageHeight);
    form.Image1->setPicture(rendered.picture);
    LineStarts.clear();
    if (tooLong)
        LineStarts.push_back(1);
    else
        for (std::size_t start : layout.lineStarts)
            LineStarts.push_back(toInt32(static_cast<std::int64_t>(std::min<std::size_t>(start, 1u << 31)) + 1));
    BlockOffsetX = layout.blockOffsetX;
    st.last = LastDrawing{true, CurScreenNo, CurProgramNo, a, rendered.picture, imageWidth};

    form.Image1->move(0, 0);
    form.Image1->show();
    if (!layout.strip)
        EditMode = kKeymode;

    if (!cellReady(form))
        return;
    putThumbnail(*CurCell, rendered.picture);
    if (program.AreaBorderHeight[a] > 0)
        form.fenqu_lsbk_hy(program.AreaBorderName[a]);

    const int pages = pagesForImage(program.AreaWidth[a], innerWidth, imageWidth);
    program.AreaStripLength[a] =
        toInt32(stripLengthFor(isScrollEffect(program.AreaEffect[a]), imageWidth, pages, innerHeight));
    program.AreaText[a] = text;
    program.AreaFontName[a] = fontName;
    program.AreaFontSize[a] = form.WB_CB_ZTDX->ItemIndex();
    program.AreaBackground[a] = 0;
    program.AreaColor[a] = colour.code;
    program.AreaFile[a].clear();
    program.AreaBold[a] = form.WB_JC->isChecked() ? 1 : 0;
    program.AreaItalic[a] = form.WB_XT->isChecked() ? 1 : 0;
    program.AreaUnderline[a] = form.WB_XHX->isChecked() ? 1 : 0;
    program.AreaKeepSize[a] = form.WB_CK_DL->Checked() ? 1 : 0;

    finishPages(form, st, program, a, innerWidth);
}

} // namespace

void text_bmp_out(TMAINForm& form, int)
{
    render(form, RenderChain::Editor);
}

void pn_text_bmp_out(TMAINForm& form, int)
{
    render(form, RenderChain::Pn);
}

} // namespace textarea
