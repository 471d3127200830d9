// Paint into the document: our own colour lists and attributes, SVG paint forms, gradients
// and the stroke, baked onto the page.
#include <algorithm>
#include <cmath>

#include "SvgNames.h"
#include "geometry/PathGeometry.h"
#include "SvgNumbers.h"
#include "SvgReader.h"

namespace qmio::svgread {

// ---- Document data of our own -------------------------------------------------------------

bool Reader::ReadQmColor(pugi::xml_node node, const Attributes& a, Ns ns, std::string_view prefix,
                         Color* color) const {
    // Reads one colour from the attributes named prefix plus a key, trying custom, cmyk, gray,
    // rgb, gradient and pattern in that order. The first one present wins. With none of them
    // present, it returns false and leaves color as it was.
    std::string p(prefix);
    auto get = [&](const char* key) { return a.Get(ns, p + key); };
    // Gives the label for error messages, e.g. "qm:fill-" for the qm fill attributes.
    std::string what = (ns == Ns::Qm ? "qm:" : "") + p;
    Color c;
    if (const char* name = get("custom")) {
        c.kind = ColorKind::Custom;
        c.custom = CustomColorByName(*doc_, name);
        // The custom colour must already be in the document, so within the document data a
        // qm:custom-color only serves the elements after it.
        if (!c.custom) Fail(node, "the custom colour \"" + std::string(name) + "\" is not defined");
        if (const char* tint = get("tint")) c.tint = Number(node, tint, what + "tint");
    } else if (const char* cmyk = get("cmyk")) {
        std::vector<double> v = Numbers(node, cmyk, 4, what + "cmyk");
        c.kind = ColorKind::Four;
        c.cyan = v[0], c.magenta = v[1], c.yellow = v[2], c.black = v[3];
    } else if (const char* gray = get("gray")) {
        c.kind = ColorKind::Gray;
        c.gray = Number(node, gray, what + "gray");
    } else if (const char* rgb = get("rgb")) {
        std::vector<double> v = Numbers(node, rgb, 3, what + "rgb");
        c.kind = ColorKind::Three;
        c.red = v[0], c.green = v[1], c.blue = v[2];
    } else if (const char* gradient = get("gradient")) {
        double index = Number(node, gradient, what + "gradient");
        // The index points into qm_gradients_, which is filled in the order of the document data's
        // qm:gradient elements. With two gradients only 0 and 1 pass; 1.5 or 2 fail.
        if (index < 0 || index >= double(qm_gradients_.size()) || index != std::floor(index))
            Fail(node, "bad " + what + "gradient");
        std::vector<double> g =
            Numbers(node, a.Text(ns, p + "gradient-paint"), 12, what + "gradient-paint");
        c.kind = ColorKind::Gradient;
        // The twelve gradient-paint numbers are not taken in order. Numbers 0 and 1 make a point,
        // 6 to 11 form the six-number group, and 4 and 5 go last.
        c.gradient = {qm_gradients_[size_t(index)],           {g[0], g[1]}, g[2], g[3],
                      {g[6], g[7], g[8], g[9], g[10], g[11]}, g[4],         g[5]};
    } else if (const char* pattern = get("pattern")) {
        double index = Number(node, pattern, what + "pattern");
        if (index < 0 || index >= double(qm_patterns_.size()) || index != std::floor(index))
            Fail(node, "bad " + what + "pattern");
        c.kind = ColorKind::Pattern;
        c.pattern = qm_patterns_[size_t(index)];
    } else {
        return false;
    }
    *color = c;
    return true;
}

void Reader::ReadDocumentData(pugi::xml_node node) {
    // Marks the file as this program's own. BuildStyle then keeps paint on clipping paths and
    // keeps zero-width strokes as hairlines.
    own_file_ = true;
    const Namespaces* ns = ScopeFor(node);
    Attributes a(node, *ns);
    DocumentState& s = doc_->state;
    if (const char* units = a.Get(Ns::None, "ruler-units")) {
        double u = Number(node, units, "ruler-units");
        // Ruler units must be a whole number that fits an int16_t.
        if (u != std::floor(u) || std::fabs(u) > 32767) Fail(node, "bad ruler-units");
        s.ruler_units = int16_t(u);
    }
    s.file_path = a.Text(Ns::None, "file-path");
    s.file_format = a.Text(Ns::None, "file-format");
    s.file_format_parameters = a.Text(Ns::None, "file-format-parameters");
    // Only element children in the qm namespace are read, in document order, and that order fixes
    // the indices used to refer to qm gradients and patterns.
    for (pugi::xml_node n : node.children()) {
        if (n.type() != pugi::node_element) continue;
        const Namespaces* cns = Scope(n, ns);
        Name name = Split(n.name(), *cns, true);
        if (name.ns != Ns::Qm) continue;
        Attributes c(n, *cns);
        if (name.local == "custom-color") {
            CustomColor color;
            color.name = c.Text(Ns::None, "name");
            color.display_name = c.Text(Ns::None, "display-name");
            color.spot = c.Text(Ns::None, "spot") != "false";
            // A custom colour whose element carries none of the colour attributes keeps the
            // definition a default CustomColor has.
            ReadQmColor(n, c, Ns::None, "", &color.definition);
            if (!SavedAsIs(color.name))
                Fail(n, "a custom colour name with characters a file cannot hold");
            // Names must be unique in the document, and that includes colours defined before this
            // element.
            if (CustomColorByName(*doc_, color.name))
                Fail(n, "two custom colours named \"" + color.name + "\"");
            Check(NewCustomColor(*doc_, color, nullptr), n, "a bad custom colour");
        } else if (name.local == "gradient") {
            Gradient g;
            g.name = c.Text(Ns::None, "name");
            std::string_view type = c.Text(Ns::None, "type");
            if (type != "linear" && type != "radial") Fail(n, "bad gradient type");
            g.type = type == "radial" ? GradientType::Radial : GradientType::Linear;
            for (pugi::xml_node stop : n.children()) {
                const Namespaces* sns = Scope(stop, cns);
                // Children of any namespace whose local name is stop count as stops; all other
                // children are passed over.
                if (Split(stop.name(), *sns, true).local != "stop") continue;
                Attributes sa(stop, *sns);
                GradientStop st;
                st.ramp_point = Number(stop, sa.Text(Ns::None, "ramp"), "ramp");
                if (const char* m = sa.Get(Ns::None, "midpoint"))
                    st.midpoint = Number(stop, m, "midpoint");
                if (const char* o = sa.Get(Ns::None, "opacity"))
                    st.opacity = Number(stop, o, "opacity");
                ReadQmColor(stop, sa, Ns::None, "", &st.color);
                g.stops.push_back(st);
            }
            GradientRef ref;
            Check(NewGradient(*doc_, g, &ref), n, "a bad gradient");
            // Kept in order so that qm:fill-gradient and similar attributes in later elements can
            // find it by index.
            qm_gradients_.push_back(ref);
        } else if (name.local == "pattern") {
            Pattern p;
            p.name = c.Text(Ns::None, "name");
            ReadQmColor(n, c, Ns::None, "", &p.first_color);
            PatternRef ref;
            Check(NewPattern(*doc_, p, &ref), n, "a bad pattern");
            qm_patterns_.push_back(ref);
        } else if (name.local == "swatch") {
            Swatch sw;
            sw.name = c.Text(Ns::None, "name");
            ReadQmColor(n, c, Ns::None, "", &sw.color);
            Check(InsertSwatch(*doc_, -1, sw), n, "a bad swatch");
        } else if (name.local == "current-style") {
            // The current style is cascaded from the root style and built on the root matrix
            // without bounds.
            Context ctx;
            ctx.ctm = root_;
            ctx.ns = cns;
            ctx.style = Cascade(n, c, root_style_);
            PathStyle style = BuildStyle(n, c, ctx, nullptr);
            // The document checks a style where it is set: on a path made for the purpose.
            ArtRef probe = NewArtIn(ArtType::Path, {}, n, PaintOrder::AboveAll);
            Check(SetStyle(*doc_, probe, style), n, "a bad current style");
            DisposeArt(*doc_, probe);
            --objects_;
            s.current_style = style;
        }
    }
}

// Returns true when the matrix scales about equally both ways without skew. The two column lengths
// may differ by at most 1% of the larger, and the columns' dot product must stay within 1% of the
// product of their lengths. Scale 2 under any rotation passes; scaling by 1 and 1.05 fails, since
// 0.05 is over 0.0105.
bool UniformScale(const Matrix& m) {
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    constexpr double kUniform = 0.01;
    return std::fabs(sx - sy) <= kUniform * std::max(sx, sy) &&
           std::fabs(m.a * m.c + m.b * m.d) <= kUniform * sx * sy;
}

PathStyle Reader::BuildStyle(pugi::xml_node node, const Attributes& a, const Context& ctx,
                             const Box* bounds, bool object_space, PaintAlpha* alpha,
                             bool outlines) {
    const SvgStyle& st = ctx.style;
    PathStyle s;
    // Paths that clip in other programs' files carry no paint of their own here.
    bool unpainted = ctx.in_clip && !own_file_;
    s.fill_paint = !unpainted && Paint(node, a, st.fill, st.fill_opacity, "fill", ctx, bounds,
                                       &s.fill.color, alpha ? &alpha->fill : nullptr);
    s.stroke_paint = !unpainted && Paint(node, a, st.stroke, st.stroke_opacity, "stroke", ctx,
                                         bounds, &s.stroke.color, alpha ? &alpha->stroke : nullptr);
    s.fill.overprint = a.True(Ns::Qm, "fill-overprint");
    s.stroke.overprint = a.True(Ns::Qm, "stroke-overprint");
    // Inside a clip, the clip-rule decides the winding; everywhere else the fill-rule does.
    s.even_odd = ctx.in_clip ? st.clip_even_odd : st.fill_even_odd;

    // A stroke of no width paints nothing in SVG; in our own files it is the host's hairline.
    if (!own_file_ && !(st.stroke_width > 0)) s.stroke_paint = false;
    // Stroke widths are one number on the page: under a scale that differs both ways the
    // stroke keeps its width in user space, for the caller to outline.
    const Matrix& m = ctx.ctm;
    // Stroke widths and dashes reach the page through the square root of the matrix's area scale,
    // so under scale(2) a width of 1.5 becomes 3. Object-space styles keep their user lengths.
    double scale = object_space ? 1 : std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    // Callers that outline the stroke themselves pass outlines, and for them a scale that differs
    // by axis is allowed.
    if (s.stroke_paint && !object_space && !outlines && !UniformScale(m))
        Fail(node, "strokes under a non-uniform scale are not supported");
    StrokeStyle& k = s.stroke;
    k.width = st.stroke_width * scale;
    double total = 0;
    for (double d : st.dash) {
        if (d < 0) Fail(node, "a negative dash length");
        total += d;
    }
    // Dashes apply only when their lengths add up to more than zero. An all-zero list draws a
    // solid stroke and is not held to the six-length limit.
    if (total > 0) {
        if (st.dash.size() > 6)
            Fail(node, "dash patterns of more than 6 lengths are not supported");
        for (double d : st.dash)
            k.dash.push_back(d * scale);
    }
    k.dash_offset = st.dash_offset * scale;
    k.cap = st.cap;
    k.join = st.join;
    k.miter_limit = st.miter_limit;
    s.clip = ctx.in_clip || a.True(Ns::Qm, "clip");
    s.lock_clip = a.True(Ns::Qm, "lock-clip");
    if (const char* r = a.Get(Ns::Qm, "resolution"))
        s.resolution = Number(node, r, "qm:resolution");
    // Checked after scaling, so a moderate width under a large scale is caught too; isfinite also
    // rejects NaN.
    if (!std::isfinite(k.width) || !std::isfinite(k.dash_offset) || k.width > kMaxCoordinate)
        Fail(node, "a stroke out of range");
    return s;
}

std::vector<Subpath> Reader::OutlinedStroke(pugi::xml_node node, const std::vector<Subpath>& user,
                                            const StrokeStyle& stroke, const Matrix& m) const {
    // Stroked in user space grown by the matrix's mean scale, where lengths are about the
    // page's and the geometry's precision holds, then carried onto the page by the rest.
    double det = m.a * m.d - m.b * m.c, mean = std::sqrt(std::fabs(det));
    if (!(mean > 0)) return {}; // a matrix that flattens the drawing shows no stroke
    // Dividing the linear part by mean leaves a matrix of determinant ±1 that only reshapes and
    // turns, with the translation kept.
    Matrix rest{m.a / mean, m.b / mean, m.c / mean, m.d / mean, m.tx, m.ty};
    double sum = rest.a * rest.a + rest.b * rest.b + rest.c * rest.c + rest.d * rest.d;
    // The rest stretches by this much one way and shrinks by as much the other.
    double stretch = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4))) / 2);
    // stretch² is the ratio of the strongest direction to the weakest; the negated test also fails
    // on NaN.
    if (!(stretch * stretch <= 1000))
        Fail(node, "strokes under a scale 1000 times stronger one way are not supported");
    std::vector<qmgeo::StrokeLine> lines;
    for (const Subpath& sp : user) {
        qmgeo::StrokeLine& line = lines.emplace_back();
        line.closed = sp.closed;
        for (Segment s : sp.segments) {
            // Each segment is a copy, so anchors and handles are grown by mean without touching
            // the caller's subpaths.
            for (Point* p : {&s.p, &s.in, &s.out})
                *p = {p->h * mean, p->v * mean};
            line.segments.push_back(s);
        }
    }
    std::vector<std::vector<Point>> contours;
    // The tolerance is divided by stretch because rest later lengthens the outline by up to
    // stretch, which keeps the error on the page within qmgeo::kTolerance.
    Status status = qmgeo::StrokeArea(lines, stroke, qmgeo::kTolerance / stretch, &contours);
    if (status == Status::TooManySegments)
        Fail(node, "a stroke whose outline takes more than 32767 points is not supported");
    if (status != Status::Ok) Fail(node, "a stroke out of range");
    std::vector<Subpath> outline(contours.size());
    for (size_t i = 0; i < contours.size(); ++i) {
        outline[i].closed = true;
        for (Point p : contours[i]) {
            Point q = Page(rest, p, node);
            outline[i].segments.push_back({q, q, q, true});
        }
        // Outer contours stay clockwise on the page.
        if (det < 0) std::reverse(outline[i].segments.begin(), outline[i].segments.end());
    }
    return outline;
}

