/*
 * Builds the pixel pictures of running borders and saves them as bitmaps. A stored colour word
 * becomes a StripColor, a red-on-black pattern tile is recoloured from it, and copies are laid
 * along the top and right sides. The bottom and left sides are those pictures turned by 180
 * degrees, so the colour cycle runs clockwise round the border, starting afresh on each side. The
 * same tiling draws the separate strips and the bands of a finished area cell. Pixel loops read
 * scan lines as 32-bit words, so sources are first brought to Format_RGB32 and targets must
 * already have it.
 */
#include "canvas/border_strips.h"

#include <algorithm>
#include <array>
#include <optional>

#include "canvas/strip_reset.h"
#include "model/area_kinds.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"

namespace qm::border {
namespace {

constexpr QRgb kBlack = 0xFF000000u;

// Side of a strip bitmap and largest side of any bitmap drawn here: keeps a
// damaged area size from asking for gigabytes.
constexpr int kStripSide = 16;
// Shortest long side of a strip: program strips have exactly this length, area strips grow beyond
// it with the area.
constexpr int kMinStripLength = 128;
constexpr int kMaxSide = bmp::kMaxSide;

// The lower bound of 1 matters as much as the upper one: a zero or negative side would give a null
// image with no scan lines to write.
int clampSide(int v) { return std::clamp(v, 1, kMaxSide); }

QImage blackImage(int width, int height)
{
    QImage image(clampSide(width), clampSide(height), QImage::Format_RGB32);
    image.fill(kBlack);
    return image;
}

// An image already in the format is returned as a shared copy, without touching its pixels.
QImage asRgb32(const QImage& image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Copies the whole source to (x, y) of the target, clipped by its edges.
void blit(QImage& target, const QImage& source, int x, int y)
{
    // Clipping happens in target coordinates, so a negative x or y skips the first source columns
    // or rows. A null source has size 0 and copies nothing.
    const int x0 = std::max(0, x);
    const int y0 = std::max(0, y);
    const int x1 = std::min(target.width(), x + source.width());
    const int y1 = std::min(target.height(), y + source.height());
    for (int ty = y0; ty < y1; ++ty) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(ty - y));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(ty));
        for (int tx = x0; tx < x1; ++tx)
            to[tx] = from[tx - x];
    }
}

// One recoloured copy per colour of the cycle, made once per strip.
class Tiles {
public:
    Tiles(const QImage& pattern, const StripColor& color) : pattern_(asRgb32(pattern)), color_(color)
    {
        if (color_.kind == StripColor::Kind::Single)
            single_ = recolored(pattern_, color_.color);
    }

    // k is the tile's position, counted from 1. The reference points into this object and must not
    // outlive it.
    const QImage& tile(int k)
    {
        if (color_.kind == StripColor::Kind::Single)
            return single_;
        const int cycle = color_.kind == StripColor::Kind::Rainbow ? 7 : 3;
        // tileColor depends on the same remainder, so positions sharing a slot share a colour:
        // with three colours, tiles 1, 4 and 7 all use slot 1.
        const int slot = k % cycle;
        QImage& cached = cycled_[static_cast<std::size_t>(slot)];
        if (cached.isNull())
            cached = recolored(pattern_, tileColor(color_, k));
        return cached;
    }

private:
    QImage pattern_;
    StripColor color_;
    QImage single_;
    std::array<QImage, 7> cycled_;
};

bool saveOne(const std::string& name, const QImage& image, std::string* error)
{
    if (!saveWorkBitmap(workbmp::inWorkDir(name), image, error))
        return false;
    // The second copy is written only in browse mode and after the first succeeded; if it fails,
    // the work file stays on disk.
    if (BrowseMode > 0 && !saveWorkBitmap(workbmp::inBrowseDir(name), image, error))
        return false;
    return true;
}

} // namespace

BorderMasks borderMasks(int thickness)
{
    // The thickness gives the number of set bits: 4 makes mask1 0xF0 and mask2 0x0F, while 1 makes
    // 0x80 and 0x40. Outside 1..7, thus also for the 8-dot patterns, the masks keep their
    // defaults.
    BorderMasks m;
    if (thickness > 0 && thickness < 8) {
        m.mask1 = static_cast<std::uint8_t>((0xFFu << (8 - thickness)) & 0xFFu);
        m.mask2 = static_cast<std::uint8_t>(m.mask1 >> thickness);
    }
    return m;
}

