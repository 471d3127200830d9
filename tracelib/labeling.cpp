// Keeps one 8-connected black region of a raster.
//
// Connected components over runs: one pass down the rows records each run of black pixels and
// joins it to the runs of the row above that touch it (corners included) in a union-find
// forest; a second pass, over the recorded runs, paints white the runs of every other
// component and whatever is neither black nor white. This gives the same pixels as two-pass
// label merging, in time linear in the raster size, reading the raster row by row once (a
// flood fill walking tall thin shapes row to row is far slower on large rasters). Each row is
// read into black bits first and its runs found a word at a time, so that paper and ink cost no
// branch a pixel. A run costs 12 bytes, and there is at most one for every two pixels.
#include "trace_state.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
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

// Runs as columns [start, end], in scan order; a run's index is its id in the forest.
struct Runs {
    std::vector<uint32_t> start, end, parent;
    std::vector<uint32_t> row_first; // index of each row's first run; one more entry at the end
    std::vector<bool> row_mixed;     // the row has pixels neither black nor white
    std::vector<uint64_t> bits;      // the black bits of the row being read
};

// The runs are kept from call to call until DeleteAllPath, as the bits of boundary following
// are: fresh pages are slow to come by, and a trace dialog labels again on every change.
Runs& kept_runs() {
    static Runs runs;
    return runs;
}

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

// The black bits of the n <= 64 pixels from p; mixed is set when one is neither black nor white.
uint64_t black_word(const unsigned char* p, size_t n, bool& mixed) {
    uint64_t w = 0;
    for (size_t i = 0; i < n; ++i, p += 4) {
        const uint32_t c = colour(p);
        w |= uint64_t(c == 0) << i;
        mixed |= c != 0 && c != kColour;
    }
    return w;
}

// A row as black bits, 64 pixels to a word; true when the row holds a pixel neither black nor
// white.
bool black_bits(const unsigned char* row, size_t n, uint64_t* bits) {
    bool mixed = false;
    for (size_t x = 0; x < n; x += 64)
        bits[x / 64] = black_word(row + x * 4, n - x < 64 ? n - x : 64, mixed);
    return mixed;
}

#if defined(__x86_64__)
#define AVX2 __attribute__((target("avx2")))

AVX2 __m256i load8(const unsigned char* row, size_t x) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x * 4));
}

// black_bits eight pixels to an instruction, and paper and ink 32 at a time. bits must be 0.
AVX2 bool black_bits_avx2(const unsigned char* row, size_t n, uint64_t* bits) {
    const __m256i channels = _mm256_set1_epi32(int32_t(kColour));
    const __m256i zero = _mm256_setzero_si256();
    unsigned mixed = 0;
    size_t x = 0;
    auto eight = [&](size_t at) AVX2 {
        const __m256i c = _mm256_and_si256(load8(row, at), channels);
        const __m256i black = _mm256_cmpeq_epi32(c, zero);
        const __m256i white = _mm256_cmpeq_epi32(c, channels);
        mixed |= ~unsigned(_mm256_movemask_epi8(_mm256_or_si256(black, white)));
        bits[at / 64] |= uint64_t(unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(black))))
                         << (at % 64);
    };
    for (; x + 32 <= n; x += 32) {
        const __m256i v0 = load8(row, x), v1 = load8(row, x + 8), v2 = load8(row, x + 16),
                      v3 = load8(row, x + 24);
        const __m256i all = _mm256_and_si256(_mm256_and_si256(v0, v1), _mm256_and_si256(v2, v3));
        if (_mm256_testc_si256(all, channels)) continue; // all white
        const __m256i any = _mm256_or_si256(_mm256_or_si256(v0, v1), _mm256_or_si256(v2, v3));
        if (_mm256_testz_si256(any, channels)) { // all black
            bits[x / 64] |= uint64_t(0xFFFFFFFFu) << (x % 64);
            continue;
        }
        for (size_t i = x; i < x + 32; i += 8)
            eight(i);
    }
    for (; x + 8 <= n; x += 8)
        eight(x);
    bool tail_mixed = false;
    // The tail starts on a multiple of eight, so its bits fit the word it starts in.
    if (x < n) bits[x / 64] |= black_word(row + x * 4, n - x, tail_mixed) << (x % 64);
    return mixed != 0 || tail_mixed;
}
#undef AVX2
#endif

