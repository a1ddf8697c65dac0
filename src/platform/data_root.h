#pragma once
// The data root stands for the program's folder and drive: $QINGMU_HOME if
// set, else the executable's folder when writable, else
// ~/.local/share/qingmu. Paths in memory are native.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm::paths {

std::filesystem::path dataRoot();
// Overrides the data root (tests and tools such as qingmu-generate).
void setDataRoot(const std::filesystem::path& root);

std::filesystem::path systemFilesDir();      // root/SystemFiles
std::filesystem::path projectFilesDir();     // root/ProjectFiles
std::filesystem::path packDir();             // root/DATA
std::filesystem::path bmpWorkDir();          // root/Program Files/DocFuments
std::filesystem::path browseDir();           // root/Program Files/browse

// Creates the folders above when missing. Returns false when one could not
// be created, naming it in *failed.
bool ensureDataFolders(std::string* failed = nullptr);

// Stored names (records, project files) are GBK; host paths are UTF-8.
// Every reader and writer of a stored file name goes through this pair.
//
// fromStored maps a stored name to the host path: the text becomes UTF-8; a
// Windows path's drive stands for the data root; an absolute native path
// ("/...") stays where it points; every relative path (native or Windows)
// resolves under the data root and never climbs above it. Empty stays empty.
std::filesystem::path fromStored(std::string_view stored);
// The stored (GBK) form of a host path; nothing when the path holds a
// character GBK cannot carry, so such a name is never stored mangled.
std::optional<std::string> toStored(const std::filesystem::path& host);
// The message (GBK) refusing a chosen file whose name GBK cannot carry.
std::string unstorableNameMessage(const std::filesystem::path& host);

// A stored file name containing "321123.bmp" means "no file".
bool isPlaceholder(std::string_view stored);

// Finds an existing file whatever the letter case of its last component;
// returns the path unchanged when nothing matches.
std::filesystem::path findCaseInsensitive(const std::filesystem::path& path);

// Writes data to path through a temporary file beside it, renamed over the
// target only when every byte is written and flushed. On failure the
// previous file is untouched and *error holds the reason. A symbolic link is
// followed: the file it names is replaced and the link stays. The temporary
// file has one fixed name per target (savingFileFor), so the next save takes
// over what a killed save left behind.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error);
// The temporary file a save of path writes first: "<path>.saving".
std::filesystem::path savingFileFor(const std::filesystem::path& path);

// The same save for data made piece by piece: write() as often as needed,
// then commit() flushes and renames. Without a commit (a failed write, an
// exception while the data is made) the temporary file is removed and the
// target stays as it was.
class SavingFile {
public:
    explicit SavingFile(const std::filesystem::path& path);
    ~SavingFile();
    SavingFile(const SavingFile&) = delete;
    SavingFile& operator=(const SavingFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    // Why the file could not be opened, written or committed.
    const std::string& error() const { return error_; }
    // The system's error number of that failure (0 while none).
    int errorNumber() const { return errorNumber_; }
    // The file that is replaced (path with its links followed).
    const std::filesystem::path& target() const { return target_; }

    bool write(std::string_view data);
    bool commit();

private:
    bool abandon(const std::string& what, int err);

    std::filesystem::path target_, temp_;
    int fd_ = -1;
    // Bytes written, and how far the system was asked to start putting
    // them on the disk.
    std::uint64_t written_ = 0, sentOff_ = 0;
    std::string error_;
    int errorNumber_ = 0;
};

} // namespace qm::paths
