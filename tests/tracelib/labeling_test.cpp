#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>

namespace {

using Art = std::vector<std::string>;

TEST(Labeling, KeepsTheRegionUnderThePixel) {
    struct Case {
        const char* what;
        Art in;
        int x, y;
        Art out;
    } cases[] = {
        {"regions touching at a corner are one",
         {"##...", "##...", "..##.", "..##.", "....#"},
         0,
         0,
         {"##...", "##...", "..##.", "..##.", "....#"}},
        {"the arms of a U, met apart on the first rows, are one",
         {"#...#", "#...#", "#...#", "#####", "....."},
         4,
         0,
         {"#...#", "#...#", "#...#", "#####", "....."}},
        {"other regions go white",
         {"##..#", "##..#", ".....", "#.#.#"},
         1,
         1,
         {"##...", "##...", ".....", "....."}},
        {"a spiral reached only round its turns",
         {"#####", "....#", "###.#", "#...#", "#####"},
         0,
         2,
         {"#####", "....#", "###.#", "#...#", "#####"}},
        {"green and colours are not black", {"#g#", "...", "#.."}, 0, 0, {"#..", "...", "..."}},
    };
    for (const Case& c : cases) {
        TestRaster r(c.in);
        EXPECT_TRUE(labeling(r.get(), c.x, c.y)) << c.what;
        EXPECT_EQ(r.art(), c.out) << c.what;
        EXPECT_TRUE(r.markers_intact());
    }
}

TEST(Labeling, AStartOutsideTheRasterOrOffBlackChangesNothing) {
    const Art art = {"#..", ".g.", "..#"};
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0},
                                                        {0, -1},
                                                        {3, 0},
                                                        {0, 3},
                                                        {INT32_MAX, 0},
                                                        {INT32_MIN, INT32_MIN},
                                                        {1, 0},
                                                        {1, 1}}) {
        TestRaster r(art);
        EXPECT_FALSE(labeling(r.get(), x, y)) << x << "," << y;
        EXPECT_EQ(r.art(), art) << x << "," << y;
    }
}

// Reference 1: a plain breadth-first flood fill over the 8-neighbourhood.
std::vector<bool> flood_region(TestRaster& r, int sx, int sy) {
    const int w = r.raster.columns, h = r.raster.rows;
    auto black = [&](int x, int y) {
        unsigned char* p = r.px(x, y);
        return p[1] == 0 && p[2] == 0 && p[3] == 0;
    };
    std::vector<bool> in(size_t(w) * h, false);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    in[size_t(sy) * w + sx] = true;
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop_front();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h || in[size_t(ny) * w + nx]) continue;
                if (!black(nx, ny)) continue;
                in[size_t(ny) * w + nx] = true;
                todo.emplace_back(nx, ny);
            }
    }
    return in;
}

// Reference 2: the two-pass label merging the product was first written with (labels from the
// up-right, up, up-left and left neighbours; every class named directly by its smallest label).
std::vector<bool> merged_label_region(TestRaster& r, int sx, int sy) {
    const int w = r.raster.columns, h = r.raster.rows;
    std::vector<int> label(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = r.px(x, y);
            label[size_t(y) * w + x] = (p[1] | p[2] | p[3]) == 0 ? 1 : 0;
        }
    std::vector<int> table{0};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int& l = label[size_t(y) * w + x];
            if (!l) continue;
            std::vector<int> found;
            const int nb[4][2] = {{x + 1, y - 1}, {x, y - 1}, {x - 1, y - 1}, {x - 1, y}};
            for (auto& n : nb)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < w && label[size_t(n[1]) * w + n[0]])
                    found.push_back(table[label[size_t(n[1]) * w + n[0]]]);
            if (found.empty()) {
                table.push_back(int(table.size()));
                l = table.back();
                continue;
            }
            int smallest = *std::min_element(found.begin(), found.end());
            l = smallest;
            for (int rep : found)
                if (rep != smallest)
                    for (size_t i = 1; i < table.size(); ++i)
                        if (table[i] == rep) table[i] = smallest;
        }
    std::vector<int> number(table.size(), 0);
    int next = 0;
    for (size_t i = 1; i < table.size(); ++i)
        number[i] = table[i] == int(i) ? ++next : number[table[i]];
    const int target = number[label[size_t(sy) * w + sx]];
    std::vector<bool> in(size_t(w) * h);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = label[i] && number[label[i]] == target;
    return in;
}

