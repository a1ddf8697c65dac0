#pragma once
// A style table with a hashed index: finding the number of a style costs
// the same however many styles the table holds, so that documents with
// tens of thousands of styles (every run coloured differently) are read,
// written and snapshotted in time linear in their size.

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/richtext/rich_items.h"

namespace qm::rich {

struct StyleHash {
    static std::size_t mix(std::size_t h, std::size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)); }

    std::size_t operator()(const TextStyle& s) const
    {
        std::size_t h = std::hash<std::string>{}(s.fontName);
        h = mix(h, static_cast<std::size_t>(s.size));
        h = mix(h, static_cast<std::size_t>(s.color));
        h = mix(h, static_cast<std::size_t>(s.bold) | static_cast<std::size_t>(s.italic) << 1
                       | static_cast<std::size_t>(s.underline) << 2 | static_cast<std::size_t>(s.strikeOut) << 3);
        return mix(h, static_cast<std::size_t>(s.charSpacing));
    }
    std::size_t operator()(const ParaStyle& s) const
    {
        return mix(static_cast<std::size_t>(s.lineSpacing), static_cast<std::size_t>(s.alignment));
    }
};

// Numbers styles in `table`: an equal style already there keeps its (first)
// number, a new one is appended. The table must only grow through number()
// while the index is in use.
template <class Style>
class StyleIndex {
public:
    explicit StyleIndex(std::vector<Style>& table) : table_(table)
    {
        for (std::size_t i = 0; i < table_.size(); ++i)
            index_.try_emplace(table_[i], static_cast<int>(i));
    }

    int number(const Style& style)
    {
        const auto [it, added] = index_.try_emplace(style, static_cast<int>(table_.size()));
        if (added)
            table_.push_back(style);
        return it->second;
    }

private:
    std::vector<Style>& table_;
    std::unordered_map<Style, int, StyleHash> index_;
};

} // namespace qm::rich
