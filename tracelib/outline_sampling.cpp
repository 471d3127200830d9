// Boundary following: one closed corner path per boundary of the black regions.
#include "range_workers.h"
#include "trace_state.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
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

// A pixel a walk may step onto: any channel 0. Painting it green keeps it so, and no other pixel
// is painted, so walkability holds for the whole sampling.
bool open(const unsigned char* p) {
    return p[1] == 0 || p[2] == 0 || p[3] == 0;
}

// The raster as bits, rows of whole words, built in one pass before the scan: which pixels are
// walkable, and which are black and not yet walked. A walk down a boundary steps a row at a time,
// and rows of pixels lie too far apart to stay in cache; rows of bits do not. When every red byte
// is 0 on exactly the walkable pixels and 255 on the others (as after binarising), the red bytes
// a start depends on are the walkable bits, and the scan looks for starts 64 pixels at a time.
// A row holds at least one bit past its last pixel and a row of nothing lies above the first and
// below the last, so the four neighbours of a pixel are bits at fixed distances, outside ones 0.
struct Bits {
    std::vector<uint64_t> open, black;
    size_t words = 0; // a row
    bool red_is_open = true;
    size_t index(size_t x, size_t y) const { return (y + 1) * words * 64 + x; }
    size_t row(size_t y) const { return (y + 1) * words; }
};

// The bits of up to 64 pixels: walkable, black, and whether their red bytes agree.
struct WordBits {
    uint64_t open = 0, black = 0;
    bool red_is_open = true;
};

// The bits of the n <= 64 pixels from p.
void map_pixels(const unsigned char* p, size_t n, WordBits& e) {
    for (size_t i = 0; i < n; ++i, p += 4) {
        const uint64_t bit = uint64_t(1) << i;
        const bool o = open(p);
        e.open |= o ? bit : 0;
        e.black |= (p[1] | p[2] | p[3]) == 0 ? bit : 0;
        e.red_is_open &= o ? p[1] == 0 : p[1] == 255;
    }
}

#if defined(__x86_64__)
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i load8(const unsigned char* row, size_t x) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x * 4));
}

// The bits of the eight pixels from x.
AVX2 void map_eight(const unsigned char* row, size_t x, uint64_t* open_bits, uint64_t* black_bits,
                    __m256i& agree) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i channels = _mm256_set1_epi32(int32_t(0xFFFFFF00u));
    const __m256i red = _mm256_set1_epi32(0xFF00);
    const __m256i v = load8(row, x);
    const __m256i zeros = _mm256_and_si256(_mm256_cmpeq_epi8(v, zero), channels);
    const __m256i closed = _mm256_cmpeq_epi32(zeros, zero);
    const __m256i black = _mm256_cmpeq_epi32(zeros, channels);
    const __m256i r = _mm256_and_si256(v, red);
    // Walkable with red 0, or not walkable with red 255.
    const __m256i red0 = _mm256_cmpeq_epi32(r, zero), red255 = _mm256_cmpeq_epi32(r, red);
    agree = _mm256_and_si256(agree, _mm256_or_si256(_mm256_andnot_si256(closed, red0),
                                                    _mm256_and_si256(closed, red255)));
    const unsigned o = ~unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(closed))) & 0xFF;
    const unsigned b = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(black)));
    open_bits[x / 64] |= uint64_t(o) << (x % 64);
    black_bits[x / 64] |= uint64_t(b) << (x % 64);
}

// One row of bits, eight pixels to an instruction. Paper and the inside of shapes go 32 pixels
// at a time: all white leaves the bits 0, all black makes them walkable and black, and both
// agree in red.
AVX2 bool map_row_avx2(const unsigned char* row, size_t columns, uint64_t* open_bits,
                       uint64_t* black_bits) {
    const __m256i channels = _mm256_set1_epi32(int32_t(0xFFFFFF00u));
    const __m256i byte0 = _mm256_set1_epi32(0xFF), ones = _mm256_set1_epi32(-1);
    __m256i agree = ones;
    size_t x = 0;
    for (; x + 32 <= columns; x += 32) {
        const __m256i v0 = load8(row, x), v1 = load8(row, x + 8), v2 = load8(row, x + 16),
                      v3 = load8(row, x + 24);
        const __m256i all = _mm256_and_si256(_mm256_and_si256(v0, v1), _mm256_and_si256(v2, v3));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(all, byte0), ones)) == -1)
            continue;
        const __m256i any = _mm256_or_si256(_mm256_or_si256(v0, v1), _mm256_or_si256(v2, v3));
        if (_mm256_testz_si256(any, channels)) {
            open_bits[x / 64] |= uint64_t(0xFFFFFFFFu) << (x % 64);
            black_bits[x / 64] |= uint64_t(0xFFFFFFFFu) << (x % 64);
            continue;
        }
        for (size_t i = x; i < x + 32; i += 8)
            map_eight(row, i, open_bits, black_bits, agree);
    }
    for (; x + 8 <= columns; x += 8)
        map_eight(row, x, open_bits, black_bits, agree);
    WordBits tail;
    map_pixels(row + x * 4, columns - x, tail);
    if (x < columns) {
        // The tail starts on a multiple of eight, so its bits fit the word it starts in.
        open_bits[x / 64] |= tail.open << (x % 64);
        black_bits[x / 64] |= tail.black << (x % 64);
    }
    return tail.red_is_open && _mm256_movemask_epi8(agree) == -1;
}
#undef AVX2
#endif

