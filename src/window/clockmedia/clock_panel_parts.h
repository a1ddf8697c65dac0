/*
 * Holds one pointer for each control of the three clock property panels, all null until the panels
 * are built. ClockPanel reads the geometry, texts, formats and colours from these controls and
 * hands them to the clock renderers as plain input records. Which of the three groups is read
 * depends on CurClockKind: 1 takes the MNSZ controls, 2 the SZSZ controls and 3 the DJS controls.
 * The struct deletes nothing, so its pointers hold only as long as the window's widgets do.
 */
#pragma once
// The clock panels: the dial clock MNSZ_Panel, the digital clock
// SZSZ_Panel and the countdown DJS_Panel.
// The three panels are created with the window's other property panels;
// their controls by ClockPanel::build and buildColourDropDowns. The window
// holds the parts (MainFormParts::clockPanels) and the widgets belong to it.

#include "platform/widgets/controls.h"
#include "platform/widgets/menus.h"

struct ClockPanelParts {
    // on Panel1
    qm::TPanel* MNSZ_Panel = nullptr, *SZSZ_Panel = nullptr, *DJS_Panel = nullptr;

    // on MNSZ_Panel
    qm::TSpinEdit* MNSZ_SP_X = nullptr, *MNSZ_SP_Y = nullptr, *MNSZ_SP_W = nullptr, *MNSZ_SP_H = nullptr, *MNSZ_SP_FDDX = nullptr, *MNSZ_SP_ZDDX = nullptr;
    // The offset in MNSZ_SP_XS and MNSZ_SP_FZ takes its direction from MNSZ_CB_SC: with 1 and 30
    // here, item 0 does not subtract, and another item subtracts 1 hour 30 minutes.
    qm::TSpinEdit* MNSZ_SP_369DX = nullptr, *MNSZ_SP_MZDX = nullptr, *MNSZ_SP_FZDX = nullptr, *MNSZ_SP_SZDX = nullptr, *MNSZ_SP_XS = nullptr, *MNSZ_SP_FZ = nullptr;
    // MNSZ_CB_ZT and MNSZ_CB_ZTDX set the font of the fixed text, MNSZ_RQ_ZT and MNSZ_RQ_ZTDX that
    // of the date, week and time lines.
    qm::TComboBox* MNSZ_CB_369XZ = nullptr, *MNSZ_CB_ZDXZ = nullptr, *MNSZ_CB_FDXZ = nullptr, *MNSZ_RQ_ZT = nullptr, *MNSZ_CB_ZT = nullptr, *MNSZ_CB_ZTDX = nullptr;
    qm::TComboBox* MNSZ_RQ_ZTDX = nullptr, *MNSZ_CB_SC = nullptr, *MNSZ_CB_NYR = nullptr, *MNSZ_CB_XQ = nullptr, *MNSZ_CB_SFM = nullptr;
    qm::TEdit* MNSZ_E_GDWB = nullptr;
    qm::TCheckBox* MNSZ_CK_NYR = nullptr, *MNSZ_CK_XQ = nullptr, *MNSZ_CK_SFM = nullptr;
    qm::TLabel* Label54 = nullptr;
    qm::TTBXToolbar* MNSZ_GDWB_YS = nullptr, *MNSZ_NYR_YS = nullptr, *MNSZ_XQ_YS = nullptr, *MNSZ_SFM_YS = nullptr, *MNSZ_369_YS = nullptr, *MNSZ_ZD_YS = nullptr;
    qm::TTBXToolbar* MNSZ_FD_YS = nullptr, *MNSZ_SZ_YS = nullptr, *MNSZ_FZ_YS = nullptr, *MNSZ_MZ_YS = nullptr;

    // on SZSZ_Panel
    qm::TSpinEdit* SZSZ_SP_X = nullptr, *SZSZ_SP_Y = nullptr, *SZSZ_SP_W = nullptr, *SZSZ_SP_H = nullptr, *SZSZ_SP_XS = nullptr;
    qm::TRadioGroup* SZSZ_GP_HXZ = nullptr;
    qm::TComboBox* SZSZ_CB_ZT = nullptr, *SZSZ_CB_ZTDX = nullptr, *SZSZ_CB_SC = nullptr, *SZSZ_CB_FZ = nullptr, *SZSZ_CB_NYR = nullptr, *SZSZ_CB_SFM = nullptr;
    qm::TEdit* SZSZ_E_GDWB = nullptr;
    qm::TCheckBox* SZSZ_CK_NYR = nullptr, *SZSZ_CK_SFM = nullptr;
    qm::TPanel* Panel16 = nullptr;
    qm::TTBXToolbar* SZSZ_GDWB_YS = nullptr, *SZSZ_NYR_YS = nullptr, *SZSZ_XQ_YS = nullptr, *SZSZ_SFM_YS = nullptr;

    // on Panel16
    qm::TCheckBox* SZSZ_CK_XQ = nullptr;
    qm::TComboBox* SZSZ_CB_XQ = nullptr;

    // on DJS_Panel
    qm::TSpinEdit* DJS_SP_X = nullptr, *DJS_SP_Y = nullptr, *DJS_SP_W = nullptr, *DJS_SP_H = nullptr;
    qm::TComboBox* DJS_CB_ZT = nullptr, *DJS_CB_ZTDX = nullptr;
    // Item 1 asks for two lines.
    qm::TRadioGroup* DJS_GP_HXZ = nullptr;
    qm::TEdit* DJS_E_GDWB = nullptr, *E_TS = nullptr, *E_XS = nullptr, *E_FZ = nullptr, *E_MZ = nullptr;
    // The target joins the day of DDJS_DP_RQ to the time of day of DDJS_DP_SJ.
    qm::TDateTimePicker* DDJS_DP_RQ = nullptr, *DDJS_DP_SJ = nullptr;
    qm::TCheckBox* DJS_CK_DW = nullptr, *DJS_CK_T = nullptr, *DJS_CK_X = nullptr, *DSJ_CK_F = nullptr, *DJS_CK_M = nullptr;
    qm::TTBXToolbar* DJS_M_GD_YS = nullptr, *DJS_M_JS_YS = nullptr;

    // The colour drop-downs of the panels' colour toolbars.
    qm::TTBXSubmenuItem* TBXSubmenuItem15 = nullptr, *TBXSubmenuItem11 = nullptr, *TBXSubmenuItem16 = nullptr, *TBXSubmenuItem18 = nullptr;
    // Colours are read from ImageIndex and Tag together.
    qm::TTBXSubmenuItem* TBXSubmenuItem26 = nullptr, *TBXSubmenuItem20 = nullptr, *TBXSubmenuItem22 = nullptr, *TBXSubmenuItem24 = nullptr, *TBXSubmenuItem28 = nullptr, *TBXSubmenuItem30 = nullptr;
    qm::TTBXSubmenuItem* TBXSubmenuItem32 = nullptr, *TBXSubmenuItem34 = nullptr, *TBXSubmenuItem36 = nullptr, *TBXSubmenuItem38 = nullptr, *TBXSubmenuItem47 = nullptr, *TBXSubmenuItem49 = nullptr;
};
