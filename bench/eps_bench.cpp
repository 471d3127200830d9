// The host's EPS writer on a document of 100,000 paths in five inks (cyan, magenta, yellow and
// black fills, a "CutContour" spot colour for strokes), and in the same run Inkscape's EPS export
// of the same document as SVG (when inkscape is installed), with the ratios of the two: the
// host should take at most a hundredth of Inkscape's time and a tenth of its peak memory.
//
// The host's export is the writer's time on the open document (the best of ten), and the
// peak memory of a process that holds the document and exports it once. Like for like, the
// host also runs as a program that reads the SVG and writes the EPS, as Inkscape does.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "EpsWriter.h"

extern char** environ;

namespace {

using namespace qmdoc;
using Clock = std::chrono::steady_clock;

constexpr int kPaths = 100000;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A field of /proc/self/status in kB: VmRSS (resident now) or VmHWM (the peak).
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    return 0;
}

// Starts the peak anew from what is resident now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Shapes of four to eight anchors, curved and straight, on a grid of 2 pt.
std::unique_ptr<Document> MakeDocument() {
    auto doc = NewDocument();
    Color cut;
    cut.kind = ColorKind::Four;
    cut.magenta = 1;
    CustomColorRef spot;
    NewCustomColor(*doc, {"CutContour", "", cut, true}, &spot);
    std::vector<Segment> segments;
    for (int i = 0; i < kPaths; ++i) {
        ArtRef path;
        NewArt(*doc, ArtType::Path, PaintOrder::BelowAll, {}, &path);
        int n = 4 + i % 5;
        double cx = (i % 400) * 2.0, cy = (i / 400) * 2.0, r = 0.6 + (i % 7) * 0.1;
        segments.clear();
        for (int k = 0; k < n; ++k) {
            double a = 2 * std::numbers::pi * k / n;
            Point p{cx + r * std::cos(a), cy + r * std::sin(a)};
            Point t{-std::sin(a) * r * 0.3 * (k % 2), std::cos(a) * r * 0.3 * (k % 2)};
            segments.push_back({p, {p.h - t.h, p.v - t.v}, {p.h + t.h, p.v + t.v}, k % 2 == 0});
        }
        SetSegments(*doc, path, 0, n, segments.data());
        SetClosed(*doc, path, true);
        PathStyle style;
        if (i % 5 == 4) {
            style.stroke_paint = true;
            style.stroke.color.kind = ColorKind::Custom;
            style.stroke.color.custom = spot;
            style.stroke.width = 0.25;
        } else {
            style.fill_paint = true;
            Color& c = style.fill.color;
            c.kind = ColorKind::Four;
            double* ink[] = {&c.cyan, &c.magenta, &c.yellow, &c.black};
            *ink[i % 5] = 0.2 + (i % 9) * 0.1;
        }
        SetStyle(*doc, path, style);
    }
    return doc;
}

struct Run {
    double milliseconds = -1; // negative: it could not run or failed
    long peak_kilobytes = 0;
};

// Runs a program with its output thrown away; its wall time and peak resident memory.
Run RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    Clock::time_point start = Clock::now();
    pid_t child;
    int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) run.milliseconds = MillisecondsSince(start);
    run.peak_kilobytes = usage.ru_maxrss;
    return run;
}

// The host's side as programs: a document made and exported, or SVG in and EPS out.
int Export(const char* out) {
    std::string error;
    if (qmio::WriteEps(*MakeDocument(), out, &error)) return 0;
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
}

int ConvertSvg(const char* in, const char* out) {
    std::string error;
    auto doc = qmio::OpenDocument(in, &error);
    if (!doc || !qmio::WriteEps(*doc, out, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--export") == 0) return Export(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--convert") == 0) return ConvertSvg(argv[2], argv[3]);

    char pattern[] = "/tmp/eps-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    std::filesystem::path folder = pattern;
    std::string svg = folder / "paths.svg", eps = folder / "host.eps";
    long before = 0, after = 0;
    double write = HUGE_VAL;
    {
        auto doc = MakeDocument();
        std::string error;
        if (!qmio::SaveSvg(*doc, svg, &error)) {
            std::printf("%s\n", error.c_str());
            return 1;
        }
        ResetPeak();
        before = StatusKilobytes("VmRSS");
        for (int i = 0; i < 10; ++i) {
            Clock::time_point start = Clock::now();
            if (!qmio::WriteEps(*doc, eps, &error)) std::printf("%s\n", error.c_str());
            write = std::min(write, MillisecondsSince(start));
        }
        after = StatusKilobytes("VmHWM");
    }
    std::printf("host export of %d paths in 5 inks: %.1f ms, %.1f MB of EPS; writing added "
                "%ld kB to the peak memory\n",
                kPaths, write, std::filesystem::file_size(eps) / 1e6, after - before);
    Run exporting = RunProgram({"/proc/self/exe", "--export", eps});
    std::printf("host process making and exporting the document: peak %.1f MB\n",
                exporting.peak_kilobytes / 1024.0);
    Run host = RunProgram({"/proc/self/exe", "--convert", svg, eps});
    std::printf("host SVG to EPS:     %10.1f ms, peak %8.1f MB\n", host.milliseconds,
                host.peak_kilobytes / 1024.0);
    Run inkscape = RunProgram({"inkscape", "--export-type=eps",
                               "--export-filename=" + (folder / "inkscape.eps").string(), svg});
    std::filesystem::remove_all(folder);
    if (host.milliseconds < 0 || exporting.milliseconds < 0) return 1;
    if (inkscape.milliseconds < 0) {
        std::printf("inkscape: not installed or failed; no comparison\n");
        return 0;
    }
    std::printf("inkscape SVG to EPS: %10.1f ms, peak %8.1f MB\n", inkscape.milliseconds,
                inkscape.peak_kilobytes / 1024.0);
    std::printf("host export / inkscape: time %.4f (target at most 0.01), peak memory %.4f "
                "(target at most 0.1)\n",
                write / inkscape.milliseconds,
                double(exporting.peak_kilobytes) / double(inkscape.peak_kilobytes));
    std::printf("host SVG to EPS / inkscape: time %.4f, peak memory %.4f\n",
                host.milliseconds / inkscape.milliseconds,
                double(host.peak_kilobytes) / double(inkscape.peak_kilobytes));
    return 0;
}
