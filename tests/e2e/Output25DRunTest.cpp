// "Quillmarch 2.5D QM Output" run through qmhost with its dialog answered OK: the ink files and
// the relief file in their order and names, each ink on its own plates, the document left as it
// was, and a failure injected over the export's host calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <numeric>
#include <set>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using epstest::Plane;

// Process colours only: a square at the origin (so the EPS page starts there), in a clipping
// group a square of which the clip shows only the lower half, and a ring (a compound path of
// two squares). The standard relief colour is there already, edited by the user.
const char kRelief[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <qm:document><qm:custom-color name='OrvEmboss_Clear' cmyk='0.9 0 0.6 0'/></qm:document>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 h100 v-100 h-100 Z' fill='#e33'/>
    <clipPath id='c'><rect x='110' y='-70' width='60' height='30' fill='none'/></clipPath>
    <g clip-path='url(#c)'><path d='M110 -40 h60 v-60 h-60 Z' fill='#36c'/></g>
    <path d='M110 -140 h60 v-50 h-60 Z M125 -155 h30 v-20 h-30 Z' fill='#3a3'
          fill-rule='evenodd'/>
  </g></svg>)";

double Ink(const Plane& plane) {
    return std::accumulate(plane.values.begin(), plane.values.end(), 0.0);
}

struct Output25DRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "relief.svg";
    std::filesystem::path out = temp.path() / "out";
    void SetUp() override {
        epstest::WriteFile(input, kRelief);
        std::filesystem::create_directory(out);
    }
    std::vector<std::string> Written() { return qmrun::FileNames(out); }
    std::vector<std::string> Base(std::vector<std::string> prefs, const char* answer = "ok") {
        std::vector<std::string> args = {
            "--prefs", temp / "prefs.json", "--pref",    "Quillmarch.OnlineInfoCheck=false",
            "--clock", "09:05:07",          "--dialogs", answer};
        for (const std::string& p : prefs)
            args.insert(args.end(), {"--pref", "Quillmarch." + p});
        args.insert(args.end(), {"--open", input, "--save", temp / "before.svg", "--select-all"});
        return args;
    }
    QmhostResult Export(std::vector<std::string> prefs, const std::string& chosen) {
        std::vector<std::string> args = Base(prefs);
        if (!chosen.empty()) args.insert(args.end(), {"--save-file", chosen});
        args.insert(args.end(),
                    {"--menu", "Quillmarch 2.5D QM Output", "--save", temp / "after.svg"});
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(epstest::ReadFile(temp / "before.svg"), epstest::ReadFile(temp / "after.svg"))
            << "the document changed";
        return run;
    }
};

TEST_F(Output25DRun, InkFilesAndTheReliefFileInTheirOrder) {
    const struct {
        std::vector<std::string> prefs;
        std::vector<std::string> files;
        const char* spot;
        const char* cmyk; // the spot's values the RIP is told
        size_t relief;    // index of the relief file
    } cases[] = {
        // Standard mode: the relief after the (absent) top white, so after process; the
        // user's edit of its colour set back for the file.
        {{},
         {"relief_QM_LAYER_02_090507_01_05.eps", "relief_QM_LAYER_02_090507_02_300311.eps"},
         "OrvEmboss_Clear",
         "0.2500 0.2500 0.0000 0.0000",
         1},
        // High speed: after the (absent) silver, so first.
        {{"25DQMOutputMode=2", "25DQMOutputLayer=5", "25DQMOutputShape=2", "25DQMOutputOrder=2"},
         {"relief_QM_LAYER_02_090507_01_300522.eps", "relief_QM_LAYER_02_090507_02_05.eps"},
         "OrvEmboss_Color",
         "1.0000 1.0000 1.0000 1.0000",
         0},
        // Stored values outside their ranges read as the defaults (10 layers is too many in
        // high speed, shape 4 and order 0 do not exist).
        {{"25DQMOutputMode=2", "25DQMOutputLayer=10", "25DQMOutputShape=4", "25DQMOutputOrder=0"},
         {"relief_QM_LAYER_02_090507_01_300311.eps", "relief_QM_LAYER_02_090507_02_05.eps"},
         "OrvEmboss_Color",
         "1.0000 1.0000 1.0000 1.0000",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files[c.relief]);
        for (const auto& entry : std::filesystem::directory_iterator(out))
            std::filesystem::remove(entry.path());
        QmhostResult run = Export(c.prefs, (out / "relief.eps").string());
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        ASSERT_EQ(Written(), c.files);
        for (size_t i = 0; i < c.files.size(); ++i) {
            std::map<std::string, Plane> plates = epstest::Separate((out / c.files[i]).string());
            double process = 0;
            for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"})
                process += Ink(plates[ink]);
            if (i != c.relief) {
                EXPECT_GT(process, 0);
                EXPECT_EQ(plates.count(c.spot), 0u);
                continue;
            }
            // The relief plate alone, where the selected paths show: the square, and of the
            // clipped square only what the clip shows.
            EXPECT_EQ(process, 0);
            const std::string eps = epstest::ReadFile((out / c.files[i]).string());
            EXPECT_NE(eps.find("%%CMYKCustomColor: " + std::string(c.cmyk) + " (" + c.spot + ")"),
                      std::string::npos)
                << eps.substr(0, 600);
            ASSERT_EQ(plates.count(c.spot), 1u);
            const Plane& relief = plates[c.spot];
            EXPECT_GT(relief.At(50, 50), 0.9);
            EXPECT_GT(relief.At(140, 55), 0.9);
            EXPECT_EQ(relief.At(140, 90), 0) << "outside the clip";
            EXPECT_EQ(relief.At(105, 50), 0) << "between the shapes";
            // The ring as one shape: its parts are not filled on their own.
            EXPECT_GT(relief.At(117, 165), 0.9);
            EXPECT_EQ(relief.At(140, 165), 0) << "the ring's hole";
        }
    }
}

