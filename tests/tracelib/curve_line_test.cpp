#include "trace_reference.h"
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <set>

namespace {

using Anchors = std::vector<std::pair<double, double>>;

class CurveLine : public ::testing::Test {
  protected:
    void TearDown() override { DeleteAllPath(); }
    TracePath curve(const TracePath& in, float angle, double error = 1.0) {
        load_paths({in});
        ChangeCurveLine2(angle, 1.21f, error);
        return library_paths().at(0);
    }
};

bool same_points(const TracePath& a, const TracePath& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TracePoint)) == 0);
}

TEST_F(CurveLine, CornersAreKept) {
    const TracePath one = corner_path({{3, 4}});
    const TracePath two = corner_path({{0, 0}, {5, 0}});
    const TracePath square = corner_path({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    // A smooth point between two corners is kept as a corner of its own.
    const TracePath with_midpoint = corner_path({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}});
    for (const TracePath* p : {&one, &two, &square, &with_midpoint})
        EXPECT_TRUE(same_points(curve(*p, 89), *p)) << p->size() << " points";
    TracePath empty;
    EXPECT_TRUE(curve(empty, 89).empty());
}

TEST_F(CurveLine, PathsOfOneOrTwoPointsAreKeptAtEveryAngle) {
    // At 180 degrees the single-precision lengths can make both points of a diagonal two-point
    // path smooth; such a path must not come back empty.
    const TracePathList paths = {
        corner_path({{0, 0}, {91, 41}}), corner_path({{0, 0}, {13, 40}}),
        corner_path({{0, 0}, {87, 3}}),  corner_path({{5, 7}, {6, 9}}),
        corner_path({{3, 4}}),
    };
    for (float angle : {0.5f, 49.f, 179.f, 180.f})
        for (const TracePath& p : paths)
            EXPECT_TRUE(same_points(curve(p, angle), p)) << angle << ": " << p.back().x;
}

TEST_F(CurveLine, RightAnglesAreSmoothAtNinetyDegrees) {
    // cos of 90 degrees in single precision is slightly below zero, so the square has no
    // corner and is fitted as one loop p[0] .. p[3], p[0], whose ends share the tangent
    // t = unit(((p[3] - p[0]) + (p[0] - p[1])) / 2) = (1, -1) / sqrt 2. Worked by hand: the
    // whole loop's segment misses p[2] by 32 (squared), so it splits there; each half, p[0] ..
    // p[2] for one, has its two handles' least-squares system singular (det 0, and both alphas
    // 0 after the repair), falls back to handles a third of the chord long, misses p[1] by 2
    // and splits again into single edges. Each edge's handles are a third of its length, 4 / 3,
    // along the bisecting tangents: h = 4 / 3 * cos 45 = 2 sqrt 2 / 3.
    const TracePath square = corner_path({{0, 0}, {0, 4}, {4, 4}, {4, 0}});
    const double h = 2 * std::sqrt(2.0) / 3;
    const TracePath expected = {
        {0, 0, h, -h, -h, h},
        {0, 4, -h, 4 - h, h, 4 + h},
        {4, 4, 4 - h, 4 + h, 4 + h, 4 - h},
        {4, 0, 4 + h, h, 4 - h, -h},
    };
    const TracePath out = curve(square, 90);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const TracePoint &got = out[i], &want = expected[i];
        const std::array<double, 6> g{got.x, got.y, got.in_x, got.in_y, got.out_x, got.out_y},
            w{want.x, want.y, want.in_x, want.in_y, want.out_x, want.out_y};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(g[k], w[k], 1e-12) << "point " << i << " value " << k;
    }
}

// Points of the cubic from a to b, finely.
std::vector<std::pair<double, double>> segment_points(const TracePoint& a, const TracePoint& b) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i <= 400; ++i) {
        const double t = i / 400.0, s = 1 - t;
        const double c0 = s * s * s, c1 = 3 * s * s * t, c2 = 3 * s * t * t, c3 = t * t * t;
        out.emplace_back(c0 * a.x + c1 * a.out_x + c2 * b.in_x + c3 * b.x,
                         c0 * a.y + c1 * a.out_y + c2 * b.in_y + c3 * b.y);
    }
    return out;
}

double distance_to(const std::vector<std::pair<double, double>>& curve, double x, double y) {
    double best = INFINITY;
    for (auto [cx, cy] : curve)
        best = std::min(best, std::hypot(cx - x, cy - y));
    return best;
}

