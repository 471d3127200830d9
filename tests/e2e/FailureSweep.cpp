/*
 * Picks which counted host-call positions to fail, and runs qmhost once for each of them.
 * SweepPositions reads a call log through CountedCalls and chooses the positions. SweepShare
 * splits them across test cases. SweepFailures runs the caller's run function in batches and hands
 * each result to check. LastCommandCall and FunctionAt read logs to place a position and to name
 * the function called there.
 */
#include "FailureSweep.h"

#include <algorithm>
#include <future>
#include <map>
#include <vector>

std::set<long> SweepPositions(const std::string& log, long all, long spread) {
    std::map<std::string, std::pair<long, long>> spans;
    long positions = 0;
    for (const CountedCall& call : CountedCalls(log)) {
        // The first position is stored only when a function is first seen. The next line moves the
        // end of its span to the latest position seen.
        auto [span, added] = spans.try_emplace(call.function, call.position, call.position);
        span->second.second = call.position;
        positions = std::max(positions, call.position);
    }
    std::set<long> chosen;
    // A small log is tried exhaustively.
    if (positions <= all) {
        for (long n = 1; n <= positions; ++n)
            chosen.insert(n);
        return chosen;
    }
    chosen.insert(1);
    for (long k = 1; k <= spread; ++k)
        chosen.insert(k * positions / spread);
    for (const auto& [function, span] : spans)
        chosen.insert({span.first, span.second});
    return chosen;
}

std::set<long> SweepShare(const std::set<long>& positions, int part, int parts) {
    std::set<long> share;
    int index = 0;
    for (long n : positions)
        if (index++ % parts == part) share.insert(n);
    return share;
}

namespace {
long LastPosition(const std::string& log) {
    long last = 0;
    for (const CountedCall& call : CountedCalls(log))
        last = std::max(last, call.position);
    return last;
}
} // namespace

long LastCommandCall(const std::string& withCommand, const std::string& withoutCommand) {
    // The run without the command opens the document (its first call) and shuts down.
    return LastPosition(withCommand) - (LastPosition(withoutCommand) - 1);
}

std::string FunctionAt(const std::string& log, long n) {
    for (const CountedCall& call : CountedCalls(log))
        if (call.position == n) return call.function;
    return "";
}

void SweepFailures(const std::set<long>& positions, const std::function<QmhostResult(long)>& run,
                   const std::function<void(long, const QmhostResult&)>& check, size_t parallel) {
    std::vector<long> order(positions.begin(), positions.end());
    // Each batch is awaited in full before the next one starts, so at most `parallel` runs are
    // alive at once. Results are taken in launch order, which keeps check in ascending order.
    for (size_t first = 0; first < order.size(); first += parallel) {
        std::vector<std::pair<long, std::future<QmhostResult>>> runs;
        for (size_t k = first; k < first + parallel && k < order.size(); ++k)
            runs.emplace_back(order[k], std::async(std::launch::async, run, order[k]));
        for (auto& [n, future] : runs)
            check(n, future.get());
    }
}

std::filesystem::path FailedRunSave(const std::filesystem::path& folder, long n) {
    return folder / ("f" + std::to_string(n) + ".svg");
}

QmhostResult RunFailingAt(std::vector<std::string> args, long n, const std::string& menu,
                          const std::filesystem::path& folder) {
    args.insert(args.end(), {"--fail-call", std::to_string(n), "--menu", menu, "--save",
                             FailedRunSave(folder, n).string()});
    return RunQmhost(args);
}
