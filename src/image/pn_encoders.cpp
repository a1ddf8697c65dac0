/*
 * Packs a rectangle of a picture into colour bits, in one of four layouts picked from the screen's
 * colour word and grey level. pnEncodePicture works out the padded width, builds the rectangle and
 * calls the matching encoder. The three threshold encoders share the walk in encodeRows and differ
 * in the pixels per byte and the bits they return for a pixel. The grey encoder has its own loop,
 * because it writes eight planes at once from look-up tables. All of them read through Pixels, so
 * a rectangle may reach beyond the picture.
 */
#include "image/pn_encoders.h"

#include <algorithm>

#include "model/vocabulary.h"
#include "platform/gui/delphi_math.h"

namespace qm::image {
namespace {

constexpr std::uint8_t kFill = 0x14;
// In this and the tables below, the index is the pixel's position within its byte, counted from
// the left.
constexpr std::uint8_t BitMasks8[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
constexpr std::uint8_t RedMasks4[4] = {0x80, 0x20, 0x08, 0x02};
constexpr std::uint8_t GreenMasks4[4] = {0x40, 0x10, 0x04, 0x01};
// With two pixels a byte, each pixel owns one half of the byte, and bits 0x10 and 0x01 are never
// set by a pixel.
constexpr std::uint8_t RedMasks2[2] = {0x80, 0x08};
constexpr std::uint8_t GreenMasks2[2] = {0x40, 0x04};
constexpr std::uint8_t BlueMasks2[2] = {0x20, 0x02};

// Reads pixels of the rectangle as 0xAARRGGBB, black outside the picture.
class Pixels {
public:
    // Both formats kept as they are store 32 bits per pixel, which the cast to QRgb in row()
    // depends on; any other format is converted once here.
    explicit Pixels(const QImage& picture)
        : image_(picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                     ? picture
                     : picture.convertToFormat(QImage::Format_RGB32))
    {
    }
    // The row, or null when y lies outside the picture.
    const QRgb* row(int y) const
    {
        if (y < 0 || y >= image_.height())
            return nullptr;
        return reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    }
    // A null row gives black for every column, so callers need not test the result of row().
    QRgb at(const QRgb* row, int x) const
    {
        return row && x >= 0 && x < image_.width() ? row[x] : 0;
    }

private:
    QImage image_;
};

// Rounds down, so the padded width should be a multiple of k: 64 pixels at 8 a byte give 8 bytes.
int bytesPerRow(const PnRect& r, int k) { return std::max(0, r.padded) / k; }
// Rounds up, so a partly filled last byte counts: 50 pixels at 8 a byte give 7 bytes.
int pixelBytes(const PnRect& r, int k) { return (std::max(0, r.width) + k - 1) / k; }

// The shared walk: `bits(pixel, i)` gives the bits of pixel i of a row
// (i counted from the rectangle's left edge) within its byte.
template <class Bits>
void encodeRows(const QImage& picture, const PnRect& r, int k, PnEncoded& out, Bits bits)
{
    const Pixels pixels(picture);
    const int rows = std::max(0, r.rowCount);
    const int perRow = bytesPerRow(r, k);
    const int used = pixelBytes(r, k);
    out.EncodeBuf.clear();
    out.EncodeBuf.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(std::max(perRow, used)));
    for (int y = 0; y < rows; ++y) {
        const QRgb* line = pixels.row(r.firstRow + y);
        for (int i = 0; i < r.width; ++i) {
            // Opens a new byte at the start of each row and after every k pixels. This keeps
            // back() valid and stops two rows from sharing a byte.
            if (i % k == 0)
                out.EncodeBuf.push_back(0);
            out.EncodeBuf.back() |= bits(pixels.at(line, r.firstColumn + i), i);
        }
        // A width of 50 padded to 64 at 8 pixels a byte uses 7 bytes and gets one fill byte. If
        // the padding is narrower than the width, nothing is added and the row keeps its pixel
        // bytes.
        for (int n = used; n < perRow; ++n)
            out.EncodeBuf.push_back(kFill);
    }
    out.EncodeCount = static_cast<std::int32_t>(out.EncodeBuf.size());
}

} // namespace

void PN_Bmp_Tans_RedData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out)
{
    encodeRows(picture, rect, 8, out, [threshold](QRgb p, int i) -> std::uint8_t {
        return qm::luminance(qRed(p), qGreen(p), qBlue(p)) > threshold ? BitMasks8[i % 8] : 0;
    });
}

void PN_Bmp_Tans_RGData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out)
{
    // Red and green are tested separately and blue is ignored, so a bright yellow first pixel sets
    // 0x80 and 0x40, giving 0xC0.
    encodeRows(picture, rect, 4, out, [threshold](QRgb p, int i) -> std::uint8_t {
        std::uint8_t b = 0;
        if (qRed(p) > threshold)
            b |= RedMasks4[i % 4];
        if (qGreen(p) > threshold)
            b |= GreenMasks4[i % 4];
        return b;
    });
}

void PN_Bmp_Tans_RGBYData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out)
{
    encodeRows(picture, rect, 2, out, [threshold](QRgb p, int i) -> std::uint8_t {
        std::uint8_t b = 0;
        if (qRed(p) > threshold)
            b |= RedMasks2[i % 2];
        if (qGreen(p) > threshold)
            b |= GreenMasks2[i % 2];
        if (qBlue(p) > threshold)
            b |= BlueMasks2[i % 2];
        return b;
    });
}

