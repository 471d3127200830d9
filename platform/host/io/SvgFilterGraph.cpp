// The filter graph run over premultiplied float pixels, one function per primitive.
#include "SvgFilterGraph.h"
#include "SvgFilterSurfaces.h"

#include <algorithm>
#include <cmath>

#include "SvgGeometry.h"

namespace qmio::svgread {

using qmdoc::Matrix;
using qmdoc::Point;

namespace {

// One primitive's output as Evaluate keeps it. It holds the pixels, whether they are in linear RGB
// (so a reader working in the other space converts its own copy), and the clipped pixel box the
// primitive wrote. A tile reading this result takes that box as its tile.
struct Result {
    FilterImage image;
    bool linear = false;
    Box box;
};

float ToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Converts in place between sRGB and linear RGB. The curves work on unpremultiplied colour, so
// each component is divided by alpha, clamped to 0..1, converted and multiplied back. Pixels of
// zero alpha are skipped because they carry no colour to convert.
void ConvertSpace(FilterImage& f, bool to_linear) {
    for (size_t i = 0; i < f.px.size(); i += 4) {
        float a = f.px[i + 3];
        if (a <= 0) continue;
        for (size_t c = 0; c < 3; ++c) {
            float v = std::clamp(f.px[i + c] / a, 0.0f, 1.0f);
            f.px[i + c] = (to_linear ? ToLinear(v) : ToSrgb(v)) * a;
        }
    }
}

// Scale factors of user units to pixels along x and along y.
double ScaleX(const Matrix& m) {
    // The length of the image of the unit x vector, so a rotation does not change it: a 90 degree
    // turn with scale 2 (a = 0, b = 2) still gives 2.
    return std::hypot(m.a, m.b);
}
double ScaleY(const Matrix& m) {
    return std::hypot(m.c, m.d);
}

// ---- Blur ---------------------------------------------------------------------------------

// One box blur along a line of count pixels step floats apart (all four components): each
// pixel the mean of those from behind before it to ahead after it.
void BoxLine(float* line, size_t count, size_t step, int behind, int ahead,
             std::vector<float>& tmp) {
    // tmp holds the blurred line at four floats a pixel, so the running sums keep reading the
    // unchanged line; the result is copied back at the end.
    tmp.assign(count * 4, 0);
    // The window's width in pixels. Sums are divided by it even at the ends, where pixels off the
    // line count as transparent black, so the edges fade.
    double size = behind + ahead + 1;
    for (int c = 0; c < 4; ++c) {
        double sum = 0;
        auto at = [&](long i) {
            return i < 0 || i >= long(count) ? 0.0 : double(line[size_t(i) * step + size_t(c)]);
        };
        // The sum is primed with the window around pixel 0 and then slides. Each step drops the
        // pixel leaving at x - behind and adds the one entering at x + ahead + 1, so a line costs
        // time in its length whatever the window. With behind 1 and ahead 1, pixel x gets the mean
        // of x - 1, x and x + 1.
        for (long i = -behind; i <= ahead; ++i)
            sum += at(i);
        for (size_t x = 0; x < count; ++x) {
            tmp[x * 4 + size_t(c)] = float(sum / size);
            sum += at(long(x) + ahead + 1) - at(long(x) - behind);
        }
    }
    for (size_t x = 0; x < count; ++x)
        for (int c = 0; c < 4; ++c)
            line[x * step + size_t(c)] = tmp[x * 4 + size_t(c)];
}

// A Gaussian blur of deviation sigma pixels along one axis, as three box blurs (the box size
// SVG gives for it).
void BlurAxis(FilterImage& f, double sigma, bool vertical) {
    // The box size d is floor(sigma * 3 * sqrt(2 * pi) / 4 + 0.5), so sigma 2 gives 3.76 + 0.5 and
    // d = 4. Capping sigma at 1e5 keeps d within an int.
    int d = int(std::floor(std::min(sigma, 1e5) * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    // Deviations below about 0.27 pixels round to d = 0 and leave the axis as it is.
    if (d < 1) return;
    // For an odd d, all three boxes are centred and d wide. For an even d, two boxes lean half a
    // pixel in opposite directions and the third is d + 1 wide and centred, so the shifts cancel.
    // d = 4 gives windows of 2 behind and 1 ahead, then 1 and 2, then 2 and 2.
    int boxes[3][2] = {
        {(d - 1) / 2, (d - 1) / 2}, {(d - 1) / 2, (d - 1) / 2}, {(d - 1) / 2, (d - 1) / 2}};
    if (d % 2 == 0) {
        boxes[0][0] = d / 2, boxes[0][1] = d / 2 - 1;
        boxes[1][0] = d / 2 - 1, boxes[1][1] = d / 2;
        boxes[2][0] = boxes[2][1] = d / 2;
    }
    std::vector<float> tmp;
    // A horizontal pass walks height rows of width pixels, each pixel four floats apart. A
    // vertical pass walks width columns whose pixels are a whole row (width * 4 floats) apart.
    size_t lines = size_t(vertical ? f.width : f.height);
    size_t count = size_t(vertical ? f.height : f.width);
    size_t step = vertical ? size_t(f.width) * 4 : 4;
    for (size_t l = 0; l < lines; ++l) {
        float* line = f.px.data() + (vertical ? l * 4 : l * size_t(f.width) * 4);
        for (const auto& box : boxes)
            BoxLine(line, count, step, box[0], box[1], tmp);
    }
}

FilterImage Blur(FilterImage f, const FilterPrimitive& p, const Matrix& m) {
    // Deviations are in user units, so each axis scales them by the matrix's scale along it: 2
    // under a scale of 3 blurs 6 pixels. Blurring x and then y gives the two-dimensional blur.
    BlurAxis(f, p.sx * ScaleX(m), false);
    BlurAxis(f, p.sy * ScaleY(m), true);
    return f;
}

// ---- Colours --------------------------------------------------------------------------------

FilterImage ColorMatrix(FilterImage f, const std::array<double, 20>& m) {
    // Each row applies to unpremultiplied red, green, blue and alpha, plus the constant in its
    // fifth column. Results are clamped to 0..1 and premultiplied again by the new alpha.
    // Transparent pixels enter as black, so a positive constant can colour them.
    for (size_t i = 0; i < f.px.size(); i += 4) {
        double a = f.px[i + 3], in[4];
        for (size_t c = 0; c < 3; ++c)
            in[c] = a > 0 ? f.px[i + c] / a : 0;
        in[3] = a;
        double out[4];
        for (size_t r = 0; r < 4; ++r) {
            const double* row = &m[r * 5];
            out[r] = std::clamp(row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3] * in[3] +
                                    row[4],
                                0.0, 1.0);
        }
        for (size_t c = 0; c < 3; ++c)
            f.px[i + c] = float(out[c] * out[3]);
        f.px[i + 3] = float(out[3]);
    }
    return f;
}

// Table interpolates between n values spread evenly over 0..1. With values 0, 1, 0 and c = 0.75, k
// = 1 and the result is 1 + 0.5 * (0 - 1) = 0.5. The min with n - 2 keeps k + 1 in range when c is
// 1.
double Transfer(const TransferFunction& t, double c) {
    size_t n = t.values.size();
    switch (t.type) {
    case TransferFunction::Identity:
        return c;
    case TransferFunction::Table: {
        // An empty table leaves the component as it is; a single value makes it constant.
        if (n == 0) return c;
        if (n == 1) return t.values[0];
        size_t k = std::min(size_t(c * double(n - 1)), n - 2);
        return t.values[k] + (c * double(n - 1) - double(k)) * (t.values[k + 1] - t.values[k]);
    }
    case TransferFunction::Discrete:
        if (n == 0) return c;
        // Discrete picks one of n equal steps. With n = 4, c = 0.5 falls in step 2; c = 1 would
        // give step 4 and is held to the last.
        return t.values[std::min(size_t(c * double(n)), n - 1)];
    case TransferFunction::Linear:
        return t.slope * c + t.intercept;
    case TransferFunction::Gamma:
        return t.amplitude * std::pow(c, t.exponent) + t.offset;
    }
    return c;
}

// Components are unpremultiplied and clamped before the functions, then clamped again and
// premultiplied by the new alpha. Transparent pixels enter with colour 0, so functions that lift 0
// can make them visible, which Reach allows for.
FilterImage ComponentTransfer(FilterImage f, const FilterPrimitive& p) {
    for (size_t i = 0; i < f.px.size(); i += 4) {
        double a = f.px[i + 3], v[4];
        for (size_t c = 0; c < 3; ++c)
            v[c] = a > 0 ? std::clamp(f.px[i + c] / a, 0.0, 1.0) : 0;
        v[3] = std::clamp(a, 0.0, 1.0);
        for (size_t c = 0; c < 4; ++c)
            v[c] = std::clamp(Transfer(p.transfer[c], v[c]), 0.0, 1.0);
        for (size_t c = 0; c < 3; ++c)
            f.px[i + c] = float(v[c] * v[3]);
        f.px[i + 3] = float(v[3]);
    }
    return f;
}

// Fills only the clipped box with the colour premultiplied by its opacity, converting it to linear
// first when the primitive works in linear RGB. Pixels outside the box stay as Blank made them.
FilterImage Flood(const FilterPrimitive& p, int32_t width, int32_t height, const Box& box) {
    FilterImage f = Blank(width, height);
    float a = float(std::clamp(p.color[3], 0.0, 1.0)), rgb[3];
    for (size_t c = 0; c < 3; ++c) {
        float v = float(std::clamp(p.color[c], 0.0, 1.0));
        rgb[c] = (p.linear ? ToLinear(v) : v) * a;
    }
    for (int32_t y = box.y0; y < box.y1; ++y)
        for (int32_t x = box.x0; x < box.x1; ++x) {
            float* q = &f.px[(size_t(y) * size_t(width) + size_t(x)) * 4];
            q[0] = rgb[0], q[1] = rgb[1], q[2] = rgb[2], q[3] = a;
        }
    return f;
}

// ---- Moving pixels ------------------------------------------------------------------------

FilterImage Offset(const FilterImage& in, const FilterPrimitive& p, const Matrix& m) {
    // The offset goes through the matrix's linear part (its translation plays no part) and rounds
    // to whole pixels, so pixels move without resampling: 3 user units under a scale of 2 move 6
    // pixels. The clamp keeps lround within a long.
    long dx = std::lround(std::clamp(m.a * p.sx + m.c * p.sy, -1e7, 1e7));
    long dy = std::lround(std::clamp(m.b * p.sx + m.d * p.sy, -1e7, 1e7));
    FilterImage f = Blank(in.width, in.height);
    // Each output pixel pulls from (x - dx, y - dy). Those whose source lies off the picture stay
    // blank.
    for (long y = 0; y < in.height; ++y) {
        long sy = y - dy;
        if (sy < 0 || sy >= in.height) continue;
        for (long x = 0; x < in.width; ++x) {
            long sx = x - dx;
            if (sx < 0 || sx >= in.width) continue;
            std::copy_n(&in.px[size_t(sy * in.width + sx) * 4], 4,
                        &f.px[size_t(y * in.width + x) * 4]);
        }
    }
    return f;
}

// Repeats the tile box (the input's clipped box) over the output box. The double modulo keeps the
// position non-negative left of or above the tile. With the tile at x 10 and width 4, x = 7 gives
// ((-3 % 4) + 4) % 4 = 1, so it reads source x 11.
FilterImage Tile(const FilterImage& in, const Box& tile, const Box& box) {
    FilterImage f = Blank(in.width, in.height);
    int32_t w = tile.x1 - tile.x0, h = tile.y1 - tile.y0;
    // An empty tile would make the modulo divide by zero, so nothing is copied.
    if (w <= 0 || h <= 0) return f;
    for (int32_t y = box.y0; y < box.y1; ++y) {
        int32_t sy = tile.y0 + ((y - tile.y0) % h + h) % h;
        for (int32_t x = box.x0; x < box.x1; ++x) {
            int32_t sx = tile.x0 + ((x - tile.x0) % w + w) % w;
            std::copy_n(&in.px[(size_t(sy) * size_t(in.width) + size_t(sx)) * 4], 4,
                        &f.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4]);
        }
    }
    return f;
}

// Erosion or dilation along one axis: each component the least or most within radius pixels,
// beyond the picture transparent black. The window's candidates are kept in a queue, so a
// line takes time in proportion to its length whatever the radius.
void MorphologyAxis(FilterImage& f, long radius, bool vertical, bool dilate) {
    size_t lines = size_t(vertical ? f.width : f.height);
    long count = vertical ? f.height : f.width;
    size_t step = vertical ? size_t(f.width) * 4 : 4;
    // The line is copied out first, because results are written into the picture while later
    // windows still need the original values.
    std::vector<float> line(size_t(count) * 4);
    std::vector<long> queue(static_cast<size_t>(count));
    // Ties count as better, so an equal newcomer evicts older entries. The queue's values then run
    // from the most extreme at the head to the least at the tail.
    auto better = [dilate](float a, float b) { return dilate ? a >= b : a <= b; };
    for (size_t l = 0; l < lines; ++l) {
        float* base = f.px.data() + (vertical ? l * 4 : l * size_t(f.width) * 4);
        for (long i = 0; i < count; ++i)
            std::copy_n(base + size_t(i) * step, 4, &line[size_t(i) * 4]);
        for (size_t c = 0; c < 4; ++c) {
            size_t head = 0, tail = 0;
            long next = 0; // the next pixel to enter the window
            for (long i = 0; i < count; ++i) {
                // Every pixel up to i + radius is admitted. Entries it beats are dropped from the
                // tail, since they can never be the answer while it remains in the window.
                for (; next < count && next <= i + radius; ++next) {
                    float v = line[size_t(next) * 4 + c];
                    while (tail > head && better(v, line[size_t(queue[tail - 1]) * 4 + c]))
                        --tail;
                    queue[tail++] = next;
                }
                // Indices that left the window on the left are dropped from the head, which then
                // holds the window's extreme. Dilating 5, 2, 7, 1 with radius 1 gives 5, 7, 7, 7.
                while (queue[head] < i - radius)
                    ++head;
                float v = line[size_t(queue[head]) * 4 + c];
                // For erosion, a window that reaches past either end includes transparent black,
                // so its minimum is 0.
                if (!dilate && (i - radius < 0 || i + radius >= count)) v = 0;
                base[size_t(i) * step + c] = v;
            }
        }
    }
}

FilterImage Morphology(FilterImage f, const FilterPrimitive& p, const Matrix& m) {
    // Radii reach pixels through each axis's scale, like a blur's deviations. Taking the extreme
    // along x and then along y gives the extreme over the whole rectangular window.
    double rx = p.sx * ScaleX(m), ry = p.sy * ScaleY(m);
    if (!(rx > 0 && ry > 0)) return f; // turned off: the input as it is
    MorphologyAxis(f, std::lround(std::min(rx, 1e7)), false, p.dilate);
    MorphologyAxis(f, std::lround(std::min(ry, 1e7)), true, p.dilate);
    return f;
}

FilterImage Displace(const FilterImage& in, const FilterImage& map, const FilterPrimitive& p,
                     const Matrix& m) {
    // Each output pixel reads the input at its own place moved by the scale times (channel - 0.5)
    // of the map there. A channel of 0.5 leaves the pixel in place, 1 moves it half the scale
    // forward and 0 half back. Colour channels of the map are unpremultiplied; channel 3 is alpha
    // as it is.
    FilterImage f = Blank(in.width, in.height);
    double kx = p.scale * ScaleX(m), ky = p.scale * ScaleY(m);
    for (int32_t y = 0; y < in.height; ++y)
        for (int32_t x = 0; x < in.width; ++x) {
            const float* q = &map.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4];
            auto channel = [&](int c) {
                return c == 3 ? q[3] : q[3] > 0 ? std::clamp(q[c] / q[3], 0.0f, 1.0f) : 0.0f;
            };
            double sx = x + kx * (channel(p.channels[0]) - 0.5);
            double sy = y + ky * (channel(p.channels[1]) - 0.5);
            // Clamping to -1..size before rounding keeps huge shifts within a long while still
            // landing outside the picture, where the pixel stays blank. The nearest pixel is
            // taken, with no blending.
            long ix = std::lround(std::clamp(sx, -1.0, double(in.width)));
            long iy = std::lround(std::clamp(sy, -1.0, double(in.height)));
            if (ix < 0 || iy < 0 || ix >= in.width || iy >= in.height) continue;
            std::copy_n(&in.px[(size_t(iy) * size_t(in.width) + size_t(ix)) * 4], 4,
                        &f.px[(size_t(y) * size_t(in.width) + size_t(x)) * 4]);
        }
    return f;
}

// ---- Two inputs ---------------------------------------------------------------------------

FilterImage Composite(FilterImage a, const FilterImage& b, CompositeOp op,
                      const std::array<double, 4>& k) {
    // a is the input and b is in2. The Porter-Duff operators give each a factor on premultiplied
    // components, so Over is s + d * (1 - the alpha of s).
    for (size_t i = 0; i < a.px.size(); i += 4) {
        float* s = &a.px[i];
        const float* d = &b.px[i];
        float as = s[3], ab = d[3];
        float fs = 1, fb = 0; // the factors of the input and of in2
        switch (op) {
        case CompositeOp::Over:
            fs = 1, fb = 1 - as;
            break;
        case CompositeOp::In:
            fs = ab, fb = 0;
            break;
        case CompositeOp::Out:
            fs = 1 - ab, fb = 0;
            break;
        case CompositeOp::Atop:
            fs = ab, fb = 1 - as;
            break;
        case CompositeOp::Xor:
            fs = 1 - ab, fb = 1 - as;
            break;
        // k1 * s * d + k2 * s + k3 * d + k4 on premultiplied components; with k2 = k3 = 0.5 the
        // result is the mean of the two. Alpha is clamped to 0..1 and colours to 0..alpha, so the
        // pixel stays premultiplied.
        case CompositeOp::Arithmetic: {
            float out[4];
            for (size_t c = 0; c < 4; ++c)
                out[c] = float(k[0] * s[c] * d[c] + k[1] * s[c] + k[2] * d[c] + k[3]);
            out[3] = std::clamp(out[3], 0.0f, 1.0f);
            for (size_t c = 0; c < 3; ++c)
                s[c] = std::clamp(out[c], 0.0f, out[3]);
            s[3] = out[3];
            continue;
        }
        }
        for (size_t c = 0; c < 4; ++c)
            s[c] = s[c] * fs + d[c] * fb;
    }
    return a;
}

// A weighted sum of the components: white gives 1 and pure red 0.3.
float Luminosity(const float c[3]) {
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

// Pulls an out-of-range colour toward its luminosity while keeping that luminosity. Components
// below 0 are scaled so the least becomes 0, and those above 1 so the greatest becomes 1. l, n and
// x are taken before any change, so all three components get the same scaling.
void ClipColor(float c[3]) {
    float l = Luminosity(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i) {
        if (n < 0 && l - n > 0) c[i] = l + (c[i] - l) * l / (l - n);
        if (x > 1 && x - l > 0) c[i] = l + (c[i] - l) * (1 - l) / (x - l);
    }
}

// Shifts all three components by the same amount to reach luminosity l, then clips them back into
// range.
void SetLuminosity(float c[3], float l) {
    float d = l - Luminosity(c);
    for (int i = 0; i < 3; ++i)
        c[i] += d;
    ClipColor(c);
}

// Rescales the colour so its spread becomes s, with the least at 0 and the middle kept in
// proportion. (0.2, 0.6, 0.4) with s = 0.5 gives (0, 0.5, 0.25). A grey becomes all zeros.
void SetSaturation(float c[3], float s) {
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int i, int j) { return c[i] < c[j]; });
    float lo = c[order[0]], hi = c[order[2]];
    if (hi > lo) {
        c[order[1]] = (c[order[1]] - lo) * s / (hi - lo);
        c[order[2]] = s;
    } else {
        c[order[1]] = c[order[2]] = 0;
    }
    c[order[0]] = 0;
}

