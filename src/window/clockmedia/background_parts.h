#pragma once
// The background and sound controls on the program panel: the background
// file with its button, frame track bar and play button, the video and GIF
// groups, the display name and the sound file with its button. They sit in
// the program panel's groups "节目背景", "节目名称" and "播放语音"; the
// background panel makes them (BackgroundPanel::build) and handles them, the
// window holds them (MainFormParts::backgroundPanel) and the widgets belong
// to the window.

#include "platform/widgets/controls.h"

struct BackgroundParts {
    // on GroupBox22 ("节目背景")
    qm::TEdit* Edit17 = nullptr;
    qm::TButton* BitBtn2 = nullptr, *SpeedButton6 = nullptr;
    qm::TTrackBar* TrackBar2 = nullptr;
    qm::TGroupBox* GroupBox20 = nullptr, *GroupBox21 = nullptr;

    // on GroupBox20 (video)
    qm::TEdit* Edit41 = nullptr, *Edit21 = nullptr, *Edit61 = nullptr, *Edit51 = nullptr, *Edit31 = nullptr, *Edit71 = nullptr;
    qm::TEdit* Edit81 = nullptr;

    // on GroupBox21 (GIF)
    qm::TEdit* Edit16 = nullptr;
    qm::TSpinEdit* SpinEdit2 = nullptr;
    qm::TComboBox* ComboBox2 = nullptr;
    qm::TCheckBox* CheckBox12 = nullptr;

    // on GroupBox24 ("节目名称")
    qm::TEdit* Edit10 = nullptr;

    // on GroupBox23 ("播放语音")
    qm::TEdit* Edit9 = nullptr;
    qm::TButton* SpeedButton7 = nullptr;
};
