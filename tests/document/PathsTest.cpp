// Path segments, the segment limit, copy on write against snapshots, and path styles.
#include "DocumentFixture.h"

#include <cmath>

namespace qmdoc {
namespace {

using PathsTest = DocumentTest;

// A segment at (h, v) with the in handle one unit left and the out handle one right and two up.
// The handles differ, so a reversal that swaps them can be seen.
Segment Curve(double h, double v) {
    return {{h, v}, {h - 1, v}, {h + 1, v + 2}, false};
}

TEST_F(PathsTest, EditsKeepSegmentsAndSelectionInStep) {
    ArtRef path = AddPath({Corner(0, 0), Corner(1, 0), Corner(2, 0)});
    EXPECT_TRUE(GetArt(*doc, path)->path->selection.empty()); // nothing selected yet
    // Marks segment 1 with kind 3; the selection vector is sized to the segments on this first
    // write.
    ASSERT_EQ(SetSegmentSelection(*doc, path, 1, 3), Status::Ok);
    Segment added[] = {Corner(9, 9), Corner(8, 8)};
    // Inserts two segments before index 1. Their selection entries are 0, and the old entry with
    // kind 3 moves from 1 to 3.
    ASSERT_EQ(InsertSegments(*doc, path, 1, 2, added), Status::Ok);
    EXPECT_EQ(Segments(path), (std::vector<Segment>{Corner(0, 0), Corner(9, 9), Corner(8, 8),
                                                    Corner(1, 0), Corner(2, 0)}));
    EXPECT_EQ(GetArt(*doc, path)->path->selection, (std::vector<int16_t>{0, 0, 0, 3, 0}));
    // Removes Corner(0, 0) and Corner(9, 9) and their entries: {0,0,0,3,0} becomes {0,3,0}.
    ASSERT_EQ(DeleteSegments(*doc, path, 0, 2), Status::Ok);
    EXPECT_EQ(Segments(path), (std::vector<Segment>{Corner(8, 8), Corner(1, 0), Corner(2, 0)}));
    EXPECT_EQ(GetArt(*doc, path)->path->selection, (std::vector<int16_t>{0, 3, 0}));

    Segment past_end[] = {Corner(5, 5), Corner(6, 6)};
    // Starting at index 2 of three segments, the first segment overwrites and the second appends;
    // writing may begin at most at the end.
    ASSERT_EQ(SetSegments(*doc, path, 2, 2, past_end), Status::Ok); // grows by one
    EXPECT_EQ(Segments(path),
              (std::vector<Segment>{Corner(8, 8), Corner(1, 0), Corner(5, 5), Corner(6, 6)}));
    EXPECT_EQ(GetArt(*doc, path)->path->selection.size(), 4u);

    // Growing the count fills new segments with Segment{} and keeps the selection the same length.
    ASSERT_EQ(SetSegmentCount(*doc, path, 6), Status::Ok);
    EXPECT_EQ(Segments(path)[5], Segment{});
    EXPECT_EQ(GetArt(*doc, path)->path->selection.size(), 6u);
}

TEST_F(PathsTest, ReverseRunsTheOtherWayWithHandlesAndSelectionSwapped) {
    ArtRef path = AddPath({Curve(0, 0), Curve(10, 0), Curve(20, 0)});
    ASSERT_EQ(SetSegmentSelection(*doc, path, 0, 1), Status::Ok);
    ASSERT_EQ(SetSegmentSelection(*doc, path, 1, 2), Status::Ok);
    // Selection kinds 1, 2 and 4 on segments 0, 1 and 2.
    ASSERT_EQ(SetSegmentSelection(*doc, path, 2, 4), Status::Ok);
    ASSERT_EQ(ReverseSegments(*doc, path), Status::Ok);
    std::vector<Segment> reversed = Segments(path);
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0].p, (Point{20, 0}));
    EXPECT_EQ(reversed[0].in, Curve(20, 0).out);
    EXPECT_EQ(reversed[0].out, Curve(20, 0).in);
    // Reversing the order alone would give {4,2,1}; kinds 1 and 2 are also exchanged, as the in
    // and out handles are, giving {4,1,2}.
    EXPECT_EQ(GetArt(*doc, path)->path->selection, (std::vector<int16_t>{4, 1, 2}));
}

