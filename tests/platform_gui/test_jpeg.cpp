/*
 * Checks qm::jpeg's encoder and decoder against separate programs. Pictures drawn in memory are
 * encoded and handed to djpeg, whose PPM output is parsed back into a QImage and compared channel
 * by channel; in the other direction ImageMagick makes the streams and qm::jpeg decodes them. The
 * last tests give decode() damaged, oversized and shortened streams, and encode() an empty image.
 * Both tools must be installed, since a missing one fails its test instead of skipping it.
 */
#include "platform/gui/jpeg.h"

#include "gui_test_util.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Blocks of 8 x 8 pixels of one colour each: JPEG at quality 100 keeps them
// within a few levels even with chroma subsampling.
QImage blocks(int w, int h)
{
    static const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0),
                                  qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 255, 255), qRgb(128, 64, 32)};
    QImage image(w, h, QImage::Format_RGB32);
    // One block to the right moves the colour index by 1 and one block down moves it by 3, so
    // blocks that share an edge differ in colour. Pixel (8, 16) lies in block (1, 2) and gets
    // index 1 + 3 * 2 = 7.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colors[((x / 8) + 3 * (y / 8)) % 8]);
    return image;
}

// The largest channel difference; with interiorOnly, only pixels at least
// two pixels away from the edges of the 8 x 8 blocks count, as chroma
// upsampling blends colours across block edges.
int maxDifference(const QImage& a, const QImage& b, bool interiorOnly = false)
{
    // The loops run over the size of a, so b must be at least as large. If no pixel counts, the
    // result is 0.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // Offsets 2 to 5 within a block count, in both directions: x = 9 has offset 1 and is
            // skipped, x = 10 has offset 2 and is compared.
            if (interiorOnly && (x % 8 < 2 || x % 8 > 5 || y % 8 < 2 || y % 8 > 5))
                continue;
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// Parses a binary PPM (P6, maxval 255) as djpeg writes it.
QImage fromPpm(const QByteArray& ppm)
{
    QList<QByteArray> fields;
    qsizetype pos = 0;
    // Collects the four header fields in order: magic, width, height, maxval. The position checks
    // in the inner loops keep a header that breaks off from being read past its end.
    while (fields.size() < 4 && pos < ppm.size()) {
        while (pos < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[pos])))
            ++pos;
        const qsizetype start = pos;
        while (pos < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[pos])))
            ++pos;
        fields.append(ppm.mid(start, pos - start));
    }
    // Skipping a run of whitespace here would be wrong, because the first sample may itself have
    // the value of a whitespace character.
    ++pos; // the single whitespace after maxval
    if (fields.size() != 4 || fields[0] != "P6")
        return {};
    const int w = fields[1].toInt();
    const int h = fields[2].toInt();
    // Exactly three bytes per pixel must remain, 1536 for 32 x 16, which keeps the copy loop below
    // inside the buffer. The cast makes the multiplication run in the wider type. The null image
    // returned otherwise has size 0 x 0, so the callers' size checks fail.
    if (ppm.size() - pos != static_cast<qsizetype>(w) * h * 3)
        return {};
    QImage image(w, h, QImage::Format_RGB32);
    // Read as unsigned, because samples above 127 would come out negative where char is signed.
    const auto* p = reinterpret_cast<const unsigned char*>(ppm.constData() + pos);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, p += 3)
            image.setPixel(x, y, qRgb(p[0], p[1], p[2]));
    return image;
}

class JpegTest : public ::testing::Test {
protected:
    void SetUp() override { qmtest::ensureGuiApp(); }
};

