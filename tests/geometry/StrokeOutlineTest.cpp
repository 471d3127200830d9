// Strokes outlined into filled shapes, against the areas and bounds of the strokes drawn.
#include "GeometryFixture.h"

namespace geotest {
namespace {

// Default pen for the cases: butt caps, miter joins, limit 4, and a magenta ink that the test
// checks the outline's fill against.
StrokeStyle Pen(double width, LineCap cap = LineCap::Butt, LineJoin join = LineJoin::Miter,
                double miter_limit = 4) {
    StrokeStyle stroke;
    stroke.color.kind = ColorKind::Four;
    stroke.color.magenta = 1;
    stroke.width = width;
    stroke.cap = cap;
    stroke.join = join;
    stroke.miter_limit = miter_limit;
    return stroke;
}

struct StrokeCase {
    const char* name;
    std::vector<Segment> path;
    bool closed;
    StrokeStyle stroke;
    double area;
    Rect bounds;
    int contours;
    // Names the case in failure messages instead of dumping its fields.
    friend void PrintTo(const StrokeCase& c, std::ostream* out) { *out << c.name; }
};

const std::vector<Segment> kLine{Corner(0, 0), Corner(100, 0)};
// Right, then up: a turn to the left whose outer corner is at (100, 0) lower right.
const std::vector<Segment> kElbow{Corner(0, 0), Corner(100, 0), Corner(100, 100)};
// Rect here is left, top, right, bottom: width 10 puts the stroke 5 above and below, and round or
// projecting caps reach 5 past each end.
const Rect kLineBounds{-5, 5, 105, -5};
// Butt ends keep the elbow at x 0 and y 100; the outer corner adds 5 to the right and below.
const Rect kElbowBounds{0, 100, 105, -5};

StrokeStyle Dashed(double width, std::vector<double> dash, double offset = 0,
                   LineCap cap = LineCap::Butt) {
    StrokeStyle stroke = Pen(width, cap);
    stroke.dash = dash;
    stroke.dash_offset = offset;
    return stroke;
}

// Two bands of 100 x 10 overlap by 5 x 5 inside the elbow; outside it the join adds a square
// (miter), half of it (bevel) or a quarter disc (round) of side 5.
const StrokeCase kCases[] = {
    {"butt", kLine, false, Pen(10), 1000, {0, 5, 100, -5}, 1},
    {"round cap", kLine, false, Pen(10, LineCap::Round), 1000 + kPi * 25, kLineBounds, 1},
    {"projecting cap", kLine, false, Pen(10, LineCap::Projecting), 1100, kLineBounds, 1},
    {"miter", kElbow, false, Pen(10), 2000, kElbowBounds, 1},
    {"bevel", kElbow, false, Pen(10, LineCap::Butt, LineJoin::Bevel), 1987.5, kElbowBounds, 1},
    {"round", kElbow, false, Pen(10, LineCap::Butt, LineJoin::Round), 1975 + kPi * 25 / 4,
     kElbowBounds, 1},
    {"miter past its limit", kElbow, false, Pen(10, LineCap::Butt, LineJoin::Miter, 1.4), 1987.5,
     kElbowBounds, 1},
    {"closed square",
     Rectangle(0, 0, 100, 100),
     true,
     Pen(10),
     110 * 110 - 90 * 90,
     {-5, 105, 105, -5},
     2},
    {"circle",
     Circle(0, 0, 50),
     true,
     Pen(10, LineCap::Butt, LineJoin::Round),
     kPi*(55 * 55 - 45 * 45),
     {-55, 55, 55, -55},
     2},
    {"dashes", kLine, false, Dashed(2, {10, 10}), 5 * 20, {0, 1, 90, -1}, 5},
    {"one dash entry", kLine, false, Dashed(2, {10}), 5 * 20, {0, 1, 90, -1}, 5},
    {"dash offset", kLine, false, Dashed(2, {10, 10}, 5), (5 + 4 * 10 + 5) * 2, {0, 1, 100, -1}, 6},
    {"dots",
     {Corner(0, 0), Corner(95, 0)},
     false,
     Dashed(4, {0, 10}, 0, LineCap::Round),
     10 * kPi * 4,
     {-2, 2, 92, -2},
     10},
    {"dashes round a corner",
     Rectangle(0, 0, 10, 10),
     true,
     Dashed(2, {15, 5}),
     2 * 15 * 2,
     {-1, 11, 11, -1},
     2},
};

struct OutlineStroke : GeometryTest, ::testing::WithParamInterface<StrokeCase> {};

TEST_P(OutlineStroke, GivesTheAreaAndBoundsOfTheStroke) {
    const StrokeCase& c = GetParam();
    ArtRef source = AddPath(c.path, Gray(0), {}, c.closed);
    Stroke(source, c.stroke, false);
    ASSERT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(ValidArt(*doc, source)); // it painted nothing but its stroke
    // Each dash is its own contour: {10, 10} on the 100 pt line gives dashes at 0, 20, ..., 80,
    // five in all; an offset of 5 cuts the first to 5 pt and adds a last one from 95 to 100, six.
    // Zero-length round dots every 10 pt over 95 pt give ten discs of radius 2.
    EXPECT_EQ(Contours(made[0]).size(), std::size_t(c.contours));
    // At a right angle the miter reaches about 1.414 times the width, past a limit of 1.4, so that
    // case turns into a bevel and shares its area of 1987.5.
    EXPECT_TRUE(Near(Area(made[0]), c.area, 0.001));
    ExpectBounds(Bounds(made[0]), c.bounds);
    // A closed source of two contours makes a ring whose hole runs the other way with negative
    // area, so it is left out; the dashed square has two contours and is closed, so it is left out
    // too.
    if (c.contours != 2 || !c.closed) {
        for (double area : ContourAreas(made[0]))
            EXPECT_GT(area, 0); // every dash an outer contour
    }
    PathStyle style = GetStyle(*doc, made[0]);
    EXPECT_TRUE(style.fill_paint);
    EXPECT_EQ(style.fill.color, c.stroke.color);
    EXPECT_FALSE(style.stroke_paint);
}

// Test names may hold only letters, digits and underscores, so "round cap" becomes round_cap.
INSTANTIATE_TEST_SUITE_P(Strokes, OutlineStroke, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!isalnum(ch)) ch = '_';
    return name;
});

