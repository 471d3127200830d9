// Pattern paint, which the document cannot hold, as a picture of the painted area, as filters
// are: the shape's fill or stroke, read as usual in one opaque colour, tells where the paint
// shows; the pattern's tile is drawn once at the picture resolution and laid over that area,
// repeated, each picture pixel taking the tile's colour where its centre falls.
#include <algorithm>
#include <cmath>

#include "SvgNumbers.h"
#include "SvgReader.h"

namespace qmio::svgread {

namespace {

// A premultiplied pixel of a canvas, each of its four bytes as a number.
struct Rgba {
    double c[4] = {0, 0, 0, 0};
};

Rgba Channels(uint32_t p) {
    Rgba r;
    for (int i = 0; i < 4; ++i)
        r.c[i] = double((p >> (8 * i)) & 0xff);
    return r;
}

int Wrap(double v, int32_t size) {
    double m = std::fmod(v, double(size));
    if (m < 0) m += size;
    return std::min(int(m), int(size) - 1);
}

// The tile's colour at a point in its pixels, between the four pixels around it, the tile
// repeating every way.
Rgba Sample(const qmgeo::Canvas& tile, double x, double y) {
    x -= 0.5, y -= 0.5;
    double fx = x - std::floor(x), fy = y - std::floor(y);
    int x0 = Wrap(std::floor(x), tile.width), y0 = Wrap(std::floor(y), tile.height);
    int x1 = (x0 + 1) % tile.width, y1 = (y0 + 1) % tile.height;
    auto at = [&](int px, int py) {
        return Channels(tile.pixels[size_t(py) * size_t(tile.width) + size_t(px)]);
    };
    Rgba a = at(x0, y0), b = at(x1, y0), c = at(x0, y1), d = at(x1, y1), r;
    for (int i = 0; i < 4; ++i)
        r.c[i] =
            (a.c[i] * (1 - fx) + b.c[i] * fx) * (1 - fy) + (c.c[i] * (1 - fx) + d.c[i] * fx) * fy;
    return r;
}

// Lays the tile over the picture: to_tile maps the picture's pixels to the tile's; each pixel
// keeps as much as cover's alpha there and opacity let through. False where nothing shows.
bool LayTile(const qmgeo::Canvas& tile, const Matrix& to_tile, const qmgeo::Canvas& cover,
             double opacity, qmgeo::Canvas& picture) {
    bool shows = false;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            size_t i = size_t(y) * size_t(picture.width) + size_t(x);
            double keep = double(cover.pixels[i] >> 24) / 255 * opacity;
            if (keep <= 0) continue;
            Point p = Apply(to_tile, {x + 0.5, y + 0.5});
            Rgba s = Sample(tile, p.h, p.v);
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c)
                out |= uint32_t(std::clamp(std::lround(s.c[c] * keep), 0L, 255L)) << (8 * c);
            picture.pixels[i] = out;
            shows = shows || out >> 24;
        }
    return shows;
}

// The pixels of a pattern's picture and of its tile: px by py pixels a point, the picture's
// top left corner on the page, and both sizes in pixels.
struct PictureGrid {
    double px = 1, py = 1, left = 0, top = 0;
    int32_t width = 1, height = 1, tile_width = 1, tile_height = 1;
};

