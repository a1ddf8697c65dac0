/*
 * Turns a preview plan into a tree of live widgets. buildPreviewControls sets up the program
 * frame, puts the optional background on it, then gives each area its own frame and lets
 * makeContent pick and configure the control inside by the area's kind. The controls hang on their
 * frames by parent, and the same clock is handed to the area frames and their contents. An
 * unreadable background is dropped, and a picture control whose start throws a runtime_error is
 * left stopped.
 */
#include "window/preview/browse_controls.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/gui/bmp.h"

namespace qm::window::preview {

using namespace qm::preview;

namespace {

// Clamping pins a value such as 3000000000 to 2147483647 instead of letting the cast wrap.
int toInt(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

void place(QWidget& w, const Rect& r)
{
    // A negative width or height from the plan becomes 0; the position is passed on as it is.
    w.setGeometry(r.left, r.top, std::max(r.width, 0), std::max(r.height, 0));
}

CanvasFont fontOf(const ClockFont& f)
{
    CanvasFont font{f.name};
    font.Size = f.size;
    font.Color = f.color;
    return font;
}

// A clock's background: the area's picture when it can be read.
QImage pictureOf(const std::filesystem::path& file)
{
    if (file.empty())
        return {};
    std::string error;
    // The error text is dropped: callers go by the image alone, and setupBackground tests for a
    // null picture.
    return bmp::read(file, &error);
}

// Starts a picture control; a picture that cannot be read leaves it stopped.
template <typename Control>
void start(Control& control)
{
    // Activation may throw std::runtime_error; switching the control off then keeps the failure to
    // this one area, so the build goes on. Other exception types still reach the caller.
    try {
        control.setActive(true);
    } catch (const std::runtime_error&) {
        control.setActive(false);
    }
}

// Makes the control for one area as a child of its frame, named after the area number (area 2
// gives FC2). Setup comes before start, so a picture control has its file, place and timing when
// it is activated. Only the picture show and the paged image go through start here.
QWidget* makeContent(TLedFrame& frame, const AreaPlan& area, TimerClock* clock)
{
    const std::string name = "FC" + std::to_string(area.number);
    switch (area.kind) {
    case ContentKind::PictureShow: {
        auto* show = new TPicShow(name, &frame, clock);
        setupPictureShow(*show, area);
        start(*show);
        return show;
    }
    case ContentKind::PagedImage: {
        auto* paged = new TPICSHOWNEXT(name, &frame, clock);
        setupPagedImage(*paged, area);
        start(*paged);
        return paged;
    }
    case ContentKind::FrameSequence: {
        auto* frames = new TRUNIMAGE(name, &frame, clock);
        setupFrameSequence(*frames, area);
        return frames;
    }
    case ContentKind::DigitalClock: {
        auto* text = new TTEXTTIME(name, &frame, clock);
        text->BgPicture = pictureOf(area.file);
        place(*text, area.inner);
        setupClockTexts(*text, area.clock);
        return text;
    }
    case ContentKind::DialClock: {
        auto* dial = new TBmpClock(name, &frame, clock);
        dial->BgPicture = pictureOf(area.file);
        place(*dial, area.inner);
        setupClockTexts(*dial, area.clock);
        setupDialHands(*dial, area.clock);
        return dial;
    }
    case ContentKind::Countdown: {
        auto* countdown = new TENDTOTIME(name, &frame, clock);
        countdown->BgPicture = pictureOf(area.file);
        setupCountdown(*countdown, area.countdown);
        place(*countdown, area.inner);
        return countdown;
    }
    // A frame-only area yields null, which the caller must check before showing it.
    case ContentKind::None:
        break;
    }
    return nullptr;
}

} // namespace

void setupFrame(TLedFrame& frame, const FramePlan& plan)
{
    place(frame, plan.rect);
    frame.Imagepix_h = plan.thickness;
    frame.Imagepix = plan.length;
    frame.Imagestep = plan.step;
    // Edge files are handed over only for a border with some thickness; at 0 the frame's edge
    // images stay as they were.
    if (plan.thickness > 0) {
        frame.setS_topimage(plan.top);
        frame.setS_bottomimage(plan.bottom);
        frame.setS_leftimage(plan.left);
        frame.setS_rightimage(plan.right);
    }
    frame.Tag = plan.shiftMs;
    frame.Runfrom = plan.runFrom;
}

void setupPictureShow(TPicShow& show, const AreaPlan& area)
{
    const PictureShowPlan& p = area.pictureShow;
    show.PICFILENAME = area.file;
    place(show, area.inner);
    show.setStyle(p.style);
    show.ReversePages = p.reversePages ? 1 : 0;
    show.PageDirection = p.pageDirection;
    show.setStoptime(p.stopTime);
    show.FROMCOUNT = p.fromCount;
    show.clearscreen = p.clearScreen;
    show.setDelay(p.delay);
}

void setupPagedImage(TPICSHOWNEXT& paged, const AreaPlan& area)
{
    const PagedImagePlan& p = area.pagedImage;
    paged.PICFILENAME = area.file;
    place(paged, area.inner);
    paged.RevealStep = p.revealStep;
    paged.ZoomStep = p.zoomStep;
    // The delay, like the stop time below, is pinned to the int range rather than cut down by a
    // plain conversion.
    paged.setDELAY(toInt(p.delay));
    paged.RUNTYPE = p.runType;
    paged.setSTOPTIME(toInt(p.stopTime));
    paged.PageDirection = p.pageDirection;
    paged.FirstPage = p.firstPage;
    paged.ClearPage = p.clearPage;
}

void setupFrameSequence(TRUNIMAGE& frames, const AreaPlan& area)
{
    frames.setBMPFILENAME(area.file);
    frames.RUNRATE = area.frames.runRate;
    place(frames, area.inner);
    frames.MAXCOUNT = area.frames.maxCount;
}

void setupClockTexts(ClockTexts& texts, const ClockPlan& clock)
{
    texts.Maskdate = clock.dateMask;
    texts.Maskmon = clock.weekMask;
    texts.Masktime = clock.timeMask;
    texts.Xdate = clock.dateX;
    texts.Ydate = clock.dateY;
    texts.XMON = clock.weekX;
    texts.YMON = clock.weekY;
    texts.XTIME = clock.timeX;
    texts.YTIME = clock.timeY;
    texts.FONTdate = fontOf(clock.dateFont);
    texts.FONTmon = fontOf(clock.weekFont);
    texts.FONTtime = fontOf(clock.timeFont);
}

void setupDialHands(TBmpClock& dial, const ClockPlan& clock)
{
    dial.HourHandColor = clock.hourColor;
    dial.MinHandColor = clock.minuteColor;
    dial.SecHandColor = clock.secondColor;
    dial.HourHandWidth = clock.hourWidth;
    dial.MinHandWidth = clock.minuteWidth;
    dial.SecHandWidth = clock.secondWidth;
    dial.HourHandLength = clock.hourLength;
    dial.MinHandLength = clock.minuteLength;
    dial.SecHandLength = clock.secondLength;
}

void setupCountdown(TENDTOTIME& countdown, const CountdownPlan& plan)
{
    countdown.setTODATESTR(plan.target);
    // One font serves the four units, so days, hours, minutes and seconds look alike.
    const CanvasFont font = fontOf(plan.font);
    countdown.FONTDAY = countdown.FONTHOUR = countdown.FONTMIN = countdown.FONTSECOND = font;
    countdown.ShowDays = plan.showDays;
    countdown.ShowHours = plan.showHours;
    countdown.ShowMinutes = plan.showMinutes;
    countdown.ShowSeconds = plan.showSeconds;
    // The x of a hidden unit keeps the control's own value; the shared y is set in either case.
    if (plan.showDays)
        countdown.XDAY = plan.dayX;
    if (plan.showHours)
        countdown.Xhour = plan.hourX;
    if (plan.showMinutes)
        countdown.XMIN = plan.minuteX;
    if (plan.showSeconds)
        countdown.Xsecond = plan.secondX;
    countdown.YDAY = countdown.Yhour = countdown.YMIN = countdown.Ysecond = plan.y;
}

bool setupBackground(TImage& picture, const BackgroundPlan& plan)
{
    place(picture, plan.rect);
    picture.setPicture(pictureOf(plan.file));
    // Judged by the picture the control now holds, so an empty path gives false just as an
    // unreadable file does.
    return !picture.Picture().isNull();
}

PreviewControls buildPreviewControls(TLedFrame& programFrame, const PreviewPlan& plan, TimerClock* clock)
{
    PreviewControls made;
    setupFrame(programFrame, plan.programFrame);
    if (plan.background) {
        // Still, under the areas: the editor's picture of it.
        made.background = new TImage("BackgroundShow", &programFrame);
        if (setupBackground(*made.background, *plan.background)) {
            made.background->show();
        } else {
            // Deleting it also takes it off the program frame, and the null keeps the result from
            // pointing at a dead widget.
            delete made.background;
            made.background = nullptr;
        }
    }
    programFrame.setActive(true);

    for (const AreaPlan& area : plan.areas) {
        auto* frame = new TLedFrame("FX" + std::to_string(area.number), &programFrame, clock);
        setupFrame(*frame, area.frame);
        QWidget* content = makeContent(*frame, area, clock);
        if (content)
            content->show();
        frame->show();
        // Raised as it is made, so where areas overlap the later one in the plan lies on top,
        // above the background too.
        frame->raise();
        // Started last, when its edges, size and content are in place.
        frame->setActive(true);
        // Both lists grow together, null content included, so one index gives an area's frame and
        // its content.
        made.areaFrames.push_back(frame);
        made.areaContents.push_back(content);
    }
    return made;
}

} // namespace qm::window::preview
