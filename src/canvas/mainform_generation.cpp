// Generation of a screen's program pictures: each program is made current as
// a tree click would make it, its areas are rendered again through the
// editor (series 0) or through the editor's twin chain (series 1 and 2), its
// running border is applied, and its area bitmaps are composed into the
// program picture {s}-{p}-J.bmp that the flash generators read. The
// composition itself is image/program_pictures.h; this file drives the
// window.

#include "mainwindow/mainform.h"

#include <algorithm>
#include <stdexcept>

#include <QPointer>

#include "canvas/canvas_rules.h"
#include "canvas/panel_fill.h"
#include "canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "clockmedia/clock_area.h"
#include "image/picture_source.h"
#include "image/program_pictures.h"
#include "mainwindow/area_renderers.h"
#include "mainwindow/tree_rules.h"
#include "model/copies.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"
#include "text/text_area.h"

namespace {

using namespace qm::canvas::fill;

using qm::canvas::listIndexOr;

constexpr qm::TColor kWhite = 0xFFFFFF;
constexpr qm::TColor kBlack = 0x000000;
constexpr qm::TColor kRed = 0x0000FF;
// Label42 shows while the editor picture ends within this.
constexpr int kStaticViewRight = 488;

void setBounds(QWidget* w, const qm::cell::CellBounds& b)
{
    w->setGeometry(b.Left, b.Top, std::max(0, b.Width), std::max(0, b.Height));
}

void setLines(TCellBmp* cell, int width)
{
    cell->setLeftLine(width);
    cell->setRightLine(width);
    cell->setTopLine(width);
    cell->setBottomLine(width);
}

// ---- property-panel display, as the geometry store shows an area ----

// Whatever way the store ends, EditMode is left out of "Programmode".
struct EditModeRestore {
    ~EditModeRestore()
    {
        if (EditMode == kProgrammode)
            EditMode = kKeymode;
    }
};

// ---- pictures ----

// Stretched frames go back under their names (and into the preview folder
// while the preview generates).
class WorkFolderFrames : public qm::image::FrameSink {
public:
    bool saveFrame(const std::string& name, const QImage& frame, std::string* why) override
    {
        if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), frame, why))
            return false;
        return BrowseMode <= 0 || qm::saveWorkBitmap(qm::workbmp::inBrowseDir(name), frame, why);
    }
};

qm::image::BorderPieces borderPieces(const TMAINForm& f)
{
    return {f.topImage->Picture(), f.bottomImage->Picture(), f.leftImage->Picture(), f.rightImage->Picture()};
}

using Composer = qm::image::BuildStatus (*)(const qm::image::PictureJob&, QImage&);

// Composes the current program's picture and saves it; raises with the
// composer's reason when it cannot be made.
void composeCurrentProgram(TMAINForm& f, Composer compose)
{
    const qm::image::BorderPieces border = borderPieces(f);
    qm::image::WorkFolderPictures pictures;
    WorkFolderFrames frames;
    qm::image::PictureJob job;
    job.screen = &currentScreen();
    job.screenIndex = CurScreenNo - 1;
    job.program = CurProgramNo;
    job.border = &border;
    job.pictures = &pictures;
    job.frames = &frames;
    QImage picture;
    const qm::image::BuildStatus st = compose(job, picture);
    if (!st.ok())
        throw std::runtime_error(st.message);

    f.Image2->setPicture(picture);
    const std::string name = qm::workbmp::programPicture(CurScreenNo - 1, CurProgramNo);
    std::string error;
    if (!qm::saveWorkBitmap(qm::workbmp::inWorkDir(name), picture, &error))
        throw std::runtime_error(error);
    if (BrowseMode > 0 && !qm::saveWorkBitmap(qm::workbmp::inBrowseDir(name), picture, &error))
        throw std::runtime_error(error);
    f.Image1->setAutoSize(false);
}

// ---- the drivers ----

int programCountOf(int screenIndex)
{
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= ScreenProps.size())
        throw std::out_of_range("screen index " + std::to_string(screenIndex));
    return std::clamp(ScreenProps[static_cast<std::size_t>(screenIndex)].ProgramCount, 0, kProgramSlots);
}

