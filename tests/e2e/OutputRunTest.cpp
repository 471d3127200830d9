// "Quillmarch Quillmarch Output" run through qmhost as a user runs it: the files written, the
// plates a RIP sees in each, and the document left as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <numeric>
#include <set>
#include <sstream>

#include "Base64.h"
#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "Png.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using epstest::Plane;

const char kHead[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='300pt' height='200pt' viewBox='0 -200 300 200'>
  <qm:document>
    <qm:custom-color name='RawWhite' cmyk='0 0 0 0.1'/>
    <qm:custom-color name='RawClear' cmyk='0 0 0 0.05'/>
    <qm:custom-color name='CutContour' cmyk='1 0 1 0'/>
    <qm:custom-color name='L-01B' cmyk='0.8 0.2 0 0'/>
    <qm:custom-color name='RVW-MT-12B' cmyk='0 0.2 0.6 0.1'/>
    <qm:gradient name='fade' type='linear'>
      <qm:stop ramp='0' custom='L-01B'/><qm:stop ramp='100' gray='0'/>
    </qm:gradient>
  </qm:document>)";

// Every kind of ink and art the output meets. The white underprint has a corner at the origin,
// so the page starts there.
const char kInks[] = R"(
  <g inkscape:groupmode='layer' inkscape:label='Hidden' style='display:none'>
    <path d='M250 -150 h20 v-20 h-20 Z' fill='#0f0'/></g>
  <g inkscape:groupmode='layer' inkscape:label='Notes' sodipodi:insensitive='true'
     qm:printed='false' qm:preview='false' qm:template='true'>
    <path d='M250 -180 h20 v-10 h-20 Z' fill='#f60'/></g>
  <g inkscape:groupmode='layer' inkscape:label='White'>
    <path d='M0 0 h300 v-200 h-300 Z' fill='#eee' qm:fill-custom='RawWhite'/></g>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M10 -10 h60 v-60 h-60 Z' fill='#c33'/>
    <path d='M80 -10 h60 v-60 h-60 Z M95 -25 h30 v-30 h-30 Z' fill='#36c'/>
    <path d='M150 -10 h60 v-60 h-60 Z' fill='#39f' qm:fill-custom='L-01B'/>
    <path d='M220 -10 h60 v-60 h-60 Z' fill='#cc9' qm:fill-custom='RVW-MT-12B'/>
    <path d='M10 -90 h60 v-60 h-60 Z' fill='#39f'
          qm:fill-gradient='0' qm:fill-gradient-paint='10 90 0 60 0 0 1 0 0 1 0 0'/>
    <clipPath id='c'><rect x='80' y='-150' width='40' height='60' fill='none'/></clipPath>
    <g clip-path='url(#c)'><path d='M80 -90 h60 v-60 h-60 Z' fill='#963'/></g>
    <path d='M150 -90 h60 v-60 h-60 Z' fill='#ddd' qm:fill-custom='RawClear'/>
    <path d='M220 -90 h60 v-60 h-60 Z' fill='#000' display='none'/>
    <path d='M225 -95 h50 v-50 h-50 Z' fill='#f0f' sodipodi:insensitive='true'/>
    <path d='M5 -5 h290 v-190 h-290 Z' fill='none' stroke='#0f0' stroke-width='1'
          qm:stroke-custom='CutContour'/>
    RASTER
  </g></svg>)";

// A small embedded picture: raster art, printed in process colours.
std::string RasterImage() {
    qmdoc::RasterInfo info;
    info.width = info.height = 2;
    info.color_space = 1;
    info.byte_width = 6;
    const uint8_t pixels[12] = {200, 30, 30, 30, 200, 30, 30, 30, 200, 90, 90, 90};
    return "<image x='230' y='-190' width='20' height='20' href='data:image/png;base64," +
           qmio::EncodeBase64(qmio::EncodePng(info, pixels)) + "'/>";
}

