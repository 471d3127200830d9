// The art tree: placement by paint order, disposal, moves, deep copies and subtree walks.
#include "DocumentFixture.h"

namespace qmdoc {
namespace {

// A layer holding group G with children A, B, C (A in front), then path P.
class ArtTreeTest : public DocumentTest {
  protected:
    // Base members are built first, so doc exists when these run. They run in declaration order:
    // G, then A, B and C one after another at the bottom of G, then P below G in the layer.
    ArtRef g = Add(ArtType::Group);
    ArtRef a = AddInside(g, ArtType::Path);
    ArtRef b = AddInside(g, ArtType::Path);
    ArtRef c = AddInside(g, ArtType::Path);
    ArtRef p = Add(ArtType::Path);

    // The tree as the layer walks it, each object named by its place in this list.
    std::vector<ArtRef> Walk() { return LayerArt(*doc, NthLayer(*doc, 0)); }
};

// prep picks the object the order is taken against; the expected strings name each object by one
// letter.
struct PlaceCase {
    const char* name;
    PaintOrder order;
    char prep;               // 'g', 'a', 'b', 'c' or '-'
    const char* group_after; // G's children afterwards, X the new object
    const char* layer_after; // the layer group's children afterwards
};

// Above and Below make X a sibling of prep, so "above a group" puts X beside G in the layer group,
// not inside G. AboveAll and BelowAll need no prep and go to the top or bottom of the layer.
const PlaceCase kPlaceCases[] = {
    {"above first", PaintOrder::Above, 'a', "XABC", "GP"},
    {"above middle", PaintOrder::Above, 'b', "AXBC", "GP"},
    {"below middle", PaintOrder::Below, 'b', "ABXC", "GP"},
    {"below last", PaintOrder::Below, 'c', "ABCX", "GP"},
    {"inside on top", PaintOrder::InsideOnTop, 'g', "XABC", "GP"},
    {"inside on bottom", PaintOrder::InsideOnBottom, 'g', "ABCX", "GP"},
    {"above all", PaintOrder::AboveAll, '-', "ABC", "XGP"},
    {"below all", PaintOrder::BelowAll, '-', "ABC", "GPX"},
    {"above a group", PaintOrder::Above, 'g', "ABC", "XGP"},
};

TEST_F(ArtTreeTest, NewAndMovedArtGoWherePaintOrderSays) {
    for (const PlaceCase& tc : kPlaceCases) {
        // Each case runs twice: once making a new path and once moving P to the same place.
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::string(tc.name) + (move ? " (moved)" : " (new)"));
            // Each pass restores this snapshot at its end, so every pass starts from G { A, B, C
            // }, P.
            Snapshot before = TakeSnapshot(*doc);
            ArtRef prep = tc.prep == 'g'   ? g
                          : tc.prep == 'a' ? a
                          : tc.prep == 'b' ? b
                          : tc.prep == 'c' ? c
                                           : ArtRef{};
            ArtRef x;
            if (move) {
                x = p; // P moves; the layer lists no P of its own then
                ASSERT_EQ(ReorderArt(*doc, tc.order, prep, x), Status::Ok);
            } else {
                ASSERT_EQ(NewArt(*doc, ArtType::Path, tc.order, prep, &x), Status::Ok);
            }
            // Any handle not matched earlier prints as P. x is tested before that fallback, so a
            // moved P prints as X.
            auto name = [&](ArtRef r) {
                return r == g   ? 'G'
                       : r == a ? 'A'
                       : r == b ? 'B'
                       : r == c ? 'C'
                       : r == x ? 'X'
                                : 'P';
            };
            auto names = [&](const std::vector<ArtRef>& refs) {
                std::string s;
                for (ArtRef r : refs)
                    s += name(r);
                return s;
            };
            std::string layer_after = tc.layer_after;
            // For a move, X is P itself, so its old letter goes: "above all" expects XGP for a new
            // path but XG for a move, and "below all" GPX becomes GX.
            if (move) std::erase(layer_after, 'P');
            EXPECT_EQ(names(Children(g)), tc.group_after);
            EXPECT_EQ(names(ChildrenBackwards(g)), tc.group_after);
            EXPECT_EQ(names(Children(LayerGroup())), layer_after);
            EXPECT_EQ(names(ChildrenBackwards(LayerGroup())), layer_after);
            Restore(*doc, before);
        }
    }
}

struct RefusalCase {
    const char* name;
    ArtType type;
    PaintOrder order;
    char prep; // 'g' group, 'a' path, 'l' layer group, 'k' compound path, 's' stale, '-' none
    Status expected;
};