// Modes by the document's numbers (kLastBlendMode): 1 multiply, 2 screen, 3 overlay, 4 soft
// light, 5 hard light, 6 colour dodge, 7 colour burn, 8 darken, 9 lighten, 10 difference,
// 11 exclusion; hue, saturation, colour and luminosity (12 to 15) are not separable.
float Separable(int mode, float b, float s) {
    // b is the backdrop's component and s the source's, both unpremultiplied.
    switch (mode) {
    case 1:
        return b * s;
    case 2:
        return b + s - b * s;
    case 3:
        return Separable(5, s, b); // overlay: hard light with the layers swapped
    case 4: {
        if (s <= 0.5f) return b - (1 - 2 * s) * b * (1 - b);
        float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
        return b + (2 * s - 1) * (d - b);
    }
    case 5:
        return s <= 0.5f ? b * 2 * s : Separable(2, b, 2 * s - 1);
    case 6:
        // b / (1 - s) capped at 1, so b = 0.3 and s = 0.5 give 0.6.
        return b <= 0 ? 0 : s >= 1 ? 1 : std::min(1.0f, b / (1 - s));
    case 7:
        // 1 - (1 - b) / s, so b = 0.6 and s = 0.8 give 0.5.
        return b >= 1 ? 1 : s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / s);
    case 8:
        return std::min(b, s);
    case 9:
        return std::max(b, s);
    case 10:
        return std::abs(b - s);
    case 11:
        return b + s - 2 * b * s;
    // Mode 0, or any number below 1, gives the source colour unchanged.
    default:
        return s;
    }
}