// Program p of screen n + 1 becomes current, with its border panels sized.
void makeProgramCurrent(TMAINForm& f, int screenIndex, int p)
{
    f.ShowPanel(0);
    f.CellBmp1->RemoveAllFocus();
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(screenIndex)];
    CurScreenName = screen.ScreenName;
    CurProgramName = screen.Programs[p].ProgramName;
    CurProgramNo = p;
    CurScreenNo = screenIndex + 1;
    f.applyProgramBorderPanels();
    f.tiaozhengxianshipingkongzhimianban();
}

qm::TimeOfDay periodTime(const std::string& text)
{
    qm::TimeOfDay t;
    if (!qm::tree::parseTimeText(text, t.hour, t.minute, t.second))
        throw qm::ConvertError("'" + text + "' is not a valid time");
    return t;
}

// The program panel from the record, as a program selection fills it; the
// dates are stored back with the locale's separator.
void fillProgramPanel(TMAINForm& f, TjiemuProp& p)
{
    qm::TCheckBox* days[] = {f.CheckBox5, f.CheckBox1, f.CheckBox3, f.CheckBox4, f.CheckBox6, f.CheckBox7, f.CheckBox8};
    for (int d = 1; d <= 7; ++d)
        days[d - 1]->setChecked(p.Weekdays[d] >= 1);

    const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
    qm::tree::rewriteDateSeparators(p.StartDate, p.EndDate, qm::tree::dateSeparatorOf(locale.today()));
    f.disp_startdate->setDate(locale.toDate(p.StartDate));
    f.disp_enddate->setDate(locale.toDate(p.EndDate));

    EditMode = kKeymode;
    f.JM_CK_DSBF->setChecked(p.TimedPlay >= 1);
    EditMode = kProgrammode;

    if (p.PlaySeconds < 1) {
        f.JM_BFFS->setItemIndex(0);
        f.JM_BF_DCBF->setEnabled(false);
    } else {
        f.JM_BFFS->setItemIndex(1);
        f.JM_BF_DCBF->setValue(p.PlaySeconds);
        f.JM_BF_DCBF->setEnabled(true);
    }

    qm::TDateTimePicker* starts[] = {f.sj1ks, f.sj2ks, f.sj3ks, f.sj4ks, f.sj5ks};
    qm::TDateTimePicker* ends[] = {f.sj1js, f.sj2js, f.sj3js, f.sj4js, f.sj5js};
    qm::TComboBox* volumes[] = {f.sound1, f.sound2, f.sound3, f.sound4, f.sound5};
    for (int k = 1; k <= 5; ++k) {
        starts[k - 1]->setTime(periodTime(p.PeriodStart[k]));
        ends[k - 1]->setTime(periodTime(p.PeriodEnd[k]));
    }
    for (int k = 1; k <= 5; ++k)
        volumes[k - 1]->setItemIndex(volumes[k - 1]->indexOf(std::to_string(p.PeriodVolume[k])));
}

// The program's running border in the border panels and its strip files.
void applyProgramBorder(TMAINForm& f)
{
    // Copies: the converters store their words back into the same record.
    const TjiemuProp& p = currentProgram();
    const std::string speed = p.BorderSpeed, action = p.BorderAction, name = p.BorderName;
    f.lsbk_sudu(speed);
    f.lsbk_fanshi(action);
    f.lsbk_hy(name);
}

} // namespace

int TMAINForm::MaxPage()
{
    return qm::image::maxPage(currentProgram());
}

void TMAINForm::jiemuwenjian()
{
    composeCurrentProgram(*this, &qm::image::composeClassicPicture);
}

void TMAINForm::PN_jiemuwenjian()
{
    composeCurrentProgram(*this, &qm::image::composePnPicture);
}

void TMAINForm::jiemutupianshengcheng(int screenIndex)
{
    const int count = programCountOf(screenIndex);
    for (int p = 1; p <= count; ++p) {
        makeProgramCurrent(*this, screenIndex, p);
        fillProgramPanel(*this, currentProgram());
        ClearXianshiping();
        Image1->hide();
        xianshifenqu(1);
        Image1->hide();
        applyProgramBorder(*this);
        jiemuwenjian();
    }
}

void TMAINForm::PN_jiemutupianshengcheng(int screenIndex)
{
    const int count = programCountOf(screenIndex);
    for (int p = 1; p <= count; ++p) {
        makeProgramCurrent(*this, screenIndex, p);
        ClearXianshiping();
        Image1->hide();
        PN_xianshifenqu(1);
        Image1->hide();
        applyProgramBorder(*this);
        const TjiemuProp& j = currentProgram();
        const std::string mode = j.BackgroundMode, speed = j.BackgroundSpeed;
        bj_fanshi(mode);
        bj_sudu(speed);
        PN_jiemuwenjian();
    }
}

