// Text elements into text frames: one style, lines from positioned spans, SVG's white space.
#include <algorithm>
#include <cmath>

#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"
#include "geometry/TextOutline.h"

namespace qmio::svgread {

bool SameTextLook(const SvgStyle& a, const SvgStyle& b) {
    auto paint = [](const SvgPaint& p, const SvgPaint& q) {
        return p.kind == q.kind && p.rgb == q.rgb && p.alpha == q.alpha && p.url == q.url;
    };
    // How a stroke is drawn matters only where there is one.
    bool stroked = a.stroke.kind != SvgPaint::None;
    bool same_stroke =
        !stroked || (a.stroke_opacity == b.stroke_opacity && a.stroke_width == b.stroke_width &&
                     a.dash == b.dash && a.cap == b.cap && a.join == b.join);
    return paint(a.fill, b.fill) && paint(a.stroke, b.stroke) && same_stroke &&
           a.fill_opacity == b.fill_opacity && a.color == b.color &&
           a.font_family == b.font_family && a.font_size == b.font_size &&
           a.font_weight == b.font_weight && a.font_style == b.font_style &&
           a.text_anchor == b.text_anchor;
}

namespace {

// CSS weights: the keywords, or a number from 1 to 1000; bolder and lighter step from normal.
// A value CSS would not take leaves the weight normal.
int FontWeight(std::string_view value) {
    value = Trim(value);
    if (EqualsNoCase(value, "bold") || EqualsNoCase(value, "bolder")) return 700;
    if (EqualsNoCase(value, "lighter")) return 100;
    double n;
    if (ParseNumber(value, &n) && n >= 1 && n <= 1000) return int(std::lround(n));
    return 400;
}

} // namespace

TextAnchor Anchor(std::string_view value) {
    value = Trim(value);
    if (EqualsNoCase(value, "middle")) return TextAnchor::Middle;
    if (EqualsNoCase(value, "end")) return TextAnchor::End;
    return TextAnchor::Start;
}

// ---- Text ---------------------------------------------------------------------------------

// SVG's white space handling: by default line breaks go, tabs become spaces and runs of
// spaces one; preserved text keeps its spaces and tabs, line breaks becoming spaces.
std::string TextSpaces(std::string_view raw, bool preserve) {
    std::string out;
    for (char c : raw) {
        if (c == '\n' || c == '\r') {
            if (preserve) out += ' ';
            continue;
        }
        if (c == '\t' && !preserve) c = ' ';
        if (!preserve && c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

void SetFont(const SvgStyle& style, TextData* data) {
    data->font_family = style.font_family;
    data->font_size = style.font_size;
    data->font_weight = FontWeight(style.font_weight);
    std::string_view slant = Trim(style.font_style);
    data->italic = EqualsNoCase(slant, "italic") || EqualsNoCase(slant, "oblique");
    data->anchor = Anchor(style.text_anchor);
}

void Reader::TextChars(std::string_view raw, const Context& ctx, TextGather& text) {
    if (ctx.style.display_none) return;
    const SvgStyle& st = ctx.style;
    std::string chars = TextSpaces(raw, st.preserve_space);
    if (chars.empty()) return;
    if (!text.started) {
        text.started = true;
        text.lines.emplace_back();
        text.starts.emplace_back();
    }
    if (!text.have_look) {
        text.look = st;
        text.have_look = true;
    } else if (!SameTextLook(text.look, st) && text.runs.empty()) {
        text.runs = "text in more than one style is not supported";
    }
    std::string& line = text.lines.back();
    if (!st.preserve_space && !line.empty() && line.back() == ' ' && chars[0] == ' ')
        chars.erase(0, 1);
    line += chars;
}

// The white space right before an element that follows another node than text: the parser
// keeps no text of white space alone, but between two spans it parts their words.
std::string_view Reader::SpaceBefore(pugi::xml_node element) const {
    pugi::xml_node prior = element.previous_sibling();
    if (!prior || prior.type() == pugi::node_pcdata || prior.type() == pugi::node_cdata) return {};
    ptrdiff_t name = element.offset_debug(); // just past the '<'
    if (name < 1 || size_t(name) > bytes_.size()) return {};
    size_t end = size_t(name) - 1, start = end;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (start > 0 && space(bytes_[start - 1]))
        --start;
    return std::string_view(bytes_).substr(start, end - start);
}

void Reader::GatherText(pugi::xml_node node, const Context& ctx, TextGather& text) {
    for (pugi::xml_node n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            TextChars(n.value(), ctx, text);
            continue;
        }
        if (n.type() != pugi::node_element) continue;
        // White space has no look of its own: it joins the text whatever its style.
        if (std::string_view gap = SpaceBefore(n); !gap.empty() && text.started) {
            std::string& line = text.lines.back();
            std::string chars = TextSpaces(gap, ctx.style.preserve_space);
            if (ctx.style.preserve_space || line.empty() || line.back() != ' ') line += chars;
        }
        if (ctx.depth >= kMaxDepth) Fail(n, "the drawing nests deeper than 256 levels");
        const Namespaces* ns = Scope(n, ctx.ns);
        Name name = Split(n.name(), *ns, true);
        if (name.ns != Ns::Svg) continue;
        bool on_path = name.local == "textPath";
        if (on_path && text.on_path) Fail(n, "text on more than one path is not supported");
        if (on_path) text.on_path = n;
        if (!on_path && name.local != "tspan" && name.local != "a" && name.local != "tref")
            continue;
        Attributes a(n, *ns);
        Context c = Child(n, a, ctx, ns);
        std::vector<double> x, y, dy;
        bool lists = ParseNumberList(a.Text(Ns::None, "x"), &x) &&
                     ParseNumberList(a.Text(Ns::None, "y"), &y) &&
                     ParseNumberList(a.Text(Ns::None, "dy"), &dy);
        bool line = a.Text(Ns::Sodipodi, "role") == "line";
        // A span placed on its own starts a line; one moved down alone stays on its line.
        const char* why = a.Get(Ns::None, "rotate") ? "rotated characters are not supported"
                          : !lists || x.size() > 1 || y.size() > 1 || dy.size() > 1 ||
                                  a.Get(Ns::None, "dx") || (!dy.empty() && x.empty() && !line)
                              ? "text with a position for each character is not supported"
                          : !Trim(c.style.baseline_shift).empty()
                              ? "text in more than one style is not supported"
                              : nullptr;
        if (why && text.runs.empty()) text.runs = why;
        bool placed = !x.empty() || !y.empty() || !dy.empty() || line;
        if (placed) {
            LineStart start{!x.empty(), !y.empty(), x.empty() ? 0 : x[0], y.empty() ? 0 : y[0]};
            if (!dy.empty()) start.dy = dy[0];
            text.started = true;
            text.lines.emplace_back();
            text.starts.push_back(start);
        }
        if (name.local == "tref")
            TextChars(ReferencedText(n, a), c, text);
        else
            GatherText(n, c, text);
        // Text one frame cannot hold is read again in runs: the rest need not be read here.
        if (!text.runs.empty()) return;
    }
}

namespace {

// The node after n inside top, in document order; none after the last.
pugi::xml_node NextInside(pugi::xml_node top, pugi::xml_node n) {
    if (n.first_child()) return n.first_child();
    while (n != top && !n.next_sibling())
        n = n.parent();
    return n == top ? pugi::xml_node() : n.next_sibling();
}

} // namespace

// Whether a text sets any of its characters along a path.
bool Reader::OnPath(pugi::xml_node text) {
    for (pugi::xml_node n = text.first_child(); n; n = NextInside(text, n))
        if (n.type() == pugi::node_element && IsSvg(n, "textPath")) return true;
    return false;
}

// The characters of the element a tref names, at any depth, as the tref's own.
std::string Reader::ReferencedText(pugi::xml_node node, const Attributes& a) {
    std::string_view href = Trim(a.Href());
    auto target = href.starts_with("#") ? ids_.find(href.substr(1)) : ids_.end();
    if (target == ids_.end())
        Fail(node, "tref refers to " + std::string(href) + ", which is not there");
    std::string chars;
    pugi::xml_node top = target->second;
    const char* outer_shown_by = shown_by_;
    shown_by_ = "text references";
    for (pugi::xml_node n = top.first_child(); n; n = NextInside(top, n)) {
        if (++shown_by_uses_ > kMaxObjects)
            Fail(node, "text references show more than 1000000 elements");
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            std::string_view more = n.value();
            CountMade(node, more.size() * kTextBytePoints, " show more than ",
                      " points of paths and text");
            chars += more;
        }
    }
    shown_by_ = outer_shown_by;
    return chars;
}

namespace {

// Each line's baseline start in user space: a line placed by its span at its own x and y,
// else at the text's start and a leading below the line before; dy moves it down.
std::vector<Point> LinePlaces(const TextGather& text, Point first, double size) {
    std::vector<Point> places;
    for (size_t i = 0; i < text.starts.size(); ++i) {
        const LineStart& s = text.starts[i];
        Point p = i == 0 ? first : Point{first.h, places.back().v};
        if (i > 0 && s.has_x) p.h = s.x;
        if (i > 0 && s.has_y) p.v = s.y;
        if (i > 0 && !s.has_y && s.dy == 0) p.v += qmgeo::kLeading * size;
        p.v += i > 0 ? s.dy : 0;
        places.push_back(p);
    }
    return places;
}

// Whether lines at these places are where a frame sets its lines, a leading apart from the
// first, within what the numbers in a file round off.
bool FrameLeading(const std::vector<Point>& places, double size) {
    double tolerance = 1e-3 * size;
    for (size_t i = 1; i < places.size(); ++i)
        if (std::abs(places[i].h - places[0].h) > tolerance ||
            std::abs(places[i].v - places[0].v - double(i) * qmgeo::kLeading * size) > tolerance)
            return false;
    return true;
}

} // namespace

void Reader::Text(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    TextGather text;
    std::vector<double> x, y, dx, dy;
    if (a.Get(Ns::None, "rotate")) text.runs = "rotated characters are not supported";
    if (!ParseNumberList(a.Text(Ns::None, "x"), &x) ||
        !ParseNumberList(a.Text(Ns::None, "y"), &y) ||
        !ParseNumberList(a.Text(Ns::None, "dx"), &dx) ||
        !ParseNumberList(a.Text(Ns::None, "dy"), &dy) || x.size() > 1 || y.size() > 1 ||
        dx.size() > 1 || dy.size() > 1)
        text.runs = "text with a position for each character is not supported";
    if (text.runs.empty()) GatherText(node, ctx, text);
    // Text on a path is one frame's: what one frame cannot hold stays refused there.
    if (!text.runs.empty() && OnPath(node)) Fail(node, text.runs);
    if (!text.runs.empty()) return StyledText(node, a, parent, ctx);
    // The first line starts where its span places it, else where the text says.
    LineStart first = text.starts.empty() ? LineStart{} : text.starts[0];
    double px = (first.has_x ? first.x : x.empty() ? 0 : x[0]) + (dx.empty() ? 0 : dx[0]);
    double py = (first.has_y ? first.y
                 : y.empty() ? 0
                             : y[0]) +
                (dy.empty() ? 0 : dy[0]) + first.dy;
    Context look = ctx;
    if (text.have_look) look.style = text.look;
    auto data = std::make_shared<TextData>();
    for (size_t i = 0; i < text.lines.size(); ++i) {
        std::string_view line = text.lines[i];
        if (!look.style.preserve_space) line = Trim(line);
        if (i) data->text += '\n';
        data->text += line;
    }
    CountShownPoints(node, data->text.size() * kTextBytePoints);
    SetFont(look.style, data.get());
    if (const char* family = a.Get(Ns::Qm, "font-family")) data->font_family = family;
    // Text space is y-up like the page; SVG's is y-down.
    data->matrix = Multiply(ctx.ctm, Multiply(Translation(px, py), Scaling(1, -1)));
    CheckMatrix(data->matrix, node);
    if (!(data->font_size > 0) || data->font_size > kMaxCoordinate) Fail(node, "a bad font size");
    if (text.on_path) {
        if (look.style.stroke_under_fill && look.style.stroke.kind != SvgPaint::None)
            Fail(node, "text with its stroke painted under its fill is not supported");
        return TextOnPath(node, a, text.on_path, *data, parent, ctx, look);
    }
    std::vector<Point> places = LinePlaces(text, {px, py}, data->font_size);
    if (FrameLeading(places, data->font_size)) {
        TextObject(node, a, look, data, parent, &ctx);
        return;
    }
    // A frame sets its lines a fixed leading apart: lines placed otherwise are frames of their
    // own, grouped, each at its place.
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, true);
    for (size_t i = 0; i < text.lines.size(); ++i) {
        std::string_view chars = text.lines[i];
        if (!look.style.preserve_space) chars = Trim(chars);
        if (chars.empty()) continue;
        auto line = std::make_shared<TextData>(*data);
        line->text = chars;
        line->matrix =
            Multiply(ctx.ctm, Multiply(Translation(places[i].h, places[i].v), Scaling(1, -1)));
        CheckMatrix(line->matrix, node);
        TextObject(node, a, look, line, group, nullptr);
    }
}

ArtRef Reader::TextObject(pugi::xml_node node, const Attributes& a, const Context& look,
                          std::shared_ptr<TextData> data, ArtRef parent, const Context* own) {
    PaintAlpha alpha;
    PathStyle style = BuildStyle(node, a, look, nullptr, true, &alpha);
    if (style.fill_paint && style.stroke_paint && (alpha.fill != 1 || alpha.stroke != 1))
        Fail(node, "semi-transparent text that is both filled and stroked is not supported");
    if (style.fill_paint && style.stroke_paint && look.style.stroke_under_fill)
        Fail(node, "text with its stroke painted under its fill is not supported");
    const char* type = a.Get(Ns::Qm, "type");
    if (type && std::string_view(type) != "legacy-text") Fail(node, "an unknown qm:type on text");
    ArtRef art = NewArtIn(type ? ArtType::LegacyText : ArtType::TextFrame, parent, node);
    EditArt(*doc_, art)->text = std::move(data);
    Check(SetStyle(*doc_, art, style), node, "paint values out of range");
    if (own) Common(art, node, a, own->style, own->ns, true);
    EditArt(*doc_, art)->opacity *= style.fill_paint ? alpha.fill : alpha.stroke;
    return art;
}

} // namespace qmio::svgread
