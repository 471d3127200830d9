/*
 * Builds deterministic test pictures for the benchmarks, each with a fixed random seed. Drawn
 * kinds (text, line art, shapes, noise) put strokes and ellipses into a binary Mask, and
 * draw_picture then turns the mask into paper and ink tones with grain. The other kinds build a
 * 0..255 ink coverage array and pass it to grey_picture: glyphs are set with FreeType, regions and
 * plasma are made from smooth or fractal noise fields, and photo is read from a PGM named by an
 * environment variable. Every Picture has four bytes a pixel: 255 first, then the same grey three
 * times.
 */
#include "bench_bitmaps.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

namespace {

// Ink coverage drawn first as a byte mask, then turned into a picture with paper and ink tones.
struct Mask {
    int w, h;
    std::vector<unsigned char> ink;
    Mask(int w_, int h_) : w(w_), h(h_), ink(size_t(w_) * h_, 0) {}
    // There is no bounds check; the drawing functions clip their loops to the mask first.
    unsigned char& at(int x, int y) { return ink[size_t(y) * w + x]; }
};

// A round-capped stroke from (x0, y0) to (x1, y1) of radius r.
void stroke(Mask& m, double x0, double y0, double x1, double y1, double r) {
    // The segment's bounding box is widened by the radius and clipped to the mask, so only pixels
    // that could be inked are tested.
    int left = std::max(0, int(std::floor(std::min(x0, x1) - r)));
    int right = std::min(m.w - 1, int(std::ceil(std::max(x0, x1) + r)));
    int top = std::max(0, int(std::floor(std::min(y0, y1) - r)));
    int bottom = std::min(m.h - 1, int(std::ceil(std::max(y0, y1) + r)));
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // Projects the pixel onto the segment and clamps to the ends, giving round caps. A
            // zero-length segment gives t = 0, which draws a disc. Example: segment (0,0)-(10,0)
            // and pixel (5,3) give t = 0.5 and distance 3, which is inked when r >= 3.
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            if (ex * ex + ey * ey <= r * r) m.at(x, y) = 1;
        }
}

// A curve given as a function of t in [0, 1], stroked in pieces no longer than the pen.
template <typename Curve> void stroke_curve(Mask& m, Curve c, double length, double r) {
    // Each piece is at most a pen diameter long. Example: length 100 with r = 2 gives 25 pieces of
    // about 4 pixels each.
    int pieces = std::max(1, int(length / std::max(1.0, 2 * r)));
    auto [px, py] = c(0.0);
    for (int i = 1; i <= pieces; ++i) {
        auto [x, y] = c(double(i) / pieces);
        stroke(m, px, py, x, y, r);
        px = x, py = y;
    }
}

// Filled ellipse; toggling instead of setting makes overlaps into holes.
void ellipse(Mask& m, double cx, double cy, double rx, double ry, double angle, bool toggle) {
    // The box is a square of the larger radius, which covers the ellipse at any angle.
    double c = std::cos(angle), s = std::sin(angle), r = std::max(rx, ry);
    int top = std::max(0, int(cy - r)), bottom = std::min(m.h - 1, int(cy + r));
    int left = std::max(0, int(cx - r)), right = std::min(m.w - 1, int(cx + r));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            // Rotates the pixel into the ellipse's own axes and scales by the radii, so the unit
            // circle test decides membership.
            double u = ((x - cx) * c + (y - cy) * s) / rx, v = (-(x - cx) * s + (y - cy) * c) / ry;
            if (u * u + v * v <= 1) m.at(x, y) = toggle ? !m.at(x, y) : 1;
        }
}

