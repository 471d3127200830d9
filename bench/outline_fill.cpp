/*
 * Turns outlines into pixel masks so that a tracer's output can be compared with the bitmap it
 * traced. Outlines collects straight edges from a pen that move_to, line_to and curve_to advance,
 * and curves are cut into short lines. fill_outlines scan-converts the edges into an even-odd
 * mask, add_outline_band then sets every pixel near an edge, and fill_traced runs both on the
 * tracing library's paths. differing_of_ink scores a mask against a reference, and write_pgm saves
 * a mask for viewing.
 */
#include "outline_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

void Outlines::line_to(double px, double py) {
    // Each edge starts at the current pen, so move_to must place the pen before a contour's first
    // segment; the pen then moves to the new point.
    edges.push_back({x, y, px, py});
    x = px, y = py;
}

void Outlines::curve_to(double c1x, double c1y, double c2x, double c2y, double px, double py) {
    double hull = std::hypot(c1x - x, c1y - y) + std::hypot(c2x - c1x, c2y - c1y) +
                  std::hypot(px - c2x, py - c2y);
    // The control polygon is at least as long as the curve, so this gives about one piece per 2
    // units, between 1 and 256. For example, a hull of 9 gives ceil(4.5) = 5 pieces.
    int pieces = std::clamp(int(std::ceil(hull / 2)), 1, 256);
    // A NaN or infinite hull gives no usable count, so one piece is used.
    if (!std::isfinite(hull)) pieces = 1;
    // The start is saved here because each line_to below moves the pen.
    const double x0 = x, y0 = y;
    for (int i = 1; i <= pieces; ++i) {
        double t = double(i) / pieces, s = 1 - t;
        // These are the Bernstein weights at t. At t = 1 they are 0, 0, 0, 1, so the last piece
        // ends exactly at (px, py).
        double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        line_to(a * x0 + b * c1x + c * c2x + d * px, a * y0 + b * c1y + c * c2y + d * py);
    }
}

std::vector<unsigned char> fill_outlines(const Outlines& o, int width, int height, double offset) {
    // Each edge toggles the parity of the first pixel right of where it crosses a sample row;
    // a running XOR along the row then gives even-odd insideness.
    std::vector<unsigned char> mask(size_t(width) * height, 0);
    for (const Edge& e : o.edges) {
        // Horizontal edges cross no sample row and would divide by zero at the crossing below, so
        // they are skipped along with non-finite edges.
        if (e.y0 == e.y1 || !std::isfinite(e.x0 + e.y0 + e.x1 + e.y1)) continue;
        double top = std::min(e.y0, e.y1), bottom = std::max(e.y0, e.y1);
        // Rows whose sample y lies in [top, bottom).
        long first = std::max(0L, long(std::ceil(top - offset)));
        // For example, with top 2.3, bottom 5.0 and offset 0.5, first = ceil(1.8) = 2 and last =
        // ceil(4.5) - 1 = 4, so the samples are 2.5, 3.5 and 4.5. Because the range is half-open,
        // a vertex where one edge ends and the next begins is counted once.
        long last = std::min(long(height) - 1, long(std::ceil(bottom - offset)) - 1);
        for (long y = first; y <= last; ++y) {
            double sy = y + offset;
            double xc = e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
            // For example, with xc = 3.2 and offset 0.5, floor(2.7) + 1 = 3, and pixel 3's sample
            // at 3.5 is the first one right of 3.2. A crossing left of the grid flips the whole
            // row from pixel 0, and one right of it flips nothing.
            double start = std::floor(xc - offset) + 1; // first pixel whose sample is right of xc
            if (start < 0) start = 0;
            if (start < width) mask[size_t(y) * width + size_t(start)] ^= 1;
        }
    }
    for (int y = 0; y < height; ++y) {
        unsigned char inside = 0;
        unsigned char* row = &mask[size_t(y) * width];
        for (int x = 0; x < width; ++x)
            row[x] = inside ^= row[x];
    }
    return mask;
}

void add_outline_band(const Outlines& o, double radius, double offset, int width, int height,
                      std::vector<unsigned char>& mask) {
    for (const Edge& e : o.edges) {
        if (!std::isfinite(e.x0 + e.y0 + e.x1 + e.y1)) continue;
        // Only pixels inside the edge's bounding box grown by radius can qualify, and that box is
        // clipped to the grid.
        const long left = std::max(0L, long(std::ceil(std::min(e.x0, e.x1) - radius - offset)));
        const long right =
            std::min(long(width) - 1, long(std::floor(std::max(e.x0, e.x1) + radius - offset)));
        const long top = std::max(0L, long(std::ceil(std::min(e.y0, e.y1) - radius - offset)));
        const long bottom =
            std::min(long(height) - 1, long(std::floor(std::max(e.y0, e.y1) + radius - offset)));
        const double dx = e.x1 - e.x0, dy = e.y1 - e.y0, len2 = dx * dx + dy * dy;
        for (long y = top; y <= bottom; ++y)
            for (long x = left; x <= right; ++x) {
                const double px = x + offset - e.x0, py = y + offset - e.y0;
                // t projects the sample onto the segment, clamped to its ends. A zero-length edge
                // uses its start point, so its band is a disc.
                const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0;
                const double ex = px - t * dx, ey = py - t * dy;
                // Pixels are only set here, never cleared, so the band is joined to whatever the
                // mask already holds.
                if (ex * ex + ey * ey <= radius * radius) mask[size_t(y) * width + size_t(x)] = 1;
            }
    }
}

Outlines traced_outlines(const TracePathList& paths) {
    Outlines o;
    for (const TracePath& p : paths) {
        if (p.empty()) continue;
        o.move_to(p[0].x, p[0].y);
        for (size_t i = 0; i < p.size(); ++i) {
            const TracePoint& a = p[i];
            // The index wraps, so every path is closed back to its first point.
            const TracePoint& b = p[(i + 1) % p.size()];
            // When both handles sit on their anchors, the segment is straight and is added as one
            // edge rather than flattened.
            if (a.out_x == a.x && a.out_y == a.y && b.in_x == b.x && b.in_y == b.y)
                o.line_to(b.x, b.y);
            else
                o.curve_to(a.out_x, a.out_y, b.in_x, b.in_y, b.x, b.y);
        }
    }
    return o;
}

std::vector<unsigned char> fill_traced(const TracePathList& paths, int width, int height) {
    const Outlines o = traced_outlines(paths);
    std::vector<unsigned char> mask = fill_outlines(o, width, height, 0);
    add_outline_band(o, 0.5, 0, width, height, mask);
    return mask;
}

double differing_of_ink(const std::vector<unsigned char>& mask,
                        const std::vector<unsigned char>& reference) {
    size_t differ = 0, ink = 0;
    for (size_t i = 0; i < mask.size(); ++i) {
        differ += mask[i] != reference[i];
        ink += reference[i];
    }
    // A reference with no ink gives 0. The reference must be at least as long as the mask.
    return ink ? double(differ) / double(ink) : 0;
}

void write_pgm(const std::string& path, const std::vector<unsigned char>& mask, int w, int h) {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << w << " " << h << "\n255\n";
    for (unsigned char v : mask)
        out.put(v ? 0 : char(255));
    // The stream state is checked once after every write, so a failure to open or to write is
    // reported a single time.
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
}
