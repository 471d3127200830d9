// "Quillmarch Cutline" run through qmhost as a user runs it: the saved document, the plates a
// RIP sees in the exported EPS, and a failure injected at every host call of the command.
#include <gtest/gtest.h>

#include <future>
#include <numeric>

#include "DocumentFiles.h"

#include "EpsTestSupport.h"
#include "QmhostRun.h"

namespace {

using epstest::Plane;

// Paths only, the first with a corner at the origin so the EPS page starts there (outlines on
// the page's top and right edges would fall outside it): a filled
// square, a stroked open path, and a group of two filled triangles.
const char kPathsOnly[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 L0 -60 L60 -60 L60 0 Z' fill='#e33'/>
    <path d='M80 -10 L150 -10 L150 -80' fill='none' stroke='#33e' stroke-width='4'/>
    <g><path d='M20 -100 L60 -100 L40 -140 Z' fill='#3a3'/>
       <path d='M100 -100 L160 -100 L130 -140 Z' fill='#333'/></g>
  </g></svg>)";

double Ink(const Plane& plane) {
    return std::accumulate(plane.values.begin(), plane.values.end(), 0.0);
}

// The most ink within 2 pt of the point.
double InkNear(const Plane& plane, double x, double y) {
    double most = 0;
    for (double dx = -2; dx <= 2; dx += 0.5)
        for (double dy = -2; dy <= 2; dy += 0.5)
            most = std::max(most, plane.At(x + dx, y + dy));
    return most;
}

struct CutlineRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "paths.svg";
    void SetUp() override { epstest::WriteFile(input, kPathsOnly); }
    QmhostResult Run(std::vector<std::string> args) {
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return run;
    }
};

TEST_F(CutlineRun, EveryPathIsCutAndNothingIsPrinted) {
    Run({"--open", input, "--select-all", "--menu", "Quillmarch Cutline", "--save",
         temp / "cut.svg", "--export-eps", temp / "cut.eps"});
    std::string saved = epstest::ReadFile(temp / "cut.svg");
    EXPECT_NE(saved.find("<qm:custom-color name=\"CutContour\" cmyk=\"1 0 1 0\"/>"),
              std::string::npos)
        << saved;
    size_t tags = 0, cuts = 0;
    for (size_t at = 0; (at = saved.find("QuillmarchExtractFrameTag", at)) != std::string::npos;
         ++at)
        ++tags;
    for (size_t at = 0;
         (at = saved.find("qm:stroke-custom=\"CutContour\"", at)) != std::string::npos; ++at)
        ++cuts;
    EXPECT_EQ(tags, 4u);
    EXPECT_EQ(cuts, 4u);
    EXPECT_EQ(saved.find("fill=\"#"), std::string::npos) << "a path kept its fill";

    std::map<std::string, Plane> plates = epstest::Separate(temp / "cut.eps");
    ASSERT_EQ(plates.count("CutContour"), 1u);
    for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"})
        EXPECT_EQ(Ink(plates[process]), 0) << process;
    const Plane& cut = plates["CutContour"];
    // A point on each outline is cut; the inside of the square is not.
    const double on_outlines[][2] = {{30, 60},  {0, 30},    {115, 10}, {150, 45},
                                     {40, 100}, {130, 100}, {30, 120}, {115, 120}};
    for (const auto& p : on_outlines)
        EXPECT_GT(InkNear(cut, p[0], p[1]), 0.5) << p[0] << "," << p[1];
    EXPECT_EQ(cut.At(30, 30), 0);
}

TEST_F(CutlineRun, TwiceIsOnce) {
    Run({"--open", input, "--select-all", "--menu", "Quillmarch Cutline", "--save",
         temp / "once.svg"});
    Run({"--open", input, "--select-all", "--menu", "Quillmarch Cutline", "--menu",
         "Quillmarch Cutline", "--save", temp / "twice.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "once.svg"), epstest::ReadFile(temp / "twice.svg"));
}

TEST_F(CutlineRun, NothingSelectedSaysSoAndChangesNothing) {
    Run({"--open", input, "--save", temp / "before.svg"});
    QmhostResult run =
        Run({"--open", input, "--menu", "Quillmarch Cutline", "--save", temp / "after.svg"});
    EXPECT_NE(run.err.find("alert: No path is selected. Select one or more paths and try again."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(epstest::ReadFile(temp / "before.svg"), epstest::ReadFile(temp / "after.svg"));
}

// Each counted host call of the command fails in turn: the run never crashes, the failure is
// reported or ignored, and what is saved opens again.
TEST_F(CutlineRun, AFailureAtEveryHostCallIsSurvived) {
    Run({"--open", input, "--select-all", "--log-calls", temp / "calls.log", "--menu",
         "Quillmarch Cutline"});
    std::string log = epstest::ReadFile(temp / "calls.log");
    long positions = 0;
    for (const CountedCall& call : CountedCalls(log))
        positions = std::max(positions, call.position);
    ASSERT_GT(positions, 10);
    // Runs take turns four at a time; each is a process of its own.
    auto run_failing = [&](long n) {
        std::string saved = temp / ("fail" + std::to_string(n) + ".svg");
        return RunQmhost({"--open", input, "--select-all", "--fail-call", std::to_string(n),
                          "--menu", "Quillmarch Cutline", "--save", saved});
    };
    for (long first = 1; first <= positions; first += 4) {
        std::vector<std::future<QmhostResult>> runs;
        for (long n = first; n < first + 4 && n <= positions; ++n)
            runs.push_back(std::async(std::launch::async, run_failing, n));
        for (long n = first; n < first + 4 && n <= positions; ++n) {
            QmhostResult run = runs[size_t(n - first)].get();
            ASSERT_EQ(run.status, 0) << "call " << n << ": " << run.err;
            std::string error;
            EXPECT_NE(qmio::OpenDocument(temp / ("fail" + std::to_string(n) + ".svg"), &error),
                      nullptr)
                << "call " << n << ": " << error;
        }
    }
}

} // namespace
