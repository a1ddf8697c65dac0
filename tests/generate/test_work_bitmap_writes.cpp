// The generation's work bitmaps are written while it goes on: a file that
// cannot be written still refuses the generation with its name, nothing
// given after it is written, and no card data comes out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generate/generation.h"
#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/work_bitmaps.h"
#include "screen_fixture.h"

namespace fs = std::filesystem;

namespace {

class WorkBitmapWrites : public qmtest::OneScreenGeneration {
protected:
    // Two text areas side by side; a folder stands where the first area's
    // page goes in `dir`, so that file cannot be created.
    fs::path blockFirstPage(const fs::path& dir)
    {
        for (int a = 0; a < 2; ++a) {
            const int n = area(STypeMultiLine, "", a * 64, 0, 64, 64);
            prog().AreaText[n] = G("欢迎光临");
        }
        const fs::path blocked = dir / qm::workbmp::areaPage(0, 1, 1);
        fs::create_directories(blocked);
        return blocked;
    }
};

TEST_F(WorkBitmapWrites, AFileThatCannotBeWrittenRefusesTheDownloadAndStopsTheWrites)
{
    const fs::path work = qm::paths::bmpWorkDir();
    const fs::path blocked = blockFirstPage(work);
    std::vector<std::string> log;
    const qm::link::GeneratedDownload g =
        qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(0), &log);
    ASSERT_FALSE(g.ok());
    EXPECT_NE(g.refusal.find("Cannot create file " + blocked.string()), std::string::npos) << g.refusal;
    EXPECT_TRUE(g.image.empty());
    EXPECT_TRUE(g.table.empty());
    EXPECT_TRUE(g.frames.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fs::exists(work / qm::workbmp::areaPage(0, 1, 2)));
    EXPECT_FALSE(fs::exists(work / qm::workbmp::programPicture(0, 1)));
}

// The refusal is shown as the other messages are, so a path in a Chinese
// folder reads as the operator named it.
TEST_F(WorkBitmapWrites, TheRefusalNamesAFileInAChineseFolderAsItIsNamed)
{
    const fs::path home = root() / "晴幕资料";
    qm::paths::setDataRoot(home);
    fs::create_directories(qm::paths::bmpWorkDir());
    const fs::path blocked = blockFirstPage(qm::paths::bmpWorkDir());
    std::vector<std::string> log;
    const qm::link::GeneratedDownload g =
        qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(0), &log);
    ASSERT_FALSE(g.ok());
    EXPECT_NE(qm::gbk::toUtf8(g.refusal).find("Cannot create file " + blocked.string()), std::string::npos)
        << qm::gbk::toUtf8(g.refusal);
    qm::paths::setDataRoot(root());
}

TEST_F(WorkBitmapWrites, ThePreviewCopiesAreWrittenAndCheckedToo)
{
    const fs::path blocked = blockFirstPage(qm::paths::browseDir());
    const qm::generate::ScreenPictures made = generate(0, 1);
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.refusal.find("Cannot create file " + blocked.string()), std::string::npos) << made.refusal;
    // The work folder's copy came first and is complete; nothing after the
    // failed one was written.
    EXPECT_TRUE(fs::is_regular_file(qm::paths::bmpWorkDir() / qm::workbmp::areaPage(0, 1, 1)));
    EXPECT_FALSE(fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::areaPage(0, 1, 2)));
}

TEST_F(WorkBitmapWrites, EveryFileIsCompleteWhenTheGenerationReturns)
{
    for (int a = 0; a < 2; ++a) {
        const int n = area(STypeMultiLine, "", a * 64, 0, 64, 64);
        prog().AreaText[n] = G("欢迎光临本店");
    }
    const qm::generate::ScreenPictures made = generate(0);
    ASSERT_TRUE(made.ok()) << made.refusal;
    for (const std::string& name :
         {qm::workbmp::areaPage(0, 1, 1), qm::workbmp::areaPage(0, 1, 2), qm::workbmp::programPicture(0, 1)}) {
        std::string why;
        const QImage inMemory = made.pictures->picture(name, &why);
        const QImage onDisk = qm::image::WorkFolderPictures().picture(name, &why);
        ASSERT_FALSE(onDisk.isNull()) << name << ": " << why;
        EXPECT_EQ(onDisk, inMemory) << name;
    }
}

} // namespace
