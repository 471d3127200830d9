/*
 * Paints the document's art with cairo into ARGB canvases, and measures how far art reaches.
 * PaintObject is where every painted object enters: it skips hidden, fully transparent or
 * over-deep art, wraps translucent or blended art in a cairo group, and hands off by kind to the
 * painters for groups, paths, text, pictures, symbols and plug-in art, of which groups, symbols
 * and plug-in art recurse back into it. Colours of every kind are reduced to RGB or to a cairo
 * gradient before a path is filled. OnCanvas wraps a caller's canvas in a cairo surface under the
 * page-to-canvas matrix, and the Draw functions choose which objects go through it. The byte
 * helpers convert between rasters and the canvas's premultiplied words.
 */
#include "geometry/Render.h"

#include "geometry/Affine.h"
#include "geometry/TextOutline.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <numbers>

namespace qmgeo {

namespace {

using namespace qmdoc;

// Groups nested deeper are left out rather than risk the stack.
constexpr int kMaxDepth = 4096;

// State shared by one painting pass: the context every painter draws into, and the document and
// options they read.
struct Painter {
    cairo_t* cr;
    const Document& doc;
    const RenderOptions& options;
    // A stack: Enter pushes a root's index before painting it and pops it after, so it holds only
    // the roots on the current chain of nested entries.
    std::vector<uint32_t> entered; // root groups of the symbols and plug-in art being painted
};

// ---- Colours --------------------------------------------------------------------------------

struct Rgba {
    // Components run from 0 to 1; alpha defaults to opaque, and the colour converters leave it so.
    double r = 0, g = 0, b = 0, a = 1;
};

// Rejects NaN and infinities; any finite value is clamped into 0..1, so 1.5 gives 1 and -0.2 gives
// 0.
bool Unit(double v, double* out) {
    if (!std::isfinite(v)) return false;
    *out = std::clamp(v, 0.0, 1.0);
    return true;
}

// Each ink is taken from white together with black, floored at 0: cyan 0.2 with black 0.5 gives
// red 1 - 0.7 = 0.3.
Rgba FromCmyk(const double cmyk[4]) {
    return {1 - std::min(1.0, cmyk[0] + cmyk[3]), 1 - std::min(1.0, cmyk[1] + cmyk[3]),
            1 - std::min(1.0, cmyk[2] + cmyk[3])};
}

// A custom colour at its tint (0 full ink), the way the EPS writer makes it ink.
bool CustomRgb(const Document& doc, const Color& color, Rgba* out) {
    // Fails when the custom colour is missing or its tint is not finite.
    const CustomColor* custom = GetCustomColor(doc, color.custom);
    double tint;
    if (!custom || !Unit(color.tint, &tint)) return false;
    // keep is the share of ink laid down: tint 0.25 keeps 75 %.
    double keep = 1 - tint;
    const Color& d = custom->definition;
    double cmyk[4] = {0, 0, 0, 0};
    if (d.kind == ColorKind::Three) {
        double rgb[3];
        if (!Unit(d.red, &rgb[0]) || !Unit(d.green, &rgb[1]) || !Unit(d.blue, &rgb[2]))
            return false;
        // A process RGB colour is lightened toward white: with keep 0.5, a component of 0.2
        // becomes 1 - 0.8 * 0.5 = 0.6.
        if (!custom->spot) {
            *out = {1 - (1 - rgb[0]) * keep, 1 - (1 - rgb[1]) * keep, 1 - (1 - rgb[2]) * keep};
            return true;
        }
        // A spot RGB colour is first turned to inks, black taking what all three share: RGB (1,
        // 0.5, 0) gives black 0, cyan 0, magenta 0.5, yellow 1.
        double k = 1 - std::max({rgb[0], rgb[1], rgb[2]});
        cmyk[3] = k;
        // Pure black (k = 1) would divide by zero, so its other inks are left at 0.
        for (int i = 0; i < 3; ++i)
            cmyk[i] = k >= 1 ? 0 : (1 - rgb[i] - k) / (1 - k);
    } else if (d.kind == ColorKind::Four) {
        double v[4] = {d.cyan, d.magenta, d.yellow, d.black};
        for (int i = 0; i < 4; ++i)
            if (!Unit(v[i], &cmyk[i])) return false;
    } else if (d.kind != ColorKind::Gray || !Unit(d.gray, &cmyk[3])) {
        // Gray is read as black ink; a definition of any other kind cannot be shown.
        return false;
    }
    // Every ink, whichever kind it came from, is scaled by keep before turning to RGB: the spot
    // colour above at keep 0.5 gives RGB (1, 0.75, 0.5).
    for (double& v : cmyk)
        v *= keep;
    *out = FromCmyk(cmyk);
    return true;
}

// A plain colour (or a pattern's first colour) as RGB; false for none and gradients.
bool SolidRgb(const Document& doc, const Color& color, Rgba* out, int depth = 0) {
    switch (color.kind) {
    // Gray is ink here, so 0 is white and 1 is black.
    case ColorKind::Gray: {
        double ink;
        if (!Unit(color.gray, &ink)) return false;
        *out = {1 - ink, 1 - ink, 1 - ink};
        return true;
    }
    case ColorKind::Four: {
        double cmyk[4], v[4] = {color.cyan, color.magenta, color.yellow, color.black};
        for (int i = 0; i < 4; ++i)
            if (!Unit(v[i], &cmyk[i])) return false;
        *out = FromCmyk(cmyk);
        return true;
    }
    case ColorKind::Three:
        // The components are written as they are read, so on a failure out may hold part of the
        // colour.
        return Unit(color.red, &out->r) && Unit(color.green, &out->g) && Unit(color.blue, &out->b);
    case ColorKind::Custom:
        return CustomRgb(doc, color, out);
    case ColorKind::Pattern: {
        const Pattern* pattern = GetPattern(doc, color.pattern);
        // Only one level is followed: a pattern whose first colour is itself a pattern gives
        // false.
        return pattern && depth == 0 && SolidRgb(doc, pattern->first_color, out, depth + 1);
    }
    default:
        return false;
    }
}

using PatternPtr = std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)>;

// An empty holder, which tests false; the callers take it as painting nothing.
PatternPtr NoPattern() {
    return {nullptr, cairo_pattern_destroy};
}

PatternPtr SolidPattern(const Rgba& c) {
    return {cairo_pattern_create_rgba(c.r, c.g, c.b, c.a), cairo_pattern_destroy};
}

// Stops by place, held within the ramp and in order, with a half-way colour at each midpoint
// that is not in the middle: the ramp the EPS writer gives its shadings.
void AddStops(cairo_pattern_t* pattern, const Gradient& g, const std::vector<Rgba>& colors) {
    // last is the place of the stop before, so places never fall back: ramp points 60 then 40 give
    // 0.6 and 0.6.
    double last = 0;
    for (size_t i = 0; i < g.stops.size(); ++i) {
        double t = std::clamp(g.stops[i].ramp_point / 100, last, 1.0);
        // std::clamp passes a NaN through, so a ramp point that is not finite is put at the
        // previous place.
        if (!std::isfinite(t)) t = last;
        // The midpoint belongs to the stop before and is a percentage of the span to this one.
        double mid = i > 0 ? g.stops[i - 1].midpoint : 50;
        // A midpoint of 50 needs no extra stop, as cairo already blends linearly; otherwise, from
        // 0.2 to 0.6 with midpoint 25, the averaged colour goes at 0.2 + 0.4 * 0.25 = 0.3.
        if (i > 0 && std::isfinite(mid) && mid != 50) {
            const Rgba& a = colors[i - 1];
            const Rgba& b = colors[i];
            cairo_pattern_add_color_stop_rgba(
                pattern, last + (t - last) * std::clamp(mid, 0.0, 100.0) / 100, (a.r + b.r) / 2,
                (a.g + b.g) / 2, (a.b + b.b) / 2, (a.a + b.a) / 2);
        }
        const Rgba& c = colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, t, c.r, c.g, c.b, c.a);
        last = t;
    }
}

