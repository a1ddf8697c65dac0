#pragma once
// Registering the program as an authorised application of the system's
// firewall ("LedSkyview-Velmo", the program's path, enabled). Linux has no
// such per-program registry for a desktop program, so there is nothing to do.

#include <string>

namespace qm {

// Always succeeds.
bool addFirewallException(const std::string& name, const std::string& programPath);

} // namespace qm
