// Every kind of area reaches a card of the newer family: a series-2 screen
// with one area of each kind is generated, and each area's data in the
// export is its rendering as the work folder holds it (text, clock faces
// with their glyph strips, pictures, colourful text, rich-text areas), or
// the frames of its file (animations), read back from the export files'
// own addresses and decoded independently (tests/image/pn_decode.py). The
// tool exports the same screen; and the generation gives the same bytes
// whatever the editor left in the records' computed fields.

#include <QProcess>

#include <cstdlib>
#include <fstream>

#include "generate/media_fixtures.h"
#include "generate/pn_generation.h"
#include "generate/screen_fixture.h"
#include "image/pn_encoders.h"
#include "platform/gui/bmp.h"
#include "platform/work_bitmaps.h"
#include "support/all_kinds_programs.h"
#include "environment/test_paths.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class PnAreaKinds : public qmtest::OneScreenGeneration {
protected:
    void SetUp() override
    {
        OneScreenGeneration::SetUp();
        screen(2);
        folder_ = root() / "素材" / "全部分区";
        kinds_ = qmtest::fillAllKinds(folder_);
        ASSERT_TRUE(qmtest::makeAllKindsFiles(folder_, kinds_));
    }

    Bytes encoded(const QImage& picture, int firstRow, int width, int rows) const
    {
        qm::image::PnEncoded e;
        qm::image::pnEncodePicture(ScreenProps[0], picture, firstRow, width, rows, e);
        return Bytes(e.EncodeBuf.begin(), e.EncodeBuf.begin() + e.EncodeCount);
    }

    // The independent reader's verdict on bytes that encode the picture
    // (full colour, threshold LumaThreshold); empty when they match.
    std::string decodes(const QImage& picture, const Bytes& bytes)
    {
        const char* source = std::getenv("QINGMU_SOURCE_DIR");
        if (!source)
            return "QINGMU_SOURCE_DIR is not set";
        const fs::path bmp = root() / "解码" / "画面.bmp", bin = root() / "解码" / "数据.bin";
        fs::create_directories(bmp.parent_path());
        std::string error;
        if (!qm::bmp::write24(bmp, picture, &error))
            return error;
        std::ofstream(bin, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
        QProcess python;
        python.start("python3", {QString::fromStdString(std::string(source) + "/tests/image/pn_decode.py"),
                                 QString::fromStdString(bmp.string()), QString::fromStdString(bin.string()), "rgb",
                                 QString::number(ScreenProps[0].LumaThreshold), QString::number(picture.width()),
                                 QString::number(qm::image::pnPaddedWidth(picture.width()))});
        if (!python.waitForFinished(60000))
            return "pn_decode.py did not finish";
        return python.exitCode() == 0 ? std::string() : "pn_decode.py: " + python.readAll().toStdString();
    }

    fs::path folder_;
    qmtest::AllKinds kinds_;
};

