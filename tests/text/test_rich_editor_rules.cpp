// The image-text editors' rules that need no window: page lines, zoom
// items, the file dialogs' extensions, captions, "no document" names, the
// free names new documents get and the copies a project saved under another
// name takes along.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/folders.h"
#include "model/globals.h"
#include "model/vocabulary.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "text/rich_editor_rules.h"

namespace {

namespace fs = std::filesystem;

// Test literals are UTF-8 while stored names and interface texts are GBK, so any non-ASCII text
// passes through here before it is handed over or compared.
std::string G(const char* utf8) { return qm::gbk::fromUtf8(utf8); }

TEST(ImageTextEditorRules, PageLinesZoomExtensionsAndCaptions)
{
    // Each entry is the last pixel row of a page, k * 30 - 1: 29, 59 and 89 for three pages of 30
    // rows.
    EXPECT_EQ(qm::richtext::pageLineRows(90, 30), (std::vector<int>{29, 59, 89}));
    EXPECT_EQ(qm::richtext::pageLineRows(0, 30), std::vector<int>{});
    // With a page height of zero the call must still return, and it gives the one row -1 where the
    // case above gives an empty list.
    EXPECT_EQ(qm::richtext::pageLineRows(0, 0), std::vector<int>{-1});

    // The factor is not item + 1: item 1 gives 3, and the last item gives 0, which is no
    // multiplier.
    const int factors[] = {1, 3, 4, 5, 0};
    for (int item = 0; item < 5; ++item)
        EXPECT_EQ(qm::richtext::zoomFactor(item), factors[item]) << item;

    struct Case {
        const char* path;
        int filter;
        const char* expected;
    };
    // Filter 1 adds .vmf and filter 2 .rtf, but only to a name without an extension: "/d/x.VMF"
    // keeps its own under filter 2, letters unchanged. The dot in "/d.e/x" belongs to the folder
    // and does not count.
    for (const Case& c : {Case{"/d/x", 1, "/d/x.vmf"}, Case{"/d/x", 2, "/d/x.rtf"}, Case{"/d/x.VMF", 2, "/d/x.VMF"},
                          Case{"/d.e/x", 1, "/d.e/x.vmf"}})
        EXPECT_EQ(qm::richtext::withFilterExtension(c.path, c.filter), c.expected) << c.path;

    EXPECT_EQ(qm::richtext::basicCaptions(3).window, "Edit");
    EXPECT_EQ(qm::richtext::basicCaptions(3).offsetLabel, "down");
    EXPECT_EQ(qm::richtext::basicCaptions(1).window, G("基本图文编辑"));
    EXPECT_EQ(qm::richtext::basicCaptions(2).window, G("基本圖文編輯"));
}

TEST(ImageTextEditorRules, EmptyNamesAndThePlaceholderMeanNoDocument)
{
    EXPECT_TRUE(qm::richtext::hasNoDocument(""));
    EXPECT_TRUE(qm::richtext::hasNoDocument("C:\\Program Files\\321123.bmp"));
    EXPECT_FALSE(qm::richtext::hasNoDocument("Documents/" + G("字幕一") + "-0-1-1.vmf"));
}

// A fresh data root with its documents folder.
class DocumentNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, so no test runs against an unusable
        // root.
        ASSERT_TRUE(dir_.isValid());
        root_ = fs::path(dir_.path().toStdString());
        qm::paths::setDataRoot(root_);
        setupFolderGlobals();
        initstring();
        fs::create_directories(documents());
    }

    fs::path documents() const { return fs::path(DocumentsDir); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the caller goes on.
    static void write(const fs::path& file, const std::string& bytes)
    {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Looks the file up without regard to letter case, as an area may name "甲.VMF" while the disk
    // holds "甲.vmf". A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& stored)
    {
        std::ifstream in(qm::paths::findCaseInsensitive(qm::paths::fromStored(stored)), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;

private:
    // Deletes the folder with its contents when the fixture is destroyed; gtest builds a new
    // fixture for each test, so no files carry over.
    QTemporaryDir dir_;
};

TEST_F(DocumentNames, ANewDocumentNeverTakesANameAFileHolds)
{
    struct Case {
        const char* what;
        std::vector<const char*> present;   // files in the documents folder (UTF-8)
        const char* asked;                  // stored name, UTF-8
        const char* expected;
    };
    // A free name comes back as asked. Otherwise the lowest free number from 2 up goes before the
    // extension, or at the end if there is none: with "图文.rtf" and "图文 (3).rtf" present the answer
    // is (2), not (4). The result keeps the form of the asked path, and letter case does not make
    // a name free.
    const Case cases[] = {
        {"free", {}, "Documents/字幕-1-0-1-1.vmf", "Documents/字幕-1-0-1-1.vmf"},
        {"held", {"字幕-1-0-1-1.vmf"}, "Documents/字幕-1-0-1-1.vmf", "Documents/字幕-1-0-1-1 (2).vmf"},
        {"held in other letters", {"AREA-0-1-1.VMF"}, "Documents/area-0-1-1.vmf", "Documents/area-0-1-1 (2).vmf"},
        {"the first variants held too",
         {"字幕-1-0-1-1.vmf", "字幕-1-0-1-1 (2).vmf", "字幕-1-0-1-1 (3).VMF"},
         "Documents/字幕-1-0-1-1.vmf",
         "Documents/字幕-1-0-1-1 (4).vmf"},
        {"a freed variant comes back", {"图文.rtf", "图文 (3).rtf"}, "Documents/图文.rtf", "Documents/图文 (2).rtf"},
        {"no extension", {"表格"}, "Documents/表格", "Documents/表格 (2)"},
        {"a dot in the folder's name only", {"旧.版/说明"}, "Documents/旧.版/说明", "Documents/旧.版/说明 (2)"},
        {"a stored Windows path", {"字幕.vmf"}, "C:\\Documents\\字幕.vmf", "C:\\Documents\\字幕 (2).vmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, since a file left by one row would change the number the next one
        // expects.
        fs::remove_all(documents());
        fs::create_directories(documents());
        for (const char* name : c.present) {
            // One row keeps its file in a subfolder, which must exist before the stream can create
            // the file.
            fs::create_directories((documents() / name).parent_path());
            write(documents() / name, "x");
        }
        EXPECT_EQ(qm::gbk::toUtf8(qm::richtext::freeDocumentName(G(c.asked))), c.expected);
    }

    // A broken link holds its name as well.
    fs::remove_all(documents());
    fs::create_directories(documents());
    // The target is never created. A check that follows links, as fs::exists does, would call this
    // name free, and a later write would go through the link to another file.
    fs::create_symlink(root_ / "gone.vmf", documents() / "断链.vmf");
    EXPECT_EQ(qm::gbk::toUtf8(qm::richtext::freeDocumentName(G("Documents/断链.vmf"))), "Documents/断链 (2).vmf");

    // The current area's default name, made free the same way.
    CurAreaName = G("字幕/1");
    // The name holds the screen number less one, so 2 becomes 1, while program 3 and area 4 go in
    // as they are. The slash in the area name becomes "_", as it would otherwise split off a
    // folder.
    CurScreenNo = 2;
    CurProgramNo = 3;
    CurAreaNo = 4;
    EXPECT_EQ(qm::gbk::toUtf8(qm::richtext::defaultDocumentName()), "Documents/字幕_1-1-3-4.vmf");
    write(documents() / "字幕_1-1-3-4.vmf", "x");
    EXPECT_EQ(qm::gbk::toUtf8(qm::richtext::defaultDocumentName()), "Documents/字幕_1-1-3-4 (2).vmf");
}

// A project saved under another name takes copies of the files its
// subtitle, image-text, picture-text-table and colour-text areas keep in the
// documents folder; nothing else is copied.
TEST_F(DocumentNames, AProjectTakesCopiesOfTheDocumentsItWritesAndGivesThemBack)
{
    struct Area {
        int program, type;
        std::string file;       // stored, GBK
        std::string expected;   // after the copies (UTF-8); empty: unchanged
    };
    const fs::path elsewhere = root_ / "素材";
    fs::create_directories(elsewhere);
    write(elsewhere / "外.vmf", "outside");
    // Each file holds its own name, so the checks below can tell which document a copy came from.
    for (const char* name : {"甲.vmf", "乙.rtf", "丙.vmf", "彩.gif", "动画.gif"})
        write(documents() / name, name);
    const std::vector<Area> areas = {
        {1, 3, G("Documents/甲.vmf"), "Documents/甲 (2).vmf"},
        {1, 5, G("Documents/乙.rtf"), "Documents/乙 (2).rtf"},
        {1, 13, G("Documents/丙.vmf"), "Documents/丙 (2).vmf"},
        {1, 4, G("Documents/彩.gif"), "Documents/彩 (2).gif"},
        {1, 3, G("Documents/甲.VMF"), "Documents/甲 (2).vmf"},   // the same file: its one copy
        {2, 13, G("Documents/甲.vmf"), "Documents/甲 (2).vmf"},
        {1, 3, *qm::paths::toStored(elsewhere / "外.vmf"), ""},   // the operator's own file
        {1, 7, G("Documents/动画.gif"), ""},                        // a kind that never writes its file
        {1, 3, "C:\\Program Files\\321123.bmp", ""},
        {1, 5, G("Documents/无.vmf"), ""},                          // gone: nothing to copy
    };
    // Screens count from 0, programs and areas from 1, which is why AreaCount is raised before it
    // serves as the index.
    std::vector<TxianshipingProp> screens(1);
    screens[0].ProgramCount = 2;
    for (const Area& a : areas) {
        TjiemuProp& j = screens[0].Programs[a.program];
        ++j.AreaCount;
        j.AreaType[j.AreaCount] = AreaTypeNames[a.type];
        j.AreaFile[j.AreaCount] = a.file;
    }
    // An area past the count is no area of the project.
    screens[0].Programs[2].AreaType[2] = AreaTypeNames[3];
    screens[0].Programs[2].AreaFile[2] = G("Documents/乙.rtf");
    const std::vector<TxianshipingProp> before = screens;
    // Ten slots cover the nine areas of program 1 as well as the slot past the count in program 2.
    const auto areaFiles = [](const std::vector<TxianshipingProp>& project) {
        std::vector<std::string> files;
        for (int p = 1; p <= 2; ++p)
            for (int a = 1; a <= 10; ++a)
                files.push_back(project[0].Programs[p].AreaFile[a]);
        return files;
    };

    qm::richtext::DocumentCopies copies;
    std::string error;
    ASSERT_TRUE(qm::richtext::takeOwnDocuments(screens, 1, &copies, &error)) << qm::gbk::toUtf8(error);
    // Six areas get a new name but only four files are copied, because three of them name 甲.vmf.
    EXPECT_EQ(copies.made.size(), 4u);
    std::vector<int> seen(3, 0);
    for (const Area& a : areas) {
        // Rows were stored in table order, so the nth row of a program sits in its slot n. The
        // count goes up before the continue below, so unchanged rows are counted too.
        const int n = ++seen[static_cast<std::size_t>(a.program)];
        const std::string& now = screens[0].Programs[a.program].AreaFile[n];
        SCOPED_TRACE(qm::gbk::toUtf8(a.file));
        if (a.expected.empty()) {
            EXPECT_EQ(now, a.file);
            continue;
        }
        EXPECT_EQ(qm::gbk::toUtf8(now), a.expected);
        EXPECT_EQ(read(now), read(a.file)) << "the copy holds the document";
    }
    // 乙.rtf was copied for program 1, yet this slot past the count keeps the old name.
    EXPECT_EQ(screens[0].Programs[2].AreaFile[2], G("Documents/乙.rtf"));
    EXPECT_EQ(qm::gbk::toUtf8(qm::richtext::copiedName(G("Documents/乙.rtf"), copies)), "Documents/乙 (2).rtf");
    EXPECT_EQ(qm::richtext::copiedName(G("Documents/动画.gif"), copies), G("Documents/动画.gif"));
    for (const char* name : {"甲.vmf", "乙.rtf", "丙.vmf", "彩.gif"})
        EXPECT_EQ(read(G("Documents/") + G(name)), name) << "the originals stay as they were";

    // Puts the old names back and deletes the copies. The failing run below relies on this: "丙
    // (2).vmf" must be free again to be the name chosen, as that is the one blocked.
    qm::richtext::giveBackOwnDocuments(screens, copies);
    EXPECT_EQ(areaFiles(screens), areaFiles(before));
    for (const std::string& made : copies.made)
        EXPECT_FALSE(fs::exists(qm::paths::fromStored(made)));

    // A copy that cannot be written: nothing is left changed, and the
    // message names the document.
    fs::create_directories(qm::paths::savingFileFor(documents() / "丙 (2).vmf"));
    // Drops the four names of the first run, so that the list checked below comes from this call
    // alone.
    copies = {};
    // A folder now stands at the path through which the copy of 丙.vmf is saved, so it cannot be
    // opened as a file. 甲 and 乙 sit in earlier areas and may have been copied by then, so their
    // copies must be gone afterwards too.
    EXPECT_FALSE(qm::richtext::takeOwnDocuments(screens, 1, &copies, &error));
    EXPECT_TRUE(copies.made.empty());
    // The message is GBK like the stored names, and it gives the original document, not the copy's
    // name.
    EXPECT_NE(error.find(G("Documents/丙.vmf")), std::string::npos) << qm::gbk::toUtf8(error);
    EXPECT_EQ(areaFiles(screens), areaFiles(before));
    for (const char* name : {"甲 (2).vmf", "乙 (2).rtf"})
        EXPECT_FALSE(fs::exists(documents() / name)) << name;
}

} // namespace
