/*
 * Brings up a main window on a temporary data root with simulated timers and scripted dialogs, and
 * takes it down again. SetUp installs these and starts the model before createWindow() may build
 * the form; startWindow() adds the first showing. TearDown undoes the installation once the window
 * is gone.
 */
#include "mainform_fixture.h"

#include <cstdlib>

#include "model/globals.h"
#include "model/startup_model.h"
#include "platform/data_root.h"
#include "platform/locale_formats.h"
#include "platform/widgets/dispatch.h"

namespace qm::test {

QApplication& widgetApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Qt allows one application object per process, so one that already exists is reused.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
            return existing;
        return static_cast<QApplication*>(new qm::Application(argc, argv));
    }();
    return *app;
}

void MainFormFixture::SetUp()
{
    widgetApp();
    ASSERT_TRUE(dir_.isValid());
    root_ = std::filesystem::path(dir_.path().toStdString());
    setenv("QINGMU_HOME", root_.c_str(), 1);
    qm::paths::setDataRoot(root_);
    qm::LocaleFormats::instance().resetToDefaults();
    setDefaultTimerClock(&clock);
    scopedDialogs_ = std::make_unique<ScopedDialogs>(dialogs);
    ASSERT_TRUE(startModel());
}

void MainFormFixture::TearDown()
{
    // The window goes first, while the dialogs and the clock it was created with are still in
    // place.
    form_.reset();
    scopedDialogs_.reset();
    setDefaultTimerClock(nullptr);
    qm::LocaleFormats::instance().resetToDefaults();
}

TMAINForm& MainFormFixture::createWindow()
{
    form_ = std::make_unique<TMAINForm>();
    form_->FormCreate();
    return *form_;
}

TMAINForm& MainFormFixture::startWindow()
{
    createWindow();
    form_->show();   // the first showing runs FormShow
    QCoreApplication::processEvents();
    return *form_;
}

} // namespace qm::test
