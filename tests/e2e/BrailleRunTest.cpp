// "Quillmarch Braille" run through qmhost: the Braille standard the setting names, its spot
// colour and swatch in the saved document, the marks on the RIP's plates, and a failure injected
// at every host call of the command.
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <set>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using namespace qmdoc;
using epstest::Plane;

// A square at the origin (so the EPS page starts there), a group of two dots, and an
// "OrvBraille_JIS" colour and swatch the user changed.
const char kDots[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <qm:document>
    <qm:custom-color name='OrvBraille_JIS' cmyk='0.3 0.3 0.3 0.3'/>
    <qm:swatch name='OrvBraille_JIS' cmyk='0.9 0 0 0'/>
  </qm:document>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 L0 -60 L60 -60 L60 0 Z' fill='#e33'/>
    <g><path d='M100 -100 h20 v-20 h-20 Z' fill='#333'/>
       <path d='M140 -100 h20 v-20 h-20 Z' fill='#333'/></g>
  </g></svg>)";

const std::string kJis = "Quillmarch.BrailleType=<kSettingBrailleJISRadio>";
const std::string kAda = "Quillmarch.BrailleType=<kSettingBrailleADARadio>";

std::vector<ArtRef> Paths(const Document& doc) {
    std::vector<ArtRef> paths;
    for (ArtRef art : LayerArt(doc, NthLayer(doc, 0)))
        if (GetArt(doc, art)->type == ArtType::Path) paths.push_back(art);
    return paths;
}

int Swatches(const Document& doc, const std::string& name) {
    int count = 0;
    for (const Swatch& swatch : doc.state.swatches)
        count += swatch.name == name;
    return count;
}

struct BrailleRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string input = temp / "dots.svg";
    void SetUp() override { epstest::WriteFile(input, kDots); }
    std::unique_ptr<Document> Braille(std::vector<std::string> settings, int times = 1) {
        std::vector<std::string> args = {"--prefs", temp / "prefs.json"};
        for (const std::string& s : settings)
            args.insert(args.end(), {"--pref", s});
        args.insert(args.end(), {"--open", input, "--select-all"});
        for (int i = 0; i < times; ++i)
            args.insert(args.end(), {"--menu", "Quillmarch Braille"});
        args.insert(args.end(), {"--save", temp / "out.svg", "--export-eps", temp / "out.eps"});
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;
        std::string error;
        auto doc = qmio::OpenDocument(temp / "out.svg", &error);
        EXPECT_NE(doc, nullptr) << error;
        return doc;
    }
};

// Every path carries a 0.5 pt stroke of the colour and the tag; nothing is filled.
void ExpectMarked(const Document& doc, const std::string& colour) {
    std::vector<ArtRef> paths = Paths(doc);
    ASSERT_EQ(paths.size(), 3u);
    for (ArtRef path : paths) {
        const PathStyle& style = GetStyle(doc, path);
        EXPECT_FALSE(style.fill_paint);
        ASSERT_TRUE(style.stroke_paint);
        ASSERT_EQ(style.stroke.color.kind, ColorKind::Custom);
        EXPECT_EQ(GetCustomColor(doc, style.stroke.color.custom)->name, colour);
        EXPECT_EQ(style.stroke.color.tint, 0);
        EXPECT_FLOAT_EQ(style.stroke.width, 0.5);
        const Tag* tag = GetTag(doc, path, "QuillmarchExtractFrameTag");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->type, "string");
        EXPECT_EQ(tag->value, "");
    }
    // The group holding two of them is not tagged.
    for (ArtRef art : LayerArt(doc, NthLayer(doc, 0)))
        if (GetArt(doc, art)->type == ArtType::Group) {
            EXPECT_EQ(GetTag(doc, art, "QuillmarchExtractFrameTag"), nullptr);
        }
}

void ExpectDefinition(const Document& doc, const std::string& name, double m, double y) {
    CustomColorRef ref = CustomColorByName(doc, name);
    ASSERT_TRUE(ref) << name;
    const CustomColor* colour = GetCustomColor(doc, ref);
    EXPECT_TRUE(colour->spot);
    EXPECT_EQ(colour->definition.kind, ColorKind::Four);
    EXPECT_DOUBLE_EQ(colour->definition.cyan, 0);
    EXPECT_DOUBLE_EQ(colour->definition.magenta, m);
    EXPECT_DOUBLE_EQ(colour->definition.yellow, y);
    EXPECT_DOUBLE_EQ(colour->definition.black, 0);
    EXPECT_EQ(Swatches(doc, name), 1) << name;
}