// The signed area of a fitted path, flattened finely.
double area(const TracePath& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto pts = segment_points(p[i], p[(i + 1) % p.size()]);
        for (size_t k = 1; k < pts.size(); ++k)
            a += pts[k - 1].first * pts[k].second - pts[k].first * pts[k - 1].second;
    }
    return a / 2;
}

TEST_F(CurveLine, AFittedRunKeepsItsHandlesAtBothCorners) {
    // One segment fits the shallow arc; the corners at its ends take its handles, along the
    // run's end tangents, and keep their own on the straight sides.
    const TracePath in =
        corner_path({{0, 0}, {10, 1}, {20, 1.5}, {30, 1}, {40, 0}, {40, 20}, {0, 20}});
    const TracePath out = curve(in, 30);
    ASSERT_EQ(anchors_of(out), (Anchors{{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
    const TracePoint &a = out[0], &b = out[1];
    const double out_len = std::hypot(a.out_x - a.x, a.out_y - a.y);
    const double in_len = std::hypot(b.in_x - b.x, b.in_y - b.y);
    EXPECT_GT(out_len, 5);
    EXPECT_NEAR(out_len, in_len, 1e-9) << "the arc is symmetric";
    EXPECT_NEAR((a.out_y - a.y) / (a.out_x - a.x), 0.1, 1e-12) << "along (10, 1)";
    EXPECT_NEAR((b.in_y - b.y) / (b.in_x - b.x), -0.1, 1e-12) << "along (-10, 1)";
    EXPECT_TRUE(a.in_x == a.x && a.in_y == a.y) << "straight side from (0, 20)";
    EXPECT_TRUE(b.out_x == b.x && b.out_y == b.y) << "straight side to (40, 20)";
    const auto arc = segment_points(a, b);
    for (const TracePoint& p : in)
        if (p.y > 0 && p.y < 20) {
            EXPECT_LT(distance_to(arc, p.x, p.y), 1.0) << p.x;
        }
}

TracePath circle(int n, double r, double cx, double cy) {
    TracePath p;
    for (int i = 0; i < n; ++i)
        p.push_back(corner_at(cx + std::round(r * std::cos(2 * M_PI * i / n) * 4) / 4,
                              cy + std::round(r * std::sin(2 * M_PI * i / n) * 4) / 4));
    return p;
}

TEST_F(CurveLine, PathsWithoutCornersStayClosedSmoothLoops) {
    struct Case {
        const char* what;
        TracePath in;
        float angle;
        double area; // signed, of the smooth shape through the points
    } cases[] = {
        {"circle", circle(32, 20, 50, 50), 49, M_PI * 400},
        {"small circle", circle(12, 6, 20, 20), 49, M_PI * 36},
        // A smooth loop through three points is close to their circumcircle, radius 13 / 6.
        {"triangle at 179 degrees", corner_path({{0, 0}, {4, 0}, {2, 3}}), 179, M_PI * 169 / 36},
        // Clockwise on paper, y up: a negative area that must stay negative.
        {"square at 90 degrees", corner_path({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), 90, -100},
    };
    for (const Case& c : cases) {
        const TracePath out = curve(c.in, c.angle);
        ASSERT_GE(out.size(), 2u) << c.what;
        EXPECT_EQ(anchors_of(out)[0], anchors_of(c.in)[0]) << c.what;
        // The fill keeps its side and roughly its size (the fit rounds a polygon's corners).
        const double ratio = area(out) / c.area;
        EXPECT_GT(ratio, 0.8) << c.what;
        EXPECT_LT(ratio, 1.2) << c.what;
        // Smooth everywhere, the join at p[0] included: the handles of a point are opposite.
        for (const TracePoint& p : out) {
            const double ix = p.in_x - p.x, iy = p.in_y - p.y, ox = p.out_x - p.x,
                         oy = p.out_y - p.y;
            EXPECT_NEAR(ix * oy - iy * ox, 0, 1e-9 * (1 + std::hypot(ix, iy) * std::hypot(ox, oy)))
                << c.what << " at " << p.x << "," << p.y;
            EXPECT_LT(ix * ox + iy * oy, 0) << c.what;
        }
    }
}

TEST_F(CurveLine, ARunThatWrapsPastTheFirstPointIsFittedOnce) {
    // A "D": straight left side from corner (0, 0) down to corner (0, 40), then an arc back.
    TracePath d = corner_path({{0, 0}, {0, 40}});
    for (int i = 1; i < 12; ++i) {
        const double a = M_PI / 2 - M_PI * i / 12;
        d.push_back(corner_at(std::round(20 * std::cos(a)), 20 - std::round(20 * std::sin(a))));
    }
    const TracePath from_corner = curve(d, 49);
    for (size_t start = 2; start < d.size(); ++start) {
        TracePath rotated(d.begin() + start, d.end());
        rotated.insert(rotated.end(), d.begin(), d.begin() + start);
        // p[0] and p[n - 1] lie on the arc: the walk starts at the first corner after p[0]
        // and gives the same points, from there.
        const TracePath out = curve(rotated, 49);
        ASSERT_EQ(out.size(), from_corner.size()) << "start " << start;
        size_t shift = 0;
        while (shift < out.size() &&
               std::memcmp(&out[shift], &from_corner[0], sizeof(TracePoint)) != 0)
            ++shift;
        ASSERT_LT(shift, out.size()) << "start " << start;
        TracePath back(out.begin() + shift, out.end());
        back.insert(back.end(), out.begin(), out.begin() + shift);
        EXPECT_TRUE(same_points(back, from_corner)) << "start " << start;
    }
    ASSERT_GE(from_corner.size(), 3u);
    EXPECT_EQ(anchors_of(from_corner)[1], (std::pair<double, double>{0, 40}));
    EXPECT_NEAR(area(from_corner), area(d), 0.05 * std::fabs(area(d)));
}

TEST_F(CurveLine, APathWithOneCornerIsALoopOfTwoSegmentsAtLeast) {
    // A teardrop: the run leaves the corner and comes back to it.
    TracePath drop = corner_path({{0, 0}});
    for (int i = 1; i < 16; ++i) {
        const double a = -M_PI / 4 + 1.5 * M_PI * i / 16;
        drop.push_back(
            corner_at(std::round(10 + 8 * std::cos(a)), std::round(10 - 8 * std::sin(a))));
    }
    const TracePath out = curve(drop, 60);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(anchors_of(out)[0], (std::pair<double, double>{0, 0}));
    EXPECT_GT(std::fabs(area(out)), 0.8 * std::fabs(area(drop)));
}

TEST_F(CurveLine, ANewtonStepWithAZeroDenominatorKeepsItsParameter) {
    // Found by search: in this zigzag's loop a reparameterisation meets Q'(u)^2 +
    // (Q(u) - P).Q''(u) == 0 exactly; the published step divides by it, and the NaN parameter
    // ends up in the handles of both (11, 0) records.
    const TracePath zigzag = corner_path({{11, 0}, {3, 8}, {11, 0}, {1, 4}, {7, 7}, {2, 9}});
    const long before = reference::zero_denominators;
    TracePathList want{zigzag};
    reference::curve_line(179, 16, want);
    ASSERT_GT(reference::zero_denominators, before) << "the case must reach the repair";
    const TracePath out = curve(zigzag, 179, 16);
    EXPECT_TRUE(same_points(out, want[0]));
    for (const TracePoint& p : out)
        EXPECT_TRUE(std::isfinite(p.x + p.y + p.in_x + p.in_y + p.out_x + p.out_y));
}

TEST_F(CurveLine, FitErrorsAboveOneReparameteriseBeforeSplitting) {
    // Above 1 the squared error E * E exceeds E, so a misfit between them gets up to four
    // Newton steps before the range is split; the library must take exactly those steps.
    int reparameterised = 0, cases = 0;
    for (double error : {2.0, 4.0, 9.0})
        for (int n : {12, 20, 40})
            for (double r : {6.0, 15.0, 40.0}) {
                const TracePath in = circle(n, r, 50, 50);
                TracePathList want{in}, without{in};
                reference::curve_line(49, error, want);
                reference::newton_steps = 0;
                reference::curve_line(49, error, without);
                reference::newton_steps = 4;
                EXPECT_TRUE(same_points(curve(in, 49, error), want[0]))
                    << error << " " << n << " " << r;
                reparameterised += !same_points(want[0], without[0]);
                ++cases;
            }
    EXPECT_GT(reparameterised, 0) << "of " << cases << ": the steps must change some fits";
}

TEST_F(CurveLine, ALongSmoothRunIsFittedWhole) {
    // Far more points in one run than a fixed fitter table of 10,000 would hold.
    TracePath circle;
    const int n = 24000;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * i / n;
        circle.push_back(corner_at(std::round(4000 * std::cos(a) * 8) / 8,
                                   std::round(4000 * std::sin(a) * 8) / 8));
    }
    const TracePath out = curve(circle, 49);
    ASSERT_GT(out.size(), 4u);
    ASSERT_LT(out.size(), 200u);
    std::set<std::pair<double, double>> inputs;
    for (const TracePoint& p : circle)
        inputs.insert({p.x, p.y});
    for (const TracePoint& p : out) {
        EXPECT_TRUE(inputs.count({p.x, p.y}));
        EXPECT_TRUE(std::isfinite(p.in_x) && std::isfinite(p.out_y));
    }
}

// Boundaries sampled from a raster of a disc with a hole and a smaller disc beside it.
TracePathList sampled_discs() {
    TestRaster r(90, 120);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 120; ++x) {
            const double d1 = std::hypot(x - 40.3, y - 44.8), d2 = std::hypot(x - 97.1, y - 30.6);
            if ((d1 < 36 && d1 > 14) || d2 < 17) r.set(x, y, 0, 0, 0);
        }
    OutlineSampling(r.get());
    return library_paths();
}

TEST_F(CurveLine, RunsAreFittedToTheBoundariesStraighteningCameFrom) {
    // As the plug-in runs it: sampled paths loaded into the list, straightened, fitted.
    const TracePathList sampled = sampled_discs();
    ASSERT_EQ(sampled.size(), 3u);
    TracePathList want = sampled, chords = sampled;
    reference::Boundaries boundaries;
    reference::straight_line(1.21f, want, &boundaries);
    reference::straight_line(1.21f, chords);
    reference::curve_line(49, 1.0, want, &boundaries);
    reference::curve_line(49, 1.0, chords);
    ASSERT_FALSE(same_paths(want, chords)) << "the boundaries must make a difference here";
    load_paths(sampled);
    ChangeStraightLine(1.21f);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), want));

    // The boundaries serve one fit: a second one, or one after the list changed, fits the
    // chords of the list as it stands.
    ChangeCurveLine2(49, 1.21f, 1.0);
    TracePathList twice = want;
    reference::curve_line(49, 1.0, twice);
    EXPECT_TRUE(same_paths(library_paths(), twice)) << "fitted twice";

    const TracePath extra = corner_path({{0, 0}, {0, 5}, {5, 5}, {5, 0}});
    TracePathList changed = sampled;
    reference::straight_line(1.21f, changed);
    changed.push_back(extra);
    reference::curve_line(49, 1.0, changed);
    load_paths(sampled);
    ChangeStraightLine(1.21f);
    SetListPathData(&extra);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), changed)) << "a path added after straightening";

    // A list that is not pixel boundaries (edges on the slant) keeps nothing to fit to.
    TracePathList slanted = sampled;
    for (TracePath& p : slanted)
        for (TracePoint& q : p)
            q.y += q.x / 3, q.in_y = q.out_y = q.y;
    TracePathList slanted_want = slanted;
    reference::Boundaries none;
    reference::straight_line(1.21f, slanted_want, &none);
    for (const TracePath& b : none.paths)
        EXPECT_TRUE(b.empty());
    reference::curve_line(49, 1.0, slanted_want, &none);
    load_paths(slanted);
    ChangeStraightLine(1.21f);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), slanted_want)) << "slanted";
}

