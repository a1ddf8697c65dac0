#pragma once
// A main window for tests: a fresh data root (QINGMU_HOME), the model
// started, scripted dialogs (every box recorded, answers queued), timers on
// a simulated clock, and the window created as the program body creates it.
// startWindow() also runs the first showing, as the program does.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "window/main/mainform.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/timers.h"

namespace qm::test {

// The one QApplication of a widget test binary.
QApplication& widgetApp();

class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the window (constructor + FormCreate) without showing it.
    TMAINForm& createWindow();
    // createWindow(), then the first showing (FormShow), as at start-up.
    TMAINForm& startWindow();

    std::filesystem::path root() const { return root_; }
    TMAINForm& form() { return *form_; }

    ScriptedDialogs dialogs;
    SimulatedTimerClock clock;

private:
    QTemporaryDir dir_;
    std::filesystem::path root_;
    std::unique_ptr<ScopedDialogs> scopedDialogs_;
    std::unique_ptr<TMAINForm> form_;
};

// A fixture whose window has started (first showing included) and whose
// start-up boxes are forgotten, so a test sees only the boxes it causes.
class StartedMainFormFixture : public MainFormFixture {
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        if (HasFatalFailure())
            return;
        startWindow();
        dialogs.clear();
    }
};

} // namespace qm::test