// Builds a flat RGB paint from the combined alpha. An alpha of zero paints nothing, and any alpha
// other than 1 fails unless the caller passed alpha_out to carry it.
bool Reader::Solid(pugi::xml_node node, Rgb rgb, double alpha, std::string_view which, Color* color,
                   double* alpha_out) const {
    if (alpha == 0) return false;
    if (alpha != 1 && !alpha_out)
        Fail(node, "semi-transparent " + std::string(which) + "s are not supported");
    if (alpha_out) *alpha_out = alpha;
    color->kind = ColorKind::Three;
    color->red = rgb.red, color->green = rgb.green, color->blue = rgb.blue;
    return true;
}

bool Reader::Paint(pugi::xml_node node, const Attributes& a, const SvgPaint& paint, double opacity,
                   std::string_view which, const Context& ctx, const Box* bounds, Color* color,
                   double* alpha_out) {
    if (paint.kind == SvgPaint::None) return false;
    // qm colour attributes such as qm:fill-rgb or qm:stroke-cmyk win over the SVG paint and its
    // opacity.
    if (ReadQmColor(node, a, Ns::Qm, std::string(which) + "-", color)) return true;
    SvgPaint::Kind kind = paint.kind;
    Rgb rgb = paint.rgb;
    double alpha = paint.alpha;
    // A url() naming a linear or radial gradient is painted by GradientPaint. Any other element,
    // or an unknown id, falls through to the fallback below.
    if (kind == SvgPaint::Url) {
        auto it = ids_.find(paint.url);
        if (it != ids_.end()) {
            if (IsSvg(it->second, "linearGradient") || IsSvg(it->second, "radialGradient"))
                return GradientPaint(node, it->second, opacity, which, ctx, bounds, color,
                                     alpha_out);
            if (IsSvg(it->second, "pattern")) Fail(node, "patterns on text are not supported");
        }
        kind = paint.fallback; // what SVG paints where the reference is missing
        rgb = paint.fallback_rgb;
        alpha = paint.fallback_alpha;
    }
    if (kind == SvgPaint::None) return false;
    if (kind == SvgPaint::CurrentColor) {
        rgb = ctx.style.color;
        alpha = ctx.style.color_alpha;
    }
    // Paint alpha and the opacity property multiply: an alpha of 0.5 under fill-opacity 0.5 gives
    // 0.25.
    return Solid(node, rgb, alpha * opacity, which, color, alpha_out);
}

