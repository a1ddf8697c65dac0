#pragma once
// The dynamic preview window "节目动态预览" (TF_BROWSE), as a skeleton: its
// controls, its opening size, and the build that has a program generated
// (PreviewCommands::Tbrowse), reads the preview file into a plan and places
// the program's frame on the window or in the scroll box. The controls that play the
// plan (running-border frames, picture shows, paged images, frame
// sequences, clocks) are made by buildPreviewControls on the program's
// running-border frame, which owns them.

#include <functional>
#include <string>

#include <QScrollArea>
#include <QVBoxLayout>

#include "generate/preview_generation.h"
#include "platform/widgets/controls.h"
#include "preview/preview_plan.h"
#include "window/preview/browse_controls.h"

class TF_BROWSE : public qm::TForm {
public:
    // clock: the clock of every live control (nullptr: the default clock).
    explicit TF_BROWSE(QWidget* parent = nullptr, qm::TimerClock* clock = nullptr);

    // Opening: the program list "1".."ProgramCount" with `current` chosen,
    // the size for the screen and the caption of the current program.
    void openFor(const TxianshipingProp& screen, int current);

    void BitBtn1Click(qm::Sender sender);      // 预览: builds the chosen program
    void BitBtn2Click(qm::Sender sender);      // 关闭
    void ComboBox1Change(qm::Sender sender);   // another program picked: built

    // The generation of program n (PreviewCommands::Tbrowse); raises with
    // the reason when it is refused.
    std::function<qm::generate::PreviewGeneration(int)> generate;

    // What the last build read; PreviewAreaCount its areas.
    qm::preview::PreviewPlan plan;
    int PreviewAreaCount = 0;

    QScrollArea* ScrollBox1 = nullptr;
    qm::TPanel* Panel2 = nullptr;   // the wait notice
    qm::TPanel* Panel1 = nullptr;   // the command bar
    qm::TButton* BitBtn1 = nullptr, *BitBtn2 = nullptr;
    qm::TGroupBox* GroupBox1 = nullptr;
    qm::TComboBox* ComboBox1 = nullptr;
    // The program's running-border frame of the last build and the tree on
    // it (background show, area frames, area contents); owned by the window.
    qm::TLedFrame* ProgramFrame = nullptr;
    qm::window::preview::PreviewControls controls;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The group box is at least as wide as its title is drawn in the style
    // in force (a skin moves it right and pads it), so the title is read whole.
    void fitGroupBoxTitle();
    void build();
    void release();
    std::string captionOf(const TxianshipingProp& screen, int program) const;
    QVBoxLayout* column_ = nullptr;   // the program (when on the window), the scroll box, the bar
    int heightDots_ = 0;
    qm::TimerClock* clock_ = nullptr;
};
