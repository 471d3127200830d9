// Flattening, areas and lengths, against the curves and the formulas of the shapes.
#include "GeometryFixture.h"

namespace geotest {
namespace {

// Evaluates the cubic Bezier from anchor a through a.out and b.in to anchor b with Bernstein
// weights, so t = 0 gives a.p and t = 1 gives b.p; at t = 0.5 the weights are 1/8, 3/8, 3/8 and
// 1/8.
Point CurveAt(const Segment& a, const Segment& b, double t) {
    double u = 1 - t, c0 = u * u * u, c1 = 3 * u * u * t, c2 = 3 * u * t * t, c3 = t * t * t;
    return {c0 * a.p.h + c1 * a.out.h + c2 * b.in.h + c3 * b.p.h,
            c0 * a.p.v + c1 * a.out.v + c2 * b.in.v + c3 * b.p.v};
}

double DistanceToPolyline(Point p, const std::vector<qmgeo::FlatPoint>& line) {
    double best = HUGE_VAL;
    for (std::size_t i = 1; i < line.size(); ++i) {
        Point a = line[i - 1].p, b = line[i].p;
        double dx = b.h - a.h, dy = b.v - a.v, l2 = dx * dx + dy * dy;
        double t = l2 > 0 ? std::clamp(((p.h - a.h) * dx + (p.v - a.v) * dy) / l2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.h + t * dx - p.h, a.v + t * dy - p.v));
    }
    return best;
}

// spacing is the longest piece allowed between output points; tolerance is how far the polyline
// may stray from the curve.
struct FlattenCase {
    double spacing, tolerance;
};

class FlattenCurve : public ::testing::TestWithParam<FlattenCase> {};

// Every point of the curve lies within tolerance of the polyline, every piece within spacing,
// and only anchors carry their corner flags.
TEST_P(FlattenCurve, StaysWithinToleranceAndSpacing) {
    auto [spacing, tolerance] = GetParam();
    std::vector<Segment> circle = Circle(0, 0, 100);
    // Only the second anchor is a corner, so only its output point may carry the flag.
    circle[1].corner = true;
    // The copy of the first anchor closes the circle: five anchors, four curves, hence the count
    // of 5 below.
    circle.push_back(circle[0]);
    std::vector<qmgeo::FlatPoint> points;
    ASSERT_EQ(qmgeo::FlattenCurves(circle.data(), 5, spacing, tolerance, &points), Status::Ok);
    ASSERT_GT(points.size(), 5u);
    int anchors = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            // The 1e-9 allows for rounding in the cut points.
            EXPECT_LE(
                std::hypot(points[i].p.h - points[i - 1].p.h, points[i].p.v - points[i - 1].p.v),
                spacing + 1e-9);
        }
        // A point counts as an anchor only by exact equality; the first and last points both equal
        // circle[0], so all five anchors give five matches.
        bool is_anchor = false;
        for (const Segment& s : circle)
            is_anchor = is_anchor || (points[i].p == s.p);
        anchors += is_anchor;
        EXPECT_EQ(points[i].corner, points[i].p == circle[1].p);
    }
    EXPECT_EQ(anchors, 5);
    EXPECT_EQ(points.front().p, circle.front().p);
    EXPECT_EQ(points.back().p, circle.front().p);
    // Samples each of the four curves at 201 values of t.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k <= 200; ++k)
            ASSERT_LE(DistanceToPolyline(CurveAt(circle[c], circle[c + 1], k / 200.0), points),
                      tolerance + 1e-9)
                << "curve " << c << " at " << k / 200.0;
}

// A spacing of 10000 leaves the tolerance to decide; 0.004 asks for many points, and a spacing of
// 7 must split a circumference of about 628 into at least 90 pieces.
INSTANTIATE_TEST_SUITE_P(Parameters, FlattenCurve,
                         ::testing::Values(FlattenCase{10000, 1}, FlattenCase{10000, 5},
                                           FlattenCase{10000, 0.004}, FlattenCase{7, 1}));

TEST(Flatten, StraightCurvesGiveTheirAnchorsOnlyUnlessSpacingCutsThem) {
    // The third anchor repeats the second, so with a count of 3 the last curve has zero length.
    std::vector<Segment> line{Corner(0, 0), Corner(30, 40), Corner(30, 40)};
    line[1].corner = false;
    std::vector<qmgeo::FlatPoint> points;
    ASSERT_EQ(qmgeo::FlattenCurves(line.data(), 3, 10000, 1, &points), Status::Ok);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].corner);
    EXPECT_FALSE(points[1].corner);
    // With a count of 2 only the straight piece from (0, 0) to (30, 40) remains; its 50 points of
    // length make five pieces, the first cut at a fifth of the way, (6, 8).
    ASSERT_EQ(qmgeo::FlattenCurves(line.data(), 2, 10, 1, &points), Status::Ok);
    ASSERT_EQ(points.size(), 6u); // 50 points long in pieces of 10
    EXPECT_DOUBLE_EQ(points[1].p.h, 6);
    EXPECT_DOUBLE_EQ(points[1].p.v, 8);
}