// The relief takes the art the ink files print: a selected path on a layer that does not print
// gets no relief, and paths two groups deep in a clipping group rise only where the clip shows
// them, from one copy of the group.
TEST_F(Output25DRun, TheReliefTakesThePrintedArtClipped) {
    epstest::WriteFile(input, R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Notes' qm:printed='false'>
    <path d='M10 -150 h40 v-40 h-40 Z' fill='#3c3'/></g>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 h20 v-20 h-20 Z' fill='#e33'/>
    <path d='M180 -180 h20 v-20 h-20 Z' fill='#e33'/>
    <clipPath id='c'><rect x='60' y='-100' width='80' height='60' fill='none'/></clipPath>
    <g clip-path='url(#c)'><g><g>
      <path d='M30 -40 h140 v-30 h-140 Z' fill='#36c'/>
      <path d='M30 -70 h140 v-30 h-140 Z' fill='#c63'/>
    </g></g></g>
  </g></svg>)");
    QmhostResult run = Export({}, (out / "relief.eps").string());
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    const std::string file = "relief_QM_LAYER_02_090507_02_300311.eps";
    ASSERT_EQ(Written(),
              (std::vector<std::string>{"relief_QM_LAYER_02_090507_01_05.eps", file}));
    const std::string eps = epstest::ReadFile(out / file);
    size_t clips = 0;
    for (size_t at = eps.find("\nW n\n"); at != std::string::npos; at = eps.find("\nW n\n", at + 1))
        ++clips;
    EXPECT_EQ(clips, 1u);
    std::map<std::string, Plane> plates = epstest::Separate((out / file).string());
    ASSERT_EQ(plates.count("OrvEmboss_Clear"), 1u);
    const Plane& relief = plates["OrvEmboss_Clear"];
    EXPECT_GT(relief.At(10, 10), 0.9);
    EXPECT_EQ(relief.At(30, 170), 0) << "the layer that does not print";
    for (double y : {55.0, 85.0}) {
        EXPECT_GT(relief.At(100, y), 0.9) << y;
        for (double x : {40.0, 160.0})
            EXPECT_EQ(relief.At(x, y), 0) << "outside the clip at " << x << "," << y;
    }
}

