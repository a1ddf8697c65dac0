#pragma once
// The kinds of area: one row a kind, in the order of the type numbers
// (type n stores the word AreaTypeNames[n]), with what every part of the
// program needs to know of it: the word an area record stores, the
// property panel that edits it, the clock it runs, how its picture is
// made, its code in the older families' area record and how a new area of
// it is set up, and how each part that treats kinds differently (the rich
// and media renderers, the older families' image, the program pictures,
// the preview, the panels) treats it. Adding a kind is adding an
// enumerator and a row; the switches over AreaKind (no default) then name
// the places that must handle it by code of their own.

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

// The property panel that edits an area (its ShowPanel number).
enum class AreaPanel : std::uint8_t {
    None = 0,
    Text = 1,
    RichText = 2,
    Animation = 3,   // animation and colourful text
    DialClock = 4,
    DigitalClock = 5,
    Countdown = 6,
    Picture = 7,
};
inline int showPanelNumber(AreaPanel panel) { return static_cast<int>(panel); }
// The panels under which the area's shared property panel shows (effect,
// speed, stay and the clear fields it stores).
bool showsAreaProperties(AreaPanel panel);

// The clock an area runs (its CurClockKind number).
enum class ClockKind : std::uint8_t { None = 0, Dial = 1, Digital = 2, Countdown = 3 };
inline int clockKindNumber(ClockKind kind) { return static_cast<int>(kind); }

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

// How a text area lays out its lines.
enum class TextLines : std::uint8_t { None, Multi, Single };

// How a rich-text area's document is rendered: in LED cells, page by page,
// or not at all.
enum class RichRoad : std::uint8_t { None, LedCells, Pages };
// The mode of the rich-text editor (wordedit_toolbar) the kind opens.
enum class RichEditor : std::int8_t { None = -1, Table = 0, ImageText = 1, Subtitle = 2 };
inline int richEditorMode(RichEditor editor) { return static_cast<int>(editor); }
// The road of the documents an editor mode edits: the road of the first
// kind opening that editor; none for a mode no kind opens.
RichRoad richRoadOfEditor(int mode);

// What a media area's file gives: one still picture, or the frames of an
// animation or of colourful text.
enum class MediaKind : std::uint8_t { None, Picture, Animation, ColorText };

// What the older families' area record holds for the kind: a text's page
// settings, a still picture's or frames' pages (both counted as media),
// a clock's digit positions, or the plain fields of a kind without content.
enum class OlderRecord : std::uint8_t { Text, Still, Frames, DialClock, DigitalClock, Countdown, Plain };

// How the program picture takes in the area's picture: a text strip, frame
// by frame, a clock face, a countdown face, or the area page as it is.
enum class AreaPictureClass : std::uint8_t { Text, Frames, Clock, Timer, Other };

// How the preview plays the area: its page strip, its image pages, its first
// frame, a clock, a countdown, its frames; none shows the frame only.
enum class PreviewPlay : std::uint8_t { None, Pages, ImagePages, FirstFrame, DigitalClock, DialClock, Countdown, Frames };

// Whether picking another display effect renders the area again.
enum class OnEffectChange : std::uint8_t { Keep, Rerender };

// Where the area's content goes in its bordered cell: inside the border, or
// over it from the cell's corner (clock faces).
enum class BorderInset : std::uint8_t { Inside, Over };

struct AreaKindRow {
    AreaKind kind;
    const std::string* word;     // the stored type word (GBK, set with the vocabulary)
    AreaPanel panel;
    ClockKind clockKind;
    RenderFamily render;
    std::uint8_t olderCardCode;  // the kind byte of the older families' area record
    AreaDefaults defaults;
    TextLines lines;
    RichRoad rich;
    RichEditor richEditor;
    MediaKind media;
    OlderRecord olderRecord;
    AreaPictureClass programPicture;
    PreviewPlay preview;
    OnEffectChange onEffectChange;
    BorderInset inset;
};

// Every kind, by its type number.
std::span<const AreaKindRow> areaKinds();
const AreaKindRow& areaKindRow(AreaKind kind);
// The kind of a type number 1..13; none for any other number.
std::optional<AreaKind> areaKindOfType(int type);

// The kind whose word the stored type word is; none for an empty or
// unknown word.
std::optional<AreaKind> areaKindOf(std::string_view storedWord);
inline bool isAreaKind(std::string_view storedWord, AreaKind kind) { return areaKindOf(storedWord) == kind; }
// The row of the kind whose word the stored type word is; nullptr for an
// empty or unknown word.
const AreaKindRow* areaKindRowOf(std::string_view storedWord);

// A text (a tree node's, a cell's type word) may hold two kind words
// ("图片-文字-表格" holds "图片"): the first kind whose word it holds, whole
// GBK characters only, trying the kinds that have a panel in one of the two
// fixed orders (every kind has its place in both). The cells try subtitle before picture-text-table and the
// picture before animation and colourful text; the program tree tries
// picture-text-table first and the picture after them.
enum class KindWordOrder { Cell, TreeNode };
// Whether the GBK text holds the word starting on a character; an empty
// word is held by no text.
bool holdsWord(std::string_view text, std::string_view word);
std::optional<AreaKind> areaKindInText(std::string_view text, KindWordOrder order);

// Replaces the row of one kind for its lifetime (tests: a kind with another
// word and other columns stands for a kind added to the table). The word
// must outlive it.
class ScopedAreaKindRow {
public:
    explicit ScopedAreaKindRow(const AreaKindRow& row);
    ~ScopedAreaKindRow();
    ScopedAreaKindRow(const ScopedAreaKindRow&) = delete;
    ScopedAreaKindRow& operator=(const ScopedAreaKindRow&) = delete;

private:
    AreaKindRow previous_;
};

} // namespace qm
