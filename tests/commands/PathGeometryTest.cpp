// Orientation, areas and nesting of paths, measured on the host's flattening.
#include "CommandsFixture.h"

#include <cmath>
#include <sstream>

#include "PathGeometry.h"

static bool operator==(const AIRealPoint& a, const AIRealPoint& b) {
    return a.h == b.h && a.v == b.v;
}
static std::ostream& operator<<(std::ostream& out, const AIRealPoint& p) {
    return out << "(" << p.h << ", " << p.v << ")";
}

namespace {

// SVG path data of a closed polygon given in the document's y-up points.
std::string Polygon(const std::vector<AIRealPoint>& points, bool closed = true) {
    std::ostringstream d;
    for (size_t i = 0; i < points.size(); ++i)
        d << (i == 0 ? "M" : " L") << points[i].h << " " << -points[i].v;
    if (closed) d << " Z";
    return d.str();
}

// A circle of four cubic curves, clockwise or counter-clockwise in y-up points.
std::string Circle(double cx, double cy, double r, bool clockwise) {
    const double k = 0.5522847498 * r, s = clockwise ? -1 : 1;
    auto at = [&](int quarter, double along, double out) {
        double angle = s * quarter * M_PI / 2;
        double x = cx + r * std::cos(angle) - s * along * std::sin(angle) * out;
        double y = cy + r * std::sin(angle) + s * along * std::cos(angle) * out;
        return std::to_string(x) + " " + std::to_string(-y);
    };
    std::string d = "M" + at(0, 0, 0);
    for (int q = 0; q < 4; ++q)
        d += " C" + at(q, k, 1) + " " + at(q + 1, k, -1) + " " + at(q + 1, 0, 0);
    return d + " Z";
}

std::string Layer(const std::vector<std::string>& paths) {
    std::string body = "<g inkscape:groupmode='layer' inkscape:label='A'>";
    for (const std::string& d : paths)
        body += "<path d='" + d + "' fill='#000'/>";
    return body + "</g>";
}

const std::vector<AIRealPoint> kClockwiseSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
const std::vector<AIRealPoint> kCounterSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};

struct PathGeometryTest : CommandsFixture {
    // The only path of a one-path document.
    AIArtHandle OpenPath(const std::string& d) {
        Open(Page(Layer({d})));
        return OfType(qmdoc::ArtType::Path).at(0);
    }
    std::vector<AIRealPoint> Anchors(AIArtHandle path) {
        std::vector<AIRealPoint> anchors;
        for (const qmdoc::Segment& s : ArtOf(path).path->segments)
            anchors.push_back({s.p.h, s.p.v});
        return anchors;
    }
};

