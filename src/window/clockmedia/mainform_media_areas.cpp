// The picture, animation and colourful-text panels and the media steps of
// the geometry store: choosing an area's file, splitting it into frame
// files, the editor picture and the cell's thumbnail, and what the area's
// record keeps (file, frame count, keep size, speed).

#include "window/mainform.h"

#include <QImageReader>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "window/canvas/cellbmp.h"
#include "window/canvas/panel_fill.h"
#include "clockmedia/media_area_rules.h"
#include "window/text/color_text_editor.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/jpeg.h"
#include "platform/work_bitmaps.h"

namespace fs = std::filesystem;
using qm::media::FrameFileRule;
using qm::media::SplitMode;

namespace {

// The picture dialog's filter: every format a picture area reads (BMP and
// JPEG by our own readers, GIF by giflib, the rest by Qt's image readers)
// under "All", then an entry for the common ones.
std::string pictureFilter()
{
    std::vector<std::string> patterns{"*.jpg", "*.jpeg", "*.bmp", "*.ico", "*.png", "*.gif"};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const std::string pattern = "*." + format.toLower().toStdString();
        if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(pattern);
    }
    std::string all;
    for (const std::string& pattern : patterns)
        all += (all.empty() ? "" : ";") + pattern;
    return "All (" + all + ")|" + all +
           "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico"
           "|PNG Image File (*.png)|*.png|GIF Image File (*.gif)|*.gif";
}
constexpr char kAnimationDialogTitle[] = "Open GIF file";
constexpr char kColourTextTemplate[] = "WORDEDIT.GIF";
constexpr char kNoFilePicture[] = "nofile.bmp";
// The play speed a new speed choice sets (frames per second).
constexpr char kPlayRateAfterSpeedChange[] = "8";

int viewSide(int v) { return std::clamp(v, 1, qm::bmp::kMaxSide); }

// The current area's record, or nothing when no area is current.
TjiemuProp* currentArea()
{
    if (CurScreenNo < 1 || CurScreenNo > static_cast<int>(ScreenProps.size()))
        return nullptr;
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return &currentProgram();
}

FrameFileRule areaRule() { return FrameFileRule::forArea(CurScreenNo - 1, CurProgramNo, CurAreaNo); }

fs::path frameFile(int n) { return qm::workbmp::inWorkDir(areaRule().name(n)); }

QSize innerSize(const TjiemuProp& j, int a)
{
    return qm::media::areaInnerSize(j.AreaWidth[a], j.AreaHeight[a], j.AreaBorderHeight[a]);
}

// A picture file; a null image when it is missing or unreadable.
QImage readPicture(const fs::path& path)
{
    std::string error;
    return qm::bmp::read(path, &error);
}

void writePicture(const fs::path& path, const QImage& picture)
{
    std::string error;
    if (!qm::bmp::write24(path, picture, &error))
        throw std::runtime_error(error);
}

// A frame file of the work folder, and its copy in the preview folder
// while a preview is generated (when asked).
void writeFrame(const std::string& name, const QImage& picture, bool browseCopy)
{
    writePicture(qm::workbmp::inWorkDir(name), picture);
    if (browseCopy && BrowseMode > 0)
        writePicture(qm::workbmp::inBrowseDir(name), picture);
}

// The area's old frame files, so none of them passes for a frame of the
// file now written.
void removeOldFrames()
{
    std::string error;
    if (!qm::media::removeFrameFiles(qm::paths::bmpWorkDir(), areaRule(), &error))
        throw std::runtime_error(error);
}

void fitPanel7(TMAINForm& f)
{
    f.fitAreaView(f.Image1->width(), f.Image1->height());
}

// The editor picture at the area's inner size, stretching what it shows.
void sizeToInner(TMAINForm& f, const TjiemuProp& j, int a)
{
    const QSize inner = innerSize(j, a);
    f.Image1->setAutoSize(false);
    f.Image1->setWidth(viewSide(inner.width()));
    f.Image1->setHeight(viewSide(inner.height()));
    f.Image1->setStretch(true);
}

