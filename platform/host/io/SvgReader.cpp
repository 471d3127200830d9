// SVG into a new document. Inkscape's layers become layers, the file's first layer the bottom
// one; children are read back to front into the document's front-to-back order; coordinates
// are baked into page points. A file that asks for something the document cannot hold is
// refused with one line naming it, never opened differently.
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <pugixml.hpp>
#include <unordered_map>
#include <unordered_set>

#include "Base64.h"
#include "DocumentFiles.h"
#include "Png.h"
#include "SvgGeometry.h"
#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgStyle.h"

namespace qmio {

namespace {

using namespace qmdoc;

struct ReadError {
    std::string message;
};

// ---- Names --------------------------------------------------------------------------------

enum class Ns { None, Svg, Xlink, Inkscape, Sodipodi, Qm, Xml, Other };

Ns Classify(std::string_view uri) {
    if (uri == kSvgNamespace) return Ns::Svg;
    if (uri == kXlinkNamespace) return Ns::Xlink;
    if (uri == kInkscapeNamespace) return Ns::Inkscape;
    if (uri == kSodipodiNamespace) return Ns::Sodipodi;
    if (uri == kQmNamespace) return Ns::Qm;
    return Ns::Other;
}

// Prefixes used without a declaration are taken by their usual meaning.
Ns ConventionalPrefix(std::string_view prefix) {
    if (prefix == "svg") return Ns::Svg;
    if (prefix == "xlink") return Ns::Xlink;
    if (prefix == "inkscape") return Ns::Inkscape;
    if (prefix == "sodipodi") return Ns::Sodipodi;
    if (prefix == "qm") return Ns::Qm;
    if (prefix == "xml") return Ns::Xml;
    return Ns::Other;
}

// The namespace declarations in force at an element, the innermost last.
struct Namespaces {
    std::vector<std::pair<std::string_view, std::string_view>> declarations;

    Ns Resolve(std::string_view prefix, bool element) const {
        for (auto it = declarations.rbegin(); it != declarations.rend(); ++it)
            if (it->first == prefix) return it->second.empty() ? Ns::None : Classify(it->second);
        if (prefix.empty()) return element ? Ns::Svg : Ns::None; // plain SVG without xmlns
        return ConventionalPrefix(prefix);
    }
};

struct Name {
    Ns ns;
    std::string_view local;
};

Name Split(std::string_view qname, const Namespaces& ns, bool element) {
    size_t colon = qname.find(':');
    if (colon == std::string_view::npos) return {element ? ns.Resolve("", true) : Ns::None, qname};
    return {ns.Resolve(qname.substr(0, colon), element), qname.substr(colon + 1)};
}

class Attributes {
  public:
    Attributes(pugi::xml_node node, const Namespaces& ns) {
        for (pugi::xml_attribute a : node.attributes()) {
            std::string_view name = a.name();
            if (name == "xmlns" || name.starts_with("xmlns:")) continue;
            Name n = Split(name, ns, false);
            entries_.push_back({n.ns, n.local, a.value()});
        }
    }
    // Null when absent.
    const char* Get(Ns ns, std::string_view local) const {
        for (const Entry& e : entries_)
            if (e.ns == ns && e.local == local) return e.value;
        return nullptr;
    }
    std::string_view Text(Ns ns, std::string_view local) const {
        const char* v = Get(ns, local);
        return v ? v : "";
    }
    bool True(Ns ns, std::string_view local) const { return Text(ns, local) == "true"; }
    // SVG 2's href, or xlink:href.
    std::string_view Href() const {
        const char* v = Get(Ns::None, "href");
        return v ? v : Text(Ns::Xlink, "href");
    }
    template <class F> void ForEach(F f) const {
        for (const Entry& e : entries_)
            f(e.ns, e.local, std::string_view(e.value));
    }

  private:
    struct Entry {
        Ns ns;
        std::string_view local;
        const char* value;
    };
    std::vector<Entry> entries_;
};

// ---- Elements -----------------------------------------------------------------------------

enum class Kind { Ignore, Group, Shape, Text, Image, Use, ClipPath };

struct Refusal {
    std::string_view element, reason;
};
constexpr Refusal kRefusals[] = {
    {"switch", "conditional content (switch) is not supported"},
    {"svg", "nested svg elements are not supported"},
    {"foreignObject", "foreignObject content is not supported"},
    {"video", "video is not supported"},
    {"audio", "audio is not supported"},
    {"iframe", "iframes are not supported"},
    {"canvas", "canvas elements are not supported"},
};

bool IsShape(std::string_view n) {
    return n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" ||
           n == "polyline" || n == "polygon";
}

ArtType TypeByName(std::string_view name) {
    for (const auto& t : kArtTypeNames)
        if (t.name == name) return t.type;
    return ArtType::Any;
}

struct Context {
    Matrix ctm; // user space to page
    SvgStyle style;
    const Namespaces* ns = nullptr;
    int depth = 0;
    bool in_clip = false;
    int symbol = -1; // the symbol whose art is being read
};

// One text frame being gathered from a text element and its spans.
struct TextGather {
    std::vector<std::string> lines;
    bool started = false;
    bool have_look = false;
    SvgStyle look; // the style of the first characters
    bool have_position = false;
    double x = 0, y = 0;
};

// A length in points, for the page size: points stay exact.
bool ParsePoints(std::string_view text, double* points) {
    NumberScanner scan(text);
    double v;
    if (!scan.Number(&v)) return false;
    std::string_view unit = Trim(text.substr(scan.Position()));
    static const struct {
        std::string_view unit;
        double points;
    } kUnits[] = {{"", 0.75}, {"px", 0.75},      {"pt", 1},        {"pc", 12},
                  {"in", 72}, {"mm", 72 / 25.4}, {"cm", 72 / 2.54}};
    for (const auto& u : kUnits) {
        if (EqualsNoCase(unit, u.unit)) {
            *points = u.points == 1 ? v : v * u.points;
            return std::isfinite(*points);
        }
    }
    return false;
}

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
           a.font_weight == b.font_weight && a.font_style == b.font_style;
}

class Reader {
  public:
    Reader(std::string_view bytes, const std::string& folder) : bytes_(bytes), folder_(folder) {}
    std::unique_ptr<Document> Read();

  private:
    [[noreturn]] void Fail(pugi::xml_node node, const std::string& message) const;
    [[noreturn]] void FailAt(ptrdiff_t offset, const std::string& message) const;
    void Parse();
    void IndexIds();
    const Namespaces* Scope(pugi::xml_node node, const Namespaces* outer);
    const Namespaces* ScopeFor(pugi::xml_node node);
    bool IsSvg(pugi::xml_node node, std::string_view local, const Namespaces* ns = nullptr);
    // Our own document data: custom colours, gradients, swatches, the artboard and the like.
    pugi::xml_node DocumentData(pugi::xml_node root);
    void SetUpPage(pugi::xml_node root, const Attributes& attrs);

    SvgStyle Cascade(const Attributes& attrs, const SvgStyle& parent) const;
    Context Child(pugi::xml_node node, const Attributes& attrs, const Context& outer,
                  const Namespaces* ns) const;
    ArtRef NewArtIn(ArtType type, ArtRef parent, pugi::xml_node node,
                    PaintOrder order = PaintOrder::InsideOnTop);
    void Check(Status status, pugi::xml_node node, const std::string& what) const;
    Point Page(const Matrix& m, Point p, pugi::xml_node node) const;
    void CheckMatrix(const Matrix& m, pugi::xml_node node) const;
    double Number(pugi::xml_node node, std::string_view text, const std::string& what) const;
    std::vector<double> Numbers(pugi::xml_node node, std::string_view text, size_t count,
                                const std::string& what) const;
    double Length(pugi::xml_node node, const Attributes& a, std::string_view name, Axis axis,
                  double fallback, const Context& ctx) const;

    void ReadDocumentData(pugi::xml_node node);
    bool ReadQmColor(pugi::xml_node node, const Attributes& a, Ns ns, std::string_view prefix,
                     Color* color) const;
    void ReadSymbols();
    void ReadLayers(pugi::xml_node root, const Context& ctx);
    void Layer(pugi::xml_node node, LayerRef layer, const Context& outer);

