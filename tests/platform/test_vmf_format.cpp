// The native document format and the document files: round trips through
// memory, damaged files refused with a reason, the reader chosen by the
// extension or the content, and loads and saves that fail without harm.

#include "platform/richtext/vmf_format.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/bytes.h"
#include "platform/richtext/document_file.h"
#include "platform/richtext/rtf_format.h"
#include "rich_test_util.h"

using namespace qm::rich;
namespace fs = std::filesystem;

namespace {

// Gives each test a temporary folder, removed with the fixture, and a freshly filled mixed
// document.
class VmfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtest::ensureGuiApp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with paths
        // in a folder that was not created.
        ASSERT_TRUE(dir_.isValid());
        qmtest::fillMixedDocument(mixed_);
    }
    fs::path path(const char* name) const { return fs::path(dir_.path().toStdString()) / name; }
    static void writeFile(const fs::path& p, std::string_view bytes)
    {
        // The temporary stream closes at the end of the statement, so the file is complete when
        // this returns. Binary mode keeps line ends from being translated.
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    QTemporaryDir dir_;
    RichDocument mixed_;
};

TEST_F(VmfTest, RoundTripThroughMemoryIsByteIdentical)
{
    const std::string first = vmf::write(mixed_.content());
    RichContent read;
    std::string why;
    ASSERT_TRUE(vmf::read(first, &read, &why)) << why;
    // Comparing the bytes covers whatever the format stores, including values the items do not
    // show.
    EXPECT_EQ(vmf::write(read), first);

    // Through a document as a load and a save do it.
    RichDocument doc;
    doc.setContent(read);
    EXPECT_EQ(vmf::write(doc.content()), first);
    EXPECT_EQ(doc.items(), mixed_.items());
    // The items carry neither margin nor background, so both are checked by value.
    EXPECT_EQ(doc.topMargin(), 5);
    EXPECT_EQ(doc.background(), qm::rgbColor(0, 0, 0));
}

// The chunk after the header at a given offset: its tag and where its
// length sits.
std::size_t chunkAt(const std::string& bytes, std::string_view tag)
{
    // The header is the magic followed by a four-byte version. After it each chunk is a four-byte
    // tag, a four-byte little-endian length and that many bytes, so a chunk with 5 bytes of
    // content takes 13.
    std::size_t at = vmf::kMagic.size() + 4;
    while (at + 8 <= bytes.size()) {
        if (bytes.compare(at, 4, tag) == 0)
            return at;
        qm::ByteReader r(std::string_view(bytes).substr(at + 4, 4));
        at += 8 + r.u32();
    }
    return std::string::npos;
}

