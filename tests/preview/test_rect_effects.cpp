// The rectangle rows pixel by pixel: each row is written here as the copies,
// scaled copies and moves its geometry names, carried out by a plain
// per-pixel model on coordinate-encoded pictures, and compared with the
// frame the row draws. Then the rolls (mirrored strip and shading) and the
// odd-size edges.

#include <functional>
#include <map>

#include "effect_pictures.h"

using namespace effect_test;

namespace {

struct R {
    int x, y, w, h;
};

// One drawing operation of a row.
struct Op {
    enum Kind { CopyI, ScaleI, MoveD, ScaleD } kind;
    R src;
    R dst; // CopyI and MoveD use dst.x, dst.y only
};

Op copyI(R src, int x, int y) { return {Op::CopyI, src, {x, y, 0, 0}}; }
Op wipe(R r) { return {Op::CopyI, r, {r.x, r.y, 0, 0}}; }
Op scaleI(R src, R dst) { return {Op::ScaleI, src, dst}; }
Op moveD(R src, int x, int y) { return {Op::MoveD, src, {x, y, 0, 0}}; }
Op scaleD(R src, R dst) { return {Op::ScaleD, src, dst}; }

uint32_t& at(QImage& img, int x, int y) { return reinterpret_cast<uint32_t*>(img.scanLine(y))[x]; }
bool inside(const QImage& img, int x, int y) { return x >= 0 && y >= 0 && x < img.width() && y < img.height(); }

// The plain model: a pixel at a time, straight from the operation's words.
void apply(QImage& d, const QImage& newPic, const Op& op)
{
    const QImage before = d.copy();
    const QImage& from = (op.kind == Op::CopyI || op.kind == Op::ScaleI) ? newPic : before;
    if (op.kind == Op::CopyI || op.kind == Op::MoveD) {
        for (int v = 0; v < op.src.h; ++v)
            for (int u = 0; u < op.src.w; ++u) {
                const int sx = op.src.x + u, sy = op.src.y + v, dx = op.dst.x + u, dy = op.dst.y + v;
                if (inside(from, sx, sy) && inside(d, dx, dy))
                    at(d, dx, dy) = pixel(from, sx, sy);
            }
        return;
    }
    if (op.src.w <= 0 || op.src.h <= 0 || op.dst.w <= 0 || op.dst.h <= 0)
        return;
    for (int dy = op.dst.y; dy < op.dst.y + op.dst.h; ++dy)
        for (int dx = op.dst.x; dx < op.dst.x + op.dst.w; ++dx) {
            const int sx = op.src.x + int(int64_t(dx - op.dst.x) * op.src.w / op.dst.w);
            const int sy = op.src.y + int(int64_t(dy - op.dst.y) * op.src.h / op.dst.h);
            if (inside(from, sx, sy) && inside(d, dx, dy))
                at(d, dx, dy) = pixel(from, sx, sy);
        }
}

int hf(int v) { return v / 2; }

using Geometry = std::function<std::vector<Op>(int W, int H, int X, int Y)>;

// Each row's geometry, written out apart from the code under test: the
// copies and scaled copies its picture is made of at step X (and Y).
const std::map<int, Geometry>& rows()
{
    static const std::map<int, Geometry> table = {
        // Squeeze: all of I into the growing rectangle(s).
        {1, [](int W, int H, int X, int) { return std::vector{scaleI({0, 0, W, H}, {W - X, 0, X, H})}; }},
        {2, [](int W, int H, int X, int) { return std::vector{scaleI({0, 0, W, H}, {0, 0, X, H})}; }},
        {10, [](int W, int H, int X, int) { return std::vector{scaleI({0, 0, W, H}, {hf(W - X), 0, X, H})}; }},
        {13, [](int W, int H, int X, int) {
             return std::vector{scaleI({0, 0, hf(W), H}, {0, 0, hf(X), H}),
                                scaleI({hf(W), 0, hf(W), H}, {W - hf(X), 0, hf(X), H})};
         }},
        {18, [](int W, int H, int, int Y) { return std::vector{scaleI({0, 0, W, H}, {0, H - Y, W, Y})}; }},
        {19, [](int W, int H, int, int Y) { return std::vector{scaleI({0, 0, W, H}, {0, 0, W, Y})}; }},
        {27, [](int W, int H, int, int Y) { return std::vector{scaleI({0, 0, W, H}, {0, hf(H - Y), W, Y})}; }},
        {30, [](int W, int H, int, int Y) {
             return std::vector{scaleI({0, 0, W, hf(H)}, {0, 0, W, hf(Y)}),
                                scaleI({0, hf(H), W, hf(H)}, {0, H - hf(Y), W, hf(Y)})};
         }},
        {35, [](int W, int H, int X, int Y) { return std::vector{scaleI({0, 0, W, H}, {W - X, H - Y, X, Y})}; }},
        {36, [](int W, int H, int X, int Y) { return std::vector{scaleI({0, 0, W, H}, {W - X, 0, X, Y})}; }},
        {37, [](int W, int H, int X, int Y) { return std::vector{scaleI({0, 0, W, H}, {0, 0, X, Y})}; }},
        {38, [](int W, int H, int X, int Y) { return std::vector{scaleI({0, 0, W, H}, {0, H - Y, X, Y})}; }},
        {52, [](int W, int H, int X, int Y) {
             return std::vector{scaleI({0, 0, W, H}, {hf(W - X), hf(H - Y), X, Y})};
         }},
        {56, [](int W, int H, int X, int Y) {
             const int a = hf(W), b = hf(H), x = hf(X), y = hf(Y);
             return std::vector{scaleI({0, 0, a, b}, {0, 0, x, y}), scaleI({0, b, a, b}, {0, H - y, x, y}),
                                scaleI({a, b, a, b}, {W - x, H - y, x, y}), scaleI({a, 0, a, b}, {W - x, 0, x, y})};
         }},
        // Slide in: I unscaled with its corner at the given place.
        {3, [](int W, int H, int X, int) { return std::vector{copyI({0, 0, W, H}, W - X, 0)}; }},
        {4, [](int W, int H, int X, int) { return std::vector{copyI({0, 0, W, H}, X - W, 0)}; }},
        {20, [](int W, int H, int, int Y) { return std::vector{copyI({0, 0, W, H}, 0, H - Y)}; }},
        {21, [](int W, int H, int, int Y) { return std::vector{copyI({0, 0, W, H}, 0, Y - H)}; }},
        {39, [](int W, int H, int X, int Y) { return std::vector{copyI({0, 0, W, H}, W - X, H - Y)}; }},
        {40, [](int W, int H, int X, int Y) { return std::vector{copyI({0, 0, W, H}, W - X, Y - H)}; }},
        {41, [](int W, int H, int X, int Y) { return std::vector{copyI({0, 0, W, H}, X - W, Y - H)}; }},
        {42, [](int W, int H, int X, int Y) { return std::vector{copyI({0, 0, W, H}, X - W, H - Y)}; }},
        {57, [](int W, int H, int X, int Y) {
             const int a = hf(W), b = hf(H), x = hf(X), y = hf(Y);
             return std::vector{copyI({0, 0, a, b}, x - a, 0), copyI({a, 0, a, b}, a, y - b),
                                copyI({a, b, a, b}, W - x, b), copyI({0, b, a, b}, 0, H - y)};
         }},
        // Wipe: I in place.
        {5, [](int, int H, int X, int) { return std::vector{wipe({0, 0, X, H})}; }},
        {6, [](int W, int H, int X, int) { return std::vector{wipe({W - X, 0, X, H})}; }},
        {11, [](int W, int H, int X, int) { return std::vector{wipe({hf(W - X), 0, X, H})}; }},
        {12, [](int W, int H, int X, int) { return std::vector{wipe({0, 0, hf(X), H}), wipe({W - hf(X), 0, hf(X), H})}; }},
        {22, [](int W, int, int, int Y) { return std::vector{wipe({0, 0, W, Y})}; }},
        {23, [](int W, int H, int, int Y) { return std::vector{wipe({0, H - Y, W, Y})}; }},
        {28, [](int W, int H, int, int Y) { return std::vector{wipe({0, hf(H - Y), W, Y})}; }},
        {29, [](int W, int H, int, int Y) { return std::vector{wipe({0, 0, W, hf(Y)}), wipe({0, H - hf(Y), W, hf(Y)})}; }},
        {43, [](int, int, int X, int Y) { return std::vector{wipe({0, 0, X, Y})}; }},
        {44, [](int, int H, int X, int Y) { return std::vector{wipe({0, H - Y, X, Y})}; }},
        {45, [](int W, int H, int X, int Y) { return std::vector{wipe({W - X, H - Y, X, Y})}; }},
        {46, [](int W, int, int X, int Y) { return std::vector{wipe({W - X, 0, X, Y})}; }},
        {53, [](int W, int H, int X, int Y) { return std::vector{wipe({hf(W - X), hf(H - Y), X, Y})}; }},
        {55, [](int W, int H, int X, int Y) {
             const int x = hf(X), y = hf(Y);
             return std::vector{wipe({0, 0, x, y}), wipe({0, H - y, x, y}), wipe({W - x, H - y, x, y}), wipe({W - x, 0, x, y})};
         }},
        // Zoom to fit.
        {7, [](int W, int H, int X, int) { return std::vector{scaleI({0, 0, X, H}, {0, 0, 2 * W - X, H})}; }},
        {8, [](int W, int H, int X, int) { return std::vector{scaleI({W - X, 0, X, H}, {X - W, 0, 2 * W - X, H})}; }},
        {9, [](int W, int H, int X, int) {
             return std::vector{scaleI({hf(W - X), 0, X, H}, {X - W, 0, 3 * W - 2 * X, H})};
         }},
        {24, [](int W, int H, int, int Y) { return std::vector{scaleI({0, 0, W, Y}, {0, 0, W, 2 * H - Y})}; }},
        {25, [](int W, int H, int, int Y) { return std::vector{scaleI({0, H - Y, W, Y}, {0, Y - H, W, 2 * H - Y})}; }},
        {26, [](int W, int H, int, int Y) {
             return std::vector{scaleI({0, hf(H - Y), W, Y}, {0, Y - H, W, 3 * H - 2 * Y})};
         }},
        {47, [](int W, int H, int X, int Y) { return std::vector{scaleI({0, 0, X, Y}, {0, 0, 2 * W - X, 2 * H - Y})}; }},
        {48, [](int W, int H, int X, int Y) {
             return std::vector{scaleI({0, H - Y, X, Y}, {0, Y - H, 2 * W - X, 2 * H - Y})};
         }},
        {49, [](int W, int H, int X, int Y) {
             return std::vector{scaleI({W - X, H - Y, X, Y}, {X - W, Y - H, 2 * W - X, 2 * H - Y})};
         }},
        {50, [](int W, int H, int X, int Y) {
             return std::vector{scaleI({W - X, 0, X, Y}, {X - W, 0, 2 * W - X, 2 * H - Y})};
         }},
        {51, [](int W, int H, int X, int Y) {
             return std::vector{scaleI({hf(W - X), hf(H - Y), X, Y}, {X - W, Y - H, 3 * W - 2 * X, 3 * H - 2 * Y})};
         }},
        // Smear wipe.
        {16, [](int W, int H, int X, int) {
             const int s = std::min(W - X, W / 10);
             return std::vector{wipe({0, 0, X, H}), scaleI({X, 0, s, H}, {X, 0, W - X, H})};
         }},
        {17, [](int W, int H, int X, int) {
             const int e = std::max(W - X - W / 10, 0);
             return std::vector{wipe({W - X, 0, X, H}), scaleI({e, 0, W - X - e, H}, {0, 0, W - X, H})};
         }},
        {33, [](int W, int H, int, int Y) {
             const int s = std::min(H - Y, H / 10);
             return std::vector{wipe({0, 0, W, Y}), scaleI({0, Y, W, s}, {0, Y, W, H - Y})};
         }},
        {34, [](int W, int H, int, int Y) {
             const int e = std::max(H - Y - H / 10, 0);
             return std::vector{wipe({0, H - Y, W, Y}), scaleI({0, e, W, H - Y - e}, {0, 0, W, H - Y})};
         }},
        // Push.
        {129, [](int W, int H, int X, int) { return std::vector{moveD({0, 0, W - X, H}, X, 0), copyI({W - X, 0, X, H}, 0, 0)}; }},
        {130, [](int W, int H, int X, int) { return std::vector{moveD({X, 0, W - X, H}, 0, 0), copyI({0, 0, X, H}, W - X, 0)}; }},
        {131, [](int W, int H, int X, int) { return std::vector{scaleD({0, 0, W, H}, {X, 0, W - X, H}), copyI({W - X, 0, X, H}, 0, 0)}; }},
        {132, [](int W, int H, int X, int) { return std::vector{scaleD({0, 0, W, H}, {0, 0, W - X, H}), copyI({0, 0, X, H}, W - X, 0)}; }},
        {133, [](int W, int H, int, int Y) { return std::vector{moveD({0, 0, W, H - Y}, 0, Y), copyI({0, H - Y, W, Y}, 0, 0)}; }},
        {134, [](int W, int H, int, int Y) { return std::vector{moveD({0, Y, W, H - Y}, 0, 0), copyI({0, 0, W, Y}, 0, H - Y)}; }},
        {135, [](int W, int H, int, int Y) { return std::vector{scaleD({0, 0, W, H}, {0, Y, W, H - Y}), copyI({0, H - Y, W, Y}, 0, 0)}; }},
        {136, [](int W, int H, int, int Y) { return std::vector{scaleD({0, 0, W, H}, {0, 0, W, H - Y}), copyI({0, 0, W, Y}, 0, H - Y)}; }},
        // Slide out.
        {173, [](int W, int H, int X, int) { return std::vector{moveD({0, 0, W - X, H}, X, 0), wipe({0, 0, X, H})}; }},
        {174, [](int W, int H, int X, int) { return std::vector{moveD({X, 0, W - X, H}, 0, 0), wipe({W - X, 0, X, H})}; }},
        {175, [](int W, int H, int, int Y) { return std::vector{moveD({0, 0, W, H - Y}, 0, Y), wipe({0, 0, W, Y})}; }},
        {176, [](int W, int H, int, int Y) { return std::vector{moveD({0, Y, W, H - Y}, 0, 0), wipe({0, H - Y, W, Y})}; }},
    };
    return table;
}

class RectEffects : public EffectTest {};

TEST_F(RectEffects, EveryRectangleRowDrawsItsGeometryPixelByPixel)
{
    struct Case {
        int w, h, p;
    };
    // Wide, tall and odd pictures; early, middle, late and near-end frames
    // (at 950 the smear strips start at the picture's edge).
    const Case cases[] = {{64, 32, 250}, {64, 32, 500}, {64, 32, 750}, {64, 32, 950},
                          {33, 17, 300}, {17, 33, 640}, {7, 5, 500},   {40, 40, 999}};
    ASSERT_EQ(rows().size(), 64u);
    for (const auto& [style, geometry] : rows()) {
        for (const Case c : cases) {
            SCOPED_TRACE(::testing::Message() << "row " << style << " " << c.w << "x" << c.h << " P " << c.p);
            const QImage oldPic = coordPicture(c.w, c.h, false), newPic = coordPicture(c.w, c.h, true);
            const auto e = ProgressExtents(c.w, c.h, c.p);
            QImage expected = oldPic.copy();
            for (const Op& op : geometry(c.w, c.h, e.X, e.Y))
                apply(expected, newPic, op);
            EXPECT_EQ(frameOf(style, oldPic, newPic, c.p), expected);
        }
    }
}

TEST_F(RectEffects, FrameClosingTowardTheCentreShowsAllButTheInnerRectangle)
{
    for (const int p : {100, 500, 900}) {
        const int W = 64, H = 32;
        const auto e = ProgressExtents(W, H, p);
        const QImage frame = frameOf(54, W, H, p);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inner = x >= e.X / 2 && x < W - e.X / 2 && y >= e.Y / 2 && y < H - e.Y / 2;
                EXPECT_EQ(originAt(frame, x, y), (Origin{!inner, x, y})) << x << "," << y << " P " << p;
            }
    }
}

