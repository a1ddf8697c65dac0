/*
 * Ignores both arguments, changes nothing on the system and reports success.
 */
#include "platform/widgets/firewall.h"

namespace qm {

bool addFirewallException(const std::string&, const std::string&)
{
    return true;
}

} // namespace qm
