// Handles stay safe: null, disposed, undone and foreign handles are refused, never followed.
#include "DocumentFixture.h"

namespace qmdoc {
namespace {

using HandlesTest = DocumentTest;

// Every way of reaching an object through a handle, as one verdict: true when all refuse it.
bool RefusedEverywhere(Document& doc, ArtRef art) {
    // Out-parameters for GetSegments and ArtBounds; the verdict reads only the returned values and
    // statuses, never these.
    Segment segment;
    PathStyle style;
    Rect bounds;
    // The && chain stops at the first call that accepts the handle, so false does not say which
    // call accepted it. Calls that write (DisposeArt, NewArt, SetSegmentCount) are part of the
    // chain, and SegmentCount signals refusal with -1 rather than a status. NewArt gets the handle
    // as its position reference for PaintOrder::Above.
    return !GetArt(doc, art) && !EditArt(doc, art) && !ValidArt(doc, art) && !LayerOf(doc, art) &&
           !Parent(doc, art) && !FirstChild(doc, art) && !NextSibling(doc, art) &&
           SegmentCount(doc, art) == -1 &&
           GetSegments(doc, art, 0, 1, &segment) == Status::BadHandle &&
           SetSegmentCount(doc, art, 2) == Status::BadHandle &&
           SetClosed(doc, art, true) == Status::BadHandle &&
           SetStyle(doc, art, style) == Status::BadHandle &&
           DisposeArt(doc, art) == Status::BadHandle &&
           ReorderArt(doc, PaintOrder::AboveAll, {}, art) == Status::BadHandle &&
           DuplicateArt(doc, art, PaintOrder::AboveAll, {}, nullptr) == Status::BadHandle &&
           NewArt(doc, ArtType::Path, PaintOrder::Above, art, nullptr) == Status::BadHandle &&
           SetTag(doc, art, {"a", "string", "b"}) == Status::BadHandle && !GetTag(doc, art, "a") &&
           !NextInSubtree(doc, art, art) && !ArtBounds(doc, art, &bounds);
}

TEST_F(HandlesTest, NullAndMadeUpHandlesAreRefused) {
    ArtRef path = AddPath({Corner(0, 0), Corner(1, 1)});
    // Counted before the loop, so a refused NewArt, DuplicateArt or DisposeArt shows up as a
    // changed count.
    std::size_t live = LiveArtCount(*doc);
    // The four handles are the null handle, the live slot with the next generation, an index far
    // past every slot, and the live slot with generation 0. For example, if path is {i, g}, then
    // {i, g + 1} points at a live slot but names a generation that slot does not hold.
    for (ArtRef bad : {ArtRef{}, ArtRef{path.index, path.generation + 1}, ArtRef{999999, 1},
                       ArtRef{path.index, 0}})
        EXPECT_TRUE(RefusedEverywhere(*doc, bad)) << bad.index << "/" << bad.generation;
    EXPECT_EQ(LiveArtCount(*doc), live);
    // Two segments still there shows that SetSegmentCount(…, 2) through the wrong-generation
    // handle never reached the real path.
    EXPECT_EQ(SegmentCount(*doc, path), 2);
}

TEST_F(HandlesTest, DisposedHandleStaysStaleWhenItsSlotIsReused) {
    ArtRef first = AddPath({Corner(0, 0)});
    ASSERT_EQ(DisposeArt(*doc, first), Status::Ok);
    EXPECT_TRUE(RefusedEverywhere(*doc, first));

    // Everything below depends on the freed slot being handed out again, hence ASSERT.
    ArtRef reused = Add(ArtType::Group);
    ASSERT_EQ(reused.index, first.index); // the slot came back
    // The new generation is what makes {index, old generation} no longer match the slot.
    EXPECT_NE(reused.generation, first.generation);
    EXPECT_TRUE(RefusedEverywhere(*doc, first));
    EXPECT_EQ(GetArt(*doc, reused)->type, ArtType::Group);
}

TEST_F(HandlesTest, HandleMadeAfterSnapshotStaysStaleAfterUndoAndSlotReuse) {
    Snapshot before = TakeSnapshot(*doc);
    ArtRef undone = AddPath({Corner(0, 0)});
    // The object made after the snapshot is gone once the state is restored, so its handle must be
    // refused.
    Restore(*doc, before);
    EXPECT_TRUE(RefusedEverywhere(*doc, undone));

    ArtRef again = Add(ArtType::Path);
    ASSERT_EQ(again.index, undone.index);
    EXPECT_TRUE(RefusedEverywhere(*doc, undone));
    EXPECT_TRUE(ValidArt(*doc, again));

    // The two earlier handles share this slot, so third differs from both only because the counter
    // kept climbing across the restore.
    Restore(*doc, before); // the generation counter did not go back with the state
    ArtRef third = Add(ArtType::Path);
    EXPECT_NE(third, undone);
    EXPECT_NE(third, again);
}

TEST_F(HandlesTest, SurvivorsKeepTheirHandlesAcrossRepeatedRestores) {
    ArtRef group = Add(ArtType::Group);
    ArtRef path = AddPath({Corner(1, 2), Corner(3, 4)});
    ArtRef inner = AddInside(group, ArtType::Path);
    // Taken after all three objects exist, so every restore must bring back all of them.
    Snapshot before = TakeSnapshot(*doc);

    // Two rounds show that one snapshot can be restored repeatedly and is not used up or changed
    // by a restore.
    for (int round = 0; round < 2; ++round) {
        // Disposing the group takes inner with it; after the restore inner must be valid and a
        // child of group again.
        ASSERT_EQ(DisposeArt(*doc, group), Status::Ok);
        EditArt(*doc, path)->attributes = kLocked;
        // Together with the attribute write, this changes path both by direct edit and through an
        // API call; the restore must undo both.
        ASSERT_EQ(DeleteSegments(*doc, path, 0, 1), Status::Ok);
        Restore(*doc, before);

        EXPECT_TRUE(ValidArt(*doc, group));
        EXPECT_TRUE(ValidArt(*doc, inner));
        EXPECT_EQ(Parent(*doc, inner), group);
        EXPECT_EQ(GetArt(*doc, path)->attributes, 0u);
        EXPECT_EQ(Segments(path), (std::vector<Segment>{Corner(1, 2), Corner(3, 4)}));
    }
}

TEST_F(HandlesTest, HandlesOfAnotherDocumentAreRefused) {
    auto other = NewDocument();
    ArtRef theirs;
    ASSERT_EQ(NewArt(*other, ArtType::Path, PaintOrder::AboveAll, {}, &theirs), Status::Ok);
    Add(ArtType::Path); // this document has a live object in the same slot
    EXPECT_TRUE(RefusedEverywhere(*doc, theirs));
    EXPECT_FALSE(GetLayer(*doc, NthLayer(*other, 0)));
    EXPECT_FALSE(FirstArtOfLayer(*doc, NthLayer(*other, 0)));
}

TEST_F(HandlesTest, GenerationZeroIsSkippedWhenTheCounterWraps) {
    // Starting at the top value makes the counter wrap within two Adds.
    doc->next_generation = 0xffffffff;
    ArtRef last = Add(ArtType::Path);
    ArtRef wrapped = Add(ArtType::Path);
    EXPECT_EQ(last.generation, 0xffffffffu);
    // The wrap would give 0, but 0 is skipped and the result is 1. Generation 0 is what the
    // refused handle {index, 0} of the first test carries.
    EXPECT_EQ(wrapped.generation, 1u);
    EXPECT_TRUE(GetArt(*doc, last));
    EXPECT_TRUE(GetArt(*doc, wrapped));
}

TEST_F(HandlesTest, PointerFormRoundTrips) {
    ArtRef path = Add(ArtType::Path);
    // ToPointer packs the index and generation into a void*; FromPointer's tag argument picks the
    // handle type to rebuild.
    void* pointer = ToPointer(path);
    EXPECT_EQ(FromPointer<ArtTag>(pointer), path);
    // A null pointer comes back as the null handle.
    EXPECT_EQ(FromPointer<ArtTag>(nullptr), ArtRef{});
    EXPECT_TRUE(GetArt(*doc, FromPointer<ArtTag>(pointer)));
}

TEST_F(HandlesTest, RefOfNamesLiveSlotsOnly) {
    ArtRef path = Add(ArtType::Path);
    // RefOf builds a full handle, with the slot's current generation, from the bare index.
    EXPECT_EQ(RefOf(*doc, path.index), path);
    // Slot 0 holds no live object here, so no handle comes back.
    EXPECT_FALSE(RefOf(*doc, 0));
    EXPECT_FALSE(RefOf(*doc, 1u << 30));
    ASSERT_EQ(DisposeArt(*doc, path), Status::Ok);
    // After disposal the slot is free, and RefOf refuses it rather than returning a handle with an
    // old generation.
    EXPECT_FALSE(RefOf(*doc, path.index));
}

} // namespace
} // namespace qmdoc
