// Reduces each path to the vertices needed to stay within a distance of it.
//
// Not a plain Douglas-Peucker: the chord from the last kept vertex reaches at most a window
// ahead (half the path, at most 1000 points), and while some point of the window lies farther
// than the tolerance from the chord, the chord is cut back to the farthest point and the
// window scanned again. Callers rely on exactly the vertices this gives.
#include "path_workers.h"
#include "trace_state.h"

#include <cmath>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// A thread for each this much work (straightening_work): with less, starting it costs more than
// it saves.
constexpr size_t kWorkAThread = 2500;

// The anchors in separate arrays, and the distances of one scan, so the distance loop runs
// over plain arrays of doubles and the compiler can vectorise it.
struct Scratch {
    std::vector<double> xs, ys, from_anchor, dist, walked;
    std::vector<size_t> kept;
};

// The distance of a point from a chord of length s2 by Heron's formula, s1 and s3 being its
// distances from the chord's ends. The order of each operation is part of the result.
inline double heron_distance(double s1, double s2, double s3) {
    const double area =
        std::sqrt((s2 + s1 - s3) * (s2 + s1 + s3) * (s3 + s1 - s2) * (s3 + s2 - s1) * 0.0625);
    return 2 * area / s2;
}

inline double length(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

// Distances of the points [from, to) from the chord a-h, with s1 = |p[a] - p[k]| taken from
// from_anchor. Built again for AVX2 and AVX-512, four or eight distances to an instruction:
// square roots, products and quotients round alike in every lane, so the distances are the same.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
chord_distances(Scratch& s, size_t a, size_t from, size_t to, size_t h) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    const double* s1 = s.from_anchor.data();
    double* dist = s.dist.data();
    const double s2 = length(xs[a] - xs[h], ys[a] - ys[h]);
    const double hx = xs[h], hy = ys[h];
    for (size_t k = from; k < to; ++k)
        dist[k] = heron_distance(s1[k], s2, length(xs[k] - hx, ys[k] - hy));
}

// Distances of the points [from, to) from the anchor a: s1 of the chord distances.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
anchor_distances(Scratch& s, size_t a, size_t from, size_t to) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    double* s1 = s.from_anchor.data();
    const double x = xs[a], y = ys[a];
    for (size_t k = from; k < to; ++k)
        s1[k] = length(x - xs[k], y - ys[k]);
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

// Where the first value of [from, to) at least least lies, four lanes at a time; from the last
// four-lane step onwards when none of those is.
__attribute__((target("avx2"))) size_t first_at_least_avx2(const double* v, size_t from, size_t to,
                                                           double least) {
    const __m256d bar = _mm256_set1_pd(least);
    size_t k = from;
    for (; k + 4 <= to; k += 4) {
        const int hits = _mm256_movemask_pd(_mm256_cmp_pd(_mm256_loadu_pd(v + k), bar, _CMP_GE_OQ));
        if (hits) return k + size_t(__builtin_ctz(unsigned(hits)));
    }
    return k;
}
#endif

// The largest of [from, to), at least 0.
double largest_of(const double* v, size_t from, size_t to) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return largest_distance_avx2(v, from, to);
#endif
    return largest_distance(v, from, to);
}

// The first point of [from, to) farthest from the chord, or `to` when none is farther than 0
// (NaN, from a rounded-negative radicand or a chord of length 0, never counts). The largest
// distance is found first and its first point after, two passes without a branch that depends
// on the data in the first.
size_t farthest(const Scratch& s, size_t from, size_t to, double* largest) {
    const double* dist = s.dist.data();
    const double best = largest_of(dist, from, to);
    *largest = best;
    if (!(best > 0)) return to;
    size_t k = from;
    while (dist[k] != best)
        ++k;
    return k;
}

// Where the chord a-h is cut back to: the first point of [i, h) farthest from it when that lies
// more than tol away, else h. Needs from_anchor over [i, h).
size_t cut_back(Scratch& s, size_t a, size_t i, size_t h, double tol) {
    chord_distances(s, a, i, h, h);
    double largest;
    const size_t k = farthest(s, i, h, &largest);
    return largest > tol ? k : h;
}

