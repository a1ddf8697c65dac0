/*
 * Gives tests a process-wide Qt application and turns a bitmap file into colour sets they can
 * compare. A Python child process decodes the bitmap, and its JSON output is copied into a plain
 * struct. The two helpers share no state.
 */
#pragma once
// Helpers of the text tests: the GUI application the fonts need, and an
// independent reader of written bitmaps (tests/text/bmp_columns.py).

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>
#include "environment/test_paths.h"

namespace texttest {

inline void ensureGuiApp()
{
    // QGuiApplication keeps a reference to argc and needs argv for its whole life, so these must
    // outlive the call.
    static int argc = 1;
    static char name[] = "qingmu-tests-text";
    static char* argv[] = {name, nullptr};
    // The lambda runs on the first call only; an application that already exists is reused, as Qt
    // allows just one.
    static QGuiApplication* app = [] {
        if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return existing;
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// What the Python reader saw in a BMP file.
struct BmpSummary {
    bool ok = false;
    int width = 0;
    int height = 0;
    std::set<std::string> colours;                 // "rrggbb" of every pixel
    std::vector<std::set<std::string>> columns;    // non-black colours per column
};

inline BmpSummary readBmpIndependently(const std::filesystem::path& path)
{
    BmpSummary s;
    const QString script = QString::fromStdString(qingmu_test::sourceDir() + "/tests/text/bmp_columns.py");
    QProcess p;
    p.start("python3", {script, QString::fromStdString(path.string())});
    // Waits up to a minute. The failure is non-fatal, so the caller goes on with ok false and
    // empty sets.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "bmp_columns.py failed: " << p.readAllStandardError().toStdString();
        return s;
    }
    const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    s.ok = true;
    s.width = doc["width"].toInt();
    s.height = doc["height"].toInt();
    for (const QString& key : doc["colours"].toObject().keys())
        s.colours.insert(key.toStdString());
    for (const QJsonValue& column : doc["columns"].toArray()) {
        std::set<std::string> set;
        for (const QJsonValue& c : column.toArray())
            set.insert(c.toString().toStdString());
        // An empty set is pushed too, so later column indexes do not shift.
        s.columns.push_back(std::move(set));
    }
    return s;
}

} // namespace texttest