// The blend of unpremultiplied colours s over backdrop b by a mode.
void BlendColor(int mode, const float b[3], const float s[3], float out[3]) {
    if (mode < 12) {
        for (int i = 0; i < 3; ++i)
            out[i] = Separable(mode, b[i], s[i]);
        return;
    }
    auto saturation = [](const float c[3]) {
        return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
    };
    // Hue (12) and colour (14) start from the source's colours; saturation (13) and luminosity
    // (15) start from the backdrop's. Hue takes the backdrop's saturation and saturation takes the
    // source's. All end with the backdrop's luminosity, except luminosity, which takes the
    // source's.
    const float* hue = mode == 12 || mode == 14 ? s : b;
    std::copy_n(hue, 3, out);
    if (mode == 12) SetSaturation(out, saturation(b));
    if (mode == 13) SetSaturation(out, saturation(s));
    SetLuminosity(out, Luminosity(mode == 15 ? s : b));
}

// in over in2 by a blend mode: in is the source, in2 the backdrop.
FilterImage Blend(FilterImage a, const FilterImage& b, int mode) {
    // Colour is (1 - ab) * s + (1 - as) * d + as * ab * mix, and alpha is as + ab - as * ab. Where
    // only the source is present (ab = 0) it shows as it is; where both are opaque, only the blend
    // shows.
    for (size_t i = 0; i < a.px.size(); i += 4) {
        float* s = &a.px[i];
        const float* d = &b.px[i];
        float as = s[3], ab = d[3], cs[3], cb[3], mix[3];
        for (int c = 0; c < 3; ++c) {
            cs[c] = as > 0 ? s[c] / as : 0;
            cb[c] = ab > 0 ? d[c] / ab : 0;
        }
        BlendColor(mode, cb, cs, mix);
        for (int c = 0; c < 3; ++c)
            s[c] = (1 - ab) * s[c] + (1 - as) * d[c] + as * ab * std::clamp(mix[c], 0.0f, 1.0f);
        s[3] = as + ab - as * ab;
    }
    return a;
}

