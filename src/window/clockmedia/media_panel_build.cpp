// The controls of the animation panel DH_Panel (its position and size edits
// too) and of the picture panel TP_Panel, and their layout.

#include "window/clockmedia/media_panel.h"
#include "window/canvas/placement_panel.h"
#include "window/clockmedia/media_panel_parts.h"
#include "window/panel_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

#include "platform/gbk.h"

namespace {
// Fills MediaPanelParts with the widgets of the animation and picture panels and then places them
// in layouts. The steps depend on each other: arrange() uses the pointers that build() stores, and
// buildPositionEdits() appends its rows to the grid it finds on DH_Panel, so it comes last. The
// position edits also copy their limits from the placement panel, whose edits must be set up by
// then. No handlers are attached here.
qm::TEdit* readOnly(qm::TEdit* edit)
{
    edit->setReadOnly(true);
    return edit;
}
} // namespace

// The parts structure only points at the widgets; each one is created with a parent on the panel.
// Controls whose group box does not exist yet start on DH_Panel and move later.
void MediaPanel::build()
{
    MediaPanelParts& p = *mediaPanels;
    // Animation panel.
    p.DH_E_WJM = readOnly(new qm::TEdit("DH_E_WJM", p.DH_Panel));
    p.Edit7 = new qm::TEdit("Edit7", p.DH_Panel);
    p.DH_CB_DHSD = new qm::TComboBox("DH_CB_DHSD", p.DH_Panel);
    p.Button6 = new qm::TButton("Button6", p.DH_Panel);
    p.Button6->setCaption(G("动画编辑"));
    p.DH_CK_BCYT = new qm::TCheckBox("DH_CK_BCYT", p.DH_Panel);
    p.DH_CK_BCYT->setCaption(G("保持原图尺寸"));
    p.BitBtn3 = new qm::TButton("BitBtn3", p.DH_Panel);
    p.BitBtn3->setCaption(G("播放"));
    p.SpeedButton14 = new qm::TButton("SpeedButton14", p.DH_Panel);
    p.SpeedButton14->setCaption(G("..."));
    p.Button1 = new qm::TButton("Button1", p.DH_Panel);
    p.Button1->setCaption("AVI2GIF");
    p.ButtonSave = new qm::TButton("ButtonSave", p.DH_Panel);
    p.ButtonSave->setCaption("GIF2AVI");
    // Stays disabled until Button1Click has finished a conversion, which enables it and gives it
    // the focus.
    p.ButtonSave->setEnabled(false);
    p.GroupBox16 = new qm::TGroupBox("GroupBox16", p.DH_Panel);
    p.GroupBox16->setCaption(G("GIF动画"));
    p.DH_E_ZZS = readOnly(new qm::TEdit("DH_E_ZZS", p.GroupBox16));
    p.SH_SP_TQZS = new qm::TSpinEdit("SH_SP_TQZS", p.GroupBox16);
    // With no file loaded there is no frame count, so the range is the single value 1. A
    // conversion raises the maximum later and never sets it below 1.
    p.SH_SP_TQZS->setMinValue(1);
    p.SH_SP_TQZS->setMaxValue(1);
    // Both controls were created before GroupBox16 existed, so they change parent here; arrange()
    // lists them in this group's rows.
    p.DH_CB_DHSD->setParent(p.GroupBox16);
    p.DH_CK_BCYT->setParent(p.GroupBox16);
    p.DH_CK_BCYT->setChecked(true);
    p.GroupBox19 = new qm::TGroupBox("GroupBox19", p.DH_Panel);
    p.GroupBox19->setCaption(G("视频信息"));
    p.Edit4 = readOnly(new qm::TEdit("Edit4", p.GroupBox19));
    p.Edit2 = readOnly(new qm::TEdit("Edit2", p.GroupBox19));
    p.Edit6 = readOnly(new qm::TEdit("Edit6", p.GroupBox19));
    p.Edit5 = readOnly(new qm::TEdit("Edit5", p.GroupBox19));
    p.Edit3 = readOnly(new qm::TEdit("Edit3", p.GroupBox19));
    p.Edit7->setParent(p.GroupBox19);
    readOnly(p.Edit7);
    p.Edit8 = readOnly(new qm::TEdit("Edit8", p.GroupBox19));
    p.CheckBox10 = new qm::TCheckBox("CheckBox10", p.GroupBox19);
    p.CheckBox10->setCaption(G("保持原图尺寸"));
    p.CheckBox10->setChecked(true);
    p.TrackBar1 = new qm::TTrackBar("TrackBar1", p.DH_Panel);
    p.TrackBar1->setOrientation(Qt::Vertical);
    p.Panel2 = new qm::TPanel("Panel2", p.DH_Panel);
    p.PPanel = new qm::TPanel("PPanel", p.Panel2);
    p.PImage = new qm::TImage("PImage", p.PPanel);
    p.AviView = new qm::TPanel("ScrollBox3", p.DH_Panel);
    p.ImageGIF = new qm::TImage("ImageGIF", p.AviView);
    // The frame view Panel2 is what shows at first. showFramePanel() goes back to this same state.
    p.AviView->setVisible(false);

    // Picture panel.
    p.SpeedButton5 = new qm::TButton("SpeedButton5", p.TP_Panel);
    p.SpeedButton5->setCaption(G("..."));
    p.Label76 = new qm::TLabel("Label76", p.TP_Panel);
    p.Label76->setCaption(G("选择图片文件"));
    p.Edit1 = readOnly(new qm::TEdit("Edit1", p.TP_Panel));
    p.Panel35 = new qm::TPanel("Panel35", p.TP_Panel);
    p.Image5 = new qm::TImage("Image5", p.Panel35);
}

