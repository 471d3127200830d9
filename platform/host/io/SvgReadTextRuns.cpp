// Text in several styles, or with characters placed, shifted or turned one by one: its
// characters set one after another where SVG places them, each run of one style a text frame
// at its place (each turned character one of its own), the frames grouped, as flowed text is.
#include <cmath>
#include <numbers>

#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"
#include "geometry/TextOutline.h"

namespace qmio::svgread {

namespace {

// Beyond this many runs (or spans that bring characters) a text is refused: each is a frame.
constexpr size_t kMaxTextRuns = 10000;

// The per-character positions an element gives (x, y, dx, dy, rotate), and how many of the
// characters inside it have come so far.
struct CharLists {
    std::vector<double> x, y, dx, dy, rotate;
    size_t next = 0;
};

// One character kept, with the positions it takes; NaN where it takes none.
struct Char {
    size_t at, size; // in the gathered bytes
    int look;
    double x = NAN, y = NAN, dx = 0, dy = 0, rotate = 0;
};

// The style of some characters.
struct RunLook {
    pugi::xml_node node; // the element whose characters take it
    Context ctx;
    TextData font;
    double shift = 0; // baseline shift, up, in user units: the span's and its parents'
};

struct RunGather {
    std::string bytes;
    std::vector<Char> chars;
    size_t runs = 0;
    std::vector<RunLook> looks;
    std::vector<const CharLists*> lists; // the elements' around the characters, innermost last
    std::vector<size_t> nexts;           // their characters so far
    bool after_space = true;             // leading spaces go
};

// Characters set together: at (x, y), one look, turned by rotate degrees.
struct TextRun {
    size_t at, size;
    int look;
    double x, y, rotate, advance = 0;
};

// The value of one list for the next character: the innermost element's that has one.
double ListValue(const RunGather& g, std::vector<double> CharLists::*list, double none) {
    for (size_t i = g.lists.size(); i-- > 0;) {
        const std::vector<double>& v = g.lists[i]->*list;
        if (g.nexts[i] < v.size()) return v[g.nexts[i]];
    }
    return none;
}

// A rotate list's last value turns the characters after it too.
double RotateValue(const RunGather& g) {
    for (size_t i = g.lists.size(); i-- > 0;) {
        const std::vector<double>& v = g.lists[i]->rotate;
        if (!v.empty()) return v[std::min(g.nexts[i], v.size() - 1)];
    }
    return 0;
}

// Whether a character starts a run of its own: one placed, moved or turned, or of another look
// than the one before, or after one turned.
bool StartsRun(const Char& c, const Char* before) {
    return !before || !std::isnan(c.x) || !std::isnan(c.y) || c.dx != 0 || c.dy != 0 ||
           c.rotate != 0 || before->rotate != 0 || before->look != c.look;
}

// Collapsed characters of one look, each with the positions the lists give it; false past
// kMaxTextRuns runs.
bool AddRunChars(RunGather& g, std::string_view chars, int look, bool preserve) {
    for (size_t i = 0; i < chars.size();) {
        size_t size = 1;
        while (i + size < chars.size() && (chars[i + size] & 0xC0) == 0x80)
            ++size;
        bool space = chars[i] == ' ';
        if (!(space && !preserve && g.after_space)) {
            g.after_space = space;
            Char c{g.bytes.size(), size, look};
            g.bytes.append(chars.substr(i, size));
            c.x = ListValue(g, &CharLists::x, NAN);
            c.y = ListValue(g, &CharLists::y, NAN);
            c.dx = ListValue(g, &CharLists::dx, 0);
            c.dy = ListValue(g, &CharLists::dy, 0);
            c.rotate = RotateValue(g);
            if (StartsRun(c, g.chars.empty() ? nullptr : &g.chars.back()) &&
                ++g.runs > kMaxTextRuns)
                return false;
            g.chars.push_back(c);
            for (size_t& n : g.nexts)
                ++n;
        }
        i += size;
    }
    return true;
}

Matrix Rotation(double degrees) {
    double r = degrees * std::numbers::pi / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

} // namespace

// The baseline shift a span gives its characters, up, in user units: super- and subscripts
// as viewers raise and lower them, percentages and em of the span's font size.
double Reader::BaselineShift(pugi::xml_node node, const SvgStyle& style) const {
    std::string_view v = Trim(style.baseline_shift);
    double size = style.font_size;
    if (v.empty() || EqualsNoCase(v, "baseline")) return 0;
    if (EqualsNoCase(v, "super")) return 0.4 * size;
    if (EqualsNoCase(v, "sub")) return -0.2 * size;
    double shift = 0, percent;
    if (v.ends_with('%') && ParseNumber(v.substr(0, v.size() - 1), &percent))
        shift = percent / 100 * size;
    else if (!ParseLength(v, Axis::Y, size, viewport_, &shift))
        return 0; // a value viewers do not take shifts nothing
    if (!(std::abs(shift) <= kMaxCoordinate)) Fail(node, "a baseline shift out of range");
    return shift;
}

void Reader::StyledText(pugi::xml_node node, const Attributes& a, ArtRef parent,
                        const Context& ctx) {
    RunGather g;
    std::string error;
    // Each run is a frame: past the budget the text is refused before it is all read.
    auto TooManyRuns = [&](pugi::xml_node n) {
        Fail(n, "text of more than " + std::to_string(kMaxTextRuns) + " runs is not supported");
    };
    auto lists_of = [&](pugi::xml_node n, const Attributes& na) {
        CharLists lists;
        std::pair<const char*, std::vector<double>*> names[] = {{"x", &lists.x},
                                                                {"y", &lists.y},
                                                                {"dx", &lists.dx},
                                                                {"dy", &lists.dy},
                                                                {"rotate", &lists.rotate}};
        for (auto [name, values] : names)
            if (!ParseNumberList(na.Text(Ns::None, name), values))
                Fail(n, "a bad " + std::string(name) + " list");
        return lists;
    };
    auto look_for = [&](pugi::xml_node n, const Context& c, double shift) {
        RunLook look{n, c, {}, shift};
        SetFont(c.style, &look.font);
        look.font.anchor = TextAnchor::Start;
        if (!(look.font.font_size > 0) || look.font.font_size > kMaxCoordinate)
            Fail(n, "a bad font size");
        // Characters of a span styled as those before them join their run.
        if (!g.looks.empty()) {
            const RunLook& last = g.looks.back();
            if (SameTextLook(last.ctx.style, c.style) && last.shift == shift &&
                last.ctx.style.visible == c.style.visible &&
                last.ctx.style.text_anchor == c.style.text_anchor)
                return int(g.looks.size() - 1);
        }
        if (g.looks.size() >= kMaxTextRuns) TooManyRuns(n);
        g.looks.push_back(look);
        return int(g.looks.size() - 1);
    };
    auto gather = [&](auto& self, pugi::xml_node element, const Context& c, double shift) -> void {
        int look = -1;
        auto chars = [&](std::string_view raw) {
            if (look < 0) look = look_for(element, c, shift);
            if (!AddRunChars(g, TextSpaces(raw, c.style.preserve_space), look,
                             c.style.preserve_space))
                TooManyRuns(element);
        };
        for (pugi::xml_node n : element.children()) {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                chars(n.value());
                continue;
            }
            if (n.type() != pugi::node_element) continue;
            // White space has no look of its own: it joins the text whatever its style.
            if (std::string_view gap = SpaceBefore(n); !gap.empty() && !g.chars.empty()) chars(gap);
            if (c.depth >= kMaxDepth) Fail(n, "the drawing nests deeper than 256 levels");
            const Namespaces* ns = Scope(n, c.ns);
            Name name = Split(n.name(), *ns, true);
            if (name.ns != Ns::Svg) continue;
            if (name.local == "textPath")
                Fail(n, "text on a path in more than one style is not supported");
            if (name.local != "tspan" && name.local != "a" && name.local != "tref") continue;
            Attributes na(n, *ns);
            Context nc = Child(n, na, c, ns);
            if (nc.style.display_none) continue;
            CharLists lists = lists_of(n, na);
            g.lists.push_back(&lists);
            g.nexts.push_back(0);
            double inner = shift + BaselineShift(n, nc.style);
            if (name.local == "tref") {
                int ref_look = look_for(n, nc, inner);
                if (!AddRunChars(g, TextSpaces(ReferencedText(n, na), nc.style.preserve_space),
                                 ref_look, nc.style.preserve_space))
                    TooManyRuns(n);
            } else {
                self(self, n, nc, inner);
            }
            g.lists.pop_back();
            g.nexts.pop_back();
        }
    };
    CharLists own = lists_of(node, a);
    g.lists.push_back(&own);
    g.nexts.push_back(0);
    gather(gather, node, ctx, 0);
    if (!ctx.style.preserve_space)
        while (!g.chars.empty() && g.bytes[g.chars.back().at] == ' ')
            g.chars.pop_back();
    CountShownPoints(node, g.bytes.size() * kTextBytePoints);

