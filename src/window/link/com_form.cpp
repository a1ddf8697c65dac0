// The find-screen dialog. The search itself is findSerialPort
// (link/port_finder.h); the dialog shows its progress and result and makes
// the answering port the screen's port.
#include "window/link/com_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "link/link_window_rules.h"
#include "window/link/link_commands.h"
#include "window/link/wan_form.h"
#include "link/port_finder.h"
#include "window/link/window_link.h"
#include "model/globals.h"
#include "platform/gbk.h"
#include "window/dock_parts.h"

TF_com::TF_com(LinkCommands& commands, QWidget* parent) : TForm("F_com", parent), commands_(commands)
{
    // The finder is not modal, so it is kept above the window the user goes on working in.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Label1 = new qm::TLabel("Label1", this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    Button1 = new qm::TButton("Button1", this);
    Button3 = new qm::TButton("Button3", this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button3);
    auto* all = new QVBoxLayout(this);
    all->addWidget(Label1);
    all->addWidget(ProgressBar1);
    all->addLayout(buttons);
    resize(360, 140);

    Button1->OnClick = [this](qm::Sender s) { Button1Click(s); };
    Button3->OnClick = [this](qm::Sender s) { Button3Click(s); };
    FormShow();
}

// Takes the texts for the current UILanguage at each showing, so a language switch appears the
// next time the finder is opened.
void TF_com::FormShow()
{
    const qm::link::PortFinderTexts texts = qm::link::portFinderTexts(UILanguage);
    setCaption(texts.caption);
    Button1->setCaption(texts.searchButton);
    Button3->setCaption(texts.closeButton);
}

void TF_com::showFinder()
{
    FormShow();
    show();
    // Brings a finder that is already open but covered back to the front.
    raise();
}

void TF_com::Button1Click(qm::Sender)
{
    using Outcome = qm::link::PortFinderResult::Outcome;
    LinkParts& link = *commands_.linkParts;
    // Disabled for the whole search, so that a second click cannot start another one while this
    // one reports progress.
    Button1->setEnabled(false);
    commands_.fillPortList();   // ports may have come or gone since the last look
    // The test for an empty project comes first because currentScreen needs a screen to return.
    const bool lan = !ScreenProps.empty() && qm::link::usesLan(currentScreen());
    if (lan && !link.session.busy()) {
        // The LAN search of the Ethernet dialog, fields and lists emptied.
        link.ensureListening();
        link.wanForm->clearForSearch();
    }
    // Returns when the search is over; until then the callback moves the label and the bar. The
    // result then sets both once more to their final values.
    const qm::link::PortFinderResult r =
        qm::link::findSerialPort(link.session, link.search, [this](const std::string& label, int progress) {
            Label1->setCaption(label);
            ProgressBar1->setValue(progress);
        });
    Label1->setCaption(r.label);
    ProgressBar1->setValue(r.progress);
    // An empty text means that the search has nothing to say there, and the old status stays.
    if (!r.statusText.empty())
        qm::window::setLinkStatus(*commands_.docks, r.statusText, r.statusColour);
    if (!r.groupPanelText.empty() && commands_.docks->Panel8)
        commands_.docks->Panel8->setCaption(r.groupPanelText);
    if (r.outcome == Outcome::LanSearch)
        commands_.showFoundScreens();
    // Comes before the branches below, so a refused search also leaves the button usable.
    Button1->setEnabled(true);
    if (r.outcome == Outcome::Refused) {
        qm::window::showBusy();
        return;
    }
    if (r.outcome == Outcome::Found) {
        // The answering port becomes the screen's port (and is saved).
        commands_.docks->Combo1->setText(r.port);
        commands_.Combo1Change(self());
    }
}

void TF_com::Button3Click(qm::Sender)
{
    // Only hides the dialog: the object and its last result remain for the next showFinder.
    hide();
}
