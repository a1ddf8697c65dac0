#include "platform/data_root.h"

#include "platform/gbk.h"
#include "platform/work_bitmaps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qm::paths {
namespace {

std::mutex& rootMutex()
{
    static std::mutex m;
    return m;
}

fs::path& rootOverride()
{
    static fs::path root;
    return root;
}

// The executable's folder when it is writable, else ~/.local/share/qingmu.
fs::path computeFallbackRoot()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path() && ::access(exe.parent_path().c_str(), W_OK) == 0)
        return exe.parent_path();
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    if (home.empty())
        return fs::temp_directory_path(ec) / "qingmu";
    return fs::path(home) / ".local" / "share" / "qingmu";
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Host names are UTF-8, whose multi-byte sequences hold no ASCII bytes, so
// folding ASCII letters byte by byte is safe.
bool equalsNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

fs::path dataRoot()
{
    {
        std::lock_guard lock(rootMutex());
        if (!rootOverride().empty())
            return rootOverride();
    }
    if (const char* home = std::getenv("QINGMU_HOME"); home && *home) {
        std::error_code ec;
        fs::path root = fs::absolute(home, ec);
        return ec ? fs::path(home) : root;
    }
    static const fs::path fallback = computeFallbackRoot();
    return fallback;
}

void setDataRoot(const fs::path& root)
{
    std::error_code ec;
    fs::path absolute = root.empty() ? root : fs::absolute(root, ec);
    std::lock_guard lock(rootMutex());
    rootOverride() = ec ? root : absolute;
}

fs::path systemFilesDir() { return dataRoot() / "SystemFiles"; }
fs::path projectFilesDir() { return dataRoot() / "ProjectFiles"; }
fs::path packDir() { return dataRoot() / "DATA"; }
fs::path bmpWorkDir() { return dataRoot() / "Program Files" / "DocFuments"; }
fs::path browseDir() { return dataRoot() / "Program Files" / "browse"; }

bool ensureDataFolders(std::string* failed)
{
    const fs::path folders[] = {
        systemFilesDir(), systemFilesDir() / "ExtFile", systemFilesDir() / "SystemFile", projectFilesDir(), packDir(),
        bmpWorkDir(), browseDir(), dataRoot() / "TemplateFiles", dataRoot() / "Documents",
    };
    bool ok = true;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            if (ok && failed)
                *failed = folder.string();
            ok = false;
        }
    }
    return ok;
}

fs::path fromStored(std::string_view stored)
{
    if (stored.empty())
        return {};
    // An absolute native path, as a file dialog gives it.
    if (stored.front() == '/')
        return fs::path(gbk::toUtf8(stored));

    // A Windows path or a relative one. Split only at single-byte
    // separators: the trail byte of a two-byte character may be 0x5C, the
    // backslash. ".." stops at the data root.
    const bool drive = stored.size() >= 2 && isDriveLetter(stored[0]) && stored[1] == ':';
    const std::string_view rest = drive ? stored.substr(2) : stored;
    std::vector<std::string> parts;
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        const std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == ".")
            return;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            return;
        }
        parts.push_back(gbk::toUtf8(part));
    };
    for (std::size_t i = 0; i < rest.size();) {
        const std::size_t len = gbk::charLength(rest, i);
        if (len == 1 && (rest[i] == '\\' || rest[i] == '/')) {
            flush(i);
            start = i + 1;
        }
        i += len;
    }
    flush(rest.size());

    fs::path result = dataRoot();
    for (const std::string& part : parts)
        result /= part;
    return result;
}

std::optional<std::string> toStored(const fs::path& host)
{
    const std::string& utf8 = host.native();
    std::string stored = gbk::fromUtf8(utf8);
    // A character GBK lacks (or bytes that are no UTF-8) comes back changed.
    if (gbk::toUtf8(stored) != utf8)
        return std::nullopt;
    return stored;
}

std::string unstorableNameMessage(const fs::path& host)
{
    return gbk::fromUtf8("文件“") + gbk::fromUtf8(host.native())
           + gbk::fromUtf8("”的名称含有无法保存的字符，请改名后再选择。");
}

bool isPlaceholder(std::string_view stored)
{
    return stored.find("321123.bmp") != std::string_view::npos;
}

fs::path findCaseInsensitive(const fs::path& path)
{
    std::error_code ec;
    if (fs::exists(path, ec))
        return path;
    // Walk the components; any that does not exist as spelt is looked up in
    // its folder whatever its letter case (so "Projectfiles" finds
    // "ProjectFiles" too). The smallest name wins when several match.
    fs::path result = path.root_path();
    for (const fs::path& component : path.relative_path()) {
        if (component.empty())
            continue;
        fs::path candidate = result / component;
        if (component == "." || component == ".." || fs::exists(candidate, ec)) {
            result = std::move(candidate);
            continue;
        }
        const fs::path folder = result.empty() ? fs::path(".") : result;
        std::string best;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (equalsNoCase(name, component.string()) && (best.empty() || name < best))
                best = name;
        }
        if (best.empty())
            return path;
        result /= best;
    }
    return result;
}