    void Element(pugi::xml_node node, ArtRef parent, const Context& outer);
    void Group(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void Fill(pugi::xml_node node, const Attributes& a, ArtRef art, const Context& ctx);
    // ns: the element's namespace scope.
    void Common(ArtRef art, pugi::xml_node node, const Attributes& a, const SvgStyle& style,
                const Namespaces* ns, bool leaf);
    void Tags(pugi::xml_node node, ArtRef art, const Namespaces* ns);
    void Clip(pugi::xml_node node, const std::string& id, ArtRef group, const Context& ctx);
    // placed: clipping paths read where they stand, not through the uses that name them;
    // only_placed: read those alone.
    void ClipContent(pugi::xml_node clip, ArtRef group, const Context& ctx,
                     const std::unordered_set<const void*>& placed, bool only_placed);
    int ClipChild(pugi::xml_node node, ArtRef group, const Context& outer);
    void Shape(pugi::xml_node node, const Attributes& a, std::string_view local, ArtRef parent,
               const Context& ctx);
    std::string ShapeData(pugi::xml_node node, const Attributes& a, std::string_view local,
                          const Context& ctx) const;
    // object_space: widths stay as given (text, whose matrix scales them), else are scaled
    // onto the page.
    PathStyle BuildStyle(pugi::xml_node node, const Attributes& a, const Context& ctx,
                         const Box* bounds, bool object_space = false);
    bool Paint(pugi::xml_node node, const Attributes& a, const SvgPaint& paint, double opacity,
               std::string_view which, const Context& ctx, const Box* bounds, Color* color);
    bool Solid(pugi::xml_node node, Rgb rgb, double alpha, std::string_view which,
               Color* color) const;
    bool GradientPaint(pugi::xml_node node, pugi::xml_node gradient, double opacity,
                       std::string_view which, const Context& ctx, const Box* bounds, Color* color);
    void Text(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    void GatherText(pugi::xml_node node, const Context& ctx, TextGather& text);
    void TextChars(pugi::xml_node node, std::string_view raw, const Context& ctx, TextGather& text);
    void Image(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    std::string LinkedPath(pugi::xml_node node, std::string_view href) const;
    void Use(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx);
    pugi::xml_node UseTarget(pugi::xml_node node, const Attributes& a);

    std::string_view bytes_;
    std::string folder_;
    pugi::xml_document xml_;
    std::unique_ptr<Document> doc_;
    std::unordered_map<std::string_view, pugi::xml_node> ids_;
    std::vector<pugi::xml_node> symbol_nodes_;
    std::unordered_map<std::string_view, int> symbol_index_;
    std::vector<SymbolRef> symbols_;
    std::vector<std::pair<int, int>> symbol_uses_; // symbol i's art shows symbol j
    std::unordered_map<std::string_view, GradientRef> svg_gradients_;
    std::vector<GradientRef> qm_gradients_;
    std::vector<PatternRef> qm_patterns_;
    std::deque<Namespaces> scopes_;
    std::unordered_map<const void*, const Namespaces*> scope_cache_;
    Namespaces no_declarations_;
    std::unordered_set<const void*> expanding_; // use elements being expanded
    Matrix root_, root_inverse_;
    Viewport viewport_;
    SvgStyle root_style_;
    bool own_file_ = false; // the file carries our document data
    size_t objects_ = 0;
    size_t elements_ = 0;
};

// ---- Errors -------------------------------------------------------------------------------

void Reader::FailAt(ptrdiff_t offset, const std::string& message) const {
    // One line, of a readable length, whatever the file put in the values it quotes.
    std::string text = message.substr(0, 200);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (offset < 0 || size_t(offset) > bytes_.size()) throw ReadError{text};
    long line = 1 + std::count(bytes_.begin(), bytes_.begin() + offset, '\n');
    throw ReadError{"line " + std::to_string(line) + ": " + text};
}

void Reader::Fail(pugi::xml_node node, const std::string& message) const {
    FailAt(node ? node.offset_debug() : -1, message);
}

void Reader::Check(Status status, pugi::xml_node node, const std::string& what) const {
    if (status != Status::Ok) Fail(node, what);
}

Point Reader::Page(const Matrix& m, Point p, pugi::xml_node node) const {
    Point q = Apply(m, p);
    if (!(std::fabs(q.h) <= kMaxCoordinate) || !(std::fabs(q.v) <= kMaxCoordinate))
        Fail(node, "coordinates out of range");
    return q;
}

void Reader::CheckMatrix(const Matrix& m, pugi::xml_node node) const {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!(std::fabs(v) <= kMaxCoordinate)) Fail(node, "a transform out of range");
}

double Reader::Number(pugi::xml_node node, std::string_view text, const std::string& what) const {
    double v;
    if (!ParseNumber(text, &v)) Fail(node, "bad " + what);
    return v;
}

std::vector<double> Reader::Numbers(pugi::xml_node node, std::string_view text, size_t count,
                                    const std::string& what) const {
    std::vector<double> v;
    if (!ParseNumberList(text, &v) || v.size() != count) Fail(node, "bad " + what);
    return v;
}

double Reader::Length(pugi::xml_node node, const Attributes& a, std::string_view name, Axis axis,
                      double fallback, const Context& ctx) const {
    const char* text = a.Get(Ns::None, name);
    if (!text) return fallback;
    double v;
    if (!ParseLength(text, axis, ctx.style.font_size, viewport_, &v))
        Fail(node, "bad " + std::string(name) + " \"" + text + "\"");
    return v;
}

// ---- Parsing, ids and namespaces ------------------------------------------------------------

void Reader::Parse() {
    unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
    pugi::xml_parse_result result = xml_.load_buffer(bytes_.data(), bytes_.size(), options);
    if (!result) {
        std::string what = result.description();
        if (!what.empty()) what[0] = char(std::tolower(static_cast<unsigned char>(what[0])));
        FailAt(result.offset, what);
    }
    for (pugi::xml_node n : xml_.children()) {
        std::string_view value = n.value();
        if (n.type() == pugi::node_doctype && value.find("ENTITY") != std::string_view::npos)
            Fail(n, "a DOCTYPE that declares entities is not supported");
        if (n.type() == pugi::node_pi && std::string_view(n.name()) == "xml-stylesheet")
            Fail(n, "style sheets are not supported");
    }
}

// Every element with an id (the first of a kind wins) and the symbol definitions, by a walk
// that keeps no stack of its own, however deep the file nests.
void Reader::IndexIds() {
    pugi::xml_node root = xml_.document_element();
    for (pugi::xml_node n = root; n;) {
        if (n.type() == pugi::node_element) {
            ++elements_;
            if (const char* id = n.attribute("id").value(); *id) ids_.try_emplace(id, n);
            std::string_view name = n.name();
            if (name == "symbol" || name.ends_with(":symbol")) symbol_nodes_.push_back(n);
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != root)
            n = n.parent();
        if (!n || n == root) break;
        n = n.next_sibling();
    }
}

const Namespaces* Reader::Scope(pugi::xml_node node, const Namespaces* outer) {
    const Namespaces* base = outer ? outer : &no_declarations_;
    Namespaces* made = nullptr;
    for (pugi::xml_attribute a : node.attributes()) {
        std::string_view name = a.name();
        if (name != "xmlns" && !name.starts_with("xmlns:")) continue;
        if (!made) made = &scopes_.emplace_back(*base);
        made->declarations.emplace_back(name == "xmlns" ? "" : name.substr(6), a.value());
    }
    return made ? made : base;
}

const Namespaces* Reader::ScopeFor(pugi::xml_node node) {
    auto it = scope_cache_.find(node.internal_object());
    if (it != scope_cache_.end()) return it->second;
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        // What lies deeper is refused anyway; the limit keeps lookups from deep inside cheap.
        if (chain.size() > size_t(kMaxDepth))
            Fail(node, "the drawing nests deeper than 256 levels");
        chain.push_back(n);
    }
    const Namespaces* scope = nullptr;
    for (auto n = chain.rbegin(); n != chain.rend(); ++n)
        scope = Scope(*n, scope);
    if (!scope) scope = &no_declarations_;
    scope_cache_[node.internal_object()] = scope;
    return scope;
}

pugi::xml_node Reader::DocumentData(pugi::xml_node root) {
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        Name name = Split(n.name(), *ScopeFor(n), true);
        if (name.ns == Ns::Qm && name.local == "document") return n;
    }
    return {};
}

bool Reader::IsSvg(pugi::xml_node node, std::string_view local, const Namespaces* ns) {
    if (node.type() != pugi::node_element) return false;
    Name n = Split(node.name(), *(ns ? Scope(node, ns) : ScopeFor(node)), true);
    return n.ns == Ns::Svg && n.local == local;
}

// ---- Styles and contexts ------------------------------------------------------------------

SvgStyle Reader::Cascade(const Attributes& attrs, const SvgStyle& parent) const {
    SvgStyle s = InheritedFrom(parent);
    attrs.ForEach([&](Ns ns, std::string_view name, std::string_view value) {
        if (ns == Ns::None) ApplyProperty(s, parent, name, value, viewport_);
        if (ns == Ns::Xml && name == "space") s.preserve_space = value == "preserve";
    });
    if (const char* style = attrs.Get(Ns::None, "style"))
        for (const Declaration& d : ParseStyleAttribute(style))
            ApplyProperty(s, parent, d.name, d.value, viewport_);
    return s;
}

Context Reader::Child(pugi::xml_node node, const Attributes& attrs, const Context& outer,
                      const Namespaces* ns) const {
    Context c = outer;
    c.ns = ns;
    ++c.depth;
    c.style = Cascade(attrs, outer.style);
    if (!c.style.mask.empty()) Fail(node, "masks are not supported");
    if (!c.style.filter.empty()) Fail(node, "filters are not supported");
    if (c.style.blend_mode < 0) Fail(node, "an unknown blend mode");
    if (c.style.non_scaling_stroke) Fail(node, "non-scaling strokes are not supported");
    if (c.style.clip_path == "#") Fail(node, "a clip-path that is not a reference");
    if (const char* t = attrs.Get(Ns::None, "transform")) {
        Matrix m;
        if (!ParseTransform(t, &m)) Fail(node, "bad transform \"" + std::string(t) + "\"");
        c.ctm = Multiply(outer.ctm, m);
        CheckMatrix(c.ctm, node);
    }
    return c;
}

ArtRef Reader::NewArtIn(ArtType type, ArtRef parent, pugi::xml_node node, PaintOrder order) {
    if (++objects_ > kMaxObjects) Fail(node, "more than 1000000 objects");
    ArtRef art;
    Check(NewArt(*doc_, type, order, parent, &art), node, "the object cannot go there");
    return art;
}

// ---- The page -----------------------------------------------------------------------------

void Reader::SetUpPage(pugi::xml_node root, const Attributes& a) {
    std::vector<double> box;
    bool has_box = a.Get(Ns::None, "viewBox");
    if (has_box) {
        box = Numbers(root, a.Text(Ns::None, "viewBox"), 4, "viewBox");
        if (!(box[2] > 0) || !(box[3] > 0)) Fail(root, "bad viewBox");
    }
    // width and height in points; percentages leave the size to the viewBox.
    auto side = [&](std::string_view name, int box_index) {
        std::string_view text = Trim(a.Text(Ns::None, name));
        double pt = -1;
        if (!text.empty() && text.back() != '%' && !ParsePoints(text, &pt))
            Fail(root, "bad " + std::string(name));
        if (pt < 0 && has_box) pt = box[box_index] * 0.75; // user units taken as pixels
        if (pt < 0) Fail(root, "the drawing has no size (width, height or viewBox)");
        if (!(pt > 0) || pt > kMaxPageSide) Fail(root, "a page size out of range");
        return pt;
    };
    double w = side("width", 2), h = side("height", 3);
    double sx = 0.75, sy = 0.75, tx = 0, ty = 0, vx = 0, vy = 0;
    viewport_ = {w / 0.75, h / 0.75};
    if (has_box) {
        vx = box[0], vy = box[1];
        viewport_ = {box[2], box[3]};
        sx = w / box[2], sy = h / box[3];
        std::string_view aspect = Trim(a.Text(Ns::None, "preserveAspectRatio"));
        if (aspect != "none") {
            bool slice = aspect.find("slice") != std::string_view::npos;
            double s = slice ? std::max(sx, sy) : std::min(sx, sy);
            auto align = [&](char axis) {
                size_t at = aspect.find(axis == 'x' ? "xM" : "YM");
                if (aspect.empty() || at == std::string_view::npos) return 0.5;
                std::string_view which = aspect.substr(at + 2, 2);
                return which == "in" ? 0.0 : which == "id" ? 0.5 : 1.0;
            };
            tx = (w - box[2] * s) * align('x');
            ty = (h - box[3] * s) * align('y');
            sx = sy = s;
        }
    }
    // The artboard: our own files say where it lies; other files put it at the origin.
    Rect board{0, h, w, 0};
    if (pugi::xml_node data = DocumentData(root); data)
        if (const char* b = data.attribute("artboard").value(); *b) {
            std::vector<double> v = Numbers(data, b, 4, "artboard");
            for (double x : v)
                if (!(std::fabs(x) <= kMaxCoordinate)) Fail(data, "an artboard out of range");
            if (!(v[2] - v[0] > 0 && v[1] - v[3] > 0 && v[2] - v[0] <= kMaxPageSide &&
                  v[1] - v[3] <= kMaxPageSide))
                Fail(data, "an artboard of no or absurd size");
            board = {v[0], v[1], v[2], v[3]};
        }
    doc_->state.artboard = board;
    root_ = {sx, 0, 0, -sy, board.left + tx - sx * vx, board.top - ty + sy * vy};
    if (!Invert(root_, &root_inverse_)) Fail(root, "a page size out of range");
}

// ---- Document data of our own -------------------------------------------------------------

bool Reader::ReadQmColor(pugi::xml_node node, const Attributes& a, Ns ns, std::string_view prefix,
                         Color* color) const {
    std::string p(prefix);
    auto get = [&](const char* key) { return a.Get(ns, p + key); };
    std::string what = (ns == Ns::Qm ? "qm:" : "") + p;
    Color c;
    if (const char* name = get("custom")) {
        c.kind = ColorKind::Custom;
        c.custom = CustomColorByName(*doc_, name);
        if (!c.custom) Fail(node, "the custom colour \"" + std::string(name) + "\" is not defined");
        if (const char* tint = get("tint")) c.tint = Number(node, tint, what + "tint");
    } else if (const char* cmyk = get("cmyk")) {
        std::vector<double> v = Numbers(node, cmyk, 4, what + "cmyk");
        c.kind = ColorKind::Four;
        c.cyan = v[0], c.magenta = v[1], c.yellow = v[2], c.black = v[3];
    } else if (const char* gray = get("gray")) {
        c.kind = ColorKind::Gray;
        c.gray = Number(node, gray, what + "gray");
    } else if (const char* rgb = get("rgb")) {
        std::vector<double> v = Numbers(node, rgb, 3, what + "rgb");
        c.kind = ColorKind::Three;
        c.red = v[0], c.green = v[1], c.blue = v[2];
    } else if (const char* gradient = get("gradient")) {
        double index = Number(node, gradient, what + "gradient");
        if (index < 0 || index >= double(qm_gradients_.size()) || index != std::floor(index))
            Fail(node, "bad " + what + "gradient");
        std::vector<double> g =
            Numbers(node, a.Text(ns, p + "gradient-paint"), 12, what + "gradient-paint");
        c.kind = ColorKind::Gradient;
        c.gradient = {qm_gradients_[size_t(index)],           {g[0], g[1]}, g[2], g[3],
                      {g[6], g[7], g[8], g[9], g[10], g[11]}, g[4],         g[5]};
    } else if (const char* pattern = get("pattern")) {
        double index = Number(node, pattern, what + "pattern");
        if (index < 0 || index >= double(qm_patterns_.size()) || index != std::floor(index))
            Fail(node, "bad " + what + "pattern");
        c.kind = ColorKind::Pattern;
        c.pattern = qm_patterns_[size_t(index)];
    } else {
        return false;
    }
    *color = c;
    return true;
}

void Reader::ReadDocumentData(pugi::xml_node node) {
    own_file_ = true;
    const Namespaces* ns = ScopeFor(node);
    Attributes a(node, *ns);
    DocumentState& s = doc_->state;
    if (const char* units = a.Get(Ns::None, "ruler-units")) {
        double u = Number(node, units, "ruler-units");
        if (u != std::floor(u) || std::fabs(u) > 32767) Fail(node, "bad ruler-units");
        s.ruler_units = int16_t(u);
    }
    s.file_path = a.Text(Ns::None, "file-path");
    s.file_format = a.Text(Ns::None, "file-format");
    s.file_format_parameters = a.Text(Ns::None, "file-format-parameters");
    for (pugi::xml_node n : node.children()) {
        if (n.type() != pugi::node_element) continue;
        const Namespaces* cns = Scope(n, ns);
        Name name = Split(n.name(), *cns, true);
        if (name.ns != Ns::Qm) continue;
        Attributes c(n, *cns);
        if (name.local == "custom-color") {
            CustomColor color;
            color.name = c.Text(Ns::None, "name");
            color.display_name = c.Text(Ns::None, "display-name");
            color.spot = c.Text(Ns::None, "spot") != "false";
            ReadQmColor(n, c, Ns::None, "", &color.definition);
            Check(NewCustomColor(*doc_, color, nullptr), n, "a bad custom colour");
        } else if (name.local == "gradient") {
            Gradient g;
            g.name = c.Text(Ns::None, "name");
            std::string_view type = c.Text(Ns::None, "type");
            if (type != "linear" && type != "radial") Fail(n, "bad gradient type");
            g.type = type == "radial" ? GradientType::Radial : GradientType::Linear;
            for (pugi::xml_node stop : n.children()) {
                const Namespaces* sns = Scope(stop, cns);
                if (Split(stop.name(), *sns, true).local != "stop") continue;
                Attributes sa(stop, *sns);
                GradientStop st;
                st.ramp_point = Number(stop, sa.Text(Ns::None, "ramp"), "ramp");
                if (const char* m = sa.Get(Ns::None, "midpoint"))
                    st.midpoint = Number(stop, m, "midpoint");
                if (const char* o = sa.Get(Ns::None, "opacity"))
                    st.opacity = Number(stop, o, "opacity");
                ReadQmColor(stop, sa, Ns::None, "", &st.color);
                g.stops.push_back(st);
            }
            GradientRef ref;
            Check(NewGradient(*doc_, g, &ref), n, "a bad gradient");
            qm_gradients_.push_back(ref);
        } else if (name.local == "pattern") {
            Pattern p;
            p.name = c.Text(Ns::None, "name");
            ReadQmColor(n, c, Ns::None, "", &p.first_color);
            PatternRef ref;
            Check(NewPattern(*doc_, p, &ref), n, "a bad pattern");
            qm_patterns_.push_back(ref);
        } else if (name.local == "swatch") {
            Swatch sw;
            sw.name = c.Text(Ns::None, "name");
            ReadQmColor(n, c, Ns::None, "", &sw.color);
            Check(InsertSwatch(*doc_, -1, sw), n, "a bad swatch");
        } else if (name.local == "current-style") {
            Context ctx;
            ctx.ctm = root_;
            ctx.ns = cns;
            ctx.style = Cascade(c, root_style_);
            PathStyle style = BuildStyle(n, c, ctx, nullptr);
            // The document checks a style where it is set: on a path made for the purpose.
            ArtRef probe = NewArtIn(ArtType::Path, {}, n, PaintOrder::AboveAll);
            Check(SetStyle(*doc_, probe, style), n, "a bad current style");
            DisposeArt(*doc_, probe);
            --objects_;
            s.current_style = style;
        }
    }
}

// ---- Art common to every element ----------------------------------------------------------

void Reader::Tags(pugi::xml_node node, ArtRef art, const Namespaces* ns) {
    for (pugi::xml_node n : node.children()) {
        if (n.type() != pugi::node_element) continue;
        const Namespaces* cns = Scope(n, ns);
        Name name = Split(n.name(), *cns, true);
        if (name.ns != Ns::Qm || name.local != "tag") continue;
        Attributes a(n, *cns);
        Tag tag{std::string(a.Text(Ns::None, "name")), std::string(a.Text(Ns::None, "type")),
                std::string(a.Text(Ns::None, "value"))};
        Check(SetTag(*doc_, art, tag), n, "a bad tag");
    }
}

void Reader::Common(ArtRef art, pugi::xml_node node, const Attributes& a, const SvgStyle& style,
                    const Namespaces* ns, bool leaf) {
    Art* x = EditArt(*doc_, art);
    if (style.display_none || (leaf && !style.visible)) x->attributes |= kHidden;
    if (a.True(Ns::Sodipodi, "insensitive")) x->attributes |= kLocked;
    if (const char* flags = a.Get(Ns::Qm, "flags")) {
        double f = Number(node, flags, "qm:flags");
        if (f < 0 || f > 4294967295.0 || f != std::floor(f)) Fail(node, "bad qm:flags");
        x->attributes |= uint32_t(f) & ~(kSelected | kLocked | kHidden);
    }
    x->opacity = style.opacity;
    x->blend_mode = style.blend_mode;
    if (const char* mode = a.Get(Ns::Qm, "blend-mode")) {
        double m = Number(node, mode, "qm:blend-mode");
        if (m != std::floor(m) || std::fabs(m) > 1e9) Fail(node, "bad qm:blend-mode");
        x->blend_mode = int(m);
    }
    x->isolated = style.isolate;
    x->knockout = a.True(Ns::Qm, "knockout");
    x->art_style = a.Text(Ns::Qm, "art-style");
    Tags(node, art, ns);
}

// ---- Layers -------------------------------------------------------------------------------

void Reader::Layer(pugi::xml_node node, LayerRef layer, const Context& outer) {
    const Namespaces* ns = Scope(node, outer.ns);
    Attributes a(node, *ns);
    Context ctx = Child(node, a, outer, ns);
    qmdoc::Layer* l = EditLayer(*doc_, layer);
    if (const char* label = a.Get(Ns::Inkscape, "label"))
        l->title = label;
    else if (const char* id = a.Get(Ns::None, "id"))
        l->title = id;
    l->visible = !ctx.style.display_none;
    l->editable = !a.True(Ns::Sodipodi, "insensitive");
    l->preview = a.Text(Ns::Qm, "preview") != "false";
    l->printed = a.Text(Ns::Qm, "printed") != "false";
    l->is_template = a.True(Ns::Qm, "template");
    ArtRef group = FirstArtOfLayer(*doc_, layer);
    SvgStyle art_style = ctx.style;
    art_style.display_none = false; // the layer's, not its group's
    Common(group, node, a, art_style, ctx.ns, false);
    Art* g = EditArt(*doc_, group);
    g->attributes &= ~(kLocked | kHidden);
    if (a.True(Ns::Qm, "group-hidden")) g->attributes |= kHidden;
    if (a.True(Ns::Qm, "group-locked")) g->attributes |= kLocked;
    Fill(node, a, group, ctx);
}

void Reader::ReadLayers(pugi::xml_node root, const Context& ctx) {
    LayerRef first = NthLayer(*doc_, 0); // the new document's own, dropped once others exist
    LayerRef loose;                      // the layer drawing outside layers goes to
    int made = 0;
    auto new_layer = [&] {
        LayerRef layer;
        Check(InsertLayer(*doc_, {}, PaintOrder::AboveAll, &layer), root, "too many layers");
        ++made;
        return layer;
    };
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        const Namespaces* ns = Scope(n, ctx.ns);
        Name name = Split(n.name(), *ns, true);
        if (name.ns != Ns::Svg) continue;
        if (name.local == "g" &&
            std::string_view(Attributes(n, *ns).Text(Ns::Inkscape, "groupmode")) == "layer") {
            loose = {};
            Layer(n, new_layer(), ctx);
            continue;
        }
        bool draws = name.local == "g" || name.local == "a" || IsShape(name.local) ||
                     name.local == "text" || name.local == "image" || name.local == "use";
        bool refused = std::any_of(std::begin(kRefusals), std::end(kRefusals),
                                   [&](const Refusal& r) { return r.element == name.local; });
        if (!draws && !refused && name.local != "style") continue;
        if (!loose) {
            loose = new_layer();
            EditLayer(*doc_, loose)->title = "Layer " + std::to_string(made);
        }
        Element(n, FirstArtOfLayer(*doc_, loose), ctx);
    }
    if (made > 0) DeleteLayer(*doc_, first);
}

