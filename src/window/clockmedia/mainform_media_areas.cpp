// The picture, animation and colourful-text panels and the media steps of
// the geometry store: choosing an area's file, splitting it into frame
// files, the editor picture and the cell's thumbnail, and what the area's
// record keeps (file, frame count, keep size, speed).

#include "window/mainform.h"
#include "window/canvas/placement_parts.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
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
    // The common patterns come first and are listed whether or not Qt reports them, since some are
    // read without Qt.
    std::vector<std::string> patterns{"*.jpg", "*.jpeg", "*.bmp", "*.ico", "*.png", "*.gif"};
    // Qt's formats are lowered and added only when absent: "png" gives "*.png", which is already
    // there and is skipped, while a format outside the starting six is appended once.
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const std::string pattern = "*." + format.toLower().toStdString();
        if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end())
            patterns.push_back(pattern);
    }
    // Patterns within one filter entry are joined by semicolons, with none before the first:
    // "*.jpg;*.jpeg;*.bmp" and so on.
    std::string all;
    for (const std::string& pattern : patterns)
        all += (all.empty() ? "" : ";") + pattern;
    // Label and patterns alternate, parted by a bar, so each entry must add exactly two fields or
    // the later entries shift.
    return "All (" + all + ")|" + all +
           "|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico"
           "|PNG Image File (*.png)|*.png|GIF Image File (*.gif)|*.gif";
}
constexpr char kAnimationDialogTitle[] = "Open GIF file";
constexpr char kColourTextTemplate[] = "WORDEDIT.GIF";
// Looked for in the work folder by Button6Click when the area has no file of its own.
constexpr char kNoFilePicture[] = "nofile.bmp";
// The play speed a new speed choice sets (frames per second).
constexpr char kPlayRateAfterSpeedChange[] = "8";

// Keeps a widget side within 1 and the largest bitmap side, so an area whose border leaves 0 or
// less still gives a side of 1.
int viewSide(int v) { return std::clamp(v, 1, qm::bmp::kMaxSide); }

// The current area's record, or nothing when no area is current.
TjiemuProp* currentArea()
{
    // Screen numbers count from 1, so with three screens 1 to 3 pass and 0 or 4 gives null.
    if (CurScreenNo < 1 || CurScreenNo > static_cast<int>(ScreenProps.size()))
        return nullptr;
    // Program and area numbers also start at 1, and their last slot is included. These checks come
    // before currentProgram(), which is reached only with numbers in range.
    if (CurProgramNo < 1 || CurProgramNo > kProgramSlots || CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return nullptr;
    // The pointer is to the whole program record; callers still index its area fields with
    // CurAreaNo.
    return &currentProgram();
}

// The screen goes in counted from 0 while program and area stay counted from 1, so screen 1,
// program 2, area 3 is passed as 0, 2, 3.
FrameFileRule areaRule() { return FrameFileRule::forArea(CurScreenNo - 1, CurProgramNo, CurAreaNo); }

// Frame numbers count from 0: of 12 frames the last is frameFile(11).
fs::path frameFile(int n) { return qm::workbmp::inWorkDir(areaRule().name(n)); }

QSize innerSize(const TjiemuProp& j, int a)
{
    return qm::media::areaInnerSize(j.AreaWidth[a], j.AreaHeight[a], j.AreaBorderHeight[a]);
}

// A picture file; a null image when it is missing or unreadable.
QImage readPicture(const fs::path& path)
{
    // The error text is dropped here, so the null image is the only sign of failure a caller gets.
    std::string error;
    return qm::bmp::read(path, &error);
}

// Unlike reading, a failed write throws std::runtime_error with the writer's message, and the
// steps after it in the caller do not run.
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
    // The work file is written first; if that throws, no preview copy is attempted.
    writePicture(qm::workbmp::inWorkDir(name), picture);
    if (browseCopy && BrowseMode > 0)
        writePicture(qm::workbmp::inBrowseDir(name), picture);
}