PatternPtr GradientPattern(const Document& doc, const GradientPaint& paint) {
    const Gradient* g = GetGradient(doc, paint.gradient);
    // A missing gradient, or one with no stops, paints nothing.
    if (!g || g->stops.empty()) return NoPattern();
    std::vector<Rgba> colors;
    for (const GradientStop& stop : g->stops) {
        Rgba c;
        // One stop whose colour cannot be reduced to RGB, or whose opacity is not finite, drops
        // the whole gradient; the opacity becomes that stop's alpha.
        if (stop.color.kind == ColorKind::Pattern || !SolidRgb(doc, stop.color, &c) ||
            !Unit(stop.opacity, &c.a))
            return NoPattern();
        colors.push_back(c);
    }
    double values[] = {paint.origin.h, paint.origin.v,        paint.angle,
                       paint.length,   paint.highlight_angle, paint.highlight_length};
    // Any placement value that is not finite paints nothing rather than handing cairo a NaN.
    if (!std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); }))
        return NoPattern();
    // No ramp to speak of: everything lies past its end.
    if (std::fabs(paint.length) < 1e-9 || !Regular(paint.matrix))
        return SolidPattern(colors.back());
    Point o = paint.origin;
    double length = std::fabs(paint.length);
    cairo_pattern_t* pattern;
    // A radial ramp runs from a zero-radius circle at the highlight to a circle of the ramp length
    // round the origin; highlight 0.5 at 90 degrees with length 40 sits 20 units from the origin
    // along v.
    if (g->type == GradientType::Radial) {
        double h = paint.highlight_angle * std::numbers::pi / 180;
        double reach = paint.highlight_length * length;
        pattern = cairo_pattern_create_radial(o.h + reach * std::cos(h), o.v + reach * std::sin(h),
                                              0, o.h, o.v, length);
    } else {
        // A linear ramp runs from the origin for the signed length along angle degrees, so a
        // negative length runs it backwards.
        double a = paint.angle * std::numbers::pi / 180;
        pattern = cairo_pattern_create_linear(o.h, o.v, o.h + paint.length * std::cos(a),
                                              o.v + paint.length * std::sin(a));
    }
    AddStops(pattern, *g, colors);
    // Beyond either end, the end colours carry on.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // The paint's matrix maps gradient space to the page, where cairo's user space is now.
    Matrix inverse = Inverse(paint.matrix);
    // cairo's pattern matrix maps user space to pattern space, the opposite way to the paint's
    // matrix, hence the inverse.
    cairo_matrix_t m = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    cairo_pattern_set_matrix(pattern, &m);
    return {pattern, cairo_pattern_destroy};
}

// What a fill or stroke of color paints with; null when it paints nothing.
PatternPtr PaintOf(const Document& doc, const Color& color) {
    // Gradients get a pattern of their own; every other kind goes through SolidRgb, and any colour
    // it refuses gives no pattern.
    if (color.kind == ColorKind::Gradient) return GradientPattern(doc, color.gradient);
    Rgba c;
    return SolidRgb(doc, color, &c) ? SolidPattern(c) : NoPattern();
}