bool clockLike(const std::string& type)
{
    return type == STypeDialClock || type == STypeDigitalClock || type == STypeTimer;
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(PnAreaKinds, EachAreasDataIsItsRendering)
{
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "ProjectFiles" / "velmo");
    ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
    EXPECT_TRUE(d.exported.image.mediaErrors.empty());
    const std::string vmp = readAll(d.exported.propertyFile);
    const Bytes& vm = d.dataBlock;
    const std::vector<qmtest::ExportedArea> areas = qmtest::exportedAreas(vmp, 2, ScreenProps[0].CommModeIndex == 2);
    ASSERT_EQ(areas.size(), kinds_.areas.size());
    ASSERT_TRUE(qmtest::everyAreaHasData(std::string(vm.begin(), vm.end()), vmp, kinds_, ScreenProps[0].CommModeIndex == 2));

    for (std::size_t i = 0; i < areas.size(); ++i) {
        const qmtest::KindArea& kind = kinds_.areas[i];
        const qmtest::ExportedArea& e = areas[i];
        SCOPED_TRACE(kind.label);
        ASSERT_EQ(e.program, kind.program);
        ASSERT_EQ(e.area, kind.area);
        const Bytes data(vm.begin() + e.dataAt, vm.begin() + e.dataEnd);
        const int inner = kind.border >= 2 ? 2 * kind.border : 0;

        if (kind.type == STypeAnimation) {
            // Every frame of the file at the area's size, then the last once
            // more: a GIF's frames as drawn, a video's as many as it lasts.
            const std::size_t one = encoded(QImage(64, 32, QImage::Format_RGB32), 0, 64, 32).size();
            ASSERT_EQ(data.size(), one * static_cast<std::size_t>(kind.frames + 1));
            const auto frameAt = [&](int k) {
                return Bytes(data.begin() + static_cast<std::ptrdiff_t>(k * one),
                             data.begin() + static_cast<std::ptrdiff_t>((k + 1) * one));
            };
            EXPECT_EQ(frameAt(kind.frames), frameAt(kind.frames - 1));
            if (!kind.gif)
                continue;
            for (int k = 0; k < kind.frames; ++k)
                EXPECT_EQ(frameAt(k), encoded(qmtest::gifFrame(k, 64, 32), 0, 64, 32)) << "frame " << k;
            EXPECT_EQ(decodes(qmtest::gifFrame(0, 64, 32), frameAt(0)), "");
            continue;
        }

        std::string error;
        const QImage rendering = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, kind.program, kind.area)), &error);
        ASSERT_FALSE(rendering.isNull()) << error;
        const int w = rendering.width();
        const int face = clockLike(kind.type) ? kind.height - inner : rendering.height();
        Bytes expected = encoded(rendering, 0, w, face);
        EXPECT_EQ(decodes(rendering.copy(0, 0, w, face), Bytes(data.begin(), data.begin() + std::min(data.size(), expected.size()))), "");
        if (clockLike(kind.type)) {
            // The glyph strips below the face, cut as the region record says.
            const int dateH = e.record[88], dateW = e.record[89];
            const int weekH = e.record[105], weekW = e.record[106] << 8 | e.record[107];
            ASSERT_GT(dateH * dateW, 0);
            const Bytes date = encoded(rendering, face, dateW, 10 * dateH);
            const auto append = [&expected](const Bytes& b) { expected.insert(expected.end(), b.begin(), b.end()); };
            append(date);
            if (kind.type == STypeTimer) {
                append(date);
                append(date);
            } else {
                ASSERT_GT(weekH * weekW, 0);
                append(encoded(rendering, face + 10 * dateH, weekW, 7 * weekH));
                append(encoded(rendering, face + 10 * dateH + 7 * weekH, dateW, 10 * dateH));
            }
        }
        // The program border's pieces follow the last area of program 2;
        // no record gives their address.
        std::size_t pieces = 0;
        if (kind.program == 2 && i + 1 == areas.size())
            for (const QSize piece : {QSize(128, 8), QSize(128, 8), QSize(8, 128), QSize(8, 128)})
                pieces += encoded(QImage(piece, QImage::Format_RGB32), 0, piece.width(), piece.height()).size();
        ASSERT_EQ(data.size(), expected.size() + pieces);
        EXPECT_EQ(Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(expected.size())), expected);

        // The media kinds show their file.
        if (kind.type == STypePicture) {
            EXPECT_EQ(rendering.size(), QSize(64 - inner, 32 - inner));
            EXPECT_EQ(qmtest::thresholded(rendering, w / 2, rendering.height() / 2, 3), qmtest::thresholded(kind.shows, 3));
        } else if (kind.type == STypeColorText) {
            ASSERT_EQ(rendering.size(), QSize(64, 32 * kinds_.colourTextFrames));
            for (int k = 0; k < kinds_.colourTextFrames; ++k)
                EXPECT_EQ(rendering.copy(0, 32 * k, 64, 32).convertToFormat(QImage::Format_RGB32),
                          qmtest::gifFrame(k, 64, 32))
                    << "page " << k + 1;
        }
    }
}


