#pragma once
// The one builder of work-bitmap file names. s is the screen's index
// (screen number - 1), p the program number, a the area number, k a frame
// index from 0. Every writer and reader of a work bitmap takes its name from
// here, so one file never splits into two spellings.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::workbmp {

enum class Side : char { Top = 'S', Bottom = 'X', Left = 'Z', Right = 'Y' };

std::string areaPage(int s, int p, int a);                // "0-1-2.bmp"
std::string areaFrame(int s, int p, int a, int k);        // "0-1-2-3.bmp"
std::string programPicture(int s, int p);                 // "0-1-J.bmp"
std::string programStrip(int s, int p, Side side);        // "0-1-S.bmp"
std::string areaStrip(int s, int p, int a, Side side);    // "0-1-2-S.bmp"
std::string background(int s, int p);                     // "0-1-JMBJ.bmp"
std::string backgroundFrame(int s, int p, int k);         // "0-1-3-JMBJ.bmp"
std::string viewerFrame(int k);                           // "test3.bmp": a frame picked in a viewer

// Whether a missing file of this name reads as the neutral picture: the
// program pictures and the border strips of programs and areas, which the
// strip reset keeps neutral and does not create when they are absent.
bool absentMeansNeutral(std::string_view name);

// A file name as the work folder's readers match it: upper-cased (one file
// whatever the letter case of the name it was written under).
std::string foldedName(std::string_view name);
// The names in `folder` in one listing, by their folded spelling, each with
// the names that fold to it; false with the reason in *error when the folder
// cannot be read.
using FoldedNames = std::unordered_map<std::string, std::vector<std::string>>;
bool listFoldedNames(const std::filesystem::path& folder, FoldedNames& names, std::string* error);
// Of the listed names, the file the readers find for `name`: `name` itself
// when it is spelt so, else the smallest that folds alike; null when none
// does.
const std::string* foundSpelling(const FoldedNames& names, const std::string& name);

// Whether a file or folder changed at `changedNs` (its change time, in
// nanoseconds since the epoch) may have changed again since without its
// time moving: a change within the same tick of the file system's clock
// keeps the time. The tick is a few milliseconds, or whole seconds on file
// systems that keep no fractions.
bool changedJustNow(std::int64_t changedNs);

// The name inside the work folder / the preview folder.
std::filesystem::path inWorkDir(const std::string& name);
std::filesystem::path inBrowseDir(const std::string& name);

// What this process last wrote into files of one folder, told by a tag of
// the bytes, so that a writer of the same bytes can leave a file alone (the
// strip reset rewrites thousands of files per click and nearly all of them
// already hold the neutral picture). Every write through the platform's file
// writers forgets the file first, whatever its folder; a file deleted or
// renamed meanwhile is noticed through the folder's change time. Another
// program writing into the work folder in place is not seen: the folder is
// this program's.
class KnownContents {
public:
    // Starts a pass writing the names of `shape` (any numbers that decide
    // which names the pass covers) into `folder` with content `tag`. True
    // when the last pass covered the same names in the same folder with the
    // same content and completed: then only the names in forgotten() can need
    // writing. Otherwise the pass asks holds() for each of its names, and
    // what it does not remember() is forgotten at its end.
    bool begin(const std::filesystem::path& folder, std::uint64_t tag, std::vector<int> shape);
    // The names (as written) of the last pass forgotten since; emptied.
    std::vector<std::string> forgotten();
    // Whether `name` still holds the tag's bytes, or is still absent when it
    // was remembered absent (it is then kept for the next pass).
    bool holds(const std::string& name);
    // `name` holds the tag's bytes, or (absent) there is no such file: a
    // file appearing under the name later is forgotten at the next pass.
    void remember(const std::string& name, bool absent = false);
    // Ends the pass; `complete` when it covered every name of its shape.
    void end(bool complete);

    // Called by every writer before it changes a file.
    static void forget(const std::filesystem::path& path);
    static KnownContents& instance();

private:
    struct FolderState {
        std::uint64_t device = 0, inode = 0;
        std::int64_t changedNs = -1;
        bool valid = false;
    };
    static FolderState stateOf(const std::filesystem::path& folder);
    void dropMissing();

    std::filesystem::path folder_;
    std::uint64_t tag_ = 0;
    FolderState state_;
    std::vector<int> shape_;
    bool complete_ = false;
};

} // namespace qm::workbmp