void draw_text(Mask& m, std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> unit(0, 1);
    const double glyph_h = 22 * scale, glyph_w = 13 * scale, pen = 1.4 * scale;
    const double margin = 40 * scale;
    for (double base = margin + glyph_h; base < m.h - margin; base += glyph_h * 1.6) {
        double x = margin;
        while (x < m.w - margin - glyph_w) {
            // Words have 2 to 9 letters, and each letter gets 1 to 3 random strokes.
            int letters = 2 + int(rng() % 8);
            for (int l = 0; l < letters && x < m.w - margin - glyph_w; ++l, x += glyph_w * 1.15) {
                const double top = base - glyph_h, mid = base - glyph_h / 2;
                for (int s = 0, n = 1 + int(rng() % 3); s < n; ++s) {
                    // Values 3 and 4 both fall to the bowl case, so a bowl is twice as likely as
                    // each other stroke.
                    switch (rng() % 5) {
                    case 0: { // stem
                        double sx = x + glyph_w * unit(rng);
                        stroke(m, sx, top + glyph_h * 0.3 * unit(rng), sx, base, pen);
                        break;
                    }
                    case 1: // bar
                        stroke(m, x, mid + glyph_h * 0.4 * (unit(rng) - 0.5), x + glyph_w,
                               mid + glyph_h * 0.4 * (unit(rng) - 0.5), pen);
                        break;
                    case 2: // diagonal
                        stroke(m, x, base, x + glyph_w, top + glyph_h * 0.3, pen);
                        break;
                    default: { // bowl
                        double cx = x + glyph_w / 2, cy = mid + glyph_h / 4, r = glyph_w / 2;
                        // The arc starts at up to 3 radians and spans 3 to 6.3 radians, drawn on a
                        // slightly flattened circle; its length is r times the span.
                        double from = unit(rng) * 3, span = 3 + unit(rng) * 3.3;
                        stroke_curve(
                            m,
                            [&](double t) {
                                double a = from + span * t;
                                return std::pair{cx + r * std::cos(a), cy + r * 0.9 * std::sin(a)};
                            },
                            r * span, pen);
                    }
                    }
                }
            }
            x += glyph_w * 0.8; // word gap
        }
    }
}

void draw_line_art(Mask& m, std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> ux(0, m.w), uy(0, m.h), unit(0, 1);
    for (int i = 0; i < 260; ++i) {
        // Pens are 1 to 3.5 pixels at scale 1 and grow with the picture.
        double pen = (1 + 2.5 * unit(rng)) * scale;
        switch (rng() % 3) {
        case 0: // straight line
            stroke(m, ux(rng), uy(rng), ux(rng), uy(rng), pen);
            break;
        case 1: { // circle or arc
            double cx = ux(rng), cy = uy(rng), r = (20 + 180 * unit(rng)) * scale;
            double span = 2 * M_PI * (0.3 + 0.7 * unit(rng));
            stroke_curve(
                m,
                [&](double t) {
                    return std::pair{cx + r * std::cos(span * t), cy + r * std::sin(span * t)};
                },
                r * span, pen);
            break;
        }
        default: { // quadratic curve
            double x0 = ux(rng), y0 = uy(rng), x1 = ux(rng), y1 = uy(rng), x2 = ux(rng),
                   y2 = uy(rng);
            stroke_curve(
                m,
                [&](double t) {
                    double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
                    return std::pair{a * x0 + b * x1 + c * x2, a * y0 + b * y1 + c * y2};
                },
                std::hypot(x1 - x0, y1 - y0) + std::hypot(x2 - x1, y2 - y1), pen);
        }
        }
    }
}

void draw_shapes(Mask& m, std::mt19937& rng, double scale) {
    std::uniform_real_distribution<double> ux(0, m.w), uy(0, m.h), unit(0, 1);
    for (int i = 0; i < 14; ++i)
        ellipse(m, ux(rng), uy(rng), (60 + 220 * unit(rng)) * scale, (60 + 220 * unit(rng)) * scale,
                unit(rng) * M_PI, true);
}

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Ink coverage 0..255 of text set with FreeType's anti-aliased rasteriser.
class TextSetter {
  public:
    explicit TextSetter(double pixel_size) {
        // Without the font the benchmark cannot run, so the whole process exits.
        if (FT_Init_FreeType(&library_) || FT_New_Face(library_, kFont, 0, &face_)) {
            std::fprintf(stderr, "bench: cannot open %s\n", kFont);
            std::exit(1);
        }
        // FreeType sizes are 26.6 fixed point, hence the factor 64; at 72 dpi one point is one
        // pixel.
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(std::lround(pixel_size * 64)), 72, 72);
    }
    ~TextSetter() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    // Sets text with its baseline at (x, y) into cover; returns the advance in pixels.
    double set(std::vector<unsigned char>& cover, int w, int h, const std::string& text, double x,
               int y) {
        const double start = x;
        for (char c : text) {
            // Characters that fail to load are skipped without advancing the pen.
            if (FT_Load_Char(face_, FT_ULong(c), FT_LOAD_RENDER)) continue;
            const FT_GlyphSlot g = face_->glyph;
            const int left = int(std::lround(x)) + g->bitmap_left, top = y - g->bitmap_top;
            for (unsigned r = 0; r < g->bitmap.rows; ++r)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + int(col), py = top + int(r);
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    unsigned char& v = cover[size_t(py) * w + px];
                    // Coverage is combined by maximum, so overlapping glyphs do not darken past
                    // full ink.
                    v = std::max(v, g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + col]);
                }
            // The advance is also 26.6 fixed point.
            x += double(g->advance.x) / 64;
        }
        return x - start;
    }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

