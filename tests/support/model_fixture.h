#pragma once
// A fresh data root and model for each test: QINGMU_HOME points at a new
// temporary folder, the globals are reset and the default project built.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <filesystem>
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

} // namespace qm::test
