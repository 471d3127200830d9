// Binarisation, combination, inversion and the morphological smoothing of rasters.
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

// Below this many pixels a per-call table of blue limits costs more than it saves.
constexpr size_t kBlueLimitWorthIt = 1 << 18;

#if defined(__x86_64__)
// The grey formula on four pixels at a time, in the same double arithmetic in the same order
// as one at a time (a product and a sum round alike in any lane), so the pixels come out the
// same; reading and writing whole pixels, it runs at about the speed of copying them. Returns
// the number of pixels done.
__attribute__((target("avx2"))) size_t binarise_by_four(unsigned char* data, size_t count,
                                                        double threshold) {
    const __m256d red = _mm256_set1_pd(0.299), green = _mm256_set1_pd(0.587),
                  blue = _mm256_set1_pd(0.114), limit = _mm256_set1_pd(threshold);
    const __m128i low_byte = _mm_set1_epi32(0xFF);
    const __m256i even_words = _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0);
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        unsigned char* p = data + i * 4;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m256d r = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(v, 8), low_byte));
        const __m256d g = _mm256_cvtepi32_pd(_mm_and_si128(_mm_srli_epi32(v, 16), low_byte));
        const __m256d b = _mm256_cvtepi32_pd(_mm_srli_epi32(v, 24));
        const __m256d grey = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(g, green), _mm256_mul_pd(r, red)), _mm256_mul_pd(b, blue));
        const __m256d white = _mm256_cmp_pd(grey, limit, _CMP_GE_OQ);
        const __m128i mask = _mm256_castsi256_si128(
            _mm256_permutevar8x32_epi32(_mm256_castpd_si256(white), even_words));
        const __m128i out =
            _mm_or_si128(_mm_and_si128(v, low_byte), _mm_andnot_si128(low_byte, mask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }
    return i;
}

// The same eight pixels at a time, where the processor has AVX-512.
__attribute__((target("avx512f,avx512dq"))) size_t
binarise_by_eight(unsigned char* data, size_t count, double threshold) {
    const __m512d red = _mm512_set1_pd(0.299), green = _mm512_set1_pd(0.587),
                  blue = _mm512_set1_pd(0.114), limit = _mm512_set1_pd(threshold);
    const __m256i low_byte = _mm256_set1_epi32(0xFF);
    // The masked conversions (all lanes kept) start from zero rather than an undefined value,
    // which GCC 12 warns about.
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        unsigned char* p = data + i * 4;
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m512d r =
            _mm512_maskz_cvtepi32_pd(0xFF, _mm256_and_si256(_mm256_srli_epi32(v, 8), low_byte));
        const __m512d g =
            _mm512_maskz_cvtepi32_pd(0xFF, _mm256_and_si256(_mm256_srli_epi32(v, 16), low_byte));
        const __m512d b = _mm512_maskz_cvtepi32_pd(0xFF, _mm256_srli_epi32(v, 24));
        const __m512d grey = _mm512_add_pd(
            _mm512_add_pd(_mm512_mul_pd(g, green), _mm512_mul_pd(r, red)), _mm512_mul_pd(b, blue));
        const __mmask8 white = _mm512_cmp_pd_mask(grey, limit, _CMP_GE_OQ);
        const __m256i mask = _mm512_maskz_cvtepi64_epi32(0xFF, _mm512_movm_epi64(white));
        const __m256i out =
            _mm256_or_si256(_mm256_and_si256(v, low_byte), _mm256_andnot_si256(low_byte, mask));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), out);
    }
    return i;
}

bool have_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

bool have_avx512() {
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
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
    // grey = (green * 0.587 + red * 0.299) + blue * 0.114, summed in this order. The products
    // come from tables, which gives the very same doubles.
    double red[256], green[256], blue[256];
    for (int v = 0; v < 256; ++v) {
        red[v] = v * 0.299;
        green[v] = v * 0.587;
        blue[v] = v * 0.114;
    }
    unsigned char* begin = r.data;
#if defined(__x86_64__)
    if (have_avx512()) begin += binarise_by_eight(begin, r.count(), threshold) * 4;
    if (have_avx2())
        begin += binarise_by_four(begin, size_t(r.data + r.count() * 4 - begin) / 4, threshold) * 4;
#endif
    unsigned char* const end = r.data + r.count() * 4;
    if (begin == end) return;
    // For a large raster, the least blue that makes each green and red pair white: the rounded
    // sum grows with blue, so a pixel is white exactly when its blue reaches that limit.
    std::unique_ptr<uint16_t[]> limit;
    if (size_t(end - begin) / 4 >= kBlueLimitWorthIt)
        limit.reset(new (std::nothrow) uint16_t[256 * 256]);
    if (!limit) {
        for (unsigned char* p = begin; p != end; p += 4) {
            double grey = (green[p[2]] + red[p[1]]) + blue[p[3]];
            paint(p, grey >= threshold ? 255 : 0);
        }
        return;
    }
    for (int g = 0; g < 256; ++g)
        for (int rd = 0; rd < 256; ++rd) {
            const double sum = green[g] + red[rd];
            int lo = 0, hi = 256; // the answer lies in [lo, hi]; 256 means never white
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (sum + blue[mid] >= threshold)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            limit[g * 256 + rd] = static_cast<uint16_t>(lo);
        }
    for (unsigned char* p = begin; p != end; p += 4)
        paint(p, p[3] >= limit[p[2] * 256 + p[1]] ? 255 : 0);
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
