// Frames of the newer family: the header, the 16-bit sum, stuffing and its
// reverse, the packets of a block, and an independent check of sums and
// stuffing by Python.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <fstream>
#include <numeric>

#include "link/pn_frames.h"

namespace {

using qm::link::PnBytes;

TEST(PnFrames, HeaderSumAndEndOfAPacket)
{
    // An all-zero payload adds nothing to the sum, so the header's 15 bytes alone give the
    // expected value below.
    const PnBytes payload(1024, 0x00);
    const PnBytes f = qm::link::pnFrame(0, payload, 0, 4);
    ASSERT_EQ(f.size(), 1024u + 18);
    // Bytes 7 and 8 hold the payload length, high byte first: 0x04, 0x00 is 1024. The final 0x04
    // is the packet count.
    EXPECT_EQ(PnBytes(f.begin(), f.begin() + 15),
              (PnBytes{0xA5, 0x58, 0x01, 0x00, 0x01, 0x7B, 0x01, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04}));
    const int sum = std::accumulate(f.begin(), f.begin() + 15, 0);
    // The sum follows the payload, at 15 + 1024 = 1039, high byte first. Here it is 387, so the
    // two bytes are 0x01 and 0x83.
    EXPECT_EQ(f[1039] << 8 | f[1040], sum);
    EXPECT_EQ(f.back(), 0xAE);

    // Large indexes and counts, and card address 255 (byte 4 wraps to 0).
    const PnBytes big = qm::link::pnFrame(255, PnBytes(4, 0xFF), 70000, 70001);
    const auto fields = qm::link::pnParseFrame(big);
    ASSERT_TRUE(fields);
    EXPECT_EQ(big[3], 0);
    EXPECT_EQ(big[4], 0);
    EXPECT_EQ(fields->cardAddress, 255);
    // 70000 is more than 65535, so an index kept in two bytes would come back as 4464.
    EXPECT_EQ(fields->index, 70000);
    EXPECT_EQ(fields->count, 70001);
    EXPECT_EQ(fields->payload, PnBytes(4, 0xFF));
    // A changed byte fails the sum.
    PnBytes bad = big;
    // Byte 16 is the second payload byte. 0xFF becomes 0xFE, which leaves the stored sum one too
    // high.
    bad[16] ^= 1;
    EXPECT_FALSE(qm::link::pnParseFrame(bad));
}

TEST(PnFrames, StuffingAndItsReverse)
{
    // No special byte inside: P + 18 bytes.
    PnBytes plain = qm::link::pnFrame(1, PnBytes(16, 0x11), 0, 1);
    EXPECT_EQ(qm::link::PN_Data_Tans(plain).size(), 16u + 18);

    PnBytes payload(16, 0x00);
    payload[0] = 0xAA;
    payload[1] = 0xA5;
    payload[2] = 0xAE;
    const PnBytes f = qm::link::pnFrame(0, payload, 0, 1);
    const PnBytes s = qm::link::PN_Data_Tans(f);
    // An escaped byte becomes 0xAA and then its own low four bits, so 0xA5 turns into 0xAA 0x05.
    // The three special bytes fill six places, which is the growth of 3 checked next.
    EXPECT_EQ(PnBytes(s.begin() + 15, s.begin() + 21), (PnBytes{0xAA, 0x0A, 0xAA, 0x05, 0xAA, 0x0E}));
    EXPECT_EQ(s.size(), f.size() + 3);
    EXPECT_EQ(qm::link::pnUnstuff(s), f);

    // A sum byte equal to 0xAE is escaped like any other byte: find a
    // payload whose sum ends in 0xAE.
    PnBytes q(4, 0x00);
    PnBytes g;
    // One payload byte stepping through 256 values takes the low sum byte through every value
    // once, so a match must turn up. The other bytes add up to 0x180, so the loop stops at v =
    // 0x2E with the sum 0x1AE.
    for (int v = 0; v < 256; ++v) {
        q[0] = static_cast<std::uint8_t>(v);
        g = qm::link::pnFrame(0, q, 0, 1);
        if (g[20] == 0xAE)
            break;
    }
    ASSERT_EQ(g[20], 0xAE);
    const PnBytes gs = qm::link::PN_Data_Tans(g);
    // The sum's low byte is escaped while the end byte after it stays bare, which lets a reader
    // tell the two apart.
    EXPECT_EQ(PnBytes(gs.end() - 3, gs.end()), (PnBytes{0xAA, 0x0E, 0xAE}));
    EXPECT_EQ(qm::link::pnUnstuff(gs), g);

    // Malformed serial forms.
    for (const PnBytes& wrong : {PnBytes{0xA5, 0x01}, PnBytes{0xA5, 0xAA, 0x07, 0xAE}, PnBytes{0xA5, 0xA5, 0xAE},
                                 PnBytes{0xA5, 0xAA, 0xAE}, PnBytes{}})
        EXPECT_FALSE(qm::link::pnUnstuff(wrong));

    // The framer splits a stream (with noise before the start) into frames.
    qm::link::PnSerialFramer framer;
    PnBytes stream{0x00, 0x13};
    stream.insert(stream.end(), s.begin(), s.end());
    stream.insert(stream.end(), gs.begin(), gs.end());
    // These 10 bytes are the two of noise and the first 8 of s. The framer has to keep those 8
    // between calls, or the next feed could not return s whole.
    auto first = framer.feed(std::span(stream).first(10));
    EXPECT_TRUE(first.empty());
    auto rest = framer.feed(std::span(stream).subspan(10));
    ASSERT_EQ(rest.size(), 2u);
    // The framer hands frames back still stuffed; undoing that is left to pnUnstuff.
    EXPECT_EQ(rest[0], s);
    EXPECT_EQ(rest[1], gs);
}

TEST(PnFrames, BlocksBecomePacketsCheckedByPython)
{
    PnBytes block(69632);
    // i * 31 alone repeats every 256 bytes and would make all packets carry the same payload; i /
    // 7 makes them differ.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    const auto frames = qm::link::pnBlockFrames(0, block, 1024);
    ASSERT_EQ(frames.size(), 68u);
    EXPECT_EQ(qm::link::pnBlockFrames(0, PnBytes(4096, 0x14), 1024).size(), 4u);

    QTemporaryDir dir;
    const QString path = dir.filePath("帧.bin");
    {
        // The stream lives in its own scope so that it is flushed and closed before Python opens
        // the file.
        std::ofstream out(path.toStdString(), std::ios::binary);
        for (const PnBytes& f : frames) {
            const PnBytes s = qm::link::PN_Data_Tans(f);
            out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size()));
        }
    }
    // Python unstuffs the stream, checks every sum and rebuilds the block.
    QProcess python;
    // A failed Python assert writes its traceback to stderr; merged into the output, it shows up
    // in the comparison at the end.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start("python3", {"-c",
                             "import sys\n"
                             "data = open(sys.argv[1], 'rb').read()\n"
                             "frames, cur, esc = [], None, False\n"
                             "for b in data:\n"
                             "    if b == 0xA5: cur = bytearray([b]); continue\n"
                             "    if b == 0xAE: cur.append(b); frames.append(bytes(cur)); cur = None; continue\n"
                             "    if esc: cur.append({5: 0xA5, 14: 0xAE, 10: 0xAA}[b]); esc = False; continue\n"
                             "    if b == 0xAA: esc = True; continue\n"
                             "    cur.append(b)\n"
                             "block = bytearray()\n"
                             "for n, f in enumerate(frames):\n"
                             "    p = f[7] << 8 | f[8]\n"
                             "    assert len(f) == p + 18 and p == 1024\n"
                             "    assert (f[15 + p] << 8 | f[16 + p]) == sum(f[:15 + p]) % 65536, n\n"
                             "    assert (f[10] << 8 | f[11]) == n and (f[13] << 8 | f[14]) == 68\n"
                             "    block += f[15:15 + p]\n"
                             "print(len(frames), sum(block) % 1000003)\n",
                             path});
    ASSERT_TRUE(python.waitForFinished(60000));
    // The total is the same for bytes in another order, so the order of the packets rests on the
    // script's index check.
    const long long want = std::accumulate(block.begin(), block.end(), 0LL) % 1000003;
    EXPECT_EQ(python.readAll().trimmed().toStdString(), "68 " + std::to_string(want));
}

} // namespace
