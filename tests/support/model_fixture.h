#pragma once
// A fresh data root and model for each test: QINGMU_HOME points at a new
// temporary folder, the globals are reset and the default project built.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "model/globals.h"

namespace qm::test {

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root() const { return root_; }

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
};

// Reads a whole file as bytes.
std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Fills every persistent field of the project with random values drawn from variant:
// screens screens, programs per screen and areas per program in the given
// ranges. Dates use the locale's separator so a load leaves them unchanged.
void randomProject(std::uint32_t variant, int screens, int minPrograms, int maxPrograms, int minAreas, int maxAreas);

// Program 1 of screen 1 holds `areas` animation areas side by side, 64 x 32
// each, area a showing fileOf(a); the project tree is made to match and the
// project saved to `path` by name, as Save As does. Whether the save worked.
bool saveAnimationProject(const std::filesystem::path& path, int areas,
                          const std::function<std::filesystem::path(int)>& fileOf);

} // namespace qm::test
