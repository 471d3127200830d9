// Fills traced outlines back into a pixel mask, to measure how far a tracer's filled output
// is from the bitmap it traced.
#ifndef BENCH_OUTLINE_FILL_H
#define BENCH_OUTLINE_FILL_H

#include "trace_library.h"

#include <cstddef>
#include <string>
#include <vector>

struct Edge {
    double x0, y0, x1, y1;
};

struct Outlines {
    std::vector<Edge> edges;
    double x = 0, y = 0; // the pen

    void move_to(double px, double py) { x = px, y = py; }
    void line_to(double px, double py);
    // A cubic Bezier from the pen, flattened finely enough for pixel sampling.
    void curve_to(double c1x, double c1y, double c2x, double c2y, double px, double py);
};

// Even-odd fill sampled at (x + offset, y + offset) for pixel (x, y): 1 inside, 0 outside.
std::vector<unsigned char> fill_outlines(const Outlines& o, int width, int height, double offset);

// Sets every pixel whose sample point (x + offset, y + offset) lies within radius of an edge:
// with the fill, the outlines grown by radius all round (holes shrink).
void add_outline_band(const Outlines& o, double radius, double offset, int width, int height,
                      std::vector<unsigned char>& mask);

// The tracing library's paths as outlines.
Outlines traced_outlines(const TracePathList& paths);

// The tracing library's paths filled back. They run through the centres of the boundary pixels
// (the plug-in places them there), so they are grown by half a pixel all round before pixel
// (x, y) is sampled at (x, y).
std::vector<unsigned char> fill_traced(const TracePathList& paths, int width, int height);

// Pixels of mask that differ from reference, as a fraction of the reference's ink pixels.
double differing_of_ink(const std::vector<unsigned char>& mask,
                        const std::vector<unsigned char>& reference);

// Writes a mask as a binary PGM, ink black on white; reports a failed write on stderr.
void write_pgm(const std::string& path, const std::vector<unsigned char>& mask, int w, int h);

#endif