// ---- Groups and clipping ------------------------------------------------------------------

void Reader::Element(pugi::xml_node node, ArtRef parent, const Context& outer) {
    if (node.type() != pugi::node_element) return;
    if (outer.depth >= kMaxDepth) Fail(node, "the drawing nests deeper than 256 levels");
    const Namespaces* ns = Scope(node, outer.ns);
    Name name = Split(node.name(), *ns, true);
    if (name.ns != Ns::Svg) return; // other vocabularies draw nothing
    for (const Refusal& r : kRefusals)
        if (name.local == r.element) Fail(node, std::string(r.reason));
    if (name.local == "style") {
        if (!Trim(node.text().get()).empty()) Fail(node, "style sheets are not supported");
        return;
    }
    if (name.local == "textPath") Fail(node, "text on a path is not supported");
    Kind kind = name.local == "g" || name.local == "a" ? Kind::Group
                : IsShape(name.local)                  ? Kind::Shape
                : name.local == "text"                 ? Kind::Text
                : name.local == "image"                ? Kind::Image
                : name.local == "use"                  ? Kind::Use
                                                       : Kind::Ignore;
    if (kind == Kind::Ignore) return;
    Attributes a(node, *ns);
    Context ctx = Child(node, a, outer, ns);
    // Other elements than groups are clipped through a clipped group of their own.
    ArtRef target = parent;
    bool wrap = !ctx.style.clip_path.empty() && kind != Kind::Group;
    if (wrap) {
        target = NewArtIn(ArtType::Group, parent, node);
        EditArt(*doc_, target)->clipped = true;
    }
    switch (kind) {
    case Kind::Group:
        Group(node, a, target, ctx);
        break;
    case Kind::Shape:
        Shape(node, a, name.local, target, ctx);
        break;
    case Kind::Text:
        Text(node, a, target, ctx);
        break;
    case Kind::Image:
        Image(node, a, target, ctx);
        break;
    case Kind::Use:
        Use(node, a, target, ctx);
        break;
    default:
        break;
    }
    if (wrap) Clip(node, ctx.style.clip_path, target, ctx);
}

