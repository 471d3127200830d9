// The document as canonical SVG: layers bottom first as Inkscape lays them out, children back to
// front, ids from tree positions, numbers in their shortest exact form, every attribute in a
// fixed order. Exact values the SVG form cannot carry go in the qm namespace beside it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "Base64.h"
#include "DocumentFiles.h"
#include "Png.h"
#include "SvgGeometry.h"
#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgPaint.h"
#include "XmlWriter.h"

namespace qmio {

namespace {

using namespace qmdoc;

// The distance between lines of text, in font sizes, as other programs are shown them.
constexpr double kLeading = 1.2;

// Writes the six fields in the order of SVG's matrix(a b c d e f), tx and ty last, with no change
// of space. Page-space matrices go through FlippedMatrixText, and text and symbol matrices are
// wrapped in kFlip on both sides first.
std::string MatrixText(const Matrix& m) {
    return "matrix(" + FormatNumbers({m.a, m.b, m.c, m.d, m.tx, m.ty}) + ")";
}

// A page-space matrix as an SVG transform: our SVG user space is the page flipped in y.
std::string FlippedMatrixText(const Matrix& m) {
    return MatrixText(Multiply(kFlip, m));
}

// Negates v because SVG's y grows downward, so the page point h 10, v 20 comes out as 10 then -20.
// This matches the viewBox, which starts at minus the artboard's top.
void AppendPoint(std::string& out, Point p) {
    AppendNumber(out, p.h);
    out += ' ';
    AppendNumber(out, -p.v);
}

std::string PointText(Point p) {
    std::string text;
    AppendPoint(text, p);
    return text;
}

// A stretch is written as a line only when both of its inner handles sit on their anchors: the
// departing anchor's out and the arriving anchor's in. Any other stretch becomes a cubic curve.
bool Straight(const Segment& from, const Segment& to) {
    return from.out == from.p && to.in == to.p;
}

// An empty subpath adds nothing, not even a move. A space separates subpaths only once d already
// holds something, so d gets one M per non-empty subpath.
void AppendSubpath(std::string& d, const std::vector<Segment>& s, bool closed) {
    if (s.empty()) return;
    if (!d.empty()) d += ' ';
    d += 'M';
    AppendPoint(d, s[0].p);
    // Writes one stretch: its command, the two control points if it curves, then the arriving
    // anchor. Take from at (0,0) with its out on it, and next at (10,0) with its in at (5,5): the
    // control points come out as 0 0 and 5 -5, and the end as 10 0.
    auto to = [&](const Segment& from, const Segment& next) {
        if (Straight(from, next)) {
            d += " L";
        } else {
            d += " C";
            AppendPoint(d, from.out);
            d += ' ';
            AppendPoint(d, next.in);
            d += ' ';
        }
        AppendPoint(d, next.p);
    };
    for (size_t i = 1; i < s.size(); ++i)
        to(s[i - 1], s[i]);
    // Open subpaths end at their last anchor, with no closing stretch and no Z.
    if (!closed) return;
    // The closing stretch is spelled out when it curves, or when the last anchor sits on the
    // first, so a reader's merge of a closing anchor onto the first cannot eat a real one.
    if (!Straight(s.back(), s[0]) || (s.size() > 1 && s.back().p == s[0].p)) to(s.back(), s[0]);
    d += " Z";
}

// 'c' for corner anchors, 's' for smooth ones; empty when all are corners.
std::string NodeTypes(const std::vector<const std::vector<Segment>*>& subpaths) {
    // Walks every anchor of every subpath in order, giving one word per subpath. A closed square
    // of corners followed by a four-anchor smooth circle gives "cccc ssss". Two squares of corners
    // give an empty result, so the attribute is left off.
    std::string types;
    bool smooth = false;
    for (const auto* s : subpaths) {
        if (!types.empty()) types += ' ';
        for (const Segment& seg : *s) {
            types += seg.corner ? 'c' : 's';
            smooth |= !seg.corner;
        }
    }
    return smooth ? types : std::string();
}

// The handles path data cannot show: an open subpath's first in and last out. One group of
// four numbers a subpath (SVG coordinates); empty when every such handle lies on its anchor.
std::string LooseEnds(const std::vector<const std::vector<Segment>*>& subpaths,
                      const std::vector<bool>& closed) {
    // A group is written for every non-empty subpath, closed ones included, so the groups line up
    // with the subpaths in d. Only an open subpath can make the string worth keeping, since a
    // closed one's first in and last out already sit in its closing curve.
    std::string ends;
    bool loose = false;
    for (size_t i = 0; i < subpaths.size(); ++i) {
        const std::vector<Segment>& s = *subpaths[i];
        if (s.empty()) continue; // not in the path data either
        if (!ends.empty()) ends += ", ";
        // Each group is the first anchor's in handle, then the last anchor's out handle, both
        // flipped like the path data: an in at (3,4) and an out at (10,2) give 3 -4 10 -2.
        ends += PointText(s.front().in) + " " + PointText(s.back().out);
        loose |= !closed[i] && (s.front().in != s.front().p || s.back().out != s.back().p);
    }
    return loose ? ends : std::string();
}

// Keeps letters, digits, '-', '.', '_', '~' and '/'. Every other byte becomes % and two uppercase
// hex digits, high nibble first: a space becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
std::string PercentEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FileHref(const std::string& path) {
    return (!path.empty() && path[0] == '/' ? "file://" : "") + PercentEncode(path);
}

// Searches the name table in order; a type the table lacks yields an empty attribute value.
std::string ArtTypeAttribute(ArtType type) {
    for (const auto& t : kArtTypeNames)
        if (t.type == type) return std::string(t.name);
    return {};
}

// Gathers the children in FirstChild/NextSibling order, so callers can index them and walk them
// from the end.
std::vector<ArtRef> Children(const Document& doc, ArtRef parent) {
    std::vector<ArtRef> kids;
    for (ArtRef k = FirstChild(doc, parent); k; k = NextSibling(doc, k))
        kids.push_back(k);
    return kids;
}

// Writes one document in a single Write: the layers go into out_, while gradient definitions pile
// up in gradients_ and are spliced into defs at the end. The index maps fix the numbers every
// reference uses, and stops_def_ ties each gradient to the first def that holds its stops.
class Writer {
  public:
    // Maps each slot index to its position in the document's order list, the number written in qm:
    // references and in the s<n> symbol ids. A gradient_order of slots 7 then 2 maps 7 to 0 and 2
    // to 1; a slot listed twice keeps its later position.
    explicit Writer(const Document& doc) : doc_(doc) {
        for (size_t i = 0; i < doc.state.gradient_order.size(); ++i)
            gradient_index_[doc.state.gradient_order[i].index] = int(i);
        for (size_t i = 0; i < doc.state.pattern_order.size(); ++i)
            pattern_index_[doc.state.pattern_order[i].index] = int(i);
        for (size_t i = 0; i < doc.state.symbol_order.size(); ++i)
            symbol_index_[doc.state.symbol_order[i].index] = int(i);
    }

