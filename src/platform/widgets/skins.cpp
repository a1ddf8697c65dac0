#include "platform/widgets/skins.h"

#include <QApplication>

#include "platform/gbk.h"

namespace qm {
namespace {

// Background, panel, accent: each skin is the same short sheet in its colours.
struct SkinColours {
    const char* window;
    const char* panel;
    const char* accent;
    const char* radius;
};

constexpr SkinColours kSkins[kSkinCount] = {
    {"#dfe8f6", "#c7d7ee", "#3b6db3", "2px"},   // 风格1: pale blue
    {"#ececec", "#d9d9d9", "#4a7fb5", "3px"},   // ExOs: neutral grey
    {"#e3ece3", "#c9dbc9", "#2f7d4f", "0px"},   // Circuit: board green
    {"#f4f4f4", "#e6e6e6", "#5a5a5a", "4px"},   // Modern: flat light
    {"#efe9df", "#ddd3c3", "#9a6b3a", "6px"},   // Corner: warm, rounded
};

} // namespace

std::vector<std::string> skinNames()
{
    return {G("风格1"), "ExOs", "Circuit", "Modern", "Corner"};
}

QString skinStyleSheet(int index)
{
    if (index < 0 || index >= kSkinCount)
        return {};
    const SkinColours& s = kSkins[index];
    return QStringLiteral(
               "QMainWindow, QDialog { background: %1; }\n"
               "QToolBar, QMenuBar, QStatusBar { background: %2; border: none; }\n"
               "QGroupBox { border: 1px solid %3; border-radius: %4; margin-top: 1.2ex; }\n"
               "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }\n"
               "QPushButton { background: %2; border: 1px solid %3; border-radius: %4; padding: 2px 8px; }\n"
               "QPushButton:hover { background: %1; }\n"
               "QMenu::item:selected, QMenuBar::item:selected { background: %3; }\n")
        .arg(QLatin1String(s.window), QLatin1String(s.panel), QLatin1String(s.accent), QLatin1String(s.radius));
}

bool applySkin(int index)
{
    const QString sheet = skinStyleSheet(index);
    if (sheet.isEmpty())
        return false;
    // Setting a sheet restyles every widget of the application, so the sheet
    // in force is kept. Replacing one sheet by another restyles each widget
    // once for every window level above it; removing the old sheet first
    // and then setting the new one restyles each widget twice, which is
    // about three times faster in the main window.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()); app && app->styleSheet() != sheet) {
        if (!app->styleSheet().isEmpty())
            app->setStyleSheet(QString());
        app->setStyleSheet(sheet);
    }
    return true;
}

} // namespace qm
