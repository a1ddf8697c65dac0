/*
 * Plays the pages of one bitmap as a chain of transitions driven by two timers. setActive() loads
 * and cuts the bitmap and arms the stay timer, whose tick calls Execute(); prepare() then fixes
 * the old and new frames and animate() starts the progress. In timer mode each step tick calls
 * advance(), which redraws through SetProgress() and updateFrame(), until finish() arms the stay
 * timer again. busy_ admits one transition at a time, and Stop() ends one early through the same
 * finish().
 */
#include "window/preview/pic_show.h"

#include "preview/effects.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <QPainter>

#include "platform/gui/bmp.h"
#include "preview/paging.h"
#include "window/preview/transition_effects.h"

namespace qm {
namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative char values other
               // than EOF.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

QImage blackImage(int w, int h)
{
    QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

TPicShow::TPicShow(std::string name, QWidget* parent, TimerClock* clock)
    : TImage(std::move(name), parent),
      clock_(clock ? *clock : defaultTimerClock()),
      stepTimer_("StepTimer", &clock_),
      stayTimer_("StayTimer", &clock_)
{
    resize(100, 100);
    stepTimer_.setEnabled(false);
    stayTimer_.setEnabled(false);
    stepTimer_.setInterval(delay_);
    stayTimer_.setInterval(stoptime_);
    stepTimer_.setOnTimer([this](Sender) { onStepTimer(); });
    stayTimer_.setOnTimer([this](Sender) { Execute(); });
}

TPicShow::~TPicShow()
{
    // Set before Stop(), so that finish() returns before it calls handlers or arms a timer on an
    // object being destroyed.
    destroying_ = true;
    Stop();
}

void TPicShow::setDelay(int ms)
{
    delay_ = std::max(ms, 0);
    stepTimer_.setInterval(delay_);
}

void TPicShow::setStoptime(int ms)
{
    stoptime_ = std::max(ms, 0);
    stayTimer_.setInterval(stoptime_);
}

void TPicShow::setStep(int step)
{
    step_ = preview::storedStep(std::max(step, 0));
}

void TPicShow::setStyle(int style)
{
    if (style == style_ || style < 0 || style > preview::EffectCount)
        return;
    style_ = style;
    // A style changed during a transition takes effect with the next frame, since updateFrame()
    // reads style_ afresh and draws from the untouched old frame.
    if (busy_ && manual_ && !stopping_)
        updateFrame();
}

std::string TPicShow::StyleName() const
{
    if (style_ == 0)
        return "Custom";
    const auto& names = window::transitionTable().name;
    return names ? names(style_) : std::string();
}

void TPicShow::setStyleName(const std::string& name)
{
    if (sameIgnoringCase(name, "Custom")) {
        setStyle(0);
        return;
    }
    const auto& names = window::transitionTable().name;
    if (!names)
        return;
    for (int n = 1; n <= preview::EffectCount; ++n) {
        if (sameIgnoringCase(names(n), name)) {
            setStyle(n);
            return;
        }
    }
}

void TPicShow::deactivate()
{
    // A transition still running would keep the control busy for good once
    // its step timer is off: end it first.
    if (busy_)
        Stop();
    // The null picture makes Execute() return at once, and the null frameBitmap_ below keeps the
    // next prepare() from starting on a frame of the former content.
    Picture() = QImage();
    changed();
    frameBitmap_ = QImage();
    nextPage_ = QImage();
    stayTimer_.setEnabled(false);
    stepTimer_.setEnabled(false);
}

QImage TPicShow::page(int index) const
{
    const int w = width();
    const int h = height();
    // index counts from 1: at a width of 100, page 3 starts at x 200.
    if (PageDirection == 1)
        return sourceImage_.copy(0, (index - 1) * h, w, h);
    return sourceImage_.copy((index - 1) * w, 0, w, h);
}

void TPicShow::setActive(bool on)
{
    deactivate();
    if (!on) {
        active_ = false;
        return;
    }
    pageIndex_ = 1;
    const int w = width();
    const int h = height();
    // Nothing to cut pages of: the control shows no content.
    if (w < 1 || h < 1) {
        active_ = true;
        return;
    }
    std::string error;
    QImage loaded = bmp::read(PICFILENAME, &error);
    if (loaded.isNull())
        throw std::runtime_error(error.empty() ? "cannot read " + PICFILENAME.string() : error);
    imageWidth_ = loaded.width();
    imageHeight_ = loaded.height();
    blankPage_ = blackImage(w, h);
    const bool down = PageDirection == 1;
    const bool reverse = ReversePages == 1;
    pageCount_ = down ? preview::pageCount(imageHeight_, h) : preview::pageCount(imageWidth_, w);
    // Widened (or heightened) to whole pages; the added strip is black.
    sourceImage_ = down ? loaded.copy(0, 0, imageWidth_, pageCount_ * h) : loaded.copy(0, 0, pageCount_ * w, imageHeight_);
    pageIndex_ = reverse ? pageCount_ : 1;
    // With more than one page, nextPage_ and followingPage_ hold the first two in playing order
    // and pageIndex_ names the one to load after that stage. A single page follows itself.
    if ((down ? imageHeight_ > h : imageWidth_ > w)) {
        nextPage_ = page(pageIndex_);
        followingPage_ = page(reverse ? pageIndex_ - 1 : pageIndex_ + 1);
        pageIndex_ = preview::nextPage(pageIndex_, pageCount_, reverse);
    } else {
        nextPage_ = page(pageIndex_);
        followingPage_ = nextPage_;
        pageIndex_ = 1;
    }
    if (FROMCOUNT == 0) {
        setPicture(blankPage_);
    } else if (FROMCOUNT == 1) {
        // The first page is already on screen and the first prepare() takes the second from
        // followingPage_, so the index moves on once more. With three pages played forward,
        // fetchNextPage() then loads page 3 rather than page 2 again.
        pageIndex_ = preview::nextPage(pageIndex_, pageCount_, reverse);
        setPicture(nextPage_);
    }
    stayTimer_.setInterval(stoptime_);
    stayTimer_.setEnabled(true);
    stepTimer_.setEnabled(false);
    active_ = true;
    // Execute() needs a picture, so the black page is set above. It comes last because with
    // Threaded off it returns only after the transition has ended or been stopped.
    if (FROMCOUNT == 0)
        Execute();
}

void TPicShow::Execute()
{
    if (Picture().isNull() || busy_)
        return;
    busy_ = true;
    ++transition_;
    try {
        prepare();
        if (!manual_ && !stopping_)
            animate();
    } catch (...) {
        // OnStart may throw out of prepare(); without this reset busy_ would stay set and block
        // later calls.
        newFrame_ = QImage();
        oldFrame_ = QImage();
        busy_ = false;
        throw;
    }
}

void TPicShow::prepare()
{
    const int pw = Picture().width();
    const int ph = Picture().height();
    // Normally a transition starts from the last frame drawn. The other branch serves the first
    // one after activation, a changed picture size, or OverDraw off.
    if (OverDraw && !frameBitmap_.isNull() && frameBitmap_.width() == pw && frameBitmap_.height() == ph) {
        oldFrame_ = frameBitmap_.copy();
    } else {
        oldFrame_ = blackImage(pw, ph);
        nextPage_ = nextPage_.copy(0, 0, pw, ph);
        if (FROMCOUNT == 0) {
            oldFrame_ = blankPage_.copy(0, 0, pw, ph);
        } else if (FROMCOUNT == 1) {
            oldFrame_ = nextPage_.copy();
            nextPage_ = followingPage_.copy(0, 0, pw, ph);
        }
    }
    if (clearscreen)
        oldFrame_.fill(Qt::black);
    oldFrame_ = oldFrame_.convertToFormat(QImage::Format_RGB32);
    // The style procedures work on two images of equal size and format, so both frames are brought
    // to pw x ph in RGB32.
    newFrame_ = nextPage_.copy(0, 0, pw, ph).convertToFormat(QImage::Format_RGB32);
    if (frameBitmap_.width() != pw || frameBitmap_.height() != ph)
        frameBitmap_ = blackImage(pw, ph);
    progress_ = Reverse ? 1000 : 0;
    update();
    // The stay timer rests while a transition runs; finish() turns it on again unless the
    // transition was stopped.
    stayTimer_.setEnabled(false);
    // The handler gets oldFrame_ itself, so what it draws there shows in later frames as the
    // starting picture.
    if (OnStart)
        OnStart(self(), newFrame_, oldFrame_);
}

void TPicShow::animate()
{
    startTick_ = clock_.now();
    if (Threaded) {
        // newFrame_ already holds this transition's page, so nextPage_ can be replaced now for the
        // following one. The call also turns on the step timer, which does the rest.
        fetchNextPage();
        return;
    }
    const unsigned mine = transition_;
    for (;;) {
        const bool end = advance();
        if (end || manual_ || stopping_)
            break;
        clock_.wait(delay_);
        // Stopped while waiting (Active changed, or the control was stopped):
        // that transition is over already.
        if (!busy_ || transition_ != mine)
            return;
    }
    // A handler called inside advance() may have stopped the transition, and finish() has then run
    // already; the check keeps it from running twice.
    if (busy_ && transition_ == mine && (stopping_ || !manual_))
        finish();
}

void TPicShow::fetchNextPage()
{
    nextPage_ = page(pageIndex_);
    if (ReversePages == 1) {
        pageIndex_ = pageIndex_ <= 1 ? pageCount_ : pageIndex_ - 1;
    } else {
        // The end is judged by pixels covered: for an image 250 wide and a control 100 wide, index
        // 2 reaches 200 and moves to 3, while 3 reaches 300 and returns to 1. The product is
        // 64-bit so that it cannot overflow an int.
        const bool last = PageDirection == 1 ? static_cast<long long>(pageIndex_) * height() >= imageHeight_
                                             : static_cast<long long>(pageIndex_) * width() >= imageWidth_;
        pageIndex_ = last ? 1 : pageIndex_ + 1;
    }
    stepTimer_.setEnabled(true);
}

bool TPicShow::advance()
{
    int amount = step_;
    const std::int64_t now = clock_.now();
    if (ExactTiming)
        amount = preview::timedAmount(step_, now - startTick_, delay_);
    // Restarting the tick here makes the elapsed time that of one step, not of the whole
    // transition.
    startTick_ = now;
    SetProgress(preview::advanceProgress(progress_, amount, Reverse));
    return preview::progressAtEnd(progress_, Reverse);
}

void TPicShow::SetProgress(int value)
{
    value = std::clamp(value, 0, 1000);
    if (busy_ && value != progress_) {
        progress_ = value;
        updateFrame();
    }
}

void TPicShow::updateFrame()
{
    try {
        const int w = newFrame_.width();
        const int h = newFrame_.height();
        // Each frame begins again from the old picture, so a style draws the state at progress_
        // and errors do not add up. At 1000 the new page is copied whole, whatever the style.
        frameBitmap_ = oldFrame_.copy();
        if (progress_ == 1000) {
            frameBitmap_ = newFrame_.copy();
        } else if (progress_ > 0) {
            if (style_ == 0) {
                if (OnCustomDraw)
                    OnCustomDraw(self(), newFrame_, frameBitmap_);
            } else if (const window::TransitionProc proc =
                           window::transitionTable().proc ? window::transitionTable().proc(style_) : nullptr) {
                const preview::Extents e = preview::ProgressExtents(w, h, progress_);
                proc(frameBitmap_, newFrame_, w, h, e.X, e.Y, progress_);
            }
        }
        setPicture(frameBitmap_);
        if (OnAfterNewFrame)
            OnAfterNewFrame(self(), newFrame_, frameBitmap_);
    } catch (...) {
        // A frame that fails to draw is skipped silently; the next step draws
        // the next one.
    }
}

void TPicShow::finish()
{
    // busy_ is cleared and the stay timer armed before OnComplete, so the handler may call
    // Execute() or switch the show off and its choice stands. A stopped transition gets OnStop
    // only and leaves the stay timer off.
    busy_ = false;
    newFrame_ = QImage();
    oldFrame_ = QImage();
    if (destroying_)
        return;
    if (!stopping_) {
        stayTimer_.setInterval(stoptime_);
        stayTimer_.setEnabled(true);
        if (OnComplete)
            OnComplete(self());
    }
    if (OnStop)
        OnStop(self());
}

void TPicShow::onStepTimer()
{
    if (!busy_) {
        stepTimer_.setEnabled(false);
        return;
    }
    if (advance()) {
        // Turned off before finish(), because a transition begun in OnComplete turns this timer on
        // again and must keep it.
        stepTimer_.setEnabled(false);
        finish();
    }
}

void TPicShow::Stop()
{
    if (!busy_ || stopping_)
        return;
    stopping_ = true;
    stepTimer_.setEnabled(false);
    // A handler may throw. If stopping_ stayed set, later transitions would be prepared but not
    // animated.
    try {
        finish();
    } catch (...) {
        stopping_ = false;
        throw;
    }
    stopping_ = false;
}

void TPicShow::Clear()
{
    if (busy_ || frameBitmap_.isNull())
        return;
    frameBitmap_ = QImage();
    update();
}

void TPicShow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = Picture();
    const preview::PlacedRect r =
        preview::placePicture(width(), height(), picture.width(), picture.height(), Proportional, Stretch(), Center);
    window::drawWithoutBlack(painter, QRect(r.left, r.top, r.width, r.height), picture);
}

} // namespace qm