// The editor picture's layout by the keep-size choice: its picture's own
// size, or the area's size with the picture stretched over it.
void layAreaPicture(TMAINForm& f, bool keepSize, const TjiemuProp& j, int a)
{
    if (keepSize) {
        f.Image1->setAutoSize(true);
        f.Image1->setStretch(false);
        return;
    }
    f.Image1->setAutoSize(false);
    f.Image1->setWidth(viewSide(j.AreaWidth[a]));
    f.Image1->setHeight(viewSide(j.AreaHeight[a]));
    fitPanel7(f);
    f.Image1->setStretch(true);
}

void setPictureSize(qm::TImage* image, QSize size)
{
    image->setWidth(viewSide(size.width()));
    image->setHeight(viewSide(size.height()));
}

// The GIF's frames on the animation viewer's track bar and frame spin.
void showGifFrameCount(TMAINForm& f, std::int32_t n)
{
    // A new maximum is no choice of a frame: the spin's change event (which
    // Qt's clamping of the value would raise) stays quiet.
    const qm::TNotifyEvent viewFrame = std::exchange(f.SH_SP_TQZS->OnChange, nullptr);
    f.SH_SP_TQZS->setMaxValue(std::max(n, 1));
    f.SH_SP_TQZS->OnChange = viewFrame;
    f.TrackBar1->setMax(n);
    f.TrackBar1->setTickInterval(1);
    f.TrackBar1->setPageStep(2);
    f.TrackBar1->setPosition(0);
    f.VideoFrameCount = n;
    f.TrackBar1->setEnabled(true);
    f.UpdateMovieTrackBar();
}

bool programNodeSelected(TMAINForm& f)
{
    const qm::TTreeNode* node = f.liveTreeNode();
    return node && !SProgram.empty() && node->Text().find(SProgram) != std::string::npos;
}

// The animation thumbnail: the cell's JPEG, also in the static view.
bool animationThumbnail(TMAINForm& f, TCellBmp* cell, TjiemuProp& j, int a)
{
    if (!f.PutCellThumbnail(f.Image1))
        return false;
    f.Image3->setPicture(cell->Picture().image());
    cell->setStretch(false);
    if (programNodeSelected(f))
        f.ShowPanel(0);
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    return true;
}

bool pictureSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    qm::canvas::fill::showPosition(f.SP_X, f.SP_Y, f.SP_H, f.SP_W, cell);
    if (qm::paths::isPlaceholder(j.AreaFile[a]))
        return false;
    f.Edit1->setText(j.AreaFile[a]);
    f.CurFileName = f.Edit1->Text();
    f.Panel35->setVisible(true);

    // Every frame is written; the second of several is shown.
    const std::int32_t n = f.splitPictureFrames(f.CurFileName, areaRule(), SplitMode::AllFrames);
    sizeToInner(f, j, a);
    setPictureSize(f.PImage, f.Image1->size());
    fitPanel7(f);
    if (n > 0) {
        const QImage picture = readPicture(frameFile(qm::media::shownPictureFrame(n)));
        f.PImage->setPicture(picture);
        f.Image1->setPicture(qm::media::stretchTo(picture, innerSize(j, a)));
    }
    j.AreaPages[a] = n;

    const QImage preview = readPicture(frameFile(0));
    f.Image5->move(0, 0);
    f.Image5->setPicture(preview);
    if (!preview.isNull())
        f.Image5->resize(preview.size());
    f.Panel35->setWidth(f.Image5->width());
    f.Panel35->setHeight(f.Image5->height());

    if (!f.PutCellThumbnail(f.Image1))
        return false;
    if (programNodeSelected(f))
        f.ShowPanel(0);
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    qm::canvas::fill::fillEffectControls(f, j, a);
    return true;
}

