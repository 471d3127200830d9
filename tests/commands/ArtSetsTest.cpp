// The selection and art-set helpers against the host's document.
#include "CommandsFixture.h"

#include "ArtSets.h"
#include "ErrorTrap.h"

namespace {

// Layer "A": in front a group of two paths with a nested group of one path between them,
// behind it a lone path. SVG paints later elements in front, so the text runs back to front.
// Tree order: 0 group, 1 path, 2 nested group, 3 path, 4 path, 5 lone path.
const char kNested[] = R"(<g inkscape:groupmode='layer' inkscape:label='A'>
  <path d='M60 0 L70 0 L70 -10 Z'/>
  <g><path d='M40 0 L50 0 L50 -10 Z'/><g><path d='M20 0 L30 0 L30 -10 Z'/></g>
     <path d='M0 0 L10 0 L10 -10 Z'/></g></g>)";

// Opens kNested before every test, so the indices the tests pass to Art() and Select follow the
// tree order listed above kNested.
struct ArtSetsTest : CommandsFixture {
    void SetUp() override {
        CommandsFixture::SetUp();
        Open(Page(kNested));
    }
    // Collects each object that NextArtInSubtree visits, starting from root, until it hands back
    // null; every step must also return 0.
    std::vector<AIArtHandle> Walk(AIArtHandle root) {
        std::vector<AIArtHandle> seen;
        AIArtHandle at = root;
        while (true) {
            EXPECT_EQ(NextArtInSubtree(root, at, &at), 0);
            if (at == nullptr) break;
            seen.push_back(at);
            // Stops a walk that never ends after 21 entries, so the test fails instead of hanging.
            if (seen.size() > 20) break;
        }
        return seen;
    }
};

TEST_F(ArtSetsTest, SelectedGroupListsItselfAndItsSelectedPaths) {
    // The outer group (0) is selected together with two of its paths (1 and 4): the art set counts
    // all three, while the path set and CountSelectedPaths count only the two paths.
    Select({0, 1, 4});
    HeldArtSet all, paths;
    ASSERT_EQ(GetSelectedArtSet(&all.set, &all.count), 0);
    EXPECT_EQ(all.count, 3u);
    ASSERT_EQ(GetSelectedPathSet(&paths.set, &paths.count), 0);
    EXPECT_EQ(paths.count, 2u);
    EXPECT_EQ(CountSelectedPaths(), 2);
}

TEST_F(ArtSetsTest, WalkStaysInsideTheRootInDepthFirstOrder) {
    std::vector<AIArtHandle> art = Art();
    // Depth first from the outer group visits 1, then the nested group 2, then its only path 3,
    // then 4; the lone path 5 lies outside the root and is never reached.
    EXPECT_EQ(Walk(art[0]), (std::vector<AIArtHandle>{art[1], art[2], art[3], art[4]}));
    EXPECT_EQ(Walk(art[2]), (std::vector<AIArtHandle>{art[3]}));
    EXPECT_TRUE(Walk(art[5]).empty()); // a root without children ends at once
    // From a last child deep inside, the walk climbs to the next sibling of its parent.
    AIArtHandle next = nullptr;
    // Path 3 is the last child of nested group 2: under root 0 the walk climbs to 4, but under
    // root 2 it ends with null, because 4 lies outside that root.
    ASSERT_EQ(NextArtInSubtree(art[0], art[3], &next), 0);
    EXPECT_EQ(next, art[4]);
    ASSERT_EQ(NextArtInSubtree(art[2], art[3], &next), 0);
    EXPECT_EQ(next, nullptr);
}

TEST_F(ArtSetsTest, SubtreeAttributeReachesEveryObjectBelowTheRootOnly) {
    std::vector<AIArtHandle> art = Art();
    // With the mask and the value both set to kLocked, only the nested group 2 and its path 3 end
    // up locked; the parent group, its siblings and the lone path are untouched.
    ASSERT_EQ(SetUserAttrInSubtree(art[2], qmdoc::kLocked, qmdoc::kLocked), 0);
    std::vector<bool> locked;
    for (AIArtHandle a : art)
        locked.push_back((ArtOf(a).attributes & qmdoc::kLocked) != 0);
    EXPECT_EQ(locked, (std::vector<bool>{false, false, true, true, false, false}));
    // A root without children changes only itself: path 5 becomes hidden while its neighbour 4
    // does not.
    ASSERT_EQ(SetUserAttrInSubtree(art[5], qmdoc::kHidden, qmdoc::kHidden), 0);
    EXPECT_TRUE(ArtOf(art[5]).attributes & qmdoc::kHidden);
    EXPECT_FALSE(ArtOf(art[4]).attributes & qmdoc::kHidden);
}

