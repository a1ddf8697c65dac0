#pragma once
// GBK (code page 936) text, as the project file and the cards hold it.
// Records keep GBK bytes; conversion to UTF-8 / QString happens only at the
// boundary with Qt or the terminal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace qm::gbk {

// UTF-8 -> GBK. A character GBK cannot hold becomes '?'.
std::string fromUtf8(std::string_view utf8);
// GBK -> UTF-8. An invalid byte sequence becomes U+FFFD.
std::string toUtf8(std::string_view gbk);

std::string fromQString(const QString& text);
QString toQString(std::string_view gbk);

// Byte length (1 or 2) of the character that starts at byte i: a lead byte
// 0x81..0xFE followed by a trail byte 0x40..0xFE other than 0x7F makes a
// two-byte character; everything else is one byte. i must be < s.size().
std::size_t charLength(std::string_view s, std::size_t i);

// Byte offsets at which characters start, walking with charLength.
std::vector<std::size_t> charStarts(std::string_view s);

// Number of characters (the same walk as charStarts).
std::size_t countChars(std::string_view s);

// The longest prefix of at most n bytes that does not split a character.
std::string_view cutBytes(std::string_view s, std::size_t n);

} // namespace qm::gbk

// Shorthand for vocabulary literals: G("显示屏") is the GBK bytes of a UTF-8 literal.
inline std::string G(std::string_view utf8) { return qm::gbk::fromUtf8(utf8); }
