#pragma once
// A project file that failed to load, which the window never writes over
// on its own. It is known by what it is on disk (device, inode, size and
// time of its last change), not by its name: moved aside it is still the
// same file, and a file written anew under its name is another one.

#include <sys/types.h>

#include <ctime>
#include <filesystem>
#include <optional>

namespace qm::window {

class UnreadFile {
public:
    // Remembers the file now at path (nothing when there is none).
    void remember(const std::filesystem::path& path);
    void forget() { id_.reset(); }
    // Whether path is the remembered file, unchanged since.
    bool is(const std::filesystem::path& path) const;

private:
    struct Id {
        dev_t device;
        ino_t inode;
        off_t size;
        std::timespec changed;
    };
    static std::optional<Id> idOf(const std::filesystem::path& path);
    std::optional<Id> id_;
};

} // namespace qm::window
