#pragma once
// The pictures of area cells as last rendered, each with everything it was
// rendered from, so that a program shown again gets the pictures of its
// unchanged areas back instead of rendering each area anew.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/locale_formats.h"
#include "platform/work_bitmaps_writes.h"

class TCellBmp;
class TCellPicture;

namespace qm::window {

using workbmp::FileStamp;

// What an area's editor picture depends on beyond the cell: every field of
// the area's record, the screen and program fields and the globals the
// renderers read, the window's screen panel size (the cell is clamped into
// it), the area's document or picture file, and for clocks and countdowns
// the time shown.
struct AreaPictureKey {
    std::string area;   // the area's record as the project file stores it
    std::vector<std::int64_t> numbers;
    std::vector<std::string> texts;
    FileStamp file;           // the area's document
    FileStamp templateFile;   // without a document: the template of a new one
    std::optional<CivilDateTime> shownTime;
    bool operator==(const AreaPictureKey&) const = default;
};

// Whether an area of this kind (its type word) renders from the key alone
// and writes only its page, so that its picture can be kept: plain and rich
// text and the three clock kinds. Pictures, animations and colourful text
// (which write frame files) are always rendered.
bool keepsPicturesOf(const std::string& typeWord);

// The key of area a of program p of screen index s (0-based) as the records,
// files and clock stand now; none when the area's picture cannot be kept
// (its kind, or a file changed so recently that a further change would not
// move its times).
std::optional<AreaPictureKey> areaPictureKey(int s, int p, int a, int panelWidth, int panelHeight);

class AreaPictureCache {
public:
    AreaPictureCache();
    ~AreaPictureCache();
    AreaPictureCache(const AreaPictureCache&) = delete;
    AreaPictureCache& operator=(const AreaPictureCache&) = delete;

    // What a rendering leaves besides the cell's picture, given back with it.
    struct Extras {
        std::optional<int> clockKind;             // CurClockKind, when the rendering set it
        std::optional<std::string> fileName;      // the window's current file name, when set
    };

    // Gives the cell the picture kept for area a of program p of screen
    // index s when it was rendered from `key` and the area's work bitmap
    // has not been written or replaced since; the extras then say what the
    // rendering also left. False (the cell untouched) otherwise.
    bool restore(int s, int p, int a, const AreaPictureKey& key, TCellBmp& cell, Extras* extras) const;
    // Keeps what the cell shows after the area was rendered from `key`.
    void keep(int s, int p, int a, AreaPictureKey key, const TCellBmp& cell, Extras extras);

private:
    struct Entry;
    std::map<std::tuple<int, int, int>, std::unique_ptr<Entry>> entries_;
};

} // namespace qm::window
