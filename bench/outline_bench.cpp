// "Quillmarch Outline" through qmhost on grouped clip art: 300, 3,000 and 30,000 objects, each a
// group of a stroked curved shape, a square on it and a stroked line, on a grid with room for
// each object's frame. The command's time is the run's less the time qmhost takes to open the
// same document; per object it may grow at most 1.5 x from 300 to 30,000 objects, and 3,000
// objects take at most 2 s. Every run must give one frame around each object.
// Then real ornaments as Debian installs them (Inkscape's examples: overlapping curved paths
// with holes, clones of them turned and mirrored), each against Inkscape's union of the same
// file in the same run: Inkscape's time is its run that unites less its run that only loads and
// saves, as the command's is. The command may take at most half of Inkscape's time, and under
// 3 s. A file that is not installed is passed over with a word.
//   outline_bench [--objects 300,3000,30000] [--runs N]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "QmhostRun.h"
#include "child_run.h"

namespace {

namespace fs = std::filesystem;
using bench::Best;
using bench::QmhostCommand;

constexpr const char* kTag = "QuillmarchExtractFrameTag";
constexpr double kCell = 20; // grid spacing, pt: frames of 1 mm stay apart

// n objects on a square grid; y runs down the page as SVG's does.
std::string ClipArt(int n) {
    int columns = int(std::ceil(std::sqrt(double(n))));
    double side = columns * kCell + kCell;
    std::ostringstream svg;
    svg << "<svg xmlns='http://www.w3.org/2000/svg' "
           "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='"
        << side << "pt' height='" << side << "pt' viewBox='0 0 " << side << ' ' << side
        << "'>\n<g inkscape:groupmode='layer' inkscape:label='Art'>\n";
    for (int i = 0; i < n; ++i) {
        double x = kCell / 2 + (i % columns) * kCell, y = kCell / 2 + (i / columns) * kCell;
        svg << "<g><path d='M" << x << ' ' << y - 4 << " C" << x + 8 << ' ' << y - 4 << ' ' << x + 8
            << ' ' << y + 4 << ' ' << x << ' ' << y + 4 << " C" << x - 8 << ' ' << y + 4 << ' '
            << x - 8 << ' ' << y - 4 << ' ' << x << ' ' << y - 4
            << " Z' fill='#e33' stroke='#333' stroke-width='1'/>"
            << "<path d='M" << x - 2 << ' ' << y - 2 << " h4 v4 h-4 Z' fill='#33e'/>"
            << "<path d='M" << x - 5 << ' ' << y + 6 << " h10' fill='none' stroke='#090' "
            << "stroke-width='0.5'/></g>\n";
    }
    svg << "</g>\n</svg>\n";
    return svg.str();
}

size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct Options {
    std::vector<int> objects{300, 3000, 30000};
    int runs = 1; // the fastest run of each size counts
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--objects" && i + 1 < argc) {
            options->objects.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (int n = std::atoi(item.c_str()); n > 0) options->objects.push_back(n);
        } else if (arg == "--runs" && i + 1 < argc) {
            options->runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--help") {
            std::printf("usage: outline_bench [--objects 300,3000,30000] [--runs N]\n");
            return false;
        } // the other benchmarks' options pass
    }
    return !options->objects.empty();
}

// The fastest milliseconds of qmhost only opening svg, and of the command framing all of it and
// saving the result to out: negative when a run failed.
double Fastest(const std::vector<std::string>& args, int runs) {
    return Best(nullptr, args, runs).milliseconds;
}
void OpenAndOutline(const fs::path& folder, const fs::path& svg, const fs::path& out, int runs,
                    double* open, double* outline) {
    *open = Fastest(QmhostCommand(folder, {"--open", svg}), runs);
    *outline = Fastest(QmhostCommand(folder, {"--dialogs", "ok", "--open", svg, "--select-all",
                                              "--menu", "Quillmarch Outline", "--save", out}),
                       runs);
}

