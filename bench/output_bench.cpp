// The layered output to the RIP through qmhost: a document of 100,000 paths in five inks the
// output writes to files of their own (white, process, a library colour, clear and the cut
// contour), exported with PrintLayerCheck on as one EPS per ink, and in the same run Inkscape's
// EPS export of the same SVG (when inkscape is installed). The whole layered export, qmhost
// started, the SVG read and five files written, should take at most a hundredth of Inkscape's
// time and a tenth of its peak memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "QmhostRun.h"
#include "child_run.h"
#include "path_field.h"

namespace {

namespace fs = std::filesystem;
using bench::Best;
using bench::QmhostCommand;
using bench::Run;

// The files of the five inks in the output's order, for the clock set to 12:00:00.
const char* const kExpected[] = {
    "job_QM_LAYER_05_120000_01_01.eps", "job_QM_LAYER_05_120000_02_05.eps",
    "job_QM_LAYER_05_120000_03_04.eps", "job_QM_LAYER_05_120000_04_02.eps",
    "job_QM_LAYER_05_120000_05_99.eps"};

bool WriteSvg(const std::string& svg, int paths) {
    auto doc = bench::MakePathField(paths, {{"RawWhite", 3, false},
                                            {"", 0, false},
                                            {"L-01B", 2, false},
                                            {"RawClear", 1, false},
                                            {"CutContour", 1, true}});
    std::string error;
    if (qmio::SaveSvg(*doc, svg, &error)) return true;
    std::printf("%s\n", error.c_str());
    return false;
}

// True when out/ holds exactly the expected files, each an EPS; prints their total size.
bool CheckWritten(const fs::path& out) {
    const std::vector<std::string> names = qmrun::FileNames(out);
    if (names != std::vector<std::string>(std::begin(kExpected), std::end(kExpected))) {
        std::printf("layered export wrote %zu files, not the five expected:\n", names.size());
        for (const std::string& name : names)
            std::printf("  %s\n", name.c_str());
        return false;
    }
    uintmax_t bytes = 0;
    for (const char* name : kExpected) {
        std::ifstream file(out / name);
        std::string first;
        std::getline(file, first);
        if (!first.starts_with("%!PS-Adobe-3.0 EPSF-3.0")) {
            std::printf("%s is not an EPS\n", name);
            return false;
        }
        bytes += fs::file_size(out / name);
    }
    std::printf("layered export wrote the five expected files, %.1f MB of EPS\n", bytes / 1e6);
    return true;
}

struct Options {
    int runs = 1;         // qmhost runs; the fastest is compared
    bool peer = true;     // run Inkscape too
    std::string keep_svg; // where to leave the generated SVG (reused when it exists)
    int paths = 100000;   // paths in a generated document
};

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options->runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--paths" && i + 1 < argc) {
            options->paths = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--no-peer") {
            options->peer = false;
        } else if (arg == "--svg" && i + 1 < argc) {
            options->keep_svg = argv[++i];
        } else {
            std::printf("usage: output_bench [--runs N] [--paths N] [--no-peer] [--svg FILE]\n"
                        "  --runs N    run qmhost N times, report each and the fastest\n"
                        "  --paths N   paths in the document (100000)\n"
                        "  --no-peer   skip Inkscape's export\n"
                        "  --svg FILE  keep the document there, reuse it when it exists\n");
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, &options)) return 2;
    qmrun::Folder scratch("output-bench");
    if (scratch.path.empty()) return 1;
    const fs::path& folder = scratch.path;
    const fs::path out = folder / "out";
    std::string svg = options.keep_svg.empty() ? (folder / "paths.svg").string() : options.keep_svg;
    fs::create_directory(out);
    if (!fs::exists(svg) && !WriteSvg(svg, options.paths)) return 1;

    Best("qmhost opening the document only",
         QmhostCommand(folder, {"--clock", "12:00:00", "--open", svg}), options.runs);
    std::vector<std::string> args = QmhostCommand(
        folder, {"--clock", "12:00:00", "--pref", "Quillmarch.PrintLayerCheck=true", "--save-file",
                 out / "job.eps", "--open", svg, "--menu", "Quillmarch Quillmarch Output"});
    std::string what =
        "qmhost layered export of " + std::to_string(options.paths) + " paths in 5 inks";
    Run layered = Best(what.c_str(), args, options.runs);
    bool written = layered.milliseconds >= 0 && CheckWritten(out);
    Run inkscape;
    if (options.peer)
        inkscape = Best("inkscape SVG to EPS",
                        {"inkscape", "--export-type=eps",
                         "--export-filename=" + (folder / "inkscape.eps").string(), svg},
                        options.runs);
    if (!written) {
        std::printf("qmhost layered export failed%s\n",
                    std::getenv("DISPLAY") ? "" : " (qmhost needs a display: run under xvfb-run)");
        return 1;
    }
    if (inkscape.milliseconds < 0) {
        std::printf("inkscape: not run, not installed or failed; no comparison\n");
        return 0;
    }
    bench::PrintTarget("layered export / inkscape: time",
                       layered.milliseconds / inkscape.milliseconds, 0.01);
    bench::PrintTarget("layered export / inkscape: peak memory",
                       double(layered.peak_kilobytes) / double(inkscape.peak_kilobytes), 0.1);
    return 0;
}
