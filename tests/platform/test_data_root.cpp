/*
 * Checks how paths resolve beneath one data root, how stored Windows or GBK names and host names
 * turn into each other, what kind of file stands at a path, how a file is replaced whole, and how
 * work bitmaps are named. The fixture points the root override at a fresh temporary folder before
 * a test and clears it afterwards, so expected paths are built from that folder. The two tests
 * outside the fixture use inputs whose results do not depend on the root. File contents and folder
 * counts are read back from disk, which shows leftovers as well as results.
 */
#include "platform/data_root.h"

#include "platform/file_kind.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "file_bytes.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
namespace paths = qm::paths;
namespace workbmp = qm::workbmp;

namespace {

using qm::test::readAll;

// The temporary stream closes at the end of its statement, so the one byte is on disk before the
// caller's next line.
void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

using qm::test::filesIn;

// Every test works in a fresh data root, set by override.
class DataRootTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs with an empty
    // root; TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = fs::path(dir.path().toStdString());
        paths::setDataRoot(root);
    }
    // An empty path drops the override. This happens before dir is destroyed, so later tests do
    // not inherit a root whose folder is gone.
    void TearDown() override { paths::setDataRoot({}); }

    // Owns the folder on disk: its destructor removes the folder and everything the test left in
    // it.
    QTemporaryDir dir;
    fs::path root;
};

} // namespace

TEST_F(DataRootTest, OverrideThenEnvironment)
{
    EXPECT_EQ(paths::dataRoot(), root);
    EXPECT_EQ(paths::bmpWorkDir(), root / "Program Files" / "DocFuments");
    EXPECT_EQ(paths::browseDir(), root / "Program Files" / "browse");
    EXPECT_EQ(paths::packDir(), root / "DATA");

    const char* saved = std::getenv("QINGMU_HOME");
    // The text is copied because setenv may invalidate the pointer getenv returned; nullopt keeps
    // an unset variable apart from an empty one.
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("QINGMU_HOME", (root / "env").c_str(), 1);
    EXPECT_EQ(paths::dataRoot(), root);   // the override wins
    paths::setDataRoot({});
    // The variable's folder is taken as it stands, although nothing here has created root / "env".
    EXPECT_EQ(paths::dataRoot(), root / "env");
    EXPECT_EQ(paths::systemFilesDir(), root / "env" / "SystemFiles");
    unsetenv("QINGMU_HOME");
    // With neither override nor variable the fallback is pinned loosely: it is not the variable's
    // old value, and it is not empty.
    EXPECT_NE(paths::dataRoot(), root / "env");
    EXPECT_FALSE(paths::dataRoot().empty());
    // If the variable was unset at the start, the unsetenv above has already restored that state.
    if (previous)
        setenv("QINGMU_HOME", previous->c_str(), 1);
}

TEST_F(DataRootTest, EnsureDataFoldersOnAFreshRoot)
{
    // The marker text shows that a successful call leaves the caller's string alone.
    std::string failed = "untouched";
    EXPECT_TRUE(paths::ensureDataFolders(&failed));
    EXPECT_EQ(failed, "untouched");
    for (const char* folder : {"SystemFiles", "SystemFiles/ExtFile", "ProjectFiles", "DATA",
                               "Program Files/DocFuments", "Program Files/browse"})
        EXPECT_TRUE(fs::is_directory(root / folder)) << folder;
    EXPECT_TRUE(paths::ensureDataFolders());   // again: nothing to do

    // A file where a folder should be: reported, the others still made.
    paths::setDataRoot(root / "other");
    // With a plain file at SystemFiles, neither it nor SystemFiles/ExtFile can become a folder;
    // the name reported is the outer one.
    touch(root / "other" / "SystemFiles");
    EXPECT_FALSE(paths::ensureDataFolders(&failed));
    EXPECT_EQ(failed, (root / "other" / "SystemFiles").string());
    EXPECT_TRUE(fs::is_directory(root / "other" / "Program Files" / "browse"));
}