// ---- Outlines -------------------------------------------------------------------------------

bool Finite(Point p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

bool Straight(const Segment& from, const Segment& to) {
    // A piece is drawn straight only when the handle leaving from and the handle arriving at to
    // both sit on their anchors; one handle off its anchor makes it a curve.
    return from.out == from.p && to.in == to.p;
}

void AddSegments(cairo_t* cr, const std::vector<Segment>& s, bool closed) {
    if (s.empty()) return;
    // One point that is not finite drops the whole contour, before anything is added to the path.
    for (const Segment& x : s)
        if (!Finite(x.p) || !Finite(x.in) || !Finite(x.out)) return;
    cairo_move_to(cr, s[0].p.h, s[0].p.v);
    // An open contour has one piece fewer than it has points; a closed one also runs from the last
    // point back to the first, through the wrapped index.
    size_t n = s.size(), pieces = closed ? n : n - 1;
    for (size_t i = 0; i < pieces; ++i) {
        const Segment& from = s[i];
        const Segment& to = s[(i + 1) % n];
        if (Straight(from, to))
            cairo_line_to(cr, to.p.h, to.p.v);
        else
            cairo_curve_to(cr, from.out.h, from.out.v, to.in.h, to.in.v, to.p.h, to.p.v);
    }
    if (closed) cairo_close_path(cr);
}

// A path's or compound path's outline; a compound path's hidden members are left out.
void AddOutline(const Painter& p, ArtRef ref, const Art& art) {
    if (art.type == ArtType::Path) {
        if (art.path) AddSegments(p.cr, art.path->segments, art.closed);
        return;
    }
    // Members that are not paths, and hidden ones, add nothing.
    for (ArtRef member = FirstChild(p.doc, ref); member; member = NextSibling(p.doc, member)) {
        const Art* m = GetArt(p.doc, member);
        if (m->type == ArtType::Path && !(m->attributes & kHidden) && m->path)
            AddSegments(p.cr, m->path->segments, m->closed);
    }
}

void SetLine(cairo_t* cr, const StrokeStyle& k) {
    // The tables are indexed by the style's cap and join values, clamped to 0..2 so an
    // out-of-range value takes the nearest entry.
    static const cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                             CAIRO_LINE_CAP_SQUARE};
    static const cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL,
                                               CAIRO_LINE_JOIN_MITER};
    // A line thinner than a device pixel is drawn a pixel wide, as drawing programs show
    // hairlines such as cut lines; cairo would draw it all but invisible.
    double px = 1, py = 0, qx = 0, qy = 1;
    // The device's unit steps along x and y, in user space; the longer one is the width of a
    // device pixel at the current transform.
    cairo_device_to_user_distance(cr, &px, &py);
    cairo_device_to_user_distance(cr, &qx, &qy);
    const double pixel = std::max(std::hypot(px, py), std::hypot(qx, qy));
    // When the transform is degenerate the pixel width is not finite, and the stroke's own width
    // is used.
    cairo_set_line_width(cr, std::isfinite(pixel) ? std::max(k.width, pixel) : k.width);
    cairo_set_line_cap(cr, kCaps[std::clamp(int(k.cap), 0, 2)]);
    cairo_set_line_join(cr, kJoins[std::clamp(int(k.join), 0, 2)]);
    // Limits below 1 are raised to 1, and a limit that is not finite falls back to 10.
    cairo_set_miter_limit(cr, std::isfinite(k.miter_limit) ? std::max(k.miter_limit, 1.0) : 10);
    // cairo refuses dashes that are all zero, as PostScript draws them: solid.
    bool dashed = std::any_of(k.dash.begin(), k.dash.end(), [](double d) { return d > 0; }) &&
                  std::all_of(k.dash.begin(), k.dash.end(),
                              [](double d) { return std::isfinite(d) && d >= 0; }) &&
                  std::isfinite(k.dash_offset);
    // A dash pattern that fails any of the tests is drawn solid: no dash array and offset 0.
    cairo_set_dash(cr, dashed ? k.dash.data() : nullptr, dashed ? int(k.dash.size()) : 0,
                   dashed ? k.dash_offset : 0);
}

