// The picture, animation and colourful-text panels and the media steps of
// the geometry store: choosing an area's file, splitting it into frame
// files, the editor picture and the cell's thumbnail, and what the area's
// record keeps (file, frame count, keep size, speed).

#include "window/clockmedia/media_panel.h"

#include "window/canvas/placement_panel.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"

#include <QImageReader>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "clockmedia/media_area_rules.h"
#include "generate/media_areas.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/widgets/file_refusal.h"
#include "platform/widgets/image_control.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/jpeg.h"
#include "platform/work_bitmaps.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/panel_fill.h"
#include "window/current_selection.h"
#include "window/text/color_text_editor.h"
#include "window/window_host.h"

namespace fs = std::filesystem;
using qm::media::FrameFileRule;
using qm::media::SplitMode;

namespace {

// The picture dialog's filter: every format a picture area reads (BMP and
// JPEG by our own readers, GIF by giflib, the rest by Qt's image readers)
// under "All", then an entry for the common ones.
std::string pictureFilter()
{
    // The six common patterns come first. Each format Qt reports is put in lower case and added
    // only if it is absent, so a reported "png" adds nothing, while a format such as "webp" would
    // be appended as "*.webp".
    std::vector<std::string> patterns{"*.jpg", "*.jpeg", "*.bmp", "*.ico", "*.png", "*.gif"};
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const std::string pattern = "*." + format.toLower().toStdString();
        if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(pattern);
    }
    std::string all;
    for (const std::string& pattern : patterns)
        all += (all.empty() ? "" : ";") + pattern;
    // The string is made of label and pattern pairs parted by "|". The joined list appears twice,
    // once inside the visible "All (...)" label and once as the pattern itself.
    return "All (" + all + ")|" + all +
           "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico"
           "|PNG Image File (*.png)|*.png|GIF Image File (*.gif)|*.gif";
}
constexpr char kAnimationDialogTitle[] = "Open GIF file";
constexpr char kColourTextTemplate[] = "WORDEDIT.GIF";
constexpr char kNoFilePicture[] = "nofile.bmp";
// The play speed a new speed choice sets (frames per second).
constexpr char kPlayRateAfterSpeedChange[] = "8";

// Keeps a control's side within 1 to kMaxSide. A record whose border uses up the whole area can
// give an inner side of 0 or less, and that becomes 1.
int viewSide(int v) { return std::clamp(v, 1, qm::bmp::kMaxSide); }

// The current area's record, or nothing when no area is current.
TjiemuProp* currentArea()
{
    // Screen, program and area numbers count from 1, so 0 means nothing is chosen. The checks come
    // before currentProgram() is called, and callers can then index the record's arrays with
    // CurAreaNo directly.
    if (CurScreenNo < 1 || CurScreenNo > static_cast<int>(ScreenProps.size()))
        return nullptr;
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    return &currentProgram();
}

// The rule takes the screen counted from 0 but the program and area counted from 1, so only
// CurScreenNo is lowered by one.
FrameFileRule areaRule() { return FrameFileRule::forArea(CurScreenNo - 1, CurProgramNo, CurAreaNo); }

// Frames count from 0: with 12 frames the last one is frameFile(11).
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

// A failed write throws instead of returning, so the caller's later steps, such as storing the
// file name in the record, do not run.
void writePicture(const fs::path& path, const QImage& picture)
{
    std::string error;
    if (!qm::bmp::write24(path, picture, &error))
        throw std::runtime_error(error);
}


// The area's old frame files, so none of them passes for a frame of the
// file now written.
void removeOldFrames()
{
    std::string error;
    if (!qm::media::removeFrameFiles(qm::paths::bmpWorkDir(), areaRule(), &error))
        throw std::runtime_error(error);
}

// An animation's or colourful-text area's file takes the GIF road exactly
// when the generation reads it as a GIF.
bool isGifFile(const std::string& stored)
{
    // Expects the name in its stored form, as the record and the name boxes hold it, and turns it
    // into a path before asking for the road.
    return qm::generate::mediaRoadFor(false, qm::paths::fromStored(stored)) == qm::generate::MediaRoad::Gif;
}

void setPictureSize(qm::TImage* image, QSize size)
{
    image->setWidth(viewSide(size.width()));
    image->setHeight(viewSide(size.height()));
}

} // namespace

