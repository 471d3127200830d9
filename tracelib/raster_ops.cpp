// Binarisation, combination, inversion and the morphological smoothing of rasters.
#include "range_workers.h"
#include "trace_state.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

using trace::is_black;
using trace::is_white;
using trace::paint;
using trace::Pixels;

namespace {

bool same_size(const Pixels& a, const Pixels& b) {
    return a.rows == b.rows && a.columns == b.columns;
}

// The 8-neighbourhood, as (row step, column step).
constexpr int kNeighbour[8][2] = {{0, 1},  {1, 1},   {1, 0},  {1, -1},
                                  {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

template <typename Test> bool any_neighbour(const Pixels& r, size_t x, size_t y, Test test) {
    for (const auto& step : kNeighbour) {
        size_t ny = y + static_cast<size_t>(step[0]);
        size_t nx = x + static_cast<size_t>(step[1]);
        // Unsigned wrap makes -1 large, so one compare per axis keeps us inside.
        if (ny >= r.rows || nx >= r.columns) continue;
        if (test(r.at(ny * r.columns + nx))) return true;
    }
    return false;
}

// Each pass reads only the raster as it was before it and writes the scratch copy.
void dilate(const Pixels& r, unsigned char* scratch) {
    std::memcpy(scratch, r.data, r.count() * 4);
    for (size_t y = 0; y < r.rows; ++y)
        for (size_t x = 0; x < r.columns; ++x) {
            size_t i = y * r.columns + x;
            if (!is_black(r.at(i)) && any_neighbour(r, x, y, is_black)) paint(scratch + i * 4, 0);
        }
    std::memcpy(r.data, scratch, r.count() * 4);
}

void erode(const Pixels& r, unsigned char* scratch) {
    std::memcpy(scratch, r.data, r.count() * 4);
    for (size_t y = 0; y < r.rows; ++y)
        for (size_t x = 0; x < r.columns; ++x) {
            size_t i = y * r.columns + x;
            if (is_black(r.at(i)) && any_neighbour(r, x, y, is_white)) paint(scratch + i * 4, 255);
        }
    std::memcpy(r.data, scratch, r.count() * 4);
}

// Below this many pixels for each, more threads binarise no faster: a pass over 4 MP took
// twice as long on eight threads as on two, starting them costing more than the pass.
constexpr size_t kPixelsAThread = size_t(1) << 21;

// The grey value is formed in whole thousandths, 587 green + 299 red + 114 blue, which is
// exact: in double products and sums a grey pixel of 55 of the 255 levels (128 among them) came
// out just below its level, so at a threshold equal to such a level the pixels of that very grey
// turned black. On a smooth picture thresholded at its middle grey that grew every edge by the
// band of pixels at the threshold and filled the narrow necks between shapes with ink.
inline int32_t grey_thousandths(const unsigned char* p) {
    return 587 * p[2] + 299 * p[1] + 114 * p[3];
}

// The least grey in thousandths whose value reaches the threshold: the one division by 1000,
// correctly rounded, keeps the order of exact values, so the test is the same as comparing the
// exact grey value with the threshold.
int32_t least_white(double threshold) {
    int32_t t = static_cast<int32_t>(std::ceil(threshold * 1000));
    while ((t - 1) / 1000.0 >= threshold)
        --t;
    while (t / 1000.0 < threshold)
        ++t;
    return t;
}

#if defined(__x86_64__)
// Eight pixels at a time in 16-bit multiply-adds: red and blue, then green, each pair of
// products summed into the pixel's 32 bits. Reading and writing whole pixels, it runs at about
// the speed of copying them. Returns the number of pixels done.
__attribute__((target("avx2"))) size_t binarise_by_eight(unsigned char* data, size_t count,
                                                         int32_t least) {
    const __m256i low_byte = _mm256_set1_epi32(0xFF), red_blue = _mm256_set1_epi32(0x00FF00FF);
    const __m256i red_blue_weights = _mm256_set1_epi32(299 | 114 << 16);
    const __m256i green_weight = _mm256_set1_epi32(587), below = _mm256_set1_epi32(least - 1);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        unsigned char* p = data + i * 4;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i rb = _mm256_and_si256(_mm256_srli_epi32(v, 8), red_blue);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(v, 16), low_byte);
        const __m256i grey = _mm256_add_epi32(_mm256_madd_epi16(rb, red_blue_weights),
                                              _mm256_madd_epi16(g, green_weight));
        const __m256i white = _mm256_cmpgt_epi32(grey, below);
        const __m256i out =
            _mm256_or_si256(_mm256_and_si256(v, low_byte), _mm256_andnot_si256(low_byte, white));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
    }
    return i;
}

bool have_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

} // namespace

