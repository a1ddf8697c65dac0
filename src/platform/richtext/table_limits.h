#pragma once
// The refusal of a table past the readers' limits (kMaxTableRows,
// kMaxTableColumns, kMaxTableCells in rich_document.h), shared by the
// native and RTF readers so that both refuse the same shapes in the same
// words.

#include <cstdint>
#include <string>

namespace qm::rich {

// Why a reader refuses a table of `rows` rows of at most `columns` cells;
// empty when the table is within every limit. A table past one of them is
// a document too large (isTooLargeError), the limit named.
std::string tableSizeError(std::int64_t rows, std::int64_t columns);
// The operator's words (GBK) for a reader's refusal of a table past a
// limit, naming the limit ("表格超过了4096行"); empty for any other reason.
std::string tableLimitWords(const std::string& error);

} // namespace qm::rich
