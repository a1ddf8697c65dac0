#pragma once
// The project files that failed to load, which the window never writes over
// on its own. They are known by their path: the window's project stands in
// for a file it never read, whatever becomes of that file (restored from a
// backup, written anew, removed), so any file at that path is the
// operator's until a load of it succeeds or the operator names it.

#include <filesystem>
#include <functional>
#include <vector>

namespace qm::window {

class UnreadFile {
public:
    // Remembers path as a file the window never read.
    void remember(const std::filesystem::path& path);
    // Forgets path (and any spelling that reaches the same file).
    void forget(const std::filesystem::path& path);
    // Whether a save to path would write a file the window never read:
    // path is a remembered one whatever the letter case of the file's name,
    // or a symbolic link to one.
    bool is(const std::filesystem::path& path) const;

private:
    // Whether a remembered path is the one path reaches.
    static std::function<bool(const std::filesystem::path&)> reaches(const std::filesystem::path& path);
    std::vector<std::filesystem::path> paths_;   // each in normalForm
};

} // namespace qm::window
