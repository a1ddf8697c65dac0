// Generation of a screen's program pictures: each program is made current as
// a tree click would make it, its areas are rendered again through the
// editor (series 0) or through the PN_ chain (series 1 and 2), its
// running border is applied, and its area bitmaps are composed into the
// program picture {s}-{p}-J.bmp that the flash generators read. The
// composition itself is image/program_pictures.h; this file drives the
// window.

#include "mainwindow/mainform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <QPointer>

#include "canvas/area_cells.h"
#include "mainwindow/program_panel.h"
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
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/work_bitmaps.h"
#include "text/text_area.h"

namespace {

using namespace qm::canvas::fill;

using qm::canvas::listIndexOr;

// Label42 shows while the editor picture ends within this.
constexpr int kStaticViewRight = 488;

// Geometry may come straight from a record: it is bounded before the widget
// adds its sides to its position.
void setBounds(QWidget* w, const qm::cell::CellBounds& recorded)
{
    const qm::cell::CellBounds b = qm::cell::drawableBounds(recorded);
    w->setGeometry(b.Left, b.Top, b.Width, b.Height);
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

std::string dots(int v) { return std::to_string(v) + G("点"); }

// Geometry read from a project file is checked before anything is drawn:
// the editor would only move an area that lies off its screen into it, and
// a screen larger than the card can take would be sent wrapped. Throws the
// refusal, naming the screen or the area.
void checkRecordedGeometry(int screenIndex)
{
    const TxianshipingProp& screen = ScreenProps[static_cast<std::size_t>(screenIndex)];
    const int W = screen.WidthDots, H = screen.HeightDots;
    if (!qm::cell::screenSizeInRange(W, H))
        throw std::runtime_error(G("显示屏") + std::to_string(screenIndex + 1) + G("：显示屏宽") + dots(W) + G("、高") +
                                 dots(H) + G("，超出控制卡的范围(宽1..") + dots(qm::cell::kMaxScreenWidth) +
                                 G("，高1..") + dots(qm::cell::kMaxScreenHeight) + G(")，下载已取消。"));
    const int programs = programCountOf(screenIndex);
    for (int p = 1; p <= programs; ++p) {
        const TjiemuProp& j = screen.Programs[p];
        const int areas = std::clamp(j.AreaCount, 0, kAreaSlots);
        for (int a = 1; a <= areas; ++a) {
            const qm::cell::CellBounds b{j.AreaX[a], j.AreaY[a], j.AreaWidth[a], j.AreaHeight[a]};
            if (qm::cell::areaOnScreen(b, W, H))
                continue;
            throw std::runtime_error(qm::image::areaLabel(screenIndex, p, a) + G("：分区“") + j.AreaName[a] +
                                     G("”的位置或大小超出显示屏(X=") + std::to_string(b.Left) + G("，Y=") +
                                     std::to_string(b.Top) + G("，宽") + std::to_string(b.Width) + G("，高") +
                                     std::to_string(b.Height) + G("；显示屏宽") + dots(W) + G("、高") + dots(H) +
                                     G(")，下载已取消。请在编辑区重新放置这个分区。"));
        }
    }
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
    checkRecordedGeometry(screenIndex);
    for (int p = 1; p <= count; ++p) {
        makeProgramCurrent(*this, screenIndex, p);
        fillProgramPanel(*this, currentProgram(), false);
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
    checkRecordedGeometry(screenIndex);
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
// The PN_ render chain (series 1 and 2).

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
    // Unlike the editor's cells, the PN_ chain's stay opaque.
    TCellBmp* cell = qm::canvas::createAreaCell(*this, false);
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

    qm::canvas::dressAreaCell(*this, cell);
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

    // The PN_ chain's renderers where the editor has its subsystems;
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
        fillTextPanel(*this, j, a);
        EditMode = kKeymode;
        if (renderers().rendersText())
            textarea::pn_text_bmp_out(*this, 2);
        else
            renderers().text_bmp_out(*this, 2);
        EditMode = kProgrammode;
    } else if (is(STypeSubtitle) || is(STypeImageText) || is(STypePicTextTable)) {
        showPosition(SP_X, SP_Y, SP_H, SP_W, cell);
        fillEffectControls(*this, j, a);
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
        // The panel; unlike the editor, the PN_ chain does not store the
        // target back from the pickers.
        fillCountdownPanel(*this, j, a, false);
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
