#include "window/main/small_windows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "model/globals.h"
#include "model/repairs.h"
#include "platform/gbk.h"

namespace {

constexpr qm::TColor kSmallWindowRed = 0x0000FF;

// The side picture of the about box: a strip of lit LED dots on black.
QImage aboutSidePicture()
{
    QImage image(96, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int y = 4; y < image.height(); y += 8)
        for (int x = 4; x < image.width(); x += 8) {
            const bool lit = ((x / 8) + (y / 8)) % 3 != 0;
            painter.setBrush(lit ? QColor(230, 40, 30) : QColor(60, 16, 12));
            painter.drawEllipse(QPoint(x, y), 3, 3);
        }
    return image;
}

// The logo: a neutral round badge.
QImage aboutLogoPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(QColor(200, 210, 225));
    painter.drawEllipse(QRect(6, 6, 52, 52));
    painter.setPen(QColor(60, 60, 60));
    QFont font = painter.font();
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(6, 6, 52, 52), Qt::AlignCenter, QStringLiteral("LED"));
    return image;
}

// Instruction lines as one label caption.
std::string lines(std::initializer_list<const char*> utf8Lines)
{
    std::string text;
    for (const char* line : utf8Lines)
        text += (text.empty() ? "" : "\n") + G(line);
    return text;
}

} // namespace

// ---- about box ----

TFABOUT::TFABOUT(QWidget* parent) : TForm("FABOUT", parent)
{
    setCaption(G("系统介绍"));
    Image1 = new qm::TImage("Image1", this);
    Image1->setPicture(aboutSidePicture());
    Image1->setFixedSize(Image1->Picture().size());
    Image2 = new qm::TImage("Image2", this);
    Image2->setPicture(aboutLogoPicture());
    Image2->setFixedSize(Image2->Picture().size());
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("LED新晴幕播放软件 "));
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("确认"));
    Button1->setDefault(true);
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };

    auto* text = new QVBoxLayout;
    text->addWidget(Image2, 0, Qt::AlignHCenter);
    text->addWidget(Label1, 0, Qt::AlignHCenter);
    text->addStretch(1);
    text->addWidget(Button1, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(Image1);
    row->addLayout(text, 1);
    resize(360, 220);
}

void TFABOUT::Button1Click(qm::Sender)
{
    setModalResult(qm::ModalResult::Ok);
}

// ---- repair dialog ----

TFguzhang::TFguzhang(QWidget* parent) : TForm("Fguzhang", parent)
{
    setCaption(G("常规故障排除"));
    GroupBox1 = new qm::TGroupBox("GroupBox1", this);
    GroupBox1->setCaption(G("故障现象"));
    ComboBox1 = new qm::TComboBox("ComboBox1", GroupBox1);
    ComboBox1->setItems(qm::repairs::symptomNames());
    ComboBox1->setItemIndex(0);
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("排除"));
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("关闭"));
    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(lines({"操作步骤：", "1.选择故障现象。", "2.按\"排除\"按钮。", "3.正常编辑你要的文字信息。",
                              "4.把信息导入到U盘。", "5.把U盘插入到显示屏。", "6.拔出U盘。"}));
    Label2 = new qm::TLabel("Label2", this);
    Label2->setCaption(lines({"操作步骤：", "1.按排除按钮", "2.退出程序。", "3.重新运行该程序。"}));
    for (qm::TLabel* label : {Label1, Label2}) {
        label->setFontColor(kSmallWindowRed);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    Label2->hide();

    ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };

    auto* symptoms = new QVBoxLayout(GroupBox1);
    symptoms->addWidget(ComboBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    // The two instructions share one place; one of them is shown.
    auto* grid = new QGridLayout(this);
    grid->addWidget(GroupBox1, 0, 0);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 1, 0);
    grid->addLayout(buttons, 2, 0);
    grid->setRowStretch(1, 1);
    resize(400, 300);
}

void TFguzhang::showInstructions(bool restart)
{
    Label2->setVisible(restart);
    Label1->setVisible(!restart);
}

void TFguzhang::ComboBox1Change(qm::Sender)
{
    showInstructions(ComboBox1->ItemIndex() == qm::repairs::kPortInUse);
}

void TFguzhang::Button1Click(qm::Sender)
{
    showInstructions(false);
    const int symptom = ComboBox1->ItemIndex();
    if (symptom == qm::repairs::kPortInUse) {
        const qm::repairs::PortRaise raised = qm::repairs::raiseSettingsPorts();
        if (!raised.written) {
            qm::errorBox(raised.message);
            return;
        }
        showInstructions(true);
        return;
    }
    qm::repairs::repairScreen(symptom, currentScreen());
    if (symptom == qm::repairs::kNoProgramShown && timedPlayBox)
        timedPlayBox->setChecked(false);
}

void TFguzhang::Button2Click(qm::Sender)
{
    setModalResult(qm::ModalResult::Cancel);
}
