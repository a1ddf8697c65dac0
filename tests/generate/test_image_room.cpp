// A screen whose programs cannot all fit the older families' image: the
// download's generation stops rendering once the image is known to be full,
// and refuses with the very text a build of every rendered program gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "generate/generation.h"
#include "image/classic_build.h"
#include "image/classic_image.h"
#include "platform/data_root.h"
#include "platform/work_bitmaps.h"
#include "screen_fixture.h"

namespace fs = std::filesystem;

namespace {

class ImageRoom : public qmtest::OneScreenGeneration {
protected:
    static constexpr int kPrograms = 80;

    // 512 x 256 two-colour screen, 80 programs of one text area over the
    // whole screen: 17 flash pages a program, the image is full at the 68th.
    void fillScreen()
    {
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 512;
        x.HeightDots = 256;
        x.ColorTypeText = G("双色");
        const int a = area(STypeMultiLine, "", 0, 0, 512, 256);
        prog().AreaText[a] = G("欢迎光临");
        x.ProgramCount = kPrograms;
        for (int p = 2; p <= kPrograms; ++p) {
            x.Programs[p] = x.Programs[1];
            x.Programs[p].ProgramName = G("节目") + std::to_string(p);
        }
    }
};

TEST_F(ImageRoom, RenderingStopsWhereTheImageIsFullAndTheRefusalIsTheBuildersOwn)
{
    fillScreen();
    const qm::link::GeneratedDownload download =
        qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(0));
    ASSERT_FALSE(download.ok());
    EXPECT_TRUE(download.frames.empty());
    // The programs after the full image were not rendered.
    const fs::path work = qm::paths::bmpWorkDir();
    EXPECT_TRUE(fs::exists(work / qm::workbmp::programPicture(0, 1)));
    EXPECT_FALSE(fs::exists(work / qm::workbmp::programPicture(0, kPrograms)));

    // Every program rendered, then the build: the same refusal.
    qm::generate::ScreenPictures all = generate(0);
    ASSERT_TRUE(all.ok()) << all.refusal;
    EXPECT_TRUE(fs::exists(work / qm::workbmp::programPicture(0, kPrograms)));
    const auto build = std::make_unique<qm::image::ClassicBuild>();
    const qm::image::BuildStatus st = qm::image::buildClassicScreen(*build, all.records, 0, 0, *all.pictures);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(download.refusal, st.message);
}

TEST_F(ImageRoom, AScreenThatFitsIsRenderedWhole)
{
    fillScreen();
    ScreenProps[0].ProgramCount = 40;
    const qm::link::GeneratedDownload download =
        qm::generate::generateClassicDownload(ScreenProps, 0, qm::generate::RenderContext::download(0));
    ASSERT_TRUE(download.ok()) << download.refusal;
    EXPECT_TRUE(fs::exists(qm::paths::bmpWorkDir() / qm::workbmp::programPicture(0, 40)));
    EXPECT_FALSE(download.frames.empty());
}

} // namespace
