// A child process run to its end, for the benchmarks that time a whole
// program (a peer such as ffmpeg, or this benchmark again in another mode).
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qm::bench {

struct ChildRun {
    bool ok = false;          // ran and exited with 0
    double ms = 0;            // wall time
    double megabytes = 0;     // peak memory
};

// Runs args[0] (looked up in PATH) with the arguments; with quiet, the
// child's output goes nowhere (its lines would only repeat what the
// benchmark prints).
inline ChildRun runChild(std::vector<std::string> args, bool quiet)
{
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ChildRun run;
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        if (quiet)
            if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

} // namespace qm::bench
