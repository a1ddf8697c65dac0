#include "window/preview/browse_form.h"

#include <algorithm>

#include <QEvent>
#include <QPalette>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSizePolicy>
#include <QVBoxLayout>

#include "model/globals.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "preview/preview_file.h"

namespace {

constexpr int kCommandBarHeight = 48;

// Hides the wait notice however a build ends.
struct HideWhenDone {
    qm::TPanel* panel;
    ~HideWhenDone() { panel->hide(); }
};

} // namespace

TF_BROWSE::TF_BROWSE(QWidget* parent, qm::TimerClock* clock) : TForm("F_BROWSE", parent), clock_(clock)
{
    setCaption(G("节目动态预览"));
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setStyleSheet("QScrollArea { background: black; }");
    // Empty, it asks for no room: the window opens at the size its screen
    // gives, however small.
    ScrollBox1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Panel2 = new qm::TPanel("Panel2", this);
    Panel2->setCaption(G("动态预览数据正在优化，请耐心等待"));
    Panel2->setGeometry(11, 4, 227, 20);
    Panel2->hide();

    Panel1 = new qm::TPanel("Panel1", this);
    Panel1->setFixedHeight(kCommandBarHeight);
    GroupBox1 = new qm::TGroupBox("GroupBox1", Panel1);
    GroupBox1->setTitle(qm::gbk::toQString(G("播放节目")));
    ComboBox1 = new qm::TComboBox("ComboBox1", GroupBox1);
    ComboBox1->OnChange = [this](qm::Sender s) { ComboBox1Change(s); };
    BitBtn1 = new qm::TButton("BitBtn1", Panel1);
    BitBtn1->setCaption(G("预览"));
    BitBtn1->OnClick = [this](qm::Sender s) { BitBtn1Click(s); };
    BitBtn2 = new qm::TButton("BitBtn2", Panel1);
    BitBtn2->setCaption(G("关闭"));
    BitBtn2->OnClick = [this](qm::Sender s) { BitBtn2Click(s); };
    // Where the bar is narrow the buttons give up the style's spare width,
    // never their captions.
    for (qm::TButton* b : {BitBtn1, BitBtn2})
        b->setSizePolicy(QSizePolicy::Preferred, b->sizePolicy().verticalPolicy());

    auto* choice = new QHBoxLayout(GroupBox1);
    choice->setContentsMargins(4, 0, 4, 0);
    choice->addWidget(ComboBox1);
    auto* bar = new QHBoxLayout(Panel1);
    // The group box takes the bar's whole height: its title and the list
    // below it both fit in the 48 pixels.
    bar->setContentsMargins(4, 0, 4, 0);
    bar->addWidget(GroupBox1);
    bar->addStretch();
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(ScrollBox1, 1);
    // Bottom-aligned so that the bar stays under the program frame when the
    // frame sits on the window itself and the scroll box is hidden.
    column_->addWidget(Panel1, 0, Qt::AlignBottom);
}

void TF_BROWSE::fitGroupBoxTitle()
{
    GroupBox1->ensurePolished();
    const QRect label = qm::groupBoxTitleRect(*GroupBox1);
    // As much room right of the title as left of it, and never less than
    // the list under it needs.
    GroupBox1->setMinimumWidth(
        std::max(GroupBox1->minimumSizeHint().width(), label.right() + 1 + std::max(label.left(), 0)));
}

void TF_BROWSE::showEvent(QShowEvent* event)
{
    fitGroupBoxTitle();
    TForm::showEvent(event);
}

void TF_BROWSE::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitGroupBoxTitle();
}

std::string TF_BROWSE::captionOf(const TxianshipingProp& screen, int program) const
{
    const std::string name = program >= 1 && program <= kProgramSlots ? screen.Programs[program].ProgramName : "";
    return G("动态预览--") + name;
}

void TF_BROWSE::openFor(const TxianshipingProp& screen, int current)
{
    std::vector<std::string> items;
    for (int p = 1; p <= std::min(screen.ProgramCount, kProgramSlots); ++p)
        items.push_back(std::to_string(p));
    ComboBox1->setItems(items);
    ComboBox1->setItemIndex(current - 1);
    heightDots_ = screen.HeightDots;
    const qm::preview::WindowSize size = qm::preview::previewWindowSize(screen.WidthDots, screen.HeightDots);
    resize(size.width, size.height);
    setCaption(captionOf(screen, current));
}

void TF_BROWSE::release()
{
    PreviewAreaCount = 0;
    plan = {};
    controls = {};
    delete ProgramFrame;
    ProgramFrame = nullptr;
    ScrollBox1->setMinimumHeight(0);
}

void TF_BROWSE::build()
{
    release();
    Panel2->show();
    Panel2->repaint();
    const HideWhenDone hide{Panel2};
    const int n = ComboBox1->ItemIndex() + 1;
    if (!generate)
        return;
    const qm::generate::PreviewGeneration made = generate(n);
    if (made.file.empty())
        return;   // a screen without programs: nothing to show
    setCaption(captionOf(made.screen, n));
    plan = qm::preview::readPreviewPlan(qm::IniFile(made.file), qm::paths::browseDir(), &made.screen);
    PreviewAreaCount = static_cast<int>(plan.areas.size());

    ProgramFrame = new qm::TLedFrame("ProgramFrame", nullptr, clock_);
    // The sign is black where nothing is lit: the controls leave their black
    // out, so the frame underneath them is black.
    ProgramFrame->setAutoFillBackground(true);
    QPalette black = ProgramFrame->palette();
    black.setColor(QPalette::Window, Qt::black);
    ProgramFrame->setPalette(black);
    const qm::preview::Placement placement = qm::preview::previewPlacement(plan.widthDots, heightDots_);
    controls = qm::window::preview::buildPreviewControls(*ProgramFrame, plan, clock_);
    // The window never gets smaller than the program it plays above the
    // command bar: on the window the frame takes its place in the column;
    // in the scroll box the box keeps the frame's height and its scroll bar.
    if (placement.inScrollBox) {
        ScrollBox1->show();
        ScrollBox1->setWidget(ProgramFrame);
        ScrollBox1->setMinimumHeight(ProgramFrame->height() + ScrollBox1->horizontalScrollBar()->sizeHint().height() +
                                     2 * ScrollBox1->frameWidth());
    } else {
        ScrollBox1->hide();
        ProgramFrame->setFixedSize(ProgramFrame->size());
        column_->insertWidget(0, ProgramFrame, 0, Qt::AlignLeft | Qt::AlignTop);
    }
    ProgramFrame->show();
    resize(width(), placement.clientHeight);
}

void TF_BROWSE::BitBtn1Click(qm::Sender)
{
    build();
}

void TF_BROWSE::ComboBox1Change(qm::Sender)
{
    // One build per pick: a second build in a row would release the first
    // and generate the same program again from the same records, showing
    // exactly what the first showed and only doubling the wait on a large
    // screen.
    build();
}

void TF_BROWSE::BitBtn2Click(qm::Sender)
{
    setModalResult(qm::ModalResult::Cancel);
}