// Whole numbers this small subtract and multiply without rounding in cross products.
bool small_whole_numbers(const std::vector<double>& v) {
    bool ok = true;
    for (double c : v)
        ok &= std::fabs(c) <= 0x1p24 && c == std::trunc(c);
    return ok;
}

// Cross products of the points [from, to) with the chord a-h, exact for small whole numbers:
// their magnitude over the chord's length is each point's true distance.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
chord_crosses(Scratch& s, size_t a, size_t from, size_t to, size_t h) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    double* cross = s.dist.data();
    const double ax = xs[a] - xs[h], ay = ys[a] - ys[h], hx = xs[h], hy = ys[h];
    for (size_t k = from; k < to; ++k)
        cross[k] = std::fabs((xs[k] - hx) * ay - (ys[k] - hy) * ax);
}

// The first of [from, to) at least least, or to.
size_t first_at_least(const double* v, size_t from, size_t to, double least) {
    size_t k = from;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) k = first_at_least_avx2(v, from, to, least);
#endif
    while (k < to && !(v[k] >= least))
        ++k;
    return k;
}

#if defined(__x86_64__)
// chord_crosses and their largest in one pass, four lanes at a time; the products and their
// difference are exact, so the order does not matter.
__attribute__((target("avx2"))) double crosses_largest_avx2(Scratch& s, size_t a, size_t from,
                                                            size_t to, size_t h) {
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    double* cross = s.dist.data();
    const __m256d ax = _mm256_set1_pd(xs[a] - xs[h]), ay = _mm256_set1_pd(ys[a] - ys[h]);
    const __m256d hx = _mm256_set1_pd(xs[h]), hy = _mm256_set1_pd(ys[h]);
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d best4 = _mm256_setzero_pd();
    size_t k = from;
    for (; k + 4 <= to; k += 4) {
        const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(xs + k), hx);
        const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(ys + k), hy);
        const __m256d c =
            _mm256_andnot_pd(sign, _mm256_sub_pd(_mm256_mul_pd(dx, ay), _mm256_mul_pd(dy, ax)));
        _mm256_storeu_pd(cross + k, c);
        best4 = _mm256_max_pd(c, best4);
    }
    double lanes[4];
    _mm256_storeu_pd(lanes, best4);
    double best = 0;
    for (double v : lanes)
        best = v > best ? v : best;
    if (k < to) {
        chord_crosses(s, a, k, to, h);
        const double rest = largest_distance(cross, k, to);
        best = rest > best ? rest : best;
    }
    return best;
}
#endif

// The cross products of [from, to) with the chord a-h into s.dist, and the largest of them.
double chord_crosses_largest(Scratch& s, size_t a, size_t from, size_t to) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return crosses_largest_avx2(s, a, from, to, to);
#endif
    chord_crosses(s, a, from, to, to);
    return largest_of(s.dist.data(), from, to);
}

// The path length in |dx| + |dy| from the first point to each point. False when it grows past
// what doubles hold exactly.
bool walked_lengths(Scratch& s) {
    const size_t n = s.xs.size();
    s.walked.resize(n);
    double sum = 0;
    for (size_t k = 0; k < n; ++k) {
        if (k > 0) sum += std::fabs(s.xs[k] - s.xs[k - 1]) + std::fabs(s.ys[k] - s.ys[k - 1]);
        s.walked[k] = sum;
    }
    return sum <= 0x1p52;
}