// ---- The graph ----------------------------------------------------------------------------

Box Clip(const PixelBox& b, int32_t width, int32_t height) {
    // Each edge rounds to the nearest pixel boundary and is clamped to the picture. A right or
    // bottom edge before its left or top is raised to meet it, so the box is empty rather than
    // negative.
    auto px = [](double v, int32_t limit) {
        return int32_t(std::clamp(std::floor(v + 0.5), 0.0, double(limit)));
    };
    Box box{px(b.left, width), px(b.top, height), px(b.right, width), px(b.bottom, height)};
    box.x1 = std::max(box.x1, box.x0), box.y1 = std::max(box.y1, box.y0);
    return box;
}

// Where a primitive writes: what it gives of its x, y, width and height in user units over the
// union of its inputs' subregions or, reading the art or no input, the filter region.
PixelBox PrimitiveArea(const FilterPrimitive& p, const std::vector<PixelBox>& areas,
                       const PixelBox& region, const Matrix& m) {
    // A tile covers the filter region unless it says otherwise, as viewers draw it.
    bool standard = p.kind == FilterKind::Tile || p.in.empty() ||
                    std::any_of(p.in.begin(), p.in.end(), [](int i) { return i < 0; });
    // Tiles, primitives with no input and those reading the art or its alpha start from the filter
    // region. The others start from the union of their inputs' areas, which must come earlier in
    // the array, since areas are filled in order.
    PixelBox d = standard ? region : areas[size_t(p.in[0])];
    for (int i : p.in) {
        if (standard) break;
        const PixelBox& a = areas[size_t(i)];
        d = {std::min(d.left, a.left), std::min(d.top, a.top), std::max(d.right, a.right),
             std::max(d.bottom, a.bottom)};
    }
    const Subregion& s = p.subregion;
    // Only the given attributes override. The current area goes back to user units through the
    // inverse, x, y, width and height are replaced where given, and the four corners are mapped
    // forward again. Their bounds keep the box axis-aligned under rotation. A matrix without an
    // inverse keeps the inherited area as it is.
    if (s.x || s.y || s.width || s.height) {
        Matrix back;
        if (!Invert(m, &back)) return d;
        Point a = Apply(back, {d.left, d.top}), b = Apply(back, {d.right, d.bottom});
        double x = std::min(a.h, b.h), y = std::min(a.v, b.v);
        double w = std::abs(b.h - a.h), h = std::abs(b.v - a.v);
        x = s.x.value_or(x), y = s.y.value_or(y);
        w = s.width.value_or(w), h = s.height.value_or(h);
        d = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        for (Point c : {Point{x, y}, Point{x + w, y}, Point{x, y + h}, Point{x + w, y + h}}) {
            Point q = Apply(m, c);
            d = {std::min(d.left, q.h), std::min(d.top, q.v), std::max(d.right, q.h),
                 std::max(d.bottom, q.v)};
        }
    }
    // The area is cut to the filter region.
    return {std::max(d.left, region.left), std::max(d.top, region.top),
            std::min(d.right, region.right), std::min(d.bottom, region.bottom)};
}