TEST_F(VmfTest, DamagedFilesAreRefusedWithAReason)
{
    const std::string good = vmf::write(mixed_.content());

    // Cut anywhere: refused (the body is required), never a crash.
    for (std::size_t n = 0; n < good.size(); ++n) {
        RichContent out;
        std::string why;
        EXPECT_FALSE(vmf::read(std::string_view(good).substr(0, n), &out, &why)) << n;
        EXPECT_FALSE(why.empty()) << n;
    }

    // The offset counts from the chunk's tag: 4 is its length, 8 the first number of its content.
    // The value is written low byte first, so 0x7FFFFFFF becomes FF FF FF 7F.
    auto patched = [&](std::string_view tag, std::size_t offset, std::uint32_t value) {
        std::string bytes = good;
        const std::size_t at = chunkAt(bytes, tag) + offset;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    RichContent deep;
    deep.paraStyles = {ParaStyle{}};
    {
        // Points to the list that takes the next table. Each round adds a 1 x 1 table there and
        // moves into its only cell. The pointer stays valid because the block shares ownership of
        // the table and a list is not changed again once the loop has moved on.
        std::vector<Block>* level = &deep.blocks;
        for (int i = 0; i < 20; ++i) {
            auto t = std::make_shared<Table>();
            t->rows = t->columns = 1;
            t->cells.resize(1);
            Block b;
            b.table = t;
            level->push_back(b);
            level = &t->cells[0].blocks;
        }
    }
    std::string twice = good;
    const std::size_t tmrg = chunkAt(good, "TMRG");
    // Twelve bytes are the tag, the length and four bytes of content, so the copy is a complete
    // chunk and the repetition is its one fault.
    twice.append(good.substr(tmrg, 12));

    struct Case {
        const char* name;
        std::string bytes;
        const char* reasonHas;
    };
    // Each case expects words from its own reason, so a file refused for some other cause still
    // fails the test.
    const Case cases[] = {
        {"chunk length beyond the file", patched("TSTY", 4, 0xFFFFFFF0u), "longer than the file"},
        {"block count beyond the chunk", patched("BODY", 8, 0x7FFFFFFFu), "beyond the end"},
        {"style count beyond the chunk", patched("TSTY", 8, 0x10000000u), "beyond the end"},
        {"tables nested too deeply", vmf::write(deep), "nested too deeply"},
        {"chunk twice", twice, "twice"},
        {"later version", [&] {
             std::string b = good;
             // The magic takes bytes 0 to 7, so byte 8 is the lowest byte of the version.
             b[8] = 2;
             return b;
         }(), "later version"},
        {"another program's document", std::string("-8 1 0\n0 1 Hello\n"), "other programs"},
    };
    for (const Case& c : cases) {
        RichContent out;
        // A marker value: if it is still there after the refusal, the reader did not fill in the
        // caller's content before it was sure of the file.
        out.topMargin = 77;
        std::string why;
        EXPECT_FALSE(vmf::read(c.bytes, &out, &why)) << c.name;
        EXPECT_NE(why.find(c.reasonHas), std::string::npos) << c.name << ": " << why;
        EXPECT_EQ(out.topMargin, 77) << c.name;   // untouched
    }
}

TEST_F(VmfTest, UnknownChunksAreSkipped)
{
    const std::string good = vmf::write(mixed_.content());
    std::string bytes = good;
    // The length is given as four bytes with an explicit count, because a plain string would end
    // at its first zero.
    const std::string unknown = std::string("XTRA") + std::string("\x05\0\0\0", 4) + "hello";
    // Once before the body and once after it. The same unknown tag twice is accepted, unlike a
    // known chunk that is repeated.
    bytes.insert(chunkAt(good, "BODY"), unknown);
    bytes += unknown;
    RichContent read;
    std::string why;
    ASSERT_TRUE(vmf::read(bytes, &read, &why)) << why;
    // The unknown chunks are dropped on reading, so the next save does not contain them.
    EXPECT_EQ(vmf::write(read), good);
}

// The reader is chosen by the extension whatever its letter case; any other
// extension is read by its content; a file that is neither is refused.
TEST_F(VmfTest, FilesAreReadByExtensionOrContent)
{
    const RichItems expected = mixed_.items();
    const std::string native = vmf::write(mixed_.content());
    const std::string rtfText = rtf::write(mixed_.content());
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // For .vmf and .rtf the extension decides alone: g.vmf holds valid RTF and h.RTF valid native
    // data, and both are refused. The .doc file and the one without an extension load by their
    // content.
    const Case cases[] = {
        {"a.vmf", native, true},   {"b.VMF", native, true},      {"c.Rtf", rtfText, true},
        {"d.doc", native, true},   {"e", rtfText, true},         {"f.txt", "plain text", false},
        {"g.vmf", rtfText, false}, {"h.RTF", native, false},
    };
    for (const Case& c : cases) {
        writeFile(path(c.name), c.bytes);
        RichDocument doc;
        std::string why;
        EXPECT_EQ(loadDocument(path(c.name), &doc, &why), c.loads) << c.name << ": " << why;
        if (c.loads) {
            // RTF keeps no picture display size and no top margin, but the
            // items are the same.
            EXPECT_EQ(doc.items(), expected) << c.name;
            EXPECT_FALSE(doc.isModified()) << c.name;
        } else {
            EXPECT_FALSE(why.empty()) << c.name;
        }
    }
}

TEST_F(VmfTest, FailedLoadLeavesTheDocumentAsItWas)
{
    const std::string before = vmf::write(mixed_.content());
    std::string damaged = before;
    // Three bytes short, so the damage lies at the very end, after most of the file could already
    // have been read.
    damaged.resize(damaged.size() - 3);
    writeFile(path("damaged.vmf"), damaged);
    writeFile(path("other.vmf"), "\x01\x02 written by another program");
    // The same document is the target of all three attempts: a damaged file, a foreign one and one
    // that does not exist. Comparing its saved bytes after each shows which of them changed it.
    for (const char* name : {"damaged.vmf", "other.vmf", "missing.vmf"}) {
        std::string why;
        EXPECT_FALSE(loadDocument(path(name), &mixed_, &why)) << name;
        EXPECT_FALSE(why.empty()) << name;
        EXPECT_EQ(vmf::write(mixed_.content()), before) << name;
    }
}

TEST_F(VmfTest, SavesWriteTheFormatOfTheExtensionAndReportFailure)
{
    std::string why;
    ASSERT_TRUE(saveDocument(path("s.VMF"), mixed_, &why)) << why;
    ASSERT_TRUE(saveDocument(path("s.rtf"), mixed_, &why)) << why;
    // An extension that is neither format is saved as RTF, as the signature check below shows.
    ASSERT_TRUE(saveDocument(path("s.txt"), mixed_, &why)) << why;
    // Eight bytes are enough for the native magic and for the RTF signature. A shorter file leaves
    // zeros at the end, which match neither.
    auto head = [&](const char* name) {
        std::ifstream in(path(name), std::ios::binary);
        std::string bytes(8, '\0');
        in.read(bytes.data(), 8);
        return bytes;
    };
    EXPECT_TRUE(vmf::hasMagic(head("s.VMF")));
    EXPECT_TRUE(rtf::hasSignature(head("s.rtf")));
    EXPECT_TRUE(rtf::hasSignature(head("s.txt")));

    // Cleared so that the reason checked below must come from the failed save.
    why.clear();
    EXPECT_FALSE(saveDocument(path("no-such-folder") / "x.vmf", mixed_, &why));
    EXPECT_FALSE(why.empty());
    // Saving must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(path("no-such-folder")));
}

} // namespace
