// "Quillmarch Outline" run through qmhost as a user runs it, its dialog answered by the host's
// script: the frame in the saved document and on the RIP's cut plate, the user's artwork left
// as it was, and every way the command ends early leaving the document as it found it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "DocumentFiles.h"
#include "DocumentModel.h"

#include "EpsTestSupport.h"
#include "FailureSweep.h"
#include "QmhostRun.h"

namespace {

using epstest::Plane;

constexpr double kMm = 72 / 25.4;
constexpr const char* kTag = "QuillmarchExtractFrameTag";

const char kSquares[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M20 -20 L80 -20 L80 -80 L20 -80 Z' fill='#e33' stroke='#333' stroke-width='2'/>
    <path d='M100 -100 L160 -100 L160 -160 L100 -160 Z' fill='#33e'/>
    <path d='M90 -10 L150 -10' fill='none'/>
  </g></svg>)";

const char kUnpainted[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M20 -20 L80 -20 L80 -80 Z' fill='none'/>
  </g></svg>)";

// One small square alone on its layer.
const char kLonely[] = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M20 -20 L24 -20 L24 -24 L20 -24 Z' fill='#e33'/>
  </g></svg>)";

const char kNoPath[] = "alert: No path is selected. Select one or more paths and try again.";

struct OutlineRun : ::testing::Test {
    epstest::TempFolder temp;
    std::string prefs = temp / "prefs.json";

    std::string Write(const std::string& name, const char* svg) {
        epstest::WriteFile(temp / name, svg);
        return temp / name;
    }
    QmhostResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--prefs", prefs});
        QmhostResult run = RunQmhost(args);
        EXPECT_EQ(run.status, StatusOfCompleteRun(run)) << run.err;
        return run;
    }
    // The document saved as it was opened.
    std::string Unchanged(const std::string& input) {
        Run({"--open", input, "--save", temp / "before.svg"});
        return epstest::ReadFile(temp / "before.svg");
    }
};