// The area's old frame files, so none of them passes for a frame of the
// file now written.
void removeOldFrames()
{
    // A failed removal throws, which keeps the caller from writing a new frame among old ones.
    std::string error;
    if (!qm::media::removeFrameFiles(qm::paths::bmpWorkDir(), areaRule(), &error))
        throw std::runtime_error(error);
}

// Passes on the size Image1 has at this moment, so it must run after Image1 has been given its
// size.
void fitPanel7(TMAINForm& f)
{
    f.fitAreaView(f.screenPanel->Image1->width(), f.screenPanel->Image1->height());
}

// The editor picture at the area's inner size, stretching what it shows.
void sizeToInner(TMAINForm& f, const TjiemuProp& j, int a)
{
    const QSize inner = innerSize(j, a);
    // AutoSize goes off before the sides are set, so that the size comes from the area and not
    // from the picture.
    f.screenPanel->Image1->setAutoSize(false);
    f.screenPanel->Image1->setWidth(viewSide(inner.width()));
    f.screenPanel->Image1->setHeight(viewSide(inner.height()));
    f.screenPanel->Image1->setStretch(true);
}

// The editor picture's layout by the keep-size choice: its picture's own
// size, or the area's size with the picture stretched over it.
void layAreaPicture(TMAINForm& f, bool keepSize, const TjiemuProp& j, int a)
{
    // In this case the area's size is not used and the view is not fitted here, because the size
    // follows from whichever picture Image1 holds.
    if (keepSize) {
        f.screenPanel->Image1->setAutoSize(true);
        f.screenPanel->Image1->setStretch(false);
        return;
    }
    f.screenPanel->Image1->setAutoSize(false);
    // This takes the full area size, border included, whereas sizeToInner takes the size within
    // the border.
    f.screenPanel->Image1->setWidth(viewSide(j.AreaWidth[a]));
    f.screenPanel->Image1->setHeight(viewSide(j.AreaHeight[a]));
    fitPanel7(f);
    f.screenPanel->Image1->setStretch(true);
}

// Both sides pass through viewSide, so an empty size gives a control of 1 by 1.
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
    const qm::TNotifyEvent viewFrame = std::exchange(f.mediaPanels->SH_SP_TQZS->OnChange, nullptr);
    // The spin counts frames from 1, so its maximum stays at least 1 even when the file gave no
    // frames.
    f.mediaPanels->SH_SP_TQZS->setMaxValue(std::max(n, 1));
    // The handler is put back only after the maximum is set; earlier, a clamped value would run
    // SH_SP_TQZSChange and replace the picture just shown.
    f.mediaPanels->SH_SP_TQZS->OnChange = viewFrame;
    // The track bar takes the count itself: with n at 0 its maximum is 0 while the spin's is 1,
    // and with n at 12 both are 12.
    f.mediaPanels->TrackBar1->setMax(n);
    f.mediaPanels->TrackBar1->setTickInterval(1);
    f.mediaPanels->TrackBar1->setPageStep(2);
    f.mediaPanels->TrackBar1->setPosition(0);
    // The count is stored before UpdateMovieTrackBar is called, so that call finds the new value
    // and a track bar already set up.
    f.VideoFrameCount = n;
    f.mediaPanels->TrackBar1->setEnabled(true);
    f.UpdateMovieTrackBar();
}

bool programNodeSelected(TMAINForm& f)
{
    const qm::TTreeNode* node = f.liveTreeNode();
    // An empty SProgram is ruled out first because searching for an empty string succeeds in every
    // text, which would make each node count as a program node.
    return node && !SProgram.empty() && node->Text().find(SProgram) != std::string::npos;
}