std::string Inks() {
    std::string inks = kInks;
    return inks.replace(inks.find("RASTER"), 6, RasterImage());
}

// Three inks on three objects and a text the export outlines, for the runs that fail one host
// call each.
const char kSmall[] = R"(
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 h100 v-100 h-100 Z' fill='#eee' qm:fill-custom='RawWhite'/>
    <path d='M10 -10 h60 v-60 h-60 Z' fill='#c33'/>
    <text x='20' y='-80' font-size='12' fill='#000'>Ab</text>
    <path d='M5 -5 h90 v-90 h-90 Z' fill='none' stroke='#0f0' qm:stroke-custom='CutContour'/>
  </g></svg>)";

// The files of a folder with their contents, but for the lines that name the time of writing.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string text = epstest::ReadFile(entry.path().string()), kept;
        for (size_t at = 0; at < text.size();) {
            size_t end = std::min(text.find('\n', at), text.size());
            if (text.compare(at, 16, "%%CreationDate: ") != 0) kept.append(text, at, end + 1 - at);
            at = end + 1;
        }
        files[entry.path().filename().string()] = kept;
    }
    return files;
}

double Ink(const Plane& plane) {
    return std::accumulate(plane.values.begin(), plane.values.end(), 0.0);
}

struct OutputRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "job.svg";
    std::string prefs = temp / "prefs.json";
    std::filesystem::path out = temp.path() / "out";
    void SetUp() override {
        epstest::WriteFile(input, std::string(kHead) + Inks());
        std::filesystem::create_directory(out);
    }
    // The files written into out/, sorted.
    std::vector<std::string> Written() { return qmrun::FileNames(out); }
    QmhostResult Output(bool layered, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {
            "--prefs", prefs,
            "--pref",  std::string("Quillmarch.PrintLayerCheck=") + (layered ? "true" : "false"),
            "--clock", "14:25:30"};
        args.insert(args.end(), extra.begin(), extra.end());
        for (const std::string& a :
             {std::string("--open"), input, std::string("--save"), temp / "before.svg",
              std::string("--menu"), std::string("Quillmarch Quillmarch Output"),
              std::string("--save"), temp / "after.svg"})
            args.push_back(a);
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, StatusOfCompleteRun(run)) << run.err;
        return run;
    }
    void ExpectDocumentUnchanged() {
        EXPECT_EQ(epstest::ReadFile(temp / "before.svg"), epstest::ReadFile(temp / "after.svg"));
    }
};

TEST_F(OutputRun, LayeredExportWritesOneFilePerInkInOrder) {
    QmhostResult run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    const std::vector<std::string> expected = {
        "job_QM_LAYER_06_142530_01_01.eps", "job_QM_LAYER_06_142530_02_03.eps",
        "job_QM_LAYER_06_142530_03_05.eps", "job_QM_LAYER_06_142530_04_04.eps",
        "job_QM_LAYER_06_142530_05_02.eps", "job_QM_LAYER_06_142530_06_99.eps"};
    ASSERT_EQ(Written(), expected);
    ExpectDocumentUnchanged();

    // The plates each file may ink; the cut file holds the whole picture.
    const std::vector<std::vector<std::string>> inks = {{"RawWhite"},
                                                        {"ORV_EM_01"},
                                                        {"Cyan", "Magenta", "Yellow", "Black"},
                                                        {"L-01B", "RVW-MT-12B"},
                                                        {"RawClear"},
                                                        {}};
    for (size_t i = 0; i < expected.size(); ++i) {
        std::string log;
        EXPECT_TRUE(
            epstest::RunGhostscript((out / expected[i]).string(), {"-sDEVICE=nullpage"}, &log))
            << expected[i] << ": " << log;
        std::map<std::string, Plane> plates = epstest::Separate((out / expected[i]).string());
        if (inks[i].empty()) {
            EXPECT_GT(Ink(plates["CutContour"]), 0) << expected[i];
            EXPECT_GT(Ink(plates["Cyan"]), 0) << expected[i];
            continue;
        }
        double own = 0;
        for (const auto& [name, plane] : plates) {
            bool allowed = std::find(inks[i].begin(), inks[i].end(), name) != inks[i].end();
            if (allowed) {
                own += Ink(plane);
            } else {
                EXPECT_EQ(Ink(plane), 0) << expected[i] << " inks " << name;
            }
        }
        EXPECT_GT(own, 0) << expected[i];
    }
    std::string stored = epstest::ReadFile(prefs);
    EXPECT_NE(stored.find("\"QMEpsFilePath\": \"" + out.string() + "/\""), std::string::npos)
        << stored;
}

