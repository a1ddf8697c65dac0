#include "platform/file_names.h"

namespace qm {

std::string withDefaultExt(const std::string& path, const std::string& defaultExt)
{
    if (defaultExt.empty())
        return path;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.find('.') != std::string::npos)
        return path;
    return path + "." + defaultExt;
}

} // namespace qm
