// The frame viewers of the animation panel and the program background, the
// frame splitting the media panels share, the cell thumbnail and border
// steps of media areas, and the AVI conversion button.
//
// Both viewers run the same routines over their own controls (ViewerUi),
// chosen by the Viewer argument.

#include "window/clockmedia/media_parts.h"
#include "window/canvas/border_menus.h"
#include "window/clockmedia/media_panel.h"
#include "window/canvas/placement_panel.h"
#include "window/form_parts.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QGuiApplication>
#include <QMovie>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "canvas/strip_reset.h"
#include "clockmedia/avi_conversion.h"
#include "clockmedia/media_area_rules.h"
#include "clockmedia/media_frames.h"
#include "clockmedia/movie_view.h"
#include "generate/media_areas.h"
#include "image/classic_build.h"
#include "image/classic_codes.h"
#include "image/pn_media.h"
#include "image/program_pictures.h"
#include "model/globals.h"
#include "model/records.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/gui/canvas.h"
#include "platform/gui/colors.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/file_refusal.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"
#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "window/canvas/property_panel.h"
#include "window/canvas/screen_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/current_selection.h"
#include "window/dock_parts.h"
#include "window/window_host.h"

// Plays and steps through videos and GIFs for the animation panel and the program background, and
// turns media files into frame files, cell thumbnails and area page counts. A player's tick or the
// operator moves a track bar; its change handler then either composes a GIF frame from the bytes
// kept by the last split or has the shared decoder produce a video frame. That frame goes to
// PImage and on to the area cell or the screen picture. Both viewers share the decoder, PImage,
// the position fields and SeekBusy, so opening a file in one replaces what the other had. SeekBusy
// and a disabled track bar keep the code's own track moves from starting another decode.
MediaPanel::MediaParts::MediaParts() = default;
MediaPanel::MediaParts::~MediaParts() = default;

// mediaPanels and panels are references to the window's own holders, so they may still be empty
// here. They are followed only when a method runs.
MediaPanel::MediaPanel(WindowHost& windowHost, MainFormParts& window)
    : PanelBase(windowHost, window), mediaParts(std::make_unique<MediaParts>()), mediaPanels(window.mediaPanels),
      panels{window.panels.screen, window.panels.placement, window.panels.properties, window.panels.borders}
{
}
// Defined here because the unique_ptr member needs the complete MediaParts type to delete it.
MediaPanel::~MediaPanel() = default;

namespace {

// Sky blue, the colour of an empty viewer (0x00BBGGRR).
constexpr qm::TColor kSkyBlue = 0x00F0CAA6;

// These captions are also compared against: playClicked reads the button's text to decide which
// one comes next.
const char kPlay[] = "播放";
const char kStop[] = "停止";

// Sets a flag for the life of the object and clears it at the end, also
// when an exception leaves the scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    // The flag is cleared, not put back to its earlier value, so a nested scope on the same flag
    // would end the outer guard early. That is why ShowMovieFrame opens one only when SeekBusy is
    // false.
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// The current area's border thickness as the media steps inset frames by:
// a border of 1 LED takes no room.
int areaInset()
{
    // Area slots count from 1, so a selection outside 1 to kAreaSlots means no area and gives no
    // inset.
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return 0;
    const int b = currentProgram().AreaBorderHeight[CurAreaNo];
    // A border of 1 gives 0, a border of 2 gives 2.
    return b == 1 ? 0 : b;
}

QSize areaInnerSize()
{
    // With no current area the size is 1 x 1, so callers that stretch a frame to it still get a
    // valid size.
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return {1, 1};
    const TjiemuProp& program = currentProgram();
    return qm::media::areaInnerSize(program.AreaWidth[CurAreaNo], program.AreaHeight[CurAreaNo], areaInset());
}

// The size of the screen picture a program background is shown at.
QSize screenPictureSize(const qm::TImage& mainImage)
{
    // Width and height fall back separately: the picture's value if it is above 0, else the
    // control's, and never less than 1. With no picture on a 128 x 64 control the result is 128 x
    // 64.
    const QImage& shown = mainImage.Picture();
    return {std::max(1, shown.width() > 0 ? shown.width() : mainImage.Width()),
            std::max(1, shown.height() > 0 ? shown.height() : mainImage.Height())};
}

bool hasArea(const qm::media::FrameFileRule& rule)
{
    // Both the area in the rule and the current program must be valid, since callers go on to
    // index currentProgram() by rule.area. The area checked is the rule's, which need not be
    // CurAreaNo.
    return rule.kind == qm::media::FrameFileRule::Kind::Area && rule.area >= 1 && rule.area <= kAreaSlots
           && CurProgramNo >= 1 && CurProgramNo <= kProgramSlots;
}

// The size the editor writes and reads a rule's frames at, the size the
// generation writes them at: an area's at its inner size, a program
// background's at the screen picture's. The editor shows them stretched
// there, so what it shows is the same, and a GIF declaring a huge screen
// costs what the area shows.
qm::media::FrameSize editorFrameSize(const qm::media::FrameFileRule& rule, const qm::TImage& mainImage)
{
    if (rule.kind == qm::media::FrameFileRule::Kind::Background)
        return {screenPictureSize(mainImage), qm::media::StretchRule::Canvas};
    // A rule without a usable area gets 1 x 1, so the program's arrays are never indexed with a
    // bad number.
    if (!hasArea(rule))
        return {QSize(1, 1), qm::media::StretchRule::Canvas};
    const TjiemuProp& j = currentProgram();
    return {qm::media::areaInnerSize(j.AreaWidth[rule.area], j.AreaHeight[rule.area], j.AreaBorderHeight[rule.area]),
            qm::media::StretchRule::Canvas};
}

// What the card holds of the rule's area, as the generation counts it.
qm::media::FrameCapacity editorCapacity(const qm::media::FrameFileRule& rule)
{
    // The caller must have checked hasArea(rule) first, as rule.area is used as an index without a
    // test here.
    const TjiemuProp& j = currentProgram();
    qm::media::FrameCapacity c;
    // Values outside 0 to 2 are brought to the nearest end: -1 becomes 0 and 5 becomes 2.
    c.series = std::clamp(CardSeries, 0, 2);
    c.screenHeight = currentScreen().HeightDots;
    c.areaWidth = j.AreaWidth[rule.area];
    c.areaHeight = j.AreaHeight[rule.area];
    c.border = j.AreaBorderHeight[rule.area];
    c.maxPictureSide = qm::image::kMaxPictureSide;
    c.imageBytes = static_cast<std::int64_t>(qm::image::kImageBufSize);
    c.programBorder = j.BorderHeight;
    c.effect = j.AreaEffect[rule.area];
    c.planes = qm::image::colourPlanes(currentScreen().ColorTypeText);
    return c;
}

// A failed write is thrown, not returned. The track bar handlers save before they change the
// views, so a failure leaves the previous frame showing.
void saveScratch(const std::string& name, const QImage& frame)
{
    std::string error;
    const std::filesystem::path path = qm::paths::bmpWorkDir() / name;
    if (!qm::saveWorkBitmap(path, frame, &error))
        throw std::runtime_error("Cannot create file " + qm::gbk::fromUtf8(path.string()) + (error.empty() ? "" : ": " + error));
}

// A picture passed through JPEG at quality 100, as the screen picture keeps it.
QImage jpegCopy(const QImage& picture)
{
    std::string bytes;
    std::string error;
    // When encoding or decoding fails, the original picture is returned. The result is therefore
    // null only if the input was.
    if (picture.isNull() || !qm::jpeg::encode(picture, 100, &bytes, &error))
        return picture;
    const QImage decoded = qm::jpeg::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &error);
    return decoded.isNull() ? picture : decoded;
}

