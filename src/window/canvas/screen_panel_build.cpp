// The screen panel's controls: the toolbar panel, the scroll box with Ping,
// its border panels and MainPanel, the area view, the design cell and the
// invisible working images; and their arrangement in the central area.

#include "window/canvas/screen_panel.h"
#include "window/canvas/screen_panel_parts.h"
#include "window/menu_parts.h"

#include <QEvent>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/gbk.h"
#include "platform/widgets/menus.h"
#include "window/canvas/cellbmp.h"
#include "window/window_host.h"

namespace {

// Keeps the scroll box's content as large as the screen panel (which the
// operator drags by coordinates), the screen panel's inside laid out when it
// is resized, and the area view as large as the work image Image1.
class CanvasAligner : public QObject {
public:
    CanvasAligner(QObject* owner, ScreenPanel& panel, ScreenPanelParts& parts, QWidget* canvasHost)
        : QObject(owner), panel_(panel), parts_(parts), host_(canvasHost)
    {
        for (QWidget* w : {static_cast<QWidget*>(parts.Ping), static_cast<QWidget*>(parts.Image1), static_cast<QWidget*>(parts.Panel7)})
            w->installEventFilter(this);
    }

    void alignAll()
    {
        panel_.layoutScreenPanel();
        fitHost();
        fitAreaView();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize && event->type() != QEvent::Move)
            return false;
        if (busy_)
            return false;
        busy_ = true;
        if (watched == parts_.Ping) {
            if (event->type() == QEvent::Resize)
                panel_.layoutScreenPanel();
            fitHost();
        } else {
            fitAreaView();
        }
        busy_ = false;
        return false;
    }

private:
    void fitHost() { host_->setMinimumSize(parts_.Ping->x() + parts_.Ping->width(), parts_.Ping->y() + parts_.Ping->height()); }

    void fitAreaView()
    {
        const QRect image = parts_.Image1->geometry();
        parts_.Panel7->resize(image.x() + image.width() + 2, image.y() + image.height() + 2);
        parts_.Panel3->setMinimumSize(parts_.Panel7->x() + parts_.Panel7->width() + 8, parts_.Panel7->y() + parts_.Panel7->height() + 8);
    }

    ScreenPanel& panel_;
    ScreenPanelParts& parts_;
    QWidget* host_;
    bool busy_ = false;
};

} // namespace

void ScreenPanel::build()
{
    ScreenPanelParts& p = *screenPanel;
    p.Panel5 = new qm::TPanel("Panel5", p.central);
    p.ScrollBox3 = new QScrollArea(p.central);
    p.ScrollBox3->setObjectName("ScrollBox3");
    p.Ping = new qm::TPanel("Ping", p.ScrollBox3);
    p.TOPPanel = new qm::TPanel("TOPPanel", p.Ping);
    p.BOTTOMPanel = new qm::TPanel("BOTTOMPanel", p.Ping);
    p.LEFTPanel = new qm::TPanel("LEFTPanel", p.Ping);
    p.RIGHTPanel = new qm::TPanel("RIGHTPanel", p.Ping);
    p.MainPanel = new qm::TPanel("MainPanel", p.Ping);
    p.topImage = new qm::TImage("topImage", p.TOPPanel);
    p.bottomImage = new qm::TImage("bottomImage", p.BOTTOMPanel);
    p.leftImage = new qm::TImage("leftImage", p.LEFTPanel);
    p.rightImage = new qm::TImage("rightImage", p.RIGHTPanel);
    p.mainImage = new qm::TImage("mainImage", p.MainPanel);
    p.Panel3 = new qm::TPanel("Panel3", p.central);
    p.Panel7 = new qm::TPanel("Panel7", p.Panel3);
    p.Image1 = new qm::TImage("Image1", p.Panel7);
    p.Label42 = new qm::TLabel("Label42", p.central);
    p.Label42->setCaption(G("静态阅览区域"));
    p.Image2 = new qm::TImage("Image2", p.hiddenHost);
    p.lsbk_Image = new qm::TImage("lsbk_Image", p.hiddenHost);
    p.lsbk_dd_Image = new qm::TImage("lsbk_dd_Image", p.hiddenHost);
    p.lsbk_topImage = new qm::TImage("lsbk_topImage", p.hiddenHost);
    p.lsbk_bottomImage = new qm::TImage("lsbk_bottomImage", p.hiddenHost);
    p.lsbk_leftImage = new qm::TImage("lsbk_leftImage", p.hiddenHost);
    p.lsbk_rightImage = new qm::TImage("lsbk_rightImage", p.hiddenHost);
    p.jmbj_Image = new qm::TImage("jmbj_Image", p.hiddenHost);
    p.Memo1 = new qm::TMemo("Memo1", p.hiddenHost);
    p.CellBmp1 = new TCellBmp(host.windowWidget(), p.ScrollBox3);
    p.CellBmp1->setObjectName("CellBmp1");
    p.CellBmp1->hide();
    // The static view keeps the last animation thumbnail as a working image:
    // the operator sees the area on the canvas and in the area view, never a
    // third copy drawn beside the panels.
    p.Image3 = new qm::TImage("Image3", p.hiddenHost);
    p.Image3->setFixedSize(130, 36);
}

void ScreenPanel::arrange()
{
    ScreenPanelParts& p = *screenPanel;
    // The toolbar panel with the border toolbar.
    p.Panel5->setFrameShape(QFrame::NoFrame);
    auto* tools = new QHBoxLayout(p.Panel5);
    tools->setContentsMargins(2, 2, 2, 2);
    tools->addWidget(menus->TBXToolbar5);
    tools->addStretch(1);

    // The screen panel inside the scroll box; it is placed by coordinates
    // (the operator drags it), so its host only grows to hold it.
    auto* canvasHost = new QWidget;
    canvasHost->setObjectName("ScrollBox3Host");
    p.ScrollBox3->setWidget(canvasHost);
    p.ScrollBox3->setWidgetResizable(true);
    p.Ping->setParent(canvasHost);
    p.Ping->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p.Ping->setLineWidth(3);
    p.Ping->setGeometry(0, 0, 276, 84);
    p.Ping->show();
    for (qm::TPanel* panel : {p.TOPPanel, p.BOTTOMPanel, p.LEFTPanel, p.RIGHTPanel, p.MainPanel}) {
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        QPalette black = panel->palette();
        black.setColor(QPalette::Window, Qt::black);
        panel->setPalette(black);
    }
    p.TOPPanel->setHeight(0);
    p.BOTTOMPanel->setHeight(0);
    p.LEFTPanel->setWidth(0);
    p.RIGHTPanel->setWidth(0);

    // The area view: the work image Image1 framed by Panel7 on Panel3.
    p.Panel7->setParent(p.Panel3);
    p.Panel7->move(8, 8);
    p.Image1->setGeometry(2, 2, 128, 32);
    auto* view = new QScrollArea;
    view->setObjectName("Panel3Scroll");
    view->setWidget(p.Panel3);
    view->setWidgetResizable(true);
    view->setFixedHeight(150);

    auto* column = new QVBoxLayout(p.central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(p.Panel5);
    column->addWidget(p.ScrollBox3, 1);
    column->addWidget(p.Label42);
    column->addWidget(view);

    (new CanvasAligner(host.windowWidget(), *this, p, canvasHost))->alignAll();
}
