// Animated GIF fixtures written directly: every frame covers the whole
// screen with a colour table of its own, and its pixels are coded as plain
// literals (a clear code before the code table would grow past 9 bits), so
// any GIF reader takes them. Fixtures of many frames are cheap this way;
// ImageMagick spends about half a second quantising each frame.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace qmtest {

namespace gif_detail {

inline void put16(std::string& out, int v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// A frame's colours as a 256-entry table and the index of each pixel;
// false when the frame holds more than 256 colours.
inline bool palettise(const QImage& frame, std::string* table, std::vector<std::uint8_t>* indices)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> index;
    table->assign(768, '\0');
    indices->clear();
    indices->reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y) & 0xFFFFFFu;
            auto it = index.find(c);
            if (it == index.end()) {
                const int n = static_cast<int>(index.size());
                if (n == 256)
                    return false;
                it = index.emplace(c, n).first;
                (*table)[static_cast<std::size_t>(n * 3)] = static_cast<char>(qRed(c));
                (*table)[static_cast<std::size_t>(n * 3 + 1)] = static_cast<char>(qGreen(c));
                (*table)[static_cast<std::size_t>(n * 3 + 2)] = static_cast<char>(qBlue(c));
            }
            indices->push_back(static_cast<std::uint8_t>(it->second));
        }
    return true;
}

// The pixels as 9-bit literal codes (minimum code size 8), in data blocks.
inline void putPixels(std::string& out, const std::vector<std::uint8_t>& indices)
{
    constexpr int kClear = 256, kEnd = 257, kLiteralsPerClear = 254;
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    const auto code = [&](int c) {
        bits |= static_cast<std::uint32_t>(c) << held;
        held += 9;
        while (held >= 8) {
            bytes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            held -= 8;
        }
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % kLiteralsPerClear == 0)
            code(kClear);
        code(indices[i]);
    }
    code(kEnd);
    if (held > 0)
        bytes += static_cast<char>(bits & 0xFF);
    out += static_cast<char>(8);
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, bytes.size() - at);
        out += static_cast<char>(n);
        out.append(bytes, at, n);
    }
    out += '\0';
}

} // namespace gif_detail

// Writes the frames (all of one size) as a looping animation with the given
// delay in hundredths of a second; false when a frame has more than 256
// colours or the file cannot be written.
inline bool writeGif(const std::filesystem::path& path, const std::vector<QImage>& frames, int delayCs = 0)
{
    if (frames.empty())
        return false;
    const int w = frames.front().width(), h = frames.front().height();
    std::string out = "GIF89a";
    gif_detail::put16(out, w);
    gif_detail::put16(out, h);
    out += static_cast<char>(0x00);   // no global colour table
    out += '\0';                      // background index
    out += '\0';                      // aspect ratio
    out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    std::string table;
    std::vector<std::uint8_t> indices;
    for (const QImage& frame : frames) {
        if (frame.width() != w || frame.height() != h || !gif_detail::palettise(frame, &table, &indices))
            return false;
        out += std::string("\x21\xF9\x04\x00", 4);
        gif_detail::put16(out, delayCs);
        out += '\0';   // transparent index (unused)
        out += '\0';
        out += static_cast<char>(0x2C);
        gif_detail::put16(out, 0);
        gif_detail::put16(out, 0);
        gif_detail::put16(out, w);
        gif_detail::put16(out, h);
        out += static_cast<char>(0x87);   // a local table of 256 colours
        out += table;
        gif_detail::putPixels(out, indices);
    }
    out += static_cast<char>(0x3B);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file.flush());
}

} // namespace qmtest