// A file that cannot be written whole (here: past the size qmhost may write, as on a full disk)
// is reported by the host with its cause, and the command adds no number of its own.
TEST_F(OutputRun, AFileThatCannotBeWrittenIsReportedWithItsCause) {
    QmhostLimits limits;
    limits.file_bytes = 900; // each file takes more, the preferences less
    QmhostResult run = RunQmhost({"--prefs", prefs, "--pref", "Quillmarch.PrintLayerCheck=true",
                                  "--clock", "14:25:30", "--open", input, "--save-file",
                                  (out / "job.eps").string(), "--menu",
                                  "Quillmarch Quillmarch Output"},
                                 limits);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("alert: The document could not be written to " + out.string() +
                           "/job_QM_LAYER_06_142530_01_01.eps: File too large\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("An error occurred"), std::string::npos) << run.err;
    EXPECT_TRUE(Written().empty());
}

TEST_F(OutputRun, WholeDocumentIsOneFileUnderTheChosenName) {
    Output(false, {"--save-file", (out / "whole.eps").string()});
    ASSERT_EQ(Written(), std::vector<std::string>{"whole.eps"});
    ExpectDocumentUnchanged();
    std::map<std::string, Plane> plates = epstest::Separate((out / "whole.eps").string());
    for (const char* ink : {"RawWhite", "CutContour", "L-01B", "RawClear", "Cyan"})
        EXPECT_GT(Ink(plates[ink]), 0) << ink;
}

TEST_F(OutputRun, CancelWritesAndReportsNothing) {
    for (bool layered : {false, true}) {
        QmhostResult run = Output(layered);
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        EXPECT_TRUE(Written().empty());
        ExpectDocumentUnchanged();
    }
}

TEST_F(OutputRun, RefusalsComeBeforeTheDialog) {
    const struct {
        const char* name;
        std::string body;
        const char* alert;
    } cases[] = {
        {"empty artwork",
         "<g inkscape:groupmode='layer' inkscape:label='A'><path d='M0 0 h0.5 v-0.5 Z' "
         "fill='#000'/></g></svg>",
         "alert: "},
        {"a gradient of two spot colours",
         "<g inkscape:groupmode='layer' inkscape:label='A'><path d='M0 0 h60 v-60 h-60 Z' "
         "fill='#39f' qm:fill-gradient='1' qm:fill-gradient-paint='0 0 0 60 0 0 1 0 0 1 0 0'/>"
         "</g></svg>",
         "alert: A gradient uses a special ink"},
    };
    for (const auto& c : cases) {
        std::string head = kHead;
        head.insert(head.find("</qm:document>"),
                    "<qm:gradient name='mixed' type='linear'><qm:stop ramp='0' custom='RawWhite'/>"
                    "<qm:stop ramp='100' custom='L-01B'/></qm:gradient>");
        epstest::WriteFile(input, head + c.body);
        QmhostResult run = Output(true, {"--save-file", (out / "refused.eps").string()});
        EXPECT_NE(run.err.find(c.alert), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(Written().empty()) << c.name;
        ExpectDocumentUnchanged();
    }
}

TEST_F(OutputRun, NamesThatDoNotFitAreRefusedNotCut) {
    // The chosen name fits; the names of the layered files would not.
    std::string folder = out.string() + "/";
    folder += std::string(240 - folder.size(), 'f');
    ASSERT_LT(folder.size() + 8, 260u);
    ASSERT_GT(folder.size() + 33, 259u);
    std::filesystem::create_directory(folder);
    QmhostResult run = Output(true, {"--save-file", folder + "/job.eps"});
    EXPECT_NE(run.err.find("alert: The file name is too long."), std::string::npos) << run.err;
    // A batch script sees the failure.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("qmhost: --menu Quillmarch Quillmarch Output reported an error: The "
                           "file name is too long."),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    ExpectDocumentUnchanged();

    // A chosen name longer than the dialog's buffer is refused too, not taken as a cancel, and
    // its folder is not stored.
    std::string before = epstest::ReadFile(prefs);
    run = Output(true, {"--save-file", out.string() + "/" + std::string(300, 'n') + ".eps"});
    EXPECT_NE(run.err.find("alert: The file name is too long."), std::string::npos) << run.err;
    EXPECT_EQ(epstest::ReadFile(prefs), before);
    ExpectDocumentUnchanged();
}

// A clipping group inside a plain group, holding four inks; beside it a fifth ink. The squares
// in the clipping group reach from y 80 above the clip's top at 100, so their clipped parts
// must stay blank in every file.
const char kClippedInks[] = R"(
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <g>
      <clipPath id='k'><rect x='0' y='-100' width='200' height='100' fill='none'/></clipPath>
      <g clip-path='url(#k)'>
        <path d='M10 -80 h40 v-40 h-40 Z' fill='#eee' qm:fill-custom='RawWhite'/>
        <path d='M60 -80 h40 v-40 h-40 Z' fill='#c33'/>
        <path d='M110 -80 h40 v-40 h-40 Z' fill='#39f' qm:fill-custom='L-01B'/>
        <path d='M160 -80 h30 v-40 h-30 Z' fill='#cc9' qm:fill-custom='RVW-MT-05C'/>
      </g>
      <path d='M10 -150 h40 v-40 h-40 Z' fill='#ddd' qm:fill-custom='RawClear'/>
    </g>
  </g></svg>)";

