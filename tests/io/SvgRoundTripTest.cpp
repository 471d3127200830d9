// Our own saves: a document written, read back and written again gives the same bytes, and
// the document read back holds what the first one held. Checked over a table of documents
// that between them use everything a document can hold.
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace {

using namespace qmdoc;

// ---- Building documents ---------------------------------------------------------------------

Segment Corner(double h, double v) {
    return {{h, v}, {h, v}, {h, v}, true};
}
Segment Curve(double h, double v, double dh, bool corner = false) {
    return {{h, v}, {h - dh, v + 1}, {h + dh, v - 1}, corner};
}

ArtRef AddPath(Document& doc, ArtRef parent, std::vector<Segment> segments, bool closed,
               PaintOrder order = PaintOrder::InsideOnBottom) {
    ArtRef path;
    EXPECT_EQ(NewArt(doc, ArtType::Path, order, parent, &path), Status::Ok);
    if (!segments.empty()) {
        EXPECT_EQ(SetSegments(doc, path, 0, int(segments.size()), segments.data()), Status::Ok);
    }
    SetClosed(doc, path, closed);
    return path;
}

ArtRef Add(Document& doc, ArtType type, ArtRef parent) {
    ArtRef art;
    EXPECT_EQ(NewArt(doc, type, PaintOrder::InsideOnBottom, parent, &art), Status::Ok);
    return art;
}

ArtRef Root(Document& doc, int layer = 0) {
    return FirstArtOfLayer(doc, NthLayer(doc, layer));
}

Color Three(double r, double g, double b) {
    Color c;
    c.kind = ColorKind::Three;
    c.red = r, c.green = g, c.blue = b;
    return c;
}
Color Four(double c, double m, double y, double k) {
    Color x;
    x.kind = ColorKind::Four;
    x.cyan = c, x.magenta = m, x.yellow = y, x.black = k;
    return x;
}
Color Gray(double g) {
    Color c;
    c.kind = ColorKind::Gray;
    c.gray = g;
    return c;
}

PathStyle Filled(const Color& color) {
    PathStyle s;
    s.fill_paint = true;
    s.fill.color = color;
    return s;
}

std::unique_ptr<Document> PathsDocument() {
    auto doc = NewDocument();
    ArtRef root = Root(*doc);
    AddPath(*doc, root, {Corner(0, 0), Corner(10, 0), Corner(10, 10)}, true);
    AddPath(*doc, root, {Curve(0, 0, 3), Curve(10, 5, 2, true), Curve(20, 0, 1)}, false);
    AddPath(*doc, root, {Curve(0, 0, 3), Corner(10, 5), Curve(20, 0, 1)}, true); // curved close
    AddPath(*doc, root, {Corner(1, 1), Corner(5, 1), Corner(1, 1)}, true); // last on the first
    AddPath(*doc, root, {Corner(1, 1), Curve(5, 1, 1), Corner(1, 1)}, true);
    AddPath(*doc, root, {Corner(3, 4)}, false);  // one point
    AddPath(*doc, root, {Curve(3, 4, 2)}, true); // one point, a loop
    AddPath(*doc, root, {}, false);              // no segments yet
    AddPath(*doc, root, {Corner(-0.1, 1e-7), Corner(123456789.125, -1.0 / 3)}, false);
    ArtRef compound = Add(*doc, ArtType::CompoundPath, root);
    AddPath(*doc, compound, {Corner(0, 0), Corner(20, 0), Corner(20, 20)}, true);
    AddPath(*doc, compound, {Curve(5, 5, 1), Corner(8, 5), Corner(8, 8)}, true);
    SetStyle(*doc, compound, Filled(Three(1, 0, 0)));
    ArtRef single = Add(*doc, ArtType::CompoundPath, root);
    AddPath(*doc, single, {Corner(0, 0), Corner(2, 2)}, false);
    Add(*doc, ArtType::CompoundPath, root);                // no members
    ArtRef gappy = Add(*doc, ArtType::CompoundPath, root); // a member without segments
    AddPath(*doc, gappy, {Corner(0, 0), Corner(2, 2)}, false);
    AddPath(*doc, gappy, {}, false);
    return doc;
}

std::unique_ptr<Document> PaintDocument() {
    auto doc = NewDocument();
    ArtRef root = Root(*doc);
    CustomColorRef white, gold, dup;
    CustomColor c{"White ink", "White (underprint)", Four(0, 0, 0, 0), true};
    EXPECT_EQ(NewCustomColor(*doc, c, &white), Status::Ok);
    EXPECT_EQ(NewCustomColor(*doc, {"Gold", "", Three(0.8, 0.6, 0.1), false}, &gold), Status::Ok);
    // A second colour of a name would paint one plate two ways.
    EXPECT_EQ(NewCustomColor(*doc, {"Gold", "", Four(0, 0.2, 1, 0), true}, &dup),
              Status::BadParameter);
    EXPECT_EQ(NewCustomColor(*doc, {"Gold foil", "", Four(0, 0.2, 1, 0), true}, &dup), Status::Ok);
    Gradient linear{"Sunset", GradientType::Linear, {}};
    linear.stops.push_back({50, 0, Four(0, 1, 1, 0), 1});
    linear.stops.push_back({35, 40, Gray(0.25), 0.5});
    Color spot;
    spot.kind = ColorKind::Custom;
    spot.custom = white;
    spot.tint = 0.3;
    linear.stops.push_back({50, 100, spot, 1});
    GradientRef lg, rg;
    EXPECT_EQ(NewGradient(*doc, linear, &lg), Status::Ok);
    Gradient radial{"Glow",
                    GradientType::Radial,
                    {{50, 0, Three(1, 1, 1), 1}, {50, 100, Three(0, 0, 0.5), 0.25}}};
    EXPECT_EQ(NewGradient(*doc, radial, &rg), Status::Ok);
    PatternRef pattern;
    EXPECT_EQ(NewPattern(*doc, {"Dots", Gray(0.4)}, &pattern), Status::Ok);

    auto path = [&](const PathStyle& style) {
        ArtRef p = AddPath(*doc, root, {Corner(0, 0), Corner(50, 0), Corner(50, 50)}, true);
        EXPECT_EQ(SetStyle(*doc, p, style), Status::Ok);
        return p;
    };
    path(Filled(Gray(0.75)));
    path(Filled(Four(0.1, 0.2, 0.3, 0.4)));
    path(Filled(Three(1, 0.5, 0)));        // 0.5 is not n / 255
    path(Filled(Three(1, 51 / 255.0, 0))); // exact in #rrggbb
    Color tinted = spot;
    path(Filled(tinted));
    Color process;
    process.kind = ColorKind::Custom;
    process.custom = gold;
    path(Filled(process));
    Color gradient;
    gradient.kind = ColorKind::Gradient;
    gradient.gradient = {lg, {10, 20}, 30, 40, {1, 0.5, -0.5, 1, 5, 6}, 0, 0};
    path(Filled(gradient));
    Color glow;
    glow.kind = ColorKind::Gradient;
    glow.gradient = {rg, {25, 25}, 15, 20, {}, 45, 0.5};
    PathStyle stroked;
    stroked.stroke_paint = true;
    stroked.stroke.color = glow;
    stroked.stroke.width = 2.5;
    stroked.stroke.dash = {1, 2, 3};
    stroked.stroke.dash_offset = 0.5;
    stroked.stroke.cap = LineCap::Projecting;
    stroked.stroke.join = LineJoin::Round;
    stroked.stroke.miter_limit = 11;
    stroked.stroke.overprint = true;
    stroked.even_odd = true;
    path(stroked);
    Color dots;
    dots.kind = ColorKind::Pattern;
    dots.pattern = pattern;
    PathStyle flags = Filled(dots);
    flags.fill.overprint = true;
    flags.clip = true; // outside a clipped group it only marks the path
    flags.lock_clip = true;
    flags.resolution = 300;
    flags.stroke.cap = LineCap::Round; // kept although unpainted
    path(flags);
    path(PathStyle{});
    InsertSwatch(*doc, -1, {"Paper", Gray(0)});
    InsertSwatch(*doc, -1, {"Spot", spot});
    InsertSwatch(*doc, -1, {"Sunset", gradient});
    InsertSwatch(*doc, -1, {"None", Color{}});
    InsertSwatch(*doc, -1, {"Dots", dots});
    doc->state.current_style = Filled(gradient);
    doc->state.current_style.stroke.width = 0.25;
    return doc;
}

std::unique_ptr<Document> StructureDocument() {
    auto doc = NewDocument();
    LayerRef second, third;
    InsertLayer(*doc, {}, PaintOrder::BelowAll, &second);
    InsertLayer(*doc, {}, PaintOrder::BelowAll, &third);
    Layer* l = EditLayer(*doc, second);
    l->title = "Dies & <cuts> \"quoted\"";
    l->visible = false;
    l->editable = false;
    Layer* t = EditLayer(*doc, third);
    t->preview = false;
    t->printed = false;
    t->is_template = true;
    SetCurrentLayer(*doc, second);
    Art* layer_group = EditArt(*doc, Root(*doc, 1));
    layer_group->opacity = 0.75;
    layer_group->attributes = kLocked | kHidden;
    SetTag(*doc, Root(*doc, 1), {"layer", "integer", "7"});

    ArtRef root = Root(*doc);
    ArtRef group = Add(*doc, ArtType::Group, root);
    Art* g = EditArt(*doc, group);
    g->opacity = 0.5;
    g->blend_mode = 1;
    g->isolated = true;
    g->knockout = true;
    g->art_style = "Drop shadow";
    g->attributes = kSelected | kLocked | 0x100;
    SetTag(*doc, group, {"Name", "string", "a\nb\t<c> & \"d\""});
    SetTag(*doc, group, {"ok", "boolean", "true"});
    ArtRef inner = Add(*doc, ArtType::Group, group);
    EditArt(*doc, inner)->blend_mode = 99; // no SVG name for it
    EditArt(*doc, AddPath(*doc, inner, {Corner(0, 0), Corner(1, 1)}, false))->attributes = kHidden;

    // A clipped group with its clipping paths among the others.
    ArtRef clipped = Add(*doc, ArtType::Group, root);
    EditArt(*doc, clipped)->clipped = true;
    AddPath(*doc, clipped, {Corner(0, 0), Corner(30, 0), Corner(30, 30)}, true);
    PathStyle clip;
    clip.clip = true;
    clip.even_odd = true;
    SetStyle(*doc, AddPath(*doc, clipped, {Corner(0, 0), Corner(20, 0), Corner(20, 20)}, true),
             clip);
    AddPath(*doc, clipped, {Corner(5, 5), Corner(25, 5), Corner(25, 25)}, true);
    clip.fill_paint = true;
    clip.fill.color = Gray(1);
    ArtRef compound = Add(*doc, ArtType::CompoundPath, clipped);
    AddPath(*doc, compound, {Corner(0, 0), Corner(9, 0), Corner(9, 9)}, true);
    AddPath(*doc, compound, {Corner(2, 2), Corner(3, 2), Corner(3, 3)}, true);
    SetStyle(*doc, compound, clip);
    ArtRef empty_clip = Add(*doc, ArtType::Group, root);
    EditArt(*doc, empty_clip)->clipped = true;
    // The layer group itself may clip.
    ArtRef third_root = Root(*doc, 2);
    EditArt(*doc, third_root)->clipped = true;
    AddPath(*doc, third_root, {Corner(0, 0), Corner(2, 0), Corner(2, 2)}, true);
    SetStyle(*doc, AddPath(*doc, third_root, {Corner(0, 0), Corner(1, 0), Corner(1, 1)}, true),
             clip);
    return doc;
}

std::unique_ptr<Document> ObjectsDocument(const std::string& placed_file) {
    auto doc = NewDocument();
    doc->state.artboard = {-36.5, 400, 300, -10};
    doc->state.ruler_units = 1;
    doc->state.file_path = "/jobs/label.svg";
    doc->state.file_format = "Adobe Illustrator EPSF";
    doc->state.file_format_parameters = "level=3";
    ArtRef root = Root(*doc);

    auto text = [&](ArtType type, const std::string& content, const std::string& family) {
        ArtRef t = Add(*doc, type, root);
        auto data = std::make_shared<TextData>();
        data->text = content;
        data->font_family = family;
        data->font_size = 9.5;
        data->matrix = {0.5, 0.25, -0.25, 2, 100, 200};
        EditArt(*doc, t)->text = data;
        PathStyle s = Filled(Four(0, 0, 0, 1));
        s.stroke_paint = true;
        s.stroke.color = Three(1, 0, 0);
        s.stroke.width = 0.3;
        SetStyle(*doc, t, s);
        return t;
    };
    text(ArtType::TextFrame, "One line", "DejaVu Sans");
    text(ArtType::TextFrame, "  Lines\n\nwith <gaps> & \"tabs\"\there \n", "Font, with comma");
    ArtRef styled = text(ArtType::TextFrame, "", "DejaVu Serif");
    auto bold = std::make_shared<TextData>(*GetArt(*doc, styled)->text);
    bold->font_weight = 700;
    bold->italic = true;
    bold->anchor = TextAnchor::End;
    EditArt(*doc, styled)->text = bold;
    text(ArtType::LegacyText, "Old\ntext", "DejaVu Sans Mono");

    auto raster = [&](int16_t space, int bpp, int width, int byte_width,
                      std::vector<uint8_t> pixels) {
        ArtRef r = Add(*doc, ArtType::Raster, root);
        Art* a = EditArt(*doc, r);
        a->raster_info = {width, int32_t(pixels.size() / size_t(byte_width)), space, int16_t(bpp),
                          byte_width};
        a->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
        a->matrix = {2, 0, 0, -2, 10, 300};
    };
    raster(0, 8, 3, 3, {0, 128, 255, 1, 2, 3});
    raster(1, 24, 2, 6, {255, 0, 0, 0, 255, 0});
    raster(0x11, 32, 1, 4, {128, 1, 2, 3});
    raster(0x10, 16, 2, 4, {0, 255, 255, 0});
    raster(2, 32, 1, 4, {10, 20, 30, 40});        // CMYK
    raster(0, 8, 2, 4, {1, 2, 0, 0, 3, 4, 0, 0}); // padded rows

    ArtRef placed = Add(*doc, ArtType::Placed, root);
    Art* p = EditArt(*doc, placed);
    p->file = placed_file;
    p->size = {4, 2};
    p->matrix = {3, 0, 0, -3, 50, 60};

    SymbolRef symbol, unused;
    NewSymbol(*doc, "Logo", &symbol);
    NewSymbol(*doc, "", &unused);
    ArtRef logo_art = GetSymbol(*doc, symbol)->art;
    SetStyle(*doc, AddPath(*doc, logo_art, {Corner(0, 0), Corner(5, 0), Corner(5, 5)}, true),
             Filled(Three(0, 0, 1)));
    ArtRef instance = Add(*doc, ArtType::Symbol, root);
    Art* i = EditArt(*doc, instance);
    i->symbol = symbol;
    i->matrix = {1, 0, 0, 1, 40, -20};
    ArtRef nested = Add(*doc, ArtType::Symbol, logo_art); // a symbol shows another
    EditArt(*doc, nested)->symbol = unused;

    ArtRef plugin = Add(*doc, ArtType::PluginArt, root);
    EditArt(*doc, plugin)->plugin_name = "Quillmarch Offset";
    ArtRef result = GetArt(*doc, plugin)->plugin_result;
    SetStyle(*doc, AddPath(*doc, result, {Corner(0, 0), Corner(7, 0), Corner(7, 7)}, true),
             Filled(Gray(0.5)));
    EditArt(*doc, Add(*doc, ArtType::Mesh, root))->opacity = 0.25;
    Add(*doc, ArtType::MysteryPath, root);
    ArtRef unknown = Add(*doc, ArtType::Group, root);
    AddPath(*doc, unknown, {Corner(0, 0), Corner(1, 1)}, false);
    EditArt(*doc, unknown)->type = ArtType::Unknown;
    return doc;
}

// ---- Comparing documents --------------------------------------------------------------------

// The position of a handle in its document's creation order; -1 when it is not there.
template <class Ref> int Position(const std::vector<Ref>& order, Ref ref) {
    auto it = std::find(order.begin(), order.end(), ref);
    return it == order.end() ? -1 : int(it - order.begin());
}

class Comparer {
  public:
    Comparer(const Document& a, const Document& b) : a_(a), b_(b) {}

    void Documents() {
        const DocumentState &x = a_.state, &y = b_.state;
        EXPECT_EQ(x.artboard, y.artboard);
        EXPECT_EQ(x.ruler_units, y.ruler_units);
        EXPECT_EQ(x.file_path, y.file_path);
        EXPECT_EQ(x.file_format, y.file_format);
        EXPECT_EQ(x.file_format_parameters, y.file_format_parameters);
        EXPECT_EQ(LayerIndex(a_, x.current_layer), LayerIndex(b_, y.current_layer));
        ASSERT_EQ(x.custom_color_order.size(), y.custom_color_order.size());
        for (size_t i = 0; i < x.custom_color_order.size(); ++i) {
            const CustomColor* p = GetCustomColor(a_, x.custom_color_order[i]);
            const CustomColor* q = GetCustomColor(b_, y.custom_color_order[i]);
            EXPECT_EQ(p->name, q->name);
            EXPECT_EQ(p->display_name, q->display_name);
            EXPECT_EQ(p->spot, q->spot);
            Colors(p->definition, q->definition);
        }
        ASSERT_EQ(x.gradient_order.size(), y.gradient_order.size());
        for (size_t i = 0; i < x.gradient_order.size(); ++i) {
            const Gradient* p = GetGradient(a_, x.gradient_order[i]);
            const Gradient* q = GetGradient(b_, y.gradient_order[i]);
            EXPECT_EQ(p->name, q->name);
            EXPECT_EQ(p->type, q->type);
            ASSERT_EQ(p->stops.size(), q->stops.size());
            for (size_t s = 0; s < p->stops.size(); ++s) {
                EXPECT_EQ(p->stops[s].midpoint, q->stops[s].midpoint);
                EXPECT_EQ(p->stops[s].ramp_point, q->stops[s].ramp_point);
                EXPECT_EQ(p->stops[s].opacity, q->stops[s].opacity);
                Colors(p->stops[s].color, q->stops[s].color);
            }
        }
        ASSERT_EQ(x.pattern_order.size(), y.pattern_order.size());
        ASSERT_EQ(x.swatches.size(), y.swatches.size());
        for (size_t i = 0; i < x.swatches.size(); ++i) {
            EXPECT_EQ(x.swatches[i].name, y.swatches[i].name);
            Colors(x.swatches[i].color, y.swatches[i].color);
        }
        Styles(x.current_style, y.current_style);
        ASSERT_EQ(x.symbol_order.size(), y.symbol_order.size());
        for (size_t i = 0; i < x.symbol_order.size(); ++i) {
            const Symbol* p = GetSymbol(a_, x.symbol_order[i]);
            const Symbol* q = GetSymbol(b_, y.symbol_order[i]);
            EXPECT_EQ(p->name, q->name);
            Trees(p->art, q->art);
        }
        ASSERT_EQ(CountLayers(a_), CountLayers(b_));
        for (int i = 0; i < CountLayers(a_); ++i) {
            const Layer* p = GetLayer(a_, NthLayer(a_, i));
            const Layer* q = GetLayer(b_, NthLayer(b_, i));
            EXPECT_EQ(p->title, q->title);
            EXPECT_EQ(p->visible, q->visible);
            EXPECT_EQ(p->preview, q->preview);
            EXPECT_EQ(p->editable, q->editable);
            EXPECT_EQ(p->printed, q->printed);
            EXPECT_EQ(p->is_template, q->is_template);
            Trees(p->group, q->group);
        }
    }

  private:
    void Colors(const Color& p, const Color& q) {
        ASSERT_EQ(p.kind, q.kind);
        switch (p.kind) {
        case ColorKind::Gray:
            EXPECT_EQ(p.gray, q.gray);
            break;
        case ColorKind::Four:
            EXPECT_EQ(std::vector({p.cyan, p.magenta, p.yellow, p.black}),
                      std::vector({q.cyan, q.magenta, q.yellow, q.black}));
            break;
        case ColorKind::Three:
            EXPECT_EQ(std::vector({p.red, p.green, p.blue}), std::vector({q.red, q.green, q.blue}));
            break;
        case ColorKind::Custom:
            // Colours are named in files; a name several share means the first of them.
            EXPECT_EQ(GetCustomColor(a_, p.custom)->name, GetCustomColor(b_, q.custom)->name);
            EXPECT_EQ(p.tint, q.tint);
            break;
        case ColorKind::Gradient: {
            GradientPaint g = p.gradient, h = q.gradient;
            EXPECT_EQ(Position(a_.state.gradient_order, g.gradient),
                      Position(b_.state.gradient_order, h.gradient));
            g.gradient = h.gradient = {};
            EXPECT_EQ(g, h);
            break;
        }
        case ColorKind::Pattern:
            EXPECT_EQ(Position(a_.state.pattern_order, p.pattern),
                      Position(b_.state.pattern_order, q.pattern));
            break;
        case ColorKind::None:
            break;
        }
    }

    void Styles(const PathStyle& p, const PathStyle& q) {
        EXPECT_EQ(p.fill_paint, q.fill_paint);
        if (p.fill_paint) Colors(p.fill.color, q.fill.color);
        EXPECT_EQ(p.fill.overprint, q.fill.overprint);
        EXPECT_EQ(p.stroke_paint, q.stroke_paint);
        if (p.stroke_paint) Colors(p.stroke.color, q.stroke.color);
        StrokeStyle s = p.stroke, t = q.stroke;
        s.color = t.color = {};
        EXPECT_EQ(s, t);
        EXPECT_EQ(p.clip, q.clip);
        EXPECT_EQ(p.lock_clip, q.lock_clip);
        EXPECT_EQ(p.even_odd, q.even_odd);
        EXPECT_EQ(p.resolution, q.resolution);
    }

    void Trees(ArtRef p, ArtRef q) {
        const Art* x = GetArt(a_, p);
        const Art* y = GetArt(b_, q);
        ASSERT_TRUE(x && y);
        SCOPED_TRACE("art type " + std::to_string(int(x->type)));
        ASSERT_EQ(x->type, y->type);
        EXPECT_EQ(x->attributes & ~kSelected, y->attributes);
        EXPECT_EQ(x->opacity, y->opacity);
        EXPECT_EQ(x->blend_mode, y->blend_mode);
        EXPECT_EQ(x->isolated, y->isolated);
        EXPECT_EQ(x->knockout, y->knockout);
        EXPECT_EQ(x->art_style, y->art_style);
        EXPECT_EQ(x->clipped, y->clipped);
        ASSERT_EQ(x->tags.size(), y->tags.size());
        for (size_t i = 0; i < x->tags.size(); ++i) {
            EXPECT_EQ(x->tags[i].name, y->tags[i].name);
            EXPECT_EQ(x->tags[i].type, y->tags[i].type);
            EXPECT_EQ(x->tags[i].value, y->tags[i].value);
        }
        if (x->type == ArtType::Path) {
            EXPECT_EQ(x->path->segments, y->path->segments);
            EXPECT_EQ(x->closed, y->closed);
        }
        if (x->type == ArtType::Path || x->type == ArtType::TextFrame ||
            x->type == ArtType::LegacyText)
            Styles(x->style, y->style);
        if (x->text) {
            EXPECT_EQ(x->text->text, y->text->text);
            EXPECT_EQ(x->text->font_family, y->text->font_family);
            EXPECT_EQ(x->text->font_size, y->text->font_size);
            EXPECT_EQ(x->text->font_weight, y->text->font_weight);
            EXPECT_EQ(x->text->italic, y->text->italic);
            EXPECT_EQ(x->text->anchor, y->text->anchor);
            EXPECT_EQ(x->text->matrix, y->text->matrix);
        }
        if (x->type == ArtType::Raster) {
            const RasterInfo &r = x->raster_info, &s = y->raster_info;
            EXPECT_EQ(std::vector({r.width, r.height, int(r.color_space), int(r.bits_per_pixel),
                                   r.byte_width}),
                      std::vector({s.width, s.height, int(s.color_space), int(s.bits_per_pixel),
                                   s.byte_width}));
            EXPECT_EQ(*x->pixels, *y->pixels);
        }
        if (x->type == ArtType::Raster || x->type == ArtType::Placed || x->type == ArtType::Symbol) {
            EXPECT_EQ(x->matrix, y->matrix);
        }
        EXPECT_EQ(x->file, y->file);
        EXPECT_EQ(x->size, y->size);
        if (x->type == ArtType::Symbol) {
            EXPECT_EQ(Position(a_.state.symbol_order, x->symbol),
                      Position(b_.state.symbol_order, y->symbol));
        }
        EXPECT_EQ(x->plugin_name, y->plugin_name);
        if (x->type == ArtType::PluginArt) Trees(x->plugin_result, y->plugin_result);
        ArtRef i = FirstChild(a_, p), j = FirstChild(b_, q);
        for (; i && j; i = NextSibling(a_, i), j = NextSibling(b_, j))
            Trees(i, j);
        EXPECT_EQ(bool(i), bool(j)) << "child counts differ";
    }

    const Document& a_;
    const Document& b_;
};

// ---- The property ---------------------------------------------------------------------------

struct Fixture {
    const char* name;
    std::function<std::unique_ptr<Document>(const std::string&)> make;
};

void PrintTo(const Fixture& f, std::ostream* os) {
    *os << f.name;
}

class RoundTrip : public testing::TestWithParam<Fixture> {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / "qmio-round-trip";
        std::filesystem::create_directories(folder_);
        placed_ = (folder_ / "linked picture.png").string();
        std::ofstream(placed_, std::ios::binary)
            << iotest::MakePng(4, 2, 0, 8, std::vector<uint8_t>(8, 9));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
    std::string placed_;
};

TEST_P(RoundTrip, ReadsBackToTheSameDocumentAndBytes) {
    auto doc = GetParam().make(placed_);
    std::string first = qmio::WriteSvg(*doc);
    EXPECT_EQ(first, qmio::WriteSvg(*doc)); // nothing but the document decides the bytes
    std::string error;
    auto again = qmio::ReadSvg(first, folder_.string(), &error);
    ASSERT_TRUE(again) << error << "\n" << first;
    EXPECT_EQ(qmio::WriteSvg(*again), first);
    Comparer(*doc, *again).Documents();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RoundTrip,
    testing::Values(Fixture{"new", [](const std::string&) { return NewDocument(); }},
                    Fixture{"paths", [](const std::string&) { return PathsDocument(); }},
                    Fixture{"paint", [](const std::string&) { return PaintDocument(); }},
                    Fixture{"structure", [](const std::string&) { return StructureDocument(); }},
                    Fixture{"objects", ObjectsDocument}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoundTrip, TheSelectionIsNotWritten) {
    auto doc = PathsDocument();
    std::string plain = qmio::WriteSvg(*doc);
    ArtRef first = iotest::Front(*doc);
    EditArt(*doc, first)->attributes |= kSelected;
    SetSegmentSelection(*doc, first, 0, 4);
    EXPECT_EQ(qmio::WriteSvg(*doc), plain);
}

TEST(RoundTrip, WrittenLayersCarryInkscapesAttributes) {
    auto doc = StructureDocument();
    std::string svg = qmio::WriteSvg(*doc);
    // Bottom layer first, as Inkscape stacks them.
    size_t bottom =
        svg.find("<g id=\"l2\" inkscape:groupmode=\"layer\" inkscape:label=\"Layer 3\"");
    size_t hidden = svg.find("<g id=\"l1\" inkscape:groupmode=\"layer\" inkscape:label=\"Dies "
                             "&amp; &lt;cuts&gt; &quot;quoted&quot;\" style=\"display:none\" "
                             "sodipodi:insensitive=\"true\"");
    size_t top = svg.find("<g id=\"l0\" inkscape:groupmode=\"layer\" inkscape:label=\"Layer 1\"");
    ASSERT_NE(bottom, std::string::npos) << svg;
    ASSERT_NE(hidden, std::string::npos) << svg;
    ASSERT_NE(top, std::string::npos) << svg;
    EXPECT_LT(bottom, hidden);
    EXPECT_LT(hidden, top);
}

TEST(RoundTrip, SpotColoursHaveAnSrgbFormBesideTheirName) {
    auto doc = PaintDocument();
    std::string svg = qmio::WriteSvg(*doc);
    // White ink at tint 0.3 over its CMYK white shows as white to other programs.
    EXPECT_NE(svg.find("fill=\"#ffffff\" qm:fill-custom=\"White ink\" qm:fill-tint=\"0.3\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("<qm:custom-color name=\"White ink\" display-name=\"White (underprint)\" "
                       "cmyk=\"0 0 0 0\"/>"),
              std::string::npos)
        << svg;
}

} // namespace
