// The newer family's pixel encoders: the byte layouts, the threshold, the
// 0x14 row padding and the grey planes; every layout is also read back by an
// independent reader (pn_decode.py, Python standard library).

#include "image_test_util.h"

#include <QProcess>

#include <cstdlib>
#include <fstream>
#include <random>

#include "image/pn_encoders.h"
#include "platform/gui/bmp.h"

namespace qmtest::image {
namespace {

using qm::image::PnEncoded;
using qm::image::PnRect;
using Bytes = std::vector<std::uint8_t>;

// Small pictures with known pixels go through each encoder, and the packed bytes are compared with
// values worked out by hand; a larger random picture is then encoded in all four layouts and
// checked by a Python process. The encoders share one output type, PnEncoded, which the tests
// reuse from call to call, so each call has to replace the earlier result. bytesOf also checks
// that the reported count equals the buffer size before the bytes are compared.
Bytes bytesOf(const PnEncoded& e)
{
    EXPECT_EQ(static_cast<std::size_t>(e.EncodeCount), e.EncodeBuf.size());
    return e.EncodeBuf;
}

TEST(PnEncoders, OneColourRowsArePackedHighBitFirstAndPaddedWith0x14)
{
    PnEncoded out;
    QImage row = blackPicture(16, 1);
    row.setPixel(0, 0, qRgb(255, 255, 255));
    row.setPixel(9, 0, qRgb(255, 255, 255));
    // Pixel 0 is bit 7 of byte 0 (0x80) and pixel 9 is bit 6 of byte 1 (0x40). The last number of
    // the rectangle is the padded width: 32 pixels make 4 bytes, so two bytes of 0x14 follow the
    // 16 real pixels.
    qm::image::PN_Bmp_Tans_RedData(row, 10, {0, 0, 16, 1, 32}, out);
    EXPECT_EQ(bytesOf(out), (Bytes{0x80, 0x40, 0x14, 0x14}));

    // A width of 12 (a multiple of 4, not of 8): the second byte is half
    // used, from its high bits.
    QImage strip = blackPicture(12, 1);
    strip.setPixel(11, 0, qRgb(255, 255, 255));
    // Pixel 11 is the fourth of byte 1, hence 0x10. The unused low half of that byte stays 0; the
    // filler goes into whole bytes only.
    qm::image::PN_Bmp_Tans_RedData(strip, 10, {0, 0, 12, 1, 32}, out);
    EXPECT_EQ(bytesOf(out), (Bytes{0x00, 0x10, 0x14, 0x14}));

    // A width of 32 needs no padding.
    qm::image::PN_Bmp_Tans_RedData(blackPicture(32, 2), 10, {0, 0, 32, 2, 32}, out);
    // Two rows of 4 bytes. The parentheses matter: braces would make a vector of the two values 8
    // and 0.
    EXPECT_EQ(bytesOf(out), Bytes(8, 0x00));
}

TEST(PnEncoders, ThresholdIsStrictAndUsesTheLuminanceWeights)
{
    // Grey 10 has luminance 10 exactly: dark at threshold 10, lit at 9.
    // (0, 0, 100) has luminance 11 with the weight 0.11 (not 0.114).
    struct Case {
        QRgb colour;
        int threshold;
        std::uint8_t first;
    };
    // The last row tells the weights apart: 100 x 0.11 is 11, not above 11, whereas an unrounded
    // 100 x 0.114 = 11.4 would light the pixel.
    const Case cases[] = {
        {qRgb(10, 10, 10), 10, 0x00},
        {qRgb(11, 11, 11), 10, 0x80},
        {qRgb(10, 10, 10), 9, 0x80},
        {qRgb(0, 0, 100), 10, 0x80},
        {qRgb(0, 0, 100), 11, 0x00},
    };
    PnEncoded out;
    for (const Case& c : cases) {
        QImage pic = blackPicture(1, 1);
        pic.setPixel(0, 0, c.colour);
        qm::image::PN_Bmp_Tans_RedData(pic, c.threshold, {0, 0, 1, 1, 32}, out);
        EXPECT_EQ(out.EncodeBuf.at(0), c.first) << qRed(c.colour) << "/" << qBlue(c.colour) << " at " << c.threshold;
    }
}

TEST(PnEncoders, TwoAndThreeColourBitPositions)
{
    QImage pic = blackPicture(4, 1);
    pic.setPixel(0, 0, qRgb(255, 0, 0));
    pic.setPixel(1, 0, qRgb(0, 255, 0));
    pic.setPixel(2, 0, qRgb(0, 0, 255));   // blue stays dark on two colours
    pic.setPixel(3, 0, qRgb(255, 255, 255));
    PnEncoded out;
    // Each pixel takes two bits, red then green: red 10, green 01, blue 00, white 11, together
    // 0x93. A row of 32 padded pixels is 8 bytes, so seven are filler.
    qm::image::PN_Bmp_Tans_RGData(pic, 10, {0, 0, 4, 1, 32}, out);
    EXPECT_EQ(bytesOf(out), (Bytes{0x80 | 0x10 | 0x02 | 0x01, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14, 0x14}));

    qm::image::PN_Bmp_Tans_RGBYData(pic, 10, {0, 0, 4, 1, 32}, out);
    Bytes want(16, 0x14);
    // Here a pixel takes four bits, in the order red, green, blue and one that stays 0 even for
    // white. Red and green give 0x84, blue and white 0x2E, and the padded row is 32 / 2 = 16
    // bytes.
    want[0] = 0x80 | 0x04;
    want[1] = 0x20 | 0x08 | 0x04 | 0x02;
    EXPECT_EQ(bytesOf(out), want);
}

TEST(PnEncoders, GreyPlanesCarryOneChannelBitEach)
{
    PnEncoded out;
    // A picture of no rows must give an empty result.
    qm::image::PN_Bmp_Tans_RGBY_GRAY_Data(blackPicture(4, 0), {0, 0, 4, 0, 32}, out);
    EXPECT_EQ(out.EncodeCount, 0);

    QImage pic = blackPicture(2, 1);
    pic.setPixel(0, 0, qRgb(0x01, 0x80, 0x00));
    pic.setPixel(1, 0, qRgb(255, 255, 255));
    // Eight planes of one 16-byte row each, with plane n taking bit n of every channel. Red 0x01
    // shows only in plane 0 and green 0x80 only in plane 7, while the white pixel puts 0xE in the
    // low half every time, so the first bytes are 0x8E, then 0x0E six times, then 0x4E.
    qm::image::PN_Bmp_Tans_RGBY_GRAY_Data(pic, {0, 0, 2, 1, 32}, out);
    ASSERT_EQ(out.EncodeCount, 8 * 16);
    for (int n = 0; n < 8; ++n) {
        const std::uint8_t even = (n == 0 ? 0x80 : 0) | (n == 7 ? 0x40 : 0);
        EXPECT_EQ(out.EncodeBuf[static_cast<std::size_t>(n) * 16], even | 0x0E) << "plane " << n + 1;
        for (int c = 1; c < 16; ++c)
            EXPECT_EQ(out.EncodeBuf[static_cast<std::size_t>(n * 16 + c)], 0x14) << "plane " << n + 1;
    }

    // Larger than the old fixed buffer of 512 KiB: 4 x rows x padded bytes.
    QImage big(1024, 256, QImage::Format_RGB32);
    big.fill(qRgb(255, 255, 255));
    qm::image::PN_Bmp_Tans_RGBY_GRAY_Data(big, {0, 0, 1024, 256, 1024}, out);
    // 8 planes x 256 rows x 512 bytes is 1,048,576. The picture is as wide as the padded width, so
    // no 0x14 appears and two white pixels give 0xEE.
    ASSERT_EQ(out.EncodeCount, 4 * 256 * 1024);
    EXPECT_TRUE(std::all_of(out.EncodeBuf.begin(), out.EncodeBuf.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

class PnEncoderChoice : public ImageFixture {};

TEST_F(PnEncoderChoice, TheScreenColourWordChoosesTheEncoder)
{
    using qm::image::PnEncoderKind;
    TxianshipingProp s;
    s.ColorTypeText = SMono;
    EXPECT_EQ(qm::image::pnEncoderFor(s), PnEncoderKind::Red);
    s.ColorTypeText = STwoColor;
    EXPECT_EQ(qm::image::pnEncoderFor(s), PnEncoderKind::RG);
    s.ColorTypeText = SThreeColor;
    EXPECT_EQ(qm::image::pnEncoderFor(s), PnEncoderKind::RGBY);
    // The grey level matters only with the three-colour word; the same level under SMono still
    // gives Red below.
    s.GrayLevel = 3;
    EXPECT_EQ(qm::image::pnEncoderFor(s), PnEncoderKind::RGBYGray);
    s.ColorTypeText = SMono;   // the colour word wins over the grey level
    EXPECT_EQ(qm::image::pnEncoderFor(s), PnEncoderKind::Red);
    EXPECT_EQ(qm::image::pnPaddedWidth(1), 32);
    EXPECT_EQ(qm::image::pnPaddedWidth(64), 64);
}

class PnDecode : public ImageFixture {};

TEST_F(PnDecode, EveryLayoutReadsBackToThePictureInPython)
{
    const char* source = std::getenv("QINGMU_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const QString script = QString::fromStdString(std::string(source) + "/tests/image/pn_decode.py");
    // The Chinese folder and file names have to reach Python intact; QString::fromStdString reads
    // them as UTF-8.
    const std::filesystem::path folder = root() / "图片" / "节目一";
    std::filesystem::create_directories(folder);
    const std::string bmpPath = (folder / "画面.bmp").string();
    const std::string binPath = (folder / "编码.bin").string();

    std::mt19937 rng(11);
    const int channel[] = {0, 10, 11, 128, 255, 77};
    // 45 pixels end inside a byte: in the mono layout a row uses 5 full bytes and 5 bits of a
    // sixth, then two filler bytes up to 64 pixels.
    QImage pic(45, 7, QImage::Format_RGB32);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            pic.setPixel(x, y, qRgb(channel[rng() % 6], channel[rng() % 6], channel[rng() % 6]));
    std::string error;
    ASSERT_TRUE(qm::bmp::write24(bmpPath, pic, &error)) << error;

    const auto run = [&](const char* layout) {
        QProcess python;
        // The threshold 10, width 45 and padded width 64 must agree with the encoder calls and
        // with rect below, or the reader would unpack the rows wrongly.
        python.start("python3", {script, QString::fromStdString(bmpPath), QString::fromStdString(binPath), layout,
                                 "10", "45", "64"});
        EXPECT_TRUE(python.waitForFinished(60000));
        return std::make_pair(python.exitCode(), python.readAll().toStdString());
    };
    const auto save = [&](const PnEncoded& e) {
        // Truncating matters because the layouts differ in length; no bytes of an earlier result
        // may remain behind the new ones.
        std::ofstream f(binPath, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(e.EncodeBuf.data()), e.EncodeCount);
    };
    const PnRect rect{0, 0, 45, 7, 64};
    const struct {
        const char* layout;
        // The lambdas capture nothing, so they convert to this one pointer type; they also hide
        // that the grey encoder takes no threshold.
        void (*encode)(const QImage&, const PnRect&, PnEncoded&);
    } layouts[] = {
        {"mono", [](const QImage& p, const PnRect& r, PnEncoded& o) { qm::image::PN_Bmp_Tans_RedData(p, 10, r, o); }},
        {"rg", [](const QImage& p, const PnRect& r, PnEncoded& o) { qm::image::PN_Bmp_Tans_RGData(p, 10, r, o); }},
        {"rgb", [](const QImage& p, const PnRect& r, PnEncoded& o) { qm::image::PN_Bmp_Tans_RGBYData(p, 10, r, o); }},
        {"grey", [](const QImage& p, const PnRect& r, PnEncoded& o) { qm::image::PN_Bmp_Tans_RGBY_GRAY_Data(p, r, o); }},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        PnEncoded out;
        l.encode(pic, rect, out);
        save(out);
        const auto [status, text] = run(l.layout);
        EXPECT_EQ(status, 0) << text;
        // The reader does see one wrong bit.
        out.EncodeBuf[5] ^= 0x40;
        save(out);
        EXPECT_EQ(run(l.layout).first, 1);
    }
}

} // namespace
} // namespace qmtest::image
