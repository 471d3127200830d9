// Failure injection over a command's counted host calls, run from outside through qmhost: the
// positions to fail, chosen from a call log, and the runs made a few at a time.
#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QmhostRun.h"

// Every counted position of the log when there are at most `all` of them; otherwise the first
// and last call of every host function and `spread` more, evenly spaced.
std::set<long> SweepPositions(const std::string& log, long all = 400, long spread = 60);

// The part-th of `parts` even shares of the positions (every parts-th one, from the part-th,
// counting from 0): a long sweep runs as several test cases, which sharding spreads over
// parallel runs.
std::set<long> SweepShare(const std::set<long>& positions, int part, int parts);

// The last position of the command's own calls: the logs of a run with the command and of the
// same run without it share the calls before it (the document's opening) and after it (the
// host's shutdown), and the run without holds only those.
long LastCommandCall(const std::string& withCommand, const std::string& withoutCommand);

// The host function (suite and slot, tab-separated) the log names at position n, or "".
std::string FunctionAt(const std::string& log, long n);

// Runs run(n) for every position, `parallel` processes at a time, and hands each result to
// check(n, result) in position order.
void SweepFailures(const std::set<long>& positions, const std::function<QmhostResult(long)>& run,
                   const std::function<void(long, const QmhostResult&)>& check,
                   size_t parallel = 6);

// Where a run made by RunFailingAt saves the document: folder/fN.svg.
std::filesystem::path FailedRunSave(const std::filesystem::path& folder, long n);

// Runs qmhost with args, then the host call at position n failing, the menu item chosen and the
// document saved to FailedRunSave(folder, n).
QmhostResult RunFailingAt(std::vector<std::string> args, long n, const std::string& menu,
                          const std::filesystem::path& folder);
