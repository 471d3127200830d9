// Fills traced outlines back into a pixel mask, to measure how far a tracer's filled output
// is from the bitmap it traced.
#ifndef BENCH_OUTLINE_FILL_H
#define BENCH_OUTLINE_FILL_H

#include <cstddef>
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

#endif
