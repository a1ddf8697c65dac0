#pragma once
// The advanced configuration dialog "高级配置" of the current screen: the
// controller family and the program and area limits that follow from it,
// and the display parameters of the newer family (scan clock, minimum OE,
// grey levels, refresh speed, gamma, scroll step, storage medium). Every
// change goes into the record at once. Only the newer family sees the
// whole window; the others see its top row.

#include <cstdint>

#include "model/records.h"
#include "platform/widgets/controls.h"

class TFDevelopment : public qm::TForm {
public:
    explicit TFDevelopment(QWidget* parent = nullptr);

    void FormCreate();   // the controls from the record
    void FormShow();     // the window's height by family
    void ComboBox4Change(qm::Sender sender);   // family
    void ComboBox1Change(qm::Sender sender);   // scan clock
    void ComboBox2Change(qm::Sender sender);   // grey levels
    void ComboBox3Change(qm::Sender sender);   // refresh speed
    void ComboBox5Change(qm::Sender sender);   // scroll step
    void ComboBox6Change(qm::Sender sender);   // storage medium
    void SpinEdit1Change(qm::Sender sender);   // minimum OE
    void TrackBar1Change(qm::Sender sender);   // red gamma
    void TrackBar2Change(qm::Sender sender);   // green gamma
    void TrackBar3Change(qm::Sender sender);   // blue gamma
    void Button2Click(qm::Sender sender);      // close
    // FormShow, then the dialog, modal.
    qm::ModalResult execute();

    qm::TGroupBox* GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr;
    qm::TGroupBox* GroupBox5 = nullptr, *GroupBox6 = nullptr, *GroupBox7 = nullptr, *GroupBox8 = nullptr;
    qm::TComboBox* ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    qm::TComboBox* ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr;
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr;   // "扫描点频率", "刷新频率"
    qm::TLabel* Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;   // "红色", "绿色", "蓝色"
    qm::TPanel* Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr;
    qm::TSpinEdit* SpinEdit1 = nullptr;
    qm::TTrackBar* TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar3 = nullptr;
    qm::TButton* Button2 = nullptr;

private:
    void showFamilyLayout(std::int32_t family);
    void gammaChange(qm::TTrackBar& bar, qm::TPanel& panel, std::int32_t TxianshipingProp::*field);
};