void Reader::Group(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    ArtType type = ArtType::Group;
    if (const char* t = a.Get(Ns::Qm, "type")) {
        type = TypeByName(t);
        if (type == ArtType::Any || type == ArtType::Placed || type == ArtType::LegacyText)
            Fail(node, "an unknown qm:type \"" + std::string(t) + "\"");
    }
    // Art of a type unknown to the document is made as a group and given its type once full.
    bool unknown = type == ArtType::Unknown;
    if (unknown) type = ArtType::Group;
    ArtRef art = NewArtIn(type, parent, node);
    Common(art, node, a, ctx.style, ctx.ns, false);
    if (type == ArtType::PluginArt) {
        EditArt(*doc_, art)->plugin_name = a.Text(Ns::Qm, "plugin");
        ArtRef result = GetArt(*doc_, art)->plugin_result;
        for (pugi::xml_node n : node.children()) {
            const Namespaces* ns = Scope(n, ctx.ns);
            if (!IsSvg(n, "g", ctx.ns)) continue;
            Attributes ra(n, *ns);
            if (ra.Text(Ns::Qm, "role") != "result") continue;
            Context rc = Child(n, ra, ctx, ns);
            Common(result, n, ra, rc.style, rc.ns, false);
            Fill(n, ra, result, rc);
        }
    } else if (type == ArtType::Group || type == ArtType::CompoundPath) {
        Fill(node, a, art, ctx);
    }
    if (unknown) EditArt(*doc_, art)->type = ArtType::Unknown;
}

void Reader::Fill(pugi::xml_node node, const Attributes& a, ArtRef art, const Context& ctx) {
    const std::string& clip = ctx.style.clip_path;
    // Our own files keep a group's clipping paths where they stand among its children, each in
    // a clipPath of its own; the one the group names takes in the others by use.
    pugi::xml_node named;
    std::unordered_set<const void*> placed;
    if (auto it = ids_.find(clip); !clip.empty() && it != ids_.end() &&
                                   it->second.parent() == node && IsSvg(it->second, "clipPath")) {
        named = it->second;
        for (pugi::xml_node use : named.children()) {
            if (!IsSvg(use, "use")) continue;
            std::string_view href = Attributes(use, *ScopeFor(use)).Href();
            auto target = href.starts_with("#") ? ids_.find(href.substr(1)) : ids_.end();
            if (target == ids_.end()) continue;
            pugi::xml_node holder = target->second.parent();
            if (holder != named && holder.parent() == node && IsSvg(holder, "clipPath"))
                placed.insert(target->second.internal_object());
        }
    }
    for (pugi::xml_node n : node.children()) {
        if (n == named) {
            ClipContent(n, art, ctx, placed, false);
        } else if (!placed.empty() && IsSvg(n, "clipPath", ctx.ns)) {
            ClipContent(n, art, ctx, placed, true);
        } else {
            Element(n, art, ctx);
        }
    }
    if (!clip.empty() && !named) Clip(node, clip, art, ctx);
    if (!clip.empty() || a.True(Ns::Qm, "clipped")) EditArt(*doc_, art)->clipped = true;
}

