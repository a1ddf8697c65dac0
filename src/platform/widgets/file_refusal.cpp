/*
 * Shows the message that paths::notRegularFileMessage gives for the path in an error box; an empty
 * message means no refusal.
 */
#include "platform/widgets/file_refusal.h"

#include "platform/file_kind.h"
#include "platform/widgets/dialogs.h"

namespace qm {

bool refusedAsNoFile(const std::filesystem::path& host, const std::string& shownGbk)
{
    const std::string refusal = paths::notRegularFileMessage(host, shownGbk);
    if (refusal.empty())
        return false;
    errorBox(refusal);
    return true;
}

} // namespace qm
