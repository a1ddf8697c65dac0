#include "window/link/progress_form.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "platform/gbk.h"

TFDown::TFDown(QWidget* parent) : TForm("FDown", parent)
{
    // Above the main window (a dialog it owns), without a close box: the
    // download ends it. Not stay-on-top: the boxes a download shows open
    // over it (see qm::boxOwner) and must not end up hidden behind it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCaption(G("节目信息下载进度(信息正在下载请耐心等待)"));

    Label1 = new qm::TLabel("Label1", this);
    Label1->setCaption(G("完成进度"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    StatusBar1 = new qm::TStatusBar("StatusBar1", this, 2);
    StatusBar1->setPanelWidth(0, 200);
    StatusBar1->setPanelWidth(1, 50);
    if (QLabel* first = StatusBar1->panelLabel(0))
        first->setAlignment(Qt::AlignCenter);
    StatusBar1->setPanelText(0, G("正在下载节目1"));
    StatusBar1->setPanelText(1, "1%");

    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(ProgressBar1);
    column->addStretch();
    column->addWidget(StatusBar1);
    resize(420, 110);

    Timer1.setEnabled(false);
    Timer1.setInterval(1000);
    Timer1.setOnTimer([this](qm::Sender s) { Timer1Timer(s); });
}

void TFDown::FormShow()
{
    // The caption as the window shows it once open (its second 下载 written 下載).
    setCaption(G("节目信息下载进度(信息正在下載请耐心等待)"));
    Label1->setCaption(G("完成进度"));
    StatusBar1->setPanelText(0, G("正在下载节目1"));
}

void TFDown::showEvent(QShowEvent* event)
{
    FormShow();
    TForm::showEvent(event);
}

void TFDown::Timer1Timer(qm::Sender)
{
    setPosition(Position() >= 100 ? 0 : Position() + 1);
}

void TFDown::showProgress()
{
    if (isVisible())
        return;
    // Over the middle of the window that owns it, not at the screen's corner.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = owner->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
}

void TFDown::setPosition(int position)
{
    ProgressBar1->setValue(std::clamp(position, ProgressBar1->minimum(), ProgressBar1->maximum()));
}

void TFDown::setMax(int maximum)
{
    ProgressBar1->setMaximum(std::max(maximum, ProgressBar1->minimum()));
}

void TFDown::stepIt()
{
    setPosition(Position() + 1);
    showPercent();
}

void TFDown::showPercent()
{
    const int max = Max();
    const long percent = max > 0 ? static_cast<long>(Position()) * 100 / max : 0;
    const std::string text = std::to_string(percent) + "%";
    // A download steps thousands of times and the figure changes at most a
    // hundred: the status bar is painted again only when it does.
    if (StatusBar1->panelText(1) == text)
        return;
    StatusBar1->setPanelText(1, text);
    StatusBar1->repaint();
}