Picture grey_picture(int w, int h, const std::vector<unsigned char>& cover) {
    Picture p{w, h, std::vector<unsigned char>(cover.size() * 4)};
    for (size_t i = 0; i < cover.size(); ++i) {
        p.bytes[i * 4] = 255;
        // Grey is 255 minus the coverage, so full coverage is black and none is white.
        p.bytes[i * 4 + 1] = p.bytes[i * 4 + 2] = p.bytes[i * 4 + 3] =
            static_cast<unsigned char>(255 - cover[i]);
    }
    return p;
}

// One octave of smooth noise: random values on a grid of cells x cells over the picture,
// interpolated by Catmull-Rom splines in both directions, added into field times amplitude.
void add_smooth_noise(std::vector<double>& field, int w, int h, int cells, double amplitude,
                      std::mt19937& rng) {
    std::uniform_real_distribution<double> unit(0, 1);
    // The four-tap spline reads grid cells cell through cell + 3, and cell is at most cells - 1,
    // so cells + 3 values a side keep every read inside the grid.
    const int n = cells + 3; // a spare value before the first cell and two after the last
    std::vector<double> grid(size_t(n) * n);
    for (double& v : grid)
        v = unit(rng);
    // The cell of coordinate i of size pixels, and its four spline weights.
    auto weights = [cells](int i, int size, int* cell, double wt[4]) {
        // Pixel centres are mapped onto the cells. Example: cells 3, size 300 and i = 150 give f =
        // 1.505, cell 1 and t = 0.505. The clamp keeps the last pixel in the last cell.
        const double f = (i + 0.5) * cells / size;
        *cell = std::min(cells - 1, int(f));
        const double t = f - *cell, t2 = t * t, t3 = t2 * t;
        // Catmull-Rom weights for the four surrounding values; they always sum to 1.
        wt[0] = (-t3 + 2 * t2 - t) / 2;
        wt[1] = (3 * t3 - 5 * t2 + 2) / 2;
        wt[2] = (-3 * t3 + 4 * t2 + t) / 2;
        wt[3] = (t3 - t2) / 2;
    };
    std::vector<int> column_cell(static_cast<size_t>(w));
    std::vector<double> column_weight(size_t(w) * 4);
    for (int x = 0; x < w; ++x)
        weights(x, w, &column_cell[size_t(x)], &column_weight[size_t(x) * 4]);
    std::vector<double> across(static_cast<size_t>(n)); // the grid interpolated down to this row
    for (int y = 0; y < h; ++y) {
        int cy;
        double wy[4];
        weights(y, h, &cy, wy);
        // The vertical interpolation is done once a row for all n columns, so the horizontal step
        // is four multiplies a pixel.
        for (int c = 0; c < n; ++c) {
            across[size_t(c)] = 0;
            for (int i = 0; i < 4; ++i)
                across[size_t(c)] += wy[i] * grid[size_t(cy + i) * n + size_t(c)];
        }
        double* row = &field[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            const double* wx = &column_weight[size_t(x) * 4];
            const double* v = &across[size_t(column_cell[size_t(x)])];
            row[x] += amplitude * (wx[0] * v[0] + wx[1] * v[1] + wx[2] * v[2] + wx[3] * v[3]);
        }
    }
}

// Large smooth regions: four octaves of smooth noise, each with twice the cells and half the
// amplitude of the one before, as a plasma picture has them; grey falls steeply through the
// threshold where the field crosses its mean, so the ink's edge is the field's level set there.
Picture draw_regions(int w, int h) {
    std::mt19937 rng(5150);
    std::vector<double> field(size_t(w) * h, 0.0);
    double mean = 0;
    // Cells go 3, 7, 15, 31 and amplitudes go 1, 0.5, 0.25, 0.125.
    for (int cells = 3, octave = 0; octave < 4; ++octave, cells = cells * 2 + 1) {
        const double amplitude = std::ldexp(1.0, -octave);
        add_smooth_noise(field, w, h, cells, amplitude, rng);
        // Each octave's values are uniform on [0, 1] with mean one half, so the expected field
        // mean is 0.9375.
        mean += amplitude / 2;
    }
    std::vector<unsigned char> cover(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // The factor 1500 saturates grey once the field is about 0.085 from the mean, giving sharp
        // region edges.
        const double grey = 128 + (field[i] - mean) * 1500;
        cover[i] = static_cast<unsigned char>(255 - std::lround(std::clamp(grey, 0.0, 255.0)));
    }
    return grey_picture(w, h, cover);
}

