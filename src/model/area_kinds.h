#pragma once
// The kinds of area: one row a kind, in the order of the type numbers
// (type n stores the word AreaTypeNames[n]), with what every part of the
// program needs to know of it: the word an area record stores, the
// property panel that edits it, the clock it runs, how its picture is
// made, its code in the older families' area record and how a new area of
// it is set up. Adding a kind is adding an enumerator and a row; the
// switches over AreaKind (no default) then name every place that must
// handle it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qm {

// The type numbers of the add-area commands and of AreaTypeNames.
enum class AreaKind : std::uint8_t {
    MultiLine = 1,
    SingleLine,
    Subtitle,
    ColorText,
    ImageText,
    Picture,
    Animation,
    DigitalClock,
    DialClock,
    Timer,
    Weather,
    TempHumNoise,
    PicTextTable,
};

// How an area's picture is made.
enum class RenderFamily : std::uint8_t {
    Text,       // the text renderer
    Rich,       // from the area's rich-text document
    Clock,      // a dial, digital clock or countdown face
    Media,      // a picture, an animation or colourful-text frames from a file
    None,       // nothing is drawn: only the geometry is kept
};

// The routine that sets up a new area's record.
enum class AreaDefaults : std::uint8_t { Text, Media, DigitalClock, DialClock, Countdown, None };

struct AreaKindRow {
    AreaKind kind;
    const std::string* word;     // the stored type word (GBK, set with the vocabulary)
    int panel;                   // ShowPanel: 1 text, 2 rich text, 3 animation and colourful text,
                                 // 4 dial clock, 5 digital clock, 6 countdown, 7 picture; 0 none
    int clockKind;               // CurClockKind: 1 dial, 2 digital, 3 countdown; 0 none
    RenderFamily render;
    std::uint8_t olderCardCode;  // the kind byte of the older families' area record
    AreaDefaults defaults;
};

// Every kind, by its type number.
std::span<const AreaKindRow> areaKinds();
const AreaKindRow& areaKindRow(AreaKind kind);

// The kind whose word the stored type word is; none for an empty or
// unknown word.
std::optional<AreaKind> areaKindOf(std::string_view storedWord);
inline bool isAreaKind(std::string_view storedWord, AreaKind kind) { return areaKindOf(storedWord) == kind; }

// A text (a tree node's, a cell's type word) may hold two kind words
// ("图片-文字-表格" holds "图片"): the first kind whose word it holds, whole
// GBK characters only, trying the kinds that have a panel in one of the two
// fixed orders. The cells try subtitle before picture-text-table and the
// picture before animation and colourful text; the program tree tries
// picture-text-table first and the picture after them.
enum class KindWordOrder { Cell, TreeNode };
// Whether the GBK text holds the word starting on a character; an empty
// word is held by no text.
bool holdsWord(std::string_view text, std::string_view word);
std::optional<AreaKind> areaKindInText(std::string_view text, KindWordOrder order);

} // namespace qm
