// "Quillmarch Cutline" run through qmhost as a user runs it: the saved document, the plates a
// RIP sees in the exported EPS, and a failure injected at every host call of the command.
#include <gtest/gtest.h>

#include <future>
#include <numeric>
#include <map>

#include "DocumentFiles.h"
#include "Png.h"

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
        EXPECT_EQ(run.status, StatusOfCompleteRun(run)) << run.err;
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

// The cut lines are hairlines; a rendered preview shows them a pixel wide in their colour.
TEST_F(CutlineRun, RenderShowsTheCutLines) {
    Run({"--open", input, "--select-all", "--menu", "Quillmarch Cutline", "--render",
         temp / "cut.png"});
    qmio::PngImage image;
    std::string error;
    ASSERT_TRUE(qmio::DecodePng(epstest::ReadFile(temp / "cut.png"), &image, &error)) << error;
    ASSERT_EQ(image.info.color_space, 1) << "RGB";
    auto darkest = [&](double x, double y) { // the least red within a pixel of a page point
        int least = 255;
        for (int j = int(200 - y) - 1; j <= int(200 - y) + 1; ++j)
            for (int i = int(x) - 1; i <= int(x) + 1; ++i)
                least = std::min<int>(least, image.pixels[size_t(j) * image.info.byte_width +
                                                          size_t(i) * 3]);
        return least;
    };
    // Points on the square's, the open path's and a triangle's outline; the square's inside.
    for (const auto& p : {std::pair{30.0, 60.0}, {115.0, 10.0}, {40.0, 100.0}})
        EXPECT_LT(darkest(p.first, p.second), 160) << p.first << "," << p.second;
    EXPECT_EQ(darkest(30, 30), 255);
}

