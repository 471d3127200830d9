// Art sets: tree order across layers and depths, matching by several specifications.
#include "DocumentFixture.h"

#include <map>

namespace qmdoc {
namespace {

// Top layer:    G1 { P1, G2 { P2, T1 } }, P3
// Bottom layer: P4, K { P5, P6 }   (K a compound path)
class ArtSetsTest : public DocumentTest {
  protected:
    // The new layer goes below all, so NthLayer 0 stays the top layer and NthLayer 1 is the bottom
    // one. Add places art at the bottom of the current layer and AddInside at the bottom of the
    // group, so each list keeps the order of the calls. The current layer is switched before P4,
    // so the rest lands in the bottom layer.
    void SetUp() override {
        LayerRef bottom;
        ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &bottom), Status::Ok);
        Name("G1", Add(ArtType::Group));
        Name("P1", AddInside(art["G1"], ArtType::Path));
        Name("G2", AddInside(art["G1"], ArtType::Group));
        Name("P2", AddInside(art["G2"], ArtType::Path));
        Name("T1", AddInside(art["G2"], ArtType::TextFrame));
        Name("P3", Add(ArtType::Path));
        ASSERT_EQ(SetCurrentLayer(*doc, bottom), Status::Ok);
        Name("P4", Add(ArtType::Path));
        Name("K", Add(ArtType::CompoundPath));
        Name("P5", AddInside(art["K"], ArtType::Path));
        Name("P6", AddInside(art["K"], ArtType::Path));
    }
    // Keeps both directions: art finds a handle by name, and names finds the name by slot index,
    // which is how Names reads sets back.
    void Name(const std::string& name, ArtRef ref) {
        art[name] = ref;
        names[ref.index] = name;
    }
    // Takes names split by single spaces; find gives npos after the last one, which min clamps to
    // the end. For "P2 P5": 0 to 2 gives P2, 3 to 5 gives P5, then at becomes 6 and the loop ends.
    // Bits are ORed in, so earlier attributes stay, and an unknown name throws from art.at.
    void SetAttributes(const std::string& list, uint32_t bits) {
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = std::min(list.find(' ', at), list.size());
            EditArt(*doc, art.at(list.substr(at, end - at)))->attributes |= bits;
            at = end + 1;
        }
    }
    // Joins the names in the set's own order with single spaces; an empty set gives an empty
    // string, which the empty expectations rely on.
    std::string Names(const std::vector<ArtRef>& set) {
        std::string out;
        for (ArtRef ref : set)
            out += (out.empty() ? "" : " ") + names.at(ref.index);
        return out;
    }
    std::map<std::string, ArtRef> art;
    std::map<uint32_t, std::string> names;
};

TEST_F(ArtSetsTest, LayerArtListsEveryDepthWithoutTheLayerGroup) {
    // Art is listed in depth-first tree order, with the layer's root group left out; an empty
    // layer handle gives an empty list.
    EXPECT_EQ(Names(LayerArt(*doc, NthLayer(*doc, 0))), "G1 P1 G2 P2 T1 P3");
    EXPECT_EQ(Names(LayerArt(*doc, NthLayer(*doc, 1))), "P4 K P5 P6");
    EXPECT_TRUE(LayerArt(*doc, {}).empty());
}

TEST_F(ArtSetsTest, SelectedArtIsTheObjectsWithTheirOwnBitSet) {
    SetAttributes("P2 P5", kSelected);
    EXPECT_EQ(Names(SelectedArt(*doc)), "P2 P5"); // no parent is selected with its child
    SetAttributes("G1", kSelected);
    // G1 comes first because sets follow tree order, not the order the bits were set, and
    // selecting it does not pull in P1 or G2.
    EXPECT_EQ(Names(SelectedArt(*doc)), "G1 P2 P5");
}

