// The region, pattern and pixel rows: blinds and bars to the pixel, fade
// and channel mix by channel, the random rows' nested sets and their
// generator, sweeps, shreds, pivots and a few shapes at known points.

#include <QColor>

#include "effect_pictures.h"

using namespace effect_test;
using qm::preview::SharedEffectRandom;

namespace {

class RegionEffects : public EffectTest {};

TEST_F(RegionEffects, BlindsOpenEachSlatFromItsCentreLine)
{
    struct Case {
        int style, w, h, p;
        std::function<bool(int line)> shown; // by column (137) or row (138)
    };
    const Case cases[] = {
        // 40 wide: n = 2, slats 4 px.
        {137, 40, 8, 5, [](int) { return false; }},
        {137, 40, 8, 500, [](int x) { return x % 4 == 1 || x % 4 == 2; }},
        {137, 40, 8, 990, [](int) { return true; }},
        {138, 8, 40, 500, [](int y) { return y % 4 == 1 || y % 4 == 2; }},
        // 80 wide: n = 3, slats 6 px; Pct 50 opens round(1.5) = 2 each side.
        {137, 80, 4, 500, [](int x) { return x % 6 >= 1 && x % 6 <= 4; }},
        // Narrower than 40: n = 1, a pair of columns a slat; Pct 50 gives
        // round(0.5) = 0, nothing; Pct 99 opens it whole.
        {137, 30, 4, 500, [](int) { return false; }},
        {137, 30, 4, 990, [](int) { return true; }},
        {138, 4, 30, 990, [](int) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.style << " " << c.w << "x" << c.h << " P " << c.p);
        const QImage frame = frameOf(c.style, c.w, c.h, c.p);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool shown = c.shown(c.style == 137 ? x : y);
                ASSERT_EQ(originAt(frame, x, y), (Origin{shown, x, y})) << x << "," << y;
            }
    }
}

TEST_F(RegionEffects, BarsFillTheEvenBarsFirstAndTheOddOnesAfter)
{
    const int W = 40, H = 30; // smaller side under 50: bars 1 px thick
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    struct Case {
        int X;
        std::function<bool(int x, int y)> shown;
    };
    const Case cases[] = {
        {10, [](int x, int y) { return y % 2 == 0 && x >= 20; }},  // even bars half grown from the right
        {20, [](int, int y) { return y % 2 == 0; }},               // 2X = W: even bars whole, odd not started
        {25, [](int x, int y) { return y % 2 == 0 || x >= 30; }},  // odd bars grow from the right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X " << c.X);
        QImage d = oldPic.copy();
        EffectRow(60)->Proc(d, newPic, W, H, c.X, c.X * H / W, c.X * 1000 / W);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(originAt(d, x, y).isNew, c.shown(x, y)) << x << "," << y;
    }
    // 100 x 100: bars 3 px thick.
    QImage d = coordPicture(100, 100, false);
    EffectRow(60)->Proc(d, coordPicture(100, 100, true), 100, 100, 50, 50, 500);
    for (int y = 0; y < 100; ++y)
        EXPECT_EQ(originAt(d, 0, y).isNew, (y / 3) % 2 == 0) << y;
}

TEST_F(RegionEffects, FadeAtHalfwayLiesHalfwayRoundedDown)
{
    QImage oldPic(13, 7, QImage::Format_ARGB32), newPic(13, 7, QImage::Format_ARGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            oldPic.setPixel(x, y, qRgba(x * 19 % 256, y * 37 % 256, 255, 0x40));
            newPic.setPixel(x, y, qRgba(250 - x * 7, 3 + y * 11, 0, 0xC0));
        }
    const QImage d = frameOf(119, oldPic, newPic, 500);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            const QRgb a = oldPic.pixel(x, y), b = newPic.pixel(x, y), got = d.pixel(x, y);
            EXPECT_EQ(qRed(got), (qRed(a) + qRed(b)) / 2);
            EXPECT_EQ(qGreen(got), (qGreen(a) + qGreen(b)) / 2);
            EXPECT_EQ(qBlue(got), (qBlue(a) + qBlue(b)) / 2);
            EXPECT_EQ(qAlpha(got), 0x40); // the fourth byte stays
        }
}

TEST_F(RegionEffects, RandomRowsShowNestedSetsFromFrameToFrame)
{
    // Each later frame of one transition shows at least what an earlier one
    // showed, the generator the other rows share is left as it was, and the
    // same frame drawn twice is the same.
    const int W = 64, H = 32;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    for (int style : {128, 169, 170, 171}) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        SharedEffectRandom().RandSeed = 12345;
        std::vector<bool> before(size_t(W * H), false);
        int shownBefore = 0;
        for (int p : {50, 200, 450, 700, 950}) {
            const QImage frame = frameOf(style, oldPic, newPic, p);
            const std::vector<bool> now = newSet(frame);
            for (size_t k = 0; k < now.size(); ++k)
                ASSERT_TRUE(!before[k] || now[k]) << "pixel " << k << " P " << p;
            EXPECT_GE(count(now), shownBefore);
            EXPECT_EQ(frameOf(style, oldPic, newPic, p), frame);
            before = now;
            shownBefore = count(now);
        }
        EXPECT_GT(shownBefore, W * H / 2);
        EXPECT_LT(shownBefore, W * H);
        EXPECT_EQ(SharedEffectRandom().RandSeed, 12345u);
    }
}

