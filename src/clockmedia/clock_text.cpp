/*
 * Helpers that work on raw GBK bytes: a text's cell width follows from its counts of one-byte and
 * two-byte characters, without any font.
 */
#include "clockmedia/clock_text.h"

#include "platform/gbk.h"

namespace qm::clockarea {

std::string Redaiti(std::string_view text)
{
    std::string out(text);
    // A GBK trail byte is 0x40 or higher, so no digit byte can be half of a two-byte character.
    for (char& c : out)
        if (c >= '0' && c <= '9')
            c = ' ';
    return out;
}

CharCounts hangz_zifu(std::string_view text)
{
    CharCounts counts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80) {
            ++counts.doubleByte;
            ++i; // the trail byte
        } else {
            ++counts.singleByte;
        }
    }
    return counts;
}

int cellWidth(std::string_view text, int s, int d)
{
    const CharCounts c = hangz_zifu(text);
    return s * c.singleByte + d * c.doubleByte;
}

int roundUp4(int v)
{
    return (v + 3) / 4 * 4;
}

bool isBlank(std::string_view text)
{
    // The cast matters: with a signed char, GBK bytes would be negative and pass for blanks.
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ')
            return false;
    return true;
}

std::string clockFontName(int fontIndex)
{
    return fontIndex == 0 ? G("宋体") : G("黑体");
}

int clockPointSize(int sizeIndex)
{
    return sizeIndex == 0 ? 9 : sizeIndex == 1 ? 12 : 24;
}

int digitCell(int sizeIndex)
{
    return sizeIndex == 0 ? 6 : sizeIndex == 1 ? 8 : 16;
}

} // namespace qm::clockarea
