#pragma once
// File-name rules that need no dialog.

#include <string>

namespace qm {

// A file dialog's answer with its default extension: a name without an
// extension (no dot in its last part) gets "." + defaultExt; any other name,
// or an empty defaultExt, leaves the path as it is.
std::string withDefaultExt(const std::string& path, const std::string& defaultExt);

} // namespace qm
