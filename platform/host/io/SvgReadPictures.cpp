// Filters and masks, which the document cannot hold, as pictures of the art they apply to: the
// art is read as usual into a group, drawn by the renderer at the picture resolution, blurred
// or masked, and replaced by a raster of the result. Filters run as graphs of their primitives
// (SvgFilterGraph); primitives the graph does not draw are refused by name.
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

// A picture is drawn at a lower resolution where a filter's pictures would take more than
// kMaxFilterBytes or its passes more than kMaxFilterWork pixels.
constexpr double kMaxFilterBytes = 512.0 * (1 << 20);
constexpr double kMaxFilterWork = 1 << 28;
// What all of a document's filter runs together may pass over, in pixels, as one run may: a
// small file shows one filtered element many times over.
constexpr double kMaxDocumentFilterWork = kMaxFilterWork;

} // namespace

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

namespace {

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

// The picture as the filter graph takes it: premultiplied floats.
FilterImage Unpack(const qmgeo::Canvas& canvas) {
    FilterImage f{canvas.width, canvas.height, std::vector<float>(canvas.pixels.size() * 4)};
    for (size_t i = 0; i < canvas.pixels.size(); ++i)
        for (int c = 0; c < 4; ++c) {
            int shift = c == 3 ? 24 : 16 - 8 * c;
            f.px[4 * i + size_t(c)] = float((canvas.pixels[i] >> shift) & 0xff) / 255;
        }
    return f;
}

void Pack(const FilterImage& f, qmgeo::Canvas& canvas) {
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        float a = std::clamp(f.px[4 * i + 3], 0.0f, 1.0f);
        uint32_t p = uint32_t(std::lround(a * 255)) << 24;
        for (int c = 0; c < 3; ++c)
            p |= uint32_t(std::lround(std::clamp(f.px[4 * i + size_t(c)], 0.0f, a) * 255))
                 << (16 - 8 * c);
        canvas.pixels[i] = p;
    }
}

} // namespace

namespace {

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
        v[size_t(i)] = *bounding_box
                           ? Fraction(effect, a, names[i])
                           : Length(effect, a, names[i], i % 2 == 0 ? Axis::X : Axis::Y, 0, ctx);
    }
    if (!(v[2] > 0 && v[3] > 0)) v[2] = v[3] = 0; // draws nothing
    return v;
}

