// Passes over a large raster on several threads, each over its own part. One thread reads and
// writes the pixels at well under the speed the memory gives; the calling thread works too, and
// the others only while the call runs (the exports' one-caller rule stands).
#ifndef ORVANE_TRACE_RANGE_WORKERS_H
#define ORVANE_TRACE_RANGE_WORKERS_H

#include "path_workers.h"

#include <cstddef>
#include <thread>
#include <vector>

namespace trace {

// Calls work(begin, end) on consecutive parts of [0, count) that together cover it once, each
// part at least min_part long but the last. work must not throw. The parts a thread cannot be
// started for are done on the calling thread.
template <typename Work> void share_range(size_t count, size_t min_part, Work work) {
    size_t parts = min_part ? count / min_part : 1;
    const size_t processors = usable_processors();
    if (parts > processors) parts = processors;
    if (parts <= 1) {
        work(size_t{0}, count);
        return;
    }
    const size_t step = (count + parts - 1) / parts;
    auto from = [&](size_t part) { return part * step < count ? part * step : count; };
    std::vector<std::thread> helpers;
    size_t started = 1; // part 0 is the calling thread's
    try {
        helpers.reserve(parts - 1);
        for (; started < parts; ++started)
            helpers.emplace_back(
                [&work, begin = from(started), end = from(started + 1)] { work(begin, end); });
    } catch (...) {
        // fewer helpers: the parts not started are done below
    }
    work(size_t{0}, from(1));
    for (size_t part = started; part < parts; ++part)
        work(from(part), from(part + 1));
    for (std::thread& t : helpers)
        t.join();
}

} // namespace trace

#endif