// Fills and strokes the current path as style says, and clears it.
void PaintCurrentPath(const Painter& p, const PathStyle& style) {
    cairo_t* cr = p.cr;
    // Either pattern may be null: fill_paint or stroke_paint off, a stroke width that is not
    // finite or not positive, or a colour that paints nothing.
    PatternPtr fill = style.fill_paint ? PaintOf(p.doc, style.fill.color) : NoPattern();
    const StrokeStyle& k = style.stroke;
    bool stroke_fits = std::isfinite(k.width) && k.width > 0;
    PatternPtr stroke = style.stroke_paint && stroke_fits ? PaintOf(p.doc, k.color) : NoPattern();
    // The fill goes first and the stroke over it; both keep the path so the stroke can use it, and
    // cairo_new_path then clears it for the next object.
    if (fill) {
        cairo_set_fill_rule(cr,
                            style.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_set_source(cr, fill.get());
        cairo_fill_preserve(cr);
    }
    if (stroke) {
        SetLine(cr, k);
        cairo_set_source(cr, stroke.get());
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
}

void PaintText(const Painter& p, ArtRef ref, const Art& art) {
    std::vector<GlyphOutline> glyphs;
    std::string error;
    // Text without a regular matrix, or that cannot be outlined, paints nothing.
    if (!art.text || !Regular(art.text->matrix) || !OutlineText(*art.text, &glyphs, &error)) return;
    const Matrix& m = art.text->matrix;
    cairo_matrix_t text = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_save(p.cr);
    // Text strokes are measured in text space.
    cairo_transform(p.cr, &text);
    // All glyphs go into one path, so the text is filled and stroked once, with the text object's
    // style.
    for (const GlyphOutline& glyph : glyphs)
        for (const Contour& contour : glyph.contours)
            AddSegments(p.cr, contour, true);
    PaintCurrentPath(p, GetStyle(p.doc, ref));
    cairo_restore(p.cr);
}

// ---- Pictures -------------------------------------------------------------------------------

constexpr int kRgb = 1, kArgb = 0x11; // raster colour spaces: RGB, and with alpha leading

// The low bits choose gray, RGB or CMYK (one, three or four channels), and the 0x10 bit adds an
// alpha channel, so 0x11 gives 4; any other value gives 0, which callers take as unreadable.
int Channels(int color_space) {
    static const int kColor[] = {1, 3, 4};
    int base = color_space & ~0x10;
    if (base < 0 || base > 2) return 0;
    return kColor[base] + ((color_space & 0x10) ? 1 : 0);
}

// Rounds to the nearest of 256 levels: 0.5 gives 128.
uint8_t Byte(double v) {
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// One pixel of a raster as a premultiplied cairo word.
uint32_t Premultiplied(const uint8_t* px, int color_space) {
    // With alpha, its byte comes first and the colour bytes follow.
    bool alpha = color_space & 0x10;
    const uint8_t* c = px + (alpha ? 1 : 0);
    uint8_t r, g, b;
    switch (color_space & ~0x10) {
    case 0:
        r = g = b = c[0];
        break;
    case 1:
        r = c[0], g = c[1], b = c[2];
        break;
    default: {
        // CMYK bytes are taken as ink fractions and turned to RGB by FromCmyk.
        double cmyk[4] = {c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0};
        Rgba rgb = FromCmyk(cmyk);
        r = Byte(rgb.r), g = Byte(rgb.g), b = Byte(rgb.b);
    }
    }
    uint32_t a = alpha ? px[0] : 255;
    // Premultiplies with rounding to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
    auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
    // Alpha is in the top byte, then red, green and blue, as cairo's ARGB32 format holds them.
    return a << 24 | pre(r) << 16 | pre(g) << 8 | pre(b);
}

// The picture's pixel under a device pixel's centre along one axis, as nearest-pixel sampling
// takes it (a centre on a pixel edge takes the pixel before it), held within the picture.
int32_t SourcePixel(int32_t device, double origin, double scale, int32_t count) {
    // u is the centre's place in picture pixels, and ceil(u) - 1 picks the pixel it falls in: with
    // origin 10 and scale 2, device 11 gives u 0.75 and pixel 0, and device 12 gives 1.25 and
    // pixel 1.
    double u = (device + 0.5 - origin) / scale;
    double k = std::ceil(u) - 1;
    // Centres outside the picture take its edge pixel.
    return int32_t(std::clamp(k, 0.0, double(count - 1)));
}

// A picture that lands unturned on the device (ctm maps its pixel grid there), painted through a
// surface of only the device pixels it covers within the clip: a large picture drawn small costs
// the pixels drawn, not the picture's.
void PaintUnturnedPixels(const Painter& p, const RasterInfo& info,
                         const std::vector<uint8_t>& pixels, const cairo_matrix_t& ctm) {
    // The picture's edges on the device along each axis; a negative scale puts x1 or y1 before x0
    // or y0, hence the min and max below.
    const double x0 = ctm.x0, x1 = ctm.x0 + ctm.xx * info.width;
    const double y0 = ctm.y0, y1 = ctm.y0 + ctm.yy * info.height;
    double cx1, cy1, cx2, cy2;
    cairo_save(p.cr);
    // From here to the restore, the clip extents, the surface and the rectangle are all in device
    // pixels.
    cairo_identity_matrix(p.cr);
    cairo_clip_extents(p.cr, &cx1, &cy1, &cx2, &cy2);
    const double left = std::min(x0, x1), right = std::max(x0, x1);
    const double top = std::min(y0, y1), bottom = std::max(y0, y1);
    // The device pixels that both the picture and the clip touch, widened to whole pixels.
    const double from_x = std::floor(std::max(left, cx1)), to_x = std::ceil(std::min(right, cx2));
    const double from_y = std::floor(std::max(top, cy1)), to_y = std::ceil(std::min(bottom, cy2));
    // Nothing visible, or a span longer than a canvas side, paints nothing.
    if (!(to_x > from_x && to_y > from_y) || to_x - from_x > kMaxCanvasSide ||
        to_y - from_y > kMaxCanvasSide) {
        cairo_restore(p.cr);
        return;
    }
    const int32_t ix = int32_t(from_x), iy = int32_t(from_y);
    const int32_t nx = int32_t(to_x - from_x), ny = int32_t(to_y - from_y);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nx, ny);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        cairo_restore(p.cr);
        return;
    }
    // cairo needs the surface flushed before its data is written directly, and marked dirty after.
    cairo_surface_flush(surface);
    const int channels = Channels(info.color_space);
    // Each device column's byte offset into a source row is found once and used again for every
    // row.
    std::vector<size_t> columns(static_cast<size_t>(nx));
    for (int32_t x = 0; x < nx; ++x)
        columns[size_t(x)] = size_t(SourcePixel(ix + x, x0, ctm.xx, info.width)) * size_t(channels);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int32_t y = 0; y < ny; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const int32_t sy = SourcePixel(iy + y, y0, ctm.yy, info.height);
        const uint8_t* in = pixels.data() + size_t(sy) * size_t(info.byte_width);
        for (int32_t x = 0; x < nx; ++x)
            row[x] = Premultiplied(in + columns[size_t(x)], info.color_space);
    }
    cairo_surface_mark_dirty(surface);
    // The surface sits at its device pixel origin; the fill covers only the picture's exact
    // rectangle, so widened edge pixels paint no further than the picture, and the clip still
    // applies.
    cairo_set_source_surface(p.cr, surface, ix, iy);
    cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(p.cr, left, top, right - left, bottom - top);
    cairo_fill(p.cr);
    cairo_restore(p.cr);
    cairo_surface_destroy(surface);
}

