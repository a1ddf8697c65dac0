/*
 * Loads one file into memory in a fixed order: find the name, check its type, open it, check
 * again, measure, read. A step that fails ends the call through one helper, which fills in the
 * message if the caller wants it. *out is left as it was until the size has been accepted.
 */
#include "platform/gui/file_bytes.h"

#include "platform/data_root.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::uintmax_t maxBytes)
{
    auto fail = [error](std::string text) {
        if (error)
            *error = std::move(text);
        return false;
    };
    std::error_code ec;
    std::filesystem::path actual = path;
    // With ec a lookup error counts as "does not exist" instead of throwing, so it too leads to
    // the second lookup.
    if (!std::filesystem::exists(actual, ec))
        actual = paths::findCaseInsensitive(path);

    // Only a regular file is read: opening a pipe would wait until something
    // writes to it, and a device may never end. It is looked at before it is
    // opened, and opened without waiting in case it changed meanwhile.
    struct stat named {};
    if (::stat(actual.c_str(), &named) == 0 && !S_ISREG(named.st_mode))
        return fail("Cannot open file \"" + path.string() + "\": not a regular file");
    const int fd = ::open(actual.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail("Cannot open file \"" + path.string() + "\": " + std::strerror(errno));
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        // close may overwrite errno, so it is kept first; no FILE took over fd, so it must be
        // closed by hand.
        const int error = errno;
        ::close(fd);
        return fail("Cannot open file \"" + path.string() + "\": " + std::strerror(error));
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return fail("Cannot open file \"" + path.string() + "\": not a regular file");
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return fail("Cannot read file \"" + path.string() + "\": " + std::strerror(errno));
    const long size = std::ftell(file.get());
    if (size < 0)
        return fail("Cannot read file \"" + path.string() + "\": " + std::strerror(errno));
    // Negative sizes are gone by now, so the cast keeps the value; exactly maxBytes still passes.
    if (static_cast<std::uintmax_t>(size) > maxBytes)
        return fail("File \"" + path.string() + "\" is too large (" + std::to_string(size) + " bytes)");
    std::rewind(file.get());
    out->resize(static_cast<std::size_t>(size));
    // A file that shrank since it was measured fails here, with *out already resized.
    if (size > 0 && std::fread(out->data(), 1, out->size(), file.get()) != out->size())
        return fail("Cannot read file \"" + path.string() + "\": short read");
    return true;
}

} // namespace qm