bool map_row(const unsigned char* row, size_t columns, uint64_t* open_bits, uint64_t* black_bits) {
    bool agree = true;
    for (size_t x = 0; x < columns; x += 64) {
        WordBits e;
        map_pixels(row + x * 4, columns - x < 64 ? columns - x : 64, e);
        open_bits[x / 64] = e.open;
        black_bits[x / 64] = e.black;
        agree &= e.red_is_open;
    }
    return agree;
}

// Below this many pixels for each, more threads map the raster no faster: a pass over 4 MP took
// twice as long on eight threads as on two, starting them costing more than the pass.
constexpr size_t kPixelsAThread = size_t(1) << 21;

// False when the memory for the bits cannot be had, or the raster is narrower than a word: a
// row takes whole words, so there the bits would outweigh the pixels, which are read instead.
bool map_raster(const Pixels& r, Bits& b) {
    if (r.columns < 64) return false;
    try {
        b.words = r.columns / 64 + 1;
        b.open.resize(b.words * (r.rows + 2));
        b.black.resize(b.words * (r.rows + 2));
    } catch (const std::bad_alloc&) {
        b.open.clear();
        b.black.clear();
        return false;
    }
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    // The rows of nothing above and below; each thread clears the rows it maps, which are whole
    // words, so the threads' parts share none.
    std::fill_n(b.open.begin(), b.words, 0);
    std::fill_n(b.black.begin(), b.words, 0);
    std::fill_n(b.open.end() - ptrdiff_t(b.words), b.words, 0);
    std::fill_n(b.black.end() - ptrdiff_t(b.words), b.words, 0);
    std::atomic<bool> agree{true};
    trace::share_range(r.rows, kPixelsAThread / r.columns + 1, [&](size_t from, size_t to) {
        bool part_agrees = true;
        for (size_t y = from; y < to; ++y) {
            const unsigned char* row = r.at(y * r.columns);
            uint64_t* o = &b.open[b.row(y)];
            uint64_t* k = &b.black[b.row(y)];
            std::fill_n(o, b.words, 0);
            std::fill_n(k, b.words, 0);
#if defined(__x86_64__)
            if (avx2) {
                part_agrees &= map_row_avx2(row, r.columns, o, k);
                continue;
            }
#endif
            part_agrees &= map_row(row, r.columns, o, k);
        }
        if (!part_agrees) agree.store(false, std::memory_order_relaxed);
    });
    b.red_is_open = agree.load();
    return true;
}

// The search direction a walk from (x, y) starts with, or -1 when no walk starts there.
int start_search(const Pixels& r, int64_t x, int64_t y) {
    if (red(r, x - 1, y) != 0) return 1;
    int right = red(r, x + 1, y), up = red(r, x, y - 1), down = red(r, x, y + 1);
    if (up == 0 && down == 0 && right == 0) return -1;
    if (right == 255 || up == 255) return -1;
    return 2;
}

void paint_walked(unsigned char* p) {
    p[1] = 0, p[2] = 255, p[3] = 0;
}

