/*
 * Replaces a set of files in a folder as one step as far as renames allow. begin makes a fresh
 * staging folder beside the target, write fills it with flushed files, and commit moves them into
 * place, undoing its moves if one fails. The first failure text is kept in failure_ and blocks
 * every later write and commit. The destructor removes a staging folder that was not committed, so
 * giving up needs no extra call.
 */
#include "generate/folder_update.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "image/pn_export.h"
#include "platform/gbk.h"

namespace qm::generate {
namespace {

namespace fs = std::filesystem;
using qm::image::diskErrorReason;
using qm::image::writeFailureText;

// lstat does not follow links, so a symbolic link counts as present even when its target is gone.
bool present(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Writes and flushes a new file; the error number, 0 when written.
int writeNewFile(const fs::path& path, std::string_view bytes)
{
    // O_EXCL makes a second write of the same name fail with EEXIST; that return comes before the
    // unlink below, so the first file stays.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    int error = 0;
    while (left > 0 && error == 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes without an error is reported as EIO, otherwise the loop
        // could spin forever.
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Errors the system held back while buffering can surface at the flush or the close, so both
    // are checked; the earliest error wins.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // A partly written file must not stay, because commit takes whatever it finds in the staging
    // folder.
    if (error != 0)
        ::unlink(path.c_str());
    return error;
}

} // namespace

FolderUpdate::FolderUpdate(fs::path folder) : folder_(std::move(folder)) {}

FolderUpdate::~FolderUpdate()
{
    discard();
}

void FolderUpdate::discard()
{
    // begun_ marks ownership of the staging folder. Once it is cleared, further calls, including
    // the destructor's, delete nothing.
    if (!begun_)
        return;
    std::error_code ec;
    fs::remove_all(staging_, ec);
    begun_ = false;
}

void FolderUpdate::fail(const std::string& name, int error)
{
    // Later failures are often consequences of the first, so only the first reason is kept. The
    // text names the file in the target folder, not in staging.
    if (failure_.empty())
        failure_ = writeFailureText(folder_ / name, error);
}

bool FolderUpdate::begin()
{
    static std::atomic<unsigned> serial{0};
    const fs::path parent = folder_.parent_path();
    // A drive's root is there; a folder above the target made for a
    // data root may not be yet.
    std::error_code ec;
    // An error here is not reported on its own; the mkdir below then fails and supplies the
    // reason.
    if (!parent.empty() && !fs::is_directory(parent, ec))
        fs::create_directories(parent, ec);
    // The staging folder sits in the target's parent because rename cannot cross file systems. For
    // a target "clips" and process 4711 the first name is ".clips.saving-4711-0"; the shared
    // counter separates several updates within one process.
    const std::string stem = "." + folder_.filename().string() + ".saving-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path candidate = parent / (stem + std::to_string(serial++));
        if (::mkdir(candidate.c_str(), 0777) == 0) {
            staging_ = candidate;
            begun_ = true;
            return true;
        }
        // EEXIST means the name is taken, perhaps by a leftover folder, and the next number is
        // tried. Any other error would recur, so it ends the loop.
        if (errno != EEXIST) {
            const int error = errno;
            failure_ = qm::gbk::fromUtf8("无法创建文件夹 " + folder_.string() + "：") + diskErrorReason(error);
            return false;
        }
    }
    failure_ = qm::gbk::fromUtf8("无法创建文件夹 " + folder_.string());
    return false;
}

bool FolderUpdate::write(const std::string& name, std::string_view bytes)
{
    if (!begun_ || !failure_.empty())
        return false;
    if (const int error = writeNewFile(staging_ / name, bytes); error != 0) {
        fail(name, error);
        return false;
    }
    return true;
}

bool FolderUpdate::commit()
{
    if (!begun_ || !failure_.empty())
        return false;
    // The names are read back from the staging folder, since write keeps no list of its own.
    // Sorting them below fixes the order of the moves and of committed().
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(staging_, ec))
        names.push_back(e.path().filename().string());
    if (ec) {
        failure_ = qm::gbk::fromUtf8("无法读取文件夹 " + staging_.string() + "：") + diskErrorReason(ec.value());
        return false;
    }
    std::sort(names.begin(), names.end());
    if (names.empty()) {
        discard();   // nothing to put in: not even a new folder
        return true;
    }

    // A folder that is not there yet: the fresh folder takes its name.
    if (!present(folder_)) {
        if (::rename(staging_.c_str(), folder_.c_str()) != 0) {
            failure_ = qm::gbk::fromUtf8("无法创建文件夹 " + folder_.string() + "：") + diskErrorReason(errno);
            return false;
        }
        // The staging folder has become the target itself, so ownership is given up here; discard
        // would otherwise have nothing left to remove under the old name.
        begun_ = false;
        names_ = names;
        return true;
    }

    // Into an existing folder: each previous file aside, the new one in;
    // on a failure every step taken is undone, in reverse.
    struct Moved {
        std::string name;
        bool hadPrevious;
    };
    // Holds only files whose new version is fully in place. The file being worked on when a step
    // fails is not in it and is handled at that step.
    std::vector<Moved> moved;
    const auto aside = [this](const std::string& name) { return staging_ / (name + ".previous"); };
    const auto undo = [&] {
        // Each new file goes back to staging before its predecessor returns, because the two share
        // one name in the target folder.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            (void)::rename((folder_ / it->name).c_str(), (staging_ / it->name).c_str());
            if (it->hadPrevious)
                (void)::rename(aside(it->name).c_str(), (folder_ / it->name).c_str());
        }
    };
    for (const std::string& name : names) {
        const fs::path target = folder_ / name;
        struct stat st {};
        // lstat describes a symbolic link itself, so a link to a folder is moved aside like a
        // file.
        const bool had = ::lstat(target.c_str(), &st) == 0;
        // Only a previous file is replaced; a folder of that name stays.
        if (had && S_ISDIR(st.st_mode)) {
            undo();
            fail(name, EISDIR);
            return false;
        }
        if (had && ::rename(target.c_str(), aside(name).c_str()) != 0) {
            // errno is saved first because the renames inside undo can overwrite it.
            const int error = errno;
            undo();
            fail(name, error);
            return false;
        }
        if (::rename((staging_ / name).c_str(), target.c_str()) != 0) {
            const int error = errno;
            // This file is not in moved yet, so undo would miss it; its previous version is put
            // back by hand.
            if (had)
                (void)::rename(aside(name).c_str(), target.c_str());
            undo();
            fail(name, error);
            return false;
        }
        moved.push_back({name, had});
    }
    // Past this point nothing can be undone. It must come after the last move, as the staging
    // folder holds the previous files until then.
    discard();   // the previous versions go with the fresh folder
    names_ = names;
    return true;
}

std::vector<fs::path> FolderUpdate::committed() const
{
    // Empty until a commit has put files in place; an update with no files succeeds and leaves it
    // empty too.
    std::vector<fs::path> files;
    for (const std::string& name : names_)
        files.push_back(folder_ / name);
    return files;
}

} // namespace qm::generate
