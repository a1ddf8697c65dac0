/*
 * Builds the list window on top of the progress window: a memo and two buttons are added above
 * what the base class laid out. Both buttons start disabled, and outside code enables them.
 * showEvent runs FormShow before the base handling, so a showing starts with an empty first status
 * panel.
 */
#include "window/link/download_list_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/globals.h"
#include "platform/gbk.h"

TForm18::TForm18(QWidget* parent) : TFDown(parent)
{
    Name = "Form18";
    setObjectName(QStringLiteral("Form18"));
    // Unlike the progress window it has a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setCaption(G("信息下载状态列表"));
    Memo1 = new qm::TMemo("Memo1", this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button2 = new qm::TButton("Button2", this);
    Button2->setCaption(G("重新发送"));
    Button1 = new qm::TButton("Button1", this);
    Button1->setCaption(G("结束"));
    for (qm::TButton* button : {Button2, Button1})
        button->setEnabled(false);
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    // The base constructor has already run, so indexes 0 and 1 put the memo and button row above
    // its widgets. A layout of another type makes the cast null.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) {
        column->insertWidget(0, Memo1, 1);
        column->insertLayout(1, buttons);
    }
    resize(420, 320);
}

void TForm18::FormShow()
{
    TFDown::FormShow();
    StatusBar1->setPanelText(0, {});
}

void TForm18::showEvent(QShowEvent* event)
{
    FormShow();
    TForm::showEvent(event);
}

void TForm18::Button2Click(qm::Sender)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (resend)
        resend();
}

void TForm18::Button1Click(qm::Sender)
{
    close();
}