TEST(Flatten, OneAnchorOrNoneGivesThatMany) {
    Segment one = Corner(3, 4);
    // Starting non-empty shows the output is replaced, not appended to.
    std::vector<qmgeo::FlatPoint> points{{}};
    ASSERT_EQ(qmgeo::FlattenCurves(&one, 1, 1, 1, &points), Status::Ok);
    EXPECT_EQ(points.size(), 1u);
    ASSERT_EQ(qmgeo::FlattenCurves(nullptr, 0, 1, 1, &points), Status::Ok);
    EXPECT_TRUE(points.empty());
}

TEST(Flatten, RefusesWhatItCannotFlatten) {
    std::vector<Segment> circle = Circle(0, 0, 100);
    Segment broken[2] = {Corner(0, 0), Corner(NAN, 1)};
    // In order: a negative count, zero spacing, zero tolerance, NaN spacing, negative tolerance, a
    // NaN anchor, a tolerance of 1e-300, a spacing of 1e-9 and a null array with a count of 2;
    // each must be refused.
    struct Case {
        const Segment* segments;
        int count;
        double spacing, tolerance;
    } cases[] = {
        {circle.data(), -1, 1, 1},         {circle.data(), 4, 0, 1},    {circle.data(), 4, 1, 0},
        {circle.data(), 4, NAN, 1},        {circle.data(), 4, 1, -1},   {broken, 2, 1, 1},
        {circle.data(), 4, 10000, 1e-300}, {circle.data(), 4, 1e-9, 1}, {nullptr, 2, 1, 1},
    };
    for (const Case& c : cases) {
        // Non-empty on entry, so a refusal must also clear it.
        std::vector<qmgeo::FlatPoint> points{{}};
        EXPECT_EQ(qmgeo::FlattenCurves(c.segments, c.count, c.spacing, c.tolerance, &points),
                  Status::BadParameter)
            << c.count << " " << c.spacing << " " << c.tolerance;
        EXPECT_TRUE(points.empty());
    }
}

// ---- Area and length ------------------------------------------------------------------------

TEST(PathArea, SignFollowsTheDirectionAndOpenPathsCountAsClosed) {
    // Clockwise with y upwards gives a positive area, 10 × 20.
    EXPECT_DOUBLE_EQ(qmgeo::PathArea(Rectangle(0, 0, 10, 20)), 200);
    EXPECT_DOUBLE_EQ(qmgeo::PathArea(Rectangle(0, 0, 10, 20, false)), -200);
    // Clockwise, with the closing side back to (0, 0) counted: 10 × 10 / 2.
    std::vector<Segment> triangle{Corner(0, 0), Corner(0, 10), Corner(10, 0)};
    EXPECT_DOUBLE_EQ(qmgeo::PathArea(triangle), 50);
    EXPECT_DOUBLE_EQ(qmgeo::PathArea({}), 0);
    // Straight sides give exact areas, so a threshold of whole points keeps a square of them.
    for (double at : {0.0, 0.5, 37.0, -512.25, 1e5}) {
        // EXPECT_EQ, not a near match: exact even at 1e5. The second rectangle is 3 wide and 7
        // high at any offset, drawn counterclockwise, so −21.
        EXPECT_EQ(qmgeo::PathArea(Rectangle(at, at, at + 1, at + 1)), 1) << at;
        EXPECT_EQ(qmgeo::PathArea(Rectangle(at, -at, at + 3, 7 - at, false)), -21) << at;
    }
    // A Bezier circle runs a little outside the circle, by under 0.03 % of the radius.
    EXPECT_TRUE(Near(qmgeo::PathArea(Circle(5, 5, 10)), kPi * 100, 0.0006));
    EXPECT_TRUE(Near(qmgeo::PathArea(Circle(5, 5, 10, false)), -kPi * 100, 0.0006));
}

TEST(PathLength, FollowsTheCurvesAndTheClosingCurveOnlyWhenClosed) {
    double length = 0;
    // Closed: 2 × (10 + 20). Open: 20 + 10 + 20, without the closing side from (10, 0) back to (0,
    // 0).
    ASSERT_EQ(qmgeo::PathLength(Rectangle(0, 0, 10, 20), true, 1, &length), Status::Ok);
    EXPECT_DOUBLE_EQ(length, 60);
    ASSERT_EQ(qmgeo::PathLength(Rectangle(0, 0, 10, 20), false, 1, &length), Status::Ok);
    EXPECT_DOUBLE_EQ(length, 50);
    ASSERT_EQ(qmgeo::PathLength(Circle(0, 0, 100), true, 0.001, &length), Status::Ok);
    EXPECT_TRUE(Near(length, 2 * kPi * 100, 0.0003));
    // A coarse flatness cuts corners: shorter, never longer.
    double coarse = 0;
    ASSERT_EQ(qmgeo::PathLength(Circle(0, 0, 100), true, 5, &coarse), Status::Ok);
    EXPECT_LT(coarse, length);
    EXPECT_GT(coarse, 0.98 * length);
    // A flatness of zero is refused.
    EXPECT_EQ(qmgeo::PathLength(Circle(0, 0, 100), true, 0, &length), Status::BadParameter);
}

} // namespace
} // namespace geotest
