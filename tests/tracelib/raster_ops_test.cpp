#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>

namespace {

using Art = std::vector<std::string>;

// One pixel of the given colour through Monochrome32.
char mono(int r, int g, int b, double threshold) {
    TestRaster t(1, 1);
    t.set(0, 0, r, g, b);
    Monochrome32(threshold, t.get());
    EXPECT_TRUE(t.markers_intact());
    return t.art()[0][0];
}

TEST(Monochrome32, ThresholdsAndGreyArithmetic) {
    struct Case {
        int r, g, b;
        double threshold;
        char expected;
    } cases[] = {
        {0, 0, 0, 1, '#'},         // black stays black
        {0, 0, 9, 1, '.'},         // grey 1.026 reaches 1
        {0, 0, 8, 1, '#'},         // grey 0.912 does not
        {255, 255, 255, 255, '.'}, // only pure white reaches 255
        {255, 255, 254, 255, '#'},
        {100, 100, 100, 100, '.'}, // 58.7 + 29.9 + 11.4 rounds to exactly 100
        {0, 255, 0, 149.685, '.'}, // 255 * 0.587 exactly
        {0, 255, 0, 149.68500001, '#'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mono(c.r, c.g, c.b, c.threshold), c.expected)
            << c.r << "," << c.g << "," << c.b << " at " << c.threshold;
}

// A grey pixel's grey value is its level, whatever rounding the weights would bring: at a
// threshold of its own level it is paper, and a little above it ink.
TEST(Monochrome32, GreyPixelsReachTheirOwnLevel) {
    for (int v = 1; v <= 255; ++v) {
        EXPECT_EQ(mono(v, v, v, v), '.') << "grey " << v;
        if (v < 255) {
            EXPECT_EQ(mono(v, v, v, v + 0.001), '#') << "grey " << v;
        }
    }
}

TEST(Monochrome32, LargeRastersGiveTheSamePixels) {
    // Large rasters take a faster path, on several threads where the machine has them; every
    // pixel must still follow the grey formula, also at thresholds that some pixel's grey value
    // meets exactly (a seventh of the pixels are grey, so every level meets an integer
    // threshold).
    std::mt19937 rng(11);
    const int side = 1030;
    std::vector<std::array<int, 3>> colours(size_t(side) * side);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int v = int(rng() % 256);
        colours[i] = i % 7 ? std::array<int, 3>{v, int(rng() % 256), int(rng() % 256)}
                           : std::array<int, 3>{v, v, v};
    }
    // The exact weighted sum, in thousandths, divided once.
    auto grey = [](const std::array<int, 3>& c) {
        return (c[1] * 587 + c[0] * 299 + c[2] * 114) / 1000.0;
    };
    for (double threshold :
         {1.0, grey(colours[5]), grey(colours[77]), 127.5, 128.0, 254.9, 255.0}) {
        TestRaster r(side, side);
        for (int i = 0; i < side * side; ++i)
            r.set(i % side, i / side, colours[i][0], colours[i][1], colours[i][2]);
        Monochrome32(threshold, r.get());
        int wrong = 0;
        for (int i = 0; i < side * side; ++i) {
            const unsigned char* p = r.px(i % side, i / side);
            const int expected = grey(colours[i]) >= threshold ? 255 : 0;
            wrong += p[1] != expected || p[2] != expected || p[3] != expected;
        }
        EXPECT_EQ(wrong, 0) << "threshold " << threshold;
        EXPECT_TRUE(r.markers_intact());
    }
}

TEST(Monochrome32, ThresholdOutsideRangeChangesNothing) {
    for (double t : {0.5, 0.999, 255.001, 256.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        TestRaster r(2, 2);
        r.set(0, 0, 10, 20, 30);
        auto before = r.bytes;
        Monochrome32(t, r.get());
        EXPECT_EQ(r.bytes, before) << t;
    }
}

TEST(SelectColorsMono, ToleranceBoundsAreInclusive) {
    const float colour[3] = {10, 20, 30};
    struct Case {
        int tolerance, r, g, b;
        char expected;
    } cases[] = {
        {0, 10, 20, 30, '#'}, {0, 11, 20, 30, '.'}, {0, 10, 20, 29, '.'},  {5, 15, 15, 35, '#'},
        {5, 16, 20, 30, '.'}, {5, 10, 14, 30, '.'}, {-1, 10, 20, 30, '.'}, // a negative tolerance
                                                                           // selects nothing
    };
    for (const Case& c : cases) {
        TestRaster t(1, 1);
        t.set(0, 0, c.r, c.g, c.b);
        SelectColorsMono(c.tolerance, t.get(), colour);
        EXPECT_EQ(t.art()[0][0], c.expected)
            << c.tolerance << ": " << c.r << "," << c.g << "," << c.b;
        EXPECT_TRUE(t.markers_intact());
    }
}

TEST(CombineRasters, AddDelAndTurn) {
    TestRaster target({"##..", "#..."}), source({".#.#", "...."});
    AddMonoRasterData(target.get(), source.get());
    EXPECT_EQ(target.art(), (Art{"##.#", "#..."}));

    TestRaster white(2, 4);
    AddMonoRasterData(target.get(), white.get());
    EXPECT_EQ(target.art(), (Art{"##.#", "#..."}));

    // Del: the source's black (an earlier selection) minus the target's (a new pick).
    TestRaster pick({"#..#", "####"}), earlier({"##.#", "##.."});
    DelMonoRasterData(pick.get(), earlier.get());
    EXPECT_EQ(pick.art(), (Art{".#..", "...."}));
    TestRaster same({"#.#.", ".#.#"}), copy(same);
    DelMonoRasterData(same.get(), copy.get());
    EXPECT_EQ(same.art(), (Art{"....", "...."}));

    TestRaster grey(1, 1);
    grey.set(0, 0, 128, 128, 128);
    TurnMonoRasterData(grey.get());
    EXPECT_EQ(grey.art(), (Art{"#"}));
    TurnMonoRasterData(grey.get());
    EXPECT_EQ(grey.art(), (Art{"."}));
    TestRaster mono({"#.g"});
    TurnMonoRasterData(mono.get());
    EXPECT_EQ(mono.art(), (Art{".##"}));
    EXPECT_TRUE(target.markers_intact() && pick.markers_intact() && mono.markers_intact());
}

TEST(CombineRasters, DelCopiesTheSourceColour) {
    TestRaster target({".#"}), source(1, 2);
    source.set(0, 0, 1, 2, 3);
    DelMonoRasterData(target.get(), source.get());
    EXPECT_EQ(target.px(0, 0)[1], 1);
    EXPECT_EQ(target.px(0, 0)[2], 2);
    EXPECT_EQ(target.px(0, 0)[3], 3);
    EXPECT_EQ(target.art()[0][1], '.');
}

TEST(DilationContractionEffect, ClosesThenOpens) {
    struct Case {
        Art in, out;
    } cases[] = {
        {{".....", ".....", "..#..", ".....", "....."}, // a lone black pixel is opened away
         {".....", ".....", ".....", ".....", "....."}},
        {{"#####", "#####", "##.##", "#####", "#####"}, // a lone hole is closed
         {"#####", "#####", "#####", "#####", "#####"}},
        {{".......", ".......", "..###..", "..###..", "..###..", ".......",
          "......."}, // a 3x3 square survives
         {".......", ".......", "..###..", "..###..", "..###..", ".......", "......."}},
        {{".....", ".###.", ".###.", ".###.", "....."}, // closing fills a raster it reaches
         {"#####", "#####", "#####", "#####", "#####"}},
        {{"###..", "###..", "###..", ".....", "....."}, // also in a corner
         {"###..", "###..", "###..", ".....", "....."}},
    };
    for (const Case& c : cases) {
        TestRaster r(c.in);
        EXPECT_TRUE(DilationContractionEffect(r.get()));
        EXPECT_EQ(r.art(), c.out);
        EXPECT_TRUE(r.markers_intact());
    }
}

TEST(DilationContractionEffect, OnlyExactWhiteErodes) {
    // Green neighbours do not erode: the black pixel between them survives both erosions.
    TestRaster r({"ggg", "g#g", "ggg"});
    EXPECT_TRUE(DilationContractionEffect(r.get()));
    EXPECT_EQ(r.art(), (Art{"###", "###", "###"}));
}

// Rasters that no operation may touch: the sizes are impossible or the buffer is missing.
TEST(RasterChecks, ImpossibleRastersAreRefused) {
    unsigned char one[4] = {7, 1, 2, 3};
    const float colour[3] = {1, 2, 3};
    TraceRaster bad[] = {
        {one, -1, 1}, {one, 1, -1}, {nullptr, 1, 1}, {nullptr, 70000, 70000}, {one, INT32_MIN, -1},
    };
    for (TraceRaster& r : bad) {
        Monochrome32(100, &r);
        SelectColorsMono(10, &r, colour);
        TurnMonoRasterData(&r);
        AddMonoRasterData(&r, &r);
        DelMonoRasterData(&r, &r);
        EXPECT_FALSE(DilationContractionEffect(&r));
        EXPECT_FALSE(labeling(&r, 0, 0));
        OutlineSampling(&r);
        EXPECT_EQ(GetListCount(), 0u);
    }
    EXPECT_EQ(one[0], 7);
    EXPECT_EQ(one[1], 1);
    EXPECT_EQ(one[3], 3);
    Monochrome32(100, nullptr);
    EXPECT_FALSE(DilationContractionEffect(nullptr));
    SelectColorsMono(10, nullptr, colour);

    TraceRaster empty{nullptr, 0, 5};
    EXPECT_TRUE(DilationContractionEffect(&empty));
}

TEST(RasterChecks, CombiningRastersOfDifferentSizesIsRefused) {
    TestRaster target({"...."}), source({"##", "##"});
    AddMonoRasterData(target.get(), source.get());
    DelMonoRasterData(target.get(), source.get());
    EXPECT_EQ(target.art(), (Art{"...."}));
}

} // namespace
