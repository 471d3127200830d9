// Keeps one 8-connected black region of a raster.
//
// Connected components over runs: one pass down the rows joins each run of black pixels to
// the runs of the row above that touch it (corners included) in a union-find forest, a second
// pass paints the runs of the chosen pixel's component black and everything else white. This
// gives the same pixels as two-pass label merging, in time linear in the raster size, reading
// the raster row by row (a flood fill walking tall thin shapes row to row is far slower on large
// rasters), with one forest entry per run (at most one for every two pixels).
#include "trace_state.h"

#include <new>
#include <vector>

using trace::is_black;
using trace::Pixels;

namespace {

struct Run {
    size_t start, end, id; // columns [start, end]
};

size_t find_root(std::vector<size_t>& parent, size_t id) {
    while (parent[id] != id) {
        parent[id] = parent[parent[id]]; // path halving
        id = parent[id];
    }
    return id;
}

// The earlier run stays the root, so roots never move forward in scan order.
void join(std::vector<size_t>& parent, size_t a, size_t b) {
    a = find_root(parent, a);
    b = find_root(parent, b);
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

// The run of black pixels that begins at or after x in row y, or false when there is none.
bool next_run(const Pixels& r, size_t y, size_t x, Run* run) {
    const unsigned char* row = r.at(y * r.columns);
    while (x < r.columns && !is_black(row + x * 4))
        ++x;
    if (x == r.columns) return false;
    size_t end = x;
    while (end + 1 < r.columns && is_black(row + (end + 1) * 4))
        ++end;
    run->start = x;
    run->end = end;
    return true;
}

// Builds the forest of runs and returns the id of the run holding (sx, sy).
size_t join_runs(const Pixels& r, size_t sx, size_t sy, std::vector<size_t>& parent) {
    std::vector<Run> above, here;
    size_t seed = 0;
    for (size_t y = 0; y < r.rows; ++y) {
        here.clear();
        size_t first_above = 0;
        Run run;
        for (size_t x = 0; next_run(r, y, x, &run); x = run.end + 1) {
            run.id = parent.size();
            parent.push_back(run.id);
            // Runs above that end left of start - 1 can touch no later run of this row either.
            while (first_above < above.size() && above[first_above].end + 1 < run.start)
                ++first_above;
            for (size_t k = first_above; k < above.size() && above[k].start <= run.end + 1; ++k)
                join(parent, run.id, above[k].id);
            if (y == sy && run.start <= sx && sx <= run.end) seed = run.id;
            here.push_back(run);
        }
        above.swap(here);
    }
    return seed;
}

// Walks the runs again in the same order, so ids come out the same, and paints.
void paint_component(const Pixels& r, std::vector<size_t>& parent, size_t root) {
    size_t id = 0;
    for (size_t y = 0; y < r.rows; ++y) {
        unsigned char* row = r.at(y * r.columns);
        size_t x = 0;
        Run run;
        while (next_run(r, y, x, &run)) {
            for (; x < run.start; ++x)
                trace::paint(row + x * 4, 255);
            const unsigned char v = find_root(parent, id++) == root ? 0 : 255;
            for (; x <= run.end; ++x)
                trace::paint(row + x * 4, v);
        }
        for (; x < r.columns; ++x)
            trace::paint(row + x * 4, 255);
    }
}

} // namespace

extern "C" bool labeling(const TraceRaster* raster, int32_t x, int32_t y) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return false;
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= r.columns || static_cast<size_t>(y) >= r.rows)
        return false;
    const size_t sx = static_cast<size_t>(x), sy = static_cast<size_t>(y);
    if (!is_black(r.at(sy * r.columns + sx))) return false;

    std::vector<size_t> parent;
    size_t seed;
    try {
        seed = join_runs(r, sx, sy, parent);
    } catch (const std::bad_alloc&) {
        return false; // nothing painted yet
    }
    paint_component(r, parent, find_root(parent, seed));
    return true;
}
