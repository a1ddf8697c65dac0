// Compiled into every test binary: the environment the tests expect, set
// before main() so that running a test binary by hand behaves like CTest,
// and a guard that fails a test which writes a data folder beside the test
// binary: every test writes under a temporary data root of its own, never
// into the build folder (where the program's fallback data root lies).
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The folders a data root holds (and the files a test could leave in one).
const char* const kDataRootEntries[] = {"SystemFiles", "ProjectFiles", "DATA", "Program Files",
                                        "TemplateFiles", "Documents", "velmo"};

class BinaryFolderGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { before_ = present(); }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (const std::string& name : present())
            if (!before_.count(name))
                ADD_FAILURE() << "the test wrote " << (folder() / name).string()
                              << " beside the test binary: give it a temporary data root of its own";
    }

private:
    static fs::path folder()
    {
        std::error_code ec;
        return fs::read_symlink("/proc/self/exe", ec).parent_path();
    }

    static std::set<std::string> present()
    {
        std::set<std::string> found;
        const fs::path bin = folder();
        std::error_code ec;
        for (const char* name : kDataRootEntries)
            if (!bin.empty() && fs::exists(bin / name, ec))
                found.insert(name);
        return found;
    }

    std::set<std::string> before_;
};

const bool kEnvironmentSet = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QINGMU_BIN_DIR", QINGMU_TEST_BIN_DIR, 0);
    setenv("QINGMU_SOURCE_DIR", QINGMU_TEST_SOURCE_DIR, 0);
    setenv("QINGMU_ARTIFACTS", QINGMU_TEST_ARTIFACTS, 0);
    ::testing::UnitTest::GetInstance()->listeners().Append(new BinaryFolderGuard);
    return true;
}();

} // namespace