// The word picks the kind of colouring; storedWord is read only for the palette number, with red
// as the fallback. The red given to the two cycles is never drawn from, since tileColor reads that
// field for Single alone.
StripColor stripColorFor(std::string_view word, std::string_view storedWord)
{
    const ColorChoice choice = borderColorChoice(word);
    switch (choice.item) {
    case ColorItem::TriColor: return {StripColor::Kind::TriColor, fixedColor(ColorItem::Red)};
    case ColorItem::Rainbow: return {StripColor::Kind::Rainbow, fixedColor(ColorItem::Red)};
    case ColorItem::Advanced:
        return {StripColor::Kind::Single, paletteColor(storedWord, fixedColor(ColorItem::Red))};
    default: break;
    }
    return {StripColor::Kind::Single, fixedColor(choice.item)};
}

// Because k starts at 1, the first tile takes the table's second entry: tri-colour runs red,
// green, yellow, and rainbow starts with red and reaches white at tile 7.
TColor tileColor(const StripColor& color, int k)
{
    static constexpr ColorItem kTri[3] = {ColorItem::Yellow, ColorItem::Red, ColorItem::Green};
    static constexpr ColorItem kRainbow[7] = {ColorItem::White, ColorItem::Red,     ColorItem::Green, ColorItem::Yellow,
                                              ColorItem::Blue,  ColorItem::Fuchsia, ColorItem::Aqua};
    // k counts from 1; keep the remainder non-negative for any k.
    auto slot = [k](int n) { return static_cast<std::size_t>(((k % n) + n) % n); };
    switch (color.kind) {
    case StripColor::Kind::TriColor: return fixedColor(kTri[slot(3)]);
    case StripColor::Kind::Rainbow: return fixedColor(kRainbow[slot(7)]);
    case StripColor::Kind::Single: break;
    }
    return color.color;
}

QImage recolored(const QImage& pattern, TColor color)
{
    QImage out = asRgb32(pattern).copy();
    const QRgb lit = toQRgb(color);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The alpha byte is masked off, since opaque black would otherwise count as lit. Any
        // non-black pixel is lit, whatever its shade.
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) != 0 ? lit : kBlack;
    }
    return out;
}

// Source pixel (x, y) lands at column height - 1 - y, row x. A 16 x 8 pattern becomes 8 x 16, and
// its top-left pixel moves to column 7, row 0.
QImage turnedClockwise(const QImage& pattern)
{
    const QImage src = asRgb32(pattern);
    if (src.isNull())
        return {};
    QImage out(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            reinterpret_cast<QRgb*>(out.scanLine(x))[src.height() - 1 - y] = line[x];
    }
    return out;
}

QImage turned180(const QImage& image)
{
    const QImage src = asRgb32(image);
    if (src.isNull())
        return {};
    QImage out(src.width(), src.height(), QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(h - 1 - y));
        for (int x = 0; x < w; ++x)
            to[w - 1 - x] = from[x];
    }
    return out;
}

void tileAlongX(QImage& target, const QImage& pattern, const StripColor& color, int y)
{
    // A zero step would never advance the loop, hence the early return for an empty pattern.
    const int step = pattern.width();
    if (step <= 0 || pattern.height() <= 0)
        return;
    Tiles tiles(pattern, color);
    int k = 1;
    for (int x = 0; x < target.width(); x += step, ++k)
        blit(target, tiles.tile(k), x, y);
}

// yLimit bounds where a tile may start, not where it ends: the last one can run past it and is cut
// only by the target's edge.
void tileAlongY(QImage& target, const QImage& turnedPattern, const StripColor& color, int x, int yFrom,
                int yLimit)
{
    const int step = turnedPattern.height();
    if (step <= 0 || turnedPattern.width() <= 0)
        return;
    Tiles tiles(turnedPattern, color);
    int k = 1;
    // Past the bottom edge nothing more shows.
    const int limit = std::min(yLimit, target.height());
    for (int y = yFrom; y < limit; y += step, ++k)
        blit(target, tiles.tile(k), x, y);
}

BorderStrips programStrips(const QImage& pattern, const StripColor& color, int thickness)
{
    BorderStrips s;
    s.top = blackImage(kMinStripLength, kStripSide);
    tileAlongX(s.top, pattern, color);
    s.bottom = turned180(s.top);
    s.right = blackImage(kStripSide, kMinStripLength);
    // Moves the pattern against the outer edge: thickness 8 starts at column 8 and fills columns 8
    // to 15. The half turn then puts the left strip's pattern at column 0.
    tileAlongY(s.right, turnedClockwise(pattern), color, kStripSide - thickness, 0, s.right.height());
    s.left = turned180(s.right);
    return s;
}

