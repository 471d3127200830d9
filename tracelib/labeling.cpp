// Keeps one 8-connected black region of a raster.
//
// Connected components over runs: one pass down the rows records each run of black pixels and
// joins it to the runs of the row above that touch it (corners included) in a union-find
// forest; a second pass, over the recorded runs, paints white the runs of every other
// component and whatever is neither black nor white. This gives the same pixels as two-pass
// label merging, in time linear in the raster size, reading the raster row by row once (a
// flood fill walking tall thin shapes row to row is far slower on large rasters). A run costs
// 12 bytes, and there is at most one for every two pixels.
#include "trace_state.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using trace::Pixels;

namespace {

// Bytes 1 to 3 of a pixel read as one word: zero for black, kColour for white.
constexpr uint32_t kColour = std::endian::native == std::endian::little ? 0xFFFFFF00u : 0x00FFFFFFu;

uint32_t colour(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v & kColour;
}

#if defined(__SSE2__)
// Four pixels at a time, for stepping over paper and ink: all white, or all black.
bool four_white(const unsigned char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i byte0 = _mm_set1_epi32(0xFF);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, byte0), _mm_set1_epi32(-1))) == 0xFFFF;
}
bool four_black(const unsigned char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i colour_bytes = _mm_set1_epi32(int32_t(0xFFFFFF00u));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, colour_bytes), _mm_setzero_si128())) ==
           0xFFFF;
}
#else
bool four_white(const unsigned char*) {
    return false;
}
bool four_black(const unsigned char*) {
    return false;
}
#endif

// Runs as columns [start, end], in scan order; a run's index is its id in the forest.
struct Runs {
    std::vector<uint32_t> start, end, parent;
    std::vector<uint32_t> row_first; // index of each row's first run; one more entry at the end
    std::vector<bool> row_mixed;     // the row has pixels neither black nor white
};

uint32_t find_root(std::vector<uint32_t>& parent, uint32_t id) {
    while (parent[id] != id) {
        parent[id] = parent[parent[id]]; // path halving
        id = parent[id];
    }
    return id;
}

// The earlier run stays the root, so roots never move forward in scan order.
void join(std::vector<uint32_t>& parent, uint32_t a, uint32_t b) {
    a = find_root(parent, a);
    b = find_root(parent, b);
    if (a < b)
        parent[b] = a;
    else if (b < a)
        parent[a] = b;
}

// Records the runs of one row; true when the row holds a pixel neither black nor white.
bool record_row(const unsigned char* row, size_t n, Runs& runs) {
    bool mixed = false;
    size_t x = 0;
    for (;;) {
        while (x + 4 <= n && four_white(row + x * 4))
            x += 4;
        uint32_t c;
        while (x < n && (c = colour(row + x * 4)) != 0) {
            mixed = mixed || c != kColour;
            ++x;
        }
        if (x == n) return mixed;
        size_t end = x;
        while (end + 5 <= n && four_black(row + (end + 1) * 4))
            end += 4;
        while (end + 1 < n && colour(row + (end + 1) * 4) == 0)
            ++end;
        runs.start.push_back(uint32_t(x));
        runs.end.push_back(uint32_t(end));
        runs.parent.push_back(uint32_t(runs.parent.size()));
        x = end + 1;
    }
}

// Records every run and builds the forest; returns the id of the run holding (sx, sy).
uint32_t join_runs(const Pixels& r, size_t sx, size_t sy, Runs& runs) {
    uint32_t seed = 0;
    runs.row_first.reserve(r.rows + 1);
    runs.row_mixed.reserve(r.rows);
    for (size_t y = 0; y < r.rows; ++y) {
        const uint32_t first = uint32_t(runs.start.size());
        runs.row_first.push_back(first);
        runs.row_mixed.push_back(record_row(r.at(y * r.columns), r.columns, runs));
        const uint32_t last = uint32_t(runs.start.size());
        if (y == 0) continue;
        uint32_t above = runs.row_first[y - 1];
        for (uint32_t k = first; k < last; ++k) {
            // Runs above that end left of start - 1 can touch no later run of this row either.
            while (above < first && size_t(runs.end[above]) + 1 < runs.start[k])
                ++above;
            for (uint32_t a = above; a < first && runs.start[a] <= size_t(runs.end[k]) + 1; ++a)
                join(runs.parent, k, a);
        }
    }
    runs.row_first.push_back(uint32_t(runs.start.size()));
    for (uint32_t k = runs.row_first[sy]; k < runs.row_first[sy + 1]; ++k)
        if (runs.start[k] <= sx && sx <= runs.end[k]) seed = k;
    return seed;
}

// Paints pixels [from, to) of a row white, leaving byte 0 alone.
void paint_white(unsigned char* row, size_t from, size_t to) {
    for (size_t x = from; x < to; ++x) {
        uint32_t w;
        std::memcpy(&w, row + x * 4, 4);
        w |= kColour;
        std::memcpy(row + x * 4, &w, 4);
    }
}

// Black pixels stay black only in the chosen component; rows without mixed pixels are white
// between their runs already and are not read again.
void paint_component(const Pixels& r, Runs& runs, uint32_t root) {
    for (size_t y = 0; y < r.rows; ++y) {
        unsigned char* row = r.at(y * r.columns);
        size_t x = 0;
        for (uint32_t k = runs.row_first[y]; k < runs.row_first[y + 1]; ++k) {
            if (runs.row_mixed[y]) paint_white(row, x, runs.start[k]);
            if (find_root(runs.parent, k) != root) paint_white(row, runs.start[k], runs.end[k] + 1);
            x = size_t(runs.end[k]) + 1;
        }
        if (runs.row_mixed[y]) paint_white(row, x, r.columns);
    }
}

} // namespace

extern "C" bool labeling(const TraceRaster* raster, int32_t x, int32_t y) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return false;
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= r.columns || static_cast<size_t>(y) >= r.rows)
        return false;
    const size_t sx = static_cast<size_t>(x), sy = static_cast<size_t>(y);
    if (!trace::is_black(r.at(sy * r.columns + sx))) return false;
    // Run ids are 32-bit, and a raster has at most a run for every two pixels.
    if (r.count() / 2 >= UINT32_MAX) return false;

    Runs runs;
    uint32_t seed;
    try {
        seed = join_runs(r, sx, sy, runs);
    } catch (const std::bad_alloc&) {
        return false; // nothing painted yet
    }
    paint_component(r, runs, find_root(runs.parent, seed));
    return true;
}
