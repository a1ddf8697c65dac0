// The clock renderers bound to the main window: they read the clock panel of
// the area's kind, draw through the clock library, show the face in Image1,
// save the work bitmap and put the thumbnail into the area's cell. The record
// steps around the drawing are the ones the record road (clock_inputs.h)
// takes too.
#include "window/clockmedia/clock_area.h"

#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "clockmedia/clock_colors.h"
#include "clockmedia/clock_inputs.h"
#include "clockmedia/clock_render.h"
#include "window/mainform.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gui/jpeg.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"

namespace clockarea {

namespace {

// A real area cell is current (qm::canvas::areaCellIsCurrent).
bool guardPasses(TMAINForm& form)
{
    return qm::canvas::areaCellIsCurrent(form);
}

// The colour a drop-down stands for. (A custom colour's caption colour is
// set where the colour is filled or chosen.)
qm::TColor dropDownColour(const qm::TTBXSubmenuItem* dropDown)
{
    return clockColor(dropDown->ImageIndex(), dropDown->Tag, PaletteColors);
}

RenderEnv renderEnv()
{
    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    return renderEnvFor(currentScreen(), currentProgram(), CurAreaNo, CardSeries, BrowseMode, GenMode, DialHandsOff,
                        locale.now(), locale);
}

} // namespace

PictureSize readPictureSize(TMAINForm& form, int inset)
{
    int h = form.placement->SP_H->Value();
    int w = form.placement->SP_W->Value();
    switch (CurClockKind) {
    case 1: h = form.clockPanels->MNSZ_SP_H->Value(); w = form.clockPanels->MNSZ_SP_W->Value(); break;
    case 2: h = form.clockPanels->SZSZ_SP_H->Value(); w = form.clockPanels->SZSZ_SP_W->Value(); break;
    case 3: h = form.clockPanels->DJS_SP_H->Value(); w = form.clockPanels->DJS_SP_W->Value(); break;
    default: break;
    }
    return pictureSizeOf(w, h, inset);
}

DigitalInput readDigitalPanel(TMAINForm& f, PictureSize size)
{
    const TjiemuProp& program = currentProgram();
    DigitalInput in;
    in.width = size.width;
    in.height = size.height;
    in.multiLine = f.clockPanels->SZSZ_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = f.clockPanels->SZSZ_CB_ZT->ItemIndex();
    in.sizeIndex = f.clockPanels->SZSZ_CB_ZTDX->ItemIndex();
    in.fixedText = f.clockPanels->SZSZ_E_GDWB->Text();
    in.showDate = f.clockPanels->SZSZ_CK_NYR->Checked();
    in.dateText = f.clockPanels->SZSZ_CB_NYR->Text();
    in.showWeek = f.clockPanels->SZSZ_CK_XQ->Checked();
    in.weekText = f.clockPanels->SZSZ_CB_XQ->Text();
    in.weekIndex = f.clockPanels->SZSZ_CB_XQ->ItemIndex();
    in.showTime = f.clockPanels->SZSZ_CK_SFM->Checked();
    in.timeText = f.clockPanels->SZSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(f.clockPanels->TBXSubmenuItem15);
    in.dateColor = dropDownColour(f.clockPanels->TBXSubmenuItem11);
    in.weekColor = dropDownColour(f.clockPanels->TBXSubmenuItem16);
    in.timeColor = dropDownColour(f.clockPanels->TBXSubmenuItem18);
    return in;
}

DialInput readDialPanel(TMAINForm& f, PictureSize size)
{
    const TjiemuProp& program = currentProgram();
    DialInput in;
    in.width = size.width;
    in.height = size.height;
    in.fixedText = f.clockPanels->MNSZ_E_GDWB->Text();
    in.fixedFontIndex = f.clockPanels->MNSZ_CB_ZT->ItemIndex();
    in.fixedSizeIndex = f.clockPanels->MNSZ_CB_ZTDX->ItemIndex();
    in.linesFontIndex = f.clockPanels->MNSZ_RQ_ZT->ItemIndex();
    in.linesSizeIndex = f.clockPanels->MNSZ_RQ_ZTDX->ItemIndex();
    in.showDate = f.clockPanels->MNSZ_CK_NYR->Checked();
    in.dateText = f.clockPanels->MNSZ_CB_NYR->Text();
    in.showWeek = f.clockPanels->MNSZ_CK_XQ->Checked();
    in.weekText = f.clockPanels->MNSZ_CB_XQ->Text();
    in.weekIndex = f.clockPanels->MNSZ_CB_XQ->ItemIndex();
    in.showTime = f.clockPanels->MNSZ_CK_SFM->Checked();
    in.timeText = f.clockPanels->MNSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(f.clockPanels->TBXSubmenuItem26);
    in.dateColor = dropDownColour(f.clockPanels->TBXSubmenuItem20);
    in.weekColor = dropDownColour(f.clockPanels->TBXSubmenuItem22);
    in.timeColor = dropDownColour(f.clockPanels->TBXSubmenuItem24);
    in.mark369Shape = f.clockPanels->MNSZ_CB_369XZ->ItemIndex();
    in.mark369Size = f.clockPanels->MNSZ_SP_369DX->Value();
    in.mark369Color = dropDownColour(f.clockPanels->TBXSubmenuItem28);
    in.hourMarkShape = f.clockPanels->MNSZ_CB_ZDXZ->ItemIndex();
    in.hourMarkSize = f.clockPanels->MNSZ_SP_ZDDX->Value();
    in.hourMarkColor = dropDownColour(f.clockPanels->TBXSubmenuItem30);
    in.minuteMarkShape = f.clockPanels->MNSZ_CB_FDXZ->ItemIndex();
    in.minuteMarkSize = f.clockPanels->MNSZ_SP_FDDX->Value();
    in.minuteMarkColor = dropDownColour(f.clockPanels->TBXSubmenuItem32);
    in.hourHandWidth = f.clockPanels->MNSZ_SP_SZDX->Value();
    in.hourHandColor = dropDownColour(f.clockPanels->TBXSubmenuItem34);
    in.minuteHandWidth = f.clockPanels->MNSZ_SP_FZDX->Value();
    in.minuteHandColor = dropDownColour(f.clockPanels->TBXSubmenuItem36);
    in.secondHandWidth = f.clockPanels->MNSZ_SP_MZDX->Value();
    in.secondHandColor = dropDownColour(f.clockPanels->TBXSubmenuItem38);
    in.subtractOffset = f.clockPanels->MNSZ_CB_SC->ItemIndex() != 0;
    in.offsetHours = f.clockPanels->MNSZ_SP_XS->Value();
    in.offsetMinutes = f.clockPanels->MNSZ_SP_FZ->Value();
    return in;
}

CountdownInput readCountdownPanel(TMAINForm& f, PictureSize size)
{
    CountdownInput in;
    in.width = size.width;
    in.height = size.height;
    in.twoLines = f.clockPanels->DJS_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = f.clockPanels->DJS_CB_ZT->ItemIndex();
    in.sizeIndex = f.clockPanels->DJS_CB_ZTDX->ItemIndex();
    in.fixedText = f.clockPanels->DJS_E_GDWB->Text();
    // The target day of the date picker at the time of day of the time picker.
    const qm::TimeOfDay t = f.clockPanels->DDJS_DP_SJ->Time();
    in.target = qm::CivilDateTime{f.clockPanels->DDJS_DP_RQ->Date(), t.hour, t.minute, t.second};
    in.shown = {f.clockPanels->DJS_CK_T->Checked(), f.clockPanels->DJS_CK_X->Checked(), f.clockPanels->DSJ_CK_F->Checked(), f.clockPanels->DJS_CK_M->Checked()};
    in.withLabels = f.clockPanels->DJS_CK_DW->Checked();
    in.labels = {f.clockPanels->E_TS->Text(), f.clockPanels->E_XS->Text(), f.clockPanels->E_FZ->Text(), f.clockPanels->E_MZ->Text()};
    in.fixedColor = dropDownColour(f.clockPanels->TBXSubmenuItem47);
    in.digitColor = dropDownColour(f.clockPanels->TBXSubmenuItem49);
    return in;
}

DialSettings readDialSettings(TMAINForm& f)
{
    DialSettings s;
    s.hourHandWidth = f.clockPanels->MNSZ_SP_SZDX->Value();
    s.minuteHandWidth = f.clockPanels->MNSZ_SP_FZDX->Value();
    s.secondHandWidth = f.clockPanels->MNSZ_SP_MZDX->Value();
    s.hourHandCode = f.clockPanels->TBXSubmenuItem34->ImageIndex();
    s.minuteHandCode = f.clockPanels->TBXSubmenuItem36->ImageIndex();
    s.secondHandCode = f.clockPanels->TBXSubmenuItem38->ImageIndex();
    s.offsetSign = f.clockPanels->MNSZ_CB_SC->ItemIndex();
    s.offsetHours = f.clockPanels->MNSZ_SP_XS->Value();
    s.offsetMinutes = f.clockPanels->MNSZ_SP_FZ->Value();
    return s;
}

namespace {

// Work bitmaps are scratch files: the shared work-file writer overwrites
// them in place instead of flushing each one to disk.
void writeBitmap(const std::filesystem::path& path, const QImage& image)
{
    std::string error;
    if (!qm::saveWorkBitmap(path, image, &error))
        throw std::runtime_error("Cannot create file \"" + path.string() + "\". " + error);
}

// The work bitmap, and its copy for the preview while one is generated.
void saveWorkBitmap(const RenderResult& r)
{
    const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, CurAreaNo);
    writeBitmap(qm::workbmp::inWorkDir(name), r.saved);
    if (BrowseMode > 0)
        writeBitmap(qm::workbmp::inBrowseDir(name), r.browseCopy.isNull() ? r.saved : r.browseCopy);
}

// Closing steps: the face as the cell's JPEG thumbnail, then the area's
// running border once more.
void finishCell(TMAINForm& form)
{
    if (!guardPasses(form))
        return;
    TCellBmp* cell = CurCell.data();
    cell->setStretch(false);
    if (std::string error; !qm::canvas::setCellThumbnail(*cell, form.screenPanel->Image1->Picture(), &error))
        throw std::runtime_error(error);
    const TjiemuProp& program = currentProgram();
    if (program.AreaBorderHeight[CurAreaNo] > 0)
        form.fenqu_lsbk_hy(program.AreaBorderName[CurAreaNo]);
}

// Frame steps shared by both chains up to the kind's drawing.
void startFrame(TMAINForm& form, PictureSize size)
{
    AboutClickCount = 0;
    form.sizeWorkImage(size.width, size.height);
    const QImage black = [&] {
        QImage image(size.width, size.height, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        return image;
    }();
    form.screenPanel->Image1->setPicture(black);
    CurCell->Picture().setBitmap(black);
}

// The face into Image1 and the line fields into the record; the dial's hand
// centre waits until its picture is saved.
void showResult(TMAINForm& form, const RenderResult& r)
{
    storeLineFields(currentProgram(), CurAreaNo, r.fields);
    form.screenPanel->Image1->setPicture(r.face);
}

// The dial's hand centre and hand settings, stored after its picture.
void storeHandData(TMAINForm& form, const RenderResult& r)
{
    storeHandCentre(currentProgram(), CurAreaNo, r.fields);
    storeDialSettings(currentProgram(), CurAreaNo, readDialSettings(form));
}

} // namespace

void moveTimePickerToTargetDay(TMAINForm& form)
{
    // Setting a picker's date clears its time of day; put it back.
    const qm::TimeOfDay time = form.clockPanels->DDJS_DP_SJ->Time();
    form.clockPanels->DDJS_DP_SJ->setDate(form.clockPanels->DDJS_DP_RQ->Date());
    form.clockPanels->DDJS_DP_SJ->setTime(time);
}

void shizhonggonggongchuli(TMAINForm& form)
{
    if (!guardPasses(form))
        return;
    const PictureSize size = readPictureSize(form, clockInset(currentProgram().AreaBorderHeight[CurAreaNo], RenderChain::Editor));
    startFrame(form, size);
    const RenderEnv env = renderEnv();
    switch (CurClockKind) {
    case 1: {
        const RenderResult r = renderDial(readDialPanel(form, size), env);
        showResult(form, r);
        saveWorkBitmap(r);
        storeHandData(form, r);
        break;
    }
    case 2: {
        const RenderResult r = renderDigital(readDigitalPanel(form, size), env);
        showResult(form, r);
        saveWorkBitmap(r);
        break;
    }
    case 3: {
        const RenderResult r = renderCountdown(readCountdownPanel(form, size), env);
        showResult(form, r);
        saveWorkBitmap(r);
        break;
    }
    default:
        break;
    }
    finishCell(form);
}

} // namespace clockarea
