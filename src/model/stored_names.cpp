/*
 * Turns typed names into forms fit for files and ini sections. cleanStoredName does the work; the
 * comparison, the section key, the index map and the file-name form all build on it, so a change
 * there shifts them together.
 */
#include "model/stored_names.h"

#include "platform/ini_file.h"

namespace qm {

namespace {

bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// "\" (0x5C) and "]" (0x5D) fall in this range, "/", ":" and "." do not.
bool isTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

bool isForbidden(char c)
{
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case ']':
    case '\r':
    case '\n':
    case '\0':
        return true;
    default:
        return false;
    }
}

} // namespace

std::string cleanStoredName(std::string_view nameGbk)
{
    std::string out;
    out.reserve(nameGbk.size());
    for (std::size_t i = 0; i < nameGbk.size(); ++i) {
        const auto c = static_cast<unsigned char>(nameGbk[i]);
        if (isLeadByte(c)) {
            if (i + 1 < nameGbk.size() && isTrailByte(static_cast<unsigned char>(nameGbk[i + 1]))) {
                out += nameGbk.substr(i, 2);
                ++i;
            } else {
                // Only the lead byte is replaced; the byte after it is examined by itself in the
                // next round.
                out += '_';
            }
            continue;
        }
        // The dot test looks at the output, not the input: in "..." the second dot becomes "_",
        // the third then follows "_" and stays, giving "._.".
        if (isForbidden(nameGbk[i]) || (c == '.' && !out.empty() && out.back() == '.'))
            out += '_';
        else
            out += nameGbk[i];
    }
    return out;
}

bool isKeptNameOf(std::string_view storedName, std::string_view cardNameGbk)
{
    return cleanStoredName(cardNameGbk) == storedName;
}

std::string keptNameKey(std::string_view nameGbk) { return iniNameKey(cleanStoredName(nameGbk)); }

std::unordered_map<std::string, std::vector<int>> indicesByKeptName(const std::vector<std::string>& namesGbk)
{
    std::unordered_map<std::string, std::vector<int>> out;
    // Positions refer to the full input, so a skipped empty name still uses up its index.
    for (std::size_t i = 0; i < namesGbk.size(); ++i)
        if (!namesGbk[i].empty())
            out[keptNameKey(namesGbk[i])].push_back(static_cast<int>(i));
    return out;
}

std::string cleanFileName(std::string_view nameGbk)
{
    // GBK's second bytes are never control characters: a byte test suffices.
    std::string out = cleanStoredName(nameGbk);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '_';
    }
    return out;
}

} // namespace qm