// The animation thumbnail: the cell's JPEG, also in the static view.
bool animationThumbnail(TMAINForm& f, TCellBmp* cell, TjiemuProp& j, int a)
{
    // Stopping here leaves Image3, the cell's stretch and the strip length as they were.
    if (!f.PutCellThumbnail(f.screenPanel->Image1))
        return false;
    // Image3 copies the cell's picture, so this has to follow the thumbnail step above.
    f.screenPanel->Image3->setPicture(cell->Picture().image());
    cell->setStretch(false);
    if (programNodeSelected(f))
        f.ShowPanel(0);
    // The length is worked out from AreaPages, so callers must store the new frame count before
    // they call this function.
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    return true;
}

// Shows the stored picture of the current area again. It returns false when the area has only a
// placeholder file or the thumbnail cannot be placed. It reads the record without checking the
// current numbers; mediaAreaSteps has done that.
bool pictureSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // The position boxes are filled even for an area without a file. Mind the argument order:
    // height comes before width.
    qm::canvas::fill::showPosition(f.placement->SP_X, f.placement->SP_Y, f.placement->SP_H, f.placement->SP_W, cell);
    if (qm::paths::isPlaceholder(j.AreaFile[a]))
        return false;
    f.mediaPanels->Edit1->setText(j.AreaFile[a]);
    f.CurFileName = f.mediaPanels->Edit1->Text();
    f.mediaPanels->Panel35->setVisible(true);

    // Every frame is written; the second of several is shown.
    const std::int32_t n = f.splitPictureFrames(f.CurFileName, areaRule(), SplitMode::AllFrames);
    sizeToInner(f, j, a);
    // PImage takes the size just given to Image1, so sizeToInner must come first.
    setPictureSize(f.mediaPanels->PImage, f.screenPanel->Image1->size());
    fitPanel7(f);
    if (n > 0) {
        // shownPictureFrame turns the count into a frame index, and AllFrames has written the file
        // for it.
        const QImage picture = readPicture(frameFile(qm::media::shownPictureFrame(n)));
        f.mediaPanels->PImage->setPicture(picture);
        // Image1 gets the picture scaled to the inner size, while PImage above got it as read.
        f.screenPanel->Image1->setPicture(qm::media::stretchTo(picture, innerSize(j, a)));
    }
    // A count of 0 is stored too, and it must be in place before the strip length is computed
    // below.
    j.AreaPages[a] = n;

    const QImage preview = readPicture(frameFile(0));
    f.mediaPanels->Image5->move(0, 0);
    f.mediaPanels->Image5->setPicture(preview);
    // A null picture has no size, so Image5 then keeps its former size and Panel35 below follows
    // that.
    if (!preview.isNull())
        f.mediaPanels->Image5->resize(preview.size());
    f.mediaPanels->Panel35->setWidth(f.mediaPanels->Image5->width());
    f.mediaPanels->Panel35->setHeight(f.mediaPanels->Image5->height());

    // A failed thumbnail ends the steps with the frame count already stored but the strip length
    // and effect controls untouched.
    if (!f.PutCellThumbnail(f.screenPanel->Image1))
        return false;
    if (programNodeSelected(f))
        f.ShowPanel(0);
    j.AreaStripLength[a] = qm::media::stripLength(j.AreaHeight[a], j.AreaBorderHeight[a], j.AreaPages[a]);
    // The effect controls are filled last, from the record with its new frame count and strip
    // length.
    qm::canvas::fill::fillEffectControls(f, j, a);
    return true;
}

