// The frame viewers of the animation panel and the program background, the
// frame splitting the media panels share, the cell thumbnail and border
// steps of media areas, and the AVI conversion button.
//
// Both viewers run the same code over their own controls (ViewerUi); the
// background viewer's routines are thin entries over it.

#include "window/clockmedia/media_parts.h"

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
#include <stdexcept>
#include <string>
#include <utility>

#include "window/canvas/area_cells.h"
#include "window/canvas/cellbmp.h"
#include "canvas/strip_reset.h"
#include "clockmedia/avi_conversion.h"
#include "clockmedia/media_frames.h"
#include "clockmedia/movie_view.h"
#include "model/globals.h"
#include "model/records.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/canvas.h"
#include "platform/gui/colors.h"
#include "platform/gui/file_bytes.h"
#include "platform/gui/jpeg.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/timers.h"
#include "platform/work_bitmaps.h"
#include "window/canvas/program_panel_parts.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/dock_parts.h"

// The destructor is defined here, where QMovie and QBuffer are complete types, because the members
// holding them through unique_ptr need the full type to delete it.
TMAINForm::MediaParts::MediaParts() = default;
TMAINForm::MediaParts::~MediaParts() = default;

namespace {

// Sky blue, the colour of an empty viewer (0x00BBGGRR).
constexpr qm::TColor kSkyBlue = 0x00F0CAA6;

// The button caption doubles as the toggle state: playClicked compares it with this text to choose
// the next one, so whatever sets the caption must use these two strings.
const char kPlay[] = "播放";
const char kStop[] = "停止";

// The controls one viewer drives.
struct ViewerUi {
    qm::TTrackBar* track;
    qm::TTimer* timer;
    qm::TButton* play;
    // Holds the stored name as openInViewer was given it. playClicked refuses to start while it is
    // empty, and the track-bar handlers read it to tell a GIF from a decoded movie.
    qm::TEdit* fileName;
    qm::TEdit* duration;
    qm::TEdit* frames;
    qm::TEdit* fileSize;
    qm::TEdit* positionTime;
    qm::TEdit* currentFrame;
    // More than a display: playClicked reads this text back to work out the timer interval.
    qm::TEdit* fps;
    qm::TEdit* pictureSize;
};

// The braces fill ViewerUi by position, so a field added or moved there must be added or moved in
// both lists here. The pointers are borrowed from the form and its panels.
ViewerUi viewerUi(TMAINForm& f, TMAINForm::Viewer viewer)
{
    if (viewer == TMAINForm::Viewer::Animation)
        return {f.mediaPanels->TrackBar1, f.Timer2, f.mediaPanels->BitBtn3, f.mediaPanels->DH_E_WJM, f.mediaPanels->Edit4, f.mediaPanels->Edit2, f.mediaPanels->Edit6, f.mediaPanels->Edit5, f.mediaPanels->Edit3, f.mediaPanels->Edit7, f.mediaPanels->Edit8};
    return {f.programPanel->TrackBar2, f.Timer3, f.programPanel->BitBtn2, f.programPanel->Edit17, f.programPanel->Edit41, f.programPanel->Edit21, f.programPanel->Edit61, f.programPanel->Edit51, f.programPanel->Edit31, f.programPanel->Edit71,
            f.programPanel->Edit81};
}

// Sets a flag for the life of the object and clears it at the end, also
// when an exception leaves the scope.
class FlagScope {
public:
    // The flag ends as false whatever it was before, so two scopes on one flag must not nest: the
    // inner one would clear it early. showFrame tests SeekBusy before it makes its own scope for
    // that reason.
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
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
    // Areas are numbered from 1 to kAreaSlots. Any other number means no usable area, and the
    // check keeps it from indexing the program's arrays.
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return 0;
    const int b = currentProgram().AreaBorderHeight[CurAreaNo];
    return b == 1 ? 0 : b;
}

// Frames are stretched to this size before they go into the area's cell. Without a usable area it
// is 1x1, so that a stretch still has a target with a pixel in it.
QSize areaInnerSize()
{
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return {1, 1};
    const TjiemuProp& program = currentProgram();
    return qm::media::areaInnerSize(program.AreaWidth[CurAreaNo], program.AreaHeight[CurAreaNo], areaInset());
}

// Throws when the file cannot be written, so a track-bar handler that calls it stops before it
// changes any picture.
void saveScratch(const std::string& name, const QImage& frame)
{
    std::string error;
    const std::filesystem::path path = qm::paths::bmpWorkDir() / name;
    if (!qm::saveWorkBitmap(path, frame, &error))
        throw std::runtime_error("Cannot create file " + path.string() + (error.empty() ? "" : ": " + error));
}

// A picture passed through JPEG at quality 100, as the screen picture keeps it.
QImage jpegCopy(const QImage& picture)
{
    std::string bytes;
    std::string error;
    // The JPEG pass is optional: when there is no picture, or encoding or decoding fails, the
    // picture comes back unchanged and the error text is dropped.
    if (picture.isNull() || !qm::jpeg::encode(picture, 100, &bytes, &error))
        return picture;
    const QImage decoded = qm::jpeg::decode(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), &error);
    return decoded.isNull() ? picture : decoded;
}

