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
