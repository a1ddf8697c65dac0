/*
 * Draws small looping animations with QPainter, writes them to disk as picture files, and builds a
 * two-frame GIF next to them. installEditorData runs the whole chain: writeBackgrounds walks the
 * table from colorTextBackgrounds, asks backgroundPicture for each frame, and backgroundPicture
 * hands a zero-based frame index to the draw function for that code. The draw functions keep no
 * state between frames, so a picture depends only on its code and number and can be drawn in any
 * order. Failures travel back as false with the reason in *error, and the first one stops the
 * work.
 */
#include "text/color_text_backgrounds.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <system_error>

#include <QPainter>
#include <QPolygon>

#include "platform/data_root.h"
#include "platform/gbk.h"
#include "platform/gui/bmp.h"
#include "platform/gui/fonts.h"
#include "text/color_text_effects.h"
#include "text/color_text_gif.h"

namespace qm::colortext {

namespace {

constexpr int kWidth = kBackgroundWidth;
constexpr int kHeight = kBackgroundHeight;
constexpr double kPi = std::numbers::pi;

// A small fixed generator so that every run draws the same pictures.
class Lcg {
public:
    explicit Lcg(std::uint32_t start) : s_(start) {}
    int next(int bound)
    {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus the generator relies on. The
        // low eight bits are dropped below because they repeat with short periods. bound must be
        // positive, since it is the divisor.
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<int>((s_ >> 8) % static_cast<std::uint32_t>(bound));
    }

private:
    std::uint32_t s_;
};

int iround(double v) { return static_cast<int>(std::lround(v)); }

QPolygon star(double cx, double cy, double outer, double inner, double turn)
{
    QPolygon p;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Ten corners lie 36 degrees apart, alternating outer and inner radius. Because y grows
        // downward, subtracting a quarter turn puts the first tip straight up when turn is 0.
        const double a = turn + i * kPi / 5 - kPi / 2;
        p << QPoint(iround(cx + r * std::cos(a)), iround(cy + r * std::sin(a)));
    }
    return p;
}

// Pine trees on a dark floor, their tops swaying; leaves drift down.
void drawForest(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, QColor(0, 0, 40));
    g.fillRect(0, kHeight - 8, kWidth, 8, QColor(0, 60, 0));
    g.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        const int x = 10 + i * 22;
        // The sine has a period of 16 frames, so the last frame leads back into the first. Each
        // tree runs 3 frames ahead of its left neighbour, which keeps them from swaying in step.
        const int sway = iround(2 * std::sin(2 * kPi * (f + 3 * i) / 16.0));
        g.setBrush(QColor(110, 60, 20));
        g.drawRect(x - 2, kHeight - 18, 4, 10);
        g.setBrush(QColor(0, 150 - 10 * (i % 3), 0));
        for (int level = 0; level < 3; ++level) {
            // Tiers are drawn from the bottom up and overlap by 6 pixels: level 0 spans y 48 to
            // 32, level 1 spans 38 to 22. Only the tops take the sway, so the bases stay over the
            // trunk.
            const int base = kHeight - 16 - level * 10, top = base - 16;
            QPolygon tri;
            tri << QPoint(x - 10 + level * 2, base) << QPoint(x + 10 - level * 2, base)
                << QPoint(x + sway, top);
            g.drawPolygon(tri);
        }
    }
    // Seeding anew in each frame gives the leaves the same starting points every time; only f
    // moves them. The order of the next() calls is part of the picture, so swapping or adding one
    // moves the leaves.
    Lcg rnd(7);
    for (int i = 0; i < 10; ++i) {
        const int x = rnd.next(kWidth), y0 = rnd.next(kHeight);
        g.setBrush(QColor(220, 160, 0));
        g.drawRect((x + f) % kWidth, (y0 + 3 * f) % (kHeight - 8), 2, 2);
    }
}