// Takes the stops of the first element in the href chain that has any, so a gradient with stops of
// its own ignores the stops of the gradients it refers to.
std::vector<GradientStop> Reader::ReadStops(const std::vector<pugi::xml_node>& chain) {
    std::vector<GradientStop> stops;
    for (pugi::xml_node g : chain) {
        for (pugi::xml_node s : g.children()) {
            if (!IsSvg(s, "stop")) continue;
            Attributes sa(s, *ScopeFor(s));
            SvgStyle ss = Cascade(s, sa, root_style_);
            double offset = 0;
            std::string_view o = Trim(sa.Text(Ns::None, "offset"));
            bool percent = !o.empty() && o.back() == '%';
            if (!o.empty() && !ParseNumber(percent ? o.substr(0, o.size() - 1) : o, &offset))
                Fail(s, "bad stop offset");
            // Offsets are fractions or percentages, clamped to 0..1 and never below the previous
            // stop. For example, "50%" followed by "0.2" gives 0.5 twice, stored as ramp points of
            // 50.
            offset = std::clamp(percent ? offset / 100 : offset, 0.0, 1.0);
            if (!stops.empty()) offset = std::max(offset, stops.back().ramp_point / 100);
            GradientStop stop;
            stop.ramp_point = offset * 100;
            // The stop-color's own alpha and stop-opacity multiply.
            stop.opacity = ss.stop_alpha * ss.stop_opacity;
            stop.color.kind = ColorKind::Three;
            stop.color.red = ss.stop_color.red, stop.color.green = ss.stop_color.green;
            stop.color.blue = ss.stop_color.blue;
            stops.push_back(stop);
        }
        if (!stops.empty()) break;
    }
    return stops;
}