TEST_F(DataRootTest, StoredPathsMapToTheDataRoot)
{
    // Drive letters are dropped, so C: and D: share the one root, and repeated separators count
    // once. In C:\a\..\..\..\etc\passwd the first ".." takes back "a", the other two find nothing
    // left to climb, and etc/passwd lands under the root. A leading forward slash marks a host
    // path, which is kept as it is, while a leading backslash is resolved under the root.
    struct Case {
        std::string stored;
        fs::path expected;
    } cases[] = {
        {"C:\\a\\b.bmp", root / "a" / "b.bmp"},
        {"c:/a/b", root / "a" / "b"},
        {"D:\\Program Files\\DocFuments\\0-1-2.bmp", workbmp::inWorkDir("0-1-2.bmp")},
        {"C:\\\\a\\\\\\b.bmp", root / "a" / "b.bmp"},
        {"C:", root},
        {"C:\\", root},
        {"C:a\\b", root / "a" / "b"},
        {"\\a\\.\\b", root / "a" / "b"},
        {"C:\\a\\..\\..\\..\\etc\\passwd", root / "etc" / "passwd"},   // never above the root
        // Relative names, Windows or native, resolve under the root, never
        // under the working folder, and never climb above the root.
        {"a\\b.bmp", root / "a" / "b.bmp"},
        {"rel/x.bmp", root / "rel" / "x.bmp"},
        {"..\\..\\..\\..\\..\\..\\..\\..\\etc\\passwd", root / "etc" / "passwd"},
        {"../../etc/passwd", root / "etc" / "passwd"},
        {"Documents/" + G("字幕-1-0-1-1.vmf"), root / "Documents" / "字幕-1-0-1-1.vmf"},
        {"/tmp/x.bmp", "/tmp/x.bmp"},
        {G("/桌面/图片/渐变.png"), "/桌面/图片/渐变.png"},
        {"", ""},
        // GBK names become host (UTF-8) names; 0x5C inside 昞 is no separator.
        {"C:\\" + G("昞") + "\\" + G("节目") + ".bmp", root / "昞" / "节目.bmp"},
    };
    // Paths compare element by element without normalizing, so a result still holding "." or ".."
    // would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(paths::fromStored(c.stored), c.expected) << c.stored;
}

TEST(DataRoot, HostPathsBecomeStoredNamesWhenGbkCarriesThem)
{
    // The name a?b.bmp holds a real question mark and must be accepted, so a "?" in the converted
    // text is no proof that a character was lost.
    for (const char* host : {"/桌面/图片/渐变.png", "/home/u/视频/片头.avi", "/tmp/a?b.bmp"}) {
        const std::optional<std::string> stored = paths::toStored(host);
        ASSERT_TRUE(stored) << host;
        EXPECT_EQ(*stored, G(host));
        EXPECT_EQ(paths::fromStored(*stored), fs::path(host));
    }
    // Refused rather than stored with "?" in place of what GBK lacks.
    for (const char* host : {"/桌面/图片/😀.png", "/home/u/\xff\xfe.bmp"})
        EXPECT_FALSE(paths::toStored(host)) << host;
    // The message carries the path in GBK, hence the search for the converted bytes.
    EXPECT_NE(paths::unstorableNameMessage("/桌面/a.png").find(G("/桌面/a.png")), std::string::npos);
}

TEST(DataRoot, Placeholder)
{
    // The match is on the text 321123.bmp anywhere in the name: a321123.bmpq counts, with a letter
    // on either side, while 32112.bmp is a digit short and 321123.jpg has another ending.
    for (const char* stored : {"C:\\321123.bmp", "/home/u/321123.bmp", "D:\\x\\a321123.bmpq"})
        EXPECT_TRUE(paths::isPlaceholder(stored)) << stored;
    for (const char* stored : {"", "C:\\321123.jpg", "C:\\32112.bmp", "C:\\a.bmp"})
        EXPECT_FALSE(paths::isPlaceholder(stored)) << stored;
}