// Needs the widgets of build(). A row without a label passes a null QWidget pointer with an
// explicit cast, which selects the overload taking a label widget and not the one taking text.
void MediaPanel::arrange()
{
    using qm::window::layout::Rows;
    MediaPanelParts& p = *mediaPanels;
    qm::window::layout::narrowNumbers(p.DH_Panel);
    qm::window::layout::narrowNumbers(p.TP_Panel);
    // Animation and colourful text.
    Rows(p.GroupBox16)
        .row("总帧数", {p.DH_E_ZZS})
        .row("查看帧", {p.SH_SP_TQZS})
        .row("动画速度", {p.DH_CB_DHSD})
        .row(static_cast<QWidget*>(nullptr), {p.DH_CK_BCYT});
    {
        Rows video(p.GroupBox19);
        // The order must match the helper's labels. viewerUi() fills these edits as duration,
        // frame count, file size, position time, current frame, rate and picture size, so swapping
        // two would put a value under the wrong label.
        qm::window::layout::videoInfoRows(video, {p.Edit4, p.Edit2, p.Edit6, p.Edit5, p.Edit3, p.Edit7, p.Edit8})
            .row(static_cast<QWidget*>(nullptr), {p.CheckBox10});
    }
    // OpenMovieInViewer sets PPanel's bounds to the video's size directly, outside any layout.
    // This object ties Panel2, which the rows below do place, to that child.
    new qm::window::layout::HolderFollowsChild(p.Panel2, p.PPanel);
    Rows(p.DH_Panel)
        .row("文件", {p.DH_E_WJM, p.SpeedButton14})
        .row(static_cast<QWidget*>(nullptr), {p.Button6, p.Button1, p.ButtonSave})
        .span(p.GroupBox16)
        .span(p.GroupBox19)
        .row(static_cast<QWidget*>(nullptr), {p.TrackBar1, p.BitBtn3})
        .span(p.Panel2)
        .span(p.AviView);

    // Picture.
    auto* picture = new QHBoxLayout(p.Panel35);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->addWidget(p.Image5);
    // The stretch takes the spare width, so Image5 stays at the left.
    picture->addStretch(1);
    Rows(p.TP_Panel)
        .row(p.Label76, {p.Edit1, p.SpeedButton5})
        .span(p.Panel35);
}

void MediaPanel::buildPositionEdits()
{
    MediaPanelParts& p = *mediaPanels;
    p.DH_SP_X = new qm::TSpinEdit("DH_SP_X", p.DH_Panel);
    p.DH_SP_Y = new qm::TSpinEdit("DH_SP_Y", p.DH_Panel);
    p.DH_SP_W = new qm::TSpinEdit("DH_SP_W", p.DH_Panel);
    p.DH_SP_H = new qm::TSpinEdit("DH_SP_H", p.DH_Panel);
    const PlacementPanel::PositionEdits edits = panels.placement->positionEdits();
    const std::pair<qm::TSpinEdit*, qm::TSpinEdit*> likeText[] = {
        {p.DH_SP_X, edits.x}, {p.DH_SP_Y, edits.y}, {p.DH_SP_W, edits.w}, {p.DH_SP_H, edits.h}};
    // The limits are copied once. A later change to the placement panel's edits does not reach
    // these through this code.
    for (const auto& [spin, model] : likeText) {
        spin->setMinValue(model->MinValue());
        spin->setMaxValue(model->MaxValue());
        spin->setSingleStep(model->singleStep());
        spin->setKeyboardTracking(model->keyboardTracking());
        spin->setMaximumWidth(qm::window::layout::kNumberWidth);
    }
    // Without a grid layout on DH_Panel the cast gives null, and the four edits exist but get no
    // rows.
    if (auto* grid = qobject_cast<QGridLayout*>(p.DH_Panel->layout())) {
        // Read once before adding, because each added row raises the count. With 8 rows present,
        // the position goes to row 8 and the size to row 9; reading it again in the loop would put
        // the size in row 10.
        const int row = grid->rowCount();
        const std::pair<const char*, std::pair<qm::TSpinEdit*, qm::TSpinEdit*>> rows[] = {
            {"位置", {p.DH_SP_X, p.DH_SP_Y}}, {"大小", {p.DH_SP_W, p.DH_SP_H}}};
        for (int r = 0; r < 2; ++r) {
            auto* line = new QHBoxLayout;
            line->addWidget(rows[r].second.first);
            line->addWidget(rows[r].second.second);
            line->addStretch(1);
            grid->addWidget(new QLabel(qm::window::layout::u8(rows[r].first)), row + r, 0);
            grid->addLayout(line, row + r, 1);
        }
    }
}