double InkAt(std::map<std::string, Plane>& plates, double x, double y) {
    double ink = 0;
    for (const auto& [name, plane] : plates)
        ink += std::max(0.0, plane.At(x, y));
    return ink;
}

TEST_F(OutputRun, ClippedArtGoesIntoTheFileOfItsOwnInkOnly) {
    std::string head = kHead;
    head.insert(head.find("</qm:document>"), "<qm:custom-color name='RVW-MT-05C' cmyk='0 0 1 0'/>");
    epstest::WriteFile(input, head + kClippedInks);
    QmhostResult run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    const struct {
        const char* file;
        std::vector<std::string> inks;
        double x; // where the file's ink is, below the clip's top
    } files[] = {
        {"job_QM_LAYER_05_142530_01_01.eps", {"RawWhite"}, 30},
        {"job_QM_LAYER_05_142530_02_03.eps", {"ORV_EM_01"}, 175},
        {"job_QM_LAYER_05_142530_03_05.eps", {"Cyan", "Magenta", "Yellow", "Black"}, 80},
        {"job_QM_LAYER_05_142530_04_04.eps", {"L-01B", "RVW-MT-05C"}, 130},
        {"job_QM_LAYER_05_142530_05_02.eps", {"RawClear"}, 30},
    };
    std::vector<std::string> expected;
    for (const auto& f : files)
        expected.push_back(f.file);
    ASSERT_EQ(Written(), expected);
    ExpectDocumentUnchanged();
    for (const auto& f : files) {
        std::map<std::string, Plane> plates = epstest::Separate((out / f.file).string());
        double own = 0;
        for (const auto& [name, plane] : plates) {
            if (std::find(f.inks.begin(), f.inks.end(), name) != f.inks.end()) {
                own += Ink(plane);
            } else {
                EXPECT_EQ(Ink(plane), 0) << f.file << " inks " << name;
            }
        }
        EXPECT_GT(own, 0) << f.file;
        const double y = f.inks[0] == "RawClear" ? 170 : 90;
        EXPECT_GT(InkAt(plates, f.x, y), 0) << f.file;
        // Nothing above the clip's top, wherever a square reaches.
        for (double x : {30, 80, 130, 175})
            EXPECT_EQ(InkAt(plates, x, 110), 0) << f.file << " at " << x;
    }
}

