/*
 * Counts the ProjectWork objects alive and holds back handlers while that count is above zero. The
 * destructor that brings it to zero posts them, and each goes through whenProjectIdle again when
 * it fires. Counter and list are shared without a lock, so callers must stay on one thread.
 */
#include "window/project_work.h"

#include <QPointer>
#include <QTimer>

#include <utility>
#include <vector>

namespace qm::window {
namespace {

struct Kept {
    QPointer<QObject> context;
    std::function<void()> handler;
};

int runningWork = 0;

std::vector<Kept>& kept()
{
    static std::vector<Kept> handlers;
    return handlers;
}

} // namespace

ProjectWork::ProjectWork() { ++runningWork; }

ProjectWork::~ProjectWork()
{
    if (--runningWork > 0 || kept().empty())
        return;
    // Posted, not run here: the work's own caller finishes first, and a
    // destructor runs no handler that might throw.
    std::vector<Kept> handlers = std::exchange(kept(), {});
    for (Kept& k : handlers) {
        // A null context counts as gone here, so its kept handler is dropped.
        if (!k.context)
            continue;
        QObject* context = k.context.data();
        QTimer::singleShot(0, context, [context, handler = std::move(k.handler)]() mutable {
            whenProjectIdle(context, std::move(handler));
        });
    }
}

bool ProjectWork::running() { return runningWork > 0; }

void whenProjectIdle(QObject* context, std::function<void()> handler)
{
    if (!handler)
        return;
    if (!ProjectWork::running()) {
        handler();
        return;
    }
    kept().push_back(Kept{context, std::move(handler)});
}

} // namespace qm::window
