#pragma once
// The program background without a window: the built-in patterns, the type
// code a background file gets from its extension, the pattern number a
// stored style names, the tiling of a pattern over the screen picture and
// into the 16 x 156 strip the generators read, and the speed texts the
// background imports store.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QSize>

#include "canvas/border_strips.h"

namespace qm::background {

// The built-in patterns: 16 x 16 pictures, lit pixels red on black.
inline constexpr int kPatternCount = 23;
inline constexpr int kPatternSide = 16;

// Pattern `index` (0 .. 22); a null image for any other index.
QImage patternPicture(int index);
// All of them in list order.
std::vector<QImage> patternPictures();

// The pattern number (1 .. 23) a stored style names. Nothing for "0", for a
// file type code ("41", "42", "43"), for a text that is not a plain decimal
// number and for any number outside the list: all of these draw no pattern.
std::optional<int> patternNumber(std::string_view style);

// The type code of a background file by its extension, letter case ignored:
// "42" for .GIF, "41" for .BMP, .JPG and .JPEG, "43" for anything else (a video).
std::string fileTypeCode(std::string_view fileName);

// True when the file goes the picture road (split into frame files): .GIF,
// .BMP, .JPG, .JPEG and .ICO, letter case ignored. Every other file is a video.
bool isPictureFile(std::string_view fileName);

// The filter entry the background file dialog starts on for the file shown
// before: 2 (GIF) for .GIF, 3 (FLV video) for .BMP, .JPG and .JPEG, else 1.
int backgroundFilterIndex(std::string_view fileName);
// The same for the sound dialog: 1 for .INI, 2 for .MP3, else 3.
int soundFilterIndex(std::string_view fileName);

// Where tiles of a tileW x tileH pattern go on a picture of `area`: rows
// from y = 0 stepping tileH + 4 while y < area height, and in each row
// tiles from x = 0 stepping tileW + 8 while x < area width, row by row.
std::vector<QPoint> tileOrigins(QSize area, QSize tile);

// The strip the generators read: 16 wide, 156 high.
inline constexpr QSize kStripSize(16, 156);

// A black picture of `size` with the pattern copied to every tile origin,
// clipped at the edges. Each tile takes colour k of `color`, k counting the
// tiles from 1 (one colour for a single colour, the three or seven colours
// in turn for the multi-colour choices). A null pattern draws nothing.
QImage tiledPicture(const QImage& pattern, const qm::border::StripColor& color, QSize size);

// Pattern number `style` in the colour its colour word names, tiled over a
// picture of `size`; a null image when the style names no pattern.
QImage tiledPattern(std::string_view style, std::string_view colorWord, QSize size);

// Whether the cards of a family show a program background. Only the newer
// family's image carries one (the pattern strip or the frames of the file,
// with the style, mode and speed in the program's record); the flash image
// and the program table of the older families (series 0 and 1) hold no
// byte of it, so their cards show the areas on black.
bool cardShowsBackground(int cardFamily);

// The colour of the last tile of tiledPicture (the pattern is left in it),
// or nothing when no tile was drawn.
std::optional<TColor> lastTileColor(const QImage& pattern, const qm::border::StripColor& color, QSize size);

// Speed texts stored into the record: the speed list's item index + 1 (the
// list's own choice); (item index + 1) x 100 for a picture or GIF file; the
// frame time in milliseconds, 1000 / frames per second rounded (halves to
// even), for a video. A frame rate that is no positive number gives nothing.
std::string listSpeedText(int itemIndex);
std::string pictureSpeedText(int itemIndex);
std::optional<std::string> videoSpeedText(std::string_view framesPerSecond);

} // namespace qm::background
