// The host's unite and offset of 10,000 overlapping paths, and in the same run Inkscape's
// path-union action on the same shapes (when inkscape is installed), with the ratio of the
// two: the host's unite should take at most a tenth of Inkscape's.
//
// Inkscape's time for the union alone is its run with the union less its run that only loads
// and saves the file.
#include "geometry/PathGeometry.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace qmdoc;
using Clock = std::chrono::steady_clock;

constexpr int kPaths = 10000;
constexpr double kKappa = 0.5522847498307936;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Circles and squares on a 100 x 100 grid of 10 pt, each a little off its cell's centre and
// large enough to overlap its neighbours: one large shape with many holes.
std::vector<std::vector<Segment>> MakeShapes() {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-2, 2), radius(4.5, 7.5);
    std::vector<std::vector<Segment>> shapes;
    for (int i = 0; i < kPaths; ++i) {
        double x = (i % 100) * 10 + jitter(random), y = (i / 100) * 10 + jitter(random);
        double r = radius(random);
        std::vector<Segment> s;
        for (int k = 0; k < 4; ++k) {
            double a = -k * std::numbers::pi / 2, c = std::cos(a), d = std::sin(a);
            Point p{x + r * c, y + r * d};
            if (i % 3 == 0) { // a square, corners on the circle
                p = {x + r * (c - d) / std::sqrt(2.0), y + r * (c + d) / std::sqrt(2.0)};
                s.push_back({p, p, p, true});
                continue;
            }
            Point t{d * kKappa * r, -c * kKappa * r};
            s.push_back({p, {p.h - t.h, p.v - t.v}, {p.h + t.h, p.v + t.v}, false});
        }
        shapes.push_back(s);
    }
    return shapes;
}

std::unique_ptr<Document> MakeDocument(const std::vector<std::vector<Segment>>& shapes) {
    auto doc = NewDocument();
    PathStyle style;
    style.fill_paint = true;
    style.fill.color.kind = ColorKind::Gray;
    style.fill.color.gray = 1;
    for (const auto& s : shapes) {
        ArtRef path;
        NewArt(*doc, ArtType::Path, PaintOrder::BelowAll, {}, &path);
        SetSegments(*doc, path, 0, int(s.size()), s.data());
        SetClosed(*doc, path, true);
        SetStyle(*doc, path, style);
        EditArt(*doc, path)->attributes |= kSelected;
    }
    return doc;
}

// The same shapes as plain SVG (y downwards), for Inkscape.
void WriteSvg(const std::vector<std::vector<Segment>>& shapes, const std::string& file) {
    std::ofstream out(file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1020\" height=\"1020\">\n"
           "<g transform=\"translate(10,1010) scale(1,-1)\">\n";
    for (const auto& s : shapes) {
        out << "<path fill=\"#000\" d=\"M" << s[0].p.h << "," << s[0].p.v;
        for (std::size_t k = 0; k < s.size(); ++k) {
            const Segment &a = s[k], &b = s[(k + 1) % s.size()];
            out << " C" << a.out.h << "," << a.out.v << " " << b.in.h << "," << b.in.v << " "
                << b.p.h << "," << b.p.v;
        }
        out << " Z\"/>\n";
    }
    out << "</g>\n</svg>\n";
}

// Milliseconds the program took, or a negative value when it could not run or failed.
double TimeProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Clock::time_point start = Clock::now();
    pid_t child;
    int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    double took = MillisecondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

// The best of runs of operation on the document, each from the same starting state.
template <class Operation> double Best(Document& doc, int runs, Operation operation) {
    Snapshot start = TakeSnapshot(doc);
    double best = HUGE_VAL;
    for (int i = 0; i < runs; ++i) {
        Restore(doc, start);
        Clock::time_point t = Clock::now();
        if (operation() != Status::Ok) std::printf("the operation failed\n");
        best = std::min(best, MillisecondsSince(t));
    }
    return best;
}

std::size_t Objects(const Document& doc) {
    return LayerArt(doc, NthLayer(doc, 0)).size();
}

} // namespace

int main() {
    auto shapes = MakeShapes();
    auto doc = MakeDocument(shapes);
    double unite =
        Best(*doc, 3, [&] { return qmgeo::RunPathfinder(*doc, qmgeo::Pathfinder::Unite); });
    std::printf("host unite of %d paths:  %8.1f ms (%zu paths in the result)\n", kPaths, unite,
                Objects(*doc));
    doc = MakeDocument(shapes);
    double offset =
        Best(*doc, 3, [&] { return qmgeo::OffsetSelection(*doc, 2, LineJoin::Round, 4); });
    std::printf("host offset of %d paths: %8.1f ms (round joins, 2 pt)\n", kPaths, offset);

    char pattern[] = "/tmp/geometry-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::filesystem::path folder = pattern;
    std::string in = folder / "shapes.svg",
                out = "export-filename:" + (folder / "out.svg").string();
    WriteSvg(shapes, in);
    std::string save = out + ";export-plain-svg;export-do";
    double load = TimeProgram({"inkscape", "--actions=select-all:all;" + save, in});
    double with_union =
        TimeProgram({"inkscape", "--actions=select-all:all;path-union;" + save, in});
    std::filesystem::remove_all(folder);
    if (load < 0 || with_union < 0) {
        std::printf("inkscape: not installed or failed; no comparison\n");
        return 0;
    }
    double inkscape = with_union - load;
    std::printf("inkscape path-union:       %8.1f ms (%.1f ms with loading and saving)\n", inkscape,
                with_union);
    std::printf("host unite / inkscape path-union: %.4f (target at most 0.1)\n", unite / inkscape);
    return 0;
}