// A path takes no children and a compound path takes no groups; a layer's root group takes no
// siblings. Orders 0 and 9 and types Any, Unknown and 12 are refused as parameters, while a
// missing or disposed prep is a bad handle instead.
const RefusalCase kRefusals[] = {
    {"inside a path", ArtType::Path, PaintOrder::InsideOnTop, 'a', Status::BadParameter},
    {"beside a layer group", ArtType::Path, PaintOrder::Above, 'l', Status::BadParameter},
    {"below a layer group", ArtType::Path, PaintOrder::Below, 'l', Status::BadParameter},
    {"group into compound path", ArtType::Group, PaintOrder::InsideOnTop, 'k',
     Status::BadParameter},
    {"stale prep", ArtType::Path, PaintOrder::Above, 's', Status::BadHandle},
    {"no prep", ArtType::Path, PaintOrder::Below, '-', Status::BadHandle},
    {"unknown order", ArtType::Path, PaintOrder(9), 'g', Status::BadParameter},
    {"order zero", ArtType::Path, PaintOrder(0), 'g', Status::BadParameter},
    {"type any", ArtType::Any, PaintOrder::AboveAll, '-', Status::BadParameter},
    {"type unknown", ArtType::Unknown, PaintOrder::AboveAll, '-', Status::BadParameter},
    {"type past the last", ArtType(12), PaintOrder::AboveAll, '-', Status::BadParameter},
};

TEST_F(ArtTreeTest, PlacesThatDoNotExistAreRefusedAndChangeNothing) {
    ArtRef compound = Add(ArtType::CompoundPath);
    // Disposing a fresh path leaves a handle that no longer names live art.
    ArtRef stale = Add(ArtType::Path);
    ASSERT_EQ(DisposeArt(*doc, stale), Status::Ok);
    // Taken once, so every refusal below is compared with the same count and walk.
    std::size_t live = LiveArtCount(*doc);
    std::vector<ArtRef> walk = Walk();
    for (const RefusalCase& tc : kRefusals) {
        SCOPED_TRACE(tc.name);
        ArtRef prep = tc.prep == 'g'   ? g
                      : tc.prep == 'a' ? a
                      : tc.prep == 'l' ? LayerGroup()
                      : tc.prep == 'k' ? compound
                      : tc.prep == 's' ? stale
                                       : ArtRef{};
        // made starts as a recognisable value, so the check below shows that a refused NewArt
        // leaves its output untouched.
        ArtRef made{7, 7};
        EXPECT_EQ(NewArt(*doc, tc.type, tc.order, prep, &made), tc.expected);
        EXPECT_EQ(made, (ArtRef{7, 7}));
        // Only path and group cases also try a move and a copy, with P or G as the object, so the
        // mover has the case's type.
        if (tc.type == ArtType::Path || tc.type == ArtType::Group) {
            ArtRef mover = tc.type == ArtType::Path ? p : g;
            EXPECT_EQ(ReorderArt(*doc, tc.order, prep, mover), tc.expected);
            EXPECT_EQ(DuplicateArt(*doc, mover, tc.order, prep, nullptr), tc.expected);
        }
        // Checked after every case, so a refusal that made or dropped art partway would show.
        EXPECT_EQ(LiveArtCount(*doc), live);
        EXPECT_EQ(Walk(), walk);
    }
}

TEST_F(ArtTreeTest, ArtCannotMoveIntoItsOwnSubtree) {
    // inner sits inside G and deep inside inner, so G may not go inside itself, inside inner or
    // beside deep; a layer's root group may not move at all.
    ArtRef inner = AddInside(g, ArtType::Group);
    ArtRef deep = AddInside(inner, ArtType::Path);
    std::vector<ArtRef> walk = Walk();
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::InsideOnTop, g, g), Status::BadParameter);
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::InsideOnBottom, inner, g), Status::BadParameter);
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::Above, deep, g), Status::BadParameter);
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::AboveAll, {}, LayerGroup()), Status::BadParameter);
    EXPECT_EQ(Walk(), walk);
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::Above, b, b), Status::Ok); // a move onto itself
    EXPECT_EQ(ReorderArt(*doc, PaintOrder::Below, b, b), Status::Ok);
    // Placing B above or below itself succeeds and leaves the walk as it was.
    EXPECT_EQ(Walk(), walk);
}

