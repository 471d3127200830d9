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
    StrokeStyle line;
};

// True when every point of a path lies inside the extent by a margin: its bounds, which lie
// within its points but for the rounding of points on its curves, cannot widen the extent, so
// they need not be worked out.
bool InsideExtent(const Extent& extent, const Art& art) {
    if (!extent.any || art.type != ArtType::Path || !art.path) return false;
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

// Symbol instances, plug-in art and clipped groups are counted whole; not what they hold.
void AddBounds(Walk& w, ArtRef ref, const Art& art) {
    Rect r;
    if (!w.extent || w.inside_counted || InsideExtent(*w.extent, art)) return;
    if (ArtBounds(w.doc, ref, &r)) w.extent->Add(r);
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
        bool solid = std::all_of(k.dash.begin(), k.dash.end(), [](double d) { return d == 0; });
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
void PaintText(Walk& w, ArtRef ref, const Art& art) {
    if (!art.text || art.text->text.empty()) return;
    if (!w.outline_text) Fail("holds text, and no outlines of its glyphs were given");
    std::vector<std::vector<Segment>> contours;
    std::string reason;
    if (!w.outline_text(*art.text, &contours, &reason))
        Fail("its text cannot be outlined: " + reason);
    Out nowhere;
    const Matrix& m = art.text->matrix;
    if (contours.empty() || !Concat(nowhere, m)) return;
    for (const auto& contour : contours)
        for (const Segment& s : contour)
            for (Point p : {s.p, s.in, s.out}) {
                CheckPoint(p);
                if (w.extent && !w.inside_counted) {
                    Point q{m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
                    w.extent->Add({q.h, q.v, q.h, q.v});
                }
            }
    Concat(w.out, m);
    Paint(w, GetStyle(w.doc, ref), [&](Out& out) {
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
        PaintKind(w, ref, *art, depth);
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
                   TextOutliner outline_text) {
    Walk w{out, doc, inks, extent, outline_text, 0, false, false, {}};
    for (int i = CountLayers(doc) - 1; i >= 0; --i) {
        const Layer* layer = GetLayer(doc, NthLayer(doc, i));
        if (layer && layer->visible && layer->printed) PaintObject(w, layer->group, 0);
    }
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

} // namespace qmio::eps