// Rings spreading from a mast in the middle, in turn blue and cyan.
void drawRadioWaves(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, Qt::black);
    g.setBrush(Qt::NoBrush);
    const QPoint c(kWidth / 2, kHeight - 6);
    for (int ring = 0; ring < 8; ++ring) {
        // Rings are 16 pixels apart and grow one pixel per frame. Ring 0 reaches radius 17 in the
        // last frame, and ring 1 starts the next round at 18, so the spreading goes on without a
        // jump.
        const int r = ring * 16 + f + 2;
        g.setPen(QPen(ring % 2 ? QColor(0, 200, 255) : QColor(0, 80, 255), 2));
        g.drawEllipse(c, r, r);
    }
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 200, 200));
    g.drawRect(c.x() - 1, c.y() - 4, 3, 10);
}

// Three bursts, each at its own stage, sparks flying out on rays.
void drawFireworks(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, Qt::black);
    g.setPen(Qt::NoPen);
    const std::array<QColor, 3> colours{QColor(255, 60, 60), QColor(255, 220, 0), QColor(60, 255, 120)};
    const std::array<QPoint, 3> centres{QPoint(24, 20), QPoint(70, 30), QPoint(108, 18)};
    for (int b = 0; b < 3; ++b) {
        // The offset of 5 frames keeps the bursts apart: at f = 0 their stages are 0, 5 and 10.
        // Each burst starts again after stage 15.
        const int stage = (f + 5 * b) % 16;
        const double r = 2 + stage * 1.6;
        g.setBrush(colours[static_cast<std::size_t>(b)]);
        for (int ray = 0; ray < 12; ++ray) {
            const double a = ray * 2 * kPi / 12;
            for (int s = 0; s < 3; ++s) {
                const double d = r - s * 3;
                // Sparks trail each other by 3 pixels, and those that have not left the centre yet
                // are skipped. At stage 0 the radius is 2, so only the first is drawn; the second
                // would be at -1, on the opposite side.
                if (d > 0)
                    g.drawRect(iround(centres[static_cast<std::size_t>(b)].x() + d * std::cos(a)),
                               iround(centres[static_cast<std::size_t>(b)].y() + d * std::sin(a)), 2, 2);
            }
        }
    }
}

// A flower whose petals turn around a yellow heart.
void drawFlower(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, QColor(0, 30, 0));
    g.setPen(Qt::NoPen);
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    for (int i = 0; i < 8; ++i) {
        // Sixteen frames turn the flower by a quarter, which is two petal steps. Petal colours
        // alternate, so a shift by two lands on the same colours and the loop closes.
        const double a = i * kPi / 4 + f * kPi / 32;
        QPolygon petal;
        for (int k = 0; k < 12; ++k) {
            const double s = k * 2 * kPi / 12;
            // The petal is an ellipse centred 16 pixels out along its axis, reaching from 4 to 28
            // pixels from the middle. The next lines rotate it by a. The heart is drawn last and
            // covers the inner ends.
            const double along = 16 + 12 * std::cos(s), across = 6 * std::sin(s);
            petal << QPoint(iround(cx + along * std::cos(a) - across * std::sin(a)),
                            iround(cy + along * std::sin(a) + across * std::cos(a)));
        }
        g.setBrush(i % 2 ? QColor(255, 80, 160) : QColor(220, 0, 120));
        g.drawPolygon(petal);
    }
    g.setBrush(QColor(255, 220, 0));
    g.drawEllipse(QPoint(iround(cx), iround(cy)), 6, 6);
}

// Five five-pointed stars turning and pulsing.
void drawFiveStars(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, QColor(60, 0, 0));
    g.setPen(Qt::NoPen);
    const std::array<QPoint, 5> at{QPoint(20, 22), QPoint(48, 12), QPoint(64, 38), QPoint(82, 12), QPoint(108, 22)};
    for (int i = 0; i < 5; ++i) {
        const double pulse = 1.0 + 0.25 * std::sin(2 * kPi * (f + 3 * i) / 16.0);
        const double outer = (i == 2 ? 16 : 9) * pulse;
        g.setBrush(QColor(255, 210, 0));
        // Sixteen steps of kPi / 40 make 72 degrees, exactly one point of a star, so the turning
        // closes on itself after the last frame.
        g.drawPolygon(star(at[static_cast<std::size_t>(i)].x(), at[static_cast<std::size_t>(i)].y(), outer,
                           outer * 0.4, f * kPi / 40));
    }
}

