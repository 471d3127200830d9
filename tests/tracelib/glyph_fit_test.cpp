// Glyphs traced at the plug-in's settings and filled back: fitting must keep every shape that
// straightening found, with its holes, and stay about as close to the ink.
#include "bench_bitmaps.h"
#include "outline_fill.h"
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Connected pieces of ink (8-neighbours) and holes: pieces of paper (4-neighbours) that do not
// reach the border.
struct Topology {
    int pieces = 0, holes = 0;
    bool operator==(const Topology&) const = default;
};

void PrintTo(const Topology& t, std::ostream* out) {
    *out << t.pieces << " pieces, " << t.holes << " holes";
}

Topology topology(const std::vector<unsigned char>& mask, int w, int h) {
    Topology t;
    std::vector<char> seen(mask.size(), 0);
    std::vector<int> todo;
    for (int start = 0; start < w * h; ++start) {
        if (seen[start]) continue;
        const unsigned char kind = mask[start];
        bool border = false;
        seen[start] = 1;
        todo.assign(1, start);
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            const int x = i % w, y = i / w;
            border = border || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!kind && dx && dy)) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int n = ny * w + nx;
                    if (seen[n] || mask[n] != kind) continue;
                    seen[n] = 1;
                    todo.push_back(n);
                }
        }
        if (kind)
            ++t.pieces;
        else if (!border)
            ++t.holes;
    }
    return t;
}

TEST(GlyphFit, FittingKeepsEveryPathAndHole) {
    struct Glyph {
        const char* text;
        Topology shape;
    } glyphs[] = {
        {"a", {1, 1}}, {"8", {1, 2}}, {"O", {1, 1}}, {"g", {1, 1}}, {"e", {1, 1}}, {"B", {1, 2}},
    };
    for (const Glyph& g : glyphs)
        for (double size : {40.0, 72.0, 150.0, 300.0}) {
            SCOPED_TRACE(std::string(g.text) + " at " + std::to_string(int(size)) + " px");
            const int w = int(size * 1.1), h = int(size * 1.4);
            Picture pic = draw_text_line(g.text, size, w, h);
            TraceRaster raster{pic.bytes.data(), h, w};
            Monochrome32(128, &raster);
            std::vector<unsigned char> ink(size_t(w) * h);
            for (size_t i = 0; i < ink.size(); ++i)
                ink[i] = pic.bytes[i * 4 + 1] == 0;
            ASSERT_EQ(topology(ink, w, h), g.shape) << "the glyph as set";

            OutlineSampling(&raster);
            EraseNoise(5);
            ChangeStraightLine(1.21f);
            const TracePathList straight = library_paths();
            ChangeCurveLine2(49, 1.21f, 1.0);
            const TracePathList fitted = library_paths();
            DeleteAllPath();

            ASSERT_EQ(straight.size(), size_t(g.shape.pieces + g.shape.holes));
            EXPECT_EQ(fitted.size(), straight.size());
            const std::vector<unsigned char> before = fill_traced(straight, w, h),
                                             after = fill_traced(fitted, w, h);
            EXPECT_EQ(topology(before, w, h), g.shape) << "straightened";
            EXPECT_EQ(topology(after, w, h), g.shape) << "fitted";
            const double d_straight = differing_of_ink(before, ink),
                         d_fitted = differing_of_ink(after, ink);
            // On whole pages the fit stays within 1.25 times (the benchmark measures that); a
            // single glyph may lose a row of pixels along one long edge.
            EXPECT_LE(d_fitted, 2 * d_straight + 0.01)
                << "straightened " << d_straight << ", fitted " << d_fitted;
        }
}

// How far a picture's straightened and fitted outlines, filled back, are from its ink.
struct Differences {
    double straight, fitted;
};
void PrintTo(const Differences& d, std::ostream* out) {
    *out << "straightened " << d.straight << ", fitted " << d.fitted;
}

Differences trace_differences(PictureKind kind, int side, bool read_between = false) {
    Picture pic = draw_picture(kind, side, side);
    TraceRaster raster{pic.bytes.data(), side, side};
    Monochrome32(128, &raster);
    std::vector<unsigned char> ink(size_t(side) * side);
    for (size_t i = 0; i < ink.size(); ++i)
        ink[i] = pic.bytes[i * 4 + 1] == 0;
    OutlineSampling(&raster);
    EraseNoise(5);
    if (read_between) library_paths();
    ChangeStraightLine(1.21f);
    const TracePathList straight = library_paths();
    ChangeCurveLine2(49, 1.21f, 1.0);
    const TracePathList fitted = library_paths();
    DeleteAllPath();
    return {differing_of_ink(fill_traced(straight, side, side), ink),
            differing_of_ink(fill_traced(fitted, side, side), ink)};
}

// A page of small text (22 pixels to the em, strokes two pixels wide): fitted to their
// boundaries, parts of many glyphs came out a little thinner than their straightened outline.
// Those are fitted to their chords, so the page stays within 4 % of its straightened outline
// (it was 4.9 % off).
TEST(GlyphFit, SmallTextStaysAsCloseAsItsStraightenedOutline) {
    const Differences d = trace_differences(PictureKind::Glyphs, 1000);
    EXPECT_LE(d.fitted, 1.04 * d.straight) << testing::PrintToString(d);
}

// Large smooth regions: straightening cuts across every bend of their long edges, and a fit to
// the straightened outline's chords stayed about as far from the ink. Fitted to the boundary
// itself, the curves come closer to the ink than the chords, whether the list is read between
// the stages or not.
TEST(GlyphFit, SmoothRegionsFitCloserThanTheirStraightenedOutline) {
    for (int side : {500, 1000})
        for (bool read_between : {false, true}) {
            SCOPED_TRACE(std::to_string(side) + " px" + (read_between ? ", read between" : ""));
            const Differences d = trace_differences(PictureKind::Regions, side, read_between);
            EXPECT_LT(d.fitted, 0.95 * d.straight) << testing::PrintToString(d);
        }
}

} // namespace
