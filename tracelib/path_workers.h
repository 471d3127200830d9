// Rewriting the paths of the list on several threads. A path's new points depend only on its
// old ones, so the list comes out the same on any number of threads; the calling thread works
// too, and the others only while the call runs (the exports' one-caller rule stands).
#ifndef ORVANE_TRACE_PATH_WORKERS_H
#define ORVANE_TRACE_PATH_WORKERS_H

#include "trace_library.h"

#include <sched.h>

#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace trace {

// The processors this thread may run on, so that a caller pinned to one runs on one.
inline unsigned usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? unsigned(n) : 1;
}

// Calls rewrite(i, state) for every i below count, each once, with one State per thread. Below
// min_points points in all, one thread does it all. The first exception a rewrite throws ends
// the work and is thrown again here; paths rewritten before stay rewritten.
template <typename State, typename Rewrite>
void rewrite_each(size_t count, size_t points, size_t min_points, Rewrite rewrite) {
    if (count == 0) return;
    unsigned workers = points < min_points ? 1 : usable_processors();
    if (workers > count) workers = unsigned(count);

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex error_lock;
    auto work = [&] {
        try {
            State state;
            for (size_t i; !failed && (i = next++) < count;)
                rewrite(i, state);
        } catch (...) {
            std::lock_guard<std::mutex> hold(error_lock);
            if (!error) error = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> helpers;
    try {
        helpers.reserve(workers - 1);
    } catch (const std::bad_alloc&) {
        workers = 1;
    }
    for (unsigned t = 1; t < workers; ++t) {
        // A thread that cannot start (no thread, or no memory for its start) means fewer
        // helpers, never an exception past the running ones, which must be joined first.
        try {
            helpers.emplace_back(work);
        } catch (...) {
            break; // the calling thread still takes every path left
        }
    }
    work();
    for (std::thread& t : helpers)
        t.join();
    if (error) std::rethrow_exception(error);
}

// rewrite(path, state) for every path of list, as rewrite_each shares them.
template <typename State, typename Rewrite>
void rewrite_paths(TracePathList& list, size_t min_points, Rewrite rewrite) {
    size_t points = 0;
    for (const TracePath& p : list)
        points += p.size();
    rewrite_each<State>(list.size(), points, min_points,
                        [&](size_t i, State& state) { rewrite(list[i], state); });
}

} // namespace trace

#endif