// The command's milliseconds on n objects, or negative when it failed or framed wrongly.
double Measure(const fs::path& folder, int n, int runs) {
    fs::path svg = folder / ("art" + std::to_string(n) + ".svg"), out = folder / "framed.svg";
    std::ofstream(svg) << ClipArt(n);
    double open = -1, outline = -1;
    OpenAndOutline(folder, svg, out, runs, &open, &outline);
    if (open < 0 || outline < 0) {
        std::printf("%6d objects: qmhost failed%s\n", n,
                    std::getenv("DISPLAY") ? "" : " (it needs a display: run under xvfb-run)");
        return -1;
    }
    std::ifstream saved(out);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    size_t frames = Count(text, kTag);
    if (frames != size_t(n)) {
        std::printf("%6d objects: %zu frames, not one around each object\n", n, frames);
        return -1;
    }
    double command = std::max(outline - open, 0.0);
    std::printf("%6d objects: outline %9.1f ms (run %9.1f ms, opening %7.1f ms), %7.3f ms an "
                "object\n",
                n, command, outline, open, command / n);
    std::fflush(stdout);
    fs::remove(svg);
    return command;
}

const char* const kOrnaments[] = {
    "/usr/share/inkscape/examples/eastern-motive-P4G.svg",
    "/usr/share/inkscape/examples/art-nouveau-P3.svg",
    "/usr/share/inkscape/examples/tesselation-P3.svg",
};

// Inkscape's union of every object of the file in milliseconds, or negative when it failed.
double InkscapeUnion(const fs::path& folder, const fs::path& svg, int runs) {
    std::string save = "export-filename:" + (folder / "inkscape.svg").string() +
                       ";export-plain-svg;export-do";
    double load = Fastest({"inkscape", "--actions=select-all:all;" + save, svg}, runs);
    double with_union = Fastest(
        {"inkscape", "--actions=select-all:all;object-to-path;path-union;" + save, svg}, runs);
    if (load < 0 || with_union < 0) return -1;
    std::printf("  inkscape union  %9.1f ms (run %9.1f ms, opening and saving %7.1f ms)\n",
                std::max(with_union - load, 0.0), with_union, load);
    return std::max(with_union - load, 0.0);
}

// The command on one ornament against Inkscape's union; false when a run failed.
bool MeasureOrnament(const fs::path& folder, const fs::path& svg, int runs) {
    std::printf("%s:\n", svg.filename().c_str());
    if (!fs::exists(svg)) {
        std::printf("  not installed (Debian's inkscape package): passed over\n");
        return true;
    }
    fs::path out = folder / "framed.svg";
    double open = -1, outline = -1;
    OpenAndOutline(folder, svg, out, runs, &open, &outline);
    std::ifstream saved(out);
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    if (open < 0 || outline < 0 || Count(text, kTag) == 0) {
        std::printf("  qmhost failed or made no frame\n");
        return false;
    }
    double command = std::max(outline - open, 0.0);
    std::printf("  outline         %9.1f ms (run %9.1f ms, opening %7.1f ms)\n", command, outline,
                open);
    std::fflush(stdout);
    double inkscape = InkscapeUnion(folder, svg, runs);
    if (inkscape < 0) {
        std::printf("  inkscape: not installed or failed; no comparison\n");
    } else {
        std::string what = "  " + svg.stem().string() + ": outline / inkscape union:";
        bench::PrintTarget(what.c_str(), command / std::max(inkscape, 1.0), 0.5);
    }
    std::string what = "  " + svg.stem().string() + ": seconds:";
    bench::PrintTarget(what.c_str(), command / 1000, 3);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    qmrun::Folder scratch("outline-bench");
    if (scratch.path.empty()) return 1;
    const fs::path& folder = scratch.path;
    std::vector<std::pair<int, double>> times;
    bool failed = false;
    for (int n : options.objects) {
        double ms = Measure(folder, n, options.runs);
        if (ms < 0)
            failed = true;
        else
            times.emplace_back(n, ms);
    }
    for (const char* ornament : kOrnaments)
        failed = !MeasureOrnament(folder, ornament, options.runs) || failed;
    if (failed) return 1;
    for (const auto& [n, ms] : times)
        if (n == 3000) bench::PrintTarget("3,000 objects: seconds", ms / 1000, 2);
    if (times.size() >= 2 && times.front().first < times.back().first) {
        const auto& [small, small_ms] = times.front();
        const auto& [large, large_ms] = times.back();
        std::string what = "time an object, " + std::to_string(large) + " / " +
                           std::to_string(small) + " objects:";
        bench::PrintTarget(what.c_str(), (large_ms / large) / (small_ms / small), 1.5);
    }
    return 0;
}
