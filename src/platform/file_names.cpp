#include "platform/file_names.h"

#include <filesystem>

#include "platform/data_root.h"
#include "platform/gbk.h"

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

bool nameWithinBound(std::string_view nameGbk) { return nameGbk.size() <= kMaxNameBytes; }

std::optional<std::string> nameToStore(std::string_view nameUtf8, std::string* refusal)
{
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        if (refusal) {
            // The name is quoted only as far as the bound, so that the
            // message stays readable whatever was given.
            const std::string shown = gbk::fromUtf8(nameUtf8);
            *refusal = gbk::fromUtf8("名称“") + std::string(gbk::cutBytes(shown, kMaxNameBytes))
                       + gbk::fromUtf8(why);
        }
        return std::nullopt;
    };
    // The same conversion that stores file names: it refuses a character
    // GBK lacks instead of keeping it as "?".
    const std::optional<std::string> gbkName = paths::toStored(std::filesystem::path(std::string(nameUtf8)));
    if (!gbkName)
        return refuse("”含有无法保存的字符，请改名。");
    if (!nameWithinBound(*gbkName))
        return refuse("”太长，名称最多" + std::to_string(kMaxNameBytes) + "个字节（" + std::to_string(kMaxNameBytes / 2) +
                      "个汉字），请改短。");
    return gbkName;
}

} // namespace qm
