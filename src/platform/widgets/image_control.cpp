/*
 * Paints one bitmap and passes mouse events on to handlers set from outside. setPicture and
 * newBitmap end in changed(), which fits the control to the bitmap when auto-size is on and
 * schedules a repaint. Mouse events reach the base widget first and then, if a handler is set, run
 * it through gate_.
 */
#include "platform/widgets/image_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace qm {
namespace {

MouseButton classButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    // Any other button, such as a side button, is reported as Left.
    default: return MouseButton::Left;
    }
}

} // namespace

TImage::TImage(std::string name, QWidget* parent) : TControl(std::move(name), parent)
{
    // Qt goes on clearing the background before paintEvent, which is needed where the bitmap is
    // smaller than the control.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TImage::setPicture(const QImage& image)
{
    picture_ = image.convertToFormat(QImage::Format_RGB32);
    changed();
}

void TImage::newBitmap(int width, int height, TColor fill)
{
    // Negative sizes become 0, and a zero side gives a null image, which changed() does not resize
    // to and paintEvent skips.
    picture_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    picture_.fill(toQRgb(fill));
    changed();
}

void TImage::changed()
{
    if (autoSize_ && !picture_.isNull())
        resize(picture_.size());
    update();
}

void TImage::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void TImage::setAutoSize(bool on)
{
    autoSize_ = on;
    changed();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // Stretched pixels keep hard edges instead of being blended.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (stretch_)
        painter.drawImage(rect(), picture_);
    else
        painter.drawImage(0, 0, picture_);
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!OnMouseDown)
        return;
    const auto button = classButton(event->button());
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseDown(self(), button, shift, at.x(), at.y()); });
}

void TImage::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!OnMouseMove)
        return;
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseMove(self(), shift, at.x(), at.y()); });
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (!OnMouseUp)
        return;
    const auto button = classButton(event->button());
    // On release, buttons() no longer holds the released button, so the handler learns it from
    // `button` alone.
    const ShiftState shift = shiftStateOf(event->modifiers(), event->buttons());
    const QPoint at = event->position().toPoint();
    gate_.fire([&] { OnMouseUp(self(), button, shift, at.x(), at.y()); });
}

} // namespace qm
