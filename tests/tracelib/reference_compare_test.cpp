// The library against the plain reference of every stage, stage by stage, over thousands of
// random rasters: the pixels and the paths must agree bit for bit.
#include "trace_reference.h"
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <sstream>

namespace {

// Discs, rings, bars and speckle in random greys, so that every stage meets curves, corners,
// holes, thin lines and single pixels.
reference::Raster random_picture(std::mt19937& rng, unsigned widest = 64) {
    std::uniform_real_distribution<double> unit(0, 1);
    reference::Raster r;
    r.columns = 1 + int(rng() % widest);
    r.rows = 1 + int(rng() % 64);
    r.bytes.assign(size_t(r.rows) * r.columns * 4, 255);
    const int shapes = int(rng() % 7);
    struct Shape {
        int kind;
        double cx, cy, a, b;
        unsigned char grey;
    };
    std::vector<Shape> list;
    for (int s = 0; s < shapes; ++s)
        list.push_back({int(rng() % 3), unit(rng) * r.columns, unit(rng) * r.rows,
                        1 + unit(rng) * 25, 1 + unit(rng) * 12, (unsigned char)(rng() % 256)});
    const unsigned speckle = rng() % 4 == 0 ? rng() % 30 : 0;
    for (int y = 0; y < r.rows; ++y)
        for (int x = 0; x < r.columns; ++x) {
            unsigned char* p = &r.bytes[(size_t(y) * r.columns + x) * 4];
            p[0] = 0x5A;
            for (const Shape& s : list) {
                const double dx = x - s.cx, dy = y - s.cy, d = std::sqrt(dx * dx + dy * dy);
                const bool in = s.kind == 0   ? d <= s.a
                                : s.kind == 1 ? std::fabs(d - s.a) <= s.b / 3
                                              : std::fabs(dx) <= s.a && std::fabs(dy) <= s.b / 2;
                if (in) p[1] = p[2] = p[3] = s.grey;
            }
            if (speckle && rng() % 100 < speckle) p[1 + rng() % 3] = (unsigned char)(rng() % 256);
        }
    return r;
}

std::string describe(const TracePathList& paths) {
    std::ostringstream out;
    for (const TracePath& p : paths) {
        out << "[";
        for (const TracePoint& q : p)
            out << " " << q.x << "," << q.y;
        out << " ]";
    }
    return out.str();
}

TEST(ReferenceCompare, EveryStageMatchesTheReferenceOnRandomRasters) {
    std::mt19937 rng(15);
    const float tolerances[] = {0.5f, 1.21f, 2.5f};
    const float angles[] = {30.f, 49.f, 90.f, 135.f};
    const double errors[] = {0.25, 1.0, 4.0};
    int curved = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reference::Raster expected = random_picture(rng);
        reference::Raster pixels = expected;
        TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};

        const double threshold = 1 + rng() % 255;
        reference::monochrome(threshold, expected);
        Monochrome32(threshold, &raster);
        ASSERT_EQ(pixels.bytes, expected.bytes) << "Monochrome32 at " << threshold;
        // A few green marks, as a sampling leaves them, and other colours a caller may leave:
        // walkable when a channel is 0, but neither black nor white.
        if (rng() % 4 == 0)
            for (size_t i = 0, n = rng() % 8; i < n; ++i) {
                unsigned char* p = &expected.bytes[(rng() % (expected.bytes.size() / 4)) * 4];
                const bool green = rng() % 2;
                for (int c = 1; c <= 3; ++c)
                    p[c] = green       ? (c == 2 ? 255 : 0)
                           : rng() % 3 ? 0
                                       : (unsigned char)(rng() % 256);
                std::memcpy(&pixels.bytes[size_t(p - expected.bytes.data())], p, 4);
            }
        if (rng() % 2) {
            reference::dilation_contraction(expected);
            ASSERT_TRUE(DilationContractionEffect(&raster));
            ASSERT_EQ(pixels.bytes, expected.bytes) << "DilationContractionEffect";
        }

        TracePathList want = reference::outline_sampling(expected);
        const reference::Raster unsampled = pixels;
        OutlineSampling(&raster);
        ASSERT_EQ(pixels.bytes, expected.bytes) << "OutlineSampling's green marks";
        ASSERT_TRUE(same_paths(library_paths(), want)) << "OutlineSampling\n" << describe(want);

        const int level = int(rng() % 4);
        reference::erase_noise(level, want);
        EraseNoise(level);
        ASSERT_TRUE(same_paths(library_paths(), want)) << "EraseNoise(" << level << ")";

