// SVG into a new document. Inkscape's layers become layers, the file's first layer the bottom
// one; children are read back to front into the document's front-to-back order; coordinates
// are baked into page points. A file that asks for something the document cannot hold is
// refused with one line naming it, never opened differently.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include "DocumentFiles.h"
#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"

namespace qmio {

namespace svgread {

namespace {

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

// ---- Elements -----------------------------------------------------------------------------

enum class Kind { Ignore, Group, Switch, Shape, Text, FlowText, Image, Use };

struct Refusal {
    std::string_view element, reason;
};
constexpr Refusal kRefusals[] = {
    {"svg", "nested svg elements are not supported"},
    {"foreignObject", "foreignObject content is not supported"},
    {"video", "video is not supported"},
    {"audio", "audio is not supported"},
    {"iframe", "iframes are not supported"},
    {"canvas", "canvas elements are not supported"},
};

// The user's languages as the environment names them (en_US.UTF-8 as en_US), most wanted first.
std::vector<std::string> UserLanguages() {
    std::vector<std::string> languages;
    auto add = [&](std::string_view l) {
        l = l.substr(0, l.find_first_of(".@"));
        if (!l.empty() && l != "C" && l != "POSIX") languages.emplace_back(l);
    };
    if (const char* list = std::getenv("LANGUAGE"))
        for (std::string_view rest = list; !rest.empty();) {
            size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
        }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) {
            add(v);
            break;
        }
    return languages;
}

// Whether a child of a switch applies: every extension it requires is one we know (none),
// and one of its languages is the user's (en matches en_US, en-US matches en_US). Features
// count as present, as SVG 2 asks.
bool Applies(const Attributes& a) {
    if (a.Get(Ns::None, "requiredExtensions")) return false;
    const char* languages = a.Get(Ns::None, "systemLanguage");
    if (!languages) return true;
    static const std::vector<std::string> user = UserLanguages();
    for (std::string_view rest = languages; !rest.empty();) {
        size_t comma = rest.find(',');
        std::string want(Trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1);
        std::replace(want.begin(), want.end(), '-', '_');
        for (const std::string& u : user)
            if (EqualsNoCase(u, want) || (want.find('_') == std::string::npos &&
                                          EqualsNoCase(u.substr(0, u.find('_')), want)))
                return true;
    }
    return false;
}

bool IsShape(std::string_view n) {
    return n == "path" || n == "rect" || n == "circle" || n == "ellipse" || n == "line" ||
           n == "polyline" || n == "polygon";
}

ArtType TypeByName(std::string_view name) {
    for (const auto& t : kArtTypeNames)
        if (t.name == name) return t.type;
    return ArtType::Any;
}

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

} // namespace

Ns Namespaces::Resolve(std::string_view prefix, bool element) const {
    for (auto it = declarations.rbegin(); it != declarations.rend(); ++it)
        if (it->first == prefix) return it->second.empty() ? Ns::None : Classify(it->second);
    if (prefix.empty()) return element ? Ns::Svg : Ns::None; // plain SVG without xmlns
    return ConventionalPrefix(prefix);
}

Name Split(std::string_view qname, const Namespaces& ns, bool element) {
    size_t colon = qname.find(':');
    if (colon == std::string_view::npos) return {element ? ns.Resolve("", true) : Ns::None, qname};
    return {ns.Resolve(qname.substr(0, colon), element), qname.substr(colon + 1)};
}

// ---- Errors -------------------------------------------------------------------------------

std::string Reader::AtLine(ptrdiff_t offset, const std::string& message) const {
    // One line, of a readable length, whatever the file put in the values it quotes.
    std::string text = message.substr(0, 200);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (offset < 0 || size_t(offset) > bytes_.size()) return text;
    return "line " + std::to_string(line_breaks_.Line(size_t(offset))) + ": " + text;
}

void Reader::FailAt(ptrdiff_t offset, const std::string& message) const {
    throw ReadError{AtLine(offset, message)};
}

// The element is named after the reason, with its id where it has one, so that a user finds
// it in the file or in a drawing program's object list.
std::string Reader::AtElement(pugi::xml_node node, const std::string& message) const {
    if (node.type() != pugi::node_element) return AtLine(node ? node.offset_debug() : -1, message);
    std::string_view id = node.attribute("id").value();
    std::string element = std::string(node.name());
    if (!id.empty()) element += " \"" + std::string(id.substr(0, 60)) + "\"";
    return AtLine(node.offset_debug(), message.substr(0, 140) + " (" + element + ")");
}

void Reader::Fail(pugi::xml_node node, const std::string& message) const {
    throw ReadError{AtElement(node, message)};
}

// Each kind of warning is given once, for the first element it concerns.
void Reader::Warn(pugi::xml_node node, const std::string& message) const {
    if (warned_.insert(message).second) warnings_.push_back(AtElement(node, message));
}

// A transform as viewers read it: one whose last parenthesis is missing (old exporters write
// them) as closed, one that still does not parse as none, with a warning either way.
Matrix Reader::Transform(pugi::xml_node node, std::string_view text) const {
    Matrix m;
    if (ParseTransform(text, &m)) return m;
    if (ParseTransform(std::string(text) + ")", &m)) {
        Warn(node, "a transform without its closing parenthesis is read as closed");
        return m;
    }
    Warn(node, "a transform that does not parse is left out: \"" + std::string(text.substr(0, 60)) +
                   "\"");
    return Matrix{};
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

void LineBreaks::Note(std::string_view text) {
    // Offsets take four bytes a line, bits one per 8 bytes of text: whichever is less.
    size_t most = text.size() > UINT32_MAX ? 0 : text.size() / 32;
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        if (bits_.empty() && offsets_.size() < most) {
            offsets_.push_back(uint32_t(i));
            continue;
        }
        if (bits_.empty()) {
            bits_.assign(text.size() / 64 + 1, 0);
            for (uint32_t at : offsets_)
                bits_[at / 64] |= uint64_t(1) << (at % 64);
            offsets_ = {};
        }
        bits_[i / 64] |= uint64_t(1) << (i % 64);
    }
}

long LineBreaks::Line(size_t offset) const {
    if (bits_.empty())
        return 1 +
               long(std::lower_bound(offsets_.begin(), offsets_.end(), offset) - offsets_.begin());
    long line = 1;
    size_t words = offset / 64, rest = offset % 64;
    for (size_t i = 0; i < words; ++i)
        line += std::popcount(bits_[i]);
    if (rest) line += std::popcount(bits_[words] & ((uint64_t(1) << rest) - 1));
    return line;
}

// Parsing in place overwrites the text, so where its lines break is noted first, for errors.
void Reader::Parse() {
    line_breaks_.Note(bytes_);
    unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_pi;
    pugi::xml_parse_result result = xml_.load_buffer_inplace(bytes_.data(), bytes_.size(), options);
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

// The elements something may refer to by id (the first of a kind wins) and the symbol
// definitions, by a walk that keeps no stack of its own, however deep the file nests. A
// reference is always "#" and an id in an attribute's value; an element counts as named when
// its id begins the text after some "#" (path data holds none), which takes in every id a
// reference can name, however it is quoted or followed.
void Reader::IndexIds() {
    std::unordered_set<std::string_view> after_hash;
    std::vector<std::pair<std::string_view, pugi::xml_node>> with_id;
    pugi::xml_node root = xml_.document_element();
    for (pugi::xml_node n = root; n;) {
        if (n.type() == pugi::node_element) {
            ++elements_;
            bool has_id = false;
            for (pugi::xml_attribute a : n.attributes()) {
                std::string_view name = a.name();
                if (name == "d") continue;
                const char* v = a.value();
                for (const char* h = std::strchr(v, '#'); h; h = std::strchr(h + 1, '#'))
                    after_hash.insert(h + 1);
                if (!has_id && name == "id") {
                    has_id = true;
                    if (*v) with_id.emplace_back(v, n);
                }
            }
            std::string_view name = n.name();
            if (name == "symbol" || name.ends_with(":symbol")) symbol_nodes_.push_back(n);
            if (name == "style" || name.ends_with(":style")) style_nodes_.push_back(n);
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
    std::vector<std::string_view> refs(after_hash.begin(), after_hash.end());
    std::sort(refs.begin(), refs.end());
    for (const auto& [id, n] : with_id) {
        auto ref = std::lower_bound(refs.begin(), refs.end(), id);
        if (ref == refs.end() || !ref->starts_with(id)) continue;
        ids_.try_emplace(id, n);
        named_.insert(n.internal_object());
    }
}

// The sheets of every style element, in the order of the file, wherever they stand (design
// programs put them in defs). Sheets for other languages than CSS are passed over.
void Reader::ReadStyleSheets() {
    for (pugi::xml_node n : style_nodes_) {
        if (!IsSvg(n, "style")) continue;
        std::string_view type = Trim(n.attribute("type").value());
        if (!type.empty() && !EqualsNoCase(type, "text/css")) continue;
        std::string text;
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        sheet_.Add(text);
    }
    style_nodes_ = {};
}

// A shape that nothing names, inside nothing named, is read once: once read, its bytes go back
// to the system a page at a time and its node leaves the tree, so that the file and its tree
// shrink as the document grows. Its bytes run from its name to the end of its last value, and
// siblings let go of one after another, with nothing between them left in the tree, join into
// a run whose whole pages are free (the text between two such siblings is never read).
void Reader::Release(pugi::xml_node node) {
    if (node.type() != pugi::node_element || node.first_child()) return;
    std::string_view name = node.name();
    if (!IsShape(name.substr(name.find(':') + 1))) return;
    if (!named_.empty())
        for (pugi::xml_node n = node; n; n = n.parent())
            if (named_.count(n.internal_object())) return;
    const char* text = bytes_.data();
    auto offset = [&](const char* p) { return size_t(p - text); };
    auto inside = [&](const char* p) { return p >= text && p < text + bytes_.size(); };
    // Attributes stand in the tree in the order of the text.
    const char* last = node.last_attribute() ? node.last_attribute().value() : name.data();
    const char* end = last + std::strlen(last);
    bool in_text = inside(name.data()) && inside(last) && last >= name.data();
    pugi::xml_node parent = node.parent(), before = node.previous_sibling();
    bool joins = run_.end > 0 && parent == run_.parent && before == run_.before;
    if (!joins || !in_text) FreeRun(true);
    if (in_text) {
        if (!joins) run_ = {offset(name.data()), 0, 0, parent, before};
        run_.end = offset(end) + 1; // and the value's terminating zero
        FreeRun(false);
    }
    parent.remove_child(node);
}

// Hands the run's whole pages back to the system: those not yet handed back, in steps of at
// least 256 KB unless the run ends.
void Reader::FreeRun(bool ends) {
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    if (run_.end > 0) {
        uintptr_t base = reinterpret_cast<uintptr_t>(bytes_.data());
        uintptr_t from = std::max(base + run_.start, base + run_.freed);
        from = (from + page - 1) / page * page;
        uintptr_t to = (base + run_.end) / page * page;
        if (to > from && (ends || to - from >= 256 * 1024)) {
            char* at = reinterpret_cast<char*>(from);
            ASAN_POISON_MEMORY_REGION(at, to - from);
            madvise(at, to - from, MADV_DONTNEED);
            run_.freed = to - base;
        }
    }
    if (ends) run_ = {};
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

SvgStyle Reader::Cascade(pugi::xml_node node, const Attributes& attrs,
                         const SvgStyle& parent) const {
    SvgStyle s = InheritedFrom(parent);
    attrs.ForEach([&](Ns ns, std::string_view name, const char* value) {
        // Path data, the longest of values, is not measured: it is no property.
        if (ns == Ns::None && name != "d") ApplyProperty(s, parent, name, value, viewport_);
        if (ns == Ns::Xml && name == "space")
            s.preserve_space = std::string_view(value) == "preserve";
    });
    std::vector<Declaration> inline_style;
    if (const char* style = attrs.Get(Ns::None, "style")) inline_style = ParseStyleAttribute(style);
    for (bool important : {false, true}) {
        if (!sheet_.Empty())
            for (const Declaration& d : sheet_.Matching(node, important))
                ApplyProperty(s, parent, d.name, d.value, viewport_);
        for (const Declaration& d : inline_style)
            if (d.important == important) ApplyProperty(s, parent, d.name, d.value, viewport_);
    }
    s.fill = ContextPaint(s.fill);
    s.stroke = ContextPaint(s.stroke);
    return s;
}

// context-fill and context-stroke paint a marker's art as the shape that shows it is painted;
// anywhere else they paint nothing.
SvgPaint Reader::ContextPaint(const SvgPaint& paint) const {
    if (paint.kind != SvgPaint::ContextFill && paint.kind != SvgPaint::ContextStroke)
        return paint;
    if (!context_) return SvgPaint{};
    bool fill = paint.kind == SvgPaint::ContextFill;
    SvgPaint p = fill ? context_->fill : context_->stroke;
    // The shape's paint as it shows, its opacity with it, as viewers draw it.
    double opacity = fill ? context_->fill_opacity : context_->stroke_opacity;
    p.alpha *= opacity;
    p.fallback_alpha *= opacity;
    if (p.kind == SvgPaint::CurrentColor) { // the shape's colour, not the marker's
        p.kind = SvgPaint::Color;
        p.rgb = context_->color;
        p.alpha = context_->color_alpha * opacity;
    }
    return p;
}

std::string_view OwnProperty(pugi::xml_node node, std::string_view name) {
    std::string_view value = node.attribute(std::string(name).c_str()).value();
    for (const Declaration& d : ParseStyleAttribute(node.attribute("style").value()))
        if (d.name == name) value = d.value;
    return value;
}

Context Reader::Child(pugi::xml_node node, const Attributes& attrs, const Context& outer,
                      const Namespaces* ns, bool pictured) const {
    Context c = outer;
    c.ns = ns;
    ++c.depth;
    c.style = Cascade(node, attrs, outer.style);
    if (!pictured && !c.style.mask.empty()) Fail(node, "masks are not supported here");
    if (!pictured && !c.style.filter.empty()) Fail(node, "filters are not supported here");
    if (c.style.blend_mode < 0) Fail(node, "an unknown blend mode");
    if (c.style.non_scaling_stroke) Fail(node, "non-scaling strokes are not supported");
    if (c.style.clip_path == "#") Fail(node, "a clip-path that is not a reference");
    if (const char* t = attrs.Get(Ns::None, "transform")) {
        c.ctm = Multiply(outer.ctm, Transform(node, t));
        CheckMatrix(c.ctm, node);
    }
    return c;
}

ArtRef Reader::NewArtIn(ArtType type, ArtRef parent, pugi::xml_node node, PaintOrder order) {
    ArtRef art;
    // Plug-in art comes with its result group.
    objects_ += type == ArtType::PluginArt ? 2 : 1;
    Status status = objects_ > ObjectLimit() ? Status::TooManyObjects
                                             : NewArt(*doc_, type, order, parent, &art);
    if (status == Status::TooManyObjects)
        Fail(node, "more than " + std::to_string(ObjectLimit()) + " objects");
    Check(status, node, "the object cannot go there");
    return art;
}

void Reader::CountShownPoints(pugi::xml_node node, size_t points) {
    if (expanding_.empty()) return; // what the file holds itself is bounded by its size
    CountMade(node, points, " show more than ", " points of paths and text");
}

void Reader::CountMade(pugi::xml_node node, size_t points, std::string_view verb,
                       std::string_view what) {
    shown_points_ += points;
    if (shown_points_ > kExpandedBudget.points)
        Fail(node, std::string(shown_by_) + std::string(verb) +
                       std::to_string(kExpandedBudget.points) + std::string(what));
}

void Reader::CountPicture(pugi::xml_node node, size_t bytes) {
    picture_bytes_ += bytes;
    if (picture_bytes_ > kExpandedBudget.picture_bytes)
        Fail(node, "more than " + std::to_string(kExpandedBudget.picture_bytes >> 20) +
                       " MB of pictures");
}

Art* Reader::NewPicture(pugi::xml_node node, ArtRef parent, const qmgeo::Canvas& canvas,
                        const Matrix& matrix) {
    Art* x = EditArt(*doc_, NewArtIn(ArtType::Raster, parent, node));
    x->raster_info = {canvas.width, canvas.height, 0x11, 32, canvas.width * 4};
    x->pixels = std::make_shared<const std::vector<uint8_t>>(qmgeo::ArgbBytes(canvas));
    x->matrix = matrix;
    return x;
}

// ---- The page -----------------------------------------------------------------------------

void Reader::SetUpPage(pugi::xml_node root, const Attributes& a) {
    std::vector<double> box;
    bool has_box = a.Get(Ns::None, "viewBox");
    if (has_box) {
        box = Numbers(root, a.Text(Ns::None, "viewBox"), 4, "viewBox");
        if (!(box[2] > 0) || !(box[3] > 0)) Fail(root, "bad viewBox");
    }
    // width and height in points. A side left out or given in percent has no viewport to
    // measure against: it takes the viewBox's proportions from the other side where that is
    // given, else the viewBox's own size. A drawing without either takes its content's
    // bounds once read (see FitToContent).
    auto given = [&](std::string_view name) {
        std::string_view text = Trim(a.Text(Ns::None, name));
        double pt = -1;
        if (!text.empty() && text.back() != '%' && !ParsePoints(text, &pt))
            Fail(root, "bad " + std::string(name));
        return pt;
    };
    double given_w = given("width"), given_h = given("height");
    auto side = [&](double pt, double other, int box_index) {
        if (pt < 0 && has_box && other >= 0) pt = other * box[box_index] / box[5 - box_index];
        if (pt < 0 && has_box) pt = box[box_index] * 0.75; // user units taken as pixels
        if (pt < 0) {
            fit_to_content_ = true;
            pt = 100 * 0.75; // what percentages measure against meanwhile
        }
        if (!(pt > 0) || pt > kMaxPageSide) Fail(root, "a page size out of range");
        return pt;
    };
    double w = side(given_w, given_h, 2), h = side(given_h, given_w, 3);
    Matrix view = Scaling(0.75, 0.75);
    viewport_ = {w / 0.75, h / 0.75};
    if (has_box) {
        viewport_ = {box[2], box[3]};
        view = ViewBoxMatrix(box, w, h, Trim(a.Text(Ns::None, "preserveAspectRatio")));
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
    if (fit_to_content_) board = {0, 0, w, -h}; // user space's origin stays the page's
    doc_->state.artboard = board;
    root_ = Multiply(Translation(board.left, board.top), Multiply(kFlip, view));
    viewport_matrix_ =
        Multiply(Translation(board.left, board.top), Multiply(kFlip, Scaling(0.75, 0.75)));
    if (!Invert(root_, &root_inverse_)) Fail(root, "a page size out of range");
}

namespace {

void Widen(Rect& into, const Rect& r, bool& any) {
    if (!any) {
        into = r;
    } else {
        into.left = std::min(into.left, r.left), into.right = std::max(into.right, r.right);
        into.bottom = std::min(into.bottom, r.bottom), into.top = std::max(into.top, r.top);
    }
    any = true;
}

// What art shows on the page as far as the document knows it: paths with half their strokes
// (as SVG renderers measure a drawing without a size), clipped groups by their clips.
void Ink(const Document& doc, ArtRef art, Rect& into, bool& any) {
    const Art* x = GetArt(doc, art);
    if (x->attributes & kHidden) return;
    Rect r;
    if (x->type == ArtType::Group && !x->clipped) {
        for (ArtRef c = FirstChild(doc, art); c; c = NextSibling(doc, c))
            Ink(doc, c, into, any);
        return;
    }
    if (!ArtBounds(doc, art, &r)) return;
    if (x->type == ArtType::Path || x->type == ArtType::CompoundPath) {
        const PathStyle& style = GetStyle(doc, art);
        double half = style.stroke_paint ? style.stroke.width / 2 : 0;
        r = {r.left - half, r.top + half, r.right + half, r.bottom - half};
    }
    Widen(into, r, any);
}

} // namespace

// The artboard of a drawing without a size: its content's bounds, as SVG renderers show it.
void Reader::FitToContent() {
    Rect board;
    bool any = false;
    for (int i = 0; i < CountLayers(*doc_); ++i)
        for (ArtRef c = FirstChild(*doc_, FirstArtOfLayer(*doc_, NthLayer(*doc_, i))); c;
             c = NextSibling(*doc_, c))
            Ink(*doc_, c, board, any);
    if (!any) Fail(xml_.document_element(), "the drawing has no size and no content");
    if (!(board.right - board.left > 0 && board.top - board.bottom > 0 &&
          board.right - board.left <= kMaxPageSide && board.top - board.bottom <= kMaxPageSide))
        Fail(xml_.document_element(), "a drawing without a size whose content has none either");
    doc_->state.artboard = board;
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
    Context ctx = Child(node, a, outer, ns, true);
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
    FillEffects(node, a, group, ctx, ctx.ctm, false);
}

// A drawing of one layer under opacity, a clip, a mask or a filter of its own: the layer takes
// them (blending the whole drawing with nothing behind it changes nothing). Layers cannot be
// wrapped.
void Reader::ReadWhole(pugi::xml_node root, const Attributes& a, const Context& ctx) {
    for (pugi::xml_node n : root.children())
        if (IsSvg(n, "g") && Attributes(n, *ScopeFor(n)).Text(Ns::Inkscape, "groupmode") == "layer")
            Fail(root, "opacity, masks, filters or clipping of a drawing of layers are not "
                       "supported");
    LayerRef layer = NthLayer(*doc_, 0);
    EditLayer(*doc_, layer)->title = "Layer 1";
    ArtRef group = FirstArtOfLayer(*doc_, layer);
    EditArt(*doc_, group)->opacity = ctx.style.opacity;
    // Counted as inside the layer, as ReadLayers counts it.
    Context in_layer = ctx;
    ++in_layer.depth;
    FillEffects(root, a, group, in_layer, viewport_matrix_, true);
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
    for (pugi::xml_node n = root.first_child(), next; n; n = next) {
        next = n.next_sibling();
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
        bool draws = name.local == "g" || name.local == "a" || name.local == "switch" ||
                     IsShape(name.local) || name.local == "text" || name.local == "image" ||
                     name.local == "use" || name.local == "flowRoot";
        bool refused = std::any_of(std::begin(kRefusals), std::end(kRefusals),
                                   [&](const Refusal& r) { return r.element == name.local; });
        if (!draws && !refused && name.local != "style") continue;
        if (!loose) {
            loose = new_layer();
            EditLayer(*doc_, loose)->title = "Layer " + std::to_string(made);
        }
        // Counted as inside the layer it will be saved in, so what opens can be saved and
        // opened again.
        Context in_layer = ctx;
        ++in_layer.depth;
        Element(n, FirstArtOfLayer(*doc_, loose), in_layer);
        Release(n);
    }
    if (made > 0) DeleteLayer(*doc_, first);
}

// ---- Groups and clipping ------------------------------------------------------------------

void Reader::Element(pugi::xml_node node, ArtRef parent, const Context& outer) {
    if (node.type() != pugi::node_element) return;
    if (outer.depth >= kMaxDepth) Fail(node, "the drawing nests deeper than 256 levels");
    // What uses show is read again for each use; elements that draw nothing count too, so
    // the reading stays within the object cap's time.
    if (!expanding_.empty() && ++shown_by_uses_ > kMaxObjects)
        Fail(node, std::string(shown_by_) + " show more than 1000000 elements");
    const Namespaces* ns = Scope(node, outer.ns);
    Name name = Split(node.name(), *ns, true);
    if (name.ns != Ns::Svg) return; // other vocabularies draw nothing
    for (const Refusal& r : kRefusals)
        if (name.local == r.element) Fail(node, std::string(r.reason));
    if (name.local == "style") return; // read before the drawing (ReadStyleSheets)
    if (name.local == "textPath") Fail(node, "text on a path is not supported");
    Kind kind = name.local == "g" || name.local == "a" ? Kind::Group
                : name.local == "switch"               ? Kind::Switch
                : IsShape(name.local)                  ? Kind::Shape
                : name.local == "text"                 ? Kind::Text
                : name.local == "flowRoot"             ? Kind::FlowText
                : name.local == "image"                ? Kind::Image
                : name.local == "use"                  ? Kind::Use
                                                       : Kind::Ignore;
    if (kind == Kind::Ignore) return;
    Attributes a(node, *ns);
    Context ctx = Child(node, a, outer, ns, true);
    // Art under a mask or filter is read into a group of its own that its picture replaces;
    // the filter comes first, then the clip, the mask and the opacity, so the clip cuts the
    // picture rather than the art (see Effects).
    Context effects = ctx;
    bool pictured = !ctx.style.mask.empty() || !ctx.style.filter.empty();
    ArtRef holder, clipped = parent;
    if (pictured) {
        if (!ctx.style.clip_path.empty()) {
            clipped = NewArtIn(ArtType::Group, parent, node);
            EditArt(*doc_, clipped)->clipped = true;
        }
        holder = NewArtIn(ArtType::Group, clipped, node);
        ctx.style = Unpictured(ctx.style);
    }
    // Other elements than groups are clipped through a clipped group of their own.
    ArtRef target = pictured ? holder : parent;
    bool wrap = !ctx.style.clip_path.empty() && kind != Kind::Group;
    if (wrap) {
        target = NewArtIn(ArtType::Group, target, node);
        EditArt(*doc_, target)->clipped = true;
    }
    switch (kind) {
    case Kind::Group:
        Group(node, a, target, ctx);
        break;
    case Kind::Switch:
        Switch(node, a, target, ctx);
        break;
    case Kind::Shape:
        Shape(node, a, name.local, target, ctx);
        break;
    case Kind::Text:
        Text(node, a, target, ctx);
        break;
    case Kind::FlowText:
        FlowText(node, a, target, ctx);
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
    if (!pictured) return;
    DrawPicture(node, clipped, holder, effects, ctx.ctm);
    if (clipped != parent) Clip(node, effects.style.clip_path, clipped, effects);
}

// The style of art drawn into a picture whose filter, clip, mask, opacity and blending are
// the picture's.
SvgStyle Unpictured(SvgStyle style) {
    style.mask.clear();
    style.filter.clear();
    style.clip_path.clear();
    style.opacity = 1;
    style.blend_mode = 0;
    return style;
}

// A layer's, a symbol's or the whole drawing's content, which stays in group: under a mask or
// filter its picture goes inside group in place of the content; group keeps the opacity. The
// mask and filter lie in the space outside, as a viewBox maps the content alone; so does the
// clip where clip_outside says (the whole drawing's), else it lies in the content's space.
void Reader::FillEffects(pugi::xml_node node, const Attributes& a, ArtRef group,
                         const Context& ctx, const Matrix& outside, bool clip_outside) {
    bool pictured = !ctx.style.mask.empty() || !ctx.style.filter.empty();
    const std::string& clip = ctx.style.clip_path;
    if (!pictured && (clip.empty() || !clip_outside)) return Fill(node, a, group, ctx);
    Context effects = ctx, content = ctx;
    effects.ctm = outside;
    content.style.clip_path.clear();
    if (pictured) {
        content.style = Unpictured(ctx.style);
        effects.style.opacity = 1;
        effects.style.blend_mode = 0;
        ArtRef holder = NewArtIn(ArtType::Group, group, node);
        Fill(node, a, holder, content);
        DrawPicture(node, group, holder, effects, content.ctm);
    } else {
        Fill(node, a, group, content);
    }
    if (!clip.empty()) Clip(node, clip, group, clip_outside ? effects : ctx);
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

// A group of the first child that applies, or an empty one.
void Reader::Switch(pugi::xml_node node, const Attributes& a, ArtRef parent, const Context& ctx) {
    ArtRef art = NewArtIn(ArtType::Group, parent, node);
    Common(art, node, a, ctx.style, ctx.ns, false);
    for (pugi::xml_node n : node.children()) {
        if (n.type() != pugi::node_element) continue;
        const Namespaces* ns = Scope(n, ctx.ns);
        if (Split(n.name(), *ns, true).ns != Ns::Svg || !Applies(Attributes(n, *ns))) continue;
        Element(n, art, ctx);
        break;
    }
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
    for (pugi::xml_node n = node.first_child(), next; n; n = next) {
        next = n.next_sibling();
        if (n == named) {
            ClipContent(n, art, ctx, placed, false);
        } else if (!placed.empty() && IsSvg(n, "clipPath", ctx.ns)) {
            ClipContent(n, art, ctx, placed, true);
        } else {
            Element(n, art, ctx);
            Release(n);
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
    c.style = Cascade(clip, a, root_style_);
    if (!c.style.clip_path.empty()) Fail(clip, "clip paths clipped in turn are not supported");
    if (const char* t = a.Get(Ns::None, "transform")) c.ctm = Multiply(ctx.ctm, Transform(clip, t));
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

// The clipping paths from one child of a clipPath; the count made.
int Reader::ClipChild(pugi::xml_node node, ArtRef group, const Context& outer) {
    if (node.type() != pugi::node_element) return 0;
    if (outer.depth >= kMaxDepth) Fail(node, "the drawing nests deeper than 256 levels");
    const Namespaces* ns = Scope(node, outer.ns);
    Name name = Split(node.name(), *ns, true);
    if (name.ns != Ns::Svg) return 0;
    bool shape = IsShape(name.local), inner = name.local == "g";
    if (!shape && !inner && name.local != "text" && name.local != "use" && name.local != "image")
        return 0;
    Attributes a(node, *ns);
    // A clip takes its shapes' geometry alone: their masks and filters change nothing.
    Context c = Child(node, a, outer, ns, true);
    if (!c.style.clip_path.empty()) Fail(node, "clip paths clipped in turn are not supported");
    if (c.style.display_none || (!c.style.visible && name.local != "use" && !inner)) return 0;
    // A group clips by its shapes, as drawing programs that write one mean it; a picture by
    // its rectangle.
    if (inner) {
        int made = 0;
        for (pugi::xml_node n : node.children())
            made += ClipChild(n, group, c);
        return made;
    }
    if (name.local == "image")
        Shape(node, a, "rect", group, c);
    else if (shape)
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

// A shape's path in user space, its points counted, and its bounds (false: it has none).
// Path data that uses show again (own: the element's own, not made from lengths that depend
// on where it shows) is parsed once more at most: a further use counts its points before it
// takes a copy, so one past the budget is refused without reading the path again.
bool Reader::ShapeSubpaths(pugi::xml_node node, std::string_view d, bool own,
                           std::vector<Subpath>* out, Box* bounds) {
    const void* key = node.internal_object();
    bool again = own && !expanding_.empty();
    auto parsed = again ? parsed_shapes_.find(key) : parsed_shapes_.end();
    if (parsed != parsed_shapes_.end()) {
        const ParsedShape& shape = parsed->second;
        CountShownPoints(node, shape.points);
        *out = shape.subpaths;
        *bounds = shape.bounds;
        return shape.has_bounds;
    }
    std::string error;
    if (!ParsePathData(d, out, &error)) Fail(node, error);
    if (out->empty()) Fail(node, "a path without segments");
    size_t points = 0;
    for (const Subpath& sp : *out) {
        if (sp.segments.size() > size_t(kMaxSegments))
            Fail(node, "a path of more than 32767 points is not supported");
        points += sp.segments.size();
    }
    CountShownPoints(node, points);
    bool has_bounds = CurveBounds(*out, bounds);
    // Kept from the second reading on: a path read once costs nothing more.
    if (again && !shown_shapes_.insert(key).second)
        parsed_shapes_.emplace(key, ParsedShape{*out, points, *bounds, has_bounds});
    return has_bounds;
}

std::string_view Reader::PathData(pugi::xml_node node, const Attributes& a, std::string_view local,
                                  const Context& ctx, std::string& made) const {
    return local == "path" ? a.Text(Ns::None, "d")
                           : std::string_view(made = ShapeData(node, a, local, ctx));
}

bool Reader::UserBounds(pugi::xml_node node, const Attributes& a, std::string_view local,
                        const Context& ctx, Box* box) const {
    std::string made, error;
    std::vector<Subpath> subpaths;
    if (!ParsePathData(PathData(node, a, local, ctx, made), &subpaths, &error)) Fail(node, error);
    return CurveBounds(subpaths, box);
}

void Reader::Shape(pugi::xml_node node, const Attributes& a, std::string_view local, ArtRef parent,
                   const Context& ctx) {
    const SvgStyle& look = ctx.style;
    if (!ctx.in_clip && (PatternOf(look.fill) || PatternOf(look.stroke)))
        return PatternedShape(node, a, local, parent, ctx);
    bool markable = local == "path" || local == "line" || local == "polyline" || local == "polygon";
    if (markable &&
        (!look.marker_start.empty() || !look.marker_mid.empty() || !look.marker_end.empty()))
        return MarkedShape(node, a, local, parent, ctx);
    std::string made; // the other shapes' path data
    std::string_view d = PathData(node, a, local, ctx, made);
    std::vector<Subpath>& subpaths = subpaths_;
    bool empty = Trim(d).empty();
    // A shape of no size, or a path without data, draws nothing; our own files keep empty
    // paths, marked as such.
    if (empty && !a.True(Ns::Qm, "empty")) return;
    Box bounds;
    bool has_bounds = false;
    if (empty)
        subpaths.clear();
    else
        has_bounds = ShapeSubpaths(node, d, local == "path", &subpaths, &bounds);
    // Under a scale that differs both ways a stroke is outlined from user space.
    bool uneven = !UniformScale(ctx.ctm);
    std::vector<Subpath> user;
    if (uneven) user = subpaths;
    for (Subpath& sp : subpaths) {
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
    PaintAlpha alpha;
    PathStyle style =
        BuildStyle(node, a, ctx, has_bounds ? &bounds : nullptr, false, &alpha, true);
    bool compound = subpaths.size() > 1 || a.Text(Ns::Qm, "type") == "compound-path";
    if (!compound && a.Get(Ns::Qm, "type")) Fail(node, "an unknown qm:type on a path");
    auto fill_path = [&](ArtRef path, const Subpath& sp) {
        Check(SetSegments(*doc_, path, 0, int(sp.segments.size()), sp.segments.data()), node,
              "a bad path");
        SetClosed(*doc_, path, sp.closed);
    };
    auto make = [&](ArtRef into, const std::vector<Subpath>& paths, bool several,
                    const PathStyle& s, const SvgStyle& look, double opacity) {
        ArtRef art;
        if (!several) {
            art = NewArtIn(ArtType::Path, into, node);
            if (!paths.empty()) fill_path(art, paths[0]);
        } else {
            art = NewArtIn(ArtType::CompoundPath, into, node);
            for (const Subpath& sp : paths)
                fill_path(NewArtIn(ArtType::Path, art, node, PaintOrder::InsideOnBottom), sp);
        }
        Check(SetStyle(*doc_, art, s), node, "paint values out of range");
        Common(art, node, a, look, ctx.ns, true);
        EditArt(*doc_, art)->opacity *= opacity;
    };
    PathStyle fill = style, stroke = style;
    fill.stroke_paint = false;
    stroke.fill_paint = false;
    const std::vector<Subpath>* stroked = &subpaths;
    bool several = compound;
    if (style.stroke_paint && uneven) {
        // The outline paints as the stroke did.
        user = OutlinedStroke(node, user, style.stroke, ctx.ctm);
        stroked = &user;
        several = user.size() > 1;
        stroke.stroke_paint = false;
        stroke.fill_paint = true;
        stroke.fill = {style.stroke.color, style.stroke.overprint};
        stroke.even_odd = false;
        if (user.empty()) style.stroke_paint = false;
    }
    // The document holds transparency as objects' opacity: a fill and a stroke of their own
    // opacities become two objects in a group, which keeps the element's own opacity; so do
    // a fill and its outlined stroke.
    bool under = ctx.style.stroke_under_fill;
    bool apart = stroked != &subpaths || alpha.fill != 1 || alpha.stroke != 1 || under;
    if (!style.fill_paint || !style.stroke_paint || !apart) {
        if (style.stroke_paint && !style.fill_paint)
            make(parent, *stroked, several, stroke, ctx.style, alpha.stroke);
        else
            make(parent, subpaths, compound, style.stroke_paint ? style : fill, ctx.style,
                 style.fill_paint ? alpha.fill : alpha.stroke);
        return;
    }
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, true);
    SvgStyle plain = ctx.style;
    plain.opacity = 1;
    if (under) make(group, *stroked, several, stroke, plain, alpha.stroke);
    make(group, subpaths, compound, fill, plain, alpha.fill);
    if (!under) make(group, *stroked, several, stroke, plain, alpha.stroke);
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
    ReadStyleSheets();
    // Most elements become one object: the arena grows once rather than step by step.
    doc_->state.art.slots.reserve(std::min(elements_, kMaxObjects) + 16);
    root_style_ = Cascade(root, a, SvgStyle());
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
    const SvgStyle& rs = root_style_;
    if (rs.opacity != 1 || !rs.mask.empty() || !rs.filter.empty() || !rs.clip_path.empty())
        ReadWhole(root, a, ctx);
    else
        ReadLayers(root, ctx);
    if (fit_to_content_) FitToContent();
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

} // namespace svgread

std::unique_ptr<qmdoc::Document> ReadSvg(std::string_view bytes, const std::string& folder,
                                         std::string* error, double picture_resolution,
                                         std::vector<std::string>* warnings) {
    return ReadSvgText(std::string(bytes), folder, error, picture_resolution, warnings);
}

std::unique_ptr<qmdoc::Document> ReadSvgText(std::string&& bytes, const std::string& folder,
                                             std::string* error, double picture_resolution,
                                             std::vector<std::string>* warnings) {
    try {
        svgread::Reader reader(std::move(bytes), folder,
                               std::clamp(picture_resolution, 1.0, 2400.0));
        auto doc = reader.Read();
        if (warnings) *warnings = reader.Warnings();
        return doc;
    } catch (const svgread::ReadError& e) {
        if (error) *error = e.message;
    } catch (const std::bad_alloc&) {
        if (error) *error = "out of memory";
    }
    return nullptr;
}

} // namespace qmio
