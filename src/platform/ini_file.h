#pragma once
// Ini files with the class library's rules: sections and keys compared
// without regard to case, values are GBK bytes, a missing or non-numeric
// value yields the caller's default, and writing keeps every other line.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class IniFile {
public:
    // Reads the file if it exists; a missing file is an empty ini.
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal (with optional sign) or "$"/"0x" hexadecimal; anything else gives def.
    int readInteger(std::string_view section, std::string_view key, int def) const;
    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;

    // Each write updates the file at once (written aside, then renamed over
    // it). Returns false when the file could not be written.
    bool writeString(std::string_view section, std::string_view key, std::string_view value);
    bool writeInteger(std::string_view section, std::string_view key, int value);

private:
    bool save() const;

    std::filesystem::path path_;
    std::vector<std::string> lines_;   // the file's lines without line ends
};

} // namespace qm
