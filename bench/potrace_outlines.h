// Potrace's outlines of a bitmap, for the tracing benchmarks' comparisons.
#ifndef BENCH_POTRACE_OUTLINES_H
#define BENCH_POTRACE_OUTLINES_H

#include "outline_fill.h"

#include <potracelib.h>

#include <cstddef>
#include <vector>

// A mask (one byte a pixel, non-zero ink) packed into potrace's bitmap words, row y of the mask
// as potrace's row y; dy is the words a row.
std::vector<potrace_word> pack_for_potrace(const std::vector<unsigned char>& mask, int width,
                                           int height, int* dy);

// Potrace's traced paths as outlines (corners as two lines, curves flattened), with the count of
// paths and of curve segments. Its corners lie on pixel corners: pixel (x, y) is sampled at
// (x + 0.5, y + 0.5).
Outlines potrace_outlines(const potrace_path_t* paths, size_t* count, size_t* segments);

#endif
