#pragma once
// Media files for the generation tests, made at test time (pictures with
// ImageMagick, animations written directly), and the reading of a media area's pages out of the flash image a card
// rebuilt: the area's first page from the program table, then for every
// page its rows, each row one bit per pixel and colour plane (leftmost pixel
// in the most significant bit, planes red, green, blue in turn).

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/gif_fixture.h"
#include "environment/test_paths.h"

namespace qmtest {

// Runs ImageMagick's convert; false (with its message) when it fails.
inline ::testing::AssertionResult convert(const QStringList& args)
{
    QProcess p;
    p.start("convert", args);
    if (!p.waitForStarted(10000))
        return ::testing::AssertionFailure() << "ImageMagick missing";
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    return ::testing::AssertionSuccess();
}

// The colour of frame k of the test animations: every frame another one,
// each channel either dark or bright enough to light the card's plane.
inline QColor frameColour(int k)
{
    static const int levels[] = {0, 200, 90, 255};
    return QColor(levels[k % 4], levels[(k / 4) % 4], levels[(k + 1) % 4]);
}

// Frame k of the test GIFs: w x h filled with frameColour(k) but for a
// black square in its top-left corner, k + 1 pixels wide.
inline QImage gifFrame(int k, int w, int h)
{
    QImage frame(w, h, QImage::Format_RGB32);
    frame.fill(frameColour(k));
    for (int y = 0; y <= k && y < h; ++y)
        for (int x = 0; x <= k && x < w; ++x)
            frame.setPixel(x, y, qRgb(0, 0, 0));
    return frame;
}

// A GIF of `frames` frames of w x h (gifFrame).
inline ::testing::AssertionResult makeGif(const std::filesystem::path& path, int frames, int w, int h)
{
    std::vector<QImage> pictures;
    for (int k = 0; k < frames; ++k)
        pictures.push_back(gifFrame(k, w, h));
    if (!qmtest::writeGif(path, pictures))
        return ::testing::AssertionFailure() << "cannot write " << path.string();
    return ::testing::AssertionSuccess();
}

// Runs qingmu-generate on a project with out as its data root, the options
// before them; the exit code, or -1 when it did not finish. *said gets what
// it wrote on stderr.
inline int runGenerateTool(const std::filesystem::path& project, const std::filesystem::path& out,
                           std::string* said = nullptr, const QStringList& options = {})
{
    QProcess tool;
    tool.start(QString::fromStdString(qingmu_test::binDir()) + QStringLiteral("/qingmu-generate"),
               options + QStringList{QString::fromStdString(project.string()), QString::fromStdString(out.string())});
    if (!tool.waitForFinished(120000))
        return -1;
    if (said)
        *said = tool.readAllStandardError().toStdString();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// The page bits of one area as the card holds them.
struct CardArea {
    const std::vector<std::uint8_t>* image = nullptr;
    std::size_t start = 0;  // byte offset of the area's first page in the image
    int rowBytes = 0;       // bytes of one plane row
    int rows = 0;
    int planes = 1;

    std::size_t pageBytes() const { return static_cast<std::size_t>(rows) * planes * rowBytes; }
    // Pixel (x, y) of page k (from 1): its lit planes.
    std::vector<bool> lit(int k, int x, int y) const
    {
        std::vector<bool> out;
        for (int plane = 0; plane < planes; ++plane) {
            const std::size_t at = start + static_cast<std::size_t>(k - 1) * pageBytes() +
                                   static_cast<std::size_t>(y) * planes * rowBytes +
                                   static_cast<std::size_t>(plane) * rowBytes + static_cast<std::size_t>(x / 8);
            out.push_back(at < image->size() && ((*image)[at] >> (7 - x % 8)) & 1);
        }
        return out;
    }
};

// The first flash page of area a (1..4) of the first program, from its
// program-table record; the image starts at flash page 2.
inline std::size_t areaStart(const std::vector<std::uint8_t>& table, int a)
{
    const std::size_t at = 44 + 2 * static_cast<std::size_t>(a - 1);
    const int page = table.at(at) << 8 | table.at(at + 1);
    return static_cast<std::size_t>(page - 2) * 4096;
}

// The planes a colour lights: a channel above 15 lights its plane.
inline std::vector<bool> thresholded(QColor c, int planes)
{
    const int channels[] = {c.red(), c.green(), c.blue()};
    std::vector<bool> out;
    for (int plane = 0; plane < planes; ++plane)
        out.push_back(channels[plane] > 15);
    return out;
}

inline std::vector<bool> thresholded(const QImage& picture, int x, int y, int planes)
{
    return thresholded(QColor(picture.pixel(x, y)), planes);
}

// Every pixel of page k of the card's area against the picture, thresholded;
// the first difference, or success.
inline ::testing::AssertionResult pageShows(const CardArea& area, int k, const QImage& picture, int w, int h)
{
    if (picture.width() < w || picture.height() < h)
        return ::testing::AssertionFailure() << "picture of " << picture.width() << "x" << picture.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (area.lit(k, x, y) != thresholded(picture, x, y, area.planes))
                return ::testing::AssertionFailure() << "page " << k << " differs at (" << x << "," << y << ")";
    return ::testing::AssertionSuccess();
}

} // namespace qmtest