bool gifSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const QSize inner = innerSize(j, a);
    f.GroupBox16->setVisible(true);
    f.Panel2->setVisible(true);
    f.AviView->setVisible(false);

    // The editor shows the last frame; the card's frames come from the
    // generation, which renders from the records.
    const std::int32_t n = f.splitPictureFrames(f.CurFileName, areaRule(), SplitMode::LastOnly);
    f.DH_E_ZZS->setText(std::to_string(n));

    f.DH_CB_DHSD->setItemIndex(qm::media::speedItemIndex(j.AreaAnimSpeed[a]));
    f.Edit7->setText(std::to_string(f.DH_CB_DHSD->ItemIndex() + 1));
    if (f.DH_CK_BCYT->Checked()) {
        f.Image1->setAutoSize(false);
        f.Image1->resize(8, 8);
        f.Image1->setAutoSize(true);
        f.Image1->setStretch(false);
    } else {
        sizeToInner(f, j, a);
    }
    if (n > 0) {
        const QImage picture = readPicture(frameFile(n - 1));
        f.PImage->setPicture(picture);
        f.Image1->setPicture(qm::media::stretchTo(picture, inner));
    }
    showGifFrameCount(f, n);
    j.AreaPages[a] = n;
    fitPanel7(f);
    return animationThumbnail(f, cell, j, a);
}

bool videoSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const QSize inner = innerSize(j, a);
    f.GroupBox19->setVisible(true);
    const std::string name = f.DH_E_WJM->Text();
    if (!f.OpenMovieInViewer(TMAINForm::Viewer::Animation, name))
        return false;
    f.DH_E_WJM->setText(name);

    if (f.CheckBox10->Checked()) {
        f.Image1->setAutoSize(true);
        j.AreaKeepSize[a] = 1;
        f.Image1->setStretch(false);
    } else {
        sizeToInner(f, j, a);
        fitPanel7(f);
        j.AreaKeepSize[a] = 0;
    }

    // The viewer shows the clip's frame; the card's frames come from the
    // generation, which decodes the clip from the record.
    const int max = f.TrackBar1->Max();
    if (max > 0)
        f.Image1->setPicture(qm::media::stretchTo(f.PImage->Picture(), inner));
    j.AreaPages[a] = max;
    return animationThumbnail(f, cell, j, a);
}

bool animationSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const auto sizeFrameView = [&] {
        f.PPanel->setWidth(viewSide(f.DH_SP_W->value()));
        f.PPanel->setHeight(viewSide(f.DH_SP_H->value()));
        f.PImage->resize(f.PPanel->size());
    };
    f.PImage->setAutoSize(false);
    f.PImage->setStretch(false);
    f.GroupBox16->setVisible(false);
    f.GroupBox19->setVisible(false);
    qm::canvas::fill::showPosition(f.DH_SP_X, f.DH_SP_Y, f.DH_SP_H, f.DH_SP_W, cell);
    sizeFrameView();
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        sizeFrameView();
        return false;
    }
    f.DH_CK_BCYT->setChecked(j.AreaKeepSize[a] != 0);
    f.CheckBox10->setChecked(j.AreaKeepSize[a] != 0);
    f.DH_E_WJM->setText(j.AreaFile[a]);
    f.CurFileName = f.DH_E_WJM->Text();
    return qm::media::isGifName(f.DH_E_WJM->Text()) ? gifSteps(f, cell) : videoSteps(f, cell);
}

} // namespace

bool TMAINForm::mediaAreaSteps(TCellBmp* cell)
{
    if (!cell || !currentArea())
        return false;
    const std::string type = cell->fenquleixing();
    if (!STypePicture.empty() && type == STypePicture)
        return pictureSteps(*this, cell);
    return animationSteps(*this, cell);
}

