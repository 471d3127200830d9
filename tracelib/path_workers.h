// Rewriting the paths of the list on several threads. A path's new points depend only on its
// old ones, so the list comes out the same on any number of threads; the calling thread works
// too, and the others only while the call runs (the exports' one-caller rule stands).
#ifndef ORVANE_TRACE_PATH_WORKERS_H
#define ORVANE_TRACE_PATH_WORKERS_H

#include "trace_library.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace trace {

// Work of fewer than this many threads' shares is short: a thread for it may wait for a busy
// machine's processor longer than the work takes.
constexpr size_t kShortWorkShares = 8;

// The processors this thread may run on, so that a caller pinned to one runs on one.
inline unsigned usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? unsigned(n) : 1;
}

// How many of the n helper threads wanted for a short piece of work to start: on a machine whose
// processors are all taken, a thread started for work of a millisecond or two waits for its
// turn longer than the work takes, and the caller waits for it; so no more than there are
// processors left idle besides the caller's, by the count of runnable tasks the kernel gives.
// Longer work still takes them all, as each thread gets its share of a busy machine.
inline size_t helpers_for_short_work(size_t n) {
    if (n == 0) return 0;
    const int fd = ::open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return n;
    char text[128];
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (got <= 0) return n;
    text[got] = 0;
    // The fourth field, "runnable/all": the caller is one of the runnable.
    const char* slash = std::strchr(text, '/');
    if (!slash) return n;
    const char* digit = slash;
    while (digit > text && digit[-1] >= '0' && digit[-1] <= '9' && slash - digit < 9)
        --digit;
    if (digit == slash) return n;
    size_t runnable = 0;
    for (; digit < slash; ++digit)
        runnable = runnable * 10 + size_t(*digit - '0');
    // The count is the whole system's, so it is set against all its processors.
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    const size_t processors = online > 0 ? size_t(online) : usable_processors();
    const size_t idle = runnable < processors ? processors - runnable : 0;
    return n < idle ? n : idle;
}

// Calls rewrite(i, state) for every i below count, each once, with one State per thread.
// cost(i) is what rewriting i takes, in units of which one thread should have at least share:
// so many threads are started, no more than the processors, nor more than the costliest i goes
// into the whole, as that one is one thread's however many there are. The costliest are handed
// out first, so that none is taken up late while the other threads run out of work. The first
// exception a rewrite throws ends the work and is thrown again here; paths rewritten before
// stay rewritten.
template <typename State, typename Cost, typename Rewrite>
void rewrite_each(size_t count, Cost cost, size_t share, Rewrite rewrite) {
    if (count == 0) return;
    size_t total = 0, costliest = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t c = cost(i);
        total += c;
        costliest = c > costliest ? c : costliest;
    }
    size_t workers = share ? total / share : count;
    if (costliest && workers > (total + costliest - 1) / costliest)
        workers = (total + costliest - 1) / costliest;
    if (workers > count) workers = count;
    if (workers > 1 && workers > usable_processors()) workers = usable_processors();
    if (workers > 1 && total < kShortWorkShares * share)
        workers = 1 + helpers_for_short_work(workers - 1);
    if (workers < 1) workers = 1;

    // The first handed out: those costing a good part of one thread's work, costliest first.
    // The rest follow in order. Which are first is settled before any is rewritten, as a
    // rewritten path costs less (its points are fewer) and would be taken again in order.
    std::vector<size_t> first;
    std::vector<bool> is_first;
    const size_t large = total / (4 * workers) + 1;
    if (workers > 1) {
        try {
            is_first.assign(count, false);
            for (size_t i = 0; i < count; ++i)
                if (cost(i) >= large) first.push_back(i), is_first[i] = true;
            std::sort(first.begin(), first.end(), [&](size_t a, size_t b) {
                const size_t ca = cost(a), cb = cost(b);
                return ca != cb ? ca > cb : a < b;
            });
        } catch (const std::bad_alloc&) {
            first.clear(); // handed out in order
        }
    }
    const size_t lead = first.size();
    auto taken_first = [&](size_t i) { return lead != 0 && is_first[i]; };

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex error_lock;
    auto work = [&] {
        try {
            State state;
            for (size_t n; !failed && (n = next++) < lead + count;) {
                if (n < lead) {
                    rewrite(first[n], state);
                } else if (!taken_first(n - lead)) {
                    rewrite(n - lead, state);
                }
            }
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
    for (size_t t = 1; t < workers; ++t) {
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

} // namespace trace

#endif
