#pragma once
// What the work-file writers tell a reader that kept what a work file held:
// whether the file has been written since.

#include <cstdint>
#include <filesystem>

namespace qm::workbmp {

// The number of writes this process has made through the platform's file
// writers (each of which calls KnownContents::forget first) to files of this
// name, whatever the letter case and the folder. A count that has not moved
// means this process has not rewritten the file; another program, or a
// delete, is seen only through the file's own identity and times.
std::uint64_t writesTo(const std::filesystem::path& path);

} // namespace qm::workbmp