// Passes on the size the view has at this moment, so it has to be called after the width and
// height are set.
void MediaPanel::fitPanel7() { host.fitAreaView(panels.screen->areaView()->width(), panels.screen->areaView()->height()); }

// The editor picture at the area's inner size, stretching what it shows.
void MediaPanel::sizeToInner(const TjiemuProp& j, int a)
{
    const QSize inner = innerSize(j, a);
    // The size comes from the record here and not from the picture, so auto-size is switched off
    // before the two sides are set.
    panels.screen->areaView()->setAutoSize(false);
    panels.screen->areaView()->setWidth(viewSide(inner.width()));
    panels.screen->areaView()->setHeight(viewSide(inner.height()));
    panels.screen->areaView()->setStretch(true);
}

// The editor picture's layout by the keep-size choice: its picture's own
// size, or the area's size with the picture stretched over it.
void MediaPanel::layAreaPicture(bool keepSize, const TjiemuProp& j, int a)
{
    // No size is set and fitPanel7 is not called in this case: the view takes its size from the
    // picture it holds.
    if (keepSize) {
        panels.screen->areaView()->setAutoSize(true);
        panels.screen->areaView()->setStretch(false);
        return;
    }
    panels.screen->areaView()->setAutoSize(false);
    // This uses the full area size, border included, whereas sizeToInner uses the inner size.
    panels.screen->areaView()->setWidth(viewSide(j.AreaWidth[a]));
    panels.screen->areaView()->setHeight(viewSide(j.AreaHeight[a]));
    fitPanel7();
    panels.screen->areaView()->setStretch(true);
}

// The GIF's frames on the animation viewer's track bar and frame spin.
void MediaPanel::showGifFrameCount(std::int32_t n)
{
    // A new maximum is no choice of a frame: the spin's change event (which
    // Qt's clamping of the value would raise) stays quiet.
    const qm::TNotifyEvent viewFrame = std::exchange(mediaPanels->SH_SP_TQZS->OnChange, nullptr);
    // The spin counts frames from 1, so its maximum stays at least 1 even for a file with no
    // frames. The track bar below takes n as it is, and a maximum of 0 there tells other steps
    // that there is nothing to show.
    mediaPanels->SH_SP_TQZS->setMaxValue(std::max(n, 1));
    mediaPanels->SH_SP_TQZS->OnChange = viewFrame;
    mediaPanels->TrackBar1->setMax(n);
    mediaPanels->TrackBar1->setTickInterval(1);
    mediaPanels->TrackBar1->setPageStep(2);
    mediaPanels->TrackBar1->setPosition(0);
    VideoFrameCount = n;
    mediaPanels->TrackBar1->setEnabled(true);
    // Called last, once the bar's range and position and VideoFrameCount all describe the new
    // file.
    UpdateMovieTrackBar(Viewer::Animation);
}

// Splits the file named by host.curFileName(), so callers must set that name first. Only the last
// frame is asked for, because showGifFrames reads just frame n - 1. The count is shown in DH_E_ZZS
// and returned to the caller, which passes it on to the record.
std::int32_t MediaPanel::splitGif()
{
    mediaPanels->GroupBox16->setVisible(true);
    mediaPanels->Panel2->setVisible(true);
    mediaPanels->AviView->setVisible(false);
    const std::int32_t n = splitPictureFrames(host.curFileName(), areaRule(), SplitMode::LastOnly);
    mediaPanels->DH_E_ZZS->setText(std::to_string(n));
    return n;
}

// Expects the frame files splitGif has just written. With n = 12 it reads frame 11 and shows it in
// the viewer as it is, and in the editor either stretched to the given size or, without one, at
// its own size. With n = 0 both pictures stay as they were, but the track bar and the record's
// page count still go to 0.
void MediaPanel::showGifFrames(TjiemuProp& j, int a, std::int32_t n, std::optional<QSize> stretch)
{
    if (n > 0) {
        const QImage picture = readPicture(frameFile(n - 1));
        mediaPanels->PImage->setPicture(picture);
        panels.screen->areaView()->setPicture(stretch ? qm::media::stretchTo(picture, *stretch) : picture);
    }
    showGifFrameCount(n);
    j.AreaPages[a] = n;
}