TEST_F(CurveLine, AShapeThatAFitToItsBoundaryWouldThinIsFittedToItsChords) {
    // A sliver two pixels wide from a photograph: fitted to the middles of its pixel edges it
    // kept under half its area.
    TestRaster r({
        ".........",
        ".###.....",
        ".####....",
        "....###..",
        "....###..",
        ".....##..",
        ".....##..",
        ".....###.",
        ".....##..",
        ".........",
    });
    OutlineSampling(r.get());
    ChangeStraightLine(1.21f);
    const TracePathList straight = library_paths();
    ASSERT_EQ(straight.size(), 1u);
    ChangeCurveLine2(49, 1.21f, 1.0);
    const TracePath out = library_paths().at(0);
    EXPECT_GE(area(out) / area(straight[0]), 0.75);
    TracePathList chords = straight;
    reference::curve_line(49, 1.0, chords);
    EXPECT_TRUE(same_points(out, chords[0]));
}

TEST_F(CurveLine, DegeneratePathsEndWithoutCrashing) {
    const double nan = std::nan(""), inf = INFINITY;
    const TracePathList paths = {
        corner_path({{0, 0}, {0, 0}, {0, 0}, {0, 0}}),
        corner_path({{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {0, 0}}),
        corner_path({{nan, 0}, {1, nan}, {2, 2}, {3, 3}, {nan, nan}}),
        corner_path({{inf, 0}, {1, -inf}, {2, 2}, {3, 3}, {inf, inf}}),
        corner_path({{1e300, 0}, {-1e300, 1e300}, {1e-300, 0}, {5, 5}, {6, 6}, {7, 7.5}}),
    };
    for (float angle : {0.f, 49.f, 179.f, 180.f, 360.f, -90.f, NAN})
        for (double error : {1.0, 0.0, -1.0, 1e-300, 1e300, nan}) {
            load_paths(paths);
            ChangeCurveLine2(angle, 0, error);
            EXPECT_EQ(GetListCount(), paths.size());
        }
}


// The point at t of the segment from a to b.
std::pair<double, double> on_segment(const TracePoint& a, const TracePoint& b, double t) {
    const double s = 1 - t, w0 = s * s * s, w1 = 3 * s * s * t, w2 = 3 * s * t * t, w3 = t * t * t;
    return {w0 * a.x + w1 * a.out_x + w2 * b.in_x + w3 * b.x,
            w0 * a.y + w1 * a.out_y + w2 * b.in_y + w3 * b.y};
}

TEST_F(CurveLine, ATracedDiscIsConvexAllRoundItsStartIncluded) {
    // Discs of pixels whose centres lie within radius r of (cx, cy), traced as the plug-in
    // traces them. The outline of a disc turns one way all round: where its path starts, a
    // loop fitted through the first corner of the boundary (which lies off the outline the
    // middles of the pixel edges give) bent back there, a flat chord between two bends. And
    // it keeps near the ring the boundary's pixel centres lie in, r - 1 to r from the centre.
    struct Case {
        double cx, cy, r;
    } cases[] = {{14.5, 14.5, 11.5}, {20.3, 19.6, 15.2}, {40.1, 38.7, 33.4}, {25, 25, 8.9}};
    for (const Case& c : cases) {
        const int side = int(2 * std::max(c.cx, c.cy)) + 2;
        TestRaster r(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(x - c.cx, y - c.cy) <= c.r) r.set(x, y, 0, 0, 0);
        OutlineSampling(r.get());
        EraseNoise(5);
        ChangeStraightLine(1.21f);
        ChangeCurveLine2(49, 1.21f, 1.0);
        const TracePathList paths = library_paths();
        ASSERT_EQ(paths.size(), 1u) << "radius " << c.r;
        const TracePath& p = paths[0];
        std::vector<std::pair<double, double>> outline;
        for (size_t i = 0; i < p.size(); ++i)
            for (int k = 0; k < 32; ++k)
                outline.push_back(on_segment(p[i], p[(i + 1) % p.size()], k / 32.0));
        const size_t n = outline.size();
        double nearest = INFINITY, farthest = 0, least_turn = INFINITY, most_turn = -INFINITY;
        for (size_t i = 0; i < n; ++i) {
            const auto [x0, y0] = outline[i];
            const auto [x1, y1] = outline[(i + 1) % n];
            const auto [x2, y2] = outline[(i + 2) % n];
            const double turn = (x1 - x0) * (y2 - y1) - (y1 - y0) * (x2 - x1);
            least_turn = std::min(least_turn, turn), most_turn = std::max(most_turn, turn);
            const double d = std::hypot(x0 - c.cx, y0 - c.cy);
            nearest = std::min(nearest, d), farthest = std::max(farthest, d);
        }
        EXPECT_TRUE(least_turn > -1e-9 || most_turn < 1e-9)
            << "radius " << c.r << ": turns " << least_turn << " .. " << most_turn;
        EXPECT_GT(nearest, c.r - 1.6) << "radius " << c.r;
        EXPECT_LT(farthest, c.r + 0.5) << "radius " << c.r;
    }
}

} // namespace