void TMAINForm::SpeedButton14Click(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    GroupBox19->setVisible(false);
    GroupBox16->setVisible(false);
    PImage->setAutoSize(false);
    PImage->setStretch(false);
    if (CurCell)
        CurCell->RemoveAllFocus();

    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.title = kAnimationDialogTitle;
    open.filter = OpenDialogFilter;
    open.fileMustExist = true;
    if (!DH_E_WJM->Text().empty()) {
        open.fileName = qm::paths::fromStored(DH_E_WJM->Text()).string();
        open.filterIndex = qm::media::animationFilterIndex(CurFileName);
    }
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen) {
        mediaBorderStep();
        return;
    }
    const std::optional<std::string> stored = qm::paths::toStored(chosen->path);
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));
        mediaBorderStep();
        return;
    }
    CurFileName = *stored;
    DH_E_WJM->setText(CurFileName);
    const QSize area(j.AreaWidth[a], j.AreaHeight[a]);

    if (qm::media::isGifName(CurFileName)) {
        GroupBox16->setVisible(true);
        Panel2->setVisible(true);
        AviView->setVisible(false);
        const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::LastOnly);
        DH_E_ZZS->setText(std::to_string(n));
        layAreaPicture(*this, DH_CK_BCYT->Checked(), j, a);
        j.AreaKeepSize[a] = DH_CK_BCYT->Checked() ? 1 : 0;
        if (n > 0) {
            const QImage picture = readPicture(frameFile(n - 1));
            PImage->setPicture(picture);
            Image1->setPicture(qm::media::stretchTo(picture, area));
        }
        showGifFrameCount(*this, n);
        j.AreaPages[a] = n;
        j.AreaFile[a] = DH_E_WJM->Text();
        if (PutCellThumbnail(Image1)) {
            DH_CB_DHSD->setFocus();
            mediaBorderStep();
        }
        return;
    }

    // Every other file, ".AVI" included, is a video.
    GroupBox19->setVisible(true);
    if (!OpenMovieInViewer(Viewer::Animation, CurFileName))
        return;
    DH_E_WJM->setText(CurFileName);
    const int max = TrackBar1->Max();
    j.AreaPages[a] = max;
    layAreaPicture(*this, CheckBox10->Checked(), j, a);
    j.AreaKeepSize[a] = CheckBox10->Checked() ? 1 : 0;
    if (max > 0) {
        removeOldFrames();
        writeFrame(areaRule().name(max - 1), PImage->Picture(), true);
        Image1->setPicture(qm::media::stretchTo(readPicture(frameFile(max - 1)), area));
    }
    j.AreaFile[a] = DH_E_WJM->Text();
    if (PutCellThumbnail(Image1))
        mediaBorderStep();
}

void TMAINForm::SpeedButton5Click(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    TjiemuProp& j = *record;
    const int a = CurAreaNo;

    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.filter = pictureFilter();
    open.fileMustExist = true;
    if (!Edit1->Text().empty())
        open.fileName = qm::paths::fromStored(Edit1->Text()).string();
    else
        open.initialDir = (fs::path(TemplateFilesDir) / "BMP").string();
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    std::optional<std::string> stored;
    if (chosen && !(stored = qm::paths::toStored(chosen->path)))
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));   // as if cancelled
    if (stored) {
        CurFileName = *stored;
        Edit1->setText(CurFileName);
        Panel35->setVisible(true);
        const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::AllFrames);
        if (const int shown = qm::media::shownPictureFrame(n); shown >= 0)
            Image1->setPicture(readPicture(frameFile(shown)));
        const QImage preview = n > 0 ? readPicture(frameFile(0)) : QImage();
        Image5->move(0, 0);
        Image5->setPicture(preview);
        if (!preview.isNull())
            Image5->resize(preview.size());
        Panel35->setWidth(Image5->width());
        Panel35->setHeight(Image5->height());
        j.AreaPages[a] = n;
    }

    // Chosen or not: the picture stretched over the area.
    layAreaPicture(*this, false, j, a);
    j.AreaKeepSize[a] = 0;
    // A cancelled dialog with no file shown keeps the area's file.
    if (!Edit1->Text().empty())
        j.AreaFile[a] = Edit1->Text();
    if (CurCell)
        CurCell->move(j.AreaX[a], j.AreaY[a]);
    if (PutCellThumbnail(Image1)) {
        CurCell->setStretch(Image1->Stretch());
        mediaBorderStep();
    }
}

void TMAINForm::Button6Click(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    GroupBox19->setVisible(false);
    GroupBox16->setVisible(true);
    const QSize inner = innerSize(j, a);
    PPanel->setWidth(viewSide(inner.width()));
    PPanel->setHeight(viewSide(inner.height()));
    setPictureSize(PImage, inner);

    if (showColourTextEditor)
        showColourTextEditor(fs::path(TemplateFilesDir) / kColourTextTemplate);
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        // A missing picture shows nothing.
        PImage->setPicture(readPicture(qm::workbmp::inWorkDir(kNoFilePicture)));
        return;
    }

    CurFileName = j.AreaFile[a];
    Panel2->setVisible(true);
    AviView->setVisible(false);
    const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::LastOnly);
    DH_E_ZZS->setText(std::to_string(n));
    if (n > 0) {
        const QImage picture = readPicture(frameFile(n - 1));
        Image1->setPicture(picture);
        PImage->setPicture(picture);
    }
    showGifFrameCount(*this, n);
    j.AreaPages[a] = n;
    PutCellThumbnail(Image1);
}