namespace {

// For a channel value, its eight plane bits as the bytes of one 64-bit word
// (byte n for plane n + 1), each set to the channel's mask in the byte of an
// even or an odd pixel: the grey planes of a pixel are three look-ups.
struct GreyTables {
    // Indexed by channel (red, green, blue), by pixel parity (0 even, 1 odd) and by channel value.
    std::uint64_t bits[3][2][256];
    GreyTables()
    {
        const std::uint8_t* masks[3] = {RedMasks2, GreenMasks2, BlueMasks2};
        for (int c = 0; c < 3; ++c)
            for (int odd = 0; odd < 2; ++odd)
                for (int v = 0; v < 256; ++v) {
                    // For red value 5 in an even pixel, bits 0 and 2 are set, so bytes 0 and 2
                    // become 0x80 and the word is 0x800080.
                    std::uint64_t w = 0;
                    for (int n = 0; n < 8; ++n)
                        if (v & (1 << n))
                            w |= std::uint64_t{masks[c][odd]} << (8 * n);
                    bits[c][odd][v] = w;
                }
    }
    // The masks of the three channels do not overlap, so OR merges them without loss.
    std::uint64_t of(QRgb p, int odd) const
    {
        return bits[0][odd][qRed(p)] | bits[1][odd][qGreen(p)] | bits[2][odd][qBlue(p)];
    }
};

} // namespace

void PN_Bmp_Tans_RGBY_GRAY_Data(const QImage& picture, const PnRect& r, PnEncoded& out)
{
    // Built on the first call and only read afterwards.
    static const GreyTables tables;
    const Pixels pixels(picture);
    const int rows = std::max(0, r.rowCount);
    const int perRow = bytesPerRow(r, 2);
    const int used = pixelBytes(r, 2);
    // A row takes at least its pixel bytes, even if the caller's padding is
    // narrower than the picture.
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(perRow, used));
    // Size of one plane, and so the distance between the same byte in neighbouring planes. A
    // rectangle of 64 x 32 padded to 64 has 32 bytes a row, 1024 a plane and 8192 in all.
    const std::size_t plane = static_cast<std::size_t>(rows) * rowBytes;
    // resize may leave bytes of an earlier call in the buffer. That is harmless only because the
    // loops below overwrite every byte of each row, pixel bytes first and then fill.
    out.EncodeBuf.resize(plane * 8);
    std::uint8_t* buf = out.EncodeBuf.data();
    for (int y = 0; y < rows; ++y) {
        const QRgb* line = pixels.row(r.firstRow + y);
        const std::size_t rowStart = static_cast<std::size_t>(y) * rowBytes;
        for (int i = 0; i < used; ++i) {
            const int x = r.firstColumn + 2 * i;
            std::uint64_t w = tables.of(pixels.at(line, x), 0);
            // With an odd width the last byte holds only its left pixel; the column to the right
            // is outside the rectangle even if the picture has it.
            if (2 * i + 1 < r.width)
                w |= tables.of(pixels.at(line, x + 1), 1);
            std::uint8_t* at = buf + rowStart + static_cast<std::size_t>(i);
            // The lowest byte of w goes to plane 1, and each shift brings down the byte for the
            // next plane.
            for (int n = 0; n < 8; ++n, w >>= 8)
                at[static_cast<std::size_t>(n) * plane] = static_cast<std::uint8_t>(w);
        }
        for (int n = 0; n < 8; ++n)
            std::fill(buf + static_cast<std::size_t>(n) * plane + rowStart + static_cast<std::size_t>(used),
                      buf + static_cast<std::size_t>(n) * plane + rowStart + rowBytes, kFill);
    }
    out.EncodeCount = static_cast<std::int32_t>(out.EncodeBuf.size());
}

PnEncoderKind pnEncoderFor(const TxianshipingProp& screen)
{
    if (screen.ColorTypeText == SMono)
        return PnEncoderKind::Red;
    if (screen.ColorTypeText == STwoColor)
        return PnEncoderKind::RG;
    // The grey level matters only here: a one- or two-colour screen has already returned, whatever
    // its level.
    return screen.GrayLevel != 0 ? PnEncoderKind::RGBYGray : PnEncoderKind::RGBY;
}

// Widths 1 and 32 give 32, 33 gives 64, and zero or a negative width gives 0.
int pnPaddedWidth(int width) { return (std::max(0, width) + 31) / 32 * 32; }

void pnEncodePicture(const TxianshipingProp& screen, const QImage& picture, int firstRow, int width, int rowCount,
                     PnEncoded& out)
{
    // Columns always start at 0 but rows start at firstRow, so a strip lower in a picture can be
    // encoded without cropping it first.
    const PnRect rect{0, firstRow, width, rowCount, pnPaddedWidth(width)};
    switch (pnEncoderFor(screen)) {
    case PnEncoderKind::Red:
        PN_Bmp_Tans_RedData(picture, screen.LumaThreshold, rect, out);
        break;
    case PnEncoderKind::RG:
        PN_Bmp_Tans_RGData(picture, screen.LumaThreshold, rect, out);
        break;
    case PnEncoderKind::RGBY:
        PN_Bmp_Tans_RGBYData(picture, screen.LumaThreshold, rect, out);
        break;
    case PnEncoderKind::RGBYGray:
        PN_Bmp_Tans_RGBY_GRAY_Data(picture, rect, out);
        break;
    }
}

} // namespace qm::image