// Two flags whose stripes reach past their clips to either side: in A, stripes two groups deep
// and a white one deeper still; in B, stripes directly in the clipping group. A line below them
// widens the page, so ink outside a clip would show.
const char kFlags[] = R"(
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <clipPath id='a'><rect x='0' y='-100' width='150' height='100' fill='none'/></clipPath>
    <g clip-path='url(#a)'>
      <g><g>
        <path d='M-50 0 h250 v-20 h-250 Z' fill='#c33'/>
        <path d='M-50 -20 h250 v-20 h-250 Z' fill='#3c3'/>
        <path d='M-50 -40 h250 v-20 h-250 Z' fill='#33c'/>
        <path d='M-50 -60 h250 v-20 h-250 Z' fill='#cc3'/>
      </g></g>
      <g><g><path d='M-50 -80 h250 v-20 h-250 Z' fill='#eee' qm:fill-custom='RawWhite'/></g></g>
    </g>
    <clipPath id='b'><rect x='0' y='-200' width='150' height='80' fill='none'/></clipPath>
    <g clip-path='url(#b)'>
      <path d='M-50 -120 h250 v-20 h-250 Z' fill='#c33'/>
      <path d='M-50 -140 h250 v-20 h-250 Z' fill='#3c3'/>
      <path d='M-50 -160 h250 v-40 h-250 Z' fill='#33c'/>
    </g>
    <path d='M-60 -215 h320 v-5 h-320 Z' fill='#000'/>
  </g></svg>)";

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Every file prints each stripe inside its flag's clip only, as the document shows it, and
// holds each flag that has art of its ink once, whatever number of stripes it holds.
TEST_F(OutputRun, ClippedArtPrintsClippedOnceAtAnyDepth) {
    epstest::WriteFile(input, std::string(kHead) + kFlags);
    QmhostResult run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    const std::vector<std::string> files = {"job_QM_LAYER_02_142530_01_01.eps",
                                            "job_QM_LAYER_02_142530_02_05.eps"};
    ASSERT_EQ(Written(), files);
    ExpectDocumentUnchanged();
    const struct {
        size_t clips;
        std::vector<double> inked; // heights of the stripes the file prints
    } expected[] = {{1, {90}}, {2, {10, 30, 50, 70, 130, 150, 180}}};
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const std::string eps = epstest::ReadFile(out / files[i]);
        EXPECT_EQ(Count(eps, "\nW n\n"), expected[i].clips);
        std::map<std::string, Plane> plates = epstest::Separate((out / files[i]).string());
        for (double y : expected[i].inked) {
            EXPECT_GT(InkAt(plates, 75, y), 0) << "at 75," << y;
            for (double x : {-40.0, -10.0, 160.0, 190.0})
                EXPECT_EQ(InkAt(plates, x, y), 0) << "at " << x << "," << y;
        }
    }
}

