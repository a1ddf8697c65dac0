// The clock panel's render of the current clock area: it reads the panel of
// the area's kind, draws through the clock library, shows the face in
// Image1, saves the work bitmap and puts the thumbnail into the area's cell. The record
// steps around the drawing are the ones the record road (clock_inputs.h)
// takes too.
#include "window/clockmedia/clock_panel.h"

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
#include "window/canvas/border_menus.h"
#include "window/canvas/placement_panel.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/clock_panel_parts.h"
#include "window/current_selection.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/image_control.h"
#include "platform/gbk.h"
#include "platform/gui/jpeg.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"

using namespace qm::clockarea;

namespace {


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



PictureSize ClockPanel::readPictureSize(int inset)
{
    int h = panels.placement->positionEdits().h->Value();
    int w = panels.placement->positionEdits().w->Value();
    switch (CurClockKind) {
    case 1: h = clockPanels->MNSZ_SP_H->Value(); w = clockPanels->MNSZ_SP_W->Value(); break;
    case 2: h = clockPanels->SZSZ_SP_H->Value(); w = clockPanels->SZSZ_SP_W->Value(); break;
    case 3: h = clockPanels->DJS_SP_H->Value(); w = clockPanels->DJS_SP_W->Value(); break;
    default: break;
    }
    return pictureSizeOf(w, h, inset);
}

DigitalInput ClockPanel::readDigitalPanel(PictureSize size)
{
    const TjiemuProp& program = currentProgram();
    DigitalInput in;
    in.width = size.width;
    in.height = size.height;
    in.multiLine = clockPanels->SZSZ_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = clockPanels->SZSZ_CB_ZT->ItemIndex();
    in.sizeIndex = clockPanels->SZSZ_CB_ZTDX->ItemIndex();
    in.fixedText = clockPanels->SZSZ_E_GDWB->Text();
    in.showDate = clockPanels->SZSZ_CK_NYR->Checked();
    in.dateText = clockPanels->SZSZ_CB_NYR->Text();
    in.showWeek = clockPanels->SZSZ_CK_XQ->Checked();
    in.weekText = clockPanels->SZSZ_CB_XQ->Text();
    in.weekIndex = clockPanels->SZSZ_CB_XQ->ItemIndex();
    in.showTime = clockPanels->SZSZ_CK_SFM->Checked();
    in.timeText = clockPanels->SZSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(clockPanels->TBXSubmenuItem15);
    in.dateColor = dropDownColour(clockPanels->TBXSubmenuItem11);
    in.weekColor = dropDownColour(clockPanels->TBXSubmenuItem16);
    in.timeColor = dropDownColour(clockPanels->TBXSubmenuItem18);
    return in;
}

DialInput ClockPanel::readDialPanel(PictureSize size)
{
    const TjiemuProp& program = currentProgram();
    DialInput in;
    in.width = size.width;
    in.height = size.height;
    in.fixedText = clockPanels->MNSZ_E_GDWB->Text();
    in.fixedFontIndex = clockPanels->MNSZ_CB_ZT->ItemIndex();
    in.fixedSizeIndex = clockPanels->MNSZ_CB_ZTDX->ItemIndex();
    in.linesFontIndex = clockPanels->MNSZ_RQ_ZT->ItemIndex();
    in.linesSizeIndex = clockPanels->MNSZ_RQ_ZTDX->ItemIndex();
    in.showDate = clockPanels->MNSZ_CK_NYR->Checked();
    in.dateText = clockPanels->MNSZ_CB_NYR->Text();
    in.showWeek = clockPanels->MNSZ_CK_XQ->Checked();
    in.weekText = clockPanels->MNSZ_CB_XQ->Text();
    in.weekIndex = clockPanels->MNSZ_CB_XQ->ItemIndex();
    in.showTime = clockPanels->MNSZ_CK_SFM->Checked();
    in.timeText = clockPanels->MNSZ_CB_SFM->Text();
    in.dateFormat = program.AreaDateFormat[CurAreaNo];
    in.weekFormat = program.AreaWeekFormat[CurAreaNo];
    in.timeFormat = program.AreaTimeFormat[CurAreaNo];
    in.fixedColor = dropDownColour(clockPanels->TBXSubmenuItem26);
    in.dateColor = dropDownColour(clockPanels->TBXSubmenuItem20);
    in.weekColor = dropDownColour(clockPanels->TBXSubmenuItem22);
    in.timeColor = dropDownColour(clockPanels->TBXSubmenuItem24);
    in.mark369Shape = clockPanels->MNSZ_CB_369XZ->ItemIndex();
    in.mark369Size = clockPanels->MNSZ_SP_369DX->Value();
    in.mark369Color = dropDownColour(clockPanels->TBXSubmenuItem28);
    in.hourMarkShape = clockPanels->MNSZ_CB_ZDXZ->ItemIndex();
    in.hourMarkSize = clockPanels->MNSZ_SP_ZDDX->Value();
    in.hourMarkColor = dropDownColour(clockPanels->TBXSubmenuItem30);
    in.minuteMarkShape = clockPanels->MNSZ_CB_FDXZ->ItemIndex();
    in.minuteMarkSize = clockPanels->MNSZ_SP_FDDX->Value();
    in.minuteMarkColor = dropDownColour(clockPanels->TBXSubmenuItem32);
    in.hourHandWidth = clockPanels->MNSZ_SP_SZDX->Value();
    in.hourHandColor = dropDownColour(clockPanels->TBXSubmenuItem34);
    in.minuteHandWidth = clockPanels->MNSZ_SP_FZDX->Value();
    in.minuteHandColor = dropDownColour(clockPanels->TBXSubmenuItem36);
    in.secondHandWidth = clockPanels->MNSZ_SP_MZDX->Value();
    in.secondHandColor = dropDownColour(clockPanels->TBXSubmenuItem38);
    in.subtractOffset = clockPanels->MNSZ_CB_SC->ItemIndex() != 0;
    in.offsetHours = clockPanels->MNSZ_SP_XS->Value();
    in.offsetMinutes = clockPanels->MNSZ_SP_FZ->Value();
    return in;
}

CountdownInput ClockPanel::readCountdownPanel(PictureSize size)
{
    CountdownInput in;
    in.width = size.width;
    in.height = size.height;
    in.twoLines = clockPanels->DJS_GP_HXZ->ItemIndex() == 1;
    in.fontIndex = clockPanels->DJS_CB_ZT->ItemIndex();
    in.sizeIndex = clockPanels->DJS_CB_ZTDX->ItemIndex();
    in.fixedText = clockPanels->DJS_E_GDWB->Text();
    // The target day of the date picker at the time of day of the time picker.
    const qm::TimeOfDay t = clockPanels->DDJS_DP_SJ->Time();
    in.target = qm::CivilDateTime{clockPanels->DDJS_DP_RQ->Date(), t.hour, t.minute, t.second};
    in.shown = {clockPanels->DJS_CK_T->Checked(), clockPanels->DJS_CK_X->Checked(), clockPanels->DSJ_CK_F->Checked(), clockPanels->DJS_CK_M->Checked()};
    in.withLabels = clockPanels->DJS_CK_DW->Checked();
    in.labels = {clockPanels->E_TS->Text(), clockPanels->E_XS->Text(), clockPanels->E_FZ->Text(), clockPanels->E_MZ->Text()};
    in.fixedColor = dropDownColour(clockPanels->TBXSubmenuItem47);
    in.digitColor = dropDownColour(clockPanels->TBXSubmenuItem49);
    return in;
}

DialSettings ClockPanel::readDialSettings()
{
    DialSettings s;
    s.hourHandWidth = clockPanels->MNSZ_SP_SZDX->Value();
    s.minuteHandWidth = clockPanels->MNSZ_SP_FZDX->Value();
    s.secondHandWidth = clockPanels->MNSZ_SP_MZDX->Value();
    s.hourHandCode = clockPanels->TBXSubmenuItem34->ImageIndex();
    s.minuteHandCode = clockPanels->TBXSubmenuItem36->ImageIndex();
    s.secondHandCode = clockPanels->TBXSubmenuItem38->ImageIndex();
    s.offsetSign = clockPanels->MNSZ_CB_SC->ItemIndex();
    s.offsetHours = clockPanels->MNSZ_SP_XS->Value();
    s.offsetMinutes = clockPanels->MNSZ_SP_FZ->Value();
    return s;
}

namespace {

// Work bitmaps are scratch files: the shared work-file writer overwrites
// them in place instead of flushing each one to disk.
void writeBitmap(const std::filesystem::path& path, const QImage& image)
{
    std::string error;
    if (!qm::saveWorkBitmap(path, image, &error))
        throw std::runtime_error("Cannot create file \"" + qm::gbk::fromUtf8(path.string()) + "\". " + error);
}

// The work bitmap. The preview's copies come from the preview generation,
// which renders from the records: the editor writes none.
void saveWorkBitmap(const RenderResult& r)
{
    const std::string name = qm::workbmp::areaPage(CurScreenNo - 1, CurProgramNo, CurAreaNo);
    writeBitmap(qm::workbmp::inWorkDir(name), r.saved);
}

// Closing steps: the face as the cell's JPEG thumbnail, then the area's
// running border once more.
void finishCell(ScreenPanel& screen, BorderMenus& borders)
{
    if (!qm::window::areaCellIsCurrent(screen))
        return;
    TCellBmp* cell = CurCell.data();
    cell->setStretch(false);
    if (std::string error; !qm::window::setCellThumbnail(*cell, screen.areaView()->Picture(), &error))
        throw std::runtime_error(error);
    const TjiemuProp& program = currentProgram();
    if (program.AreaBorderHeight[CurAreaNo] > 0)
        borders.fenqu_lsbk_hy(program.AreaBorderName[CurAreaNo]);
}

// Frame steps shared by both chains up to the kind's drawing.
void startFrame(WindowHost& host, ScreenPanel& screen, PictureSize size)
{
    AboutClickCount = 0;
    host.sizeWorkImage(size.width, size.height);
    const QImage black = [&] {
        QImage image(size.width, size.height, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        return image;
    }();
    screen.areaView()->setPicture(black);
    CurCell->Picture().setBitmap(black);
}

// The face into Image1 and the line fields into the record; the dial's hand
// centre waits until its picture is saved.
void showResult(ScreenPanel& screen, const RenderResult& r)
{
    storeLineFields(currentProgram(), CurAreaNo, r.fields);
    screen.areaView()->setPicture(r.face);
}

} // namespace

void ClockPanel::moveTimePickerToTargetDay()
{
    // Setting a picker's date clears its time of day; put it back.
    const qm::TimeOfDay time = clockPanels->DDJS_DP_SJ->Time();
    clockPanels->DDJS_DP_SJ->setDate(clockPanels->DDJS_DP_RQ->Date());
    clockPanels->DDJS_DP_SJ->setTime(time);
}

void ClockPanel::shizhonggonggongchuli()
{
    if (!qm::window::areaCellIsCurrent(*panels.screen))
        return;
    const PictureSize size = readPictureSize(clockInset(currentProgram().AreaBorderHeight[CurAreaNo], RenderChain::Editor));
    startFrame(host, *panels.screen, size);
    const RenderEnv env = renderEnv();
    switch (CurClockKind) {
    case 1: {
        const RenderResult r = renderDial(readDialPanel(size), env);
        showResult(*panels.screen, r);
        saveWorkBitmap(r);
        // The dial's hand centre and hand settings, stored after its picture.
        storeHandCentre(currentProgram(), CurAreaNo, r.fields);
        storeDialSettings(currentProgram(), CurAreaNo, readDialSettings());
        break;
    }
    case 2: {
        const RenderResult r = renderDigital(readDigitalPanel(size), env);
        showResult(*panels.screen, r);
        saveWorkBitmap(r);
        break;
    }
    case 3: {
        const RenderResult r = renderCountdown(readCountdownPanel(size), env);
        showResult(*panels.screen, r);
        saveWorkBitmap(r);
        break;
    }
    default:
        break;
    }
    finishCell(*panels.screen, *panels.borders);
}
