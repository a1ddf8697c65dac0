#pragma once
// Fixture of the preview-control tests: the application object, a fresh data
// root, a Chinese folder for the pictures, a simulated clock with a 1 ms
// resolution, and bitmaps whose pages are told apart by colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "platform/gui/bmp.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"
#include "platform_widgets/widgets_test_util.h"

namespace qmtest {

class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        ASSERT_TRUE(home_.isValid());
        qputenv("QINGMU_HOME", home_.path().toUtf8());
        dir_ = std::filesystem::path(home_.path().toStdString()) / "Program Files" / "browse" / "节目预览";
        std::filesystem::create_directories(dir_);
        clock_.setMinimumInterval(1);
    }

    // The colour of page k (1-based); never black.
    static QRgb pageColour(int k) { return qRgb(40 * k % 256, 100 + k, 200 - k); }

    // The page a picture shows, by its top-left pixel: 0 black, -1 other.
    static int pageOf(const QImage& image)
    {
        if (image.isNull())
            return -1;
        const QRgb c = image.pixel(0, 0) & 0xFFFFFF;
        if (c == 0)
            return 0;
        for (int k = 1; k <= 32; ++k)
            if (c == (pageColour(k) & 0xFFFFFF))
                return k;
        return -1;
    }

    // A strip of `pages` pages of w x h, side by side (or one under another),
    // plus `extra` columns (rows) of a further colour.
    std::filesystem::path writeStrip(const std::string& name, int w, int h, int pages, bool down = false,
                                     int extra = 0)
    {
        const int len = (down ? h : w) * pages + extra;
        QImage image(down ? w : len, down ? len : h, QImage::Format_RGB32);
        for (int k = 0; k * (down ? h : w) < len; ++k) {
            const QRgb c = pageColour(k + 1);
            for (int a = k * (down ? h : w); a < std::min(len, (k + 1) * (down ? h : w)); ++a)
                for (int b = 0; b < (down ? w : h); ++b)
                    image.setPixel(down ? b : a, down ? a : b, c);
        }
        return write(name, image);
    }

    std::filesystem::path write(const std::string& name, const QImage& image)
    {
        const auto path = dir_ / name;
        std::string error;
        EXPECT_TRUE(qm::bmp::write24(path, image, &error)) << error;
        return path;
    }

    QTemporaryDir home_;
    std::filesystem::path dir_;
    qm::SimulatedTimerClock clock_;
    qm::ScriptedDialogs dialogs_;
    qm::ScopedDialogs scopedDialogs_{dialogs_};
};

} // namespace qmtest
