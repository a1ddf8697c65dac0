#pragma once
// TLedFrame: the running border of the preview. A short colour pattern (one
// period is Imagepix x Imagestep pixels) is tiled along the four edges and,
// in the moving modes, shifted GOPIX pixels per tick so that the border runs
// clockwise or counter-clockwise, blinking or not. The frame is also the
// parent of the area frames and of the content controls.
//
// Runfrom: 0 no border, 1 still, 2 clockwise and blinking, 3 counter-clockwise
// and blinking, 4 clockwise, 5 counter-clockwise, 6 still with the four edges
// blinking together. Tag holds the shift interval in ms (100 when not above 0).

#include <array>
#include <filesystem>
#include <string>

#include <QImage>
#include <QRect>

#include "platform/widgets/controls.h"
#include "platform/widgets/timers.h"

namespace qm {

class TLedFrame : public TControl<QWidget> {
public:
    enum EdgeId { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    explicit TLedFrame(std::string name = {}, QWidget* parent = nullptr, TimerClock* clock = nullptr);

    // The pattern file of each edge; setting one loads it (an empty name
    // empties the edge; a file that cannot be read leaves it empty too).
    void setS_topimage(const std::filesystem::path& file) { setEdgeFile(Top, file); }
    void setS_bottomimage(const std::filesystem::path& file) { setEdgeFile(Bottom, file); }
    void setS_leftimage(const std::filesystem::path& file) { setEdgeFile(Left, file); }
    void setS_rightimage(const std::filesystem::path& file) { setEdgeFile(Right, file); }

    bool Active() const { return active_; }
    void setActive(bool on);

    bool Transparent_BMP = false;   // black pixels of the edges show through
    int Imagepix = 8;
    int Imagestep = 3;
    int Imagepix_h = 4;
    int Runfrom = 0;
    int GOPIX = 1;

    // One edge as drawn now, whether it shows, and its place in the frame.
    const QImage& edgeImage(EdgeId edge) const { return edges_[edge].image; }
    bool edgeVisible(EdgeId edge) const { return edges_[edge].visible; }
    QRect edgeRect(EdgeId edge) const;
    const TTimer& ShiftTimer() const { return shiftTimer_; }
    const TTimer& RepaintTimer() const { return repaintTimer_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Edge {
        std::filesystem::path file;
        QImage pattern;       // one period
        QImage image;         // the edge as drawn
        int thickness = 4;
        int offset = 0;       // pixels moved, within one period
        bool visible = true;
    };

    int period() const { return Imagepix * Imagestep; }
    void setEdgeFile(EdgeId edge, const std::filesystem::path& file);
    // Fills the edge with its pattern moved on by `phase` pixels along it.
    void tile(EdgeId edge, int phase);
    // Moves an edge by GOPIX along it: forward = left for the horizontal
    // edges, up for the vertical ones.
    void move(EdgeId edge, bool forward);
    void shift();

    std::array<Edge, 4> edges_;
    // Per edge: the pattern's phase as now tiled.
    std::array<int, 4> phase_{};
    bool active_ = false;
    TTimer shiftTimer_;
    TTimer repaintTimer_;
};

} // namespace qm