// Follows href from first while each element is one of kinds, appending the element and its
// attributes in step. It stops at any other element, at an href not starting with #, or at an
// unknown id.
void Reader::HrefChain(pugi::xml_node first, std::initializer_list<std::string_view> kinds,
                       const char* what, std::vector<pugi::xml_node>* chain,
                       std::vector<Attributes>* attrs) {
    for (pugi::xml_node g = first; g;) {
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](std::string_view kind) { return IsSvg(g, kind); }))
            break;
        // Meeting an element already in the chain fails, and so does a chain that is already 33
        // long, which caps the chain there; both are reported as a loop.
        if (std::find(chain->begin(), chain->end(), g) != chain->end() || chain->size() > 32)
            Fail(g, std::string(what) + " that refer to each other in a loop");
        chain->push_back(g);
        attrs->emplace_back(g, *ScopeFor(g));
        std::string_view href = attrs->back().Href();
        auto it = href.starts_with("#") ? ids_.find(href.substr(1)) : ids_.end();
        g = it == ids_.end() ? pugi::xml_node() : it->second;
    }
}

bool Reader::GradientPaint(pugi::xml_node node, pugi::xml_node gradient, double opacity,
                           std::string_view which, const Context& ctx, const Box* bounds,
                           Color* color, double* alpha_out) {
    // The element and those it takes attributes and stops from through href.
    std::vector<pugi::xml_node> chain;
    std::vector<Attributes> attrs;
    HrefChain(gradient, {"linearGradient", "radialGradient"}, "gradients", &chain, &attrs);
    // Attributes are looked up along the chain starting from the gradient itself, so its own value
    // wins over those of the gradients it refers to.
    auto get = [&](std::string_view name) -> const char* {
        for (const Attributes& at : attrs)
            if (const char* v = at.Get(Ns::None, name)) return v;
        return nullptr;
    };
    std::string_view spread = get("spreadMethod") ? Trim(get("spreadMethod")) : "pad";
    // An unknown spreadMethod is treated as pad.
    if (spread != "pad" && spread != "repeat" && spread != "reflect") spread = "pad";
    // Bounding-box units apply unless gradientUnits is exactly userSpaceOnUse.
    bool bbox_units =
        !get("gradientUnits") || std::string_view(get("gradientUnits")) != "userSpaceOnUse";
    Matrix transform;
    if (const char* t = get("gradientTransform")) transform = Transform(gradient, t);

    // The stops depend on the gradient alone: read once, however many paths it paints.
    auto read = gradient_stops_.find(gradient.internal_object());
    if (read == gradient_stops_.end())
        read = gradient_stops_.emplace(gradient.internal_object(), ReadStops(chain)).first;
    const std::vector<GradientStop>& stops = read->second;
    // Here opacity is the fill or stroke opacity; an opacity of zero, or a gradient with no stops,
    // paints nothing.
    if (opacity == 0 || stops.empty()) return false;
    if (opacity != 1 && !alpha_out)
        Fail(node, "semi-transparent " + std::string(which) + "s are not supported");
    if (alpha_out) *alpha_out = opacity;
    auto solid = [&](const GradientStop& s) {
        Rgb rgb{s.color.red, s.color.green, s.color.blue};
        return Solid(node, rgb, s.opacity * opacity, which, color, alpha_out);
    };
    // A single stop paints its colour flat.
    if (stops.size() == 1) return solid(stops[0]);

    Matrix units;
    if (bbox_units) {
        if (!bounds) Fail(node, "gradients in bounding-box units on text are not supported");
        double w = bounds->x1 - bounds->x0, h = bounds->y1 - bounds->y0;
        if (w <= 0 || h <= 0) return false; // SVG draws nothing there
        // Maps the unit square onto the bounds. For x from 10 to 110 and y from 20 to 70, units is
        // {100, 0, 0, 50, 10, 20}, so an x1 of 0.5 lands at 60.
        units = {w, 0, 0, h, bounds->x0, bounds->y0};
    }
    auto coord = [&](std::string_view name, const char* fallback, Axis axis) {
        const char* v = get(name);
        std::string_view text = Trim(v ? v : fallback);
        double value = 0;
        // In bounding-box units a percentage is a fraction of the box, so "50%" gives 0.5. Other
        // values are parsed as lengths against the font size and viewport_.
        if (bbox_units && text.ends_with("%")) {
            if (!ParseNumber(text.substr(0, text.size() - 1), &value))
                Fail(gradient, "bad " + std::string(name));
            return value / 100;
        }
        if (!ParseLength(text, axis, ctx.style.font_size, viewport_, &value))
            Fail(gradient, "bad " + std::string(name));
        return value;
    };
    bool radial = IsSvg(gradient, "radialGradient");
    qmdoc::GradientPaint paint;
    // The ramp's coordinates go through transform first, then units, then the current matrix.
    paint.matrix = Multiply(ctx.ctm, Multiply(units, transform));
    CheckMatrix(paint.matrix, node);
    constexpr double kDegrees = 180 / std::numbers::pi;
    if (radial) {
        double cx = coord("cx", "50%", Axis::X), cy = coord("cy", "50%", Axis::Y);
        double r = coord("r", "50%", Axis::Other);
        const char* fx = get("fx");
        const char* fy = get("fy");
        // The focus defaults to the centre. The "0" fallbacks are never used, since coord is only
        // called for attributes that are present.
        double focus_x = fx ? coord("fx", "0", Axis::X) : cx;
        double focus_y = fy ? coord("fy", "0", Axis::Y) : cy;
        if (get("fr") && coord("fr", "0", Axis::Other) != 0)
            Fail(node, "gradients with a focal radius are not supported");
        if (r < 0) return false;
        // A radius of zero paints the last stop's colour flat, as a linear gradient of zero length
        // does below.
        if (r == 0) return solid(stops.back());
        paint.origin = {cx, cy};
        paint.length = r;
        // The focus is stored relative to the centre, as distance over radius and direction in
        // degrees. A centre of (0.5, 0.5), a focus of (0.75, 0.5) and a radius of 0.5 give 0.5 at
        // 0°.
        paint.highlight_length = std::hypot(focus_x - cx, focus_y - cy) / r;
        paint.highlight_angle = std::atan2(focus_y - cy, focus_x - cx) * kDegrees;
    } else {
        double x1 = coord("x1", "0%", Axis::X), y1 = coord("y1", "0%", Axis::Y);
        double x2 = coord("x2", "100%", Axis::X), y2 = coord("y2", "0%", Axis::Y);
        double length = std::hypot(x2 - x1, y2 - y1);
        if (length == 0) return solid(stops.back());
        paint.origin = {x1, y1};
        paint.length = length;
        paint.angle = std::atan2(y2 - y1, x2 - x1) * kDegrees;
    }
    std::string_view id = gradient.attribute("id").value();
    if (spread != "pad") {
        // The document's gradients pad: a repeating one becomes as many cycles of its stops as
        // cover the shape, laid along a longer ramp.
        if (!bounds) Fail(node, "repeating gradients on text are not supported");
        if (radial && paint.highlight_length != 0)
            Fail(node, "repeating gradients with a focal point are not supported");
        Matrix to_gradient;
        // The bounds are taken into the gradient's own space. There, each corner's position t
        // along the ramp is measured in ramp lengths: by projection onto the direction for linear
        // gradients, and by distance from the centre for radial ones.
        if (!Invert(Multiply(units, transform), &to_gradient)) return false;
        // low starts at 0 for radial gradients, so their first cycle is always 0 and the centre
        // stays where it is.
        double low = radial ? 0 : 1e300, high = -1e300;
        double ux = std::cos(paint.angle / kDegrees), uy = std::sin(paint.angle / kDegrees);
        for (Point corner : {Point{bounds->x0, bounds->y0}, Point{bounds->x1, bounds->y0},
                             Point{bounds->x0, bounds->y1}, Point{bounds->x1, bounds->y1}}) {
            Point g = Apply(to_gradient, corner);
            double dx = g.h - paint.origin.h, dy = g.v - paint.origin.v;
            double t = (radial ? std::hypot(dx, dy) : dx * ux + dy * uy) / paint.length;
            low = std::min(low, t), high = std::max(high, t);
        }
        // The cycles cover every corner: with t running from −0.3 to 2.4, first is −1 and cycles
        // is 3 − (−1) = 4.
        double first = std::floor(low), cycles = std::max(1.0, std::ceil(high) - first);
        if (!(cycles * double(stops.size()) <= 1000))
            Fail(node, "a repeating gradient of more than 1000 stops over its shape");
        // The cycles depend on the shape only by their count and, reflected, by whether the
        // first is turned: shapes that agree share one gradient.
        bool turned = spread == "reflect" && long(first) % 2 != 0;
        LaidGradient key{gradient.internal_object(), int(cycles), turned};
        auto laid = laid_gradients_.find(key);
        if (laid == laid_gradients_.end()) {
            CountMade(node, size_t(cycles) * stops.size(), " lay out more than ", " stops");
            Gradient g;
            g.name = std::string(id);
            g.type = radial ? GradientType::Radial : GradientType::Linear;
            for (int k = 0; k < int(cycles); ++k) {
                // Cycle k is cycle first + k of the repeat, and under reflect it is reversed when
                // that number is odd; turned holds the parity of first.
                bool reversed = spread == "reflect" && (k % 2 != 0) != turned;
                for (size_t i = 0; i < stops.size(); ++i) {
                    GradientStop s = stops[reversed ? stops.size() - 1 - i : i];
                    double at = reversed ? 100 - s.ramp_point : s.ramp_point;
                    // Each cycle's stops are squeezed into its share of the ramp. With 4 cycles, a
                    // stop at 50% of cycle 1 lands at (1 + 0.5) / 4 × 100 = 37.5.
                    s.ramp_point = (k + at / 100) / cycles * 100;
                    g.stops.push_back(s);
                }
            }
            GradientRef ref;
            Check(NewGradient(*doc_, g, &ref), gradient, "a bad gradient");
            laid = laid_gradients_.emplace(key, ref).first;
        }
        if (!radial) {
            // A linear ramp's origin moves by first ramp lengths along its direction (backwards
            // when first is negative), so cycle first starts there.
            paint.origin.h += first * paint.length * ux;
            paint.origin.v += first * paint.length * uy;
        }
        // The longer ramp holds all the cycles, each at the ramp's original length.
        paint.length *= cycles;
        paint.gradient = laid->second;
        color->kind = ColorKind::Gradient;
        color->gradient = paint;
        return true;
    }
    // Padded gradients are made once per id and shared by every shape that paints with that id.
    auto known = svg_gradients_.find(id);
    if (known == svg_gradients_.end()) {
        Gradient g;
        g.name = std::string(id);
        g.type = radial ? GradientType::Radial : GradientType::Linear;
        g.stops = stops;
        GradientRef ref;
        Check(NewGradient(*doc_, g, &ref), gradient, "a bad gradient");
        known = svg_gradients_.emplace(id, ref).first;
    }
    paint.gradient = known->second;
    color->kind = ColorKind::Gradient;
    color->gradient = paint;
    return true;
}

} // namespace qmio::svgread
