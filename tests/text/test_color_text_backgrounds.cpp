// The background pictures written as installation data: 6 x 16 frames and
// the blank picture, read back by our reader and by ImageMagick.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <unistd.h>

#include "platform/gui/bmp.h"
#include "text/color_text_backgrounds.h"
#include "text/color_text_effects.h"

using namespace qm::colortext;
namespace fs = std::filesystem;

namespace {

// Process id plus test name gives each test a folder of its own, so parallel runs do not delete
// each other's files. SetUp only clears what an earlier process with the same id may have left; it
// does not create dir_, so a test that puts its own files there has to create it first.
class Backgrounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() /
               ("qingmu-bg-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// One blank picture plus 6 stems of 16 frames make 97 names. The case matters: the blank ends in
// .dll, the frames in .DLL.
std::set<std::string> expectedNames()
{
    std::set<std::string> names{"stl.dll"};
    for (const char* stem : {"ssl", "db", "fs", "hx", "lx", "xt"})
        for (int n = 1; n <= 16; ++n)
            names.insert(stem + std::to_string(n) + ".DLL");
    return names;
}

TEST_F(Backgrounds, AllPicturesWrittenAndReadableByBothReaders)
{
    const fs::path folder = dir_ / "SystemFiles" / "SystemFile";
    std::string error;
    ASSERT_TRUE(writeBackgrounds(folder, false, &error)) << error;

    std::set<std::string> names;
    // The doubled backslash hands identify a literal \n, which it expands itself, so each picture
    // yields one line of output.
    QStringList args{"-format", "%w %h\\n"};
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
        const QImage img = qm::bmp::read(entry.path(), &error);
        ASSERT_FALSE(img.isNull()) << entry.path() << ": " << error;
        EXPECT_EQ(img.size(), QSize(kBackgroundWidth, kBackgroundHeight));
        // The bmp: prefix names the format, since the .DLL extension would not lead ImageMagick to
        // it.
        args << QString::fromStdString("bmp:" + entry.path().string());
    }
    EXPECT_EQ(names, expectedNames());

    QProcess identify;
    identify.start("identify", args);
    // Also false when identify cannot be started, so the test needs ImageMagick installed.
    ASSERT_TRUE(identify.waitForFinished(120000));
    ASSERT_EQ(identify.exitCode(), 0) << identify.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(identify.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), static_cast<int>(expectedNames().size()));
    for (const QString& line : lines)
        EXPECT_EQ(line, QStringLiteral("%1 %2").arg(kBackgroundWidth).arg(kBackgroundHeight));

    const QImage blank = qm::bmp::read(folder / "stl.dll", &error);
    EXPECT_EQ(blank.pixel(0, 0), qRgb(0, 0, 0));
    // Code 0 is the blank picture, so file and generator must agree pixel for pixel.
    EXPECT_EQ(blank, backgroundPicture(0, 1));
}

TEST_F(Backgrounds, PicturesAreAnimatedAndTheSameOnEveryRun)
{
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE(code);
        // Two calls with the same arguments must match, which rules out random content or state
        // carried between calls.
        EXPECT_EQ(backgroundPicture(code, 5), backgroundPicture(code, 5));
        EXPECT_NE(backgroundPicture(code, 1), backgroundPicture(code, 2));
        EXPECT_NE(backgroundPicture(code, 1), backgroundPicture(0, 1));
    }
    // A code past the last background falls back to the blank picture.
    EXPECT_EQ(backgroundPicture(7, 1), backgroundPicture(0, 1));
}

TEST_F(Backgrounds, ExistingFilesAreKeptWhateverTheirCase)
{
    const fs::path folder = dir_ / "SystemFile";
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the four bytes are on disk
    // before writeBackgrounds looks.
    std::ofstream(folder / "xt1.dll") << "mine";
    std::ofstream(folder / "SSL2.DLL") << "mine";
    std::string error;
    ASSERT_TRUE(writeBackgrounds(folder, false, &error)) << error;
    // Holds only on a case-sensitive file system; elsewhere this name would find the xt1.dll made
    // above.
    EXPECT_FALSE(fs::exists(folder / "xt1.DLL"));
    EXPECT_FALSE(fs::exists(folder / "ssl2.DLL"));
    EXPECT_EQ(fs::file_size(folder / "xt1.dll"), 4u);
    EXPECT_TRUE(fs::exists(folder / "xt2.DLL"));

    std::ofstream(folder / "stl.dll") << "mine";
    // With the second argument true, existing files are replaced: "mine" is no bitmap, so a
    // successful read proves the overwrite.
    ASSERT_TRUE(writeBackgrounds(folder, true, &error)) << error;
    EXPECT_FALSE(qm::bmp::read(folder / "stl.dll", &error).isNull());
}

TEST_F(Backgrounds, UnwritableFolderIsReported)
{
    fs::create_directories(dir_);
    // A regular file stands where a parent folder is needed, so creation fails even for root,
    // which permission bits would not ensure.
    std::ofstream(dir_ / "file") << "x";
    std::string error;
    EXPECT_FALSE(writeBackgrounds(dir_ / "file" / "SystemFile", false, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
