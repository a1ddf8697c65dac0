// The advanced configuration dialog. The lists, limits and the gamma text
// are in link/device_dialog_rules.h. Controls sit at fixed places, so the
// short window of the older families simply cuts off the lower boxes.
#include "window/link/development_form.h"

#include "link/device_dialog_rules.h"
#include "model/globals.h"
#include "platform/gbk.h"

namespace {

// Width of the client area, which the fixed positions below are counted against: the gamma box
// runs from 8 to 552 and the close button from 560 - 88 = 472 to 552, so both leave 8 pixels at
// the right edge.
constexpr int kClientWidth = 560;

// Positions given to these four helpers count from the parent's corner, so a control inside a
// group box moves with its box. The parent also owns the new control as a Qt child, which is why
// nothing here deletes one.
qm::TGroupBox* box(QWidget* parent, const char* name, const char* caption, int x, int y, int w, int h)
{
    auto* b = new qm::TGroupBox(name, parent);
    b->setCaption(G(caption));
    b->setBounds(x, y, w, h);
    return b;
}

// Selects the first entry while no change handler is attached yet, so this starting choice cannot
// overwrite the record. FormCreate replaces it for the lists it loads.
qm::TComboBox* list(QWidget* parent, const char* name, const std::vector<std::string>& items, int x, int y, int w)
{
    auto* c = new qm::TComboBox(name, parent);
    c->setItems(items);
    c->setItemIndex(0);
    c->setBounds(x, y, w, 24);
    return c;
}

qm::TLabel* label(QWidget* parent, const char* name, const char* caption, int x, int y)
{
    auto* l = new qm::TLabel(name, parent);
    l->setCaption(G(caption));
    l->move(x, y);
    return l;
}

// Unlike box and label, takes the caption as it stands, without G(); the captions passed here are
// plain ASCII.
qm::TPanel* panel(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w)
{
    auto* p = new qm::TPanel(name, parent);
    p->setCaption(caption);
    p->setBounds(x, y, w, 24);
    return p;
}

} // namespace

