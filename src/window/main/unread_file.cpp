#include "window/main/unread_file.h"

#include <algorithm>
#include <functional>
#include <string>
#include <system_error>

namespace qm::window {

namespace fs = std::filesystem;

namespace {

// The path with its folder resolved (links, "." and ".."), its own name
// kept as spelt: a link at that name is the remembered file, whatever it
// points to.
fs::path normalForm(const fs::path& path)
{
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    const fs::path& p = ec ? path : absolute;
    fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
    if (ec)
        folder = p.parent_path().lexically_normal();
    return folder / p.filename();
}

// Host names are UTF-8, whose multi-byte sequences hold no ASCII bytes:
// folding ASCII letters byte by byte is safe. The loader finds a file
// whatever the letter case of its name, so a save does too.
bool sameName(const std::string& a, const std::string& b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool samePath(const fs::path& a, const fs::path& b)
{
    return a.parent_path() == b.parent_path() && sameName(a.filename().string(), b.filename().string());
}

} // namespace

void UnreadFile::remember(const fs::path& path)
{
    if (!is(path))
        paths_.push_back(normalForm(path));
}

void UnreadFile::forget(const fs::path& path)
{
    std::erase_if(paths_, reaches(path));
}

bool UnreadFile::is(const fs::path& path) const
{
    return std::any_of(paths_.begin(), paths_.end(), reaches(path));
}

std::function<bool(const fs::path&)> UnreadFile::reaches(const fs::path& path)
{
    const fs::path p = normalForm(path);
    // A save through a symbolic link writes the file the link names.
    std::error_code ec;
    fs::path linked = fs::weakly_canonical(p, ec);
    if (ec)
        linked = p;
    return [p, linked](const fs::path& kept) { return samePath(kept, p) || samePath(kept, linked); };
}

} // namespace qm::window
