// The window's routines that now live in a panel: the main window answers
// for them (WindowHost, and callers that still name them on the window) by
// forwarding to the panel that holds them. One section per window folder.

#include "window/mainform.h"

// ---- window/canvas ----


// ---- window/text ----


// ---- window/clockmedia ----

#include "platform/widgets/timers.h"
#include "window/clockmedia/background_panel.h"

void TMAINForm::jmbj_jmbj() { panels.background->jmbj_jmbj(); }
std::int32_t TMAINForm::splitBackgroundFrames(const std::string& file, const qm::media::FrameFileRule& rule,
                                              qm::media::SplitMode mode)
{
    return splitPictureFrames(file, rule, mode);
}
bool TMAINForm::openBackgroundMovie(const std::string& file) { return OpenMovieInViewer(Viewer::Background, file); }
void TMAINForm::fitBackgroundTrack(std::int32_t frames)
{
    VideoFrameCount = frames;
    UpdateBackMovieTrackBar();
}
void TMAINForm::stopAnimationPlayer() { Timer2->setEnabled(false); }
void TMAINForm::stopBackgroundPlayer() { Timer3->setEnabled(false); }
void TMAINForm::setCurFileName(const std::string& file) { CurFileName = file; }

// ---- window/preview ----


// ---- window/link ----


// ---- window/groups ----

