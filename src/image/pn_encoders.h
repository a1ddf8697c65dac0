#pragma once
// Pixel encoders of the newer family: a rectangle of a picture becomes packed
// colour bits, row by row, each row filled with 0x14 bytes up to the padded
// width P (a multiple of 32 pixels), so every row takes P / k bytes for k
// pixels per byte.
//
// - PN_Bmp_Tans_RedData: one colour, 8 pixels a byte, leftmost pixel in the
//   most significant bit; a pixel lights when its luminance is above the
//   screen's threshold.
// - PN_Bmp_Tans_RGData: two colours, 4 pixels a byte (red 0x80, green 0x40
//   for the first pixel ... red 0x02, green 0x01 for the fourth).
// - PN_Bmp_Tans_RGBYData: three or four colours, 2 pixels a byte (red 0x80,
//   green 0x40, blue 0x20 for the even pixel; 0x08, 0x04, 0x02 for the odd).
// - PN_Bmp_Tans_RGBY_GRAY_Data: eight planes of the RGBY layout one after the
//   other, plane n carrying bit n - 1 of each channel; no threshold.
//
// The output grows as needed (a 1024 x 256 grey picture takes 1 MiB).
// Pixels outside the picture read as black.

#include <cstdint>
#include <vector>

#include <QImage>

#include "model/records.h"

namespace qm::image {

// The rectangle handed to an encoder: columns firstColumn .. firstColumn +
// width - 1 of rows firstRow .. firstRow + rowCount - 1, rows padded to
// `padded` pixels.
struct PnRect {
    int firstColumn = 0;
    int firstRow = 0;
    int width = 0;
    int rowCount = 0;
    int padded = 0;
};

// The encoder output: EncodeBuf[0 .. EncodeCount - 1]. Each call starts over.
struct PnEncoded {
    std::vector<std::uint8_t> EncodeBuf;
    std::int32_t EncodeCount = 0;
};

void PN_Bmp_Tans_RedData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out);
void PN_Bmp_Tans_RGData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out);
void PN_Bmp_Tans_RGBYData(const QImage& picture, int threshold, const PnRect& rect, PnEncoded& out);
void PN_Bmp_Tans_RGBY_GRAY_Data(const QImage& picture, const PnRect& rect, PnEncoded& out);

enum class PnEncoderKind { Red, RG, RGBY, RGBYGray };

// The encoder of a screen: "单色" one colour, "双色" two colours, any other
// word three/four colours, in grey planes when a grey level is set.
PnEncoderKind pnEncoderFor(const TxianshipingProp& screen);

// The row width the encoders pad to: the width rounded up to 32.
int pnPaddedWidth(int width);

// Rows 0 .. rowCount - 1 of `picture`, columns 0 .. width - 1, with the
// screen's encoder and padded width.
void pnEncodePicture(const TxianshipingProp& screen, const QImage& picture, int firstRow, int width, int rowCount,
                     PnEncoded& out);

} // namespace qm::image
