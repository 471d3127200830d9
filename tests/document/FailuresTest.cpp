// Every refused operation leaves the whole document as it was, generation counter included.
#include "DocumentFixture.h"

#include <sstream>

namespace qmdoc {
namespace {

void PrintColor(std::ostream& out, const Color& c) {
    // Prints the colour fields a refused call might change; each colour ends with a semicolon.
    out << int(c.kind) << ',' << c.gray << ',' << c.cyan << ',' << c.tint << ',' << c.custom.index
        << ';';
}

void PrintArt(std::ostream& out, const Art& a) {
    // Prints links, layer, flags, part of the style and the segments. The path's address is
    // printed too, so a call that replaced the path storage shows even if the segments came out
    // equal.
    out << int(a.type) << ' ' << a.attributes << ' ' << a.parent << ' ' << a.first_child << ' '
        << a.last_child << ' ' << a.prev << ' ' << a.next << ' ' << a.layer << ' ' << a.closed
        << ' ' << a.clipped << ' ' << a.style->fill_paint << a.style->clip << ' ' << a.tags.size()
        << ' ' << a.path.get();
    PrintColor(out, a.style->fill.color);
    PrintColor(out, a.style->stroke.color);
    if (a.path)
        for (const Segment& s : a.path->segments)
            out << s.p.h << ',' << s.p.v << ',' << s.in.h << ',' << s.out.v << ';';
}

// Everything a refused call could have touched, as text to compare.
std::string Fingerprint(const Document& doc) {
    const DocumentState& s = doc.state;
    std::ostringstream out;
    // next_generation comes first, so a refused call that used up a generation shows. Then come
    // every slot with its generation, the layer order, the current layer, the free-list sizes,
    // custom colour names and cyan, swatch names, and the counts of gradients, patterns and
    // symbols.
    out << doc.next_generation << '\n';
    for (const auto& slot : s.art.slots) {
        out << slot.generation << ':';
        PrintArt(out, slot.value);
        out << '\n';
    }
    for (LayerRef l : s.layer_order) {
        const Layer* layer = GetLayer(doc, l);
        out << layer->title << layer->visible << layer->group.index << '\n';
    }
    out << s.current_layer.index << ' ' << s.art.free.size() << ' ' << s.layers.free.size();
    for (CustomColorRef c : s.custom_color_order)
        out << GetCustomColor(doc, c)->name << GetCustomColor(doc, c)->definition.cyan;
    for (const Swatch& swatch : s.swatches)
        out << swatch.name;
    out << s.gradient_order.size() << s.pattern_order.size() << s.symbol_order.size();
    return out.str();
}

// Top layer: G { P (3 segments, filled with spot colour C) }, K { M }, plug-in art Q;
// a bottom layer; one swatch; one symbol.
class FailuresTest : public DocumentTest {
  public:
    void SetUp() override {
        // P sits inside G and is filled with custom colour C, which keeps C in use for the delete
        // case. The stale path is made and then disposed, so its handle names no live art.
        ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &bottom), Status::Ok);
        CustomColor spot{"C", "", {}, true};
        spot.definition.kind = ColorKind::Four;
        ASSERT_EQ(NewCustomColor(*doc, spot, &c), Status::Ok);
        g = Add(ArtType::Group);
        p = AddPath({Corner(0, 0), Corner(1, 0), Corner(1, 1)}, false, PaintOrder::InsideOnTop, g);
        PathStyle style;
        style.fill_paint = true;
        style.fill.color.kind = ColorKind::Custom;
        style.fill.color.custom = c;
        ASSERT_EQ(SetStyle(*doc, p, style), Status::Ok);
        k = Add(ArtType::CompoundPath);
        m = AddInside(k, ArtType::Path);
        q = Add(ArtType::PluginArt);
        ASSERT_EQ(InsertSwatch(*doc, -1, {"S", {}}), Status::Ok);
        ASSERT_EQ(NewSymbol(*doc, "Y", &symbol), Status::Ok);
        stale = Add(ArtType::Path);
        ASSERT_EQ(DisposeArt(*doc, stale), Status::Ok);
    }
    LayerRef bottom;
    CustomColorRef c;
    SymbolRef symbol;
    ArtRef g, p, k, m, q, stale;
};

struct Refusal {
    const char* name;
    // Captureless lambdas convert to this function pointer, so the cases fit a constant array.
    Status (*call)(FailuresTest&);
    Status expected;
};

// A grey of -1; each case that passes it expects BadParameter.
Color BadGray() {
    Color color;
    color.kind = ColorKind::Gray;
    color.gray = -1;
    return color;
}

// Two value-initialised segments, the source buffer for the segment calls below.
const Segment kSegments[2] = {};

