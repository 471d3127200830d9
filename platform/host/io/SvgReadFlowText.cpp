// Flowed text (flowRoot, as drawing programs write it): its paragraphs wrapped at spaces into
// the shapes of its region, one after another, each line where the shape is wide enough over
// its height, lines that fit no more left out. A text frame holds one style at a fixed
// leading, so each run of a line in one style becomes a frame of its own at its place, the
// frames grouped.
#include <algorithm>
#include <cmath>

#include "SvgGeometry.h"
#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"
#include "geometry/PathGeometry.h"
#include "geometry/TextOutline.h"

namespace qmio::svgread {

namespace {

// Beyond this many lines (empty ones included) flowed text is refused: a tiny line height in
// a tall region would otherwise step through it for ever.
constexpr size_t kMaxFlowLines = 100000;

// The style of some flowed characters and what it takes on a line.
struct Look {
    pugi::xml_node node; // the element whose characters take it
    Context ctx;
    TextData font;
    double ascent = 0, descent = 0; // of the face
    double above = 0, below = 0;    // of the line box: the face's, half the leading added to each
    double space = 0;               // a space's advance
};

struct Piece {
    std::string text;
    int look;
    double width = 0;
};

struct Word {
    std::vector<Piece> pieces;
    double width = 0;
    int space = -1;      // the look of the space after it; none where -1
    bool breaks = false; // a line break follows
    bool kept = false;   // a space kept as it is (xml:space), a word of its own
};

struct Paragraph {
    int look; // its own, for a line without words
    std::vector<Word> words;
};

// A span of x inside the region over the height of a line.
struct Interval {
    double x0, x1;
};

// One shape of the region, flattened, in the flowed text's user space.
struct RegionShape {
    std::vector<std::vector<Point>> polygons;
    double top = INFINITY, bottom = -INFINITY, left = INFINITY, right = -INFINITY;
};

// The spans of x inside the shape on the line y, by the non-zero rule.
std::vector<Interval> Scanline(const RegionShape& shape, double y) {
    std::vector<std::pair<double, int>> crossings;
    for (const auto& polygon : shape.polygons)
        for (size_t i = 0; i < polygon.size(); ++i) {
            Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if ((a.v <= y) == (b.v <= y)) continue;
            double x = a.h + (y - a.v) / (b.v - a.v) * (b.h - a.h);
            crossings.push_back({x, b.v > a.v ? 1 : -1});
        }
    std::sort(crossings.begin(), crossings.end());
    std::vector<Interval> spans;
    int winding = 0;
    for (const auto& [x, direction] : crossings) {
        bool inside = winding != 0;
        winding += direction;
        if (!inside && winding != 0) spans.push_back({x, x});
        if (inside && winding == 0) spans.back().x1 = x;
    }
    return spans;
}

std::vector<Interval> Intersect(const std::vector<Interval>& a, const std::vector<Interval>& b) {
    std::vector<Interval> out;
    for (const Interval& p : a)
        for (const Interval& q : b)
            if (std::max(p.x0, q.x0) < std::min(p.x1, q.x1))
                out.push_back({std::max(p.x0, q.x0), std::min(p.x1, q.x1)});
    return out;
}

// The spans of x inside the shape all the way from y0 to y1: its edges are straight between
// the vertices, so the scanlines at the ends and at each vertex between bound them.
std::vector<Interval> Band(const RegionShape& shape, double y0, double y1) {
    double nudge = 1e-9 * std::max(1.0, std::abs(y1 - y0)); // an edge on the band's end is out
    std::vector<double> ys = {y0 + nudge, y1 - nudge};
    for (const auto& polygon : shape.polygons)
        for (Point p : polygon)
            if (p.v > y0 && p.v < y1) ys.push_back(p.v);
    std::vector<Interval> spans = Scanline(shape, ys[0]);
    for (size_t i = 1; i < ys.size() && !spans.empty(); ++i)
        spans = Intersect(spans, Scanline(shape, ys[i]));
    std::sort(spans.begin(), spans.end(), [](auto& p, auto& q) { return p.x0 < q.x0; });
    return spans;
}

// A word's first characters that fit width (one at least) and the rest; measure gives a
// piece's advance.
template <class Measure>
std::pair<Word, Word> SplitWord(const Word& word, double width, Measure measure) {
    Word head, rest = word;
    rest.pieces.clear();
    double used = 0;
    bool full = false;
    for (const Piece& piece : word.pieces) {
        if (full) {
            rest.pieces.push_back(piece);
            continue;
        }
        size_t at = 0;
        while (at < piece.text.size()) {
            size_t next = at + 1;
            while (next < piece.text.size() && (piece.text[next] & 0xC0) == 0x80)
                ++next;
            double w = measure(Piece{piece.text.substr(at, next - at), piece.look});
            if (used + w > width && (used > 0 || !head.pieces.empty())) break;
            used += w;
            at = next;
        }
        if (at > 0) head.pieces.push_back({piece.text.substr(0, at), piece.look});
        if (at < piece.text.size()) {
            full = true;
            rest.pieces.push_back({piece.text.substr(at), piece.look});
        }
    }
    for (Word* w : {&head, &rest}) {
        w->width = 0;
        for (Piece& p : w->pieces)
            w->width += p.width = measure(p);
    }
    head.space = -1;
    return {head, rest};
}

// What gathering a flowRoot's characters keeps track of.
struct FlowGather {
    std::vector<Look> looks;
    std::vector<Paragraph> paragraphs;
    bool open = false; // characters join the last paragraph
    bool preserve = false;
};

// Splits collapsed characters into the words of the paragraph. A space parts two words; where
// spaces are kept, those after the first are words of their own.
void AddChars(FlowGather& g, std::string_view chars, int look) {
    std::vector<Word>& words = g.paragraphs.back().words;
    for (char c : chars) {
        bool parted = !words.empty() && (words.back().space >= 0 || words.back().breaks);
        if (c == ' ' && !words.empty() && !parted) {
            words.back().space = look;
        } else if (c == ' ' && g.preserve) {
            Word& w = words.emplace_back();
            w.pieces.push_back({" ", look});
            w.kept = true;
        } else if (c != ' ') {
            if (words.empty() || parted || words.back().kept) words.emplace_back();
            Word& w = words.back();
            if (w.pieces.empty() || w.pieces.back().look != look) w.pieces.push_back({"", look});
            w.pieces.back().text += c;
        }
    }
}

// A line's words in one chunk of it.
struct Set {
    Interval chunk;
    size_t from, to; // words [from, to)
    double used = 0;
};

// Characters of one look set on a line from x, in the flowed text's user space.
struct SetRun {
    std::string text;
    int look;
    double x, baseline;
};

// How a paragraph aligns its lines: text-align, else text-anchor.
std::string_view Alignment(const SvgStyle& block) {
    std::string_view align = Trim(block.text_align);
    if (!align.empty()) return align;
    std::string_view anchor = Trim(block.text_anchor);
    return EqualsNoCase(anchor, "middle") ? "center"
           : EqualsNoCase(anchor, "end")  ? "end"
                                          : "start";
}

// Fills the chunks of a line with words from w on, left to right, up to a line break; a word
// wider than the region itself is broken in the line's last chunk, where no word went before.
template <class Measure>
std::vector<Set> FillLine(std::vector<Word>& words, size_t& w, const std::vector<Interval>& chunks,
                          double region_width, const std::vector<Look>& looks, Measure measure) {
    std::vector<Set> sets;
    bool done = false;
    for (size_t c = 0; c < chunks.size() && !done && w < words.size(); ++c) {
        Set set{chunks[c], w, w};
        double width = chunks[c].x1 - chunks[c].x0;
        while (w < words.size() && !done) {
            const Word& word = words[w];
            bool first = set.to == set.from;
            double gap =
                !first && words[w - 1].space >= 0 ? looks[size_t(words[w - 1].space)].space : 0;
            if (set.used + gap + word.width <= width * (1 + 1e-9)) {
                set.used += gap + word.width;
                ++set.to, ++w;
                done = word.breaks;
                continue;
            }
            if (first && sets.empty() && c + 1 == chunks.size() &&
                word.width > region_width * (1 + 1e-9)) {
                auto [head, rest] = SplitWord(word, width, measure);
                words[w] = head;
                words.insert(words.begin() + std::ptrdiff_t(w) + 1, rest);
                set.used = head.width;
                ++set.to, ++w;
                done = true;
            }
            break;
        }
        if (set.to > set.from) sets.push_back(set);
    }
    return sets;
}

// The runs of a filled line: each set placed in its chunk as the paragraph aligns it, runs of
// one look joined (justified words each apart).
void SetLine(const std::vector<Set>& sets, const std::vector<Word>& words,
             const std::vector<Look>& looks, std::string_view align, bool last_line,
             double baseline, std::vector<SetRun>* runs) {
    for (const Set& set : sets) {
        double spare = set.chunk.x1 - set.chunk.x0 - set.used;
        double x = set.chunk.x0, stretch = 0;
        if (EqualsNoCase(align, "center") || EqualsNoCase(align, "middle"))
            x += spare / 2;
        else if (EqualsNoCase(align, "end") || EqualsNoCase(align, "right"))
            x += spare;
        else if (EqualsNoCase(align, "justify") && !last_line && set.to - set.from > 1)
            stretch = spare / double(set.to - set.from - 1);
        SetRun* run = nullptr;
        auto add = [&](const std::string& text, int look, double width, bool apart) {
            if (!run || run->look != look || apart)
                run = &runs->emplace_back(SetRun{"", look, x, baseline});
            run->text += text;
            x += width;
        };
        for (size_t i = set.from; i < set.to; ++i) {
            for (size_t k = 0; k < words[i].pieces.size(); ++k) {
                const Piece& piece = words[i].pieces[k];
                add(piece.text, piece.look, piece.width, stretch > 0 && k == 0);
            }
            if (i + 1 < set.to && words[i].space >= 0) {
                add(" ", words[i].space, looks[size_t(words[i].space)].space, false);
                x += stretch;
            }
        }
    }
}

// The room a line takes above and below its baseline: its looks' and the strut's.
void LineBox(const std::vector<Set>& sets, const std::vector<Word>& words,
             const std::vector<Look>& looks, const Look& first, double* above, double* below) {
    *above = first.above, *below = first.below;
    for (const Set& set : sets)
        for (size_t i = set.from; i < set.to; ++i)
            for (const Piece& piece : words[i].pieces) {
                *above = std::max(*above, looks[size_t(piece.look)].above);
                *below = std::max(*below, looks[size_t(piece.look)].below);
            }
}

// Sets the paragraphs line by line into the shapes, one after another, leaving out what fits
// no more; false past kMaxFlowLines lines. A line stands where the shape has room for its
// glyphs' height; strut: the look every line makes room for.
template <class Measure>
bool LayOut(FlowGather& g, const std::vector<RegionShape>& shapes, int strut, Measure measure,
            std::vector<SetRun>* runs) {
    size_t shape = 0, lines = 0;
    double top = shapes.empty() ? 0 : shapes[0].top;
    const Look& root = g.looks[size_t(strut)];
    for (Paragraph& p : g.paragraphs) {
        std::vector<Word>& words = p.words;
        std::string_view align = Alignment(g.looks[size_t(p.look)].ctx.style);
        size_t w = 0;
        do {
            if (++lines > kMaxFlowLines) return false;
            if (shape >= shapes.size()) return true;
            bool any = w < words.size() && !words[w].pieces.empty();
            Look first = g.looks[size_t(any ? words[w].pieces[0].look : p.look)];
            for (double Look::*m : {&Look::above, &Look::below, &Look::ascent, &Look::descent})
                first.*m = std::max(first.*m, root.*m);
            double baseline = top + first.above;
            const RegionShape& region = shapes[shape];
            if (baseline + first.descent > region.bottom) {
                if (++shape < shapes.size()) top = shapes[shape].top;
                continue;
            }
            // Where lines are set closer than the glyphs' height, the first one's glyphs may
            // still rise above the region's top.
            double band_top = std::max(baseline - first.ascent, std::min(top, baseline));
            std::vector<Interval> chunks = Band(region, band_top, baseline + first.descent);
            std::vector<Set> sets =
                FillLine(words, w, chunks, region.right - region.left, g.looks, measure);
            double above, below;
            LineBox(sets, words, g.looks, first, &above, &below);
            baseline = top + above;
            bool last_line = w >= words.size() || (w > 0 && words[w - 1].breaks);
            SetLine(sets, words, g.looks, align, last_line, baseline, runs);
            top = baseline + below;
        } while (w < words.size());
    }
    return true;
}

} // namespace

void Reader::FlowText(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    FlowGather g;
    std::vector<RegionShape> shapes;
    Matrix to_user;
    if (!Invert(ctx.ctm, &to_user)) return; // a flattened text shows nothing
    std::string error;

    // The look of an element's characters, made once.
    std::unordered_map<const void*, int> look_of;
    auto look_for = [&](pugi::xml_node n, const Context& c) {
        auto known = look_of.find(n.internal_object());
        if (known != look_of.end()) return known->second;
        Look look{n, c, {}};
        SetFont(c.style, &look.font);
        look.font.anchor = TextAnchor::Start;
        if (!(look.font.font_size > 0) || look.font.font_size > kMaxCoordinate)
            Fail(n, "a bad font size");
        look.font.text = " ";
        qmgeo::LineExtent extent;
        if (!qmgeo::MeasureLine(look.font, &extent, &error)) Fail(n, error);
        look.ascent = extent.ascent, look.descent = extent.descent, look.space = extent.advance;
        const SvgStyle& s = c.style;
        double height = s.line_height_kind == SvgStyle::LineHeight::Length
                            ? s.line_height
                            : s.line_height * s.font_size;
        double half_leading = (height - look.ascent - look.descent) / 2;
        look.above = look.ascent + half_leading, look.below = look.descent + half_leading;
        g.looks.push_back(look);
        return look_of[n.internal_object()] = int(g.looks.size() - 1);
    };
    auto open_paragraph = [&](int look) {
        g.paragraphs.push_back({look, {}});
        g.open = true;
    };

    // The region's shapes, in order, in the text's user space.
    auto add_shape = [&](pugi::xml_node shape, const Context& c) {
        const Namespaces* ns = Scope(shape, c.ns);
        Name name = Split(shape.name(), *ns, true);
        if (name.ns != Ns::Svg) return;
        Attributes sa(shape, *ns);
        Context sc = Child(shape, sa, c, ns);
        if (name.local == "use") {
            pugi::xml_node target = UseTarget(shape, sa);
            sc.ctm = Multiply(sc.ctm, Translation(Length(shape, sa, "x", Axis::X, 0, sc),
                                                  Length(shape, sa, "y", Axis::Y, 0, sc)));
            shape = target;
            ns = ScopeFor(shape);
            name = Split(shape.name(), *ns, true);
            sa = Attributes(shape, *ns);
            sc = Child(shape, sa, sc, ns);
        }
        std::string_view local = name.local;
        if (local != "rect" && local != "circle" && local != "ellipse" && local != "path" &&
            local != "polygon" && local != "polyline")
            Fail(shape, "flowed text in a region of " + std::string(local) + " is not supported");
        std::string made;
        std::string_view d = local == "path"
                                 ? sa.Text(Ns::None, "d")
                                 : std::string_view(made = ShapeData(shape, sa, local, sc));
        std::vector<Subpath> subpaths;
        if (Trim(d).empty()) return;
        if (!ParsePathData(d, &subpaths, &error)) Fail(shape, error);
        Matrix m = Multiply(to_user, sc.ctm);
        RegionShape region;
        for (Subpath& sp : subpaths) {
            std::vector<Segment> s = sp.segments;
            if (s.empty()) continue;
            for (Segment& x : s)
                x.p = Apply(m, x.p), x.in = Apply(m, x.in), x.out = Apply(m, x.out);
            s.push_back(s.front()); // a region is closed
            std::vector<qmgeo::FlatPoint> flat;
            if (qmgeo::FlattenCurves(s.data(), int(s.size()), 1e9, 0.01, &flat) != Status::Ok)
                Fail(shape, "a region shape too large to flatten");
            std::vector<Point>& polygon = region.polygons.emplace_back();
            for (const auto& f : flat) {
                polygon.push_back(f.p);
                region.top = std::min(region.top, f.p.v);
                region.bottom = std::max(region.bottom, f.p.v);
                region.left = std::min(region.left, f.p.h);
                region.right = std::max(region.right, f.p.h);
            }
        }
        if (!region.polygons.empty()) shapes.push_back(std::move(region));
    };

    // The characters, paragraph by paragraph; region shapes where they stand.
    auto gather = [&](auto& self, pugi::xml_node element, const Context& c) -> void {
        for (pugi::xml_node n : element.children()) {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                if (c.style.display_none) continue;
                int look = look_for(element, c);
                g.preserve = c.style.preserve_space;
                std::string chars = TextSpaces(n.value(), g.preserve);
                if (chars.find_first_not_of(' ') == std::string::npos && !g.open) continue;
                if (!g.open) open_paragraph(look);
                AddChars(g, chars, look);
                continue;
            }
            if (n.type() != pugi::node_element) continue;
            // White space the parser keeps no node for parts the words around it.
            if (std::string_view gap = SpaceBefore(n); !gap.empty() && g.open)
                AddChars(g, TextSpaces(gap, c.style.preserve_space), look_for(element, c));
            if (c.depth >= kMaxDepth) Fail(n, "the drawing nests deeper than 256 levels");
            const Namespaces* ns = Scope(n, c.ns);
            Name name = Split(n.name(), *ns, true);
            if (name.ns != Ns::Svg) continue;
            std::string_view local = name.local;
            Attributes na(n, *ns);
            if (local == "flowRegionExclude")
                Fail(n, "flowed text around an excluded region (flowRegionExclude) is not "
                        "supported");
            if (local == "flowRegion") {
                Context rc = Child(n, na, c, ns);
                for (pugi::xml_node shape : n.children())
                    if (shape.type() == pugi::node_element) add_shape(shape, rc);
                continue;
            }
            bool paragraph = local == "flowPara" || local == "flowDiv";
            bool span = local == "flowSpan" || local == "a" || local == "tspan";
            // A flowLine ends its line; Inkscape shows flowBreak as nothing, so it is passed
            // over.
            bool line = local == "flowLine";
            if (!paragraph && !span && !line) continue;
            Context nc = Child(n, na, c, ns);
            if (nc.style.display_none) continue;
            // A paragraph starts with its first characters: an empty one takes no line, as
            // Inkscape shows it.
            if (paragraph) g.open = false;
            self(self, n, nc);
            if (paragraph) g.open = false;
            if (line && g.open) {
                std::vector<Word>& words = g.paragraphs.back().words;
                if (words.empty() || words.back().breaks) words.emplace_back();
                words.back().breaks = true;
            }
        }
    };
    gather(gather, node, ctx);