struct RefusedEdit {
    const char* name;
    Status (*edit)(Document&, ArtRef);
    Status expected;
};

// One value-initialised segment, used as the source array by edits that take segment data.
const Segment kOne[1] = {};

// Each case runs against a three-segment path. Counts go past kMaxSegments or below 0. Insert
// accepts indexes 0 to 3, so -1 and 4 fail. Set may start at 3 but not 4. Data may not be null.
// Delete of 2 and 3 runs past the end. 1 plus 0x7fffffff overflows a 32-bit int and is refused as
// out of range. Selection index 3 is past the end, and kind 5 is past the accepted kinds.
const RefusedEdit kRefusedEdits[] = {
    {"count past the limit",
     [](Document& d, ArtRef p) { return SetSegmentCount(d, p, kMaxSegments + 1); },
     Status::TooManySegments},
    {"insert with a huge count",
     [](Document& d, ArtRef p) { return InsertSegments(d, p, 0, 1 << 30, kOne); },
     Status::TooManySegments},
    {"negative count", [](Document& d, ArtRef p) { return SetSegmentCount(d, p, -1); },
     Status::BadParameter},
    {"insert before -1", [](Document& d, ArtRef p) { return InsertSegments(d, p, -1, 1, kOne); },
     Status::OutOfRange},
    {"insert past the end", [](Document& d, ArtRef p) { return InsertSegments(d, p, 4, 1, kOne); },
     Status::OutOfRange},
    {"set with a gap", [](Document& d, ArtRef p) { return SetSegments(d, p, 4, 1, kOne); },
     Status::OutOfRange},
    {"set from nothing", [](Document& d, ArtRef p) { return SetSegments(d, p, 0, 1, nullptr); },
     Status::BadParameter},
    {"delete past the end", [](Document& d, ArtRef p) { return DeleteSegments(d, p, 2, 2); },
     Status::OutOfRange},
    {"delete with overflowing count",
     [](Document& d, ArtRef p) { return DeleteSegments(d, p, 1, 0x7fffffff); }, Status::OutOfRange},
    {"select past the end", [](Document& d, ArtRef p) { return SetSegmentSelection(d, p, 3, 1); },
     Status::OutOfRange},
    {"select kind 5", [](Document& d, ArtRef p) { return SetSegmentSelection(d, p, 0, 5); },
     Status::BadParameter},
};

TEST_F(PathsTest, RefusedEditsLeaveThePathAsItWas) {
    ArtRef path = AddPath({Curve(0, 0), Curve(1, 1), Curve(2, 2)});
    const std::vector<Segment> original = Segments(path);
    // A raw pointer to compare against, to show that refused edits do not even copy the data.
    const PathData* data = GetArt(*doc, path)->path.get();
    for (const RefusedEdit& tc : kRefusedEdits) {
        SCOPED_TRACE(tc.name);
        EXPECT_EQ(tc.edit(*doc, path), tc.expected);
        EXPECT_EQ(Segments(path), original);
        EXPECT_EQ(GetArt(*doc, path)->path.get(), data); // not even copied
    }
}

TEST_F(PathsTest, FullPathKeepsItsSegmentsWhenGrowingIsRefused) {
    ArtRef path = Add(ArtType::Path);
    // Fills the path to exactly the limit, which is accepted.
    ASSERT_EQ(SetSegmentCount(*doc, path, kMaxSegments), Status::Ok);
    Segment last = Corner(7, 7);
    ASSERT_EQ(SetSegments(*doc, path, kMaxSegments - 1, 1, &last), Status::Ok);
    // A selection entry makes the selection vector full length, so its size can be checked after
    // the refusals.
    ASSERT_EQ(SetSegmentSelection(*doc, path, 0, 3), Status::Ok);
    EXPECT_EQ(InsertSegments(*doc, path, 0, 1, &last), Status::TooManySegments);
    // Starting at the last index, two segments would need kMaxSegments + 1.
    EXPECT_EQ(SetSegments(*doc, path, kMaxSegments - 1, 2, kOne), Status::TooManySegments);
    EXPECT_EQ(SetSegmentCount(*doc, path, kMaxSegments + 1), Status::TooManySegments);
    EXPECT_EQ(SegmentCount(*doc, path), kMaxSegments);
    EXPECT_EQ(Segments(path).back(), last);
    // Each refusal left segments and selection at the limit, with the last segment unchanged.
    EXPECT_EQ(GetArt(*doc, path)->path->selection.size(), std::size_t(kMaxSegments));
}

