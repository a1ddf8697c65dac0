/*
 * Maps file names, stored style texts and speed choices to the codes and texts of the record, and
 * draws the built-in patterns. The functions that look at an extension share one helper that cuts
 * it off and upper-cases it. For a pattern, the style text becomes a number, the number picks a
 * pixel test from a table, the test paints a small picture, and copies of that picture are
 * recoloured and laid over the target. Drawing and asking for the last colour use the same tile
 * walk, so both see the same tiles in the same colour order. No state is kept between calls.
 */
#include "clockmedia/background_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "platform/gui/delphi_math.h"

namespace qm::background {

namespace {

using qm::border::StripColor;

// The upper-case extension of a file name, with its dot ("" when none).
std::string upperExtension(std::string_view fileName)
{
    // Both kinds of separator count, so that a dot in a folder name is not taken for an extension:
    // in "a.b/c" the dot at 1 lies before the slash at 3 and the result is empty.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(fileName.substr(dot));
    // Folds only the bytes a to z, so the result does not depend on the locale.
    for (char& c : ext)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ext;
}

// Compares exactly, so the entries of a list have to be upper case and include the dot, as
// upperExtension returns them.
bool oneOf(const std::string& ext, std::initializer_list<const char*> list)
{
    for (const char* e : list)
        if (ext == e)
            return true;
    return false;
}

// Distances from the centre of a 16 x 16 cell, doubled so they stay whole.
int cx(int x) { return 2 * x - 15; }
// Rows 7 and 8 give -1 and 1, rows 0 and 15 give -15 and 15: the centre lies between two pixels,
// which keeps the round and diamond shapes symmetric.
int cy(int y) { return 2 * y - 15; }
int squareOf(int v) { return v * v; }

using Lit = bool (*)(int x, int y);

// Which pixels each pattern lights.
constexpr Lit kPatterns[kPatternCount] = {
    [](int x, int y) { return x % 4 < 2 && y % 4 < 2; },                       // small squares
    [](int x, int y) { return (x + y) % 2 == 0; },                             // fine chequer
    [](int x, int y) { return (x / 4 + y / 4) % 2 == 0; },                     // chequer
    [](int x, int y) { return (x / 8 + y / 8) % 2 == 0; },                     // large chequer
    [](int, int y) { return y % 4 == 0; },                                     // lines across
    [](int x, int) { return x % 4 == 0; },                                     // lines down
    [](int x, int y) { return (x + y) % 4 == 0; },                             // slants
    [](int x, int y) { return (x - y + 16) % 4 == 0; },                        // slants the other way
    [](int x, int y) { return x % 4 == 0 || y % 4 == 0; },                     // grid
    [](int x, int y) { return x == y || x == 15 - y; },                        // cross of diagonals
    [](int x, int y) { return x == 7 || x == 8 || y == 7 || y == 8; },         // plus
    [](int x, int y) { return x == 0 || y == 0 || x == 15 || y == 15; },       // frame
    [](int x, int y) { return std::min(std::min(x, y), std::min(15 - x, 15 - y)) % 3 == 0; }, // nested frames
    [](int x, int y) { return std::abs(cx(x)) + std::abs(cy(y)) <= 16; },      // diamond
    [](int x, int y) {                                                          // diamond outline
        // Both terms are odd, so their sum is even and the outline is made of the values 12, 14
        // and 16.
        const int d = std::abs(cx(x)) + std::abs(cy(y));
        return d >= 12 && d <= 16;
    },
    [](int x, int y) { return squareOf(cx(x)) + squareOf(cy(y)) <= 196; },     // disc
    [](int x, int y) {                                                          // ring
        // In doubled units the bounds 100 and 196 are the squares of 10 and 14, a ring from 5 to 7
        // pixels from the centre.
        const int d = squareOf(cx(x)) + squareOf(cy(y));
        return d >= 100 && d <= 196;
    },
    [](int x, int y) { return x % 4 == 1 && y % 4 == 1; },                     // dots
    [](int x, int y) { return (squareOf(cx(x)) + squareOf(cy(y))) / 40 % 2 == 0; }, // rings
    [](int x, int y) { return 2 * y >= std::abs(cx(x)) + 1; },                 // triangle
    [](int x, int y) { return (y + std::abs(x % 8 - 4)) % 8 == 0; },           // zigzag
    [](int x, int y) { return y % 4 == 0 || (x + (y / 4 % 2) * 4) % 8 == 0; }, // bricks
    [](int x, int y) {                                                          // small crosses
        // Splits the picture into four 8 x 8 cells, each with a cross centred on (3, 3) whose arms
        // reach from 1 to 5.
        const int u = x % 8, v = y % 8;
        return (std::abs(u - 3) <= 2 && v == 3) || (std::abs(v - 3) <= 2 && u == 3);
    },
};

} // namespace

QImage patternPicture(int index)
{
    if (index < 0 || index >= kPatternCount)
        return {};
    QImage image(kPatternSide, kPatternSide, QImage::Format_RGB32);
    // The range test above has to come first, as this read is not checked.
    const Lit lit = kPatterns[index];
    for (int y = 0; y < kPatternSide; ++y)
        for (int x = 0; x < kPatternSide; ++x)
            image.setPixel(x, y, lit(x, y) ? qRgb(255, 0, 0) : qRgb(0, 0, 0));
    return image;
}

// Entry i of the result is the pattern a stored style calls i + 1.
std::vector<QImage> patternPictures()
{
    std::vector<QImage> pictures;
    for (int i = 0; i < kPatternCount; ++i)
        pictures.push_back(patternPicture(i));
    return pictures;
}

std::optional<int> patternNumber(std::string_view style)
{
    // Long texts are turned away before parsing. Leading zeros within nine characters are
    // accepted, so "007" names pattern 7.
    if (style.empty() || style.size() > 9)
        return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(style.data(), style.data() + style.size(), n);
    // The whole text has to be consumed, so "5a" and "5 " name nothing. A minus sign does parse,
    // and "-3" is then stopped by the lower bound.
    if (ec != std::errc{} || end != style.data() + style.size() || n < 1 || n > kPatternCount)
        return std::nullopt;
    return n;
}

// The codes share the stored style text with the pattern numbers. They can be told apart because
// they lie above kPatternCount; a table grown to 41 patterns would make them clash.
std::string fileTypeCode(std::string_view fileName)
{
    const std::string ext = upperExtension(fileName);
    if (ext == ".GIF")
        return "42";
    if (oneOf(ext, {".BMP", ".JPG", ".JPEG"}))
        return "41";
    return "43";
}

bool isPictureFile(std::string_view fileName)
{
    return oneOf(upperExtension(fileName), {".GIF", ".BMP", ".JPG", ".JPEG", ".ICO"});
}

int backgroundFilterIndex(std::string_view fileName)
{
    const std::string ext = upperExtension(fileName);
    if (ext == ".GIF")
        return 2;
    if (oneOf(ext, {".BMP", ".JPG", ".JPEG"}))
        return 3;
    return 1;
}

int soundFilterIndex(std::string_view fileName)
{
    const std::string ext = upperExtension(fileName);
    if (ext == ".INI")
        return 1;
    if (ext == ".MP3")
        return 2;
    return 3;
}

std::vector<QPoint> tileOrigins(QSize area, QSize tile)
{
    std::vector<QPoint> origins;
    // The added gaps keep both steps positive even for an empty tile, without which the loops
    // below would not end. A 16 x 16 pattern steps 24 across and 20 down.
    const int stepX = std::max(0, tile.width()) + 8;
    const int stepY = std::max(0, tile.height()) + 4;
    // On a 16 x 156 strip a 16 x 16 tile gets one column and the rows 0, 20, ... 140, eight tiles
    // in all. An area with no width or no height gets none.
    for (int y = 0; y < area.height(); y += stepY)
        for (int x = 0; x < area.width(); x += stepX)
            origins.emplace_back(x, y);
    return origins;
}

namespace {

// Walks the tiles of tiledPicture: draw(origin, colour of the tile).
void eachTile(const QImage& pattern, const StripColor& color, QSize size,
              const std::function<void(QPoint, TColor)>& draw)
{
    // Has to be tested here, because tileOrigins returns origins for an empty tile too.
    if (pattern.isNull())
        return;
    // The count runs on from row to row and does not restart at the left edge, so the colour of a
    // tile depends on how many tiles fit in a row.
    int k = 1;
    for (const QPoint origin : tileOrigins(size, pattern.size()))
        draw(origin, qm::border::tileColor(color, k++));
}

} // namespace

QImage tiledPicture(const QImage& pattern, const StripColor& color, QSize size)
{
    // A size without area gives a null image, while a null pattern with a proper size gives a
    // plain black picture.
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the gaps between the tiles are not painted later.
    image.fill(qRgb(0, 0, 0));
    // One recoloured copy per colour: a strip never has more than seven.
    std::vector<std::pair<TColor, QImage>> copies;
    eachTile(pattern, color, size, [&](QPoint origin, TColor c) {
        auto it = std::find_if(copies.begin(), copies.end(), [c](const auto& e) { return e.first == c; });
        if (it == copies.end())
            it = copies.insert(copies.end(), {c, qm::border::recolored(pattern, c)});
        // The reference is used only within this call; inserting the next colour may move the
        // elements of the vector.
        const QImage& tile = it->second;
        // The bounds clip the tiles at the bottom and the right. In a picture 30 wide the second
        // tile starts at 24 and copies 6 of its 16 columns.
        for (int y = 0; y < tile.height() && origin.y() + y < image.height(); ++y) {
            // Pixels are read as 32-bit values, so the recoloured copy has to be in a 32-bit
            // format like the target.
            const auto* from = reinterpret_cast<const QRgb*>(tile.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(origin.y() + y));
            for (int x = 0; x < tile.width() && origin.x() + x < image.width(); ++x)
                to[origin.x() + x] = from[x];
        }
    });
    return image;
}

QImage tiledPattern(std::string_view style, std::string_view colorWord, QSize size)
{
    const std::optional<int> n = patternNumber(style);
    if (!n)
        return {};
    // Stored numbers start at 1 and the table at 0: style "23" draws entry 22, the last one.
    return tiledPicture(patternPicture(*n - 1), qm::border::stripColorFor(colorWord, colorWord), size);
}

bool cardShowsBackground(int cardFamily)
{
    return cardFamily == 2;
}

std::optional<TColor> lastTileColor(const QImage& pattern, const StripColor& color, QSize size)
{
    // Overwritten at each tile, so the value of the last one stays. For a 16 x 16 pattern on the
    // 16 x 156 strip that is the colour for k = 8.
    std::optional<TColor> last;
    eachTile(pattern, color, size, [&](QPoint, TColor c) { last = c; });
    return last;
}

std::string listSpeedText(int itemIndex)
{
    return std::to_string(itemIndex + 1);
}

std::string pictureSpeedText(int itemIndex)
{
    return std::to_string((itemIndex + 1) * 100);
}

std::optional<std::string> videoSpeedText(std::string_view framesPerSecond)
{
    // std::from_chars does not skip leading blanks, and trailing ones would fail the test that the
    // whole text was read.
    while (!framesPerSecond.empty() && framesPerSecond.front() == ' ')
        framesPerSecond.remove_prefix(1);
    while (!framesPerSecond.empty() && framesPerSecond.back() == ' ')
        framesPerSecond.remove_suffix(1);
    double fps = 0;
    const char* first = framesPerSecond.data();
    const char* last = first + framesPerSecond.size();
    const auto [end, ec] = std::from_chars(first, last, fps);
    // std::from_chars also reads "inf" and "nan", which is why the value is tested for being
    // finite. Text after the number, as in "25 fps", gives nothing.
    if (framesPerSecond.empty() || ec != std::errc{} || end != last || !std::isfinite(fps) || fps <= 0)
        return std::nullopt;
    const double ms = 1000.0 / fps;
    // Very small rates, below about 0.0000005 frames per second, would give a time too large for a
    // 32-bit integer.
    if (ms > 2147483647.0)
        return std::nullopt;
    // 25 frames per second give "40"; 16 give 62.5 and, with halves going to even, "62".
    return std::to_string(qm::delphiRound(ms));
}

} // namespace qm::background