// Returns false when the viewer cannot open the file, and then leaves the name box alone. Callers
// stop at that point, before they change the record's page count or keep size.
bool MediaPanel::showVideoFile(const std::string& name)
{
    mediaPanels->GroupBox19->setVisible(true);
    if (!OpenMovieInViewer(Viewer::Animation, name))
        return false;
    mediaPanels->DH_E_WJM->setText(name);
    return true;
}

// The picture panel's preview of the first frame, its holder sized to it.
void MediaPanel::showPicturePreview(const QImage& preview)
{
    mediaPanels->Image5->move(0, 0);
    mediaPanels->Image5->setPicture(preview);
    // A null preview clears the picture but keeps the control's last size, so the holder below
    // does not shrink to nothing.
    if (!preview.isNull())
        mediaPanels->Image5->resize(preview.size());
    // Read after the resize above, so the holder matches the new preview and not the one before
    // it.
    mediaPanels->Panel35->setWidth(mediaPanels->Image5->width());
    mediaPanels->Panel35->setHeight(mediaPanels->Image5->height());
}

// Tells whether the live tree node's text contains SProgram. The empty check matters: searching
// for an empty string succeeds at position 0, so every node would otherwise count as a program
// node.
bool MediaPanel::programNodeSelected()
{
    const qm::TTreeNode* node = host.liveTreeNode();
    return node && !SProgram.empty() && node->Text().find(SProgram) != std::string::npos;
}

// The animation thumbnail: the cell's JPEG, also in the static view.
bool MediaPanel::animationThumbnail(TCellBmp* cell, TjiemuProp& j, int a)
{
    // The thumbnail has to be put first, since the next step copies the cell's picture to the
    // static view. On failure the strip length keeps its earlier value.
    if (!PutCellThumbnail(panels.screen->areaView()))
        return false;
    panels.screen->thumbnailView()->setPicture(cell->Picture().image());
    cell->setStretch(false);
    if (programNodeSelected())
        host.ShowPanel(0);
    // The length is worked out from AreaPages, so both callers store the new page count before
    // they come here.
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    return true;
}

// Loads a picture area into the panel: position and effect boxes, then the frame files, the editor
// picture, the preview and the thumbnail. It returns false for an area without a file or when the
// thumbnail fails. It relies on mediaAreaSteps having checked the cell and the current numbers.
bool MediaPanel::pictureSteps(TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    std::string& curFileName = host.curFileName();
    const PlacementPanel::PositionEdits edits = panels.placement->positionEdits();
    qm::window::fill::showPosition(edits.x, edits.y, edits.h, edits.w, cell);
    // The effect boxes show the record's speed and stay, also for an area
    // that has no picture yet.
    panels.properties->fillEffectControls(j, a);
    if (qm::paths::isPlaceholder(j.AreaFile[a]))
        return false;
    mediaPanels->Edit1->setText(j.AreaFile[a]);
    // curFileName is a reference to the host's string, so this also changes the name that the
    // other media steps read.
    curFileName = mediaPanels->Edit1->Text();
    mediaPanels->Panel35->setVisible(true);

    // Every frame is written; the second of several is shown.
    const std::int32_t n = splitPictureFrames(curFileName, areaRule(), SplitMode::AllFrames);
    // The editor view is sized first because the viewer image copies its size on the next line,
    // and fitPanel7 then reads it too.
    sizeToInner(j, a);
    setPictureSize(mediaPanels->PImage, panels.screen->areaView()->size());
    fitPanel7();
    if (n > 0) {
        const QImage picture = readPicture(frameFile(qm::media::shownPictureFrame(n)));
        mediaPanels->PImage->setPicture(picture);
        panels.screen->areaView()->setPicture(qm::media::stretchTo(picture, innerSize(j, a)));
    }
    // Stored even when it is 0, and before the strip length below, which is computed from it.
    j.AreaPages[a] = n;

    showPicturePreview(readPicture(frameFile(0)));

    if (!PutCellThumbnail(panels.screen->areaView()))
        return false;
    if (programNodeSelected())
        host.ShowPanel(0);
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    return true;
}

