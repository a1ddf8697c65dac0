#pragma once
// JPEG through libjpeg, with an error manager that returns to the caller with
// the library's message instead of ending the program.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <QImage>

namespace qm::jpeg {

// Encodes the image (alpha dropped) as a baseline JPEG of the given quality,
// 1..100 (values outside are clamped; area thumbnails use 100), colour at
// full resolution (4:4:4, no chroma subsampling).
bool encode(const QImage& image, int quality, std::string* out, std::string* error);

// Limits of the decoder: a picture larger than this is refused before any
// pixel memory is taken.
struct DecodeLimits {
    int maxSide = 32768;
    std::int64_t maxPixels = std::int64_t{1} << 26; // 64 M pixels
};

// Decodes a JPEG (greyscale, YCbCr/RGB or CMYK) into a Format_RGB32 image.
// A damaged stream gives a null image and the reason in *error. A stream
// that merely ends early is decoded as far as it goes, as libjpeg does.
QImage decode(std::span<const std::uint8_t> data, std::string* error, const DecodeLimits& limits = {});

QImage read(const std::filesystem::path& path, std::string* error);

} // namespace qm::jpeg
