#pragma once
// The window's refusal of a file that is there but is no regular file.

#include <filesystem>
#include <string>

namespace qm {

// Before a file is opened: when something other than a regular file stands
// at `host` (a pipe, a device, a socket, a folder), an error box names it
// (as `shownGbk`, else the host path) and true is returned; false when the
// file is missing or regular.
bool refusedAsNoFile(const std::filesystem::path& host, const std::string& shownGbk = {});

} // namespace qm
