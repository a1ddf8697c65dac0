// The newer family's road of the generation: a screen of series 2 rendered,
// its export files written (PQ001.vm, PQ001.vmp), a GIF background counting
// its frames, a video animation counting duration x rate frames, the sound
// carried byte for byte, and the tool writing the files and the frames.

#include <QProcess>

#include <fstream>

#include "platform/data_root.h"
#include "generate/media_fixtures.h"
#include "generate/pn_generation.h"
#include "generate/screen_fixture.h"
#include "image/pn_encoders.h"
#include "support/media_clips.h"

namespace {

namespace fs = std::filesystem;

class PnGeneration : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        screen(2);
        folder_ = root() / "素材" / "晴天";
        fs::create_directories(folder_);
    }

    fs::path folder_;
};

TEST_F(PnGeneration, ExportFilesCarryTheBackgroundAnimationAndSound)
{
    const fs::path gif = folder_ / "背景动画.gif";
    ASSERT_TRUE(qmtest::makeGif(gif, 5, 40, 20));
    const fs::path clip = qmtest::makeClip({"晴幕测试.avi", 1, 10, "64x32"});
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    const fs::path sound = folder_ / "开场音乐.wav";
    {
        std::ofstream f(sound, std::ios::binary);
        for (int i = 0; i < 3001; ++i)
            f.put(static_cast<char>(i * 13 + 5));
    }
    // Records hold stored names (GBK), as the editor writes them.
    prog().BackgroundFile = *qm::paths::toStored(gif);
    prog().SoundFile = *qm::paths::toStored(sound);
    const int anim = area(STypeAnimation, *qm::paths::toStored(clip), 0, 0, 64, 32);
    const int text = area(STypeSingleLine, "", 64, 0, 64, 32);
    prog().AreaText[text] = G("欢迎光临");

    const fs::path velmo = root() / "U盘" / "velmo";
    const qm::generate::PnDownload d =
        qm::generate::generatePnDownload(ScreenProps, 0, qm::generate::RenderContext::download(2), velmo);
    ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
    EXPECT_TRUE(d.exported.image.mediaErrors.empty());
    const fs::path vm = velmo / "PQ001.vm", vmp = velmo / "PQ001.vmp";
    ASSERT_TRUE(fs::exists(vm) && fs::exists(vmp));
    EXPECT_EQ(fs::file_size(vm) % 2048, 0u);
    EXPECT_EQ(fs::file_size(vmp) % 4096, 0u);
    EXPECT_EQ(d.dataBlock.size(), fs::file_size(vm));
    EXPECT_EQ(d.screenBlock.size() + d.propertyBlock.size(), fs::file_size(vmp));

    const qm::image::PnProgramAddrs& a = d.exported.image.programs.at(0);
    const TxianshipingProp& x = ScreenProps[0];
    qm::image::PnEncoded one;
    qm::image::pnEncodePicture(x, QImage(x.WidthDots, x.HeightDots, QImage::Format_RGB32), 0, x.WidthDots,
                               x.HeightDots, one);
    EXPECT_EQ(a.BackgroundFrames, 5);
    EXPECT_EQ(a.PnSoundAddr - a.PnBackgroundAddr, 5 * one.EncodeCount);
    EXPECT_EQ(a.PnSoundLength, 3001);
    // The video: 1 s at 10 frames a second, and the last frame once more.
    qm::image::pnEncodePicture(x, QImage(64, 32, QImage::Format_RGB32), 0, 64, 32, one);
    EXPECT_EQ(a.PnAreaDataAddr[static_cast<std::size_t>(text - 1)] - a.PnAreaDataAddr[static_cast<std::size_t>(anim - 1)],
              11 * one.EncodeCount);

    // The sound slice of the data file is the sound file (cmp).
    QProcess cmp;
    cmp.start("cmp", {"-n", "3001", "-i", QString("%1:0").arg(a.PnSoundAddr), QString::fromStdString(vm.string()),
                      QString::fromStdString(sound.string())});
    ASSERT_TRUE(cmp.waitForFinished(30000));
    EXPECT_EQ(cmp.exitCode(), 0) << cmp.readAll().toStdString();

    // Every block goes out in packets of 1,024 bytes.
    const auto frames = d.frames();
    EXPECT_EQ(frames.size(), (fs::file_size(vm) + fs::file_size(vmp)) / 1024);
}

TEST_F(PnGeneration, TheToolWritesTheFilesAndTheFramesOfASeries2Project)
{
    area(STypeSingleLine, "", 0, 0, 128, 32);
    prog().AreaText[1] = G("晴幕");
    ScreenProps[0].CardAddress = 9;
    const fs::path project = root() / "工程" / "二系列.vmp";
    fs::create_directories(project.parent_path());
    ASSERT_TRUE(qmtest::saveProjectAs(project));
    const fs::path out = root() / "输出";
    std::string said;
    ASSERT_EQ(qmtest::runGenerateTool(project, out, &said), 0) << said;
    const fs::path vm = out / "velmo" / "PQ010.vm", vmp = out / "velmo" / "PQ010.vmp";
    ASSERT_TRUE(fs::exists(vm) && fs::exists(vmp));
    std::ifstream hex(out / "frames.hex");
    std::string line;
    std::size_t lines = 0;
    while (std::getline(hex, line)) {
        EXPECT_EQ(line.size(), 2u * (1024 + 18));
        ++lines;
    }
    EXPECT_EQ(lines, (fs::file_size(vm) + fs::file_size(vmp)) / 1024);
    EXPECT_FALSE(fs::exists(out / "image.bin"));
}

} // namespace
