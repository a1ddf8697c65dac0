// What a small project file may make the loader build: at most the screens
// the program holds, component blocks of bounded size, and program records
// only for the programs the file holds. Refusals keep the open project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "model/project_file.h"
#include "platform/bytes.h"
#include "platform/component_stream.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"
#include "byte_span.h"

namespace {

using qm::test::bytesOf;

// The length of the skin block at the start of a saved project.
std::size_t skinBlockLength(const std::string& file)
{
    qm::ByteReader r(file);
    r.skip(1 + 2);
    while (r.u8() != 0) {
    }
    r.skip(2);
    const std::size_t streamLength = r.u32();
    return r.pos() + streamLength;
}

class ProjectLimits : public qm::test::ModelFixture {
protected:
    // A small open project that refusals must leave as it is.
    void openSomething()
    {
        qm::test::randomProject(41, 2, 1, 2, 0, 2);
        ProjectFileName = "/somewhere/open.vmp";
        open_ = serializeProject();
        openTree_ = ProjectTree;
    }

    void expectRefused(const std::string& file, const std::string& message)
    {
        const LoadResult r = parseProjectInto(bytesOf(file));
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_EQ(r.message, message) << r.detail;
        EXPECT_EQ(serializeProject(), open_);
        EXPECT_EQ(ProjectTree, openTree_);
        EXPECT_EQ(ProjectFileName, "/somewhere/open.vmp");
    }

    std::string open_;
    qm::ProgramTree openTree_;
};

// The program holds at most 128 screens: a file that declares more is
// refused even when its bytes would back the count.
TEST_F(ProjectLimits, ScreenCountsBeyondTheSlotsAreRefused)
{
    struct Case {
        int screens;
        bool loads;
    };
    for (const Case c : {Case{1, true}, Case{128, true}, Case{129, false}, Case{300, false}}) {
        SCOPED_TRACE(std::to_string(c.screens) + " screens");
        resizeScreens(c.screens);   // empty screens: the smallest blocks
        ScreenProps.back().ScreenName = "last";
        const std::string file = serializeProject();
        openSomething();
        if (c.loads) {
            const LoadResult r = parseProjectInto(bytesOf(file));
            ASSERT_TRUE(r.ok()) << r.message << " " << r.detail;
            EXPECT_EQ(ScreenCount, c.screens);
            EXPECT_EQ(ScreenProps.back().ScreenName, "last");
        } else {
            expectRefused(file, "Invalid stream format");
        }
    }
}

// A component block may not hold more elements than the stream reader
// accepts, however few bytes each one takes.
TEST_F(ProjectLimits, ASkinBlockOfTooManyElementsIsRefused)
{
    resizeScreens(1);
    const std::string good = serializeProject();
    const std::size_t skinEnd = skinBlockLength(good);

    for (const std::size_t elements : {qm::kMaxStreamElements - 8, qm::kMaxStreamElements + 1}) {
        SCOPED_TRACE(std::to_string(elements) + " list elements");
        qm::ComponentBlock skin;
        skin.component.className = "TbsSkinRadioGroup";
        skin.component.name = "bsSkinRadioGroup1";
        qm::StreamValue list;
        list.type = qm::ValueType::List;
        qm::StreamValue nil;
        nil.type = qm::ValueType::Nil;
        list.list.assign(elements, nil);
        skin.component.set("Items.Strings", list);
        skin.component.set("ItemIndex", qm::StreamValue::fromInt(3));
        qm::ByteWriter out;
        qm::writeComponentBlock(out, skin);
        const std::string file = out.str() + good.substr(skinEnd);

        openSomething();
        if (elements <= qm::kMaxStreamElements) {
            const LoadResult r = parseProjectInto(bytesOf(file));
            ASSERT_TRUE(r.ok()) << r.message << " " << r.detail;
            EXPECT_EQ(SkinItemIndex, 3);
        } else {
            expectRefused(file, "Invalid stream format");
        }
    }
}

// A screen's program slots are made as they are used; copies of a screen
// are deep, and a slot not yet used reads as a fresh record.
TEST_F(ProjectLimits, ProgramSlotsCopyDeeplyAndStartFresh)
{
    resizeScreens(1);
    TxianshipingProp& first = ScreenProps[0];
    first.Programs[2].ProgramName = "two";
    first.Programs[2].AreaText[32] = "text";

    TxianshipingProp copy = first;
    copy.Programs[2].ProgramName = "changed";
    copy.Programs[2].AreaText[32] += "!";
    EXPECT_EQ(first.Programs[2].ProgramName, "two");
    EXPECT_EQ(first.Programs[2].AreaText[32], "text");
    EXPECT_EQ(copy.Programs[2].AreaText[32], "text!");

    const TxianshipingProp& readOnly = copy;
    EXPECT_EQ(readOnly.Programs[128].ProgramName, "");
    EXPECT_EQ(readOnly.Programs[128].AreaCount, 0);
    // A reference taken through a const path is the slot's own record.
    const TjiemuProp& seen = readOnly.Programs[7];
    copy.Programs[7].ProgramName = "seven";
    EXPECT_EQ(seen.ProgramName, "seven");

    copy = first;
    EXPECT_EQ(copy.Programs[2].ProgramName, "two");
    EXPECT_THROW(copy.Programs[0], std::out_of_range);
    EXPECT_THROW(copy.Programs[129], std::out_of_range);
}

// A file of `size` bytes that begins with `head` and holds zeros after it,
// made as it is read: a load of it keeps what it reads, and the source
// tells how many bytes that was.
class LargeFile final : public ProjectByteSource {
public:
    LargeFile(std::string head, std::uint64_t size) : head_(std::move(head)), size_(size) {}
    std::uint64_t size() const override { return size_; }
    std::ptrdiff_t read(std::uint8_t* to, std::size_t n) override
    {
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - given_));
        for (std::size_t k = 0; k < n; ++k)
            to[k] = given_ + k < head_.size() ? static_cast<std::uint8_t>(head_[given_ + k]) : 0;
        given_ += n;
        largestAsk_ = std::max(largestAsk_, n);
        return static_cast<std::ptrdiff_t>(n);
    }
    std::uint64_t given() const { return given_; }
    std::size_t largestAsk() const { return largestAsk_; }