// Loads a GIF area once animationSteps has set the host's file name and the keep-size boxes. The
// layout is chosen before the picture is set, and the page count is stored before
// animationThumbnail needs it.
bool MediaPanel::gifSteps(TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // The editor shows the last frame; the card's frames come from the
    // generation, which renders from the records.
    const std::int32_t n = splitGif();

    mediaPanels->DH_CB_DHSD->setItemIndex(qm::media::speedItemIndex(j.AreaAnimSpeed[a]));
    // The box shows the chosen item counted from 1: item index 2 appears as "3".
    mediaPanels->Edit7->setText(std::to_string(mediaPanels->DH_CB_DHSD->ItemIndex() + 1));
    if (mediaPanels->DH_CK_BCYT->Checked()) {
        panels.screen->areaView()->setAutoSize(false);
        // The resize is done while auto-size is off and drops the size left from the area shown
        // before. showGifFrames then supplies the picture that the view follows.
        panels.screen->areaView()->resize(8, 8);
        panels.screen->areaView()->setAutoSize(true);
        panels.screen->areaView()->setStretch(false);
    } else {
        sizeToInner(j, a);
    }
    showGifFrames(j, a, n, innerSize(j, a));
    fitPanel7();
    return animationThumbnail(cell, j, a);
}

// Loads a video area from the name animationSteps put in DH_E_WJM. If the clip does not open, it
// returns before the keep size and page count are touched.
bool MediaPanel::videoSteps(TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    if (!showVideoFile(mediaPanels->DH_E_WJM->Text()))
        return false;

    if (mediaPanels->CheckBox10->Checked()) {
        panels.screen->areaView()->setAutoSize(true);
        j.AreaKeepSize[a] = 1;
        panels.screen->areaView()->setStretch(false);
    } else {
        sizeToInner(j, a);
        fitPanel7();
        j.AreaKeepSize[a] = 0;
    }

    // The viewer shows the clip's frame; the card's frames come from the
    // generation, which decodes the clip from the record.
    if (mediaPanels->TrackBar1->Max() > 0)
        panels.screen->areaView()->setPicture(qm::media::stretchTo(mediaPanels->PImage->Picture(), innerSize(j, a)));
    // The page count comes from viewerVideoPages() and not from the track bar's maximum. It must
    // be stored before animationThumbnail computes the strip length.
    j.AreaPages[a] = viewerVideoPages();
    return animationThumbnail(cell, j, a);
}

// Does the steps GIF and video areas share, then hands over to gifSteps or videoSteps. Both group
// boxes are hidden first, and the chosen road shows its own again: 16 for a GIF, 19 for a video.
bool MediaPanel::animationSteps(TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const auto sizeFrameView = [&] {
        mediaPanels->PPanel->setWidth(viewSide(mediaPanels->DH_SP_W->value()));
        mediaPanels->PPanel->setHeight(viewSide(mediaPanels->DH_SP_H->value()));
        mediaPanels->PImage->resize(mediaPanels->PPanel->size());
    };
    mediaPanels->PImage->setAutoSize(false);
    mediaPanels->PImage->setStretch(false);
    mediaPanels->GroupBox16->setVisible(false);
    mediaPanels->GroupBox19->setVisible(false);
    qm::window::fill::showPosition(mediaPanels->DH_SP_X, mediaPanels->DH_SP_Y, mediaPanels->DH_SP_H, mediaPanels->DH_SP_W, cell);
    // The frame view takes its size from the DH_SP_W and DH_SP_H spins, so this has to follow
    // showPosition, which is handed those spins for this cell.
    sizeFrameView();
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        sizeFrameView();
        return false;
    }
    // Both boxes are set from the record before the hand-over, because gifSteps reads this one and
    // videoSteps reads CheckBox10 to choose the layout.
    mediaPanels->DH_CK_BCYT->setChecked(j.AreaKeepSize[a] != 0);
    mediaPanels->CheckBox10->setChecked(j.AreaKeepSize[a] != 0);
    mediaPanels->DH_E_WJM->setText(j.AreaFile[a]);
    // splitGif takes its file from here, so the name must be in place before the road is chosen
    // below.
    host.curFileName() = mediaPanels->DH_E_WJM->Text();
    return isGifFile(mediaPanels->DH_E_WJM->Text()) ? gifSteps(cell) : videoSteps(cell);
}

