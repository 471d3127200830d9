// Drops paths too short to matter.
#include "trace_state.h"

#include <cmath>

namespace {

// The open length: the closing segment back to the first point does not count. Each segment
// is rounded to single precision before it is added.
double open_length(const TracePath& path) {
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        double dx = path[i].x - path[i - 1].x;
        double dy = path[i].y - path[i - 1].y;
        length += std::sqrt(static_cast<float>(dx * dx + dy * dy));
    }
    return length;
}

} // namespace

extern "C" void EraseNoise(int32_t level) {
    // Formed in 64 bits so a large level removes everything instead of wrapping round.
    const double threshold = static_cast<double>(int64_t{4} * level);
    std::erase_if(trace::path_list(),
                  [threshold](const TracePath& path) { return threshold > open_length(path); });
}