TEST(PathGeometry, NextSegmentIndexWrapsAtTheCount) {
    const int16_t cases[][3] = {{0, 4, 1}, {2, 4, 3}, {3, 4, 0}, {0, 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NextSegmentIndex(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST_F(PathGeometryTest, SignedAreaIsPositiveForClockwiseAndClosesOpenPaths) {
    const struct {
        std::string d;
        float area;
        bool clockwise;
    } cases[] = {
        {Polygon(kClockwiseSquare), 100, true},
        {Polygon(kCounterSquare), -100, false},
        {Polygon(kClockwiseSquare, false), 100, true}, // open: measured as if closed
        {Polygon({{0, 0}, {0, 20}, {30, 0}}), 300, true},
        {Polygon({{0, 0}, {10, 0}, {20, 0}}), 0, true}, // no area counts as clockwise
    };
    for (const auto& c : cases) {
        AIArtHandle path = OpenPath(c.d);
        float area = -1;
        ASSERT_EQ(SignedPathArea(path, &area), 0) << c.d;
        EXPECT_NEAR(area, c.area, 1e-3) << c.d;
        EXPECT_EQ(IsPathClockwise(path), c.clockwise) << c.d;
    }
}

TEST_F(PathGeometryTest, CurvedAreaFollowsTheFlattening) {
    float area = 0;
    ASSERT_EQ(SignedPathArea(OpenPath(Circle(0, 0, 50, true)), &area), 0);
    EXPECT_NEAR(area, M_PI * 50 * 50, 0.03 * M_PI * 50 * 50);
    EXPECT_FALSE(IsPathClockwise(OpenPath(Circle(0, 0, 50, false))));
}

TEST_F(PathGeometryTest, PointInsideOutsideAndOnAVertex) {
    AIArtHandle square = OpenPath(Polygon(kClockwiseSquare));
    const struct {
        AIRealPoint point;
        int32_t inside;
    } cases[] = {{{5, 5}, 1}, {{15, 5}, 0}, {{-1, -1}, 0}, {{0, 0}, 0}, {{10, 10}, 0}};
    for (const auto& c : cases) {
        int32_t inside = -1;
        ASSERT_EQ(IsPointInPath(square, c.point, &inside), 0);
        EXPECT_EQ(inside, c.inside) << c.point.h << "," << c.point.v;
    }
}

TEST_F(PathGeometryTest, PathInsidePath) {
    Open(Page(Layer({Circle(0, 0, 50, true), Circle(0, 0, 20, false), Circle(60, 0, 20, true)})));
    std::vector<AIArtHandle> paths = OfType(qmdoc::ArtType::Path); // front first
    AIArtHandle beside = paths[0], inner = paths[1], outer = paths[2];
    int32_t inside = -1;
    ASSERT_EQ(IsPathInsidePath(inner, outer, &inside), 0);
    EXPECT_EQ(inside, 1);
    ASSERT_EQ(IsPathInsidePath(outer, inner, &inside), 0);
    EXPECT_EQ(inside, 0);
    ASSERT_EQ(IsPathInsidePath(beside, outer, &inside), 0); // overlapping, partly outside
    EXPECT_EQ(inside, 0);
}

TEST_F(PathGeometryTest, ReversalKeepsTheFirstAnchor) {
    AIArtHandle path = OpenPath(Polygon(kClockwiseSquare));
    ASSERT_EQ(ReversePathKeepStart(path), 0);
    EXPECT_EQ(Anchors(path), (std::vector<AIRealPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_FALSE(IsPathClockwise(path));

    ASSERT_EQ(RotatePathStart(path, 2), 0);
    EXPECT_EQ(Anchors(path), (std::vector<AIRealPoint>{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));
    ASSERT_EQ(RotatePathStart(path, 0), 0);
    EXPECT_EQ(Anchors(path), (std::vector<AIRealPoint>{{10, 10}, {0, 10}, {0, 0}, {10, 0}}));

    AIArtHandle open = OpenPath(Polygon(kClockwiseSquare, false));
    ASSERT_EQ(ReversePathKeepStart(open), 0);
    ASSERT_EQ(RotatePathStart(open, 2), 0);
    EXPECT_EQ(Anchors(open), kClockwiseSquare);
}

TEST_F(PathGeometryTest, NestedCirclesAlternateFromAClockwiseOutside) {
    // Drawn all counter-clockwise, and in an order that is not the nesting order.
    Open(Page(Layer({Circle(0, 0, 30, false), Circle(0, 0, 60, false), Circle(0, 0, 10, false),
                     Circle(200, 0, 5, false)})));
    SelectAll();
    ASSERT_EQ(NormalizeNestedOrientation(0), 0);
    std::vector<AIArtHandle> paths = OfType(qmdoc::ArtType::Path); // front first
    EXPECT_TRUE(IsPathClockwise(paths[0]));                        // r 5, apart
    EXPECT_TRUE(IsPathClockwise(paths[1]));                        // r 10, innermost
    EXPECT_TRUE(IsPathClockwise(paths[2]));                        // r 60, outer
    EXPECT_FALSE(IsPathClockwise(paths[3]));                       // r 30, middle
}

// Many shapes side by side: each path is flattened a few times, not again for every other path
// (nor for every point tested against it), and each still gets the outer orientation.
TEST_F(PathGeometryTest, NestingFlattensEachPathAFewTimes) {
    const int n = 30;
    std::vector<std::string> shapes;
    for (int i = 0; i < n; ++i)
        shapes.push_back(Circle(30 * i, 0, 10, false));
    Open(Page(Layer(shapes)));
    SelectAll();
    host_record_calls(host, true);
    ASSERT_EQ(NormalizeNestedOrientation(0), 0);
    size_t flattenings = 0;
    for (const HostCall& call : host_calls(host))
        flattenings += call.function == "CurvesToPoints";
    host_record_calls(host, false);
    // Its orientation (four segment pairs) and its outline.
    EXPECT_LE(flattenings, size_t(n) * 5) << flattenings;
    for (AIArtHandle path : OfType(qmdoc::ArtType::Path))
        EXPECT_TRUE(IsPathClockwise(path));
}

TEST_F(PathGeometryTest, ASingleSelectedPathKeepsItsOrientation) {
    AIArtHandle path = OpenPath(Circle(0, 0, 30, false));
    SelectAll();
    ASSERT_EQ(NormalizeNestedOrientation(0), 0);
    EXPECT_FALSE(IsPathClockwise(path));
}

// The closed outline of a path at the host's segment limit has one segment more than a path
// may hold; it is still measured.
TEST_F(PathGeometryTest, PathAtTheSegmentLimitIsMeasured) {
    std::vector<AIRealPoint> ring;
    for (int i = 0; i < 32767; ++i) {
        double angle = -2 * M_PI * i / 32767;
        ring.push_back({100 * std::cos(angle), 100 * std::sin(angle)});
    }
    AIArtHandle path = OpenPath(Polygon(ring));
    ASSERT_EQ(ArtOf(path).path->segments.size(), 32767u);
    int32_t inside = -1;
    ASSERT_EQ(IsPointInPath(path, {0, 0}, &inside), 0);
    EXPECT_EQ(inside, 1);
    ASSERT_EQ(IsPointInPath(path, {150, 0}, &inside), 0);
    EXPECT_EQ(inside, 0);
}

} // namespace
