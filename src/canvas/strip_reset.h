#pragma once
// Work-bitmap writing shared by the border drawing, the reset that overwrites
// every program picture and border strip of the project with the neutral
// picture, and the small helpers of the media viewers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/gui/canvas.h"

namespace qm {

// Writes the bytes over path with one plain buffered write (work bitmaps are
// scratch files that every generation renders again, so they skip the
// write-aside-and-rename of saved documents). On failure *error says why.
bool writeWorkFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// Encodes the image as a 24-bit BMP and writes it with writeWorkFile.
bool saveWorkBitmap(const std::filesystem::path& path, const QImage& image, std::string* error);

// SystemFiles/ExtFile/AST.bmp, the neutral picture of the reset.
std::filesystem::path neutralPicturePath();

// The neutral picture: AST.bmp when it can be read, else a built-in black
// 16 x 16 picture (*builtIn then becomes true and *why says what was wrong
// with the file).
QImage neutralPicture(bool* builtIn = nullptr, std::string* why = nullptr);

// The work-bitmap reset over the whole project: for every screen index s,
// program p (1..ProgramCount) and area a (1..AreaCount) the neutral picture
// is saved in the work folder as {s}-{p}-J.bmp, the four program strips
// {s}-{p}-S/Y/Z/X.bmp and the four area strips {s}-{p}-{a}-S/Y/Z/X.bmp.
// Area pages and frames, backgrounds and the browse folder are not touched.
// Counts beyond the record slots are treated as full. Stops at the first
// file that cannot be written and says why in *error; *filesWritten (when
// given) counts the files written. A file this process has already reset
// and not written since is left alone (it holds the picture already).
bool ResetStripBitmaps(std::string* error = nullptr, long* filesWritten = nullptr);

// A media time in microseconds as "hh:mm:ss.zzz" (hours not wrapped at 24,
// at least two digits; 64-bit arithmetic truncating toward zero).
std::string MediaTimeToStr(std::int64_t microseconds);

// The largest rectangle of the source's proportions centred in the
// destination: full width when the source is relatively wider, else full
// height; the margin (rounded, halves to even) is the same on both sides.
// An empty source or destination gives the destination as it is; otherwise
// the result is at least one pixel wide and high.
TRect FitRectKeepAspect(const TRect& source, const TRect& destination);

// Draws the bitmap into the whole canvas keeping its proportions; an empty
// bitmap draws nothing. The canvas outside the fitted rectangle is kept.
void DrawBitmapFit(Canvas& canvas, const QImage& bitmap);

} // namespace qm