TEST_F(ArtTreeTest, DisposalTakesTheSubtreeAndFreesItsSlots) {
    ArtRef inner = AddInside(g, ArtType::Group);
    ArtRef deep = AddInside(inner, ArtType::Path);
    std::size_t live = LiveArtCount(*doc);
    // G takes its whole subtree with it: G, A, B, C, inner and deep, six slots. No handle to them
    // resolves afterwards, and only P stays in the layer, linked both ways.
    ASSERT_EQ(DisposeArt(*doc, g), Status::Ok);
    EXPECT_EQ(LiveArtCount(*doc), live - 6);
    for (ArtRef gone : {g, a, b, c, inner, deep})
        EXPECT_FALSE(GetArt(*doc, gone));
    EXPECT_EQ(Children(LayerGroup()), std::vector<ArtRef>{p});
    EXPECT_EQ(ChildrenBackwards(LayerGroup()), std::vector<ArtRef>{p});
}

// Art past the document's object limit is refused where it would be made, whole, and nothing
// changes: a document never holds more than a file the host reads may make.
TEST_F(ArtTreeTest, ArtPastTheObjectLimitIsRefusedWhereItWouldBeMade) {
    struct Restore {
        // The destructor puts the limit back when the test ends, even after an early return from a
        // failed ASSERT, so later tests run with the full limit.
        ~Restore() { LowerObjectLimit(kMaxObjects); }
    } restore;
    const size_t live = LiveArtCount(*doc);
    EXPECT_EQ(ArtObjectCount(*doc), live - 1); // all but the layer's group
    // This leaves room for exactly one more counted object. Plug-in art needs two and a copy of G
    // needs four, so both are refused whole, as the unchanged live count shows.
    LowerObjectLimit(ArtObjectCount(*doc) + 1);
    ArtRef made;
    LayerRef layer;
    SymbolRef symbol;
    // Plug-in art comes with its result group, a copy of g with its three paths.
    EXPECT_EQ(NewArt(*doc, ArtType::PluginArt, PaintOrder::BelowAll, {}, &made),
              Status::TooManyObjects);
    EXPECT_EQ(DuplicateArt(*doc, g, PaintOrder::Above, g, &made), Status::TooManyObjects);
    EXPECT_EQ(LiveArtCount(*doc), live);
    // The one free place takes one path; the next path and a copy of P find none.
    EXPECT_EQ(NewArt(*doc, ArtType::Path, PaintOrder::BelowAll, {}, &made), Status::Ok);
    EXPECT_EQ(NewArt(*doc, ArtType::Path, PaintOrder::BelowAll, {}, &made), Status::TooManyObjects);
    EXPECT_EQ(DuplicateArt(*doc, p, PaintOrder::Above, p, &made), Status::TooManyObjects);
    EXPECT_EQ(LiveArtCount(*doc), live + 1);
    // Layers and symbols hold their art in root groups of their own, which do not count.
    EXPECT_EQ(InsertLayer(*doc, {}, PaintOrder::AboveAll, &layer), Status::Ok);
    EXPECT_EQ(NewSymbol(*doc, "S", &symbol), Status::Ok);
    // A group made inside the symbol's root group counts like any other and is refused.
    EXPECT_EQ(NewArt(*doc, ArtType::Group, PaintOrder::InsideOnTop, GetSymbol(*doc, symbol)->art,
                     &made),
              Status::TooManyObjects);
    // Room made again is taken again.
    ASSERT_EQ(DisposeArt(*doc, p), Status::Ok);
    // Disposing P freed one place, and A is a single path, so its copy fits.
    EXPECT_EQ(DuplicateArt(*doc, a, PaintOrder::Above, a, &made), Status::Ok);
}

TEST_F(ArtTreeTest, RootGroupsCannotBeDisposed) {
    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "S", &symbol), Status::Ok);
    ArtRef plugin = Add(ArtType::PluginArt);
    ArtRef result = GetArt(*doc, plugin)->plugin_result;
    // Layer root groups, symbol root groups and plug-in result groups all refuse disposal and stay
    // live.
    for (ArtRef root : {LayerGroup(), GetSymbol(*doc, symbol)->art, result}) {
        EXPECT_EQ(DisposeArt(*doc, root), Status::CantDispose);
        EXPECT_TRUE(GetArt(*doc, root));
    }
}

