// "Quillmarch MultiLayer" run through qmhost, its mode chosen by pressing the dialog's radio
// items: the white and black layers it adds under the top layer, read back from the saved
// document, and a failure injected at its host calls.
#include <gtest/gtest.h>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using namespace qmdoc;

// Layers A (top), a hidden layer H whose art reaches further, D and B; with emptyLayer, a
// visible layer E without art between H and D.
std::string Document3(bool hideTop, bool emptyLayer = false) {
    return std::string(R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='300pt' height='300pt' viewBox='0 -300 300 300'>
  <g inkscape:groupmode='layer' inkscape:label='B'>
    <path d='M10 -10 h50 v-50 h-50 Z' fill='#39f'/></g>
  <g inkscape:groupmode='layer' inkscape:label='D'>
    <path d='M200 -200 h50 v-50 h-50 Z' fill='#3c3'/></g>)") +
           (emptyLayer ? "<g inkscape:groupmode='layer' inkscape:label='E'/>" : "") + R"(
  <g inkscape:groupmode='layer' inkscape:label='H' style='display:none'>
    <path d='M0 0 h290 v-290 h-290 Z' fill='#999'/></g>
  <g inkscape:groupmode='layer' inkscape:label='A')" +
           (hideTop ? " style='display:none'" : "") + R"(>
    <path d='M260 -100 h20 v-20 h-20 Z' fill='#e33'/></g></svg>)";
}

struct MultiLayerRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "layers.svg";
    std::vector<std::string> Base(const char* answer = "ok") {
        return {"--prefs",   temp / "prefs.json",
                "--pref",    "Quillmarch.OnlineInfoCheck=false",
                "--dialogs", answer,
                "--open",    input};
    }
};

std::vector<std::string> Titles(const Document& doc) {
    std::vector<std::string> titles;
    for (int i = 0; i < CountLayers(doc); ++i)
        titles.push_back(GetLayer(doc, NthLayer(doc, i))->title);
    return titles;
}

// One closed, unstroked rectangle path over bounds, filled with the four-colour ink.
void ExpectRectangle(const Document& doc, int layerIndex, const Rect& bounds, double yellow,
                     double black) {
    SCOPED_TRACE(layerIndex);
    const Layer* layer = GetLayer(doc, NthLayer(doc, layerIndex));
    EXPECT_TRUE(layer->printed);
    EXPECT_TRUE(layer->visible);
    ArtRef path = FirstChild(doc, layer->group);
    ASSERT_TRUE(path);
    EXPECT_FALSE(NextSibling(doc, path));
    ASSERT_EQ(GetArt(doc, path)->type, ArtType::Path);
    EXPECT_TRUE(GetArt(doc, path)->closed);
    EXPECT_EQ(SegmentCount(doc, path), 4);
    Rect r;
    ASSERT_TRUE(ArtBounds(doc, path, &r));
    EXPECT_EQ(r, bounds);
    const PathStyle& style = GetStyle(doc, path);
    EXPECT_TRUE(style.fill_paint);
    EXPECT_FALSE(style.stroke_paint);
    ASSERT_EQ(style.fill.color.kind, ColorKind::Four);
    EXPECT_EQ(style.fill.color.cyan, 0);
    EXPECT_EQ(style.fill.color.magenta, 0);
    EXPECT_EQ(style.fill.color.yellow, yellow);
    EXPECT_EQ(style.fill.color.black, black);
}

