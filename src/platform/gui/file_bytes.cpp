#include "platform/gui/file_bytes.h"

#include "platform/data_root.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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
    if (!std::filesystem::exists(actual, ec))
        actual = paths::findCaseInsensitive(path);

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(actual.c_str(), "rb"), &std::fclose);
    if (!file)
        return fail("Cannot open file \"" + path.string() + "\": " + std::strerror(errno));
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return fail("Cannot read file \"" + path.string() + "\": " + std::strerror(errno));
    const long size = std::ftell(file.get());
    if (size < 0)
        return fail("Cannot read file \"" + path.string() + "\": " + std::strerror(errno));
    if (static_cast<std::uintmax_t>(size) > maxBytes)
        return fail("File \"" + path.string() + "\" is too large (" + std::to_string(size) + " bytes)");
    std::rewind(file.get());
    out->resize(static_cast<std::size_t>(size));
    if (size > 0 && std::fread(out->data(), 1, out->size(), file.get()) != out->size())
        return fail("Cannot read file \"" + path.string() + "\": short read");
    return true;
}

} // namespace qm
