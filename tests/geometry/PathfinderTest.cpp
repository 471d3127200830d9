// The host's pathfinder on the selection, against the areas of the shapes it should give.
#include "GeometryFixture.h"

namespace geotest {
namespace {

using qmgeo::Pathfinder;

struct PathfinderTest : GeometryTest {
    // Runs the operation and answers its results, expecting count of them.
    std::vector<ArtRef> Run(Pathfinder operation, std::size_t count) {
        EXPECT_EQ(qmgeo::RunPathfinder(*doc, operation), Status::Ok);
        std::vector<ArtRef> made = Selected();
        EXPECT_EQ(made.size(), count);
        return made;
    }
    void ExpectOrientedRing(ArtRef art, std::vector<bool> clockwise) {
        std::vector<double> areas = ContourAreas(art);
        ASSERT_EQ(areas.size(), clockwise.size());
        for (std::size_t i = 0; i < areas.size(); ++i)
            EXPECT_EQ(areas[i] > 0, clockwise[i]) << "contour " << i;
    }
};

TEST_F(PathfinderTest, UniteOfTwoOverlappingSquaresIsOnePathStyledAsTheFrontOne) {
    ArtRef front = AddPath(Rectangle(0, 0, 100, 100), Gray(0.1));
    ArtRef back = AddPath(Rectangle(50, 50, 150, 150), Gray(0.9));
    ArtRef other = AddPath(Rectangle(500, 0, 510, 10));
    EditArt(*doc, other)->attributes = 0;
    std::vector<ArtRef> made = Run(Pathfinder::Unite, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(GetArt(*doc, made[0])->type, ArtType::Path);
    EXPECT_TRUE(Near(Area(made[0]), 2 * 100 * 100 - 50 * 50, 1e-9));
    EXPECT_GT(ContourAreas(made[0])[0], 0);
    EXPECT_EQ(GetStyle(*doc, made[0]).fill.color, Gray(0.1));
    EXPECT_FALSE(ValidArt(*doc, front));
    EXPECT_FALSE(ValidArt(*doc, back));
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)), (std::vector<ArtRef>{made[0], other}));
}

// A ring (r 50 with a hole of r 30) and a disc of r 20 in its hole: the hole stays where the
// disc does not cover it, the disc becomes an island inside it.
TEST_F(PathfinderTest, UniteOfARingAndADiscInsideKeepsTheUncoveredHole) {
    AddPath(Circle(0, 0, 20, false));
    AddCompound({Circle(0, 0, 50), Circle(0, 0, 30, false)});
    std::vector<ArtRef> made = Run(Pathfinder::Unite, 1);
    ASSERT_EQ(made.size(), 1u);
    ExpectOrientedRing(made[0], {true, false, true});
    EXPECT_TRUE(Near(Area(made[0]), kPi * (50 * 50 - 30 * 30 + 20 * 20), 0.001));
    EXPECT_EQ(SelectedArt(*doc).size(), 4u); // the compound path and its three paths
}

TEST_F(PathfinderTest, BackMinusFrontTakesEveryFrontShapeAwayAndKeepsTheBackStyle) {
    AddPath(Rectangle(80, 80, 120, 120), Gray(0.1));
    AddPath(Rectangle(40, 40, 60, 60), Gray(0.2));
    ArtRef back = AddPath(Rectangle(0, 0, 100, 100), Gray(0.9));
    std::vector<ArtRef> made = Run(Pathfinder::BackMinusFront, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(ValidArt(*doc, back));
    ExpectOrientedRing(made[0], {true, false});
    EXPECT_TRUE(Near(Area(made[0]), 100 * 100 - 20 * 20 - 20 * 20, 1e-9));
    EXPECT_EQ(GetStyle(*doc, made[0]).fill.color, Gray(0.9));
    EXPECT_EQ(LayerCount(), 3u); // the result and its two paths
}

TEST_F(PathfinderTest, BackMinusAFrontThatCoversItLeavesNothing) {
    AddPath(Rectangle(-10, -10, 110, 110));
    AddPath(Rectangle(0, 0, 100, 100));
    Run(Pathfinder::BackMinusFront, 0);
    EXPECT_EQ(LayerCount(), 0u);
}

// Front to back: red A, blue B, red C, each overlapping the ones in front. Red is A and what A
// and B leave of C; blue is what A leaves of B. Strokes go.
TEST_F(PathfinderTest, MergeKeepsWhatShowsOnePathPerFillColour) {
    Color red, blue;
    red.kind = blue.kind = ColorKind::Three;
    red.red = 1;
    blue.blue = 1;
    AddPath(Rectangle(0, 0, 100, 100), red);
    ArtRef b = AddPath(Rectangle(50, 0, 150, 100), blue);
    AddPath(Rectangle(110, 50, 200, 150), red);
    StrokeStyle stroke;
    stroke.width = 3;
    Stroke(b, stroke, true);
    ArtRef unfilled = AddPath(Rectangle(-50, -50, 0, 0));
    Stroke(unfilled, stroke, false);
    std::vector<ArtRef> made = Run(Pathfinder::Merge, 2);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(GetStyle(*doc, made[0]).fill.color, red);
    EXPECT_EQ(GetStyle(*doc, made[1]).fill.color, blue);
    EXPECT_FALSE(GetStyle(*doc, made[1]).stroke_paint);
    // C less the 40 x 50 corner under B.
    EXPECT_TRUE(Near(Area(made[0]), 100 * 100 + 90 * 100 - 40 * 50, 1e-9));
    EXPECT_TRUE(Near(Area(made[1]), 50 * 100, 1e-9));
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)).size(), 4u); // red as two paths in one
    EXPECT_FALSE(ValidArt(*doc, unfilled));
}