// The saved text of the layer titled title, ids and references to them left out, without the
// frame (the path that carries the tag).
std::string LayerText(const std::string& svg, const std::string& title) {
    size_t start = svg.find("inkscape:label=\"" + title + "\"");
    if (start == std::string::npos) return "";
    std::string layer = svg.substr(start, svg.find("</g>", start) - start);
    size_t tag = layer.find(kTag);
    if (tag != std::string::npos) {
        size_t from = layer.rfind("<path", tag), to = layer.find("</path>", tag) + 7;
        layer.erase(from, to - from);
    }
    layer = std::regex_replace(layer, std::regex(R"(\n\s*\n)"), "\n");
    return std::regex_replace(layer, std::regex(R"((id="|#)[^"\)]*)"), "$1");
}

// The plates of a page away from the origin: Ghostscript shifts them (every file alike), which
// the measurements below allow for; any other failure to separate is the test's.
std::map<std::string, Plane> SeparateShifted(const std::string& eps) {
    ::testing::TestPartResultArray failures;
    std::map<std::string, Plane> plates;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        plates = epstest::Separate(eps);
    }
    for (int i = 0; i < failures.size(); ++i) {
        std::string message = failures.GetTestPartResult(i).message();
        if (message.find("does not start at the origin") == std::string::npos)
            ADD_FAILURE() << message;
    }
    return plates;
}

TEST_F(OutlineRun, StickerGetsOneCutContourOutsideItsArt) {
    const std::string sticker = std::string(QM_SOURCE_DIR) + "/examples/sticker.svg";
    Run({"--open", sticker, "--export-eps", temp / "before.eps"});
    Run({"--open", sticker, "--select-all", "--dialogs", "ok", "--menu", "Quillmarch Outline",
         "--save", temp / "after.svg", "--export-eps", temp / "after.eps"});

    std::map<std::string, Plane> before = SeparateShifted(temp / "before.eps");
    std::map<std::string, Plane> after = SeparateShifted(temp / "after.eps");
    for (const char* process : {"Cyan", "Magenta", "Yellow", "Black"}) {
        ASSERT_EQ(before.count(process), 1u) << process;
        ASSERT_EQ(after.count(process), 1u) << process;
        EXPECT_EQ(before[process].values, after[process].values) << process;
    }
    ASSERT_EQ(after.count("CutContour"), 1u);
    // Ghostscript shifts the plates of a page away from the origin, both files alike (the die
    // line of the locked layer keeps the box): what the cut plate gains is measured from its
    // own centre. The art is a disc of radius 86; the new cut runs 1 mm outside it all round.
    const Plane& was = before["CutContour"];
    const Plane& cut = after["CutContour"];
    ASSERT_EQ(was.values.size(), cut.values.size());
    std::vector<std::pair<double, double>> added;
    for (int j = 0; j < cut.height; ++j)
        for (int i = 0; i < cut.width; ++i) {
            size_t at = size_t(j * cut.width + i);
            if (cut.values[at] > 0.3 && was.values[at] < 0.05) added.emplace_back(i, -j);
        }
    ASSERT_GT(added.size(), 100u);
    double cx = 0, cy = 0;
    for (auto [x, y] : added)
        cx += x, cy += y;
    cx /= double(added.size()), cy /= double(added.size());
    std::vector<int> sectors(32);
    double mean = 0;
    for (auto [x, y] : added) {
        double r = std::hypot(x - cx, y - cy) / cut.scale;
        mean += r / double(added.size());
        EXPECT_NEAR(r, 86 + kMm, 1.5);
        double a = std::atan2(y - cy, x - cx) + std::numbers::pi;
        ++sectors[std::min(31, int(a / (2 * std::numbers::pi) * 32))];
    }
    EXPECT_NEAR(mean, 86 + kMm, 0.5);
    for (int sector = 0; sector < 32; ++sector)
        EXPECT_GT(sectors[size_t(sector)], 0) << sector;

    std::string error;
    auto saved = qmio::OpenDocument(temp / "after.svg", &error);
    ASSERT_NE(saved, nullptr) << error;
    qmdoc::LayerRef layer = qmdoc::LayerByTitle(*saved, "Artwork");
    const qmdoc::Art& frame =
        *qmdoc::GetArt(*saved, qmdoc::FirstChild(*saved, qmdoc::GetLayer(*saved, layer)->group));
    EXPECT_EQ(frame.type, qmdoc::ArtType::Path);
    EXPECT_TRUE(frame.closed);
    EXPECT_FALSE(frame.style->fill_paint);
    EXPECT_TRUE(frame.style->stroke_paint);
    EXPECT_EQ(frame.style->stroke.color.kind, qmdoc::ColorKind::Custom);
    EXPECT_EQ(frame.style->stroke.join, qmdoc::LineJoin::Miter) << "the current style's join";
    ASSERT_EQ(frame.tags.size(), 1u);
    EXPECT_EQ(frame.tags[0].name, kTag);
    // The user's art, and the locked die line, as they were.
    Run({"--open", sticker, "--save", temp / "before.svg"});
    const std::string was_svg = epstest::ReadFile(temp / "before.svg");
    const std::string svg = epstest::ReadFile(temp / "after.svg");
    EXPECT_EQ(LayerText(svg, "Artwork"), LayerText(was_svg, "Artwork"));
    EXPECT_EQ(LayerText(svg, "Die cut").size(), LayerText(was_svg, "Die cut").size());
}

// The box of the ink on a plate, in points: {left, bottom, right, top}; all 0 without ink.
std::array<double, 4> InkBox(const Plane& plane, double least = 0.3) {
    std::array<double, 4> box = {1e9, 1e9, -1e9, -1e9};
    for (int j = 0; j < plane.height; ++j)
        for (int i = 0; i < plane.width; ++i) {
            if (plane.values[size_t(j * plane.width + i)] < least) continue;
            double x = plane.left + (i + 0.5) / plane.scale;
            double y = plane.bottom + (plane.height - j - 0.5) / plane.scale;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
                   std::max(box[3], y)};
        }
    return box[0] > box[2] ? std::array<double, 4>{} : box;
}

