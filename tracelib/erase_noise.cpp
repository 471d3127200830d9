// Drops paths too short to matter.
#include "trace_state.h"

#include <algorithm>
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

// The same for corners of boundary following, which are whole numbers the differences of
// which come out as they do from the full points.
double open_length(const trace::Corner* c, size_t n) {
    double length = 0;
    for (size_t i = 1; i < n; ++i) {
        double dx = double(c[i].x) - double(c[i - 1].x);
        double dy = double(c[i].y) - double(c[i - 1].y);
        length += std::sqrt(static_cast<float>(dx * dx + dy * dy));
    }
    return length;
}

// Keeps the corner paths at least threshold long, moving them down over the ones dropped.
void erase_corner_paths(trace::CornerPaths& c, double threshold) {
    size_t to = 0, kept = 0;
    for (size_t i = 0, from = 0; i < c.ends.size(); from = c.ends[i++]) {
        const size_t n = c.ends[i] - from;
        if (threshold > open_length(&c.corners[from], n)) continue;
        std::copy(c.corners.begin() + ptrdiff_t(from), c.corners.begin() + ptrdiff_t(from + n),
                  c.corners.begin() + ptrdiff_t(to));
        to += n;
        c.ends[kept++] = to;
    }
    c.corners.resize(to);
    c.ends.resize(kept);
}

} // namespace

extern "C" void EraseNoise(int32_t level) {
    // Formed in 64 bits so a large level removes everything instead of wrapping round.
    const double threshold = static_cast<double>(int64_t{4} * level);
    trace::CornerPaths& corners = trace::corner_paths();
    if (corners.pending) {
        erase_corner_paths(corners, threshold);
        return;
    }
    trace::forget_boundaries();
    std::erase_if(trace::full_path_list(),
                  [threshold](const TracePath& path) { return threshold > open_length(path); });
}