// The program picture shows the frame stretched over it (background viewer).
void showOnScreenPicture(TMAINForm& f, const QImage& frame)
{
    f.screenPanel->Image1->setPicture(frame);
    // The target is the size of the picture already shown, or the control's own size while there
    // is none. Each side is at least 1.
    const QSize screen(std::max(1, f.screenPanel->mainImage->Picture().width() > 0 ? f.screenPanel->mainImage->Picture().width()
                                                                        : f.screenPanel->mainImage->Width()),
                       std::max(1, f.screenPanel->mainImage->Picture().height() > 0 ? f.screenPanel->mainImage->Picture().height()
                                                                         : f.screenPanel->mainImage->Height()));
    // The frame passes through three images: Image1 holds it at its own size, Image2 stretched to
    // the screen, and mainImage the JPEG copy of Image2.
    f.screenPanel->Image2->setPicture(qm::media::stretchTo(f.screenPanel->Image1->Picture(), screen));
    f.screenPanel->mainImage->setPicture(jpegCopy(f.screenPanel->Image2->Picture()));
}

// The enlarged-frame window: Escape closes it with the result Cancel, as its
// cancel button would.
class ZoomForm : public qm::TForm {
public:
    explicit ZoomForm(QWidget* parent) : qm::TForm("ZoomForm", parent) {}
    void reject() override { done(static_cast<int>(qm::ModalResult::Cancel)); }
};

// An existing picture keeps its size and is filled in place; a missing one is created at the size
// of the control.
void fillSkyBlue(qm::TImage& image)
{
    if (image.Picture().isNull())
        image.newBitmap(std::max(1, image.Width()), std::max(1, image.Height()), kSkyBlue);
    else {
        image.Picture().fill(qm::toQRgb(kSkyBlue));
        // The fill writes straight into the bitmap behind the control's back, so the control has
        // to be told.
        image.changed();
    }
}

} // namespace

// ---- the shared viewer machinery ----

