#include "model/area_kinds.h"

#include <cstddef>

#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm {

namespace {

using Render = RenderFamily;
using Defaults = AreaDefaults;

// kind, word, panel, clock kind, render family, older card code, defaults.
const AreaKindRow kKinds[] = {
    {AreaKind::MultiLine, &STypeMultiLine, 1, 0, Render::Text, 1, Defaults::Text},
    {AreaKind::SingleLine, &STypeSingleLine, 1, 0, Render::Text, 2, Defaults::Text},
    {AreaKind::Subtitle, &STypeSubtitle, 2, 0, Render::Rich, 3, Defaults::Text},
    {AreaKind::ColorText, &STypeColorText, 3, 0, Render::Media, 5, Defaults::Media},
    {AreaKind::ImageText, &STypeImageText, 2, 0, Render::Rich, 4, Defaults::Text},
    {AreaKind::Picture, &STypePicture, 7, 0, Render::Media, 5, Defaults::Media},
    {AreaKind::Animation, &STypeAnimation, 3, 0, Render::Media, 5, Defaults::Media},
    {AreaKind::DigitalClock, &STypeDigitalClock, 5, 2, Render::Clock, 7, Defaults::DigitalClock},
    {AreaKind::DialClock, &STypeDialClock, 4, 1, Render::Clock, 6, Defaults::DialClock},
    {AreaKind::Timer, &STypeTimer, 6, 3, Render::Clock, 8, Defaults::Countdown},
    {AreaKind::Weather, &STypeWeather, 0, 0, Render::None, 1, Defaults::None},
    {AreaKind::TempHumNoise, &STypeTempHumNoise, 0, 0, Render::None, 1, Defaults::None},
    {AreaKind::PicTextTable, &STypePicTextTable, 2, 0, Render::Rich, 3, Defaults::Text},
};

// The first-match orders of areaKindInText.
constexpr AreaKind kCellOrder[] = {
    AreaKind::MultiLine, AreaKind::SingleLine, AreaKind::Subtitle,  AreaKind::PicTextTable,
    AreaKind::ImageText, AreaKind::Picture,    AreaKind::Animation, AreaKind::ColorText,
    AreaKind::DialClock, AreaKind::DigitalClock, AreaKind::Timer,
};
constexpr AreaKind kTreeNodeOrder[] = {
    AreaKind::MultiLine, AreaKind::SingleLine, AreaKind::PicTextTable, AreaKind::Subtitle,
    AreaKind::ImageText, AreaKind::Animation,  AreaKind::ColorText,    AreaKind::Picture,
    AreaKind::DialClock, AreaKind::DigitalClock, AreaKind::Timer,
};

} // namespace

bool holdsWord(std::string_view text, std::string_view word)
{
    if (word.empty() || word.size() > text.size())
        return false;
    for (std::size_t start : gbk::charStarts(text)) {
        if (text.size() - start < word.size())
            break;
        if (text.compare(start, word.size(), word) == 0)
            return true;
    }
    return false;
}

std::span<const AreaKindRow> areaKinds() { return kKinds; }

const AreaKindRow& areaKindRow(AreaKind kind) { return kKinds[static_cast<std::size_t>(kind) - 1]; }

std::optional<AreaKind> areaKindOf(std::string_view storedWord)
{
    if (storedWord.empty())
        return std::nullopt;
    for (const AreaKindRow& row : kKinds)
        if (*row.word == storedWord)
            return row.kind;
    return std::nullopt;
}

std::optional<AreaKind> areaKindInText(std::string_view text, KindWordOrder order)
{
    const std::span<const AreaKind> kinds =
        order == KindWordOrder::Cell ? std::span<const AreaKind>(kCellOrder) : std::span<const AreaKind>(kTreeNodeOrder);
    for (const AreaKind kind : kinds)
        if (holdsWord(text, *areaKindRow(kind).word))
            return kind;
    return std::nullopt;
}

} // namespace qm