TEST_F(ArtSetsTest, SymbolArtIsInNoSet) {
    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "S", &symbol), Status::Ok);
    ArtRef inside = AddInside(GetSymbol(*doc, symbol)->art, ArtType::Path);
    EditArt(*doc, inside)->attributes = kSelected;
    // The path inside the symbol is selected, yet neither set lists it; only art in layers
    // appears.
    EXPECT_TRUE(SelectedArt(*doc).empty());
    EXPECT_EQ(Names(MatchingArt(*doc, {{ArtType::Path, 0, 0}})), "P1 P2 P3 P4 P5 P6");
}

struct MatchCase {
    const char* name;
    std::vector<MatchSpec> specs;
    const char* expected;
};

// As the cases show, a specification reads as type, mask, value: an object matches when its bits
// under the mask equal the value. Only P6 is both hidden and locked. Neither-hidden-nor-locked
// keeps P2 and T1 though G1 above them is locked, so only an object's own bits count. A value
// outside its mask matches nothing, and results stay in tree order without repeats, whatever order
// the specifications come in.
TEST_F(ArtSetsTest, MatchingArtTakesObjectsMatchingAnySpecificationOnce) {
    SetAttributes("P2 P5 G2", kSelected);
    SetAttributes("P1 P6", kHidden);
    SetAttributes("P6 G1", kLocked);
    const uint32_t shown = kHidden | kLocked;
    const MatchCase cases[] = {
        {"all paths", {{ArtType::Path, 0, 0}}, "P1 P2 P3 P4 P5 P6"},
        {"selected paths", {{ArtType::Path, kSelected, kSelected}}, "P2 P5"},
        {"unselected paths", {{ArtType::Path, kSelected, 0}}, "P1 P3 P4 P6"},
        {"selected groups or paths",
         {{ArtType::Group, kSelected, kSelected}, {ArtType::Path, kSelected, kSelected}},
         "G2 P2 P5"},
        {"anything selected", {{ArtType::Any, kSelected, kSelected}}, "G2 P2 P5"},
        {"overlapping specifications",
         {{ArtType::Any, kSelected, kSelected}, {ArtType::Path, kSelected, kSelected}},
         "G2 P2 P5"},
        {"neither hidden nor locked", {{ArtType::Any, shown, 0}}, "G2 P2 T1 P3 P4 K P5"},
        {"hidden and locked", {{ArtType::Any, shown, shown}}, "P6"},
        {"compound paths", {{ArtType::CompoundPath, 0, 0}}, "K"},
        {"text or compound", {{ArtType::TextFrame, 0, 0}, {ArtType::CompoundPath, 0, 0}}, "T1 K"},
        {"value outside mask", {{ArtType::Any, kSelected, kLocked}}, ""},
        {"no specification", {}, ""},
        {"a type nobody has", {{ArtType::Raster, 0, 0}}, ""},
    };
    for (const MatchCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(Names(MatchingArt(*doc, tc.specs)), tc.expected);
    }
}

TEST_F(ArtSetsTest, SetsFollowTheTreeAfterMovesAndUndo) {
    SetAttributes("P1 P4", kSelected);
    Snapshot before = TakeSnapshot(*doc);
    // P4 moves across layers to above G1, then P1 moves to the bottom of G2, so the selection
    // reads P4 P1 because it follows the new tree.
    ASSERT_EQ(ReorderArt(*doc, PaintOrder::Above, art["G1"], art["P4"]), Status::Ok);
    ASSERT_EQ(ReorderArt(*doc, PaintOrder::InsideOnBottom, art["G2"], art["P1"]), Status::Ok);
    EXPECT_EQ(Names(SelectedArt(*doc)), "P4 P1");
    EXPECT_EQ(Names(LayerArt(*doc, NthLayer(*doc, 0))), "P4 G1 G2 P2 T1 P1 P3");
    // The snapshot was taken after the bits were set, so restoring brings back both the order and
    // the selection.
    Restore(*doc, before);
    EXPECT_EQ(Names(SelectedArt(*doc)), "P1 P4");
    EXPECT_EQ(Names(LayerArt(*doc, NthLayer(*doc, 0))), "G1 P1 G2 P2 T1 P3");
}

} // namespace
} // namespace qmdoc
