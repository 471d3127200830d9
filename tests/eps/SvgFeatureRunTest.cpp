// SVG features as customers' files use them, each in a small file of its own under
// svg-features/, and a corpus of whole drawings of the kinds customers send under svg-corpus/
// (flags, icons, cards, design programs' exports): qmhost opens each, renders it, exports it
// to EPS and saves it, and both pictures must look as rsvg-convert draws the file. A file whose
// comment says "refused: REASON" must be refused with a line holding that reason instead, and
// nothing written. A file whose comment says "drawn by: inkscape" is drawn by Inkscape for the
// comparison instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <sstream>

#include "EpsTestSupport.h"
#include "Png.h"
#include "QmhostRun.h"

extern char** environ;

namespace {

using namespace epstest;
namespace fs = std::filesystem;

// How far an accepted file's pictures may stand from rsvg-convert's, as a root mean square of
// the red, green and blue differences (0..1) over the page.
constexpr double kMaxRmse = 0.05;

// A picture in red, green and blue from 0 to 1, on white where it is transparent.
struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgb;
};

bool LoadPng(const std::string& path, Picture* picture, std::string* error) {
    qmio::PngImage image;
    if (!qmio::DecodePng(ReadFile(path), &image, error)) return false;
    const qmdoc::RasterInfo& info = image.info;
    bool alpha = info.color_space & 0x10;
    int colors = (info.color_space & 0xf) == 1 ? 3 : 1;
    int step = colors + (alpha ? 1 : 0);
    picture->width = info.width, picture->height = info.height;
    picture->rgb.clear();
    for (int y = 0; y < info.height; ++y) {
        const uint8_t* row = image.pixels.data() + size_t(y) * size_t(info.byte_width);
        for (int x = 0; x < info.width; ++x) {
            const uint8_t* p = row + x * step;
            double a = alpha ? p[0] / 255.0 : 1;
            for (int c = 0; c < 3; ++c) {
                double v = p[(alpha ? 1 : 0) + (colors == 3 ? c : 0)] / 255.0;
                picture->rgb.push_back(float(v * a + (1 - a)));
            }
        }
    }
    return true;
}

// Runs a program by name with arguments, its output to a log; false when it fails.
bool RunProgram(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Over the pixels both have (sizes rounded from fractions of a point may differ by one).
double Rmse(const Picture& a, const Picture& b) {
    double sum = 0;
    int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x) {
            double d = a.rgb[size_t(y * a.width * 3 + x)] - b.rgb[size_t(y * b.width * 3 + x)];
            sum += d * d;
        }
    return std::sqrt(sum / (3.0 * width * height));
}

// The artboard's left and top from the qm:document of a file the host saved.
bool Artboard(const std::string& saved, double* left, double* top) {
    size_t at = saved.find(" artboard=\"");
    if (at == std::string::npos) return false;
    std::istringstream in(saved.substr(at + 11, 100));
    return bool(in >> *left >> *top);
}

// The text of the file's "<!-- KEY: VALUE -->" comment, or empty.
std::string Comment(const std::string& text, const std::string& key) {
    size_t at = text.find("<!-- " + key + ": ");
    if (at == std::string::npos) return "";
    at += key.size() + 7;
    return text.substr(at, text.find(" -->", at) - at);
}

class SvgFeature : public testing::TestWithParam<std::string> {
  protected:
    QmhostResult Run(std::vector<std::string> steps) {
        fs::create_directory(folder_ / "plugins");
        std::vector<std::string> args = {"--plugins", folder_ / "plugins", "--prefs",
                                         folder_ / "prefs.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        return RunQmhost(args);
    }
    TempFolder folder_;
};

TEST_P(SvgFeature, PrintsAsItShowsOrIsRefusedWithItsReason) {
    std::string svg = GetParam();
    std::string text = ReadFile(svg);
    std::string refusal = Comment(text, "refused");
    std::string eps = folder_ / "out.eps", render = folder_ / "render.png";
    std::string saved = folder_ / "saved.svg";
    QmhostResult run =
        Run({"--open", svg, "--render", render, "--export-eps", eps, "--save", saved});
    if (!refusal.empty()) {
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(refusal), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_FALSE(fs::exists(eps));
        return;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    // rsvg-convert draws the files, but for what it does not draw (text on a path), where the
    // file's comment names Inkscape instead.
    std::string reference = folder_ / "reference.png";
    std::vector<std::string> drawer = {"rsvg-convert", "-z", "0.75", "-b", "white", "-o",
                                       reference, svg};
    if (Comment(text, "drawn by") == "inkscape") {
        if (!RunProgram({"inkscape", "--version"}, folder_ / "reference.log"))
            GTEST_SKIP() << "Inkscape is not installed";
        drawer = {"inkscape", "--export-type=png", "--export-dpi=72",
                  "--export-background=white", "--export-filename=" + reference, svg};
    }
    ASSERT_TRUE(RunProgram(drawer, folder_ / "reference.log"))
        << ReadFile(folder_ / "reference.log");
    Picture want, host;
    std::string error;
    ASSERT_TRUE(LoadPng(reference, &want, &error)) << error;
    ASSERT_TRUE(LoadPng(render, &host, &error)) << error;
    ASSERT_LE(std::abs(host.width - want.width), 1);
    ASSERT_LE(std::abs(host.height - want.height), 1);
    EXPECT_LT(Rmse(host, want), kMaxRmse) << "the rendering differs from rsvg-convert's";
    // The EPS on a page of the reference's size whose top left corner is the artboard's (the
    // file's bounding box is the writer's business, not what is painted). Ghostscript's
    // anti-aliasing leaves pictures and clipped shadings hard-edged, so the page is drawn four
    // times as fine and averaged down, anti-aliased as rsvg-convert's.
    double left = 0, top = 0;
    ASSERT_TRUE(Artboard(ReadFile(saved), &left, &top)) << "no artboard in the saved file";
    std::ostringstream place;
    place << -left << " " << want.height - top << " translate";
    std::string printed = folder_ / "eps.png";
    ASSERT_TRUE(
        RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-r288", "-dDownScaleFactor=4",
                    "-sDEVICE=png16m", "-dUseFastColor", "-dTextAlphaBits=4",
                    "-dGraphicsAlphaBits=4",
                    "-g" + std::to_string(want.width * 4) + "x" + std::to_string(want.height * 4),
                    "-dFIXEDMEDIA", "-sOutputFile=" + printed, "-c", place.str(), "-f", eps},
                   folder_ / "gs.log"))
        << ReadFile(folder_ / "gs.log");
    Picture paper;
    ASSERT_TRUE(LoadPng(printed, &paper, &error)) << error;
    EXPECT_LT(Rmse(paper, want), kMaxRmse) << "the EPS differs from rsvg-convert's picture";
}

std::vector<std::string> SvgFiles(const std::string& folder) {
    std::vector<std::string> paths;
    for (const auto& e : fs::directory_iterator(std::string(QM_SVG_FIXTURES) + "/" + folder))
        if (e.path().extension() == ".svg") paths.push_back(e.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Features, SvgFeature, testing::ValuesIn(SvgFiles("svg-features")),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Corpus, SvgFeature, testing::ValuesIn(SvgFiles("svg-corpus")), TestName);

} // namespace
