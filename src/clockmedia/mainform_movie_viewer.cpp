// The frame viewers of the animation panel and the program background.

#include "clockmedia/media_parts.h"

// Ignores both arguments and returns false, so a caller sees no movie opened; the frame and slider
// methods below it leave all state as it was.
bool TMAINForm::OpenMovieInViewer(Viewer, const std::string&) { return false; }
void TMAINForm::ResetMovieView() {}
void TMAINForm::UpdateMovieTrackBar() {}
void TMAINForm::ShowMovieFrame() {}
void TMAINForm::SeekMovieFrame(std::int64_t) {}
void TMAINForm::NextMovieFrame() {}
void TMAINForm::PrevMovieFrame() {}
void TMAINForm::ResetBackMovieView() {}
void TMAINForm::UpdateBackMovieTrackBar() {}
void TMAINForm::ShowBackMovieFrame() {}
void TMAINForm::SeekBackMovieFrame(std::int64_t) {}
void TMAINForm::NextBackMovieFrame() {}
void TMAINForm::PrevBackMovieFrame() {}
void TMAINForm::TrackBar1Change(qm::Sender) {}
void TMAINForm::TrackBar2Change(qm::Sender) {}
void TMAINForm::BitBtn3Click(qm::Sender) {}
void TMAINForm::BitBtn2Click(qm::Sender) {}
void TMAINForm::Timer2Timer(qm::Sender) {}
void TMAINForm::Timer3Timer(qm::Sender) {}
void TMAINForm::PImageClick(qm::Sender) {}
void TMAINForm::CloseZoomForm(qm::Sender) {}
bool TMAINForm::PutCellThumbnail(const qm::TImage*) { return false; }
void TMAINForm::mediaBorderStep() {}
// Writes no files and returns 0 frames whatever the rule or mode.
std::int32_t TMAINForm::splitPictureFrames(const std::string&, const qm::media::FrameFileRule&, qm::media::SplitMode)
{
    return 0;
}
// Returns a null image, so callers have to test isNull before using its size or pixels.
QImage TMAINForm::gifFrame(std::int32_t) { return {}; }
void TMAINForm::Button1Click(qm::Sender) {}
// Each call makes a new MediaParts; an earlier one is freed once its last shared owner lets go.
void TMAINForm::connectMovieViewerHandlers() { mediaParts = std::make_shared<MediaParts>(); }
