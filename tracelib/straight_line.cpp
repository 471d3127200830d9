// Reduces each path to the vertices needed to stay within a distance of it.
//
// Not a plain Douglas-Peucker: the chord from the last kept vertex reaches at most a window
// ahead (half the path, at most 1000 points), and while some point of the window lies farther
// than the tolerance from the chord, the chord is cut back to that point and the window
// scanned again. Callers rely on exactly the vertices this gives.
#include "trace_state.h"

#include <cmath>

namespace {

double distance(const TracePoint& a, const TracePoint& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The index of the point of [from, to) farthest from the chord a-h, or `to` when none is
// farther than 0. Heron's formula; NaN (a rounded-negative radicand, or a = h) never counts.
size_t farthest(const TracePath& p, size_t a, size_t from, size_t to, size_t h, double* largest) {
    const double s2 = distance(p[a], p[h]);
    size_t at = to;
    double best = 0;
    for (size_t k = from; k < to; ++k) {
        const double s1 = distance(p[a], p[k]);
        const double s3 = distance(p[k], p[h]);
        const double area =
            std::sqrt((s2 + s1 - s3) * (s2 + s1 + s3) * (s3 + s1 - s2) * (s3 + s2 - s1) * 0.0625);
        const double d = 2 * area / s2;
        if (d > best) {
            best = d;
            at = k;
        }
    }
    *largest = best;
    return at;
}

TracePath reduce(const TracePath& p, double tolerance) {
    const size_t n = p.size();
    const size_t window = n <= 1000 ? n / 2 : 1000;
    TracePath out;
    out.push_back(p[0]);
    size_t a = 0, i = 1;
    while (i < n) {
        size_t h = i + window < n ? i + window : n - 1;
        for (;;) {
            double largest;
            size_t k = farthest(p, a, i, h, h, &largest);
            if (!(largest > tolerance)) break;
            h = k;
        }
        out.push_back(p[h]);
        a = h;
        i = h + 1;
    }
    return out;
}

} // namespace

extern "C" void ChangeStraightLine(float tolerance) {
    // A negative tolerance would never let a window of points on the chord end its scan.
    const double tol = tolerance < 0 ? 0.0 : static_cast<double>(tolerance);
    for (TracePath& path : trace::path_list()) {
        if (path.size() < 2) continue;
        path = reduce(path, tol);
    }
}
