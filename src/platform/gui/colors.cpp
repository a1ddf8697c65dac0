/*
 * Swaps red and blue between the two layouts: 0x000000FF becomes QRgb 0xFFFF0000, and the way back
 * drops alpha.
 */
#include "platform/gui/colors.h"

namespace qm {

QRgb toQRgb(TColor c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

TColor fromQRgb(QRgb rgb)
{
    return rgbColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QColor toQColor(TColor c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

TColor fromQColor(const QColor& color)
{
    return fromQRgb(color.rgb());
}

} // namespace qm