// A field of small stars, each fading out at its own pace and coming back.
void drawDissolvingStars(QPainter& g, int f)
{
    g.fillRect(0, 0, kWidth, kHeight, Qt::black);
    g.setPen(Qt::NoPen);
    Lcg rnd(11);
    for (int i = 0; i < 40; ++i) {
        const int x = rnd.next(kWidth), y = rnd.next(kHeight), start = rnd.next(16);
        const int age = (f + start) % 16;
        // Brightness falls from 255 at age 0 to 30 at age 15, then jumps back to full. The blue
        // part is capped because level + 40 would pass 255 for young stars.
        const int level = 255 - age * 15;
        g.setBrush(QColor(level, level, std::min(255, level + 40)));
        // A star is a three-pixel cross for its first eight frames and a single pixel after that.
        const int size = age < 8 ? 1 : 0;
        g.drawRect(x - size, y, 1 + 2 * size, 1);
        g.drawRect(x, y - size, 1, 1 + 2 * size);
    }
}

} // namespace

QImage backgroundPicture(int code, int number)
{
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels; this fill also serves as the whole picture for codes
    // without a draw function.
    img.fill(Qt::black);
    const int f = number - 1;
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing, false);
    switch (code) {
    case 1: drawForest(g, f); break;
    case 2: drawRadioWaves(g, f); break;
    case 3: drawFireworks(g, f); break;
    case 4: drawFlower(g, f); break;
    case 5: drawFiveStars(g, f); break;
    case 6: drawDissolvingStars(g, f); break;
    default: break;
    }
    g.end();
    return img;
}

std::filesystem::path backgroundFolder() { return qm::paths::systemFilesDir() / "SystemFile"; }

bool writeBackgrounds(const std::filesystem::path& folder, bool overwrite, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = folder.string() + ": " + ec.message();
        return false;
    }
    // The existence check comes before the drawing, so a file that is kept costs no rendering and
    // counts as success.
    auto put = [&](const std::string& name, int code, int number) {
        const auto path = folder / name;
        if (!overwrite && std::filesystem::exists(qm::paths::findCaseInsensitive(path)))
            return true;
        return qm::bmp::write24(path, backgroundPicture(code, number), error);
    };
    if (!put(kBlankBackgroundFile, 0, 1))
        return false;
    for (const auto& bg : colorTextBackgrounds()) {
        // The blank entry is already written above, and backgroundFrameFile would give the same
        // file name for each of its frames.
        if (bg.code == 0)
            continue;
        // Files written before a failure stay on disk; a later call without overwrite keeps them
        // and goes on with the missing ones.
        for (int n = 1; n <= kBackgroundFrames; ++n)
            if (!put(backgroundFrameFile(bg.stem, n), bg.code, n))
                return false;
    }
    return true;
}

std::filesystem::path templateGifFolder() { return qm::paths::dataRoot() / "TemplateFiles"; }

namespace {

QImage templateFrame(QColor colour)
{
    QImage img(64, 32, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter g(&img);
    // Smoothing is off so that the glyphs are drawn in the pen colour alone, without blended edge
    // pixels.
    g.setRenderHint(QPainter::TextAntialiasing, false);
    g.setFont(qm::ledFont(qm::gbk::fromUtf8("宋体"), 16, false, false, false));
    g.setPen(colour);
    g.drawText(img.rect(), Qt::AlignCenter, QString::fromUtf8("炫彩字"));
    g.end();
    return img;
}

} // namespace

bool installEditorData(std::string* error)
{
    if (!writeBackgrounds(backgroundFolder(), false, error))
        return false;
    const std::filesystem::path folder = templateGifFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        *error = folder.string() + ": " + ec.message();
        return false;
    }
    const std::filesystem::path file = folder / kTemplateGifName;
    // The template is checked separately from the backgrounds, so either can be restored when only
    // one is missing.
    if (std::filesystem::exists(qm::paths::findCaseInsensitive(file)))
        return true;
    ColorTextGif gif;
    gif.append(templateFrame(QColor(255, 0, 0)), 50);
    gif.append(templateFrame(QColor(255, 255, 0)), 50);
    return gif.save(file, error);
}

} // namespace qm::colortext
