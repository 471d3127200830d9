// Programs run as child processes for the benchmarks: their wall time and peak memory.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start);

struct Run {
    double milliseconds = -1; // negative: it could not run or failed
    long peak_kilobytes = 0;
};

// Runs a program (looked up on PATH) with its output thrown away.
Run RunProgram(std::vector<std::string> args);

// The ratio line of one measure and the verdict on its target, e.g. "time 0.0042 (target at
// most 0.01): met".
void PrintTarget(const char* measure, double ratio, double target);

} // namespace bench
