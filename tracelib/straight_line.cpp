// Reduces each path to the vertices needed to stay within a distance of it.
//
// Not a plain Douglas-Peucker: the chord from the last kept vertex reaches at most a window
// ahead (half the path, at most 1000 points), and while some point of the window lies farther
// than the tolerance from the chord, the chord is cut back to that point and the window
// scanned again. Callers rely on exactly the vertices this gives.
#include "path_workers.h"
#include "trace_state.h"

#include <cmath>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Below this many points in the list, starting threads costs more than they save.
constexpr size_t kPointsWorthThreads = 20000;

// The anchors in separate arrays, and the distances of one scan, so the distance loop runs
// over plain arrays of doubles and the compiler can vectorise it.
struct Scratch {
    std::vector<double> xs, ys, from_anchor, dist;
};

// Distances of the points [from, to) from the chord a-h by Heron's formula, with
// s1 = |p[a] - p[k]| taken from from_anchor. The order of each operation is part of the result.
// Built again for AVX2 and AVX-512, four or eight distances to an instruction: square roots,
// products and quotients round alike in every lane, so the distances are the same.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
chord_distances(Scratch& s, size_t a, size_t from, size_t to, size_t h) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    const double* s1 = s.from_anchor.data();
    double* dist = s.dist.data();
    const double ax = xs[a] - xs[h], ay = ys[a] - ys[h];
    const double s2 = std::sqrt(ax * ax + ay * ay);
    const double hx = xs[h], hy = ys[h];
    for (size_t k = from; k < to; ++k) {
        const double dx = xs[k] - hx, dy = ys[k] - hy;
        const double s3 = std::sqrt(dx * dx + dy * dy);
        const double area = std::sqrt((s2 + s1[k] - s3) * (s2 + s1[k] + s3) * (s3 + s1[k] - s2) *
                                      (s3 + s2 - s1[k]) * 0.0625);
        dist[k] = 2 * area / s2;
    }
}

// Distances of the points [from, to) from the anchor a: s1 of the chord distances.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
anchor_distances(Scratch& s, size_t a, size_t from, size_t to) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    double* s1 = s.from_anchor.data();
    const double x = xs[a], y = ys[a];
    for (size_t k = from; k < to; ++k) {
        const double dx = x - xs[k], dy = y - ys[k];
        s1[k] = std::sqrt(dx * dx + dy * dy);
    }
}

// The largest distance of [from, to), at least 0; NaN never counts.
double largest_distance(const double* dist, size_t from, size_t to) {
    double best = 0;
    for (size_t k = from; k < to; ++k)
        best = dist[k] > best ? dist[k] : best;
    return best;
}

#if defined(__x86_64__)
// The same, four lanes at a time: max takes its second operand when the first is NaN, and a
// largest value does not depend on the order it is found in.
__attribute__((target("avx2"))) double largest_distance_avx2(const double* dist, size_t from,
                                                             size_t to) {
    __m256d best4 = _mm256_setzero_pd();
    size_t k = from;
    for (; k + 4 <= to; k += 4)
        best4 = _mm256_max_pd(_mm256_loadu_pd(dist + k), best4);
    double lanes[4];
    _mm256_storeu_pd(lanes, best4);
    double best = 0;
    for (double v : lanes)
        best = v > best ? v : best;
    for (; k < to; ++k)
        best = dist[k] > best ? dist[k] : best;
    return best;
}
#endif

// The first point of [from, to) farthest from the chord, or `to` when none is farther than 0
// (NaN, from a rounded-negative radicand or a chord of length 0, never counts). The largest
// distance is found first and its first point after, two passes without a branch that depends
// on the data in the first.
size_t farthest(const Scratch& s, size_t from, size_t to, double* largest) {
    const double* dist = s.dist.data();
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const double best =
        avx2 ? largest_distance_avx2(dist, from, to) : largest_distance(dist, from, to);
#else
    const double best = largest_distance(dist, from, to);
#endif
    *largest = best;
    if (!(best > 0)) return to;
    size_t k = from;
    while (dist[k] != best)
        ++k;
    return k;
}

TracePath reduce(const TracePath& p, double tolerance, Scratch& s) {
    const size_t n = p.size();
    s.xs.resize(n);
    s.ys.resize(n);
    s.from_anchor.resize(n);
    s.dist.resize(n);
    for (size_t k = 0; k < n; ++k)
        s.xs[k] = p[k].x, s.ys[k] = p[k].y;

    const size_t window = n <= 1000 ? n / 2 : 1000;
    TracePath out;
    out.push_back(p[0]);
    size_t a = 0, i = 1;
    while (i < n) {
        size_t h = i + window < n ? i + window : n - 1;
        anchor_distances(s, a, i, h);
        for (;;) {
            chord_distances(s, a, i, h, h);
            double largest;
            size_t k = farthest(s, i, h, &largest);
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
    trace::rewrite_paths<Scratch>(trace::path_list(), kPointsWorthThreads,
                                  [tol](TracePath& path, Scratch& scratch) {
                                      if (path.size() >= 2) path = reduce(path, tol, scratch);
                                  });
}
