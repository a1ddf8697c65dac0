#pragma once
// The fixture of the generation tests that build their screen by hand:
// screen 1 of 128 x 64 dots with one program, areas added to it one by one,
// and the download's generation run on it. Fonts and pictures need a GUI
// application; it is made once, without a display.

#include <QCoreApplication>
#include <QGuiApplication>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "generate/generation.h"
#include "model/defaults.h"
#include "model/globals.h"
#include "model/project_file.h"
#include "model/vocabulary.h"
#include "platform/gbk.h"
#include "support/model_fixture.h"

namespace qmtest {

inline void ensureGuiApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-generate";
    static char* argv[] = {name, nullptr};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        new QGuiApplication(argc, argv);
}

// Saves the project where it is asked to be, as Save As does.
inline ::testing::AssertionResult saveProjectAs(const std::filesystem::path& project)
{
    SaveAsMode = 9;
    const SaveResult saved = SaveProjectfile(project.string());
    SaveAsMode = 0;
    if (!saved.ok)
        return ::testing::AssertionFailure() << saved.message;
    return ::testing::AssertionSuccess();
}

class OneScreenGeneration : public qm::test::ModelFixture {
protected:
    void SetUp() override
    {
        ensureGuiApp();
        ModelFixture::SetUp();
        screen(0);
    }

    // Screen 1, 128 x 64, of a series, one program without areas.
    void screen(int series)
    {
        resizeScreens(0);
        resizeScreens(1);
        ScreenCount = 1;
        xitongchushihuaxianshiping(1);
        TxianshipingProp& x = ScreenProps[0];
        x.WidthDots = 128;
        x.HeightDots = 64;
        x.CardFamily = series;
        x.ProgramCount = 1;
        prog().AreaCount = 0;
        prog().BorderHeight = 0;
    }

    TjiemuProp& prog() { return ScreenProps[0].Programs[1]; }

    // Adds an area of a kind with its file, place and border; its number.
    int area(const std::string& type, const std::string& file, int x, int y, int w, int h, int border = 0)
    {
        TjiemuProp& j = prog();
        const int a = ++j.AreaCount;
        initAreaForType(1, 1, a, type);
        j.AreaType[a] = type;
        j.AreaName[a] = G("分区") + std::to_string(a);
        j.AreaFile[a] = file;
        j.AreaX[a] = x;
        j.AreaY[a] = y;
        j.AreaWidth[a] = w;
        j.AreaHeight[a] = h;
        j.AreaBorderHeight[a] = border;
        j.AreaBorderName[a] = border == 1 ? "Y1-01" : SNoBorder;
        return a;
    }

    qm::generate::ScreenPictures generate(int series, int browseMode = 0)
    {
        qm::generate::RenderContext context = qm::generate::RenderContext::download(series);
        context.browseMode = browseMode;
        return qm::generate::generateScreenPictures(ScreenProps, 0, context);
    }
};

} // namespace qmtest