// cut_back for paths of small whole numbers, reaching the same point while working out Heron's
// formula only where it can matter. The exact distance (cross product over length) differs from
// Heron's rounded one by less than a bound that follows from the rounding of its steps (sides
// within half an ulp, the four factors within 3.1 ulp of the perimeter, which the path length
// from a to h bounds four times over); the bound is taken sixteen times over. Points whose
// exact distance is below the largest by more than twice the bound cannot hold the rounded
// largest, and when even the largest plus the bound is within tol, no point is farther. Chords
// so short, or points so close, that the bound does not separate them take the full formula.
//
// Whether to cut is Heron's to say; where to, the exact cross products: the chord goes to the
// first point truly farthest. Points equally far (a corner and the points of a side parallel
// to the chord) differ in Heron's rounding, and a point past the corner picked by rounding
// leaves the corner within the tolerance of the new chord: a straight side of pixels would
// come out slanted.
size_t cut_back_exactly(Scratch& s, size_t a, size_t i, size_t h, double tol,
                        bool* have_anchor_distances) {
    if (i >= h) return h;
    const double* xs = s.xs.data();
    const double* ys = s.ys.data();
    const double ax = xs[a] - xs[h], ay = ys[a] - ys[h];
    const double chord2 = ax * ax + ay * ay;
    const double largest = chord_crosses_largest(s, a, i, h);
    const double most = largest * largest / chord2;
    const double far = s.walked[h] - s.walked[a], far2 = far * far;
    const double bound = 0x1p-53 * (16384 * far2 * far2 / chord2 + 256 * most);
    if (chord2 > 0 && most > 4 * bound) {
        if (most + 2 * bound < tol * tol) return h;
        // Below this no point is a candidate; a hair lower lets rounding in no wrong one.
        const double least = std::sqrt((most - 3 * bound) * chord2) * (1 - 0x1p-40);
        const double* cross = s.dist.data();
        const double s2 = length(ax, ay), hx = xs[h], hy = ys[h];
        // The cross products are whole numbers: when none between least and the largest is,
        // the candidates are the points truly farthest, and the first of them, far enough by
        // Heron's formula, is the cut without a look at the rest.
        const bool farthest_only = least > largest - 1;
        // And when even the largest less the bound is beyond tol, so is Heron's distance of
        // the first of them, without working it out.
        if (farthest_only && most - 2 * bound > tol * tol)
            return first_at_least(cross, i, h, least);
        double best = 0;
        size_t farthest_point = h;
        for (size_t k = first_at_least(cross, i, h, least); k < h;
             k = first_at_least(cross, k + 1, h, least)) {
            const double d = heron_distance(length(xs[a] - xs[k], ys[a] - ys[k]), s2,
                                            length(xs[k] - hx, ys[k] - hy));
            if (farthest_only && d > tol) return k;
            best = d > best ? d : best;
            if (farthest_point == h && cross[k] == largest) farthest_point = k;
        }
        return best > tol ? farthest_point : h;
    }
    // On a chord of length 0, or with every point on it, Heron's choice stands.
    const size_t farthest_point =
        chord2 > 0 && largest > 0 ? first_at_least(s.dist.data(), i, h, largest) : h;
    if (!*have_anchor_distances) {
        anchor_distances(s, a, i, h);
        *have_anchor_distances = true;
    }
    const size_t cut = cut_back(s, a, i, h, tol);
    return cut != h && farthest_point != h ? farthest_point : cut;
}

// How many points ahead a chord of a path of n points may reach.
size_t window_of(size_t n) {
    return n <= 1000 ? n / 2 : 1000;
}

// What straightening a path of n points costs, in points of a path whose chords reach a few
// points ahead: each vertex kept measures the points of the window ahead of it, a few times
// over as the chord is cut back, at about a 256th of the cost of a point's own work each. A
// few long contours cost as much as many times their points in specks.
size_t straightening_work(size_t n) {
    return n + n * window_of(n) / 256;
}

// The vertices to keep of the n points in s.xs, s.ys, into s.kept.
void reduce(size_t n, double tolerance, Scratch& s) {
    s.from_anchor.resize(n);
    s.dist.resize(n);
    const bool whole = small_whole_numbers(s.xs) && small_whole_numbers(s.ys) && walked_lengths(s);

    const size_t window = window_of(n);
    s.kept.assign(1, 0);
    size_t a = 0, i = 1;
    while (i < n) {
        size_t h = i + window < n ? i + window : n - 1;
        if (whole) {
            bool have_anchor_distances = false;
            for (size_t k;
                 (k = cut_back_exactly(s, a, i, h, tolerance, &have_anchor_distances)) != h;)
                h = k;
        } else {
            anchor_distances(s, a, i, h);
            for (size_t k; (k = cut_back(s, a, i, h, tolerance)) != h;)
                h = k;
        }
        s.kept.push_back(h);
        a = h;
        i = h + 1;
    }
}

