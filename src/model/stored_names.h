#pragma once
// Names the operator types (group, card, area and document names) that
// become file names or ini section names go through one cleaner first, so
// a name can neither leave its folder nor break the ini file it is kept in.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

// The name (GBK bytes) with every "/", "\", ":", "]", CR, LF and NUL
// replaced by "_", and every "." that follows another "." as well, so no ".."
// remains. Two-byte GBK characters are kept whole: their second byte may
// equal "\" or "]" without being one. A lead byte without its second byte
// at the end of the name becomes "_" too.
std::string cleanStoredName(std::string_view nameGbk);

// Whether a card that reports `cardNameGbk` is the screen a file keeps as
// `storedName`: names are kept cleaned, so the card's own name is cleaned
// the same way before the two are compared ("1/F大厅" is kept as "1_F大厅").
// Every road that looks a kept screen up among the found cards asks this.
bool isKeptNameOf(std::string_view storedName, std::string_view cardNameGbk);

// The form under which a group file finds the section of a group or screen
// name: the name as cleanStoredName keeps it, compared as ini sections are
// (ASCII letters without regard to case). Names of one form share one
// section, so the file cannot tell them apart ("A" and "a", "1/F" and "1_F").
std::string keptNameKey(std::string_view nameGbk);
// For each keptNameKey of the names, the indices of the names that have it,
// in order (empty names left out). A key of more than one index is a
// section that cannot tell those names apart.
std::unordered_map<std::string, std::vector<int>> indicesByKeptName(const std::vector<std::string>& namesGbk);

// As cleanStoredName, with every other control character (0x01..0x1F and
// DEL) replaced by "_" as well: for a name that becomes a file's name, which
// a file list or a terminal would otherwise show raw.
std::string cleanFileName(std::string_view nameGbk);

} // namespace qm