TEST_F(PathsTest, SegmentCallsOnOtherArtAreRefused) {
    ArtRef group = Add(ArtType::Group);
    Segment segment;
    // Non-path art gets -1 here, the same value a bad handle gets.
    EXPECT_EQ(SegmentCount(*doc, group), -1);
    // Even a read of zero segments is refused on a group.
    EXPECT_EQ(GetSegments(*doc, group, 0, 0, &segment), Status::BadParameter);
    EXPECT_EQ(SetSegmentCount(*doc, group, 1), Status::BadParameter);
    EXPECT_EQ(SetClosed(*doc, group, true), Status::BadParameter);
    EXPECT_EQ(ReverseSegments(*doc, group), Status::BadParameter);
}

TEST_F(PathsTest, WritingAfterASnapshotLeavesTheSnapshotAlone) {
    ArtRef path = AddPath({Corner(0, 0), Corner(1, 1)});
    const PathData* before_write = GetArt(*doc, path)->path.get();
    Segment moved = Corner(5, 5);
    ASSERT_EQ(SetSegments(*doc, path, 0, 1, &moved), Status::Ok);
    EXPECT_EQ(GetArt(*doc, path)->path.get(), before_write); // nothing shares it: no copy

    Snapshot snapshot = TakeSnapshot(*doc);
    // After the snapshot, the document and the snapshot hold this same PathData.
    const PathData* shared = GetArt(*doc, path)->path.get();
    Segment again = Corner(6, 6);
    ASSERT_EQ(SetSegments(*doc, path, 1, 1, &again), Status::Ok);
    ASSERT_EQ(SetSegmentSelection(*doc, path, 0, 3), Status::Ok);
    // The write found the data shared and copied it before changing it.
    EXPECT_NE(GetArt(*doc, path)->path.get(), shared);
    const Art& kept = snapshot.art.slots[path.index].value;
    EXPECT_EQ(kept.path.get(), shared);
    EXPECT_EQ(kept.path->segments, (std::vector<Segment>{Corner(5, 5), Corner(1, 1)}));
    // The snapshot's copy never had a selection written, so its vector is still empty; only the
    // document's copy has {3, 0}.
    EXPECT_TRUE(kept.path->selection.empty());
    EXPECT_EQ(GetArt(*doc, path)->path->selection, (std::vector<int16_t>{3, 0}));

    Restore(*doc, snapshot);
    EXPECT_EQ(Segments(path), (std::vector<Segment>{Corner(5, 5), Corner(1, 1)}));
}

TEST_F(PathsTest, EveryKindOfPathWriteCopiesSharedData) {
    using Write = Status (*)(Document&, ArtRef);
    // One lambda per call that changes path data, selection included.
    const Write writes[] = {
        [](Document& d, ArtRef p) { return SetSegments(d, p, 0, 1, kOne); },
        [](Document& d, ArtRef p) { return InsertSegments(d, p, 0, 1, kOne); },
        [](Document& d, ArtRef p) { return DeleteSegments(d, p, 0, 1); },
        [](Document& d, ArtRef p) { return SetSegmentCount(d, p, 1); },
        [](Document& d, ArtRef p) { return ReverseSegments(d, p); },
        [](Document& d, ArtRef p) { return SetSegmentSelection(d, p, 0, 4); },
    };
    ArtRef path = AddPath({Curve(0, 0), Curve(1, 1)});
    ASSERT_EQ(SetSegmentSelection(*doc, path, 1, 3), Status::Ok);
    const std::vector<Segment> original = Segments(path);
    for (Write write : writes) {
        // A new snapshot each round makes the data shared again before the next write.
        Snapshot snapshot = TakeSnapshot(*doc);
        ASSERT_EQ(write(*doc, path), Status::Ok);
        const PathData& kept = *snapshot.art.slots[path.index].value.path;
        EXPECT_EQ(kept.segments, original);
        // The snapshot still sees the selection from before the loop, so no write touched the
        // shared copy.
        EXPECT_EQ(kept.selection, (std::vector<int16_t>{0, 3}));
        // Restoring brings back the original segments, so every write starts from the same path.
        Restore(*doc, snapshot);
    }
}