// The document of layers (SVG elements, the first the bottom layer) over a 200 pt page,
// outlined as the user does with every object selected: the cut plate, after the command is
// seen to run without a message; none when there is no cut plate.
std::optional<Plane> OutlineCutPlate(OutlineRun& t, const std::string& layers, const char* name) {
    const std::string svg = std::string(R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>)") + layers + "</svg>";
    const std::string input = t.Write("outline.svg", svg.c_str());
    QmhostResult run = t.Run({"--open", input, "--select-all", "--dialogs", "ok", "--menu",
                              "Quillmarch Outline", "--export-eps", t.temp / "after.eps"});
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << name << ": " << run.err;
    std::map<std::string, Plane> plates = epstest::Separate(t.temp / "after.eps");
    if (plates.count("CutContour") != 1) {
        ADD_FAILURE() << name << ": no cut plate";
        return std::nullopt;
    }
    return plates["CutContour"];
}

// The frame on the cut plate runs 1 mm outside the box {left, bottom, right, top}.
void ExpectFrameRound(const Plane& cut, const std::array<double, 4>& art, const char* name) {
    const std::array<double, 4> box = InkBox(cut);
    const double grown[4] = {art[0] - kMm, art[1] - kMm, art[2] + kMm, art[3] + kMm};
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(box[size_t(side)], grown[side], 1.5) << name << ", side " << side;
}

// A selected group holding a square and hidden shapes (its own child, and deeper in groups):
// the frame goes round the square alone, whatever the hidden art's depth.
TEST_F(OutlineRun, HiddenArtGetsNoFrame) {
    const std::string input = Write("hidden.svg", R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M0 0 H200 V-200 H0 Z' fill='none'/>
    <g>
      <path d='M20 -20 h60 v-60 h-60 Z' fill='#e33'/>
      <path d='M120 -20 h40 v-40 h-40 Z' fill='#3e3' display='none'/>
      <g><g display='none'><g><path d='M120 -120 h40 v-40 h-40 Z' fill='#33e'/></g></g></g>
    </g>
  </g></svg>)");
    Run({"--open", input, "--select-all", "--dialogs", "ok", "--menu", "Quillmarch Outline",
         "--export-eps", temp / "after.eps"});
    std::map<std::string, Plane> plates = epstest::Separate(temp / "after.eps");
    ASSERT_EQ(plates.count("CutContour"), 1u);
    const std::array<double, 4> box = InkBox(plates["CutContour"]);
    const double expected[4] = {20 - kMm, 20 - kMm, 80 + kMm, 80 + kMm};
    for (int side = 0; side < 4; ++side)
        EXPECT_NEAR(box[size_t(side)], expected[side], 1.5) << "side " << side;
}

// Clipping groups as drawing programs leave them, each framed on the cut plate: the frame's
// box, and for a compound clipping path with a hole, the hole's own contour.
TEST_F(OutlineRun, ClippingGroupsAreFramedAsTheyPrint) {
    // A ring: a 20..120 square with a hole 50..90.
    const std::string ring = "d='M20 -20 H120 V-120 H20 Z M50 -50 V-90 H90 V-50 Z'";
    const std::string page = "<path d='M0 0 H200 V-200 H0 Z' fill='none'/>";
    const std::string square = "<path d='M0 0 H200 V-200 H0 Z' fill='#e33'/>";
    const struct {
        const char* name;
        std::string art;
        std::array<double, 4> box; // the art's, before the offset
        bool hole;
    } cases[] = {
        {"a compound clipping path behind a nested clipping group",
         "<g qm:clipped='true'>" + square + "<path " + ring +
             " fill='none' qm:clip='true'/><g qm:clipped='true'><path d='M0 0 H200 V-200 H0 Z' "
             "fill='#33e'/><path d='M0 0 H200 V-200 H0 Z' fill='none' qm:clip='true'/></g></g>",
         {20, 20, 120, 120},
         true},
        {"a painted compound clipping path",
         "<g qm:clipped='true'>" + square + "<path " + ring +
             " fill='none' stroke='#33e' stroke-width='10' qm:clip='true'/></g>",
         {15, 15, 125, 125},
         false},
        {"a stroked line in a clipping group",
         "<g qm:clipped='true'><path d='M20 -20 H120 V-120 H20 Z' fill='none' qm:clip='true'/>"
         "<path d='M0 -70 H200' fill='none' stroke='#333' stroke-width='4'/></g>",
         {20, 68, 120, 72},
         false},
    };
    for (const auto& c : cases) {
        std::optional<Plane> cut = OutlineCutPlate(
            *this, "<g inkscape:groupmode='layer'>" + page + c.art + "</g>", c.name);
        if (!cut) continue;
        ExpectFrameRound(*cut, c.box, c.name);
        if (c.hole) {
            double most = 0;
            for (double dx = -1.5; dx <= 1.5; dx += 0.5)
                most = std::max(most, cut->At(50 + kMm + dx, 70));
            EXPECT_GT(most, 0.5) << c.name << ": the hole's contour";
            EXPECT_EQ(cut->At(70, 70), 0) << c.name;
        }
    }
}

