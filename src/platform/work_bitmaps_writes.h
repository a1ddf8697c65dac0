#pragma once
// What a reader that kept what a file held needs to tell whether the file
// has changed since: the file's identity and times, and for work files the
// writes this process has made to them.

#include <cstdint>
#include <filesystem>

namespace qm::workbmp {

// Which file a path named and how it stood: identity, size and times.
struct FileStamp {
    bool present = false;   // a regular file is there
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The regular file under path as it stands now (present false when there
// is none). A file whose changedNs is changedJustNow may change again
// without its stamp moving.
FileStamp stampOf(const std::filesystem::path& path);

// The number of writes this process has made through the platform's file
// writers (each of which calls KnownContents::forget first) to files of this
// name, whatever the letter case and the folder. A count that has not moved
// means this process has not rewritten the file; another program, or a
// delete, is seen only through the file's stamp.
std::uint64_t writesTo(const std::filesystem::path& path);

} // namespace qm::workbmp
