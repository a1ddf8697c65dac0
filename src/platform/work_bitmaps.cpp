/*
 * Names the work bitmaps, matches names to files whatever their letter case, and records which
 * files already hold known bytes so that they need not be written again. A pass calls begin(),
 * then handles either the forgotten() names or, through holds(), all of its names, calls
 * remember() for what it wrote, and closes with end(). Writers call forget() before changing a
 * file, which removes it from the record and counts the write for writesTo(). The maps are shared
 * under one mutex, but end() updates the folder state outside it, so passes must not overlap.
 */
#include "platform/work_bitmaps.h"
#include "platform/work_bitmaps_writes.h"

#include "platform/data_root.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace qm::workbmp {
namespace {

// Puts a dash before each number but the first: {0, 1, 2} gives "0-1-2", and an empty list gives
// an empty string.
std::string join(std::initializer_list<int> numbers)
{
    std::string name;
    for (int n : numbers) {
        if (!name.empty())
            name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::string letter(Side side)
{
    // The enumerator's value is the letter in the file name, so Side::Left gives "Z".
    return std::string(1, static_cast<char>(side));
}

// The names known to hold the tag's bytes, by their upper-cased spelling (a
// file is one file whatever the letter case of the name it is written
// under), each with the spelling the pass writes. `previous` holds the names
// of the last pass while a pass that covers every name runs; `forgotten` the
// names forgotten since the last pass.
struct Entry {
    std::string name;
    // True when the record says no file has this name; dropMissing then drops the entry once one
    // appears.
    bool absent = false;
};
struct Known {
    std::mutex mutex;
    std::unordered_map<std::string, Entry> names, previous;
    std::vector<std::string> forgotten;
    // Counts only grow; starting or ending a pass leaves them alone, so a reader can compare an
    // old count with a new one.
    std::unordered_map<std::string, std::uint64_t> writes;   // by folded name
};

Known& known()
{
    static Known k;
    return k;
}


std::int64_t nowNs()
{
    // Wall-clock time, because it is compared with file times, which count from the same epoch.
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

std::string areaPage(int s, int p, int a) { return join({s, p, a}) + ".bmp"; }
std::string areaFrame(int s, int p, int a, int k) { return join({s, p, a, k}) + ".bmp"; }
std::string programPicture(int s, int p) { return join({s, p}) + "-J.bmp"; }
std::string programStrip(int s, int p, Side side) { return join({s, p}) + "-" + letter(side) + ".bmp"; }
std::string areaStrip(int s, int p, int a, Side side) { return join({s, p, a}) + "-" + letter(side) + ".bmp"; }
std::string background(int s, int p) { return join({s, p}) + "-JMBJ.bmp"; }
std::string backgroundFrame(int s, int p, int k) { return join({s, p, k}) + "-JMBJ.bmp"; }
std::string viewerFrame(int k) { return "test" + std::to_string(k) + ".bmp"; }

std::string foldedName(std::string_view name)
{
    std::string s(name);
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Adds to `names` without clearing it, and applies no filter, so subfolders and the dot entries
// are listed too. If the folder cannot be opened, `names` is left as it was.
bool listFoldedNames(const std::filesystem::path& folder, FoldedNames& names, std::string* error)
{
    DIR* d = ::opendir(folder.c_str());
    if (!d) {
        if (error)
            *error = "cannot read \"" + folder.string() + "\": " + std::strerror(errno);
        return false;
    }
    while (const dirent* e = ::readdir(d))
        names[foldedName(e->d_name)].emplace_back(e->d_name);
    ::closedir(d);
    return true;
}

// The result points into `names` and lasts as long as that entry is unchanged. Taking the smallest
// makes the choice independent of listing order: for "A.BMP" among "a.bmp" and "A.bmp" it is
// "A.bmp".
const std::string* foundSpelling(const FoldedNames& names, const std::string& name)
{
    const auto it = names.find(foldedName(name));
    if (it == names.end() || it->second.empty())
        return nullptr;
    const std::vector<std::string>& spellings = it->second;
    if (const auto exact = std::find(spellings.begin(), spellings.end(), name); exact != spellings.end())
        return &*exact;
    return &*std::min_element(spellings.begin(), spellings.end());
}

bool absentMeansNeutral(std::string_view name)
{
    // {s}-{p}-J.bmp, {s}-{p}-S/X/Y/Z.bmp or {s}-{p}-{a}-S/X/Y/Z.bmp, in any letter case.
    int numbers = 0;
    std::size_t i = 0;
    // Reads number-and-dash groups. "0-1-2-S.bmp" leaves numbers 3 and i 6 at the 'S', whereas
    // "0-1-2.bmp" fails at the dot after the 2.
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) {
        while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
            ++i;
        ++numbers;
        if (i >= name.size() || name[i] != '-')
            return false;
        ++i;
    }
    // Exactly one letter and the extension must remain, which also makes name[i] valid below.
    // "0-1-JMBJ.bmp" has 12 characters where i + 5 is 9, so it is refused.
    if (name.size() != i + 5 || foldedName(name.substr(i + 1)) != ".BMP")
        return false;
    const char mark = static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
    if (mark == 'J')
        return numbers == 2;
    return (mark == 'S' || mark == 'X' || mark == 'Y' || mark == 'Z') && (numbers == 2 || numbers == 3);
}

bool changedJustNow(std::int64_t changedNs)
{
    // A time without a fraction is taken as coming from a whole-second clock and gets 3 s instead
    // of 50 ms. A time in the future gives a negative age and counts as just now.
    const bool wholeSeconds = changedNs % 1000000000 == 0;
    const std::int64_t tickMargin = wholeSeconds ? 3000000000 : 50000000;
    return nowNs() - changedNs < tickMargin;
}

std::filesystem::path inWorkDir(const std::string& name) { return paths::bmpWorkDir() / name; }
std::filesystem::path inBrowseDir(const std::string& name) { return paths::browseDir() / name; }

KnownContents& KnownContents::instance()
{
    static KnownContents contents;
    return contents;
}

KnownContents::FolderState KnownContents::stateOf(const std::filesystem::path& folder)
{
    FolderState state;
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0)
        return state;
    state.device = static_cast<std::uint64_t>(st.st_dev);
    state.inode = static_cast<std::uint64_t>(st.st_ino);
    // A folder's modification time moves when entries are added, removed or renamed, not when a
    // file inside is rewritten in place.
    state.changedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    state.valid = true;
    return state;
}

void KnownContents::dropMissing()
{
    // Called with the lock held.
    FoldedNames present;
    listFoldedNames(folder_, present, nullptr);
    Known& k = known();
    for (auto it = k.names.begin(); it != k.names.end();) {
        // Keeps an entry whose record agrees with the listing: a file that is there, or an absent
        // one still missing. An unreadable folder lists nothing, so entries recorded as files are
        // dropped.
        if (present.contains(it->first) != it->second.absent) {
            ++it;
        } else {
            k.forgotten.push_back(std::move(it->second.name));
            it = k.names.erase(it);
        }
    }
}

bool KnownContents::begin(const std::filesystem::path& folder, std::uint64_t tag, std::vector<int> shape)
{
    const FolderState now = stateOf(folder);
    std::lock_guard lock(known().mutex);
    Known& k = known();
    // Device and inode reveal a folder that was deleted and made again under the same path.
    const bool sameFolder = folder == folder_ && tag == tag_ && now.valid && state_.valid
                            && now.device == state_.device && now.inode == state_.inode;
    folder_ = folder;
    tag_ = tag;
    if (!sameFolder) {
        k.names.clear();
        k.forgotten.clear();
        complete_ = false;
    } else if (now.changedNs != state_.changedNs || state_.changedNs < 0) {
        // Also reached when end() stored -1 because the folder had changed too recently for its
        // time to be relied on.
        dropMissing();   // names were added, removed or renamed since
    }
    // Worked out before shape_ and complete_ are overwritten. complete_ then stays false until
    // end(true), so a pass that breaks off makes the next one a full pass.
    const bool onlyForgotten = sameFolder && complete_ && shape == shape_;
    shape_ = std::move(shape);
    complete_ = false;
    if (!onlyForgotten) {
        // This pass asks for every name: the names it does not cover are
        // not kept.
        k.previous = std::move(k.names);
        // A moved-from map has unspecified contents, so it is emptied explicitly.
        k.names.clear();
        k.forgotten.clear();
    }
    return onlyForgotten;
}

std::vector<std::string> KnownContents::forgotten()
{
    std::lock_guard lock(known().mutex);
    return std::exchange(known().forgotten, {});
}

// In a full pass the record starts out in `previous`; asking for a name moves it back to `names`,
// and what was not asked for is dropped by end().
bool KnownContents::holds(const std::string& name)
{
    std::string key = foldedName(name);
    std::lock_guard lock(known().mutex);
    Known& k = known();
    if (k.names.contains(key))
        return true;
    const auto it = k.previous.find(key);
    if (it == k.previous.end())
        return false;
    // Covered by this pass too: kept.
    k.names.insert_or_assign(std::move(key), std::move(it->second));
    // Erased through the iterator, since `key` has been moved from.
    k.previous.erase(it);
    return true;
}

// Call it after the write: the writer's forget() would remove an entry made earlier.
void KnownContents::remember(const std::string& name, bool absent)
{
    std::string key = foldedName(name);
    std::lock_guard lock(known().mutex);
    known().names.insert_or_assign(std::move(key), Entry{name, absent});
}

void KnownContents::end(bool complete)
{
    {
        std::lock_guard lock(known().mutex);
        Known& k = known();
        // What the last pass knew and this one did not cover is not kept.
        k.previous.clear();
        complete_ = complete;
    }
    // Read after the pass has created its files, so that its own additions do not look like a
    // change at the next begin().
    state_ = stateOf(folder_);
    // A folder changed just now is listed again at the next pass.
    if (state_.valid && changedJustNow(state_.changedNs))
        state_.changedNs = -1;
}

void KnownContents::forget(const std::filesystem::path& path)
{
    const std::string key = foldedName(path.filename().native());
    std::lock_guard lock(known().mutex);
    Known& k = known();
    ++k.writes[key];
    // During a full pass this makes a later holds() return false, so the name is written again in
    // that same pass.
    k.previous.erase(key);
    if (const auto it = k.names.find(key); it != k.names.end()) {
        // Only a recorded name is queued, so forgetting it twice in a row lists it once.
        k.forgotten.push_back(std::move(it->second.name));
        k.names.erase(it);
    }
}

FileStamp stampOf(const std::filesystem::path& path)
{
    FileStamp stamp;
    struct stat st{};
    // Anything but a regular file returns the default stamp, so two stamps of a missing file
    // compare equal.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; };
    stamp.present = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::int64_t>(st.st_size);
    stamp.modifiedNs = ns(st.st_mtim);
    // The change time also moves when a program rewrites a file and then sets its modification
    // time back.
    stamp.changedNs = ns(st.st_ctim);
    return stamp;
}

std::uint64_t writesTo(const std::filesystem::path& path)
{
    // The folder is left out of the key, so a write to the same name elsewhere moves this count
    // too.
    const std::string key = foldedName(path.filename().native());
    std::lock_guard lock(known().mutex);
    const auto it = known().writes.find(key);
    return it == known().writes.end() ? 0 : it->second;
}

} // namespace qm::workbmp
