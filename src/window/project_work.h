#pragma once
// A load, a save or a download of the project may stop on a box, and a box
// runs the event loop: the end of a search, a timer or a socket's reply can
// fire while it is open. A handler that puts another project in the window
// must not run then, or the interrupted work goes on over areas and records
// that are no longer there. The work holds a ProjectWork for as long as it
// runs; such a handler goes through whenProjectIdle, which runs it at once,
// or, while any work runs, once the last of them has ended.

#include <QObject>

#include <functional>

namespace qm::window {

class ProjectWork {
public:
    ProjectWork();
    ~ProjectWork();
    ProjectWork(const ProjectWork&) = delete;
    ProjectWork& operator=(const ProjectWork&) = delete;

    // Whether a load, a save or a download is under way.
    static bool running();
};

// Runs `handler` now when no work is under way; else keeps it and, when the
// last work ends, posts it to the event loop (dropped if `context` is gone
// by then), where it waits again should other work have started. Handlers
// kept run in the order they came.
void whenProjectIdle(QObject* context, std::function<void()> handler);

} // namespace qm::window
