#pragma once
// The download progress window "节目信息下载进度": a label, a progress bar,
// a status bar of two panels (what is being sent, the percentage) and a
// timer that makes the bar cycle while a sender works. Created once with the
// main window; the download shows it without waiting on it (it has no close
// box; boxes shown meanwhile open over it) and closes it when it ends. The
// bar counts the frames the card acknowledged of the frames to send.

#include <QProgressBar>

#include "platform/widgets/controls.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/timers.h"

class TFDown : public qm::TForm {
public:
    explicit TFDown(QWidget* parent = nullptr);

    void FormShow();                       // caption, label and first panel
    void Timer1Timer(qm::Sender sender);   // the bar one step on, back to 0 at 100

    // Shows the window unless it is showing; it does not take the input.
    void showProgress();
    // The bar's position and maximum.
    int Position() const { return ProgressBar1->value(); }
    void setPosition(int position);
    int Max() const { return ProgressBar1->maximum(); }
    void setMax(int maximum);
    // One step on, with "n%" of the maximum in panel 1.
    void stepIt();
    // "n%" of the position against the maximum in panel 1.
    void showPercent();

    qm::TLabel* Label1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    qm::TStatusBar* StatusBar1 = nullptr;
    qm::TTimer Timer1{"Timer1"};

protected:
    void showEvent(QShowEvent* event) override;
};
