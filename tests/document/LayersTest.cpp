// Layers: a new document's one layer, insertion order and titles, deletion and the current layer.
#include "DocumentFixture.h"

namespace qmdoc {
namespace {

using LayersTest = DocumentTest;

// Lists titles in index order. Index 0 is the top layer, since AboveAll inserts there.
std::vector<std::string> Titles(const Document& doc) {
    std::vector<std::string> titles;
    for (int i = 0; i < CountLayers(doc); ++i)
        titles.push_back(GetLayer(doc, NthLayer(doc, i))->title);
    return titles;
}

TEST_F(LayersTest, NewDocumentHasOneCurrentEmptyLayer) {
    ASSERT_EQ(CountLayers(*doc), 1);
    LayerRef layer = NthLayer(*doc, 0);
    const Layer* l = GetLayer(*doc, layer);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->title, "Layer 1");
    EXPECT_EQ(doc->state.current_layer, layer);
    // Every layer owns a root group, and FirstArtOfLayer returns it.
    ArtRef group = FirstArtOfLayer(*doc, layer);
    ASSERT_TRUE(group);
    EXPECT_EQ(GetArt(*doc, group)->type, ArtType::Group);
    EXPECT_FALSE(FirstChild(*doc, group));
    EXPECT_EQ(LayerOf(*doc, group), layer);
    // LayerArt is empty even though the root group exists, so it does not count the root group.
    EXPECT_TRUE(LayerArt(*doc, layer).empty());
    // Index 1 is past the single layer and -1 is negative; both give the null handle.
    EXPECT_FALSE(NthLayer(*doc, 1));
    EXPECT_FALSE(NthLayer(*doc, -1));
}

TEST_F(LayersTest, NewLayerIsShownEditablePrintedAndNotATemplate) {
    LayerRef layer;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &layer), Status::Ok);
    const Layer* l = GetLayer(*doc, layer);
    EXPECT_TRUE(l->visible && l->editable && l->printed && l->preview);
    EXPECT_FALSE(l->is_template);
    // Inserting a layer does not make it current.
    EXPECT_EQ(doc->state.current_layer, NthLayer(*doc, 0)); // the current layer stays
}

// prep is passed to NthLayer, so -1 gives the null handle that AboveAll and BelowAll accept.
struct InsertCase {
    const char* name;
    PaintOrder order;
    int prep; // layer index, -1 none
    // The expected titles from top to bottom after the insert.
    std::vector<std::string> titles;
};

TEST_F(LayersTest, InsertGoesWhereOrderSays) {
    // Each case starts from Layer 1 at index 0 and Layer 2 at index 1. Above with prep 1 (Layer 2)
    // and Below with prep 0 (Layer 1) both put Layer 3 between the two. Below with prep 1 has the
    // same result as BelowAll.
    const InsertCase cases[] = {
        {"above all", PaintOrder::AboveAll, -1, {"Layer 3", "Layer 1", "Layer 2"}},
        {"below all", PaintOrder::BelowAll, -1, {"Layer 1", "Layer 2", "Layer 3"}},
        {"above the bottom", PaintOrder::Above, 1, {"Layer 1", "Layer 3", "Layer 2"}},
        {"below the top", PaintOrder::Below, 0, {"Layer 1", "Layer 3", "Layer 2"}},
        {"below the bottom", PaintOrder::Below, 1, {"Layer 1", "Layer 2", "Layer 3"}},
    };
    // The second layer is built before any snapshot, so every case restores to the same two-layer
    // start.
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, nullptr), Status::Ok);
    for (const InsertCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Snapshot before = TakeSnapshot(*doc);
        LayerRef made;
        ASSERT_EQ(InsertLayer(*doc, NthLayer(*doc, tc.prep), tc.order, &made), Status::Ok);
        EXPECT_EQ(Titles(*doc), tc.titles);
        EXPECT_EQ(GetLayer(*doc, made)->title, "Layer 3");
        // After the restore the next case's new layer is titled "Layer 3" again, so the title
        // numbering is rolled back along with the state.
        Restore(*doc, before);
    }
}

TEST_F(LayersTest, BadInsertionsChangeNothing) {
    LayerRef stale;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &stale), Status::Ok);
    // Deleting the layer leaves a stale handle to test InsertLayer against.
    ASSERT_EQ(DeleteLayer(*doc, stale), Status::Ok);
    std::size_t live = LiveArtCount(*doc);
    EXPECT_EQ(InsertLayer(*doc, stale, PaintOrder::Above, nullptr), Status::BadHandle);
    // Above and Below need a reference layer; a null one is refused, whereas AboveAll and BelowAll
    // accept {}.
    EXPECT_EQ(InsertLayer(*doc, {}, PaintOrder::Below, nullptr), Status::BadHandle);
    // InsideOnTop is a valid handle paired with an order that layers do not accept, so the status
    // is BadParameter rather than BadHandle.
    EXPECT_EQ(InsertLayer(*doc, NthLayer(*doc, 0), PaintOrder::InsideOnTop, nullptr),
              Status::BadParameter);
    EXPECT_EQ(CountLayers(*doc), 1);
    // The live-art count being unchanged shows no root group was created for any refused layer.
    EXPECT_EQ(LiveArtCount(*doc), live);
}

