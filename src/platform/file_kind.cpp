/*
 * Finds out what stands at a path and words the refusal when it is no regular file. The overload
 * taking a host path gets the kind from fileKindOf and hands it to the other overload, which
 * builds on fileKindWords. An empty message also covers a missing file, so it does not prove that
 * the file can be opened.
 */
#include "platform/file_kind.h"

#include <cerrno>

#include <sys/stat.h>

#include "platform/data_root.h"
#include "platform/gbk.h"

namespace qm::paths {

namespace fs = std::filesystem;

FileKind fileKindOf(const fs::path& path)
{
    if (path.empty())
        return FileKind::Missing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            const fs::path found = findCaseInsensitive(path);
            // An unchanged path means the lookup found nothing better, which ends the recursion; a
            // different spelling is examined afresh, since it may be a folder or a pipe.
            return found == path ? FileKind::Missing : fileKindOf(found);
        }
        // Other failures, such as a folder that may not be searched, must not pass for a missing
        // file.
        return error == ELOOP ? FileKind::LinkLoop : FileKind::Unreachable;
    }
    if (S_ISREG(st.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return FileKind::Pipe;
    if (S_ISSOCK(st.st_mode))
        return FileKind::Socket;
    return FileKind::Device;
}

std::string fileKindWords(FileKind kind)
{
    const char* what = "";
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Regular:
        return {};
    case FileKind::Folder: what = "是文件夹，不是文件"; break;
    case FileKind::Pipe: what = "是命名管道，不是普通文件"; break;
    case FileKind::Device: what = "是设备，不是普通文件"; break;
    case FileKind::Socket: what = "是套接字，不是普通文件"; break;
    case FileKind::LinkLoop: what = "是绕成一圈的链接，找不到文件"; break;
    case FileKind::Unreachable: what = "无法访问"; break;
    }
    return gbk::fromUtf8(what);
}

std::string notRegularFileMessage(std::string_view shownGbk, FileKind kind)
{
    const std::string words = fileKindWords(kind);
    if (words.empty())
        return {};
    // The shown name is GBK already and is joined as it is; only the UTF-8 literals are converted.
    return gbk::fromUtf8("文件“") + std::string(shownGbk) + gbk::fromUtf8("”") + words + gbk::fromUtf8("，无法打开。");
}

std::string notRegularFileMessage(const fs::path& host, std::string_view shownGbk)
{
    return notRegularFileMessage(shownGbk.empty() ? gbk::fromUtf8(host.native()) : std::string(shownGbk),
                                 fileKindOf(host));
}

} // namespace qm::paths
