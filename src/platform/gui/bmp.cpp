/*
 * Converts between QImage pictures and the bytes of uncompressed BMP files. Writing builds the
 * whole file in memory through encode24, and write24 then hands those bytes to the atomic file
 * writer; reading loads the whole file and passes it to decode, which works on bytes alone. Header
 * fields go through the little-endian helpers in both directions, and refusals go through fail,
 * which composes the message. No state is kept between calls. In decode the order of the checks
 * matters, because each one makes the reads and the arithmetic after it valid.
 */
#include "platform/gui/bmp.h"

#include "platform/data_root.h"
#include "platform/gui/file_bytes.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace qm::bmp {
namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

// Returns false in every case, so a bool function can refuse with "return fail(...)"; decode
// ignores the result and returns a null image instead. A null error pointer just drops the
// message.
bool fail(std::string* error, std::string text)
{
    if (error)
        *error = "BMP: " + std::move(text);
    return false;
}

// Stores the low 16 bits of v, lowest byte first whatever the host's byte order. The string must
// already reach past at + 1, since nothing here grows it.
void put16(std::string& s, std::size_t at, std::uint32_t v)
{
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::uint32_t get16(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

// Builds the value from single bytes, so p needs no alignment, which matters for fields at odd
// places such as offset 10 of the file. The caller has to know that four bytes are there.
std::uint32_t get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
         | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::string num(std::uint64_t v) { return std::to_string(v); }

// `v` as four bytes, lowest first.
void storeLittle32(char* p, std::uint32_t v)
{
    // On a little-endian host the value already lies in file order, so one four-byte copy does;
    // memcpy also allows p to be unaligned, as pixel rows start 54 bytes into the buffer.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &v, 4);
    } else {
        for (int i = 0; i < 4; ++i)
            p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

} // namespace

// *out is assigned only on success, so a refusal leaves the caller's string as it was. out must
// not be null, while error may be.
bool encode24(const QImage& image, std::string* out, std::string* error)
{
    // Checked before any conversion: a picture the reader would refuse is
    // not worth copying.
    if (!image.isNull() && (image.width() > kMaxSide || image.height() > kMaxSide))
        return fail(error, "image of " + num(static_cast<std::uint64_t>(image.width())) + " x " +
                               num(static_cast<std::uint64_t>(image.height())) + " pixels is larger than " +
                               std::to_string(kMaxSide) + " on a side");
    const QImage src = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
    const std::uint64_t width = src.isNull() ? 0 : static_cast<std::uint64_t>(src.width());
    const std::uint64_t height = src.isNull() ? 0 : static_cast<std::uint64_t>(src.height());
    // Rounds the three bytes per pixel up to a multiple of four: a width of 5 gives 15 bytes, (15
    // + 3) / 4 * 4 = 16, so one byte of padding.
    const std::uint64_t rowSize = (width * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = rowSize * height;
    // With both sides held to kMaxSide the largest file is 54 + 49152 * 16384 = 805306422 bytes,
    // so the narrowing to 32-bit header fields below loses nothing.
    const std::uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + imageSize;

    // The zero fill is relied on: header fields that are not set below and the padding at the end
    // of each row keep these zeros.
    std::string bytes(static_cast<std::size_t>(fileSize), '\0');
    // BITMAPFILEHEADER
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(fileSize));
    // Pixels start right after the two headers, at byte 54, as a 24-bit file carries no palette
    // here.
    put32(bytes, 10, kFileHeaderSize + kInfoHeaderSize);
    // BITMAPINFOHEADER; resolution fields stay 0 (unspecified).
    put32(bytes, 14, kInfoHeaderSize);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, static_cast<std::uint32_t>(height)); // positive: bottom-up
    put16(bytes, 26, 1);                                  // planes
    put16(bytes, 28, 24);                                 // bits per pixel
    put32(bytes, 30, kBiRgb);
    put32(bytes, 34, static_cast<std::uint32_t>(imageSize));

    // Written through a plain pointer: a store through the string itself
    // would make the compiler fetch its buffer again after every byte.
    char* row0 = bytes.data() + kFileHeaderSize + kInfoHeaderSize;
    for (std::uint64_t row = 0; row < height; ++row) {
        const int y = static_cast<int>(height - 1 - row);
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        char* p = row0 + row * rowSize; // padding bytes are already 0
        std::uint64_t x = 0;
        // Four pixels at a time, as three words: a pixel's value 0x..RRGGBB
        // holds blue, green and red from its low byte up, the file's order.
        for (; x + 4 <= width; x += 4, p += 12) {
            // The top byte of each pixel is masked off, because it would otherwise be ORed into
            // the bytes of the neighbouring pixel.
            const std::uint32_t a = line[x] & 0xFFFFFFu, b = line[x + 1] & 0xFFFFFFu;
            const std::uint32_t c = line[x + 2] & 0xFFFFFFu, d = line[x + 3] & 0xFFFFFFu;
            // The first word takes all of a and the blue of b: a = 0x112233 and b = 0x445566 give
            // 0x66112233, stored as 33 22 11 66. The second word goes on with b's green and red
            // and c's blue and green, the third with c's red and all of d.
            storeLittle32(p, a | (b << 24));
            storeLittle32(p + 4, (b >> 8) | (c << 16));
            storeLittle32(p + 8, (c >> 16) | (d << 8));
        }
        // The zero to three pixels left over are written byte by byte; a four-byte store here
        // could run into the padding or past the end of the buffer.
        for (; x < width; ++x, p += 3) {
            const QRgb c = line[x];
            p[0] = static_cast<char>(qBlue(c));
            p[1] = static_cast<char>(qGreen(c));
            p[2] = static_cast<char>(qRed(c));
        }
    }
    *out = std::move(bytes);
    return true;
}

bool write24(const std::filesystem::path& path, const QImage& image, std::string* error)
{
    std::string bytes;
    // The bytes are complete before the path is touched, so a picture that is refused leaves an
    // existing file alone.
    if (!encode24(image, &bytes, error))
        return false;
    std::string why;
    if (!paths::writeFileAtomically(path, bytes, &why))
        return fail(error, "cannot write \"" + path.string() + "\": " + why);
    return true;
}

QImage decode(std::span<const std::uint8_t> data, std::string* error)
{
    const std::uint64_t fileLen = data.size();
    const std::uint8_t* d = data.data();

    // 18 bytes are just enough to read the signature, the pixel offset at 10 and the info header's
    // size at 14; the other fields wait until that size has been checked.
    if (fileLen < kFileHeaderSize + 4) {
        fail(error, "file of " + num(fileLen) + " bytes is too short for the headers");
        return {};
    }
    if (d[0] != 'B' || d[1] != 'M') {
        fail(error, "the file does not start with \"BM\"");
        return {};
    }
    const std::uint64_t offBits = get32(d + 10);
    const std::uint64_t headerSize = get32(d + 14);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124) {
        fail(error, "info header size " + num(headerSize) + " is not supported");
        return {};
    }
    // From here on at least 40 bytes of info header are known to be present, which covers every
    // fixed field read below, the last being the four bytes at h + 32.
    if (kFileHeaderSize + headerSize > fileLen) {
        fail(error, "info header of " + num(headerSize) + " bytes runs past the end of the file (" + num(fileLen)
                        + " bytes)");
        return {};
    }
    const std::uint8_t* h = d + kFileHeaderSize;
    // The fields are signed 32-bit values, widened to 64 bits so that negating the lowest possible
    // height cannot overflow.
    const std::int64_t rawWidth = static_cast<std::int32_t>(get32(h + 4));
    const std::int64_t rawHeight = static_cast<std::int32_t>(get32(h + 8));
    const std::uint32_t bitCount = get16(h + 14);
    const std::uint32_t compression = get32(h + 16);
    const std::uint64_t colorsUsed = get32(h + 32);

    if (rawWidth == 0 || rawHeight == 0) {
        fail(error, "the image has no pixels (" + std::to_string(rawWidth) + " x " + std::to_string(rawHeight) + ")");
        return {};
    }
    // A negative height means that the rows are stored from the top down; its absolute value is
    // the number of rows.
    const bool topDown = rawHeight < 0;
    const std::int64_t width = rawWidth;
    const std::int64_t height = topDown ? -rawHeight : rawHeight;
    if (width < 0 || width > kMaxSide) {
        fail(error, "width " + std::to_string(rawWidth) + " is outside 1.." + std::to_string(kMaxSide));
        return {};
    }
    if (height > kMaxSide) {
        fail(error, "height " + std::to_string(rawHeight) + " is outside 1.." + std::to_string(kMaxSide));
        return {};
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        fail(error, "bit count " + num(bitCount) + " is not supported (1, 4, 8, 24 or 32)");
        return {};
    }

    // Channel masks: only the plain layout of uncompressed pixels is read.
    std::uint64_t headersEnd = kFileHeaderSize + headerSize;
    if (compression == kBiBitfields) {
        if (bitCount != 32) {
            fail(error, "bit-field masks with " + num(bitCount) + " bits per pixel are not supported");
            return {};
        }
        // In headers of 52 bytes and more the masks are part of the header, at offset 40. A
        // 40-byte header has them in the 12 bytes after it, which then also push back the start of
        // the palette and the lowest valid pixel offset.
        const std::uint8_t* masks = h + 40;
        if (headerSize == 40) {
            if (headersEnd + 12 > fileLen) {
                fail(error, "the colour masks run past the end of the file");
                return {};
            }
            masks = d + headersEnd;
            headersEnd += 12;
        }
        // These masks describe the blue, green, red byte order that the 32-bit loop below reads,
        // so the masks need no further use once they match.
        if (get32(masks) != 0x00FF0000u || get32(masks + 4) != 0x0000FF00u || get32(masks + 8) != 0x000000FFu) {
            fail(error, "colour masks other than 8-8-8 are not supported");
            return {};
        }
    } else if (compression != kBiRgb) {
        fail(error, "compression " + num(compression) + " is not supported (uncompressed files only)");
        return {};
    }

    // Palette.
    std::array<QRgb, 256> palette{};
    std::uint64_t paletteCount = 0;
    if (bitCount <= 8) {
        const std::uint64_t maxColors = std::uint64_t{1} << bitCount;
        // Zero stands for the full palette of the bit depth, for example 16 colours at 4 bits. The
        // limit below also keeps the count within the 256 entries of the array.
        paletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
        if (paletteCount > maxColors) {
            fail(error, "palette of " + num(colorsUsed) + " colours is too large for " + num(bitCount)
                            + " bits per pixel");
            return {};
        }
        if (headersEnd + paletteCount * 4 > fileLen) {
            fail(error, "palette of " + num(paletteCount) + " colours runs past the end of the file");
            return {};
        }
        const std::uint8_t* pal = d + headersEnd;
        // Entries are four bytes, blue, green, red and one that is ignored.
        for (std::uint64_t i = 0; i < paletteCount; ++i)
            palette[i] = qRgb(pal[4 * i + 2], pal[4 * i + 1], pal[4 * i]);
    }

    // A gap between the headers and the pixels is accepted, since the pixels are found by the
    // offset alone.
    if (offBits < headersEnd) {
        fail(error, "pixel data offset " + num(offBits) + " lies inside the headers");
        return {};
    }
    // Works in bits and rounds up to whole 32-bit words: 10 pixels at 1 bit give (10 + 31) / 32 *
    // 4 = 4 bytes, 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16.
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    const std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(height);
    // The offset is compared first because fileLen - offBits is unsigned and would wrap round to a
    // huge number if the offset lay beyond the end.
    if (offBits > fileLen || imageSize > fileLen - offBits) {
        fail(error, "pixel data of " + num(imageSize) + " bytes at offset " + num(offBits)
                        + " runs past the end of the file (" + num(fileLen) + " bytes)");
        return {};
    }

    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) {
        fail(error, "not enough memory for " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return {};
    }
    const std::uint8_t* pixels = d + offBits;
    // src steps through the file's rows in stored order, and only the target line y depends on the
    // direction.
    for (std::int64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = pixels + static_cast<std::uint64_t>(row) * rowSize;
        const int y = static_cast<int>(topDown ? row : height - 1 - row);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (bitCount) {
        case 32:
            for (std::int64_t x = 0; x < width; ++x, src += 4)
                dst[x] = qRgb(src[2], src[1], src[0]);
            break;
        case 24:
            for (std::int64_t x = 0; x < width; ++x, src += 3)
                dst[x] = qRgb(src[2], src[1], src[0]);
            break;
        default: {
            // Indexed: the leftmost pixel sits in the most significant bits.
            const unsigned perByte = 8 / bitCount;
            const unsigned mask = (1u << bitCount) - 1;
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint8_t byte = src[static_cast<std::uint64_t>(x) / perByte];
                const unsigned slot = static_cast<unsigned>(static_cast<std::uint64_t>(x) % perByte);
                // At 4 bits the slots 0 and 1 give shifts 4 and 0. At 1 bit, pixel 10 is slot 2 of
                // byte 1, with shift 8 - 3 = 5.
                const unsigned shift = 8 - bitCount * (slot + 1);
                const unsigned index = (byte >> shift) & mask;
                // A palette may be shorter than the bit depth allows: with 10 colours at 4 bits,
                // index 12 has no entry and becomes black.
                dst[x] = index < paletteCount ? palette[index] : qRgb(0, 0, 0);
            }
            break;
        }
        }
    }
    // Success empties the message, so text from an earlier refusal does not linger in a string the
    // caller uses again.
    if (error)
        error->clear();
    return image;
}

QImage read(const std::filesystem::path& path, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!readFileBytes(path, &bytes, &why)) {
        fail(error, why);
        return {};
    }
    QImage image = decode(bytes, error);
    // decode knows nothing of the file, so the path is added to its message here; *error holds
    // that message whenever the image is null.
    if (image.isNull() && error)
        *error += " (" + path.string() + ")";
    return image;
}

} // namespace qm::bmp