// A cut compound path keeps its members' tags through save and reopen, and again.
TEST_F(CutlineRun, CompoundPathTagsSurviveSaveAndReopen) {
    std::string ring = kPathsOnly;
    ring.insert(ring.find("</g></svg>"),
                "<path d='M100 -150 h60 v-40 h-60 Z M110 -160 v-20 h40 v20 Z' fill='#999'/>");
    epstest::WriteFile(input, ring);
    Run({"--open", input, "--select-all", "--menu", "Quillmarch Cutline", "--save",
         temp / "once.svg"});
    Run({"--open", temp / "once.svg", "--save", temp / "twice.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "once.svg"), epstest::ReadFile(temp / "twice.svg"));
    std::string error;
    auto doc = qmio::OpenDocument(temp / "twice.svg", &error);
    ASSERT_NE(doc, nullptr) << error;
    int compounds = 0;
    for (qmdoc::ArtRef art = qmdoc::FirstChild(*doc, qmdoc::GetLayer(*doc, qmdoc::LayerByTitle(*doc, "Art"))->group);
         art; art = qmdoc::NextSibling(*doc, art)) {
        if (qmdoc::GetArt(*doc, art)->type != qmdoc::ArtType::CompoundPath) continue;
        ++compounds;
        int members = 0;
        for (qmdoc::ArtRef m = qmdoc::FirstChild(*doc, art); m; m = qmdoc::NextSibling(*doc, m)) {
            ++members;
            const auto& tags = qmdoc::GetArt(*doc, m)->tags;
            ASSERT_EQ(tags.size(), 1u) << "member " << members;
            EXPECT_EQ(tags[0].name, "QuillmarchExtractFrameTag");
        }
        EXPECT_EQ(members, 2);
    }
    EXPECT_EQ(compounds, 1);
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

// The calls of the command itself within a logged run: what a run without the command does
// before and after it (opening, shutdown) is its common start and end with that run.
std::pair<size_t, size_t> CommandSpan(const std::vector<CountedCall>& with,
                                      const std::vector<CountedCall>& without) {
    size_t before = 0, after = 0;
    while (before < without.size() && before < with.size() &&
           with[before].function == without[before].function)
        ++before;
    while (after < without.size() - before && after < with.size() - before &&
           with[with.size() - 1 - after].function == without[without.size() - 1 - after].function)
        ++after;
    return {before, with.size() - after};
}

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at)
        ++n;
    return n;
}

// The paths with a "CutContour" colour the user edited.
std::string WithEditedCutContour() {
    std::string edited = kPathsOnly;
    edited.insert(edited.find("width="), "xmlns:qm='urn:x-quillmarch:document:1' ");
    edited.insert(edited.find("<g inkscape"),
                  "<qm:document><qm:custom-color name='CutContour' cmyk='0 1 0 0'/>"
                  "</qm:document>");
    return edited;
}

// The host answers the colour lookup "not found" though the user's "CutContour" is there: the
// command's new colour of that name is refused and the run says so, and the document keeps one
// "CutContour".
TEST_F(CutlineRun, ALookupWronglyAnsweringNotFoundMakesNoSecondCutContour) {
    epstest::WriteFile(input, WithEditedCutContour());
    Run({"--open", input, "--select-all", "--log-calls", temp / "calls.log", "--menu",
         "Quillmarch Cutline"});
    long lookup = 0;
    for (const CountedCall& call : CountedCalls(epstest::ReadFile(temp / "calls.log")))
        if (call.function == "AI Custom Color Suite\tGetCustomColorByName") lookup = call.position;
    ASSERT_GT(lookup, 0);
    QmhostResult run = Run({"--open", input, "--select-all", "--fail-call",
                            std::to_string(lookup) + ":'CCo?'", "--menu", "Quillmarch Cutline",
                            "--save", temp / "saved.svg"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(Count(epstest::ReadFile(temp / "saved.svg"), "<qm:custom-color name=\"CutContour\""),
              1u);
}

// Each counted host call fails in turn, on a document whose "CutContour" colour the user
// edited: the run never crashes, and each failure of the command's own calls is reported or
// passed over as the command's steps say: a host string's disposal and the release of the set
// the selection is counted in are not checked, and every other failure is reported, a failing
// swatch lookup too. A failing colour lookup never makes a second "CutContour".
TEST_F(CutlineRun, AFailureAtEveryHostCallIsReportedOrPassedOver) {
    epstest::WriteFile(input, WithEditedCutContour());
    Run({"--open", input, "--select-all", "--log-calls", temp / "calls.log", "--menu",
         "Quillmarch Cutline", "--save", temp / "normal.svg"});
    Run({"--open", input, "--select-all", "--log-calls", temp / "without.log", "--save",
         temp / "unused.svg"});
    const std::vector<CountedCall> calls = CountedCalls(epstest::ReadFile(temp / "calls.log"));
    const auto [first, end] =
        CommandSpan(calls, CountedCalls(epstest::ReadFile(temp / "without.log")));
    ASSERT_GT(end - first, 10u);
    const std::string normal = epstest::ReadFile(temp / "normal.svg");
    // By function, the calls of it (counted from 0 within the command, -1 for all) whose failure
    // is passed over.
    const std::map<std::string, int> passedOver = {
        {"AI Unicode String Suite\tDispose", -1},
        {"AI Art Set Suite\tDisposeArtSet", 0}, // the selection count's set, only counted
    };
    std::map<size_t, bool> passes; // by index in calls
    std::map<std::string, int> seen;
    for (size_t i = first; i < end; ++i) {
        auto rule = passedOver.find(calls[i].function);
        int nth = seen[calls[i].function]++;
        passes[i] = rule != passedOver.end() && (rule->second < 0 || rule->second == nth);
    }
    // Runs take turns four at a time; each is a process of its own.
    auto run_failing = [&](long n) {
        std::string saved = temp / ("fail" + std::to_string(n) + ".svg");
        return RunQmhost({"--open", input, "--select-all", "--fail-call", std::to_string(n),
                          "--menu", "Quillmarch Cutline", "--save", saved});
    };
    for (size_t from = 0; from < calls.size(); from += 4) {
        std::vector<std::future<QmhostResult>> runs;
        for (size_t i = from; i < from + 4 && i < calls.size(); ++i)
            runs.push_back(std::async(std::launch::async, run_failing, calls[i].position));
        for (size_t i = from; i < from + 4 && i < calls.size(); ++i) {
            const CountedCall& call = calls[i];
            QmhostResult run = runs[i - from].get();
            ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << "call " << call.position << ": " << run.err;
            const std::string path = temp / ("fail" + std::to_string(call.position) + ".svg");
            std::string error;
            EXPECT_NE(qmio::OpenDocument(path, &error), nullptr)
                << "call " << call.position << ": " << error;
            const std::string saved = epstest::ReadFile(path);
            EXPECT_EQ(Count(saved, "<qm:custom-color name=\"CutContour\""), 1u)
                << "call " << call.position << " " << call.function;
            if (i < first || i >= end) continue;
            const bool reported = run.err.find("alert:") != std::string::npos;
            if (passes[i]) {
                EXPECT_FALSE(reported) << "call " << call.position << " " << call.function;
                EXPECT_EQ(saved, normal) << "call " << call.position << " " << call.function;
            } else {
                EXPECT_TRUE(reported) << "call " << call.position << " " << call.function
                                      << " failed unnoticed";
            }
        }
    }
}

} // namespace