// The frame goes where it prints and cuts, whatever layer the selection starts on: art inside
// a layer's clip (unpainted or painted) is framed as the clip shows it, and art on layers that
// do not print gets a frame that prints.
TEST_F(OutlineRun, TheFramePrintsWhereverTheSelectionLies) {
    const std::string art = "<path d='M20 -20 H120 V-120 H20 Z' fill='#e33'/>";
    const std::string mask = "<path d='M40 -40 H100 V-100 H40 Z' qm:clip='true' fill=";
    const struct {
        const char* name;
        std::string layers; // the first is the bottom layer
        std::array<double, 4> box; // the art's as it prints, before the offset
    } cases[] = {
        {"a clipped layer", "<g inkscape:groupmode='layer' qm:clipped='true'>" + mask +
                                "'none'/>" + art + "</g>",
         {40, 40, 100, 100}},
        {"a layer clipped by a painted path",
         "<g inkscape:groupmode='layer' qm:clipped='true'>" + mask + "'#ccc'/>" + art + "</g>",
         {40, 40, 100, 100}},
        {"a non-printing layer above a printing one",
         "<g inkscape:groupmode='layer'>" + art +
             "</g><g inkscape:groupmode='layer' qm:printed='false'>"
             "<path d='M130 -130 H160 V-160 H130 Z' fill='#33e'/></g>",
         {20, 20, 160, 160}},
        {"a non-printing layer alone",
         "<g inkscape:groupmode='layer' qm:printed='false'>" + art + "</g>",
         {20, 20, 120, 120}},
    };
    for (const auto& c : cases) {
        std::optional<Plane> cut = OutlineCutPlate(
            *this,
            "<g inkscape:groupmode='layer'><path d='M0 0 H200 V-200 H0 Z' fill='none'/></g>" +
                c.layers,
            c.name);
        if (cut) ExpectFrameRound(*cut, c.box, c.name);
    }
}

// With rulers in inches or millimetres, OK without an edit keeps the stored offset and miter
// limit exactly, however the fields round them.
TEST_F(OutlineRun, OkWithoutAnEditKeepsTheStoredSettings) {
    const struct {
        int ruler; // the host's ruler units: 1 inches, 5 millimetres
        float offset, miterLimit;
    } cases[] = {{1, 0.28346457f, 4.0f}, {1, 2.8346457f, 4.125f}, {5, 0.28346457f, 1.0625f}};
    for (const auto& c : cases) {
        const std::string svg = R"(<svg xmlns='http://www.w3.org/2000/svg'
  xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'
  xmlns:qm='urn:x-quillmarch:document:1'
  width='200pt' height='200pt' viewBox='0 -200 200 200'>
  <qm:document ruler-units=')" + std::to_string(c.ruler) + R"('/>
  <g inkscape:groupmode='layer' inkscape:label='Art'>
    <path d='M20 -20 h60 v-60 h-60 Z' fill='#e33'/></g></svg>)";
        const std::string input = Write("ruler.svg", svg.c_str());
        std::filesystem::remove(prefs);
        char offset[64], miter[64];
        std::snprintf(offset, sizeof offset, "Quillmarch.ExtractFrameOffset=%.9g", c.offset);
        std::snprintf(miter, sizeof miter, "Quillmarch.ExtractFrameMiterLimit=%.9g",
                      c.miterLimit);
        Run({"--open", input, "--select-all", "--dialogs", "ok", "--pref", offset, "--pref",
             miter, "--pref", "Quillmarch.ExtractFrameJoin=<kMiterJoinType>", "--menu",
             "Quillmarch Outline"});
        const std::string stored = epstest::ReadFile(prefs);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(stored, m, std::regex(R"("ExtractFrameOffset": ([-0-9.e]+))")))
            << stored;
        EXPECT_EQ(std::stof(m[1]), c.offset) << "ruler " << c.ruler;
        ASSERT_TRUE(
            std::regex_search(stored, m, std::regex(R"("ExtractFrameMiterLimit": ([-0-9.e]+))")))
            << stored;
        EXPECT_EQ(std::stof(m[1]), c.miterLimit) << "ruler " << c.ruler;
    }
}