TEST_F(ArtSetsTest, DeselectAndReselectOnlyWhatIsStillThere) {
    std::vector<AIArtHandle> art = Art();
    Select({1, 3, 5});
    HeldArtSet kept;
    ASSERT_EQ(GetSelectedArtSet(&kept.set, &kept.count), 0);
    ASSERT_EQ(DeselectAll(), 0);
    EXPECT_TRUE(Selected().empty());
    ASSERT_EQ(qmdoc::DisposeArt(Doc(), ToRef(art[3])), qmdoc::Status::Ok);
    // The set still holds the handle of the disposed path 3, so only the objects that are still
    // live, 1 and 5, come back selected.
    ASSERT_EQ(ReselectValidArt(kept.set), 0);
    EXPECT_EQ(Selected(), (std::vector<AIArtHandle>{art[1], art[5]}));
}

TEST_F(ArtSetsTest, CollectedPathsKeepTheSetOrder) {
    // Selected in the order 5, 3, 1, the paths still come back in tree order as 1, 3, 5, and the
    // null entry put in the list beforehand is not part of the result.
    Select({5, 3, 1});
    std::vector<AIArtHandle> list{nullptr};
    ASSERT_EQ(CollectSelectedPaths(&list), 0);
    std::vector<AIArtHandle> art = Art();
    EXPECT_EQ(list, (std::vector<AIArtHandle>{art[1], art[3], art[5]}));
}

TEST_F(ArtSetsTest, CompoundPathCountsOnlyWhenItsFirstChildIsSelected) {
    Open(Page(R"(<g inkscape:groupmode='layer' inkscape:label='A'>
      <path d='M0 0 L10 0 L10 -10 Z M2 -2 L4 -2 L4 -4 Z'/>
      <path d='M20 0 L30 0 L30 -10 Z M22 -2 L24 -2 L24 -4 Z'/></g>)"));
    std::vector<AIArtHandle> compounds = OfType(qmdoc::ArtType::CompoundPath);
    ASSERT_EQ(compounds.size(), 2u);
    // Tree order: 0 compound, 1-2 its paths, 3 compound, 4-5 its paths.
    Select({0, 1, 2, 5});
    HeldArtSet set;
    ASSERT_EQ(GetSelectedCompoundPathSet(&set.set, &set.count), 0);
    ASSERT_EQ(set.count, 1u);
    EXPECT_EQ(set[0], compounds[0]);
}

TEST_F(ArtSetsTest, FirstTwoLayerArtsNeedTwoEntries) {
    qmdoc::LayerRef layer = qmdoc::NthLayer(Doc(), 0);
    ASSERT_EQ(SelectFirstTwoLayerArts(static_cast<AILayerHandle>(qmdoc::ToPointer(layer))), 0);
    std::vector<AIArtHandle> art = Art();
    // In layer A the first two objects in tree order are the outer group and its first path.
    EXPECT_EQ(Selected(), (std::vector<AIArtHandle>{art[0], art[1]}));

    Open(Page("<g inkscape:groupmode='layer' inkscape:label='B'><path d='M0 0 L1 1'/></g>"));
    layer = qmdoc::NthLayer(Doc(), 0);
    // A layer with a single object cannot supply two, so the helper returns this non-zero code
    // instead of 0.
    EXPECT_EQ(SelectFirstTwoLayerArts(static_cast<AILayerHandle>(qmdoc::ToPointer(layer))),
              static_cast<int32_t>('IDX!'));
}

TEST_F(ArtSetsTest, ReleasingANullSetIsNoError) {
    AIArtSet set = nullptr;
    EXPECT_EQ(ReleaseArtSet(&set), 0);
}

TEST_F(ArtSetsTest, CountRaisesIntoTheCallersFrame) {
    // The first NewArtSet call after counting starts fails with this code; CountSelectedPaths
    // returns a count rather than an error code, so the error is raised, and RunGuarded turns it
    // into its result.
    host_fail_call(host, 1, 'FAIL', "NewArtSet");
    host_start_counting(host);
    int32_t result = RunGuarded([]() -> int32_t {
        CountSelectedPaths();
        return 0;
    });
    EXPECT_EQ(result, static_cast<int32_t>('FAIL'));
}

} // namespace
