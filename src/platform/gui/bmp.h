#pragma once
// Windows BMP files: our own writer (24-bit, bottom-up, rows padded to four
// bytes, BITMAPFILEHEADER + BITMAPINFOHEADER and nothing else) and a reader
// that checks every size and offset against the file length before it
// touches a pixel. Work bitmaps travel between the subsystems in this format.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <QImage>

namespace qm::bmp {

// Largest width and height of a work bitmap: the writer refuses to write a
// larger one and the reader refuses to read it. It is also the longest image
// row of the older controller families (a plane row of 2048 bytes, 8 pixels
// a byte), so the generation holds every area, strip and program picture to
// it; keep the three on this one constant.
inline constexpr int kMaxSide = 16384;

// The bytes of a 24-bit BMP of the image (alpha dropped). A null image gives
// a valid file of 0 x 0 pixels. Fails when a side exceeds kMaxSide.
bool encode24(const QImage& image, std::string* out, std::string* error);

// encode24, then written through a temporary file renamed over path.
bool write24(const std::filesystem::path& path, const QImage& image, std::string* error);

// Decodes an uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel, bottom-up
// or top-down, into a Format_RGB32 image. On refusal returns a null image
// and says why in *error.
QImage decode(std::span<const std::uint8_t> data, std::string* error);

// Reads and decodes a file (the name is matched without regard to the letter
// case of its last component when it does not exist as given).
QImage read(const std::filesystem::path& path, std::string* error);

} // namespace qm::bmp