// The enlarged-frame window: Escape closes it with the result Cancel, as its
// cancel button would.
class ZoomForm : public qm::TForm {
public:
    explicit ZoomForm(QWidget* parent) : qm::TForm("ZoomForm", parent) {}
    void reject() override { done(static_cast<int>(qm::ModalResult::Cancel)); }
};

void fillSkyBlue(qm::TImage& image)
{
    // An image without a bitmap gets one of the control's size, at least 1 x 1. An existing bitmap
    // is filled in place and keeps its size, and changed() then reports the direct edit.
    if (image.Picture().isNull())
        image.newBitmap(std::max(1, image.Width()), std::max(1, image.Height()), kSkyBlue);
    else {
        image.Picture().fill(qm::toQRgb(kSkyBlue));
        image.changed();
    }
}

} // namespace

// ---- the viewers' routines ----

MediaPanel::ViewerUi MediaPanel::viewerUi(Viewer viewer)
{
    // The fields are filled by position, so this order must follow ViewerUi. Most are edits of the
    // same type, and the compiler would not notice two swapped. viewerPlayer(false) is the
    // animation's timer, viewerPlayer(true) the background's.
    if (viewer == Viewer::Animation)
        return {mediaPanels->TrackBar1, host.viewerPlayer(false), mediaPanels->BitBtn3, mediaPanels->DH_E_WJM,
                mediaPanels->Edit4, mediaPanels->Edit2, mediaPanels->Edit6, mediaPanels->Edit5, mediaPanels->Edit3,
                mediaPanels->Edit7, mediaPanels->Edit8};
    // These pointers are null until setBackgroundViewer() has handed the controls over.
    return {backgroundViewer_.track, host.viewerPlayer(true), backgroundViewer_.play, backgroundViewer_.fileName,
            backgroundViewer_.duration, backgroundViewer_.frames, backgroundViewer_.fileSize, backgroundViewer_.positionTime,
            backgroundViewer_.currentFrame, backgroundViewer_.fps, backgroundViewer_.pictureSize};
}