TEST_F(PathfinderTest, MergeOfOneShapeDrawnCounterClockwiseGivesItClockwise) {
    AddPath(Circle(0, 0, 30, false));
    std::vector<ArtRef> made = Run(Pathfinder::Merge, 1);
    ASSERT_EQ(made.size(), 1u);
    ExpectOrientedRing(made[0], {true});
    EXPECT_TRUE(Near(Area(made[0]), kPi * 900, 0.001));
}

// A five-pointed star drawn in one stroke turns the same way at every corner but goes round
// twice: its middle is filled by the non-zero rule and empty by the even-odd one.
TEST_F(PathfinderTest, UniteOfAStarDrawnInOneStrokeFollowsItsFillRule) {
    double outer = 50, inner = outer * std::cos(2 * kPi / 5) / std::cos(kPi / 5);
    double star = 5 * outer * inner * std::sin(kPi / 5);
    double middle = 2.5 * inner * inner * std::sin(2 * kPi / 5);
    for (bool even_odd : {false, true}) {
        SCOPED_TRACE(even_odd ? "even-odd" : "non-zero");
        doc = NewDocument();
        std::vector<Segment> points;
        for (int i = 0; i < 5; ++i)
            points.push_back(
                Corner(outer * std::sin(i * 4 * kPi / 5), outer * std::cos(i * 4 * kPi / 5)));
        ArtRef path = AddPath(points);
        PathStyle style = GetStyle(*doc, path);
        style.even_odd = even_odd;
        SetStyle(*doc, path, style);
        std::vector<ArtRef> made = Run(Pathfinder::Unite, 1);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(Near(Area(made[0]), even_odd ? star - middle : star, 1e-4));
    }
}

// A clipped group and everything in it selected, as the clip-group separation does: what the
// clipping path lets show is merged, and the group goes.
TEST_F(PathfinderTest, MergeRespectsClipGroups) {
    ArtRef group = AddGroup();
    EditArt(*doc, group)->clipped = true;
    EditArt(*doc, group)->attributes |= kSelected;
    ArtRef mask = AddPath(Rectangle(0, 0, 50, 50), Gray(0), group);
    PathStyle clipping;
    clipping.clip = true;
    SetStyle(*doc, mask, clipping);
    AddPath(Rectangle(25, 25, 100, 100), Gray(0.5), group);
    ArtRef kept = AddPath(Rectangle(200, 0, 210, 10));
    EditArt(*doc, kept)->attributes = 0;
    std::vector<ArtRef> made = Run(Pathfinder::Merge, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Near(Area(made[0]), 25 * 25, 1e-9));
    EXPECT_FALSE(ValidArt(*doc, group));
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)), (std::vector<ArtRef>{made[0], kept}));
}

// A clipped group without clipping paths hides nothing, for each of its shapes alike.
TEST_F(PathfinderTest, AClippedGroupWithoutClippingPathsHidesNothing) {
    ArtRef group = AddGroup();
    EditArt(*doc, group)->clipped = true;
    EditArt(*doc, group)->attributes |= kSelected;
    AddPath(Rectangle(0, 0, 10, 10), Gray(0.5), group);
    AddPath(Rectangle(20, 0, 30, 10), Gray(0.5), group);
    std::vector<ArtRef> made = Run(Pathfinder::Merge, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(Near(Area(made[0]), 2 * 10 * 10, 1e-9));
}

TEST_F(PathfinderTest, AGroupKeepsArtThePathfinderDoesNotTake) {
    ArtRef group = AddGroup();
    EditArt(*doc, group)->attributes |= kSelected;
    AddPath(Rectangle(0, 0, 10, 10), Gray(0.5), group);
    ArtRef text;
    ASSERT_EQ(NewArt(*doc, ArtType::TextFrame, PaintOrder::InsideOnBottom, group, &text),
              Status::Ok);
    AddPath(Rectangle(5, 0, 15, 10));
    std::vector<ArtRef> made = Run(Pathfinder::Unite, 2); // the result, and the group itself
    EXPECT_TRUE(ValidArt(*doc, group));
    EXPECT_EQ(FirstChild(*doc, group), text);
    EXPECT_EQ(PriorSibling(*doc, group), made[0]);
    EXPECT_TRUE(Near(Area(made[0]), 150, 1e-9));
}

TEST_F(PathfinderTest, NothingSelectedChangesNothing) {
    ArtRef path = AddPath(Rectangle(0, 0, 10, 10));
    EditArt(*doc, path)->attributes = 0;
    for (Pathfinder operation : {Pathfinder::Unite, Pathfinder::BackMinusFront, Pathfinder::Merge})
        EXPECT_EQ(qmgeo::RunPathfinder(*doc, operation), Status::Ok);
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)), (std::vector<ArtRef>{path}));
}

TEST_F(PathfinderTest, AResultAPathCannotHoldChangesNothing) {
    ArtRef a = AddPath(Circle(0, 0, 9e5));
    ArtRef b = AddPath(Rectangle(0, 0, 10, 10));
    EXPECT_EQ(qmgeo::RunPathfinder(*doc, Pathfinder::Unite), Status::TooManySegments);
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)), (std::vector<ArtRef>{a, b}));
    EXPECT_EQ(SelectedArt(*doc), (std::vector<ArtRef>{a, b}));
}

} // namespace
} // namespace geotest