TEST_F(BrailleRun, TheSettingChoosesTheStandard) {
    const struct {
        std::string setting;
        const char* colour;
        double magenta, yellow;
    } cases[] = {
        {kJis, "OrvBraille_JIS", 0.5, 1.0},
        {kAda, "OrvBraille_ADA", 1.0, 0.5},
        // Anything but the JIS key itself means ADA.
        {"Quillmarch.BrailleType=JIS", "OrvBraille_ADA", 1.0, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto doc = Braille({c.setting});
        ASSERT_NE(doc, nullptr);
        ExpectMarked(*doc, c.colour);
        // The user's edit of the JIS colour is set back; its swatch is kept as it was.
        ExpectDefinition(*doc, c.colour, c.magenta, c.yellow);
        int jis = SwatchByName(*doc, "OrvBraille_JIS");
        ASSERT_GE(jis, 0);
        EXPECT_DOUBLE_EQ(doc->state.swatches[size_t(jis)].color.cyan, 0.9);

        // The RIP sees the marks on the standard's own plate only.
        std::map<std::string, Plane> plates = epstest::Separate(temp / "out.eps");
        ASSERT_EQ(plates.count(c.colour), 1u) << c.colour;
        const Plane& marks = plates[c.colour];
        for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"})
            EXPECT_EQ(
                std::accumulate(plates[process].values.begin(), plates[process].values.end(), 0.0),
                0)
                << process;
        double on_edge = 0;
        for (double d = -1; d <= 1; d += 0.5)
            on_edge = std::max(on_edge, marks.At(30, 60 + d));
        EXPECT_GT(on_edge, 0.3);
        EXPECT_EQ(marks.At(30, 30), 0) << "a square is filled";
        EXPECT_EQ(marks.At(110, 110), 0) << "a dot is filled";
    }
}

TEST_F(BrailleRun, ALaterRunRepaintsAndBothColoursStay) {
    auto jis = Braille({kJis});
    ASSERT_NE(jis, nullptr);
    epstest::WriteFile(input, epstest::ReadFile(temp / "out.svg"));
    auto both = Braille({kAda});
    ASSERT_NE(both, nullptr);
    ExpectMarked(*both, "OrvBraille_ADA");
    ExpectDefinition(*both, "OrvBraille_JIS", 0.5, 1.0);
    ExpectDefinition(*both, "OrvBraille_ADA", 1.0, 0.5);
}

// The dots with another swatch but no Braille colour or swatch, so the command makes both and
// appends the swatch after the other.
std::string FreshDots() {
    std::string text = kDots;
    const size_t from = text.find("    <qm:custom-color"), to = text.find("  </qm:document>");
    return text.replace(from, to - from, "    <qm:swatch name='Paper' cmyk='0 0 0 0'/>\n");
}

// A failure at each counted host call of the command, on a document that holds neither the
// Braille colour nor its swatch (so both are made, the swatch after another) and, at the colour
// and swatch calls, on one that holds both: never a crash, and either the failure is reported
// (the marks made before it stay, as the command keeps them, and no colour or swatch is
// doubled) or it is passed over and the document is marked as a run without it marks it. The
// plug-in's shutdown after the command is swept with the Cutline command.
TEST_F(BrailleRun, AFailureAtEveryHostCallIsReportedOrPassedOver) {
    const struct {
        const char* name;
        std::string document;
        bool creates; // the colour and swatch are made, not found
    } documents[] = {{"neither there", FreshDots(), true},
                     {"colour and swatch there", kDots, false}};
    for (const auto& d : documents) {
        SCOPED_TRACE(d.name);
        epstest::WriteFile(input, d.document);
        std::vector<std::string> base = {"--prefs", temp / "prefs.json", "--pref", kJis, "--open",
                                         input,     "--select-all"};
        std::vector<std::string> logged = base;
        logged.insert(logged.end(), {"--log-calls", temp / "calls.log", "--menu",
                                     "Quillmarch Braille", "--save", temp / "done.svg"});
        ASSERT_EQ(RunQmhost(logged).status, 0);
        const std::string log = epstest::ReadFile(temp / "calls.log");
        const std::string done = epstest::ReadFile(temp / "done.svg");
        // The command ends with the release of its art set.
        long last = 0;
        for (const CountedCall& call : CountedCalls(log))
            if (call.function == "AI Art Set Suite\tDisposeArtSet") last = call.position;
        std::set<long> positions;
        for (const CountedCall& call : CountedCalls(log)) {
            const bool colour = call.function.rfind("AI Custom Color Suite", 0) == 0 ||
                                call.function.rfind("AI Swatch List Suite", 0) == 0;
            if (call.position <= last && (d.creates || colour)) positions.insert(call.position);
        }
        for (const char* making :
             {"AI Custom Color Suite\tNewCustomColor", "AI Swatch List Suite\tCountSwatches",
              "AI Swatch List Suite\tInsertNthSwatch", "AI Swatch List Suite\tSetAIColor",
              "AI Swatch List Suite\tSetSwatchName"})
            EXPECT_EQ(log.find(making) != std::string::npos, d.creates) << making;
        ASSERT_GT(positions.size(), d.creates ? 25u : 2u);
        SweepFailures(
            positions,
            [&](long n) { return RunFailingAt(base, n, "Quillmarch Braille", temp.path()); },
            [&](long n, const QmhostResult& run) {
                const std::string function = FunctionAt(log, n);
                const std::string where =
                    "call " + std::to_string(n) + " " + function + ": " + run.err;
                ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << where;
                const std::string path = FailedRunSave(temp.path(), n);
                if (run.err.find("alert:") == std::string::npos) {
                    EXPECT_EQ(epstest::ReadFile(path), done) << where;
                    return;
                }
                std::string error;
                auto doc = qmio::OpenDocument(path, &error);
                ASSERT_NE(doc, nullptr) << where << error;
                EXPECT_LE(Swatches(*doc, "OrvBraille_JIS"), 1) << where;
                int colours = 0;
                for (CustomColorRef colour : doc->state.custom_color_order)
                    colours += GetCustomColor(*doc, colour)->name == "OrvBraille_JIS";
                EXPECT_LE(colours, 1) << where;
            });
    }
}

} // namespace
