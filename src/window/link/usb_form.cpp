// The save-to-USB-disk dialog. Its texts and the stamp arithmetic are in
// link/usb_dialog_rules.h, the drive list in platform/drives.h and the
// export in generate/usb_export.h.
#include "window/link/usb_form.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "generate/usb_export.h"
#include "image/pn_export.h"
#include "window/link/light_form.h"
#include "window/link/link_commands.h"
#include "window/link/setpower_form.h"
#include "link/usb_dialog_rules.h"
#include "link/usb_frames.h"
#include "window/menu_parts.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/drives.h"
#include "platform/gbk.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dialogs.h"

namespace {

// A TColor keeps red in its lowest byte, so 0x0000FF is red here and not blue.
constexpr qm::TColor kUsbFormRed = 0x0000FF;
constexpr qm::TColor kWindowText = 0x000000;

// The caption of a control in the three languages.
const char* byLanguage(const char* simplified, const char* traditional, const char* english)
{
    // Only 1 and 3 are tested: any other value of UILanguage falls through to the traditional
    // text.
    return UILanguage == 3 ? english : UILanguage == 1 ? simplified : traditional;
}

std::string driveItem(const qm::drives::Drive& d)
{
    std::string text = d.root.string();
    if (!d.label.empty())
        text += " [" + d.label + "]";
    return qm::gbk::fromUtf8(text + " " + qm::drives::DriveTypeName(d.kind));
}

} // namespace

