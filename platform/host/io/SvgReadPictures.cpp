// Filters and masks, which the document cannot hold, as pictures of the art they apply to: the
// art is read as usual into a group, drawn by the renderer at the picture resolution, blurred
// or masked, and replaced by a raster of the result. Filters of one Gaussian blur or one
// colour matrix are drawn; other primitives are refused by name.
#include <algorithm>
#include <array>
#include <cmath>

#include "Picture.h"
#include "RegularFile.h"
#include "SvgNumbers.h"
#include "SvgPaint.h"
#include "SvgReader.h"
#include "geometry/Render.h"

namespace qmio::svgread {

namespace {

// Beyond this many pixels a picture is drawn at a lower resolution.
constexpr double kMaxPicturePixels = 1 << 24;

bool ReadLinkedPicture(const std::string& path, RasterInfo* info, std::vector<uint8_t>* pixels,
                       std::string* error) {
    std::string bytes;
    *error = ReadRegularFile(path, kMaxPngBytes, &bytes);
    PngImage image;
    if (!error->empty() || !DecodePicture(bytes, &image, error)) return false;
    *info = image.info;
    *pixels = std::move(image.pixels);
    return true;
}

// A rectangle on the page, y upwards.
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return !(right > left && top > bottom); }
};

Area Intersect(const Area& a, const Area& b) {
    return {std::max(a.left, b.left), std::min(a.top, b.top), std::min(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The region x, y, width, height of a filter or mask: fractions of the art's bounds, or user
// units under ctm.
Area Region(const std::vector<double>& v, bool bounding_box, const Rect& bounds,
            const Matrix& ctm) {
    if (bounding_box) {
        double w = bounds.right - bounds.left, h = bounds.top - bounds.bottom;
        double left = bounds.left + v[0] * w, top = bounds.top - v[1] * h;
        return {left, top, left + v[2] * w, top - v[3] * h};
    }
    Area a{INFINITY, -INFINITY, -INFINITY, INFINITY};
    for (Point corner : {Point{v[0], v[1]}, Point{v[0] + v[2], v[1]}, Point{v[0], v[1] + v[3]},
                         Point{v[0] + v[2], v[1] + v[3]}}) {
        Point p = Apply(ctm, corner);
        a = {std::min(a.left, p.h), std::max(a.top, p.v), std::max(a.right, p.h),
             std::min(a.bottom, p.v)};
    }
    return a;
}

// Premultiplied colour components, 0..1, four a pixel (alpha last).
using Floats = std::vector<float>;

float ToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float ToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

Floats Unpack(const qmgeo::Canvas& canvas, bool linear) {
    Floats f(canvas.pixels.size() * 4);
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        uint32_t p = canvas.pixels[i];
        float a = float(p >> 24) / 255;
        for (int c = 0; c < 3; ++c) {
            float v = float((p >> (16 - 8 * c)) & 0xff) / 255;
            if (linear && a > 0) v = ToLinear(v / a) * a;
            f[4 * i + size_t(c)] = v;
        }
        f[4 * i + 3] = a;
    }
    return f;
}

void Pack(const Floats& f, bool linear, qmgeo::Canvas& canvas) {
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        float a = std::clamp(f[4 * i + 3], 0.0f, 1.0f);
        uint32_t p = uint32_t(std::lround(a * 255)) << 24;
        for (int c = 0; c < 3; ++c) {
            float v = std::clamp(f[4 * i + size_t(c)], 0.0f, a);
            if (linear && a > 0) v = ToSrgb(v / a) * a;
            p |= uint32_t(std::lround(std::clamp(v, 0.0f, a) * 255)) << (16 - 8 * c);
        }
        canvas.pixels[i] = p;
    }
}

// One box blur along a line of count pixels step floats apart (all four components): each
// pixel the mean of those from behind before it to ahead after it.
void BoxLine(float* line, size_t count, size_t step, int behind, int ahead,
             std::vector<float>& tmp) {
    tmp.assign(count * 4, 0);
    double size = behind + ahead + 1;
    for (int c = 0; c < 4; ++c) {
        double sum = 0;
        auto at = [&](long i) {
            return i < 0 || i >= long(count) ? 0.0 : double(line[size_t(i) * step + size_t(c)]);
        };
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
void BlurAxis(Floats& f, int32_t width, int32_t height, double sigma, bool vertical) {
    int d = int(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    if (d < 1) return;
    int boxes[3][2] = {
        {(d - 1) / 2, (d - 1) / 2}, {(d - 1) / 2, (d - 1) / 2}, {(d - 1) / 2, (d - 1) / 2}};
    if (d % 2 == 0) {
        boxes[0][0] = d / 2, boxes[0][1] = d / 2 - 1;
        boxes[1][0] = d / 2 - 1, boxes[1][1] = d / 2;
        boxes[2][0] = boxes[2][1] = d / 2;
    }
    std::vector<float> tmp;
    size_t lines = size_t(vertical ? width : height), count = size_t(vertical ? height : width);
    size_t step = vertical ? size_t(width) * 4 : 4;
    for (size_t l = 0; l < lines; ++l) {
        float* line = f.data() + (vertical ? l * 4 : l * size_t(width) * 4);
        for (const auto& box : boxes)
            BoxLine(line, count, step, box[0], box[1], tmp);
    }
}

} // namespace

namespace {

// The matrix of an feColorMatrix by its type and values; false when they are bad.
bool ColorMatrix(std::string_view type, std::string_view values, std::array<double, 20>* m) {
    std::vector<double> v;
    if (!ParseNumberList(values, &v)) return false;
    *m = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    if (type.empty() || type == "matrix") {
        if (v.empty()) return true;
        if (v.size() != 20) return false;
        std::copy(v.begin(), v.end(), m->begin());
        return true;
    }
    if (type == "luminanceToAlpha") {
        *m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
        return v.empty();
    }
    if (v.size() > 1) return false;
    double s = v.empty() ? (type == "saturate" ? 1 : 0) : v[0];
    // A hue turn by its cosine and sine; saturating by s has the turn's form with s for the
    // cosine and no sine.
    double c = s, k = 0;
    if (type == "hueRotate") {
        c = std::cos(s * M_PI / 180), k = std::sin(s * M_PI / 180);
    } else if (type != "saturate") {
        return false;
    }
    const double base[3][3] = {{0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}};
    const double cos_terms[3][3] = {
        {0.787, -0.715, -0.072}, {-0.213, 0.285, -0.072}, {-0.213, -0.715, 0.928}};
    const double sin_terms[3][3] = {
        {-0.213, -0.715, 0.928}, {0.143, 0.140, -0.283}, {-0.787, 0.715, 0.072}};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            (*m)[size_t(r * 5 + col)] =
                base[r][col] + c * cos_terms[r][col] + k * sin_terms[r][col];
    return true;
}

void ApplyMatrix(Floats& f, const std::array<double, 20>& m) {
    for (size_t i = 0; i < f.size(); i += 4) {
        double a = f[i + 3], in[4];
        for (int c = 0; c < 3; ++c)
            in[c] = a > 0 ? f[i + size_t(c)] / a : 0;
        in[3] = a;
        double out[4];
        for (int r = 0; r < 4; ++r) {
            const double* row = &m[size_t(r * 5)];
            out[r] = std::clamp(row[0] * in[0] + row[1] * in[1] + row[2] * in[2] + row[3] * in[3] +
                                    row[4],
                                0.0, 1.0);
        }
        for (int c = 0; c < 3; ++c)
            f[i + size_t(c)] = float(out[c] * out[3]);
        f[i + 3] = float(out[3]);
    }
}

// A premultiplied pixel with keep (0..1) of its coverage left.
uint32_t Scaled(uint32_t p, double keep) {
    uint32_t q = 0;
    for (int shift = 0; shift < 32; shift += 8)
        q |= uint32_t(std::lround(((p >> shift) & 0xff) * keep)) << shift;
    return q;
}

void Fade(qmgeo::Canvas& canvas, double opacity) {
    for (uint32_t& p : canvas.pixels)
        p = Scaled(p, opacity);
}

} // namespace

// What a filter does; a filter of anything but one blur of its art or one colour matrix is
// refused.
FilterEffect Reader::ReadFilter(pugi::xml_node filter) const {
    FilterEffect e;
    int primitives = 0;
    auto interpolation = [&](pugi::xml_node n) {
        std::string_view v = OwnProperty(n, "color-interpolation-filters");
        if (v == "sRGB") e.linear = false;
        if (v == "linearRGB") e.linear = true;
    };
    interpolation(filter);
    if (std::string_view(filter.attribute("primitiveUnits").value()) == "objectBoundingBox")
        Fail(filter, "filters in bounding-box units are not supported");
    for (pugi::xml_node n : filter.children()) {
        if (n.type() != pugi::node_element) continue;
        std::string_view name = n.name();
        name = name.substr(name.find(':') + 1);
        if (name == "desc" || name == "title" || name == "metadata") continue;
        bool blur = name == "feGaussianBlur";
        if (!blur && name != "feColorMatrix")
            Fail(n, "the filter primitive " + std::string(name) + " is not supported");
        if (++primitives > 1) Fail(n, "filters of more than one primitive are not supported");
        std::string_view in = n.attribute("in").value();
        if (!in.empty() && in != "SourceGraphic")
            Fail(n, "a filter primitive on anything but the art itself is not supported");
        interpolation(n);
        if (!blur) {
            e.matrix = true;
            if (!ColorMatrix(n.attribute("type").value(), n.attribute("values").value(), &e.colors))
                Fail(n, "a bad colour matrix");
            continue;
        }
        std::vector<double> v;
        if (!ParseNumberList(n.attribute("stdDeviation").value(), &v) || v.size() > 2 ||
            (!v.empty() && !(v[0] >= 0 && v.back() >= 0 && v[0] < 1e6 && v.back() < 1e6)))
            Fail(n, "bad stdDeviation");
        if (!v.empty()) e.sx = v[0], e.sy = v.back();
    }
    return e;
}

// The region of a filter or mask element, x, y, width and height.
std::vector<double> Reader::EffectRegion(pugi::xml_node effect, bool* bounding_box,
                                         const Context& ctx) {
    const Attributes a(effect, *ScopeFor(effect));
    std::string_view units =
        a.Text(Ns::None, IsNamed(effect, "mask") ? "maskUnits" : "filterUnits");
    *bounding_box = units != "userSpaceOnUse";
    std::vector<double> v = {-0.1, -0.1, 1.2, 1.2};
    const char* names[] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const char* text = a.Get(Ns::None, names[i]);
        if (!text) { // in user space, of the viewport
            if (!*bounding_box) v[size_t(i)] *= i % 2 == 0 ? viewport_.width : viewport_.height;
            continue;
        }
        std::string_view t = Trim(text);
        if (*bounding_box) {
            double n;
            bool percent = t.ends_with('%');
            if (!ParseNumber(percent ? t.substr(0, t.size() - 1) : t, &n))
                Fail(effect, "bad " + std::string(names[i]));
            v[size_t(i)] = percent ? n / 100 : n;
        } else {
            v[size_t(i)] = Length(effect, a, names[i], i % 2 == 0 ? Axis::X : Axis::Y, 0, ctx);
        }
    }
    if (!(v[2] > 0 && v[3] > 0)) v[2] = v[3] = 0; // draws nothing
    return v;
}

bool Reader::IsNamed(pugi::xml_node node, std::string_view local) const {
    std::string_view name = node.name();
    return name.substr(name.find(':') + 1) == local;
}

pugi::xml_node Reader::EffectElement(pugi::xml_node node, const std::string& value,
                                     std::string_view kind) const {
    std::string id = UrlId(value);
    if (id.empty())
        Fail(node, "a " + std::string(kind) + " that is not a reference (" + value +
                       ") is not supported");
    auto it = ids_.find(id);
    if (it == ids_.end()) return {}; // drawn as it is, as viewers draw it
    if (!IsNamed(it->second, kind))
        Fail(node,
             std::string(kind) + " refers to #" + id + ", which is not a " + std::string(kind));
    if (effects_.count(it->second.internal_object()))
        Fail(node, "a " + std::string(kind) + " that contains itself");
    return it->second;
}

// The space of content in bounding-box units: (0, 0) at the art's top left in its user space,
// (1, 1) at its bottom right. bounds: the art's, on the page, which are its user space's
// mapped only where ctm neither turns nor slants.
Matrix Reader::BoxSpace(pugi::xml_node effect, const Matrix& ctm, const Rect& bounds) const {
    double scale = std::max(std::fabs(ctm.a), std::fabs(ctm.d));
    if (std::fabs(ctm.b) > 1e-9 * scale || std::fabs(ctm.c) > 1e-9 * scale)
        Fail(effect, "content in bounding-box units on turned or slanted art is not supported");
    Matrix inverse;
    if (!Invert(ctm, &inverse)) Fail(effect, "a transform out of range");
    Point a = Apply(inverse, {bounds.left, bounds.top});
    Point b = Apply(inverse, {bounds.right, bounds.bottom});
    double x = std::min(a.h, b.h), y = std::min(a.v, b.v);
    return Multiply(ctm, {std::fabs(b.h - a.h), 0, 0, std::fabs(b.v - a.v), x, y});
}

// Luminance masks: each pixel of the picture keeps as much as the mask's art, drawn over
// nothing, is bright and opaque there.
void Reader::ApplyMask(pugi::xml_node mask, ArtRef parent, const Context& ctx, const Rect& area,
                       const Rect& bounds, const qmgeo::RenderOptions& options,
                       qmgeo::Canvas& canvas) {
    const Namespaces* ns = ScopeFor(mask);
    Attributes a(mask, *ns);
    Context c = ctx;
    if (a.Text(Ns::None, "maskContentUnits") == "objectBoundingBox")
        c.ctm = BoxSpace(mask, ctx.ctm, bounds);
    c.ns = ns;
    ++c.depth;
    c.style = Cascade(mask, a, root_style_);
    c.bounded = true;
    c.shows = area;
    ArtRef group = NewArtIn(ArtType::Group, parent, mask);
    effects_.insert(mask.internal_object());
    Fill(mask, a, group, c);
    effects_.erase(mask.internal_object());
    qmgeo::Canvas shade = qmgeo::NewCanvas(canvas.width, canvas.height);
    bool drawn = qmgeo::DrawArt(*doc_, group, shade, options);
    Check(DisposeArt(*doc_, group), mask, "the mask's art cannot be removed");
    if (!drawn) Fail(mask, "the mask's art is too large to draw");
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        uint32_t m = shade.pixels[i], p = canvas.pixels[i];
        // Colours are premultiplied: the luminance is already weighed by the mask's alpha.
        double keep =
            (0.2125 * ((m >> 16) & 0xff) + 0.7154 * ((m >> 8) & 0xff) + 0.0721 * (m & 0xff)) / 255;
        canvas.pixels[i] = Scaled(p, keep);
    }
}

void Reader::DrawPicture(pugi::xml_node node, ArtRef parent, ArtRef holder, const Context& ctx) {
    pugi::xml_node filter, mask;
    if (!ctx.style.filter.empty()) filter = EffectElement(node, ctx.style.filter, "filter");
    if (!ctx.style.mask.empty()) mask = EffectElement(node, ctx.style.mask, "mask");
    if (!filter && !mask) return;
    Rect bounds, ink;
    bool shows =
        qmgeo::ArtExtent(*doc_, holder, &bounds) && qmgeo::PaintedExtent(*doc_, holder, &ink);
    Area area{ink.left, ink.top, ink.right, ink.bottom};
    FilterEffect effect;
    double &sx = effect.sx, &sy = effect.sy;
    if (filter) {
        effect = ReadFilter(filter);
        // On the page: the blur reaches three deviations out.
        sx *= std::hypot(ctx.ctm.a, ctx.ctm.b), sy *= std::hypot(ctx.ctm.c, ctx.ctm.d);
        area = {area.left - 3 * sx, area.top + 3 * sy, area.right + 3 * sx, area.bottom - 3 * sy};
    }
    for (pugi::xml_node effect : {filter, mask}) {
        if (!effect || !shows) continue;
        bool bbox;
        std::vector<double> v = EffectRegion(effect, &bbox, ctx);
        area = Intersect(area, Region(v, bbox, bounds, ctx.ctm));
    }
    if (ctx.bounded)
        area = Intersect(area, {ctx.shows.left, ctx.shows.top, ctx.shows.right, ctx.shows.bottom});
    if (!shows || area.Empty()) {
        Check(DisposeArt(*doc_, holder), node, "the object cannot be removed");
        return;
    }
    double w = area.right - area.left, h = area.top - area.bottom;
    double pixels = std::min(picture_resolution_ / 72, std::sqrt(kMaxPicturePixels / (w * h)));
    int32_t width = std::clamp(int32_t(std::ceil(w * pixels - 1e-6)), 1, qmgeo::kMaxCanvasSide);
    int32_t height = std::clamp(int32_t(std::ceil(h * pixels - 1e-6)), 1, qmgeo::kMaxCanvasSide);
    CountPicture(node, size_t(width) * size_t(height) * 4);
    qmgeo::RenderOptions options;
    options.to_canvas = {pixels, 0, 0, -pixels, -area.left * pixels, area.top * pixels};
    options.read_picture = ReadLinkedPicture;
    qmgeo::Canvas canvas = qmgeo::NewCanvas(width, height);
    bool drawn = qmgeo::DrawArt(*doc_, holder, canvas, options);
    Check(DisposeArt(*doc_, holder), node, "the object cannot be removed");
    if (!drawn) Fail(node, "the art under a filter or mask is too large to draw");
    if (sx > 0 || sy > 0 || effect.matrix) {
        Floats f = Unpack(canvas, effect.linear);
        BlurAxis(f, width, height, sx * pixels, false);
        BlurAxis(f, width, height, sy * pixels, true);
        if (effect.matrix) ApplyMatrix(f, effect.colors);
        Pack(f, effect.linear, canvas);
    }
    if (mask)
        ApplyMask(mask, parent, ctx, {area.left, area.top, area.right, area.bottom}, bounds,
                  options, canvas);
    if (ctx.style.opacity < 1) Fade(canvas, ctx.style.opacity);
    if (std::all_of(canvas.pixels.begin(), canvas.pixels.end(),
                    [](uint32_t p) { return p >> 24 == 0; }))
        return; // nothing shows
    ArtRef art = NewArtIn(ArtType::Raster, parent, node);
    Art* x = EditArt(*doc_, art);
    x->raster_info = {width, height, 0x11, 32, width * 4};
    x->pixels = std::make_shared<const std::vector<uint8_t>>(qmgeo::ArgbBytes(canvas));
    x->matrix = {1 / pixels, 0, 0, -1 / pixels, area.left, area.top};
    x->blend_mode = ctx.style.blend_mode;
}

} // namespace qmio::svgread
