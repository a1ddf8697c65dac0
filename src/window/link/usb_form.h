#pragma once
// The save-to-USB-disk dialog "U盘数据保存": the drive to write to (the
// removable volumes, or every volume under "显示所有驱动盘"), the screen's
// brightness schedule and power timer with their editors, an optional clock
// stamp, and "保存", which writes the current screen's export files into the
// drive's "velmo" folder for the screen's controller family. The export
// itself runs in the generation library; this form gathers its inputs and
// shows the outcome.

#include <QProgressBar>

#include <filesystem>
#include <optional>
#include <vector>

#include "link/classic_frames.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/status_bar.h"
#include "platform/widgets/timers.h"

class LinkCommands;
class WindowHost;

class TF_usb : public qm::TForm {
public:
    TF_usb(WindowHost& host, LinkCommands& link, QWidget* parent);

    void FormCreate();                       // the drive lists
    void FormShow();                         // captions, brightness and power texts, clock label
    void CheckBox1Click(qm::Sender sender);  // all drives shown or only removable ones
    void Button4Click(qm::Sender sender);    // refresh the drive lists
    void CheckBox2Click(qm::Sender sender);  // clock stamp on or off
    void SpinEditChange(qm::Sender sender);  // stamp offset changed
    void ComboBox2Change(qm::Sender sender); // stamp later or earlier than the computer's clock
    void Button2Click(qm::Sender sender);    // brightness editor
    void Button3Click(qm::Sender sender);    // power timer editor
    void BitBtn1Click(qm::Sender sender);    // save
    void BitBtn2Click(qm::Sender sender);    // close
    void Timer1Timer(qm::Sender sender);     // progress bar moving during the newer family's export
    void Timer2Timer(qm::Sender sender);     // clock label
    // FormShow, then the dialog, modal.
    qm::ModalResult execute();

    // The velmo folder of the chosen drive; empty when none is chosen.
    std::filesystem::path velmoFolder() const;
    // The stamp the next save writes (none unless "校时" is ticked).
    std::optional<qm::link::ClockStamp> stamp() const;
    bool exporting() const { return exporting_; }
    // The files the last save wrote, in order.
    const std::vector<std::filesystem::path>& writtenFiles() const { return written_; }

    qm::TGroupBox* GroupBox1 = nullptr;
    qm::TComboBox* ComboBox1 = nullptr;       // removable drive roots
    qm::TComboBox* DriveComboBox1 = nullptr;  // every drive (hidden unless CheckBox1)
    qm::TCheckBox* CheckBox1 = nullptr;       // "显示所有驱动盘"
    qm::TButton* Button4 = nullptr;           // "刷新"
    qm::TButton* BitBtn1 = nullptr, *BitBtn2 = nullptr;
    qm::TLabel* Label5 = nullptr, *Label7 = nullptr;   // power timer
    qm::TButton* Button3 = nullptr;
    qm::TLabel* Label6 = nullptr, *Label8 = nullptr, *Label9 = nullptr;   // brightness
    qm::TButton* Button2 = nullptr;
    qm::TCheckBox* CheckBox2 = nullptr;       // "校时"
    qm::TLabel* Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr;
    qm::TSpinEdit* SpinEdit3 = nullptr, *SpinEdit1 = nullptr, *SpinEdit2 = nullptr;   // hours, minutes, seconds
    qm::TComboBox* ComboBox2 = nullptr;       // later / earlier (hidden)
    qm::TLabel* Label11 = nullptr, *Label10 = nullptr;
    qm::TButton* Button1 = nullptr;           // "编辑时间" (hidden, disabled)
    qm::TPanel* Panel3 = nullptr;             // shown while the export runs
    QProgressBar* ProgressBar1 = nullptr;
    qm::TStatusBar* StatusBar1 = nullptr;
    qm::TTimer Timer1{"Timer1"};   // on only while the newer family's export runs
    qm::TTimer Timer2{"Timer2"};

protected:
    // Esc and the title bar's close button do nothing while an export runs
    // (the export lets the event loop run now and then).
    void reject() override;

private:
    void fillDrives();
    void showBrightness();
    void showPower();
    void updateStamp();
    void setControlsEnabled(bool enabled);
    void frameWritten(int done, int total);
    void pnStepDone();

    WindowHost& host_;
    LinkCommands& link_;
    std::vector<std::filesystem::path> removableRoots_, allRoots_;
    std::optional<qm::link::ClockStamp> stamp_;
    std::vector<std::filesystem::path> written_;
    bool exporting_ = false;
};