// Art the user hid deep in groups, and a visible layer that does not print: neither gets a file
// nor ink, as in the whole-document file.
TEST_F(OutputRun, HiddenAndUnprintedArtStaysOutOfTheFiles) {
    epstest::WriteFile(input, std::string(kHead) + R"(
  <g inkscape:groupmode='layer' inkscape:label='Notes' qm:printed='false'>
    <path d='M100 0 h40 v-40 h-40 Z' fill='#ddd' qm:fill-custom='RawClear'/></g>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 h40 v-40 h-40 Z' fill='#c33'/>
    <g display='none'><g><g>
      <path d='M50 0 h40 v-40 h-40 Z' fill='#c33'/>
      <path d='M50 -50 h40 v-40 h-40 Z' fill='#39f' qm:fill-custom='L-01B'/>
    </g></g></g>
  </g></svg>)");
    QmhostResult run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    ASSERT_EQ(Written(), std::vector<std::string>{"job_QM_LAYER_01_142530_01_05.eps"});
    ExpectDocumentUnchanged();
    std::map<std::string, Plane> plates =
        epstest::Separate((out / "job_QM_LAYER_01_142530_01_05.eps").string());
    EXPECT_GT(InkAt(plates, 20, 20), 0);
    for (const auto& [x, y] : {std::pair{70.0, 20.0}, {70.0, 70.0}, {120.0, 20.0}})
        EXPECT_EQ(InkAt(plates, x, y), 0) << x << "," << y;
}

// The box a file's header gives: left, bottom, right, top.
std::array<double, 4> HeaderBox(const std::string& eps) {
    std::array<double, 4> box{};
    const std::string key = "%%HiResBoundingBox:";
    size_t at = eps.find(key);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
        std::istringstream in(eps.substr(at + key.size(), 200));
        in >> box[0] >> box[1] >> box[2] >> box[3];
    }
    return box;
}

// Text counts as art with the bounds of its glyphs, and a thick stroke with its width: text
// alone can be output, and text or a stroke beyond the other art gives every file of one
// export the same box, which holds them.
TEST_F(OutputRun, TextAndStrokesAtTheEdgeKeepOneBoxForEveryFile) {
    epstest::WriteFile(input, std::string(kHead) + R"(
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 h100 v-100 h-100 Z' fill='#eee' qm:fill-custom='RawWhite'/>
    <path d='M0 -110 h100 v-50 h-100 Z' fill='none' stroke='#39f' stroke-width='10'
          qm:stroke-custom='L-01B'/>
    <text x='150' y='-20' font-size='30' fill='#c33'>Wide</text>
  </g></svg>)");
    QmhostResult run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    std::vector<std::string> files = Written();
    ASSERT_EQ(files.size(), 3u);
    const std::array<double, 4> first = HeaderBox(epstest::ReadFile(out / files[0]));
    for (const std::string& file : files)
        EXPECT_EQ(HeaderBox(epstest::ReadFile(out / file)), first) << file;
    EXPECT_NEAR(first[0], -5, 0.01) << "the stroke's outer half";
    EXPECT_NEAR(first[3], 165, 0.01) << "the stroke's outer half";
    EXPECT_GT(first[2], 200) << "the text";

    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    epstest::WriteFile(input, std::string(kHead) + R"(
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <text x='20' y='-20' font-size='30' fill='#c33'>Text</text>
  </g></svg>)");
    run = Output(true, {"--save-file", (out / "job.eps").string()});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    EXPECT_EQ(Written().size(), 1u);
}