// Shows a stored GIF again: its frame count, speed, size choice and last frame. The file is taken
// from CurFileName, which animationSteps sets just before.
bool gifSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const QSize inner = innerSize(j, a);
    f.mediaPanels->GroupBox16->setVisible(true);
    f.mediaPanels->Panel2->setVisible(true);
    f.mediaPanels->AviView->setVisible(false);

    // The editor shows the last frame; the card's frames come from the
    // generation, which renders from the records.
    const std::int32_t n = f.splitPictureFrames(f.CurFileName, areaRule(), SplitMode::LastOnly);
    f.mediaPanels->DH_E_ZZS->setText(std::to_string(n));

    f.mediaPanels->DH_CB_DHSD->setItemIndex(qm::media::speedItemIndex(j.AreaAnimSpeed[a]));
    // The box shows the speed counted from 1: item index 3 reads as 4. DH_CB_DHSDChange stores the
    // record's speed in the same count.
    f.mediaPanels->Edit7->setText(std::to_string(f.mediaPanels->DH_CB_DHSD->ItemIndex() + 1));
    if (f.mediaPanels->DH_CK_BCYT->Checked()) {
        f.screenPanel->Image1->setAutoSize(false);
        // A fixed size can be set only while AutoSize is off. Once it is on again, the picture set
        // below decides the size, starting from this small one.
        f.screenPanel->Image1->resize(8, 8);
        f.screenPanel->Image1->setAutoSize(true);
        f.screenPanel->Image1->setStretch(false);
    } else {
        sizeToInner(f, j, a);
    }
    if (n > 0) {
        // LastOnly leaves only the last frame to read: for 12 frames that is index 11, and another
        // index could find no file.
        const QImage picture = readPicture(frameFile(n - 1));
        f.mediaPanels->PImage->setPicture(picture);
        f.screenPanel->Image1->setPicture(qm::media::stretchTo(picture, inner));
    }
    showGifFrameCount(f, n);
    // Stored before animationThumbnail, which computes the strip length from it.
    j.AreaPages[a] = n;
    // Comes after the picture is set, because with the size kept Image1 gets its final size only
    // then.
    fitPanel7(f);
    return animationThumbnail(f, cell, j, a);
}

// Shows a stored clip again through the animation viewer. No frame files are written here; the
// picture comes straight from PImage.
bool videoSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    const QSize inner = innerSize(j, a);
    f.mediaPanels->GroupBox19->setVisible(true);
    // The name is held in a local copy and written back after the opening, so the box shows it
    // whatever the opening does to the box.
    const std::string name = f.mediaPanels->DH_E_WJM->Text();
    // A clip that does not open leaves the record unchanged.
    if (!f.OpenMovieInViewer(TMAINForm::Viewer::Animation, name))
        return false;
    f.mediaPanels->DH_E_WJM->setText(name);

    // CheckBox10 was set from the record by animationSteps, so storing 1 or 0 here confirms the
    // record's own choice.
    if (f.mediaPanels->CheckBox10->Checked()) {
        f.screenPanel->Image1->setAutoSize(true);
        j.AreaKeepSize[a] = 1;
        f.screenPanel->Image1->setStretch(false);
    } else {
        sizeToInner(f, j, a);
        fitPanel7(f);
        j.AreaKeepSize[a] = 0;
    }

    // The viewer shows the clip's frame; the card's frames come from the
    // generation, which decodes the clip from the record.
    const int max = f.mediaPanels->TrackBar1->Max();
    // With no frames PImage may hold nothing of this clip, so Image1 keeps its picture.
    if (max > 0)
        f.screenPanel->Image1->setPicture(qm::media::stretchTo(f.mediaPanels->PImage->Picture(), inner));
    j.AreaPages[a] = max;
    return animationThumbnail(f, cell, j, a);
}

