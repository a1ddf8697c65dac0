/*
 * Draws a border of four edges by rendering each into its own off-screen image and painting those
 * images onto the control. Setting a file cuts one period of pattern from it and tiles it at phase
 * 0; setActive() reloads the files and starts the shift timer when the mode moves or blinks. Each
 * shift tick then re-tiles the edges at a new phase or flips their visibility, and paintEvent()
 * only places the finished images.
 */
#include "window/preview/led_frame.h"

#include <QPainter>

#include "platform/gui/bmp.h"
#include "window/preview/transition_effects.h"

namespace qm {
namespace {

// The C++ remainder takes the sign of v, so a negative one is lifted by p: wrap(-1, 24) gives 23.
// p must not be 0; the callers return early when the period is below 1.
int wrap(int v, int p)
{
    const int r = v % p;
    return r < 0 ? r + p : r;
}

} // namespace

TLedFrame::TLedFrame(std::string name, QWidget* parent, TimerClock* clock)
    : TControl(std::move(name), parent), shiftTimer_("ShiftTimer", clock), repaintTimer_("RepaintTimer", clock)
{
    shiftTimer_.setEnabled(false);
    shiftTimer_.setInterval(50);
    shiftTimer_.setOnTimer([this](Sender) { shift(); });
    repaintTimer_.setInterval(30);
    repaintTimer_.setOnTimer([this](Sender) { update(); });
}

QRect TLedFrame::edgeRect(EdgeId edge) const
{
    // Top and bottom run the full width and own the corners. At height 100 with thicknesses of 4,
    // the side edges start at y 4 and are 92 high.
    const int top = edges_[Top].thickness;
    const int bottom = edges_[Bottom].thickness;
    const int middle = std::max(height() - top - bottom, 0);
    switch (edge) {
    case Top: return QRect(0, 0, width(), top);
    case Bottom: return QRect(0, height() - bottom, width(), bottom);
    case Left: return QRect(0, top, edges_[Left].thickness, middle);
    case Right: return QRect(width() - edges_[Right].thickness, top, edges_[Right].thickness, middle);
    }
    return {};
}

void TLedFrame::setEdgeFile(EdgeId id, const std::filesystem::path& file)
{
    // file may refer to this edge's own stored path, as when setActive() reloads, so e.file must
    // not be emptied before the assignment. Clearing the images first leaves the edge empty on
    // each early return below.
    Edge& e = edges_[id];
    e.image = QImage();
    e.pattern = QImage();
    e.file = file;
    e.offset = 0;
    phase_[id] = 0;
    if (file.empty())
        return;
    const int p = period();
    const int h = Imagepix_h;
    const QImage loaded = bmp::read(file, nullptr);
    if (loaded.isNull() || p < 1 || h < 1)
        return;
    // With a period of 24 and h of 4, Top is cut 24 wide and 4 high, Left 4 wide and 24 high.
    // Bottom and Right come from the far side of the bitmap.
    switch (id) {
    case Top: e.pattern = loaded.copy(0, 0, p, h); break;
    case Bottom: e.pattern = loaded.copy(0, loaded.height() - h, p, h); break;
    case Left: e.pattern = loaded.copy(0, 0, h, p); break;
    case Right: e.pattern = loaded.copy(loaded.width() - h, 0, h, p); break;
    }
    const bool horizontal = id == Top || id == Bottom;
    e.thickness = h;
    e.image = horizontal ? QImage(width(), h, QImage::Format_RGB32)
                         : QImage(h, std::max(height() - 2 * h, 0), QImage::Format_RGB32);
    tile(id, 0);
}

void TLedFrame::tile(EdgeId id, int phase)
{
    Edge& e = edges_[id];
    const int p = period();
    if (e.image.isNull() || e.pattern.isNull() || p < 1)
        return;
    const bool horizontal = id == Top || id == Bottom;
    for (int y = 0; y < e.image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(e.image.scanLine(y));
        for (int x = 0; x < e.image.width(); ++x) {
            // A growing phase moves the content toward the start of the edge: at phase 1, pixel 0
            // shows pattern pixel 1.
            const int along = wrap((horizontal ? x : y) + phase, p);
            row[x] = horizontal ? e.pattern.pixel(along, y) : e.pattern.pixel(x, along);
        }
    }
    phase_[id] = phase;
}

void TLedFrame::move(EdgeId id, bool forward)
{
    Edge& e = edges_[id];
    const int p = period();
    if (p < 1)
        return;
    // The edge moves on by GOPIX with the pattern's next pixels entering at
    // its end; tiling at the new phase gives exactly that, with no seam where
    // the edge's length is no whole number of periods.
    const int g = GOPIX;
    tile(id, wrap(phase_[id] + (forward ? g : -g), p));
    e.offset = wrap(e.offset + g, p);
    if (Runfrom == 2 || Runfrom == 3)
        e.visible = !e.visible;
}

void TLedFrame::shift()
{
    if (!active_) {
        shiftTimer_.setEnabled(false);
        return;
    }
    switch (Runfrom) {
    // Top runs right, Right down, Bottom left and Left up, which together is clockwise; the next
    // case reverses the four.
    case 2:
    case 4:
        move(Left, true);
        move(Top, false);
        move(Bottom, true);
        move(Right, false);
        break;
    case 3:
    case 5:
        move(Left, false);
        move(Right, true);
        move(Top, true);
        move(Bottom, false);
        break;
    case 6:
        for (Edge& e : edges_)
            e.visible = !e.visible;
        break;
    default:
        break;
    }
    update();
}

void TLedFrame::setActive(bool on)
{
    if (!on) {
        active_ = false;
        shiftTimer_.setEnabled(false);
        return;
    }
    // Reloading comes before the mode is looked at, because setEdgeFile() sets the thickness again
    // and mode 0 must end with 0.
    for (int id = Top; id <= Right; ++id)
        if (!edges_[id].file.empty())
            setEdgeFile(static_cast<EdgeId>(id), edges_[id].file);
    if (active_)
        return;
    active_ = true;
    if (Runfrom == 0) {
        for (Edge& e : edges_)
            e.thickness = 0;
    } else if (Runfrom == 1) {
        shiftTimer_.setEnabled(false);
    } else {
        // Tag is read only here, so a new interval takes effect after switching off and on again.
        shiftTimer_.setInterval(Tag > 0 ? Tag : 100);
        shiftTimer_.setEnabled(true);
    }
    update();
}

void TLedFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int id = Top; id <= Right; ++id) {
        const Edge& e = edges_[id];
        const QRect r = edgeRect(static_cast<EdgeId>(id));
        if (!e.visible || e.image.isNull() || r.isEmpty())
            continue;
        if (Transparent_BMP)
            window::drawWithoutBlack(painter, r, e.image);
        else
            painter.drawImage(r, e.image);
    }
}

} // namespace qm