TEST_F(PathsTest, SnapshotsShareSegmentsInsteadOfCopyingThem) {
    std::vector<ArtRef> paths;
    for (int i = 0; i < 1000; ++i)
        paths.push_back(AddPath({Corner(i, 0), Corner(i, 1)}));
    Snapshot snapshot = TakeSnapshot(*doc);
    for (ArtRef path : paths)
        EXPECT_EQ(snapshot.art.slots[path.index].value.path, GetArt(*doc, path)->path);
}

TEST_F(PathsTest, SegmentDataBuiltOutsideGetsItsSelectionOnFirstWrite) {
    ArtRef path = Add(ArtType::Path);
    auto data = std::make_shared<PathData>();
    data->segments = {Corner(0, 0), Corner(1, 1)};
    // The art now shares data built elsewhere, with segments but an empty selection.
    EditArt(*doc, path)->path = data;
    // After the reset the art holds the only reference.
    data.reset();
    ASSERT_EQ(SetSegmentSelection(*doc, path, 1, 3), Status::Ok);
    // The first selection write sized the vector to the two segments.
    EXPECT_EQ(GetArt(*doc, path)->path->selection, (std::vector<int16_t>{0, 3}));
}

// ---- Styles ---------------------------------------------------------------------------------

PathStyle Filled(double gray) {
    // Only the fill is set: paint on, gray kind. The stroke keeps its defaults.
    PathStyle style;
    style.fill_paint = true;
    style.fill.color.kind = ColorKind::Gray;
    style.fill.color.gray = gray;
    return style;
}

TEST_F(PathsTest, CompoundPathStylesEveryMemberAndReadsItsFirst) {
    ArtRef compound = Add(ArtType::CompoundPath);
    ArtRef first = AddInside(compound, ArtType::Path);
    ArtRef second = AddInside(compound, ArtType::Path);
    // A style set on the compound path is written to each member.
    ASSERT_EQ(SetStyle(*doc, compound, Filled(0.5)), Status::Ok);
    EXPECT_EQ(GetStyle(*doc, first), Filled(0.5));
    EXPECT_EQ(GetStyle(*doc, second), Filled(0.5));
    ASSERT_EQ(SetStyle(*doc, first, Filled(0.2)), Status::Ok);
    // Reading the compound returns its first member's style, now 0.2.
    EXPECT_EQ(GetStyle(*doc, compound), Filled(0.2));
}

TEST_F(PathsTest, ArtWithoutStyleReadsUnpaintedAndRefusesOne) {
    ArtRef group = Add(ArtType::Group);
    ArtRef raster = Add(ArtType::Raster);
    ArtRef empty_compound = Add(ArtType::CompoundPath);
    // Art without a style, and the null handle, read as the default unpainted style rather than
    // failing.
    for (ArtRef art : {group, raster, empty_compound, ArtRef{}}) {
        PathStyle style = GetStyle(*doc, art);
        EXPECT_FALSE(style.fill_paint);
        EXPECT_FALSE(style.stroke_paint);
    }
    EXPECT_EQ(SetStyle(*doc, group, Filled(1)), Status::BadParameter);
    EXPECT_EQ(SetStyle(*doc, raster, Filled(1)), Status::BadParameter);
    // Text frames accept a style, unlike groups and rasters.
    ArtRef text = Add(ArtType::TextFrame);
    ASSERT_EQ(SetStyle(*doc, text, Filled(0.75)), Status::Ok);
    EXPECT_EQ(GetStyle(*doc, text), Filled(0.75));
}

