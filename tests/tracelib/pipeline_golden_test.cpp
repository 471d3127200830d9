// The whole trace, as the auto-trace plug-in runs it, on fixed pictures: the outlines must come
// out bit for bit the same on every machine and in every build (no fused multiply-add, no
// reordered sums), so any change to the arithmetic shows here. The expected values come from
// the tests' reference of every stage, which must reach them too.
#include "outline_fill.h"
#include "trace_reference.h"
#include "trace_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A small generator of our own, so the picture does not depend on the library's
// distributions.
struct Lcg {
    uint64_t s;
    uint32_t next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return uint32_t(s >> 33);
    }
    double unit() { return next() / 4294967296.0; }
};

// Thick strokes and rings on grey paper, with scanner grain.
TestRaster drawing(int side, uint64_t seed) {
    Lcg rng{seed};
    std::vector<unsigned char> ink(size_t(side) * side, 0);
    for (int s = 0; s < 40; ++s) {
        double x0 = rng.unit() * side, y0 = rng.unit() * side, x1 = rng.unit() * side,
               y1 = rng.unit() * side, r = 1 + rng.unit() * 4;
        bool ring = rng.next() % 3 == 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                double dx = x1 - x0, dy = y1 - y0,
                       t = ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy);
                t = t < 0 ? 0 : t > 1 ? 1 : t;
                double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
                double d =
                    ring ? std::fabs(std::hypot(x - x0, y - y0) - r * 8) : std::hypot(ex, ey);
                if (d <= r) ink[size_t(y) * side + x] = 1;
            }
    }
    TestRaster out(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            int v =
                ink[size_t(y) * side + x] ? 20 + int(rng.next() % 60) : 180 + int(rng.next() % 70);
            out.set(x, y, v, (v * 7) % 256 < 128 ? v : v - 5, v);
        }
    return out;
}

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ULL;
    return h;
}

struct Outcome {
    size_t paths, points;
    uint64_t hash;
};

Outcome summary(const TracePathList& paths) {
    Outcome o{paths.size(), 0, 14695981039346656037ULL};
    for (const TracePath& p : paths) {
        o.points += p.size();
        if (!p.empty()) o.hash = fnv(o.hash, p.data(), p.size() * sizeof(TracePoint));
    }
    return o;
}

Outcome trace(TestRaster r, bool smooth, float angle, double fit_error) {
    Monochrome32(128, r.get());
    if (smooth) {
        EXPECT_TRUE(DilationContractionEffect(r.get()));
    }
    OutlineSampling(r.get());
    EraseNoise(5);
    ChangeStraightLine(1.21f);
    ChangeCurveLine2(angle, 1.21f, fit_error);
    TracePathList paths = library_paths();
    DeleteAllPath();
    return summary(paths);
}

// The same trace through the tests' own reference of every stage.
Outcome trace_reference(const TestRaster& r, bool smooth, float angle, double fit_error) {
    reference::Raster raster{r.raster.rows, r.raster.columns, r.bytes};
    reference::monochrome(128, raster);
    if (smooth) reference::dilation_contraction(raster);
    TracePathList paths = reference::outline_sampling(raster);
    reference::erase_noise(5, paths);
    reference::Boundaries boundaries;
    reference::straight_line(1.21f, paths, &boundaries);
    reference::curve_line(angle, fit_error, paths, &boundaries);
    return summary(paths);
}

TEST(TracePipeline, GoldenOutlines) {
    struct Case {
        int side;
        uint64_t seed;
        bool smooth;
        float angle;
        double fit_error; // above 1, misfits below its square are reparameterised first
        Outcome expected;
    } cases[] = {
        {160, 1, false, 49, 1.0, {15, 119, 0x3c1283d0759112bb}},
        {160, 2, true, 49, 1.0, {7, 116, 0x6ac2790c4d0cb403}},
        {240, 3, false, 49, 1.0, {34, 291, 0x39b043f76db58a05}},
        {240, 3, false, 30, 4.0, {34, 324, 0x9eac161528e47615}},
    };
    for (const Case& c : cases) {
        Outcome ref = trace_reference(drawing(c.side, c.seed), c.smooth, c.angle, c.fit_error);
        EXPECT_EQ(ref.paths, c.expected.paths) << "reference, seed " << c.seed;
        EXPECT_EQ(ref.points, c.expected.points) << "reference, seed " << c.seed;
        EXPECT_EQ(ref.hash, c.expected.hash)
            << std::hex << "reference, seed " << c.seed << ": 0x" << ref.hash;
        Outcome got = trace(drawing(c.side, c.seed), c.smooth, c.angle, c.fit_error);
        EXPECT_EQ(got.paths, c.expected.paths) << "seed " << c.seed;
        EXPECT_EQ(got.points, c.expected.points) << "seed " << c.seed;
        EXPECT_EQ(got.hash, c.expected.hash) << std::hex << "seed " << c.seed << ": 0x" << got.hash;
    }
}

// Paper at exactly the threshold's grey, as a smooth picture has all along its edges and across
// its narrow necks, is paper: a bay of it stays open to the paper outside, a neck of it keeps
// two holes one, and the sampled outlines fill back to the bitmap exactly. Drawn with '#' ink,
// '.' white paper and '+' paper of grey 128.
TEST(TracePipeline, PaperAtTheThresholdKeepsBaysAndNecksOpen) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        size_t paths;
    } cases[] = {
        {"bay",
         {"..........", ".###++###.", ".###++###.", ".###..###.", ".########.", ".........."},
         1},
        {"neck between holes",
         {"............", ".##########.", ".##########.", ".##..++..##.", ".##..++..##.",
          ".##########.", ".##########.", "............"},
         2},
        {"edge of a shape",
         {"........", ".++++++.", ".+####+.", ".+####+.", ".++++++.", "........"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int rows = int(c.art.size()), columns = int(c.art[0].size());
        TestRaster r(rows, columns);
        std::vector<unsigned char> ink(size_t(rows) * columns);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                const char ch = c.art[size_t(y)][size_t(x)];
                const int grey = ch == '#' ? 0 : ch == '+' ? 128 : 255;
                r.set(x, y, grey, grey, grey);
                ink[size_t(y) * columns + size_t(x)] = ch == '#';
            }
        Monochrome32(128, r.get());
        OutlineSampling(r.get());
        const TracePathList paths = library_paths();
        DeleteAllPath();
        EXPECT_EQ(paths.size(), c.paths);
        EXPECT_EQ(fill_traced(paths, columns, rows), ink);
    }
}

} // namespace