// Stored settings beyond the dialog's range of +-16000 (a hand-edited or damaged preference
// file) are brought into it as they are read, so the dialog shows and the command uses values
// it could have been given.
TEST_F(OutlineRun, StoredSettingsOutsideTheDialogsRangeAreBroughtIntoIt) {
    const std::string squares = Write("squares.svg", kSquares);
    const struct {
        const char* offset;
        const char* miter_limit;
        const char* stored_offset;
        const char* stored_miter_limit;
    } cases[] = {{"3.4e38", "4", "16000", "4"},
                 {"-3.4e38", "-3e38", "-16000", "-16000"},
                 {"2", "1e20", "2", "16000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        std::filesystem::remove(prefs);
        QmhostResult run =
            Run({"--open", squares, "--select-all", "--dialogs", "ok", "--pref",
                 std::string("Quillmarch.ExtractFrameOffset=") + c.offset, "--pref",
                 std::string("Quillmarch.ExtractFrameMiterLimit=") + c.miter_limit, "--menu",
                 "Quillmarch Outline"});
        EXPECT_EQ(run.err.find("An error occurred"), std::string::npos) << run.err;
        const std::string stored = epstest::ReadFile(prefs);
        EXPECT_NE(stored.find(std::string("\"ExtractFrameOffset\": ") + c.stored_offset),
                  std::string::npos)
            << stored;
        EXPECT_NE(stored.find(std::string("\"ExtractFrameMiterLimit\": ") + c.stored_miter_limit),
                  std::string::npos)
            << stored;
    }
}

// Ways the command ends without a frame: the document saves to the bytes it had.
TEST_F(OutlineRun, EndingEarlyChangesNothing) {
    const std::string squares = Write("squares.svg", kSquares);
    const std::string unchanged = Unchanged(squares);
    QmhostResult run = Run({"--open", squares, "--select-all", "--dialogs", "cancel", "--menu",
                            "Quillmarch Outline", "--save", temp / "cancel.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "cancel.svg"), unchanged);
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;

    // The cancel key pressed while the host merges the copies: its fifth poll, one a shape
    // inside the host's operations (the command's own polls, one after each, are four).
    run = Run({"--open", squares, "--select-all", "--dialogs", "ok", "--cancel-at", "5", "--menu",
               "Quillmarch Outline", "--save", temp / "stopped.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "stopped.svg"), unchanged);
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;

    // The cancel key pressed while the copies from before the offset are disposed of, one gone
    // already: the thirtieth poll (the nesting pass and shrink check over the copies polled
    // before, the two unites of the frame after).
    run = Run({"--open", squares, "--select-all", "--dialogs", "ok", "--cancel-at", "30",
               "--menu", "Quillmarch Outline", "--save", temp / "disposing.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "disposing.svg"), unchanged);
    EXPECT_EQ(run.err.find("alert:"), std::string::npos) << run.err;

    run = Run({"--open", squares, "--dialogs", "ok", "--menu", "Quillmarch Outline", "--save",
               temp / "none.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "none.svg"), unchanged);
    EXPECT_NE(run.err.find(kNoPath), std::string::npos) << run.err;

    const std::string unpainted = Write("unpainted.svg", kUnpainted);
    run = Run({"--open", unpainted, "--select-all", "--dialogs", "ok", "--menu",
               "Quillmarch Outline", "--save", temp / "unpainted-after.svg"});
    EXPECT_EQ(epstest::ReadFile(temp / "unpainted-after.svg"), Unchanged(unpainted));
    EXPECT_NE(run.err.find(kNoPath), std::string::npos) << run.err;
}

// A cancel at any poll of the cancel key the command makes, in the host's operations or in its
// own loops over the shapes, up to its last, leaves the document as it was opened and shows
// nothing; a cancel past the last changes nothing, and the frame is made. The last poll is
// found by halving, then every poll up to it is tried, six runs at a time.
TEST_F(OutlineRun, ACancelAtAnyPollLeavesTheDocumentAsItWas) {
    const std::string squares = Write("squares.svg", kSquares);
    const std::string unchanged = Unchanged(squares);
    Run({"--open", squares, "--select-all", "--dialogs", "ok", "--menu", "Quillmarch Outline",
         "--save", temp / "clean.svg"});
    const std::string clean = epstest::ReadFile(temp / "clean.svg");
    ASSERT_NE(clean, unchanged);
    auto saved = [&](long n) { return temp / ("cancel" + std::to_string(n) + ".svg"); };
    auto cancel_at = [&](long n) {
        return RunQmhost({"--prefs", temp / ("prefs" + std::to_string(n) + ".json"), "--open",
                          squares, "--select-all", "--dialogs", "ok", "--cancel-at",
                          std::to_string(n), "--menu", "Quillmarch Outline", "--save", saved(n)});
    };
    long low = 0, high = 4096; // the last poll lies in [low, high)
    ASSERT_EQ(cancel_at(high).status, 0);
    ASSERT_EQ(epstest::ReadFile(saved(high)), clean);
    while (high - low > 1) {
        long middle = (low + high) / 2;
        ASSERT_EQ(cancel_at(middle).status, 0);
        if (epstest::ReadFile(saved(middle)) == unchanged)
            low = middle;
        else
            high = middle;
    }
    EXPECT_EQ(epstest::ReadFile(saved(high)), clean) << "a cancel past the last poll, " << high;
    // The host's operations poll once a shape and the command once after each of them, about
    // twenty polls here; the command's own loops over the two frames' paths add a dozen.
    EXPECT_GT(low, 30);
    std::set<long> polls;
    for (long n = 1; n <= low; ++n)
        polls.insert(n);
    SweepFailures(polls, cancel_at, [&](long n, const QmhostResult& run) {
        EXPECT_EQ(run.status, 0) << "poll " << n << ": " << run.err;
        EXPECT_EQ(run.err.find("alert:"), std::string::npos) << "poll " << n << ": " << run.err;
        EXPECT_EQ(epstest::ReadFile(saved(n)), unchanged) << "poll " << n;
    });
}

// The offset leaves no frame and the layer holds only the user's square: the host's index
// error is reported and everything undone.
TEST_F(OutlineRun, FewerThanTwoObjectsOnTheLayerIsReportedAndUndone) {
    const std::string lonely = Write("lonely.svg", kLonely);
    QmhostResult run = Run({"--open", lonely, "--select-all", "--dialogs", "ok", "--pref",
                            "Quillmarch.ExtractFrameOffset=-10", "--menu", "Quillmarch Outline",
                            "--save", temp / "after.svg"});
    EXPECT_NE(run.err.find("alert: An error occurred (code "), std::string::npos) << run.err;
    EXPECT_EQ(epstest::ReadFile(temp / "after.svg"), Unchanged(lonely));
}

// The offset leaves no frame beside other art: no frame, no message but "no path", nothing
// changed, with inside on and off.
TEST_F(OutlineRun, NoFrameLeftChangesNothing) {
    const std::string squares = Write("squares.svg", kSquares);
    const std::string unchanged = Unchanged(squares);
    for (const char* inside : {"true", "false"}) {
        QmhostResult run = Run({"--open", squares, "--select-all", "--dialogs", "ok", "--pref",
                                "Quillmarch.ExtractFrameOffset=-40", "--pref",
                                std::string("Quillmarch.ExtractFrameInside=") + inside, "--menu",
                                "Quillmarch Outline", "--save", temp / "after.svg"});
        EXPECT_NE(run.err.find(kNoPath), std::string::npos) << run.err;
        EXPECT_EQ(epstest::ReadFile(temp / "after.svg"), unchanged) << inside;
    }
}

// The frame's corners in the saved document's own units, as its path data gives them.
std::vector<std::array<double, 2>> FrameCorners(const std::string& svg) {
    std::vector<std::array<double, 2>> corners;
    size_t tag = svg.find(kTag);
    if (tag == std::string::npos) return corners;
    size_t from = svg.rfind("<path", tag);
    size_t d = svg.find(" d=\"", from) + 4;
    std::string data = svg.substr(d, svg.find('"', d) - d);
    std::regex number(R"(-?[0-9.]+(e-?[0-9]+)?)");
    std::vector<double> values;
    for (auto it = std::sregex_iterator(data.begin(), data.end(), number);
         it != std::sregex_iterator(); ++it)
        values.push_back(std::stod(it->str()));
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        corners.push_back({values[i], values[i + 1]});
    return corners;
}

// Shapes whose outline used to take minutes and gigabytes: stars of 16,000 points joined
// every 5,333rd and every 7,999th, crossing themselves tens of millions of times, at the usual
// offset (the second fills as a disc cut by 16,000 notches that all reach its centre), and a
// zigzag of 8,000 points at the dialog's largest offset, with round joins. Each is framed
// within the limits, as far out as the offset says.
TEST_F(OutlineRun, ShapesOfManyCrossingsOrCornersAreFramedWithinLimits) {
    auto page = [](const std::string& d) {
        return "<svg xmlns='http://www.w3.org/2000/svg' "
               "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='1000pt' "
               "height='1000pt' viewBox='0 0 1000 1000'><g inkscape:groupmode='layer' "
               "inkscape:label='Art'><path d='" +
               d + "' fill='#e33'/><path d='M498 498 h4 v4 h-4 Z' fill='#33e'/></g></svg>";
    };
    auto star = [](int joined_every) {
        std::ostringstream d;
        d.precision(10);
        for (int i = 0; i < 16000; ++i) {
            double a = 2 * std::numbers::pi * double((i * joined_every) % 16000) / 16000;
            d << (i ? " L" : "M") << 500 + 400 * std::cos(a) << ' ' << 500 + 400 * std::sin(a);
        }
        return d.str() + " Z";
    };
    std::ostringstream zigzag;
    for (int i = 0; i < 8000; ++i)
        zigzag << (i ? " L" : "M") << 100 + i * 0.1 << ' ' << (i % 2 ? 510 : 500);
    zigzag << " L899.9 480 L100 480 Z";
    const struct {
        std::string name, d;
        double offset, left, top, right, bottom; // the frame's bounds, y down on the page
    } cases[] = {
        {"star", star(5333), kMm, 100 - kMm, 100 - kMm, 900 + kMm, 900 + kMm},
        {"star-across", star(7999), kMm, 100 - kMm, 100 - kMm, 900 + kMm, 900 + kMm},
        {"zigzag", zigzag.str(), 16000, 100 - 16000., 480 - 16000., 899.9 + 16000, 510 + 16000.},
    };
    for (const auto& c : cases) {
        const std::string input = temp / (c.name + ".svg"), saved = temp / (c.name + "-out.svg");
        epstest::WriteFile(input, page(c.d));
        QmhostLimits limits{60, 1'500'000};
        QmhostResult run = RunQmhost({"--prefs", prefs, "--pref",
                                      "Quillmarch.ExtractFrameOffset=" + std::to_string(c.offset),
                                      "--open", input, "--select-all", "--dialogs", "ok", "--menu",
                                      "Quillmarch Outline", "--save", saved},
                                     limits);
        ASSERT_FALSE(run.over_limit) << c.name << ": peak " << run.peak_rss_kb << " kB";
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        const std::string svg = epstest::ReadFile(saved);
        ASSERT_EQ(svg.find(kTag), svg.rfind(kTag)) << c.name << ": one frame";
        std::vector<std::array<double, 2>> corners = FrameCorners(svg);
        ASSERT_GT(corners.size(), 8u) << c.name;
        double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
        for (auto [x, y] : corners) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
        EXPECT_NEAR(left, c.left, 0.05) << c.name;
        EXPECT_NEAR(top + 1000, c.top, 0.05) << c.name; // saved with the page's top at 0
        EXPECT_NEAR(right, c.right, 0.05) << c.name;
        EXPECT_NEAR(bottom + 1000, c.bottom, 0.05) << c.name;
    }
}

// Each counted host call of the command fails in turn, the dialog answered OK: the run never
// crashes; where a failure is reported the document is as before, and where the command went
// on, what it made is the frame a run without failures makes, nothing left out.
// The shares of a sweep together hold every position once.
TEST(SweepShares, TogetherHoldEveryPositionOnce) {
    const std::set<long> positions = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144};
    for (int parts : {1, 3, 4, 11, 12}) {
        std::multiset<long> together;
        for (int part = 0; part < parts; ++part) {
            const std::set<long> share = SweepShare(positions, part, parts);
            EXPECT_LE(share.size(), positions.size() / parts + 1) << part << " of " << parts;
            together.insert(share.begin(), share.end());
        }
        EXPECT_EQ(together, std::multiset<long>(positions.begin(), positions.end())) << parts;
    }
}

// A failure at the command's host calls: the run for each takes a few seconds and the command
// makes some 500, so the sweep fails the first and last call of every host function and 60
// more evenly spaced (see SweepPositions), in shares, a test case each.
constexpr int kSweepShares = 8;
struct OutlineFailures : OutlineRun, ::testing::WithParamInterface<int> {};

TEST_P(OutlineFailures, AFailureAtEveryHostCallIsSurvived) {
    const std::string squares = Write("squares.svg", kSquares);
    const std::string unchanged = Unchanged(squares);
    Run({"--open", squares, "--select-all", "--dialogs", "ok", "--log-calls", temp / "calls.log",
         "--menu", "Quillmarch Outline", "--save", temp / "clean.svg"});
    const std::string clean = epstest::ReadFile(temp / "clean.svg");
    ASSERT_NE(clean.find("qm:stroke-custom=\"CutContour\""), std::string::npos);
    std::string log = epstest::ReadFile(temp / "calls.log");
    const std::set<long> positions = SweepPositions(log);
    ASSERT_GT(positions.size(), 20u);
    auto run_failing = [&](long n) {
        std::string saved = temp / ("fail" + std::to_string(n) + ".svg");
        return RunQmhost({"--prefs", temp / ("prefs" + std::to_string(n) + ".json"), "--open",
                          squares, "--select-all", "--dialogs", "ok", "--fail-call",
                          std::to_string(n), "--menu", "Quillmarch Outline", "--save", saved});
    };
    SweepFailures(
        SweepShare(positions, GetParam(), kSweepShares), run_failing,
        [&](long n, const QmhostResult& run) {
            ASSERT_EQ(run.status, StatusOfCompleteRun(run)) << "call " << n << ": " << run.err;
            std::string saved = epstest::ReadFile(temp / ("fail" + std::to_string(n) + ".svg"));
            if (saved == unchanged) return;
            EXPECT_EQ(run.err.find("alert:"), std::string::npos)
                << "call " << n << " was reported but the document changed: " << run.err;
            EXPECT_EQ(saved, clean) << "call " << n << " (" << FunctionAt(log, n) << ")";
        },
        4);
}
INSTANTIATE_TEST_SUITE_P(Shares, OutlineFailures, ::testing::Range(0, kSweepShares));

} // namespace
