#pragma once
// The live controls of a preview plan: the program's running-border frame,
// the background picture, and per area a running-border frame holding
// the control that plays it. The setup functions copy a plan's values into
// one control each; buildPreviewControls makes the whole tree on the
// program frame, which owns it (freeing the frame frees every control).

#include <vector>

#include <QWidget>

#include "platform/widgets/image_control.h"
#include "preview/preview_plan.h"
#include "window/preview/led_frame.h"
#include "window/preview/pic_show.h"
#include "window/preview/pic_show_next.h"
#include "window/preview/preview_clocks.h"
#include "window/preview/run_image.h"

namespace qm::window::preview {

using qm::preview::AreaPlan;
using qm::preview::BackgroundPlan;
using qm::preview::ClockPlan;
using qm::preview::CountdownPlan;
using qm::preview::FramePlan;
using qm::preview::PreviewPlan;

// Geometry, pattern sizes, edge files, shift interval and run mode.
void setupFrame(TLedFrame& frame, const FramePlan& plan);
void setupPictureShow(TPicShow& show, const AreaPlan& area);
void setupPagedImage(TPICSHOWNEXT& paged, const AreaPlan& area);
void setupFrameSequence(TRUNIMAGE& frames, const AreaPlan& area);
void setupClockTexts(ClockTexts& texts, const ClockPlan& clock);
void setupDialHands(TBmpClock& dial, const ClockPlan& clock);
void setupCountdown(TENDTOTIME& countdown, const CountdownPlan& plan);
// The background picture in its place; false when its file cannot be read.
bool setupBackground(TImage& picture, const BackgroundPlan& plan);

struct PreviewControls {
    TImage* background = nullptr;           // nullptr without a background picture
    std::vector<TLedFrame*> areaFrames;       // index = area - 1
    std::vector<QWidget*> areaContents;       // nullptr for a frame-only area
};

// Sets the program frame up from the plan and builds the rest of the tree
// on it, every timer on `clock` (nullptr: the default clock), then starts
// it. A picture that cannot be read leaves its control empty and stopped;
// the rest plays.
PreviewControls buildPreviewControls(TLedFrame& programFrame, const PreviewPlan& plan, TimerClock* clock = nullptr);

} // namespace qm::window::preview
