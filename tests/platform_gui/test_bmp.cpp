/*
 * Checks the 24-bit BMP writer and the BMP reader of qm::bmp against independent programs and
 * hand-built bytes. Small generated pictures are written out and read back by a Python script or
 * ImageMagick, or produced by ImageMagick and decoded here, with pixels compared as hex text.
 * Other tests patch header fields of a valid byte vector at fixed offsets and expect either a
 * particular picture or a null image with a reason. The tests share no files: the fixture gives
 * each one its own scratch folder, and external tools must be installed for the comparisons to
 * run.
 */
#include "platform/gui/bmp.h"

#include "gui_test_util.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A picture whose pixels are all different from their neighbours, drawn from
// `colors` distinct colours.
QImage pattern(int w, int h, int colors = 1 << 24)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The modulus caps the number of colours, but a small picture may use fewer. At 9x5
            // the largest sum is 8 * 7 + 4 * 13 = 108, so a limit of 97 wraps the top values, yet
            // the 45 pixels still get 45 different indexes.
            const int i = (x * 7 + y * 13) % colors;
            // The multipliers are odd, so while i stays below 256 no two indexes give the same
            // value in any channel. For i = 7 the colour is red 115, green 212, blue 147; three
            // unequal channels expose a swapped byte order.
            image.setPixel(x, y, qRgb((i * 53) & 0xFF, (i * 101 + 17) & 0xFF, (i * 29 + 200) & 0xFF));
        }
    return image;
}

QByteArray toPpm(const QImage& image)
{
    // A binary PPM has a text header, exactly one whitespace byte after the maximum value 255,
    // then raw RGB triples. Rows run from the top and carry no padding, unlike the BMP rows.
    QByteArray out = QByteArray("P6\n") + QByteArray::number(image.width()) + " " + QByteArray::number(image.height())
                   + "\n255\n";
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            out.append(static_cast<char>(qRed(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qBlue(c)));
        }
    return out;
}

std::string hexPixels(const QImage& image)
{
    // The format must match what the Python reader prints on its second line: lower-case rrggbb,
    // top row first, single spaces and none at the end. Alpha is left out, so pictures of
    // different formats can be compared.
    std::string out;
    char buf[8];
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            std::snprintf(buf, sizeof buf, "%02x%02x%02x", qRed(c), qGreen(c), qBlue(c));
            if (!out.empty())
                out += ' ';
            out += buf;
        }
    return out;
}

// Stores v with its lowest byte first, as BMP headers need whatever the host's byte order. The
// four bytes must already exist in d; for example 70 at offset 10 becomes 46 00 00 00 in hex.
void put32(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

void put16(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v)
{
    d[at] = static_cast<std::uint8_t>(v);
    d[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

std::vector<std::uint8_t> encoded(const QImage& image)
{
    std::string bytes;
    std::string error;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a vector. After a failed encode the caller still gets whatever bytes
    // there are.
    EXPECT_TRUE(qm::bmp::encode24(image, &bytes, &error)) << error;
    return qmtest::toBytes(bytes);
}

// Python's struct module reads the header fields and the pixels back.
const char* kPythonReader = R"PY(
import struct, sys
d = open(sys.argv[1], 'rb').read()
assert d[:2] == b'BM', 'signature'
size, r1, r2, off = struct.unpack_from('<IHHI', d, 2)
hs, w, h, planes, bpp, comp, isz, xppm, yppm, cu, ci = struct.unpack_from('<IiiHHIIiiII', d, 14)
print(len(d), size, r1, r2, off, hs, w, h, planes, bpp, comp, isz, xppm in (0, 2835), yppm in (0, 2835), cu, ci)
row = (w * 3 + 3) // 4 * 4
px = []
for y in range(h):
    start = off + (h - 1 - y) * row
    for x in range(w):
        b, g, r = d[start + 3 * x:start + 3 * x + 3]
        px.append('%02x%02x%02x' % (r, g, b))
    assert d[start + 3 * w:start + row] == b'\0' * (row - 3 * w), 'padding'
print(' '.join(px))
)PY";

// GoogleTest builds a new fixture object for each test, so dir_ is a new folder every time and is
// removed with its contents when the test ends. Fixed names such as out.bmp therefore cannot clash
// between tests.
class BmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qmtest::ensureGuiApp();
        ASSERT_TRUE(dir_.isValid());
    }
    std::filesystem::path file(const char* name) const { return std::filesystem::path(dir_.path().toStdString()) / name; }
    QTemporaryDir dir_;
};