namespace {

// Follows a chain of symbolic links to the file they name (which need not
// exist yet); a relative link is read from the link's folder.
bool resolveLinks(fs::path& path, std::string& why)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return true;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) {
            why = "cannot read the link '" + path.string() + "': " + ec.message();
            return false;
        }
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    why = "too many levels of symbolic links at '" + path.string() + "'";
    return false;
}

// Opens and locks the one temporary file of a target. A save killed part
// way leaves it behind; the next save takes it over (the lock died with the
// killed process) and empties it, so stale copies never pile up. Two saves
// of one target at the same time take turns.
int openSavingFile(const fs::path& temp, std::string& why)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            const int err = errno;
            why = "cannot create '" + temp.string() + "': " + std::strerror(err);
            return -1;
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int err = errno;
            why = "cannot lock '" + temp.string() + "': " + std::strerror(err);
            ::close(fd);
            return -1;
        }
        // The save that held the lock may have renamed or removed the file
        // meanwhile: only the file still under the name is ours.
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && ::lstat(temp.c_str(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino) {
            if (!S_ISREG(opened.st_mode)) {
                why = "'" + temp.string() + "' is not a file";
                ::close(fd);
                return -1;
            }
            if (::ftruncate(fd, 0) != 0) {
                const int err = errno;
                why = "cannot empty '" + temp.string() + "': " + std::strerror(err);
                ::close(fd);
                return -1;
            }
            return fd;
        }
        ::close(fd);
    }
    why = "cannot take over '" + temp.string() + "'";
    return -1;
}

} // namespace

fs::path savingFileFor(const fs::path& path)
{
    fs::path temp = path;
    temp += ".saving";
    return temp;
}

SavingFile::SavingFile(const fs::path& path)
{
    if (!path.has_filename()) {
        error_ = "no file name in '" + path.string() + "'";
        return;
    }
    // Through a link the linked file is replaced, and the link stays.
    target_ = path;
    if (!resolveLinks(target_, error_))
        return;
    if (!target_.has_filename()) {
        error_ = "no file name in '" + target_.string() + "'";
        return;
    }
    // Only a regular file is replaced: a pipe, device or socket at the name
    // is the system's or another program's, and a folder cannot be.
    if (struct stat in_place {}; ::stat(target_.c_str(), &in_place) == 0 && !S_ISREG(in_place.st_mode)) {
        const char* what = S_ISDIR(in_place.st_mode)    ? "a folder"
                           : S_ISFIFO(in_place.st_mode) ? "a named pipe"
                           : S_ISSOCK(in_place.st_mode) ? "a socket"
                                                        : "a device";
        error_ = "'" + target_.string() + "' is " + what + ", not a regular file";
        errorNumber_ = S_ISDIR(in_place.st_mode) ? EISDIR : EINVAL;
        return;
    }
    temp_ = savingFileFor(target_);
    fd_ = openSavingFile(temp_, error_);
    if (fd_ < 0) {
        errorNumber_ = errno != 0 ? errno : EIO;
        return;
    }
    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd_, st.st_mode & 07777);
}

SavingFile::~SavingFile()
{
    if (fd_ >= 0) {
        // Removed while still locked, which hands the name over cleanly to
        // a save waiting for it.
        ::unlink(temp_.c_str());
        ::close(fd_);
    }
}

bool SavingFile::abandon(const std::string& what, int err)
{
    ::unlink(temp_.c_str());
    ::close(fd_);
    fd_ = -1;
    error_ = what + ": " + std::strerror(err);
    errorNumber_ = err;
    return false;
}

bool SavingFile::write(std::string_view data)
{
    if (fd_ < 0)
        return false;
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            return abandon("cannot write '" + temp_.string() + "'", err);
        }
        if (n == 0)
            return abandon("cannot write '" + temp_.string() + "'", EIO);
        p += n;
        left -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uint64_t>(n);
    }
    // A large file goes to the disk while the rest of it is being made:
    // the flush at the end then waits only for what came last. Only a
    // request; the flush reports any failure.
    constexpr std::uint64_t kSendAfter = 256 * 1024;
    if (written_ - sentOff_ >= kSendAfter) {
        (void)::sync_file_range(fd_, static_cast<off_t>(sentOff_), static_cast<off_t>(written_ - sentOff_),
                                SYNC_FILE_RANGE_WRITE);
        sentOff_ = written_;
    }
    return true;
}

bool SavingFile::commit()
{
    if (fd_ < 0)
        return false;
    if (::fsync(fd_) != 0) {
        const int err = errno;
        return abandon("cannot flush '" + temp_.string() + "'", err);
    }
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int err = errno;
        return abandon("cannot replace '" + target_.string() + "'", err);
    }
    // Closed only after the rename, so a save waiting for the lock finds
    // the name gone and starts afresh. The data was flushed before the
    // rename: after a crash the folder holds either the previous file or
    // the new one, both complete.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        const int err = errno;
        errorNumber_ = err;
        error_ = "cannot close '" + target_.string() + "': " + std::strerror(err);
        return false;
    }
    return true;
}

bool writeFileAtomically(const fs::path& path, std::string_view data, std::string* error)
{
    workbmp::KnownContents::forget(path);
    SavingFile file(path);
    if (file.write(data) && file.commit())
        return true;
    if (error)
        *error = file.error();
    return false;
}

} // namespace qm::paths
