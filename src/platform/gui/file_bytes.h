#pragma once
// Whole-file reading shared by the picture readers. A name that does not
// exist is looked up again without regard to the letter case of its last
// component, so "0-1-2.BMP" finds "0-1-2.bmp".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm {

// Reads the whole file into *out. Files larger than maxBytes are refused,
// and so is anything that is not a regular file (a pipe, a device, a
// folder), at once.
bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>* out, std::string* error,
                   std::uintmax_t maxBytes = std::uintmax_t{1} << 31);

} // namespace qm