// The grid of a picture of area at pixels a point, of tiles that to_page maps onto the page.
PictureGrid Grid(const Rect& area, const Matrix& to_page, const PatternTile& tile, double pixels) {
    PictureGrid g{pixels, pixels, area.left, area.top};
    const Matrix& m = to_page;
    double across = std::hypot(m.a, m.b) * tile.width * pixels;
    double down = std::hypot(m.c, m.d) * tile.height * pixels;
    double scale = std::max(std::fabs(m.a), std::fabs(m.d));
    // Tiles along the page's axes lie on the picture's pixels: these are made a little smaller
    // so that a tile is a whole number of them, and the picture's corner moves onto a corner of
    // a tile's pixel, so that each pixel of the picture takes one of the tile's whole, as sharp
    // as the tile is drawn.
    if (std::fabs(m.b) <= 1e-9 * scale && std::fabs(m.c) <= 1e-9 * scale && across >= 8 &&
        down >= 8 && across * down <= kMaxPicturePixels) {
        g.px = pixels * std::ceil(across - 1e-6) / across;
        g.py = pixels * std::ceil(down - 1e-6) / down;
        g.left = m.tx - std::ceil((m.tx - area.left) * g.px - 1e-6) / g.px;
        g.top = m.ty + std::ceil((area.top - m.ty) * g.py - 1e-6) / g.py;
        g.tile_width = PictureSide(across), g.tile_height = PictureSide(down);
    } else {
        double shrink = std::min(1.0, std::sqrt(kMaxPicturePixels / (across * down)));
        g.tile_width = PictureSide(across * shrink), g.tile_height = PictureSide(down * shrink);
    }
    g.width = PictureSide((area.right - g.left) * g.px);
    g.height = PictureSide((g.top - area.bottom) * g.py);
    return g;
}

bool Empty(const Rect& r) {
    return !(r.right > r.left && r.top > r.bottom);
}

} // namespace

pugi::xml_node Reader::PatternOf(const SvgPaint& paint) {
    if (paint.kind != SvgPaint::Url) return {};
    auto it = ids_.find(paint.url);
    return it != ids_.end() && IsSvg(it->second, "pattern") ? it->second : pugi::xml_node();
}

// The pattern's attributes from itself or the patterns its href names, one after another;
// false where it paints nothing (no size, no content, a box of no size to measure by).
bool Reader::ResolvePattern(pugi::xml_node pattern, const Box* box, const Context& ctx,
                            PatternTile* tile) {
    std::vector<pugi::xml_node> chain;
    std::vector<Attributes> attrs;
    HrefChain(pattern, {"pattern"}, "patterns", &chain, &attrs);
    size_t content = chain.size();
    for (size_t i = 0; i < chain.size() && content == chain.size(); ++i)
        for (pugi::xml_node n : chain[i].children())
            if (n.type() == pugi::node_element) content = i;
    auto given = [&](const char* name) -> size_t {
        for (size_t i = 0; i < chain.size(); ++i)
            if (attrs[i].Get(Ns::None, name)) return i;
        return chain.size();
    };
    auto text = [&](const char* name) -> std::string_view {
        size_t i = given(name);
        return i < chain.size() ? Trim(attrs[i].Text(Ns::None, name)) : std::string_view();
    };
    bool box_units = text("patternUnits") != "userSpaceOnUse";
    bool box_content = text("patternContentUnits") == "objectBoundingBox";
    bool has_view = given("viewBox") < chain.size();
    bool measured = box_units || (box_content && !has_view);
    if (content == chain.size()) return false;
    if (measured && (!box || !(box->x1 > box->x0) || !(box->y1 > box->y0))) return false;
    double bw = box ? box->x1 - box->x0 : 0, bh = box ? box->y1 - box->y0 : 0;
    const char* names[] = {"x", "y", "width", "height"};
    double v[4];
    for (int k = 0; k < 4; ++k) {
        size_t i = given(names[k]);
        if (box_units) {
            double f = i < chain.size() ? Fraction(chain[i], attrs[i], names[k]) : 0;
            v[k] = k == 0 ? box->x0 + f * bw : k == 1 ? box->y0 + f * bh : f * (k == 2 ? bw : bh);
        } else {
            v[k] = i < chain.size() ? Length(chain[i], attrs[i], names[k],
                                             k % 2 == 0 ? Axis::X : Axis::Y, 0, ctx)
                                    : 0;
        }
    }
    if (!(v[2] > 0 && v[3] > 0)) return false;
    Matrix transform;
    if (size_t i = given("patternTransform"); i < chain.size())
        transform = Transform(chain[i], attrs[i].Text(Ns::None, "patternTransform"));
    tile->content = chain[content];
    tile->to_user = Multiply(transform, Translation(v[0], v[1]));
    tile->width = v[2], tile->height = v[3];
    tile->content_space = {};
    if (has_view) {
        size_t i = given("viewBox");
        std::vector<double> b = Numbers(chain[i], text("viewBox"), 4, "viewBox");
        if (!(b[2] > 0 && b[3] > 0)) return false;
        tile->content_space = ViewBoxMatrix(b, v[2], v[3], text("preserveAspectRatio"));
    } else if (box_content) {
        tile->content_space = Scaling(bw, bh);
    }
    return true;
}