        const float tolerance = tolerances[rng() % 3];
        reference::Boundaries boundaries;
        reference::straight_line(tolerance, want, &boundaries);
        ChangeStraightLine(tolerance);
        ASSERT_TRUE(same_paths(library_paths(), want)) << "ChangeStraightLine(" << tolerance << ")";

        const float angle = angles[rng() % 4];
        const double error = errors[rng() % 3];
        const TracePathList before = want;
        reference::curve_line(angle, error, want, &boundaries);
        ChangeCurveLine2(angle, 1.21f, error);
        ASSERT_TRUE(same_paths(library_paths(), want))
            << "ChangeCurveLine2(" << angle << ", " << error << ") on\n"
            << describe(before) << "\nwanted\n"
            << describe(want) << "\ngot\n"
            << describe(library_paths());

        // The stages once more with nothing read between them, so the boundaries straightening
        // keeps come from the sampling's own corners rather than from a list read out.
        reference::Raster again = unsampled;
        TraceRaster again_raster{again.bytes.data(), again.rows, again.columns};
        OutlineSampling(&again_raster);
        EraseNoise(level);
        ChangeStraightLine(tolerance);
        ChangeCurveLine2(angle, 1.21f, error);
        ASSERT_TRUE(same_paths(library_paths(), want)) << "the stages without reading between";
        for (const TracePath& p : want)
            for (const TracePoint& q : p)
                curved += q.in_x != q.x || q.in_y != q.y;
    }
    DeleteAllPath();
    EXPECT_GT(curved, 5000) << "the rasters must give the fitter work";
}

TEST(ReferenceCompare, SamplingWideRastersMatchesTheReference) {
    // Rows of several 64-pixel words, binarised or left with other colours and green marks.
    std::mt19937 rng(18);
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        reference::Raster expected = random_picture(rng, 300);
        if (rng() % 3 != 0) reference::monochrome(1 + rng() % 255, expected);
        if (rng() % 4 == 0)
            for (size_t i = 0, n = 1 + rng() % 8; i < n; ++i) {
                unsigned char* p = &expected.bytes[(rng() % (expected.bytes.size() / 4)) * 4];
                p[1] = 0, p[2] = rng() % 2 ? 255 : 0, p[3] = 0;
            }
        reference::Raster pixels = expected;
        TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};
        TracePathList want = reference::outline_sampling(expected);
        OutlineSampling(&raster);
        ASSERT_EQ(pixels.bytes, expected.bytes) << "green marks";
        ASSERT_TRUE(same_paths(library_paths(), want)) << describe(want);
    }
    DeleteAllPath();
}