    std::string Write();

  private:
    void WriteDocumentData(XmlWriter& x);
    void WriteSymbols();
    void WriteLayer(int index);
    void WriteArt(XmlWriter& x, ArtRef ref, const std::string& id, bool in_clip);
    void WriteChildren(XmlWriter& x, ArtRef parent, const std::string& id);
    void WriteGroup(XmlWriter& x, const Art& art, ArtRef ref, const std::string& id);
    void WritePath(XmlWriter& x, const Art& art, ArtRef ref, const std::string& id, bool in_clip);
    void WriteText(XmlWriter& x, const Art& art, const std::string& id, bool in_clip);
    void WriteImage(XmlWriter& x, const Art& art);
    void WritePluginArt(XmlWriter& x, const Art& art, const std::string& id);
    void WriteCommon(XmlWriter& x, const Art& art, bool layer_group);
    void WriteTags(XmlWriter& x, const Art& art);
    void WriteStyle(XmlWriter& x, const PathStyle& style, const std::string& id, bool in_clip,
                    bool defs_allowed);
    void WritePaint(XmlWriter& x, std::string_view name, bool painted, const Color& color,
                    const std::string& id, bool defs_allowed);
    void WriteColor(XmlWriter& x, const std::string& prefix, const Color& color,
                    bool svg_form_exact);
    void WriteGradientDef(const std::string& id, const GradientPaint& paint);
    bool ClipArt(ArtRef ref) const;
    bool CompoundAsPath(ArtRef ref) const;
    int GradientIndex(GradientRef ref) const;
    int PatternIndex(PatternRef ref) const;
    // The colour painted, with references checked; None when one is stale.
    Color Checked(const Color& color) const;

