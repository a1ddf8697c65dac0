#include "text/transitions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <numeric>
#include <vector>

namespace qm::colortext {

namespace {

using i64 = std::int64_t;

// Size of the cells of the mosaic and the spiral, in pixels.
constexpr int kCell = 4;
// Height of the blinds' slats, in pixels.
constexpr int kSlat = 8;
// The pull cuts no segment shorter than this where the picture is small.
constexpr int kMinSegment = 4;

// A frame's progress as the fraction t / T with 0 <= t <= T, T > 0.
struct Progress {
    i64 t;
    i64 T;
    // floor(length * progress): 0 at the start, length at the end.
    int of(int length) const { return static_cast<int>(length * t / T); }
};

Progress progressOf(int frame, int budget)
{
    const int last = lastAskedFrame(budget);
    if (last <= 0)
        return {1, 1};
    return {std::clamp<i64>(frame, 0, last), last};
}

bool horizontal(TransitionDir d) { return d == TransitionDir::Left || d == TransitionDir::Right; }

// Where the motion of a wipe starts: leftward and upward motion start at the
// far side of the axis.
bool startsFar(TransitionDir d) { return d == TransitionDir::Left || d == TransitionDir::Up; }

// A pixel to be drawn: the source pixel it shows, or none (fill).
struct Sample {
    int x = -1;
    int y = -1;
    bool shown() const { return x >= 0; }
};

// A transition along one axis: the position u runs from the edge where the
// motion starts (0) to the far edge (L - 1); v runs across.
class Axis {
public:
    Axis(int w, int h, bool horiz, bool flip) : w_(w), h_(h), horiz_(horiz), flip_(flip) {}
    int length() const { return horiz_ ? w_ : h_; }
    int across() const { return horiz_ ? h_ : w_; }
    int u(int x, int y) const { return orient(horiz_ ? x : y); }
    int v(int x, int y) const { return horiz_ ? y : x; }
    // The source pixel at axis position su and cross position sv.
    Sample at(int su, int sv) const
    {
        if (su < 0 || su >= length())
            return {};
        const int a = orient(su);
        return horiz_ ? Sample{a, sv} : Sample{sv, a};
    }

private:
    int orient(int a) const { return flip_ ? length() - 1 - a : a; }
    int w_, h_;
    bool horiz_, flip_;
};

// A deterministic shuffle of n cells started from the operation.
std::vector<int> shuffledRanks(int n, TransitionOp op)
{
    std::vector<int> order(static_cast<std::size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::uint32_t state = 0x9E3779B9u ^ (static_cast<std::uint32_t>(op) * 0x85EBCA6Bu);
    for (int i = n - 1; i > 0; --i) {
        state = state * 1664525u + 1013904223u;
        const int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(j)]);
    }
    std::vector<int> rank(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        rank[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
    return rank;
}

// The rank of each cell on a clockwise spiral from the top-left corner inwards.
std::vector<int> spiralRanks(int gw, int gh)
{
    std::vector<int> rank(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
    int left = 0, top = 0, right = gw - 1, bottom = gh - 1, next = 0;
    auto put = [&](int x, int y) { rank[static_cast<std::size_t>(y) * static_cast<std::size_t>(gw) + static_cast<std::size_t>(x)] = next++; };
    while (left <= right && top <= bottom) {
        for (int x = left; x <= right; ++x)
            put(x, top);
        for (int y = top + 1; y <= bottom; ++y)
            put(right, y);
        if (top < bottom)
            for (int x = right - 1; x >= left; --x)
                put(x, bottom);
        if (left < right)
            for (int y = bottom - 1; y > top; --y)
                put(left, y);
        ++left, ++top, --right, --bottom;
    }
    return rank;
}

// Stretching a run of k output pixels over n source pixels (k > 0).
int stretched(int i, int n, int k) { return static_cast<int>(static_cast<i64>(i) * n / k); }

class Renderer {
public:
    Renderer(int w, int h, const Transition& tr, Progress p) : w_(w), h_(h), tr_(tr), p_(p)
    {
        const int gw = (w + kCell - 1) / kCell, gh = (h + kCell - 1) / kCell;
        if (tr.op == TransitionOp::Mosaic)
            ranks_ = shuffledRanks(gw * gh, tr.op);
        else if (tr.op == TransitionOp::Spiral)
            ranks_ = spiralRanks(gw, gh);
        cellsShown_ = p.of(gw * gh);
    }

    Sample sample(int x, int y) const;

private:
    Axis axis() const { return {w_, h_, horizontal(tr_.dir), startsFar(tr_.dir)}; }
    Axis plainAxis() const { return {w_, h_, horizontal(tr_.dir), false}; }

    Sample roll(int x, int y) const;
    Sample cells(int x, int y) const;
    Sample blinds(int x, int y) const;
    Sample stretch(int x, int y) const;
    Sample pull(int x, int y) const;
    Sample pixelate(int x, int y) const;
    Sample wave(int x, int y) const;
    Sample zoom(int x, int y, bool magnified) const;
    Sample twister(int x, int y) const;
    Sample strip(int x, int y) const;
    Sample slider(int x, int y) const;
    Sample glide(int x, int y) const;
    Sample iris(int x, int y) const;
    Sample stretchIn(int x, int y) const;
    Sample centred(int x, int y, bool stretch) const;

    int w_, h_;
    Transition tr_;
    Progress p_;
    std::vector<int> ranks_;
    int cellsShown_ = 0;
};

// The picture is wiped in from the starting edge; a band beyond the edge
// shows the part just wiped, mirrored, like the back of an unrolling scroll.
Sample Renderer::roll(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y), k = p_.of(L);
    if (u < k)
        return a.at(u, a.v(x, y));
    const int band = std::max(1, L / 8);
    const int mirrored = 2 * k - 1 - u;
    if (u < k + band && mirrored >= 0)
        return a.at(mirrored, a.v(x, y));
    return {};
}

// Cells of kCell pixels appear in rank order (shuffled or on a spiral).
Sample Renderer::cells(int x, int y) const
{
    const int gw = (w_ + kCell - 1) / kCell;
    const int cell = (y / kCell) * gw + x / kCell;
    if (ranks_[static_cast<std::size_t>(cell)] < cellsShown_)
        return {x, y};
    return {};
}

// Slats of kSlat pixels open all at once: horizontal slats (rows) for a
// horizontal modifier, vertical slats otherwise.
Sample Renderer::blinds(int x, int y) const
{
    const bool rows = horizontal(tr_.dir);
    const int L = rows ? h_ : w_;
    const int slat = std::min(kSlat, L);
    const int pos = (rows ? y : x) % slat;
    return pos < p_.of(slat) ? Sample{x, y} : Sample{};
}

// The whole picture grows from the starting edge, squeezed into the part
// shown so far.
Sample Renderer::stretch(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y), k = p_.of(L);
    if (u >= k)
        return {};
    return a.at(stretched(u, L, k), a.v(x, y));
}

// As the stretch, in Steps segments side by side at once (fewer where the
// picture is too small for segments of kMinSegment pixels).
Sample Renderer::pull(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y);
    const int n = std::clamp(std::min(tr_.steps, L / kMinSegment), 1, L);
    // The segment j holding u: the last one with start j * L div n <= u.
    const int segment = static_cast<int>((static_cast<i64>(u + 1) * n - 1) / L);
    const int start = static_cast<int>(static_cast<i64>(segment) * L / n);
    const int len = static_cast<int>(static_cast<i64>(segment + 1) * L / n) - start;
    const int k = p_.of(len);
    if (u - start >= k)
        return {};
    return a.at(start + stretched(u - start, len, k), a.v(x, y));
}

// Lines fly in one at a time from the starting edge and settle at the far
// end, the line nearest the far edge first.
Sample Renderer::pixelate(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y);
    const i64 work = static_cast<i64>(L) * p_.t;
    const int done = static_cast<int>(work / p_.T);
    if (u >= L - done)
        return a.at(u, a.v(x, y));
    if (done >= L)
        return {};
    const int flying = L - 1 - done;
    const int at = static_cast<int>((work % p_.T) * flying / p_.T);
    return u == at ? a.at(flying, a.v(x, y)) : Sample{};
}

