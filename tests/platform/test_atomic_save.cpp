// Saves that write aside and rename: what a killed save leaves behind is
// taken over by the next one, a link is saved through, and two saves of one
// file at once never mix their bytes.

#include "platform/data_root.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "file_bytes.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
namespace paths = qm::paths;

namespace {

using qm::test::readAll;

using qm::test::writeAll;

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class AtomicSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root = fs::path(dir_.path().toStdString());
    }

    // A save killed with SIGKILL while it wrote: a child process takes the
    // temporary file the way a save does, writes part of its data and dies.
    void killedSave(const fs::path& target, const std::string& partial)
    {
        const fs::path temp = paths::savingFileFor(target);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT, 0666);
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0
                || ::write(fd, partial.data(), partial.size()) != static_cast<ssize_t>(partial.size()))
                ::_exit(1);
            const char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child could not take the temporary file";
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    QTemporaryDir dir_;
    fs::path root;
};

TEST_F(AtomicSave, WhatAKilledSaveLeftIsTakenOverByTheNextSave)
{
    const fs::path file = root / "show.vmp";
    std::string error;
    ASSERT_TRUE(paths::writeFileAtomically(file, "first version", &error)) << error;

    // Many saves killed part way leave one file at most, never one each.
    for (int run = 0; run < 5; ++run) {
        killedSave(file, std::string(4000 + static_cast<std::size_t>(run), 'k'));
        EXPECT_EQ(readAll(file), "first version") << "a killed save never touches the file";
        EXPECT_EQ(namesIn(root), (std::vector<std::string>{"show.vmp", "show.vmp.saving"}));
    }

    // The next save reuses the leftover, which was longer than the new data:
    // none of its bytes may survive in the saved file.
    ASSERT_TRUE(paths::writeFileAtomically(file, "second", &error)) << error;
    EXPECT_EQ(readAll(file), "second");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"show.vmp"});
}

TEST_F(AtomicSave, AFailedSaveKeepsTheFileAndLeavesNothingBeside)
{
    const fs::path file = root / "keep.vmp";
    std::string error;
    ASSERT_TRUE(paths::writeFileAtomically(file, "kept", &error)) << error;

    // The temporary name is taken by a folder: the save fails early.
    fs::create_directory(paths::savingFileFor(file));
    EXPECT_FALSE(paths::writeFileAtomically(file, "lost", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(file), "kept");
    fs::remove(paths::savingFileFor(file));

    // The temporary name is a link: it is not followed.
    const fs::path elsewhere = root / "elsewhere.txt";
    writeAll(elsewhere, "not mine");
    fs::create_symlink(elsewhere, paths::savingFileFor(file));
    EXPECT_FALSE(paths::writeFileAtomically(file, "lost", &error));
    EXPECT_EQ(readAll(elsewhere), "not mine");
    EXPECT_EQ(readAll(file), "kept");
    fs::remove(paths::savingFileFor(file));
    fs::remove(elsewhere);

    ASSERT_TRUE(paths::writeFileAtomically(file, "saved", &error)) << error;
    EXPECT_EQ(readAll(file), "saved");
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"keep.vmp"});
}

// Saving through a symbolic link replaces the file it names and keeps the
// link; the temporary file goes beside the real file.
TEST_F(AtomicSave, SavesThroughSymbolicLinks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;   // link in "links/" -> its content ("" = the real file's absolute path)
        std::string real;                                         // the file saved in the end
        bool realExists;
    };
    const std::vector<Case> cases = {
        {"absolute link", {{"p.vmp", ""}}, "real/p-real.vmp", true},
        {"relative link", {{"p.vmp", "../real/p-real.vmp"}}, "real/p-real.vmp", true},
        {"link to a link", {{"p.vmp", "hop.vmp"}, {"hop.vmp", "../real/p-real.vmp"}}, "real/p-real.vmp", true},
        {"link to a file not there yet", {{"p.vmp", "../real/new.vmp"}}, "real/new.vmp", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path base = root / c.what;
        fs::create_directories(base / "links");
        fs::create_directories(base / "real");
        const fs::path real = base / c.real;
        if (c.realExists)
            writeAll(real, "old project");
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to.empty() ? real : fs::path(to), base / "links" / name);
        const fs::path link = base / "links" / "p.vmp";

        std::string error;
        ASSERT_TRUE(paths::writeFileAtomically(link, "new project", &error)) << error;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << "the link was replaced by a plain file";
        EXPECT_EQ(readAll(real), "new project");
        EXPECT_EQ(readAll(link), "new project");
        EXPECT_EQ(namesIn(base / "real"), std::vector<std::string>{real.filename().string()});
        EXPECT_EQ(namesIn(base / "links").size(), c.links.size());
    }

    // A loop of links is an error, not a hang, and writes nothing.
    fs::create_symlink("b", root / "a");
    fs::create_symlink("a", root / "b");
    std::string error;
    EXPECT_FALSE(paths::writeFileAtomically(root / "a", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / "a")));
}

// Two saves of one file at the same time take turns on the temporary file:
// every state of the file is one whole version, and nothing is left beside.
TEST_F(AtomicSave, SavesOfOneFileAtOnceNeverMix)
{
    const fs::path file = root / "busy.vmp";
    const std::string versionA(30000, 'a');
    const std::string versionB(20000, 'b');
    std::string error;
    ASSERT_TRUE(paths::writeFileAtomically(file, versionA, &error));

    std::atomic<int> failures{0};
    std::atomic<int> mixed{0};
    auto saver = [&](const std::string& data) {
        for (int i = 0; i < 25; ++i) {
            std::string why;
            if (!paths::writeFileAtomically(file, data, &why))
                ++failures;
            const std::string now = readAll(file);
            if (now != versionA && now != versionB)
                ++mixed;
        }
    };
    std::thread a(saver, versionA);
    std::thread b(saver, versionB);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"busy.vmp"});
}

} // namespace