TEST_F(PathsTest, BadStylesAreRefusedAndChangeNothing) {
    CustomColorRef gone;
    CustomColor spot{"Gone", "", {}, true};
    spot.definition.kind = ColorKind::Four;
    ASSERT_EQ(NewCustomColor(*doc, spot, &gone), Status::Ok);
    // Create and delete, so gone is a stale colour handle for the "deleted custom colour" case.
    ASSERT_EQ(DeleteCustomColor(*doc, gone), Status::Ok);

    struct Case {
        const char* name;
        void (*spoil)(PathStyle&, CustomColorRef);
        Status expected;
    };
    // Values out of range or of unknown kind give BadParameter. A reference to something missing
    // gives BadHandle: the deleted colour, or a Gradient or Pattern kind with no handle set.
    const Case cases[] = {
        {"grey past one", [](PathStyle& s, CustomColorRef) { s.fill.color.gray = 1.5; },
         Status::BadParameter},
        {"negative cyan",
         [](PathStyle& s, CustomColorRef) {
             s.stroke.color.kind = ColorKind::Four;
             s.stroke.color.cyan = -0.1;
         },
         Status::BadParameter},
        {"NaN red",
         [](PathStyle& s, CustomColorRef) {
             s.fill.color.kind = ColorKind::Three;
             s.fill.color.red = std::nan("");
         },
         Status::BadParameter},
        {"seven dashes", [](PathStyle& s, CustomColorRef) { s.stroke.dash.assign(7, 1); },
         Status::BadParameter},
        {"negative width", [](PathStyle& s, CustomColorRef) { s.stroke.width = -1; },
         Status::BadParameter},
        {"join 3", [](PathStyle& s, CustomColorRef) { s.stroke.join = LineJoin(3); },
         Status::BadParameter},
        {"cap -1", [](PathStyle& s, CustomColorRef) { s.stroke.cap = LineCap(-1); },
         Status::BadParameter},
        {"colour kind 99", [](PathStyle& s, CustomColorRef) { s.fill.color.kind = ColorKind(99); },
         Status::BadParameter},
        {"deleted custom colour",
         [](PathStyle& s, CustomColorRef c) {
             s.fill.color.kind = ColorKind::Custom;
             s.fill.color.custom = c;
         },
         Status::BadHandle},
        {"unknown gradient",
         [](PathStyle& s, CustomColorRef) { s.fill.color.kind = ColorKind::Gradient; },
         Status::BadHandle},
        {"unknown pattern",
         [](PathStyle& s, CustomColorRef) { s.stroke.color.kind = ColorKind::Pattern; },
         Status::BadHandle},
        {"zero resolution", [](PathStyle& s, CustomColorRef) { s.resolution = 0; },
         Status::BadParameter},
    };
    ArtRef compound = Add(ArtType::CompoundPath);
    ArtRef member = AddInside(compound, ArtType::Path);
    ArtRef path = Add(ArtType::Path);
    ASSERT_EQ(SetStyle(*doc, compound, Filled(0.5)), Status::Ok);
    ASSERT_EQ(SetStyle(*doc, path, Filled(0.5)), Status::Ok);
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Each case spoils one field of an otherwise valid style.
        PathStyle bad = Filled(0.5);
        tc.spoil(bad, gone);
        EXPECT_EQ(SetStyle(*doc, path, bad), tc.expected);
        EXPECT_EQ(SetStyle(*doc, compound, bad), tc.expected);
        EXPECT_EQ(GetStyle(*doc, path), Filled(0.5));
        // The compound's refusal leaves its member unchanged, so no member was styled before the
        // check failed.
        EXPECT_EQ(GetStyle(*doc, member), Filled(0.5));
    }
}

TEST_F(PathsTest, UndoBringsStylesAndSegmentsBack) {
    // true makes the path closed, as the check after the restore reads back.
    ArtRef path = AddPath({Corner(0, 0), Corner(1, 1)}, true);
    ASSERT_EQ(SetStyle(*doc, path, Filled(0.1)), Status::Ok);
    Snapshot before = TakeSnapshot(*doc);
    ASSERT_EQ(SetStyle(*doc, path, Filled(0.9)), Status::Ok);
    ASSERT_EQ(SetClosed(*doc, path, false), Status::Ok);
    ASSERT_EQ(SetSegmentCount(*doc, path, 0), Status::Ok);
    // current_style was still default when the snapshot was taken, so the restore brings back
    // PathStyle{}.
    doc->state.current_style = Filled(0.3);
    Restore(*doc, before);
    EXPECT_EQ(GetStyle(*doc, path), Filled(0.1));
    EXPECT_TRUE(GetArt(*doc, path)->closed);
    EXPECT_EQ(SegmentCount(*doc, path), 2);
    EXPECT_EQ(doc->state.current_style, PathStyle{});
}