extern "C" {

void Monochrome32(double threshold, TraceRaster* raster) {
    // Written so that NaN fails the range test as well.
    if (!(threshold >= 1.0 && threshold <= 255.0)) return;
    Pixels r;
    if (!trace::view_raster(raster, &r)) return;
    const int32_t least = least_white(threshold);
    trace::share_range(r.count(), kPixelsAThread, [&r, least](size_t from, size_t to) {
        unsigned char* p = r.at(from);
        unsigned char* const end = r.at(to);
#if defined(__x86_64__)
        if (have_avx2()) p += binarise_by_eight(p, to - from, least) * 4;
#endif
        for (; p != end; p += 4)
            paint(p, grey_thousandths(p) >= least ? 255 : 0);
    });
}

void SelectColorsMono(int32_t tolerance, TraceRaster* raster, const float colour[3]) {
    Pixels r;
    if (!colour || !trace::view_raster(raster, &r)) return;
    const float t = static_cast<float>(tolerance);
    float lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
        lo[c] = colour[c] - t;
        hi[c] = colour[c] + t;
    }
    const size_t n = r.count();
    for (size_t i = 0; i < n; ++i) {
        unsigned char* p = r.at(i);
        bool inside = true;
        for (int c = 0; c < 3 && inside; ++c) {
            float v = p[c + 1];
            inside = !(lo[c] > v || v > hi[c]);
        }
        paint(p, inside ? 0 : 255);
    }
}

void AddMonoRasterData(TraceRaster* target, const TraceRaster* source) {
    Pixels t, s;
    if (!trace::view_raster(target, &t) || !trace::view_raster(source, &s) || !same_size(t, s))
        return;
    const size_t n = t.count();
    for (size_t i = 0; i < n; ++i)
        if (is_black(s.at(i))) paint(t.at(i), 0);
}

void DelMonoRasterData(TraceRaster* target, const TraceRaster* source) {
    Pixels t, s;
    if (!trace::view_raster(target, &t) || !trace::view_raster(source, &s) || !same_size(t, s))
        return;
    const size_t n = t.count();
    for (size_t i = 0; i < n; ++i) {
        unsigned char* p = t.at(i);
        if (is_black(p)) {
            paint(p, 255);
        } else {
            const unsigned char* q = s.at(i);
            p[1] = q[1];
            p[2] = q[2];
            p[3] = q[3];
        }
    }
}

void TurnMonoRasterData(TraceRaster* raster) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return;
    const size_t n = r.count();
    for (size_t i = 0; i < n; ++i) {
        unsigned char* p = r.at(i);
        paint(p, is_black(p) ? 255 : 0);
    }
}

bool DilationContractionEffect(const TraceRaster* raster) {
    Pixels r;
    if (!trace::view_raster(raster, &r)) return false;
    if (r.count() == 0) return true;
    // One scratch copy serves all four passes; without it nothing is changed.
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[r.count() * 4]);
    if (!scratch) return false;
    dilate(r, scratch.get());
    erode(r, scratch.get());
    erode(r, scratch.get());
    dilate(r, scratch.get());
    return true;
}

} // extern "C"
