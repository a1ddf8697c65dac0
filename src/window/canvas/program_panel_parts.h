#pragma once
// The program panel JM_Panel: play mode and length, timed play with its
// dates, weekdays, periods and volumes, the display name, the background
// (file, GIF and video groups, speed) and the sound.
// Created by the program panel (PropertyPanel::build); the controls inside
// the background, name and sound groups are the background panel's
// (clockmedia/background_parts.h). The window holds them
// (MainFormParts::programPanel) and the widgets belong to the window.

#include "platform/widgets/controls.h"

struct ProgramPanelParts {
    // on Panel1
    qm::TPanel* JM_Panel = nullptr;

    // on JM_Panel
    qm::TCheckBox* CheckBox5 = nullptr, *CheckBox1 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr;
    qm::TCheckBox* CheckBox8 = nullptr;
    qm::TDateTimePicker* disp_startdate = nullptr, *disp_enddate = nullptr;
    qm::TGroupBox* GroupBox2 = nullptr, *GroupBox22 = nullptr, *GroupBox24 = nullptr, *GroupBox23 = nullptr;
    qm::TRadioGroup* JM_BFFS = nullptr;
    qm::TSpinEdit* JM_BF_DCBF = nullptr;

    // on GroupBox2
    qm::TSpinEdit* SpinEdit1 = nullptr;
    qm::TCheckBox* JM_CK_DSBF = nullptr;
    qm::TDateTimePicker* sj1ks = nullptr, *sj1js = nullptr, *sj2ks = nullptr, *sj2js = nullptr, *sj3ks = nullptr, *sj3js = nullptr;
    qm::TDateTimePicker* sj4ks = nullptr, *sj4js = nullptr, *sj5ks = nullptr, *sj5js = nullptr;
    qm::TComboBox* sound1 = nullptr, *sound2 = nullptr, *sound3 = nullptr, *sound4 = nullptr, *sound5 = nullptr;
    qm::TLabel* Label16 = nullptr, *Label18 = nullptr, *Label20 = nullptr, *Label22 = nullptr, *Label15 = nullptr, *Label17 = nullptr;
    qm::TLabel* Label19 = nullptr, *Label21 = nullptr, *Label26 = nullptr, *Label27 = nullptr, *Label28 = nullptr, *Label29 = nullptr;
    qm::TLabel* Label30 = nullptr;
};
