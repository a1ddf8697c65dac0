// The controls of the program panel JM_Panel (its background and sound
// groups are filled by the background panel) and their layout.

#include "window/canvas/property_panel.h"
#include "window/canvas/program_panel_parts.h"
#include "window/panel_layout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "platform/widgets/controls.h"

// Creates the controls of the program panel and afterwards places them in grids. build() stores
// the new controls in programPanel, giving them an object name, the widget they sit on and, where
// they show a text, a caption. arrange() reads the same pointers to lay them out, so build() has
// to run first, and JM_Panel must exist before either. The weekday boxes get a small grid of their
// own and the five play periods a grid inside GroupBox2; both then become entries in the rows of
// JM_Panel.
void PropertyPanel::build()
{
    // The numbers in the weekday box names do not follow the week: CheckBox5 is Monday, CheckBox1
    // Tuesday, CheckBox3 Wednesday. Go by the caption, not the number, when a day is looked up.
    programPanel->CheckBox5 = new qm::TCheckBox("CheckBox5", programPanel->JM_Panel);
    programPanel->CheckBox5->setCaption(G("星期一"));
    programPanel->CheckBox1 = new qm::TCheckBox("CheckBox1", programPanel->JM_Panel);
    programPanel->CheckBox1->setCaption(G("星期二"));
    programPanel->CheckBox3 = new qm::TCheckBox("CheckBox3", programPanel->JM_Panel);
    programPanel->CheckBox3->setCaption(G("星期三"));
    programPanel->CheckBox4 = new qm::TCheckBox("CheckBox4", programPanel->JM_Panel);
    programPanel->CheckBox4->setCaption(G("星期四"));
    programPanel->CheckBox6 = new qm::TCheckBox("CheckBox6", programPanel->JM_Panel);
    programPanel->CheckBox6->setCaption(G("星期五"));
    programPanel->CheckBox7 = new qm::TCheckBox("CheckBox7", programPanel->JM_Panel);
    programPanel->CheckBox7->setCaption(G("星期六"));
    programPanel->CheckBox8 = new qm::TCheckBox("CheckBox8", programPanel->JM_Panel);
    programPanel->CheckBox8->setCaption(G("星期日"));
    programPanel->disp_startdate = new qm::TDateTimePicker("disp_startdate", programPanel->JM_Panel, qm::TDateTimePicker::Kind::Date);
    programPanel->disp_enddate = new qm::TDateTimePicker("disp_enddate", programPanel->JM_Panel, qm::TDateTimePicker::Kind::Date);
    // GroupBox2 has to be created before the spin edit, the pickers, the volume boxes and the
    // labels below, because they take it as their parent.
    programPanel->GroupBox2 = new qm::TGroupBox("GroupBox2", programPanel->JM_Panel);
    programPanel->GroupBox2->setCaption(G("播放时间"));
    programPanel->SpinEdit1 = new qm::TSpinEdit("SpinEdit1", programPanel->GroupBox2);
    programPanel->JM_CK_DSBF = new qm::TCheckBox("JM_CK_DSBF", programPanel->GroupBox2);
    programPanel->JM_CK_DSBF->setCaption(G("定时播放"));
    programPanel->JM_BFFS = new qm::TRadioGroup("JM_BFFS", programPanel->JM_Panel);
    programPanel->JM_BFFS->setCaption(G("播放方式"));
    programPanel->JM_BF_DCBF = new qm::TSpinEdit("JM_BF_DCBF", programPanel->JM_Panel);
    programPanel->sj1ks = new qm::TDateTimePicker("sj1ks", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj1js = new qm::TDateTimePicker("sj1js", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj2ks = new qm::TDateTimePicker("sj2ks", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj2js = new qm::TDateTimePicker("sj2js", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj3ks = new qm::TDateTimePicker("sj3ks", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj3js = new qm::TDateTimePicker("sj3js", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj4ks = new qm::TDateTimePicker("sj4ks", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj4js = new qm::TDateTimePicker("sj4js", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj5ks = new qm::TDateTimePicker("sj5ks", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sj5js = new qm::TDateTimePicker("sj5js", programPanel->GroupBox2, qm::TDateTimePicker::Kind::Time);
    programPanel->sound1 = new qm::TComboBox("sound1", programPanel->GroupBox2);
    programPanel->sound2 = new qm::TComboBox("sound2", programPanel->GroupBox2);
    programPanel->sound3 = new qm::TComboBox("sound3", programPanel->GroupBox2);
    programPanel->sound4 = new qm::TComboBox("sound4", programPanel->GroupBox2);
    programPanel->sound5 = new qm::TComboBox("sound5", programPanel->GroupBox2);
    // These labels belong to periods 2 to 5: Label16, 18, 20 and 22 for the starts, Label15, 17,
    // 19 and 21 for the stops. Period 1 has no such members; arrange() gives it two plain QLabels
    // instead.
    programPanel->Label16 = new qm::TLabel("Label16", programPanel->GroupBox2);
    programPanel->Label16->setCaption(G("起播时间2"));
    programPanel->Label18 = new qm::TLabel("Label18", programPanel->GroupBox2);
    programPanel->Label18->setCaption(G("起播时间3"));
    programPanel->Label20 = new qm::TLabel("Label20", programPanel->GroupBox2);
    programPanel->Label20->setCaption(G("起播时间4"));
    programPanel->Label22 = new qm::TLabel("Label22", programPanel->GroupBox2);
    programPanel->Label22->setCaption(G("起播时间5"));
    programPanel->Label15 = new qm::TLabel("Label15", programPanel->GroupBox2);
    programPanel->Label15->setCaption(G("停播时间"));
    programPanel->Label17 = new qm::TLabel("Label17", programPanel->GroupBox2);
    programPanel->Label17->setCaption(G("停播时间"));
    programPanel->Label19 = new qm::TLabel("Label19", programPanel->GroupBox2);
    programPanel->Label19->setCaption(G("停播时间"));
    programPanel->Label21 = new qm::TLabel("Label21", programPanel->GroupBox2);
    programPanel->Label21->setCaption(G("停播时间"));
    // Label26 to Label30 are the volume labels of periods 1 to 5, in that order.
    programPanel->Label26 = new qm::TLabel("Label26", programPanel->GroupBox2);
    programPanel->Label26->setCaption(G("音量"));
    programPanel->Label27 = new qm::TLabel("Label27", programPanel->GroupBox2);
    programPanel->Label27->setCaption(G("音量"));
    programPanel->Label28 = new qm::TLabel("Label28", programPanel->GroupBox2);
    programPanel->Label28->setCaption(G("音量"));
    programPanel->Label29 = new qm::TLabel("Label29", programPanel->GroupBox2);
    programPanel->Label29->setCaption(G("音量"));
    programPanel->Label30 = new qm::TLabel("Label30", programPanel->GroupBox2);
    programPanel->Label30->setCaption(G("音量"));
    programPanel->GroupBox22 = new qm::TGroupBox("GroupBox22", programPanel->JM_Panel);
    programPanel->GroupBox22->setCaption(G("节目背景"));
    programPanel->GroupBox24 = new qm::TGroupBox("GroupBox24", programPanel->JM_Panel);
    programPanel->GroupBox24->setCaption(G("节目名称"));
    programPanel->GroupBox23 = new qm::TGroupBox("GroupBox23", programPanel->JM_Panel);
    programPanel->GroupBox23->setCaption(G("播放语音"));
}

// Lays out the panel from the inside out: first the weekday grid, then the period grid, and last
// the rows of JM_Panel that take both in.
void PropertyPanel::arrange()
{
    using qm::window::layout::Rows;
    using qm::window::layout::u8;
    ProgramPanelParts& p = *programPanel;
    qm::window::layout::narrowNumbers(p.JM_Panel);

    // A plain widget carries the weekday grid, so that the seven boxes can enter the panel as a
    // single row entry. Adding a box to this grid makes it a child of this widget, no longer a
    // direct child of JM_Panel.
    auto* week = new QWidget;
    auto* weekGrid = new QGridLayout(week);
    weekGrid->setContentsMargins(0, 0, 0, 0);
    int day = 0;
    // The list runs from Monday to Sunday by caption; its order alone decides where a day appears.
    for (qm::TCheckBox* box : {p.CheckBox5, p.CheckBox1, p.CheckBox3, p.CheckBox4, p.CheckBox6, p.CheckBox7, p.CheckBox8}) {
        // Four boxes fit in a row: Thursday is day 3 and lands in row 0, column 3, while Sunday is
        // day 6 and lands in row 1, column 2.
        weekGrid->addWidget(box, day / 4, day % 4);
        ++day;
    }
    p.JM_BFFS->setItems(JM_BFFS_items());
    // The period count runs from 1 to 5 to match the five period rows built below; another period
    // would need a new upper limit and a new row.
    p.SpinEdit1->setMinValue(1);
    p.SpinEdit1->setMaxValue(5);
    auto* periods = new QGridLayout(p.GroupBox2);
    periods->setContentsMargins(6, 6, 6, 6);
    // The timed-play box spans columns 0 and 1 of row 0, so the count label and its spin edit
    // start at column 2 and the periods at row 1.
    periods->addWidget(p.JM_CK_DSBF, 0, 0, 1, 2);
    periods->addWidget(new QLabel(u8("时段数")), 0, 2);
    periods->addWidget(p.SpinEdit1, 0, 3);
    // One line of the period grid; the members stand in the order of the columns, 0 to 5.
    struct Period {
        QWidget* startLabel;
        QWidget* start;
        QWidget* endLabel;
        QWidget* end;
        QWidget* volumeLabel;
        QWidget* volume;
    };
    // This table ties the label numbers to their periods. Period 3, for example, takes Label18 for
    // its start, Label17 for its stop and Label28 for its volume, so a swapped entry would put a
    // caption beside the wrong picker.
    const Period rows[] = {
        {new QLabel(u8("起播时间1")), p.sj1ks, new QLabel(u8("停播时间")), p.sj1js, p.Label26, p.sound1},
        {p.Label16, p.sj2ks, p.Label15, p.sj2js, p.Label27, p.sound2},
        {p.Label18, p.sj3ks, p.Label17, p.sj3js, p.Label28, p.sound3},
        {p.Label20, p.sj4ks, p.Label19, p.sj4js, p.Label29, p.sound4},
        {p.Label22, p.sj5ks, p.Label21, p.sj5js, p.Label30, p.sound5},
    };
    // Row 0 is taken by the timed-play box, so period n lands in grid row n: sj4ks goes to row 4,
    // column 1, and sound4 to row 4, column 5.
    int r = 1;
    for (const Period& period : rows) {
        int c = 0;
        for (QWidget* w : {period.startLabel, period.start, period.endLabel, period.end, period.volumeLabel, period.volume})
            periods->addWidget(w, r, c++);
        ++r;
    }
    // The order of the calls is the order on the panel, from top to bottom. The cast makes the
    // first argument of the play mode row a null widget, so that row carries no label.
    Rows(p.JM_Panel)
        .row("播放日期", {p.disp_startdate, new QLabel(u8("至")), p.disp_enddate})
        .row("播放星期", {week})
        .row(static_cast<QWidget*>(nullptr), {p.JM_BFFS, p.JM_BF_DCBF})
        .span(p.GroupBox2)
        .span(p.GroupBox22)
        .span(p.GroupBox24)
        .span(p.GroupBox23);
}
