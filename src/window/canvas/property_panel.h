#pragma once
// The program and area property panels: play mode, timed play, effects, filled from the records.

#include "model/records.h"
#include "platform/widgets/sender.h"
#include "window/panel_base.h"

namespace qm {
class TButton;
class TComboBox;
class TGroupBox;
class TMemo;
class TSpinEdit;
}

// The controls of the area effect panel, the text memo and its open button:
// they sit on the text panel, whose window hands them over before connect().
struct AreaEffectControls {
    qm::TComboBox* CB_Fanshi = nullptr;     // effect
    qm::TComboBox* CB_Shudu = nullptr;      // speed
    qm::TSpinEdit* SP_Tingliu = nullptr;    // stay
    qm::TComboBox* CB_QCFanshi = nullptr;   // clear mode
    qm::TComboBox* CB_QCShudu = nullptr;    // clear speed
    qm::TMemo* WB_M_WB = nullptr;           // the text memo
    qm::TButton* SpeedButton1 = nullptr;    // "打开"
};

struct ProgramPanelParts;
struct MainFormParts;

class PropertyPanel : public PanelBase {
public:
    PropertyPanel(WindowHost& windowHost, MainFormParts& window);

    // Creates the program panel's controls on JM_Panel; arrange() lays them
    // out, the background and sound groups (which the background panel
    // lays out inside) among them (property_panel_build.cpp).
    void build();
    void arrange();
    void setAreaEffectControls(const AreaEffectControls& controls) { effects = controls; }
    // Sets the ranges and starting states and wires the handlers below.
    void connect();

    // Program panel: play mode and length, timed play, periods, volumes,
    // dates and weekdays (Sender: the control; one handler per group).
    void JM_BFFSClick(qm::Sender sender);
    void JM_BF_DCBFChange(qm::Sender sender);
    void JM_CK_DSBFClick(qm::Sender sender);
    void sound1Change(qm::Sender sender);
    void sj1ksChange(qm::Sender sender);
    void sj1jsChange(qm::Sender sender);
    void disp_startdateChange(qm::Sender sender);
    void CheckBox5Click(qm::Sender sender);
    // Area effect panel: effect, speed, stay, clear mode and clear speed.
    void CB_FanshiChange(qm::Sender sender);
    void CB_ShuduChange(qm::Sender sender);
    void SP_TingliuChange(qm::Sender sender);
    void CB_QCFanshiChange(qm::Sender sender);
    void CB_QCShuduChange(qm::Sender sender);
    // The text memo's key and mouse, the text panel's "打开", the tree's keys, 文件/退出.
    void WB_M_WBKeyDown(qm::Sender sender, int& key, qm::ShiftState shift);
    void WB_M_WBMouseDown(qm::Sender sender, qm::MouseButton button, qm::ShiftState shift, int x, int y);
    void SpeedButton1Click(qm::Sender sender);
    void RzCheckTree1KeyUp(qm::Sender sender, int& key, qm::ShiftState shift);
    void TBXItem8Click(qm::Sender sender);
    // Enables or disables the timed-play controls (dates, weekdays, periods, volumes, period count).
    void enableTimedPlayControls(bool on);
    // The five period starts and ends from their pickers (nothing while the panel is filled).
    void storePeriodTimes();

    // The program panel from a program record, as a program selection fills
    // it: weekdays, dates (stored back with the locale's separator), the
    // timed-play box (set as the operator would, so its handler runs), play
    // mode, period times and volumes; withPeriodCount also the period count.
    void fillProgramPanel(TjiemuProp& p, bool withPeriodCount);
    // The effect, speed, stay and clear-mode controls from area a of j.
    void fillEffectControls(const TjiemuProp& j, int a);

    // The groups of JM_Panel the background panel fills: "节目背景",
    // "节目名称" and "播放语音".
    qm::TGroupBox* backgroundGroup() const;
    qm::TGroupBox* nameGroup() const;
    qm::TGroupBox* soundGroup() const;

private:
    AreaEffectControls effects;

protected:
    std::unique_ptr<ProgramPanelParts>& programPanel;   // its own controls
};
