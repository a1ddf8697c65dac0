/*
 * Builds a modal window that shows one area picture in a scroll box and resizes it on command. The
 * constructor makes the toolbars, the scrolled panel with the image inside it and the close
 * button, then arranges them in layouts. showPicture() has to run before the window is shown, as
 * it gives the panel and the image their opening sizes. After that each zoom click goes through
 * zoom(), which works from the shared base size and not from the present one, so clicks do not add
 * up.
 */
#include "window/preview/static_preview_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/globals.h"
#include "model/view_zoom.h"
#include "platform/gbk.h"

namespace {

// A toolbar of items; items without a handler do nothing when clicked.
qm::TTBXToolbar* toolbar(const char* name, const char* captionUtf8, QWidget* parent)
{
    auto* bar = new qm::TTBXToolbar(name, parent);
    bar->setWindowTitle(qm::gbk::toQString(G(captionUtf8)));
    return bar;
}

} // namespace

TForm9::TForm9(QWidget* parent) : TForm("Form9", parent)
{
    setCaption(G("分区静态预览"));

    Panel12 = new qm::TPanel("Panel12", this);
    Panel13 = new qm::TPanel("Panel13", this);
    ZoomInBar = toolbar("TBXToolbar1", "放大", Panel12);
    ZoomOutBar = toolbar("TBXToolbar2", "缩小", Panel12);
    BorderColourBar = toolbar("TBXToolbar3", "边框颜色", Panel13);
    ModeBar = toolbar("TBXToolbar4", "模式", Panel13);
    ViewBar = toolbar("TBXToolbar5", "预览", Panel13);

    struct ZoomItem {
        // A reference to the member pointer, so that assigning through the table in the loop below
        // sets the form's own field.
        qm::TTBXItem*& item;
        const char* name;
        const char* caption;
        void (TForm9::*handler)(qm::Sender);
    };
    const ZoomItem enlarge[] = {
        {TBXItem170, "TBXItem170", "放大5倍", &TForm9::TBXItem170Click},
        {TBXItem184, "TBXItem184", "放大4倍", &TForm9::TBXItem184Click},
        {TBXItem172, "TBXItem172", "放大3倍", &TForm9::TBXItem172Click},
        {TBXItem185, "TBXItem185", "放大2倍", &TForm9::TBXItem185Click},
        {TBXItem171, "TBXItem171", "恢复比例", &TForm9::TBXItem171Click},
    };
    const ZoomItem reduce[] = {
        {TBXItem190, "TBXItem190", "缩小5倍", &TForm9::TBXItem190Click},
        {TBXItem191, "TBXItem191", "缩小4倍", &TForm9::TBXItem191Click},
        {TBXItem192, "TBXItem192", "缩小3倍", &TForm9::TBXItem192Click},
        {TBXItem193, "TBXItem193", "缩小2倍", &TForm9::TBXItem193Click},
        {TBXItem194, "TBXItem194", "恢复比例", &TForm9::TBXItem194Click},
    };
    // std::pair turns each array into a plain pointer, which gives both pairs one type but loses
    // the length; the 5 below must match the rows of both tables.
    for (const auto& [bar, items] : {std::pair{ZoomInBar, enlarge}, std::pair{ZoomOutBar, reduce}}) {
        for (int i = 0; i < 5; ++i) {
            const ZoomItem& z = items[i];
            z.item = new qm::TTBXItem(z.name, G(z.caption), this);
            // The handler is copied into the closure because the tables are locals of the
            // constructor and are gone by the time of a click.
            z.item->OnClick = [this, handler = z.handler](qm::Sender s) { (this->*handler)(s); };
            bar->add(z.item);
        }
    }
    // The border colour, mode and view items are shown and do nothing.
    const struct {
        qm::TTBXToolbar* bar;
        std::initializer_list<const char*> captions;
    } inert[] = {
        {BorderColourBar, {"红色边框", "绿色边框", "黄色边框", "三色变幻边框"}},
        {ModeBar, {"显示灯珠", "网格", "正常"}},
        {ViewBar, {"分区", "整屛"}},
    };
    for (const auto& group : inert)
        for (const char* caption : group.captions)
            group.bar->add(new qm::TTBXItem({}, G(caption), this));

    Panel11 = new qm::TPanel("Panel11", this);
    ScrollBox2 = new QScrollArea(Panel11);
    ScrollBox2->setObjectName("ScrollBox2");
    // With resizing off, the panel keeps the size that showPicture() and zoom() give it, and the
    // box scrolls when the panel is larger than the view.
    ScrollBox2->setWidgetResizable(false);
    // Made without a parent, since setWidget() below takes ownership. Image1 is its child, so the
    // two scroll together and are deleted together.
    Panel7 = new qm::TPanel("Panel7");
    Image1 = new qm::TImage("Image1", Panel7);
    ScrollBox2->setWidget(Panel7);

    Panel1 = new qm::TPanel("Panel1", this);
    BitBtn2 = new qm::TButton("BitBtn2", Panel1);
    BitBtn2->setCaption(G("关闭"));
    BitBtn2->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };

    auto* tools12 = new QHBoxLayout(Panel12);
    tools12->setContentsMargins(0, 0, 0, 0);
    tools12->addWidget(ZoomInBar);
    tools12->addWidget(ZoomOutBar);
    tools12->addStretch();
    auto* tools13 = new QHBoxLayout(Panel13);
    tools13->setContentsMargins(0, 0, 0, 0);
    for (QWidget* bar : {static_cast<QWidget*>(BorderColourBar), static_cast<QWidget*>(ModeBar),
                         static_cast<QWidget*>(ViewBar)})
        tools13->addWidget(bar);
    tools13->addStretch();
    auto* view = new QVBoxLayout(Panel11);
    view->setContentsMargins(0, 0, 0, 0);
    view->addWidget(ScrollBox2);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Panel12);
    column->addWidget(Panel13);
    // The stretch of 1 sends spare height to the picture area when the window grows.
    column->addWidget(Panel11, 1);
    column->addWidget(Panel1);
    resize(640, 480);
}

