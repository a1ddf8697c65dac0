/*
 * Pure calculations behind the canvas and its property panels: panel layout, cell clamping, area
 * overlaps, area numbering, display values and time parsing. The functions keep no state between
 * calls; they work from their arguments and from lookup tables of the model. Geometry that could
 * pass the int range is summed in 64 bits and brought back with saturate. For overlaps, cells
 * become rectangles through rectOf, panduanchongdie combines the two extent tests, and
 * overlapMarks applies it to the pairs of a list.
 */
#include "canvas/canvas_rules.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "model/area_kinds.h"
#include "model/display_effects.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/locale_formats.h"

namespace qm::canvas {

namespace {

constexpr int kMinWidth = 16;
constexpr int kMinHeight = 8;
// Serves both as the image index of the advanced colour and as the base of the palette codes: code
// 107 is palette entry 0, 109 is entry 2.
constexpr int kAdvancedIcon = 107;
constexpr int kPaletteSize = static_cast<int>(std::tuple_size_v<decltype(PaletteColors)>);

int saturate(std::int64_t v)
{
    // A plain narrowing cast would wrap an oversized sum to an unrelated value; clamping first
    // keeps its sign and order.
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

// ---------------------------------------------------------------------------

ScreenPanelSize screenPanelSize(int widthDots, int heightDots, int progBorderWidth)
{
    ScreenPanelSize s;
    // The width must use the adjusted border, not the argument: 128 dots with border 1 give 128 +
    // 2 + 20 = 150, with border 8 they give 148.
    s.progBorderWidth = progBorderWidth > 1 ? 0 : progBorderWidth;
    s.width = saturate(std::int64_t{widthDots} + 2 * std::int64_t{s.progBorderWidth} + 2 * kScreenPanelInset);
    s.height = saturate(std::int64_t{heightDots} + 2 * kScreenPanelInset);
    return s;
}

ScreenPanelLayout screenPanelLayout(int panelWidth, int panelHeight, int topThickness, int bottomThickness,
                                    int leftThickness, int rightThickness)
{
    // Each border panel keeps its thickness; MainPanel takes what is left
    // (nothing when the borders fill the client area).
    const int x0 = kScreenPanelInset;
    const int y0 = kScreenPanelInset;
    const int cw = std::max(0, panelWidth - 2 * kScreenPanelInset);
    const int ch = std::max(0, panelHeight - 2 * kScreenPanelInset);
    const int t = std::max(0, topThickness);
    const int b = std::max(0, bottomThickness);
    const int l = std::max(0, leftThickness);
    const int r = std::max(0, rightThickness);
    // Middle and inner stop at 0, so borders thicker than the client area leave main empty, never
    // inverted. A 148 x 52 panel with four borders of 8 has a client area of 128 x 32, a middle of
    // 16 and an inner width of 112, so main is (18, 18, 130, 34).
    const int middle = std::max(0, ch - t - b);
    const int inner = std::max(0, cw - l - r);

    ScreenPanelLayout out;
    out.top = {x0, y0, x0 + cw, y0 + t};
    out.bottom = {x0, y0 + ch - b, x0 + cw, y0 + ch};
    // Left and right span only the middle rows; the corners belong to the top and bottom panels.
    out.left = {x0, y0 + t, x0 + l, y0 + t + middle};
    out.right = {x0 + cw - r, y0 + t, x0 + cw, y0 + t + middle};
    out.main = {x0 + l, y0 + t, x0 + l + inner, y0 + t + middle};
    return out;
}

// ---------------------------------------------------------------------------

CellBounds clampIntoPanel(CellBounds b, int pw, int ph)
{
    // The minimum is applied before the panel limit so that a small panel wins: in a panel 10
    // wide, a width of 3 is raised to 16 and then cut to 10.
    if (b.Height < kMinHeight)
        b.Height = kMinHeight;
    if (b.Height > ph)
        b.Height = ph;
    if (b.Width < kMinWidth)
        b.Width = kMinWidth;
    if (b.Width > pw)
        b.Width = pw;
    if (b.Left < 0)
        b.Left = 0;
    if (b.Top < 0)
        b.Top = 0;
    if (b.Width > pw) {
        b.Left = 0;
        b.Width = pw;
    }
    if (b.Height > ph) {
        b.Top = 0;
        b.Height = ph;
    }
    // Position is corrected last because it depends on the final size. In a panel 128 wide, a cell
    // at 120 with width 16 would end at 136, so it moves to 112. The 64-bit sum keeps a huge Left
    // from overflowing.
    if (std::int64_t{b.Left} + b.Width > pw)
        b.Left = pw - b.Width;
    if (std::int64_t{b.Top} + b.Height > ph)
        b.Top = ph - b.Height;
    return b;
}

int snapTo8(int v)
{
    // Adding 4 before the truncating division makes it round: 11 becomes 15 / 8 = 1, so 8, while
    // 12 becomes 16 / 8 = 2, so 16.
    return saturate((std::int64_t{v} + 4) / 8 * 8);
}

CellBounds clampAndSnapOnRelease(CellBounds b, int pw, int ph)
{
    // Unlike clampIntoPanel, this applies no minimum size.
    if (b.Height > ph)
        b.Height = ph;
    if (b.Width > pw)
        b.Width = pw;
    if (b.Left < 0)
        b.Left = 0;
    if (b.Top < 0)
        b.Top = 0;
    if (std::int64_t{b.Left} + b.Width > pw)
        b.Left = pw - b.Width;
    if (std::int64_t{b.Top} + b.Height > ph)
        b.Top = ph - b.Height;
    // Clamping can leave a position off the grid, such as 60 for a cell 40 wide in a panel 100
    // wide, so the snap has to follow it.
    b.Left = snapTo8(b.Left);
    b.Width = snapTo8(b.Width);
    return b;
}

int innerSide(int side, int border)
{
    // A side of 32 with border 4 gives 24; a side of 8 with the same border would give 0 and is
    // held at 1.
    return saturate(std::max<std::int64_t>(1, std::int64_t{side} - 2 * std::int64_t{border}));
}

std::int64_t olderPageRowBytes(int series, std::int64_t areaWidth, std::int64_t programBorder,
                               std::int64_t areaBorder, std::int32_t effect)
{
    // Widening by 8 dots adds exactly one byte: an area 64 wide takes 9 bytes a row instead of 8.
    // Division drops a partial byte, so 60 dots without widening give 7.
    if (series == 0) {
        const bool wide = programBorder >= 4 && programBorder <= 7 && !qm::scrollsSideways(effect);
        return wide ? (areaWidth + 8) / 8 : areaWidth / 8;
    }
    // Every series other than 0 comes here. With a program border of 4, an area 64 wide takes 9
    // bytes when its own border is under 4, 7 when it is 4, and 8 when it is thicker.
    if (programBorder == 4 && areaBorder < 4)
        return (areaWidth + 8) / 8;
    if (programBorder == 4 && areaBorder == 4)
        return (areaWidth - 8) / 8;
    return areaWidth / 8;
}

std::int64_t olderPageRows(int series, std::int64_t areaHeight, std::int64_t areaBorder)
{
    return series == 0 ? areaHeight : areaHeight - 2 * areaBorder;
}

// ---------------------------------------------------------------------------

TRect rectOf(const CellBounds& b)
{
    return {b.Left, b.Top, saturate(std::int64_t{b.Left} + b.Width), saturate(std::int64_t{b.Top} + b.Height)};
}

bool panduanyitiaozhixian(const TRect& a, const TRect& b)
{
    // The strict comparison makes touching edges count as apart: extents 0..16 and 16..32 compare
    // 16 < 16. An empty extent overlaps nothing for the same reason.
    return std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

bool panduanyitiaoshuxiang(const TRect& a, const TRect& b)
{
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right);
}

bool panduanchongdie(const TRect& a, const TRect& b)
{
    // Both extents must overlap, since two areas side by side share rows without sharing a pixel.
    return panduanyitiaoshuxiang(a, b) && panduanyitiaozhixian(a, b);
}

std::vector<bool> overlapMarks(const std::vector<TRect>& rects)
{
    std::vector<bool> marked(rects.size(), false);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Starting at i + 1 tests each pair once and never a rectangle against itself; a hit marks
        // both partners.
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            if (panduanchongdie(rects[i], rects[j]))
                marked[i] = marked[j] = true;
        }
    }
    return marked;
}

// ---------------------------------------------------------------------------

int lowestFreeAreaNumber(const std::string& typeWord, const std::vector<std::string>& namesInUse)
{
    // Only the numbers that follow this word matter; collect them once.
    const std::string prefix = typeWord + "-";
    std::set<long long> used;
    for (const std::string& name : namesInUse) {
        // Names with nothing after the dash are dropped here, which makes digits.front() below
        // valid.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size());
        if (digits.front() == '0' || digits.front() == '+' || digits.front() == '-')
            continue; // "-01" is not how a number is written, so it blocks nothing
        long long n = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The whole rest must be a number: "12a" stops early and a number too long for long long
        // reports an error, so neither blocks a number.
        if (ec == std::errc{} && end == digits.data() + digits.size())
            used.insert(n);
    }
    int n = 1;
    // Finds the first gap: with 1, 2 and 4 in use the result is 3.
    while (used.count(n) != 0)
        ++n;
    return n;
}

std::optional<AreaPanelChoice> panelForAreaText(std::string_view text)
{
    const std::optional<AreaKind> kind = areaKindInText(text, KindWordOrder::Cell);
    if (!kind)
        return std::nullopt;
    const AreaKindRow& row = areaKindRow(*kind);
    // The panel alone does not tell an animation from colourful text, so the flag comes from the
    // row's media kind.
    return AreaPanelChoice{row.panel, row.clockKind, row.media == MediaKind::Animation};
}

// ---------------------------------------------------------------------------

ColorDisplay colorDisplay(std::int32_t code, bool textColourItem)
{
    ColorDisplay d;
    // Negative codes also take this branch; they stay as the image index and get the default
    // caption below.
    if (code < kAdvancedIcon) {
        d.imageIndex = code;
    } else if (const std::int64_t tag = std::int64_t{code} - kAdvancedIcon; tag < kPaletteSize) {
        d.imageIndex = kAdvancedIcon;
        d.advanced = true;
        d.tag = static_cast<int>(tag);
        d.fontColor = PaletteColors[static_cast<std::size_t>(tag)];
    } else {
        d.imageIndex = 79; // no such palette entry: the default red
    }
    // Switching on the image index instead of the code gives all palette colours one caption, and
    // lets a code past the palette, already turned into 79, fall to red.
    switch (d.imageIndex) {
    case 78: d.caption = textColourItem ? SColorPerChar : SRed; break;
    case 81: d.caption = SGreen; break;
    case 80: d.caption = SYellow; break;
    case 104: d.caption = SBlue; break;
    case 100: d.caption = SFuchsia; break;
    case 101: d.caption = SAqua; break;
    case 98: d.caption = SWhite; break;
    case 97: d.caption = SRainbow; break;
    case kAdvancedIcon: d.caption = SAdvancedColor; break;
    default: d.caption = SRed; break;
    }
    return d;
}

int fontWordIndex(const std::string& word, const std::vector<std::string>& items)
{
    // Only these two words are looked up; any other word gives 1 even if the list contains it.
    if (!word.empty() && (word == SThinWord || word == SBoldWord)) {
        const auto it = std::find(items.begin(), items.end(), word);
        if (it != items.end())
            return static_cast<int>(it - items.begin());
    }
    return 1;
}

FormatShow formatRule(std::int32_t format)
{
    FormatShow f;
    f.checked = format >= 1;
    if (f.checked)
        f.listIndex = format - 1;
    return f;
}

int listIndexOr(std::int32_t value, int count, int fallback)
{
    // With a count of 0 neither test can pass, so the result is -1.
    if (value >= 0 && value < count)
        return value;
    if (fallback >= 0 && fallback < count)
        return fallback;
    return -1;
}

std::optional<std::string> effectNameOf(std::int32_t effect)
{
    // Bounded by the shorter of the two tables, so an accepted index is valid in both.
    const std::size_t rows = std::min(displayEffects().size(), EffectNames.size());
    if (effect < 0 || static_cast<std::size_t>(effect) >= rows)
        return std::nullopt;
    return EffectNames[static_cast<std::size_t>(effect)];
}

// ---------------------------------------------------------------------------

char dateSeparatorOf(std::string_view text)
{
    char found = 0;
    // There is no early exit, so a later separator replaces an earlier one: "1-2/3" gives '/'.
    for (char c : {'-', '.', '/'}) {
        if (text.find(c) != std::string_view::npos)
            found = c;
    }
    return found;
}

std::string replaceSeparator(std::string text, char from, char to)
{
    // 0 is what dateSeparatorOf returns when it finds nothing, so its result can be passed on
    // unchecked.
    if (from != 0)
        std::replace(text.begin(), text.end(), from, to);
    return text;
}

ClockTime toTime(std::string_view text)
{
    const auto fail = [&]() -> ConvertError {
        return ConvertError(quotedValue(text) + " is not a valid time");
    };
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    while (true) {
        const std::size_t colon = text.find(':', pos);
        const std::string_view field = text.substr(pos, colon == std::string_view::npos ? text.npos : colon - pos);
        // The count test stops a fourth field before it could be written past parts. An empty
        // field covers "12:" and "::".
        if (count == 3 || field.empty() || field.size() > 2)
            throw fail();
        int v = 0;
        // from_chars accepts a minus sign, hence the test for v < 0; comparing end rejects
        // trailing characters as in "1x".
        const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
        if (ec != std::errc{} || end != field.data() + field.size() || v < 0)
            throw fail();
        parts[count++] = v;
        if (colon == std::string_view::npos)
            break;
        pos = colon + 1;
    }
    // One field alone is refused; with two, the seconds keep their initial 0, so "8:5" reads as 8
    // hours, 5 minutes, 0 seconds.
    if (count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        throw fail();
    return {parts[0], parts[1], parts[2]};
}

} // namespace qm::canvas
