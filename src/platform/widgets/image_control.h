#pragma once
// An image control (the class library's TImage): shows one bitmap, unscaled
// from its top-left corner or stretched over the control, and sizes itself
// to the bitmap when AutoSize is on. Renderers draw into Picture() and then
// call changed().

#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

#include "platform/widgets/controls.h"

namespace qm {

using TMouseMoveEvent = std::function<void(Sender, ShiftState, int x, int y)>;

class TImage : public TControl<QWidget> {
public:
    explicit TImage(std::string name = {}, QWidget* parent = nullptr);

    // The bitmap (Format_RGB32). After drawing into it, call changed().
    QImage& Picture() { return picture_; }
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& image);
    // A new bitmap of the given size filled with one colour (0x00BBGGRR).
    void newBitmap(int width, int height, TColor fill);
    void changed();

    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);

    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = false;
    bool autoSize_ = false;
};

} // namespace qm