// Labels a random raster of h rows and w columns from a random black pixel and checks it against
// the flood fill (and against label merging when merged is set); false when the pixel drawn was
// not black and nothing was checked.
bool labels_like_flood_fill(std::mt19937& rng, int w, int h, bool merged) {
    const unsigned density = 30 + rng() % 40; // percent black, around the percolation edge
    TestRaster r(h, w);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned roll = rng() % 100;
            if (roll < density)
                r.set(x, y, 0, 0, 0);
            else if (roll < density + 3)
                r.set(x, y, 0, 255, 0);
        }
    const int sx = int(rng() % w), sy = int(rng() % h);
    unsigned char* seed = r.px(sx, sy);
    if (seed[1] | seed[2] | seed[3]) return false;
    std::vector<bool> expected = flood_region(r, sx, sy);
    if (merged) {
        EXPECT_EQ(expected, merged_label_region(r, sx, sy));
    }
    EXPECT_TRUE(labeling(r.get(), sx, sy));
    const Art art = r.art();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(art[y][x], expected[size_t(y) * w + x] ? '#' : '.') << x << "," << y;
    return true;
}

TEST(Labeling, MatchesFloodFillAndLabelMergingOnRandomRasters) {
    std::mt19937 rng(20261214);
    int checked = 0;
    for (int round = 0; round < 300 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        checked += labels_like_flood_fill(rng, 1 + int(rng() % 40), 1 + int(rng() % 40), true);
    }
    EXPECT_GT(checked, 100);
}

// Rows are read 64 pixels to a word, in blocks of 32 and 8 and a last partial word: widths
// about those edges.
constexpr int kEdgeWidths[] = {1, 7, 8, 31, 32, 33, 63, 64, 65, 127, 128, 129, 200};

// A row of w pixels, white but for the pixels listed, which are c; those outside the row are left
// out, so one list serves every width.
std::string row_of(int w, std::vector<int> at, char c = '#') {
    std::string row(size_t(w), '.');
    for (int x : at)
        if (x >= 0 && x < w) row[size_t(x)] = c;
    return row;
}

std::string span_of(int w, int from, int to) {
    std::vector<int> at;
    for (int x = from; x <= to && x < w; ++x)
        at.push_back(x);
    return row_of(w, at);
}

TEST(Labeling, RunsAcrossWordEdgesAndRowEnds) {
    // A run cut at a word's edge would leave its halves unjoined, so the far end of the first
    // row, joined to the rest only through the long run below, would go white.
    for (int w : kEdgeWidths) {
        SCOPED_TRACE("width " + std::to_string(w));
        const std::string first_and_last = row_of(w, {0, w - 1});
        {
            TestRaster r(
                {first_and_last, span_of(w, 0, w - 1), row_of(w, {}), span_of(w, w / 2, w - 1)});
            EXPECT_TRUE(labeling(r.get(), w - 1, 0));
            EXPECT_EQ(r.art(),
                      (Art{first_and_last, span_of(w, 0, w - 1), row_of(w, {}), row_of(w, {})}));
        }
        {
            // Single pixels on either side of each word edge, met by a diagonal step: the last
            // pixel keeps those it reaches, as the flood fill does.
            TestRaster r({row_of(w, {31, 63, 127, w - 1}), row_of(w, {32, 64, 128, w - 2}),
                          row_of(w, {33, 65, 129, w - 1}), row_of(w, {0})});
            const std::vector<bool> expected = flood_region(r, w - 1, 0);
            EXPECT_TRUE(labeling(r.get(), w - 1, 0));
            const Art art = r.art();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(art[y][x], expected[size_t(y) * w + x] ? '#' : '.') << x << "," << y;
        }
        {
            // Pixels neither black nor white go white wherever they sit in the row, the last
            // pixel included; black ones stay black only in the region kept.
            TestRaster r({row_of(w, {w - 1}, 'g'), row_of(w, {w / 2}, 'g'), row_of(w, {0})});
            EXPECT_TRUE(labeling(r.get(), 0, 2));
            EXPECT_EQ(r.art(), (Art{row_of(w, {}), row_of(w, {}), row_of(w, {0})}));
        }
    }
}

TEST(Labeling, MatchesFloodFillAtWordEdges) {
    std::mt19937 rng(20261215);
    int checked = 0;
    for (int round = 0; round < 400 && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int w = kEdgeWidths[rng() % std::size(kEdgeWidths)];
        checked += labels_like_flood_fill(rng, w, 1 + int(rng() % 12), false);
    }
    EXPECT_GT(checked, 150);
}

} // namespace
