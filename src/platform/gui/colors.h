#pragma once
// Colour conversion between the records' colour values (0x00BBGGRR, red in
// the lowest byte) and Qt's QRgb (0xAARRGGBB). Nothing else converts.

#include <cstdint>

#include <QColor>
#include <QRgb>

namespace qm {

// A colour as records, tables and the canvas hold it: 0x00BBGGRR.
using TColor = std::uint32_t;

// Builds a record colour from its components.
constexpr TColor rgbColor(int r, int g, int b)
{
    return (static_cast<TColor>(r & 0xFF)) | (static_cast<TColor>(g & 0xFF) << 8)
         | (static_cast<TColor>(b & 0xFF) << 16);
}
constexpr int redOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// Record colour -> opaque QRgb. The top byte of a record colour is ignored.
QRgb toQRgb(TColor c);
// QRgb -> record colour; alpha is dropped.
TColor fromQRgb(QRgb rgb);
QColor toQColor(TColor c);
TColor fromQColor(const QColor& color);

} // namespace qm
