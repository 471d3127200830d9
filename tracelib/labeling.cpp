// Keeps one 8-connected black region of a raster.
//
// The region is found by a scanline flood fill from the chosen pixel: the same pixels that a
// two-pass connected-component labelling would give that pixel's label, in time linear in the
// raster size and with one byte of working memory per pixel.
#include "trace_state.h"

#include <memory>
#include <new>
#include <vector>

using trace::is_black;
using trace::Pixels;

namespace {

struct Seed {
    size_t x, y;
};

// Working state of one fill: the raster, the region marks and the runs still to visit.
struct Fill {
    Pixels r;
    unsigned char* in_region;
    std::vector<Seed> pending;
};

bool open(const Fill& f, size_t x, size_t y) {
    size_t i = y * f.r.columns + x;
    return !f.in_region[i] && is_black(f.r.at(i));
}

void queue_runs(Fill& f, size_t from, size_t to, size_t y) {
    bool in_run = false;
    for (size_t x = from; x <= to; ++x) {
        bool o = open(f, x, y);
        if (o && !in_run) f.pending.push_back({x, y});
        in_run = o;
    }
}

// Marks the widest run of open pixels through the seed, then queues the open runs of the rows
// above and below that touch it, corners included.
void fill_span(Fill& f, Seed s) {
    size_t left = s.x, right = s.x;
    while (left > 0 && open(f, left - 1, s.y))
        --left;
    while (right + 1 < f.r.columns && open(f, right + 1, s.y))
        ++right;
    for (size_t x = left; x <= right; ++x)
        f.in_region[s.y * f.r.columns + x] = 1;
    size_t from = left > 0 ? left - 1 : 0;
    size_t to = right + 1 < f.r.columns ? right + 1 : right;
    if (s.y > 0) queue_runs(f, from, to, s.y - 1);
    if (s.y + 1 < f.r.rows) queue_runs(f, from, to, s.y + 1);
}

void fill_region(Fill& f, Seed start) {
    f.pending.push_back(start);
    while (!f.pending.empty()) {
        Seed s = f.pending.back();
        f.pending.pop_back();
        if (open(f, s.x, s.y)) fill_span(f, s);
    }
}

} // namespace

extern "C" bool labeling(const TraceRaster* raster, int32_t x, int32_t y) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return false;
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= r.columns || static_cast<size_t>(y) >= r.rows)
        return false;
    const size_t seed = static_cast<size_t>(y) * r.columns + static_cast<size_t>(x);
    if (!is_black(r.at(seed))) return false;

    std::unique_ptr<unsigned char[]> in_region(new (std::nothrow) unsigned char[r.count()]());
    if (!in_region) return false;
    try {
        Fill f{r, in_region.get(), {}};
        fill_region(f, {static_cast<size_t>(x), static_cast<size_t>(y)});
    } catch (const std::bad_alloc&) {
        return false; // nothing painted yet
    }
    const size_t n = r.count();
    for (size_t i = 0; i < n; ++i)
        trace::paint(r.at(i), in_region[i] ? 0 : 255);
    return true;
}
