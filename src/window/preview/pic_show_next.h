#pragma once
// TPICSHOWNEXT: the preview's paged image. It cuts one bitmap file into
// pages of its own size and shows them one after another, bringing each in
// by one of nine run types (1 at once, 2 sector, 3 circle, 4 zoom, 5..8
// reveals from the bottom, top, right and left, 9 blink): a step every DELAY
// ms while a page enters, the next page every STOPTIME ms.
//
// A DELAY of 0 steps at the shortest interval the timers offer, and a
// control smaller than one pixel activates without content.

#include <filesystem>
#include <string>

#include <QImage>

#include "platform/gui/colors.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/timers.h"

namespace qm {

class TPICSHOWNEXT : public TImage {
public:
    explicit TPICSHOWNEXT(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

    int DELAY() const { return delay_; }
    void setDELAY(int ms);
    int STOPTIME() const { return stoptime_; }
    void setSTOPTIME(int ms);
    bool Active() const { return active_; }
    // Throws std::runtime_error when the file cannot be read as a bitmap.
    void setActive(bool on);

    std::filesystem::path PICFILENAME;
    int RUNTYPE = 1;
    TColor BgColor = 0xFFFFFF;   // kept, not used by the paging
    int FirstPage = 0;           // kept, not used by the paging
    bool ClearPage = false;      // kept, not used by the paging
    int PageDirection = 0;       // 0: pages side by side; 1: one under another
    int RevealStep = 2;          // rows or columns per reveal step
    int ZoomStep = 2;            // percent per zoom step

    // State a caller or a test may read.
    int PageIndex() const { return pageIndex_; }
    int StepCount() const { return stepCount_; }
    const QImage& CurrentPage() const { return currentPage_; }
    const TTimer& StepTimer() const { return stepTimer_; }
    const TTimer& StayTimer() const { return stayTimer_; }
    // Whether the blink run type shows the page now.
    bool Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void step();
    void nextPageTick();
    void end();
    void sector();
    void circle();
    void zoom();
    void revealRows(bool fromBottom);
    void revealColumns(bool fromRight);
    void showWhole();
    void andMask(QImage& mask) const;

    TTimer stepTimer_;
    TTimer stayTimer_;
    int delay_ = 100;
    int stoptime_ = 3000;
    bool active_ = false;
    bool hasContent_ = false;
    bool shown_ = true;

    QImage sourceImage_;
    QImage nextPage_;
    QImage currentPage_;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    int pageIndex_ = 1;
    int stepCount_ = 0;
    int remainHeight_ = 0;
    int remainWidth_ = 0;
};

} // namespace qm