// Zeroes every pixel outside the primitive's box, since a blur, offset or morphology can spread
// pixels beyond it.
void ClearOutside(FilterImage& f, const Box& box) {
    for (int32_t y = 0; y < f.height; ++y)
        for (int32_t x = 0; x < f.width; ++x)
            if (!box.Has(x, y))
                std::fill_n(&f.px[(size_t(y) * size_t(f.width) + size_t(x)) * 4], 4, 0.0f);
}

// Only the alpha components are copied from the art; the colours stay as Blank made them.
FilterImage AlphaOf(const FilterImage& source) {
    FilterImage f = Blank(source.width, source.height);
    for (size_t i = 3; i < f.px.size(); i += 4)
        f.px[i] = source.px[i];
    return f;
}

// The last primitive that reads each result.
std::vector<size_t> LastUses(const FilterGraph& graph) {
    // last[i] is the last primitive that reads result i, or i itself if none does. The final entry
    // is set past every index, so Evaluate never frees the final result.
    std::vector<size_t> last(graph.primitives.size());
    for (size_t j = 0; j < graph.primitives.size(); ++j) {
        last[j] = j;
        for (int i : graph.primitives[j].in)
            if (i >= 0) last[size_t(i)] = j;
    }
    if (!last.empty()) last.back() = last.size();
    return last;
}