void Reader::Clip(pugi::xml_node node, const std::string& id, ArtRef group, const Context& ctx) {
    auto it = ids_.find(id);
    if (it == ids_.end() || !IsSvg(it->second, "clipPath"))
        Fail(node, "clip-path refers to #" + id + ", which is not a clip path");
    EditArt(*doc_, group)->clipped = true;
    ClipContent(it->second, group, ctx, {}, false);
}

void Reader::ClipContent(pugi::xml_node clip, ArtRef group, const Context& ctx,
                         const std::unordered_set<const void*>& placed, bool only_placed) {
    if (ctx.depth >= kMaxDepth) Fail(clip, "the drawing nests deeper than 256 levels");
    const Namespaces* ns = ScopeFor(clip);
    Attributes a(clip, *ns);
    if (a.Text(Ns::None, "clipPathUnits") == "objectBoundingBox")
        Fail(clip, "clip paths in bounding-box units are not supported");
    Context c = ctx;
    c.ns = ns;
    c.in_clip = true;
    ++c.depth;
    c.style = Cascade(a, root_style_);
    if (!c.style.clip_path.empty()) Fail(clip, "clip paths clipped in turn are not supported");
    if (const char* t = a.Get(Ns::None, "transform")) {
        Matrix m;
        if (!ParseTransform(t, &m)) Fail(clip, "bad transform \"" + std::string(t) + "\"");
        c.ctm = Multiply(ctx.ctm, m);
    }
    int made = 0;
    for (pugi::xml_node n : clip.children()) {
        if (only_placed) {
            if (placed.count(n.internal_object())) made += ClipChild(n, group, c);
        } else if (IsSvg(n, "use", ns) &&
                   placed.count(UseTarget(n, Attributes(n, *ns)).internal_object())) {
            ++made; // read where it stands
        } else {
            made += ClipChild(n, group, c);
        }
    }
    if (made == 0) Fail(clip, "an empty clip path is not supported");
}

// A clipping path from one child of a clipPath; the count made (0 or 1).
int Reader::ClipChild(pugi::xml_node node, ArtRef group, const Context& outer) {
    if (node.type() != pugi::node_element) return 0;
    if (outer.depth >= kMaxDepth) Fail(node, "the drawing nests deeper than 256 levels");
    const Namespaces* ns = Scope(node, outer.ns);
    Name name = Split(node.name(), *ns, true);
    if (name.ns != Ns::Svg) return 0;
    if (name.local == "g" || name.local == "image")
        Fail(node, "groups and images inside clip paths are not supported");
    bool shape = IsShape(name.local);
    if (!shape && name.local != "text" && name.local != "use") return 0;
    Attributes a(node, *ns);
    Context c = Child(node, a, outer, ns);
    if (!c.style.clip_path.empty()) Fail(node, "clip paths clipped in turn are not supported");
    if (c.style.display_none || (!c.style.visible && name.local != "use")) return 0;
    if (shape)
        Shape(node, a, name.local, group, c);
    else if (name.local == "text")
        Text(node, a, group, c);
    else {
        pugi::xml_node target = UseTarget(node, a);
        if (IsSvg(target, "symbol")) Fail(node, "symbols inside clip paths are not supported");
        c.ctm = Multiply(c.ctm, Translation(Length(node, a, "x", Axis::X, 0, c),
                                            Length(node, a, "y", Axis::Y, 0, c)));
        expanding_.insert(node.internal_object());
        int made = ClipChild(target, group, c);
        expanding_.erase(node.internal_object());
        return made;
    }
    return 1;
}

// ---- Paths and paint ----------------------------------------------------------------------

std::string Reader::ShapeData(pugi::xml_node node, const Attributes& a, std::string_view local,
                              const Context& c) const {
    auto len = [&](const char* name, Axis axis, double fallback = 0) {
        return Length(node, a, name, axis, fallback, c);
    };
    auto n = [](double v) { return FormatNumber(v) + " "; };
    if (local == "path") return std::string(a.Text(Ns::None, "d"));
    if (local == "rect") {
        double w = len("width", Axis::X), h = len("height", Axis::Y);
        if (w < 0 || h < 0) Fail(node, "a rect of negative size");
        bool has_rx = a.Get(Ns::None, "rx") && a.Text(Ns::None, "rx") != "auto";
        bool has_ry = a.Get(Ns::None, "ry") && a.Text(Ns::None, "ry") != "auto";
        double rx = has_rx ? len("rx", Axis::X) : 0, ry = has_ry ? len("ry", Axis::Y) : 0;
        if (!has_rx) rx = ry;
        if (!has_ry) ry = rx;
        return RectPathData(len("x", Axis::X), len("y", Axis::Y), w, h, std::max(rx, 0.0),
                            std::max(ry, 0.0));
    }
    if (local == "circle" || local == "ellipse") {
        double cx = len("cx", Axis::X), cy = len("cy", Axis::Y), rx, ry;
        if (local == "circle") {
            rx = ry = len("r", Axis::Other);
        } else {
            bool has_rx = a.Get(Ns::None, "rx") && a.Text(Ns::None, "rx") != "auto";
            bool has_ry = a.Get(Ns::None, "ry") && a.Text(Ns::None, "ry") != "auto";
            rx = has_rx ? len("rx", Axis::X) : 0;
            ry = has_ry ? len("ry", Axis::Y) : 0;
            if (!has_rx) rx = ry;
            if (!has_ry) ry = rx;
        }
        if (rx < 0 || ry < 0) Fail(node, "a negative radius");
        return EllipsePathData(cx, cy, rx, ry);
    }
    if (local == "line")
        return "M" + n(len("x1", Axis::X)) + n(len("y1", Axis::Y)) + "L" + n(len("x2", Axis::X)) +
               n(len("y2", Axis::Y));
    std::vector<double> points; // polyline, polygon
    if (!ParseNumberList(a.Text(Ns::None, "points"), &points) || points.size() % 2 != 0)
        Fail(node, "bad points");
    std::string d;
    for (size_t i = 0; i < points.size(); i += 2)
        d += (i == 0 ? "M" : "L") + n(points[i]) + n(points[i + 1]);
    if (!d.empty() && local == "polygon") d += "Z";
    return d;
}

void Reader::Shape(pugi::xml_node node, const Attributes& a, std::string_view local, ArtRef parent,
                   const Context& ctx) {
    if (!ctx.style.marker.empty()) Fail(node, "markers are not supported");
    if (!ctx.style.paint_order.empty() && !ctx.style.paint_order.starts_with("fill"))
        Fail(node, "strokes painted under fills are not supported");
    std::string d = ShapeData(node, a, local, ctx);
    std::vector<Subpath> subpaths;
    std::string error;
    bool empty = Trim(d).empty();
    if (empty && local != "path") return; // a shape of no size draws nothing
    if (empty && !a.True(Ns::Qm, "empty")) Fail(node, "a path without segments");
    if (!empty && !ParsePathData(d, &subpaths, &error)) Fail(node, error);
    if (!empty && subpaths.empty()) Fail(node, "a path without segments");
    Box bounds;
    bool has_bounds = CurveBounds(subpaths, &bounds);
    for (Subpath& sp : subpaths) {
        if (sp.segments.size() > size_t(kMaxSegments))
            Fail(node, "a path of more than 32767 points is not supported");
        for (Segment& s : sp.segments) {
            s.p = Page(ctx.ctm, s.p, node);
            s.in = Page(ctx.ctm, s.in, node);
            s.out = Page(ctx.ctm, s.out, node);
        }
    }
    if (const char* nodes = a.Get(Ns::Qm, "nodes")) {
        std::string_view types = nodes;
        size_t at = 0;
        for (size_t i = 0; i < subpaths.size(); ++i) {
            for (Segment& s : subpaths[i].segments) {
                if (at >= types.size() || (types[at] != 'c' && types[at] != 's'))
                    Fail(node, "bad qm:nodes");
                s.corner = types[at++] == 'c';
            }
            if (i + 1 < subpaths.size() && (at >= types.size() || types[at++] != ' '))
                Fail(node, "bad qm:nodes");
        }
        if (at != types.size()) Fail(node, "bad qm:nodes");
    }
    if (const char* ends = a.Get(Ns::Qm, "ends")) {
        std::string_view rest = ends;
        for (Subpath& sp : subpaths) {
            size_t comma = rest.find(',');
            std::vector<double> v = Numbers(node, rest.substr(0, comma), 4, "qm:ends");
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (sp.closed) continue;
            sp.segments.front().in = Page(ctx.ctm, {v[0], v[1]}, node);
            sp.segments.back().out = Page(ctx.ctm, {v[2], v[3]}, node);
        }
    }
    PathStyle style = BuildStyle(node, a, ctx, has_bounds ? &bounds : nullptr);
    bool compound = subpaths.size() > 1 || a.Text(Ns::Qm, "type") == "compound-path";
    if (!compound && a.Get(Ns::Qm, "type")) Fail(node, "an unknown qm:type on a path");
    auto fill_path = [&](ArtRef path, const Subpath& sp) {
        Check(SetSegments(*doc_, path, 0, int(sp.segments.size()), sp.segments.data()), node,
              "a bad path");
        SetClosed(*doc_, path, sp.closed);
    };
    ArtRef art;
    if (!compound) {
        art = NewArtIn(ArtType::Path, parent, node);
        if (!subpaths.empty()) fill_path(art, subpaths[0]);
    } else {
        art = NewArtIn(ArtType::CompoundPath, parent, node);
        for (const Subpath& sp : subpaths)
            fill_path(NewArtIn(ArtType::Path, art, node, PaintOrder::InsideOnBottom), sp);
    }
    Check(SetStyle(*doc_, art, style), node, "paint values out of range");
    Common(art, node, a, ctx.style, ctx.ns, true);
}

