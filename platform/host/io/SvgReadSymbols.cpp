// Symbols and use: definitions into document symbols, uses into instances or copies.
#include <vector>

#include "EpsArt.h"
#include "SvgNames.h"
#include "SvgReader.h"

namespace qmio::svgread {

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
    // A symbol's art is read once, inheriting from the drawing; a use that passes it other
    // inherited properties (a fill for art that sets none) shows a copy that inherits them.
    // So does a use of a symbol under a mask or filter, its picture drawn where the use shows
    // it.
    // So does a use of a symbol that holds transparency or blending, which prints as a picture
    // of where it shows.
    bool see_through = symbol != symbol_index_.end() &&
                       size_t(symbol->second) < symbol_transparent_.size() &&
                       symbol_transparent_[size_t(symbol->second)];
    bool shared =
        InheritedFrom(ctx.style) == InheritedFrom(root_style_) && !Pictured(target) && !see_through;
    if (IsSvg(target, "symbol") && symbol != symbol_index_.end() && !shared) {
        Matrix view;
        if (!SymbolView(node, a, target, ctx, &view)) return;
        ArtRef group = NewArtIn(ArtType::Group, parent, node);
        Common(group, node, a, ctx.style, ctx.ns, false);
        const Namespaces* ns = ScopeFor(target);
        Attributes s(target, *ns);
        Context outer = ctx;
        outer.ctm = Multiply(place, view);
        Context c = Child(target, s, outer, ns, true);
        expanding_.insert(node.internal_object());
        FillEffects(target, s, group, c, place, false);
        expanding_.erase(node.internal_object());
        return;
    }
    if (IsSvg(target, "symbol") && symbol != symbol_index_.end()) {
        Matrix view;
        if (!SymbolView(node, a, target, ctx, &view)) return;
        ArtRef art = NewArtIn(ArtType::Symbol, parent, node);
        Art* x = EditArt(*doc_, art);
        x->symbol = symbols_[size_t(symbol->second)];
        // The symbol's art is in page space already; the instance maps it to its place, through
        // the symbol's viewBox onto the use's size where it has one.
        x->matrix = Multiply(place, Multiply(view, root_inverse_));
        CheckMatrix(x->matrix, node);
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

bool Reader::Pictured(pugi::xml_node node) {
    const Attributes a(node, *ScopeFor(node));
    SvgStyle style = Cascade(node, a, root_style_);
    return !style.mask.empty() || !style.filter.empty();
}

// A symbol's viewBox fitted to the use's width and height (the whole viewport where they are
// not given); no change for a symbol without one. False when the use has no size: it draws
// nothing.
bool Reader::SymbolView(pugi::xml_node use, const Attributes& a, pugi::xml_node symbol,
                        const Context& ctx, Matrix* view) {
    *view = {1, 0, 0, 1, 0, 0};
    Attributes s(symbol, *ScopeFor(symbol));
    if (!s.Get(Ns::None, "viewBox")) return true;
    std::vector<double> box = Numbers(symbol, s.Text(Ns::None, "viewBox"), 4, "viewBox");
    if (!(box[2] > 0) || !(box[3] > 0)) Fail(symbol, "bad viewBox");
    double w = Length(use, a, "width", Axis::X, viewport_.width, ctx);
    double h = Length(use, a, "height", Axis::Y, viewport_.height, ctx);
    if (!(w > 0) || !(h > 0)) return false;
    *view = ViewBoxMatrix(box, w, h, Trim(s.Text(Ns::None, "preserveAspectRatio")));
    return true;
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
        Context ctx;
        ctx.ctm = root_;
        ctx.ns = ns;
        ctx.depth = 1;
        ctx.symbol = int(index);
        ctx.style = Cascade(n, a, root_style_);
        ArtRef group = GetSymbol(*doc_, symbols_[index])->art;
        Common(group, n, a, ctx.style, ctx.ns, false);
        FillEffects(n, a, group, ctx, ctx.ctm, false);
        ++index;
    }
    CheckSymbolCycles();
    eps::SymbolTransparency known;
    for (SymbolRef ref : symbols_)
        symbol_transparent_.push_back(
            eps::HoldsTransparency(*doc_, GetSymbol(*doc_, ref)->art, &known));
}

// A symbol that shows itself, at any depth, could never be drawn. The walk keeps its own stack
// (a chain of symbols may be as long as the file allows) and looks at each use once.
void Reader::CheckSymbolCycles() const {
    size_t n = symbols_.size();
    std::vector<size_t> first(n + 1, 0); // symbol s shows targets[first[s] .. first[s + 1])
    for (const auto& use : symbol_uses_)
        ++first[size_t(use.first) + 1];
    for (size_t s = 0; s < n; ++s)
        first[s + 1] += first[s];
    std::vector<int> targets(symbol_uses_.size());
    std::vector<size_t> fill(first.begin(), first.end() - 1);
    for (const auto& [from, to] : symbol_uses_)
        targets[fill[size_t(from)]++] = to;
    enum : char { kUnseen, kOnPath, kDone };
    std::vector<char> state(n, kUnseen);
    std::vector<std::pair<size_t, size_t>> path; // a symbol and the next of its uses to follow
    for (size_t root = 0; root < n; ++root) {
        if (state[root] != kUnseen) continue;
        state[root] = kOnPath;
        path.emplace_back(root, first[root]);
        while (!path.empty()) {
            auto& [s, next] = path.back();
            if (next == first[s + 1]) {
                state[s] = kDone;
                path.pop_back();
                continue;
            }
            size_t to = size_t(targets[next++]);
            if (state[to] == kOnPath) throw ReadError{"a symbol that contains itself"};
            if (state[to] == kUnseen) {
                state[to] = kOnPath;
                path.emplace_back(to, first[to]);
            }
        }
    }
}

} // namespace qmio::svgread
