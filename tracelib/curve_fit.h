// Least-squares fitting of cubic Bezier segments to a run of points (Schneider's algorithm
// for automatically fitting digitized curves, Graphics Gems, 1990).
#ifndef ORVANE_TRACE_CURVE_FIT_H
#define ORVANE_TRACE_CURVE_FIT_H

#include "trace_library.h"

#include <cstddef>
#include <vector>

namespace trace {

struct Vec {
    double x, y;
};

// Scratch arrays, kept between fits so a long trace does not allocate per run.
struct FitScratch {
    std::vector<double> u, u_prime;
    std::vector<Vec> a0, a1;
    std::vector<double> edge; // edge[i]: the distance from point i - 1 to point i of the run
    struct Range {
        size_t first, last;
        Vec t1, t2;
    };
    std::vector<Range> pending;
};

// Fits run (at least 2 points) within fit_error, a squared distance. records receives one
// record {anchor, in, out} for the run's first point and one more for the end of each
// segment; the out-handle of each record is the first control point of the next segment.
//
// A run whose last point is its first (a loop) gets at least two segments: one segment from a
// point back to itself would enclose next to nothing. smooth_join says the loop is a whole
// path with no corner, so its ends take one tangent, as at any split, instead of two.
//
// The direction at a split runs between the split point's neighbours, or, with a reach, between
// the first points at least that far from it on either side (within the run): for points so
// close together that the direction from one to the next is mostly noise.
void fit_curve(const std::vector<Vec>& run, double fit_error, FitScratch& scratch,
               TracePath& records, bool smooth_join = false, double reach = 0);

} // namespace trace

#endif
