#include "platform/data_root.h"

#include "platform/gbk.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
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
        systemFilesDir(), systemFilesDir() / "ExtFile", projectFilesDir(), packDir(), bmpWorkDir(), browseDir(),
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
    const bool drive = stored.size() >= 2 && isDriveLetter(stored[0]) && stored[1] == ':';
    // A native path: absolute, or relative without a backslash.
    if (!drive && (stored.empty() || stored.front() == '/' || stored.find('\\') == std::string_view::npos))
        return fs::path(std::string(stored));

    // A Windows path, its text GBK as in the project file. Split only at
    // single-byte separators: the trail byte of a two-byte character may
    // be 0x5C, the backslash.
    std::string_view rest = drive ? stored.substr(2) : stored;
    const bool rooted = drive || (!rest.empty() && (rest.front() == '\\' || rest.front() == '/'));
    std::vector<std::string> parts;
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        const std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == ".")
            return;
        if (part == "..") {
            // Never climb above the drive (the data root).
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.emplace_back(part);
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

    fs::path result = rooted ? dataRoot() : fs::path();
    for (const std::string& part : parts)
        result /= part;
    return result;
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

bool writeFileAtomically(const fs::path& path, std::string_view data, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!path.has_filename())
        return fail("no file name in '" + path.string() + "'");

    // A fresh name beside the target; O_EXCL makes the file ours alone, and
    // the mode follows the umask like any new file.
    static std::atomic<unsigned> counter{0};
    const unsigned clockBits = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const unsigned tag = clockBits ^ (counter.fetch_add(1) * 2654435761u);
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%d.%08x.tmp", static_cast<int>(::getpid()), tag);
        temp = path;
        temp += suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail("cannot create '" + temp.string() + "': " + std::strerror(errno));
    }
    if (fd < 0)
        return fail("cannot create a temporary file beside '" + path.string() + "'");

    auto abandon = [&](const std::string& what, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return fail(what + " '" + temp.string() + "': " + std::strerror(err));
    };

    // Keep the permissions of the file being replaced.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ::fchmod(fd, st.st_mode & 07777);

    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon("cannot write", errno);
        }
        if (n == 0)
            return abandon("cannot write", EIO);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return abandon("cannot flush", errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("cannot close", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        return fail("cannot replace '" + path.string() + "': " + std::strerror(err));
    }
    // The data was flushed before the rename, so after a crash the folder
    // holds either the previous file or the new one, both complete.
    return true;
}

} // namespace qm::paths
