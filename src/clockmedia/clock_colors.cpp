/*
 * Turns the image index and tag of a colour drop-down into the colour to draw in.
 */
#include "clockmedia/clock_colors.h"

namespace qm::clockarea {

qm::TColor clockColor(int imageIndex, int tag, const std::array<std::uint32_t, kPaletteSize>& palette)
{
    switch (imageIndex) {
    case kCodeYellow: return clYellow;
    case kCodeGreen: return clGreen;
    case kCodeBlue: return clBlue;
    case kCodeFuchsia: return clFuchsia;
    case kCodeAqua: return clAqua;
    case kCodeWhite: return clWhite;
    case kCodeCustom:
        if (tag >= 0 && tag < kPaletteSize)
            return palette[static_cast<std::size_t>(tag)];
        return clRed;
    // kCodeRed has no case of its own and ends here with the unknown indexes.
    default: return clRed;
    }
}

} // namespace qm::clockarea