bool MediaPanel::mediaAreaSteps(TCellBmp* cell)
{
    // This check covers all the steps below: they call currentProgram() and index by CurAreaNo
    // without testing again.
    if (!cell || !currentArea())
        return false;
    clearFrameViewer();
    // A kind with no row, like one whose media is not a picture, goes on to animationSteps.
    const qm::AreaKindRow* row = qm::areaKindRowOf(cell->fenquleixing());
    if (row && row->media == qm::MediaKind::Picture)
        return pictureSteps(cell);
    return animationSteps(cell);
}

// Lets the user choose an animation file for the current area. A cancelled dialog, a name that
// cannot be stored and a refused file all end with mediaBorderStep and leave the record as it was.
// Otherwise the file takes the GIF or the video road, and its name reaches the record only after
// its frames have been shown.
void MediaPanel::SpeedButton14Click(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    mediaPanels->GroupBox19->setVisible(false);
    mediaPanels->GroupBox16->setVisible(false);
    mediaPanels->PImage->setAutoSize(false);
    mediaPanels->PImage->setStretch(false);
    if (CurCell)
        CurCell->RemoveAllFocus();

    qm::FileDialogRequest open;
    open.kind = qm::FileDialogKind::Open;
    open.title = kAnimationDialogTitle;
    open.filter = host.animationDialogFilter();
    open.fileMustExist = true;
    std::string& curFileName = host.curFileName();
    // With a file already named, the dialog opens on it and preselects the filter that fits the
    // host's current file name.
    if (!mediaPanels->DH_E_WJM->Text().empty()) {
        open.fileName = qm::paths::fromStored(mediaPanels->DH_E_WJM->Text()).string();
        open.filterIndex = qm::media::animationFilterIndex(curFileName);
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
    if (qm::refusedAsNoFile(chosen->path, *stored)) {
        mediaBorderStep();
        return;
    }
    // Set before the branch below, since splitGif reads the host's name and takes no argument.
    curFileName = *stored;
    mediaPanels->DH_E_WJM->setText(curFileName);
    const QSize area(j.AreaWidth[a], j.AreaHeight[a]);

    if (isGifFile(curFileName)) {
        const std::int32_t n = splitGif();
        // The layout comes before showGifFrames, so the view is already auto-sized or stretched
        // when the picture arrives.
        layAreaPicture(mediaPanels->DH_CK_BCYT->Checked(), j, a);
        j.AreaKeepSize[a] = mediaPanels->DH_CK_BCYT->Checked() ? 1 : 0;
        showGifFrames(j, a, n, area);
        j.AreaFile[a] = mediaPanels->DH_E_WJM->Text();
        if (PutCellThumbnail(panels.screen->areaView())) {
            mediaPanels->DH_CB_DHSD->setFocus();
            mediaBorderStep();
        }
        return;
    }

    // Every other file, ".AVI" included, is a video.
    if (!showVideoFile(curFileName))
        return;
    const int max = mediaPanels->TrackBar1->Max();
    j.AreaPages[a] = viewerVideoPages();
    layAreaPicture(mediaPanels->CheckBox10->Checked(), j, a);
    j.AreaKeepSize[a] = mediaPanels->CheckBox10->Checked() ? 1 : 0;
    if (max > 0) {
        // The old files must go before the write, because the new frame is named by the same rule
        // and would be removed with them. Only one frame is kept: with a maximum of 50 it is frame
        // 49.
        removeOldFrames();
        writePicture(qm::workbmp::inWorkDir(areaRule().name(max - 1)), mediaPanels->PImage->Picture());
        panels.screen->areaView()->setPicture(qm::media::stretchTo(readPicture(frameFile(max - 1)), area));
    }
    j.AreaFile[a] = mediaPanels->DH_E_WJM->Text();
    if (PutCellThumbnail(panels.screen->areaView()))
        mediaBorderStep();
}

// Lets the user choose a picture file for the current area. Unlike the animation button, it goes
// on after a cancelled dialog and lays out, records and draws the area again with the file it
// already has.
void MediaPanel::SpeedButton5Click(qm::Sender)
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
    if (!mediaPanels->Edit1->Text().empty())
        open.fileName = qm::paths::fromStored(mediaPanels->Edit1->Text()).string();
    else
        open.initialDir = (fs::path(TemplateFilesDir) / "BMP").string();
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    // Stays empty when the dialog is cancelled, the path has no stored form or the file is
    // refused, so one test below covers all three.
    std::optional<std::string> stored;
    if (chosen && !(stored = qm::paths::toStored(chosen->path)))
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));   // as if cancelled
    else if (stored && qm::refusedAsNoFile(chosen->path, *stored))
        stored.reset();   // as if cancelled
    if (stored) {
        std::string& curFileName = host.curFileName();
        curFileName = *stored;
        mediaPanels->Edit1->setText(curFileName);
        mediaPanels->Panel35->setVisible(true);
        const std::int32_t n = splitPictureFrames(curFileName, areaRule(), SplitMode::AllFrames);
        // A negative index means there is no frame to show. The editor then keeps its picture,
        // while the preview below is cleared and the page count becomes 0.
        if (const int shown = qm::media::shownPictureFrame(n); shown >= 0)
            panels.screen->areaView()->setPicture(readPicture(frameFile(shown)));
        showPicturePreview(n > 0 ? readPicture(frameFile(0)) : QImage());
        j.AreaPages[a] = n;
    }

    // Chosen or not: the picture stretched over the area.
    layAreaPicture(false, j, a);
    j.AreaKeepSize[a] = 0;
    // A cancelled dialog with no file shown keeps the area's file.
    if (!mediaPanels->Edit1->Text().empty())
        j.AreaFile[a] = mediaPanels->Edit1->Text();
    if (CurCell)
        CurCell->move(j.AreaX[a], j.AreaY[a]);
    if (PutCellThumbnail(panels.screen->areaView())) {
        CurCell->setStretch(panels.screen->areaView()->Stretch());
        mediaBorderStep();
    }
}

