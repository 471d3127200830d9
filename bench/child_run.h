// Programs run as child processes for the benchmarks: their wall time and peak memory. The
// runs themselves go through the tests' runner (QmhostRun.h), so both start programs alike.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start);

struct Run {
    double milliseconds = -1; // negative: it could not run or failed
    long peak_kilobytes = 0;
};

// Runs a program (looked up on PATH) to its end, however long it takes.
Run RunProgram(std::vector<std::string> args);

// The fastest of runs and the lowest peak, each run printed as "what: ms, peak" when what is
// not null; one failed run fails the whole.
Run Best(const char* what, const std::vector<std::string>& args, int runs);

// The command of a qmhost run on the build's main plug-ins with its preferences in folder, then
// the steps. The news program the plug-in starts at the first document is no part of a measure.
std::vector<std::string> QmhostCommand(const std::filesystem::path& folder,
                                       std::vector<std::string> steps);

// The ratio line of one measure and the verdict on its target, e.g. "time 0.0042 (target at
// most 0.01): met".
void PrintTarget(const char* measure, double ratio, double target);

} // namespace bench
