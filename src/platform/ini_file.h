#pragma once
// Ini files with the class library's rules: sections and keys compared
// without regard to case, values are GBK bytes, a missing or non-numeric
// value yields the caller's default, and writing keeps every other line.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm {

// The integer rule of readInteger: optional sign, then decimal digits or
// "$"/"0x" followed by hexadecimal digits (up to 32 bits, wrapping as the
// class library does); anything else, or a decimal out of range, is empty.
std::optional<int> parseIniInteger(std::string_view text);

// The form under which sections and keys are looked up: trimmed, with the
// ASCII letters of single-byte characters in lower case. Two names of the
// same form are one section (or one key) of the file.
std::string iniNameKey(std::string_view name);

class IniFile {
public:
    // Reads the file if it exists; a missing file is an empty ini.
    explicit IniFile(std::filesystem::path path);
    // An empty ini for a file written anew as a whole: the writes collect in
    // memory and commit() writes the file once (aside, then renamed over
    // it), so a failure midway leaves the previous file as it was.
    static IniFile fresh(std::filesystem::path path);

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
    // Writes a fresh ini's lines to its file; false when it could not.
    bool commit(std::string* error = nullptr) const;
    // The file's bytes as commit() writes them.
    std::string text() const;

    // Many writes in a row: between beginUpdate and endUpdate the writes
    // change the copy in memory only, and endUpdate writes the file once
    // (false when it could not be written). Calls nest.
    void beginUpdate();
    bool endUpdate();

private:
    // The file's lines without line ends, kept by section so that a lookup
    // or an added key costs the same in a file of thousands of sections
    // (the group file holds one per screen) as in a small one.
    struct Section {
        std::string header;                  // the "[name]" line as the file spells it
        std::vector<std::string> lines;      // the lines up to the next header
        // Key (ASCII letters folded) to the first line of this section holding it.
        std::unordered_map<std::string, std::size_t> keys;
    };
    struct Content {
        std::vector<std::string> preamble;   // lines before the first header
        std::vector<Section> sections;       // in file order, repeated names kept
        // Section name (folded) to the first section of that name.
        std::unordered_map<std::string, std::size_t> index;
    };
    struct KeyAt {
        std::size_t section;
        std::size_t line;
    };

    // Reads the file into `out` (a missing file is empty); false when it
    // exists but cannot be read.
    bool readFile(Content& out) const;
    // Reads the file again (empty when it cannot be read); false when it
    // exists but cannot be read, so that a write never replaces a file it did not see.
    bool load();
    bool save() const;
    std::optional<std::size_t> findSection(std::string_view section) const;
    std::optional<KeyAt> findKey(std::string_view section, std::string_view key) const;

    std::filesystem::path path_;
    Content content_;
    bool inMemory_ = false;            // fresh(): writes wait for commit()
    int updating_ = 0;                 // above 0 between beginUpdate and endUpdate
};

} // namespace qm