BorderStrips areaStrips(const QImage& pattern, const StripColor& color, int width, int height, int thickness)
{
    BorderStrips s;
    s.top = blackImage(width > kMinStripLength - 1 ? width : kMinStripLength, kStripSide);
    tileAlongX(s.top, pattern, color);
    s.bottom = turned180(s.top);
    // 64-bit so a damaged height or thickness cannot overflow.
    const std::int64_t inner = static_cast<std::int64_t>(height) - 2 * static_cast<std::int64_t>(thickness);
    // Side strips span the height between the bands: height 200 with thickness 8 gives 184, while
    // height 64 gives 48 and is raised to 128.
    const int sideLength = static_cast<int>(std::clamp<std::int64_t>(inner, kMinStripLength, kMaxSide));
    s.right = blackImage(kStripSide, sideLength);
    tileAlongY(s.right, turnedClockwise(pattern), color, kStripSide - thickness, 0, s.right.height());
    s.left = turned180(s.right);
    return s;
}

int areaInset(std::string_view areaType, int thickness)
{
    const std::optional<AreaKind> kind = areaKindInText(areaType, KindWordOrder::Cell);
    // An unrecognised area type is inset by the full thickness, like any kind not marked Over.
    return kind && areaKindRow(*kind).inset == BorderInset::Over ? 0 : thickness;
}

// Drawing order matters: content first, then the bands over it, so with inset 0 the border covers
// the content's rim. Each later band is copied from pixels already in the cell.
QImage areaBorderCell(const QImage& content, TColor fill, int width, int height, int thickness, int inset,
                      const QImage& pattern, const StripColor& color)
{
    QImage cell(clampSide(width), clampSide(height), QImage::Format_RGB32);
    cell.fill(toQRgb(fill));
    const int W = cell.width();
    const int H = cell.height();
    const int h = std::clamp(thickness, 0, std::max(W, H));
    const int f = std::clamp(inset, 0, std::max(W, H));

    // Content: its top-left (W - 2f) x (H - 2f), at least 1 x 1, at (f, f).
    const int innerW = std::max(1, W - 2 * f);
    // For a height of 64 and an inset of 8 this leaves 48 rows. The copy below is also held to the
    // content's own size, because QImage::copy fills anything outside the source with zero pixels,
    // which would overwrite the fill colour.
    const int innerH = std::max(1, H - 2 * f);
    if (!content.isNull())
        blit(cell, asRgb32(content).copy(0, 0, std::min(innerW, content.width()), std::min(innerH, content.height())),
             f, f);

    // Top band, then its 180-degree turn into the bottom band.
    tileAlongX(cell, pattern, color, 0);
    const int bandRows = std::min(h, H);
    for (int y = 0; y < bandRows; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(cell.scanLine(H - 1 - y));
        for (int x = 0; x < W; ++x)
            to[W - 1 - x] = from[x];
    }

    // Left band between the two, then its turn into the right band.
    tileAlongY(cell, turnedClockwise(pattern), color, 0, h, H - h);
    const int bandCols = std::min(h, W);
    // Rows h to H - h - 1 map onto themselves under the half turn, so the top and bottom bands are
    // not touched. A cell no taller than two bands gets no side bands.
    for (int y = h; y < H - h; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(cell.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(cell.scanLine(H - 1 - y));
        for (int x = 0; x < bandCols; ++x)
            to[W - 1 - x] = from[x];
    }
    return cell;
}

// Saving stops at the first failure, leaving the strips already written in place and the later
// ones untouched.
bool saveProgramStrips(int s, int p, const BorderStrips& strips, std::string* error)
{
    using workbmp::Side;
    return saveOne(workbmp::programStrip(s, p, Side::Top), strips.top, error)
        && saveOne(workbmp::programStrip(s, p, Side::Bottom), strips.bottom, error)
        && saveOne(workbmp::programStrip(s, p, Side::Right), strips.right, error)
        && saveOne(workbmp::programStrip(s, p, Side::Left), strips.left, error);
}

bool saveAreaStrips(int s, int p, int a, const BorderStrips& strips, std::string* error)
{
    using workbmp::Side;
    return saveOne(workbmp::areaStrip(s, p, a, Side::Top), strips.top, error)
        && saveOne(workbmp::areaStrip(s, p, a, Side::Bottom), strips.bottom, error)
        && saveOne(workbmp::areaStrip(s, p, a, Side::Right), strips.right, error)
        && saveOne(workbmp::areaStrip(s, p, a, Side::Left), strips.left, error);
}

} // namespace qm::border
