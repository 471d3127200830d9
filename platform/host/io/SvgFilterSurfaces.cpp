// Noise, convolution kernels and lit surfaces for the filter graph. Noise follows the reference
// algorithm the SVG 1.1 recommendation publishes, so that a seed draws the same pattern as in
// viewers; kernels step a kernel unit apart on the page, so that a picture drawn finer than
// the screen shows the same effect.
#include "SvgFilterSurfaces.h"

#include <algorithm>
#include <cmath>

#include "SvgGeometry.h"

namespace qmio::svgread {

using qmdoc::Matrix;
using qmdoc::Point;

namespace {

// ---- Noise --------------------------------------------------------------------------------

constexpr int kLattice = 0x100, kMask = 0xff, kPerlin = 0x1000;
// Random uses these four together, and every seed it returns lies in 1..kRandM - 1.
constexpr long kRandM = 2147483647, kRandA = 16807, kRandQ = 127773, kRandR = 2836;

// Brings any seed into 1..kRandM - 1. Zero or negative seeds are folded by their remainder and
// moved up by one, so 0 gives 1 and -5 gives 6; seeds above the range are capped.
long SetupSeed(long seed) {
    if (seed <= 0) seed = -(seed % (kRandM - 1)) + 1;
    if (seed > kRandM - 1) seed = kRandM - 1;
    return seed;
}

// Steps the seed once and lifts a nonpositive result by kRandM, so the value stays positive and
// can be fed straight back in. Each draw depends on the one before, so the order of draws in
// InitNoise fixes the pattern a seed gives.
long Random(long seed) {
    long r = kRandA * (seed % kRandQ) - kRandR * (seed / kRandQ);
    return r <= 0 ? r + kRandM : r;
}

// The lattice and gradients a seed gives.
struct Noise {
    // A shuffled order of 0..kLattice-1, repeated in the upper half with two extra entries, so
    // selector[i + by] with both indices below kLattice stays inside the array.
    int selector[kLattice + kLattice + 2];
    // One unit gradient per lattice entry for each of the four output channels, mirrored upward in
    // the same way as selector.
    double gradient[4][kLattice + kLattice + 2][2];
};

// Draws every gradient first, channel by channel, and then shuffles the selector from the same
// seed stream; changing this order changes every pattern. Each component is (seed % (2 * kLattice)
// - kLattice) / kLattice, which lies in [-1, 1), and each pair is then scaled to unit length,
// except a zero pair, which stays zero.
void InitNoise(Noise& n, long seed) {
    seed = SetupSeed(seed);
    int i = 0;
    for (int k = 0; k < 4; ++k)
        for (i = 0; i < kLattice; ++i) {
            n.selector[i] = i;
            for (int j = 0; j < 2; ++j) {
                seed = Random(seed);
                n.gradient[k][i][j] = double((seed % (kLattice + kLattice)) - kLattice) / kLattice;
            }
            double* g = n.gradient[k][i];
            double s = std::sqrt(g[0] * g[0] + g[1] * g[1]);
            if (s > 0) g[0] /= s, g[1] /= s;
        }
    // i equals kLattice after the loops, so this swaps each entry from kLattice - 1 down to 1 with
    // a randomly drawn one.
    while (--i) {
        int k = n.selector[i];
        seed = Random(seed);
        int j = int(seed % kLattice);
        n.selector[i] = n.selector[j];
        n.selector[j] = k;
    }
    // Copies kLattice + 2 entries upward, so every index up to 2 * kLattice + 1 reads the same
    // values as its low counterpart.
    for (i = 0; i < kLattice + 2; ++i) {
        n.selector[kLattice + i] = n.selector[i];
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 2; ++j)
                n.gradient[k][kLattice + i][j] = n.gradient[k][i][j];
    }
}

// The number of lattice cells a stitched tile spans, and the lattice positions past which noise
// wraps back by that span; TurbulenceImage doubles both with each octave.
struct Stitch {
    int64_t width = 0, height = 0, wrap_x = 0, wrap_y = 0;
};

// A curve with zero slope at 0 and 1, for example SCurve(0.5) = 0.5 and SCurve(0.25) = 0.15625.
double SCurve(double t) {
    return t * t * (3 - 2 * t);
}

double Lerp(double t, double a, double b) {
    return a + t * (b - a);
}

// A whole lattice position, within what 64 bits hold however far out the noise is asked.
int64_t Whole(double t) {
    return int64_t(std::clamp(t, -1e11, 1e11));
}

// Gradient noise for one channel. Each of the four lattice corners around the point contributes
// the dot product of its gradient with the offset to the point, and SCurve of the fractional
// position blends them. Adding kPerlin keeps positions positive for vx above -kPerlin, so
// truncation gives the cell's lower corner.
double Noise2(const Noise& n, int channel, double vx, double vy, const Stitch* stitch) {
    double t = vx + kPerlin;
    // Masked after stitching, which compares whole lattice positions.
    int64_t bx0 = Whole(t), bx1 = bx0 + 1;
    double rx0 = t - double(bx0), rx1 = rx0 - 1;
    t = vy + kPerlin;
    int64_t by0 = Whole(t), by1 = by0 + 1;
    double ry0 = t - double(by0), ry1 = ry0 - 1;
    // A corner at or past the wrap position is moved back one tile width, so the last column of
    // cells reads the same lattice values as the first; width 4 and wrap_x 4102 send corner 4102
    // to 4098.
    if (stitch) {
        if (bx0 >= stitch->wrap_x) bx0 -= stitch->width;
        if (bx1 >= stitch->wrap_x) bx1 -= stitch->width;
        if (by0 >= stitch->wrap_y) by0 -= stitch->height;
        if (by1 >= stitch->wrap_y) by1 -= stitch->height;
    }
    // Masking brings each corner into 0..kLattice-1, so every selector index below stays within
    // the doubled table.
    bx0 &= kMask, bx1 &= kMask, by0 &= kMask, by1 &= kMask;
    int64_t i = n.selector[bx0], j = n.selector[bx1];
    int64_t b00 = n.selector[i + by0], b10 = n.selector[j + by0];
    int64_t b01 = n.selector[i + by1], b11 = n.selector[j + by1];
    double sx = SCurve(rx0), sy = SCurve(ry0);
    // u and v are the lower row's left and right contributions, blended by sx. The upper row is
    // handled the same way, and sy blends the two rows.
    const double* q = n.gradient[channel][b00];
    double u = rx0 * q[0] + ry0 * q[1];
    q = n.gradient[channel][b10];
    double v = rx1 * q[0] + ry0 * q[1];
    double a = Lerp(sx, u, v);
    q = n.gradient[channel][b01];
    u = rx0 * q[0] + ry1 * q[1];
    q = n.gradient[channel][b11];
    v = rx1 * q[0] + ry1 * q[1];
    double b = Lerp(sx, u, v);
    return Lerp(sy, a, b);
}

// A base frequency fitted to a tile so that a whole number of lattice cells spans it.
double StitchFrequency(double f, double size) {
    // Zero stays zero. Otherwise the code takes whichever neighbouring frequency gives a whole
    // cell count and is nearer by ratio: size 100 and f 0.047 give lo 0.04 and hi 0.05, and 1.175
    // exceeds about 1.064, so the result is 0.05. A lo of zero is never chosen.
    if (f == 0) return f;
    double lo = std::floor(size * f) / size, hi = std::ceil(size * f) / size;
    return lo > 0 && f / lo < hi / f ? lo : hi;
}

// ---- Kernels ------------------------------------------------------------------------------

int32_t Wrap(long v, int32_t size) {
    // The remainder stays in 0..size-1 for negative v too, so -1 with size 5 gives 4. size must be
    // positive.
    return int32_t(((v % size) + size) % size);
}

// The pixel at (x, y) by the convolution's edge mode; null where it is transparent black.
const float* EdgePixel(const FilterImage& f, long x, long y, Convolution::Edge edge) {
    // Outside the picture, None yields null, Wrap tiles the picture, and any other mode repeats
    // the nearest edge pixel. The result points at four floats.
    if (x < 0 || y < 0 || x >= f.width || y >= f.height) {
        if (edge == Convolution::None) return nullptr;
        if (edge == Convolution::Wrap) {
            x = Wrap(x, f.width), y = Wrap(y, f.height);
        } else {
            x = std::clamp(x, 0L, long(f.width) - 1), y = std::clamp(y, 0L, long(f.height) - 1);
        }
    }
    return &f.px[(size_t(y) * size_t(f.width) + size_t(x)) * 4];
}

// A kernel unit in pixels along x and along y, at least one pixel.
double UnitX(const FilterPrimitive& p, const Matrix& m, double screen) {
    // A given kernel unit is scaled by the length of a unit step along x under the matrix, so a
    // unit of 2 under a scale of 1.5 spans 3 pixels. Without one, the screen pixel is used.
    return std::max(1.0, p.unit_x > 0 ? p.unit_x * std::hypot(m.a, m.b) : screen);
}
double UnitY(const FilterPrimitive& p, const Matrix& m, double screen) {
    return std::max(1.0, p.unit_y > 0 ? p.unit_y * std::hypot(m.c, m.d) : screen);
}

// Coordinates are clamped to the picture, so the surface repeats its edge heights.
float Alpha(const FilterImage& f, long x, long y) {
    x = std::clamp(x, 0L, long(f.width) - 1), y = std::clamp(y, 0L, long(f.height) - 1);
    return f.px[(size_t(y) * size_t(f.width) + size_t(x)) * 4 + 3];
}

// A zero vector is returned unchanged instead of being divided by zero.
std::array<double, 3> Normalized(std::array<double, 3> v) {
    double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (l > 0)
        for (double& c : v)
            c /= l;
    return v;
}

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

// Four floats per pixel, row by row, all zero.
FilterImage Blank(int32_t width, int32_t height) {
    return {width, height, std::vector<float>(size_t(width) * size_t(height) * 4, 0.0f)};
}

// The sRGB decoding curve: linear below 0.04045 and a power curve above, so 0.5 becomes about
// 0.214.
float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Pixel centres must be mapped back to user units, so a matrix with no inverse leaves the picture
// transparent. Only pixels in box are written.
FilterImage TurbulenceImage(const FilterPrimitive& p, const Matrix& m, int32_t width,
                            int32_t height, const Box& box, const PixelBox& area) {
    FilterImage f = Blank(width, height);
    Matrix back;
    if (!Invert(m, &back)) return f;
    const Turbulence& t = p.turbulence;
    Noise noise;
    // The seed is clamped and truncated so the conversion to long is defined for any seed value.
    InitNoise(noise, long(std::trunc(std::clamp(t.seed, -2e9, 2e9))));
    double fx = t.fx, fy = t.fy;
    Stitch first;
    if (t.stitch) { // the subregion in user units
        // The subregion's corners are taken back to user units; min and abs allow for a matrix
        // that flips an axis.
        Point a = Apply(back, {area.left, area.top}), b = Apply(back, {area.right, area.bottom});
        double x = std::min(a.h, b.h), y = std::min(a.v, b.v);
        double w = std::abs(b.h - a.h), h = std::abs(b.v - a.v);
        fx = StitchFrequency(fx, w), fy = StitchFrequency(fy, h);
        // The tile size in whole lattice cells, and the lattice positions of its right and bottom
        // edges, including the kPerlin offset that Noise2 adds.
        first.width = Whole(w * fx + 0.5), first.height = Whole(h * fy + 0.5);
        first.wrap_x = Whole(x * fx + kPerlin + double(first.width));
        first.wrap_y = Whole(y * fy + kPerlin + double(first.height));
    }
    for (int32_t py = box.y0; py < box.y1; ++py)
        for (int32_t px = box.x0; px < box.x1; ++px) {
            Point u = Apply(back, {px + 0.5, py + 0.5});
            float* q = &f.px[(size_t(py) * size_t(width) + size_t(px)) * 4];
            double value[4];
            for (int c = 0; c < 4; ++c) {
                // Each channel restarts from the first octave's stitch, because the octave loop
                // doubles it in place.
                Stitch stitch = first;
                double sum = 0, vx = u.h * fx, vy = u.v * fy, ratio = 1;
                for (int o = 0; o < t.octaves; ++o) {
                    double v = Noise2(noise, c, vx, vy, t.stitch ? &stitch : nullptr);
                    // Each octave doubles the frequency and halves the weight, so three octaves
                    // sum v0 + v1 / 2 + v2 / 4. Turbulence sums absolute values; fractal noise
                    // keeps signs and is mapped from [-1, 1] to [0, 1] below.
                    sum += (t.fractal ? v : std::abs(v)) / ratio;
                    vx *= 2, vy *= 2, ratio *= 2;
                    if (!t.stitch) continue;
                    // Within 64 bits: 24 doublings of at most 10^11.
                    stitch.width *= 2, stitch.wrap_x = 2 * stitch.wrap_x - kPerlin;
                    stitch.height *= 2, stitch.wrap_y = 2 * stitch.wrap_y - kPerlin;
                }
                value[c] = std::clamp(t.fractal ? (sum + 1) / 2 : sum, 0.0, 1.0);
            }
            // Colour is stored premultiplied by the noise's own alpha channel.
            for (int c = 0; c < 3; ++c)
                q[c] = float(value[c] * value[3]);
            q[3] = float(value[3]);
        }
    return f;
}

// Covers the whole picture. Each tap reads the pixel (j - target_x) kernel units away, rounded to
// whole pixels, so with unit 2 and target 1 a three-wide kernel reads x - 2, x and x + 2.
FilterImage Convolve(const FilterImage& in, const FilterPrimitive& p, const Matrix& m,
                     double screen) {
    const Convolution& k = p.convolution;
    FilterImage f = Blank(in.width, in.height);
    double ux = UnitX(p, m, screen), uy = UnitY(p, m, screen);
    for (long y = 0; y < in.height; ++y)
        for (long x = 0; x < in.width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int i = 0; i < k.order_y; ++i)
                for (int j = 0; j < k.order_x; ++j) {
                    long sx = x + std::lround((j - k.target_x) * ux);
                    long sy = y + std::lround((i - k.target_y) * uy);
                    const float* s = EdgePixel(in, sx, sy, k.edge);
                    if (!s) continue;
                    // The kernel is read turned a half turn, so tap (0, 0) of a 3x3 kernel takes
                    // kernel[8].
                    double w =
                        k.kernel[size_t((k.order_y - i - 1) * k.order_x + (k.order_x - j - 1))];
                    double a = s[3];
                    for (int c = 0; c < 4; ++c) {
                        double v = s[c];
                        // With preserve_alpha, colour is unpremultiplied before weighting, and a
                        // fully transparent pixel contributes black.
                        if (k.preserve_alpha && c < 3) v = a > 0 ? v / a : 0;
                        sum[c] += v * w;
                    }
                }
            float* q = &f.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4];
            // preserve_alpha keeps the source alpha and premultiplies the clamped colour by it.
            // Otherwise alpha comes from the weighted sum, and each colour is clamped to that
            // alpha so the result stays valid premultiplied colour.
            double a = k.preserve_alpha ? in.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4 + 3]
                                        : std::clamp(sum[3] / k.divisor + k.bias, 0.0, 1.0);
            for (int c = 0; c < 3; ++c) {
                double v = sum[c] / k.divisor + k.bias;
                q[c] =
                    float(k.preserve_alpha ? std::clamp(v, 0.0, 1.0) * a : std::clamp(v, 0.0, a));
            }
            q[3] = float(a);
        }
    return f;
}