void TMAINForm::DH_CK_BCYTClick(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    if (EditMode == kProgrammode) {
        mediaBorderStep();
        return;
    }
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    if (DH_CK_BCYT->Checked()) {
        j.AreaKeepSize[a] = 1;
        Image1->setAutoSize(true);
        Image1->setStretch(false);
        if (CurCell)
            CurCell->resize(Image1->size());
    } else {
        Image1->setAutoSize(false);
        Image1->setStretch(true);
        Image1->setHeight(viewSide(j.AreaHeight[a]));
        Image1->setWidth(viewSide(j.AreaWidth[a]));
        j.AreaKeepSize[a] = 0;
    }
    if (!PutCellThumbnail(Image1))
        return;
    // The editor picture as JPEG and the cell's picture, kept as scratch
    // files in the work folder.
    const fs::path work = qm::paths::bmpWorkDir();
    std::string jpeg;
    std::string error;
    if (!qm::jpeg::encode(Image1->Picture(), 100, &jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeJpegScratch(work), jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeCellScratch(work), CurCell->Picture().jpegData(), &error))
        throw std::runtime_error(error);
    CurCell->setdataflag(1);
    CurCell->setStretch(Image1->Stretch());
    mediaBorderStep();
}

void TMAINForm::CheckBox10Click(qm::Sender sender)
{
    // A change of the box runs its own click; an equal state runs it here.
    if (DH_CK_BCYT->Checked() != CheckBox10->Checked())
        DH_CK_BCYT->setChecked(CheckBox10->Checked());
    else
        DH_CK_BCYTClick(sender);
}

void TMAINForm::DH_CB_DHSDChange(qm::Sender)
{
    if (EditMode != kProgrammode) {
        if (TjiemuProp* j = currentArea())
            j->AreaAnimSpeed[CurAreaNo] = DH_CB_DHSD->ItemIndex() + 1;
    }
    Edit7->setText(kPlayRateAfterSpeedChange);
    RzCheckTree1->setFocus();
}

void TMAINForm::SH_SP_TQZSChange(qm::Sender)
{
    if (!currentArea())
        return;
    GifFrameIndex = SH_SP_TQZS->value() - 1;
    QImage picture;
    if (!qm::media::isAviName(DH_E_WJM->Text())) {
        picture = gifFrame(GifFrameIndex);
        if (picture.isNull())
            return;
        writePicture(qm::workbmp::inWorkDir(qm::workbmp::viewerFrame(GifFrameIndex)), picture);
        PImage->setPicture(picture);
    } else {
        picture = readPicture(frameFile(GifFrameIndex));
    }
    Image1->setPicture(picture);
    if (PutCellThumbnail(Image1))
        mediaBorderStep();
}

void TMAINForm::connectMediaAreaHandlers()
{
    showColourTextEditor = [this](const fs::path& templateGif) {
        colortext::showColourTextEditor(&ImageList1, this, templateGif);
    };
    DH_CB_DHSD->setItems(qm::media::animationSpeedItems());
    DH_CB_DHSD->setItemIndex(qm::media::kStartSpeedIndex);
    SH_SP_TQZS->setValue(1);

    SpeedButton14->OnClick = [this](qm::Sender s) { SpeedButton14Click(s); };
    SpeedButton5->OnClick = [this](qm::Sender s) { SpeedButton5Click(s); };
    Button6->OnClick = [this](qm::Sender s) { Button6Click(s); };
    DH_CK_BCYT->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    CheckBox12->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    CheckBox10->OnClick = [this](qm::Sender s) { CheckBox10Click(s); };
    DH_CB_DHSD->OnChange = [this](qm::Sender s) { DH_CB_DHSDChange(s); };
    SH_SP_TQZS->OnChange = [this](qm::Sender s) { SH_SP_TQZSChange(s); };
}
