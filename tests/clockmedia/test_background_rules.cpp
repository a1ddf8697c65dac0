// The program background without a window: where the tiles go, which
// colour each takes, the pattern number a style names, the type code of a
// file and the speed texts the imports store.
#include "clockmedia/background_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

namespace bg = qm::background;
using qm::border::StripColor;

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
// Green is the half-strength 128, not 255, and the expected tile colours below depend on that
// exact value.
constexpr QRgb kGreen = qRgb(0, 128, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kFuchsia = qRgb(255, 0, 255);
constexpr QRgb kAqua = qRgb(0, 255, 255);
constexpr QRgb kWhite = qRgb(255, 255, 255);

StripColor single(QRgb rgb) { return {StripColor::Kind::Single, qm::fromQRgb(rgb)}; }
StripColor multi(StripColor::Kind kind) { return {kind, 0}; }

QImage filled(int w, int h, QRgb rgb)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Forces the alpha byte to opaque, so that pixels compare equal to the constants above whatever a
// picture keeps in its unused byte.
QRgb at(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

TEST(BackgroundTiles, RowsAndTilesLeaveGaps)
{
    // Tiles step by their size plus a gap of 8 across and 4 down, here 24 and 20. A width of 64
    // therefore takes x = 0, 24 and 48, as 72 lies outside. The row by row order matters too,
    // because multicolour tiles are coloured by their position in it.
    const std::vector<QPoint> origins = bg::tileOrigins(QSize(64, 44), QSize(16, 16));
    const std::vector<QPoint> expected = {{0, 0},  {24, 0},  {48, 0},  {0, 20}, {24, 20},
                                          {48, 20}, {0, 40}, {24, 40}, {48, 40}};
    EXPECT_EQ(origins, expected);
    // A tile that starts inside the picture counts even when it is cut off.
    EXPECT_EQ(bg::tileOrigins(QSize(25, 21), QSize(16, 16)).size(), 4u);
    // A picture without width has no room for a tile to start.
    EXPECT_TRUE(bg::tileOrigins(QSize(0, 10), QSize(16, 16)).empty());
    // A pattern without size still steps by the gaps.
    EXPECT_EQ(bg::tileOrigins(QSize(16, 8), QSize(0, 0)), (std::vector<QPoint>{{0, 0}, {8, 0}, {0, 4}, {8, 4}}));
}

TEST(BackgroundTiles, ScreenPictureIsBlackBetweenTilesAndClippedAtTheEdges)
{
    // The pattern is red but the tiles must come out green: the pattern only says which pixels are
    // lit, and the strip colour says how.
    const QImage picture = bg::tiledPicture(filled(16, 16, kRed), single(kGreen), QSize(30, 38));
    ASSERT_EQ(picture.size(), QSize(30, 38));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool inTile = x % 24 < 16 && y % 20 < 16;
            ASSERT_EQ(at(picture, x, y), inTile ? kGreen : kBlack) << x << "," << y;
        }
}

TEST(BackgroundTiles, StripHoldsEightTilesDownItsLength)
{
    // One lit dot per tile makes each tile countable. Eight tiles fit exactly: seven steps of 20
    // plus a last tile of 16 give the length of 156.
    QImage pattern = filled(16, 16, kBlack);
    pattern.setPixel(3, 5, kRed);
    const QImage strip = bg::tiledPicture(pattern, single(kRed), bg::kStripSize);
    ASSERT_EQ(strip.size(), QSize(16, 156));
    std::vector<int> lit;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (at(strip, x, y) != kBlack) {
                EXPECT_EQ(x, 3);
                // Taking off the dot's own offset of 5 leaves the top of its tile.
                lit.push_back(y - 5);
            }
    EXPECT_EQ(lit, (std::vector<int>{0, 20, 40, 60, 80, 100, 120, 140}));
}

TEST(BackgroundTiles, MultiColourTilesCountFromOneAcrossRows)
{
    // 1 x 1 tiles step 9 across; a picture 27 wide holds three per row.
    const QImage lit = filled(1, 1, kRed);
    struct Case {
        StripColor::Kind kind;
        std::vector<QRgb> colours; // tiles 1, 2, ... row by row
    } const cases[] = {
        {StripColor::Kind::Rainbow, {kRed, kGreen, kYellow, kBlue, kFuchsia, kAqua, kWhite, kRed, kGreen}},
        {StripColor::Kind::TriColor, {kRed, kGreen, kYellow, kRed, kGreen, kYellow, kRed, kGreen, kYellow}},
    };
    // Rainbow repeats after seven colours and TriColor after three, so nine tiles show both cycles
    // starting over.
    for (const Case& c : cases) {
        const QImage picture = bg::tiledPicture(lit, multi(c.kind), QSize(27, 15));
        for (std::size_t k = 0; k < c.colours.size(); ++k) {
            // Turns the tile index into its position. The eighth tile has k = 7, column 1 and row
            // 2, so it sits at x = 9, y = 10, where Rainbow is red again.
            const int x = static_cast<int>(k % 3) * 9, y = static_cast<int>(k / 3) * 5;
            EXPECT_EQ(at(picture, x, y), c.colours[k]) << "tile " << k + 1;
        }
        // The last tile is the ninth, green for Rainbow and yellow for TriColor.
        EXPECT_EQ(bg::lastTileColor(lit, multi(c.kind), QSize(27, 15)), qm::fromQRgb(c.colours.back()));
    }
    // A pattern that is no picture draws nothing and has no last tile.
    EXPECT_EQ(bg::tiledPicture(QImage(), multi(StripColor::Kind::Rainbow), QSize(8, 8)), filled(8, 8, kBlack));
    EXPECT_FALSE(bg::lastTileColor(QImage(), multi(StripColor::Kind::Rainbow), QSize(8, 8)));
}

TEST(BackgroundPatterns, TwentyThreeDistinctRedPatterns)
{
    const std::vector<QImage> patterns = bg::patternPictures();
    ASSERT_EQ(patterns.size(), 23u);
    std::set<QByteArray> seen;
    for (const QImage& p : patterns) {
        ASSERT_EQ(p.size(), QSize(16, 16));
        int red = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb c = at(p, x, y);
                ASSERT_TRUE(c == kRed || c == kBlack);
                red += c == kRed;
            }
        // Neither blank nor solid: 256 would be all 16 x 16 dots.
        EXPECT_GT(red, 0);
        EXPECT_LT(red, 256);
        // Copies the raw pixel bytes as a key, so two identical patterns collapse into one entry
        // and the set ends up smaller than 23.
        seen.insert(QByteArray(reinterpret_cast<const char*>(p.constBits()), static_cast<int>(p.sizeInBytes())));
    }
    EXPECT_EQ(seen.size(), 23u);
    // Style number 23 is valid for patternNumber, yet index 23 has no picture here, so a style
    // number can't be used directly as an index.
    EXPECT_TRUE(bg::patternPicture(23).isNull());
    EXPECT_TRUE(bg::patternPicture(-1).isNull());
}

