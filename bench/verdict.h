// Verdicts of a benchmark: every figure with a target is printed with
// "met" or "missed" beside it, and the benchmark's exit code tells CI
// whether a miss is large enough to stop a change.
//
// - A ratio measured side by side in one run (ours against a baseline on
//   the same machine at the same time) fails when it misses its target by
//   more than 10 %: both sides slow down together on a loaded machine, so a
//   larger miss is the code's. That holds only when the baseline does the
//   same unavoidable work under the same conditions as the measured side
//   (the same files written into the same kind of folder, the same flushes,
//   memory fresh on both sides or kept on both), the two sides take turns
//   going first, and the figure judged is the median of the runs' ratios:
//   a load that falls on one side of one run then moves one ratio, not the
//   verdict. CI measures a benchmark that fails again, up to three runs.
// - A latency in milliseconds depends on the machine: it is printed as met
//   or missed against its target, and fails only beyond three times the
//   target, since CI may run on two shared, slow cores.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qm::bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

class Verdicts {
public:
    // Lower is better for both kinds of figure.
    bool ratio(const char* what, double value, double target)
    {
        const bool met = value <= target;
        const bool fails = value > target * 1.10;
        report(what, value, target, "x", met, fails);
        return met;
    }

    // The runs' ratios printed, and their median judged as a ratio.
    bool medianRatio(const char* what, const std::vector<double>& ratios, double target)
    {
        std::printf("  the runs' ratios, %s:", what);
        for (const double r : ratios)
            std::printf(" %.2f", r);
        std::printf("\n");
        return ratio(what, median(ratios), target);
    }

    bool latencyMs(const char* what, double value, double target)
    {
        const bool met = value <= target;
        const bool fails = value > target * 3.0;
        report(what, value, target, " ms", met, fails);
        return met;
    }

    // An upper bound that must always hold (memory, disk, a count).
    bool bound(const char* what, double value, double limit, const char* unit)
    {
        const bool met = value <= limit;
        report(what, value, limit, unit, met, !met);
        return met;
    }

    bool anyMissed() const { return missed_; }
    bool anyFailed() const { return failed_; }

    // Prints the summary line and gives main()'s return value.
    int finish() const
    {
        if (failed_)
            std::printf("verdict: TARGET MISSED beyond its margin (fails CI)\n");
        else if (missed_)
            std::printf("verdict: a target missed within its margin (machine load?)\n");
        else
            std::printf("verdict: all targets met\n");
        return failed_ ? 1 : 0;
    }

private:
    void report(const char* what, double value, double target, const char* unit, bool met,
                bool fails)
    {
        std::printf("  %-58s %10.3f%s  target <= %.3f%s  %s\n", what, value, unit, target, unit,
                    met ? "met" : (fails ? "MISSED (fails)" : "missed (within margin)"));
        missed_ = missed_ || !met;
        failed_ = failed_ || fails;
    }

    bool missed_ = false;
    bool failed_ = false;
};

} // namespace qm::bench