TracePath reduce(const TracePath& p, double tolerance, Scratch& s) {
    const size_t n = p.size();
    s.xs.resize(n);
    s.ys.resize(n);
    for (size_t k = 0; k < n; ++k)
        s.xs[k] = p[k].x, s.ys[k] = p[k].y;
    reduce(n, tolerance, s);
    TracePath out;
    out.reserve(s.kept.size());
    for (size_t k : s.kept)
        out.push_back(p[k]);
    return out;
}

// The same from corners, which come out as the full points a sampled path would have.
TracePath reduce(const trace::Corner* c, size_t n, double tolerance, Scratch& s) {
    s.xs.resize(n);
    s.ys.resize(n);
    for (size_t k = 0; k < n; ++k)
        s.xs[k] = c[k].x, s.ys[k] = c[k].y;
    if (n >= 2)
        reduce(n, tolerance, s);
    else
        s.kept.assign(n, 0);
    TracePath out;
    out.reserve(s.kept.size());
    for (size_t k : s.kept)
        out.push_back({s.xs[k], s.ys[k], s.xs[k], s.ys[k], s.xs[k], s.ys[k]});
    return out;
}

// A path as boundary following makes one: whole pixel positions, each edge across or down.
bool is_boundary(const TracePath& p) {
    for (size_t k = 0; k < p.size(); ++k) {
        const TracePoint& a = p[k];
        if (!(std::fabs(a.x) <= 0x1p30 && std::fabs(a.y) <= 0x1p30) || a.x != std::trunc(a.x) ||
            a.y != std::trunc(a.y))
            return false;
        const TracePoint& b = p[k + 1 < p.size() ? k + 1 : 0];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

// Keeps the list's paths as the boundaries they are straightened from, each path that is one
// (the others get none). Without the memory for it the paths are straightened all the same.
bool keep_boundaries(const TracePathList& list, trace::CornerPaths& c) {
    try {
        c.corners.clear();
        c.ends.clear();
        c.ends.reserve(list.size());
        for (const TracePath& p : list) {
            if (p.size() >= 2 && is_boundary(p))
                for (const TracePoint& q : p)
                    c.corners.push_back({int32_t(q.x), int32_t(q.y)});
            c.ends.push_back(c.corners.size());
        }
        c.kept.assign(c.corners.size(), 0);
        return true;
    } catch (const std::bad_alloc&) {
        c.corners.clear();
        c.ends.clear();
        c.kept.clear();
        return false;
    }
}

// Marks the vertices path i kept in its boundary.
void mark_kept(trace::CornerPaths& c, size_t i, const std::vector<size_t>& kept) {
    unsigned char* flags = c.kept.data() + c.begin(i);
    for (size_t k : kept)
        flags[k] = 1;
}

} // namespace

extern "C" void ChangeStraightLine(float tolerance) {
    // A negative tolerance would never let a window of points on the chord end its scan.
    const double tol = tolerance < 0 ? 0.0 : static_cast<double>(tolerance);
    trace::rewriting_list([tol] {
        trace::CornerPaths& c = trace::corner_paths();
        if (c.pending) {
            // Fresh from sampling: only the vertices kept are ever made into full points, and
            // the corners stay as the boundaries they came from.
            TracePathList& list = trace::full_path_list();
            list.clear();
            list.resize(c.ends.size());
            c.kept.assign(c.corners.size(), 0);
            trace::rewrite_each<Scratch>(
                c.ends.size(), [&](size_t i) { return straightening_work(c.size(i)); },
                kWorkAThread,
                [&](size_t i, Scratch& scratch) {
                    list[i] = reduce(&c.corners[c.begin(i)], c.size(i), tol, scratch);
                    mark_kept(c, i, scratch.kept);
                });
            c.pending = false;
            c.straightened = true;
            return;
        }
        TracePathList& list = trace::path_list();
        c.straightened = false;
        const bool kept = keep_boundaries(list, c);
        trace::rewrite_each<Scratch>(
            list.size(), [&](size_t i) { return straightening_work(list[i].size()); }, kWorkAThread,
            [&](size_t i, Scratch& scratch) {
                TracePath& path = list[i];
                if (path.size() < 2) return;
                path = reduce(path, tol, scratch);
                if (kept && c.size(i) != 0) mark_kept(c, i, scratch.kept);
            });
        c.straightened = kept;
    });
}
