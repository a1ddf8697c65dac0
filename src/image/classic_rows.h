#pragma once
// Pixel rows of the older families' image: pixels become one bit per colour
// plane in the build's row buffers (leftmost pixel in the most significant
// bit; a channel above 15 lights the plane), and the planes' row bytes are
// copied into the image red, green, blue in turn.

#include <cstddef>
#include <cstdint>

#include <QImage>

#include "image/classic_build.h"

namespace qm::image {

// `count` pixels of picture row y. Pixels c < darkLeft and c >= count -
// darkRight are dark and take no picture column; the others take columns
// x0, x0 + 1, ... in turn. A pixel outside the picture is dark. At most
// kRowBufSize * 8 pixels are packed.
struct RowRead {
    std::int64_t x0 = 0;
    std::int64_t y = 0;
    std::int64_t count = 0;
    std::int64_t darkLeft = 0;
    std::int64_t darkRight = 0;
};
void packRow(ClassicBuild& build, const QImage& picture, const RowRead& row, int planes);

// Clears the masked edge bits of every plane row: byte 0 loses leftMask,
// byte rowBytes - 1 loses rightMask.
void maskRowEdges(ClassicBuild& build, std::size_t rowBytes, int planes, std::uint8_t leftMask, std::uint8_t rightMask);

// Shifts every row byte left by `shift` bits, keeping the low 8 bits.
void shiftRowBytes(ClassicBuild& build, std::size_t rowBytes, int planes, int shift);

// Copies rowBytes of each plane to ImageBuf[offset ..], planes in order.
// False, writing nothing past the buffer, when it would not fit.
bool storeRow(ClassicBuild& build, std::size_t offset, std::size_t rowBytes, int planes);

} // namespace qm::image
