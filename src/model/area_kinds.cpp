/*
 * Holds one row of traits for each area kind and finds rows by type number, by the exact stored
 * word, or by a word contained in a longer text. The constant table is checked at compile time to
 * stand in type-number order, so a row is reached by index, kind minus one. Lookups read a mutable
 * copy of the table, in which a ScopedAreaKindRow swaps one row for its lifetime. Rows point at
 * the vocabulary's strings rather than copy them, so a word match follows what those strings hold
 * at the time of the call.
 */
#include "model/area_kinds.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "model/vocabulary.h"
#include "platform/gbk.h"

namespace qm {

namespace {

using Render = RenderFamily;
using Defaults = AreaDefaults;
using Panel = AreaPanel;
using Clock = ClockKind;
using Lines = TextLines;
using Editor = RichEditor;
using Media = MediaKind;
using Older = OlderRecord;
using Picture = AreaPictureClass;
using Preview = PreviewPlay;
using Effect = OnEffectChange;
using Inset = BorderInset;

// The picture-text-table's word holds the picture's: the older families'
// image counts it as a still picture.
constexpr AreaKindRow kKinds[] = {
    // kind, word, panel, clock kind, render family, older card code, defaults,
    // text lines, rich road, rich editor, media, older record, program picture,
    // preview, effect change, border inset.
    {AreaKind::MultiLine, &STypeMultiLine, Panel::Text, Clock::None, Render::Text, 1, Defaults::Text,
     Lines::Multi, RichRoad::None, Editor::None, Media::None, Older::Text, Picture::Text,
     Preview::Pages, Effect::Rerender, Inset::Inside},
    {AreaKind::SingleLine, &STypeSingleLine, Panel::Text, Clock::None, Render::Text, 2, Defaults::Text,
     Lines::Single, RichRoad::None, Editor::None, Media::None, Older::Text, Picture::Text,
     Preview::Pages, Effect::Rerender, Inset::Inside},
    {AreaKind::Subtitle, &STypeSubtitle, Panel::RichText, Clock::None, Render::Rich, 3, Defaults::Text,
     Lines::None, RichRoad::LedCells, Editor::Subtitle, Media::None, Older::Text, Picture::Text,
     Preview::Pages, Effect::Keep, Inset::Inside},
    {AreaKind::ColorText, &STypeColorText, Panel::Animation, Clock::None, Render::Media, 5, Defaults::Media,
     Lines::None, RichRoad::None, Editor::None, Media::ColorText, Older::Frames, Picture::Frames,
     Preview::Frames, Effect::Keep, Inset::Inside},
    {AreaKind::ImageText, &STypeImageText, Panel::RichText, Clock::None, Render::Rich, 4, Defaults::Text,
     Lines::None, RichRoad::Pages, Editor::ImageText, Media::None, Older::Text, Picture::Other,
     Preview::ImagePages, Effect::Keep, Inset::Inside},
    {AreaKind::Picture, &STypePicture, Panel::Picture, Clock::None, Render::Media, 5, Defaults::Media,
     Lines::None, RichRoad::None, Editor::None, Media::Picture, Older::Still, Picture::Frames,
     Preview::FirstFrame, Effect::Keep, Inset::Inside},
    {AreaKind::Animation, &STypeAnimation, Panel::Animation, Clock::None, Render::Media, 5, Defaults::Media,
     Lines::None, RichRoad::None, Editor::None, Media::Animation, Older::Frames, Picture::Frames,
     Preview::Frames, Effect::Keep, Inset::Inside},
    {AreaKind::DigitalClock, &STypeDigitalClock, Panel::DigitalClock, Clock::Digital, Render::Clock, 7,
     Defaults::DigitalClock, Lines::None, RichRoad::None, Editor::None, Media::None, Older::DigitalClock,
     Picture::Clock, Preview::DigitalClock, Effect::Keep, Inset::Over},
    {AreaKind::DialClock, &STypeDialClock, Panel::DialClock, Clock::Dial, Render::Clock, 6, Defaults::DialClock,
     Lines::None, RichRoad::None, Editor::None, Media::None, Older::DialClock, Picture::Clock,
     Preview::DialClock, Effect::Keep, Inset::Over},
    {AreaKind::Timer, &STypeTimer, Panel::Countdown, Clock::Countdown, Render::Clock, 8, Defaults::Countdown,
     Lines::None, RichRoad::None, Editor::None, Media::None, Older::Countdown, Picture::Timer,
     Preview::Countdown, Effect::Keep, Inset::Over},
    {AreaKind::Weather, &STypeWeather, Panel::None, Clock::None, Render::None, 1, Defaults::None,
     Lines::None, RichRoad::None, Editor::None, Media::None, Older::Plain, Picture::Other,
     Preview::None, Effect::Keep, Inset::Inside},
    {AreaKind::TempHumNoise, &STypeTempHumNoise, Panel::None, Clock::None, Render::None, 1, Defaults::None,
     Lines::None, RichRoad::None, Editor::None, Media::None, Older::Plain, Picture::Other,
     Preview::None, Effect::Keep, Inset::Inside},
    {AreaKind::PicTextTable, &STypePicTextTable, Panel::RichText, Clock::None, Render::Rich, 3, Defaults::Text,
     Lines::None, RichRoad::LedCells, Editor::Table, Media::None, Older::Still, Picture::Other,
     Preview::Pages, Effect::Keep, Inset::Inside},
};

// Row i, counted from 0, must carry type number i + 1: MultiLine (1) at index 0, PicTextTable (13)
// at index 12. areaKindRow and ScopedAreaKindRow index by this rule, so a row out of place would
// hand out another kind's traits.
constexpr bool inTypeOrder()
{
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i + 1)
            return false;
    return true;
}
static_assert(inTypeOrder(), "row n is the kind of type number n");

// The rows in force: the table's, or a test's replacement (ScopedAreaKindRow).
std::array<AreaKindRow, std::size(kKinds)> gKinds = std::to_array(kKinds);

// The first-match orders of areaKindInText; the kinds without a panel come
// last, tried only once a row gives them one.
constexpr AreaKind kCellOrder[] = {
    AreaKind::MultiLine, AreaKind::SingleLine,   AreaKind::Subtitle, AreaKind::PicTextTable,
    AreaKind::ImageText, AreaKind::Picture,      AreaKind::Animation, AreaKind::ColorText,
    AreaKind::DialClock, AreaKind::DigitalClock, AreaKind::Timer,     AreaKind::Weather,
    AreaKind::TempHumNoise,
};
constexpr AreaKind kTreeNodeOrder[] = {
    AreaKind::MultiLine, AreaKind::SingleLine,   AreaKind::PicTextTable, AreaKind::Subtitle,
    AreaKind::ImageText, AreaKind::Animation,    AreaKind::ColorText,    AreaKind::Picture,
    AreaKind::DialClock, AreaKind::DigitalClock, AreaKind::Timer,        AreaKind::Weather,
    AreaKind::TempHumNoise,
};
// Only the lengths are compared here, so a kind listed twice could hide one left out; a new kind
// has to be entered exactly once in both orders.
static_assert(std::size(kCellOrder) == std::size(kKinds) && std::size(kTreeNodeOrder) == std::size(kKinds),
              "every kind has its place in both orders");

} // namespace