TEST_F(GeometryTest, AClosedStrokeIsARingOfOppositeContours) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 100, false));
    Stroke(source, Pen(10), false);
    ASSERT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    std::vector<double> areas = ContourAreas(made[0]);
    ASSERT_EQ(areas.size(), 2u);
    // Outer contour positive and hole negative: with opposite turns the hole stays empty under
    // either fill rule.
    EXPECT_NEAR(areas[0], 110 * 110, 1e-6);
    EXPECT_NEAR(areas[1], -90 * 90, 1e-6);
}

TEST_F(GeometryTest, AFilledSourceStaysBelowItsOutlineAsAFill) {
    ArtRef source = AddPath(Rectangle(0, 0, 100, 100), Gray(0.3));
    Stroke(source, Pen(10), true);
    ASSERT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1], source);
    // The outline sits right next to the source, which keeps only its fill and its full 100 x 100
    // area.
    EXPECT_EQ(PriorSibling(*doc, source), made[0]);
    PathStyle fill = GetStyle(*doc, source);
    EXPECT_TRUE(fill.fill_paint);
    EXPECT_EQ(fill.fill.color, Gray(0.3));
    EXPECT_FALSE(fill.stroke_paint);
    EXPECT_NEAR(Area(source), 100 * 100, 1e-9);
}

TEST_F(GeometryTest, ACompoundPathIsOutlinedAsOneShape) {
    ArtRef compound = AddCompound({Rectangle(0, 0, 10, 10), Rectangle(20, 0, 30, 10)});
    Stroke(compound, Pen(2), false);
    ASSERT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::Ok);
    std::vector<ArtRef> made = Selected();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(ValidArt(*doc, compound));
    EXPECT_EQ(Contours(made[0]).size(), 4u);
    // Each 10 x 10 square with a 2 pt pen makes a ring of 12 x 12 less 8 x 8, that is 80, and one
    // outline holds both rings' four contours.
    EXPECT_NEAR(Area(made[0]), 2 * (12 * 12 - 8 * 8), 1e-6);
}

TEST_F(GeometryTest, UnstrokedAndClippingPathsAreLeftAlone) {
    ArtRef plain = AddPath(Rectangle(0, 0, 10, 10));
    ArtRef clipping = AddPath(Rectangle(20, 0, 30, 10));
    Stroke(clipping, Pen(2), false);
    PathStyle style = GetStyle(*doc, clipping);
    style.clip = true;
    SetStyle(*doc, clipping, style);
    ASSERT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::Ok);
    // Both paths stay in their order, and the clipping path keeps its stroke.
    EXPECT_EQ(LayerArt(*doc, NthLayer(*doc, 0)), (std::vector<ArtRef>{plain, clipping}));
    EXPECT_EQ(GetStyle(*doc, clipping), style);
}

TEST_F(GeometryTest, RefusedOutlinesChangeNothing) {
    ArtRef line = AddPath(kLine, Gray(0), {}, false);
    Stroke(line, Dashed(1, {1e-6, 1e-6}), false); // far too many dashes
    ArtRef wide = AddPath(kLine, Gray(0), {}, false);
    Stroke(wide, Pen(2e6), false);
    for (ArtRef refused : {line, wide}) {
        // Only the path under test is selected each time, so each refusal is its own.
        EditArt(*doc, line)->attributes = 0;
        EditArt(*doc, wide)->attributes = 0;
        EditArt(*doc, refused)->attributes = kSelected;
        EXPECT_EQ(qmgeo::OutlineSelectedStrokes(*doc), Status::BadParameter);
        // No outline was added and the source still strokes: a refusal leaves the document as it
        // was.
        EXPECT_EQ(LayerCount(), 2u);
        EXPECT_TRUE(GetStyle(*doc, refused).stroke_paint);
    }
}

} // namespace
} // namespace geotest