// Creates the controls, lays them out, and only then connects the handlers and fills the drive
// lists. The order matters because the handlers and FormCreate use the control pointers without
// testing them.
TF_usb::TF_usb(WindowHost& host, LinkCommands& link, QWidget* parent)
    : TForm("F_usb", parent), host_(host), link_(link)
{
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    ComboBox1 = new qm::TComboBox("ComboBox1", GroupBox1);
    DriveComboBox1 = new qm::TComboBox("DriveComboBox1", GroupBox1);
    DriveComboBox1->setVisible(false);
    CheckBox1 = new qm::TCheckBox("CheckBox1", GroupBox1);
    CheckBox1->setCaption(G("显示所有驱动盘"));
    CheckBox1->setFontColor(kUsbFormRed);
    Button4 = new qm::TButton("Button4", GroupBox1);
    Button4->setCaption(G("刷新"));
    auto* drives = new QGridLayout(GroupBox1);
    // Both drive lists share one grid cell. CheckBox1Click shows one and hides the other, so the
    // layout does not shift when the user switches.
    drives->addWidget(ComboBox1, 0, 0);
    drives->addWidget(DriveComboBox1, 0, 0);
    drives->addWidget(Button4, 0, 1);
    drives->addWidget(CheckBox1, 1, 0, 1, 2);

    Label5 = new qm::TLabel("Label5", this);
    Label5->setCaption(G("定时开关"));
    Label7 = new qm::TLabel("Label7", this);
    Label7->setFontColor(kUsbFormRed);
    Button3 = new qm::TButton("Button3", this);
    Label6 = new qm::TLabel("Label6", this);
    Label6->setCaption(G("亮度调节"));
    Label8 = new qm::TLabel("Label8", this);
    Label9 = new qm::TLabel("Label9", this);
    Label9->setFontColor(kUsbFormRed);
    Button2 = new qm::TButton("Button2", this);

    CheckBox2 = new qm::TCheckBox("CheckBox2", this);
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("比计算机时间延时"));
    SpinEdit3 = new qm::TSpinEdit("SpinEdit3", this);
    SpinEdit3->setMaxValue(23);
    SpinEdit1 = new qm::TSpinEdit("SpinEdit1", this);
    SpinEdit1->setMaxValue(59);
    SpinEdit2 = new qm::TSpinEdit("SpinEdit2", this);
    SpinEdit2->setMaxValue(59);
    // Set before OnChange is connected, so this start value does not run SpinEditChange while
    // ComboBox2 and Label11 do not exist yet.
    SpinEdit2->setValue(55);
    Label2 = new qm::TLabel("Label2", this);
    Label2->setCaption(G("小时"));
    Label3 = new qm::TLabel("Label3", this);
    Label3->setCaption(G("分"));
    Label4 = new qm::TLabel("Label4", this);
    Label4->setCaption(G("秒"));
    ComboBox2 = new qm::TComboBox("ComboBox2", this);
    // The order of the entries is fixed: updateStamp takes index 1 as earlier than the computer
    // clock and anything else as later.
    ComboBox2->setItems({G("比计算机时间延时"), G("比计算机时间提前")});
    ComboBox2->setItemIndex(0);
    ComboBox2->setVisible(false);
    Label11 = new qm::TLabel("Label11", this);
    Label11->setFontColor(kUsbFormRed);
    Label11->setVisible(false);
    Label10 = new qm::TLabel("Label10", this);
    for (qm::TLabel* l : {Label10, Label11}) {
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
    }
    Button1 = new qm::TButton("Button1", this);
    Button1->setVisible(false);
    Button1->setEnabled(false);

    BitBtn1 = new qm::TButton("BitBtn1", this);
    BitBtn2 = new qm::TButton("BitBtn2", this);
    Panel3 = new qm::TPanel("Panel3", this);
    Panel3->setCaption(G("正在数据优化，请稍等............"));
    Panel3->setVisible(false);
    ProgressBar1 = new QProgressBar(this);
    // The range is 0 to 100 because frameWritten sets the bar to a percentage.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    StatusBar1 = new qm::TStatusBar("StatusBar1", this, 3);
    StatusBar1->setPanelWidth(0, 150);
    StatusBar1->setPanelWidth(1, 100);
    StatusBar1->setPanelWidth(2, 50);

    auto* grid = new QGridLayout;
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(Label8, 0, 1, 1, 4);
    grid->addWidget(Button2, 0, 5);
    grid->addWidget(Label9, 1, 1, 1, 4);
    grid->addWidget(Label5, 2, 0);
    grid->addWidget(Label7, 2, 1, 1, 4);
    grid->addWidget(Button3, 2, 5);
    grid->addWidget(CheckBox2, 3, 0);
    grid->addWidget(Label1, 3, 1);
    grid->addWidget(ComboBox2, 3, 1);
    auto* offset = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEdit3, Label2, SpinEdit1, Label3, SpinEdit2, Label4})
        offset->addWidget(w);
    grid->addLayout(offset, 3, 2, 1, 3);
    grid->addWidget(Button1, 3, 5);
    grid->addWidget(Label11, 4, 0, 1, 6);
    grid->addWidget(Label10, 5, 0, 1, 6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* all = new QVBoxLayout(this);
    all->addWidget(GroupBox1);
    all->addLayout(grid);
    all->addWidget(Panel3);
    all->addWidget(ProgressBar1);
    all->addLayout(buttons);
    all->addWidget(StatusBar1);
    resize(419, 286);

    CheckBox1->OnClick = [this](qm::Sender s) { CheckBox1Click(s); };
    Button4->OnClick = [this](qm::Sender s) { Button4Click(s); };
    CheckBox2->OnClick = [this](qm::Sender s) { CheckBox2Click(s); };
    for (qm::TSpinEdit* e : {SpinEdit1, SpinEdit2, SpinEdit3})
        e->OnChange = [this](qm::Sender s) { SpinEditChange(s); };
    ComboBox2->OnChange = [this](qm::Sender s) { ComboBox2Change(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    BitBtn1->OnClick = [this](qm::Sender s) { BitBtn1Click(s); };
    BitBtn2->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };
    // Timer1 stays off until BitBtn1Click turns it on for an export that needs it.
    Timer1.setEnabled(false);
    Timer1.setInterval(1000);
    Timer1.setOnTimer([this](qm::Sender s) { Timer1Timer(s); });
    Timer2.setInterval(1000);
    Timer2.setOnTimer([this](qm::Sender s) { Timer2Timer(s); });
    FormCreate();
}

void TF_usb::fillDrives()
{
    removableRoots_.clear();
    allRoots_.clear();
    std::vector<std::string> removable, all;
    for (const qm::drives::Drive& d : qm::drives::mountedDrives()) {
        allRoots_.push_back(d.root);
        all.push_back(driveItem(d));
        if (d.kind == qm::drives::DriveKind::Removable) {
            removableRoots_.push_back(d.root);
            removable.push_back(driveItem(d));
        }
    }
    ComboBox1->setItems(removable);
    // With no removable drive there is nothing to select; velmoFolder checks the index against the
    // vector before using it.
    ComboBox1->setItemIndex(0);
    DriveComboBox1->setItems(all);
    DriveComboBox1->setItemIndex(0);
}

void TF_usb::FormCreate()
{
    fillDrives();
}

// Sets the texts that depend on the language and on the current screen. execute calls it before
// every showing, so a change of either since construction is picked up.
void TF_usb::FormShow()
{
    setCaption(qm::gbk::fromUtf8(byLanguage("U盘数据保存", "U盤資料保存", "Save the data to the U disk")));
    GroupBox1->setCaption(qm::gbk::fromUtf8(byLanguage("请选择U盘所在的设备", "請選擇U盤所在設備", "Please select the USB device")));
    CheckBox2->setCaption(qm::gbk::fromUtf8(byLanguage("校时", "校時", "adjustment")));
    BitBtn1->setCaption(qm::gbk::fromUtf8(byLanguage("保存", "保存", "Save")));
    BitBtn2->setCaption(qm::gbk::fromUtf8(byLanguage("关闭", "關閉", "Close")));
    Button1->setCaption(qm::gbk::fromUtf8(byLanguage("编辑时间", "編輯時間", "Editing time")));
    if (UILanguage == 3)
        StatusBar1->setPanelText(0, "");
    // These captions are taken from the main window's menu items, so button and menu show the same
    // wording.
    Button2->setCaption(link_.menus->TBXItem21->Caption());
    Button3->setCaption(link_.menus->TBXItem22->Caption());
    showBrightness();
    showPower();
    // Fills the clock label at once instead of leaving it blank until the first tick a second
    // later.
    Timer2Timer(qm::Sender::of(static_cast<qm::Component&>(Timer2)));
}

qm::ModalResult TF_usb::execute()
{
    FormShow();
    return showModal();
}

void TF_usb::showBrightness()
{
    const qm::link::UsbBrightnessTexts t = qm::link::usbBrightnessTexts(currentScreen(), UILanguage);
    Label8->setCaption(t.day);
    Label9->setCaption(t.night);
}

void TF_usb::showPower()
{
    Label7->setCaption(qm::link::usbPowerText(currentScreen(), UILanguage));
}

void TF_usb::Timer1Timer(qm::Sender)
{
    // The next position is worked out from the current one alone, so it shows activity and not a
    // measured share of the work.
    ProgressBar1->setValue(qm::link::usbProgressTick(ProgressBar1->value()));
}

void TF_usb::Timer2Timer(qm::Sender)
{
    const qm::LocaleFormats& f = qm::LocaleFormats::instance();
    // Date and time come from one reading of the clock, so they cannot disagree when midnight
    // passes between the two.
    const qm::CivilDateTime now = f.now();
    Label10->setCaption(f.formatDate(now.date) + " " + f.formatTime(now.hour, now.minute, now.second));
}

void TF_usb::CheckBox1Click(qm::Sender)
{
    DriveComboBox1->setVisible(CheckBox1->Checked());
    ComboBox1->setVisible(!CheckBox1->Checked());
}

// Looks for drives again. Both selections return to the first entry, so a drive chosen earlier may
// have to be chosen again.
void TF_usb::Button4Click(qm::Sender)
{
    fillDrives();
    CheckBox1Click(qm::Sender::of(static_cast<qm::Component&>(*CheckBox1)));
}

std::filesystem::path TF_usb::velmoFolder() const
{
    const bool all = CheckBox1->Checked();
    const std::vector<std::filesystem::path>& roots = all ? allRoots_ : removableRoots_;
    const int index = all ? DriveComboBox1->ItemIndex() : ComboBox1->ItemIndex();
    if (index < 0 || static_cast<std::size_t>(index) >= roots.size())
        return {};
    return roots[static_cast<std::size_t>(index)] / "velmo";
}

void TF_usb::updateStamp()
{
    // Fixed now: a save later does not move it.
    stamp_ = qm::link::usbStamp(qm::LocaleFormats::instance().now(), SpinEdit3->Value(), SpinEdit1->Value(),
                                SpinEdit2->Value(), ComboBox2->ItemIndex() == 1);
    Label11->setCaption(qm::link::usbStampText(*stamp_));
    Label11->setVisible(true);
}

// Ticking the box takes a new stamp from the present time. Clearing it only hides the text: stamp_
// keeps its old value, and stamp() holds it back.
void TF_usb::CheckBox2Click(qm::Sender)
{
    Button1->setEnabled(CheckBox2->Checked());
    Label11->setVisible(false);
    if (CheckBox2->Checked())
        updateStamp();
}

void TF_usb::SpinEditChange(qm::Sender)
{
    Label11->setVisible(false);
    // Each change of the offset also reads the clock again, so the stamp counts from the moment of
    // the last change and not from the ticking of the box.
    if (CheckBox2->Checked())
        updateStamp();
}

void TF_usb::ComboBox2Change(qm::Sender)
{
    Label1->setCaption(ComboBox2->Text());
    CheckBox2Click(qm::Sender::of(static_cast<qm::Component&>(*CheckBox2)));
}

std::optional<qm::link::ClockStamp> TF_usb::stamp() const
{
    // An empty result means that no clock setting goes into the export request.
    return CheckBox2->Checked() ? stamp_ : std::nullopt;
}

void TF_usb::Button2Click(qm::Sender)
{
    AboutClickCount = 0;
    {
        // The inner block destroys the light dialog before the label is refreshed and the project
        // saved. The result of execute is not looked at, so the save happens however the dialog
        // was closed.
        TFLight light(link_, this, false);
        light.execute();
    }
    showBrightness();
    std::string error;
    // Thrown after the label was refreshed, so a failed save still leaves the new values on
    // display.
    if (!host_.saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);
}

void TF_usb::Button3Click(qm::Sender)
{
    AboutClickCount = 0;
    {
        TFSETPOWER power(link_, this);
        power.Button1->setVisible(false);
        power.execute();
    }
    showPower();
    std::string error;
    if (!host_.saveProjectTo(ProjectFileName, &error))
        throw std::runtime_error(error);
}

// Locks or unlocks the controls that could disturb an export. The time offset fields are not in
// the list; changing them alters stamp_, while the running export was given its stamp at the
// start.
void TF_usb::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn2, Button2, Button3, Button4, CheckBox1,
                                                      CheckBox2, ComboBox1, DriveComboBox1})
        w->setEnabled(enabled);
}