TEST_F(BmpTest, WriterOutputReadByPythonStruct)
{
    struct Case {
        int w, h;
    };
    // The widths cover different row paddings: 1 pixel is 3 bytes plus 1, 3 pixels are 9 plus 3, 5
    // pixels are 15 plus 1, and 4 pixels are 12 bytes with none.
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{5, 7}, Case{4, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const QImage image = pattern(c.w, c.h);
        const auto path = file("out.bmp");
        std::string error;
        ASSERT_TRUE(qm::bmp::write24(path, image, &error)) << error;

        const qmtest::ToolResult r = qmtest::runTool("python3", {"-c", kPythonReader, QString::fromStdString(path.string())});
        ASSERT_TRUE(r.started) << "python3 missing";
        // A failed assert in the script ends Python with a non-zero code, so a bad signature or
        // non-zero padding shows up here, with the traceback as the message.
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The output is trimmed first, since the newline after the last print would otherwise give
        // a third, empty entry.
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        ASSERT_EQ(lines.size(), 2);
        // Rounds the row up to a multiple of four. For 3x2 that is (9 + 3) / 4 * 4 = 12 bytes, so
        // the file has 54 + 12 * 2 = 78.
        const int row = (c.w * 3 + 3) / 4 * 4;
        const int total = 54 + row * c.h;
        // length, bfSize, reserved, offset, header size, w, h, planes, bpp,
        // compression, image size, resolution ok, colours used, important
        const std::string header = std::to_string(total) + " " + std::to_string(total) + " 0 0 54 40 "
                                 + std::to_string(c.w) + " " + std::to_string(c.h) + " 1 24 0 "
                                 + std::to_string(row * c.h) + " True True 0 0";
        EXPECT_EQ(lines[0].toStdString(), header);
        EXPECT_EQ(lines[1].toStdString(), hexPixels(image));
    }
}

TEST_F(BmpTest, WriterOutputAcceptedByImageMagick)
{
    const auto path = file("im.bmp");
    ASSERT_TRUE(qm::bmp::write24(path, pattern(5, 7), nullptr));
    const auto r = qmtest::runTool("identify", {"-format", "%w %h %m", QString::fromStdString(path.string())});
    ASSERT_TRUE(r.started) << "ImageMagick missing";
    EXPECT_EQ(r.out.trimmed().toStdString(), "5 7 BMP3"); // the Windows 3 layout: BITMAPINFOHEADER
}

TEST_F(BmpTest, WriterDropsAlphaAndWritesEmptyImage)
{
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(10, 20, 30, 255));
    argb.setPixel(1, 0, qRgba(200, 100, 50, 255));
    const QImage back = qm::bmp::decode(encoded(argb), nullptr);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.format(), QImage::Format_RGB32);
    EXPECT_EQ(back.pixel(1, 0), qRgb(200, 100, 50));

    // A null image still encodes to the two headers, 14 + 40 = 54 bytes, without pixel data. The
    // reader then refuses that file, so an empty picture does not survive a round trip.
    const std::vector<std::uint8_t> empty = encoded(QImage());
    ASSERT_EQ(empty.size(), 54u);
    std::string error;
    EXPECT_TRUE(qm::bmp::decode(empty, &error).isNull());
    EXPECT_NE(error.find("no pixels"), std::string::npos) << error;
}

