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
    int h = form.SP_H->Value();
    int w = form.SP_W->Value();
    switch (CurClockKind) {
    case 1: h = form.MNSZ_SP_H->Value(); w = form.MNSZ_SP_W->Value(); break;
    case 2: h = form.SZSZ_SP_H->Value(); w = form.SZSZ_SP_W->Value(); break;
    case 3: h = form.DJS_SP_H->Value(); w = form.DJS_SP_W->Value(); break;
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
    in.multiLine = f.SZSZ_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = f.SZSZ_CB_ZT->ItemIndex();
    in.sizeIndex = f.SZSZ_CB_ZTDX->ItemIndex();
    in.fixedText = f.SZSZ_E_GDWB->Text();
    in.showDate = f.SZSZ_CK_NYR->Checked();
    in.dateText = f.SZSZ_CB_NYR->Text();
    in.showWeek = f.SZSZ_CK_XQ->Checked();
    in.weekText = f.SZSZ_CB_XQ->Text();
    in.weekIndex = f.SZSZ_CB_XQ->ItemIndex();
    in.showTime = f.SZSZ_CK_SFM->Checked();
    in.timeText = f.SZSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(f.TBXSubmenuItem15);
    in.dateColor = dropDownColour(f.TBXSubmenuItem11);
    in.weekColor = dropDownColour(f.TBXSubmenuItem16);
    in.timeColor = dropDownColour(f.TBXSubmenuItem18);
    return in;
}

DialInput readDialPanel(TMAINForm& f, PictureSize size)
{
    const TjiemuProp& program = currentProgram();
    DialInput in;
    in.width = size.width;
    in.height = size.height;
    in.fixedText = f.MNSZ_E_GDWB->Text();
    in.fixedFontIndex = f.MNSZ_CB_ZT->ItemIndex();
    in.fixedSizeIndex = f.MNSZ_CB_ZTDX->ItemIndex();
    in.linesFontIndex = f.MNSZ_RQ_ZT->ItemIndex();
    in.linesSizeIndex = f.MNSZ_RQ_ZTDX->ItemIndex();
    in.showDate = f.MNSZ_CK_NYR->Checked();
    in.dateText = f.MNSZ_CB_NYR->Text();
    in.showWeek = f.MNSZ_CK_XQ->Checked();
    in.weekText = f.MNSZ_CB_XQ->Text();
    in.weekIndex = f.MNSZ_CB_XQ->ItemIndex();
    in.showTime = f.MNSZ_CK_SFM->Checked();
    in.timeText = f.MNSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(f.TBXSubmenuItem26);
    in.dateColor = dropDownColour(f.TBXSubmenuItem20);
    in.weekColor = dropDownColour(f.TBXSubmenuItem22);
    in.timeColor = dropDownColour(f.TBXSubmenuItem24);
    in.mark369Shape = f.MNSZ_CB_369XZ->ItemIndex();
    in.mark369Size = f.MNSZ_SP_369DX->Value();
    in.mark369Color = dropDownColour(f.TBXSubmenuItem28);
    in.hourMarkShape = f.MNSZ_CB_ZDXZ->ItemIndex();
    in.hourMarkSize = f.MNSZ_SP_ZDDX->Value();
    in.hourMarkColor = dropDownColour(f.TBXSubmenuItem30);
    in.minuteMarkShape = f.MNSZ_CB_FDXZ->ItemIndex();
    in.minuteMarkSize = f.MNSZ_SP_FDDX->Value();
    in.minuteMarkColor = dropDownColour(f.TBXSubmenuItem32);
    in.hourHandWidth = f.MNSZ_SP_SZDX->Value();
    in.hourHandColor = dropDownColour(f.TBXSubmenuItem34);
    in.minuteHandWidth = f.MNSZ_SP_FZDX->Value();
    in.minuteHandColor = dropDownColour(f.TBXSubmenuItem36);
    in.secondHandWidth = f.MNSZ_SP_MZDX->Value();
    in.secondHandColor = dropDownColour(f.TBXSubmenuItem38);
    in.subtractOffset = f.MNSZ_CB_SC->ItemIndex() != 0;
    in.offsetHours = f.MNSZ_SP_XS->Value();
    in.offsetMinutes = f.MNSZ_SP_FZ->Value();
    return in;
}

CountdownInput readCountdownPanel(TMAINForm& f, PictureSize size)
{
    CountdownInput in;
    in.width = size.width;
    in.height = size.height;
    in.twoLines = f.DJS_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = f.DJS_CB_ZT->ItemIndex();
    in.sizeIndex = f.DJS_CB_ZTDX->ItemIndex();
    in.fixedText = f.DJS_E_GDWB->Text();
    // The target day of the date picker at the time of day of the time picker.
    const qm::TimeOfDay t = f.DDJS_DP_SJ->Time();
    in.target = qm::CivilDateTime{f.DDJS_DP_RQ->Date(), t.hour, t.minute, t.second};
    in.shown = {f.DJS_CK_T->Checked(), f.DJS_CK_X->Checked(), f.DSJ_CK_F->Checked(), f.DJS_CK_M->Checked()};
    in.withLabels = f.DJS_CK_DW->Checked();
    in.labels = {f.E_TS->Text(), f.E_XS->Text(), f.E_FZ->Text(), f.E_MZ->Text()};
    in.fixedColor = dropDownColour(f.TBXSubmenuItem47);
    in.digitColor = dropDownColour(f.TBXSubmenuItem49);
    return in;
}

DialSettings readDialSettings(TMAINForm& f)
{
    DialSettings s;
    s.hourHandWidth = f.MNSZ_SP_SZDX->Value();
    s.minuteHandWidth = f.MNSZ_SP_FZDX->Value();
    s.secondHandWidth = f.MNSZ_SP_MZDX->Value();
    s.hourHandCode = f.TBXSubmenuItem34->ImageIndex();
    s.minuteHandCode = f.TBXSubmenuItem36->ImageIndex();
    s.secondHandCode = f.TBXSubmenuItem38->ImageIndex();
    s.offsetSign = f.MNSZ_CB_SC->ItemIndex();
    s.offsetHours = f.MNSZ_SP_XS->Value();
    s.offsetMinutes = f.MNSZ_SP_FZ->Value();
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
    if (std::string error; !qm::canvas::setCellThumbnail(*cell, form.Image1->Picture(), &error))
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
    form.Image1->setPicture(black);
    CurCell->Picture().setBitmap(black);
}

// The face into Image1 and the line fields into the record; the dial's hand
// centre waits until its picture is saved.
void showResult(TMAINForm& form, const RenderResult& r)
{
    storeLineFields(currentProgram(), CurAreaNo, r.fields);
    form.Image1->setPicture(r.face);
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
    const qm::TimeOfDay time = form.DDJS_DP_SJ->Time();
    form.DDJS_DP_SJ->setDate(form.DDJS_DP_RQ->Date());
    form.DDJS_DP_SJ->setTime(time);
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