FilterImage Run(const FilterGraph& graph, const FilterPrimitive& p, std::vector<FilterImage>& in,
                const Box& box, const PixelBox& area, const std::vector<Box>& in_boxes,
                const Matrix& m, int32_t width, int32_t height) {
    // in holds each primitive's own copies of its inputs, already in its space. Primitives that
    // change their first input take it by move; the others read it by reference.
    double screen = graph.screen_pixel;
    switch (p.kind) {
    case FilterKind::Image: {
        // The stored picture is copied because images lasts the whole run. It is kept in sRGB and
        // converted when the primitive works in linear RGB.
        FilterImage f = graph.images.at(p.image);
        if (p.linear) ConvertSpace(f, true);
        return f;
    }
    case FilterKind::Turbulence:
        return TurbulenceImage(p, m, width, height, box, area);
    case FilterKind::ConvolveMatrix:
        return Convolve(in[0], p, m, screen);
    case FilterKind::Lighting:
        return Light(in[0], p, m, screen, box);
    case FilterKind::Blur:
        return Blur(std::move(in[0]), p, m);
    case FilterKind::ColorMatrix:
        return ColorMatrix(std::move(in[0]), p.matrix);
    case FilterKind::ComponentTransfer:
        return ComponentTransfer(std::move(in[0]), p);
    case FilterKind::Offset:
        return Offset(in[0], p, m);
    case FilterKind::Flood:
        return Flood(p, width, height, box);
    case FilterKind::Composite:
        return Composite(std::move(in[0]), in[1], p.op, p.k);
    case FilterKind::Blend:
        return Blend(std::move(in[0]), in[1], p.blend);
    case FilterKind::Morphology:
        return Morphology(std::move(in[0]), p, m);
    case FilterKind::Tile:
        return Tile(in[0], in_boxes[0], box);
    case FilterKind::DisplacementMap:
        return Displace(in[0], in[1], p, m);
    case FilterKind::Merge: {
        FilterImage f = Blank(width, height);
        // Each node in turn goes over everything merged so far, so later nodes end on top.
        for (FilterImage& layer : in)
            f = Composite(std::move(layer), f, CompositeOp::Over, {});
        return f;
    }
    }
    return Blank(width, height);
}

} // namespace