TEST_F(LayersTest, TitlesStayUniqueAfterDeletions) {
    LayerRef second, third;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &second), Status::Ok);
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &third), Status::Ok);
    ASSERT_EQ(DeleteLayer(*doc, second), Status::Ok);
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, nullptr), Status::Ok);
    // The titles were Layer 1, Layer 2 and Layer 3. Numbering from the count after deleting Layer
    // 2 would give a second "Layer 3"; the new layer gets "Layer 4" instead.
    EXPECT_EQ(Titles(*doc), (std::vector<std::string>{"Layer 1", "Layer 3", "Layer 4"}));
}

TEST_F(LayersTest, DeletingALayerDisposesItsArtAndMovesTheCurrentLayer) {
    LayerRef top = NthLayer(*doc, 0), bottom;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &bottom), Status::Ok);
    // Goes into top, which is still the current layer.
    ArtRef group = Add(ArtType::Group);
    ArtRef inside = AddInside(group, ArtType::Path);
    ArtRef layer_group = FirstArtOfLayer(*doc, top);
    std::size_t live = LiveArtCount(*doc);

    ASSERT_EQ(DeleteLayer(*doc, top), Status::Ok);
    // Three objects go: group, inside, and the layer's root group.
    EXPECT_EQ(LiveArtCount(*doc), live - 3);
    for (ArtRef gone : {group, inside, layer_group})
        EXPECT_FALSE(GetArt(*doc, gone));
    EXPECT_FALSE(GetLayer(*doc, top));
    EXPECT_EQ(LayerIndex(*doc, top), -1);
    // top was current, so deleting it moves the current layer to bottom, the only one left.
    EXPECT_EQ(doc->state.current_layer, bottom);
    // The last remaining layer cannot be deleted.
    EXPECT_EQ(DeleteLayer(*doc, bottom), Status::CantDispose);
    EXPECT_EQ(DeleteLayer(*doc, top), Status::BadHandle);
    EXPECT_EQ(CountLayers(*doc), 1);
}

TEST_F(LayersTest, NewArtGoesToTheCurrentLayer) {
    LayerRef bottom;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &bottom), Status::Ok);
    ASSERT_EQ(SetCurrentLayer(*doc, bottom), Status::Ok);
    // AboveAll places the art at the top of the current layer, which is now bottom, not at the top
    // layer.
    EXPECT_EQ(LayerOf(*doc, Add(ArtType::Path, PaintOrder::AboveAll)), bottom);
    // A null handle is refused and the current layer stays as it was.
    EXPECT_EQ(SetCurrentLayer(*doc, {}), Status::BadHandle);
    EXPECT_EQ(doc->state.current_layer, bottom);
}

TEST_F(LayersTest, LayerByTitleFindsTheTopmost) {
    LayerRef second, third;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &second), Status::Ok);
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::BelowAll, &third), Status::Ok);
    EditLayer(*doc, second)->title = "Same";
    EditLayer(*doc, third)->title = "Same";
    // Both layers are titled "Same". second sits at index 1, above third at index 2, and is the
    // one returned.
    EXPECT_EQ(LayerByTitle(*doc, "Same"), second);
    EXPECT_EQ(LayerByTitle(*doc, "Layer 1"), NthLayer(*doc, 0));
    EXPECT_FALSE(LayerByTitle(*doc, "Nothing"));
    EXPECT_EQ(LayerIndex(*doc, third), 2);
}

TEST_F(LayersTest, UndoBringsLayersBack) {
    LayerRef top = NthLayer(*doc, 0);
    ArtRef art = Add(ArtType::Path);
    Snapshot before = TakeSnapshot(*doc);
    LayerRef added;
    ASSERT_EQ(InsertLayer(*doc, {}, PaintOrder::AboveAll, &added), Status::Ok);
    // The current layer is moved away first, because deleting top would otherwise move it anyway.
    // The restore must bring back both the layer and current_layer.
    ASSERT_EQ(SetCurrentLayer(*doc, added), Status::Ok);
    ASSERT_EQ(DeleteLayer(*doc, top), Status::Ok);
    Restore(*doc, before);
    EXPECT_EQ(Titles(*doc), std::vector<std::string>{"Layer 1"});
    EXPECT_EQ(NthLayer(*doc, 0), top);
    EXPECT_EQ(doc->state.current_layer, top);
    EXPECT_FALSE(GetLayer(*doc, added));
    // Art from the deleted layer comes back under its old handle.
    EXPECT_TRUE(ValidArt(*doc, art));
}

} // namespace
} // namespace qmdoc