TEST_F(ArtTreeTest, PluginArtTakesItsResultGroupAlong) {
    ArtRef plugin = Add(ArtType::PluginArt);
    ArtRef result = GetArt(*doc, plugin)->plugin_result;
    ASSERT_TRUE(GetArt(*doc, result));
    EXPECT_FALSE(ValidArt(*doc, result)); // outside every layer
    ArtRef drawn = AddInside(result, ArtType::Path);

    ArtRef copy;
    // The copy gets a result group of its own, copied together with the path drawn into it.
    ASSERT_EQ(DuplicateArt(*doc, plugin, PaintOrder::Above, plugin, &copy), Status::Ok);
    ArtRef copied_result = GetArt(*doc, copy)->plugin_result;
    EXPECT_NE(copied_result, result);
    EXPECT_EQ(Children(copied_result).size(), 1u);

    std::size_t live = LiveArtCount(*doc);
    // The plug-in art takes its result group and the path in it, three objects, while the copy's
    // result stays.
    ASSERT_EQ(DisposeArt(*doc, plugin), Status::Ok);
    EXPECT_EQ(LiveArtCount(*doc), live - 3);
    EXPECT_FALSE(GetArt(*doc, result));
    EXPECT_FALSE(GetArt(*doc, drawn));
    EXPECT_TRUE(GetArt(*doc, copied_result));
}

TEST_F(ArtTreeTest, PluginArtInsideItsOwnResultIsCopiedAndDisposedOnce) {
    ArtRef plugin = Add(ArtType::PluginArt);
    ArtRef result = GetArt(*doc, plugin)->plugin_result;
    // Inside its own result group, the plug-in art and its result each contain the other, so
    // copying and disposal must not go round the loop twice.
    ASSERT_EQ(ReorderArt(*doc, PaintOrder::InsideOnTop, result, plugin), Status::Ok);
    ArtRef copy;
    // Copied to the top of the current layer, the copy is inside a layer and valid.
    ASSERT_EQ(DuplicateArt(*doc, plugin, PaintOrder::AboveAll, {}, &copy), Status::Ok);
    EXPECT_TRUE(ValidArt(*doc, copy));

    std::size_t live = LiveArtCount(*doc);
    ASSERT_EQ(DisposeArt(*doc, plugin), Status::Ok);
    // Only the plug-in art and its result go: two slots, each counted once.
    EXPECT_EQ(LiveArtCount(*doc), live - 2);
    // Each freed slot is handed out once.
    ArtRef x = Add(ArtType::Path), y = Add(ArtType::Path), z = Add(ArtType::Path);
    // After two frees, three adds would repeat an index if either slot had been put on the free
    // list twice.
    EXPECT_NE(x.index, y.index);
    EXPECT_NE(y.index, z.index);
    EXPECT_NE(x.index, z.index);
}

TEST_F(ArtTreeTest, DuplicateIsADeepCopyWithAttributesAndTags) {
    ArtRef inner = AddInside(g, ArtType::Group);
    ArtRef deep = AddInside(inner, ArtType::Path);
    // G gets a nested group holding a three-segment path, G and the path get attributes, and the
    // path gets a tag; each must survive the copy.
    ASSERT_EQ(SetSegmentCount(*doc, deep, 3), Status::Ok);
    EditArt(*doc, g)->attributes = kSelected | kLocked;
    EditArt(*doc, deep)->attributes = kHidden;
    ASSERT_EQ(SetTag(*doc, deep, {"id", "integer", "7"}), Status::Ok);

    ArtRef copy;
    ASSERT_EQ(DuplicateArt(*doc, g, PaintOrder::Below, p, &copy), Status::Ok);
    // Below P puts the copy after P in the layer group.
    EXPECT_EQ(Children(LayerGroup()), (std::vector<ArtRef>{g, p, copy}));
    EXPECT_EQ(GetArt(*doc, copy)->attributes, kSelected | kLocked);
    std::vector<ArtRef> kids = Children(copy);
    ASSERT_EQ(kids.size(), 4u);
    for (ArtRef kid : kids)
        EXPECT_TRUE(kid != a && kid != b && kid != c && kid != inner);
    // kids[3] is the copy of inner, which was added last at the bottom of G; its first child is
    // the copy of deep.
    ArtRef deep_copy = FirstChild(*doc, kids[3]);
    ASSERT_TRUE(deep_copy);
    EXPECT_NE(deep_copy, deep);
    EXPECT_EQ(SegmentCount(*doc, deep_copy), 3);
    EXPECT_EQ(GetArt(*doc, deep_copy)->attributes, kHidden);
    ASSERT_TRUE(GetTag(*doc, deep_copy, "id"));
    EXPECT_EQ(GetTag(*doc, deep_copy, "id")->value, "7");

    // The copy is its own: changing it leaves the source alone.
    ASSERT_EQ(SetSegmentCount(*doc, deep_copy, 1), Status::Ok);
    EXPECT_EQ(SegmentCount(*doc, deep), 3);
}