TEST_F(JpegTest, ThumbnailDecodedByDjpegAndByUs)
{
    // The sizes cover whole blocks, blocks cut off at the right and bottom edges, and a single
    // pixel.
    for (const QSize size : {QSize(32, 16), QSize(13, 7), QSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage image = blocks(size.width(), size.height());
        std::string jpeg;
        std::string error;
        ASSERT_TRUE(qm::jpeg::encode(image, 100, &jpeg, &error)) << error;

        const auto r = qmtest::runTool("djpeg", {"-ppm"}, QByteArray::fromStdString(jpeg));
        // Checked before the exit code, so that a tool that is not installed is reported as such
        // and not as a failed decode.
        ASSERT_TRUE(r.started) << "djpeg missing (libjpeg-turbo-progs)";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage theirs = fromPpm(r.out);
        ASSERT_EQ(theirs.size(), size);

        const QImage ours = qm::jpeg::decode(qmtest::toBytes(jpeg), &error);
        ASSERT_FALSE(ours.isNull()) << error;
        EXPECT_EQ(ours.format(), QImage::Format_RGB32);
        EXPECT_EQ(ours, theirs); // the same library with the same defaults
        // The 1 x 1 image has no interior pixel, so this check passes with 0 there and the
        // comparison with djpeg carries that case.
        EXPECT_LE(maxDifference(ours, image, true), 8);
    }
}

// The sampling factors of the frame header's components (0x11: full
// resolution), read from the stream's SOF marker.
std::vector<int> samplingFactors(const std::string& jpeg)
{
    // Starts behind the two SOI bytes. The bound keeps the component count at i + 9 inside the
    // stream.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto at = [&](std::size_t k) { return static_cast<unsigned char>(jpeg[k]); };
        // 0xC0, 0xC1 and 0xC2 start baseline, extended sequential and progressive frames.
        if (at(i) != 0xFF || (at(i + 1) != 0xC0 && at(i + 1) != 0xC1 && at(i + 1) != 0xC2))
            continue;
        const std::size_t components = at(i + 9);
        std::vector<int> factors;
        // After the marker come length (2 bytes), precision (1), height (2), width (2) and the
        // count, then three bytes per component: id, sampling, quantization table. The first
        // sampling byte is therefore at i + 11 and the second at i + 14. The bound requires the
        // whole triple, so a cut header yields fewer factors.
        for (std::size_t c = 0; c < components && i + 12 + 3 * c < jpeg.size(); ++c)
            factors.push_back(at(i + 11 + 3 * c));
        return factors;
    }
    return {};
}

// Lit LEDs of a saturated colour next to dark ones, as in an area picture:
// at quality 100 and full colour resolution an independent decoder gives
// every pixel within 8 levels of dark or of the LED colour (halved chroma
// smeared reds into their neighbours).
TEST_F(JpegTest, LitLedsStayCrispInAThumbnail)
{
    for (const QRgb led : {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)}) {
        SCOPED_TRACE(QColor(led).name().toStdString());
        QImage image(48, 24, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 0));
        // The formula lights every fifth pixel of a row, which leaves single lit pixels between
        // dark ones; column 10 and row 12 add unbroken lines.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((x * 7 + y * 3) % 5 == 0 || x == 10 || y == 12)
                    image.setPixel(x, y, led);
        std::string jpeg, error;
        ASSERT_TRUE(qm::jpeg::encode(image, 100, &jpeg, &error)) << error;
        EXPECT_EQ(samplingFactors(jpeg), (std::vector<int>{0x11, 0x11, 0x11}));

        const auto r = qmtest::runTool("djpeg", {"-ppm"}, QByteArray::fromStdString(jpeg));
        ASSERT_TRUE(r.started) << "djpeg missing (libjpeg-turbo-progs)";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QImage decoded = fromPpm(r.out);
        ASSERT_EQ(decoded.size(), image.size());
        // Block edges are included this time: without chroma subsampling no colour blends across
        // them.
        EXPECT_LE(maxDifference(decoded, image), 8);
    }
}

TEST_F(JpegTest, QualityChangesTheStreamAndIsClamped)
{
    const QImage image = blocks(64, 64);
    std::string q100, q10, q0, q1;
    ASSERT_TRUE(qm::jpeg::encode(image, 100, &q100, nullptr));
    ASSERT_TRUE(qm::jpeg::encode(image, 10, &q10, nullptr));
    ASSERT_TRUE(qm::jpeg::encode(image, 0, &q0, nullptr));
    ASSERT_TRUE(qm::jpeg::encode(image, 1, &q1, nullptr));
    EXPECT_GT(q100.size(), q10.size());
    // Quality 0 must be raised to 1, which makes the two streams equal byte for byte.
    EXPECT_EQ(q0, q1);
}

