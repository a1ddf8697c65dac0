// Compiled into every test binary: the environment the tests expect, set
// before main() so that running a test binary by hand behaves like CTest.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QINGMU_BIN_DIR", QINGMU_TEST_BIN_DIR, 0);
    setenv("QINGMU_SOURCE_DIR", QINGMU_TEST_SOURCE_DIR, 0);
    setenv("QINGMU_ARTIFACTS", QINGMU_TEST_ARTIFACTS, 0);
    return true;
}();

} // namespace