// The tile's content drawn on a canvas of width by height pixels that holds one tile.
qmgeo::Canvas Reader::DrawTile(pugi::xml_node node, const PatternTile& tile, ArtRef parent,
                               const Context& ctx, int32_t width, int32_t height) {
    pugi::xml_node content = tile.content;
    if (patterns_.count(content.internal_object())) Fail(node, "a pattern that contains itself");
    const Namespaces* ns = ScopeFor(content);
    Context c = ctx;
    c.ns = ns;
    ++c.depth;
    c.style = Cascade(content, Attributes(content, *ns), root_style_);
    c.ctm = Multiply(kFlip, tile.content_space); // the tile's top left at the origin
    CheckMatrix(c.ctm, content);
    c.bounded = false;
    ArtRef group = NewArtIn(ArtType::Group, parent, content);
    // Each shape it paints draws the content again, counted as what uses show.
    patterns_.insert(content.internal_object());
    bool counting = expanding_.insert(content.internal_object()).second;
    const char* outer_shown_by = shown_by_;
    shown_by_ = "patterns";
    for (pugi::xml_node n : content.children())
        Element(n, group, c);
    shown_by_ = outer_shown_by;
    if (counting) expanding_.erase(content.internal_object());
    patterns_.erase(content.internal_object());
    qmgeo::RenderOptions options;
    options.to_canvas = {width / tile.width, 0, 0, -height / tile.height, 0, 0};
    options.read_picture = ReadLinkedPicture;
    qmgeo::Canvas canvas = qmgeo::NewCanvas(width, height);
    bool drawn = qmgeo::DrawArt(*doc_, group, canvas, options);
    Check(DisposeArt(*doc_, group), content, "the pattern's art cannot be removed");
    if (!drawn) Fail(content, "the pattern's art is too large to draw");
    return canvas;
}

// The tile drawn once for the shapes that show it alike (the same content, in the same space,
// at the same size in pixels), as patterns in user space paint many shapes.
const qmgeo::Canvas& Reader::Tile(pugi::xml_node node, const PatternTile& tile, ArtRef parent,
                                  const Context& ctx, int32_t width, int32_t height) {
    const Matrix& m = tile.content_space;
    TileKey key{tile.content.internal_object(),
                m.a,
                m.b,
                m.c,
                m.d,
                m.tx,
                m.ty,
                tile.width,
                tile.height,
                width,
                height};
    auto drawn = tiles_.find(key);
    if (drawn != tiles_.end()) return drawn->second;
    CountPicture(node, size_t(width) * size_t(height) * 4);
    qmgeo::Canvas canvas = DrawTile(node, tile, parent, ctx, width, height);
    return tiles_.emplace(key, std::move(canvas)).first->second;
}