// A matrix with no inverse gives a transparent picture; otherwise only box is written. Heights are
// the input's alpha times surface_scale.
FilterImage Light(const FilterImage& in, const FilterPrimitive& p, const Matrix& m, double screen,
                  const Box& box) {
    const Lighting& l = p.lighting;
    FilterImage f = Blank(in.width, in.height);
    Matrix back;
    if (!Invert(m, &back)) return f;
    // Rounded to whole pixels, because heights are read at pixel offsets.
    long ux = std::lround(UnitX(p, m, screen)), uy = std::lround(UnitY(p, m, screen));
    double rgb[3];
    for (int c = 0; c < 3; ++c) {
        float v = float(std::clamp(l.color[size_t(c)], 0.0, 1.0));
        // The light colour is converted when the primitive works in linear light.
        rgb[c] = p.linear ? ToLinear(v) : v;
    }
    double az = l.azimuth * M_PI / 180, el = l.elevation * M_PI / 180;
    // The unit vector toward a distant light, with azimuth around the page plane and elevation
    // above it; azimuth 0 and elevation 0 give (1, 0, 0).
    std::array<double, 3> distant = {std::cos(az) * std::cos(el), std::sin(az) * std::cos(el),
                                     std::sin(el)};
    std::array<double, 3> spot =
        Normalized({l.points_at[0] - l.position[0], l.points_at[1] - l.position[1],
                    l.points_at[2] - l.position[2]});
    // The cosine of the cone's half angle, capped at 90 degrees. With no cone the value is -2,
    // below any cosine, so only the along <= 0 test cuts the light.
    double cone = l.cone ? std::cos(std::min(std::abs(*l.cone), 90.0) * M_PI / 180) : -2;
    for (long y = box.y0; y < box.y1; ++y)
        for (long x = box.x0; x < box.x1; ++x) {
            auto a = [&](long dx, long dy) { return double(Alpha(in, x + dx * ux, y + dy * uy)); };
            // Sobel's gradient of the heights, a kernel unit apart.
            double nx =
                -l.surface_scale / 4 *
                ((a(1, -1) + 2 * a(1, 0) + a(1, 1)) - (a(-1, -1) + 2 * a(-1, 0) + a(-1, 1)));
            double ny =
                -l.surface_scale / 4 *
                ((a(-1, 1) + 2 * a(0, 1) + a(1, 1)) - (a(-1, -1) + 2 * a(0, -1) + a(1, -1)));
            // The surface normal; a flat region, where all sampled alphas are equal, gives (0, 0,
            // 1).
            std::array<double, 3> n = Normalized({nx, ny, 1});
            std::array<double, 3> to_light = distant;
            double strength = 1;
            if (l.source != Lighting::Distant) {
                // Point and spot lights sit in user units, so the pixel centre is mapped back and
                // raised to its height.
                Point u = Apply(back, {x + 0.5, y + 0.5});
                double z = l.surface_scale * a(0, 0);
                to_light =
                    Normalized({l.position[0] - u.h, l.position[1] - u.v, l.position[2] - z});
                if (l.source == Lighting::Spot) {
                    // The cosine between the spot axis and the direction from the light to this
                    // point. Strength is that cosine raised to spot_exponent, or zero outside the
                    // cone or behind the light.
                    double along = -Dot(to_light, spot);
                    strength = along < cone || along <= 0 ? 0 : std::pow(along, l.spot_exponent);
                }
            }
            double shade;
            if (l.specular) {
                // Specular shading uses the half vector between the light direction and the
                // viewer, who looks straight down the z axis.
                std::array<double, 3> half =
                    Normalized({to_light[0], to_light[1], to_light[2] + 1});
                shade = l.constant * std::pow(std::max(Dot(n, half), 0.0), l.exponent);
            } else {
                shade = l.constant * std::max(Dot(n, to_light), 0.0);
            }
            float* q = &f.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4];
            double most = 0;
            for (int c = 0; c < 3; ++c) {
                q[c] = float(std::clamp(shade * strength * rgb[c], 0.0, 1.0));
                most = std::max(most, double(q[c]));
            }
            // Specular output is as opaque as its brightest channel; diffuse output is opaque.
            q[3] = l.specular ? float(most) : 1.0f;
        }
    return f;
}

} // namespace qmio::svgread
