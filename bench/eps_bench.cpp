// The host's EPS writer on a document of 100,000 paths in five inks (cyan, magenta, yellow and
// black fills, a "CutContour" spot colour for strokes), and in the same run Inkscape's EPS export
// of the same document as SVG (when inkscape is installed), with the ratios of the two: the
// host should take at most a hundredth of Inkscape's time and a tenth of its peak memory.
//
// The host's export is the writer's time on the open document (the best of ten), and the
// peak memory of a process that holds the document and exports it once. Like for like, the
// host also runs as a program that reads the SVG and writes the EPS, as Inkscape does.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DocumentFiles.h"
#include "EpsWriter.h"
#include "QmhostRun.h"
#include "child_run.h"
#include "path_field.h"

namespace {

using namespace qmdoc;
using bench::Clock;
using bench::MillisecondsSince;
using bench::Run;
using bench::RunProgram;

constexpr int kPaths = 100000;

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

// Cyan, magenta, yellow and black fills and "CutContour" strokes.
std::unique_ptr<Document> MakeDocument() {
    return bench::MakePathField(
        kPaths,
        {{"", 0, false}, {"", 1, false}, {"", 2, false}, {"", 3, false}, {"CutContour", 1, true}});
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

    const qmrun::Folder scratch("eps-bench");
    if (scratch.path.empty()) return 1;
    const std::filesystem::path& folder = scratch.path;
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
    if (host.milliseconds < 0 || exporting.milliseconds < 0) return 1;
    if (inkscape.milliseconds < 0) {
        std::printf("inkscape: not installed or failed; no comparison\n");
        return 0;
    }
    std::printf("inkscape SVG to EPS: %10.1f ms, peak %8.1f MB\n", inkscape.milliseconds,
                inkscape.peak_kilobytes / 1024.0);
    bench::PrintTarget("host export / inkscape: time", write / inkscape.milliseconds, 0.01);
    bench::PrintTarget("host export / inkscape: peak memory",
                       double(exporting.peak_kilobytes) / double(inkscape.peak_kilobytes), 0.1);
    std::printf("host SVG to EPS / inkscape: time %.4f, peak memory %.4f\n",
                host.milliseconds / inkscape.milliseconds,
                double(host.peak_kilobytes) / double(inkscape.peak_kilobytes));
    return 0;
}
