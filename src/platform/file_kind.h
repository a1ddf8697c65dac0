#pragma once
// What stands at a path, as a reader looks before it opens it: only a
// regular file is ever opened (opening a pipe waits for a writer, a device
// may never end), and what is there but is no regular file is named to the
// operator as what it is, never as missing.

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::paths {

enum class FileKind { Missing, Regular, Folder, Pipe, Device, Socket, LinkLoop, Unreachable };

// Links followed; a name not found as spelt is looked up whatever its
// letter case (findCaseInsensitive).
FileKind fileKindOf(const std::filesystem::path& path);
// What a file that is there but no regular file is ("是命名管道，不是普通文件",
// GBK); empty for a missing or regular file.
std::string fileKindWords(FileKind kind);
// The message (GBK) refusing such a file, named as `shownGbk`
// ("文件“…”是命名管道，不是普通文件，无法打开。"); empty for a missing or
// regular file.
std::string notRegularFileMessage(std::string_view shownGbk, FileKind kind);
// The same for the file at `host`, shown as `shownGbk`, or as the host path
// when that is empty.
std::string notRegularFileMessage(const std::filesystem::path& host, std::string_view shownGbk = {});

} // namespace qm::paths