    // Runs, chunk by chunk: a character placed at x or y starts a chunk, which its anchor
    // aligns as a whole; one moved by dx or dy, or turned, starts a run.
    std::vector<TextRun> runs;
    std::vector<size_t> chunks; // the first run of each
    double x = 0, y = 0;
    auto measure = [&](TextRun& run) {
        TextData font = g.looks[size_t(run.look)].font;
        font.text = g.bytes.substr(run.at, run.size);
        qmgeo::LineExtent extent;
        if (!qmgeo::MeasureLine(font, &extent, &error)) Fail(node, error);
        run.advance = extent.advance;
        x = run.x + run.advance;
    };
    for (const Char& c : g.chars) {
        bool placed = !std::isnan(c.x) || !std::isnan(c.y);
        if (!StartsRun(c, &c == g.chars.data() ? nullptr : &c - 1)) {
            runs.back().size += c.size;
            continue;
        }
        if (!runs.empty()) measure(runs.back());
        if (!std::isnan(c.x)) x = c.x;
        if (!std::isnan(c.y)) y = c.y;
        x += c.dx, y += c.dy;
        if (placed || chunks.empty()) chunks.push_back(runs.size());
        runs.push_back(TextRun{c.at, c.size, c.look, x, y, c.rotate});
    }
    if (!runs.empty()) measure(runs.back());
    chunks.push_back(runs.size());
    for (size_t k = 0; k + 1 < chunks.size(); ++k) {
        const TextRun& first = runs[chunks[k]];
        const TextRun& last = runs[chunks[k + 1] - 1];
        TextAnchor anchor = Anchor(g.looks[size_t(first.look)].ctx.style.text_anchor);
        double width = last.x + last.advance - first.x;
        double move = anchor == TextAnchor::End      ? -width
                      : anchor == TextAnchor::Middle ? -width / 2
                                                     : 0;
        for (size_t r = chunks[k]; r < chunks[k + 1]; ++r)
            runs[r].x += move;
    }

    bool shown = std::any_of(runs.begin(), runs.end(), [&](const TextRun& r) {
        return g.bytes.find_first_not_of(' ', r.at) < r.at + r.size;
    });
    if (!shown) return;
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, true);
    for (const TextRun& run : runs) {
        if (g.bytes.find_first_not_of(' ', run.at) >= run.at + run.size) continue;
        const RunLook& look = g.looks[size_t(run.look)];
        auto data = std::make_shared<TextData>(look.font);
        data->text = g.bytes.substr(run.at, run.size);
        // Text space is y-up like the page; SVG's is y-down, where rotate turns clockwise.
        data->matrix = Multiply(ctx.ctm, Multiply(Translation(run.x, run.y - look.shift),
                                                  Multiply(Rotation(run.rotate), Scaling(1, -1))));
        CheckMatrix(data->matrix, node);
        ArtRef frame = TextObject(look.node, Attributes(look.node, *look.ctx.ns), look.ctx, data,
                                  group, nullptr);
        if (!look.ctx.style.visible) EditArt(*doc_, frame)->attributes |= kHidden;
    }
}

} // namespace qmio::svgread