    size_t bytes = 0;
    auto measure = [&](const Piece& piece) {
        TextData font = g.looks[size_t(piece.look)].font;
        font.text = piece.text;
        qmgeo::LineExtent extent;
        if (!qmgeo::MeasureLine(font, &extent, &error)) Fail(node, error);
        return extent.advance;
    };
    for (Paragraph& p : g.paragraphs)
        for (Word& w : p.words)
            for (Piece& piece : w.pieces) {
                bytes += piece.text.size();
                w.width += piece.width = measure(piece);
            }
    CountShownPoints(node, bytes * kTextBytePoints);

    // Every line takes at least the room of the flowed text's own font and line height.
    int strut = look_for(node, ctx);
    std::vector<SetRun> runs;
    if (!LayOut(g, shapes, strut, measure, &runs))
        Fail(node, "flowed text of more than " + std::to_string(kMaxFlowLines) +
                       " lines is not supported");
    bool shown = std::any_of(runs.begin(), runs.end(), [](const SetRun& r) {
        return r.text.find_first_not_of(' ') != std::string::npos;
    });
    if (!shown) return;
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, true);
    for (const SetRun& run : runs) {
        if (run.text.find_first_not_of(' ') == std::string::npos) continue; // shows nothing
        const Look& look = g.looks[size_t(run.look)];
        auto data = std::make_shared<TextData>(look.font);
        data->text = run.text;
        data->matrix =
            Multiply(ctx.ctm, Multiply(Translation(run.x, run.baseline), Scaling(1, -1)));
        CheckMatrix(data->matrix, node);
        ArtRef frame = TextObject(look.node, Attributes(look.node, *look.ctx.ns), look.ctx, data,
                                  group, nullptr);
        if (!look.ctx.style.visible) EditArt(*doc_, frame)->attributes |= kHidden;
    }
}

} // namespace qmio::svgread