void TForm9::showPicture(const QImage& picture, QSize imageSize, QSize frameSize)
{
    // A 200 x 100 frame gives a 204 x 104 panel. The image gets its own size separately and may be
    // smaller or larger than the panel.
    Panel7->setWidth(frameSize.width() + 4);
    Panel7->setHeight(frameSize.height() + 4);
    Image1->setWidth(imageSize.width());
    Image1->setHeight(imageSize.height());
    Image1->setPicture(picture);
}

void TForm9::zoom(int factor, bool enlarge)
{
    // Choosing x 2 twice gives the same size both times while the base is unchanged. The margin of
    // 4 from showPicture() is not added here.
    const qm::ViewSize size = qm::zoomedView({ZoomBaseWidth, ZoomBaseHeight}, factor, enlarge);
    Image1->setAutoSize(false);
    Image1->setStretch(true);
    Panel7->setHeight(size.height);
    Panel7->setWidth(size.width);
    // Read back from the panel, so the image matches the size the panel reports.
    Image1->setWidth(Panel7->Width());
    Image1->setHeight(Panel7->Height());
}

void TForm9::TBXItem170Click(qm::Sender) { zoom(5, true); }
void TForm9::TBXItem184Click(qm::Sender) { zoom(4, true); }
void TForm9::TBXItem172Click(qm::Sender) { zoom(3, true); }
void TForm9::TBXItem185Click(qm::Sender) { zoom(2, true); }
void TForm9::TBXItem171Click(qm::Sender) { zoom(1, true); }
void TForm9::TBXItem190Click(qm::Sender) { zoom(5, false); }
void TForm9::TBXItem191Click(qm::Sender) { zoom(4, false); }
void TForm9::TBXItem192Click(qm::Sender) { zoom(3, false); }
void TForm9::TBXItem193Click(qm::Sender) { zoom(2, false); }
void TForm9::TBXItem194Click(qm::Sender) { zoom(1, false); }

void TForm9::BitBtn2Click(qm::Sender)
{
    // The form edits nothing, so closing it reports Cancel.
    setModalResult(qm::ModalResult::Cancel);
}