PathStyle Reader::BuildStyle(pugi::xml_node node, const Attributes& a, const Context& ctx,
                             const Box* bounds, bool object_space) {
    const SvgStyle& st = ctx.style;
    PathStyle s;
    // Paths that clip in other programs' files carry no paint of their own here.
    bool unpainted = ctx.in_clip && !own_file_;
    s.fill_paint =
        !unpainted && Paint(node, a, st.fill, st.fill_opacity, "fill", ctx, bounds, &s.fill.color);
    s.stroke_paint = !unpainted && Paint(node, a, st.stroke, st.stroke_opacity, "stroke", ctx,
                                         bounds, &s.stroke.color);
    s.fill.overprint = a.True(Ns::Qm, "fill-overprint");
    s.stroke.overprint = a.True(Ns::Qm, "stroke-overprint");
    s.even_odd = ctx.in_clip ? st.clip_even_odd : st.fill_even_odd;

    // Stroke widths are one number on the page: the scale must be the same both ways.
    const Matrix& m = ctx.ctm;
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    double scale = object_space ? 1 : std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    bool uniform = object_space || (std::fabs(sx - sy) <= 1e-6 * std::max(sx, sy) &&
                                    std::fabs(m.a * m.c + m.b * m.d) <= 1e-6 * sx * sy);
    if (s.stroke_paint && !uniform)
        Fail(node, "strokes under a non-uniform scale are not supported");
    StrokeStyle& k = s.stroke;
    k.width = st.stroke_width * scale;
    double total = 0;
    for (double d : st.dash) {
        if (d < 0) Fail(node, "a negative dash length");
        total += d;
    }
    if (total > 0) {
        if (st.dash.size() > 6)
            Fail(node, "dash patterns of more than 6 lengths are not supported");
        for (double d : st.dash)
            k.dash.push_back(d * scale);
    }
    k.dash_offset = st.dash_offset * scale;
    k.cap = st.cap;
    k.join = st.join;
    k.miter_limit = st.miter_limit;
    s.clip = ctx.in_clip || a.True(Ns::Qm, "clip");
    s.lock_clip = a.True(Ns::Qm, "lock-clip");
    if (const char* r = a.Get(Ns::Qm, "resolution"))
        s.resolution = Number(node, r, "qm:resolution");
    if (!std::isfinite(k.width) || !std::isfinite(k.dash_offset) || k.width > kMaxCoordinate)
        Fail(node, "a stroke out of range");
    return s;
}

bool Reader::Solid(pugi::xml_node node, Rgb rgb, double alpha, std::string_view which,
                   Color* color) const {
    if (alpha == 0) return false;
    if (alpha != 1) Fail(node, "semi-transparent " + std::string(which) + "s are not supported");
    color->kind = ColorKind::Three;
    color->red = rgb.red, color->green = rgb.green, color->blue = rgb.blue;
    return true;
}

bool Reader::Paint(pugi::xml_node node, const Attributes& a, const SvgPaint& paint, double opacity,
                   std::string_view which, const Context& ctx, const Box* bounds, Color* color) {
    if (paint.kind == SvgPaint::None) return false;
    if (ReadQmColor(node, a, Ns::Qm, std::string(which) + "-", color)) return true;
    SvgPaint::Kind kind = paint.kind;
    Rgb rgb = paint.rgb;
    double alpha = paint.alpha;
    if (kind == SvgPaint::Url) {
        auto it = ids_.find(paint.url);
        if (it != ids_.end()) {
            if (IsSvg(it->second, "linearGradient") || IsSvg(it->second, "radialGradient"))
                return GradientPaint(node, it->second, opacity, which, ctx, bounds, color);
            if (IsSvg(it->second, "pattern")) Fail(node, "pattern fills are not supported");
        }
        kind = paint.fallback; // what SVG paints where the reference is missing
        rgb = paint.fallback_rgb;
        alpha = paint.fallback_alpha;
    }
    if (kind == SvgPaint::None) return false;
    if (kind == SvgPaint::CurrentColor) {
        rgb = ctx.style.color;
        alpha = ctx.style.color_alpha;
    }
    return Solid(node, rgb, alpha * opacity, which, color);
}

bool Reader::GradientPaint(pugi::xml_node node, pugi::xml_node gradient, double opacity,
                           std::string_view which, const Context& ctx, const Box* bounds,
                           Color* color) {
    // The element and those it takes attributes and stops from through href.
    std::vector<pugi::xml_node> chain;
    std::vector<Attributes> attrs;
    for (pugi::xml_node g = gradient; g;) {
        if (!IsSvg(g, "linearGradient") && !IsSvg(g, "radialGradient")) break;
        if (std::find(chain.begin(), chain.end(), g) != chain.end() || chain.size() > 32)
            Fail(g, "gradients that refer to each other in a loop");
        chain.push_back(g);
        attrs.emplace_back(g, *ScopeFor(g));
        std::string_view href = attrs.back().Href();
        auto it = href.starts_with("#") ? ids_.find(href.substr(1)) : ids_.end();
        g = it == ids_.end() ? pugi::xml_node() : it->second;
    }
    auto get = [&](std::string_view name) -> const char* {
        for (const Attributes& at : attrs)
            if (const char* v = at.Get(Ns::None, name)) return v;
        return nullptr;
    };
    if (const char* spread = get("spreadMethod"); spread && std::string_view(spread) != "pad")
        Fail(node, "repeating gradients are not supported");
    bool bbox_units =
        !get("gradientUnits") || std::string_view(get("gradientUnits")) != "userSpaceOnUse";
    Matrix transform;
    if (const char* t = get("gradientTransform"); t && !ParseTransform(t, &transform))
        Fail(gradient, "bad gradientTransform");

    std::vector<GradientStop> stops;
    for (pugi::xml_node g : chain) {
        for (pugi::xml_node s : g.children()) {
            if (!IsSvg(s, "stop")) continue;
            Attributes sa(s, *ScopeFor(s));
            SvgStyle ss = Cascade(sa, root_style_);
            double offset = 0;
            std::string_view o = Trim(sa.Text(Ns::None, "offset"));
            bool percent = !o.empty() && o.back() == '%';
            if (!o.empty() && !ParseNumber(percent ? o.substr(0, o.size() - 1) : o, &offset))
                Fail(s, "bad stop offset");
            offset = std::clamp(percent ? offset / 100 : offset, 0.0, 1.0);
            if (!stops.empty()) offset = std::max(offset, stops.back().ramp_point / 100);
            GradientStop stop;
            stop.ramp_point = offset * 100;
            stop.opacity = ss.stop_alpha * ss.stop_opacity;
            stop.color.kind = ColorKind::Three;
            stop.color.red = ss.stop_color.red, stop.color.green = ss.stop_color.green;
            stop.color.blue = ss.stop_color.blue;
            stops.push_back(stop);
        }
        if (!stops.empty()) break;
    }
    if (opacity == 0 || stops.empty()) return false;
    if (opacity != 1) Fail(node, "semi-transparent " + std::string(which) + "s are not supported");
    auto solid = [&](const GradientStop& s) {
        Rgb rgb{s.color.red, s.color.green, s.color.blue};
        return Solid(node, rgb, s.opacity, which, color);
    };
    if (stops.size() == 1) return solid(stops[0]);

    Matrix units;
    if (bbox_units) {
        if (!bounds) Fail(node, "gradients in bounding-box units on text are not supported");
        double w = bounds->x1 - bounds->x0, h = bounds->y1 - bounds->y0;
        if (w <= 0 || h <= 0) return false; // SVG draws nothing there
        units = {w, 0, 0, h, bounds->x0, bounds->y0};
    }
    auto coord = [&](std::string_view name, const char* fallback, Axis axis) {
        const char* v = get(name);
        std::string_view text = Trim(v ? v : fallback);
        double value = 0;
        if (bbox_units && text.ends_with("%")) {
            if (!ParseNumber(text.substr(0, text.size() - 1), &value))
                Fail(gradient, "bad " + std::string(name));
            return value / 100;
        }
        if (!ParseLength(text, axis, ctx.style.font_size, viewport_, &value))
            Fail(gradient, "bad " + std::string(name));
        return value;
    };
    bool radial = IsSvg(gradient, "radialGradient");
    qmdoc::GradientPaint paint;
    paint.matrix = Multiply(ctx.ctm, Multiply(units, transform));
    CheckMatrix(paint.matrix, node);
    constexpr double kDegrees = 180 / std::numbers::pi;
    if (radial) {
        double cx = coord("cx", "50%", Axis::X), cy = coord("cy", "50%", Axis::Y);
        double r = coord("r", "50%", Axis::Other);
        const char* fx = get("fx");
        const char* fy = get("fy");
        double focus_x = fx ? coord("fx", "0", Axis::X) : cx;
        double focus_y = fy ? coord("fy", "0", Axis::Y) : cy;
        if (get("fr") && coord("fr", "0", Axis::Other) != 0)
            Fail(node, "gradients with a focal radius are not supported");
        if (r < 0) return false;
        if (r == 0) return solid(stops.back());
        paint.origin = {cx, cy};
        paint.length = r;
        paint.highlight_length = std::hypot(focus_x - cx, focus_y - cy) / r;
        paint.highlight_angle = std::atan2(focus_y - cy, focus_x - cx) * kDegrees;
    } else {
        double x1 = coord("x1", "0%", Axis::X), y1 = coord("y1", "0%", Axis::Y);
        double x2 = coord("x2", "100%", Axis::X), y2 = coord("y2", "0%", Axis::Y);
        double length = std::hypot(x2 - x1, y2 - y1);
        if (length == 0) return solid(stops.back());
        paint.origin = {x1, y1};
        paint.length = length;
        paint.angle = std::atan2(y2 - y1, x2 - x1) * kDegrees;
    }
    std::string_view id = gradient.attribute("id").value();
    auto known = svg_gradients_.find(id);
    if (known == svg_gradients_.end()) {
        Gradient g;
        g.name = std::string(id);
        g.type = radial ? GradientType::Radial : GradientType::Linear;
        g.stops = stops;
        GradientRef ref;
        Check(NewGradient(*doc_, g, &ref), gradient, "a bad gradient");
        known = svg_gradients_.emplace(id, ref).first;
    }
    paint.gradient = known->second;
    color->kind = ColorKind::Gradient;
    color->gradient = paint;
    return true;
}

