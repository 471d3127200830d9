#include "ThreadedSteps.h"

#include <future>
#include <thread>

namespace qmgeo {

namespace {

// Set on the threads RunInParts starts: work they split again stays on them, rather than
// starting threads for every part at once.
thread_local bool tInAPart = false;

} // namespace

void RunInParts(std::size_t count, std::size_t worth_a_thread,
                const std::function<void(std::size_t first, std::size_t end)>& run) {
    // Asked once: the library reads the count from a file each time, and work on many small
    // shapes asks for every shape.
    static const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    std::size_t threads =
        std::min<std::size_t>(processors, count / std::max<std::size_t>(worth_a_thread, 1));
    if (threads <= 1 || tInAPart) return run(0, count);
    auto part = [&run](std::size_t first, std::size_t end) {
        tInAPart = true;
        run(first, end);
    };
    std::vector<std::future<void>> parts;
    for (std::size_t t = 0; t < threads; ++t)
        parts.push_back(std::async(std::launch::async, part, count * t / threads,
                                   count * (t + 1) / threads));
    for (std::future<void>& started : parts)
        started.get(); // the futures not yet asked wait for their threads as they go
}

} // namespace qmgeo