private:
    std::string head_;
    std::uint64_t size_;
    std::uint64_t given_ = 0;
    std::size_t largestAsk_ = 0;
};

// A saved project of one screen whose header declares `screens` screens.
std::string declaringScreens(std::int32_t screens)
{
    resizeScreens(1);
    std::string file = serializeProject();
    const std::size_t countAt = skinBlockLength(file) + 3 * 4;   // after the lock, language and toolbar
    std::memcpy(file.data() + countAt, &screens, 4);
    return file;
}

// A file no project can be is refused from its first bytes, however large
// it says it is: the load reads a bounded piece of it, never the whole, and
// refuses it with its own messages.
TEST_F(ProjectLimits, HugeFilesAreRefusedFromTheirFirstBytes)
{
    constexpr std::uint64_t kMB = 1024 * 1024;
    const struct {
        const char* what;
        std::string head;
        std::uint64_t size;
        const char* detail;
    } cases[] = {
        {"a sparse file of 3 GB", "", 3072 * kMB, "the skin block"},
        {"311 MB declaring 100,000 screens", declaringScreens(100000), 311 * kMB,
         "screen count 100000 outside 1..128"},
        {"a file as large as a length can say, declaring 2^31-1 screens", declaringScreens(0x7FFFFFFF),
         std::uint64_t{0xFFFFFFFF}, "screen count 2147483647 is more than the file can hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openSomething();
        LargeFile file(c.head, c.size);
        const LoadResult r = parseProjectFrom(file);
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.message << ": " << r.detail;
        EXPECT_LE(file.given(), kMB);
        EXPECT_LE(file.largestAsk(), kMB);
        EXPECT_EQ(serializeProject(), open_);
    }
    // The messages are the load's own.
    {
        LargeFile zeros("", 3072 * kMB);
        EXPECT_EQ(parseProjectFrom(zeros).message, "Invalid stream format");
        LargeFile screens(declaringScreens(100000), 311 * kMB);
        EXPECT_EQ(parseProjectFrom(screens).message, "Invalid stream format");
        LargeFile most(declaringScreens(0x7FFFFFFF), std::uint64_t{0xFFFFFFFF});
        EXPECT_EQ(parseProjectFrom(most).message, "Stream read error");
    }
}

// The same through the file on disk: a sparse file of 3 GB and one of
// 311 MB whose header declares 100,000 screens, in a Chinese folder.
TEST_F(ProjectLimits, HugeProjectFilesOnDiskAreRefusedWithTheLoadsMessages)
{
    const std::filesystem::path folder = root() / std::filesystem::path(u8"大文件");
    std::filesystem::create_directories(folder);
    const std::filesystem::path sparse = folder / std::filesystem::path(u8"稀疏工程.vmp");
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, 3ULL << 30);
    const std::filesystem::path screens = folder / std::filesystem::path(u8"十万屏.vmp");
    {
        const std::string head = declaringScreens(100000);
        std::ofstream(screens, std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
    }
    std::filesystem::resize_file(screens, 311ULL << 20);

    for (const auto& [path, detail] : {std::pair{sparse, "the skin block"},
                                       std::pair{screens, "screen count 100000 outside 1..128"}}) {
        SCOPED_TRACE(path.string());
        openSomething();
        const LoadResult r = LoadProjectfile(path.string());
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_EQ(r.message, "Invalid stream format") << r.detail;
        EXPECT_NE(r.detail.find(detail), std::string::npos) << r.detail;
        EXPECT_EQ(serializeProject(), open_);
    }
}

// Where two saved files first differ: the low byte of a count the second
// holds otherwise (every count here is below 256).
std::size_t offsetOfFirstDifference(const std::string& a, const std::string& b)
{
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(at.first - a.begin());
}

// A project as an operator makes one: screens of text areas under Chinese
// names, the last area holding `text`.
void textProject(int screens, int programs, int areas, const std::string& text = G("欢迎光临"))
{
    resizeScreens(screens);
    for (TxianshipingProp& screen : ScreenProps) {
        screen.ScreenName = G("大门屏");
        screen.ProgramCount = programs;
        for (int p = 1; p <= programs; ++p) {
            TjiemuProp& j = screen.Programs[p];
            j.ProgramName = G("节目") + std::to_string(p);
            j.AreaCount = areas;
            for (int a = 1; a <= areas; ++a) {
                j.AreaType[a] = G("文本");
                j.AreaName[a] = G("文本区") + std::to_string(a);
                j.AreaWidth[a] = 64;
                j.AreaHeight[a] = 16;
                j.AreaText[a] = text;
            }
        }
    }
}

// The writer ends the file with its last item. A count damaged at its last
// item leaves the items it no longer counts after the project, and so do
// bytes appended to a file: either is refused as a damaged file, saying
// where the project ended, rather than loaded and then saved without them.
TEST_F(ProjectLimits, BytesAfterTheProjectAreRefused)
{
    struct Case {
        const char* what;
        int screens, programs, areas;
        // Damages the saved project; where the damaged file's project ends
        // (0: somewhere the test does not work out).
        std::function<std::size_t(std::string&)> damage;
    };
    // Patches the count at the first byte where the project saved with
    // `lower` differs from the one saved before.
    const auto countDown = [](std::string& file, const std::function<void()>& lower, bool endsThere) {
        lower();
        const std::string shorter = serializeProject();
        const std::size_t at = offsetOfFirstDifference(file, shorter);
        file.replace(at, 4, shorter, at, 4);
        return endsThere ? shorter.size() : std::size_t{0};
    };
    const Case cases[] = {
        {"AreaCount 1 -> 0", 1, 1, 1,
         [&](std::string& f) { return countDown(f, [] { ScreenProps[0].Programs[1].AreaCount = 0; }, true); }},
        {"ProgramCount 3 -> 0", 1, 3, 2,
         [&](std::string& f) { return countDown(f, [] { ScreenProps[0].ProgramCount = 0; }, false); }},
        {"ScreenCount 2 -> 1", 2, 2, 2,
         [&](std::string& f) { return countDown(f, [] { resizeScreens(1); }, true); }},
        {"bytes appended", 1, 2, 2,
         [](std::string& f) {
             const std::size_t end = f.size();
             f += G("追加的内容");
             return end;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        textProject(c.screens, c.programs, c.areas);
        std::string file = serializeProject();
        const std::size_t fileSize = file.size();
        const std::size_t projectEnd = c.damage(file);
        ASSERT_GE(file.size(), fileSize);
        openSomething();
        const LoadResult r = parseProjectInto(bytesOf(file));
        EXPECT_EQ(r.status, LoadStatus::Failed);
        if (projectEnd != 0) {
            EXPECT_EQ(qm::gbk::toUtf8(r.message),
                      "工程在文件的第" + std::to_string(projectEnd) + "字节处已结束，其后还有" +
                          std::to_string(file.size() - projectEnd) + "字节：文件已损坏。");
        }
        EXPECT_EQ(serializeProject(), open_);
        EXPECT_EQ(ProjectTree, openTree_);
    }
    // The undamaged file loads.
    textProject(2, 3, 2);
    const std::string whole = serializeProject();
    openSomething();
    ASSERT_TRUE(parseProjectInto(bytesOf(whole)).ok());
    EXPECT_EQ(serializeProject(), whole);
}

// A text no area can use is refused as the file is read, with the load's
// own words and before it is kept, whichever text it is and however large
// the file behind it; the longest any area uses loads.
TEST_F(ProjectLimits, TextsLongerThanAnyAreaUsesAreRefused)
{
    textProject(1, 1, 1, std::string(kMaxStoredTextBytes, 'A'));
    const std::string longest = serializeProject();
    openSomething();
    ASSERT_TRUE(parseProjectInto(bytesOf(longest)).ok());
    EXPECT_EQ(ScreenProps[0].Programs[1].AreaText[1].size(), kMaxStoredTextBytes);

    textProject(1, 1, 1, std::string(kMaxStoredTextBytes + 1, 'A'));
    const std::string tooLong = serializeProject();
    openSomething();
    expectRefused(tooLong, "Invalid stream format");

    // A file of 200 MB whose area text claims 150,000,000 bytes, one of 3 GB
    // whose screen name claims 2 GB, and one whose spare text claims 256 MB: the
    // load reads no more than its first piece.
    constexpr std::uint64_t kMB = 1024 * 1024;
    struct Claim {
        const char* what;
        std::function<void(const std::string&)> set;   // puts a marker text in place
        std::uint32_t length;
        std::uint64_t size;
    };
    const Claim claims[] = {
        {"area text", [](const std::string& t) { ScreenProps[0].Programs[1].AreaText[1] = t; }, 150000000u, 200 * kMB},
        {"screen name", [](const std::string& t) { ScreenProps[0].ScreenName = t; }, 0x7FFFFFF0u, 3072 * kMB},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.what);
        textProject(1, 1, 1, "");
        ScreenProps[0].ScreenName.clear();
        const std::string plain = serializeProject();
        c.set("Z");
        const std::string marked = serializeProject();
        // The text's length is the first thing that differs.
        const std::size_t lengthAt = offsetOfFirstDifference(plain, marked);
        std::string head = plain.substr(0, lengthAt + 4);
        std::memcpy(head.data() + lengthAt, &c.length, 4);
        openSomething();
        LargeFile file(head, c.size);
        const LoadResult r = parseProjectFrom(file);
        EXPECT_EQ(r.message, "Invalid stream format") << r.detail;
        EXPECT_NE(r.detail.find("longer than any area uses"), std::string::npos) << r.detail;
        EXPECT_LE(file.given(), kMB);
        EXPECT_EQ(serializeProject(), open_);
    }
    {
        // The first spare text of the screen, "备用1" as saved.
        textProject(1, 0, 0);
        std::string head = serializeProject();
        const std::size_t spareAt = head.find(G("备用1")) - 4;
        const std::uint32_t claim = 256 * kMB;
        std::memcpy(head.data() + spareAt, &claim, 4);
        head.resize(spareAt + 4);
        openSomething();
        LargeFile file(head, 300 * kMB);
        EXPECT_EQ(parseProjectFrom(file).message, "Invalid stream format");
        EXPECT_LE(file.given(), kMB);
        EXPECT_EQ(serializeProject(), open_);
    }
}

} // namespace
