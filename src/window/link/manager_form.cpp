/*
 * Asks for a password and, once it is accepted, runs the settings dialog from inside the prompt's
 * own OK handler. The program tree passes through the TreeStream of the link commands:
 * TBXItem53Click fills it before the prompt opens, and puts it back into the main tree after
 * execute() returns. A cancelled prompt leaves that copy as it was.
 */
#include "window/link/manager_form.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QStyle>

#include "link/hardware_settings.h"
#include "window/link/settings_form.h"
#include "window/link/link_commands.h"
#include "window/window_host.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"

TFMANA::TFMANA(LinkCommands& commands, QWidget* parent) : TForm("FMANA", parent), commands_(commands)
{
    Label1 = new qm::TLabel("Label1", this);
    Edit1 = new qm::TEdit("Edit1", this);
    Edit1->setEchoMode(QLineEdit::Password);
    Button1 = new qm::TButton("Button1", this);
    Button1->setDefault(true);
    Button2 = new qm::TButton("Button2", this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Edit1, 1, 0, 1, 2);
    grid->addWidget(Button1, 2, 0);
    grid->addWidget(Button2, 2, 1);
    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button2->OnClick = [this](qm::Sender s) { Button2Click(s); };
}

void TFMANA::FormShow()
{
    Edit1->setText({});
    Edit1->setFocus();
    if (UILanguage == 3) {
        setCaption("Manager");
        Label1->setCaption("Password");
        Button1->setCaption("OK");
        Button2->setCaption("Cancel");
        fitTitle();
        return;
    }
    setCaption(G("管理员使用的功能"));
    Label1->setCaption(G(UILanguage == 1 ? "请输入登录密码" : "请输入登录密碼"));
    Button1->setCaption(G("确认"));
    Button2->setCaption(G("取消"));
    fitTitle();
}

// Measures the title already set, so FormShow calls it after setCaption in both language branches.
// With a 30-pixel title bar and a 16-pixel font, the allowance is 4 * 30 + 16 = 136 pixels.
void TFMANA::fitTitle()
{
    // The frame puts its icon and buttons beside the title: room for both,
    // so the whole title is read and not cut to its first character.
    const int frame = 4 * style()->pixelMetric(QStyle::PM_TitleBarHeight) + fontMetrics().height();
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + frame);
}

qm::ModalResult TFMANA::execute()
{
    FormShow();
    return showModal();
}

void TFMANA::Button1Click(qm::Sender)
{
    // A rejected password returns before any result is set, so the prompt stays open for another
    // try.
    if (!qm::link::hw::passwordAccepted(Edit1->Text(), qm::link::hw::settingsPasswordOfProject())) {
        qm::informationBox(SWrongPassword);
        return;
    }
    setModalResult(qm::ModalResult::Ok);
    hide();
    // Parented to the main window, because the prompt itself is hidden by now.
    TF_SET1 settings(commands_, commands_.window().windowWidget());
    settings.FormCreate();
    settings.loadTree();
    settings.RzCheckTree1MouseDown(qm::Sender::of(*settings.RzCheckTree1));
    settings.FormShow();
    settings.showModal();
    // Screens added or deleted in the dialog reach the main tree with it.
    commands_.TreeStream = settings.RzCheckTree1->Items().toProgramTree();
}

void TFMANA::Button2Click(qm::Sender)
{
    setModalResult(qm::ModalResult::Cancel);
}