TEST_F(RegionEffects, SweepsStartWithNothingAndEndShortOfAWedge)
{
    const int W = 200, H = 200;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    for (int style : {144, 145}) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        for (int p : {1, 15}) // Pct 0 and 1: no point or a single one
            EXPECT_EQ(frameOf(style, oldPic, newPic, p), oldPic) << p;
        const QImage last = frameOf(style, oldPic, newPic, 990);
        // The missing 3.6 degrees lie just before the top centre in the
        // direction of the turn: left of it clockwise, right of it anticlockwise.
        const int missingX = style == 144 ? 94 : 106, coveredX = style == 144 ? 106 : 94;
        EXPECT_FALSE(originAt(last, missingX, 10).isNew);
        EXPECT_TRUE(originAt(last, coveredX, 10).isNew);
        EXPECT_TRUE(originAt(last, 100, 190).isNew);
        // A quarter through: the first quarter of the turn is shown.
        const QImage quarter = frameOf(style, oldPic, newPic, 260);
        EXPECT_EQ(originAt(quarter, 150, 60).isNew, style == 144);
        EXPECT_EQ(originAt(quarter, 50, 60).isNew, style == 145);
    }
}

TEST_F(RegionEffects, UnevenShredsJitterUntilTheExtentReachesTheSide)
{
    const int W = 64, H = 32;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    // At the side the strips are exact: the whole picture.
    for (int style : {65, 66, 67, 68, 76, 77, 78, 79, 100, 103, 108, 109}) {
        QImage d = oldPic.copy();
        EffectRow(style)->Proc(d, newPic, W, H, W, H, 999);
        EXPECT_EQ(d, newPic) << "row " << style;
    }
    // Before it, row 66's strips end within a tenth of the width around X,
    // and a seeded generator repeats a frame.
    const int X = 32;
    SharedEffectRandom().RandSeed = 7;
    QImage a = oldPic.copy();
    EffectRow(66)->Proc(a, newPic, W, H, X, 16, 500);
    const uint32_t after = SharedEffectRandom().RandSeed;
    EXPECT_NE(after, 7u); // the shreds draw from the shared generator
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool isNew = originAt(a, x, y).isNew;
            if (x < X - W / 10) {
                EXPECT_TRUE(isNew) << x << "," << y;
            } else if (x >= X + W / 10) {
                EXPECT_FALSE(isNew) << x << "," << y;
            }
        }
    SharedEffectRandom().RandSeed = 7;
    QImage b = oldPic.copy();
    EffectRow(66)->Proc(b, newPic, W, H, X, 16, 500);
    EXPECT_EQ(a, b);
}

TEST_F(RegionEffects, SpecklesHaveASolidPartAndAFringeAhead)
{
    const int W = 200, H = 40, X = 100;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    SharedEffectRandom().RandSeed = 99;
    QImage d = oldPic.copy();
    EffectRow(125)->Proc(d, newPic, W, H, X, 20, 500); // from the left
    // g = 20, squares of 2: solid up to X, squares up to X + 20, none beyond.
    int fringe = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool isNew = originAt(d, x, y).isNew;
            if (x < X)
                ASSERT_TRUE(isNew) << x << "," << y;
            else if (x >= X + 20)
                ASSERT_FALSE(isNew) << x << "," << y;
            else
                fringe += isNew;
        }
    EXPECT_GT(fringe, 0);
    EXPECT_LT(fringe, 20 * H);
}

TEST_F(RegionEffects, PivotsSwingInAboutTheirCorner)
{
    const int W = 64, H = 32;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    for (int style : {120, 121, 122, 123}) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        // Pct 0: a quarter turn away, nothing shows.
        EXPECT_EQ(frameOf(style, oldPic, newPic, 5), oldPic);
        // Pct 99: 0.9 degrees off; the middle shows I near (x + 1, y - 1).
        const QImage last = frameOf(style, oldPic, newPic, 999);
        const Origin o = originAt(last, 32, 16);
        EXPECT_TRUE(o.isNew);
        EXPECT_LE(std::abs(o.x - 33), 1);
        EXPECT_LE(std::abs(o.y - 15), 1);
    }
    // Half way, row 120 (turning about a point just outside the bottom-left
    // corner) has swung 45 degrees in from the top left: the top-left part of
    // the frame shows I, the right and the bottom edge still the old picture.
    const QImage half = frameOf(120, oldPic, newPic, 500);
    EXPECT_TRUE(originAt(half, 2, 1).isNew);
    EXPECT_FALSE(originAt(half, W - 2, 1).isNew);
    EXPECT_FALSE(originAt(half, 2, H - 2).isNew);
}