// Works in three steps whose order matters: build the controls with starting values, attach the
// handlers, then load the record through FormCreate. Handlers write straight into the current
// screen's record, so one attached during the building could store a starting value there.
TFDevelopment::TFDevelopment(QWidget* parent) : TForm("FDevelopment", parent)
{
    setCaption(G("高级配置"));
    using namespace qm::link;
    // Top row: what every family sees.
    GroupBox1 = box(this, "GroupBox1", "显示屏类型用途", 8, 4, 150, 56);
    ComboBox4 = list(GroupBox1, "ComboBox4", familyItems(), 8, 22, 134);
    GroupBox2 = box(this, "GroupBox2", "", 164, 4, 250, 56);
    Label1 = label(GroupBox2, "Label1", "扫描点频率", 8, 8);
    ComboBox1 = list(GroupBox2, "ComboBox1", scanClockItems(), 8, 26, 110);
    Label2 = label(GroupBox2, "Label2", "刷新频率", 128, 8);
    Panel4 = panel(GroupBox2, "Panel4", "200MHZ", 128, 26, 110);
    GroupBox3 = box(this, "GroupBox3", "最小OE（亮度）", 420, 4, 132, 56);
    SpinEdit1 = new qm::TSpinEdit("SpinEdit1", GroupBox3);
    // The range is set before SpinEdit1Change is attached, so an adjustment of the starting value
    // to it does not reach the record.
    SpinEdit1->setMinValue(1);
    SpinEdit1->setMaxValue(32768);
    SpinEdit1->setBounds(8, 22, 116, 24);
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("关闭"));
    Button2->setBounds(kClientWidth - 88, 66, 80, 28);

    // Below: the newer family's display parameters.
    GroupBox4 = box(this, "GroupBox4", "灰度等级", 8, 100, 130, 56);
    ComboBox2 = list(GroupBox4, "ComboBox2", grayLevelItems(), 8, 22, 114);
    GroupBox5 = box(this, "GroupBox5", "画面更新速度", 144, 100, 130, 56);
    ComboBox3 = list(GroupBox5, "ComboBox3", refreshRateItems(), 8, 22, 114);
    GroupBox6 = box(this, "GroupBox6", "显示屏数据储介质", 280, 100, 130, 56);
    ComboBox6 = list(GroupBox6, "ComboBox6", storageMediumItems(), 8, 22, 114);
    GroupBox7 = box(this, "GroupBox7", "上下左右移动步伐", 416, 100, 136, 56);
    ComboBox5 = list(GroupBox7, "ComboBox5", moveStepItems(), 8, 22, 120);
    GroupBox8 = box(this, "GroupBox8", "伽马值配置", 8, 162, 544, 172);
    Label3 = label(GroupBox8, "Label3", "红色", 8, 30);
    Label4 = label(GroupBox8, "Label4", "绿色", 8, 80);
    Label5 = label(GroupBox8, "Label5", "蓝色", 8, 130);
    TrackBar1 = new qm::TTrackBar("TrackBar1", GroupBox8);
    TrackBar2 = new qm::TTrackBar("TrackBar2", GroupBox8);
    TrackBar3 = new qm::TTrackBar("TrackBar3", GroupBox8);
    Panel1 = panel(GroupBox8, "Panel1", "2.0", 470, 26, 60);
    Panel2 = panel(GroupBox8, "Panel2", "2.0", 470, 76, 60);
    Panel3 = panel(GroupBox8, "Panel3", "2.0", 470, 126, 60);
    // The bars step down by 50, to y = 26, 76 and 126, the same heights as Panel1 to Panel3, so
    // each gamma text stands beside its bar.
    int y = 26;
    for (qm::TTrackBar* bar : {TrackBar1, TrackBar2, TrackBar3}) {
        bar->setMin(0);
        bar->setMax(50);
        bar->setBounds(60, y, 400, 28);
        y += 50;
    }
    // A starting height only, for family 0; FormShow sets the one that fits the current screen's
    // family.
    resize(kClientWidth, developmentClientHeight(0));

    ComboBox4->OnChange = [this](qm::Sender s) { ComboBox4Change(s); };
    ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    ComboBox2->OnChange = [this](qm::Sender s) { ComboBox2Change(s); };
    ComboBox3->OnChange = [this](qm::Sender s) { ComboBox3Change(s); };
    ComboBox5->OnChange = [this](qm::Sender s) { ComboBox5Change(s); };
    ComboBox6->OnChange = [this](qm::Sender s) { ComboBox6Change(s); };
    SpinEdit1->OnChange = [this](qm::Sender s) { SpinEdit1Change(s); };
    TrackBar1->OnChange = [this](qm::Sender s) { TrackBar1Change(s); };
    TrackBar2->OnChange = [this](qm::Sender s) { TrackBar2Change(s); };
    TrackBar3->OnChange = [this](qm::Sender s) { TrackBar3Change(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    // Must stay after the handlers are attached: the gamma panels get their text from the bars'
    // handlers, not from FormCreate itself.
    FormCreate();
}

void TFDevelopment::FormCreate()
{
    const TxianshipingProp& s = currentScreen();
    // Only the last digit of the family picks the entry: a stored 12 selects index 2, as a stored
    // 2 does.
    ComboBox4->setItemIndex(s.CardFamily % 10);
    ComboBox1->setItemIndex(s.ScanClock);
    ComboBox2->setItemIndex(s.GrayLevel);
    ComboBox3->setItemIndex(s.RefreshRate);
    ComboBox5->setItemIndex(s.MoveStep);
    // The spin edit and the bars run their change handlers, which store
    // the value they settle on and show the gamma.
    SpinEdit1->setValue(s.MinOe);
    // Each handler that runs here writes only its own field, so loading one control leaves the
    // values still to be read untouched.
    TrackBar1->setPosition(currentScreen().GammaRed);
    TrackBar2->setPosition(currentScreen().GammaGreen);
    TrackBar3->setPosition(currentScreen().GammaBlue);
}

// Changes the height only, keeping the width. Called when the dialog is about to show and again on
// each family change, so the window follows the choice while it is open.
void TFDevelopment::showFamilyLayout(std::int32_t family)
{
    resize(width(), qm::link::developmentClientHeight(family));
    GroupBox7->setVisible(qm::link::familyShowsAllSettings(family));
}

void TFDevelopment::FormShow()
{
    showFamilyLayout(currentScreen().CardFamily);
}

// Sets the layout before the modal loop starts, since showModal does not return until the dialog
// is closed.
qm::ModalResult TFDevelopment::execute()
{
    FormShow();
    return showModal();
}

// The family goes into the screen's record, but the limits that follow from it go into globals.
void TFDevelopment::ComboBox4Change(qm::Sender)
{
    const std::int32_t family = ComboBox4->ItemIndex();
    TxianshipingProp& s = currentScreen();
    s.CardFamily = family;
    // A family without limits of its own leaves the three globals at the values they had before.
    if (const auto limits = qm::link::familyLimits(family)) {
        MaxPrograms = limits->maxPrograms;
        MaxAreas = limits->maxAreas;
        ProgramBlockSize = limits->programBlockSize;
    }
    // Families whose last digit is 0 or 1 lose the voice setting: 1 and 11 both clear it, 2 keeps
    // it. Going back to a higher family does not restore it.
    if (family % 10 < 2)
        s.VoiceEnabled = 0;
    showFamilyLayout(family);
}

// Like the other list handlers, stores the position in the list, not the text shown. The order of
// the items in link/device_dialog_rules.h is therefore part of the record's meaning, and
// reordering them would change what stored values select.
void TFDevelopment::ComboBox1Change(qm::Sender)
{
    currentScreen().ScanClock = ComboBox1->ItemIndex();
}

void TFDevelopment::ComboBox2Change(qm::Sender)
{
    currentScreen().GrayLevel = ComboBox2->ItemIndex();
}

void TFDevelopment::ComboBox3Change(qm::Sender)
{
    currentScreen().RefreshRate = ComboBox3->ItemIndex();
}

void TFDevelopment::ComboBox5Change(qm::Sender)
{
    currentScreen().MoveStep = ComboBox5->ItemIndex();
}

void TFDevelopment::ComboBox6Change(qm::Sender)
{
    currentScreen().StorageMedium = ComboBox6->ItemIndex();
}

// Stores the number itself, not an index. Also runs while FormCreate loads the value.
void TFDevelopment::SpinEdit1Change(qm::Sender)
{
    currentScreen().MinOe = SpinEdit1->Value();
}

// Shared by the three colours; the member pointer names the record field to write. The panel shows
// the text made by gammaText, while the record keeps the raw bar position from 0 to 50. Callers
// must pass a bar, panel and field of the same colour, as nothing here checks that they match.
void TFDevelopment::gammaChange(qm::TTrackBar& bar, qm::TPanel& panel, std::int32_t TxianshipingProp::*field)
{
    panel.setCaption(qm::link::gammaText(bar.Position()));
    currentScreen().*field = bar.Position();
}

void TFDevelopment::TrackBar1Change(qm::Sender)
{
    gammaChange(*TrackBar1, *Panel1, &TxianshipingProp::GammaRed);
}

void TFDevelopment::TrackBar2Change(qm::Sender)
{
    gammaChange(*TrackBar2, *Panel2, &TxianshipingProp::GammaGreen);
}

void TFDevelopment::TrackBar3Change(qm::Sender)
{
    gammaChange(*TrackBar3, *Panel3, &TxianshipingProp::GammaBlue);
}

// Has nothing to store, because each handler has already written its value; closing does not undo
// changes either.
void TFDevelopment::Button2Click(qm::Sender)
{
    close();
}
