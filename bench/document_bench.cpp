// The host's document at 100,000 paths: opening its SVG, taking the undo snapshot a command
// starts with, and saving. A snapshot shares the paths' segments instead of copying them, so
// it has to cost far less than a save.
#include <benchmark/benchmark.h>
#include <cmath>

#include "DocumentFiles.h"

namespace {

using namespace qmdoc;

constexpr int kPaths = 100000;

// Paths of four to eight anchors, curved and straight, in grey, CMYK, RGB and a spot colour,
// spread over four layers.
std::unique_ptr<Document> MakeDocument() {
    // With i % 4 below, the paths go round-robin to layers 0 to 3.
    auto doc = NewDocument();
    for (int i = 0; i < 3; ++i)
        InsertLayer(*doc, {}, PaintOrder::AboveAll, nullptr);
    CustomColorRef spot;
    Color cut;
    cut.kind = ColorKind::Four;
    cut.magenta = 1;
    NewCustomColor(*doc, {"CutContour", "", cut, true}, &spot);
    std::vector<Segment> segments;
    for (int i = 0; i < kPaths; ++i) {
        ArtRef path;
        NewArt(*doc, ArtType::Path, PaintOrder::InsideOnTop,
               FirstArtOfLayer(*doc, NthLayer(*doc, i % 4)), &path);
        // Paths have 4 to 8 anchors; for example, i = 7 gives 4 + 2 = 6.
        int n = 4 + i % 5;
        // Centres lie on a grid 300 wide with a spacing of 2, so 100,000 paths fill 334 rows;
        // radii run from 1 to 2.5.
        double cx = (i % 300) * 2.0, cy = (i / 300) * 2.0, r = 1 + (i % 7) * 0.25;
        segments.clear();
        for (int k = 0; k < n; ++k) {
            double a = 2 * 3.141592653589793 * k / n;
            Point p{cx + r * std::cos(a), cy + r * std::sin(a)};
            // The tangent is zero on even anchors (k % 2 == 0), so their handles sit on the point,
            // and the last field of the segment marks them true.
            Point t{-std::sin(a) * r * 0.3 * (k % 2), std::cos(a) * r * 0.3 * (k % 2)};
            segments.push_back({p, {p.h - t.h, p.v - t.v}, {p.h + t.h, p.v + t.v}, k % 2 == 0});
        }
        SetSegments(*doc, path, 0, n, segments.data());
        // Every third path (i % 3 == 0) stays open.
        SetClosed(*doc, path, i % 3 != 0);
        PathStyle style;
        style.fill_paint = true;
        Color& c = style.fill.color;
        // The fill kind cycles grey, CMYK, RGB and spot with i % 4, so each kind fills 25,000
        // paths.
        switch (i % 4) {
        case 0:
            c.kind = ColorKind::Gray, c.gray = (i % 10) / 10.0;
            break;
        case 1:
            c.kind = ColorKind::Four, c.cyan = 0.5, c.yellow = (i % 10) / 10.0;
            break;
        case 2:
            c.kind = ColorKind::Three, c.red = (i % 256) / 255.0;
            break;
        default:
            c.kind = ColorKind::Custom, c.custom = spot, c.tint = 0.25;
            break;
        }
        // Every fifth path also gets a white grey stroke.
        style.stroke_paint = i % 5 == 0;
        style.stroke.color.kind = ColorKind::Gray;
        style.stroke.color.gray = 1;
        SetStyle(*doc, path, style);
    }
    return doc;
}

const Document& TheDocument() {
    // The function-local static builds the document once, on first use, so its construction is
    // outside every timed loop and all three benchmarks share it.
    static const std::unique_ptr<Document> doc = MakeDocument();
    return *doc;
}

const std::string& TheSvg() {
    // The SVG is written once, so BM_Open parses the same text on every iteration.
    static const std::string svg = qmio::WriteSvg(TheDocument());
    return svg;
}

void BM_Open(benchmark::State& state) {
    const std::string& svg = TheSvg();
    for (auto _ : state) {
        std::string error;
        auto doc = qmio::ReadSvg(svg, "", &error);
        // A failed read marks the benchmark skipped with the reader's message instead of timing
        // it.
        if (!doc) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(svg.size()));
}

void BM_Snapshot(benchmark::State& state) {
    const Document& doc = TheDocument();
    for (auto _ : state) {
        Snapshot snapshot = TakeSnapshot(doc);
        benchmark::DoNotOptimize(snapshot);
    }
}

void BM_Save(benchmark::State& state) {
    const Document& doc = TheDocument();
    for (auto _ : state) {
        std::string svg = qmio::WriteSvg(doc);
        benchmark::DoNotOptimize(svg);
    }
    // Throughput is counted with the size of the cached SVG from TheSvg, not the string just
    // written.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(TheSvg().size()));
}

BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

// BENCHMARK_MAIN supplies main(), which runs the three registered benchmarks.
BENCHMARK_MAIN();
