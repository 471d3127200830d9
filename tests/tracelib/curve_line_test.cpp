#include "trace_test_support.h"

#include <gtest/gtest.h>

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
    // corner: one fit runs over p[3], p[0] .. p[3], p[0]. It splits at every inner point, and
    // each piece is a chord with its handles a third of it long along the bisecting tangents,
    // h = 10 / 3 * cos 45. The inner records come out in run order, from p[0].
    const TracePath square = corner_path({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    const double h = 2.3570226039551585;
    const TracePath expected = {
        {0, 0, h, -h, -h, h},
        {0, 10, -h, 10 - h, h, 10 + h},
        {10, 10, 10 - h, 10 + h, 10 + h, 10 - h},
        {10, 0, 10 + h, h, 10 - h, -h},
    };
    const TracePath out = curve(square, 90);
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const TracePoint &got = out[i], &want = expected[i];
        EXPECT_EQ((std::array{got.x, got.y, got.in_x, got.in_y, got.out_x, got.out_y}),
                  (std::array{want.x, want.y, want.in_x, want.in_y, want.out_x, want.out_y}))
            << "point " << i;
    }
}

TEST_F(CurveLine, ARunOneSegmentFitsJoinsItsCornersStraight) {
    const TracePath in =
        corner_path({{0, 0}, {10, 1}, {20, 1.5}, {30, 1}, {40, 0}, {40, 20}, {0, 20}});
    EXPECT_EQ(anchors_of(curve(in, 30)), (Anchors{{0, 0}, {40, 0}, {40, 20}, {0, 20}}));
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

} // namespace