// A wipe whose front is a sine wave across the picture.
Sample Renderer::wave(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), V = a.across(), u = a.u(x, y), v = a.v(x, y);
    const int amp = std::max(1, L / 8);
    const int period = std::max(8, V / 2);
    const int front = -amp + p_.of(L + 2 * amp);
    const double phase = 2.0 * std::numbers::pi * v / period;
    const int bend = static_cast<int>(std::lround(amp * std::sin(phase)));
    return u < front + bend ? a.at(u, v) : Sample{};
}

// A centred window grows to the full size. The zoom-out shows the whole
// picture shrunk into it; the zoom-in shows the middle of the picture
// magnified so that the window always shows the same scale relation.
Sample Renderer::zoom(int x, int y, bool magnified) const
{
    const int rw = p_.of(w_), rh = p_.of(h_);
    if (rw <= 0 || rh <= 0)
        return {};
    const int x0 = (w_ - rw) / 2, y0 = (h_ - rh) / 2;
    if (x < x0 || x >= x0 + rw || y < y0 || y >= y0 + rh)
        return {};
    if (!magnified)
        return {stretched(x - x0, w_, rw), stretched(y - y0, h_, rh)};
    const int sw = static_cast<int>(static_cast<i64>(rw) * rw / w_);
    const int sh = static_cast<int>(static_cast<i64>(rh) * rh / h_);
    const int sx = (w_ - sw) / 2 + stretched(x - x0, rw, w_);
    const int sy = (h_ - sh) / 2 + stretched(y - y0, rh, h_);
    return {std::clamp(sx, 0, w_ - 1), std::clamp(sy, 0, h_ - 1)};
}