// ---------------------------------------------------------------------------
// The twin render chain.

void TMAINForm::PN_xianshifenqu(int renderFlag)
{
    if (CurProgramNo < 1)
        return;
    currentProgram().PnBorderBlocks = 0;
    const int count = std::clamp(currentProgram().AreaCount, 0, kAreaSlots);
    for (int i = 1; i <= count; ++i) {
        if (currentProgram().AreaBorderHeight[i] > 0)
            currentProgram().PnBorderBlocks += CardSeries >= 2 ? 4 : 1;
        CurScreenNo = qiuxianshipingxuhao(CurScreenName);
        CurProgramNo = qiujiemuxuhao(CurProgramName);
        TjiemuProp& program = currentProgram();
        CurAreaNo = i;
        CurAreaName = program.AreaName[i];
        PN_Append_rect(renderFlag, i);
        TCellBmp* cell = CurCell;
        if (!cell)
            continue;
        setBounds(cell, {program.AreaX[i], program.AreaY[i], program.AreaWidth[i], program.AreaHeight[i]});
        cell->setCaption(program.AreaName[i]);
        CurAreaName = cell->Caption();
        CurAreaNo = qiufenquxuhao(CurAreaName);
        if (program.AreaType[i].empty())
            program.AreaType[i] = SSingleLineWord;
        cell->setfenquleixing(program.AreaType[i]);
    }
}

void TMAINForm::PN_Append_rect(int renderFlag, int areaNo)
{
    auto* cell = new TCellBmp(this, MainPanel);
    AutoName(cell);
    CurCell = cell;
    // Unlike the editor's cells, the twin's stay opaque.
    cell->setTransparent(false);
    cell->setTableType(TTableType::ftbmp);
    cell->settextlay(TTEXTHAlignment::agTOP);
    cell->setAlignment(TTEXTAlignment::agleft);
    cell->setdataflag(0);
    cell->setxianshiping(CurScreenName);
    cell->setjiemu(CurProgramName);
    CurScreenNo = qiuxianshipingxuhao(CurScreenName);
    CurProgramNo = qiujiemuxuhao(CurProgramName);
    const TjiemuProp& program = currentProgram();
    CurAreaName = program.AreaName[CurAreaNo];
    CurAreaNo = qiufenquxuhao(CurAreaName);
    cell->setCaption(program.AreaName[CurAreaNo]);
    cell->setfenquleixing(program.AreaType[CurAreaNo]);
    setBounds(cell, {program.AreaX[CurAreaNo], program.AreaY[CurAreaNo], program.AreaWidth[CurAreaNo],
                     program.AreaHeight[CurAreaNo]});

    cell->setActiveFrameColor(kBlack);
    cell->setCurrentPage(1);
    qm::CanvasFont font;
    font.Name = SDefaultFont;
    font.Size = 12;
    font.Color = kRed;
    cell->setFont(font);
    setLines(cell, 1);
    cell->show();
    CellBmp1->RemoveAllFocus();
    cell->setFocus(true);
    cell->setPopupMenu(PopupMenu1);
    cell->OnMouseDown = [this](TCellBmp* sender, Qt::MouseButton button, TShiftState, int x, int y) {
        Recttab1MouseDown(sender, button, x, y);
    };
    cell->OnMouseUp = [this](TCellBmp* sender, Qt::MouseButton button, TShiftState, int x, int y) {
        Recttab1MouseUp(sender, button, x, y);
    };
    cell->setPicture(Image1->Picture());
    cell->setActiveFrameColor(kWhite);
    CurCell = cell;
    if (hasCells() && cell->objectName().compare(QStringLiteral("cellbmp1"), Qt::CaseInsensitive) != 0 &&
        renderFlag > 0)
        pn_fenquzuobiao(cell, areaNo);
}

