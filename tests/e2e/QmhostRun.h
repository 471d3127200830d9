// Runs qmhost as a user would and collects what it prints.
#pragma once

#include <string>
#include <vector>

struct QmhostResult {
    int status = -1; // exit status; -1 when it did not exit normally
    std::string out, err;
};

// Runs the build's qmhost with args (no shell), waiting at most 60 s.
QmhostResult RunQmhost(const std::vector<std::string>& args);

// The counted calls of a --log-calls file's text, in order: their positions and "SUITE\tFUNCTION".
struct CountedCall {
    long position;
    std::string function;
};
std::vector<CountedCall> CountedCalls(const std::string& log);