TEST_F(RectEffects, OddSizesKeepTheLineTheHalvesCannotReach)
{
    // Row 13 with an odd width shows I's last column only with the caller's
    // final frame; row 12 with an odd X keeps its middle column.
    const int W = 9, H = 4;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    QImage d13 = oldPic.copy();
    EffectRow(13)->Proc(d13, newPic, W, H, W, H, 999);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_NE(originAt(d13, x, y), (Origin{true, W - 1, y})) << x;
    QImage d12 = oldPic.copy();
    EffectRow(12)->Proc(d12, newPic, W, H, W, H, 999);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(originAt(d12, x, y).isNew, x != W / 2) << x;
}

// A picture whose colour survives shading: blue is a base of 100, green and
// red add the column and the row, so green - blue is the column whatever
// was added to all three.
QImage shadeProof(int w, int h, int base)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(img, x, y) = qRgb(base + y % 100, base + x % 100, base);
    return img;
}

struct Strip {
    int line;   // column (or row) of the frame
    int source; // column (or row) of I it shows
    int offset; // shading added to it
};

TEST_F(RectEffects, RollsShowTheMirroredStripShadedLikeACylinder)
{
    // W = 100: the roll is 10 wide; its shading rises by 64 div 5 = 12 for
    // five columns and falls after; a row strip turns one row earlier and is
    // walked from its bottom row.
    const int colOffsets[] = {-64, -52, -40, -28, -16, -4, -16, -28, -40, -52};
    const int rowOffsetsBottomUp[] = {-64, -52, -40, -28, -16, -28, -40, -52, -64, -76};
    const int W = 100, H = 100, X = 30;
    const QImage oldPic = shadeProof(W, H, 10), newPic = shadeProof(W, H, 100);

    struct RollCase {
        int style;
        bool columns;
        std::vector<Strip> strip;
        int inPlaceFrom, inPlaceTo; // lines of I copied in place
    };
    std::vector<RollCase> cases;
    {
        RollCase c14{14, true, {}, 0, X};
        RollCase c15{15, true, {}, W - X, W};
        RollCase c31{31, false, {}, 0, X};
        RollCase c32{32, false, {}, H - X, H};
        for (int k = 0; k < 10; ++k) {
            // Row 14: D's column X+9-k shows I's column X+10+k.
            c14.strip.push_back({X + 9 - k, X + 10 + k, colOffsets[9 - k]});
            // Row 15 (x = W - X): D's column x-1-k shows I's column x-21+k.
            c15.strip.push_back({W - X - 1 - k, W - X - 21 + k, colOffsets[9 - k]});
            c31.strip.push_back({X + 9 - k, X + 10 + k, rowOffsetsBottomUp[k]});
            c32.strip.push_back({H - X - 1 - k, H - X - 21 + k, rowOffsetsBottomUp[k]});
        }
        cases = {c14, c15, c31, c32};
    }
    for (const RollCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.style);
        QImage d = oldPic.copy();
        EffectRow(c.style)->Proc(d, newPic, W, H, X, X, 300);
        for (const Strip& s : c.strip) {
            const int x = c.columns ? s.line : 7, y = c.columns ? 7 : s.line;
            const QRgb px = d.pixel(x, y);
            EXPECT_EQ(qBlue(px) - 100, s.offset) << "line " << s.line;
            const int shown = c.columns ? qGreen(px) - qBlue(px) : qRed(px) - qBlue(px);
            EXPECT_EQ(shown, s.source % 100) << "line " << s.line;
        }
        for (int line = c.inPlaceFrom; line < c.inPlaceTo; ++line) {
            const int x = c.columns ? line : 3, y = c.columns ? 3 : line;
            EXPECT_EQ(d.pixel(x, y), newPic.pixel(x, y)) << "line " << line;
        }
    }
}

TEST_F(RectEffects, RollWidthFollowsTheExtent)
{
    // The roll is X wide at the start, a tenth of the side in the middle and
    // half of what is left near the end; lines beyond it keep the old picture.
    struct Case {
        int X, rollWidth;
    };
    const int W = 100, H = 20;
    const QImage oldPic = shadeProof(W, H, 10), newPic = shadeProof(W, H, 100);
    for (const Case c : {Case{4, 4}, Case{50, 10}, Case{86, 7}, Case{99, 0}}) {
        SCOPED_TRACE(::testing::Message() << "X " << c.X);
        QImage d = oldPic.copy();
        EffectRow(14)->Proc(d, newPic, W, H, c.X, c.X * H / W, c.X * 10);
        for (int x = 0; x < W; ++x) {
            const bool shown = x < c.X + c.rollWidth;
            EXPECT_EQ(qBlue(d.pixel(x, 5)) >= 36, shown) << x;
        }
    }
}

} // namespace