// Compares only at character starts, because the second byte of one GBK character and the first
// byte of the next can together equal the bytes of a word that the text does not hold.
bool holdsWord(std::string_view text, std::string_view word)
{
    if (word.empty() || word.size() > text.size())
        return false;
    for (std::size_t start : gbk::charStarts(text)) {
        // Relies on the starts coming in ascending order: once too few bytes remain, no later
        // start can fit. In a 6-byte text with a 4-byte word, a start at 4 leaves 2 bytes and ends
        // the search.
        if (text.size() - start < word.size())
            break;
        if (text.compare(start, word.size(), word) == 0)
            return true;
    }
    return false;
}

bool showsAreaProperties(AreaPanel panel)
{
    return panel == AreaPanel::Text || panel == AreaPanel::RichText || panel == AreaPanel::Picture;
}

RichRoad richRoadOfEditor(int mode)
{
    // The test for None keeps rows without an editor out, since their mode number is -1 and a mode
    // of -1 would match them. Mode 1 stops at ImageText and gives Pages; mode 0 stops at
    // PicTextTable and gives LedCells.
    for (const AreaKindRow& row : gKinds)
        if (row.richEditor != RichEditor::None && richEditorMode(row.richEditor) == mode)
            return row.rich;
    return RichRoad::None;
}

// The span looks into gKinds itself, so a row swapped later by ScopedAreaKindRow shows through a
// span taken earlier.
std::span<const AreaKindRow> areaKinds() { return gKinds; }

// The kind must be one of the enumerators, as the index is not checked; a number read from a
// record goes through areaKindOfType first.
const AreaKindRow& areaKindRow(AreaKind kind) { return gKinds[static_cast<std::size_t>(kind) - 1]; }

std::optional<AreaKind> areaKindOfType(int type)
{
    // Zero must be refused along with negatives: as a kind it would make the index in areaKindRow
    // wrap round. Types 1 and 13 pass, 0 and 14 give none.
    if (type < 1 || static_cast<std::size_t>(type) > std::size(gKinds))
        return std::nullopt;
    return static_cast<AreaKind>(type);
}

const AreaKindRow* areaKindRowOf(std::string_view storedWord)
{
    // A vocabulary word that is still empty would equal an empty stored word and pass off its kind
    // as the answer.
    if (storedWord.empty())
        return nullptr;
    for (const AreaKindRow& row : gKinds)
        if (*row.word == storedWord)
            return &row;
    return nullptr;
}

std::optional<AreaKind> areaKindOf(std::string_view storedWord)
{
    const AreaKindRow* row = areaKindRowOf(storedWord);
    return row ? std::optional<AreaKind>(row->kind) : std::nullopt;
}

// The order of the kinds decides, not where a word stands in the text. PicTextTable comes before
// Picture in both orders, so a text holding both words gives PicTextTable.
std::optional<AreaKind> areaKindInText(std::string_view text, KindWordOrder order)
{
    const std::span<const AreaKind> kinds =
        order == KindWordOrder::Cell ? std::span<const AreaKind>(kCellOrder) : std::span<const AreaKind>(kTreeNodeOrder);
    for (const AreaKind kind : kinds) {
        const AreaKindRow& row = areaKindRow(kind);
        if (row.panel != AreaPanel::None && holdsWord(text, *row.word))
            return kind;
    }
    return std::nullopt;
}

// The old row is copied by the initializer before the body overwrites its slot; the new row's own
// kind picks that slot.
ScopedAreaKindRow::ScopedAreaKindRow(const AreaKindRow& row) : previous_(areaKindRow(row.kind))
{
    gKinds[static_cast<std::size_t>(row.kind) - 1] = row;
}

// Replacements of the same kind must end in the reverse order of their making. If the outer one
// ended first, the inner one would afterwards put the outer's row back and leave it in force.
ScopedAreaKindRow::~ScopedAreaKindRow() { gKinds[static_cast<std::size_t>(previous_.kind) - 1] = previous_; }

} // namespace qm