// Adds each primitive's spread in user units as though every one applied to the output of the one
// before. A blur counts three deviations per axis, an offset or a dilation its size, and a
// displacement half its scale. A convolution counts its kernel's longer side from the target times
// its kernel unit.
FilterReach Reach(const FilterGraph& graph) {
    FilterReach r;
    for (const FilterPrimitive& p : graph.primitives) {
        switch (p.kind) {
        case FilterKind::Blur:
            r.x += 3 * p.sx, r.y += 3 * p.sy;
            break;
        case FilterKind::Offset:
            r.x += std::abs(p.sx), r.y += std::abs(p.sy);
            break;
        case FilterKind::Morphology:
            // Erosion only shrinks the art, so only dilation adds to the reach.
            if (p.dilate) r.x += std::abs(p.sx), r.y += std::abs(p.sy);
            break;
        case FilterKind::DisplacementMap:
            r.x += std::abs(p.scale) / 2, r.y += std::abs(p.scale) / 2;
            break;
        case FilterKind::Flood:
        case FilterKind::Tile:
        case FilterKind::Turbulence:
        case FilterKind::Lighting:
        case FilterKind::Image:
            r.fills = true;
            break;
        case FilterKind::ConvolveMatrix: {
            const Convolution& k = p.convolution;
            r.x += std::max(k.target_x, k.order_x - 1 - k.target_x) * p.unit_x;
            r.y += std::max(k.target_y, k.order_y - 1 - k.target_y) * p.unit_y;
            // A reach in screen pixels is not known in user units: all the region, then.
            r.fills |= k.bias > 0 || k.edge == Convolution::Wrap || p.unit_x == 0;
            break;
        }
        case FilterKind::ColorMatrix:
            // A positive constant on the alpha row gives transparent pixels alpha, so the output
            // can cover the whole region.
            r.fills |= p.matrix[19] > 0;
            break;
        case FilterKind::Composite:
            // k4 adds to every component of every pixel, transparent ones included.
            r.fills |= p.op == CompositeOp::Arithmetic && p.k[3] > 0;
            break;
        case FilterKind::ComponentTransfer:
            // The alpha function's value at 0 tells whether transparent pixels stay transparent.
            r.fills |= Transfer(p.transfer[3], 0) > 0;
            break;
        case FilterKind::Merge:
        case FilterKind::Blend:
            break;
        }
    }
    return r;
}