// A fractal plasma on a square grid of 2^levels + 1 points by the diamond-square scheme: seeded
// random corners, and each finer grid's points the mean of their neighbours moved by a random
// amount roughness times as large as the coarser grid's.
std::vector<double> plasma_grid(int levels, double roughness, std::mt19937& rng) {
    // Example: 10 levels give 1025 points a side.
    const int n = (1 << levels) + 1;
    std::vector<double> g(size_t(n) * n);
    auto at = [&](int x, int y) -> double& { return g[size_t(y) * n + x]; };
    std::uniform_real_distribution<double> unit(-0.5, 0.5);
    for (int y : {0, n - 1})
        for (int x : {0, n - 1})
            at(x, y) = unit(rng);
    double amplitude = 1;
    // Each pass halves the step; the random amplitude shrinks by roughness after each pass.
    for (int step = n - 1; step > 1; step /= 2, amplitude *= roughness) {
        const int half = step / 2;
        for (int y = half; y < n; y += step) // squares' centres
            for (int x = half; x < n; x += step)
                at(x, y) = (at(x - half, y - half) + at(x + half, y - half) +
                            at(x - half, y + half) + at(x + half, y + half)) /
                               4 +
                           amplitude * unit(rng);
        for (int y = 0; y < n; y += half) // diamonds' centres, on the edges of the squares
            for (int x = (y / half) % 2 ? 0 : half; x < n; x += step) {
                double sum = 0;
                int count = 0;
                for (auto [dx, dy] : {std::pair{-half, 0}, {half, 0}, {0, -half}, {0, half}})
                    if (x + dx >= 0 && x + dx < n && y + dy >= 0 && y + dy < n)
                        sum += at(x + dx, y + dy), ++count;
                at(x, y) = sum / count + amplitude * unit(rng);
            }
    }
    return g;
}

// Weights of a separable filter: for each of size outputs, taps source indices from first.
struct Taps {
    std::vector<int> first;
    // Holds taps weights for each output, one row after another.
    std::vector<double> weight; // taps a row
    int taps = 0;
};

// Catmull-Rom interpolation of from samples to size, edges repeated.
Taps catmull_rom(int from, int size) {
    Taps t{std::vector<int>(size_t(size)), std::vector<double>(size_t(size) * 4), 4};
    for (int i = 0; i < size; ++i) {
        // Aligns pixel centres between the two sizes. Example: 1000 to 2000 at i = 0 gives f =
        // -0.25, c = -1 and u = 0.75, so taps -2..1, which filter clamps to the edge.
        const double f = (i + 0.5) * from / size - 0.5;
        const int c = int(std::floor(f));
        const double u = f - c, u2 = u * u, u3 = u2 * u;
        t.first[size_t(i)] = c - 1;
        double* w = &t.weight[size_t(i) * 4];
        w[0] = (-u3 + 2 * u2 - u) / 2;
        w[1] = (3 * u3 - 5 * u2 + 2) / 2;
        w[2] = (-3 * u3 + 4 * u2 + u) / 2;
        w[3] = (u3 - u2) / 2;
    }
    return t;
}

// A Gaussian blur of n samples, edges repeated.
Taps gaussian(int n, double sigma) {
    // Three sigma covers almost all of the kernel; sigma 3 gives radius 9 and 19 taps.
    const int radius = int(std::ceil(3 * sigma)), taps = 2 * radius + 1;
    Taps t{std::vector<int>(size_t(n)), std::vector<double>(size_t(n) * taps), taps};
    double sum = 0;
    std::vector<double> kernel(static_cast<size_t>(taps));
    for (int k = 0; k < taps; ++k)
        sum += kernel[size_t(k)] = std::exp(-(k - radius) * (k - radius) / (2 * sigma * sigma));
    for (int i = 0; i < n; ++i) {
        t.first[size_t(i)] = i - radius;
        for (int k = 0; k < taps; ++k)
            t.weight[size_t(i) * taps + k] = kernel[size_t(k)] / sum;
    }
    return t;
}