void TF_usb::frameWritten(int done, int total)
{
    if (total <= 0)
        return;
    // The product is formed in 64 bits because done * 100 would overflow a 32-bit int above
    // 21474836. The division rounds down: 1 of 3 gives 33.
    const int percent = static_cast<int>(std::int64_t{done} * 100 / total);
    ProgressBar1->setValue(percent);
    StatusBar1->setPanelText(1, std::to_string(percent) + "%");
    // Painted immediately, since this callback does not return to the event loop between frames.
    StatusBar1->repaint();
}

void TF_usb::pnStepDone()
{
    // The newer family's export reports only its steps, not a share done:
    // Timer1 moves the bar, and the events processed here let it tick and
    // the dialog repaint. The dialog's buttons are disabled meanwhile, and
    // closing it is refused, so nothing starts inside the export.
    QCoreApplication::processEvents();
}

void TF_usb::reject()
{
    // The flag must be cleared before the dialog can close, which is why BitBtn1Click resets it
    // ahead of its own close().
    if (exporting_)
        return;
    TForm::reject();
}

void TF_usb::BitBtn1Click(qm::Sender)
{
    // One export at a time: a second click while one runs does nothing.
    if (exporting_)
        return;
    // Checked before any state changes, so the early return has nothing to restore.
    const std::filesystem::path velmo = velmoFolder();
    if (velmo.empty()) {
        qm::confirmationBox(qm::link::usbNoDiskText(), qm::BoxButtons::Ok);
        return;
    }
    exporting_ = true;
    written_.clear();
    setControlsEnabled(false);
    Panel3->setVisible(true);
    Panel3->repaint();
    for (int i = 0; i < 3; ++i) {
        StatusBar1->setPanelFontColor(i, kWindowText);
        StatusBar1->setPanelText(i, "");
    }
    StatusBar1->setPanelText(0, SDownloadingInfo);
    StatusBar1->setPanelText(1, "0%");
    ProgressBar1->setValue(0);

    // The newer family's export moves the bar by Timer1 while it runs; it is
    // switched off again below however the export ends.
    const std::vector<int> passes = qm::link::usbExportPasses(currentScreen().CardFamily, CompatSeries);
    Timer1.setEnabled(std::find(passes.begin(), passes.end(), 2) != passes.end());
    std::exception_ptr failure;
    std::string error;
    std::vector<std::string> notes;
    try {
        qm::generate::UsbExportRequest request;
        // CurScreenNo counts from 1 and the export's index from 0, so screen 1 is passed as 0.
        request.screenIndex = CurScreenNo - 1;
        request.velmoFolder = velmo;
        request.importCode = currentScreen().UsbImportCode;
        request.stamp = stamp();
        request.uiLanguage = UILanguage;
        request.frameDone = [this](int done, int total) { frameWritten(done, total); };
        request.pnStep = [this] { pnStepDone(); };
        request.pnDataWritten = [this](int program, std::int64_t written) {
            StatusBar1->setPanelText(0, qm::image::pnProgramStepText(SDownloading, program));
            StatusBar1->setPanelText(1, qm::image::pnWrittenText(written));
            StatusBar1->repaint();
        };
        const qm::generate::UsbScreenExport done = qm::generate::usbExportScreen(ScreenProps, request, CompatSeries);
        // The outcome is copied out because done ends with the try block, while the messages are
        // shown after the clean-up.
        written_ = done.files;
        error = done.error;
        notes = done.notes;
        if (done.ok()) {
            ProgressBar1->setValue(100);
            StatusBar1->setPanelText(1, "100%");
            StatusBar1->setPanelText(0, done.notes.empty() ? SImportDone
                                                           : G("节目信息导入完成，但有错误：") + done.notes.front());
        }
    } catch (...) {
        // Kept instead of passed on at once, so that the timer, the controls and exporting_ are
        // restored after a failure too.
        failure = std::current_exception();
    }
    Timer1.setEnabled(false);
    for (int i = 0; i < 3; ++i)
        StatusBar1->setPanelFontColor(i, kUsbFormRed);
    Panel3->setVisible(false);
    setControlsEnabled(true);
    exporting_ = false;
    // From here on only local variables are read, so the messages do not depend on the dialog's
    // state after closing.
    close();
    // An exception comes first, then a reported error; either one ends the method before the notes
    // are shown.
    if (failure)
        std::rethrow_exception(failure);
    if (!error.empty()) {
        qm::errorBox(error);
        return;
    }
    // A background or animation file that gave no frame: named once each,
    // after the dialog closed (the export went on without it).
    for (const std::string& note : notes)
        qm::confirmationBox(note, qm::BoxButtons::Ok);
}

void TF_usb::BitBtn2Click(qm::Sender)
{
    close();
}