// The fill or stroke of a shape painted by a pattern, as a picture in parent.
void Reader::PatternPart(pugi::xml_node node, const Attributes& a, std::string_view local,
                         pugi::xml_node pattern, bool stroke, ArtRef parent, const Context& ctx,
                         const Box* box) {
    Context solid = ctx;
    SvgPaint& paint = stroke ? solid.style.stroke : solid.style.fill;
    double opacity = stroke ? ctx.style.stroke_opacity : ctx.style.fill_opacity;
    paint = {SvgPaint::Color, {}, 1, {}, SvgPaint::None, {}, 1};
    (stroke ? solid.style.stroke_opacity : solid.style.fill_opacity) = 1;
    ArtRef cover = NewArtIn(ArtType::Group, parent, node);
    Shape(node, a, local, cover, solid);
    Rect area;
    PatternTile tile;
    bool shows = qmgeo::PaintedExtent(*doc_, cover, &area) && opacity > 0 &&
                 ResolvePattern(pattern, box, ctx, &tile);
    if (shows && ctx.bounded)
        area = {std::max(area.left, ctx.shows.left), std::min(area.top, ctx.shows.top),
                std::min(area.right, ctx.shows.right), std::max(area.bottom, ctx.shows.bottom)};
    if (!shows || Empty(area)) {
        Check(DisposeArt(*doc_, cover), node, "the object cannot be removed");
        return;
    }
    double pixels =
        std::min(picture_resolution_ / 72, std::sqrt(kMaxPicturePixels / (area.right - area.left) /
                                                     (area.top - area.bottom)));
    Matrix to_page = Multiply(ctx.ctm, tile.to_user);
    PictureGrid grid = Grid(area, to_page, tile, pixels);
    qmgeo::RenderOptions options;
    options.to_canvas = {grid.px, 0, 0, -grid.py, -grid.left * grid.px, grid.top * grid.py};
    Matrix to_picture = Multiply(options.to_canvas, to_page);
    double tile_pixels = std::fabs(to_picture.a * to_picture.d - to_picture.b * to_picture.c) *
                         tile.width * tile.height;
    if (!(tile_pixels >= 1))
        Fail(node, "a pattern of more tiles than its picture has pixels is not supported");
    int32_t width = grid.width, height = grid.height;
    int32_t tile_width = grid.tile_width, tile_height = grid.tile_height;
    CountPicture(node, size_t(width) * size_t(height) * 4);
    qmgeo::Canvas coverage = qmgeo::NewCanvas(width, height);
    bool drawn = qmgeo::DrawArt(*doc_, cover, coverage, options);
    Check(DisposeArt(*doc_, cover), node, "the object cannot be removed");
    if (!drawn) Fail(node, "the art under a pattern is too large to draw");
    const qmgeo::Canvas& pixels_of_tile = Tile(node, tile, parent, ctx, tile_width, tile_height);
    Matrix from_picture;
    if (!Invert(to_picture, &from_picture)) return; // a flattened tile shows nothing
    Matrix to_tile =
        Multiply(Scaling(tile_width / tile.width, tile_height / tile.height), from_picture);
    qmgeo::Canvas picture = qmgeo::NewCanvas(width, height);
    if (!LayTile(pixels_of_tile, to_tile, coverage, opacity, picture)) return;
    NewPicture(node, parent, picture, {1 / grid.px, 0, 0, -1 / grid.py, grid.left, grid.top});
}

// A shape whose fill or stroke a pattern paints: its parts, each painted as the file says
// (the fill, the stroke, in their order, then the markers), in a group that takes the shape's
// own opacity and blending.
void Reader::PatternedShape(pugi::xml_node node, const Attributes& a, std::string_view local,
                            ArtRef parent, const Context& ctx) {
    Box box;
    bool has_box = UserBounds(node, a, local, ctx, &box);
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, true);
    Context plain = ctx;
    plain.style.opacity = 1;
    plain.style.blend_mode = 0;
    plain.style.isolate = false;
    SvgStyle& s = plain.style;
    std::string marks[] = {s.marker_start, s.marker_mid, s.marker_end};
    s.marker_start.clear(), s.marker_mid.clear(), s.marker_end.clear();
    const SvgPaint none;
    for (bool stroke : {s.stroke_under_fill, !s.stroke_under_fill}) {
        Context part = plain;
        (stroke ? part.style.fill : part.style.stroke) = none;
        if (pugi::xml_node pattern = PatternOf(stroke ? s.stroke : s.fill))
            PatternPart(node, a, local, pattern, stroke, group, part, has_box ? &box : nullptr);
        else if ((stroke ? s.stroke : s.fill).kind != SvgPaint::None)
            Shape(node, a, local, group, part);
    }
    if (marks[0].empty() && marks[1].empty() && marks[2].empty()) return;
    Context marked = plain;
    marked.style.fill = marked.style.stroke = none;
    marked.style.marker_start = marks[0], marked.style.marker_mid = marks[1];
    marked.style.marker_end = marks[2];
    Shape(node, a, local, group, marked);
}

} // namespace qmio::svgread
