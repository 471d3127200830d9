// The layered output to the RIP through qmhost: a document of 100,000 paths in five inks the
// output writes to files of their own (white, process, a library colour, clear and the cut
// contour), exported with PrintLayerCheck on as one EPS per ink, and in the same run Inkscape's
// EPS export of the same SVG (when inkscape is installed). The whole layered export, qmhost
// started, the SVG read and five files written, should take at most a hundredth of Inkscape's
// time and a tenth of its peak memory.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "child_run.h"
#include "path_field.h"

namespace {

namespace fs = std::filesystem;
using bench::Run;
using bench::RunProgram;

constexpr int kPaths = 100000;

// The files of the five inks in the output's order, for the clock set to 12:00:00.
const char* const kExpected[] = {
    "job_QM_LAYER_05_120000_01_01.eps", "job_QM_LAYER_05_120000_02_05.eps",
    "job_QM_LAYER_05_120000_03_04.eps", "job_QM_LAYER_05_120000_04_02.eps",
    "job_QM_LAYER_05_120000_05_99.eps"};

bool WriteSvg(const std::string& svg) {
    auto doc = bench::MakePathField(kPaths, {{"RawWhite", 3, false},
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
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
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

std::vector<std::string> Qmhost(const fs::path& folder, const std::string& svg) {
    return {QM_QMHOST, "--plugins", QM_PLUGIN_DIR, "--prefs", folder / "p.json",
            "--clock", "12:00:00",  "--open",      svg};
}

} // namespace

int main() {
    char pattern[] = "/tmp/output-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    fs::path folder = pattern, out = folder / "out";
    std::string svg = folder / "paths.svg";
    fs::create_directory(out);
    if (!WriteSvg(svg)) return 1;

    Run open = RunProgram(Qmhost(folder, svg));
    std::printf("qmhost opening the document only: %10.1f ms, peak %8.1f MB\n", open.milliseconds,
                open.peak_kilobytes / 1024.0);
    std::vector<std::string> args = Qmhost(folder, svg);
    args.insert(args.begin() + 1,
                {"--pref", "Quillmarch.PrintLayerCheck=true", "--save-file", out / "job.eps"});
    args.insert(args.end(), {"--menu", "Quillmarch Quillmarch Output"});
    Run layered = RunProgram(args);
    std::printf("qmhost layered export of %d paths in 5 inks: %10.1f ms, peak %8.1f MB\n", kPaths,
                layered.milliseconds, layered.peak_kilobytes / 1024.0);
    bool written = layered.milliseconds >= 0 && CheckWritten(out);
    Run inkscape = RunProgram({"inkscape", "--export-type=eps",
                               "--export-filename=" + (folder / "inkscape.eps").string(), svg});
    fs::remove_all(folder);
    if (!written) {
        std::printf("qmhost layered export failed%s\n",
                    std::getenv("DISPLAY") ? "" : " (qmhost needs a display: run under xvfb-run)");
        return 1;
    }
    if (inkscape.milliseconds < 0) {
        std::printf("inkscape: not installed or failed; no comparison\n");
        return 0;
    }
    std::printf("inkscape SVG to EPS: %10.1f ms, peak %8.1f MB\n", inkscape.milliseconds,
                inkscape.peak_kilobytes / 1024.0);
    bench::PrintTarget("layered export / inkscape: time",
                       layered.milliseconds / inkscape.milliseconds, 0.01);
    bench::PrintTarget("layered export / inkscape: peak memory",
                       double(layered.peak_kilobytes) / double(inkscape.peak_kilobytes), 0.1);
    return 0;
}
