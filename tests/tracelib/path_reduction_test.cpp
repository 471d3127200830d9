#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using Anchors = std::vector<std::pair<double, double>>;

class PathReduction : public ::testing::Test {
  protected:
    void TearDown() override { DeleteAllPath(); }
};

TEST_F(PathReduction, EraseNoiseDropsShortPathsAndKeepsTheOrder) {
    const TracePathList paths = {
        corner_path({{0, 0}, {3, 0}}),                 // length 3: below 4
        corner_path({{0, 0}, {4, 0}}),                 // exactly 4: kept
        corner_path({{0, 0}, {2, 0}}),                 // 2: the closing segment is not counted
        corner_path({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), // 3, although the square's outline is 4
        corner_path({{5, 5}}),
        {},
        corner_path({{0, 0}, {0, 9}}),
        // 3.99999995 long in double precision, but its square rounds to 16 in single
        // precision, so it counts as exactly 4.
        corner_path({{0, 0}, {3.99999995, 0}}),
    };
    struct Case {
        int32_t level;
        std::vector<size_t> kept;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {-3, {0, 1, 2, 3, 4, 5, 6, 7}},
        {INT32_MIN, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, {1, 6, 7}},
        {2, {6}},
        {3, {}},
        {INT32_MAX, {}}, // a threshold beyond 32 bits removes everything, it does not wrap
    };
    for (const Case& c : cases) {
        load_paths(paths);
        EraseNoise(c.level);
        TracePathList expected;
        for (size_t i : c.kept)
            expected.push_back(paths[i]);
        TracePathList got = library_paths();
        ASSERT_EQ(got.size(), expected.size()) << "level " << c.level;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(anchors_of(got[i]), anchors_of(expected[i])) << "level " << c.level;
    }
}

Anchors straighten(const Anchors& in, float tolerance) {
    load_paths({corner_path(in)});
    ChangeStraightLine(tolerance);
    return anchors_of(library_paths().at(0));
}

TEST_F(PathReduction, StraightLineWindowAndTolerance) {
    const Anchors line = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // The window of n / 2 points limits how far one kept segment reaches.
    EXPECT_EQ(straighten(line, 1), (Anchors{{0, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(straighten(line, 0), (Anchors{{0, 0}, {3, 0}, {4, 0}}));
    // A negative tolerance ends, as 0 would.
    EXPECT_EQ(straighten(line, -1), (Anchors{{0, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(straighten(line, -INFINITY), (Anchors{{0, 0}, {3, 0}, {4, 0}}));

    // (4, 3) lies exactly 3 from the chord (0, 0)-(4, 0): equal does not cut the chord back.
    const Anchors bend = {{0, 0}, {4, 3}, {4, 0}};
    EXPECT_EQ(straighten(bend, 3), (Anchors{{0, 0}, {4, 0}}));
    EXPECT_EQ(straighten(bend, 2.99f), bend);

    // Far-flung points a hair from the tolerance: the rounded distance decides, not the true one
    // (1.20999 here, but 1.21006 as rounded), and the other way round (1.21116 and 1.20914).
    const Anchors above = {{0, 0}, {2721463, 258585}, {3000017, 285051}};
    EXPECT_EQ(straighten(above, 1.21f), above);
    const Anchors below = {{0, 0}, {5409023, 523832}, {9000011, 871596}};
    EXPECT_EQ(straighten(below, 1.21f), (Anchors{{0, 0}, {9000011, 871596}}));

    // Over a long walk the rounding bound takes in points near the farthest as well: (1, 2) is
    // one cross-product unit nearer the chord (0, 0)-(20000, 1) than (0, 2) and comes first, but
    // the chord is cut back to the truly farthest.
    const Anchors near_farthest = {{0, 0},     {1, 2},     {0, 2},    {10000, 1},
                                   {20000, 1}, {20001, 1}, {20002, 1}};
    EXPECT_EQ(straighten(near_farthest, 1.21f), (Anchors{{0, 0}, {0, 2}, {20002, 1}}));

    EXPECT_EQ(straighten({{1, 1}}, 1), (Anchors{{1, 1}}));
    EXPECT_EQ(straighten({{1, 1}, {2, 2}}, 1), (Anchors{{1, 1}, {2, 2}}));
    EXPECT_EQ(straighten({}, 1), Anchors{});
}

TEST_F(PathReduction, StraightLineWindowStopsAtAThousandPoints) {
    Anchors line;
    for (int i = 0; i < 3000; ++i)
        line.emplace_back(i, 0);
    EXPECT_EQ(straighten(line, 0.5f), (Anchors{{0, 0}, {1001, 0}, {2002, 0}, {2999, 0}}));
}

TEST_F(PathReduction, StraightLineKeepsEveryDroppedPointWithinTolerance) {
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        Anchors in;
        double x = 0, y = 0;
        const int n = 2 + int(rng() % 60);
        for (int i = 0; i < n; ++i) {
            // x always grows, so no point repeats and kept points are found by value.
            x += 1 + int(rng() % 3);
            y += int(rng() % 5) - 2;
            in.emplace_back(x, y);
        }
        const float tolerance = float(rng() % 30) / 10;
        const Anchors out = straighten(in, tolerance);
        ASSERT_GE(out.size(), 2u);
        ASSERT_EQ(out.front(), in.front());
        ASSERT_EQ(out.back(), in.back());
        // Kept points are a subsequence; each dropped one lies near the chord of its kept
        // neighbours (a chord of length 0 gives no distance).
        size_t k = 0;
        for (size_t j = 1; j < out.size(); ++j) {
            size_t from = k;
            while (in[++k] != out[j])
                ASSERT_LT(k + 1, in.size());
            auto [ax, ay] = in[from];
            auto [hx, hy] = in[k];
            double len = std::hypot(hx - ax, hy - ay);
            for (size_t m = from + 1; m < k && len > 0; ++m) {
                double d =
                    std::fabs((hx - ax) * (in[m].second - ay) - (hy - ay) * (in[m].first - ax)) /
                    len;
                EXPECT_LE(d, tolerance + 1e-6) << "round " << round << " point " << m;
            }
        }
    }
}

// Whether every edge of the path, the closing one included, is across or down.
bool axis_aligned(const TracePath& p) {
    for (size_t k = 0; k < p.size(); ++k) {
        const TracePoint &a = p[k], &b = p[(k + 1) % p.size()];
        if (a.x != b.x && a.y != b.y) return false;
    }
    return true;
}

TEST_F(PathReduction, RectanglesWithRectangularHolesKeepStraightSides) {
    // Traced as the plug-in traces them. Around a hole the boundary holds an extra point on a
    // side where its search wrapped round; that point and the corner before it lie equally far
    // from a chord across the hole, and the corner must be the one kept.
    struct Case {
        int width, height;         // the black rectangle, one pixel in from the raster's edge
        int x0, y0, x1, y1;        // the hole, columns x0..x1 - 1 and rows y0..y1 - 1
    } cases[] = {
        {36, 66, 9, 6, 24, 59},    // tall
        {66, 36, 6, 9, 59, 24},    // wide
        {34, 44, 11, 13, 25, 33},  // the frame of the trace runs' test picture
        {12, 12, 4, 3, 8, 11},     // small
        {60, 60, 2, 2, 58, 58},    // thin sides
    };
    for (const Case& c : cases) {
        TestRaster r(c.height + 2, c.width + 2);
        for (int y = 1; y <= c.height; ++y)
            for (int x = 1; x <= c.width; ++x)
                if (!(x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1)) r.set(x, y, 0, 0, 0);
        OutlineSampling(r.get());
        EraseNoise(5);
        ChangeStraightLine(1.21f);
        const TracePathList straight = library_paths();
        ASSERT_EQ(straight.size(), 2u) << c.width << " x " << c.height;
        for (const TracePath& p : straight)
            EXPECT_TRUE(axis_aligned(p)) << c.width << " x " << c.height << ": "
                                         << ::testing::PrintToString(anchors_of(p));
        // The corners stay corners through the fit.
        ChangeCurveLine2(49, 1.21f, 1.0);
        for (const TracePath& p : library_paths()) {
            EXPECT_TRUE(axis_aligned(p)) << c.width << " x " << c.height;
            for (const TracePoint& q : p)
                EXPECT_TRUE(q.in_x == q.x && q.in_y == q.y && q.out_x == q.x && q.out_y == q.y);
        }
    }
}

} // namespace
