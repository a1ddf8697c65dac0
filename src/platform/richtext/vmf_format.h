#pragma once
// The native document format (".vmf"): a little-endian chunked container.
//
//   magic      8 bytes  89 'Q' 'M' 'V' 0D 0A 1A 0A
//   version    u16      1
//   reserved   u16      0
//   chunks     until the end: tag (4 ASCII bytes), length u32, payload
//
// Chunks: "TSTY" text styles, "PSTY" paragraph styles, "LAYT" layout
// (text width, left, right and bottom margin), "TMRG" top margin, "BACK"
// background colour (absent: none), "BODY" the blocks. A reader skips
// chunks it does not know and refuses a chunk it knows twice. Texts are
// UTF-8; pictures are kept as their PNG or JPEG bytes; a table holds its
// cells row by row, each cell a nested block list. Every count and length
// is checked against the bytes left and the limits of rich_document.h.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/richtext/rich_document.h"

namespace qm::rich::vmf {

inline constexpr std::string_view kMagic{"\x89QMV\r\n\x1a\n", 8};
inline constexpr int kVersion = 1;

// True when the bytes start with the magic of the format.
bool hasMagic(std::string_view bytes);

std::string write(const RichContent& content);
// Reads a whole file; on failure *error says why and *out is untouched. A
// file holding more than the limits allow is refused as soon as that is
// known.
bool read(std::string_view bytes, RichContent* out, std::string* error, const ContentLimits& limits = {});

} // namespace qm::rich::vmf