namespace {

void resetViewer(TMAINForm& f, const ViewerUi& ui);
void fitTrack(TMAINForm& f, const ViewerUi& ui);

// Publishes the frame the decoder now stands on: its time, its place on the track and its picture.
// Both viewers share one decoder, one FrameBitmap and the animation panel's PImage; just the track
// comes from ui.
void showFrame(TMAINForm& f, const ViewerUi& ui)
{
    const std::int64_t t = f.mediaParts->decoder.lastTimestampUs();
    f.VideoPosition = t == qm::video::kNoValue ? 0 : t;
    // Moving the track raises its change handler, and SeekBusy makes trackMoved ignore that. When
    // the flag is already set, the move came from trackMoved itself and the track stays where it
    // was put.
    if (!f.SeekBusy && f.VideoDuration > 0) {
        FlagScope busy(f.SeekBusy);
        ui.track->setPosition(qm::movie::trackPosition(ui.track->Max(), f.VideoPosition, f.VideoDuration));
    }
    QImage frame;
    // If no frame can be copied, the earlier picture and FrameBitmap stay. FrameBitmap keeps the
    // frame at its decoded size for the zoom window, while PImage gets a copy fitted to the view.
    if (f.mediaParts->decoder.copyFrame(&frame)) {
        f.FrameBitmap = std::move(frame);
        // A view never sized by an opening takes the frame's size.
        if (f.mediaPanels->PImage->Picture().isNull())
            f.mediaPanels->PImage->newBitmap(f.FrameBitmap.width(), f.FrameBitmap.height(), kSkyBlue);
        qm::Canvas canvas(&f.mediaPanels->PImage->Picture());
        qm::DrawBitmapFit(canvas, f.FrameBitmap);
        f.mediaPanels->PImage->changed();
    }
}

// The view follows when the decoder reports a frame. A failed seek, like a failed step in
// nextFrame or prevFrame, leaves picture, time and track as they were.
void seekFrame(TMAINForm& f, const ViewerUi& ui, std::int64_t targetUs)
{
    if (qm::movie::seekFrame(f.mediaParts->decoder, targetUs))
        showFrame(f, ui);
}

void nextFrame(TMAINForm& f, const ViewerUi& ui)
{
    if (f.mediaParts->decoder.decodeNext())
        showFrame(f, ui);
}

void prevFrame(TMAINForm& f, const ViewerUi& ui)
{
    if (f.mediaParts->decoder.decodePrev())
        showFrame(f, ui);
}

// Matches the track's range, ticks and page step to VideoFrameCount, so that count must be set
// before the call. The enabled state is kept as found, which means callers decide it beforehand.
void fitTrack(TMAINForm& f, const ViewerUi& ui)
{
    qm::TTrackBar& track = *ui.track;
    const bool wasEnabled = track.Enabled();
    // trackMoved ignores a disabled track, so the changes below do not make it decode a frame.
    track.setEnabled(false);
    const qm::movie::TrackFit fit = qm::movie::fitTrackBar(track.Position(), track.Max(), f.VideoFrameCount);
    // The range goes in before the position, because the fitted position belongs to the new range,
    // not the old one.
    track.setMax(fit.max);
    track.setTickInterval(fit.frequency);
    track.setPageStep(fit.pageSize);
    track.setPosition(fit.position);
    // Recording the fitted position makes trackMoved treat it as already reached, so a later
    // change event at the same place decodes nothing.
    f.LastTrackPos = fit.position;
    track.setEnabled(wasEnabled);
    // The thumb is shown exactly while the track bar can be moved.
    track.setProperty("SliderVisible", wasEnabled);
    ui.frames->setText(std::to_string(fit.max));
}

// Leaves the viewer empty and its track disabled; fitTrack preserves that state, so whoever loads
// something next must enable the track again. The decoder is not touched.
void resetViewer(TMAINForm& f, const ViewerUi& ui)
{
    f.VideoDuration = 0;
    f.VideoFrameCount = 0;
    f.VideoPosition = 0;
    f.FrameBitmap = QImage();
    fillSkyBlue(*f.mediaPanels->PImage);
    ui.track->setEnabled(false);
    ui.track->setPosition(0);
    fitTrack(f, ui);
}

// file: the stored name (GBK), shown as it is and opened at its host path.
bool openInViewer(TMAINForm& f, const ViewerUi& ui, const std::string& file)
{
    // Clearing comes before opening, so a file that cannot be opened leaves an empty view rather
    // than the previous movie's frame.
    resetViewer(f, ui);
    qm::video::Decoder& decoder = f.mediaParts->decoder;
    std::string why;
    if (!decoder.open(qm::paths::fromStored(file), &why)) {
        qm::confirmationBox(G("File error 01。"), qm::BoxButtons::Ok);
        return false;
    }
    ui.fileName->setText(file);
    ui.fileSize->setText(qm::movie::sizeText(decoder.fileSize()));
    const std::int64_t fileDuration = decoder.durationUs();
    // kNoValue marks a file without a stated duration. It must not be shown or stored as a time,
    // so the duration label and VideoDuration are set under this test.
    const bool durationKnown = fileDuration != qm::video::kNoValue;
    if (durationKnown)
        ui.duration->setText(qm::MediaTimeToStr(fileDuration));

    for (int i = 0; i < decoder.streamCount(); ++i) {
        const qm::video::StreamInfo s = decoder.stream(i);
        if (!s.isVideo)
            continue;
        ui.fps->setText(qm::movie::rateText(s.rateNum, s.rateDen));
        ui.pictureSize->setText(qm::movie::pictureSizeText(s.width, s.height));
        // A stream may report no size; at least one pixel each way keeps the view and its bitmap
        // valid.
        const int w = std::max(1, s.width);
        const int h = std::max(1, s.height);
        f.mediaPanels->PImage->setBounds(f.mediaPanels->PImage->Left(), f.mediaPanels->PImage->Top(), w, h);
        f.mediaPanels->PPanel->setBounds(f.mediaPanels->PPanel->Left(), f.mediaPanels->PPanel->Top(), w, h);
        fitTrack(f, ui);
        f.mediaPanels->PImage->newBitmap(w, h, kSkyBlue);
        if (f.FrameBitmap.width() > 0) {
            qm::Canvas canvas(&f.mediaPanels->PImage->Picture());
            qm::DrawBitmapFit(canvas, f.FrameBitmap);
            f.mediaPanels->PImage->changed();
        } else {
            // This reset also zeroes VideoDuration and VideoFrameCount, which is why both are
            // filled in after the loop and not before it.
            resetViewer(f, ui);
        }
    }

    // Moving the track needs a duration to turn a position into a time, and a video stream to
    // decode. image2 is FFmpeg's format name for still image files, which have nothing to move
    // through.
    ui.track->setEnabled(durationKnown && decoder.formatName() != "image2" && decoder.hasVideo());
    if (durationKnown)
        f.VideoDuration = fileDuration;
    if (decoder.hasVideo()) {
        const qm::video::StreamInfo first = decoder.firstVideo();
        // The rate is a fraction. With a denominator of zero the frame count stays 0, as the reset
        // left it.
        if (first.rateDen > 0)
            f.VideoFrameCount = qm::movie::frameCount(first.durationUs, fileDuration, first.rateNum, first.rateDen);
        nextFrame(f, ui);
    }
    // The second fit uses the real frame count, and takes over as LastTrackPos the position that
    // showing the first frame gave the track.
    fitTrack(f, ui);
    return true;
}

// The video part of a track-bar move: the frame of the new position is
// decoded and shown. True when it ran (the move was the operator's or the
// generation's, not the viewer's own).
bool trackMoved(TMAINForm& f, const ViewerUi& ui)
{
    qm::TTrackBar& track = *ui.track;
    const int position = track.Position();
    // A move is ignored when the viewer made it itself, when the track is disabled, when nothing
    // with video is open, or when the position was already handled.
    if (f.SeekBusy || !track.Enabled() || !f.mediaParts->decoder.hasVideo() || position == f.LastTrackPos)
        return false;
    // Whatever the decoding does, the position counts as reached and the
    // labels follow; a failure goes on to the caller afterwards.
    std::exception_ptr failure;
    {
        // While this is set, showFrame does not move the track to match the frame's timestamp, so
        // the thumb stays where the operator put it.
        FlagScope busy(f.SeekBusy);
        try {
            // Next and Prev go through the decoder's single-frame calls; other moves turn the
            // position into a time from the track's maximum and the duration, and seek there.
            switch (qm::movie::stepFor(position, f.LastTrackPos)) {
            case qm::movie::Step::Next: nextFrame(f, ui); break;
            case qm::movie::Step::Prev: prevFrame(f, ui); break;
            case qm::movie::Step::Seek:
                seekFrame(f, ui, qm::movie::seekTarget(position, track.Max(), f.VideoDuration));
                break;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        f.LastTrackPos = position;
    }
    ui.positionTime->setText(qm::MediaTimeToStr(f.VideoPosition));
    ui.currentFrame->setText(std::to_string(position));
    // Rethrown after SeekBusy is cleared and LastTrackPos stored, so a failed frame does not block
    // later moves.
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// One button starts and stops. Either way the track goes back to 0, so playing begins at the first
// position and stopping rewinds.
void playClicked(const ViewerUi& ui)
{
    if (ui.fileName->Text().empty())
        return;
    // From here on the track-bar handlers also copy decoded frames to the area or to the screen
    // picture, not just to the viewer.
    InteractiveView = 1;
    ui.track->setPosition(0);
    ui.timer->setInterval(qm::movie::playIntervalMs(ui.fps->Text()));
    ui.timer->setEnabled(!ui.timer->Enabled());
    ui.play->setCaption(ui.play->Caption() == G(kPlay) ? G(kStop) : G(kPlay));
}

// Decodes nothing itself: moving the track raises the change handler, which shows the frame. With
// a maximum of 3, ticks go to 1, 2 and 3; the fourth rewinds to 0, stops the timer and restores
// the play caption.
void playTick(const ViewerUi& ui)
{
    if (ui.track->Position() < ui.track->Max()) {
        ui.track->setPosition(ui.track->Position() + 1);
        ui.play->setCaption(G(kStop));
    } else {
        ui.track->setPosition(0);
        ui.timer->setEnabled(false);
        ui.play->setCaption(G(kPlay));
    }
}

} // namespace

// Returns false after telling the operator that the file could not be opened.
bool TMAINForm::OpenMovieInViewer(Viewer viewer, const std::string& file)
{
    return openInViewer(*this, viewerUi(*this, viewer), file);
}

void TMAINForm::ResetMovieView() { resetViewer(*this, viewerUi(*this, Viewer::Animation)); }
void TMAINForm::UpdateMovieTrackBar() { fitTrack(*this, viewerUi(*this, Viewer::Animation)); }
void TMAINForm::ShowMovieFrame() { showFrame(*this, viewerUi(*this, Viewer::Animation)); }
void TMAINForm::SeekMovieFrame(std::int64_t targetUs) { seekFrame(*this, viewerUi(*this, Viewer::Animation), targetUs); }
void TMAINForm::NextMovieFrame() { nextFrame(*this, viewerUi(*this, Viewer::Animation)); }
void TMAINForm::PrevMovieFrame() { prevFrame(*this, viewerUi(*this, Viewer::Animation)); }
void TMAINForm::ResetBackMovieView() { resetViewer(*this, viewerUi(*this, Viewer::Background)); }
void TMAINForm::UpdateBackMovieTrackBar() { fitTrack(*this, viewerUi(*this, Viewer::Background)); }
void TMAINForm::ShowBackMovieFrame() { showFrame(*this, viewerUi(*this, Viewer::Background)); }
void TMAINForm::SeekBackMovieFrame(std::int64_t targetUs)
{
    seekFrame(*this, viewerUi(*this, Viewer::Background), targetUs);
}
void TMAINForm::NextBackMovieFrame() { nextFrame(*this, viewerUi(*this, Viewer::Background)); }
void TMAINForm::PrevBackMovieFrame() { prevFrame(*this, viewerUi(*this, Viewer::Background)); }

// A GIF is drawn from the bytes kept by splitPictureFrames, any other file through the decoder.
// Both ways then refresh the area's cell and its border.
void TMAINForm::TrackBar1Change(qm::Sender)
{
    if (TCellBmp* cell = CurCell.data())
        cell->setTransparent(true);
    const ViewerUi ui = viewerUi(*this, Viewer::Animation);
    if (qm::movie::namesGif(mediaPanels->DH_E_WJM->Text())) {
        GifFrameIndex = mediaPanels->TrackBar1->Position();
        // Null when the position lies outside the split frames or no bytes were kept; the pictures
        // then stay as they are.
        const QImage frame = gifFrame(GifFrameIndex);
        if (frame.isNull())
            return;
        saveScratch(qm::workbmp::viewerFrame(GifFrameIndex), frame);
        mediaPanels->PImage->setPicture(frame);
        screenPanel->Image1->setPicture(qm::media::stretchTo(frame, areaInnerSize()));
        // The order of the tests matters: the thumbnail is set even during an export, and just the
        // border step is held back.
        if (PutCellThumbnail(screenPanel->Image1) && PnExporting <= 0)
            mediaBorderStep();
        return;
    }
    if (!trackMoved(*this, ui))
        return;
    if (InteractiveView > 0 && mediaPanels->TrackBar1->Max() > 0) {
        screenPanel->Image1->setPicture(mediaPanels->PImage->Picture());
        screenPanel->Image2->setPicture(qm::media::stretchTo(screenPanel->Image1->Picture(), areaInnerSize()));
        // Here the export test comes first, so during an export neither the thumbnail nor the
        // border is touched.
        if (PnExporting <= 0 && PutCellThumbnail(screenPanel->Image2))
            mediaBorderStep();
    } else if (PnExporting <= 0) {
        mediaBorderStep();
    }
}

void TMAINForm::TrackBar2Change(qm::Sender)
{
    const ViewerUi ui = viewerUi(*this, Viewer::Background);
    if (qm::movie::namesGif(programPanel->Edit17->Text())) {
        GifFrameIndex = programPanel->TrackBar2->Position();
        const QImage frame = gifFrame(GifFrameIndex);
        if (frame.isNull())
            return;
        // One fixed scratch name serves all background frames, each overwriting the last, whereas
        // the animation viewer writes one per frame index.
        saveScratch(qm::workbmp::viewerFrame(1), frame);
        showOnScreenPicture(*this, frame);
        return;
    }
    if (!trackMoved(*this, ui))
        return;
    // The background viewer's decoded frames also land in the animation panel's PImage, so that is
    // where the picture is taken from.
    if (InteractiveView > 0 && programPanel->TrackBar2->Max() > 0)
        showOnScreenPicture(*this, mediaPanels->PImage->Picture());
}

void TMAINForm::BitBtn3Click(qm::Sender) { playClicked(viewerUi(*this, Viewer::Animation)); }
void TMAINForm::BitBtn2Click(qm::Sender) { playClicked(viewerUi(*this, Viewer::Background)); }
void TMAINForm::Timer2Timer(qm::Sender) { playTick(viewerUi(*this, Viewer::Animation)); }
void TMAINForm::Timer3Timer(qm::Sender) { playTick(viewerUi(*this, Viewer::Background)); }

void TMAINForm::PImageClick(qm::Sender)
{
    if (FrameBitmap.width() <= 0 || FrameBitmap.height() <= 0)
        return;
    ZoomForm zoom(this);
    zoom.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    char caption[96];
    std::snprintf(caption, sizeof caption, "%dx%d -- %s", FrameBitmap.width(), FrameBitmap.height(),
                  qm::MediaTimeToStr(VideoPosition).c_str());
    zoom.setCaption(caption);
    auto* picture = new qm::TImage("ZoomImage", &zoom);
    picture->setBounds(0, 0, FrameBitmap.width(), FrameBitmap.height());
    // A deep copy, so the window's picture does not depend on FrameBitmap, which showFrame and
    // resetViewer replace.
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
    // availableGeometry leaves out the taskbar, so the window is centred in the usable part of the
    // primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        zoom.move(screen->availableGeometry().center() - zoom.rect().center());
    zoom.showModal();
}

void TMAINForm::CloseZoomForm(qm::Sender sender)
{
    auto* widget = dynamic_cast<QWidget*>(sender.object);
    if (!widget)
        return;
    // A TForm ends its modal loop through the modal result; any other kind of window is simply
    // closed.
    if (auto* form = dynamic_cast<qm::TForm*>(widget->window()))
        form->setModalResult(qm::ModalResult::Cancel);
    else
        widget->window()->close();
}

// True means the current cell took the picture, which callers use to decide on the border step.
// Nothing to put, or no current area cell, gives false; a failure while setting it throws.
bool TMAINForm::PutCellThumbnail(const qm::TImage* source)
{
    // areaCellIsCurrent has to pass before CurCell is dereferenced below.
    if (!source || source->Picture().isNull() || !qm::canvas::areaCellIsCurrent(*this))
        return false;
    if (std::string error; !qm::canvas::setCellThumbnail(*CurCell, source->Picture(), &error))
        throw std::runtime_error(error);
    return true;
}

void TMAINForm::mediaBorderStep()
{
    if (CurAreaNo < 1 || CurAreaNo > kAreaSlots)
        return;
    const TjiemuProp& program = currentProgram();
    // A border of 1 is handled here too, although areaInset counts it as taking no room; a height
    // of 0 means there is none.
    if (program.AreaBorderHeight[CurAreaNo] > 0)
        fenqu_lsbk_hy(program.AreaBorderName[CurAreaNo]);
}

std::int32_t TMAINForm::splitPictureFrames(const std::string& file, const qm::media::FrameFileRule& rule,
                                           qm::media::SplitMode mode)
{
    // file is a stored name (GBK), as records and edits hold it.
    const std::filesystem::path path = qm::paths::fromStored(file);
    std::string error;
    const std::int32_t count = qm::media::SplitPictureFrames(path, qm::paths::bmpWorkDir(), rule, mode, &error);
    // gifFrame relies on this count and on splitBytes together, so both are replaced at every
    // split, also when it fails.
    GifFrameCount = count;
    mediaParts->splitFile = path;
    mediaParts->splitBytes.clear();
    if (count > 0) {
        std::string why;
        // If the file cannot be read back, the count is still returned for the frames already
        // split, but gifFrame then gives null images.
        if (!qm::readFileBytes(path, &mediaParts->splitBytes, &why))
            mediaParts->splitBytes.clear();
    } else {
        qm::confirmationBox(G("File error 01。"), qm::BoxButtons::Ok);
    }
    return count;
}

QImage TMAINForm::gifFrame(std::int32_t index)
{
    // Frames count from 0: with GifFrameCount at 5, indexes 0 to 4 are valid and 5 gives a null
    // image.
    if (index < 0 || index >= GifFrameCount || mediaParts->splitBytes.empty())
        return {};
    std::string error;
    return qm::media::pictureFrame(mediaParts->splitBytes, index, &error);
}

void TMAINForm::Button1Click(qm::Sender)
{
    // The progress callback processes events while converting, so this handler can be entered
    // again; the flag turns that second call away.
    if (mediaParts->aviConverting)
        return;
    FlagScope running(mediaParts->aviConverting);
    // The frames belong to the area current now, whatever is chosen while
    // the conversion runs.
    qm::avi::Target target;
    target.workDir = qm::paths::bmpWorkDir();
    if (BrowseMode > 0)
        target.browseDir = qm::paths::browseDir();
    // Screens are numbered from 1 in CurScreenNo, but the target wants an index from 0: screen 1
    // becomes 0.
    target.screenIndex = CurScreenNo - 1;
    target.program = CurProgramNo;
    target.area = CurAreaNo;
    const bool hasArea = CurAreaNo >= 1 && CurAreaNo <= kAreaSlots;
    // Fetched once, before events are processed, so the page counts go to the program that was
    // current at the click. It is null when no usable area is selected.
    TjiemuProp* program = hasArea ? &currentProgram() : nullptr;

    screenPanel->Image1->setVisible(false);
    mediaPanels->Button1->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string statusBefore = docks->StatusBar1->panelText(0);
    // Puts the cursor, controls and status text back on each way out, including the throw for a
    // failed conversion. Being declared after the running flag, it is destroyed first, so the
    // window is restored before a new run is allowed.
    struct Restore {
        TMAINForm& f;
        std::string status;
        ~Restore()
        {
            QApplication::restoreOverrideCursor();
            f.screenPanel->Image1->setVisible(true);
            f.mediaPanels->Button1->setEnabled(true);
            f.docks->StatusBar1->setPanelText(0, status);
        }
    } restore{*this, statusBefore};

    std::int64_t length = 0;
    bool begun = false;
    const auto started = [&](std::int64_t streamLength, int) {
        // Stays false if the conversion fails before its stream is known; the area's page count is
        // then left alone.
        begun = true;
        length = streamLength;
        // The controls take an int: a length of 3000000000 becomes 2147483647, and a negative one
        // becomes 0.
        const int shown = static_cast<int>(std::clamp<std::int64_t>(streamLength, 0, std::numeric_limits<std::int32_t>::max()));
        mediaPanels->DH_E_ZZS->setText(std::to_string(streamLength));
        mediaPanels->SH_SP_TQZS->setMaxValue(std::max(1, shown));
        VideoFrameCount = shown;
        // Enabled before UpdateMovieTrackBar, which keeps the state it finds; VideoFrameCount
        // above must be set by then as well.
        mediaPanels->TrackBar1->setEnabled(true);
        mediaPanels->TrackBar1->setMax(std::min(shown, qm::movie::kTrackMaxCap));
        mediaPanels->TrackBar1->setTickInterval(1);
        mediaPanels->TrackBar1->setPageStep(2);
        mediaPanels->TrackBar1->setPosition(0);
        UpdateMovieTrackBar();
        if (program)
            program->AreaPages[target.area] = 0;
    };
    const auto progress = [&](int k, const QImage& frame) {
        if (program)
            program->AreaPages[target.area] = k + 1;
        mediaPanels->ImageGIF->setPicture(frame);
        screenPanel->Image1->setPicture(frame);
        // With k at 0 and a length of 120 the status reads "AVI2GIF 1/120".
        docks->StatusBar1->setPanelText(0, "AVI2GIF " + std::to_string(k + 1) + "/" + std::to_string(length));
        // Keeps the window painting during a long conversion, but also lets other input through;
        // the target was captured beforehand for that reason.
        QApplication::processEvents();
    };
    const qm::avi::Result result
        = qm::avi::convert(qm::paths::fromStored(CurFileName), target, progress, started);
    // The area has the frames written, also when a frame failed part way.
    if (program && begun)
        program->AreaPages[target.area] = result.framesWritten;
    // Thrown after the page count is stored, so the frames that were written still count.
    if (!result.ok)
        throw std::runtime_error(result.error);

    // What was written is what the area has.
    VideoFrameCount = result.framesWritten;
    mediaPanels->DH_E_ZZS->setText(std::to_string(result.framesWritten));
    mediaPanels->SH_SP_TQZS->setMaxValue(std::max(1, result.framesWritten));
    UpdateMovieTrackBar();

    MediaParts& parts = *mediaParts;
    // The movie reads from the buffer and the buffer from aviGif, so they are released in that
    // order before the bytes are replaced.
    parts.aviGifMovie.reset();
    parts.aviGifBuffer.reset();
    // The bytes are copied because result is local, while the movie keeps reading them after this
    // handler returns.
    parts.aviGif = QByteArray(result.gif.data(), static_cast<qsizetype>(result.gif.size()));
    parts.aviGifBuffer = std::make_unique<QBuffer>(&parts.aviGif);
    parts.aviGifBuffer->open(QIODevice::ReadOnly);
    parts.aviGifMovie = std::make_unique<QMovie>(parts.aviGifBuffer.get(), QByteArray("gif"));
    QObject::connect(parts.aviGifMovie.get(), &QMovie::frameChanged, mediaPanels->ImageGIF, [this](int) {
        // RGB32 has no alpha channel, so the control receives opaque frames.
        mediaPanels->ImageGIF->setPicture(mediaParts->aviGifMovie->currentImage().convertToFormat(QImage::Format_RGB32));
    });
    parts.aviGifMovie->start();

    mediaPanels->ButtonSave->setEnabled(true);
    mediaPanels->ButtonSave->setFocus();
    if (qm::canvas::areaCellIsCurrent(*this)) {
        TCellPicture picture;
        picture.setBitmap(screenPanel->Image1->Picture());
        CurCell->setPicture(picture);
    }
}

void TMAINForm::connectMovieViewerHandlers()
{
    // Must run before any viewer routine, since they all reach the decoder or the split data
    // through mediaParts. Calling it again would replace them with empty ones.
    mediaParts = std::make_shared<MediaParts>();
    mediaPanels->TrackBar1->OnChange = [this](qm::Sender s) { TrackBar1Change(s); };
    programPanel->TrackBar2->OnChange = [this](qm::Sender s) { TrackBar2Change(s); };
    mediaPanels->BitBtn3->OnClick = [this](qm::Sender s) { BitBtn3Click(s); };
    programPanel->BitBtn2->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };
    // Both timers are stopped before they get their handlers, so nothing ticks until a play button
    // starts them.
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
    Timer2->setOnTimer([this](qm::Sender s) { Timer2Timer(s); });
    Timer3->setOnTimer([this](qm::Sender s) { Timer3Timer(s); });
    mediaPanels->PImage->OnMouseUp = [this](qm::Sender s, qm::MouseButton button, qm::ShiftState, int, int) {
        if (button == qm::MouseButton::Left)
            PImageClick(s);
    };
    mediaPanels->Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
}
