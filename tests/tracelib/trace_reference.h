// A plain, literal second implementation of every tracing stage, written for the tests from the
// rules the library follows, slow and simple on purpose: the random comparisons hold the
// library to it, so the golden values are no longer the library checking itself.
#ifndef TRACE_REFERENCE_H
#define TRACE_REFERENCE_H

#include "trace_library.h"

#include <vector>

namespace reference {

// A raster as the library sees it: 4 bytes a pixel, bytes 1..3 red, green, blue.
struct Raster {
    int rows = 0, columns = 0;
    std::vector<unsigned char> bytes;
};

void monochrome(double threshold, Raster& r);
void dilation_contraction(Raster& r);
TracePathList outline_sampling(Raster& r);
void erase_noise(int level, TracePathList& paths);
// What a straightened list came from: each path as it was before (left empty when it was no
// pixel boundary: whole numbers, every edge across or down) and the index in it of each vertex
// kept. The curve pass fits its runs to the middles of these boundaries' pixel edges.
struct Boundaries {
    TracePathList paths;
    std::vector<std::vector<int>> kept;
};

void straight_line(float tolerance, TracePathList& paths, Boundaries* from = nullptr);
void curve_line(float corner_angle, double fit_error, TracePathList& paths,
                const Boundaries* from = nullptr);

// Newton steps a misfit below the squared fit error gets (4); lowered to show what they change.
extern int newton_steps;
// Newton steps that met a zero denominator and kept their parameter.
extern long zero_denominators;

} // namespace reference

#endif
