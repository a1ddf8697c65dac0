// What the benchmarks that drive the real window share: a fresh data root
// in a temporary folder, boxes answered by script (none may wait for an
// operator), the model started and the first skin in force as at the
// program's start, and the event loop run until it is idle so
// that the window's painting counts in every figure.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>

#include "model/startup_model.h"
#include "window/main/mainform.h"
#include "platform/data_root.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/skins.h"

namespace qm::bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    const double m = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    return {m, v.front(), v.back()};
}

// Runs the event loop until nothing is left to do now: the events posted by
// a handler, the layout they cause and the paint that follows.
inline void runUntilIdle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

class WindowBenchHome {
public:
    // Makes the data root and starts the model; false (with a line on
    // stderr) when that cannot be done.
    bool start()
    {
        if (!dir_.isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder\n");
            return false;
        }
        setenv("QINGMU_HOME", dir_.path().toLocal8Bit().constData(), 1);
        qm::paths::setDataRoot(dir_.path().toStdString());
        std::string failed;
        if (!startModel(&failed)) {
            std::fprintf(stderr, "cannot create %s\n", failed.c_str());
            return false;
        }
        // The program puts its first skin in force at start-up, before its
        // window exists; without it the first project opened would restyle
        // every widget of the window in its stead.
        qm::applySkin(0);
        return true;
    }

    // A box shown while measuring means the figures include a refusal.
    void reportBoxes() const
    {
        if (!dialogs_.boxes().empty())
            std::printf("boxes shown: %zu (first: %s)\n", dialogs_.boxes().size(),
                        dialogs_.boxes().front().request.text.c_str());
    }

private:
    QTemporaryDir dir_;
    qm::ScriptedDialogs dialogs_;
    qm::ScopedDialogs scoped_{dialogs_};
};

} // namespace qm::bench
