#pragma once
// The program tree as plain data, and its stored form: the tree's
// "Items.Data" binary property.
//
//   int32 top-level node count, then every node depth-first:
//   int32 size (= 25 + text length), int32 image, int32 selected image,
//   int32 state, int32 overlay, int32 data, int32 child count,
//   uint8 text length, text bytes (GBK, at most 255).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace qm {

struct TreeNode {
    std::string text;                 // GBK
    std::int32_t imageIndex = -1;
    std::int32_t selectedIndex = -1;
    std::int32_t stateIndex = -1;
    std::int32_t overlayIndex = -1;
    std::int32_t data = 0;
    std::vector<TreeNode> children;

    bool operator==(const TreeNode&) const = default;
};

struct ProgramTree {
    std::vector<TreeNode> roots;
    bool operator==(const ProgramTree&) const = default;
};

// Encodes the tree; a text longer than 255 bytes is cut on a GBK character
// boundary.
std::string encodeItemsData(const ProgramTree& tree);

// Decodes "Items.Data". Refuses (false, error set) a size field that does not
// match its text, data that ends early or is left over, a negative count, and
// nodes nested deeper than maxDepth levels (screen, program, area = 3).
// The error reads "Invalid stream format: Items.Data: " and what was wrong;
// the tree is left empty.
bool decodeItemsData(std::span<const std::uint8_t> data, ProgramTree& tree, std::string& error,
                     int maxDepth = 3);

} // namespace qm