TEST_F(JpegTest, DecodesImageMagickColourSpaces)
{
    struct Case {
        const char* name;
        QStringList args;
        QRgb expected;
    };
    // One flat colour per picture, so any larger deviation comes from the colour conversion and
    // not from detail lost in coding.
    const Case cases[] = {
        {"greyscale", {"-size", "16x16", "xc:rgb(100,100,100)", "-colorspace", "Gray", "jpeg:-"}, qRgb(100, 100, 100)},
        {"CMYK", {"-size", "16x16", "xc:rgb(255,0,0)", "-colorspace", "CMYK", "jpeg:-"}, qRgb(255, 0, 0)},
        {"progressive", {"-size", "16x16", "xc:rgb(0,0,255)", "-interlace", "JPEG", "jpeg:-"}, qRgb(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = qmtest::runTool("convert", c.args);
        ASSERT_TRUE(r.started) << "ImageMagick missing";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        std::string error;
        const QImage image = qm::jpeg::decode(qmtest::toBytes(r.out), &error);
        ASSERT_FALSE(image.isNull()) << error;
        ASSERT_EQ(image.size(), QSize(16, 16));
        QImage expected(16, 16, QImage::Format_RGB32);
        expected.fill(c.expected);
        EXPECT_LE(maxDifference(image, expected), 6);
    }
}

TEST_F(JpegTest, RefusesDamagedStreamsWithAMessage)
{
    std::string good;
    ASSERT_TRUE(qm::jpeg::encode(blocks(16, 16), 90, &good, nullptr));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badHuffman = good;
    const std::size_t dht = badHuffman.find("\xFF\xC4", 2);
    ASSERT_NE(dht, std::string::npos);
    // The DHT segment holds the marker (2 bytes), the length (2) and a class and id byte, then
    // sixteen counts, one per code length, at dht + 5 to dht + 20. Set to 255 each, they claim 16
    // * 255 = 4080 codes.
    for (std::size_t i = dht + 5; i < dht + 21; ++i)
        badHuffman[i] = '\xFF'; // more codes than a table can hold
    std::string noSize = good;
    // Zero the height in the SOF0 segment.
    const std::size_t sof = noSize.find("\xFF\xC0", 2);
    ASSERT_NE(sof, std::string::npos);
    // The height is the two bytes after marker, length and precision, hence offsets 5 and 6.
    noSize[sof + 5] = 0;
    noSize[sof + 6] = 0;
    const Case cases[] = {
        {"empty", ""},
        {"not a JPEG", "GIF89a and then some more bytes"},
        {"SOI only", "\xFF\xD8"},
        {"bogus Huffman table", badHuffman},
        {"height zero", noSize},
        {"headers cut", good.substr(0, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the case's bytes alone, without the terminating zero that a std::string keeps
        // behind its data.
        const std::vector<std::uint8_t> exact(c.bytes.begin(), c.bytes.end());
        std::string error;
        EXPECT_TRUE(qm::jpeg::decode(exact, &error).isNull());
        // rfind() with position 0 can match only at the start, so this tests for the prefix. The
        // prefix has 6 characters, and the length check below therefore demands at least 7 more of
        // actual message.
        EXPECT_EQ(error.rfind("JPEG: ", 0), 0u) << error;
        EXPECT_GT(error.size(), 12u) << error;
    }
}

TEST_F(JpegTest, LimitsAndEdgeCases)
{
    std::string jpeg;
    ASSERT_TRUE(qm::jpeg::encode(blocks(64, 48), 90, &jpeg, nullptr));
    std::string error;
    qm::jpeg::DecodeLimits small;
    // The picture has 64 * 48 = 3072 pixels, about three times this limit.
    small.maxPixels = 1000;
    EXPECT_TRUE(qm::jpeg::decode(qmtest::toBytes(jpeg), &error, small).isNull());
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    // A stream that ends early is decoded as far as it goes, as libjpeg does.
    const std::string cut = jpeg.substr(0, jpeg.size() * 2 / 3);
    // The cut falls behind the frame header, so the full size is still known although part of the
    // picture data is gone.
    const QImage partial = qm::jpeg::decode(qmtest::toBytes(cut), &error);
    ASSERT_FALSE(partial.isNull()) << error;
    EXPECT_EQ(partial.size(), QSize(64, 48));

    std::string out;
    EXPECT_FALSE(qm::jpeg::encode(QImage(), 100, &out, &error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

} // namespace
