#pragma once
// File-name rules that need no dialog, and the bound of the names that
// become file names or ini sections (group and card names).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// A file dialog's answer with its default extension: a name without an
// extension (no dot in its last part) gets "." + defaultExt; any other name,
// or an empty defaultExt, leaves the path as it is.
std::string withDefaultExt(const std::string& path, const std::string& defaultExt);

// The longest group or card name kept, in GBK bytes: a card carries its
// name in 40 bytes and its group's in 20, so 64 leaves room for every name
// a card can report while a name read from a damaged file can never grow
// the file or the work done on it.
inline constexpr std::size_t kMaxNameBytes = 64;

// True when a stored (GBK) name is within kMaxNameBytes.
bool nameWithinBound(std::string_view nameGbk);

// The GBK form of a group or card name given as UTF-8 (typed, or on a
// command line): nothing when GBK cannot carry one of its characters (it
// would be kept as "?") or when it is longer than kMaxNameBytes; *refusal
// (when given) then holds the message (GBK) saying why.
std::optional<std::string> nameToStore(std::string_view nameUtf8, std::string* refusal = nullptr);

} // namespace qm
