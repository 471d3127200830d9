#include "EpsArt.h"

#include <algorithm>
#include <cmath>

#include "EpsImages.h"

namespace qmio::eps {

namespace {

using namespace qmdoc;

// Symbols and plug-in results inside each other deeper than this are a cycle.
constexpr int kMaxNesting = 64;
// Groups nested deeper are refused rather than risk the stack.
constexpr int kMaxDepth = 4096;

[[noreturn]] void Fail(const std::string& message) {
    throw EpsError{message};
}

// What has been painted where, while a document with transparency is written: whether a
// transparent object lies over bare paper, and whether its picture would take in a spot colour.
struct Painted {
    Rect area;
    bool spot = false;
};

struct Walk {
    Out& out;
    const Document& doc;
    Inks& inks;
    Extent* extent; // null: not wanted
    TextOutliner outline_text;
    int nesting = 0;             // symbols and plug-in results entered
    bool inside_counted = false; // in an object whose bounds are counted whole
    // The line parameters the file has set, while they are known (a grestore forgets them).
    bool line_known = false;
    StrokeStyle line{};
    const EpsOptions* options = nullptr;
    bool transparency = false; // the document holds some: what is painted is noted
    std::vector<Painted> painted{};
    Pictures* pictures = nullptr;
};

// True when every point of a path lies inside the extent by a margin: its bounds, which lie
// within its points but for the rounding of points on its curves, cannot widen the extent, so
// they need not be worked out.
bool InsideExtent(const Extent& extent, const Art& art) {
    if (!extent.any || art.type != ArtType::Path || !art.path || art.style->stroke_paint)
        return false;
    const Rect& box = extent.box;
    double margin = 1e-9 * (1 + std::max({std::fabs(box.left), std::fabs(box.top),
                                          std::fabs(box.right), std::fabs(box.bottom)}));
    double left = box.left + margin, top = box.top - margin;
    double right = box.right - margin, bottom = box.bottom + margin;
    for (const Segment& s : art.path->segments)
        for (Point p : {s.p, s.in, s.out})
            if (!(p.h >= left && p.h <= right && p.v >= bottom && p.v <= top)) return false;
    return true;
}

// Symbol instances, plug-in art and clipped groups are counted whole; not what they hold. The
// box takes in every mark: strokes with their caps and miters too.
void AddBounds(Walk& w, ArtRef ref, const Art& art) {
    Rect r;
    if (!w.extent || w.inside_counted || InsideExtent(*w.extent, art)) return;
    if (PaintedBounds(w.doc, ref, &r)) w.extent->Add(r);
}

void Restore(Walk& w) {
    w.out << "Q\n";
    w.line_known = false;
}

void CheckPoint(Point p) {
    if (!std::isfinite(p.h) || !std::isfinite(p.v) || std::fabs(p.h) > kMaxCoordinate ||
        std::fabs(p.v) > kMaxCoordinate)
        Fail("a coordinate out of range");
}

void Curve(Out& out, const Segment& from, const Segment& to) {
    if (from.out == from.p && to.in == to.p) {
        out.Num(to.p.h).Num(to.p.v) << "l\n";
        return;
    }
    out.Num(from.out.h).Num(from.out.v).Num(to.in.h).Num(to.in.v);
    out.Num(to.p.h).Num(to.p.v) << "c\n";
}

// Adds an outline to the current path; the first walk, which writes nothing, checks it.
void AddSegments(Out& out, const std::vector<Segment>& s, bool closed) {
    if (!out.Writing()) {
        for (const Segment& segment : s) {
            CheckPoint(segment.p);
            CheckPoint(segment.in);
            CheckPoint(segment.out);
        }
        return;
    }
    if (s.empty()) return;
    out.Num(s[0].p.h).Num(s[0].p.v) << "m\n";
    for (size_t i = 1; i < s.size(); ++i)
        Curve(out, s[i - 1], s[i]);
    if (!closed) return;
    if (s.size() > 1 && !(s.back().out == s.back().p && s[0].in == s[0].p))
        Curve(out, s.back(), s[0]);
    out << "h\n";
}

void AddPath(Out& out, const Art& art) {
    if (!art.path || art.path->segments.empty()) Fail("a path with no segments");
    AddSegments(out, art.path->segments, art.closed);
}

// Adds a path's or a compound path's outline; a compound path's hidden members are left out.
void AddOutline(Out& out, const Document& doc, ArtRef ref, const Art& art) {
    if (art.type == ArtType::Path) return AddPath(out, art);
    for (ArtRef member = FirstChild(doc, ref); member; member = NextSibling(doc, member)) {
        const Art* m = GetArt(doc, member);
        if (m->type == ArtType::Path && !(m->attributes & kHidden)) AddPath(out, *m);
    }
}

void CheckStroke(const StrokeStyle& k) {
    if (!std::isfinite(k.width) || k.width < 0 || k.width > kMaxCoordinate)
        Fail("a stroke width out of range");
    if (!std::isfinite(k.miter_limit) || !std::isfinite(k.dash_offset) ||
        std::fabs(k.dash_offset) > kMaxCoordinate)
        Fail("a stroke out of range");
    for (double d : k.dash)
        if (!std::isfinite(d) || d < 0 || d > kMaxCoordinate) Fail("a dash out of range");
    if (int(k.cap) < 0 || int(k.cap) > 2 || int(k.join) < 0 || int(k.join) > 2)
        Fail("a stroke with an unknown cap or join");
}

void SetLine(Walk& w, const StrokeStyle& k) {
    static const int kPostScriptJoin[] = {1, 2, 0}; // the host's round, bevel, miter
    bool known = w.line_known;
    StrokeStyle& was = w.line;
    Out& out = w.out;
    if (!known || was.width != k.width) out.Num(k.width) << "w ";
    if (!known || was.cap != k.cap) out.Int(int(k.cap)) << "J ";
    if (!known || was.join != k.join) out.Int(kPostScriptJoin[int(k.join)]) << "j ";
    if (!known || was.miter_limit != k.miter_limit) out.Num(std::max(k.miter_limit, 1.0)) << "M ";
    if (!known || was.dash != k.dash || was.dash_offset != k.dash_offset) {
        // Entries too small to be written come out as zeros, which setdash refuses together.
        bool solid = std::all_of(k.dash.begin(), k.dash.end(),
                                 [](double d) { return Out::Written(d) == 0; });
        out << '[';
        if (!solid)
            for (double d : k.dash)
                out.Num(d);
        out << "] ";
        out.Num(solid ? 0 : k.dash_offset) << "d ";
    }
    out << '\n';
    w.line_known = true;
    was = k;
}

// Paints the outline that add_outline(out) adds as style says and leaves no current path.
// Unpainted outlines write nothing but are checked all the same: they count in the bounds.
template <class AddOutline> void Paint(Walk& w, const PathStyle& style, AddOutline add_outline) {
    bool fill = style.fill_paint && Paints(w.doc, style.fill.color);
    bool stroke = style.stroke_paint && Paints(w.doc, style.stroke.color);
    if (!fill && !stroke) {
        Out nowhere;
        return add_outline(nowhere);
    }
    if (stroke) CheckStroke(style.stroke);
    Out& out = w.out;
    add_outline(out);
    if (fill) {
        const FillStyle& f = style.fill;
        bool keep = stroke || f.color.kind == ColorKind::Gradient; // the path outlives the fill
        if (keep) out << "q ";
        if (f.overprint) out << "true op ";
        if (f.color.kind == ColorKind::Gradient) {
            out << (style.even_odd ? "W* n\n" : "W n\n");
            FillClipWithGradient(out, w.doc, f.color, w.inks);
        } else {
            SetSolid(out, ResolveSolid(w.doc, f.color, w.inks), f.overprint);
            out << (style.even_odd ? "f*\n" : "f\n");
        }
        if (keep) out << "Q\n";
        if (!keep && f.overprint) out << "false op\n";
        if (!stroke && keep) out << "n\n";
    }
    if (stroke) {
        const StrokeStyle& k = style.stroke;
        if (k.color.kind == ColorKind::Gradient) {
            out << "q\n";
            SetLine(w, k);
            if (k.overprint) out << "true op ";
            out << "strokepath W n\n";
            FillClipWithGradient(out, w.doc, k.color, w.inks);
            Restore(w);
            out << "n\n";
            return;
        }
        SetLine(w, k);
        if (k.overprint) out << "true op ";
        SetSolid(out, ResolveSolid(w.doc, k.color, w.inks), k.overprint);
        out << "S\n";
        if (k.overprint) out << "false op\n";
    }
}

void PaintPath(Walk& w, ArtRef ref, const Art& art) {
    Paint(w, GetStyle(w.doc, ref), [&](Out& out) { AddOutline(out, w.doc, ref, art); });
}

// Text paints as its glyph outlines, under its matrix: its stroke widths are in text space.
// The outlines of a text object's glyphs in its text space; none for empty text.
std::vector<std::vector<Segment>> TextContours(Walk& w, const Art& art) {
    std::vector<std::vector<Segment>> contours;
    if (!art.text || art.text->text.empty()) return contours;
    if (!w.outline_text) Fail("holds text, and no outlines of its glyphs were given");
    std::string reason;
    if (!w.outline_text(*art.text, &contours, &reason))
        Fail("its text cannot be outlined: " + reason);
    return contours;
}

// style: to paint with instead of the object's own.
void PaintText(Walk& w, ArtRef ref, const Art& art, const PathStyle* style = nullptr) {
    std::vector<std::vector<Segment>> contours = TextContours(w, art);
    if (contours.empty()) return;
    Out nowhere;
    const Matrix& m = art.text->matrix;
    if (!Concat(nowhere, m)) return;
    const PathStyle& painted = style ? *style : GetStyle(w.doc, ref);
    for (const auto& contour : contours)
        for (const Segment& s : contour)
            for (Point p : {s.p, s.in, s.out})
                CheckPoint(p);
    Rect box;
    if (w.extent && !w.inside_counted && TextBounds(contours, m, painted, &box))
        w.extent->Add(box);
    Concat(w.out, m);
    Paint(w, painted, [&](Out& out) {
        for (const auto& contour : contours)
            AddSegments(out, contour, true);
    });
    Restore(w);
}

bool IsClipPath(const Document& doc, ArtRef ref) {
    const Art* art = GetArt(doc, ref);
    return (art->type == ArtType::Path || art->type == ArtType::CompoundPath) &&
           GetStyle(doc, ref).clip;
}

void PaintObject(Walk& w, ArtRef ref, int depth);

void PaintGroup(Walk& w, ArtRef ref, const Art& art, int depth) {
    std::vector<ArtRef> clips;
    if (art.clipped)
        for (ArtRef child = FirstChild(w.doc, ref); child; child = NextSibling(w.doc, child))
            if (IsClipPath(w.doc, child)) clips.push_back(child);
    if (!clips.empty()) {
        AddBounds(w, ref, art);
        w.out << "q\n";
        for (ArtRef clip : clips)
            AddOutline(w.out, w.doc, clip, *GetArt(w.doc, clip));
        bool even_odd = clips.size() == 1 && GetStyle(w.doc, clips[0]).even_odd;
        w.out << (even_odd ? "W* n\n" : "W n\n");
    }
    bool counted = w.inside_counted;
    w.inside_counted = counted || !clips.empty();
    for (ArtRef child = LastChild(w.doc, ref); child; child = PriorSibling(w.doc, child))
        if (clips.empty() || std::find(clips.begin(), clips.end(), child) == clips.end())
            PaintObject(w, child, depth + 1);
    w.inside_counted = counted;
    if (!clips.empty()) Restore(w);
}

void Enter(Walk& w, ArtRef root, const Matrix* matrix, int depth) {
    if (w.nesting >= kMaxNesting) Fail("symbols and plug-in art nest more than 64 deep");
    if (matrix && !Concat(w.out, *matrix)) return; // flattened to nothing
    ++w.nesting;
    bool counted = w.inside_counted;
    w.inside_counted = true;
    PaintObject(w, root, depth + 1);
    w.inside_counted = counted;
    --w.nesting;
    if (matrix) Restore(w);
}

// ---- Transparency ---------------------------------------------------------------------------

bool IsTextArt(const Art& art) {
    return art.type == ArtType::TextFrame || art.type == ArtType::LegacyText;
}

bool HasStyle(const Art& art) {
    return art.type == ArtType::Path || art.type == ArtType::CompoundPath || IsTextArt(art);
}

bool OpaqueColor(const Document& doc, const Color& color) {
    if (color.kind != ColorKind::Gradient) return true;
    const Gradient* g = GetGradient(doc, color.gradient.gradient);
    return !g || std::all_of(g->stops.begin(), g->stops.end(),
                             [](const GradientStop& s) { return !(s.opacity < 1); });
}

bool SpotColor(const Document& doc, const Color& color) {
    if (color.kind == ColorKind::Custom) {
        const CustomColor* c = GetCustomColor(doc, color.custom);
        return c && c->spot;
    }
    if (color.kind == ColorKind::Gradient) {
        const Gradient* g = GetGradient(doc, color.gradient.gradient);
        if (g)
            for (const GradientStop& s : g->stops)
                if (SpotColor(doc, s.color)) return true;
    }
    if (color.kind == ColorKind::Pattern) {
        const Pattern* p = GetPattern(doc, color.pattern);
        return p && SpotColor(doc, p->first_color);
    }
    return false;
}

bool StyleTransparent(const Document& doc, const PathStyle& s) {
    return (s.fill_paint && !OpaqueColor(doc, s.fill.color)) ||
           (s.stroke_paint && !OpaqueColor(doc, s.stroke.color));
}

bool StyleSpot(const Document& doc, const PathStyle& s) {
    return (s.fill_paint && SpotColor(doc, s.fill.color)) ||
           (s.stroke_paint && SpotColor(doc, s.stroke.color));
}

// PostScript paints over what lies under an object; any other blending mode needs a picture.
bool Blends(const Art& art) {
    return art.blend_mode > 0 && art.blend_mode <= kLastBlendMode;
}

// An isolated group's parts blend among themselves only, which a picture of each of them as the
// page shows it would not keep: the group is drawn as one picture.
bool IsolatesBlending(const Document& doc, ArtRef ref, const Art& art) {
    if (art.type != ArtType::Group || !art.isolated) return false;
    for (ArtRef a = NextInSubtree(doc, ref, ref); a; a = NextInSubtree(doc, ref, a))
        if (Blends(*GetArt(doc, a))) return true;
    return false;
}

// Whether the object paints less than opaquely, by its opacity, its gradients' stops or its
// pixels, or blends with what lies under it.
bool Transparent(const Document& doc, ArtRef ref, const Art& art) {
    if (art.opacity < 1 || Blends(art) || IsolatesBlending(doc, ref, art)) return true;
    if (art.type == ArtType::Raster) return PartlyTransparent(art);
    return HasStyle(art) && StyleTransparent(doc, GetStyle(doc, ref));
}

// Each symbol's art is looked at once (known, by symbol), so instances that multiply cost no
// more than the symbols they show; a result cut short by the nesting limit is not kept.
bool HoldsTransparencyWithin(const Document& doc, ArtRef root, int nesting,
                             SymbolTransparency& known, bool* cut) {
    if (nesting > kMaxNesting) return *cut = true, false;
    for (ArtRef a = root; a; a = NextInSubtree(doc, root, a)) {
        const Art* art = GetArt(doc, a);
        if (Transparent(doc, a, *art)) return true;
        if (art->type != ArtType::Symbol) continue;
        const Symbol* symbol = GetSymbol(doc, art->symbol);
        if (!symbol) continue;
        auto found = known.find(art->symbol.index);
        bool holds;
        if (found != known.end()) {
            holds = found->second;
        } else {
            bool inner_cut = false;
            holds = HoldsTransparencyWithin(doc, symbol->art, nesting + 1, known, &inner_cut);
            if (holds || !inner_cut) known[art->symbol.index] = holds;
            *cut = *cut || inner_cut;
        }
        if (holds) return true;
    }
    return false;
}

bool DocumentHasTransparency(const Document& doc) {
    const auto& slots = doc.state.art.slots;
    for (uint32_t i = 1; i < slots.size(); ++i)
        if (slots[i].generation && Transparent(doc, RefOf(doc, i), slots[i].value)) return true;
    return false;
}

// Whether the object, or anything in it, paints with a spot colour.
bool UsesSpot(const Document& doc, ArtRef root, int nesting = 0) {
    if (nesting > kMaxNesting) return false;
    for (ArtRef a = root; a; a = NextInSubtree(doc, root, a)) {
        const Art* art = GetArt(doc, a);
        if (HasStyle(*art) && StyleSpot(doc, GetStyle(doc, a))) return true;
        if (art->type == ArtType::Symbol) {
            const Symbol* symbol = GetSymbol(doc, art->symbol);
            if (symbol && UsesSpot(doc, symbol->art, nesting + 1)) return true;
        }
        if (art->type == ArtType::PluginArt && GetArt(doc, art->plugin_result) &&
            UsesSpot(doc, art->plugin_result, nesting + 1))
            return true;
    }
    return false;
}

void Widen(Rect& r, const Rect& by, bool& any) {
    if (!any) r = by;
    r = {std::min(r.left, by.left), std::max(r.top, by.top), std::max(r.right, by.right),
         std::min(r.bottom, by.bottom)};
    any = true;
}

// Where an object puts ink on the page: its geometric bounds with half its widest stroke, text
// by its glyphs.
bool InkArea(Walk& w, ArtRef ref, const Art& art, Rect* area) {
    bool any = false;
    double half = 0;
    for (ArtRef a = ref; a; a = NextInSubtree(w.doc, ref, a)) {
        const Art* x = GetArt(w.doc, a);
        if (x->attributes & kHidden) continue;
        if (HasStyle(*x) && GetStyle(w.doc, a).stroke_paint)
            half = std::max(half, GetStyle(w.doc, a).stroke.width / 2);
        if (!IsTextArt(*x) || !x->text || x->text->text.empty()) continue;
        const Matrix& m = x->text->matrix;
        for (const auto& contour : TextContours(w, *x))
            for (const Segment& s : contour)
                for (Point p : {s.p, s.in, s.out}) {
                    Point q{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
                    Widen(*area, {q.h, q.v, q.h, q.v}, any);
                }
    }
    Rect r;
    if (ArtBounds(w.doc, ref, &r)) Widen(*area, r, any);
    if (any) *area = {area->left - half, area->top + half, area->right + half, area->bottom - half};
    (void)art;
    return any;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// A solid colour as it shows at an opacity over white paper; false for paint that is no one
// colour (gradients, patterns).
bool OverPaper(Color& c, double opacity) {
    switch (c.kind) {
    case ColorKind::Gray:
        c.gray *= opacity;
        return true;
    case ColorKind::Four:
        c.cyan *= opacity, c.magenta *= opacity, c.yellow *= opacity, c.black *= opacity;
        return true;
    case ColorKind::Three:
        for (double* v : {&c.red, &c.green, &c.blue})
            *v = 1 - opacity * (1 - *v);
        return true;
    case ColorKind::Custom: // the tint is a reduction: 0 is full ink
        c.tint = 1 - opacity * (1 - c.tint);
        return true;
    default:
        return false;
    }
}

void Note(Walk& w, ArtRef ref, const Art& art) {
    Painted p;
    if (!InkArea(w, ref, art, &p.area)) return;
    p.spot = UsesSpot(w.doc, ref);
    w.painted.push_back(p);
}

// Beyond this many pixels a picture of transparency is drawn at a lower resolution.
constexpr double kMaxPicturePixels = 1 << 26;

// Notes the picture of area in the walk that writes nothing.
void NotePicture(Walk& w, const Rect& area) {
    double width = area.right - area.left, height = area.top - area.bottom;
    double resolution = std::clamp(w.options->picture_resolution, 1.0, 2400.0);
    resolution = std::min(resolution, 72 * std::sqrt(kMaxPicturePixels / (width * height)));
    // The painter's pixels: whole ones over the area, in 32 bits each while it draws.
    double columns = std::max(1.0, std::ceil(width * resolution / 72 - 1e-6));
    double rows = std::max(1.0, std::ceil(height * resolution / 72 - 1e-6));
    w.pictures->planned.push_back({area, resolution, columns * rows * 4, true});
}

void PaintPicture(Walk& w, ArtRef ref, const Rect& area) {
    if (!w.options->paint_area)
        Fail("transparency that must be drawn as a picture, and no painter of pictures was given");
    w.inks.AddAllProcess();
    if (!w.out.Writing()) {
        if (w.pictures && w.extent) NotePicture(w, area);
        return;
    }
    Pictures& pictures = *w.pictures;
    if (pictures.next >= pictures.planned.size()) Fail("the art changed while it was written");
    const PlannedPicture& planned = pictures.planned[pictures.next++];
    if (!planned.drawn) return;
    double width = area.right - area.left, height = area.top - area.bottom;
    Art picture;
    picture.type = ArtType::Raster;
    std::vector<uint8_t> pixels;
    std::string reason;
    if (!w.options->paint_area(w.doc, ref, area, planned.resolution, &picture.raster_info,
                               &pixels, &reason))
        Fail("its transparency cannot be drawn as a picture: " + reason);
    const RasterInfo& info = picture.raster_info;
    picture.pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    picture.matrix = {width / info.width, 0, 0, -height / info.height, area.left, area.top};
    WriteRaster(w.out, picture, w.inks);
    w.line_known = false;
}

bool Covers(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.right >= inner.right &&
           outer.bottom <= inner.bottom && outer.top >= inner.top;
}

// An object that is not opaque: in the colour it shows over bare paper where it is one solid
// colour there (and paints normally), else a picture of its area as the page shows it.
void PaintTransparent(Walk& w, ArtRef ref, const Art& art) {
    if (w.nesting > 0)
        Fail("transparency inside a symbol or plug-in art cannot be printed; expand it first");
    Rect area;
    bool any = InkArea(w, ref, art, &area);
    if (any && w.extent && !w.inside_counted) w.extent->Add(area);
    double opacity = std::isfinite(art.opacity) ? std::clamp(art.opacity, 0.0, 1.0) : 1;
    // A flat area is the fill of a line, which paints nothing.
    if (!any || opacity <= 0 || !(area.right > area.left && area.top > area.bottom)) return;
    bool spot = UsesSpot(w.doc, ref), on_spot = false, on_paper = true;
    for (const Painted& p : w.painted)
        if (Overlap(p.area, area)) on_paper = false, on_spot = on_spot || p.spot;
    if (HasStyle(art) && on_paper && !Blends(art)) {
        PathStyle style = GetStyle(w.doc, ref);
        bool fill = style.fill_paint && Paints(w.doc, style.fill.color);
        bool stroke = style.stroke_paint && Paints(w.doc, style.stroke.color);
        Color& color = fill ? style.fill.color : style.stroke.color;
        if (fill != stroke && OverPaper(color, opacity)) {
            if (IsTextArt(art))
                PaintText(w, ref, art, &style);
            else
                Paint(w, style, [&](Out& out) { AddOutline(out, w.doc, ref, art); });
            w.painted.push_back({area, spot});
            return;
        }
    }
    if (spot || on_spot)
        Fail("its transparency would mix a spot colour into a picture, which cannot be printed "
             "on the spot colour's plate");
    PaintPicture(w, ref, area);
    w.painted.push_back({area, false});
}

void PaintKind(Walk& w, ArtRef ref, const Art& art, int depth) {
    if (art.type != ArtType::Group) AddBounds(w, ref, art);
    switch (art.type) {
    case ArtType::Group:
        return PaintGroup(w, ref, art, depth);
    case ArtType::Path:
    case ArtType::CompoundPath:
        return PaintPath(w, ref, art);
    case ArtType::Raster:
        WriteRaster(w.out, art, w.inks);
        w.line_known = false;
        return;
    case ArtType::Placed:
        WritePlaced(w.out, art, w.inks);
        w.line_known = false;
        return;
    case ArtType::Symbol: {
        const Symbol* symbol = GetSymbol(w.doc, art.symbol);
        if (!symbol || !GetArt(w.doc, symbol->art)) Fail("its symbol no longer exists");
        return Enter(w, symbol->art, &art.matrix, depth);
    }
    case ArtType::PluginArt:
        if (GetArt(w.doc, art.plugin_result)) Enter(w, art.plugin_result, nullptr, depth);
        return;
    case ArtType::TextFrame:
    case ArtType::LegacyText:
        return PaintText(w, ref, art);
    default:
        return;
    }
}

void PaintObject(Walk& w, ArtRef ref, int depth) {
    const Art* art = GetArt(w.doc, ref);
    if (!art || (art->attributes & kHidden)) return;
    try {
        if (depth > kMaxDepth) Fail("groups nest more than 4096 deep");
        if (w.transparency && Transparent(w.doc, ref, *art)) return PaintTransparent(w, ref, *art);
        PaintKind(w, ref, *art, depth);
        if (w.transparency && w.nesting == 0 && art->type != ArtType::Group) Note(w, ref, *art);
    } catch (EpsError& e) {
        if (!e.named) e.message = DescribeArt(w.doc, ref) + ": " + e.message;
        e.named = true;
        throw;
    }
}

const char* TypeName(ArtType type) {
    switch (type) {
    case ArtType::Group:
        return "group";
    case ArtType::Path:
        return "path";
    case ArtType::CompoundPath:
        return "compound path";
    case ArtType::Placed:
        return "placed image";
    case ArtType::Raster:
        return "raster image";
    case ArtType::PluginArt:
        return "plug-in art";
    case ArtType::TextFrame:
        return "text frame";
    case ArtType::LegacyText:
        return "legacy text";
    case ArtType::Symbol:
        return "symbol instance";
    default:
        return "object";
    }
}

// A name in a one-line message: control characters shown as '?'.
std::string Quoted(const std::string& name) {
    std::string s = "\"" + name + "\"";
    std::replace_if(
        s.begin(), s.end(), [](char c) { return (unsigned char)c < 0x20; }, '?');
    return s;
}

// Where a root group outside the layers belongs.
std::string DescribeRoot(const Document& doc, ArtRef root) {
    for (SymbolRef ref : doc.state.symbol_order) {
        const Symbol* symbol = GetSymbol(doc, ref);
        if (symbol && symbol->art == root) return "in symbol " + Quoted(symbol->name);
    }
    const auto& slots = doc.state.art.slots;
    for (uint32_t i = 1; i < slots.size(); ++i)
        if (slots[i].generation && slots[i].value.type == ArtType::PluginArt &&
            slots[i].value.plugin_result == root)
            return "in the result of " + DescribeArt(doc, RefOf(doc, i));
    return "outside the layers";
}

} // namespace

void Extent::Add(const Rect& r) {
    if (!any) box = r;
    box = {std::min(box.left, r.left), std::max(box.top, r.top), std::max(box.right, r.right),
           std::min(box.bottom, r.bottom)};
    any = true;
}

void PaintDocument(Out& out, const Document& doc, Inks& inks, Extent* extent,
                   const EpsOptions& options, Pictures* pictures) {
    Walk w{out, doc, inks, extent, options.outline_text};
    w.options = &options;
    w.pictures = pictures;
    w.transparency = DocumentHasTransparency(doc);
    for (int i = CountLayers(doc) - 1; i >= 0; --i) {
        const Layer* layer = GetLayer(doc, NthLayer(doc, i));
        if (layer && layer->visible && layer->printed) PaintObject(w, layer->group, 0);
    }
}

void PlanPictures(Pictures* pictures) {
    std::vector<PlannedPicture>& planned = pictures->planned;
    double bytes = 0;
    for (size_t i = 0; i < planned.size(); ++i) {
        for (size_t j = i + 1; j < planned.size() && planned[i].drawn; ++j)
            planned[i].drawn = !Covers(planned[j].area, planned[i].area);
        if (planned[i].drawn) bytes += planned[i].bytes;
    }
    const size_t most = qmdoc::kExpandedBudget.picture_bytes;
    if (bytes > double(most))
        Fail("the transparency would be drawn as more than " + std::to_string(most >> 20) +
             " MB of pictures");
    pictures->next = 0;
}

std::string DescribeArt(const Document& doc, ArtRef art) {
    std::string text;
    ArtRef at = art;
    for (ArtRef parent = Parent(doc, at); parent; at = parent, parent = Parent(doc, at)) {
        int position = 1;
        for (ArtRef prior = PriorSibling(doc, at); prior; prior = PriorSibling(doc, prior))
            ++position;
        const Art* a = GetArt(doc, at);
        text += (text.empty() ? "" : " in ") + std::string(TypeName(a->type)) + " " +
                std::to_string(position);
    }
    LayerRef layer = LayerOf(doc, at);
    if (const Layer* l = GetLayer(doc, layer))
        return text.empty() ? "layer " + Quoted(l->title) : text + " on layer " + Quoted(l->title);
    return (text.empty() ? "a group " : text + " ") + DescribeRoot(doc, at);
}

bool HoldsTransparency(const Document& doc, ArtRef root, SymbolTransparency* known) {
    SymbolTransparency own;
    bool cut = false;
    return HoldsTransparencyWithin(doc, root, 0, known ? *known : own, &cut);
}

} // namespace qmio::eps
