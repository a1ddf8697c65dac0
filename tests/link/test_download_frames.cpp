// The frames of a download built from a generated image and table.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "link/classic_frames.h"
#include "link/download_frames.h"
#include "model/defaults.h"

namespace {

using namespace qm::link;

TEST(DownloadFrames, ProgramTableFramesCountAndNumber)
{
    const std::vector<std::uint8_t> table(64 * 256, 0x5A);
    const struct {
        int frames, frame;
        std::array<int, 5> bytes4to8;
    } cases[] = {
        {2, 1, {2, 1, 1, 0, 0xFE}},   // three programs: two frames
        {2, 2, {2, 2, 2, 0, 0xFE}},
        {64, 16, {64, 16, 16, 0, 0xFE}},
        {64, 17, {64, 17, 1, 1, 0xFE}},
        {64, 64, {64, 64, 16, 3, 0xFE}},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> f = programTableFrame(4, c.frames, c.frame, table);
        ASSERT_EQ(f.size(), 265u);
        EXPECT_EQ(f[0], 5);
        EXPECT_EQ(f[1], 0xFC);
        EXPECT_EQ(f[2], 8);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(f[static_cast<std::size_t>(4 + i)], c.bytes4to8[static_cast<std::size_t>(i)])
                << "frame " << c.frame << " byte " << 4 + i;
        EXPECT_EQ(f[3], classicChecksum(f));
    }
}

TEST(DownloadFrames, DataPageFramesCarryTheirSliceOfTheImage)
{
    std::vector<std::uint8_t> image(300 * 4096);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
    const auto f = dataPageFrame(0, 300, 258, 1, image);
    EXPECT_EQ(std::vector<int>(f.begin() + 4, f.begin() + 9), (std::vector<int>{0x01, 0x2C, 0x01, 0x02, 1}));
    EXPECT_EQ(f[3], classicChecksum(f));
    // Block 3 of page 2 is image bytes 4608 .. 4863.
    const auto g = dataPageFrame(0, 300, 2, 3, image);
    EXPECT_TRUE(std::equal(g.begin() + 9, g.end(), image.begin() + 4608));
    // A slice past the image's end is zeros, never read beyond it.
    const auto h = dataPageFrame(0, 301, 301, 16, image);
    EXPECT_TRUE(std::all_of(h.begin() + 9, h.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(DownloadFrames, TheSequenceIsStartPagesThenTable)
{
    TxianshipingProp screen;
    screen.CardAddress = 2;
    screen.DataPages = 2;
    std::vector<std::uint8_t> image(2 * 4096, 0x11), table(3 * 256, 0x22);
    const std::vector<std::uint8_t> all = downloadFrameSequence(screen, image, table, 1);
    ASSERT_EQ(all.size(), (1 + 2 * 16 + 3) * kClassicFrameSize);
    const auto frame = [&](std::size_t i) {
        return std::vector<std::uint8_t>(all.begin() + static_cast<std::ptrdiff_t>(i * kClassicFrameSize),
                                         all.begin() + static_cast<std::ptrdiff_t>((i + 1) * kClassicFrameSize));
    };
    EXPECT_EQ(frame(0)[2], kSubDownloadStart);
    EXPECT_EQ(frame(1), dataPageFrame(2, 2, 1, 1, image));
    EXPECT_EQ(frame(32), dataPageFrame(2, 2, 2, 16, image));
    EXPECT_EQ(frame(35), programTableFrame(2, 3, 3, table));

    GeneratedDownload g;
    g.image = image;
    g.table = table;
    g.frames = all;
    const ClassicDownloadFrames d = downloadFrames(g);
    EXPECT_EQ(d.dataFrames, 32);
    EXPECT_EQ(d.tableFrames, 3);
    EXPECT_EQ(d.frames.size(), all.size());
}

} // namespace
