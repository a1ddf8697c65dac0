/*
 * Packs picture rows into one-bit plane rows and copies them to the build's image, one row at a
 * time. packRow fills the build's red, green and blue row buffers, maskRowEdges and shiftRowBytes
 * change those bytes in place, and storeRow writes them out. The buffers are shared state, so a
 * row must be packed, edited and stored before the next one is packed.
 */
#include "image/classic_rows.h"

#include <algorithm>
#include <array>

namespace qm::image {
namespace {

std::array<std::uint8_t*, 3> planeRows(ClassicBuild& build)
{
    return {build.RowBufR.data(), build.RowBufG.data(), build.RowBufB.data()};
}

} // namespace

void packRow(ClassicBuild& build, const QImage& picture, const RowRead& row, int planes)
{
    const std::int64_t count = std::clamp<std::int64_t>(row.count, 0, static_cast<std::int64_t>(kRowBufSize) * 8);
    // Stays null for an empty picture, another pixel format or a row outside the picture; the loop
    // still runs then and writes a dark row.
    const QRgb* line = nullptr;
    if (!picture.isNull() && picture.format() == QImage::Format_RGB32 && row.y >= 0 && row.y < picture.height())
        line = reinterpret_cast<const QRgb*>(picture.constScanLine(static_cast<int>(row.y)));
    const std::int64_t width = picture.width();
    std::uint8_t* red = build.RowBufR.data();
    std::uint8_t* green = build.RowBufG.data();
    std::uint8_t* blue = build.RowBufB.data();
    std::int64_t taken = 0;
    for (std::int64_t c = 0; c < count; ++c) {
        const auto byte = static_cast<std::size_t>(c >> 3);
        const auto bit = static_cast<std::uint8_t>(0x80u >> (c & 7));
        // Clears a byte in all three buffers at its first pixel, whatever the plane count. Bytes
        // past the last pixel keep older contents: 10 pixels touch bytes 0 and 1 only.
        if ((c & 7) == 0)
            red[byte] = green[byte] = blue[byte] = 0;
        if (c < row.darkLeft || c >= count - row.darkRight)
            continue;
        // Columns advance only for pixels outside the dark margins: with darkLeft 2 and x0 5,
        // pixel 2 reads column 5 and pixel 3 column 6.
        const std::int64_t column = row.x0 + taken++;
        if (!line || column < 0 || column >= width)
            continue;
        const QRgb pixel = line[column];
        if (qRed(pixel) > 15)
            red[byte] |= bit;
        if (planes >= 2 && qGreen(pixel) > 15)
            green[byte] |= bit;
        if (planes >= 3 && qBlue(pixel) > 15)
            blue[byte] |= bit;
    }
}

void maskRowEdges(ClassicBuild& build, std::size_t rowBytes, int planes, std::uint8_t leftMask, std::uint8_t rightMask)
{
    // A zero width would make rowBytes - 1 wrap around.
    if (rowBytes == 0 || rowBytes > kRowBufSize)
        return;
    const auto rows = planeRows(build);
    for (int pl = 0; pl < std::clamp(planes, 1, 3); ++pl) {
        rows[static_cast<std::size_t>(pl)][0] &= static_cast<std::uint8_t>(0xFF - leftMask);
        rows[static_cast<std::size_t>(pl)][rowBytes - 1] &= static_cast<std::uint8_t>(0xFF - rightMask);
    }
}

void shiftRowBytes(ClassicBuild& build, std::size_t rowBytes, int planes, int shift)
{
    if (shift <= 0)
        return;
    const auto rows = planeRows(build);
    for (int pl = 0; pl < std::clamp(planes, 1, 3); ++pl) {
        std::uint8_t* row = rows[static_cast<std::size_t>(pl)];
        // Each byte shifts alone, with no carry into its neighbour: 0x81 shifted by 1 becomes
        // 0x02.
        for (std::size_t i = 0; i < std::min(rowBytes, kRowBufSize); ++i)
            row[i] = shift >= 8 ? 0 : static_cast<std::uint8_t>((static_cast<unsigned>(row[i]) << shift) & 0xFFu);
    }
}

bool storeRow(ClassicBuild& build, std::size_t offset, std::size_t rowBytes, int planes)
{
    const int n = std::clamp(planes, 1, 3);
    if (rowBytes > kRowBufSize)
        return false;
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > kImageBufSize || rowBytes * static_cast<std::size_t>(n) > kImageBufSize - offset)
        return false;
    const auto rows = planeRows(build);
    for (int pl = 0; pl < n; ++pl)
        build.put(offset + static_cast<std::size_t>(pl) * rowBytes, rows[static_cast<std::size_t>(pl)], rowBytes);
    return true;
}

} // namespace qm::image
