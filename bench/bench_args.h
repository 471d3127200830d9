// Command-line helpers of the benchmarks.
#ifndef BENCH_ARGS_H
#define BENCH_ARGS_H

#include <string>
#include <vector>

// The parts of a comma-separated list, in order.
std::vector<std::string> split_list(const std::string& text);

#endif