// Prepares the viewer for either kind of animation, then lets the file name choose between
// gifSteps and videoSteps.
bool animationSteps(TMAINForm& f, TCellBmp* cell)
{
    TjiemuProp& j = currentProgram();
    const int a = CurAreaNo;
    // Takes the viewer's size from the spin boxes, so it is called only after showPosition has
    // filled them.
    const auto sizeFrameView = [&] {
        f.mediaPanels->PPanel->setWidth(viewSide(f.mediaPanels->DH_SP_W->value()));
        f.mediaPanels->PPanel->setHeight(viewSide(f.mediaPanels->DH_SP_H->value()));
        f.mediaPanels->PImage->resize(f.mediaPanels->PPanel->size());
    };
    f.mediaPanels->PImage->setAutoSize(false);
    f.mediaPanels->PImage->setStretch(false);
    // Both groups are hidden first, and the chosen steps then show their own, so the two are never
    // left visible together.
    f.mediaPanels->GroupBox16->setVisible(false);
    f.mediaPanels->GroupBox19->setVisible(false);
    qm::canvas::fill::showPosition(f.mediaPanels->DH_SP_X, f.mediaPanels->DH_SP_Y, f.mediaPanels->DH_SP_H, f.mediaPanels->DH_SP_W, cell);
    sizeFrameView();
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        sizeFrameView();
        return false;
    }
    // Any value but 0 means the size is kept. A box whose state changes runs its click handler,
    // which can store only the same choice again.
    f.mediaPanels->DH_CK_BCYT->setChecked(j.AreaKeepSize[a] != 0);
    f.mediaPanels->CheckBox10->setChecked(j.AreaKeepSize[a] != 0);
    f.mediaPanels->DH_E_WJM->setText(j.AreaFile[a]);
    f.CurFileName = f.mediaPanels->DH_E_WJM->Text();
    // A name that is not a GIF's counts as a video, whatever its extension.
    return qm::media::isGifName(f.mediaPanels->DH_E_WJM->Text()) ? gifSteps(f, cell) : videoSteps(f, cell);
}

} // namespace

// The geometry store's entry to the media steps, chosen by the type the cell reports. The result
// is false when there is no cell, no current area, no usable file or no thumbnail.
bool TMAINForm::mediaAreaSteps(TCellBmp* cell)
{
    // The steps below index the record with the current numbers unchecked, so this test must stay
    // ahead of them.
    if (!cell || !currentArea())
        return false;
    const std::string type = cell->fenquleixing();
    // The empty test keeps an unset type name from matching a cell whose type is empty too.
    if (!STypePicture.empty() && type == STypePicture)
        return pictureSteps(*this, cell);
    return animationSteps(*this, cell);
}

// Chooses a GIF or video for the current area. The record changes only after a file is chosen and
// can be stored, and for a video only after it has opened.
void TMAINForm::SpeedButton14Click(qm::Sender)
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
    open.filter = OpenDialogFilter;
    open.fileMustExist = true;
    if (!mediaPanels->DH_E_WJM->Text().empty()) {
        // The box holds the stored form of the name, which is turned back into a path before the
        // dialog can start from it.
        open.fileName = qm::paths::fromStored(mediaPanels->DH_E_WJM->Text()).string();
        open.filterIndex = qm::media::animationFilterIndex(CurFileName);
    }
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    if (!chosen) {
        // Cancelling leaves the record alone but still runs the border step.
        mediaBorderStep();
        return;
    }
    const std::optional<std::string> stored = qm::paths::toStored(chosen->path);
    // A path with no stored form is reported and then treated like a cancelled dialog.
    if (!stored) {
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));
        mediaBorderStep();
        return;
    }
    CurFileName = *stored;
    mediaPanels->DH_E_WJM->setText(CurFileName);
    // The full area size, border included, matching the size layAreaPicture gives Image1.
    const QSize area(j.AreaWidth[a], j.AreaHeight[a]);

    if (qm::media::isGifName(CurFileName)) {
        mediaPanels->GroupBox16->setVisible(true);
        mediaPanels->Panel2->setVisible(true);
        mediaPanels->AviView->setVisible(false);
        const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::LastOnly);
        mediaPanels->DH_E_ZZS->setText(std::to_string(n));
        // The layout is set before the picture, so that the picture arrives in a control that
        // already follows the keep-size choice.
        layAreaPicture(*this, mediaPanels->DH_CK_BCYT->Checked(), j, a);
        j.AreaKeepSize[a] = mediaPanels->DH_CK_BCYT->Checked() ? 1 : 0;
        if (n > 0) {
            const QImage picture = readPicture(frameFile(n - 1));
            mediaPanels->PImage->setPicture(picture);
            screenPanel->Image1->setPicture(qm::media::stretchTo(picture, area));
        }
        showGifFrameCount(*this, n);
        j.AreaPages[a] = n;
        j.AreaFile[a] = mediaPanels->DH_E_WJM->Text();
        // The file and frame count are already in the record, so a failed thumbnail skips only the
        // focus and border steps.
        if (PutCellThumbnail(screenPanel->Image1)) {
            mediaPanels->DH_CB_DHSD->setFocus();
            mediaBorderStep();
        }
        return;
    }

    // Every other file, ".AVI" included, is a video.
    mediaPanels->GroupBox19->setVisible(true);
    // On failure the area keeps its former file, frame count and keep-size choice.
    if (!OpenMovieInViewer(Viewer::Animation, CurFileName))
        return;
    mediaPanels->DH_E_WJM->setText(CurFileName);
    const int max = mediaPanels->TrackBar1->Max();
    j.AreaPages[a] = max;
    layAreaPicture(*this, mediaPanels->CheckBox10->Checked(), j, a);
    j.AreaKeepSize[a] = mediaPanels->CheckBox10->Checked() ? 1 : 0;
    if (max > 0) {
        // Old frames go before the new one is written; afterwards only the last frame exists, so a
        // clip with 50 frames leaves just the file for index 49.
        removeOldFrames();
        writeFrame(areaRule().name(max - 1), mediaPanels->PImage->Picture(), true);
        // The frame is read back from its file, so Image1 shows what was written and not the
        // viewer's own picture.
        screenPanel->Image1->setPicture(qm::media::stretchTo(readPicture(frameFile(max - 1)), area));
    }
    j.AreaFile[a] = mediaPanels->DH_E_WJM->Text();
    if (PutCellThumbnail(screenPanel->Image1))
        mediaBorderStep();
}

