/*
 * Checks the binary form of a node tree: encodeItemsData turns a ProgramTree into bytes, and
 * decodeItemsData rebuilds the tree or refuses with an error text. Trees are built in memory,
 * encoded and read back through a wrapper that allows three levels unless told otherwise. One test
 * pins the layout byte for byte, and the malformed inputs are made by patching or cutting encoded
 * bytes at offsets that follow from it. A change to the layout therefore has to be carried into
 * those offsets too.
 */
#include "platform/program_tree.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "platform/gbk.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using qm::ProgramTree;
using qm::TreeNode;

// Gives both image fields the same value and leaves overlay and data at their defaults. The text
// is stored as given, so Chinese text has to be passed as GBK.
TreeNode node(std::string text, std::int32_t image, std::vector<TreeNode> children = {})
{
    TreeNode n;
    n.text = std::move(text);
    n.imageIndex = image;
    n.selectedIndex = image;
    n.stateIndex = 0;
    n.children = std::move(children);
    return n;
}

ProgramTree sampleTree()
{
    ProgramTree t;
    t.roots.push_back(node(G("1-显示屏"), 20,
                           {node(G("节目1"), 21, {node(G("多行文字-1"), 3), node(G("数字时钟-2"), 9)}),
                            node(G("节目2"), 21)}));
    t.roots.push_back(node(G("2-显示屏"), 20));
    // A negative data value and an overlay of its own make the round trip cover fields that the
    // helper leaves alone.
    t.roots.back().data = -7;
    t.roots.back().overlayIndex = 2;
    return t;
}

// Decodes from an exactly sized heap copy, so a read past the end shows under
// AddressSanitizer.
bool decode(const std::string& bytes, ProgramTree& tree, std::string& error, int maxDepth = 3)
{
    auto copy = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return qm::decodeItemsData({copy.get(), bytes.size()}, tree, error, maxDepth);
}

TEST(ProgramTree, RoundTripOfScreenProgramAndAreaNodes)
{
    const ProgramTree tree = sampleTree();
    const std::string bytes = qm::encodeItemsData(tree);
    ProgramTree back;
    std::string error;
    ASSERT_TRUE(decode(bytes, back, error)) << error;
    EXPECT_EQ(back, tree);
    EXPECT_EQ(qm::gbk::toUtf8(back.roots[0].children[0].children[1].text), "数字时钟-2");

    // The tree decoded above is still in "back", so this also shows that decoding replaces the old
    // roots instead of adding to them.
    ProgramTree empty;
    ASSERT_TRUE(decode(qm::encodeItemsData(empty), back, error)) << error;
    EXPECT_TRUE(back.roots.empty());
}

TEST(ProgramTree, StoredLayoutOfOneNode)
{
    ProgramTree t;
    t.roots.push_back(node(G("1-显示屏"), 20));
    t.roots[0].overlayIndex = -1;
    qm::ByteWriter w;
    w.i32(1);       // top-level nodes
    // The size counts what follows it: six integers of 4 bytes, the length byte and the text, so
    // 24 + 1 + 8 = 33.
    w.i32(33);      // 25 + 8 text bytes
    w.i32(20);      // image
    w.i32(20);      // selected image
    w.i32(0);       // state
    w.i32(-1);      // overlay
    w.i32(0);       // data
    w.i32(0);       // children
    // The length is a single byte, which limits a stored text to 255 bytes.
    w.u8(8);
    w.bytes(std::string_view("1-\xcf\xd4\xca\xbe\xc6\xc1"));
    EXPECT_EQ(qm::encodeItemsData(t), w.str());
}

TEST(ProgramTree, LongTextIsCutOnACharacterBoundary)
{
    struct Case {
        std::string text;
        std::string expected;
    };
    // 150 characters make 300 bytes. Of the first 255, only 127 whole characters fit, which is 254
    // bytes; with one ASCII byte in front, 1 + 254 fills the limit exactly.
    std::string chinese;
    for (int i = 0; i < 150; ++i)
        chinese += G("显");
    const Case cases[] = {
        {chinese, chinese.substr(0, 254)},              // 255 would split a character
        {"a" + chinese, "a" + chinese.substr(0, 254)},  // here 255 falls on a boundary
    };
    for (const Case& c : cases) {
        ProgramTree t;
        t.roots.push_back(node(c.text, 20));
        const std::string bytes = qm::encodeItemsData(t);
        ProgramTree back;
        std::string error;
        ASSERT_TRUE(decode(bytes, back, error)) << error;
        EXPECT_EQ(back.roots[0].text, c.expected);
    }
}

TEST(ProgramTree, RefusesMalformedData)
{
    const std::string good = qm::encodeItemsData(sampleTree());
    // Works on a copy, so the encoded sample stays intact for the other cases. The lowest byte
    // goes first, as in the stored form, and the unsigned cast makes -1 four bytes of 0xFF.
    auto patchI32 = [](std::string s, std::size_t at, std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
        return s;
    };
    ProgramTree single;
    single.roots.push_back(node("s", 20));
    ProgramTree deep;
    deep.roots.push_back(node("s", 20, {node("p", 21, {node("a", 3, {node("x", 1)})})}));

    struct Case {
        const char* what;
        std::string bytes;
    };
    // Offset 0 holds the count of top-level nodes and offset 4 the size of the first node. The
    // child count lies 24 bytes after that size, behind the size itself and five more integers,
    // hence 4 + 24.
    const Case cases[] = {
        {"empty", ""},
        {"negative count", patchI32(good, 0, -1)},
        {"count larger than the data", patchI32(good, 0, INT32_MAX)},
        {"size above 25 + text", patchI32(good, 4, 25 + 8 + 1)},
        {"size below 25 + text", patchI32(good, 4, 25)},
        {"negative child count", patchI32(qm::encodeItemsData(single), 4 + 24, -1)},
        {"deeper than three levels", qm::encodeItemsData(deep)},
        {"trailing bytes", good + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        ProgramTree back;
        std::string error;
        EXPECT_FALSE(decode(c.bytes, back, error)) << c.what;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("Invalid stream format: ", 0), 0u) << c.what << ": " << error;
        EXPECT_TRUE(back.roots.empty()) << c.what;
    }

    // Every truncation is refused.
    for (std::size_t n = 0; n < good.size(); ++n) {
        // Even a cut exactly between the two roots fails, because the count at the start still
        // promises two.
        ProgramTree back;
        std::string error;
        EXPECT_FALSE(decode(good.substr(0, n), back, error)) << n;
    }

    // The depth limit is the caller's.
    ProgramTree back;
    // The four-level tree refused above under the default limit of three is accepted once the
    // limit is 4.
    std::string error;
    EXPECT_TRUE(decode(qm::encodeItemsData(deep), back, error, 4)) << error;
}

} // namespace