// Opens the colourful-text editor on the template GIF, then shows the area's own file in the
// viewer and the editor view. An area without a file gets the no-file picture instead, and its
// record is left alone.
void MediaPanel::Button6Click(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    mediaPanels->GroupBox19->setVisible(false);
    mediaPanels->GroupBox16->setVisible(true);
    const QSize inner = innerSize(j, a);
    mediaPanels->PPanel->setWidth(viewSide(inner.width()));
    mediaPanels->PPanel->setHeight(viewSide(inner.height()));
    setPictureSize(mediaPanels->PImage, inner);

    if (showColourTextEditor)
        showColourTextEditor(fs::path(TemplateFilesDir) / kColourTextTemplate);
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        // A missing picture shows nothing.
        mediaPanels->PImage->setPicture(readPicture(qm::workbmp::inWorkDir(kNoFilePicture)));
        return;
    }

    host.curFileName() = j.AreaFile[a];
    mediaPanels->DH_E_WJM->setText(j.AreaFile[a]);
    // splitGif runs first, as an argument, and needs the host's name set above. Without a stretch
    // size, the editor view gets the last frame at its own size.
    showGifFrames(j, a, splitGif(), std::nullopt);
    PutCellThumbnail(panels.screen->areaView());
}

// Applies the keep-size choice to the record, the editor view and the cell. In program mode it
// only runs the border step, so the record stays unchanged.
void MediaPanel::DH_CK_BCYTClick(qm::Sender)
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
    if (mediaPanels->DH_CK_BCYT->Checked()) {
        j.AreaKeepSize[a] = 1;
        panels.screen->areaView()->setAutoSize(true);
        panels.screen->areaView()->setStretch(false);
        // The cell copies the view's size after auto-size is on, so it takes the picture's size
        // and not the area's.
        if (CurCell)
            CurCell->resize(panels.screen->areaView()->size());
    } else {
        panels.screen->areaView()->setAutoSize(false);
        panels.screen->areaView()->setStretch(true);
        panels.screen->areaView()->setHeight(viewSide(j.AreaHeight[a]));
        panels.screen->areaView()->setWidth(viewSide(j.AreaWidth[a]));
        j.AreaKeepSize[a] = 0;
    }
    if (!PutCellThumbnail(panels.screen->areaView()))
        return;
    // The editor picture as JPEG and the cell's picture, kept as scratch
    // files in the work folder.
    const fs::path work = qm::paths::bmpWorkDir();
    std::string jpeg;
    std::string error;
    // The chain stops at the first step that fails, so error holds that step's message when it is
    // thrown, and the cell's data flag below is not set.
    if (!qm::jpeg::encode(panels.screen->areaView()->Picture(), 100, &jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeJpegScratch(work), jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeCellScratch(work), CurCell->Picture().jpegData(), &error))
        throw std::runtime_error(error);
    CurCell->setdataflag(1);
    CurCell->setStretch(panels.screen->areaView()->Stretch());
    mediaBorderStep();
}