TEST_F(BmpTest, ReadsBackWhatItWritesAndTopDownFiles)
{
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7)}) {
        const QImage image = pattern(size.width(), size.height());
        std::vector<std::uint8_t> bytes = encoded(image);
        std::string error;
        EXPECT_EQ(qm::bmp::decode(bytes, &error), image) << error;

        // The same pixels stored top-down: negative height, rows reversed.
        const std::size_t row = static_cast<std::size_t>((size.width() * 3 + 3) / 4 * 4);
        std::vector<std::uint8_t> topDown(bytes.begin(), bytes.begin() + 54);
        // The height is a signed field, so minus 7 is stored as the two's complement pattern
        // 0xFFFFFFF9.
        put32(topDown, 22, static_cast<std::uint32_t>(-size.height()));
        // The writer stores the bottom row first, so walking its rows from last to first puts the
        // picture's top row in front. For 3x2, bytes 66 to 77 are copied before bytes 54 to 65.
        for (int r = size.height() - 1; r >= 0; --r)
            topDown.insert(topDown.end(), bytes.begin() + 54 + static_cast<std::ptrdiff_t>(row) * r,
                           bytes.begin() + 54 + static_cast<std::ptrdiff_t>(row) * (r + 1));
        EXPECT_EQ(qm::bmp::decode(topDown, &error), image) << error;
    }
    // The reader finds a file whatever the letter case of its name.
    const QImage image = pattern(2, 2);
    ASSERT_TRUE(qm::bmp::write24(file("0-1-2-s.bmp"), image, nullptr));
    std::string error;
    EXPECT_EQ(qm::bmp::read(file("0-1-2-S.BMP"), &error), image) << error;
}