TEST_F(ArtTreeTest, DuplicateIntoItselfCopiesTheTreeAsItWas) {
    ArtRef copy;
    // The copy is made from G as it was before the copy went in, so it holds three children and no
    // copy of itself, while G ends with four, the copy last.
    ASSERT_EQ(DuplicateArt(*doc, g, PaintOrder::InsideOnBottom, g, &copy), Status::Ok);
    std::vector<ArtRef> kids = Children(g);
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[3], copy);
    EXPECT_EQ(Children(copy).size(), 3u);
}

TEST_F(ArtTreeTest, DuplicateOfSymbolArtComesIntoTheLayer) {
    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "S", &symbol), Status::Ok);
    ArtRef art = GetSymbol(*doc, symbol)->art;
    AddInside(art, ArtType::Path);
    EXPECT_FALSE(ValidArt(*doc, art));
    ArtRef copy;
    // Placed above A, the copy lands inside G, so it is in layer 0 and valid, with the symbol's
    // path copied along.
    ASSERT_EQ(DuplicateArt(*doc, art, PaintOrder::Above, a, &copy), Status::Ok);
    EXPECT_TRUE(ValidArt(*doc, copy));
    EXPECT_EQ(GetArt(*doc, copy)->layer, 0u);
    EXPECT_EQ(Children(copy).size(), 1u);
    EXPECT_EQ(DisposeArt(*doc, copy), Status::Ok); // a copy of a root is no root
}

TEST_F(ArtTreeTest, SubtreeWalkVisitsDepthFirstAndNeverLeavesTheRoot) {
    // G: A, B, C; put H{D, E} between B and C.
    ArtRef h = Add(ArtType::Group, PaintOrder::Below, b);
    ArtRef d = AddInside(h, ArtType::Path);
    ArtRef e = AddInside(h, ArtType::Path);
    std::vector<ArtRef> walk;
    // NextInSubtree(root, r) gives the art after r in depth-first order. It starts from the root,
    // never lists the root itself, and ends with an empty handle instead of climbing out.
    for (ArtRef r = NextInSubtree(*doc, g, g); r; r = NextInSubtree(*doc, g, r))
        walk.push_back(r);
    EXPECT_EQ(walk, (std::vector<ArtRef>{a, b, h, d, e, c}));

    EXPECT_EQ(NextInSubtree(*doc, h, e), ArtRef{}); // not on to C
    EXPECT_EQ(NextInSubtree(*doc, a, a), ArtRef{}); // a root without children
    EXPECT_EQ(NextInSubtree(*doc, h, a), ArtRef{}); // not inside the root
    // Asked from the root itself, it gives the root's first child.
    EXPECT_EQ(NextInSubtree(*doc, h, h), d);
}

TEST_F(ArtTreeTest, ValidArtMeansInsideALayer) {
    ArtRef nested = AddInside(g, ArtType::Group);
    // The layer's root group counts as valid yet has no parent; art under a symbol's root group
    // exists but is neither valid nor in any layer.
    EXPECT_TRUE(ValidArt(*doc, nested));
    EXPECT_TRUE(ValidArt(*doc, LayerGroup()));
    EXPECT_EQ(LayerOf(*doc, nested), NthLayer(*doc, 0));
    EXPECT_FALSE(Parent(*doc, LayerGroup()));

    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "S", &symbol), Status::Ok);
    ArtRef in_symbol = AddInside(GetSymbol(*doc, symbol)->art, ArtType::Path);
    EXPECT_TRUE(GetArt(*doc, in_symbol));
    EXPECT_FALSE(ValidArt(*doc, in_symbol));
    EXPECT_FALSE(LayerOf(*doc, in_symbol));
}

TEST_F(ArtTreeTest, NewArtOfEachKindIsReady) {
    // A new path takes the document's current style, set here to a grey fill, and starts empty and
    // open. Text frames and rasters come with their content, and a group reports -1 segments.
    PathStyle style;
    style.fill_paint = true;
    style.fill.color.kind = ColorKind::Gray;
    style.fill.color.gray = 0.25;
    doc->state.current_style = style;
    ArtRef path = Add(ArtType::Path);
    EXPECT_EQ(SegmentCount(*doc, path), 0);
    EXPECT_FALSE(GetArt(*doc, path)->closed);
    EXPECT_EQ(GetStyle(*doc, path), style);
    EXPECT_TRUE(GetArt(*doc, Add(ArtType::TextFrame))->text);
    EXPECT_TRUE(GetArt(*doc, Add(ArtType::Raster))->pixels);
    EXPECT_EQ(SegmentCount(*doc, Add(ArtType::Group)), -1);
}

} // namespace
} // namespace qmdoc