// Paints pixels laid out as info says; image maps the pixel grid (y down) to the page.
void PaintPixels(const Painter& p, const RasterInfo& info, const std::vector<uint8_t>& pixels,
                 const Matrix& image) {
    int channels = Channels(info.color_space);
    // A raster is refused unless every channel is 8 bits, both sides lie within a canvas side, a
    // row fits in byte_width bytes, the buffer holds every row and the matrix is regular.
    if (channels == 0 || info.bits_per_pixel != 8 * channels || info.width <= 0 ||
        info.height <= 0 || info.width > kMaxCanvasSide || info.height > kMaxCanvasSide ||
        int64_t(info.byte_width) < int64_t(info.width) * channels ||
        pixels.size() < size_t(info.height) * size_t(info.byte_width) || !Regular(image))
        return;
    cairo_save(p.cr);
    cairo_matrix_t m = {image.a, image.b, image.c, image.d, image.tx, image.ty};
    cairo_transform(p.cr, &m);
    cairo_matrix_t ctm;
    cairo_get_matrix(p.cr, &ctm);
    // With neither skew nor turn the picture's grid lines up with the device's, so only the
    // covered device pixels are built; otherwise a surface of the whole picture is drawn through
    // the transform.
    if (ctm.xy == 0 && ctm.yx == 0) {
        PaintUnturnedPixels(p, info, pixels, ctm);
        cairo_restore(p.cr);
        return;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, info.width, info.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        cairo_restore(p.cr);
        return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // In pixel space each picture pixel is one user unit, so the surface is drawn at 0, 0 and
    // filled over width by height units.
    for (int32_t y = 0; y < info.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        const uint8_t* in = pixels.data() + size_t(y) * size_t(info.byte_width);
        for (int32_t x = 0; x < info.width; ++x)
            row[x] = Premultiplied(in + size_t(x) * size_t(channels), info.color_space);
    }
    cairo_surface_mark_dirty(surface);
    cairo_set_source_surface(p.cr, surface, 0, 0);
    // Pixels stay sharp squares, as PostScript draws images.
    cairo_pattern_set_filter(cairo_get_source(p.cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(p.cr, 0, 0, info.width, info.height);
    cairo_fill(p.cr);
    cairo_restore(p.cr);
    cairo_surface_destroy(surface);
}

void PaintPlaced(const Painter& p, const Art& art) {
    RasterInfo info;
    std::vector<uint8_t> pixels;
    std::string error;
    // Without a picture reader, or when the picture cannot be read or has no pixels, placed art
    // paints nothing.
    if (!p.options.read_picture || !p.options.read_picture(art.file, &info, &pixels, &error) ||
        info.width <= 0 || info.height <= 0)
        return;
    // The picture fills the placed art's rectangle, whatever its pixel size.
    double sx = art.size.h > 0 ? art.size.h / info.width : 1;
    // A side that is not positive keeps one picture pixel per unit on that axis.
    double sy = art.size.v > 0 ? art.size.v / info.height : 1;
    PaintPixels(p, info, pixels, Multiply(art.matrix, {sx, 0, 0, sy, 0, 0}));
}

// ---- The tree -------------------------------------------------------------------------------

void PaintObject(Painter& p, ArtRef ref, int depth);

// Only paths and compound paths can clip, and only when their style's clip flag is set.
bool IsClipPath(const Document& doc, ArtRef ref) {
    const Art* art = GetArt(doc, ref);
    return (art->type == ArtType::Path || art->type == ArtType::CompoundPath) &&
           GetStyle(doc, ref).clip;
}

void PaintGroup(Painter& p, ArtRef ref, const Art& art, int depth) {
    std::vector<ArtRef> clips;
    // Clip paths are looked for only in a group marked clipped; a group so marked that holds none
    // paints unclipped.
    if (art.clipped)
        for (ArtRef child = FirstChild(p.doc, ref); child; child = NextSibling(p.doc, child))
            if (IsClipPath(p.doc, child)) clips.push_back(child);
    if (!clips.empty()) {
        cairo_save(p.cr);
        // The outlines of every clip path go into one path, and together they clip what follows.
        for (ArtRef clip : clips)
            AddOutline(p, clip, *GetArt(p.doc, clip));
        // Even-odd is honoured only for a single clip path; two or more are always combined by
        // winding.
        bool even_odd = clips.size() == 1 && GetStyle(p.doc, clips[0]).even_odd;
        cairo_set_fill_rule(p.cr, even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_clip(p.cr);
    }
    // Children are painted from the last to the first, so the first child ends on top; clip paths
    // themselves are not painted.
    for (ArtRef child = LastChild(p.doc, ref); child; child = PriorSibling(p.doc, child))
        if (std::find(clips.begin(), clips.end(), child) == clips.end())
            PaintObject(p, child, depth + 1);
    // The restore lifts the clip, and happens only when a clip was set.
    if (!clips.empty()) cairo_restore(p.cr);
}

// Paints the root group of a symbol or plug-in art, under matrix when given. Art that shows
// itself, at any remove, is shown once.
void Enter(Painter& p, ArtRef root, const Matrix* matrix, int depth) {
    // A missing root, or a matrix that is not regular, paints nothing.
    if (!GetArt(p.doc, root) || (matrix && !Regular(*matrix))) return;
    // A root already on the stack is being painted further out, so a symbol that holds itself,
    // directly or through others, stops after its first showing.
    if (std::find(p.entered.begin(), p.entered.end(), root.index) != p.entered.end()) return;
    cairo_save(p.cr);
    if (matrix) {
        cairo_matrix_t m = {matrix->a, matrix->b, matrix->c, matrix->d, matrix->tx, matrix->ty};
        cairo_transform(p.cr, &m);
    }
    // The root is popped once painted, so one symbol shown side by side paints each time.
    p.entered.push_back(root.index);
    PaintObject(p, root, depth + 1);
    p.entered.pop_back();
    cairo_restore(p.cr);
}

void PaintKind(Painter& p, ArtRef ref, const Art& art, int depth) {
    switch (art.type) {
    case ArtType::Group:
        return PaintGroup(p, ref, art, depth);
    case ArtType::Path:
    case ArtType::CompoundPath:
        AddOutline(p, ref, art);
        return PaintCurrentPath(p, GetStyle(p.doc, ref));
    case ArtType::Raster:
        // Raster art without pixel data paints nothing.
        if (art.pixels) PaintPixels(p, art.raster_info, *art.pixels, art.matrix);
        return;
    case ArtType::Placed:
        return PaintPlaced(p, art);
    case ArtType::TextFrame:
    case ArtType::LegacyText:
        return PaintText(p, ref, art);
    case ArtType::Symbol: {
        const Symbol* symbol = GetSymbol(p.doc, art.symbol);
        // The symbol's art is painted under the instance's matrix; plug-in art's result is painted
        // as it stands.
        if (symbol) Enter(p, symbol->art, &art.matrix, depth);
        return;
    }
    case ArtType::PluginArt:
        return Enter(p, art.plugin_result, nullptr, depth);
    default:
        return;
    }
}

// cairo's operator for each of the host's blending modes, by its number.
constexpr cairo_operator_t kBlendOperators[] = {
    CAIRO_OPERATOR_OVER,        CAIRO_OPERATOR_MULTIPLY,    CAIRO_OPERATOR_SCREEN,
    CAIRO_OPERATOR_OVERLAY,     CAIRO_OPERATOR_SOFT_LIGHT,  CAIRO_OPERATOR_HARD_LIGHT,
    CAIRO_OPERATOR_COLOR_DODGE, CAIRO_OPERATOR_COLOR_BURN,  CAIRO_OPERATOR_DARKEN,
    CAIRO_OPERATOR_LIGHTEN,     CAIRO_OPERATOR_DIFFERENCE,  CAIRO_OPERATOR_EXCLUSION,
    CAIRO_OPERATOR_HSL_HUE,     CAIRO_OPERATOR_HSL_SATURATION, CAIRO_OPERATOR_HSL_COLOR,
    CAIRO_OPERATOR_HSL_LUMINOSITY,
};

// A mode the host does not know paints normally.
cairo_operator_t BlendOperator(int mode) {
    // Mode 0 and any out-of-range number give OVER, which is also the table's first entry.
    return mode > 0 && mode < int(std::size(kBlendOperators)) ? kBlendOperators[mode]
                                                               : CAIRO_OPERATOR_OVER;
}

// An object that is not opaque, blends or is an isolated group is drawn into a group of its own,
// its parts blending among themselves only, and the group is painted onto what lies under it.
void PaintObject(Painter& p, ArtRef ref, int depth) {
    const Art* art = GetArt(p.doc, ref);
    // Missing or hidden art, and art nested beyond kMaxDepth, is left out with everything in it.
    if (!art || (art->attributes & kHidden) || depth > kMaxDepth) return;
    // An opacity that is not finite counts as opaque; fully transparent art is not painted at all.
    double opacity = std::isfinite(art->opacity) ? std::clamp(art->opacity, 0.0, 1.0) : 1;
    if (opacity <= 0) return;
    cairo_operator_t blend = BlendOperator(art->blend_mode);
    bool own_group = opacity < 1 || blend != CAIRO_OPERATOR_OVER ||
                     (art->isolated && art->type == ArtType::Group);
    // In its own group the object is drawn as if opaque and normal, then painted as a whole under
    // its blend operator at its opacity; otherwise each of its parts would blend with what lies
    // under it separately.
    if (own_group) cairo_push_group(p.cr);
    PaintKind(p, ref, *art, depth);
    if (own_group) {
        cairo_pop_group_to_source(p.cr);
        // The save keeps the blend operator from reaching the next object.
        cairo_save(p.cr);
        cairo_set_operator(p.cr, blend);
        cairo_paint_with_alpha(p.cr, opacity);
        cairo_restore(p.cr);
    }
}

// Runs paint with a cairo context on the canvas, set up as options say.
template <class Paint>
void OnCanvas(const Document& doc, Canvas& canvas, const RenderOptions& options, Paint paint) {
    // A canvas whose pixel count is not width by height, or a page matrix that is not regular, is
    // left untouched.
    if (canvas.width <= 0 || canvas.height <= 0 ||
        canvas.pixels.size() != size_t(canvas.width) * size_t(canvas.height) ||
        !Regular(options.to_canvas))
        return;
    // The surface draws straight into the canvas's own pixels, one 32-bit word each, with a stride
    // of four bytes per pixel.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(canvas.pixels.data()), CAIRO_FORMAT_ARGB32, canvas.width,
        canvas.height, canvas.width * 4);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, options.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    const PixelRect& clip = options.clip;
    // The clip is set before the page matrix, so it is in canvas pixels.
    if (!clip.Empty()) {
        cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(cr);
    }
    const Matrix& m = options.to_canvas;
    cairo_matrix_t page = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    cairo_set_matrix(cr, &page);
    // The entered stack starts empty for each pass.
    Painter painter{cr, doc, options, {}};
    paint(painter);
    cairo_destroy(cr);
    // Finishing the surface makes any drawing still pending land in the canvas before it goes.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void AddBox(Rect* box, bool* any, const Rect& r) {
    // The first box is taken as it is and later ones widen it; bottom lies below top here, so
    // bottom takes the min and top the max.
    if (!*any) {
        *box = r;
    } else {
        box->left = std::min(box->left, r.left), box->right = std::max(box->right, r.right);
        box->bottom = std::min(box->bottom, r.bottom), box->top = std::max(box->top, r.top);
    }
    *any = true;
}

// style: the stroke whose reach counts; unpainted for the glyphs alone.
bool TextExtent(const Art& art, const PathStyle& style, Rect* box) {
    std::vector<GlyphOutline> glyphs;
    std::string error;
    if (!art.text || !Regular(art.text->matrix) || !OutlineText(*art.text, &glyphs, &error))
        return false;
    std::vector<Contour> contours;
    // The contours are moved out of the glyphs, which are not used again.
    for (GlyphOutline& glyph : glyphs)
        for (Contour& contour : glyph.contours)
            contours.push_back(std::move(contour));
    return TextBounds(contours, art.text->matrix, style, box);
}

bool Extent(const Document& doc, ArtRef art, Rect* bounds, bool strokes) {
    // A style that paints nothing, so that TextBounds measures the glyphs alone.
    static const PathStyle unpainted;
    bool any = false;
    Rect r;
    // The art's own bounds come first; text frames and legacy text anywhere in its subtree, art
    // itself included, then add their glyph outlines.
    if (strokes ? PaintedBounds(doc, art, &r) : ArtBounds(doc, art, &r)) AddBox(bounds, &any, r);
    for (ArtRef at = art; at; at = NextInSubtree(doc, art, at)) {
        const Art* a = GetArt(doc, at);
        if ((a->type == ArtType::TextFrame || a->type == ArtType::LegacyText) &&
            TextExtent(*a, strokes ? GetStyle(doc, at) : unpainted, &r))
            AddBox(bounds, &any, r);
    }
    // False, with bounds unchanged, when nothing gave a box.
    return any;
}

} // namespace

Canvas NewCanvas(int32_t width, int32_t height) {
    Canvas canvas;
    // A size outside 1..kMaxCanvasSide gives a canvas with no pixels; otherwise every pixel starts
    // transparent black.
    if (width < 1 || height < 1 || width > kMaxCanvasSide || height > kMaxCanvasSide) return canvas;
    canvas.width = width, canvas.height = height;
    canvas.pixels.assign(size_t(width) * size_t(height), 0);
    return canvas;
}

bool DrawArt(const Document& doc, ArtRef art, Canvas& canvas, const RenderOptions& options) {
    // A refusal from ExpandedSizeRefusal under the placed byte limit returns false before anything
    // is drawn; a canvas that OnCanvas rejects still gives true.
    if (!ExpandedSizeRefusal(doc, {art}, options.placed_bytes).empty()) return false;
    OnCanvas(doc, canvas, options, [&](Painter& p) { PaintObject(p, art, 0); });
    return true;
}

bool DrawLayers(const Document& doc, Canvas& canvas, const RenderOptions& options,
                std::string* refused) {
    std::vector<ArtRef> groups; // bottom layer first
    // Layer 0 is the top one, so walking from the last index down puts the bottom layer first and
    // later layers paint over it.
    for (int i = CountLayers(doc) - 1; i >= 0; --i) {
        const Layer* layer = GetLayer(doc, NthLayer(doc, i));
        if (layer && layer->visible) groups.push_back(layer->group);
    }
    std::string refusal = ExpandedSizeRefusal(doc, groups, options.placed_bytes);
    if (!refusal.empty()) {
        // The refusal text reaches the caller only when refused is given.
        if (refused) *refused = refusal;
        return false;
    }
    OnCanvas(doc, canvas, options, [&](Painter& p) {
        for (ArtRef group : groups)
            PaintObject(p, group, 0);
    });
    return true;
}

bool DrawUpTo(const Document& doc, ArtRef art, Canvas& canvas, const RenderOptions& options) {
    LayerRef layer = LayerOf(doc, art);
    // Art outside every layer draws nothing and gives false.
    if (!layer) return false;
    std::vector<ArtRef> chain; // art and the groups that hold it, up to the layer group
    for (ArtRef a = art; a; a = Parent(doc, a))
        chain.push_back(a);
    OnCanvas(doc, canvas, options, [&](Painter& p) {
        // The layers below art's layer have higher indices; those visible and printed are painted
        // first, bottom up.
        for (int i = CountLayers(doc) - 1; i > LayerIndex(doc, layer); --i) {
            const Layer* below = GetLayer(doc, NthLayer(doc, i));
            if (below && below->visible && below->printed) PaintObject(p, below->group, 0);
        }
        // From the layer group inward, each container's children behind the next link of the chain
        // are painted, from the backmost to the one just behind it; each is painted as an object
        // of its own, and clip paths are left out.
        for (size_t k = chain.size() - 1; k > 0; --k)
            for (ArtRef c = LastChild(doc, chain[k]); c && c != chain[k - 1];
                 c = PriorSibling(doc, c))
                if (!IsClipPath(doc, c)) PaintObject(p, c, 0);
        // Last of all comes the art itself, so nothing in front of it shows.
        PaintObject(p, art, 0);
    });
    return true;
}

std::vector<uint8_t> ArgbBytes(const Canvas& canvas) {
    std::vector<uint8_t> out(canvas.pixels.size() * 4);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        // Canvas words are premultiplied ARGB; the bytes come out as alpha, red, green and blue,
        // no longer premultiplied.
        uint32_t px = canvas.pixels[i], a = px >> 24;
        if (a == 255) {
            out[4 * i] = 255;
            out[4 * i + 1] = uint8_t(px >> 16), out[4 * i + 2] = uint8_t(px >> 8);
            out[4 * i + 3] = uint8_t(px);
            continue;
        }
        // Undoes premultiplying with rounding: 100 at alpha 128 gives (25500 + 64) / 128 = 199; at
        // alpha 0 every channel is 0.
        auto straight = [a](uint32_t v) { return a ? uint8_t((v * 255 + a / 2) / a) : uint8_t(0); };
        out[4 * i] = uint8_t(a);
        out[4 * i + 1] = straight(px >> 16 & 0xFF);
        out[4 * i + 2] = straight(px >> 8 & 0xFF);
        out[4 * i + 3] = straight(px & 0xFF);
    }
    return out;
}

bool CopyRasterPixels(const Document& doc, ArtRef ref, const Matrix& to_canvas, int32_t width,
                      int32_t height, std::vector<uint8_t>* argb) {
    const Art* art = GetArt(doc, ref);
    // Only visible raster art of full opacity can be copied; a NaN opacity fails the test too.
    if (!art || art->type != ArtType::Raster || !art->pixels || (art->attributes & kHidden) ||
        !(art->opacity >= 1) || width < 1 || height < 1)
        return false;
    const RasterInfo& info = art->raster_info;
    const std::vector<uint8_t>& pixels = *art->pixels;
    // Only 8-bit RGB, with or without a leading alpha byte, is copied.
    const bool rgb = info.color_space == kRgb || info.color_space == kArgb;
    const int channels = info.color_space == kArgb ? 4 : 3;
    if (!rgb || info.bits_per_pixel != 8 * channels || info.width <= 0 || info.height <= 0 ||
        int64_t(info.byte_width) < int64_t(info.width) * channels ||
        pixels.size() < size_t(info.height) * size_t(info.byte_width))
        return false;
    const Matrix m = Multiply(to_canvas, art->matrix);
    // The raster must land one pixel per canvas pixel, unturned and unscaled, at a whole-pixel
    // offset within a canvas side; anything else needs painting.
    if (m.a != 1 || m.b != 0 || m.c != 0 || m.d != 1 || m.tx != std::floor(m.tx) ||
        m.ty != std::floor(m.ty) || std::fabs(m.tx) > kMaxCanvasSide ||
        std::fabs(m.ty) > kMaxCanvasSide)
        return false;
    const int64_t dx = int64_t(m.tx), dy = int64_t(m.ty);
    // Canvas pixels the raster does not cover stay 0, transparent.
    argb->assign(size_t(width) * size_t(height) * 4, 0);
    // Columns and rows are cut to those inside both raster and canvas: with dx -3, copying starts
    // at raster column 3 and canvas column 0.
    const int64_t from_x = std::max<int64_t>(0, -dx), to_x = std::min<int64_t>(info.width, width - dx);
    for (int64_t y = std::max<int64_t>(0, -dy); y < std::min<int64_t>(info.height, height - dy);
         ++y) {
        const uint8_t* in = pixels.data() + size_t(y) * size_t(info.byte_width);
        uint8_t* out = argb->data() + (size_t(y + dy) * size_t(width) + size_t(from_x + dx)) * 4;
        for (int64_t x = from_x; x < to_x; ++x, out += 4) {
            const uint8_t* px = in + size_t(x) * size_t(channels);
            if (channels == 3) {
                // Without alpha the pixel is opaque.
                out[0] = 255, out[1] = px[0], out[2] = px[1], out[3] = px[2];
            } else if (px[0] == 255) {
                // An opaque pixel's bytes are already in output order.
                std::memcpy(out, px, 4);
            } else if (px[0] != 0) { // as painting would give it: premultiplied, then straight
                // A pixel of alpha 0 stays zero. Alpha 128 with red 201 premultiplies to 101 and
                // comes back as 201, matching what ArgbBytes gives for the same pixel once
                // painted.
                const uint32_t word = Premultiplied(px, info.color_space), a = px[0];
                out[0] = px[0];
                for (int k = 0; k < 3; ++k)
                    out[k + 1] = uint8_t(((word >> (16 - 8 * k) & 0xFF) * 255 + a / 2) / a);
            }
        }
    }
    return true;
}

// The bounds of art and its text outlines, with strokes left out.
bool ArtExtent(const Document& doc, ArtRef art, Rect* bounds) {
    return Extent(doc, art, bounds, false);
}

// The same bounds, with the reach of strokes counted.
bool PaintedExtent(const Document& doc, ArtRef art, Rect* bounds) {
    return Extent(doc, art, bounds, true);
}

} // namespace qmgeo
