#pragma once
// The animation panel DH_Panel (file, GIF and video groups, frame viewer,
// AVI conversion, position and size) and the picture panel TP_Panel.
// Created by the media panel (MediaPanel::build) on the holders the window
// makes; the window holds them (mediaPanels) and the widgets belong to the
// window.

#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"

struct MediaPanelParts {
    // on Panel1
    qm::TPanel* DH_Panel = nullptr, *TP_Panel = nullptr;

    // on DH_Panel
    qm::TEdit* DH_E_WJM = nullptr, *Edit7 = nullptr;
    qm::TComboBox* DH_CB_DHSD = nullptr;
    qm::TButton* Button6 = nullptr, *BitBtn3 = nullptr;
    qm::TCheckBox* DH_CK_BCYT = nullptr;

    // The position and size of the animation panel.
    qm::TSpinEdit* DH_SP_X = nullptr, *DH_SP_Y = nullptr, *DH_SP_W = nullptr, *DH_SP_H = nullptr;

    // Animation panel: file button, GIF group, video group, frame track bar,
    // the frame view PImage in PPanel on Panel2, the AVI view (the window's
    // definition calls it ScrollBox3; that name holds the screen's scroll
    // box here) with ImageGIF, and the AVI conversion buttons.
    qm::TButton* SpeedButton14 = nullptr, *Button1 = nullptr, *ButtonSave = nullptr;
    qm::TGroupBox* GroupBox16 = nullptr, *GroupBox19 = nullptr;
    qm::TEdit* DH_E_ZZS = nullptr;
    qm::TSpinEdit* SH_SP_TQZS = nullptr;
    qm::TEdit* Edit4 = nullptr, *Edit2 = nullptr, *Edit6 = nullptr, *Edit5 = nullptr, *Edit3 = nullptr, *Edit8 = nullptr;
    qm::TCheckBox* CheckBox10 = nullptr;
    qm::TTrackBar* TrackBar1 = nullptr;
    qm::TPanel* Panel2 = nullptr, *PPanel = nullptr, *AviView = nullptr;
    qm::TImage* PImage = nullptr, *ImageGIF = nullptr;

    // Picture panel.
    qm::TButton* SpeedButton5 = nullptr;
    qm::TLabel* Label76 = nullptr;
    qm::TEdit* Edit1 = nullptr;
    qm::TPanel* Panel35 = nullptr;
    qm::TImage* Image5 = nullptr;
};
