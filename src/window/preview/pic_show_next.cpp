/*
 * Shows the pages of one bitmap in turn, bringing each in by the effect that RUNTYPE selects. The
 * stay timer's tick cuts the next page into currentPage_, resets the counters and starts the step
 * timer; each step tick calls step(), which draws one stage of the effect. The gradual effects
 * keep the stay timer off until they call end(), which swaps the two timers back. stepCount_,
 * remainHeight_ and remainWidth_ carry the progress between ticks, so they must be reset for each
 * page.
 */
#include "window/preview/pic_show_next.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include <QPainter>
#include <QPolygon>

#include "platform/gui/bmp.h"
#include "platform/gui/canvas.h"
#include "platform/gui/delphi_math.h"
#include "preview/paging.h"
#include "window/preview/transition_effects.h"

namespace qm {
namespace {

int trunc(double v)
{
    return static_cast<int>(std::trunc(v));
}

int nearest(double v)
{
    return static_cast<int>(delphiRound(v));
}

QImage blackPicture(int w, int h)
{
    QImage image(std::max(w, 0), std::max(h, 0), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

} // namespace

TPICSHOWNEXT::TPICSHOWNEXT(std::string name, QWidget* parent, TimerClock* clock)
    : TImage(std::move(name), parent), stepTimer_("StepTimer", clock), stayTimer_("StayTimer", clock)
{
    stepTimer_.setEnabled(false);
    stayTimer_.setEnabled(false);
    stepTimer_.setInterval(delay_);
    stayTimer_.setInterval(stoptime_);
    stepTimer_.setOnTimer([this](Sender) { step(); });
    stayTimer_.setOnTimer([this](Sender) { nextPageTick(); });
}

void TPICSHOWNEXT::setDELAY(int ms)
{
    delay_ = ms;
    // 0 (the fastest speed) would stop the timer for good: step at the
    // shortest interval the clock offers instead.
    stepTimer_.setInterval(ms > 0 ? ms : 1);
}

void TPICSHOWNEXT::setSTOPTIME(int ms)
{
    stoptime_ = ms;
    stayTimer_.setInterval(std::max(ms, 0));
}

void TPICSHOWNEXT::setActive(bool on)
{
    Picture() = QImage();
    changed();
    stepTimer_.setEnabled(false);
    stayTimer_.setEnabled(false);
    if (!on) {
        nextPage_ = QImage();
        active_ = false;
        hasContent_ = false;
        return;
    }
    pageIndex_ = 1;
    const int w = width();
    const int h = height();
    // Cleared before the size check and the load, so after an early return or a throw both timer
    // handlers find no content and do nothing.
    hasContent_ = false;
    // Nothing to cut pages of: the control shows no content.
    if (w < 1 || h < 1) {
        active_ = true;
        return;
    }
    std::string error;
    const QImage loaded = bmp::read(PICFILENAME, &error);
    if (loaded.isNull())
        throw std::runtime_error(error.empty() ? "cannot read " + PICFILENAME.string() : error);
    sourceWidth_ = loaded.width();
    sourceHeight_ = loaded.height();
    if (PageDirection == 1) {
        const int count = preview::pageCount(sourceHeight_, h);
        sourceImage_ = loaded.copy(0, 0, sourceWidth_, count * h);
        nextPage_ = sourceImage_.copy(0, 0, w, h);
        // The first page is cut right here, so the index already names the second; a source that
        // fits one page stays at 1 and repeats.
        pageIndex_ = h < sourceHeight_ ? 2 : 1;
    } else {
        const int count = preview::pageCount(sourceWidth_, w);
        sourceImage_ = loaded.copy(0, 0, count * w, sourceHeight_);
        nextPage_ = sourceImage_.copy(0, 0, w, h);
        pageIndex_ = w < sourceWidth_ ? 2 : 1;
    }
    currentPage_ = nextPage_;
    // The first page is shown whole at once; step() below then runs the first stage of the effect
    // on it.
    setPicture(currentPage_);
    remainHeight_ = h;
    remainWidth_ = w;
    stepCount_ = 0;
    hasContent_ = true;
    stayTimer_.setEnabled(true);
    stepTimer_.setEnabled(false);
    active_ = true;
    step();
}

void TPICSHOWNEXT::end()
{
    stepTimer_.setEnabled(false);
    stayTimer_.setEnabled(true);
}

void TPICSHOWNEXT::step()
{
    if (!hasContent_) {
        stepTimer_.setEnabled(false);
        return;
    }
    // These effects take several ticks, so the stay timer must not change the page under them.
    // Type 1 ends within one tick, and type 9 needs both timers.
    if (RUNTYPE >= 2 && RUNTYPE <= 8) {
        stepTimer_.setEnabled(true);
        stayTimer_.setEnabled(false);
    }
    switch (RUNTYPE) {
    case 1:
        showWhole();
        end();
        break;
    case 2: sector(); break;
    case 3: circle(); break;
    case 4: zoom(); break;
    case 5: revealRows(true); break;
    case 6: revealRows(false); break;
    case 7: revealColumns(true); break;
    case 8: revealColumns(false); break;
    case 9:
        // Blinking has no last stage: each step tick toggles the control while the stay timer goes
        // on changing pages. isHidden() reports the control's own state, whereas isVisible() would
        // also be false under a hidden parent and spoil the toggle.
        stepTimer_.setEnabled(true);
        stayTimer_.setEnabled(true);
        setPicture(currentPage_);
        setVisible(isHidden());
        shown_ = !isHidden();
        break;
    default:
        break;
    }
}

void TPICSHOWNEXT::nextPageTick()
{
    if (!hasContent_)
        return;
    const int w = width();
    const int h = height();
    remainHeight_ = h;
    remainWidth_ = w;
    stepCount_ = 0;
    const bool down = PageDirection == 1;
    // Pixels covered up to the end of this page, in 64 bits against overflow. With a source 250
    // wide and pages of 100, page 3 reaches 300, so the index returns to 1.
    const long long reach = static_cast<long long>(pageIndex_) * (down ? h : w);
    nextPage_ = down ? sourceImage_.copy(0, (pageIndex_ - 1) * h, w, h) : sourceImage_.copy((pageIndex_ - 1) * w, 0, w, h);
    pageIndex_ = reach < (down ? sourceHeight_ : sourceWidth_) ? pageIndex_ + 1 : 1;
    currentPage_ = nextPage_;
    // The stay timer is still on here; for types 1 to 8 the next step() settles which of the two
    // keeps running.
    stepTimer_.setEnabled(true);
}

void TPICSHOWNEXT::showWhole()
{
    // Painting over the present picture keeps its size; a black one of the control's size stands
    // in when there is none.
    QImage picture = Picture().isNull() ? blackPicture(width(), height()) : Picture();
    QPainter painter(&picture);
    painter.drawImage(0, 0, currentPage_);
    painter.end();
    setPicture(picture);
}

void TPICSHOWNEXT::andMask(QImage& mask) const
{
    // White mask pixels keep the page's colour and black ones turn it black. The outline colour
    // (0, 128, 0) lets through only the top bit of green, so a page pixel of (192, 192, 192)
    // becomes (0, 128, 0). Pixels are read as 32-bit values, so currentPage_ must have such a
    // format.
    for (int y = 0; y < mask.height() && y < currentPage_.height(); ++y) {
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        const auto* p = reinterpret_cast<const QRgb*>(currentPage_.constScanLine(y));
        for (int x = 0; x < mask.width() && x < currentPage_.width(); ++x)
            m[x] = 0xFF000000u | (m[x] & p[x]);
    }
}

void TPICSHOWNEXT::sector()
{
    // The counter is the fan's angle in degrees: 5 to 90 are drawn, and the tick that reaches 95
    // ends the effect.
    stepCount_ += 5;
    if (stepCount_ > 90) {
        end();
        return;
    }
    const int w = currentPage_.width();
    const int h = currentPage_.height();
    const double theta = stepCount_ * std::numbers::pi / 180;
    const double t = std::tan(theta);
    QPolygon fan;
    fan << QPoint(0, 0) << QPoint(w, 0);
    // Up to the diagonal the fan's side meets the right edge, beyond it the bottom edge, and then
    // the corner is needed as an extra point. For 200 x 100 the diagonal lies near 26.6 degrees:
    // 25 gives (200, 93), 30 gives (173, 100).
    if (theta <= std::atan2(static_cast<double>(h), static_cast<double>(w)))
        fan << QPoint(w, trunc(w * t));
    else
        fan << QPoint(w, h) << QPoint(trunc(h / t), h);
    QImage mask = blackPicture(w, h);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 128, 0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(fan);
    painter.end();
    andMask(mask);
    setPicture(mask);
}

void TPICSHOWNEXT::circle()
{
    stepCount_ += 5;
    const int w = currentPage_.width();
    const int h = currentPage_.height();
    // The counter is the radius. For 200 x 100 it grows to 50; at 55 the page is shown whole,
    // which fills in the corners the circle does not reach.
    if (stepCount_ > w / 2.0 || stepCount_ > h / 2.0) {
        showWhole();
        end();
        return;
    }
    const QPoint centre(nearest(w / 2.0), nearest(h / 2.0));
    QImage mask = blackPicture(w, h);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0, 128, 0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, stepCount_, stepCount_);
    painter.end();
    andMask(mask);
    setPicture(mask);
}

void TPICSHOWNEXT::zoom()
{
    stepCount_ += ZoomStep;
    if (stepCount_ > 100) {
        end();
        return;
    }
    const int w = width();
    const int h = height();
    // The counter is a percentage and b and c are half extents, hence 200. At 50 percent of a
    // width of 200, b is 50 and the page spans x 50 to 150.
    const int b = trunc(w * stepCount_ / 200.0);
    const int c = trunc(h * stepCount_ / 200.0);
    QImage picture = blackPicture(w, h);
    Canvas canvas(&picture);
    canvas.StretchDraw(TRect{trunc(w / 2.0 - b), trunc(h / 2.0 - c), trunc(w / 2.0 + b), trunc(h / 2.0 + c)},
                       currentPage_);
    setPicture(picture);
}

void TPICSHOWNEXT::revealRows(bool fromBottom)
{
    // At least 1, as s is a divisor below and the remaining height must shrink for the effect to
    // end.
    const int s = std::max(RevealStep, 1);
    const int w = width();
    const int h = height();
    QImage picture = Picture().isNull() ? blackPicture(w, h) : Picture();
    QPainter painter(&picture);
    const int bands = remainHeight_ / s;
    // One strip of the page is repeated over the whole area still open. With h 100 and s 10 from
    // the bottom, the first tick draws rows 90 to 99 at tops 0 to 90; the next draws rows 80 to 89
    // at tops 0 to 80, leaving the lowest strip finished.
    const QRect band = fromBottom ? QRect(0, remainHeight_ - s, w, s) : QRect(0, h - remainHeight_, w, s);
    for (int i = 0; i < bands; ++i) {
        const int top = fromBottom ? i * s : h - (i + 1) * s;
        painter.drawImage(QRect(0, top, w, s), currentPage_, band);
    }
    painter.end();
    setPicture(picture);
    remainHeight_ -= s;
    // When s does not divide the height, the last tick has no full strip to draw; showWhole()
    // supplies the rows left over.
    if (remainHeight_ <= 0) {
        showWhole();
        end();
    }
}

void TPICSHOWNEXT::revealColumns(bool fromRight)
{
    const int s = std::max(RevealStep, 1);
    const int w = width();
    const int h = height();
    QImage picture = Picture().isNull() ? blackPicture(w, h) : Picture();
    QPainter painter(&picture);
    const int bands = remainWidth_ / s;
    // The same scheme sideways: with w 200 and s 20 from the right, columns 180 to 199 are
    // repeated first, then 160 to 179 over the left 180 pixels.
    const QRect band = fromRight ? QRect(remainWidth_ - s, 0, s, h) : QRect(w - remainWidth_, 0, s, h);
    for (int i = 0; i < bands; ++i) {
        const int left = fromRight ? i * s : w - (i + 1) * s;
        painter.drawImage(QRect(left, 0, s, h), currentPage_, band);
    }
    painter.end();
    setPicture(picture);
    remainWidth_ -= s;
    if (remainWidth_ <= 0) {
        showWhole();
        end();
    }
}

void TPICSHOWNEXT::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& picture = Picture();
    // Drawn at the top left in the picture's own size, without scaling to the control.
    window::drawWithoutBlack(painter, QRect(QPoint(0, 0), picture.size()), picture);
}

} // namespace qm