// P has three segments. Setting one at 4 would leave index 3 empty. Inserting kMaxSegments - 2
// more would make kMaxSegments + 1. Deleting 3 from index 1 reaches index 4, past the last one at
// 2.
const Refusal kRefusals[] = {
    // The art tree
    {"new art of type any",
     [](FailuresTest& t) {
         return NewArt(*t.doc, ArtType::Any, PaintOrder::AboveAll, {}, nullptr);
     },
     Status::BadParameter},
    {"new art beside a layer group",
     [](FailuresTest& t) {
         return NewArt(*t.doc, ArtType::Path, PaintOrder::Above, t.LayerGroup(), nullptr);
     },
     Status::BadParameter},
    {"new plug-in art inside a path",
     [](FailuresTest& t) {
         return NewArt(*t.doc, ArtType::PluginArt, PaintOrder::InsideOnTop, t.p, nullptr);
     },
     Status::BadParameter},
    {"new group inside a compound path",
     [](FailuresTest& t) {
         return NewArt(*t.doc, ArtType::Group, PaintOrder::InsideOnTop, t.k, nullptr);
     },
     Status::BadParameter},
    {"dispose of a layer group",
     [](FailuresTest& t) { return DisposeArt(*t.doc, t.LayerGroup(1)); }, Status::CantDispose},
    {"dispose of a plug-in result",
     [](FailuresTest& t) { return DisposeArt(*t.doc, GetArt(*t.doc, t.q)->plugin_result); },
     Status::CantDispose},
    {"dispose of a stale handle", [](FailuresTest& t) { return DisposeArt(*t.doc, t.stale); },
     Status::BadHandle},
    {"move a group into itself",
     [](FailuresTest& t) { return ReorderArt(*t.doc, PaintOrder::InsideOnTop, t.g, t.g); },
     Status::BadParameter},
    {"move a path beside its own layer group",
     [](FailuresTest& t) { return ReorderArt(*t.doc, PaintOrder::Below, t.LayerGroup(), t.p); },
     Status::BadParameter},
    {"duplicate a group into a compound path",
     [](FailuresTest& t) {
         return DuplicateArt(*t.doc, t.g, PaintOrder::InsideOnBottom, t.k, nullptr);
     },
     Status::BadParameter},
    {"duplicate beside a stale object",
     [](FailuresTest& t) { return DuplicateArt(*t.doc, t.g, PaintOrder::Above, t.stale, nullptr); },
     Status::BadHandle},
    // Layers
    {"insert a layer inside another",
     [](FailuresTest& t) {
         // Layers only go above or below one another, so inside is refused.
         return InsertLayer(*t.doc, t.bottom, PaintOrder::InsideOnTop, nullptr);
     },
     Status::BadParameter},
    {"delete a layer of another document",
     [](FailuresTest& t) { return DeleteLayer(*t.doc, NthLayer(*NewDocument(), 0)); },
     Status::BadHandle},
    {"make a stale layer current",
     [](FailuresTest& t) {
         // Uses the bottom layer's index with generation 1, which this case expects to be stale.
         return SetCurrentLayer(*t.doc, LayerRef{t.bottom.index, 1});
     },
     Status::BadHandle},
    // Paths
    {"set segments with a gap",
     [](FailuresTest& t) { return SetSegments(*t.doc, t.p, 4, 1, kSegments); }, Status::OutOfRange},
    {"insert too many segments",
     [](FailuresTest& t) { return InsertSegments(*t.doc, t.p, 0, kMaxSegments - 2, kSegments); },
     Status::TooManySegments},
    {"delete past the end", [](FailuresTest& t) { return DeleteSegments(*t.doc, t.p, 1, 3); },
     Status::OutOfRange},
    {"too many segments", [](FailuresTest& t) { return SetSegmentCount(*t.doc, t.p, 40000); },
     Status::TooManySegments},
    {"select kind 7", [](FailuresTest& t) { return SetSegmentSelection(*t.doc, t.p, 0, 7); },
     Status::BadParameter},
    {"reverse a group", [](FailuresTest& t) { return ReverseSegments(*t.doc, t.g); },
     Status::BadParameter},
    {"close a compound path", [](FailuresTest& t) { return SetClosed(*t.doc, t.k, true); },
     Status::BadParameter},
    {"style a group", [](FailuresTest& t) { return SetStyle(*t.doc, t.g, PathStyle{}); },
     Status::BadParameter},
    {"style a compound path badly",
     [](FailuresTest& t) {
         PathStyle style;
         style.stroke.color = BadGray();
         return SetStyle(*t.doc, t.k, style);
     },
     Status::BadParameter},
    // Paint
    {"a custom colour without a name",
     [](FailuresTest& t) { return NewCustomColor(*t.doc, {}, nullptr); }, Status::BadParameter},
    {"redefine a colour as grey",
     [](FailuresTest& t) {
         // Redefining C with grey -1 is refused, and C keeps the definition it was made with.
         return SetCustomColor(*t.doc, t.c, {"C", "", BadGray(), true});
     },
     Status::BadParameter},
    {"delete a colour in use", [](FailuresTest& t) { return DeleteCustomColor(*t.doc, t.c); },
     Status::CantDispose},
    {"a gradient with a bad stop",
     [](FailuresTest& t) {
         return NewGradient(*t.doc, {"G", GradientType::Linear, {{50, 0, BadGray(), 1}}}, nullptr);
     },
     Status::BadParameter},
    {"a pattern of a bad colour",
     [](FailuresTest& t) {
         return NewPattern(*t.doc, {"P", BadGray()}, nullptr);
     },
     Status::BadParameter},
    {"a swatch past the end",
     [](FailuresTest& t) {
         // The document holds one swatch, so index 2 lies past the end, as does index 1 for
         // removal.
         return InsertSwatch(*t.doc, 2, {"X", {}});
     },
     Status::OutOfRange},
    {"remove a swatch past the end", [](FailuresTest& t) { return RemoveSwatch(*t.doc, 1); },
     Status::OutOfRange},
    {"a tag of no known type",
     [](FailuresTest& t) {
         // A tag type of "list" is not one the tag calls accept.
         return SetTag(*t.doc, t.p, {"n", "list", "1"});
     },
     Status::BadParameter},
};

TEST_F(FailuresTest, RefusedCallsChangeNothing) {
    // The fingerprint is taken once, before any case, so each check also catches a change left
    // behind by an earlier case.
    const std::string before = Fingerprint(*doc);
    for (const Refusal& tc : kRefusals) {
        SCOPED_TRACE(tc.name);
        // The call gets the fixture itself, so each case can reach its handles and its LayerGroup
        // helper.
        EXPECT_EQ(tc.call(*this), tc.expected);
        EXPECT_EQ(Fingerprint(*doc), before);
    }
}

} // namespace
} // namespace qmdoc