// qingmu-generate --usb exports the same screen from its saved project:
// every area has its data in the export.
TEST_F(PnAreaKinds, TheToolExportsEveryAreaToTheUsbFolder)
{
    const fs::path project = root() / "工程" / "全部分区.vmp";
    fs::create_directories(project.parent_path());
    ASSERT_TRUE(qmtest::saveProjectAs(project));
    QProcess tool;
    tool.start(QString::fromStdString(qingmu_test::binDir()) + QStringLiteral("/qingmu-generate"),
               {"--usb", QString::fromStdString(project.string()), QString::fromStdString(root().string())});
    ASSERT_TRUE(tool.waitForFinished(240000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const std::string vm = readAll(root() / "velmo" / "PQ001.vm"), vmp = readAll(root() / "velmo" / "PQ001.vmp");
    ASSERT_FALSE(vm.empty());
    EXPECT_TRUE(qmtest::everyAreaHasData(vm, vmp, kinds_, ScreenProps[0].CommModeIndex == 2));
}

// A series-2 screen of a few areas.
class PnSmallScreen : public qmtest::OneScreenGeneration {};

// A picture or colourful-text area without a file ("321123.bmp") reaches
// the card as one dark page of its inner size.
TEST_F(PnSmallScreen, MediaAreasWithoutAFileSendADarkPage)
{
    screen(2);
    area(STypePicture, placeholderFileName(), 0, 0, 64, 32, 1);
    area(STypeColorText, placeholderFileName(), 64, 0, 64, 32);
    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "ProjectFiles" / "velmo");
    ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
    for (const int a : {1, 2}) {
        std::string error;
        const QImage page = qm::bmp::read(qm::workbmp::inWorkDir(qm::workbmp::areaPage(0, 1, a)), &error);
        ASSERT_FALSE(page.isNull()) << error;
        EXPECT_EQ(page.size(), a == 1 ? QSize(62, 30) : QSize(64, 32));   // inside the border of thickness 1
        QImage dark(page.size(), QImage::Format_RGB32);
        dark.fill(qRgb(0, 0, 0));
        EXPECT_EQ(page.convertToFormat(QImage::Format_RGB32), dark);
    }
}

// The digit cells the editor computed for what it showed last are not in
// the project file: a countdown's region record carries what the newer
// family's renderer stores, the same from the window's records as from
// the saved project the tool reads.
TEST_F(PnSmallScreen, EditorLeftDigitCellsDoNotReachTheExport)
{
    screen(2);
    ScreenProps[0].CardAddress = 4;
    const int countdown = area(STypeTimer, "", 0, 0, 128, 32);
    // Far ahead: the countdown is not overdue by the time the tool runs.
    prog().AreaTargetDate[countdown] = "2099-1-1";
    prog().AreaTargetTime[countdown] = "12:00:00";
    area(STypeSingleLine, "", 0, 32, 128, 32);
    prog().AreaText[2] = G("倒计时");
    const fs::path project = root() / "工程" / "倒计时.vmp";
    fs::create_directories(project.parent_path());
    ASSERT_TRUE(qmtest::saveProjectAs(project));
    // What the editor's countdown panel leaves in the record after showing
    // the area on an older series' layout.
    prog().AreaWeekDigitH[countdown] = 16;
    prog().AreaWeekDigitW[countdown] = 8;
    prog().AreaTimeDigitH[countdown] = 16;
    prog().AreaHandX[countdown] = 77;

    const qm::generate::PnDownload d = qm::generate::generatePnDownload(
        ScreenProps, 0, qm::generate::RenderContext::download(2), root() / "ProjectFiles" / "velmo");
    ASSERT_TRUE(d.ok()) << qm::gbk::toUtf8(d.refusal);
    const std::string window = readAll(d.exported.propertyFile);
    const std::vector<qmtest::ExportedArea> areas = qmtest::exportedAreas(window, 1, ScreenProps[0].CommModeIndex == 2);
    ASSERT_EQ(areas.size(), 2u);
    const std::vector<std::uint8_t>& r = areas[0].record;
    EXPECT_EQ(std::vector<std::uint8_t>(r.begin() + 105, r.begin() + 108), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_GT(r[88] * r[89], 0);   // the countdown's own digit cell

    const fs::path out = root() / "输出";
    std::string said;
    ASSERT_EQ(qmtest::runGenerateTool(project, out, &said), 0) << said;
    EXPECT_TRUE(readAll(out / "velmo" / "PQ005.vmp") == window);
}

} // namespace