    const Document& doc_;
    XmlWriter out_, gradients_{2};
    std::unordered_map<uint32_t, int> gradient_index_, pattern_index_, symbol_index_;
    std::unordered_map<uint32_t, std::string> stops_def_; // by gradient: the def holding its stops
};

// Yields -1 unless the reference still resolves and its slot appears in gradient_order; Checked
// relies on that -1 to drop stale gradients.
int Writer::GradientIndex(GradientRef ref) const {
    auto it = gradient_index_.find(ref.index);
    return GetGradient(doc_, ref) && it != gradient_index_.end() ? it->second : -1;
}

int Writer::PatternIndex(PatternRef ref) const {
    auto it = pattern_index_.find(ref.index);
    return GetPattern(doc_, ref) && it != pattern_index_.end() ? it->second : -1;
}

// Gray, four-component and three-component colours pass unchanged. Blanking stale references here
// is what lets WriteColor dereference a custom colour unchecked and never write a -1 index.
Color Writer::Checked(const Color& color) const {
    bool stale =
        (color.kind == ColorKind::Custom && !GetCustomColor(doc_, color.custom)) ||
        (color.kind == ColorKind::Gradient && GradientIndex(color.gradient.gradient) < 0) ||
        (color.kind == ColorKind::Pattern && PatternIndex(color.pattern) < 0);
    return stale ? Color{} : color;
}

// Writes the exact form of a colour under prefix, e.g. qm:fill-gray="0.5". svg_form_exact says a
// hex form sits beside it, and then a three-component colour is left out when HexReadsBack holds
// for it. Document data passes false, having no hex form, so its rgb is always kept. None writes
// nothing.
void Writer::WriteColor(XmlWriter& x, const std::string& prefix, const Color& color,
                        bool svg_form_exact) {
    switch (color.kind) {
    case ColorKind::Gray:
        x.Attr(prefix + "gray", FormatNumber(color.gray));
        break;
    case ColorKind::Four:
        x.Attr(prefix + "cmyk",
               FormatNumbers({color.cyan, color.magenta, color.yellow, color.black}));
        break;
    case ColorKind::Three:
        if (!svg_form_exact || !HexReadsBack(color))
            x.Attr(prefix + "rgb", FormatNumbers({color.red, color.green, color.blue}));
        break;
    case ColorKind::Custom:
        // Expects a live custom colour: callers pass colours through Checked, or replace custom
        // definitions, before they reach this.
        x.Attr(prefix + "custom", GetCustomColor(doc_, color.custom)->name);
        if (color.tint != 0) x.Attr(prefix + "tint", FormatNumber(color.tint));
        break;
    case ColorKind::Gradient: {
        const GradientPaint& g = color.gradient;
        x.Attr(prefix + "gradient", std::to_string(GradientIndex(g.gradient)));
        // Twelve numbers in a fixed order: origin h and v, angle, length, highlight angle,
        // highlight length, then the six matrix fields.
        x.Attr(prefix + "gradient-paint",
               FormatNumbers({g.origin.h, g.origin.v, g.angle, g.length, g.highlight_angle,
                              g.highlight_length, g.matrix.a, g.matrix.b, g.matrix.c, g.matrix.d,
                              g.matrix.tx, g.matrix.ty}));
        break;
    }
    case ColorKind::Pattern:
        x.Attr(prefix + "pattern", std::to_string(PatternIndex(color.pattern)));
        break;
    case ColorKind::None:
        break;
    }
}

// A gradient's stops are written with the first object it paints, and the others' defs take
// them from it by reference: a gradient of many stops on many objects is held once in the
// file, as in the document.
void Writer::WriteGradientDef(const std::string& id, const GradientPaint& paint) {
    // g is non-null here, because WritePaint calls this only for colours that passed Checked,
    // whose GradientIndex needs GetGradient to succeed. try_emplace keeps the first id seen for
    // this gradient, so first is true only on its first object.
    const Gradient* g = GetGradient(doc_, paint.gradient);
    auto [stops, first] = stops_def_.try_emplace(paint.gradient.index, id);
    // Angles are stored in degrees. Positions stay in the gradient's own space; the flip into SVG
    // space rides in gradientTransform together with the paint matrix.
    double a = paint.angle * std::numbers::pi / 180;
    Point o = paint.origin;
    if (g->type == GradientType::Radial) {
        double h = paint.highlight_angle * std::numbers::pi / 180;
        // The focus lies highlight_length lengths from the centre along highlight_angle: length
        // 20, highlight_length 0.5 and angle 0 put fx ten units right of cx.
        double f = paint.highlight_length * paint.length;
        gradients_.Start("radialGradient");
        gradients_.Attr("id", id);
        gradients_.Attr("gradientUnits", "userSpaceOnUse");
        gradients_.Attr("cx", FormatNumber(o.h));
        gradients_.Attr("cy", FormatNumber(o.v));
        // A negative length still gives a positive radius.
        gradients_.Attr("r", FormatNumber(std::fabs(paint.length)));
        gradients_.Attr("fx", FormatNumber(o.h + f * std::cos(h)));
        gradients_.Attr("fy", FormatNumber(o.v + f * std::sin(h)));
    } else {
        gradients_.Start("linearGradient");
        gradients_.Attr("id", id);
        gradients_.Attr("gradientUnits", "userSpaceOnUse");
        gradients_.Attr("x1", FormatNumber(o.h));
        gradients_.Attr("y1", FormatNumber(o.v));
        // Angle 0 and length 10 from origin (2,3) give x2 12 and y2 3.
        gradients_.Attr("x2", FormatNumber(o.h + paint.length * std::cos(a)));
        gradients_.Attr("y2", FormatNumber(o.v + paint.length * std::sin(a)));
    }
    gradients_.Attr("gradientTransform", FlippedMatrixText(paint.matrix));
    if (!first) gradients_.Attr("xlink:href", "#" + stops->second);
    // Later defs range over an empty list and take their stops through the href above.
    for (const GradientStop& stop : first ? g->stops : std::vector<GradientStop>{}) {
        gradients_.Start("stop");
        // Ramp points are percentages: 150 clamps to offset 1, and -5 to 0.
        gradients_.Attr("offset", FormatNumber(std::clamp(stop.ramp_point / 100, 0.0, 1.0)));
        gradients_.Attr("stop-color", HexColor(doc_, stop.color));
        if (stop.opacity != 1) gradients_.Attr("stop-opacity", FormatNumber(stop.opacity));
        gradients_.End();
    }
    gradients_.End();
}

void Writer::WritePaint(XmlWriter& x, std::string_view name, bool painted, const Color& given,
                        const std::string& id, bool defs_allowed) {
    Color color = Checked(given);
    // Stale references have become None by now and paint nothing. An unpainted stroke writes
    // nothing at all, since SVG strokes nothing by default, and no qm: exact form follows.
    if (!painted || color.kind == ColorKind::None) {
        if (name == "fill") x.Attr("fill", "none"); // SVG fills black unless told
        return;
    }
    // Each painted object gets its own def, named from its id and the property: object l0-2 filled
    // with a gradient gets def l0-2-fill and fill="url(#l0-2-fill)". Where defs are not allowed,
    // and for patterns, HexColor supplies a flat colour.
    if (color.kind == ColorKind::Gradient && defs_allowed) {
        std::string def = id + "-" + std::string(name);
        WriteGradientDef(def, color.gradient);
        x.Attr(std::string(name), "url(#" + def + ")");
    } else {
        x.Attr(std::string(name), HexColor(doc_, color));
    }
    // The exact form follows in either case, e.g. qm:stroke-cmyk, so values the hex or the def
    // cannot carry are kept.
    WriteColor(x, "qm:" + std::string(name) + "-", color, true);
}

// Writes only values off their defaults. Width 1, miter limit 4, butt caps and miter joins are
// SVG's own defaults, and resolution 800 is left off too.
void Writer::WriteStyle(XmlWriter& x, const PathStyle& s, const std::string& id, bool in_clip,
                        bool defs_allowed) {
    WritePaint(x, "fill", s.fill_paint, s.fill.color, id, defs_allowed);
    if (s.fill.overprint) x.Attr("qm:fill-overprint", "true");
    // Inside a clipPath, clip-rule rather than fill-rule decides which parts clip.
    if (s.even_odd) x.Attr(in_clip ? "clip-rule" : "fill-rule", "evenodd");
    WritePaint(x, "stroke", s.stroke_paint, s.stroke.color, id, defs_allowed);
    const StrokeStyle& k = s.stroke;
    if (k.overprint) x.Attr("qm:stroke-overprint", "true");
    if (k.width != 1) x.Attr("stroke-width", FormatNumber(k.width));
    if (!k.dash.empty()) x.Attr("stroke-dasharray", FormatNumbers(k.dash));
    if (k.dash_offset != 0) x.Attr("stroke-dashoffset", FormatNumber(k.dash_offset));
    if (k.cap == LineCap::Round) x.Attr("stroke-linecap", "round");
    if (k.cap == LineCap::Projecting) x.Attr("stroke-linecap", "square");
    if (k.join == LineJoin::Round) x.Attr("stroke-linejoin", "round");
    if (k.join == LineJoin::Bevel) x.Attr("stroke-linejoin", "bevel");
    if (k.miter_limit != 4) x.Attr("stroke-miterlimit", FormatNumber(k.miter_limit));
    // Inside a clipPath the element's place already says it clips, so the flag is written only
    // outside one.
    if (s.clip && !in_clip) x.Attr("qm:clip", "true");
    if (s.lock_clip) x.Attr("qm:lock-clip", "true");
    if (s.resolution != 800) x.Attr("qm:resolution", FormatNumber(s.resolution));
}

// layer_group marks a layer's own group. The layer element already uses style and
// sodipodi:insensitive for the layer's visibility and editability, so the group's hidden and
// locked flags go to qm: attributes and never collide with them.
void Writer::WriteCommon(XmlWriter& x, const Art& art, bool layer_group) {
    if (art.attributes & kHidden) {
        if (layer_group)
            x.Attr("qm:group-hidden", "true");
        else
            x.Attr("style", "display:none");
    }
    if (art.attributes & kLocked)
        x.Attr(layer_group ? "qm:group-locked" : "sodipodi:insensitive", "true");
    // The selected bit is dropped; every bit other than locked and hidden is kept as one decimal
    // number.
    if (uint32_t other = art.attributes & ~(kSelected | kLocked | kHidden))
        x.Attr("qm:flags", std::to_string(other));
    if (art.opacity != 1) x.Attr("opacity", FormatNumber(art.opacity));
    // Blend mode 0 writes nothing. Indexes inside kBlendModes get their CSS name; anything else,
    // negatives included, is kept as a number in qm:blend-mode.
    if (art.blend_mode > 0 && art.blend_mode < int(std::size(kBlendModes)))
        x.Attr("mix-blend-mode", std::string(kBlendModes[art.blend_mode]));
    else if (art.blend_mode != 0)
        x.Attr("qm:blend-mode", std::to_string(art.blend_mode));
    if (art.isolated) x.Attr("isolation", "isolate");
    if (art.knockout) x.Attr("qm:knockout", "true");
    if (!art.art_style.empty()) x.Attr("qm:art-style", art.art_style);
}

// Each tag becomes a child element, so every caller runs this after the element's attributes.
void Writer::WriteTags(XmlWriter& x, const Art& art) {
    for (const Tag& tag : art.tags) {
        x.Start("qm:tag");
        x.Attr("name", tag.name);
        x.Attr("type", tag.type);
        x.Attr("value", tag.value);
        x.End();
    }
}

// True only when the compound has members and each is a childless path with segments and no tags;
// then one path element, with a subpath per member, holds the whole compound. An empty member
// would write no subpath and leave no trace in d.
bool Writer::CompoundAsPath(ArtRef ref) const {
    ArtRef first = FirstChild(doc_, ref);
    if (!first) return false;
    for (ArtRef k = first; k; k = NextSibling(doc_, k)) {
        const Art* a = GetArt(doc_, k);
        // A member's tags (a cut line's) have no place in one path element.
        if (a->type != ArtType::Path || a->path->segments.empty() || FirstChild(doc_, k) ||
            !a->tags.empty())
            return false;
    }
    return true;
}

// Only shapes a clipPath can hold count: paths, text frames and compounds written as one path, and
// only when their style has clip set. Legacy text and groups never clip here.
bool Writer::ClipArt(ArtRef ref) const {
    const Art* a = GetArt(doc_, ref);
    bool shape = a->type == ArtType::Path || a->type == ArtType::TextFrame ||
                 (a->type == ArtType::CompoundPath && CompoundAsPath(ref));
    return shape && GetStyle(doc_, ref).clip;
}

// A clipped group's clipping paths stay where they stand among its children, each in a
// clipPath of its own (which draws nothing); the one the group names is the backmost, and
// takes in the others by use.
void Writer::WriteChildren(XmlWriter& x, ArtRef parent, const std::string& id) {
    std::vector<ArtRef> kids = Children(doc_, parent);
    bool clipped = GetArt(doc_, parent)->clipped;
    std::vector<size_t> clips;
    // Collected from the last child to the first, so clips.front() is the highest index. With
    // clips at children 1 and 3, clips is {3, 1}: child 3 is written first, in the clipPath named
    // <id>-clip with a use of <id>-1, and child 1 later, in an unnamed clipPath of its own.
    for (size_t i = kids.size(); i-- > 0;)
        if (clipped && ClipArt(kids[i])) clips.push_back(i);
    for (size_t i = kids.size(); i-- > 0;) {
        // Ids come from the child's position: child 2 of l0 is l0-2, and its children are l0-2-0
        // onward.
        std::string kid_id = id + "-" + std::to_string(i);
        if (std::find(clips.begin(), clips.end(), i) == clips.end()) {
            // In an unclipped parent, clip-styled children land here as ordinary art, carrying
            // qm:clip.
            WriteArt(x, kids[i], kid_id, false);
            continue;
        }
        x.Start("clipPath");
        if (i == clips.front()) x.Attr("id", id + "-clip");
        WriteArt(x, kids[i], kid_id, true);
        if (i == clips.front()) {
            for (size_t j : clips) {
                if (j == i) continue;
                x.Start("use");
                x.Attr("xlink:href", "#" + id + "-" + std::to_string(j));
                x.End();
            }
        }
        x.End();
    }
}

// Names the clip only under the test WriteChildren uses to write <id>-clip: the group is clipped
// and some child passes ClipArt. A clipped group with no such child keeps the flag in qm:clipped
// instead.
void Writer::WriteGroup(XmlWriter& x, const Art& art, ArtRef ref, const std::string& id) {
    bool has_clip = false;
    if (art.clipped)
        for (ArtRef k = FirstChild(doc_, ref); k && !has_clip; k = NextSibling(doc_, k))
            has_clip = ClipArt(k);
    if (has_clip)
        x.Attr("clip-path", "url(#" + id + "-clip)");
    else if (art.clipped)
        x.Attr("qm:clipped", "true");
    WriteCommon(x, art, false);
    WriteTags(x, art);
    WriteChildren(x, ref, id);
}

// Handles paths and the compounds WriteArt sends as paths. A compound's members give only
// geometry: the style is the one GetStyle gives for the compound, and the common attributes and
// tags are the compound's own.
void Writer::WritePath(XmlWriter& x, const Art& art, ArtRef ref, const std::string& id,
                       bool in_clip) {
    std::string d;
    std::vector<const std::vector<Segment>*> subpaths;
    std::vector<bool> closed;
    PathStyle style = art.style;
    if (art.type == ArtType::Path) {
        AppendSubpath(d, art.path->segments, art.closed);
        subpaths.push_back(&art.path->segments);
        closed.push_back(art.closed);
    } else {
        // Marks compounds so that a compound of one member can be told from a plain path.
        x.Attr("qm:type", ArtTypeAttribute(ArtType::CompoundPath));
        for (ArtRef k = FirstChild(doc_, ref); k; k = NextSibling(doc_, k)) {
            const Art* member = GetArt(doc_, k);
            AppendSubpath(d, member->path->segments, member->closed);
            subpaths.push_back(&member->path->segments);
            closed.push_back(member->closed);
        }
        style = GetStyle(doc_, ref);
    }
    x.Attr("d", d);
    // An empty d, from a memberless compound or a path with no segments, is flagged outright.
    if (d.empty()) x.Attr("qm:empty", "true");
    std::string types = NodeTypes(subpaths);
    if (!types.empty()) x.Attr("qm:nodes", types);
    std::string ends = LooseEnds(subpaths, closed);
    if (!ends.empty()) x.Attr("qm:ends", ends);
    WriteStyle(x, style, id, in_clip, true);
    WriteCommon(x, art, false);
    WriteTags(x, art);
}

// Art without text data is written from a default TextData rather than skipped.
void Writer::WriteText(XmlWriter& x, const Art& art, const std::string& id, bool in_clip) {
    static const TextData kEmpty;
    const TextData& t = art.text ? *art.text : kEmpty;
    if (art.type == ArtType::LegacyText) x.Attr("qm:type", ArtTypeAttribute(art.type));
    // Text space is y-up like the page; SVG's is y-down.
    x.Attr("transform", MatrixText(Multiply(kFlip, Multiply(t.matrix, kFlip))));
    // CssFamily gives the family as CSS; when its first family differs from the stored name, the
    // stored name also goes to qm:font-family.
    std::string family = CssFamily(t.font_family);
    x.Attr("font-family", family);
    if (FirstFamily(family) != t.font_family) x.Attr("qm:font-family", t.font_family);
    x.Attr("font-size", FormatNumber(t.font_size));
    if (t.font_weight != 400) x.Attr("font-weight", std::to_string(t.font_weight));
    if (t.italic) x.Attr("font-style", "italic");
    if (t.anchor != TextAnchor::Start)
        x.Attr("text-anchor", t.anchor == TextAnchor::Middle ? "middle" : "end");
    x.Attr("xml:space", "preserve");
    WriteStyle(x, art.style, id, in_clip, true);
    WriteCommon(x, art, false);
    x.Inline();
    WriteTags(x, art);
    // Splits at every newline and keeps empty lines: a, newline, newline, b gives three lines, the
    // middle one empty, and a trailing newline adds a last empty line.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t nl; (nl = t.text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(t.text.substr(start, nl - start));
    lines.push_back(t.text.substr(start));
    // A single line is written as the element's own text, with no tspan.
    if (lines.size() == 1) {
        x.Text(lines[0]);
        return;
    }
    // Each line placed on its own, so that an empty one still takes its place.
    for (size_t i = 0; i < lines.size(); ++i) {
        x.Start("tspan");
        x.Attr("x", "0");
        // Line i sits i times 1.2 font sizes down: at size 10 the lines go to y 0, 12 and 24, all
        // at x 0.
        x.Attr("y", FormatNumber(double(i) * kLeading * t.font_size));
        x.Text(lines[i]);
        x.End();
    }
}

// Placed art links its file and is sized from art.size; raster art is sized in pixels and
// embedded. preserveAspectRatio none makes the picture fill width by height exactly, leaving all
// scaling to the transform.
void Writer::WriteImage(XmlWriter& x, const Art& art) {
    if (art.type == ArtType::Placed) {
        x.Attr("qm:type", ArtTypeAttribute(art.type));
        x.Attr("width", FormatNumber(art.size.h));
        x.Attr("height", FormatNumber(art.size.v));
        x.Attr("preserveAspectRatio", "none");
        // The picture's space is y-down from its top left, as SVG's image space.
        x.Attr("transform", FlippedMatrixText(art.matrix));
        x.Attr("xlink:href", FileHref(art.file));
    } else {
        const RasterInfo& r = art.raster_info;
        size_t bytes = art.pixels ? art.pixels->size() : 0;
        x.Attr("width", std::to_string(r.width));
        x.Attr("height", std::to_string(r.height));
        x.Attr("preserveAspectRatio", "none");
        x.Attr("transform", FlippedMatrixText(art.matrix));
        // PngCanHold judges from the raster's layout and byte count; the rasters it accepts go in
        // as a PNG data URI.
        if (PngCanHold(r, bytes)) {
            std::string png = EncodePng(r, art.pixels->data());
            x.Attr("xlink:href", "data:image/png;base64," + EncodeBase64(png));
        } else {
            // Rasters PNG cannot hold exactly (CMYK, padded rows, other depths) go raw.
            x.Attr("qm:raster",
                   FormatNumbers({double(r.width), double(r.height), double(r.color_space),
                                  double(r.bits_per_pixel), double(r.byte_width)}));
            std::string_view raw;
            // With no pixel buffer, qm:pixels is written empty.
            if (art.pixels)
                raw = {reinterpret_cast<const char*>(art.pixels->data()), art.pixels->size()};
            x.Attr("qm:pixels", EncodeBase64(raw));
        }
    }
    WriteCommon(x, art, false);
    WriteTags(x, art);
}

// The plugin element is a g carrying the plugin's name. What the plugin drew, when its reference
// resolves, nests inside as a g with id <id>-result, written through WriteGroup so its children
// and clipping follow the group rules.
void Writer::WritePluginArt(XmlWriter& x, const Art& art, const std::string& id) {
    x.Attr("qm:type", ArtTypeAttribute(ArtType::PluginArt));
    x.Attr("qm:plugin", art.plugin_name);
    WriteCommon(x, art, false);
    WriteTags(x, art);
    // It shows as what it draws, in a group of its own.
    if (const Art* result = GetArt(doc_, art.plugin_result)) {
        std::string result_id = id + "-result";
        x.Start("g");
        x.Attr("id", result_id);
        x.Attr("qm:role", "result");
        WriteGroup(x, *result, art.plugin_result, result_id);
        x.End();
    }
}

// Picks the element from the type: path for paths and for compounds that fit one path or have no
// members, text, image, use for symbols, and g for all else.
void Writer::WriteArt(XmlWriter& x, ArtRef ref, const std::string& id, bool in_clip) {
    const Art& art = *GetArt(doc_, ref);
    ArtType t = art.type;
    bool as_path = t == ArtType::Path ||
                   (t == ArtType::CompoundPath && (CompoundAsPath(ref) || !FirstChild(doc_, ref)));
    bool text = t == ArtType::TextFrame || t == ArtType::LegacyText;
    bool image = t == ArtType::Raster || t == ArtType::Placed;
    x.Start(as_path                ? "path"
            : text                 ? "text"
            : image                ? "image"
            : t == ArtType::Symbol ? "use"
                                   : "g");
    x.Attr("id", id);
    if (as_path) {
        WritePath(x, art, ref, id, in_clip);
    } else if (text) {
        WriteText(x, art, id, in_clip);
    } else if (image) {
        WriteImage(x, art);
    } else if (t == ArtType::Symbol) {
        // A stale symbol, or one missing from symbol_order, keeps its use element and transform
        // but names no symbol.
        auto it = symbol_index_.find(art.symbol.index);
        if (GetSymbol(doc_, art.symbol) && it != symbol_index_.end())
            x.Attr("xlink:href", "#s" + std::to_string(it->second));
        // The symbol's matrix is wrapped in kFlip on both sides, as text's is.
        x.Attr("transform", MatrixText(Multiply(kFlip, Multiply(art.matrix, kFlip))));
        WriteCommon(x, art, false);
        WriteTags(x, art);
    } else if (t == ArtType::PluginArt) {
        WritePluginArt(x, art, id);
    } else { // groups, and art with no SVG form of its own
        // Types other than plain groups are named in qm:type.
        if (t != ArtType::Group) x.Attr("qm:type", ArtTypeAttribute(t));
        WriteGroup(x, art, ref, id);
    }
    x.End();
}

// Writes the document's settings as the first child of svg and leaves defaults off: ruler units 3,
// and a current layer of 0 or below. Stale entries in the order lists are skipped.
void Writer::WriteDocumentData(XmlWriter& x) {
    const DocumentState& s = doc_.state;
    x.Start("qm:document");
    const Rect& b = s.artboard;
    x.Attr("artboard", FormatNumbers({b.left, b.top, b.right, b.bottom}));
    if (s.ruler_units != 3) x.Attr("ruler-units", std::to_string(s.ruler_units));
    int current = LayerIndex(doc_, s.current_layer);
    if (current > 0) x.Attr("current-layer", std::to_string(current));
    if (!s.file_path.empty()) x.Attr("file-path", s.file_path);
    if (!s.file_format.empty()) x.Attr("file-format", s.file_format);
    if (!s.file_format_parameters.empty())
        x.Attr("file-format-parameters", s.file_format_parameters);
    for (CustomColorRef ref : s.custom_color_order) {
        const CustomColor* c = GetCustomColor(doc_, ref);
        if (!c) continue;
        x.Start("qm:custom-color");
        x.Attr("name", c->name);
        if (!c->display_name.empty()) x.Attr("display-name", c->display_name);
        if (!c->spot) x.Attr("spot", "false");
        // A definition that is itself a custom colour is written as none. svg_form_exact is false
        // here, so a three-component colour keeps its rgb.
        WriteColor(x, "", c->definition.kind == ColorKind::Custom ? Color{} : c->definition, false);
        x.End();
    }
    for (GradientRef ref : s.gradient_order) {
        const Gradient* g = GetGradient(doc_, ref);
        if (!g) continue;
        x.Start("qm:gradient");
        x.Attr("name", g->name);
        x.Attr("type", g->type == GradientType::Radial ? "radial" : "linear");
        for (const GradientStop& stop : g->stops) {
            x.Start("qm:stop");
            x.Attr("ramp", FormatNumber(stop.ramp_point));
            if (stop.midpoint != 50) x.Attr("midpoint", FormatNumber(stop.midpoint));
            if (stop.opacity != 1) x.Attr("opacity", FormatNumber(stop.opacity));
            // A stop cannot hold a gradient or a pattern; such colours, like stale ones, are
            // written as none.
            Color c = Checked(stop.color);
            WriteColor(x, "",
                       c.kind == ColorKind::Gradient || c.kind == ColorKind::Pattern ? Color{} : c,
                       false);
            x.End();
        }
        x.End();
    }
    for (PatternRef ref : s.pattern_order) {
        const Pattern* p = GetPattern(doc_, ref);
        if (!p) continue;
        x.Start("qm:pattern");
        x.Attr("name", p->name);
        Color c = Checked(p->first_color);
        WriteColor(x, "",
                   c.kind == ColorKind::Gradient || c.kind == ColorKind::Pattern ? Color{} : c,
                   false);
        x.End();
    }
    // Swatches are only checked, so they may keep a gradient or pattern reference.
    for (const Swatch& swatch : s.swatches) {
        x.Start("qm:swatch");
        x.Attr("name", swatch.name);
        WriteColor(x, "", Checked(swatch.color), false);
        x.End();
    }
    x.Start("qm:current-style");
    // The current style belongs to no element, so it has no id to name a def by and is written
    // without gradient defs.
    WriteStyle(x, s.current_style, "", false, false);
    x.End();
    x.End();
}

// Each entry of symbol_order gets symbol s<i>, stale ones included as empty symbols, so the
// positions match the numbers that use elements name. Gradients the symbols' art paints land in
// gradients_, which Write splices in after them.
void Writer::WriteSymbols() {
    const auto& order = doc_.state.symbol_order;
    for (size_t i = 0; i < order.size(); ++i) {
        const Symbol* symbol = GetSymbol(doc_, order[i]);
        std::string id = "s";
        id += std::to_string(i);
        out_.Start("symbol");
        out_.Attr("id", id);
        out_.Attr("qm:name", symbol ? symbol->name : "");
        // A symbol is drawn where its art lies, not clipped to a viewport of its own.
        out_.Attr("overflow", "visible");
        if (const Art* art = symbol ? GetArt(doc_, symbol->art) : nullptr)
            WriteGroup(out_, *art, symbol->art, id);
        out_.End();
    }
}

// The index becomes id l<index> and the prefix of every id under the layer. The layer's own
// settings go to Inkscape and sodipodi attributes, and its group's flags go through WriteCommon
// with layer_group set; the clip test matches WriteGroup's.
void Writer::WriteLayer(int index) {
    // Called bottom layer first, as Inkscape stacks them.
    const Layer* layer = GetLayer(doc_, NthLayer(doc_, index));
    const Art* group = GetArt(doc_, layer->group);
    XmlWriter& x = out_;
    std::string id = "l";
    id += std::to_string(index);
    x.Start("g");
    x.Attr("id", id);
    x.Attr("inkscape:groupmode", "layer");
    x.Attr("inkscape:label", layer->title);
    if (!layer->visible) x.Attr("style", "display:none");
    if (!layer->editable) x.Attr("sodipodi:insensitive", "true");
    if (!layer->preview) x.Attr("qm:preview", "false");
    if (!layer->printed) x.Attr("qm:printed", "false");
    if (layer->is_template) x.Attr("qm:template", "true");
    bool has_clip = false;
    if (group->clipped)
        for (ArtRef k = FirstChild(doc_, layer->group); k && !has_clip; k = NextSibling(doc_, k))
            has_clip = ClipArt(k);
    if (has_clip)
        x.Attr("clip-path", "url(#" + id + "-clip)");
    else if (group->clipped)
        x.Attr("qm:clipped", "true");
    WriteCommon(x, *group, true);
    WriteTags(x, *group);
    WriteChildren(x, layer->group, id);
    x.End();
}

// Estimates 4096 bytes, plus 300 per slot with a nonzero generation and 100 per path segment: ten
// such slots, one of them a path of 20 segments, reserve 9096.
std::string Writer::Write() {
    // Room for all of it up front: a large document grows no copies of itself.
    size_t estimate = 4096;
    for (const auto& slot : doc_.state.art.slots)
        if (slot.generation)
            estimate += 300 + (slot.value.path ? 100 * slot.value.path->segments.size() : 0);
    out_.Reserve(estimate);
    out_.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    const Rect& b = doc_.state.artboard;
    // Height is top minus bottom because the page's y grows upward.
    double w = b.right - b.left, h = b.top - b.bottom;
    out_.Start("svg");
    out_.Attr("xmlns", kSvgNamespace);
    out_.Attr("xmlns:xlink", kXlinkNamespace);
    out_.Attr("xmlns:inkscape", kInkscapeNamespace);
    out_.Attr("xmlns:sodipodi", kSodipodiNamespace);
    out_.Attr("xmlns:qm", kQmNamespace);
    out_.Attr("version", "1.1");
    // An artboard from left 0 and bottom 0 to right 612 and top 792 gives a 612 by 792 pt page
    // whose viewBox starts at 0, -792, so the page's top edge lands at SVG y -792.
    out_.Attr("width", FormatNumber(w) + "pt");
    out_.Attr("height", FormatNumber(h) + "pt");
    // User space is the page flipped in y, one unit a point.
    out_.Attr("viewBox", FormatNumbers({b.left, -b.top, w, h}));
    WriteDocumentData(out_);
    // Starts from the highest index, the bottom layer, as WriteLayer expects.
    for (int i = CountLayers(doc_); i-- > 0;)
        WriteLayer(i);
    // Definitions last: the paths' gradients are known once the layers are written.
    if (!doc_.state.symbol_order.empty() || !gradients_.Output().empty()) {
        // Symbols come before the gradient output, since writing them can add gradients; that is
        // why the splice follows them.
        out_.Start("defs");
        WriteSymbols();
        out_.Raw(gradients_.Output());
        out_.End();
    }
    out_.End();
    out_.Raw("\n");
    return out_.Take();
}

} // namespace

// A fresh Writer for each call, so stops_def_ and the collected defs never carry over between
// documents.
std::string WriteSvg(const Document& doc) {
    return Writer(doc).Write();
}

} // namespace qmio