// Shows the frame the decoder stands on: first the position and the thumb, then the picture. The
// seek and step methods call it only after the decoder reports success.
void MediaPanel::ShowMovieFrame(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    const std::int64_t t = mediaParts->decoder.lastTimestampUs();
    VideoPosition = t == qm::video::kNoValue ? 0 : t;
    // When the frame did not come from a track move, the thumb follows it, with SeekBusy set so
    // that the resulting change event makes trackMoved return at once. During a track move the
    // flag is already set and the thumb stays where it was put. A duration of 0 gives no scale to
    // place it on.
    if (!SeekBusy && VideoDuration > 0) {
        FlagScope busy(SeekBusy);
        ui.track->setPosition(qm::movie::trackPosition(ui.track->Max(), VideoPosition, VideoDuration));
    }
    QImage frame;
    // If no frame can be copied, FrameBitmap and the view keep the previous one.
    if (mediaParts->decoder.copyFrame(&frame)) {
        FrameBitmap = std::move(frame);
        // A view never sized by an opening takes the frame's size.
        if (mediaPanels->PImage->Picture().isNull())
            mediaPanels->PImage->newBitmap(FrameBitmap.width(), FrameBitmap.height(), kSkyBlue);
        // The frame is fitted into the bitmap already in PImage, so the view keeps the size set
        // when the file was opened. Drawing goes straight into that bitmap, hence the changed()
        // call afterwards.
        qm::Canvas canvas(&mediaPanels->PImage->Picture());
        qm::DrawBitmapFit(canvas, FrameBitmap);
        mediaPanels->PImage->changed();
    }
}

// A seek that fails leaves the picture, the position and the thumb as they were. The two methods
// below treat a failed step the same way.
void MediaPanel::SeekMovieFrame(Viewer viewer, std::int64_t targetUs)
{
    if (qm::movie::seekFrame(mediaParts->decoder, targetUs))
        ShowMovieFrame(viewer);
}

void MediaPanel::NextMovieFrame(Viewer viewer)
{
    if (mediaParts->decoder.decodeNext())
        ShowMovieFrame(viewer);
}

void MediaPanel::PrevMovieFrame(Viewer viewer)
{
    if (mediaParts->decoder.decodePrev())
        ShowMovieFrame(viewer);
}

void MediaPanel::UpdateMovieTrackBar(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    qm::TTrackBar& track = *ui.track;
    const bool wasEnabled = track.Enabled();
    // Changing the maximum or position can raise a change event. With the bar disabled trackMoved
    // ignores it, so fitting the bar decodes nothing.
    track.setEnabled(false);
    const qm::movie::TrackFit fit = qm::movie::fitTrackBar(track.Position(), track.Max(), VideoFrameCount);
    track.setMax(fit.max);
    track.setTickInterval(fit.frequency);
    track.setPageStep(fit.pageSize);
    track.setPosition(fit.position);
    // Recording the fitted position makes a later event for the same position count as no move.
    LastTrackPos = fit.position;
    track.setEnabled(wasEnabled);
    // The thumb is shown exactly while the track bar can be moved.
    track.setProperty("SliderVisible", wasEnabled);
    // The label shows the bar's fitted maximum, not VideoFrameCount itself.
    ui.frames->setText(std::to_string(fit.max));
}

// Empties the values and the picture but leaves the decoder alone. The count must be 0 before
// UpdateMovieTrackBar runs, because the bar is fitted to it.
void MediaPanel::ResetMovieView(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    VideoDuration = 0;
    VideoFrameCount = 0;
    VideoPosition = 0;
    FrameBitmap = QImage();
    fillSkyBlue(*mediaPanels->PImage);
    // Disabled before the position is set, so the move to 0 starts no seek. UpdateMovieTrackBar
    // keeps the bar in the state it finds, so it stays disabled until a file enables it.
    ui.track->setEnabled(false);
    ui.track->setPosition(0);
    UpdateMovieTrackBar(viewer);
}

// Resets the viewer, opens the file, fills the labels, sizes the view to the video, and last
// decodes the first frame. The reset comes before the checks, so a file that is refused or cannot
// be opened leaves an empty viewer and returns false.
bool MediaPanel::OpenMovieInViewer(Viewer viewer, const std::string& file)
{
    const ViewerUi ui = viewerUi(viewer);
    ResetMovieView(viewer);
    qm::video::Decoder& decoder = mediaParts->decoder;
    std::string why;
    if (qm::refusedAsNoFile(qm::paths::fromStored(file), file))
        return false;
    if (!decoder.open(qm::paths::fromStored(file), &why)) {
        qm::confirmationBox(qm::image::mediaFileNote(file), qm::BoxButtons::Ok);
        return false;
    }
    ui.fileName->setText(file);
    ui.fileSize->setText(qm::movie::sizeText(decoder.fileSize()));
    const std::int64_t fileDuration = decoder.durationUs();
    const bool durationKnown = fileDuration != qm::video::kNoValue;
    if (durationKnown)
        ui.duration->setText(qm::MediaTimeToStr(fileDuration));

    for (int i = 0; i < decoder.streamCount(); ++i) {
        // Sound and other streams are passed over; only a video stream sets the rate, the size
        // labels and the view's bounds.
        const qm::video::StreamInfo s = decoder.stream(i);
        if (!s.isVideo)
            continue;
        ui.fps->setText(qm::movie::rateText(s.rateNum, s.rateDen));
        ui.pictureSize->setText(qm::movie::pictureSizeText(s.width, s.height));
        // A stream that reports a size of 0 still gets a bitmap of at least 1 x 1.
        const int w = std::max(1, s.width);
        const int h = std::max(1, s.height);
        mediaPanels->PImage->setBounds(mediaPanels->PImage->Left(), mediaPanels->PImage->Top(), w, h);
        mediaPanels->PPanel->setBounds(mediaPanels->PPanel->Left(), mediaPanels->PPanel->Top(), w, h);
        UpdateMovieTrackBar(viewer);
        mediaPanels->PImage->newBitmap(w, h, kSkyBlue);
        if (FrameBitmap.width() > 0) {
            qm::Canvas canvas(&mediaPanels->PImage->Picture());
            qm::DrawBitmapFit(canvas, FrameBitmap);
            mediaPanels->PImage->changed();
        } else {
            ResetMovieView(viewer);
        }
    }

    // The bar needs a known duration, since a seek turns a position into a time through it. Still
    // pictures, which the decoder reports as "image2", and files without video cannot be stepped
    // through, so the bar stays disabled for them.
    ui.track->setEnabled(durationKnown && decoder.formatName() != "image2" && decoder.hasVideo());
    if (durationKnown)
        VideoDuration = fileDuration;
    if (decoder.hasVideo()) {
        const qm::video::StreamInfo first = decoder.firstVideo();
        // A rate denominator of 0 gives no usable rate, and the count then stays at the 0 set by
        // the reset.
        if (first.rateDen > 0)
            VideoFrameCount = qm::movie::frameCount(first.durationUs, fileDuration, first.rateNum, first.rateDen);
        // Decodes the first frame at once so that the view is not left blank. VideoDuration is
        // already set, so ShowMovieFrame can place the thumb.
        NextMovieFrame(viewer);
    }
    // Runs again now that the count and the enabled state are known; the earlier fits worked with
    // a count of 0.
    UpdateMovieTrackBar(viewer);
    return true;
}

