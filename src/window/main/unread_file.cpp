#include "window/main/unread_file.h"

#include <sys/stat.h>

namespace qm::window {

std::optional<UnreadFile::Id> UnreadFile::idOf(const std::filesystem::path& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Id{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

void UnreadFile::remember(const std::filesystem::path& path)
{
    id_ = idOf(path);
}

bool UnreadFile::is(const std::filesystem::path& path) const
{
    if (!id_)
        return false;
    const std::optional<Id> now = idOf(path);
    return now && now->device == id_->device && now->inode == id_->inode && now->size == id_->size
           && now->changed.tv_sec == id_->changed.tv_sec && now->changed.tv_nsec == id_->changed.tv_nsec;
}

} // namespace qm::window
