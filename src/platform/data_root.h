#pragma once
// The data root stands for the program's folder and drive: $QINGMU_HOME if
// set, else the executable's folder when writable, else
// ~/.local/share/qingmu. Paths in memory are native.

#include <filesystem>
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

// Maps a stored Windows path (drive letter, backslashes) to the host: the
// drive stands for the data root. A native path is returned as it is.
std::filesystem::path fromStored(std::string_view stored);

// A stored file name containing "321123.bmp" means "no file".
bool isPlaceholder(std::string_view stored);

// Finds an existing file whatever the letter case of its last component;
// returns the path unchanged when nothing matches.
std::filesystem::path findCaseInsensitive(const std::filesystem::path& path);

// Writes data to path through a temporary file beside it, renamed over the
// target only when every byte is written. On failure the previous file is
// untouched and *error holds the reason.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error);

} // namespace qm::paths
