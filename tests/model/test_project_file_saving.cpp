// Saving a project: through a symbolic link to the linked file, over what a
// killed save left behind, and never at the cost of the previous file.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>

#include "model/globals.h"
#include "model/project_file.h"
#include "platform/data_root.h"
#include "support/model_fixture.h"

namespace fs = std::filesystem;
using qm::test::readFile;
using qm::test::writeFile;

namespace {

// Saves projects with SaveProjectfile into the fixture's folders and compares the files on disk
// with what serializeProject gives or with an earlier save. The tests also look for the temporary
// file at savingFileFor, which must be gone after a save that succeeds and after one that fails.
// They share the global records and SaveAsMode, which TearDown puts back to 0 before the base
// fixture cleans up.
class ProjectSaving : public qm::test::ModelFixture {
protected:
    void TearDown() override
    {
        // A failed ASSERT leaves a test at once, so mode 9 set in a test body could otherwise
        // outlast it.
        SaveAsMode = 0;
        qm::test::ModelFixture::TearDown();
    }
};

TEST_F(ProjectSaving, SavingThroughALinkUpdatesTheLinkedProject)
{
    const fs::path real = root() / "shared" / "shop.vmp";
    fs::create_directories(real.parent_path());
    ScreenProps[0].ScreenName = "before";
    SaveAsMode = 9;
    ASSERT_TRUE(SaveProjectfile(real.string()).ok);

    const fs::path link = fs::path(ProjectFilesDir) / "shop.vmp";
    // A relative link target is resolved from the folder holding the link, hence the path relative
    // to link.parent_path().
    fs::create_symlink(fs::relative(real, link.parent_path()), link);
    ScreenProps[0].ScreenName = "after";
    SaveAsMode = 0;
    const SaveResult saved = SaveProjectfile(link.string());
    ASSERT_TRUE(saved.ok) << saved.message;

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link became a plain file";
    // A third name in memory, so "after" can only come from the file loaded next.
    ScreenProps[0].ScreenName = "other";
    ASSERT_TRUE(LoadProjectfile(real.string()).ok());
    EXPECT_EQ(ScreenProps[0].ScreenName, "after");
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(real)));
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(link)));
}

TEST_F(ProjectSaving, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const fs::path file = fs::path(ProjectFilesDir) / "show.vmp";
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    // A save killed part way: its temporary file holds more bytes than the
    // project the next save writes.
    writeFile(qm::paths::savingFileFor(file), std::string(200000, '\x5A'));

    ScreenProps[0].ScreenName = "next";
    const std::string expected = serializeProject();
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    EXPECT_EQ(readFile(file), expected);
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(file)));
    // Counting the folder's entries also catches a leftover under some other name.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ProjectFilesDir))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(ProjectSaving, ASaveTheDiskRefusesKeepsThePreviousFile)
{
    const fs::path file = fs::path(ProjectFilesDir) / "keep.vmp";
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    const std::string previous = readFile(file);

    // A bigger project than the disk lets the save write.
    qm::test::randomProject(5, 2, 3, 3, 4, 4);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Half the previous file's size makes the write fail part way. Going over RLIMIT_FSIZE also
    // raises SIGXFSZ, which ends the process by default, so it is ignored and the write returns an
    // error instead.
    small.rlim_cur = previous.size() / 2;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult refused = SaveProjectfile(file.string());
    // The limit holds for the whole process, so it is lifted before anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.message.find("Cannot create file"), std::string::npos) << refused.message;
    EXPECT_EQ(readFile(file), previous);
    EXPECT_FALSE(fs::exists(qm::paths::savingFileFor(file)));

    // The same project must save once the limit is gone: the refusal leaves nothing that blocks
    // the next save.
    const std::string expected = serializeProject();
    ASSERT_TRUE(SaveProjectfile(file.string()).ok);
    EXPECT_EQ(readFile(file), expected);
}

} // namespace