// ---- Text ---------------------------------------------------------------------------------

namespace {

// SVG's white space handling: by default line breaks go, tabs become spaces and runs of
// spaces one; preserved text keeps its spaces and tabs, line breaks becoming spaces.
std::string Spaces(std::string_view raw, bool preserve) {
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

} // namespace

void Reader::TextChars(pugi::xml_node node, std::string_view raw, const Context& ctx,
                       TextGather& text) {
    if (ctx.style.display_none) return;
    const SvgStyle& st = ctx.style;
    std::string chars = Spaces(raw, st.preserve_space);
    if (chars.empty()) return;
    if (!text.started) {
        text.started = true;
        text.lines.emplace_back();
    }
    if (!EqualsNoCase(st.text_anchor, "start"))
        Fail(node, "text that is centred or set to the right is not supported");
    if (!EqualsNoCase(st.font_weight, "normal") && st.font_weight != "400")
        Fail(node, "bold text is not supported");
    if (!EqualsNoCase(st.font_style, "normal")) Fail(node, "italic text is not supported");
    if (!text.have_look) {
        text.look = st;
        text.have_look = true;
    } else if (!SameTextLook(text.look, st)) {
        Fail(node, "text in more than one style is not supported");
    }
    std::string& line = text.lines.back();
    if (!st.preserve_space && !line.empty() && line.back() == ' ' && chars[0] == ' ')
        chars.erase(0, 1);
    line += chars;
}

void Reader::GatherText(pugi::xml_node node, const Context& ctx, TextGather& text) {
    for (pugi::xml_node n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            TextChars(node, n.value(), ctx, text);
            continue;
        }
        if (n.type() != pugi::node_element) continue;
        if (ctx.depth >= kMaxDepth) Fail(n, "the drawing nests deeper than 256 levels");
        const Namespaces* ns = Scope(n, ctx.ns);
        Name name = Split(n.name(), *ns, true);
        if (name.ns != Ns::Svg) continue;
        if (name.local == "textPath") Fail(n, "text on a path is not supported");
        if (name.local == "tref") Fail(n, "text references (tref) are not supported");
        if (name.local != "tspan" && name.local != "a") continue;
        Attributes a(n, *ns);
        Context c = Child(n, a, ctx, ns);
        if (a.Get(Ns::None, "rotate")) Fail(n, "rotated characters are not supported");
        std::vector<double> x, y;
        if (!ParseNumberList(a.Text(Ns::None, "x"), &x) ||
            !ParseNumberList(a.Text(Ns::None, "y"), &y) || x.size() > 1 || y.size() > 1)
            Fail(n, "text with a position for each character is not supported");
        // A span placed on its own starts a line.
        bool placed = !x.empty() || !y.empty() || a.Get(Ns::None, "dy") ||
                      a.Text(Ns::Sodipodi, "role") == "line";
        if (placed && !text.started) {
            if (!x.empty()) text.x = x[0];
            if (!y.empty()) text.y = y[0];
            text.started = true;
            text.lines.emplace_back();
        } else if (placed) {
            text.lines.emplace_back();
        }
        GatherText(n, c, text);
    }
}

void Reader::Text(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    if (a.Get(Ns::None, "rotate")) Fail(node, "rotated characters are not supported");
    TextGather text;
    std::vector<double> x, y, dx, dy;
    if (!ParseNumberList(a.Text(Ns::None, "x"), &x) ||
        !ParseNumberList(a.Text(Ns::None, "y"), &y) ||
        !ParseNumberList(a.Text(Ns::None, "dx"), &dx) ||
        !ParseNumberList(a.Text(Ns::None, "dy"), &dy) || x.size() > 1 || y.size() > 1 ||
        dx.size() > 1 || dy.size() > 1)
        Fail(node, "text with a position for each character is not supported");
    GatherText(node, ctx, text);
    double px = (x.empty() ? text.x : x[0]) + (dx.empty() ? 0 : dx[0]);
    double py = (y.empty() ? text.y : y[0]) + (dy.empty() ? 0 : dy[0]);
    Context look = ctx;
    if (text.have_look) look.style = text.look;
    auto data = std::make_shared<TextData>();
    for (size_t i = 0; i < text.lines.size(); ++i) {
        std::string_view line = text.lines[i];
        if (!look.style.preserve_space) line = Trim(line);
        data->text += (i ? "\n" : "") + std::string(line);
    }
    const char* family = a.Get(Ns::Qm, "font-family");
    data->font_family = family ? family : look.style.font_family;
    data->font_size = look.style.font_size;
    // Text space is y-up like the page; SVG's is y-down.
    data->matrix = Multiply(ctx.ctm, Multiply(Translation(px, py), Scaling(1, -1)));
    CheckMatrix(data->matrix, node);
    if (!(data->font_size > 0) || data->font_size > kMaxCoordinate) Fail(node, "a bad font size");
    PathStyle style = BuildStyle(node, a, look, nullptr, true);
    const char* type = a.Get(Ns::Qm, "type");
    if (type && std::string_view(type) != "legacy-text") Fail(node, "an unknown qm:type on text");
    ArtRef art = NewArtIn(type ? ArtType::LegacyText : ArtType::TextFrame, parent, node);
    EditArt(*doc_, art)->text = data;
    Check(SetStyle(*doc_, art, style), node, "paint values out of range");
    Common(art, node, a, ctx.style, ctx.ns, true);
}

// ---- Images and linked files --------------------------------------------------------------

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

bool PercentDecode(std::string_view text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += char(hi * 16 + lo);
        i += 2;
    }
    return true;
}

// Maps a picture of size (w, h) into the box by preserveAspectRatio; false where the picture
// would be cut (slice with another shape).
bool FitPicture(double w, double h, double bx, double by, double bw, double bh,
                std::string_view aspect, Matrix* m) {
    double sx = bw / w, sy = bh / h, tx = 0, ty = 0;
    aspect = Trim(aspect);
    if (aspect != "none") {
        bool slice = aspect.find("slice") != std::string_view::npos;
        double s = slice ? std::max(sx, sy) : std::min(sx, sy);
        if (slice && sx != sy) return false;
        auto align = [&](std::string_view key) {
            size_t at = aspect.find(key);
            if (aspect.empty() || at == std::string_view::npos) return 0.5;
            std::string_view which = aspect.substr(at + 2, 2);
            return which == "in" ? 0.0 : which == "id" ? 0.5 : 1.0;
        };
        tx = (bw - w * s) * align("xM");
        ty = (bh - h * s) * align("YM");
        sx = sy = s;
    }
    *m = {sx, 0, 0, sy, bx + tx, by + ty};
    return true;
}

} // namespace

std::string Reader::LinkedPath(pugi::xml_node node, std::string_view href) const {
    std::string path;
    std::string_view rest = href;
    bool file_url = href.starts_with("file://");
    if (file_url) {
        rest = href.substr(7);
        if (rest.starts_with("localhost/")) rest = rest.substr(9);
        if (!rest.starts_with("/")) Fail(node, "a file URL that names another computer");
    } else {
        size_t colon = href.find(':'), slash = href.find('/');
        if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
            Fail(node, "linked images must be local files");
    }
    if (!PercentDecode(rest, &path) || path.empty() || path.find('\0') != std::string::npos)
        Fail(node, "a bad image link");
    if (path[0] != '/' && !folder_.empty())
        path = (std::filesystem::path(folder_) / path).lexically_normal().string();
    return path;
}