void TMAINForm::pn_fenquzuobiao(TCellBmp* cell, int areaNo)
{
    if (!cell)
        return;
    const EditModeRestore restore;
    const QPointer<TCellBmp> alive(cell);

    // The area, and the record's geometry when asked. The editor picture is
    // not resized here: the renderers size it themselves.
    DH_E_WJM->setText("");
    CurAreaNo = qiufenquxuhao(CurAreaName);
    const int a = CurAreaNo;
    TjiemuProp& j = currentProgram();
    if (areaNo > 0)
        setBounds(cell, {j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]});

    // Clamp into the screen and store.
    const qm::cell::CellBounds now{cell->x(), cell->y(), cell->width(), cell->height()};
    setBounds(cell, qm::canvas::clampIntoPanel(now, MainPanel->width(), MainPanel->height()));
    EditMode = kProgrammode;
    j.AreaX[a] = cell->x();
    j.AreaY[a] = cell->y();
    j.AreaWidth[a] = cell->width();
    j.AreaHeight[a] = cell->height();

    const auto effectControls = [&] {
        if (const auto name = qm::canvas::effectNameOf(j.AreaEffect[a]))
            CB_Fanshi->setItemIndex(CB_Fanshi->indexOf(*name));
        else
            CB_Fanshi->setItemIndex(CB_Fanshi->indexOf(SEffectScrollLeft));
        showIndex(CB_Shudu, j.AreaSpeed[a], 2);
        SP_Tingliu->setValue(j.AreaStay[a]);
        showIndex(CB_QCFanshi, j.AreaClearMode[a], 0);
        showIndex(CB_QCShudu, j.AreaClearSpeed[a], 1);
    };
    // The newer family's renderers where the editor has its subsystems;
    // otherwise the stand-ins, which leave a black bitmap.
    const auto renderClock = [&] {
        j.AreaPages[a] = 1;
        EditMode = kKeymode;
        if (renderers().rendersClocks())
            clockarea::PN_shizhonggonggongchuli(*this);
        else
            renderers().shizhonggonggongchuli(*this);
        EditMode = kProgrammode;
    };

    const std::string type = cell->fenquleixing();
    const auto is = [&](const std::string& word) { return !word.empty() && type == word; };
    if (is(STypeMultiLine) || is(STypeSingleLine)) {
        showPosition(SP_X, SP_Y, SP_H, SP_W, cell);
        const auto colour = qm::canvas::colorDisplay(j.AreaColor[a], true);
        showColor(TBXSubmenuItem39, j.AreaColor[a], true);
        TBXSubmenuItem39->Tag = colour.advanced ? colour.tag : 0;
        TBXSubmenuItem70->Tag = colour.advanced ? colour.tag : 0;
        TBXSubmenuItem39->setFontColor(colour.fontColor);
        TBXSubmenuItem70->setFontColor(colour.fontColor);
        for (qm::TButton* b : {SpeedButton2, SpeedButton3, SpeedButton4})
            b->setChecked(false);
        (j.AreaAlign[a] == 2 ? SpeedButton3 : j.AreaAlign[a] == 3 ? SpeedButton4 : SpeedButton2)->setChecked(true);
        WB_JC->setChecked(j.AreaBold[a] >= 1);
        WB_XT->setChecked(j.AreaItalic[a] >= 1);
        WB_XHX->setChecked(j.AreaUnderline[a] >= 1);
        QFont memoFont = WB_M_WB->font();
        memoFont.setBold(WB_JC->isChecked());
        memoFont.setItalic(WB_XT->isChecked());
        memoFont.setUnderline(WB_XHX->isChecked());
        WB_M_WB->setFont(memoFont);
        WB_CK_DL->setChecked(j.AreaKeepSize[a] >= 1);
        showIndex(WB_CB_ZTDX, j.AreaFontSize[a], 1);
        WB_CB_ZT->setItemIndex(WB_CB_ZT->indexOf(j.AreaFontName[a]));
        WB_M_WB->setText(j.AreaText[a]);
        effectControls();
        EditMode = kKeymode;
        if (renderers().rendersText())
            textarea::pn_text_bmp_out(*this, 2);
        else
            renderers().text_bmp_out(*this, 2);
        EditMode = kProgrammode;
    } else if (is(STypeSubtitle) || is(STypeImageText) || is(STypePicTextTable)) {
        showPosition(SP_X, SP_Y, SP_H, SP_W, cell);
        effectControls();
        renderers().wordedit_toolbar(*this, is(STypePicTextTable) ? 0 : is(STypeImageText) ? 1 : 2);
    } else if (is(STypeAnimation) || is(STypeColorText) || is(STypePicture)) {
        // The tail runs whatever the media steps made of the area.
        renderers().mediaSteps(*this, cell);
    } else if (is(STypeDialClock)) {
        showPosition(MNSZ_SP_X, MNSZ_SP_Y, MNSZ_SP_H, MNSZ_SP_W, cell);
        CurClockKind = 1;
        fillDialClockPanel(*this, j, a);
        renderClock();
    } else if (is(STypeDigitalClock)) {
        showPosition(SZSZ_SP_X, SZSZ_SP_Y, SZSZ_SP_H, SZSZ_SP_W, cell);
        CurClockKind = 2;
        fillDigitalClockPanel(*this, j, a);
        renderClock();
        j.AreaStripLength[a] = qm::canvas::innerSide(j.AreaHeight[a], j.AreaBorderHeight[a]);
    } else if (is(STypeTimer)) {
        showPosition(DJS_SP_X, DJS_SP_Y, DJS_SP_H, DJS_SP_W, cell);
        CurClockKind = 3;
        showIndex(DJS_CB_ZT, 1, -1);
        showIndex(DJS_GP_HXZ, j.AreaMultiLine[a], 1);
        showFontWord(DJS_CB_ZT, j.AreaFontName[a]);
        showIndex(DJS_CB_ZTDX, j.AreaFontSize[a], 1);
        DJS_E_GDWB->setText(j.AreaText[a]);
        // The stored date takes the separator of today's date.
        const qm::LocaleFormats& locale = qm::LocaleFormats::instance();
        const char local = qm::canvas::dateSeparatorOf(locale.today());
        if (local != 0)
            j.AreaTargetDate[a] =
                qm::canvas::replaceSeparator(j.AreaTargetDate[a], qm::canvas::dateSeparatorOf(j.AreaTargetDate[a]), local);
        // The pickers show the target; unlike the editor, the twin does not
        // write them back, so the stored target fields stay as they are.
        DDJS_DP_RQ->setDate(locale.toDate(j.AreaTargetDate[a]));
        const auto t = qm::canvas::toTime(j.AreaTargetTime[a]);
        DDJS_DP_SJ->setTime({t.hour, t.minute, t.second});
        showColor(TBXSubmenuItem47, j.AreaColor[a]);
        showColor(TBXSubmenuItem49, j.AreaDateColor[a]);
        showIndex(DJS_GP_HXZ, j.AreaMultiLine[a], 1);
        DJS_CK_DW->setChecked(j.AreaShowUnits[a] >= 1);
        E_TS->setText(j.AreaDayLabel[a]);
        E_XS->setText(j.AreaHourLabel[a]);
        E_FZ->setText(j.AreaMinuteLabel[a]);
        E_MZ->setText(j.AreaSecondLabel[a]);
        DJS_CK_T->setChecked(j.AreaShowDays[a] >= 1);
        DJS_CK_X->setChecked(j.AreaShowHours[a] >= 1);
        DSJ_CK_F->setChecked(j.AreaShowMinutes[a] >= 1);
        DJS_CK_M->setChecked(j.AreaShowSeconds[a] >= 1);
        renderClock();
        j.AreaStripLength[a] = qm::canvas::innerSide(j.AreaHeight[a], j.AreaBorderHeight[a]);
    }
    // Any other kind (weather, temperature, none) only has its geometry stored.

    if (!alive)
        return;

    // The tail, after every area.
    EditMode = kKeymode;
    CurCell = cell;
    cell->setStretch(Image1->Stretch());
    StatusBar1->setPanelText(7, LockAreas > 0 ? SLockMode : SFreeDragMode);
    Panel5->setVisible(ToolbarShown > 0);
    N22->setCaption(ToolbarShown > 0 ? SHideToolbar : SShowToolbar);
    TBXItem129->setCaption(ToolbarShown > 0 ? SHideToolbar : SShowToolbar);
    Label42->setVisible(Image1->x() + Image1->width() <= kStaticViewRight);
    Panel3->setWidth(Image1->width());
    Panel3->setHeight(Image1->height());
    Panel7->setWidth(Image1->width());
    Panel7->setHeight(Image1->height());
    ZoomBaseWidth = Panel7->width() + 4;
    ZoomBaseHeight = Panel7->height() + 4;
    EditMode = kKeymode;
    // Only the pattern: the area border's speed and action menus stay.
    if (j.AreaBorderHeight[a] > 0) {
        const std::string pattern = j.AreaBorderName[a];
        fenqu_lsbk_hy(pattern);
    }
}
