// The host's Offset Path against the formulas of offset shapes: a rectangle grown by d gains
// its perimeter times d and, at its four corners together, a square of side 2d (miter), a disc
// of radius d (round) or four triangles of legs d (bevel).
#include "GeometryFixture.h"

namespace geotest {
namespace {

// area and bounds are the expected results; PrintTo makes gtest print only the case name.
struct OffsetCase {
    const char* name;
    double offset;
    LineJoin join;
    double miter_limit;
    double area;
    Rect bounds;
    friend void PrintTo(const OffsetCase& c, std::ostream* out) { *out << c.name; }
};

// Rect runs left, top, right, bottom: the 100 × 50 rectangle grown or shrunk by 10.
const Rect kGrown{-10, 60, 110, -10};
const Rect kShrunk{10, 40, 90, 10};

// Grown by 10: 5000 + 300 × 10, plus 400 for miters (giving 120 × 70), π × 100 for round or 4 × 50
// for bevel. A right angle's miter is √2 times the width, over the limit of 1.4, so that case
// expects bevel area. Inward, every join gives 80 × 30, and −24.5 leaves 51 × 1.
const OffsetCase kRectangleCases[] = {
    {"miter", 10, LineJoin::Miter, 4, 120 * 70, kGrown},
    {"round", 10, LineJoin::Round, 4, 5000 + 300 * 10 + kPi * 100, kGrown},
    {"bevel", 10, LineJoin::Bevel, 4, 5000 + 300 * 10 + 4 * 50, kGrown},
    {"miter past its limit", 10, LineJoin::Miter, 1.4, 5000 + 300 * 10 + 4 * 50, kGrown},
    {"miter limit below one", 10, LineJoin::Miter, 0.5, 5000 + 300 * 10 + 4 * 50, kGrown},
    {"miter inwards", -10, LineJoin::Miter, 4, 80 * 30, kShrunk},
    {"round inwards", -10, LineJoin::Round, 4, 80 * 30, kShrunk},
    {"bevel inwards", -10, LineJoin::Bevel, 4, 80 * 30, kShrunk},
    {"almost half the height", -24.5, LineJoin::Miter, 4, 51 * 1, {24.5, 25.5, 75.5, 24.5}},
};

struct OffsetRectangle : GeometryTest, ::testing::WithParamInterface<OffsetCase> {};

TEST_P(OffsetRectangle, GivesTheAreaAndBoundsOfTheFormulas) {
    const OffsetCase& c = GetParam();
    // Each direction gets a fresh document, so the second pass sees nothing made by the first.
    for (bool clockwise : {true, false}) {
        doc = NewDocument();
        ArtRef source = AddPath(Rectangle(0, 0, 100, 50, clockwise), Gray(0.25));
        ASSERT_EQ(qmgeo::OffsetSelection(*doc, c.offset, c.join, c.miter_limit), Status::Ok);
        std::vector<ArtRef> made = Selected();
        ASSERT_EQ(made.size(), 1u);
        // The result sits directly in front of its source, takes its style and the selection, and
        // is clockwise whichever way the source ran.
        EXPECT_EQ(PriorSibling(*doc, source), made[0]); // directly above its source
        EXPECT_FALSE(GetArt(*doc, source)->attributes & kSelected);
        EXPECT_EQ(GetStyle(*doc, made[0]), GetStyle(*doc, source));
        ASSERT_EQ(GetArt(*doc, made[0])->type, ArtType::Path);
        EXPECT_TRUE(GetArt(*doc, made[0])->closed);
        EXPECT_TRUE(Near(Area(made[0]), c.area, 0.001)) << (clockwise ? "clockwise" : "ccw");
        EXPECT_GT(ContourAreas(made[0])[0], 0); // clockwise
        ExpectBounds(Bounds(made[0]), c.bounds);
    }
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Joins, OffsetRectangle, ::testing::ValuesIn(kRectangleCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(ch)) ch = '_';
                             return name;
                         });

TEST_F(GeometryTest, AnInwardOffsetOfHalfTheHeightOrMoreLeavesNothing) {
    // −25 is exactly half the 50 height; the source stays and nothing new is selected or added.
    for (double offset : {-25.0, -30.0, -1000.0}) {
        doc = NewDocument();
        ArtRef source = AddPath(Rectangle(0, 0, 100, 50));
        ASSERT_EQ(qmgeo::OffsetSelection(*doc, offset, LineJoin::Miter, 4), Status::Ok);
        EXPECT_TRUE(Selected().empty()) << offset;
        EXPECT_EQ(LayerCount(), 1u);
        EXPECT_TRUE(ValidArt(*doc, source));
    }
}

// Regular twelve-sided rings: the outer polygon grows as a convex shape does (its area, its
// perimeter times d and the corners' share), the hole shrinks to the polygon whose inner
// radius is d less.
TEST_F(GeometryTest, ARingGrownOutwardsKeepsAHoleThatIsSmaller) {
    // For a regular n-gon of circumradius R the inradius is R cos(π/n), and a polygon of inradius
    // r has area n r² tan(π/n); the hole is the inner polygon with its inradius 10 less.
    const int n = 12;
    const double d = 10, outer = 50, inner = 30, t = std::tan(kPi / n);
    double outer_area = 0.5 * n * outer * outer * std::sin(2 * kPi / n);
    double perimeter = n * 2 * outer * std::sin(kPi / n);
    double inner_radius = inner * std::cos(kPi / n), outer_radius = outer * std::cos(kPi / n);
    double hole = n * (inner_radius - d) * (inner_radius - d) * t;
    struct Case {
        LineJoin join;
        double area;
    } cases[] = {
        {LineJoin::Round, outer_area + perimeter * d + kPi * d * d - hole},
        {LineJoin::Miter, n * (outer_radius + d) * (outer_radius + d) * t - hole},
    };
    for (const Case& c : cases) {
        doc = NewDocument();
        std::vector<Segment> hole_path = Polygon(0, 0, inner, n);
        // Reversed, the inner polygon runs counterclockwise and counts as a hole.
        std::reverse(hole_path.begin(), hole_path.end());
        AddCompound({Polygon(0, 0, outer, n), hole_path});
        ASSERT_EQ(qmgeo::OffsetSelection(*doc, d, c.join, 4), Status::Ok);
        std::vector<ArtRef> made = Selected();
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(GetArt(*doc, made[0])->type, ArtType::CompoundPath);
        std::vector<double> areas = ContourAreas(made[0]);
        ASSERT_EQ(areas.size(), 2u);
        EXPECT_GT(areas[0], 0);
        EXPECT_TRUE(Near(areas[1], -hole, 0.001));
        EXPECT_TRUE(Near(Area(made[0]), c.area, 0.001)) << int(c.join);
        EXPECT_EQ(SelectedArt(*doc).size(), 3u); // the compound path and both its paths
    }
}

// Curves flattened within the host's tolerance: the bounds of a grown circle are exact to
// 0.01 pt, and a hole smaller than the offset closes.
TEST_F(GeometryTest, CirclesGrowWithinTheFlatteningTolerance) {
    // The second ring's hole of radius 8 is smaller than the offset of 10, so its result is
    // expected as one Path; the first keeps a hole of radius 20 − 10.
    AddCompound({Circle(0, 0, 50), Circle(0, 0, 20, false)});
    AddCompound({Circle(200, 0, 50), Circle(200, 0, 8, false)});
    ASSERT_EQ(qmgeo::OffsetSelection(*doc, 10, LineJoin::Round, 4), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 2u);
    ExpectBounds(Bounds(made[0]), {-60, 60, 60, -60});
    EXPECT_TRUE(Near(Area(made[0]), kPi * (60 * 60 - 10 * 10), 0.001));
    ASSERT_EQ(GetArt(*doc, made[1])->type, ArtType::Path);
    ExpectBounds(Bounds(made[1]), {140, 60, 260, -60});
}

TEST_F(GeometryTest, EachSelectedShapeOnceAndMembersCountAsTheirCompoundPath) {
    ArtRef square = AddPath(Rectangle(0, 0, 10, 10));
    ArtRef compound = AddCompound({Rectangle(20, 0, 30, 10), Rectangle(40, 0, 50, 10)});
    // Only its members stay selected, yet they give one result: two 10 squares, each grown by 1 to
    // 12 × 12.
    EditArt(*doc, compound)->attributes &= ~kSelected; // only its paths are selected
    ArtRef group = AddGroup();
    ArtRef in_group = AddPath(Rectangle(60, 0, 70, 10), Gray(1), group);
    ASSERT_EQ(qmgeo::OffsetSelection(*doc, 1, LineJoin::Miter, 4), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(PriorSibling(*doc, square), made[0]);
    EXPECT_EQ(PriorSibling(*doc, compound), made[1]);
    EXPECT_EQ(PriorSibling(*doc, in_group), made[2]);
    EXPECT_TRUE(Near(Area(made[1]), 2 * 12 * 12, 1e-6));
    // The grouped path's result takes its own fill, Gray(1).
    EXPECT_EQ(GetStyle(*doc, made[2]).fill.color, Gray(1));
}

TEST_F(GeometryTest, RefusedOffsetsChangeNothing) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 50));
    ArtRef huge = AddPath(Circle(0, 0, 9e5)); // its outline needs more points than a path holds
    struct Case {
        double offset;
        LineJoin join;
        double miter_limit;
        Status status;
    } cases[] = {
        {NAN, LineJoin::Miter, 4, Status::BadParameter},
        {1e7, LineJoin::Miter, 4, Status::BadParameter},
        {1, LineJoin(7), 4, Status::BadParameter},
        {1, LineJoin::Miter, NAN, Status::BadParameter},
        {1, LineJoin::Round, 4, Status::TooManySegments},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qmgeo::OffsetSelection(*doc, c.offset, c.join, c.miter_limit), c.status);
        EXPECT_EQ(LayerCount(), 2u);
        EXPECT_EQ(SelectedArt(*doc), (std::vector<ArtRef>{source, huge}));
    }
}

TEST_F(GeometryTest, NothingSelectedNothingMade) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 50));
    // Clearing every attribute also clears the selection flag.
    EditArt(*doc, source)->attributes = 0;
    ASSERT_EQ(qmgeo::OffsetSelection(*doc, 5, LineJoin::Miter, 4), Status::Ok);
    EXPECT_EQ(LayerCount(), 1u);
}

} // namespace
} // namespace geotest
