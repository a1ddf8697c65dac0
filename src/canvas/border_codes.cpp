/*
 * Translates the words and pattern names that describe a border or background into codes, menu
 * items, sizes, pictures and colours, and menu items back into captions. A pattern name is first
 * sorted into a family by its prefix, then its digits select a row of the bitmap tables, from
 * which the picture is drawn. Words are compared with the shared vocabulary, so the vocabulary
 * must be set before they can be recognised; an unknown word falls back to a default instead of
 * failing. Apart from lsbk_hy_z, which stores a length in the current program, the functions only
 * compute results.
 */
#include "canvas/border_codes.h"

#include <array>

#include "model/globals.h"
#include "model/vocabulary.h"

namespace qm::border {
namespace {

// Pattern pictures, one row per entry from the top, leftmost pixel in the
// most significant bit (16 bits for the large family, 8 for the others).
constexpr std::uint16_t kLargeRows[][8] = {
    {0x0100, 0x0380, 0x0540, 0x0EE0, 0x0540, 0x0380, 0x0100, 0x0000}, // Y8-01
    {0x01C0, 0x03E0, 0x06B0, 0x07F0, 0x0630, 0x03E0, 0x01C0, 0x0000}, // Y8-02
    {0x0380, 0x07C0, 0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x0380, 0x0000}, // Y8-03
    {0x0040, 0x3C44, 0x4248, 0x4250, 0x4260, 0x4250, 0x3C48, 0x0044}, // Y8-04
    {0x54AC, 0x94A2, 0x9CE2, 0x94AE, 0x54A2, 0x0000, 0x0000, 0x0000}, // Y8-05
    {0x0380, 0x07C0, 0x0C60, 0x0C60, 0x0C60, 0x07C0, 0x0380, 0x0000}, // Y8-06
    {0x0FE0, 0x0820, 0x0BA0, 0x0AA0, 0x0AA0, 0x0A20, 0x0BE0, 0x0000}, // Y8-07
    {0x07C0, 0x0C60, 0x0BA0, 0x0AA0, 0x0BA0, 0x0C60, 0x07C0, 0x0000}, // Y8-08
    {0x01C0, 0x0220, 0x0490, 0x0550, 0x0490, 0x0220, 0x01C0, 0x0000}, // Y8-09
    {0x1C1C, 0x222A, 0x5549, 0x497F, 0x5549, 0x222A, 0x1C1C, 0x0000}, // Y8-10
    {0x0780, 0x0840, 0x1321, 0x1422, 0x25C4, 0x4408, 0x83F0, 0x0000}, // Y8-11
    {0x03C0, 0x0420, 0x0990, 0x0A50, 0x0A54, 0x09E4, 0x0408, 0x03F0}, // Y8-12
    {0x0000, 0x7E7E, 0x0202, 0x7A7A, 0x0A0A, 0x6A6A, 0x6A6A, 0x0000}, // Y8-13
    {0x1E1E, 0x0606, 0x0A0A, 0x1212, 0x6060, 0x2020, 0x0000, 0x0000}, // Y8-14
    {0x2020, 0x6060, 0x1212, 0x0A0A, 0x0606, 0x1E1E, 0x0000, 0x0000}, // Y8-15
    {0x0000, 0x0808, 0x4444, 0x3E3E, 0x4444, 0x0808, 0x0000, 0x0000}, // Y8-16
    {0x1010, 0x1818, 0x4444, 0x7E7E, 0x4444, 0x1818, 0x1010, 0x0000}, // Y8-17
    {0x0080, 0x01C0, 0x0490, 0x0E38, 0x0490, 0x01C0, 0x03E0, 0x0000}, // Y8-18
    {0x8888, 0xCCCC, 0xEEEE, 0xFFFF, 0xEEEE, 0xCCCC, 0x8888, 0x0000}, // Y8-19
    {0x1111, 0x3333, 0x7777, 0xFFFF, 0x7777, 0x3333, 0x1111, 0x0000}, // Y8-20
    {0x4A52, 0x5AD6, 0x7BDE, 0x5AD6, 0x4A52, 0x0000, 0x0000, 0x0000}, // Y8-21
    {0x4A52, 0x6B5A, 0x7BDE, 0x6B5A, 0x4A52, 0x0000, 0x0000, 0x0000}, // Y8-22
    {0x0240, 0x0620, 0x0EA0, 0x0EA0, 0x0620, 0x0240, 0x0000, 0x0000}, // Y8-23
    {0x0940, 0x1260, 0x2478, 0x2478, 0x2478, 0x2478, 0x1260, 0x0940}, // Y8-24
    {0x0808, 0x2A2A, 0x4949, 0x4949, 0x4949, 0x2222, 0x1C1C, 0x0000}, // Y8-25
    {0xFFFF, 0x8020, 0x4E50, 0x2488, 0x1124, 0x0A72, 0x0401, 0xFFFF}, // Y8-26
    {0x06C0, 0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x0380, 0x0100, 0x0000}, // Y8-27
    {0x07C0, 0x0920, 0x1110, 0x1110, 0x1290, 0x1450, 0x0820, 0x07C0}, // Y8-28
    {0x0778, 0x08C4, 0x1122, 0x1122, 0x1122, 0x1122, 0x08C4, 0x0778}, // Y8-29
    {0x3838, 0x5454, 0x5050, 0x3030, 0x1818, 0x1414, 0x5454, 0x3838}, // Y8-30
    {0x3838, 0x4444, 0x5454, 0x3838, 0x3838, 0x5454, 0x4444, 0x3838}, // Y8-31
    {0xFFFF, 0x0810, 0x0810, 0xF81F, 0xF81F, 0x0810, 0x0810, 0xFFFF}, // Y8-32
    {0x1010, 0x2828, 0x5454, 0xAAAA, 0x5555, 0x2A2A, 0x1414, 0x0808}, // Y8-33
    {0x0808, 0x0808, 0x1C1C, 0x3E3E, 0x5D5D, 0x2A2A, 0x1414, 0x0808}, // Y8-34
    {0x0808, 0x1414, 0x2A2A, 0x5555, 0x2A2A, 0x1414, 0x0808, 0x0000}, // Y8-35
    {0x4444, 0xAAAA, 0xFEFE, 0xAAAA, 0x7C7C, 0x2828, 0x1010, 0x0000}, // Y8-36
    {0xFFF0, 0x8010, 0x9F10, 0x9110, 0x91F0, 0x9000, 0x9FFF, 0x0000}, // Y8-37
    {0x0180, 0x03C0, 0x3FFC, 0x0FF0, 0x07E0, 0x07E0, 0x0E70, 0x0C30}, // Y8-38
    {0xF9FE, 0x8102, 0x9932, 0x9932, 0x9932, 0x8102, 0xFF3E, 0x0000}, // Y8-39
    {0x001C, 0x0022, 0x0E41, 0x1149, 0x1529, 0x0911, 0xC682, 0x3C7C}, // Y8-40
    {0xFFFF, 0x4040, 0x5E5E, 0x5252, 0x4242, 0x7E7E, 0x0000, 0xFFFF}, // Y8-41
    {0x3333, 0x6666, 0xCCCC, 0x9999, 0xCCCC, 0x6666, 0x3333, 0x0000}, // Y8-42
    {0xCCCC, 0x6666, 0x3333, 0x9999, 0x3333, 0x6666, 0xCCCC, 0x0000}, // Y8-43
    {0xFFFF, 0x0000, 0x7D7D, 0x1111, 0x1111, 0xD7D7, 0x0000, 0xFFFF}, // Y8-44
};
// The position in the table is the image index: the 31 "Y4-3" patterns come first and "Y4-4"
// follows, so inserting or moving a row changes the picture behind existing names. The elements
// stay 16 bits wide although 8 are used, so that patternRows can return all three tables through
// one pointer type.
constexpr std::uint16_t kMediumRows[][4] = {
    {0x10, 0x38, 0x10, 0x00}, // Y4-3-01
    {0xC7, 0xFF, 0xFF, 0xC7}, // Y4-3-02
    {0x3E, 0x14, 0x14, 0x00}, // Y4-3-03
    {0x10, 0x38, 0x7C, 0xFE}, // Y4-3-04
    {0x7F, 0x3E, 0x1C, 0x08}, // Y4-3-05
    {0x28, 0x10, 0x28, 0x00}, // Y4-3-06
    {0x14, 0x3E, 0x14, 0x00}, // Y4-3-07
    {0xC3, 0x3C, 0xC3, 0x00}, // Y4-3-08
    {0xFE, 0x22, 0xEF, 0x00}, // Y4-3-09
    {0x3E, 0x2A, 0x2A, 0x00}, // Y4-3-10
    {0x2A, 0x2A, 0x3E, 0x00}, // Y4-3-11
    {0x77, 0x22, 0x77, 0x00}, // Y4-3-12
    {0xEE, 0xAA, 0xEE, 0x00}, // Y4-3-13
    {0x22, 0x55, 0x88, 0x00}, // Y4-3-14
    {0x1E, 0x3C, 0x78, 0x00}, // Y4-3-15
    {0x78, 0x3C, 0x1E, 0x00}, // Y4-3-16
    {0xFA, 0x22, 0xAF, 0x00}, // Y4-3-17
    {0x88, 0x44, 0x22, 0x00}, // Y4-3-18
    {0x11, 0x22, 0x44, 0x00}, // Y4-3-19
    {0x3C, 0x24, 0x24, 0x00}, // Y4-3-20
    {0x2E, 0x6A, 0xEE, 0x00}, // Y4-3-21
    {0x2E, 0x2A, 0xEA, 0x00}, // Y4-3-22
    {0x10, 0x3C, 0x10, 0x00}, // Y4-3-23
    {0x7C, 0xC7, 0x7C, 0x00}, // Y4-3-24
    {0x7C, 0x44, 0xC7, 0x00}, // Y4-3-25
    {0x48, 0x24, 0x48, 0x00}, // Y4-3-26
    {0x12, 0x24, 0x12, 0x00}, // Y4-3-27
    {0x20, 0x60, 0xFC, 0x00}, // Y4-3-28
    {0x04, 0x06, 0x3F, 0x00}, // Y4-3-29
    {0xAA, 0x55, 0xAA, 0x00}, // Y4-3-30
    {0xAA, 0xDD, 0xAA, 0x00}, // Y4-3-31
    {0xFB, 0x8A, 0xA2, 0xBE}, // Y4-4-01
    {0x44, 0xEE, 0x77, 0x22}, // Y4-4-02
    {0xEE, 0x44, 0x66, 0x44}, // Y4-4-03
    {0x44, 0x44, 0xFF, 0x91}, // Y4-4-04
    {0xFF, 0x54, 0x44, 0xEE}, // Y4-4-05
    {0xCC, 0x55, 0x66, 0x00}, // Y4-4-06
    {0xCC, 0x44, 0x66, 0x00}, // Y4-4-07
    {0x4A, 0xEA, 0x44, 0x00}, // Y4-4-08
    {0xFF, 0x22, 0x66, 0x22}, // Y4-4-09
    {0x77, 0x22, 0x77, 0x22}, // Y4-4-10
    {0x38, 0x2E, 0xE2, 0x83}, // Y4-4-11
    {0xEE, 0xBA, 0x83, 0x00}, // Y4-4-12
    {0xC6, 0xAA, 0x93, 0x00}, // Y4-4-13
    {0xFF, 0x42, 0x42, 0xFF}, // Y4-4-14
    {0xFC, 0x88, 0x90, 0xC0}, // Y4-4-15
    {0xFF, 0xAA, 0x55, 0xAA}, // Y4-4-16
    {0xAA, 0x55, 0xAA, 0xFF}, // Y4-4-17
    {0x82, 0x54, 0x28, 0x10}, // Y4-4-18
    {0x92, 0x54, 0x38, 0x54}, // Y4-4-19
    {0xAA, 0x54, 0x38, 0x28}, // Y4-4-20
    {0x30, 0x44, 0x88, 0x30}, // Y4-4-21
    {0xB2, 0x42, 0x84, 0x9A}, // Y4-4-22
    {0x70, 0x44, 0x44, 0x1C}, // Y4-4-23
    {0x5E, 0x52, 0xF3, 0x5E}, // Y4-4-24
    {0x44, 0xFF, 0x44, 0x04}, // Y4-4-25
    {0xFE, 0x00, 0x92, 0xFE}, // Y4-4-26
    {0x33, 0x22, 0x66, 0xEE}, // Y4-4-27
    {0x33, 0xAA, 0x66, 0x00}, // Y4-4-28
    {0xFF, 0x44, 0x44, 0xFF}, // Y4-4-29
    {0xFF, 0x24, 0x24, 0xE7}, // Y4-4-30
    {0x33, 0x33, 0xCC, 0xCC}, // Y4-4-31
    {0x73, 0x52, 0x52, 0xDE}, // Y4-4-32
    {0x44, 0xC6, 0xEE, 0x00}, // Y4-4-33
    {0x3C, 0xFF, 0x3C, 0x00}, // Y4-4-34
    {0x88, 0x22, 0x09, 0x00}, // Y4-4-35
    {0xFC, 0xFC, 0xFC, 0x00}, // Y4-4-36
    {0xF0, 0x36, 0x36, 0xF0}, // Y4-4-37
};
constexpr std::uint16_t kSmallRows[][1] = {
    {0x42}, // Y1-01
    {0x18}, // Y1-02
    {0x64}, // Y1-03
    {0x3C}, // Y1-04
};

// Indices are checked against these constants, not against the tables themselves, so a table
// shorter than its constant would be read past its end. The asserts turn such a mismatch into a
// build error.
static_assert(std::size(kLargeRows) == kLargeImages);
static_assert(std::size(kMediumRows) == kMediumImages);
static_assert(std::size(kSmallRows) == kSmallImages);

bool startsWith(std::string_view s, std::string_view prefix)
{
    // substr clamps the count to the length of s, so a name shorter than the prefix compares
    // unequal instead of throwing: "Y" is not taken for "Y8".
    return s.substr(0, prefix.size()) == prefix;
}

// An empty vocabulary word (before the words are set) never matches.
bool contains(std::string_view s, const std::string& word)
{
    // find reports an empty word at position 0 of any text; without the first test every colour
    // word would count as a palette word while the vocabulary is unset.
    return !word.empty() && s.find(word) != std::string_view::npos;
}

// A decimal number made of the whole of s, leading blanks allowed; at most
// nine digits so it cannot overflow.
std::optional<int> decimal(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    // One sign at most is taken, and only after the blanks. In "- 5" the blank after the sign is
    // then met as a non-digit and the whole text is refused.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Tested after blanks and sign are gone, so those don't count towards the nine digits, and a
    // lone "+" or a blank text gives no number rather than 0.
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "37" the value goes 0, 3, then 3 * 10 + 7 = 37. Leading zeros do no harm: "07" gives
        // 7.
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Bytes [from, from + count) of s (0-based), shorter or empty near its end.
std::string_view part(std::string_view s, std::size_t from, std::size_t count)
{
    // string_view::substr throws when the start lies beyond the end, which a truncated name such
    // as "Y4" would cause; the guard turns that into an empty part, which decimal then refuses.
    return from >= s.size() ? std::string_view{} : s.substr(from, count);
}

} // namespace

// Looks at the first two characters alone, so a family result doesn't mean that the pattern
// exists: "Y8-99" is Large, yet imageIndexOf finds no image for it.
Family familyOf(std::string_view name)
{
    if (startsWith(name, "Y8"))
        return Family::Large;
    if (startsWith(name, "Y4"))
        return Family::Medium;
    if (startsWith(name, "Y1"))
        return Family::Small;
    return Family::None;
}

// The upper bound used by both imageIndexOf and patternRows. None has 0 images, so no index passes
// for it.
int familyImageCount(Family family)
{
    switch (family) {
    case Family::Large: return kLargeImages;
    case Family::Medium: return kMediumImages;
    case Family::Small: return kSmallImages;
    case Family::None: break;
    }
    return 0;
}

// Pixels along the border in one repeat of the pattern. It must agree with the lengths in
// patternRows and patternKind, which write the same numbers out again.
int familyLength(Family family)
{
    switch (family) {
    case Family::Large: return 16;
    case Family::Medium:
    case Family::Small: return 8;
    case Family::None: break;
    }
    return 0;
}

int familyThickness(Family family)
{
    switch (family) {
    case Family::Large: return 8;
    case Family::Medium: return 4;
    case Family::Small: return 1;
    case Family::None: break;
    }
    return 0;
}

// Reads the two digits at a fixed place that depends on the family. "Y8-07" has them at byte 3,
// giving 7 and index 6; "Y4-4-05" has them at byte 5, giving 5 + 31 = 36 and index 35. Missing or
// non-numeric digits give an empty result.
std::optional<int> imageIndexOf(std::string_view name)
{
    const Family family = familyOf(name);
    std::optional<int> number;
    switch (family) {
    case Family::Large:
    case Family::Small:
        number = decimal(part(name, 3, 2));
        break;
    case Family::Medium:
        number = decimal(part(name, 5, 2));
        // Numbering restarts at 01 in the "Y4-4" group, while the images run on after the 31 of
        // "Y4-3".
        if (number && startsWith(name, "Y4-4"))
            *number += 31;
        break;
    case Family::None:
        return std::nullopt;
    }
    if (!number)
        return std::nullopt;
    // Names count from 1 and images from 0. "Y8-00" becomes -1 and "Y8-45" becomes 44, one past
    // the last large image; both are refused.
    const int index = *number - 1;
    if (index < 0 || index >= familyImageCount(family))
        return std::nullopt;
    return index;
}

// Returns a view into the static tables, so the rows need no freeing and stay valid for the whole
// run. An index out of range or the family None gives a null row pointer, which patternImage
// tests.
PatternRows patternRows(Family family, int index)
{
    if (index < 0 || index >= familyImageCount(family))
        return {};
    const auto i = static_cast<std::size_t>(index);
    switch (family) {
    case Family::Large: return {kLargeRows[i], 16, 8};
    case Family::Medium: return {kMediumRows[i], 8, 4};
    case Family::Small: return {kSmallRows[i], 8, 1};
    case Family::None: break;
    }
    return {};
}

QImage patternImage(Family family, int index)
{
    const PatternRows p = patternRows(family, index);
    if (!p.rows)
        return {};
    // Format_RGB32 stores a pixel in 32 bits, the size of QRgb; the cast of scanLine below depends
    // on it, so the format and the cast must change together.
    QImage image(p.length, p.thickness, QImage::Format_RGB32);
    for (int y = 0; y < p.thickness; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const unsigned row = p.rows[y];
        for (int x = 0; x < p.length; ++x) {
            // The leftmost pixel is the highest bit in use. The first row of Y8-01 is 0x0100, bit
            // 8 alone: with length 16 the shift is 15 - x, so only x = 7 is lit.
            const bool lit = (row >> (p.length - 1 - x)) & 1U;
            line[x] = lit ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
        }
    }
    return image;
}

QImage patternImageForName(std::string_view name)
{
    const Family family = familyOf(name);
    if (family == Family::None)
        return {};
    if (const auto index = imageIndexOf(name))
        return patternImage(family, *index);
    // The family is known but the number is not, as in "Y8-99": the caller still gets a picture of
    // the family's size, here 16 x 8, all black. The fill is needed because a new QImage has
    // uninitialised pixels. Only a name without a family gives a null image.
    QImage blank(familyLength(family), familyThickness(family), QImage::Format_RGB32);
    blank.fill(qRgb(0, 0, 0));
    return blank;
}

PatternKind patternKind(std::string_view name)
{
    // The last two numbers of each result match familyThickness and familyLength. An unknown name
    // ends with the same values as the no-border word, so callers can't tell the two apart from
    // this result.
    if (name == SNoBorder)
        return {1, 0, 0};
    switch (familyOf(name)) {
    case Family::Large: return {2, 8, 16};
    case Family::Medium: return {3, 4, 8};
    case Family::Small: return {4, 1, 8};
    case Family::None: break;
    }
    return {1, 0, 0};
}

// Besides returning the kind, this overwrites BorderLength of the current program, with 0 when the
// name has no family. Use patternKind where the program must stay unchanged.
int lsbk_hy_z(const std::string& name)
{
    const PatternKind k = patternKind(name);
    currentProgram().BorderLength = k.length;
    return k.kind;
}

bool applyFamilySizes(std::string_view name, std::int32_t& length, std::int32_t& thickness)
{
    // For the no-border word only the length is cleared and the caller's thickness keeps its
    // value. An unknown name takes the path below instead, which sets both to 0; false is returned
    // in either case.
    if (name == SNoBorder) {
        length = 0;
        return false;
    }
    const Family family = familyOf(name);
    length = familyLength(family);
    thickness = familyThickness(family);
    return family != Family::None;
}

// --- mode ---------------------------------------------------------------

ModeChoice borderModeChoice(std::string_view word)
{
    // The whole word must match. The clockwise word has no test of its own: it shares the final
    // return with empty and unknown words, giving 3. The codes don't follow the order of the
    // tests, so Ccw is 5 and Flash is 6.
    if (word == SBorderStatic)
        return {1, ModeItem::Static};
    if (word == SBorderBlinkCw)
        return {2, ModeItem::BlinkCw};
    if (word == SBorderBlinkCcw)
        return {4, ModeItem::BlinkCcw};
    if (word == SBorderFlash)
        return {6, ModeItem::Flash};
    if (word == SBorderCcw)
        return {5, ModeItem::Ccw};
    return {3, ModeItem::Cw};
}

int lsbk_fanshi_z(std::string_view word) { return borderModeChoice(word).code; }

// The reverse of borderModeChoice, used to go from an item to its word. The result refers to the
// vocabulary's own string, so it shows later changes of that word; copy it to keep the present
// text.
const std::string& modeCaption(ModeItem item)
{
    switch (item) {
    case ModeItem::Static: return SBorderStatic;
    case ModeItem::BlinkCw: return SBorderBlinkCw;
    case ModeItem::BlinkCcw: return SBorderBlinkCcw;
    case ModeItem::Ccw: return SBorderCcw;
    case ModeItem::Flash: return SBorderFlash;
    case ModeItem::Cw: break;
    }
    return SBorderCw;
}

// --- speed --------------------------------------------------------------

SpeedChoice speedChoice(std::string_view word)
{
    // Medium is the default, so an empty or unknown word gives code 2 like the medium word itself.
    if (word == SSpeedFast)
        return {1, SpeedItem::Fast};
    if (word == SSpeedSlow)
        return {3, SpeedItem::Slow};
    return {2, SpeedItem::Mid};
}

int result_bj_sudu(std::string_view word) { return speedChoice(word).code; }

// A second scale for the same three items: fast, medium and slow are 2, 4 and 10 here but 1, 2 and
// 3 in result_bj_sudu. The two results can't be exchanged.
int lsbk_sudu_z(std::string_view word)
{
    switch (speedChoice(word).item) {
    case SpeedItem::Fast: return 2;
    case SpeedItem::Slow: return 10;
    case SpeedItem::Mid: break;
    }
    return 4;
}

const std::string& speedCaption(SpeedItem item)
{
    switch (item) {
    case SpeedItem::Fast: return SSpeedFast;
    case SpeedItem::Slow: return SSpeedSlow;
    case SpeedItem::Mid: break;
    }
    return SSpeedMid;
}

// --- border colour ------------------------------------------------------

ColorChoice borderColorChoice(std::string_view word)
{
    // Fixed colours must match the whole word. Red is the fallback with code 1, which also covers
    // empty and unknown words.
    if (word == SGreenBorder)
        return {2, ColorItem::Green};
    if (word == SYellowBorder)
        return {3, ColorItem::Yellow};
    if (word == STriColorBorder)
        return {4, ColorItem::TriColor};
    if (word == SBlueBorder)
        return {5, ColorItem::Blue};
    if (word == SFuchsiaBorder)
        return {6, ColorItem::Fuchsia};
    if (word == SAquaBorder)
        return {7, ColorItem::Aqua};
    if (word == SWhiteBorder)
        return {8, ColorItem::White};
    if (word == SRainbowBorder)
        return {9, ColorItem::Rainbow};
    // Searched for inside the word, since a stored palette word carries a cell number: "高级12" has
    // to give Advanced too. The number isn't checked here, so "高级99" also gives 10; paletteIndex
    // decides whether it names an entry.
    if (contains(word, SAdvancedBorder))
        return {10, ColorItem::Advanced};
    return {1, ColorItem::Red};
}

// Knows four codes only. Blue, which borderColorChoice codes as 5, gives 1 here, as do the other
// later colours and the palette words.
int lsbk_yanse_z(std::string_view word)
{
    if (word == SGreenBorder)
        return 2;
    if (word == SYellowBorder)
        return 3;
    if (word == STriColorBorder)
        return 4;
    return 1;
}

// For Advanced this is the bare caption without a cell number, so a chosen cell can't be recovered
// from the item; the stored word has to be kept for that.
const std::string& borderColorCaption(ColorItem item)
{
    switch (item) {
    case ColorItem::Green: return SGreenBorder;
    case ColorItem::Yellow: return SYellowBorder;
    case ColorItem::TriColor: return STriColorBorder;
    case ColorItem::Blue: return SBlueBorder;
    case ColorItem::Fuchsia: return SFuchsiaBorder;
    case ColorItem::Aqua: return SAquaBorder;
    case ColorItem::White: return SWhiteBorder;
    case ColorItem::Rainbow: return SRainbowBorder;
    case ColorItem::Advanced: return SAdvancedBorder;
    case ColorItem::Red: break;
    }
    return SRedBorder;
}

// The icon numbers follow neither the codes nor the order of the items, so they can't be computed
// from them. Advanced has one icon whichever palette cell was chosen.
int borderColorIcon(ColorItem item)
{
    switch (item) {
    case ColorItem::Green: return 81;
    case ColorItem::Yellow: return 80;
    case ColorItem::TriColor: return 78;
    case ColorItem::Blue: return 104;
    case ColorItem::Fuchsia: return 100;
    case ColorItem::Aqua: return 101;
    case ColorItem::White: return 98;
    case ColorItem::Rainbow: return 97;
    case ColorItem::Advanced: return 107;
    case ColorItem::Red: break;
    }
    return 79;
}

// --- background ---------------------------------------------------------

BgModeChoice backgroundModeChoice(std::string_view word)
{
    // Captions are counted from 1 up to and including size(), so the third caption gives 3 and 3.
    // A word that matches none gives 0 and 1, the only result whose two numbers differ.
    for (int i = 1; i <= BgModeCaptions.size(); ++i) {
        if (word == BgModeCaptions[i])
            return {i, i};
    }
    return {0, 1};
}

int Result_bj_fanshi(std::string_view word) { return backgroundModeChoice(word).code; }

ColorChoice backgroundColorChoice(std::string_view word)
{
    // Gives the same codes and items as borderColorChoice but compares with the background's own
    // words, so a word must go to the function of its kind: a border word that differs from these
    // would end as red.
    if (word == SGreen)
        return {2, ColorItem::Green};
    if (word == SYellow)
        return {3, ColorItem::Yellow};
    if (word == SRedYellowGreen)
        return {4, ColorItem::TriColor};
    if (word == SBlue)
        return {5, ColorItem::Blue};
    if (word == SFuchsia)
        return {6, ColorItem::Fuchsia};
    if (word == SAqua)
        return {7, ColorItem::Aqua};
    if (word == SWhite)
        return {8, ColorItem::White};
    if (word == SRainbow)
        return {9, ColorItem::Rainbow};
    if (contains(word, SAdvancedColor))
        return {10, ColorItem::Advanced};
    return {1, ColorItem::Red};
}

const std::string& backgroundColorCaption(ColorItem item)
{
    switch (item) {
    case ColorItem::Green: return SGreen;
    case ColorItem::Yellow: return SYellow;
    case ColorItem::TriColor: return SRedYellowGreen;
    case ColorItem::Blue: return SBlue;
    case ColorItem::Fuchsia: return SFuchsia;
    case ColorItem::Aqua: return SAqua;
    case ColorItem::White: return SWhite;
    case ColorItem::Rainbow: return SRainbow;
    case ColorItem::Advanced: return SAdvancedColor;
    case ColorItem::Red: break;
    }
    return SRed;
}

// --- colours ------------------------------------------------------------

TColor fixedColor(ColorItem item)
{
    // Red also stands in for TriColor, Rainbow and Advanced, which have no single fixed colour;
    // for a palette word the actual colour comes from paletteColor. Green is the half-bright 128,
    // not 255.
    switch (item) {
    case ColorItem::Green: return rgbColor(0, 128, 0);
    case ColorItem::Yellow: return rgbColor(255, 255, 0);
    case ColorItem::Blue: return rgbColor(0, 0, 255);
    case ColorItem::Fuchsia: return rgbColor(255, 0, 255);
    case ColorItem::Aqua: return rgbColor(0, 255, 255);
    case ColorItem::White: return rgbColor(255, 255, 255);
    case ColorItem::Red:
    case ColorItem::TriColor:
    case ColorItem::Rainbow:
    case ColorItem::Advanced: break;
    }
    return rgbColor(255, 0, 0);
}

std::optional<int> paletteIndex(std::string_view storedWord)
{
    // "高级" is the same text for borders and backgrounds.
    const std::string& marker = SAdvancedBorder.empty() ? SAdvancedColor : SAdvancedBorder;
    // With no marker set, find would succeed at position 0 and a plain number such as "12" would
    // pass for a palette entry.
    if (marker.empty())
        return std::nullopt;
    const std::size_t at = storedWord.find(marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    // All that follows the marker must be the number: "高级12" leaves "12" and gives 12, while "高级"
    // alone leaves nothing and gives no entry.
    const auto n = decimal(storedWord.substr(at + marker.size()));
    // Refuses a negative number and one at or past the palette's size, so paletteColor can cast
    // and index without a check of its own.
    if (!n || *n < 0 || *n >= static_cast<int>(PaletteColors.size()))
        return std::nullopt;
    return n;
}

TColor paletteColor(std::string_view storedWord, TColor fallback)
{
    const auto n = paletteIndex(storedWord);
    // The fallback covers every word without a valid entry, a plain colour word as well as a
    // palette word with a bad number.
    return n ? PaletteColors[static_cast<std::size_t>(*n)] : fallback;
}

} // namespace qm::border