// The settings chosen in the dialog as a user chooses them, by pressing its items: high speed
// (16) cuts the stored 10 layers to 6, shape 2 (9), order 2 (13), then Output (1). The file
// names carry what was pressed; high speed puts the relief file first.
TEST_F(Output25DRun, SettingsPressedInTheDialogNameTheReliefFile) {
    std::vector<std::string> args = {"--prefs",   temp / "prefs.json",
                                      "--pref",    "Quillmarch.OnlineInfoCheck=false",
                                      "--pref",    "Quillmarch.25DQMOutputLayer=10",
                                      "--clock",   "09:05:07",
                                      "--open",    input,
                                      "--save",    temp / "before.svg",
                                      "--select-all"};
    for (const char* press : {"item:16", "item:9", "item:13", "item:1"})
        args.insert(args.end(), {"--dialogs", press});
    args.insert(args.end(), {"--save-file", (out / "relief.eps").string(), "--menu",
                             "Quillmarch 2.5D QM Output", "--save", temp / "after.svg"});
    QmhostResult run = RunQmhost(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    EXPECT_EQ(epstest::ReadFile(temp / "before.svg"), epstest::ReadFile(temp / "after.svg"));
    ASSERT_EQ(Written(), (std::vector<std::string>{"relief_QM_LAYER_02_090507_01_300622.eps",
                                                   "relief_QM_LAYER_02_090507_02_05.eps"}));
    std::map<std::string, Plane> plates =
        epstest::Separate((out / "relief_QM_LAYER_02_090507_01_300622.eps").string());
    ASSERT_EQ(plates.count("OrvEmboss_Color"), 1u);
    EXPECT_GT(plates["OrvEmboss_Color"].At(50, 50), 0.9);
}

TEST_F(Output25DRun, ACancelledSaveDialogWritesAndReportsNothing) {
    QmhostResult run = Export({}, "");
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
    EXPECT_TRUE(Written().empty());
}

// The files of a folder by name, with what they hold but the time they were written at.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string text = epstest::ReadFile(entry.path().string());
        const size_t date = text.find("%%CreationDate:");
        if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
        files[entry.path().filename().string()] = text;
    }
    return files;
}

std::string Names(const std::map<std::string, std::string>& files) {
    std::string names;
    for (const auto& [name, text] : files)
        names += name + " ";
    return names;
}

// The sweep takes minutes: its positions are run in shares, a test case each.
constexpr int kSweepShares = 3;
struct Output25DFailures : Output25DRun, ::testing::WithParamInterface<int> {};

// A failure over the export's counted host calls (the first and last call of each host
// function and sixty more spread over the rest, as the files repeat the same calls): never a
// crash, and the document always saves as it was, the export's changes undone; except where
// the failing call is an undo, which leaves what it could not undo. Either the failure is
// reported, and no file is left that a run without it would not write in full, or it is passed
// over and every file is written as without it.
TEST_P(Output25DFailures, AFailureAnywhereIsReportedOrPassedOverAndUndone) {
    std::vector<std::string> logged = Base({});
    logged.insert(logged.end(), {"--save-file", (out / "relief.eps").string(), "--log-calls",
                                 temp / "calls.log", "--menu", "Quillmarch 2.5D QM Output"});
    ASSERT_EQ(RunQmhost(logged).status, 0);
    std::string log = epstest::ReadFile(temp / "calls.log");
    const std::string before = epstest::ReadFile(temp / "before.svg");
    const std::map<std::string, std::string> written = FilesIn(out);
    ASSERT_EQ(written.size(), 2u);
    std::set<long> positions = SweepPositions(log, 150, 60);
    std::printf("%zu positions\n", positions.size());
    SweepFailures(
        SweepShare(positions, GetParam(), kSweepShares),
        [&](long n) {
            std::string folder = temp / ("f" + std::to_string(n));
            std::filesystem::create_directory(folder);
            std::vector<std::string> args = {"--prefs",
                                             temp / "prefs.json",
                                             "--pref",
                                             "Quillmarch.OnlineInfoCheck=false",
                                             "--clock",
                                             "09:05:07",
                                             "--dialogs",
                                             "ok",
                                             "--open",
                                             input,
                                             "--select-all",
                                             "--save-file",
                                             folder + "/relief.eps",
                                             "--fail-call",
                                             std::to_string(n),
                                             "--menu",
                                             "Quillmarch 2.5D QM Output",
                                             "--save",
                                             folder + "/after.svg"};
            return RunQmhost(args);
        },
        [&](long n, const QmhostResult& run) {
            std::string function = FunctionAt(log, n);
            const std::string where = "call " + std::to_string(n) + " " + function + ": " + run.err;
            ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << where;
            const std::filesystem::path folder = temp.path() / ("f" + std::to_string(n));
            const std::string after = epstest::ReadFile((folder / "after.svg").string());
            std::filesystem::remove(folder / "after.svg");
            std::map<std::string, std::string> files = FilesIn(folder);
            if (function == "AI Undo Suite\tUndoChanges") return;
            EXPECT_EQ(after, before) << where;
            if (run.err.find("alert:") == std::string::npos) {
                EXPECT_TRUE(files == written) << Names(files) << "written by " << where;
                return;
            }
            for (const auto& [name, bytes] : files) {
                auto reference = written.find(name);
                EXPECT_TRUE(reference != written.end() && reference->second == bytes)
                    << name << " left by " << where;
            }
        });
}
INSTANTIATE_TEST_SUITE_P(Shares, Output25DFailures, ::testing::Range(0, kSweepShares));

} // namespace