TEST(ReferenceCompare, SamplingLargeRastersOnThreadsMatchesTheReference) {
    // Large enough that the raster is read into bits on several threads, where the machine has
    // them: each part must give its own rows' bits, and a colour whose red byte does not tell
    // walkable from not in one part only (here the last row) must send the whole scan to the
    // pixels.
    struct Case {
        const char* what;
        unsigned char last_row[3]; // red, green, blue of one pixel of the last row
    } cases[] = {
        {"binarised", {0, 0, 0}},
        {"a green mark in the last row", {0, 255, 0}},
        {"a colour in the last row whose red is not 0 yet walkable", {255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(20);
        reference::Raster expected;
        expected.rows = 900, expected.columns = 1200;
        expected.bytes.assign(size_t(expected.rows) * expected.columns * 4, 255);
        for (int d = 0; d < 100; ++d) {
            const int cx = int(rng() % 1200), cy = int(rng() % 900), r = 3 + int(rng() % 60);
            for (int y = std::max(0, cy - r); y < std::min(900, cy + r + 1); ++y)
                for (int x = std::max(0, cx - r); x < std::min(1200, cx + r + 1); ++x)
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                        std::memset(&expected.bytes[(size_t(y) * 1200 + size_t(x)) * 4 + 1],
                                    d % 5 ? 0 : 255, 3);
        }
        for (size_t i = 0; i < expected.bytes.size(); i += 4)
            if (rng() % 100 == 0) std::memset(&expected.bytes[i + 1], rng() % 2 ? 0 : 255, 3);
        // The pixel, left of a black one that only the red bytes start a walk from.
        for (int y : {898, 899})
            for (int x = 598; x <= 604; ++x)
                std::memset(&expected.bytes[(size_t(y) * 1200 + size_t(x)) * 4 + 1], 255, 3);
        std::memcpy(&expected.bytes[(size_t(899) * 1200 + 600) * 4 + 1], c.last_row, 3);
        std::memset(&expected.bytes[(size_t(899) * 1200 + 601) * 4 + 1], 0, 3);
        reference::Raster pixels = expected;
        TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};
        const TracePathList want = reference::outline_sampling(expected);
        OutlineSampling(&raster);
        ASSERT_EQ(pixels.bytes, expected.bytes) << "green marks";
        ASSERT_TRUE(same_paths(library_paths(), want));
    }
    DeleteAllPath();
}

TEST(ReferenceCompare, SamplingAtWordEdgesMatchesTheReference) {
    // Rasters of 64 columns and more are sampled from bits, paper and ink mapped 32 pixels at a
    // time, with a row of nothing around them and a spare bit past each row: shapes on the
    // raster's edges and across the edges of words and blocks, at widths about those edges.
    struct Shape {
        const char* what;
        int left, top, right, bottom; // inclusive, cut at the raster; negative counts from the end
    };
    const Shape shapes[] = {
        {"the whole raster", 0, 0, -1, -1},
        {"a block across words, to the right edge", 30, 1, -1, 3},
        {"a column on each side of the first word edge", 63, 0, 64, -1},
        {"the last column", -1, 0, -1, -1},
        {"the first column, and bars on the top and bottom rows", 0, 0, 0, -1},
    };
    for (int w : {64, 65, 95, 96, 97, 127, 128, 129, 200}) {
        for (const Shape& s : shapes) {
            SCOPED_TRACE(std::string(s.what) + ", width " + std::to_string(w));
            reference::Raster expected;
            expected.rows = 6, expected.columns = w;
            expected.bytes.assign(size_t(expected.rows) * w * 4, 255);
            auto edge = [](int v, int size) { return v < 0 ? size + v : v; };
            for (int y = edge(s.top, 6); y <= edge(s.bottom, 6); ++y)
                for (int x = edge(s.left, w); x <= edge(s.right, w) && x < w; ++x)
                    std::memset(&expected.bytes[(size_t(y) * w + x) * 4 + 1], 0, 3);
            if (s.left == 0 && s.right == 0)
                for (int x = 0; x < w; ++x)
                    for (int y : {0, 5})
                        std::memset(&expected.bytes[(size_t(y) * w + x) * 4 + 1], 0, 3);
            reference::Raster pixels = expected;
            TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};
            const TracePathList want = reference::outline_sampling(expected);
            OutlineSampling(&raster);
            EXPECT_EQ(pixels.bytes, expected.bytes) << "green marks";
            EXPECT_TRUE(same_paths(library_paths(), want)) << describe(want);
        }
    }
    DeleteAllPath();
}

TEST(ReferenceCompare, ListsLongEnoughForThreadsMatchTheReference) {
    // Enough points that the path operations share the paths among threads where the machine
    // has more than one processor: the list must come out as one thread makes it.
    std::mt19937 rng(16);
    TracePathList paths;
    for (int p = 0; p < 300; ++p) {
        TracePath path;
        double x = 0, y = 0, heading = 0;
        for (int i = 0, n = 50 + int(rng() % 400); i < n; ++i) {
            heading += (int(rng() % 21) - 10) / 30.0;
            x += std::round(3 * std::cos(heading)), y += std::round(3 * std::sin(heading));
            path.push_back({x, y, x, y, x, y});
        }
        paths.push_back(path);
    }
    TracePathList want = paths;
    reference::Boundaries boundaries;
    reference::straight_line(1.21f, want, &boundaries);
    reference::curve_line(49, 1.0, want, &boundaries);
    load_paths(paths);
    ChangeStraightLine(1.21f);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), want));
    DeleteAllPath();
}

TEST(ReferenceCompare, SampledListsLongEnoughForThreadsMatchTheReference) {
    // Straightened straight from sampling, on threads where the machine has them.
    std::mt19937 rng(19);
    reference::Raster expected;
    expected.rows = 300, expected.columns = 420;
    expected.bytes.assign(size_t(expected.rows) * expected.columns * 4, 255);
    for (size_t i = 0; i < expected.bytes.size(); i += 4)
        if (rng() % 100 < 35)
            expected.bytes[i + 1] = expected.bytes[i + 2] = expected.bytes[i + 3] = 0;
    reference::Raster pixels = expected;
    TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};
    TracePathList want = reference::outline_sampling(expected);
    reference::erase_noise(1, want);
    reference::Boundaries boundaries;
    reference::straight_line(1.21f, want, &boundaries);
    size_t points = 0;
    OutlineSampling(&raster);
    EraseNoise(1);
    for (uint64_t i = 0; i < GetListCount(); ++i)
        points += size_t(GetListChildCount(int32_t(i)));
    EXPECT_GT(points, 25000u) << "enough to share among threads";
    ChangeStraightLine(1.21f);
    EXPECT_TRUE(same_paths(library_paths(), want));
    reference::curve_line(49, 1.0, want, &boundaries);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), want));
    DeleteAllPath();
}

