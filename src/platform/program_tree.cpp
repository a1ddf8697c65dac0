/*
 * Writes the tree to bytes and reads it back, parent before children, with both directions using
 * the same record layout. Encoding recurses over the children; decoding appends nodes as it reads
 * and returns at the first mismatch with an error text. The caller sees either the complete tree
 * or an empty one.
 */
#include "platform/program_tree.h"

#include "platform/bytes.h"
#include "platform/gbk.h"

namespace qm {
namespace {

// Six int32 fields and the text length byte.
constexpr std::int32_t kFixedRecordSize = 25;
constexpr std::size_t kMaxTextBytes = 255;

void encodeNode(ByteWriter& out, const TreeNode& node)
{
    const std::string_view text = gbk::cutBytes(node.text, kMaxTextBytes);
    // The recorded size leaves out its own four bytes: a 4-byte text gives 29 while the record
    // takes 33. The text was cut first, so this size, the length byte and the bytes written agree.
    out.i32(kFixedRecordSize + static_cast<std::int32_t>(text.size()));
    out.i32(node.imageIndex);
    out.i32(node.selectedIndex);
    out.i32(node.stateIndex);
    out.i32(node.overlayIndex);
    out.i32(node.data);
    out.i32(static_cast<std::int32_t>(node.children.size()));
    out.u8(static_cast<std::uint8_t>(text.size()));
    out.bytes(text);
    for (const TreeNode& child : node.children)
        encodeNode(out, child);
}

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> data, int maxDepth) : in_(data), maxDepth_(maxDepth) {}

    bool decode(ProgramTree& tree, std::string& error)
    {
        const std::int32_t count = in_.i32();
        if (!in_.ok())
            return fail(error, "the node count is missing");
        if (count < 0)
            return fail(error, "negative node count " + std::to_string(count));
        // Each node takes at least 29 bytes, so a hostile count stops at the end of the data.
        for (std::int32_t i = 0; i < count; ++i) {
            // The reference stays valid during the call, which grows only the node's own children
            // and not this list.
            TreeNode& node = tree.roots.emplace_back();
            if (!node_(node, 1, error))
                return false;
        }
        if (!in_.atEnd())
            return fail(error, std::to_string(in_.remaining()) + " bytes left after the last node");
        return true;
    }

private:
    bool fail(std::string& error, const std::string& what)
    {
        error = std::string("Invalid stream format: Items.Data: ") + what;
        return false;
    }

    bool node_(TreeNode& node, int depth, std::string& error)
    {
        // Top-level nodes are depth 1, so a maximum of 3 accepts a node, its child and its
        // grandchild. Testing before reading also bounds the recursion.
        if (depth > maxDepth_)
            return fail(error, "nodes nested deeper than " + std::to_string(maxDepth_) + " levels");
        const std::size_t at = in_.pos();
        const std::int32_t size = in_.i32();
        node.imageIndex = in_.i32();
        node.selectedIndex = in_.i32();
        node.stateIndex = in_.i32();
        node.overlayIndex = in_.i32();
        node.data = in_.i32();
        const std::int32_t children = in_.i32();
        const std::uint8_t length = in_.u8();
        if (!in_.ok())
            return fail(error, "data ends inside the node at byte " + std::to_string(at));
        // The size is not used to skip ahead; it cross-checks the length byte, so for a length of
        // 4 a size of 29 passes and 30 is refused.
        if (size != kFixedRecordSize + length)
            return fail(error, "node at byte " + std::to_string(at) + " has record size " + std::to_string(size)
                                   + " for a text of " + std::to_string(length) + " bytes");
        if (children < 0)
            return fail(error, "node at byte " + std::to_string(at) + " has a negative child count");
        node.text = in_.bytes(length);
        if (!in_.ok())
            return fail(error, "data ends inside the text of the node at byte " + std::to_string(at));
        for (std::int32_t i = 0; i < children; ++i) {
            TreeNode& child = node.children.emplace_back();
            if (!node_(child, depth + 1, error))
                return false;
        }
        return true;
    }

    ByteReader in_;
    int maxDepth_;
};

} // namespace

std::string encodeItemsData(const ProgramTree& tree)
{
    ByteWriter out;
    out.i32(static_cast<std::int32_t>(tree.roots.size()));
    for (const TreeNode& node : tree.roots)
        encodeNode(out, node);
    return out.str();
}

bool decodeItemsData(std::span<const std::uint8_t> data, ProgramTree& tree, std::string& error, int maxDepth)
{
    // Decoding appends to roots, so nodes left from earlier would stay in front of the new ones.
    tree = ProgramTree{};
    Decoder decoder(data, maxDepth);
    if (decoder.decode(tree, error))
        return true;
    // Drops the nodes read before the failure.
    tree = ProgramTree{};
    return false;
}

} // namespace qm