TEST_F(DataRootTest, FindsFilesWhateverTheLetterCase)
{
    touch(root / "Program Files" / "DocFuments" / "0-1-S.bmp");
    touch(root / "ProjectFiles" / "PROJECT1.VMP");
    // The twins need a file system that tells letter case apart; elsewhere the second touch would
    // reopen the first file.
    touch(root / "twins" / "A.bmp");
    touch(root / "twins" / "a.bmp");
    // Folders are matched without regard to case as well as the file name. For A.BMP both twins
    // match and neither exactly, so A.bmp wins because "A" (0x41) sorts before "a" (0x61). A path
    // with no match comes back as asked, so a caller can still use it to name a new file.
    struct Case {
        fs::path asked, found;
    } cases[] = {
        {root / "Program Files" / "DocFuments" / "0-1-S.bmp", root / "Program Files" / "DocFuments" / "0-1-S.bmp"},
        {root / "Program Files" / "DocFuments" / "0-1-s.BMP", root / "Program Files" / "DocFuments" / "0-1-S.bmp"},
        {root / "program files" / "docfuments" / "0-1-s.bmp", root / "Program Files" / "DocFuments" / "0-1-S.bmp"},
        {root / "Projectfiles" / "Project1.vmp", root / "ProjectFiles" / "PROJECT1.VMP"},
        {root / "twins" / "a.bmp", root / "twins" / "a.bmp"},     // the exact name first
        {root / "twins" / "A.BMP", root / "twins" / "A.bmp"},     // else the smallest match
        {root / "Program Files" / "DocFuments" / "0-1-X.bmp", root / "Program Files" / "DocFuments" / "0-1-X.bmp"},
        {root / "nowhere" / "0-1-S.bmp", root / "nowhere" / "0-1-S.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(paths::findCaseInsensitive(c.asked), c.found) << c.asked;
}

// What stands at a path, told before anything is opened: a name that is
// missing (found whatever its letter case), a regular file, and what is no
// regular file, each named in the operator's message.
TEST_F(DataRootTest, TheKindOfAFileIsToldApartBeforeItIsOpened)
{
    const fs::path folder = root / "素材";
    touch(folder / "图片.BMP");
    fs::create_directories(folder / "文件夹.bmp");
    // Opening a pipe for reading can block until a writer appears, which is why the kind has to be
    // known before any open.
    ASSERT_EQ(::mkfifo((folder / "管道.bmp").c_str(), 0600), 0);
    // A link to itself exists as an entry but cannot be followed, so it must be told apart from a
    // missing name.
    fs::create_symlink(folder / "绕圈.bmp", folder / "绕圈.bmp");
    fs::create_symlink(folder / "图片.BMP", folder / "链接.bmp");
    const struct {
        fs::path path;
        paths::FileKind kind;
        const char* words;   // after the file's name in the message; none for a file that may be opened or made
    } cases[] = {
        {folder / "图片.BMP", paths::FileKind::Regular, nullptr},
        {folder / "图片.bmp", paths::FileKind::Regular, nullptr},
        {folder / "链接.bmp", paths::FileKind::Regular, nullptr},
        {folder / "没有.bmp", paths::FileKind::Missing, nullptr},
        {folder / "图片.BMP" / "里面.bmp", paths::FileKind::Missing, nullptr},
        {folder / "文件夹.bmp", paths::FileKind::Folder, "是文件夹，不是文件"},
        {folder / "管道.bmp", paths::FileKind::Pipe, "是命名管道，不是普通文件"},
        {"/dev/null", paths::FileKind::Device, "是设备，不是普通文件"},
        {folder / "绕圈.bmp", paths::FileKind::LinkLoop, "是绕成一圈的链接，找不到文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(paths::fileKindOf(c.path), c.kind);
        const std::string said = qm::gbk::toUtf8(paths::notRegularFileMessage(c.path));
        // Regular and Missing both give an empty message, so an empty text does not mean that the
        // file exists.
        EXPECT_EQ(said, c.words ? "文件“" + c.path.string() + "”" + c.words + "，无法打开。" : "");
        // Named as the caller shows it (a stored name, GBK).
        if (c.words) {
            // The second argument replaces the path in the wording alone; the kind is still judged
            // from the first.
            EXPECT_EQ(qm::gbk::toUtf8(paths::notRegularFileMessage(c.path, qm::gbk::fromUtf8("D:\\素材\\x.bmp"))),
                      std::string("文件“D:\\素材\\x.bmp”") + c.words + "，无法打开。");
        }
    }
}

TEST_F(DataRootTest, AtomicWriteReplacesOrLeavesTheFile)
{
    const fs::path file = root / "f.ini";
    std::string error;
    ASSERT_TRUE(paths::writeFileAtomically(file, "first", &error)) << error;
    EXPECT_EQ(readAll(file), "first");
    ::chmod(file.c_str(), 0640);
    // The explicit length 6 keeps the zero byte inside the text, so data cut at the first zero
    // would show. The null error pointer must be accepted too.
    ASSERT_TRUE(paths::writeFileAtomically(file, std::string("sec\0nd", 6), nullptr));
    EXPECT_EQ(readAll(file), std::string("sec\0nd", 6));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);   // the replaced file's permissions are kept
    // One entry means that two writes left no temporary file beside f.ini.
    EXPECT_EQ(filesIn(root), 1);

    // A missing folder is an error; nothing is created.
    error.clear();
    EXPECT_FALSE(paths::writeFileAtomically(root / "missing" / "f.ini", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(root / "missing"));

    // A folder in the way: it stays, no temporary file remains.
    fs::create_directory(root / "folder");
    error.clear();
    EXPECT_FALSE(paths::writeFileAtomically(root / "folder", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(root / "folder"));
    EXPECT_EQ(filesIn(root), 2);

    // A named pipe in the way, also reached through a link, is not replaced.
    ASSERT_EQ(::mkfifo((root / "管道.vmp").c_str(), 0600), 0);
    // The link's target is relative and so resolves in the link's own folder, root.
    fs::create_symlink("管道.vmp", root / "链接.vmp");
    for (const char* name : {"管道.vmp", "链接.vmp"}) {
        error.clear();
        EXPECT_FALSE(paths::writeFileAtomically(root / name, "x", &error)) << name;
        EXPECT_NE(error.find("named pipe"), std::string::npos) << error;
    }
    // Both entries must survive: replacing the link by a regular file would be as wrong as
    // replacing the pipe.
    EXPECT_TRUE(fs::is_fifo(root / "管道.vmp"));
    EXPECT_TRUE(fs::is_symlink(root / "链接.vmp"));
    // Removed so that the count at the end is again two: f.ini and the folder.
    fs::remove(root / "管道.vmp");
    fs::remove(root / "链接.vmp");

    // The disk refuses part of the data: the old file stays whole.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Lowering the soft limit alone leaves the hard one in place, so the old value can be set
    // again without privileges.
    small.rlim_cur = 16;
    // Going past the limit raises SIGXFSZ, which ends the process by default; when it is ignored,
    // the write fails with an error instead. It must be ignored before the limit drops.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    error.clear();
    // Of the 1000 bytes at most 16 fit, so the failure comes after data may already have been
    // written. The result is kept in a variable and checked after limit and handler are restored,
    // since a failure report may itself go to a file.
    const bool written = paths::writeFileAtomically(file, std::string(1000, 'z'), &error);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(file), std::string("sec\0nd", 6));
    EXPECT_EQ(filesIn(root), 2);
}

TEST_F(DataRootTest, WorkBitmapNames)
{
    using workbmp::Side;
    // Numbers are joined by hyphens without padding, and the last part tells the kinds apart:
    // 0-12-3.bmp is a page, 0-12-J.bmp a program picture. Strips end in S, X, Z or Y for top,
    // bottom, left and right. A background's frame number stands before the suffix, as in
    // 0-1-3-JMBJ.bmp.
    struct Case {
        std::string built, expected;
    } cases[] = {
        {workbmp::areaPage(0, 12, 3), "0-12-3.bmp"},
        {workbmp::areaFrame(0, 12, 3, 2), "0-12-3-2.bmp"},
        {workbmp::areaFrame(127, 128, 32, 0), "127-128-32-0.bmp"},
        {workbmp::programPicture(0, 12), "0-12-J.bmp"},
        {workbmp::programStrip(1, 2, Side::Top), "1-2-S.bmp"},
        {workbmp::programStrip(1, 2, Side::Bottom), "1-2-X.bmp"},
        {workbmp::programStrip(1, 2, Side::Left), "1-2-Z.bmp"},
        {workbmp::programStrip(1, 2, Side::Right), "1-2-Y.bmp"},
        {workbmp::areaStrip(0, 12, 3, Side::Top), "0-12-3-S.bmp"},
        {workbmp::areaStrip(0, 1, 10, Side::Right), "0-1-10-Y.bmp"},
        {workbmp::background(0, 1), "0-1-JMBJ.bmp"},
        {workbmp::backgroundFrame(0, 1, 3), "0-1-3-JMBJ.bmp"},
        {workbmp::viewerFrame(7), "test7.bmp"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
    // One name can stand in both folders, so the folder decides which file is meant; these two
    // results depend on the fixture's root.
    EXPECT_EQ(workbmp::inWorkDir("0-1-J.bmp"), root / "Program Files" / "DocFuments" / "0-1-J.bmp");
    EXPECT_EQ(workbmp::inBrowseDir("0-1-J.bmp"), root / "Program Files" / "browse" / "0-1-J.bmp");
}
