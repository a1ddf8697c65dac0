#pragma once
// Clock pictures are drawn with fonts, which need a (headless) GUI application.

#include <QGuiApplication>

namespace qm::test {

inline void ensureGuiApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-clockmedia";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace qm::test