TEST_F(RegionEffects, ChannelMixTakesOneChannelAfterAnother)
{
    const int W = 16, H = 8;
    QImage oldPic(W, H, QImage::Format_RGB32), newPic(W, H, QImage::Format_RGB32);
    oldPic.fill(qRgb(10, 20, 30));
    newPic.fill(qRgb(200, 150, 100));
    const auto changed = [&](const QImage& f) {
        const QRgb px = f.pixel(3, 3);
        return std::array<bool, 3>{qBlue(px) != 30, qGreen(px) != 20, qRed(px) != 10};
    };
    const auto first = changed(frameOf(172, oldPic, newPic, 200));
    EXPECT_EQ(first[0] + first[1] + first[2], 1);
    EXPECT_EQ(changed(frameOf(172, oldPic, newPic, 100)), first); // the same channel every frame
    const auto second = changed(frameOf(172, oldPic, newPic, 500));
    EXPECT_EQ(second[0] + second[1] + second[2], 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(!first[size_t(c)] || second[size_t(c)]);
    EXPECT_EQ(frameOf(172, oldPic, newPic, 999), newPic);
}

TEST_F(RegionEffects, PixelateStartsOnTheOldPictureAndEndsOnTheNew)
{
    const int W = 64, H = 32;
    const QImage oldPic = coordPicture(W, H, false), newPic = coordPicture(W, H, true);
    EXPECT_EQ(frameOf(168, oldPic, newPic, 5), oldPic);
    EXPECT_EQ(frameOf(168, oldPic, newPic, 999), newPic);
    // Zoomed into the old picture: its centre in blocks of the same pixel.
    const QImage zoomed = frameOf(168, oldPic, newPic, 300);
    EXPECT_FALSE(originAt(zoomed, 32, 16).isNew);
    EXPECT_EQ(pixel(zoomed, 32, 16), pixel(zoomed, 33, 16));
}

TEST_F(RegionEffects, ShapesGrowFromWhereTheyStart)
{
    struct Case {
        int style, p;
        QPoint shown, hidden;
    };
    const int W = 64, H = 32;
    const Case cases[] = {
        {58, 300, {1, 16}, {62, 16}},   {59, 300, {62, 16}, {1, 16}},   {69, 300, {32, 1}, {32, 30}},
        {70, 300, {32, 30}, {32, 1}},   {80, 300, {1, 1}, {62, 30}},    {83, 300, {62, 30}, {1, 1}},
        {84, 300, {32, 16}, {1, 1}},    {85, 600, {0, 0}, {32, 16}},    {110, 250, {1, 1}, {62, 30}},
        {113, 250, {62, 30}, {1, 1}},   {154, 250, {1, 16}, {62, 16}},  {157, 250, {32, 30}, {32, 1}},
        {160, 300, {1, 16}, {32, 16}},  {161, 300, {32, 16}, {1, 16}},  {165, 300, {32, 16}, {1, 1}},
        {166, 300, {0, 0}, {32, 16}},   {162, 300, {32, 16}, {32, 0}},  {163, 300, {32, 16}, {0, 16}},
        {150, 300, {32, 16}, {1, 1}},   {151, 300, {32, 16}, {1, 1}},   {143, 300, {3, 3}, {0, 0}},
        {153, 500, {4, 4}, {0, 0}},     {164, 300, {4, 4}, {0, 0}},     {118, 500, {7, 4}, {0, 31}},
        {139, 500, {0, 5}, {31, 5}},    {146, 500, {0, 5}, {20, 5}},    {167, 300, {32, 0}, {32, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.style << " P " << c.p);
        const QImage frame = frameOf(c.style, W, H, c.p);
        EXPECT_TRUE(originAt(frame, c.shown.x(), c.shown.y()).isNew);
        EXPECT_FALSE(originAt(frame, c.hidden.x(), c.hidden.y()).isNew);
    }
}

} // namespace

namespace {

TEST_F(RegionEffects, RotatingShapesTurnByTheParityOfTheNewPicture)
{
    // Two new pictures whose seeds differ in parity turn the shape opposite
    // ways: the same area shown, mirrored top to bottom.
    const int W = 64, H = 64;
    const QImage oldPic = coordPicture(W, H, false);
    QImage even = coordPicture(W, H, true), odd = even.copy();
    for (uint32_t v = 0; (qm::preview::TransitionSeed(even) & 1u) != 0; ++v)
        even.setPixel(0, 0, 0xFF000000u | kNewTag | v);
    for (uint32_t v = 0; (qm::preview::TransitionSeed(odd) & 1u) == 0; ++v)
        odd.setPixel(0, 0, 0xFF000000u | kNewTag | v);
    for (int style : {150, 151}) {
        SCOPED_TRACE(::testing::Message() << "row " << style);
        const QImage a = frameOf(style, oldPic, even, 200), b = frameOf(style, oldPic, odd, 200);
        int differ = 0, mirrored = 0, shown = 0;
        for (int y = 1; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const bool inA = originAt(a, x, y).isNew, inB = originAt(b, x, y).isNew;
                differ += inA != inB;
                shown += inA;
                mirrored += inA == originAt(b, x, H - y).isNew;
            }
        EXPECT_GT(shown, 0);
        EXPECT_GT(differ, 0);
        EXPECT_GE(mirrored, (W * (H - 1)) * 97 / 100);
    }
}

} // namespace
