#pragma once
// Helpers of the drawing-layer tests: a QGuiApplication created on first
// use (the test binary's main is gtest_main), running an independent tool,
// and a scratch folder.

#include <QByteArray>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qmtest {

inline void ensureGuiApp()
{
    static int argc = 1;
    static char name[] = "qingmu-tests-platform_gui";
    static char* argv[] = {name, nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

struct ToolResult {
    bool started = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program with arguments; stdin receives input.
inline ToolResult runTool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    ToolResult r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    r.started = true;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline std::vector<std::uint8_t> toBytes(const std::string& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

inline std::vector<std::uint8_t> toBytes(const QByteArray& s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

} // namespace qmtest
