#pragma once
// The preview's live clocks: TTEXTTIME (a digital clock of up to three mask
// texts), TBmpClock (a dial with hour, minute and second hands and the same
// texts) and TENDTOTIME (a countdown to a target date and time). Each builds
// its picture once a second on a timer of its own, from the wall clock it is
// given (the locale service's "now" unless a caller injects another).

#include <array>
#include <functional>
#include <optional>
#include <string>

#include <QImage>

#include "platform/gui/canvas.h"
#include "platform/gui/colors.h"
#include "platform/locale_formats.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/timers.h"

namespace qm {

// What the three have in common: background, timer, wall clock.
class PreviewClock : public TImage {
public:
    TColor BgColor = 0xFFFFFF;
    QImage BgPicture;   // when it has a height, it replaces the fill
    // The wall clock; empty: LocaleFormats::instance().now.
    std::function<CivilDateTime()> Now;

    // Set by every tick, cleared when a new picture is built.
    bool RedrawPending() const { return redrawPending_; }
    const TTimer& Timer() const { return timer_; }

protected:
    PreviewClock(std::string name, QWidget* parent, TimerClock* clock, int firstInterval);
    // Draws the face after the background; false when there is nothing new
    // to show (the picture stays, the redraw stays pending).
    virtual bool drawFace(QImage& picture, const CivilDateTime& now) = 0;
    virtual bool hasFace() const { return true; }
    // The colour that shows what lies under the control.
    virtual QRgb transparentKey(const QImage& picture) const;
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();

    TTimer timer_;
    bool redrawPending_ = true;
};

// The date, second and time texts of the digital and the dial clock.
struct ClockTexts {
    CanvasFont FONTdate{"MS Sans Serif"};
    CanvasFont FONTmon{"MS Sans Serif"};
    CanvasFont FONTtime{"MS Sans Serif"};
    std::string Maskdate, Maskmon, Masktime;   // GBK; empty draws nothing
    int Xdate = 0, Ydate = 0, XMON = 0, YMON = 0, XTIME = 0, YTIME = 0;

    void draw(Canvas& canvas, const CivilDateTime& now) const;
};

class TTEXTTIME : public PreviewClock, public ClockTexts {
public:
    explicit TTEXTTIME(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

protected:
    bool drawFace(QImage& picture, const CivilDateTime& now) override;
};

class TBmpClock : public PreviewClock, public ClockTexts {
public:
    explicit TBmpClock(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

    int HourHandWidth = 2, MinHandWidth = 2, SecHandWidth = 1;
    int HourHandLength = 28, MinHandLength = 35, SecHandLength = 40;
    int BHourHandLength = 8, BMinHandLength = 8, BSecHandLength = 11;
    TColor HourHandColor = 0x0000FF, MinHandColor = 0x008000, SecHandColor = 0xFF0000;

protected:
    bool drawFace(QImage& picture, const CivilDateTime& now) override;
    QRgb transparentKey(const QImage&) const override { return 0; }

private:
    int cx_ = -1, cy_ = -1;   // fixed on the first picture
};

class TENDTOTIME : public PreviewClock {
public:
    explicit TENDTOTIME(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

    // Read once here; a text that is no date and time leaves only the
    // background drawn (no error on every tick).
    void setTODATESTR(const std::string& text);
    // The parsed target, if the text parsed.
    const std::optional<CivilDateTime>& Target() const { return target_; }

    CanvasFont FONTDAY{"MS Sans Serif"}, FONTHOUR{"MS Sans Serif"}, FONTMIN{"MS Sans Serif"},
        FONTSECOND{"MS Sans Serif"};
    std::string DAYVALUE, HOURVALUE, MINVALUE, SECONDVALUE;
    int XDAY = 0, YDAY = 0, Xhour = 0, Yhour = 0, XMIN = 0, YMIN = 0, Xsecond = 0, Ysecond = 0;
    bool ShowDays = true, ShowHours = true, ShowMinutes = true, ShowSeconds = true;

protected:
    bool drawFace(QImage& picture, const CivilDateTime& now) override;
    bool hasFace() const override { return !toDate_.empty(); }

private:
    std::string toDate_;
    std::optional<CivilDateTime> target_;
};

} // namespace qm