// Chooses a picture file for the current area and writes all its frames. A cancelled dialog still
// runs the layout, position and thumbnail steps on what is already shown.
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
    if (!mediaPanels->Edit1->Text().empty())
        open.fileName = qm::paths::fromStored(mediaPanels->Edit1->Text()).string();
    else
        open.initialDir = (fs::path(TemplateFilesDir) / "BMP").string();
    const std::optional<qm::FileChoice> chosen = qm::dialogs().fileDialog(open);
    // Stays empty both for a cancelled dialog and for a name that cannot be stored, so one test
    // below covers the two.
    std::optional<std::string> stored;
    if (chosen && !(stored = qm::paths::toStored(chosen->path)))
        qm::errorBox(qm::paths::unstorableNameMessage(chosen->path));   // as if cancelled
    if (stored) {
        CurFileName = *stored;
        mediaPanels->Edit1->setText(CurFileName);
        mediaPanels->Panel35->setVisible(true);
        const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::AllFrames);
        // A negative index means there is no frame to show, and Image1 then keeps its picture.
        if (const int shown = qm::media::shownPictureFrame(n); shown >= 0)
            screenPanel->Image1->setPicture(readPicture(frameFile(shown)));
        // Without frames no file is read, so a frame left from an earlier picture cannot appear as
        // the preview.
        const QImage preview = n > 0 ? readPicture(frameFile(0)) : QImage();
        mediaPanels->Image5->move(0, 0);
        mediaPanels->Image5->setPicture(preview);
        if (!preview.isNull())
            mediaPanels->Image5->resize(preview.size());
        mediaPanels->Panel35->setWidth(mediaPanels->Image5->width());
        mediaPanels->Panel35->setHeight(mediaPanels->Image5->height());
        j.AreaPages[a] = n;
    }

    // Chosen or not: the picture stretched over the area.
    layAreaPicture(*this, false, j, a);
    // Picture areas chosen here are always stretched, so the keep-size mark is cleared to agree
    // with the layout above.
    j.AreaKeepSize[a] = 0;
    // A cancelled dialog with no file shown keeps the area's file.
    if (!mediaPanels->Edit1->Text().empty())
        j.AreaFile[a] = mediaPanels->Edit1->Text();
    // The cell goes back to the position in the record before its thumbnail is renewed.
    if (CurCell)
        CurCell->move(j.AreaX[a], j.AreaY[a]);
    if (PutCellThumbnail(screenPanel->Image1)) {
        CurCell->setStretch(screenPanel->Image1->Stretch());
        mediaBorderStep();
    }
}