TEST_F(BmpTest, ReadsImageMagickFilesOfEveryBitCount)
{
    struct Case {
        const char* name;
        int colors;
        QStringList args;
        int bitCount;
    };
    const Case cases[] = {
        {"1-bit", 2, {"-type", "Palette", "-compress", "None", "BMP3:"}, 1},
        {"4-bit", 11, {"-type", "Palette", "-compress", "None", "BMP3:"}, 4},
        {"8-bit", 97, {"-type", "Palette", "-compress", "None", "BMP3:"}, 8},
        {"24-bit", 1 << 24, {"-type", "TrueColor", "BMP3:"}, 24},
        {"32-bit V5 bit fields", 1 << 24, {"-alpha", "on", "-type", "TrueColorAlpha", "BMP:"}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = pattern(9, 5, c.colors);
        const QString out = QString::fromStdString(file("im.bmp").string());
        QStringList args = {"ppm:-"};
        args += c.args;
        // Joins the path to the last argument, giving BMP3:path or BMP:path. The prefix picks the
        // ImageMagick writer, so it has to stay last in each args list.
        args.last() += out;
        const auto r = qmtest::runTool("convert", args, toPpm(image));
        ASSERT_TRUE(r.started) << "ImageMagick missing";
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const std::vector<std::uint8_t> bytes = qmtest::toBytes(f.readAll());
        ASSERT_GT(bytes.size(), 30u);
        // Offset 28 holds the low byte of the bit count. Without this check a case could pass
        // while testing some other depth, because ImageMagick picks the depth from the colours it
        // finds.
        ASSERT_EQ(bytes[28], c.bitCount) << "ImageMagick chose another depth";
        std::string error;
        const QImage back = qm::bmp::decode(bytes, &error);
        ASSERT_FALSE(back.isNull()) << error;
        EXPECT_EQ(hexPixels(back), hexPixels(image));
    }
}

TEST_F(BmpTest, RefusesDamagedFilesWithAReason)
{
    const std::vector<std::uint8_t> good = encoded(pattern(3, 2));
    // An 8-bit file: header, 4 palette entries declared, 2 rows of 4 bytes.
    std::vector<std::uint8_t> indexed(54 + 16 + 8, 0);
    // Only the fields needed for a valid 3x2 picture are set; palette and pixels stay zero. The
    // pixel offset is 54 + 4 * 4 = 70, and each 3-byte row is padded to 4.
    indexed[0] = 'B';
    indexed[1] = 'M';
    put32(indexed, 10, 54 + 16);
    put32(indexed, 14, 40);
    put32(indexed, 18, 3);
    put32(indexed, 22, 2);
    put16(indexed, 26, 1);
    put16(indexed, 28, 8);
    put32(indexed, 46, 4);
    {
        std::string error;
        // The unedited file must decode, otherwise the cases built on it could fail for a reason
        // unrelated to their edit.
        ASSERT_FALSE(qm::bmp::decode(indexed, &error).isNull()) << error;
    }

    using Edit = void (*)(std::vector<std::uint8_t>&);
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* base;
        Edit edit;
        const char* reason;
    };
    // Each edit breaks one rule and names a part of the expected message. Several sit right at a
    // limit: width 16385 is refused for itself, while 16384 by 16384 passes the size limits and
    // fails because the pixels would run past the end. Height 0x80000000 is the lowest signed
    // 32-bit value, whose negation does not fit in 32 bits.
    const Case cases[] = {
        {"empty file", &good, [](auto& d) { d.clear(); }, "too short"},
        {"cut inside the file header", &good, [](auto& d) { d.resize(10); }, "too short"},
        {"no signature", &good, [](auto& d) { d[0] = 'X'; }, "BM"},
        {"unknown header size", &good, [](auto& d) { put32(d, 14, 12); }, "header size 12"},
        {"header past the end", &good, [](auto& d) { put32(d, 14, 124); d.resize(60); }, "past the end"},
        {"zero width", &good, [](auto& d) { put32(d, 18, 0); }, "no pixels"},
        {"zero height", &good, [](auto& d) { put32(d, 22, 0); }, "no pixels"},
        {"negative width", &good, [](auto& d) { put32(d, 18, static_cast<std::uint32_t>(-3)); }, "width"},
        {"huge width", &good, [](auto& d) { put32(d, 18, 16385); }, "width"},
        {"huge top-down height", &good, [](auto& d) { put32(d, 22, 0x80000000u); }, "height"},
        {"huge both", &good, [](auto& d) { put32(d, 18, 16384); put32(d, 22, 16384); }, "past the end"},
        {"16 bits", &good, [](auto& d) { put16(d, 28, 16); }, "bit count 16"},
        {"0 bits", &good, [](auto& d) { put16(d, 28, 0); }, "bit count 0"},
        {"RLE8", &indexed, [](auto& d) { put32(d, 30, 1); }, "compression 1"},
        {"bit fields on 24 bits", &good, [](auto& d) { put32(d, 30, 3); }, "masks"},
        {"pixel offset past the end", &good, [](auto& d) { put32(d, 10, 1000); }, "past the end"},
        {"pixel offset inside the header", &good, [](auto& d) { put32(d, 10, 20); }, "inside the headers"},
        {"pixels cut short", &good, [](auto& d) { d.pop_back(); }, "past the end"},
        {"palette larger than the bit count allows", &indexed, [](auto& d) { put32(d, 46, 300); }, "too large"},
        {"palette past the end", &indexed, [](auto& d) { put32(d, 46, 200); }, "palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An exactly sized heap copy, so a read past the end is caught by ASan.
        std::vector<std::uint8_t> bytes = *c.base;
        c.edit(bytes);
        // Shrinking a vector with clear, resize or pop_back keeps its old capacity, so bytes
        // itself would still own memory behind the cut.
        std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
        std::string error;
        EXPECT_TRUE(qm::bmp::decode(exact, &error).isNull());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Searching backwards from position 0 can only match at the start, so this tests for the
        // prefix.
        EXPECT_EQ(error.rfind("BMP: ", 0), 0u) << error;
    }
}

TEST_F(BmpTest, IndexedPixelsPastThePaletteAreBlack)
{
    // 4-bit, 2 palette entries, pixel indexes 0, 1, 15.
    std::vector<std::uint8_t> d(54 + 8 + 4, 0);
    d[0] = 'B';
    d[1] = 'M';
    put32(d, 10, 54 + 8);
    put32(d, 14, 40);
    put32(d, 18, 3);
    put32(d, 22, 1);
    put16(d, 28, 4);
    put32(d, 46, 2);
    // Palette entries are stored blue, green, red, zero. Written lowest byte first, 0x000000FF
    // puts FF in the blue byte.
    put32(d, 54, 0x000000FF);     // blue
    put32(d, 58, 0x0000FF00);     // green
    d[62] = 0x01;                 // pixels 0 and 1
    // The high half of a byte is the left pixel. The third pixel is therefore index 15, past the
    // two entries, and the low half is unused because the row is 3 pixels wide.
    d[63] = 0xF0;                 // pixel 15
    std::string error;
    const QImage image = qm::bmp::decode(d, &error);
    ASSERT_FALSE(image.isNull()) << error;
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
}

TEST_F(BmpTest, ReadOfAMissingFileSaysSo)
{
    std::string error;
    EXPECT_TRUE(qm::bmp::read(file("nothing.bmp"), &error).isNull());
    EXPECT_NE(error.find("nothing.bmp"), std::string::npos) << error;
}

} // namespace