// The mode is chosen as a user chooses it: its radio item pressed, then OK (item 1). It is kept
// in memory, so a radio pressed in a cancelled dialog (item 2) holds for the next run.
TEST_F(MultiLayerRun, EachModePutsItsLayersBelowTheTopLayerOverTheVisibleArt) {
    const Rect all{10, 250, 280, 10};
    const double grey = double(0.3f); // the single-precision constant, widened
    const struct {
        const char* name;
        std::vector<std::string> dialogs; // --dialogs values, in order
        int runs;                         // of the command
        bool hideTop;
        std::vector<std::string> titles;
        Rect bounds;
        std::vector<std::pair<double, double>> inks; // yellow, black of each new layer
        bool emptyLayer = false;
    } cases[] = {
        {"mode 1", {"item:4", "item:1"}, 1, false, {"A", "white", "H", "D", "B"}, all, {{1, 0}}},
        {"mode 2 (the start-up mode)",
         {"ok"},
         1,
         false,
         {"A", "white", "black", "H", "D", "B"},
         all,
         {{1, 0}, {0, grey}}},
        {"mode 2 pressed",
         {"item:5", "item:1"},
         1,
         false,
         {"A", "white", "black", "H", "D", "B"},
         all,
         {{1, 0}, {0, grey}}},
        {"mode 3",
         {"item:6", "item:1"},
         1,
         false,
         {"A", "white", "black", "white", "H", "D", "B"},
         all,
         {{1, 0}, {0, 1}, {1, 0}}},
        // A hidden top layer: the layers still go below it; only D's and B's art is covered.
        {"hidden top layer",
         {"ok"},
         1,
         true,
         {"A", "white", "black", "H", "D", "B"},
         {10, 250, 250, 10},
         {{1, 0}, {0, grey}}},
        // An empty layer is nowhere: the inks stay over the art, away from the origin.
        {"an empty visible layer",
         {"ok"},
         1,
         false,
         {"A", "white", "black", "H", "E", "D", "B"},
         all,
         {{1, 0}, {0, grey}},
         true},
        // Radio 6 and Cancel change nothing; the next dialog opens in mode 3.
        {"mode 3 kept after Cancel",
         {"item:6", "item:2", "item:1"},
         2,
         false,
         {"A", "white", "black", "white", "H", "D", "B"},
         all,
         {{1, 0}, {0, 1}, {1, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        epstest::WriteFile(input, Document3(c.hideTop, c.emptyLayer));
        std::vector<std::string> args = {"--prefs", temp / "prefs.json", "--pref",
                                          "Quillmarch.OnlineInfoCheck=false", "--open", input};
        for (const std::string& answer : c.dialogs)
            args.insert(args.end(), {"--dialogs", answer});
        for (int i = 0; i < c.runs; ++i)
            args.insert(args.end(), {"--menu", "Quillmarch MultiLayer"});
        args.insert(args.end(), {"--save", temp / "out.svg"});
        QmhostResult run = RunQmhost(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        std::string error;
        auto doc = qmio::OpenDocument(temp / "out.svg", &error);
        ASSERT_NE(doc, nullptr) << error;
        EXPECT_EQ(Titles(*doc), c.titles);
        for (size_t i = 0; i < c.inks.size(); ++i)
            ExpectRectangle(*doc, int(i) + 1, c.bounds, c.inks[i].first, c.inks[i].second);
    }
}

// A failure at each counted host call: never a crash. Before the dialog a failure is reported
// and undone; inside OK the layers made before it stay, as the command keeps them.
TEST_F(MultiLayerRun, AFailureAtEveryHostCallIsReportedAndNeverCrashes) {
    epstest::WriteFile(input, Document3(false));
    std::vector<std::string> logged = Base(), plain = Base();
    logged.insert(logged.end(), {"--log-calls", temp / "calls.log", "--menu",
                                 "Quillmarch MultiLayer", "--save", temp / "done.svg"});
    plain.insert(plain.end(), {"--log-calls", temp / "none.log", "--save", temp / "before.svg"});
    ASSERT_EQ(RunQmhost(logged).status, 0);
    ASSERT_EQ(RunQmhost(plain).status, 0);
    std::string log = epstest::ReadFile(temp / "calls.log");
    const long last = LastCommandCall(log, epstest::ReadFile(temp / "none.log"));
    const std::string before = epstest::ReadFile(temp / "before.svg");
    const std::string done = epstest::ReadFile(temp / "done.svg");
    // OK starts where the layers are counted a second time, after it asks for the top layer.
    long ok = 0, counts = 0;
    for (const CountedCall& call : CountedCalls(log))
        if (call.function == "AI Layer Suite\tCountLayers" && ++counts == 2) ok = call.position - 1;
    ASSERT_GT(ok, 0);
    SweepFailures(
        SweepPositions(log),
        [&](long n) { return RunFailingAt(Base(), n, "Quillmarch MultiLayer", temp.path()); },
        [&](long n, const QmhostResult& run) {
            std::string function = FunctionAt(log, n);
            ASSERT_EQ(run.status, StatusOfCompleteRun(run))
                << "call " << n << " " << function << ": " << run.err;
            std::string path = FailedRunSave(temp.path(), n);
            std::string after = epstest::ReadFile(path);
            bool alert = run.err.find("alert:") != std::string::npos;
            if (n > 1 && n < ok) {
                EXPECT_TRUE(alert) << "call " << n << " " << function;
                EXPECT_EQ(after, before) << "call " << n << " " << function;
            } else if (n >= ok && n <= last) {
                // A host string's release is not checked.
                if (function != "AI Unicode String Suite\tDispose") {
                    EXPECT_TRUE(alert) << "call " << n << " " << function;
                }
                std::string error;
                EXPECT_NE(qmio::OpenDocument(path, &error), nullptr) << error;
            } else {
                EXPECT_EQ(after, done) << "call " << n << " " << function;
            }
        });
}

} // namespace