// A length in bounding-box units: a number or a percentage of the box.
double Reader::Fraction(pugi::xml_node node, const Attributes& a, const char* name) const {
    std::string_view t = Trim(a.Text(Ns::None, name));
    double n;
    bool percent = t.ends_with('%');
    if (!ParseNumber(percent ? t.substr(0, t.size() - 1) : t, &n))
        Fail(node, "bad " + std::string(name));
    return percent ? n / 100 : n;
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
        Fail(effect, "bounding-box units on turned or slanted art are not supported");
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

// The picture of the element an feImage shows, drawn in the user space of the filtered art
// as a use would show it there.
FilterImage Reader::DrawFilterImage(pugi::xml_node target, pugi::xml_node filter, ArtRef parent,
                                    const Context& ctx, const qmgeo::RenderOptions& options,
                                    int32_t width, int32_t height) {
    Context c = ctx;
    c.ns = ScopeFor(target);
    ++c.depth;
    c.style = root_style_;
    ArtRef group = NewArtIn(ArtType::Group, parent, target);
    effects_.insert(filter.internal_object()); // an image of art under this filter is refused
    Element(target, group, c);
    effects_.erase(filter.internal_object());
    qmgeo::Canvas canvas = qmgeo::NewCanvas(width, height);
    bool drawn = qmgeo::DrawArt(*doc_, group, canvas, options);
    Check(DisposeArt(*doc_, group), target, "the filter image's art cannot be removed");
    if (!drawn) Fail(target, "the filter image's art is too large to draw");
    return Unpack(canvas);
}

// A picture drawn for an element shown again alike (its style, its matrix and its content's
// matrix the same but for where they stand) is the same picture moved: it is drawn once. The
// content's matrix counts apart, as a symbol's viewBox fit lies inside its filter's space. Not
// where it shows only within a mask's area, or paints as the shape its marker stands on.
std::vector<Reader::SharedPicture>* Reader::PicturesAlike(pugi::xml_node node,
                                                          const Context& ctx,
                                                          const Matrix& content) {
    if (ctx.bounded || ctx.in_clip || context_) return nullptr;
    const Matrix& m = ctx.ctm;
    const Matrix& c = content;
    return &shared_pictures_[{node.internal_object(), m.a, m.b, m.c, m.d, c.a, c.b, c.c, c.d,
                              c.tx - m.tx, c.ty - m.ty}];
}

const Reader::SharedPicture* Reader::FindSharedPicture(pugi::xml_node node, const Context& ctx,
                                                       const Matrix& content) {
    std::vector<SharedPicture>* alike = PicturesAlike(node, ctx, content);
    if (alike)
        for (const SharedPicture& p : *alike)
            if (p.style == ctx.style) return &p;
    return nullptr;
}

// Keeps what the picture drawn for node came to (null pixels: nothing shows).
void Reader::KeepSharedPicture(pugi::xml_node node, const Context& ctx, const Matrix& content,
                               const Art* art) {
    std::vector<SharedPicture>* alike = PicturesAlike(node, ctx, content);
    if (!alike) return;
    SharedPicture p;
    p.style = ctx.style;
    p.tx = ctx.ctm.tx, p.ty = ctx.ctm.ty;
    if (art) p.info = art->raster_info, p.pixels = art->pixels, p.matrix = art->matrix;
    alike->push_back(std::move(p));
}

void Reader::PlaceSharedPicture(pugi::xml_node node, ArtRef parent, ArtRef holder,
                                const Context& ctx, const SharedPicture& picture) {
    Check(DisposeArt(*doc_, holder), node, "the object cannot be removed");
    if (!picture.pixels) return; // nothing shows
    CountPicture(node, picture.pixels->size());
    ArtRef art = NewArtIn(ArtType::Raster, parent, node);
    Art* x = EditArt(*doc_, art);
    x->raster_info = picture.info;
    x->pixels = picture.pixels;
    x->matrix = picture.matrix;
    x->matrix.tx += ctx.ctm.tx - picture.tx;
    x->matrix.ty += ctx.ctm.ty - picture.ty;
    x->blend_mode = ctx.style.blend_mode;
}

void Reader::CountFilterWork(pugi::xml_node node, double pixels) {
    filter_work_ += pixels;
    if (filter_work_ > kMaxDocumentFilterWork)
        Fail(node, "filters that pass over more than " +
                       std::to_string(int64_t(kMaxDocumentFilterWork)) + " pixels in all");
}

void Reader::DrawPicture(pugi::xml_node node, ArtRef parent, ArtRef holder, const Context& ctx,
                         const Matrix& content) {
    pugi::xml_node filter, mask;
    if (!ctx.style.filter.empty()) filter = EffectElement(node, ctx.style.filter, "filter");
    if (!ctx.style.mask.empty()) mask = EffectElement(node, ctx.style.mask, "mask");
    if (!filter && !mask) return;
    if (const SharedPicture* shared = FindSharedPicture(node, ctx, content))
        return PlaceSharedPicture(node, parent, holder, ctx, *shared);
    Rect bounds, ink;
    bool shows =
        qmgeo::ArtExtent(*doc_, holder, &bounds) && qmgeo::PaintedExtent(*doc_, holder, &ink);
    Area area{ink.left, ink.top, ink.right, ink.bottom}, filter_region;
    FilterGraph graph;
    std::vector<pugi::xml_node> images; // that feImage primitives show
    Matrix primitive_space = ctx.ctm; // of the filter primitives' values
    if (filter) {
        graph = ReadFilter(filter, ctx, &images);
        if (graph.bounding_box && shows) primitive_space = BoxSpace(filter, ctx.ctm, bounds);
        const Matrix& m = primitive_space;
        // On the page: how far the filter draws beyond its art, or all its region. Blurs
        // spread along the picture's axes by the user axes' scales; offsets move along the user
        // axes, which a turn carries onto both of the page's.
        FilterReach reach = Reach(graph);
        double rx = std::max(reach.x * std::hypot(m.a, m.b),
                             std::fabs(m.a) * reach.x + std::fabs(m.c) * reach.y);
        double ry = std::max(reach.y * std::hypot(m.c, m.d),
                             std::fabs(m.b) * reach.x + std::fabs(m.d) * reach.y);
        area = {area.left - rx, area.top + ry, area.right + rx, area.bottom - ry};
        if (reach.fills) area = {-INFINITY, INFINITY, INFINITY, -INFINITY};
    }
    for (pugi::xml_node effect : {filter, mask}) {
        if (!effect || !shows) continue;
        bool bbox;
        std::vector<double> v = EffectRegion(effect, &bbox, ctx);
        Area region = Region(v, bbox, bounds, ctx.ctm);
        if (effect == filter) filter_region = region;
        area = Intersect(area, region);
    }
    if (ctx.bounded)
        area = Intersect(area, {ctx.shows.left, ctx.shows.top, ctx.shows.right, ctx.shows.bottom});
    if (!shows || area.Empty()) {
        Check(DisposeArt(*doc_, holder), node, "the object cannot be removed");
        return;
    }
    double w = area.right - area.left, h = area.top - area.bottom;
    // A filter holds several pictures as floats at once, and passes over them once a primitive.
    double buffers = std::max(PeakBuffers(graph), 1);
    double most = std::min({kMaxPicturePixels, kMaxFilterBytes / (16 * buffers),
                            kMaxFilterWork / std::max(Passes(graph), 1.0)});
    double pixels = std::min(picture_resolution_ / 72, std::sqrt(most / (w * h)));
    int32_t width = PictureSide(w * pixels), height = PictureSide(h * pixels);
    CountPicture(node, size_t(width) * size_t(height) * 4);
    if (filter) CountFilterWork(node, Passes(graph) * width * height);
    qmgeo::RenderOptions options;
    options.to_canvas = {pixels, 0, 0, -pixels, -area.left * pixels, area.top * pixels};
    options.read_picture = ReadLinkedPicture;
    qmgeo::Canvas canvas = qmgeo::NewCanvas(width, height);
    bool drawn = qmgeo::DrawArt(*doc_, holder, canvas, options);
    Check(DisposeArt(*doc_, holder), node, "the object cannot be removed");
    if (!drawn) Fail(node, "the art under a filter or mask is too large to draw");
    if (filter) {
        const Area& r = filter_region;
        PixelBox region{(r.left - area.left) * pixels, (area.top - r.top) * pixels,
                        (r.right - area.left) * pixels, (area.top - r.bottom) * pixels};
        Matrix to_pixels = Multiply(options.to_canvas, primitive_space);
        graph.screen_pixel = 0.75 * pixels; // a CSS pixel is 3/4 of a point
        for (pugi::xml_node target : images)
            graph.images.push_back(
                DrawFilterImage(target, filter, parent, ctx, options, width, height));
        Pack(Evaluate(graph, Unpack(canvas), to_pixels, region), canvas);
    }
    if (mask)
        ApplyMask(mask, parent, ctx, {area.left, area.top, area.right, area.bottom}, bounds,
                  options, canvas);
    if (ctx.style.opacity < 1) Fade(canvas, ctx.style.opacity);
    if (std::all_of(canvas.pixels.begin(), canvas.pixels.end(),
                    [](uint32_t p) { return p >> 24 == 0; }))
        return KeepSharedPicture(node, ctx, content, nullptr); // nothing shows
    Art* x = NewPicture(node, parent, canvas, {1 / pixels, 0, 0, -1 / pixels, area.left, area.top});
    x->blend_mode = ctx.style.blend_mode;
    KeepSharedPicture(node, ctx, content, x);
}

} // namespace qmio::svgread