// Opens the colourful-text editor and then shows the area's current file in the animation viewer,
// using its last frame.
void TMAINForm::Button6Click(qm::Sender)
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

    // The editor is reached through a function set in connectMediaAreaHandlers; while it is unset,
    // the editor is skipped and the rest still runs.
    if (showColourTextEditor)
        showColourTextEditor(fs::path(TemplateFilesDir) / kColourTextTemplate);
    if (qm::paths::isPlaceholder(j.AreaFile[a])) {
        // A missing picture shows nothing.
        mediaPanels->PImage->setPicture(readPicture(qm::workbmp::inWorkDir(kNoFilePicture)));
        return;
    }

    CurFileName = j.AreaFile[a];
    mediaPanels->Panel2->setVisible(true);
    mediaPanels->AviView->setVisible(false);
    // Only the last frame is written, which is the one read below.
    const std::int32_t n = splitPictureFrames(CurFileName, areaRule(), SplitMode::LastOnly);
    mediaPanels->DH_E_ZZS->setText(std::to_string(n));
    if (n > 0) {
        const QImage picture = readPicture(frameFile(n - 1));
        screenPanel->Image1->setPicture(picture);
        mediaPanels->PImage->setPicture(picture);
    }
    showGifFrameCount(*this, n);
    j.AreaPages[a] = n;
    PutCellThumbnail(screenPanel->Image1);
}

// Applies the keep-size choice to the record, the editor picture and the cell, then renews the
// thumbnail and scratch files. The state is read from DH_CK_BCYT itself, not from the sender.
void TMAINForm::DH_CK_BCYTClick(qm::Sender)
{
    TjiemuProp* record = currentArea();
    if (!record)
        return;
    // In this mode the area's record and picture are left alone and only the border step runs.
    if (EditMode == kProgrammode) {
        mediaBorderStep();
        return;
    }
    TjiemuProp& j = *record;
    const int a = CurAreaNo;
    if (mediaPanels->DH_CK_BCYT->Checked()) {
        j.AreaKeepSize[a] = 1;
        screenPanel->Image1->setAutoSize(true);
        // The cell takes Image1's size next, so AutoSize must already be on for it to get the
        // picture's own size.
        screenPanel->Image1->setStretch(false);
        if (CurCell)
            CurCell->resize(screenPanel->Image1->size());
    } else {
        // AutoSize must be off before the sides are set, or the picture's own size would still
        // rule.
        screenPanel->Image1->setAutoSize(false);
        screenPanel->Image1->setStretch(true);
        screenPanel->Image1->setHeight(viewSide(j.AreaHeight[a]));
        screenPanel->Image1->setWidth(viewSide(j.AreaWidth[a]));
        j.AreaKeepSize[a] = 0;
    }
    if (!PutCellThumbnail(screenPanel->Image1))
        return;
    // The editor picture as JPEG and the cell's picture, kept as scratch
    // files in the work folder.
    const fs::path work = qm::paths::bmpWorkDir();
    std::string jpeg;
    std::string error;
    // The three steps share one error text and run in order; the first to fail stops the rest and
    // its message is thrown. The cell's flag and stretch are then not reached.
    if (!qm::jpeg::encode(screenPanel->Image1->Picture(), 100, &jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeJpegScratch(work), jpeg, &error)
        || !qm::paths::writeFileAtomically(qm::media::keepSizeCellScratch(work), CurCell->Picture().jpegData(), &error))
        throw std::runtime_error(error);
    CurCell->setdataflag(1);
    CurCell->setStretch(screenPanel->Image1->Stretch());
    mediaBorderStep();
}