// A hand sweeping around the centre from twelve o'clock, clockwise for a
// rightward or downward modifier.
Sample Renderer::twister(int x, int y) const
{
    if (p_.t >= p_.T)
        return {x, y};
    const double dx = (2.0 * x + 1 - w_), dy = (2.0 * y + 1 - h_);
    double angle = std::atan2(dx, -dy);
    if (tr_.dir == TransitionDir::Left || tr_.dir == TransitionDir::Up)
        angle = -angle;
    if (angle < 0)
        angle += 2.0 * std::numbers::pi;
    return angle * static_cast<double>(p_.T) < 2.0 * std::numbers::pi * static_cast<double>(p_.t)
               ? Sample{x, y}
               : Sample{};
}

// Strips Steps pixels thick slide in from both sides in turn.
Sample Renderer::strip(int x, int y) const
{
    const bool columns = horizontal(tr_.dir);
    const Axis a(w_, h_, !columns, false);
    const int L = a.length(), u = a.u(x, y), v = a.v(x, y);
    const int thick = std::max(1, tr_.steps);
    const int d = L - p_.of(L);
    return (v / thick) % 2 == 0 ? a.at(u + d, v) : a.at(u - d, v);
}

// Steps segments slide in from the starting edge one after another, the segment
// for the far end first.
Sample Renderer::slider(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y);
    const int n = std::clamp(tr_.steps, 1, L);
    for (int j = 0; j < n; ++j) {
        const int start = static_cast<int>(static_cast<i64>(j) * L / n);
        const int len = static_cast<int>(static_cast<i64>(j + 1) * L / n) - start;
        const i64 q = std::clamp<i64>(p_.t * n - static_cast<i64>(n - 1 - j) * p_.T, 0, p_.T);
        const int pos = static_cast<int>((start + len) * q / p_.T) - len;
        if (u >= pos && u < pos + len)
            return a.at(start + u - pos, a.v(x, y));
    }
    return {};
}