// Filters the rows of a w x h field (cols taps) and then its columns (rows taps).
std::vector<double> filter(const std::vector<double>& in, int w, int h, const Taps& cols,
                           const Taps& rows) {
    const int ow = int(cols.first.size()), oh = int(rows.first.size());
    // The output size comes from the tap tables. Rows are filtered into across (ow x h), then
    // columns into out (ow x oh), which starts at zero so it can be summed into.
    std::vector<double> across(size_t(ow) * h), out(size_t(ow) * oh);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < ow; ++x) {
            double v = 0;
            for (int k = 0; k < cols.taps; ++k)
                v += cols.weight[size_t(x) * cols.taps + k] *
                     in[size_t(y) * w + size_t(std::clamp(cols.first[size_t(x)] + k, 0, w - 1))];
            across[size_t(y) * ow + x] = v;
        }
    for (int y = 0; y < oh; ++y) {
        double* row = &out[size_t(y) * ow];
        for (int k = 0; k < rows.taps; ++k) {
            const double wt = rows.weight[size_t(y) * rows.taps + k];
            const double* src =
                &across[size_t(std::clamp(rows.first[size_t(y)] + k, 0, h - 1)) * ow];
            for (int x = 0; x < ow; ++x)
                row[x] += wt * src[x];
        }
    }
    return out;
}

Picture draw_plasma(int w, int h) {
    constexpr int kSide = 1000;
    std::mt19937 rng(42);
    const std::vector<double> grid = plasma_grid(10, 0.65, rng); // 1025 points a side
    std::vector<double> field(size_t(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        std::copy_n(&grid[size_t(y) * 1025], kSide, &field[size_t(y) * kSide]);
    field = filter(field, kSide, kSide, gaussian(kSide, 3), gaussian(kSide, 3));
    const auto [low, high] = std::minmax_element(field.begin(), field.end());
    // The 1e-12 floor keeps the division finite if the field is flat.
    const double bottom = *low, scale = 255 / std::max(*high - *low, 1e-12);
    for (double& v : field)
        v = (v - bottom) * scale;
    const std::vector<double> big =
        filter(field, kSide, kSide, catmull_rom(kSide, w), catmull_rom(kSide, h));
    std::vector<unsigned char> cover(big.size());
    for (size_t i = 0; i < big.size(); ++i)
        cover[i] = static_cast<unsigned char>(255 - std::lround(std::clamp(big[i], 0.0, 255.0)));
    return grey_picture(w, h, cover);
}

// Words of random letters and digits, 88 pt on a 4000-pixel page.
Picture draw_glyphs(int w, int h) {
    std::mt19937 rng(4242);
    // The size grows with the square root of the area, so 88 pixels at 4000 x 4000.
    const double size = 88.0 * std::sqrt(double(w) * h) / 4000;
    const char* const letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    TextSetter setter(size);
    std::vector<unsigned char> cover(size_t(w) * h, 0);
    const double margin = size;
    for (double base = margin + size; base < h - margin / 2; base += size * 1.25) {
        double x = margin;
        // Words stop four margins from the right edge; set clips any glyph that still runs past.
        while (x < w - margin * 4) {
            std::string word;
            for (int l = 0, n = 1 + int(rng() % 8); l < n; ++l)
                word += letters[rng() % 62];
            x += setter.set(cover, w, h, word, x, int(base)) + size * 0.35;
        }
    }
    return grey_picture(w, h, cover);
}

// A binary PGM (P5, maxval 255), or an empty vector when the file cannot be read as one.
std::vector<unsigned char> read_pgm(const char* path, int* w, int* h) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> *w >> *h >> maxval;
    // Consumes the single whitespace byte between the header and the pixels.
    in.get();
    // Sizes are limited to 20000 a side before the buffer is allocated.
    if (!in || magic != "P5" || maxval != 255 || *w <= 0 || *h <= 0 || *w > 20000 || *h > 20000)
        return {};
    std::vector<unsigned char> grey(size_t(*w) * *h);
    in.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
    return in ? grey : std::vector<unsigned char>{};
}

Picture draw_photo(int w, int h) {
    const char* path = std::getenv("QM_BENCH_PHOTO");
    int sw = 0, sh = 0;
    std::vector<unsigned char> src = path ? read_pgm(path, &sw, &sh) : std::vector<unsigned char>{};
    // An empty Picture is returned when no photo could be read.
    if (src.empty()) return {};
    std::vector<unsigned char> sorted = src;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    // The median is clamped to 1..254 so neither division below is by zero.
    const double median = std::clamp(double(sorted[sorted.size() / 2]), 1.0, 254.0);
    std::vector<unsigned char> cover(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Bilinear scaling.
            const double fx = std::clamp((x + 0.5) * sw / w - 0.5, 0.0, sw - 1.0);
            const double fy = std::clamp((y + 0.5) * sh / h - 0.5, 0.0, sh - 1.0);
            const int x0 = int(fx), y0 = int(fy);
            const int x1 = std::min(x0 + 1, sw - 1), y1 = std::min(y0 + 1, sh - 1);
            const double ax = fx - x0, ay = fy - y0;
            auto at = [&](int px, int py) { return double(src[size_t(py) * sw + px]); };
            double v = (at(x0, y0) * (1 - ax) + at(x1, y0) * ax) * (1 - ay) +
                       (at(x0, y1) * (1 - ax) + at(x1, y1) * ax) * ay;
            // Piecewise linear tone map that puts the median at 128. Example: median 64 maps 32 to
            // 64 and 160 to about 192.
            v = v < median ? v * 128 / median : 128 + (v - median) * 127 / (255 - median);
            cover[size_t(y) * w + x] = static_cast<unsigned char>(255 - std::lround(v));
        }
    return grey_picture(w, h, cover);
}

} // namespace

