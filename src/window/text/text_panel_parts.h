#pragma once
// The text panel WB_Panel (memo, font, size, colour, styles) and the
// effect panel FENQU_Panel (effect, speed, stay, clear mode and speed).
// The window makes the two holders (createControls); TextPanel::build and
// buildColourDropDown make the rest (text_panel_build.cpp). The window
// holds them (MainFormParts::textPanel) and the widgets belong to it.

#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

struct TextPanelParts {
    // on Panel1
    qm::TPanel* WB_Panel = nullptr, *FENQU_Panel = nullptr;

    // on FENQU_Panel
    qm::TComboBox* CB_Fanshi = nullptr, *CB_Shudu = nullptr, *CB_QCFanshi = nullptr, *CB_QCShudu = nullptr;
    qm::TSpinEdit* SP_Tingliu = nullptr;

    // on WB_Panel
    qm::TMemo* WB_M_WB = nullptr;
    qm::TComboBox* WB_CB_ZT = nullptr, *WB_CB_ZTDX = nullptr;
    qm::TButton* SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr, *WB_JC = nullptr, *WB_XT = nullptr, *WB_XHX = nullptr;
    qm::TCheckBox* WB_CK_DL = nullptr;
    qm::TTBXToolbar* WB_ZTYS = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem39 = nullptr;   // the text colour drop-down on WB_ZTYS
    qm::TButton* SpeedButton1 = nullptr;   // "打开" on the text panel
};