// The picture moves in from the starting edge, its far end first.
Sample Renderer::glide(int x, int y) const
{
    const Axis a = axis();
    const int L = a.length(), u = a.u(x, y), k = p_.of(L);
    return u < k ? a.at(u + L - k, a.v(x, y)) : Sample{};
}

// A rectangle of the picture's proportions opens from the centre (Steps 1)
// or closes in from the edges.
Sample Renderer::iris(int x, int y) const
{
    const i64 dx = std::abs(2 * x + 1 - w_), dy = std::abs(2 * y + 1 - h_);
    bool shown;
    if (tr_.steps == 1)
        shown = dx * p_.T < w_ * p_.t && dy * p_.T < h_ * p_.t;
    else
        shown = dx * p_.T >= w_ * (p_.T - p_.t) || dy * p_.T >= h_ * (p_.T - p_.t);
    return shown ? Sample{x, y} : Sample{};
}

// The two halves grow from both edges to the middle, each squeezed into
// its part.
Sample Renderer::stretchIn(int x, int y) const
{
    const Axis a = plainAxis();
    const int L = a.length(), u = a.u(x, y), v = a.v(x, y);
    const int first = L / 2, second = L - first;
    const int k1 = p_.of(first), k2 = p_.of(second);
    if (u < k1)
        return a.at(stretched(u, first, k1), v);
    if (u >= L - k2)
        return a.at(first + stretched(u - (L - k2), second, k2), v);
    return {};
}

// A centred band grows to the edges; it shows the picture squeezed into it
// (stretch) or the picture's own middle (crush).
Sample Renderer::centred(int x, int y, bool stretch) const
{
    const Axis a = plainAxis();
    const int L = a.length(), u = a.u(x, y), v = a.v(x, y);
    const int len = p_.of(L), start = (L - len) / 2;
    if (u < start || u >= start + len)
        return {};
    return a.at(stretch ? stretched(u - start, L, len) : u, v);
}

Sample Renderer::sample(int x, int y) const
{
    switch (tr_.op) {
    case TransitionOp::Roll: return roll(x, y);
    case TransitionOp::Mosaic:
    case TransitionOp::Spiral: return cells(x, y);
    case TransitionOp::Blinds: return blinds(x, y);
    case TransitionOp::Stretch: return stretch(x, y);
    case TransitionOp::Pixelate: return pixelate(x, y);
    case TransitionOp::Wave: return wave(x, y);
    case TransitionOp::ZoomOut: return zoom(x, y, false);
    case TransitionOp::ZoomIn: return zoom(x, y, true);
    case TransitionOp::Pull: return pull(x, y);
    case TransitionOp::Twister: return twister(x, y);
    case TransitionOp::Strip: return strip(x, y);
    case TransitionOp::Slider: return slider(x, y);
    case TransitionOp::Glide: return glide(x, y);
    case TransitionOp::Iris: return iris(x, y);
    case TransitionOp::StretchIn: return stretchIn(x, y);
    case TransitionOp::StretchOut: return centred(x, y, true);
    case TransitionOp::Crush: return centred(x, y, false);
    }
    return {};
}

} // namespace

int lastAskedFrame(int budget) { return budget <= 0 ? 0 : 10 * ((budget - 1) / 10); }

QImage renderTransition(const QImage& source, const Transition& transition, int frame, int budget, QRgb fill)
{
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int w = src.width(), h = src.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (w <= 0 || h <= 0)
        return out;
    out.fill(fill);
    const Renderer r(w, h, transition, progressOf(frame, budget));
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Sample s = r.sample(x, y);
            if (s.shown() && s.x < w && s.y < h)
                line[x] = reinterpret_cast<const QRgb*>(src.constScanLine(s.y))[s.x];
        }
    }
    return out;
}

} // namespace qm::colortext