// Records the runs of a row from its black bits, a word at a time: a run starts at a black bit
// whose left neighbour is not black and ends at one whose right neighbour is not, and the starts
// and ends of a row alternate.
void record_runs(const uint64_t* bits, size_t words, Runs& runs) {
    bool in_run = false;
    size_t start = 0;
    uint64_t carry = 0; // the last bit of the word before
    for (size_t j = 0; j < words; ++j) {
        const uint64_t w = bits[j];
        const uint64_t next = j + 1 < words ? bits[j + 1] & 1 : 0;
        uint64_t starts = w & ~(w << 1 | carry);
        uint64_t ends = w & ~(w >> 1 | next << 63);
        carry = w >> 63;
        for (;;) {
            if (!in_run) {
                if (!starts) break;
                start = j * 64 + size_t(std::countr_zero(starts));
                starts &= starts - 1;
                in_run = true;
            }
            if (!ends) break; // the run goes on into the next word
            runs.start.push_back(uint32_t(start));
            runs.end.push_back(uint32_t(j * 64 + size_t(std::countr_zero(ends))));
            runs.parent.push_back(uint32_t(runs.parent.size()));
            ends &= ends - 1;
            in_run = false;
        }
    }
}

// Records the runs of one row; true when the row holds a pixel neither black nor white.
bool record_row(const unsigned char* row, size_t n, Runs& runs) {
    std::vector<uint64_t>& bits = runs.bits;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
#endif
    bool mixed;
#if defined(__x86_64__)
    if (avx2) {
        std::fill(bits.begin(), bits.end(), 0);
        mixed = black_bits_avx2(row, n, bits.data());
    } else
#endif
        mixed = black_bits(row, n, bits.data());
    record_runs(bits.data(), bits.size(), runs);
    return mixed;
}

// Records every run and builds the forest; returns the id of the run holding (sx, sy).
uint32_t join_runs(const Pixels& r, size_t sx, size_t sy, Runs& runs) {
    uint32_t seed = 0;
    runs.row_first.reserve(r.rows + 1);
    runs.row_mixed.reserve(r.rows);
    runs.bits.resize((r.columns + 63) / 64);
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
    // The runs are far apart in memory and known ahead: asking for the pixels of a run some runs
    // before it is painted keeps many reads of the raster going at once.
    constexpr uint32_t kAhead = 16;
    const uint32_t count = runs.row_first[r.rows];
    size_t ahead_row = 0;
    uint32_t ahead = 0;
    auto fetch_ahead = [&] {
        if (ahead >= count) return;
        while (runs.row_first[ahead_row + 1] <= ahead)
            ++ahead_row;
        const unsigned char* row = r.at(ahead_row * r.columns);
        __builtin_prefetch(row + size_t(runs.start[ahead]) * 4, 1);
        __builtin_prefetch(row + size_t(runs.end[ahead]) * 4, 1);
        ++ahead;
    };
    for (uint32_t i = 0; i < kAhead; ++i)
        fetch_ahead();
    for (size_t y = 0; y < r.rows; ++y) {
        unsigned char* row = r.at(y * r.columns);
        size_t x = 0;
        for (uint32_t k = runs.row_first[y]; k < runs.row_first[y + 1]; ++k) {
            fetch_ahead();
            if (runs.row_mixed[y]) paint_white(row, x, runs.start[k]);
            if (find_root(runs.parent, k) != root) paint_white(row, runs.start[k], runs.end[k] + 1);
            x = size_t(runs.end[k]) + 1;
        }
        if (runs.row_mixed[y]) paint_white(row, x, r.columns);
    }
}

} // namespace

void trace::release_labeling_memory() noexcept {
    Runs none;
    std::swap(none, kept_runs());
}

extern "C" bool labeling(const TraceRaster* raster, int32_t x, int32_t y) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return false;
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= r.columns || static_cast<size_t>(y) >= r.rows)
        return false;
    const size_t sx = static_cast<size_t>(x), sy = static_cast<size_t>(y);
    if (!trace::is_black(r.at(sy * r.columns + sx))) return false;
    // Run ids are 32-bit, and a raster has at most a run for every two pixels.
    if (r.count() / 2 >= UINT32_MAX) return false;

    Runs& runs = kept_runs();
    for (auto* v : {&runs.start, &runs.end, &runs.parent, &runs.row_first})
        v->clear();
    runs.row_mixed.clear();
    uint32_t seed;
    try {
        seed = join_runs(r, sx, sy, runs);
    } catch (const std::bad_alloc&) {
        return false; // nothing painted yet
    }
    paint_component(r, runs, find_root(runs.parent, seed));
    return true;
}