std::int32_t MediaPanel::viewerVideoPages() const
{
    const qm::video::Decoder& decoder = mediaParts->decoder;
    if (!decoder.hasVideo())
        return 0;
    // Uses the first video stream, the same one OpenMovieInViewer takes its frame count from.
    const qm::video::StreamInfo v = decoder.firstVideo();
    return qm::generate::videoFramesToTake(v.durationUs, decoder.durationUs(), v.rateNum, v.rateDen);
}

// The video part of a track-bar move: the frame of the new position is
// decoded and shown. True when it ran (the move was the operator's or the
// generation's, not the viewer's own).
bool MediaPanel::trackMoved(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    qm::TTrackBar& track = *ui.track;
    const int position = track.Position();
    // Four cases are no real move: the viewer's own change while SeekBusy is set, a disabled bar,
    // no open video, and a position already shown.
    if (SeekBusy || !track.Enabled() || !mediaParts->decoder.hasVideo() || position == LastTrackPos)
        return false;
    // Whatever the decoding does, the position counts as reached and the
    // labels follow; a failure goes on to the caller afterwards.
    std::exception_ptr failure;
    {
        FlagScope busy(SeekBusy);
        try {
            // Next and Prev decode from where the decoder stands, while Seek works out a time from
            // the position, the bar's maximum and the duration.
            switch (qm::movie::stepFor(position, LastTrackPos)) {
            case qm::movie::Step::Next: NextMovieFrame(viewer); break;
            case qm::movie::Step::Prev: PrevMovieFrame(viewer); break;
            case qm::movie::Step::Seek:
                SeekMovieFrame(viewer, qm::movie::seekTarget(position, track.Max(), VideoDuration));
                break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        LastTrackPos = position;
    }
    // VideoPosition was updated by ShowMovieFrame if a frame was decoded; otherwise the label
    // repeats the earlier time.
    ui.positionTime->setText(qm::MediaTimeToStr(VideoPosition));
    ui.currentFrame->setText(std::to_string(position));
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// The picture and animation panels share one viewer: whatever another area
// left in it goes before an area shows its own frames. The view, the file
// names, the GIF and the clip frames are read from, the track bar and the
// area view are emptied, so an area without a file shows nothing, and
// viewing a frame never brings another area's frame into this area's cell.
void MediaPanel::clearFrameViewer()
{
    mediaParts->decoder.close();
    // gifFrame returns a null image when there are no bytes or the count is 0, so no frame of the
    // old file can be composed after this.
    mediaParts->splitBytes.clear();
    GifFrameCount = 0;
    VideoDuration = 0;
    VideoPosition = 0;
    FrameBitmap = QImage();
    // The empty name also matters to the handlers: playClicked does nothing without one, and
    // TrackBar1Change no longer takes its GIF branch.
    mediaPanels->DH_E_WJM->setText("");
    mediaPanels->Edit1->setText("");
    // With a null picture here, ShowMovieFrame creates a new bitmap of the next frame's own size.
    mediaPanels->PImage->setPicture(QImage());
    panels.screen->areaView()->setPicture(QImage());
    showGifFrameCount(0);
    mediaPanels->TrackBar1->setEnabled(false);
}

// The program picture shows the frame stretched over it (background viewer).
void MediaPanel::showOnScreenPicture(const QImage& frame)
{
    qm::TImage& mainImage = *panels.screen->screenPicture();
    // The area view holds the frame unscaled, the work picture holds it stretched to the screen
    // picture's size, and the background gets the JPEG copy of that.
    panels.screen->areaView()->setPicture(frame);
    panels.screen->workPicture()->setPicture(
        qm::media::stretchTo(panels.screen->areaView()->Picture(), screenPictureSize(mainImage)));
    panels.screen->showBackground(jpegCopy(panels.screen->workPicture()->Picture()));
}

void MediaPanel::playClicked(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    // No file name means nothing has been opened, so the press is ignored.
    if (ui.fileName->Text().empty())
        return;
    // Lets the track bar handlers carry video frames on to the area cell or the screen picture; at
    // 0 they leave those pictures alone.
    InteractiveView = 1;
    // Each press rewinds, whether it starts or stops the player.
    ui.track->setPosition(0);
    ui.timer->setInterval(qm::movie::playIntervalMs(ui.fps->Text()));
    ui.timer->setEnabled(!ui.timer->Enabled());
    // The timer and the caption are toggled separately, so they must agree beforehand. Code that
    // stops a player has to reset both, or the button would then read the opposite of what the
    // timer does.
    ui.play->setCaption(ui.play->Caption() == G(kPlay) ? G(kStop) : G(kPlay));
}

void MediaPanel::playTick(Viewer viewer)
{
    const ViewerUi ui = viewerUi(viewer);
    // The tick only moves the bar; the change event of that move decodes and shows the frame. With
    // a maximum of 3 the ticks go through 1, 2 and 3, and the next one rewinds to 0, stops the
    // timer and resets the caption.
    if (ui.track->Position() < ui.track->Max()) {
        ui.track->setPosition(ui.track->Position() + 1);
        ui.play->setCaption(G(kStop));
    } else {
        ui.track->setPosition(0);
        ui.timer->setEnabled(false);
        ui.play->setCaption(G(kPlay));
    }
}
// Works in two ways, chosen by the file name in DH_E_WJM. A GIF's frame is composed from the bytes
// of the last split, without the decoder; for other files trackMoved has the decoder supply it.
void MediaPanel::TrackBar1Change(qm::Sender)
{
    if (TCellBmp* cell = CurCell.data())
        cell->setTransparent(true);
    if (qm::movie::namesGif(mediaPanels->DH_E_WJM->Text())) {
        GifFrameIndex = mediaPanels->TrackBar1->Position();
        const QImage frame = gifFrame(GifFrameIndex);
        // A position beyond the last frame gives a null image, and the views and the cell stay as
        // they are.
        if (frame.isNull())
            return;
        saveScratch(qm::workbmp::viewerFrame(GifFrameIndex), frame);
        mediaPanels->PImage->setPicture(frame);
        // PImage gets the frame as composed, while the area view gets it at the area's inner size,
        // which is what the thumbnail is made from.
        panels.screen->areaView()->setPicture(qm::media::stretchTo(frame, areaInnerSize()));
        // The thumbnail is put first and PnExporting tested second, so during an export the cell
        // is still updated and only the border is left out.
        if (PutCellThumbnail(panels.screen->areaView()) && PnExporting <= 0)
            mediaBorderStep();
        return;
    }
    if (!trackMoved(Viewer::Animation))
        return;
    // Takes the frame from PImage, where ShowMovieFrame has just drawn it, and stretches it to the
    // inner size for the cell.
    if (InteractiveView > 0 && mediaPanels->TrackBar1->Max() > 0) {
        panels.screen->areaView()->setPicture(mediaPanels->PImage->Picture());
        panels.screen->workPicture()->setPicture(qm::media::stretchTo(panels.screen->areaView()->Picture(), areaInnerSize()));
        // Here PnExporting is tested first, so an export updates neither the thumbnail nor the
        // border.
        if (PnExporting <= 0 && PutCellThumbnail(panels.screen->workPicture()))
            mediaBorderStep();
    } else if (PnExporting <= 0) {
        // Without interactive viewing the cell keeps its picture and just the border is redrawn.
        mediaBorderStep();
    }
}

void MediaPanel::TrackBar2Change(qm::Sender)
{
    if (qm::movie::namesGif(backgroundViewer_.fileName->Text())) {
        GifFrameIndex = backgroundViewer_.track->Position();
        const QImage frame = gifFrame(GifFrameIndex);
        if (frame.isNull())
            return;
        // The name index is fixed, so each background frame overwrites the one before and one
        // scratch file is enough.
        saveScratch(qm::workbmp::viewerFrame(1), frame);
        showOnScreenPicture(frame);
        return;
    }
    if (!trackMoved(Viewer::Background))
        return;
    // PImage belongs to the animation panel but serves both viewers, so the background's decoded
    // frame is taken from there too.
    if (InteractiveView > 0 && backgroundViewer_.track->Max() > 0)
        showOnScreenPicture(mediaPanels->PImage->Picture());
}

void MediaPanel::BitBtn3Click(qm::Sender) { playClicked(Viewer::Animation); }
void MediaPanel::BitBtn2Click(qm::Sender) { playClicked(Viewer::Background); }
void MediaPanel::Timer2Timer(qm::Sender) { playTick(Viewer::Animation); }
void MediaPanel::Timer3Timer(qm::Sender) { playTick(Viewer::Background); }

void MediaPanel::PImageClick(qm::Sender)
{
    // FrameBitmap is filled from the decoder, not by the GIF branch, and is empty after a reset.
    // Without it there is nothing to enlarge, and the window would have no size.
    if (FrameBitmap.width() <= 0 || FrameBitmap.height() <= 0)
        return;
    ZoomForm zoom(host.windowWidget());
    zoom.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    char caption[96];
    // The caption gives the size and the time, beginning for example "320x240 -- ". snprintf cuts
    // a longer text to the buffer and still ends it.
    std::snprintf(caption, sizeof caption, "%dx%d -- %s", FrameBitmap.width(), FrameBitmap.height(),
                  qm::MediaTimeToStr(VideoPosition).c_str());
    zoom.setCaption(caption);
    // The picture and the button below are children of zoom, a local object, so they go with it
    // when the method returns.
    auto* picture = new qm::TImage("ZoomImage", &zoom);
    picture->setBounds(0, 0, FrameBitmap.width(), FrameBitmap.height());
    // A copy of its own, because timers keep running while the modal window is open and a tick may
    // replace FrameBitmap.
    picture->setPicture(FrameBitmap.copy());
    picture->OnMouseUp = [this](qm::Sender sender, qm::MouseButton, qm::ShiftState, int, int) {
        CloseZoomForm(sender);
    };
    // Enter and Escape close the window through a button of no size that is
    // both the default and the cancel button.
    auto* closer = new QPushButton(&zoom);
    closer->setGeometry(0, 0, 0, 0);
    closer->setDefault(true);
    closer->setAutoDefault(true);
    QObject::connect(closer, &QPushButton::clicked, &zoom, [&zoom] { zoom.setModalResult(qm::ModalResult::Cancel); });
    zoom.setFixedSize(FrameBitmap.width(), FrameBitmap.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        zoom.move(screen->availableGeometry().center() - zoom.rect().center());
    zoom.showModal();
}

void MediaPanel::CloseZoomForm(qm::Sender sender)
{
    // A sender that is not a widget has no window to close and is ignored.
    auto* widget = dynamic_cast<QWidget*>(sender.object);
    if (!widget)
        return;
    // From the enlarged picture, window() is the ZoomForm, which ends with the result Cancel.
    // Another kind of window is simply closed.
    if (auto* form = dynamic_cast<qm::TForm*>(widget->window()))
        form->setModalResult(qm::ModalResult::Cancel);
    else
        widget->window()->close();
}

bool MediaPanel::PutCellThumbnail(const qm::TImage* source)
{
    // The current-cell test must come before CurCell is followed below. False means nothing was
    // changed, and the track bar handlers then skip the border step too.
    if (!source || source->Picture().isNull() || !qm::window::areaCellIsCurrent(*panels.screen))
        return false;
    // A thumbnail that cannot be made is thrown as an error, so false always means that there was
    // nothing to do.
    if (std::string error; !qm::window::setCellThumbnail(*CurCell, source->Picture(), &error))
        throw std::runtime_error(error);
    return true;
}

void MediaPanel::mediaBorderStep()
{
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return;
    const TjiemuProp& program = currentProgram();
    // A border height of 0 means the area has no border, and nothing is drawn.
    if (program.AreaBorderHeight[CurAreaNo] > 0)
        panels.borders->fenqu_lsbk_hy(program.AreaBorderName[CurAreaNo]);
}

std::int32_t MediaPanel::splitPictureFrames(const std::string& file, const qm::media::FrameFileRule& rule,
                                           qm::media::SplitMode mode)
{
    // file is a stored name (GBK), as records and edits hold it.
    const std::filesystem::path path = qm::paths::fromStored(file);
    std::string error;
    // The result of an earlier split is dropped before the first check, so if this file is refused
    // gifFrame gives nothing and not a frame of the previous file.
    GifFrameCount = 0;
    mediaParts->splitFile = path;
    mediaParts->splitBytes.clear();
    if (qm::refusedAsNoFile(path, file))
        return 0;
    std::string why;
    // A failed read is not reported here. The split below opens the path itself, and the user is
    // told if it gives no frame.
    if (!qm::readFileBytes(path, &mediaParts->splitBytes, &why))
        mediaParts->splitBytes.clear();
    // A GIF's frames are composed at the size the editor shows them; other
    // pictures keep their own size (their pixels are in the file).
    const std::span<const std::uint8_t> head(mediaParts->splitBytes.data(),
                                             std::min<std::size_t>(mediaParts->splitBytes.size(), 4));
    // GIF87a and GIF89a files both start with these four bytes. The length is tested first, so a
    // file shorter than 4 bytes is never compared.
    const bool gif = head.size() == 4 && std::equal(head.begin(), head.end(), "GIF8");
    qm::media::SplitOptions options;
    options.mode = mode;
    if (gif)
        options.size = editorFrameSize(rule, *panels.screen->screenPicture());
    // Kept so that gifFrame later composes frames at the size the files were written at.
    mediaParts->splitSize = options.size;
    // A file of more frames than the card holds of the area is refused
    // before any of them is written, as the generation refuses it.
    if (mode == qm::media::SplitMode::AllFrames && hasArea(rule)) {
        const std::int32_t declared = qm::media::countPictureFrames(path, nullptr);
        // A count of 0 or less decides nothing here; such a file goes on to the split, which
        // reports it if no frame comes out.
        if (declared > 0 && !qm::media::framesFit(editorCapacity(rule), declared)) {
            mediaParts->splitBytes.clear();
            // The refusal returns before SplitPictureFrames runs, so the rule's old frame files
            // are removed here. Otherwise frames of the previous file would remain under this
            // rule.
            qm::media::removeFrameFiles(qm::paths::bmpWorkDir(), rule, &why);
            qm::errorBox(G("文件“") + qm::valueOnOneLine(file) + G("”有") + std::to_string(declared) +
                         (CardSeries <= 0 ? G("帧，节目图片放不下。") : G("帧，控制卡放不下。")));
            return 0;
        }
    }
    const std::int32_t count = qm::media::SplitPictureFrames(path, qm::paths::bmpWorkDir(), rule, options, &error);
    GifFrameCount = count;
    // Dropping the bytes keeps a file that gave no frames from being composed from later.
    if (count <= 0) {
        mediaParts->splitBytes.clear();
        qm::confirmationBox(qm::image::mediaFileNote(file), qm::BoxButtons::Ok);
    }
    return count;
}

QImage MediaPanel::gifFrame(std::int32_t index)
{
    // Indexes count from 0: with 5 frames, 0 to 4 are valid and 5 gives a null image. Neither the
    // bytes nor the count is enough alone.
    if (index < 0 || index >= GifFrameCount || mediaParts->splitBytes.empty())
        return {};
    std::string error;
    return qm::media::pictureFrame(mediaParts->splitBytes, index, mediaParts->splitSize, &error);
}

// Converts the current file to a GIF with a frame set for the current area, reporting through the
// two callbacks, then plays the result in ImageGIF. Events are processed between frames, so the
// operator can act while it runs.
void MediaPanel::Button1Click(qm::Sender)
{
    // Processing events during the conversion could bring another call in here, and this ends it
    // at once.
    if (mediaParts->aviConverting)
        return;
    FlagScope running(mediaParts->aviConverting);
    // The frames belong to the area current now, whatever is chosen while
    // the conversion runs.
    qm::avi::Target target;
    target.workDir = qm::paths::bmpWorkDir();
    // Screens are selected from 1, while the target wants an index from 0: screen 1 becomes 0.
    target.screenIndex = CurScreenNo - 1;
    target.program = CurProgramNo;
    target.area = CurAreaNo;
    const bool hasArea = CurAreaNo >= 1 && CurAreaNo <= kAreaSlots;
    // Taken once, so the page counts go to the starting program even if the selection changes. It
    // stays null without an area, and each write tests it.
    TjiemuProp* program = hasArea ? &currentProgram() : nullptr;

    panels.screen->areaView()->setVisible(false);
    mediaPanels->Button1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string statusBefore = docks->StatusBar1->panelText(0);
    // Puts the cursor, the area view, the button and the status text back on every way out,
    // including the throw after a failed conversion. It is declared after the running flag and so
    // is destroyed first: the window is restored before another conversion may start.
    struct Restore {
        qm::TImage* editorPicture;
        qm::TButton* button;
        qm::TStatusBar* statusBar;
        std::string status;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            editorPicture->setVisible(true);
            button->setEnabled(true);
            statusBar->setPanelText(0, status);
        }
    } restore{panels.screen->areaView(), mediaPanels->Button1, docks->StatusBar1, statusBefore};

    std::int64_t length = 0;
    bool begun = false;
    const auto started = [&](std::int64_t streamLength, int) {
        begun = true;
        length = streamLength;
        // The stream's length has 64 bits, while the edits and the track bar take an int. A larger
        // length is cut to the 32-bit maximum and a negative one becomes 0.
        const int shown = static_cast<int>(std::clamp<std::int64_t>(streamLength, 0, std::numeric_limits<std::int32_t>::max()));
        mediaPanels->DH_E_ZZS->setText(std::to_string(streamLength));
        mediaPanels->SH_SP_TQZS->setMaxValue(std::max(1, shown));
        VideoFrameCount = shown;
        // Enabled before the fitting below, since UpdateMovieTrackBar puts back the state it
        // finds.
        mediaPanels->TrackBar1->setEnabled(true);
        mediaPanels->TrackBar1->setMax(std::min(shown, qm::movie::kTrackMaxCap));
        mediaPanels->TrackBar1->setTickInterval(1);
        mediaPanels->TrackBar1->setPageStep(2);
        mediaPanels->TrackBar1->setPosition(0);
        UpdateMovieTrackBar(Viewer::Animation);
        if (program)
            program->AreaPages[target.area] = 0;
    };
    const auto progress = [&](int k, const QImage& frame) {
        // k counts from 0, so after the first frame the area has 1 page and the status reads
        // "AVI2GIF 1/" and the length.
        if (program)
            program->AreaPages[target.area] = k + 1;
        mediaPanels->ImageGIF->setPicture(frame);
        panels.screen->areaView()->setPicture(frame);
        docks->StatusBar1->setPanelText(0, "AVI2GIF " + std::to_string(k + 1) + "/" + std::to_string(length));
        // Repaints the window between frames. It also delivers clicks, which is why the target was
        // fixed at the start.
        QApplication::processEvents();
    };
    const qm::avi::Result result
        = qm::avi::convert(qm::paths::fromStored(host.curFileName()), target, progress, started);
    // The area has the frames written, also when a frame failed part way.
    if (program && begun)
        program->AreaPages[target.area] = result.framesWritten;
    // Thrown only after the page count is stored, so the area's record agrees with the frames
    // already written.
    if (!result.ok)
        throw std::runtime_error(result.error);

    // What was written is what the area has.
    VideoFrameCount = result.framesWritten;
    mediaPanels->DH_E_ZZS->setText(std::to_string(result.framesWritten));
    mediaPanels->SH_SP_TQZS->setMaxValue(std::max(1, result.framesWritten));
    UpdateMovieTrackBar(Viewer::Animation);

    MediaParts& parts = *mediaParts;
    // The movie reads from the buffer and the buffer from aviGif, so they are released in that
    // order before the bytes are replaced. The new ones are built in the reverse order.
    parts.aviGifMovie.reset();
    parts.aviGifBuffer.reset();
    // This constructor copies the bytes, so the movie does not depend on the local result after
    // the method returns.
    parts.aviGif = QByteArray(result.gif.data(), static_cast<qsizetype>(result.gif.size()));
    parts.aviGifBuffer = std::make_unique<QBuffer>(&parts.aviGif);
    parts.aviGifBuffer->open(QIODevice::ReadOnly);
    parts.aviGifMovie = std::make_unique<QMovie>(parts.aviGifBuffer.get(), QByteArray("gif"));
    // ImageGIF is the context object, so the connection ends if that widget is destroyed and no
    // frame is set on a deleted picture.
    QObject::connect(parts.aviGifMovie.get(), &QMovie::frameChanged, mediaPanels->ImageGIF, [this](int) {
        mediaPanels->ImageGIF->setPicture(mediaParts->aviGifMovie->currentImage().convertToFormat(QImage::Format_RGB32));
    });
    parts.aviGifMovie->start();

    mediaPanels->ButtonSave->setEnabled(true);
    mediaPanels->ButtonSave->setFocus();
    if (qm::window::areaCellIsCurrent(*panels.screen)) {
        TCellPicture picture;
        picture.setBitmap(panels.screen->areaView()->Picture());
        CurCell->setPicture(picture);
    }
}

// The controls of build() and those given to setBackgroundViewer() must exist by now, as they are
// followed without a test.
void MediaPanel::connectViewers()
{
    qm::TTimer* animationPlayer = host.viewerPlayer(false);
    qm::TTimer* backgroundPlayer = host.viewerPlayer(true);
    mediaPanels->TrackBar1->OnChange = [this](qm::Sender s) { TrackBar1Change(s); };
    backgroundViewer_.track->OnChange = [this](qm::Sender s) { TrackBar2Change(s); };
    mediaPanels->BitBtn3->OnClick = [this](qm::Sender s) { BitBtn3Click(s); };
    backgroundViewer_.play->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };
    // Both players are off before their tick handlers are attached, so playing starts only with a
    // press on a play button.
    animationPlayer->setEnabled(false);
    backgroundPlayer->setEnabled(false);
    animationPlayer->setOnTimer([this](qm::Sender s) { Timer2Timer(s); });
    backgroundPlayer->setOnTimer([this](qm::Sender s) { Timer3Timer(s); });
    mediaPanels->PImage->OnMouseUp = [this](qm::Sender s, qm::MouseButton button, qm::ShiftState, int, int) {
        // Other mouse buttons do not open the enlarged frame.
        if (button == qm::MouseButton::Left)
            PImageClick(s);
    };
    mediaPanels->Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
}

// Timer and caption are reset together because playClicked toggles each by itself. The track
// position is left alone; the next press on play rewinds it.
void MediaPanel::stopPlayers(bool animationToo)
{
    host.viewerPlayer(true)->setEnabled(false);
    backgroundViewer_.play->setCaption(G("播放"));
    if (animationToo) {
        host.viewerPlayer(false)->setEnabled(false);
        mediaPanels->BitBtn3->setCaption(G("播放"));
    }
}

void MediaPanel::showMediaButtons(bool animation)
{
    // The two controls exclude each other: Button6 shows for a picture area, the keep-size box of
    // the GIF group for an animation area.
    mediaPanels->Button6->setVisible(!animation);
    mediaPanels->DH_CK_BCYT->setVisible(animation);
}

qm::TImage* MediaPanel::framePicture() const { return mediaPanels->PImage; }

void MediaPanel::showFramePanel()
{
    // The frame view and the AVI view are switched as a pair, so that just one of them shows.
    mediaPanels->Panel2->setVisible(true);
    mediaPanels->AviView->setVisible(false);
}

void MediaPanel::stopAnimationPlayer()
{
    mediaPanels->BitBtn3->setCaption(G("播放"));
    host.viewerPlayer(false)->setEnabled(false);
}