// More distinct styles than a short list of recent ones holds, given in turn as a document
// read from a file gives them.
TEST_F(PathsTest, EqualStylesShareOneValueAndAChangeStaysWithItsObject) {
    // Twenty distinct styles, more than a short list of recent ones would hold.
    constexpr int kStyles = 20;
    std::vector<ArtRef> paths;
    for (int i = 0; i < 3 * kStyles; ++i) {
        paths.push_back(Add(ArtType::Path));
        // The gray cycles 0.00 to 0.19 three times; for example, i = 23 gives 3 / 100.0, which is
        // 0.03.
        ASSERT_EQ(SetStyle(*doc, paths.back(), Filled(i % kStyles / 100.0)), Status::Ok);
    }
    for (int i = kStyles; i < 3 * kStyles; ++i)
        EXPECT_EQ(&GetStyle(*doc, paths[i]), &GetStyle(*doc, paths[i % kStyles])) << i;
    EXPECT_NE(&GetStyle(*doc, paths[0]), &GetStyle(*doc, paths[1]));
    EXPECT_EQ(&GetStyle(*doc, Add(ArtType::Path)), &GetStyle(*doc, Add(ArtType::Path)));

    ASSERT_EQ(SetStyle(*doc, paths[0], Filled(0.9)), Status::Ok);
    // Edit() here and the SetStyle above each change one object; the loop below shows the twenty
    // paths sharing those styles kept the old values.
    EditArt(*doc, paths[1])->style.Edit().clip = true;
    EXPECT_EQ(GetStyle(*doc, paths[0]), Filled(0.9));
    EXPECT_TRUE(GetStyle(*doc, paths[1]).clip);
    for (int i = kStyles; i < 3 * kStyles; ++i)
        EXPECT_EQ(GetStyle(*doc, paths[i]), Filled(i % kStyles / 100.0)) << i;
}

TEST_F(PathsTest, AStyleChangedInPlaceByItsOnlyHolderIsNotSharedAsTheOldOne) {
    ArtRef alone = Add(ArtType::Path);
    ASSERT_EQ(SetStyle(*doc, alone, Filled(0.4)), Status::Ok);
    // The only holder changes its style in place; the next check shows that a later request for
    // Filled(0.4) does not receive this changed value.
    EditArt(*doc, alone)->style.Edit().clip = true;
    ArtRef other = Add(ArtType::Path);
    ASSERT_EQ(SetStyle(*doc, other, Filled(0.4)), Status::Ok);
    EXPECT_EQ(GetStyle(*doc, other), Filled(0.4));
    EXPECT_TRUE(GetStyle(*doc, alone).clip);
}

TEST_F(PathsTest, UndoneStylesShareAgainAndStylesNobodyHoldsAreForgotten) {
    ArtRef path = Add(ArtType::Path);
    ASSERT_EQ(SetStyle(*doc, path, Filled(0.1)), Status::Ok);
    Snapshot before = TakeSnapshot(*doc);
    // A thousand distinct styles, each replacing the last on one path.
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(SetStyle(*doc, path, Filled(0.2 + i / 2000.0)), Status::Ok);
    // The store stays small, so styles no object still holds are dropped.
    EXPECT_LE(doc->styles.size(), 200u);
    Restore(*doc, before);
    ArtRef later = Add(ArtType::Path);
    ASSERT_EQ(SetStyle(*doc, later, Filled(0.1)), Status::Ok);
    // After the restore, Filled(0.1) is shared again between the restored path and a new one.
    EXPECT_EQ(&GetStyle(*doc, later), &GetStyle(*doc, path));
}

} // namespace
} // namespace qmdoc
