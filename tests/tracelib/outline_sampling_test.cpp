/*
 * Tests the outline sampler, which walks each black boundary into a path of corner points, turns
 * the walked pixels green and replaces the library's path list. The helper sample runs the sampler
 * on a test raster and reduces each resulting path to its anchors. The tests compare those anchors
 * and the recoloured raster with expected art, and also check start rules, progress counts and
 * rasters with no pixels.
 */
#include "trace_test_support.h"

#include <gtest/gtest.h>

namespace {

using Art = std::vector<std::string>;
using Anchors = std::vector<std::pair<double, double>>;

// Returns one anchor list per path, in list order, and fails the test wherever a point's in or out
// handle is away from its anchor.
std::vector<Anchors> sample(TestRaster& r) {
    OutlineSampling(r.get());
    std::vector<Anchors> out;
    for (const TracePath& p : library_paths()) {
        for (const TracePoint& q : p) // both handles on the anchor
            EXPECT_TRUE(q.in_x == q.x && q.in_y == q.y && q.out_x == q.x && q.out_y == q.y)
                << q.x << "," << q.y;
        out.push_back(anchors_of(p));
    }
    return out;
}

// In the expected paths, a hole gets its own path after the outer one. A lone pixel gives no path
// and is not turned green.
TEST(OutlineSampling, WalksBoundariesIntoCornerPaths) {
    struct Case {
        const char* what;
        Art in;
        std::vector<Anchors> paths;
        Art after;
    } cases[] = {
        {"white raster", {"...", "..."}, {}, {"...", "..."}},
        {"single pixel: no path, stays black", {"...", ".#.", "..."}, {}, {"...", ".#.", "..."}},
        {"2x2 square in the corner, counter-clockwise",
         {"##..", "##..", "....", "...."},
         {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
         {"gg..", "gg..", "....", "...."}},
        {"horizontal line", {"###.", "...."}, {{{0, 0}, {2, 0}}}, {"ggg.", "...."}},
        {"vertical line", {"#.", "#.", "#.", ".."}, {{{0, 0}, {0, 2}}}, {"g.", "g.", "g.", ".."}},
        {"hole: outer path, then a clockwise one with the wrap's extra point (2, 3)",
         {"#####", "#####", "##.##", "#####", "#####"},
         {{{0, 0}, {0, 4}, {4, 4}, {4, 0}}, {{2, 1}, {3, 1}, {3, 3}, {2, 3}, {1, 3}, {1, 1}}},
         {"ggggg", "ggggg", "gg.gg", "ggggg", "ggggg"}},
        {"squares touching at a corner are two paths",
         {"##..", "##..", "..##", "..##"},
         {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{2, 2}, {2, 3}, {3, 3}, {3, 2}}},
         {"gg..", "gg..", "..gg", "..gg"}},
    };
    // Each case gets a fresh raster, so green pixels left by one case cannot stop walks in the
    // next.
    for (const Case& c : cases) {
        TestRaster r(c.in);
        EXPECT_EQ(sample(r), c.paths) << c.what;
        EXPECT_EQ(r.art(), c.after) << c.what;
        EXPECT_TRUE(r.markers_intact());
    }
}

TEST(OutlineSampling, StartRules) {
    // Interior pixels (all four neighbours red 0) and pixels with a walked left neighbour and
    // white to the right start nothing.
    TestRaster r({"g#.", "...", "..."});
    EXPECT_TRUE(sample(r).empty());
    EXPECT_EQ(r.art(), (Art{"g#.", "...", "..."}));

    // The centre's four neighbours are already green, so it counts as interior, starts no walk and
    // stays black.
    TestRaster inside({"ggg", "g#g", "ggg"});
    EXPECT_TRUE(sample(inside).empty());
    EXPECT_EQ(inside.art()[1][1], '#');
}

TEST(OutlineSampling, ReplacesTheListAndCountsProgress) {
    TracePath old = corner_path({{9, 9}, {8, 8}});
    SetListPathData(&old);
    TestRaster r({"....", ".##.", "...."});
    sample(r);
    EXPECT_EQ(GetListCount(), 1u);
    TraceProgress p{};
    // The 3 by 4 raster gives 12, one for each pixel scanned. The same figure appears as the
    // total, and the stop flag stays 0.
    EXPECT_EQ(GetProgressInfo(&p), 12);
    EXPECT_EQ(p.total, 12);
    EXPECT_EQ(p.stop, 0);

    // A second sampling of the same raster finds the walked pixels green and starts nothing.
    EXPECT_TRUE(sample(r).empty());

    // Rasters without pixels are not scanned at all, however many rows or columns they claim
    // (2^31 empty rows took seconds before).
    for (TraceRaster empty : {TraceRaster{nullptr, 0, 0}, TraceRaster{nullptr, INT32_MAX, 0},
                              TraceRaster{nullptr, 0, INT32_MAX}}) {
        // The old path is reloaded before each empty raster, so a count of 0 shows the list was
        // replaced rather than kept.
        SetListPathData(&old);
        OutlineSampling(&empty);
        EXPECT_EQ(GetListCount(), 0u);
        EXPECT_EQ(GetProgressInfo(&p), 0);
        EXPECT_EQ(p.total, 0);
    }
}

TEST(OutlineSampling, EveryBlackBoundaryPixelOfASolidShapeIsWalked) {
    // A filled disc: after sampling no black pixel remains on its rim.
    const int n = 41;
    TestRaster r(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if ((x - 20) * (x - 20) + (y - 20) * (y - 20) <= 18 * 18) r.set(x, y, 0, 0, 0);
    auto paths = sample(r);
    ASSERT_EQ(paths.size(), 1u);
    Art art = r.art();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (art[y][x] == '#') {
                // The disc lies two pixels in from every edge, so these neighbour reads stay
                // inside the raster. A black pixel with a white 4-neighbour would be a rim pixel
                // the walk missed.
                for (auto [dx, dy] : Anchors{{-1, 0}, {1, 0}, {0, -1}, {0, 1}})
                    EXPECT_NE(art[y + int(dy)][x + int(dx)], '.') << x << "," << y;
            }
}

} // namespace