TEST(BackgroundStyle, OnlyPatternNumbersNameAPattern)
{
    // The whole text must be a number from 1 to 23. Leading zeros are accepted, but blanks, signs,
    // trailing letters and values too large for an integer give no pattern. 41, 42 and 43 are
    // refused because they are the type codes of files, tested below.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1}, {"5", 5}, {"23", 23}, {"05", 5}, {"0", std::nullopt}, {"24", std::nullopt},
        {"41", std::nullopt}, {"42", std::nullopt}, {"43", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"5x", std::nullopt}, {" 5", std::nullopt}, {"-3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [style, number] : cases)
        EXPECT_EQ(bg::patternNumber(style), number) << style;
}

TEST(BackgroundFile, ExtensionDecidesCodeRoadAndDialogEntry)
{
    // Only the last extension counts, in either letter case: a dot in a folder name is ignored,
    // and "a.gif.mp4" isn't a GIF. Code 43 also covers names without an extension. The .ico entry
    // shows that the code alone doesn't tell pictures from other files, as it is a picture with
    // code 43.
    struct Case {
        const char* name;
        const char* code;
        bool picture;
        int filter;
    } const cases[] = {
        {"/m/a.gif", "42", true, 2},       {"C:\\M\\A.GIF", "42", true, 2}, {"/m/a.Jpg", "41", true, 3},
        {"/m/a.JPEG", "41", true, 3},      {"/m/a.bmp", "41", true, 3},    {"/m/a.ico", "43", true, 1},
        {"/m/a.avi", "43", false, 1},      {"/m/a", "43", false, 1},        {"/m.gif/a", "43", false, 1},
        {"/m/a.gif.mp4", "43", false, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bg::fileTypeCode(c.name), c.code) << c.name;
        EXPECT_EQ(bg::isPictureFile(c.name), c.picture) << c.name;
        EXPECT_EQ(bg::backgroundFilterIndex(c.name), c.filter) << c.name;
    }
    EXPECT_EQ(bg::soundFilterIndex("/s/a.INI"), 1);
    EXPECT_EQ(bg::soundFilterIndex("/s/a.mp3"), 2);
    EXPECT_EQ(bg::soundFilterIndex("/s/a.wav"), 3);
    // A name without an extension gets the same entry as .wav.
    EXPECT_EQ(bg::soundFilterIndex("/s/a"), 3);
}

TEST(BackgroundSpeed, ListPictureAndVideoTexts)
{
    // List positions count from zero while the stored texts start at one: position 6 is stored as
    // "7". Picture speeds go in steps of 100, so position 2 gives 300 and position 39 gives 4000.
    EXPECT_EQ(bg::listSpeedText(6), "7");
    EXPECT_EQ(bg::listSpeedText(0), "1");
    EXPECT_EQ(bg::pictureSpeedText(2), "300");
    EXPECT_EQ(bg::pictureSpeedText(39), "4000");
    // A frame rate becomes milliseconds per frame with the fraction dropped: 1000 / 16 is 62.5 and
    // gives 62, and 2000 frames a second give 0. Blanks around the number are accepted here,
    // unlike in a style. Rates that are zero, negative or not a number give no text, nor does
    // 1e-300, whose frame time is far beyond any integer.
    const std::pair<const char*, std::optional<std::string>> video[] = {
        {"25.00", "40"}, {"30", "33"}, {"16", "62"}, {"2000", "0"}, {"0.5", "2000"}, {" 8 ", "125"},
        {"0", std::nullopt}, {"-25", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt},
        {"25fps", std::nullopt}, {"nan", std::nullopt}, {"1e-300", std::nullopt},
    };
    for (const auto& [fps, text] : video)
        EXPECT_EQ(bg::videoSpeedText(fps), text) << fps;
}

} // namespace