// Walks the boundary from S, painting every pixel stepped onto green and recording the pixels
// where the step index changes; this form reads walkability from the pixels.
void walk_pixels(const Pixels& r, int64_t sx, int64_t sy, int search,
                 std::vector<trace::Corner>& points) {
    const size_t begin = points.size();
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
            if (inside(r, nx, ny) && open(pixel(r, nx, ny))) {
                paint_walked(pixel(r, nx, ny));
                if (k != last) points.push_back({int32_t(px), int32_t(py)});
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
    points.resize(begin);
}

// The walk of walk_pixels reading walkability from the bits, where a neighbour is a bit at a
// fixed distance and needs no test for the edge; a pixel stepped onto is no longer black there.
// A form of its own, as tracking the pixel and its bit apart costs the walk a tenth more.
void walk_bits(const Pixels& r, Bits& b, int64_t sx, int64_t sy, int search,
               std::vector<trace::Corner>& points) {
    const size_t begin = points.size();
    const uint64_t* open_bits = b.open.data();
    uint64_t* black_bits = b.black.data();
    const int64_t stride = int64_t(b.words) * 64;
    const int64_t step[4] = {-1, stride, 1, -stride};
    int64_t i = int64_t(b.index(size_t(sx), size_t(sy))); // the bit of P
    int64_t px = sx, py = sy;
    int last = 0;
    bool starting = true;
    const uint64_t limit = 8 * static_cast<uint64_t>(r.count()) + 16;
    for (uint64_t turn = 0; turn < limit; ++turn) {
        if (px == sx && py == sy && !starting) return;
        bool next_turn = false;
        for (int k = search; k < search + 4; ++k) {
            const int64_t n = i + step[k & 3];
            if (open_bits[n >> 6] >> (n & 63) & 1) {
                i = n;
                black_bits[i >> 6] &= ~(uint64_t(1) << (i & 63));
                if (k != last) points.push_back({int32_t(px), int32_t(py)});
                last = k;
                px += kStepX[k], py += kStepY[k];
                paint_walked(pixel(r, px, py));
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
    points.resize(begin);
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

// A walk from (x, y) into paths, kept when it has two corners or more.
void walk_from(const Pixels& r, Bits* bits, size_t x, size_t y, int search,
               trace::CornerPaths& paths) {
    const size_t begin = paths.corners.size();
    const int64_t sx = static_cast<int64_t>(x), sy = static_cast<int64_t>(y);
    if (bits)
        walk_bits(r, *bits, sx, sy, search, paths.corners);
    else
        walk_pixels(r, sx, sy, search, paths.corners);
    if (paths.corners.size() - begin >= 2)
        paths.ends.push_back(paths.corners.size());
    else
        paths.corners.resize(begin);
}

// Row y of the scan, from the pixels.
void scan_pixels(const Pixels& r, Bits* bits, size_t y, trace::CornerPaths& paths) {
    const unsigned char* row = r.at(y * r.columns);
    for (size_t x = next_black(row, 0, r.columns); x < r.columns;) {
        if (four_inside(r, x, y)) {
            x = next_black(row, x + 4, r.columns);
            continue;
        }
        int search = start_search(r, static_cast<int64_t>(x), static_cast<int64_t>(y));
        if (search >= 0) walk_from(r, bits, x, y, search, paths);
        x = next_black(row, x + 1, r.columns);
    }
}

// Row y of the scan, from the bits, where red 0 is walkable and anything else red 255: a black
// pixel starts a walk searching from 1 when its left is not walkable, and from 2 when its left,
// right and upper neighbours are and the lower one is not. Walks only take black bits away, so
// the starts of a word are read again after each walk.
void scan_bits(const Pixels& r, Bits& b, size_t y, trace::CornerPaths& paths) {
    const size_t n = b.words;
    const uint64_t* open = &b.open[b.row(y)];
    const uint64_t* up = open - n;
    const uint64_t* down = open + n;
    const uint64_t* black = &b.black[b.row(y)];
    for (size_t j = 0; j < n; ++j) {
        const uint64_t here = open[j];
        const uint64_t left = here << 1 | (j > 0 ? open[j - 1] >> 63 : 0);
        const uint64_t right = here >> 1 | (j + 1 < n ? open[j + 1] << 63 : 0);
        const uint64_t from1 = ~left, from2 = left & right & up[j] & ~down[j];
        uint64_t starts = black[j] & (from1 | from2);
        while (starts) {
            const int bit = std::countr_zero(starts);
            const size_t x = j * 64 + size_t(bit);
            walk_from(r, &b, x, y, from1 >> bit & 1 ? 1 : 2, paths);
            starts &= black[j] & ~((uint64_t(2) << bit) - 1);
        }
    }
}

// The bits are kept from call to call until DeleteAllPath: a trace dialog samples again on every
// change, and fresh pages are slow to come by.
Bits& kept_bits() {
    static Bits bits;
    return bits;
}

} // namespace

void trace::release_sampling_memory() noexcept {
    Bits& b = kept_bits();
    std::vector<uint64_t>().swap(b.open);
    std::vector<uint64_t>().swap(b.black);
    CornerPaths& c = corner_paths();
    c.pending = false;
    c.straightened = false;
    std::vector<Corner>().swap(c.corners);
    std::vector<size_t>().swap(c.ends);
    std::vector<unsigned char>().swap(c.kept);
}

extern "C" void OutlineSampling(const TraceRaster* raster) {
    trace::Progress& progress = trace::progress();
    progress.stop = 0;
    progress.done = 0;
    // The list's old paths go without being made into full points first.
    trace::CornerPaths& paths = trace::corner_paths();
    paths.pending = false;
    paths.straightened = false;
    paths.kept.clear();
    paths.corners.clear();
    paths.ends.clear();
    trace::path_list().clear();
    Pixels r;
    if (!trace::view_raster(raster, &r)) {
        progress.total = 0;
        return;
    }
    progress.total = saturate(r.count());
    // No pixels, no scan: a raster of 0 columns may still claim 2^31 rows.
    if (r.count() == 0) return;

    trace::rewriting_list([&] {
        Bits* bits = map_raster(r, kept_bits()) ? &kept_bits() : nullptr;
        for (size_t y = 0; y < r.rows; ++y) {
            if (bits && bits->red_is_open)
                scan_bits(r, *bits, y, paths);
            else
                scan_pixels(r, bits, y, paths);
            progress.done = saturate((y + 1) * r.columns);
            if (progress.stop == 1) break;
        }
        paths.pending = true;
    });
}
