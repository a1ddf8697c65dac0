#pragma once
// Long texts for the layout tests: s written n times.

#include <string>

namespace qm::test {

inline std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

} // namespace qm::test