// Passes the video box's state to DH_CK_BCYT, whose handler does the work, so both boxes end up
// equal.
void TMAINForm::CheckBox10Click(qm::Sender sender)
{
    // A change of the box runs its own click; an equal state runs it here.
    if (mediaPanels->DH_CK_BCYT->Checked() != mediaPanels->CheckBox10->Checked())
        mediaPanels->DH_CK_BCYT->setChecked(mediaPanels->CheckBox10->Checked());
    else
        DH_CK_BCYTClick(sender);
}

void TMAINForm::DH_CB_DHSDChange(qm::Sender)
{
    if (EditMode != kProgrammode) {
        // The list counts from 0 and the record from 1: choosing the third item, index 2, stores
        // 3. With no current area nothing is stored.
        if (TjiemuProp* j = currentArea())
            j->AreaAnimSpeed[CurAreaNo] = mediaPanels->DH_CB_DHSD->ItemIndex() + 1;
    }
    mediaPanels->Edit7->setText(kPlayRateAfterSpeedChange);
    docks->RzCheckTree1->setFocus();
}

// Shows the frame chosen in the spin box. A GIF frame is decoded on demand, while for an AVI name
// the area's frame file is read.
void TMAINForm::SH_SP_TQZSChange(qm::Sender)
{
    if (!currentArea())
        return;
    // The spin counts from 1 and frames from 0, so 5 in the box is frame 4.
    GifFrameIndex = mediaPanels->SH_SP_TQZS->value() - 1;
    QImage picture;
    if (!qm::media::isAviName(mediaPanels->DH_E_WJM->Text())) {
        picture = gifFrame(GifFrameIndex);
        // A frame that cannot be had leaves the pictures and the cell as they are.
        if (picture.isNull())
            return;
        // Goes under the viewer's own file name, apart from the area's frame files that frameFile
        // names.
        writePicture(qm::workbmp::inWorkDir(qm::workbmp::viewerFrame(GifFrameIndex)), picture);
        mediaPanels->PImage->setPicture(picture);
    } else {
        picture = readPicture(frameFile(GifFrameIndex));
    }
    screenPanel->Image1->setPicture(picture);
    if (PutCellThumbnail(screenPanel->Image1))
        mediaBorderStep();
}

// Sets the start values and ties the media controls to their handlers. The functions capture this
// form, so they must not be called after it is gone.
void TMAINForm::connectMediaAreaHandlers()
{
    showColourTextEditor = [this](const fs::path& templateGif) {
        colortext::showColourTextEditor(&ImageList1, this, templateGif);
    };
    mediaPanels->DH_CB_DHSD->setItems(qm::media::animationSpeedItems());
    mediaPanels->DH_CB_DHSD->setItemIndex(qm::media::kStartSpeedIndex);
    // The start values are set before the OnChange handlers below are attached, so this setup is
    // not taken for a user's choice.
    mediaPanels->SH_SP_TQZS->setValue(1);

    mediaPanels->SpeedButton14->OnClick = [this](qm::Sender s) { SpeedButton14Click(s); };
    mediaPanels->SpeedButton5->OnClick = [this](qm::Sender s) { SpeedButton5Click(s); };
    mediaPanels->Button6->OnClick = [this](qm::Sender s) { Button6Click(s); };
    mediaPanels->DH_CK_BCYT->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    programPanel->CheckBox12->OnClick = [this](qm::Sender s) { DH_CK_BCYTClick(s); };
    mediaPanels->CheckBox10->OnClick = [this](qm::Sender s) { CheckBox10Click(s); };
    mediaPanels->DH_CB_DHSD->OnChange = [this](qm::Sender s) { DH_CB_DHSDChange(s); };
    // From here a change of the spin shows a frame; showGifFrameCount detaches this handler while
    // it changes the maximum.
    mediaPanels->SH_SP_TQZS->OnChange = [this](qm::Sender s) { SH_SP_TQZSChange(s); };
}