// The folder of the chosen name is only remembered: a store that refuses it loses no file.
TEST_F(OutputRun, AFolderThatCannotBeStoredStillWritesTheFile) {
    epstest::WriteFile(input, std::string(kHead) + kSmall);
    std::vector<std::string> base = {"--prefs", prefs, "--pref", "Quillmarch.PrintLayerCheck=false",
                                     "--open", input};
    std::vector<std::string> logged = base;
    for (const std::string& a : {std::string("--save-file"), (out / "logged.eps").string(),
                                 std::string("--log-calls"), temp / "calls.log",
                                 std::string("--menu"), std::string("Quillmarch Quillmarch Output")})
        logged.push_back(a);
    ASSERT_EQ(RunQmhost(logged).status, 0);
    long position = 0;
    for (const CountedCall& call : CountedCalls(epstest::ReadFile(temp / "calls.log")))
        if (call.function.find("PutStringPreference") != std::string::npos) position = call.position;
    ASSERT_GT(position, 0);
    std::filesystem::remove(out / "logged.eps");
    std::vector<std::string> args = base;
    for (const std::string& a :
         {std::string("--save-file"), (out / "job.eps").string(), std::string("--fail-call"),
          std::to_string(position), std::string("--menu"),
          std::string("Quillmarch Quillmarch Output")})
        args.push_back(a);
    QmhostResult run = RunQmhost(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    EXPECT_EQ(Written(), std::vector<std::string>{"job.eps"});
}

// The sweep takes minutes: its positions are run in shares, a test case each.
constexpr int kSweepShares = 3;
struct OutputFailures : OutputRun, ::testing::WithParamInterface<int> {};

// A failure at each counted host call of the layered export: never a crash, and the document
// saves as it was; a failure passed over writes every file as a run without failures does, so
// none that changes what is written goes unreported. Only the final undo, where it fails, leaves
// the document changed (its text outlined), and says so.
TEST_P(OutputFailures, AFailureAtEveryHostCallLeavesTheDocumentAsItWas) {
    epstest::WriteFile(input, std::string(kHead) + kSmall);
    std::vector<std::string> base = {"--prefs", prefs,
                                     "--pref",  "Quillmarch.PrintLayerCheck=true",
                                     "--clock", "14:25:30",
                                     "--open",  input,
                                     "--save",  temp / "before.svg"};
    std::vector<std::string> logged = base;
    for (const std::string& a :
         {std::string("--save-file"), (out / "job.eps").string(), std::string("--log-calls"),
          temp / "calls.log", std::string("--menu"), std::string("Quillmarch Quillmarch Output")})
        logged.push_back(a);
    ASSERT_EQ(RunQmhost(logged).status, 0);
    const std::map<std::string, std::string> clean = FilesIn(out);
    ASSERT_EQ(clean.size(), 3u);
    // The positions to fail: the first and last call of every host function the export uses,
    // and forty more spread over the rest; the calls in between repeat per object and file.
    const std::string log = epstest::ReadFile(temp / "calls.log");
    const std::set<long> positions = SweepPositions(log, 0, 40);
    ASSERT_GT(*positions.rbegin(), 50);
    long undo = 0;
    for (const CountedCall& call : CountedCalls(log))
        if (call.function == "AI Undo Suite\tUndoChanges") undo = call.position;
    const std::string before = epstest::ReadFile(temp / "before.svg");
    std::printf("%zu of %ld positions\n", positions.size(), *positions.rbegin());
    SweepFailures(
        SweepShare(positions, GetParam(), kSweepShares),
        [&](long n) {
            std::string folder = temp / ("f" + std::to_string(n));
            std::filesystem::create_directory(folder);
            std::vector<std::string> args = base;
            for (const std::string& a :
                 {std::string("--save-file"), folder + "/job.eps", std::string("--fail-call"),
                  std::to_string(n), std::string("--menu"),
                  std::string("Quillmarch Quillmarch Output"), std::string("--save"),
                  folder + "/after.svg"})
                args.push_back(a);
            return RunQmhost(args);
        },
        [&](long n, const QmhostResult& run) {
            ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << "call " << n << ": " << run.err;
            const std::string folder = temp / ("f" + std::to_string(n));
            const bool reported = run.err.find("alert:") != std::string::npos;
            const std::string function = FunctionAt(log, n);
            if (n == undo) {
                EXPECT_TRUE(reported) << "call " << n << ": " << run.err;
            } else {
                EXPECT_EQ(epstest::ReadFile(folder + "/after.svg"), before)
                    << "call " << n << " (" << function << "): " << run.err;
            }
            std::filesystem::remove(folder + "/after.svg");
            if (!reported) {
                EXPECT_TRUE(FilesIn(folder) == clean)
                    << "call " << n << " (" << function << ") was passed over but wrote other files";
            }
        });
}
INSTANTIATE_TEST_SUITE_P(Shares, OutputFailures, ::testing::Range(0, kSweepShares));

} // namespace
