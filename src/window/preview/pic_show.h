#pragma once
// TPicShow: the preview's picture show. It cuts one bitmap file into pages of
// its own size and plays them endlessly: each page enters by a transition
// style, stays Stoptime ms, and the next page follows. A transition runs its
// progress from 0 to 1000 by Step every Delay ms; each frame is drawn afresh
// from the old picture by the style's procedure (transition_effects.h).
//
// Unlike the class this follows, every interval is a 32-bit value (a 70 s
// stay lasts 70 s), a control smaller than one pixel activates without
// content, and changing Active during a transition stops that transition
// first, so the control never stays busy for ever.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QImage>

#include "platform/widgets/image_control.h"
#include "platform/widgets/timers.h"

namespace qm {

class TPicShow : public TImage {
public:
    using TCustomDrawEvent = std::function<void(Sender, const QImage& picture, QImage& screen)>;

    // clock: the clock of its two timers (nullptr: the default clock).
    explicit TPicShow(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);
    ~TPicShow() override;

    bool Active() const { return active_; }
    // True: load PICFILENAME, cut it into pages and start; False: stop.
    // Throws std::runtime_error when the file cannot be read as a bitmap.
    void setActive(bool on);

    std::filesystem::path PICFILENAME;
    int FROMCOUNT = 0;        // 0: start from black; 1: first page at once
    bool clearscreen = false; // every transition starts from black
    bool Reverse = false;     // progress runs from 1000 down to 0
    bool ExactTiming = false; // step amount follows the elapsed time
    bool OverDraw = true;     // start from the picture shown when sizes match
    bool Threaded = true;     // timer-driven; false runs each transition in a loop
    // 0: pages side by side (cut by width); 1: one under another (by height).
    int PageDirection = 0;
    // 1: pages from the last to the first.
    int ReversePages = 0;
    // Placement of the picture in the control (with the inherited Stretch).
    bool Proportional = false;
    bool Center = false;

    int Delay() const { return delay_; }
    void setDelay(int ms);
    int Stoptime() const { return stoptime_; }
    void setStoptime(int ms);
    int Step() const { return step_; }
    void setStep(int step);
    int Style() const { return style_; }
    void setStyle(int style);
    std::string StyleName() const;
    void setStyleName(const std::string& name);

    TCustomDrawEvent OnStart;
    TCustomDrawEvent OnCustomDraw;
    TCustomDrawEvent OnAfterNewFrame;
    TNotifyEvent OnComplete;
    TNotifyEvent OnStop;

    void Execute();
    void Stop();
    // Empties the frame shown, when no transition runs.
    void Clear();
    void SetProgress(int value);

    // State a caller or a test may read.
    bool Busy() const { return busy_; }
    int Progress() const { return progress_; }
    int PageCount() const { return pageCount_; }
    int PageIndex() const { return pageIndex_; }
    const TTimer& StepTimer() const { return stepTimer_; }
    const TTimer& StayTimer() const { return stayTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void deactivate();
    QImage page(int index) const;
    void prepare();
    void animate();
    void fetchNextPage();
    bool advance();
    void updateFrame();
    void finish();
    void onStepTimer();

    TimerClock& clock_;
    TTimer stepTimer_;
    TTimer stayTimer_;
    bool active_ = false;
    int delay_ = 0;
    int stoptime_ = 0;
    int step_ = 4;
    int style_ = 51;
    bool manual_ = false;

    int pageCount_ = 1;
    int pageIndex_ = 1;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    int progress_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    bool destroying_ = false;
    // Counts transitions, so a blocking loop notices that its own transition
    // was stopped (and another perhaps started) while it waited.
    unsigned transition_ = 0;
    std::int64_t startTick_ = 0;

    QImage sourceImage_;
    QImage nextPage_;
    QImage blankPage_;
    QImage followingPage_;
    QImage frameBitmap_;
    QImage oldFrame_;
    QImage newFrame_;
};

} // namespace qm