// Simple primitives count as one pass each. Turbulence counts four per octave, a convolution one
// per kernel element and lighting ten, so a blur and a 3 by 3 convolution make 1 + 9 = 10.
double Passes(const FilterGraph& graph) {
    double passes = 0;
    for (const FilterPrimitive& p : graph.primitives) {
        if (p.kind == FilterKind::Turbulence)
            passes += 4 * p.turbulence.octaves;
        else if (p.kind == FilterKind::ConvolveMatrix)
            passes += p.convolution.order_x * p.convolution.order_y;
        else if (p.kind == FilterKind::Lighting)
            passes += 10;
        else
            passes += 1;
    }
    return passes;
}

// At each primitive j, counts the art, j's result, every feImage picture, one copy per input, and
// each earlier result still read by j or a later primitive. A chain of three blurs gives 3, 4 and
// 4, so the peak is 4.
int PeakBuffers(const FilterGraph& graph) {
    std::vector<size_t> last = LastUses(graph);
    // The pictures of feImage primitives are held all along.
    int images =
        int(std::count_if(graph.primitives.begin(), graph.primitives.end(),
                          [](const FilterPrimitive& p) { return p.kind == FilterKind::Image; }));
    int peak = 0;
    for (size_t j = 0; j < graph.primitives.size(); ++j) {
        // the art, the result, its inputs
        int live = 2 + images + int(graph.primitives[j].in.size());
        for (size_t i = 0; i < j; ++i)
            live += last[i] >= j ? 1 : 0;
        peak = std::max(peak, live);
    }
    return peak;
}

FilterImage Evaluate(const FilterGraph& graph, FilterImage source, const Matrix& m,
                     const PixelBox& region) {
    // Primitives run in array order, so an input must name an earlier index.
    int32_t width = source.width, height = source.height;
    std::vector<size_t> last = LastUses(graph);
    std::vector<Result> results(graph.primitives.size());
    std::vector<PixelBox> areas(graph.primitives.size());
    Box whole = Clip(region, width, height);
    for (size_t j = 0; j < graph.primitives.size(); ++j) {
        const FilterPrimitive& p = graph.primitives[j];
        areas[j] = PrimitiveArea(p, areas, region, m);
        Box box = Clip(areas[j], width, height);
        std::vector<FilterImage> in;
        std::vector<Box> in_boxes;
        // A displacement moves the pixels of its input as they are; only its map is converted.
        bool linear = p.linear;
        for (size_t k = 0; k < p.in.size(); ++k) {
            int i = p.in[k];
            // Each input is a copy of the art, its alpha or an earlier result, so conversions and
            // moves in Run never touch what later primitives read.
            FilterImage f = i == kSourceAlpha     ? AlphaOf(source)
                            : i == kSourceGraphic ? source
                                                  : results[size_t(i)].image;
            // The art and its alpha are sRGB; an earlier result is in the space its primitive
            // worked in. A copy is converted only when that space differs from this primitive's.
            bool space = i >= 0 && results[size_t(i)].linear;
            if (k == 0 && p.kind == FilterKind::DisplacementMap)
                linear = space;
            else if (space != p.linear)
                ConvertSpace(f, p.linear);
            in.push_back(std::move(f));
            // Inputs from the art or its alpha take the whole filter region as their box, for a
            // tile that reads them.
            in_boxes.push_back(i < 0 ? whole : results[size_t(i)].box);
        }
        results[j].image = Run(graph, p, in, box, areas[j], in_boxes, m, width, height);
        results[j].linear = linear;
        results[j].box = box;
        ClearOutside(results[j].image, box);
        // An input is released once it has been read for the last time, which holds memory near
        // what PeakBuffers estimates.
        for (int i : p.in)
            if (i >= 0 && last[size_t(i)] == j) results[size_t(i)].image = {};
    }
    // An empty graph gives a Blank picture of the art's size.
    if (results.empty()) return Blank(width, height);
    Result& out = results.back();
    // The output goes back to sRGB, the space of the art it replaces.
    if (out.linear) ConvertSpace(out.image, false);
    return std::move(out.image);
}

} // namespace qmio::svgread
