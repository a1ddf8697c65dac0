// The screen page of a built image, decoded by an independent reader
// (decode_check.py, Python standard library) from the program picture in the
// work folder, for one-, two- and three-colour screens of both series.

#include "image_test_util.h"

#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <random>

#include "platform/gui/bmp.h"

namespace qmtest::image {
namespace {

using qm::workbmp::Side;

// Each case builds one screen image from a random picture, and a Python process compares the page
// at the case's offset with that picture. The pictures go to the work folder first, because the
// builder reads them back from there, and the finished bytes go to image.bin for the reader. The
// reader then runs twice on that path: exit code 0 for the untouched image, 1 after one bit is
// flipped.
class DecodeCheck : public ImageFixture {
protected:
    void save(const std::string& name, const QImage& image)
    {
        std::string error;
        ASSERT_TRUE(qm::bmp::write24(qm::workbmp::inWorkDir(name), image, &error)) << error;
    }
};

TEST_F(DecodeCheck, ScreenPageEqualsTheProgramPictureReadByPython)
{
    const char* source = std::getenv("QINGMU_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string script = std::string(source) + "/tests/image/decode_check.py";

    struct Case {
        const std::string* colour;
        int planes, series, border;
        std::size_t offset;   // of the screen page in the image
    };
    // Without a border the page starts at byte 512; the bordered cases expect it at 704, 2304 and
    // 5888, so a layout change ahead of the page must be followed here.
    const Case cases[] = {
        {&SMono, 1, 0, 0, 512},
        {&STwoColor, 2, 0, 0, 512},
        {&SThreeColor, 3, 0, 0, 512},
        {&SThreeColor, 3, 0, 4, 512 + 192},      // series-0 pattern slot of a 4-LED border
        {&STwoColor, 2, 1, 4, 512 + 7 * 256},    // series-1 block of seven slots
        {&SThreeColor, 3, 1, 8, 512 + 7 * 768},
    };
    std::mt19937 rng(7);
    const int channel[] = {0, 15, 16, 255, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << qm::gbk::toUtf8(*c.colour) << " series " << c.series << " border "
                                        << c.border);
        setScreen(72, 24, *c.colour);
        program(1).BorderHeight = c.border;
        // Two bands: only band 0 is the screen page.
        QImage pic(72, 48, QImage::Format_RGB32);
        // The order in which the three arguments draw from rng is unspecified, so compilers may
        // give different pictures; this does no harm, as builder and reader share the saved one.
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x)
                pic.setPixel(x, y, qRgb(channel[rng() % 5], channel[rng() % 5], channel[rng() % 5]));
        save(qm::workbmp::programPicture(0, 1), pic);
        save(qm::workbmp::programStrip(0, 1, Side::Top), blackPicture(128, 16));
        save(qm::workbmp::programStrip(0, 1, Side::Right), blackPicture(16, 128));

        qm::image::WorkFolderPictures folder;
        ASSERT_TRUE(qm::image::buildClassicScreen(*build, ScreenProps, 0, c.series, folder).ok());
        const auto bytes = qm::image::classicImageBytes(*build, screen());
        const std::string imagePath = (root() / "image.bin").string();
        {
            // The inner scope closes the stream, so all bytes are in the file before Python opens
            // it.
            std::ofstream out(imagePath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        const auto check = [&] {
            QProcess python;
            python.start("python3",
                         {QString::fromStdString(script),
                          QString::fromStdString(qm::workbmp::inWorkDir(qm::workbmp::programPicture(0, 1)).string()),
                          QString::fromStdString(imagePath), QString::number(c.offset), QString::number(c.planes),
                          QString::number(24)});
            // EXPECT rather than ASSERT, because the lambda returns a value and a fatal assertion
            // needs a void function.
            EXPECT_TRUE(python.waitForFinished(30000));
            return std::make_pair(python.exitCode(), python.readAllStandardOutput().toStdString() +
                                                         python.readAllStandardError().toStdString());
        };
        const auto [status, output] = check();
        EXPECT_EQ(status, 0) << output;

        // The reader does see a wrong bit.
        std::fstream patch(imagePath, std::ios::binary | std::ios::in | std::ios::out);
        // Opening with in and out but no trunc keeps the rest of the file; for offset 512 only
        // byte 517 changes, by one bit.
        patch.seekp(static_cast<std::streamoff>(c.offset + 5));
        patch.put(static_cast<char>(bytes[c.offset + 5] ^ 0x10));
        patch.close();
        EXPECT_EQ(check().first, 1);
    }
}

} // namespace
} // namespace qmtest::image
