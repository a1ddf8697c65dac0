#pragma once
// Helpers of the widget tests: the program's application object, created on
// first use (the test binary's main is gtest_main), and a shown host window.

#include <QTest>
#include <QWidget>

#include <cstdlib>

#include "platform/widgets/dispatch.h"

namespace qmtest {

inline void ensureApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-platform_widgets";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static qm::Application* app = new qm::Application(argc, argv);
    (void)app;
}

// A top-level window, shown, for controls that the operator acts on.
inline QWidget& shownHost(QWidget& host)
{
    host.resize(400, 300);
    host.show();
    (void)QTest::qWaitForWindowExposed(&host);
    return host;
}

} // namespace qmtest
