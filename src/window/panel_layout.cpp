/*
 * Builds a panel's grid one row at a time: next_ is the row to fill, each call places widgets
 * there and advances it, and the destructor finishes the layout. Width caps must be set
 * beforehand, because a row reads its controls' maximum widths as it is made. Separately, an event
 * filter keeps a holder's minimum size equal to its child's size.
 */
#include "window/panel_layout.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSize>
#include <QSpinBox>
#include <QString>
#include <QWidget>

#include "platform/widgets/menus.h"

namespace qm::window::layout {

QString u8(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

Rows::Rows(QWidget* panel) : grid_(new QGridLayout(panel))
{
    grid_->setContentsMargins(6, 6, 6, 6);
    grid_->setHorizontalSpacing(6);
    grid_->setVerticalSpacing(4);
    grid_->setColumnStretch(1, 1);
}

Rows::~Rows()
{
    // After three rows next_ is 3, so the empty row 3 takes the spare height once the Rows object
    // dies.
    grid_->setRowStretch(next_, 1);
}

Rows& Rows::row(const char* caption, std::initializer_list<QWidget*> widgets)
{
    // The conditional's type is QLabel*, so this reaches the QWidget* overload instead of calling
    // itself.
    return row(caption ? new QLabel(u8(caption)) : nullptr, widgets);
}

Rows& Rows::row(QWidget* caption, std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    bool grows = false;
    for (QWidget* w : widgets) {
        line->addWidget(w);
        // One uncapped widget is enough to fill the line; an empty list counts as narrow.
        grows = grows || w->maximumWidth() == QWIDGETSIZE_MAX;
    }
    // A row of narrow controls keeps them at the left.
    if (!grows)
        line->addStretch(1);
    if (caption) {
        grid_->addWidget(caption, next_, 0);
        grid_->addLayout(line, next_, 1);
    } else {
        grid_->addLayout(line, next_, 0, 1, 2);
    }
    ++next_;
    return *this;
}

Rows& Rows::span(QWidget* w)
{
    grid_->addWidget(w, next_++, 0, 1, 2);
    return *this;
}

void narrowNumbers(QWidget* panel)
{
    for (QSpinBox* spin : panel->findChildren<QSpinBox*>())
        spin->setMaximumWidth(kNumberWidth);
}

void colourButton(TTBXToolbar* toolbar, TTBXSubmenuItem* button, const TImageList* images)
{
    toolbar->setImages(images);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolbar->setIconSize(QSize(12, 12));
    button->setImages(images);
    toolbar->add(button);
}

Rows& videoInfoRows(Rows& rows, const std::array<QWidget*, 7>& fields)
{
    static const char* const captions[] = {"影片播放时间总长", "总帧数", "视频文件大小", "当前帧位置", "当前帧", "帧/秒", "影片实际尺寸"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        rows.row(captions[i], {fields[i]});
    return rows;
}

HolderFollowsChild::HolderFollowsChild(QWidget* holder, QWidget* child) : QObject(child), holder_(holder), child_(child)
{
    child->move(0, 0);
    child->installEventFilter(this);
    // The filter only sees later resizes, so the present size is taken over here.
    follow();
}

bool HolderFollowsChild::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == child_ && event->type() == QEvent::Resize)
        follow();
    // False lets the child handle the resize too.
    return false;
}

void HolderFollowsChild::follow()
{
    holder_->setMinimumSize(child_->size());
}

} // namespace qm::window::layout