Picture draw_text_line(const std::string& text, double pixel_size, int width, int height) {
    TextSetter setter(pixel_size);
    std::vector<unsigned char> cover(size_t(width) * height, 0);
    // The baseline is at four fifths of the height and the text starts one tenth of the height in.
    setter.set(cover, width, height, text, height / 10.0, height * 4 / 5);
    return grey_picture(width, height, cover);
}

const char* picture_name(PictureKind kind) {
    switch (kind) {
    case PictureKind::ScannedText:
        return "text";
    case PictureKind::LineArt:
        return "line art";
    case PictureKind::Noise:
        return "noise";
    case PictureKind::SmoothShapes:
        return "shapes";
    case PictureKind::Regions:
        return "regions";
    case PictureKind::Glyphs:
        return "glyphs";
    case PictureKind::Photo:
        return "photo";
    case PictureKind::Plasma:
        return "plasma";
    }
    // Reached only for a value outside the listed kinds.
    return "?";
}

Picture draw_picture(PictureKind kind, int width, int height) {
    if (kind == PictureKind::Glyphs) return draw_glyphs(width, height);
    if (kind == PictureKind::Photo) return draw_photo(width, height);
    if (kind == PictureKind::Regions) return draw_regions(width, height);
    if (kind == PictureKind::Plasma) return draw_plasma(width, height);
    // Each kind has its own seed, so every picture is reproducible.
    std::mt19937 rng(1234 + int(kind));
    // A 1000 x 1000 picture has scale 1.
    const double scale = std::sqrt(double(width) * height) / 1000;
    Mask m(width, height);
    switch (kind) {
    case PictureKind::ScannedText:
        draw_text(m, rng, scale);
        break;
    case PictureKind::LineArt:
        draw_line_art(m, rng, scale);
        break;
    case PictureKind::SmoothShapes:
        draw_shapes(m, rng, scale);
        break;
    case PictureKind::Noise:
        for (auto& v : m.ink)
            v = rng() % 100 < 30;
        break;
    default:
        break;
    }
    // Paper and ink tones with some scanner grain; a threshold of 128 recovers the mask,
    // except for the rare specks the scanned text gets.
    Picture p{width, height, std::vector<unsigned char>(m.ink.size() * 4)};
    for (size_t i = 0; i < m.ink.size(); ++i) {
        // Random numbers are drawn per pixel in a fixed order, so adding draws changes every later
        // pixel. Ink is 10..49 and paper 215..254, so a threshold of 128 separates them.
        unsigned grain = rng() % 40;
        unsigned char v = m.ink[i] ? 10 + grain : 215 + grain;
        // About one pixel in 20000 of scanned text is set to 30, ink or paper alike.
        if (kind == PictureKind::ScannedText && rng() % 20000 == 0) v = 30;
        p.bytes[i * 4] = 255;
        p.bytes[i * 4 + 1] = v;
        p.bytes[i * 4 + 2] = v;
        p.bytes[i * 4 + 3] = v;
    }
    return p;
}
