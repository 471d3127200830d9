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
void straight_line(float tolerance, TracePathList& paths);
void curve_line(float corner_angle, double fit_error, TracePathList& paths);

// Newton steps a misfit below the squared fit error gets (4); lowered to show what they change.
extern int newton_steps;
// Newton steps that met a zero denominator and kept their parameter.
extern long zero_denominators;

} // namespace reference

#endif
