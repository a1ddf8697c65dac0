#pragma once
// Helpers of the widget tests: the program's application object, created on
// first use (the test binary's main is gtest_main), and a shown host window.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/widgets/controls.h"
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

// A control the operator sees in a window: its name and its rectangle in
// the window's coordinates. A group box counts by its title.
struct ShownControl {
    std::string name;
    QRect rect;
    QSize least;   // the smallest size it can be drawn at (empty for a title)
};

inline bool isControl(const QWidget* w)
{
    if (qobject_cast<const QScrollBar*>(w))
        return false;   // part of a scroll box
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// The visible controls of `window` and the titles of its visible group boxes
// (the parts of a control, such as a combo box's edit, are not counted apart).
inline std::vector<ShownControl> shownControls(QWidget& window)
{
    std::vector<ShownControl> out;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window))
            continue;
        bool inControl = false;
        for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
            inControl = inControl || isControl(p);
        if (inControl)
            continue;
        if (auto* box = qobject_cast<QGroupBox*>(w); box && !box->title().isEmpty()) {
            const QRect label = qm::groupBoxTitleRect(*box);
            out.push_back({box->objectName().toStdString() + " title",
                           QRect(box->mapTo(&window, label.topLeft()), label.size())});
        } else if (isControl(w)) {
            out.push_back({w->objectName().toStdString(), QRect(w->mapTo(&window, QPoint(0, 0)), w->size()),
                           w->minimumSizeHint()});
        }
    }
    return out;
}

// The pairs of shown controls that cover each other, the controls that
// reach outside the window and those squeezed below the size they need to
// be drawn, as "a / b", "a / window" and "a / squeezed".
inline std::vector<std::string> overlappingControls(QWidget& window)
{
    const std::vector<ShownControl> controls = shownControls(window);
    std::vector<std::string> found;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!window.rect().contains(controls[i].rect))
            found.push_back(controls[i].name + " / window");
        if (controls[i].rect.height() < controls[i].least.height() || controls[i].rect.width() < controls[i].least.width())
            found.push_back(controls[i].name + " / squeezed");
        for (std::size_t k = i + 1; k < controls.size(); ++k)
            if (controls[i].rect.intersects(controls[k].rect))
                found.push_back(controls[i].name + " / " + controls[k].name);
    }
    return found;
}

} // namespace qmtest
