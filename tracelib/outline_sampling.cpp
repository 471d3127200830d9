// Boundary following: one closed corner path per boundary of the black regions.
#include "trace_state.h"

#include <bit>
#include <climits>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using trace::Pixels;

namespace {

// Steps k and k + 4 are the same move; they differ only in whether a point is recorded.
constexpr int kStepX[8] = {-1, 0, 1, 0, -1, 0, 1, 0};
constexpr int kStepY[8] = {0, 1, 0, -1, 0, 1, 0, -1};
// After a step in direction d, the search starts one direction before d.
constexpr int kNextSearch[8] = {3, 0, 1, 2, 3, 0, 1, 2};

bool inside(const Pixels& r, int64_t x, int64_t y) {
    return x >= 0 && y >= 0 && static_cast<size_t>(x) < r.columns &&
           static_cast<size_t>(y) < r.rows;
}

unsigned char* pixel(const Pixels& r, int64_t x, int64_t y) {
    return r.at(static_cast<size_t>(y) * r.columns + static_cast<size_t>(x));
}

// Only the red byte decides where walks start; outside counts as white.
int red(const Pixels& r, int64_t x, int64_t y) {
    return inside(r, x, y) ? pixel(r, x, y)[1] : 255;
}

bool walkable(const Pixels& r, int64_t x, int64_t y) {
    if (!inside(r, x, y)) return false;
    const unsigned char* p = pixel(r, x, y);
    return p[1] == 0 || p[2] == 0 || p[3] == 0;
}

// The search direction a walk from (x, y) starts with, or -1 when no walk starts there.
int start_search(const Pixels& r, int64_t x, int64_t y) {
    if (red(r, x - 1, y) != 0) return 1;
    int right = red(r, x + 1, y), up = red(r, x, y - 1), down = red(r, x, y + 1);
    if (up == 0 && down == 0 && right == 0) return -1;
    if (right == 255 || up == 255) return -1;
    return 2;
}

void add_corner(TracePath& path, int64_t x, int64_t y) {
    double dx = static_cast<double>(x), dy = static_cast<double>(y);
    path.push_back({dx, dy, dx, dy, dx, dy});
}

// Walks the boundary from S, painting every pixel stepped onto green and recording the pixels
// where the step index changes.
void walk(const Pixels& r, int64_t sx, int64_t sy, int search, TracePath& points) {
    int64_t px = sx, py = sy;
    int last = 0;
    bool starting = true;
    // Movement depends only on the pixel, the search start and the starting flag, so a walk
    // that has not come home within this many turns never will; end it rather than spin.
    const uint64_t limit = 8 * static_cast<uint64_t>(r.count()) + 16;
    for (uint64_t turn = 0; turn < limit; ++turn) {
        if (px == sx && py == sy && !starting) return;
        bool next_turn = false;
        for (int k = search; k < search + 4; ++k) {
            int64_t nx = px + kStepX[k], ny = py + kStepY[k];
            if (walkable(r, nx, ny)) {
                unsigned char* p = pixel(r, nx, ny);
                p[1] = 0, p[2] = 255, p[3] = 0;
                if (k != last) add_corner(points, px, py);
                last = k;
                px = nx, py = ny;
                if (k >= 2 && k <= 5) starting = false;
                search = kNextSearch[k];
                next_turn = true;
                break;
            }
            if (k == 5 && starting) {
                starting = false;
                search = 0;
                next_turn = true;
                break;
            }
        }
        if (!next_turn) search = (search + 3) % 4;
    }
    points.clear();
}

// The first black pixel of the row at or after column x, or columns when there is none. A tight
// loop of its own, testing whole pixel words and stepping over paper four pixels at a time,
// since most of a raster is usually white.
size_t next_black(const unsigned char* row, size_t x, size_t columns) {
    constexpr uint32_t colour =
        std::endian::native == std::endian::little ? 0xFFFFFF00u : 0x00FFFFFFu;
    for (;; ++x) {
#if defined(__SSE2__)
        const __m128i byte0 = _mm_set1_epi32(0xFF), ones = _mm_set1_epi32(-1);
        while (x + 4 <= columns) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(v, byte0), ones)) != 0xFFFF) break;
            x += 4;
        }
#endif
        if (x >= columns) return columns;
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        if ((v & colour) == 0) return x;
    }
}

// True when pixels x .. x + 3 of row y start no walk because all four are black and every
// neighbour that decides (left of x, right of x + 3, above and below each) has red 0: the inside
// of a shape, stepped over four pixels at a time. Rows at the edge of the raster are left to the
// full decision, since outside counts as white.
bool four_inside(const Pixels& r, size_t x, size_t y) {
#if defined(__SSE2__)
    if (x == 0 || x + 5 > r.columns || y == 0 || y + 1 >= r.rows) return false;
    const unsigned char* p = r.at(y * r.columns + x);
    const size_t stride = r.columns * 4;
    auto load = [](const unsigned char* q) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    };
    const __m128i colour = _mm_set1_epi32(int32_t(0xFFFFFF00u)), red = _mm_set1_epi32(0xFF00);
    const __m128i here = _mm_and_si128(load(p), colour);
    const __m128i around = _mm_and_si128(_mm_or_si128(load(p - stride), load(p + stride)), red);
    const __m128i zero = _mm_cmpeq_epi8(_mm_or_si128(here, around), _mm_setzero_si128());
    return _mm_movemask_epi8(zero) == 0xFFFF && p[-4 + 1] == 0 && p[16 + 1] == 0;
#else
    (void)r, (void)x, (void)y;
    return false;
#endif
}

int32_t saturate(size_t n) {
    return n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(n);
}

} // namespace

extern "C" void OutlineSampling(const TraceRaster* raster) {
    trace::Progress& progress = trace::progress();
    progress.stop = 0;
    progress.done = 0;
    TracePathList& list = trace::path_list();
    list.clear();
    Pixels r;
    if (!trace::view_raster(raster, &r)) {
        progress.total = 0;
        return;
    }
    progress.total = saturate(r.count());
    // No pixels, no scan: a raster of 0 columns may still claim 2^31 rows.
    if (r.count() == 0) return;

    TracePath points;
    for (size_t y = 0; y < r.rows; ++y) {
        const unsigned char* row = r.at(y * r.columns);
        for (size_t x = next_black(row, 0, r.columns); x < r.columns;) {
            if (four_inside(r, x, y)) {
                x = next_black(row, x + 4, r.columns);
                continue;
            }
            int search = start_search(r, static_cast<int64_t>(x), static_cast<int64_t>(y));
            if (search >= 0) {
                points.clear();
                walk(r, static_cast<int64_t>(x), static_cast<int64_t>(y), search, points);
                if (points.size() >= 2) list.push_back(points);
            }
            x = next_black(row, x + 1, r.columns);
        }
        progress.done = saturate((y + 1) * r.columns);
        if (progress.stop == 1) break;
    }
}
