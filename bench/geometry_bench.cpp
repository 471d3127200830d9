// The host's unite and offset of overlapping paths (10,000 by default, and 1,000 and 3,000 to
// show how the times grow), and in the same run Inkscape's path-union action on the same
// shapes (when inkscape is installed), with the ratio of the two. The target: the host's unite
// of 10,000 paths takes at most a tenth of Inkscape's. Other sizes: geometry_bench N...
//
// Inkscape's time for the union alone is its run with the union less its run that only loads
// and saves the file. Its union grows with the square of the paths (about 13 s for 1,000 on
// the development machine, over two minutes for 3,000), so the run at 10,000 takes long. The
// paths are written at the top of the document: select-all:all then selects each of them (in
// a group it would select the group, and path-union would leave the file as it was, which the
// benchmark checks by counting the paths Inkscape saved).
#include "geometry/PathGeometry.h"

#include "QmhostRun.h"
#include "child_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace qmdoc;
using bench::Clock;
using bench::MillisecondsSince;

constexpr int kTargetPaths = 10000;
constexpr double kKappa = 0.5522847498307936;

// Circles and squares on a grid of 10 pt, 100 to a row, each a little off its cell's centre
// and large enough to overlap its neighbours: one large shape with many holes.
std::vector<std::vector<Segment>> MakeShapes(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> jitter(-2, 2), radius(4.5, 7.5);
    std::vector<std::vector<Segment>> shapes;
    for (int i = 0; i < count; ++i) {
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

// The same shapes as plain SVG (y downwards), each path at the top of the document.
void WriteSvg(const std::vector<std::vector<Segment>>& shapes, const std::string& file) {
    std::ofstream out(file);
    auto point = [&](Point p) { out << p.h + 10 << "," << 1010 - p.v; };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1020\" height=\"1020\">\n";
    for (const auto& s : shapes) {
        out << "<path fill=\"#000\" d=\"M";
        point(s[0].p);
        for (std::size_t k = 0; k < s.size(); ++k) {
            const Segment &a = s[k], &b = s[(k + 1) % s.size()];
            out << " C";
            point(a.out);
            out << " ";
            point(b.in);
            out << " ";
            point(b.p);
        }
        out << " Z\"/>\n";
    }
    out << "</svg>\n";
}

std::size_t PathsInFile(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    std::size_t count = 0;
    for (std::size_t at = all.find("<path"); at != std::string::npos;
         at = all.find("<path", at + 1))
        ++count;
    return count;
}

std::size_t Objects(const Document& doc) {
    return LayerArt(doc, NthLayer(doc, 0)).size();
}

struct Timing {
    double milliseconds = -1;
    std::size_t objects = 0; // in the document afterwards
};

// The best of three runs of operation on a document of the shapes, each from the same starting
// state, in a process of its own: what one operation leaves in the allocator (pages kept or
// given back) would otherwise change the next one's time.
template <class Operation>
Timing Best(const std::vector<std::vector<Segment>>& shapes, Operation operation) {
    int ends[2];
    if (pipe(ends) != 0) return {};
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        auto doc = MakeDocument(shapes);
        Snapshot start = TakeSnapshot(*doc);
        Timing best{HUGE_VAL, 0};
        for (int i = 0; i < 3; ++i) {
            Restore(*doc, start);
            Clock::time_point t = Clock::now();
            if (operation(*doc) != Status::Ok) std::printf("the operation failed\n");
            best.milliseconds = std::min(best.milliseconds, MillisecondsSince(t));
        }
        best.objects = Objects(*doc);
        bool sent = write(ends[1], &best, sizeof best) == sizeof best;
        _exit(sent ? 0 : 1);
    }
    close(ends[1]);
    Timing timing;
    if (child < 0 || read(ends[0], &timing, sizeof timing) != sizeof timing) timing = {};
    close(ends[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return timing;
}

// Inkscape's path-union of the shapes in milliseconds, or a negative value (with the reason
// printed) when there is none to compare with.
double InkscapeUnion(const std::vector<std::vector<Segment>>& shapes) {
    const qmrun::Folder scratch("geometry-bench");
    if (scratch.path.empty()) return -1;
    const std::filesystem::path& folder = scratch.path;
    std::string in = folder / "shapes.svg", out = folder / "out.svg";
    WriteSvg(shapes, in);
    std::string save = "export-filename:" + out + ";export-plain-svg;export-do";
    double load =
        bench::RunProgram({"inkscape", "--actions=select-all:all;" + save, in}).milliseconds;
    double with_union =
        bench::RunProgram({"inkscape", "--actions=select-all:all;path-union;" + save, in})
            .milliseconds;
    std::size_t left = with_union < 0 ? 0 : PathsInFile(out);
    if (load < 0 || with_union < 0) {
        std::printf("  inkscape: not installed or failed; no comparison\n");
        return -1;
    }
    if (left != 1) {
        std::printf("  inkscape: saved %zu paths, not their union; no comparison\n", left);
        return -1;
    }
    std::printf("  inkscape path-union:  %10.1f ms (%.1f ms with loading and saving)\n",
                with_union - load, with_union);
    return with_union - load;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as it comes: Inkscape takes long
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (int n = std::atoi(argv[i]); n > 0) sizes.push_back(n);
    if (sizes.empty()) sizes = {1000, 3000, kTargetPaths};
    double target_ratio = -1;
    for (int paths : sizes) {
        auto shapes = MakeShapes(paths);
        std::printf("%d paths:\n", paths);
        Timing unite = Best(shapes, [](Document& doc) {
            return qmgeo::RunPathfinder(doc, qmgeo::Pathfinder::Unite);
        });
        std::printf("  host unite:           %10.1f ms (%zu paths in the result)\n",
                    unite.milliseconds, unite.objects);
        Timing offset = Best(shapes, [](Document& doc) {
            return qmgeo::OffsetSelection(doc, 2, LineJoin::Round, 4);
        });
        std::printf("  host offset:          %10.1f ms (round joins, 2 pt)\n", offset.milliseconds);
        double inkscape = InkscapeUnion(shapes);
        if (inkscape <= 0 || unite.milliseconds < 0) continue;
        double ratio = unite.milliseconds / inkscape;
        std::printf("  host unite / inkscape path-union: %.5f\n", ratio);
        if (paths == kTargetPaths) target_ratio = ratio;
    }
    if (target_ratio < 0)
        std::printf("geometry: target (unite of %d paths at most 0.1 of Inkscape's time) not "
                    "measured\n",
                    kTargetPaths);
    else
        std::printf("geometry: unite of %d paths / inkscape path-union %.5f: target (at most "
                    "0.1) %s\n",
                    kTargetPaths, target_ratio, target_ratio <= 0.1 ? "met" : "NOT MET");
    return 0;
}
