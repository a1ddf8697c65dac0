/*
 * Builds the pictures of the live clocks on a timer. A tick lays down the background, reads the
 * time once and hands both to the subclass's drawFace(), then stores the finished picture and sets
 * the timer for the next second. Painting is separate: it takes the stored picture and leaves out
 * one key colour, so the parent shows through. The digital and dial faces share the mask texts,
 * while the countdown draws the time left to a target parsed beforehand.
 */
#include "window/preview/preview_clocks.h"

#include <QPainter>

#include "clockmedia/countdown_text.h"
#include "preview/preview_clock.h"
#include "window/preview/transition_effects.h"

namespace qm {

// ---- PreviewClock ----

PreviewClock::PreviewClock(std::string name, QWidget* parent, TimerClock* clock, int firstInterval)
    : TImage(std::move(name), parent), timer_("Timer", clock)
{
    // A first interval of 1 gives the digital and dial clocks a picture almost at once; tick()
    // then moves to 1000 ms.
    timer_.setInterval(firstInterval);
    timer_.setOnTimer([this](Sender) { tick(); });
}

QRgb PreviewClock::transparentKey(const QImage& picture) const
{
    // The bottom-left pixel sets the key, so parts of the face in that same colour become
    // see-through as well. A null picture has no pixel to read.
    return picture.isNull() ? 0 : picture.pixel(0, picture.height() - 1);
}

void PreviewClock::tick()
{
    redrawPending_ = true;
    // Leaving here keeps the timer running at its current interval, so a face that becomes
    // available later is drawn by a later tick.
    if (!hasFace())
        return;
    redrawPending_ = false;
    timer_.setEnabled(false);
    QImage picture(std::max(width(), 0), std::max(height(), 0), QImage::Format_RGB32);
    picture.fill(toQRgb(BgColor));
    // The background picture also decides the size: a 64 x 32 BgPicture gives a 64 x 32 result
    // whatever the control measures.
    if (BgPicture.height() > 0)
        picture = BgPicture.convertToFormat(QImage::Format_RGB32);
    const CivilDateTime now = Now ? Now() : LocaleFormats::instance().now();
    drawFace(picture, now);
    setPicture(picture);
    timer_.setInterval(1000);
    timer_.setEnabled(true);
}

void PreviewClock::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = Picture();
    window::drawWithoutBlack(painter, QRect(QPoint(0, 0), picture.size()), picture, transparentKey(picture));
}

// ---- texts ----

void ClockTexts::draw(Canvas& canvas, const CivilDateTime& now) const
{
    const struct {
        const std::string& mask;
        const CanvasFont& font;
        int x, y;
    } texts[] = {{Maskdate, FONTdate, Xdate, Ydate}, {Maskmon, FONTmon, XMON, YMON}, {Masktime, FONTtime, XTIME, YTIME}};
    for (const auto& t : texts) {
        if (t.mask.empty())
            continue;
        canvas.Font = t.font;
        canvas.Brush.Style = BrushStyle::Clear;
        canvas.TextOut(t.x, t.y, preview::formatDateMask(t.mask, now));
    }
}

TTEXTTIME::TTEXTTIME(std::string name, QWidget* parent, TimerClock* clock)
    : PreviewClock(std::move(name), parent, clock, 1)
{
}

bool TTEXTTIME::drawFace(QImage& picture, const CivilDateTime& now)
{
    Canvas canvas(&picture);
    ClockTexts::draw(canvas, now);
    return true;
}

// ---- dial ----

TBmpClock::TBmpClock(std::string name, QWidget* parent, TimerClock* clock)
    : PreviewClock(std::move(name), parent, clock, 1)
{
}

bool TBmpClock::drawFace(QImage& picture, const CivilDateTime& now)
{
    // The centre is taken once, so a later resize does not move the hands; a control 101 wide
    // gives cx_ = 50.
    if (cx_ < 0) {
        cx_ = width() / 2;
        cy_ = height() / 2;
    }
    Canvas canvas(&picture);
    const preview::Point centre{cx_, cy_};
    const struct {
        double angle;
        TColor color;
        int width, length, tail;
    } hands[] = {
        {preview::hourHandAngle(now.hour, now.minute), HourHandColor, HourHandWidth, HourHandLength, BHourHandLength},
        {preview::minuteHandAngle(now.minute), MinHandColor, MinHandWidth, MinHandLength, BMinHandLength},
        {preview::secondHandAngle(now.second), SecHandColor, SecHandWidth, SecHandLength, BSecHandLength},
    };
    for (const auto& hand : hands) {
        const preview::HandEnds ends = preview::handEnds(centre, hand.angle, hand.length, hand.tail);
        canvas.Pen.Color = hand.color;
        canvas.Pen.Width = hand.width;
        canvas.MoveTo(centre.x, centre.y);
        canvas.LineTo(ends.tip.x, ends.tip.y);
        canvas.MoveTo(centre.x, centre.y);
        canvas.LineTo(ends.tail.x, ends.tail.y);
    }
    ClockTexts::draw(canvas, now);
    return true;
}

// ---- countdown ----

TENDTOTIME::TENDTOTIME(std::string name, QWidget* parent, TimerClock* clock)
    : PreviewClock(std::move(name), parent, clock, 1000)
{
    setAutoSize(true);
}

void TENDTOTIME::setTODATESTR(const std::string& text)
{
    // The raw text is kept even when parsing fails: hasFace() looks only at it, so an unreadable
    // date still gets its background, while an empty text builds no picture.
    toDate_ = text;
    target_ = preview::parseCountdownTarget(text, LocaleFormats::instance());
}

bool TENDTOTIME::drawFace(QImage& picture, const CivilDateTime& now)
{
    if (!target_)
        return true;   // the background only
    const std::array<bool, 4> shown{ShowDays, ShowHours, ShowMinutes, ShowSeconds};
    const auto counts = preview::countdownCounts(qm::clockarea::secondsBetween(now, *target_), shown);
    Canvas canvas(&picture);
    const struct {
        const CanvasFont& font;
        int x, y;
        std::string& value;
    } units[] = {{FONTDAY, XDAY, YDAY, DAYVALUE},
                 {FONTHOUR, Xhour, Yhour, HOURVALUE},
                 {FONTMIN, XMIN, YMIN, MINVALUE},
                 {FONTSECOND, Xsecond, Ysecond, SECONDVALUE}};
    // One index ties shown, counts and units together, so all three must stay in the order days,
    // hours, minutes, seconds. A hidden unit's value string keeps what it held.
    for (std::size_t u = 0; u < 4; ++u) {
        if (!shown[u])
            continue;
        canvas.Font = units[u].font;
        canvas.Brush.Style = BrushStyle::Clear;
        canvas.TextOut(units[u].x, units[u].y, counts[u]);
        units[u].value = counts[u];
    }
    return true;
}

} // namespace qm
