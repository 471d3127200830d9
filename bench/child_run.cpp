/*
 * Each command goes to the tests' RunCommand with a one-day limit, and its result becomes a Run.
 * Best repeats one command and keeps the lowest time and the lowest peak separately, so the two
 * may come from different runs. QmhostCommand builds the qmhost command lines the benchmarks run,
 * and PrintTarget prints the verdict lines they report.
 */
#include "child_run.h"

#include <cstdio>

#include "QmhostRun.h"

namespace bench {

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Run RunProgram(std::vector<std::string> args) {
    QmhostLimits unlimited;
    // 24 * 60 * 60 = 86,400 seconds.
    unlimited.seconds = 24 * 60 * 60;
    QmhostResult result = RunCommand(std::move(args), unlimited);
    Run run;
    // A nonzero status leaves milliseconds at -1, the failure mark that Best and the callers test
    // for; the peak is kept either way.
    if (result.status == 0) run.milliseconds = result.milliseconds;
    run.peak_kilobytes = result.peak_rss_kb;
    return run;
}

Run Best(const char* what, const std::vector<std::string>& args, int runs) {
    Run best;
    for (int i = 0; i < runs; ++i) {
        Run run = RunProgram(args);
        if (what != nullptr)
            std::printf("%s: %10.1f ms, peak %8.1f MB\n", what, run.milliseconds,
                        run.peak_kilobytes / 1024.0);
        // The first failed run ends the loop, and that run is returned, so the caller sees its
        // negative time.
        if (run.milliseconds < 0) return run;
        // Seeding from run 0 is needed because best starts at -1 ms and 0 kB, which no real run
        // would beat.
        if (i == 0 || run.milliseconds < best.milliseconds) best.milliseconds = run.milliseconds;
        if (i == 0 || run.peak_kilobytes < best.peak_kilobytes)
            best.peak_kilobytes = run.peak_kilobytes;
    }
    return best;
}

std::vector<std::string> QmhostCommand(const std::filesystem::path& folder,
                                       std::vector<std::string> steps) {
    std::vector<std::string> command = {QmhostProgram(),
                                        "--plugins",
                                        QM_PLUGIN_DIR,
                                        "--prefs",
                                        folder / "p.json",
                                        "--pref",
                                        "Quillmarch.OnlineInfoCheck=false"};
    command.insert(command.end(), steps.begin(), steps.end());
    return command;
}

void PrintTarget(const char* measure, double ratio, double target) {
    std::printf("%s %.4f (target at most %g): %s\n", measure, ratio, target,
                ratio <= target ? "met" : "not met");
}

} // namespace bench
