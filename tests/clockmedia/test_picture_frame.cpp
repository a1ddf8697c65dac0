// One frame of a picture or GIF read back as the splitter reads it.

#include <gtest/gtest.h>

#include <QBuffer>

#include <string>
#include <tuple>
#include <vector>

#include "clockmedia/media_frames.h"
#include "platform/gui/gif.h"

namespace {

// Copies by the string's length, so the zero bytes inside a GIF don't end the data early.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

} // namespace

TEST(PictureFrame, PicksTheFrameOfAGifOrTheOnlyOneOfAPicture)
{
    // Three different colours, so the pixel alone tells which frame came back.
    const std::vector<QRgb> colours = {0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<qm::gif::Frame> frames;
    for (QRgb c : colours) {
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(c);
        frames.push_back({image, 5});
    }
    std::string gif;
    std::string error;
    ASSERT_TRUE(qm::gif::encode(frames, qm::gif::PaletteMode::Global, &gif, &error)) << error;

    // Blue, unlike the GIF's red first frame, so index 0 gives different colours for the two
    // sources.
    QImage blue(5, 3, QImage::Format_RGB32);
    blue.fill(0x0000FF);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(blue.save(&buffer, "PNG"));
    const std::vector<std::uint8_t> pngBytes(png.begin(), png.end());

    struct Case {
        std::vector<std::uint8_t> bytes;
        int index;
        bool found;
        QRgb colour;
    };
    // Indexes start at 0: with three frames, 3 is already out of range, as is -1. A PNG has only
    // index 0.
    const std::vector<Case> cases = {
        {bytesOf(gif), 0, true, 0xFF0000}, {bytesOf(gif), 2, true, 0x0000FF}, {bytesOf(gif), 3, false, 0},
        {bytesOf(gif), -1, false, 0},      {pngBytes, 0, true, 0x0000FF},     {pngBytes, 1, false, 0},
        {bytesOf("no picture"), 0, false, 0},
    };
    for (const Case& c : cases) {
        std::string why;
        const QImage frame = qm::media::pictureFrame(c.bytes, c.index, &why);
        ASSERT_EQ(!frame.isNull(), c.found) << c.index << " " << why;
        // pixel() also returns an alpha byte, 0xFF for an opaque picture; the mask removes it
        // because the expected colours have none.
        if (c.found)
            EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFF, c.colour) << c.index;
        else
            EXPECT_FALSE(why.empty());
    }

    // At a frame size a frame comes as the splitter writes it there.
    for (const auto& [bytes, index, colour] :
         {std::tuple{bytesOf(gif), 1, QRgb{0x00FF00}}, std::tuple{pngBytes, 0, QRgb{0x0000FF}}}) {
        // Neither source has the proportions of 11 x 3, the GIF being 8 x 4 and the PNG 5 x 3, so
        // the size must be met exactly and not by keeping the aspect ratio.
        const QImage frame = qm::media::pictureFrame(bytes, index, qm::media::FrameSize{QSize(11, 3)}, &error);
        ASSERT_EQ(frame.size(), QSize(11, 3)) << error;
        // The corner farthest from the origin shows that the picture fills the requested size.
        EXPECT_EQ(frame.pixel(10, 2) & 0xFFFFFF, colour);
    }
}
