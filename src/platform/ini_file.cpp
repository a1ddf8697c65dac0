#include "platform/ini_file.h"

#include "platform/data_root.h"
#include "platform/gbk.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qm {
namespace {

constexpr std::size_t npos = std::string::npos;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The form under which a section or key name is looked up: ASCII letters
// in lower case. The trail byte of a two-byte character may fall in the
// letter range ("\x81\x41" and "\x81\x61" are different characters), so
// only single-byte characters fold.
std::string fold(std::string_view s)
{
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = gbk::charLength(out, i);
        if (len == 1)
            out[i] = asciiLower(out[i]);
        i += len;
    }
    return out;
}

// The first "]" of a GBK text that is a character of its own: the second
// byte of a two-byte character may have the same value.
std::size_t findCloseBracket(std::string_view s)
{
    for (std::size_t i = 0; i < s.size(); i += gbk::charLength(s, i))
        if (s[i] == ']')
            return i;
    return npos;
}

// The name of a section header line ("[name]"), or empty when the line is
// not a header.
std::optional<std::string_view> sectionName(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    const std::size_t close = findCloseBracket(line);
    if (close != npos)
        line = line.substr(0, close);
    return trim(line);
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// Splits "key=value" at the first '='; comment lines (";", "#") and lines
// without '=' or without a key are no key lines.
std::optional<KeyLine> keyLine(std::string_view line)
{
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#' || t.front() == '[')
        return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == npos)
        return std::nullopt;
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return KeyLine{key, trim(t.substr(eq + 1))};
}

bool hasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != npos;
}

} // namespace

std::string iniNameKey(std::string_view name) { return fold(trim(name)); }

std::optional<int> parseIniInteger(std::string_view text)
{
    text = trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * (hex ? 16u : 10u) + digit;
        if (value > limit)
            return std::nullopt;
    }
    // Two's complement wrap in unsigned arithmetic: "$FFFFFFFF" is -1 and
    // "-2147483648" stays in range without a signed overflow.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative)
        bits = 0u - bits;
    return static_cast<int>(static_cast<std::int32_t>(bits));
}

IniFile::IniFile(std::filesystem::path path)
    : path_(std::move(path))
{
    load();
}

bool IniFile::readFile(Content& out) const
{
    out = {};
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec))
        return !ec;
    // Only a regular file is read (a pipe would wait for a writer); anything
    // else in its place is no ini and is never written over.
    if (!std::filesystem::is_regular_file(path_, ec))
        return false;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return false;
    // Read at once into room of the file's size: a character at a time, a
    // file of tens of megabytes takes seconds.
    std::string data(static_cast<std::size_t>(std::filesystem::file_size(path_, ec)), '\0');
    if (ec)
        return false;
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    data.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        return false;
    // Lines end in CRLF or LF; a last line without an end counts as well.
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        const std::size_t next = end == npos ? data.size() : end + 1;
        if (end == npos)
            end = data.size();
        std::size_t stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        std::string line(data, start, stop - start);
        start = next;
        if (const auto name = sectionName(line)) {
            out.index.emplace(fold(*name), out.sections.size());
            out.sections.push_back(Section{std::move(line), {}, {}});
            continue;
        }
        if (out.sections.empty()) {
            out.preamble.push_back(std::move(line));
            continue;
        }
        Section& section = out.sections.back();
        if (const auto kv = keyLine(line))
            section.keys.emplace(fold(kv->key), section.lines.size());
        section.lines.push_back(std::move(line));
    }
    return true;
}

bool IniFile::load()
{
    Content fresh;
    const bool ok = readFile(fresh);
    content_ = ok ? std::move(fresh) : Content{};
    return ok;
}

IniFile IniFile::fresh(std::filesystem::path path)
{
    IniFile ini(std::filesystem::path{});
    ini.path_ = std::move(path);
    ini.inMemory_ = true;
    return ini;
}

std::string IniFile::text() const
{
    std::string data;
    const auto add = [&data](const std::string& line) {
        data += line;
        data += "\r\n";
    };
    for (const std::string& line : content_.preamble)
        add(line);
    for (const Section& section : content_.sections) {
        add(section.header);
        for (const std::string& line : section.lines)
            add(line);
    }
    return data;
}

bool IniFile::save() const
{
    return paths::writeFileAtomically(path_, text(), nullptr);
}

bool IniFile::commit(std::string* error) const
{
    return paths::writeFileAtomically(path_, text(), error);
}

std::optional<std::size_t> IniFile::findSection(std::string_view section) const
{
    const auto it = content_.index.find(fold(trim(section)));
    if (it == content_.index.end())
        return std::nullopt;
    return it->second;
}

std::optional<IniFile::KeyAt> IniFile::findKey(std::string_view section, std::string_view key) const
{
    const auto header = findSection(section);
    if (!header)
        return std::nullopt;
    const Section& s = content_.sections[*header];
    const auto it = s.keys.find(fold(trim(key)));
    if (it == s.keys.end())
        return std::nullopt;
    return KeyAt{*header, it->second};
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const
{
    const auto at = findKey(section, key);
    if (!at)
        return std::string(def);
    return std::string(keyLine(content_.sections[at->section].lines[at->line])->value);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int def) const
{
    const auto at = findKey(section, key);
    if (!at)
        return def;
    return parseIniInteger(keyLine(content_.sections[at->section].lines[at->line])->value).value_or(def);
}

bool IniFile::sectionExists(std::string_view section) const
{
    return findSection(section).has_value();
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const
{
    return findKey(section, key).has_value();
}

bool IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    section = trim(section);
    key = trim(key);
    value = trim(value);
    // A name or value that would break the line structure is refused rather
    // than written as extra lines or keys.
    if (section.empty() || key.empty() || hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)
        || findCloseBracket(section) != npos || key.find('=') != npos || key.front() == '[' || key.front() == ';'
        || key.front() == '#')
        return false;

    // Work on the file as it is now, so that writes of another reader of the
    // same file since this one was opened are not lost; the file as read is
    // what stays in memory when the write fails.
    const bool immediate = !inMemory_ && updating_ == 0;
    Content current;
    if (immediate) {
        if (!readFile(current))
            return false;
        content_ = current;
    }

    const std::string line = std::string(key) + "=" + std::string(value);
    if (const auto at = findKey(section, key)) {
        // Keep the key as the file spells it; replace the value only.
        std::string& existing = content_.sections[at->section].lines[at->line];
        existing = std::string(keyLine(existing)->key) + "=" + std::string(value);
    } else if (const auto header = findSection(section)) {
        // After the last non-blank line of the section: only blank lines
        // follow it, so no key moves.
        Section& s = content_.sections[*header];
        std::size_t at = s.lines.size();
        while (at > 0 && trim(s.lines[at - 1]).empty())
            --at;
        s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(at), line);
        s.keys.emplace(fold(key), at);
    } else {
        content_.index.emplace(fold(section), content_.sections.size());
        Section s{"[" + std::string(section) + "]", {line}, {}};
        s.keys.emplace(fold(key), 0);
        content_.sections.push_back(std::move(s));
    }
    if (!immediate)
        return true;
    if (!save()) {
        content_ = std::move(current);
        return false;
    }
    return true;
}

void IniFile::beginUpdate()
{
    if (updating_++ == 0)
        load();
}

bool IniFile::endUpdate()
{
    if (updating_ <= 0 || --updating_ > 0)
        return true;
    return save();
}

bool IniFile::writeInteger(std::string_view section, std::string_view key, int value)
{
    return writeString(section, key, std::to_string(value));
}

} // namespace qm