TEST(ReferenceCompare, FewLongContoursOnThreadsMatchTheReference) {
    // Two large wavy blobs and a few small ones: too few points to share among threads by
    // their count, but straightening and fitting long contours is as much work as many more
    // points of specks, so it is shared where the machine has processors to spare, the longest
    // contours handed out first.
    struct Blob {
        double cx, cy, radius, wave;
        int waves;
    } const blobs[] = {{160, 170, 140, 30, 20}, {450, 420, 110, 25, 16}, {470, 110, 25, 3, 4},
                       {120, 480, 30, 4, 5},   {300, 300, 12, 2, 3}};
    reference::Raster expected;
    expected.rows = 600, expected.columns = 600;
    expected.bytes.assign(size_t(expected.rows) * expected.columns * 4, 255);
    for (int y = 0; y < expected.rows; ++y)
        for (int x = 0; x < expected.columns; ++x)
            for (const Blob& b : blobs) {
                const double dx = x - b.cx, dy = y - b.cy;
                if (std::hypot(dx, dy) < b.radius + b.wave * std::sin(b.waves * std::atan2(dy, dx)))
                    std::memset(&expected.bytes[(size_t(y) * expected.columns + x) * 4 + 1], 0, 3);
            }
    reference::Raster pixels = expected;
    TraceRaster raster{pixels.bytes.data(), pixels.rows, pixels.columns};
    TracePathList want = reference::outline_sampling(expected);
    reference::erase_noise(5, want);
    size_t points = 0, longest = 0;
    for (const TracePath& p : want) {
        points += p.size();
        longest = std::max(longest, p.size());
    }
    EXPECT_LT(points, 20000u) << "few points";
    EXPECT_GT(longest, 1000u) << "long contours " << longest << " of " << points;
    reference::Boundaries boundaries;
    reference::straight_line(1.21f, want, &boundaries);
    OutlineSampling(&raster);
    EraseNoise(5);
    ChangeStraightLine(1.21f);
    EXPECT_TRUE(same_paths(library_paths(), want)) << "straightened";
    reference::curve_line(49, 1.0, want, &boundaries);
    ChangeCurveLine2(49, 1.21f, 1.0);
    EXPECT_TRUE(same_paths(library_paths(), want)) << "fitted";
    DeleteAllPath();
}

TEST(ReferenceCompare, LongStraightenedPathsMatchTheReference) {
    // Full windows of a thousand points, far from the origin and near it, loops whose chords
    // come back short, collinear runs, mirrored bends whose farthest points tie, and points
    // that are not small whole numbers.
    std::mt19937 rng(17);
    TracePathList paths;
    for (int p = 0; p < 60; ++p) {
        TracePath path;
        const double origin = p % 3 == 0 ? 0 : p % 3 == 1 ? 16777216 - 20000 : -16777216 + 9000;
        const double scale = p % 10 == 9 ? 0.5 : p % 10 == 8 ? 1 << 14 : 1;
        double x = 0, y = 0, heading = double(rng() % 628) / 100;
        const int kind = p % 4, n = 800 + int(rng() % 4000);
        for (int i = 0; i < n; ++i) {
            if (kind == 0) { // a wandering stroke
                heading += (int(rng() % 21) - 10) / 60.0;
                x += std::round(2 * std::cos(heading)), y += std::round(2 * std::sin(heading));
            } else if (kind == 1) { // a circle walked round several times
                const double r = 5 + double(p * 37 % 900), t = i * 6.2832 * 3 / n;
                x = std::round(r * std::cos(t)), y = std::round(r * std::sin(t));
            } else if (kind == 2) { // straight runs with a turn now and then
                if (rng() % 200 == 0) heading += 1.5707963;
                x += std::round(std::cos(heading)), y += std::round(std::sin(heading));
            } else { // a mirrored zigzag: equal bends on both sides of each chord
                x = i, y = (i / 7) % 2 ? i % 7 : 7 - i % 7;
            }
            const double px = origin + x * scale, py = origin / 2 + y * scale;
            path.push_back({px, py, px, py, px, py});
        }
        paths.push_back(path);
    }
    for (float tolerance : {0.f, 0.5f, 1.21f, 3.f}) {
        SCOPED_TRACE("tolerance " + std::to_string(tolerance));
        TracePathList want = paths;
        reference::straight_line(tolerance, want);
        load_paths(paths);
        ChangeStraightLine(tolerance);
        const TracePathList got = library_paths();
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(same_paths({got[i]}, {want[i]})) << "path " << i;
    }
    DeleteAllPath();
}

} // namespace