void Reader::Image(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    std::string_view href = Trim(a.Href());
    bool placed_type = a.Text(Ns::Qm, "type") == "placed";
    if (const char* t = a.Get(Ns::Qm, "type"); t && !placed_type)
        Fail(node, "an unknown qm:type on an image");
    const char* raw = a.Get(Ns::Qm, "raster");
    if (href.empty() && !raw) return; // nothing to draw
    double w = 0, h = 0;              // the picture's own size
    PngImage image;
    std::string file;
    if (raw) {
        std::vector<double> v = Numbers(node, raw, 5, "qm:raster");
        for (double x : v)
            if (x != std::floor(x) || std::fabs(x) > 1e9) Fail(node, "bad qm:raster");
        image.info = {int32_t(v[0]), int32_t(v[1]), int16_t(v[2]), int16_t(v[3]), int32_t(v[4])};
        std::string bytes;
        if (!DecodeBase64(a.Text(Ns::Qm, "pixels"), &bytes)) Fail(node, "bad qm:pixels");
        if (image.info.height < 0 || image.info.byte_width < 0 ||
            uint64_t(image.info.height) * uint64_t(image.info.byte_width) != bytes.size())
            Fail(node, "qm:pixels do not fill the raster");
        image.pixels.assign(bytes.begin(), bytes.end());
        w = image.info.width, h = image.info.height;
    } else if (href.starts_with("data:")) {
        size_t comma = href.find(',');
        std::string_view header = href.substr(5, comma == std::string_view::npos ? 0 : comma - 5);
        if (comma == std::string_view::npos) Fail(node, "a bad data URL");
        std::string_view type = header.substr(0, header.find(';'));
        if (!EqualsNoCase(type, "image/png"))
            Fail(node, "images other than PNG are not supported (" + std::string(type) + ")");
        if (!header.ends_with(";base64")) Fail(node, "an embedded image that is not base64");
        std::string bytes, error;
        if (!DecodeBase64(href.substr(comma + 1), &bytes)) Fail(node, "bad base64 image data");
        if (!DecodePng(bytes, &image, &error)) Fail(node, "embedded image: " + error);
        w = image.info.width, h = image.info.height;
    } else {
        file = LinkedPath(node, href);
        if (placed_type) {
            w = Length(node, a, "width", Axis::X, 0, ctx);
            h = Length(node, a, "height", Axis::Y, 0, ctx);
        } else {
            std::ifstream in(file, std::ios::binary);
            char header[33] = {};
            in.read(header, sizeof header);
            if (!in && in.gcount() == 0) Fail(node, "the linked image " + file + " cannot be read");
            int32_t pw, ph;
            std::string error;
            if (!PngSize(std::string_view(header, size_t(in.gcount())), &pw, &ph, &error))
                Fail(node, "the linked image " + file + ": " + error);
            w = pw, h = ph;
        }
    }
    double bw = Length(node, a, "width", Axis::X, w, ctx),
           bh = Length(node, a, "height", Axis::Y, h, ctx);
    if (bw < 0 || bh < 0) Fail(node, "an image of negative size");
    Matrix fit;
    bool keep_empty = raw || placed_type; // our own art keeps its place even when empty
    if (!keep_empty && (bw == 0 || bh == 0 || w == 0 || h == 0)) return;
    if (w == 0 || h == 0 || bw == 0 || bh == 0) {
        fit = Translation(Length(node, a, "x", Axis::X, 0, ctx),
                          Length(node, a, "y", Axis::Y, 0, ctx));
    } else if (!FitPicture(w, h, Length(node, a, "x", Axis::X, 0, ctx),
                           Length(node, a, "y", Axis::Y, 0, ctx), bw, bh,
                           a.Text(Ns::None, "preserveAspectRatio"), &fit)) {
        Fail(node, "images cut to their box (slice) are not supported");
    }
    Matrix m = Multiply(ctx.ctm, fit);
    CheckMatrix(m, node);
    bool is_placed = !file.empty();
    ArtRef art = NewArtIn(is_placed ? ArtType::Placed : ArtType::Raster, parent, node);
    Art* x = EditArt(*doc_, art);
    x->matrix = m;
    if (is_placed) {
        x->file = file;
        x->size = {w, h};
    } else {
        x->raster_info = image.info;
        x->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(image.pixels));
    }
    Common(art, node, a, ctx.style, ctx.ns, true);
}

// ---- Symbols and use ----------------------------------------------------------------------

pugi::xml_node Reader::UseTarget(pugi::xml_node node, const Attributes& a) {
    std::string_view href = Trim(a.Href());
    if (!href.starts_with("#")) Fail(node, "references into other files are not supported");
    auto it = ids_.find(href.substr(1));
    if (it == ids_.end()) Fail(node, "use refers to " + std::string(href) + ", which is not there");
    if (expanding_.count(node.internal_object())) Fail(node, "a use element that shows itself");
    return it->second;
}

void Reader::Use(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    // A symbol instance whose symbol is gone keeps its place in our own files.
    if (Trim(a.Href()).empty() && own_file_) {
        ArtRef art = NewArtIn(ArtType::Symbol, parent, node);
        EditArt(*doc_, art)->matrix = Multiply(ctx.ctm, root_inverse_);
        Common(art, node, a, ctx.style, ctx.ns, true);
        return;
    }
    pugi::xml_node target = UseTarget(node, a);
    Matrix place = Multiply(ctx.ctm, Translation(Length(node, a, "x", Axis::X, 0, ctx),
                                                 Length(node, a, "y", Axis::Y, 0, ctx)));
    CheckMatrix(place, node);
    auto symbol = symbol_index_.find(target.attribute("id").value());
    if (IsSvg(target, "symbol") && symbol != symbol_index_.end()) {
        ArtRef art = NewArtIn(ArtType::Symbol, parent, node);
        Art* x = EditArt(*doc_, art);
        x->symbol = symbols_[size_t(symbol->second)];
        // The symbol's art is in page space already; the instance maps it to its place.
        x->matrix = Multiply(place, root_inverse_);
        Common(art, node, a, ctx.style, ctx.ns, true);
        if (ctx.symbol >= 0) symbol_uses_.emplace_back(ctx.symbol, symbol->second);
        return;
    }
    // Anything else shows as a copy of its own, in a group.
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, false);
    Context c = ctx;
    c.ctm = place;
    c.ns = ScopeFor(target.parent());
    expanding_.insert(node.internal_object());
    Element(target, group, c);
    expanding_.erase(node.internal_object());
}

void Reader::ReadSymbols() {
    for (size_t i = 0; i < symbol_nodes_.size(); ++i) {
        pugi::xml_node n = symbol_nodes_[i];
        if (!IsSvg(n, "symbol")) continue;
        Attributes a(n, *ScopeFor(n));
        std::string name;
        if (const char* qm = a.Get(Ns::Qm, "name"))
            name = qm;
        else if (const char* label = a.Get(Ns::Inkscape, "label"))
            name = label;
        else if (pugi::xml_node title = n.child("title"))
            name = title.text().get();
        else
            name = a.Text(Ns::None, "id");
        if (name.empty() && !a.Get(Ns::Qm, "name")) name = "Symbol " + std::to_string(i + 1);
        SymbolRef ref;
        Check(NewSymbol(*doc_, name, &ref), n, "a bad symbol");
        symbol_index_.try_emplace(n.attribute("id").value(), int(symbols_.size()));
        symbols_.push_back(ref);
    }
    size_t index = 0;
    for (pugi::xml_node n : symbol_nodes_) {
        if (!IsSvg(n, "symbol")) continue;
        const Namespaces* ns = ScopeFor(n);
        Attributes a(n, *ns);
        if (a.Get(Ns::None, "viewBox")) Fail(n, "symbols with a viewBox are not supported");
        Context ctx;
        ctx.ctm = root_;
        ctx.ns = ns;
        ctx.depth = 1;
        ctx.symbol = int(index);
        ctx.style = Cascade(a, root_style_);
        if (!ctx.style.mask.empty() || !ctx.style.filter.empty())
            Fail(n, "masks and filters are not supported");
        ArtRef group = GetSymbol(*doc_, symbols_[index])->art;
        Common(group, n, a, ctx.style, ctx.ns, false);
        Fill(n, a, group, ctx);
        ++index;
    }
    // A symbol that shows itself, at any depth, could never be drawn.
    std::vector<int> state(symbols_.size(), 0); // 0 unseen, 1 on the path, 2 done
    std::function<void(int)> visit = [&](int s) {
        state[size_t(s)] = 1;
        for (const auto& [from, to] : symbol_uses_) {
            if (from != s) continue;
            if (state[size_t(to)] == 1) throw ReadError{"a symbol that contains itself"};
            if (state[size_t(to)] == 0) visit(to);
        }
        state[size_t(s)] = 2;
    };
    for (size_t s = 0; s < symbols_.size(); ++s)
        if (state[s] == 0) visit(int(s));
}

// ---- The whole file -----------------------------------------------------------------------

std::unique_ptr<Document> Reader::Read() {
    Parse();
    pugi::xml_node root = xml_.document_element();
    const Namespaces* ns = Scope(root, nullptr);
    Name name = Split(root.name(), *ns, true);
    if (!root || name.ns != Ns::Svg || name.local != "svg") Fail(root, "not an SVG document");
    doc_ = NewDocument();
    Attributes a(root, *ns);
    SetUpPage(root, a);
    IndexIds();
    // Most elements become one object: the arena grows once rather than step by step.
    doc_->state.art.slots.reserve(std::min(elements_, kMaxObjects) + 16);
    root_style_ = Cascade(a, SvgStyle());
    const SvgStyle& rs = root_style_;
    if (rs.opacity != 1 || !rs.mask.empty() || !rs.filter.empty() || !rs.clip_path.empty() ||
        rs.blend_mode != 0)
        Fail(
            root,
            "opacity, masks, filters, clipping or blending of the whole drawing are not supported");
    if (a.Get(Ns::None, "transform"))
        Fail(root, "a transform on the whole drawing is not supported");
    pugi::xml_node data = DocumentData(root);
    if (data) ReadDocumentData(data);
    ReadSymbols();
    Context ctx;
    ctx.ctm = root_;
    ctx.ns = ns;
    ctx.depth = 1;
    ctx.style = root_style_;
    ReadLayers(root, ctx);
    int current = 0;
    if (data) {
        if (const char* c = data.attribute("current-layer").value(); *c) {
            double v = Number(data, c, "current-layer");
            if (v < 0 || v >= CountLayers(*doc_) || v != std::floor(v))
                Fail(data, "bad current-layer");
            current = int(v);
        }
    }
    SetCurrentLayer(*doc_, NthLayer(*doc_, current));
    return std::move(doc_);
}

} // namespace

std::unique_ptr<Document> ReadSvg(std::string_view bytes, const std::string& folder,
                                  std::string* error) {
    try {
        return Reader(bytes, folder).Read();
    } catch (const ReadError& e) {
        if (error) *error = e.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return nullptr;
}

} // namespace qmio
