// The folders the tests take scripts, tools and fixtures from and leave
// artefacts in. The test environment sets them before main() (CTest's own
// settings win; a binary run by hand gets the build's folders), so the test
// objects themselves carry no absolute path of the checkout.
#pragma once

#include <cstdlib>
#include <string>

namespace qingmu_test {

inline std::string environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The checkout the binary was built from.
inline std::string sourceDir() { return environmentFolder("QINGMU_SOURCE_DIR"); }
// The folder of the program and its tools.
inline std::string binDir() { return environmentFolder("QINGMU_BIN_DIR"); }
// Where a failing test leaves what it made, for a person to look at.
inline std::string artifactsDir() { return environmentFolder("QINGMU_ARTIFACTS"); }

} // namespace qingmu_test