void MediaPanel::CheckBox10Click(qm::Sender sender)
{
    // A change of the box runs its own click; an equal state runs it here.
    if (mediaPanels->DH_CK_BCYT->Checked() != mediaPanels->CheckBox10->Checked())
        mediaPanels->DH_CK_BCYT->setChecked(mediaPanels->CheckBox10->Checked());
    else
        DH_CK_BCYTClick(sender);
}

void MediaPanel::DH_CB_DHSDChange(qm::Sender)
{
    // The record keeps the speed counted from 1, so item index 0 is stored as 1. In program mode
    // or without a current area nothing is stored, but the rate box and the focus still change.
    if (EditMode != kProgrammode) {
        if (TjiemuProp* j = currentArea())
            j->AreaAnimSpeed[CurAreaNo] = mediaPanels->DH_CB_DHSD->ItemIndex() + 1;
    }
    mediaPanels->Edit7->setText(kPlayRateAfterSpeedChange);
    docks->RzCheckTree1->setFocus();
}

void MediaPanel::SH_SP_TQZSChange(qm::Sender)
{
    if (!currentArea())
        return;
    // The spin counts from 1 and GifFrameIndex from 0, so a spin value of 1 selects frame 0.
    GifFrameIndex = mediaPanels->SH_SP_TQZS->value() - 1;
    QImage picture;
    if (!qm::media::isAviName(mediaPanels->DH_E_WJM->Text())) {
        // Any file not named as an AVI has its frame decoded here. A null frame ends the step with
        // the editor picture and the thumbnail unchanged.
        picture = gifFrame(GifFrameIndex);
        if (picture.isNull())
            return;
        // This goes under the viewer's own frame name, so the area's numbered frame files are not
        // overwritten. For an AVI those files are read instead.
        writePicture(qm::workbmp::inWorkDir(qm::workbmp::viewerFrame(GifFrameIndex)), picture);
        mediaPanels->PImage->setPicture(picture);
    } else {
        picture = readPicture(frameFile(GifFrameIndex));
    }
    panels.screen->areaView()->setPicture(picture);
    if (PutCellThumbnail(panels.screen->areaView()))
        mediaBorderStep();
}

void MediaPanel::connect()
{
    connectViewers();
    connectAreas();
}

// Fills the controls and attaches their handlers. The handlers capture this, so the panel must
// outlive any event the controls can still raise.
void MediaPanel::connectAreas()
{
    showColourTextEditor = [this](const fs::path& templateGif) {
        qm::window::showColourTextEditor(&host.treeImages(), host.windowWidget(), templateGif);
    };
    mediaPanels->DH_CB_DHSD->setItems(qm::media::animationSpeedItems());
    // The items must exist before one is selected. This and the spin's start value are set before
    // the change handlers are attached below, so filling the controls does not count as a user's
    // choice.
    mediaPanels->DH_CB_DHSD->setItemIndex(qm::media::kStartSpeedIndex);
    mediaPanels->SH_SP_TQZS->setValue(1);

    mediaPanels->SpeedButton14->OnClick = [this](qm::Sender s) { SpeedButton14Click(s); };
    mediaPanels->SpeedButton5->OnClick = [this](qm::Sender s) { SpeedButton5Click(s); };
    mediaPanels->Button6->OnClick = [this](qm::Sender s) { Button6Click(s); };
    mediaPanels->DH_CK_BCYT->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    backgroundViewer_.keepSize->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    mediaPanels->CheckBox10->OnClick = [this](qm::Sender s) { CheckBox10Click(s); };
    mediaPanels->DH_CB_DHSD->OnChange = [this](qm::Sender s) { DH_CB_DHSDChange(s); };
    mediaPanels->SH_SP_TQZS->OnChange = [this](qm::Sender s) { SH_SP_TQZSChange(s); };
}
