// qmhost --export-eps: the host's own save-a-copy through its EPS format, on a document opened
// from SVG, with no plug-ins loaded.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "QmhostRun.h"

namespace {

using namespace epstest;

// Each test gets its own TempFolder. Run points qmhost at a plug-ins folder created there and a
// preferences file in the same folder, so nothing installed elsewhere takes part, then appends the
// test's steps.
class QmhostExport : public testing::Test {
  protected:
    QmhostResult Run(std::vector<std::string> steps) {
        std::filesystem::create_directory(folder_ / "plugins");
        std::vector<std::string> args = {"--plugins", folder_ / "plugins", "--prefs",
                                         folder_ / "prefs.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        return RunQmhost(args);
    }
    // Every call writes to the same doc.svg, replacing the one before.
    std::string Save(const Document& doc) {
        std::string path = folder_ / "doc.svg", error;
        EXPECT_TRUE(qmio::SaveSvg(doc, path, &error)) << error;
        return path;
    }
    TempFolder folder_;
};

TEST_F(QmhostExport, WritesTheOpenDocumentWithItsSpotsAndText) {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    AddRect(*doc, layer, 0, 0, 100, 100, Unpainted());
    // The spot stroke runs along the rectangle's bottom edge at y = 10, so At(50, 10) samples the
    // middle of the stroke, where the plate should carry full ink.
    AddRect(*doc, layer, 10, 10, 90, 40, Stroke(Spot(*doc, "CutContour", 0, 1, 0, 0), 2));
    ArtRef text = AddArt(*doc, layer, ArtType::TextFrame);
    auto data = std::make_shared<TextData>();
    data->text = "EPS";
    data->font_size = 30;
    // The text's baseline starts at 20, 60 at 30 points, which puts its glyphs inside the 15 55 80
    // 90 box checked below.
    data->matrix = {1, 0, 0, 1, 20, 60};
    EditArt(*doc, text)->text = data;
    SetStyle(*doc, text, Fill(Gray(1)));
    QmhostResult run = Run({"--open", Save(*doc), "--export-eps", folder_ / "out.eps"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The file lists a custom colour, so Separate may separate a copy moved to the origin; At
    // still takes the original page points.
    auto plates = Separate(folder_ / "out.eps");
    ASSERT_TRUE(plates.count("CutContour"));
    EXPECT_NEAR(plates["CutContour"].At(50, 10), 1, 0.03);
    // All is true only when every pixel in the box has less than 0.01 ink, so EXPECT_FALSE needs
    // some ink there: the full-ink gray text has to reach the Black plate.
    EXPECT_FALSE(plates["Black"].All(15, 55, 80, 90, [](float v) { return v < 0.01f; }))
        << "no text on the black plate";
}

TEST_F(QmhostExport, WithoutADocumentNothingIsWritten) {
    // There is no --open step, so --export-eps has no document to write.
    QmhostResult run = Run({"--export-eps", folder_ / "out.eps"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("qmhost: --export-eps: no document is open"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.eps"));
}

TEST_F(QmhostExport, ARefusedDocumentFailsTheRunAndKeepsTheTarget) {
    auto doc = NewDocument();
    Art* placed = EditArt(*doc, AddArt(*doc, LayerGroup(*doc), ArtType::Placed));
    // The placed art links a picture that does not exist, so the export has to refuse the
    // document.
    placed->file = folder_ / "missing.png";
    placed->size = {10, 10};
    std::string svg = Save(*doc);
    // The target is filled first, so the last check shows that a refused export neither truncates
    // nor replaces it.
    WriteFile(folder_ / "out.eps", "kept\n");
    // --list-menus would write to standard output, so empty output shows the run stopped at the
    // failing step.
    QmhostResult run = Run({"--open", svg, "--export-eps", folder_ / "out.eps", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("out.eps: placed image 1 on layer \"Layer 1\": the linked picture"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "the steps after the failing one ran";
    EXPECT_EQ(ReadFile(folder_ / "out.eps"), "kept\n");
}

// The box read from a comment of the file: left, bottom, right, top.
std::array<double, 4> BoxIn(const std::string& text, const std::string& key) {
    std::array<double, 4> box{};
    size_t at = text.find(key);
    EXPECT_NE(at, std::string::npos) << key;
    // When the key is missing the EXPECT above fails and the box stays all zeros.
    if (at == std::string::npos) return box;
    std::istringstream in(text.substr(at + key.size(), 200));
    in >> box[0] >> box[1] >> box[2] >> box[3];
    return box;
}

// Strokes at the edge of the art (a thick framed rectangle, a peak's miter, projecting caps and
// stroked text): the file's box holds every mark Ghostscript makes, and no more than that.
TEST_F(QmhostExport, TheBoxTakesInEveryMarkAndNoMore) {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    // The 10-point stroke reaches 5 points past the rectangle on each side: 15..85 across and
    // 25..75 up.
    AddRect(*doc, layer, 20, 30, 80, 70, Stroke(Gray(1), 10));
    AddPath(*doc, layer, {{100, 30}, {110, 70}, {120, 30}}, false, Stroke(Gray(1), 6));
    PathStyle capped = Stroke(Gray(1), 8);
    capped.stroke.cap = LineCap::Projecting;
    // Projecting caps reach half the width past each end, so this line's marks span 126..174 and
    // 46..54.
    AddPath(*doc, layer, {{130, 50}, {170, 50}}, false, capped);
    ArtRef text = AddArt(*doc, layer, ArtType::TextFrame);
    auto data = std::make_shared<TextData>();
    data->text = "W";
    data->font_size = 40;
    // The baseline sits 2 points above the page bottom, so the stroked glyph's outline reaches the
    // bottom side of the box.
    data->matrix = {1, 0, 0, 1, 40, 2};
    EditArt(*doc, text)->text = data;
    SetStyle(*doc, text, Stroke(Gray(1), 4));
    QmhostResult run = Run({"--open", Save(*doc), "--export-eps", folder_ / "out.eps"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string eps = ReadFile(folder_ / "out.eps");
    const std::array<double, 4> box = BoxIn(eps, "%%HiResBoundingBox:");
    // The marks as Ghostscript draws them on a page far larger than the art.
    std::string open = eps;
    // Both box comments become -100 -100 400 400, so -dEPSCrop gives a page far larger than the
    // art and no mark is cut off.
    for (const char* key : {"%%BoundingBox:", "%%HiResBoundingBox:"}) {
        size_t at = open.find(key), end = open.find('\n', at);
        open.replace(at, end - at, std::string(key) + " -100 -100 400 400");
    }
    WriteFile(folder_ / "open.eps", open);
    // At 288 dpi a pixel is a quarter of a point; RenderRgb takes the corner -100 -100 from the
    // rewritten box.
    std::vector<Plane> rgb = RenderRgb(folder_ / "open.eps", 288);
    ASSERT_EQ(rgb.size(), 3u);
    const Plane& red = rgb[0];
    // Starting from inverted extremes, the first dark pixel sets all four sides.
    std::array<double, 4> marks = {1e9, 1e9, -1e9, -1e9};
    for (int j = 0; j < red.height; ++j)
        for (int i = 0; i < red.width; ++i) {
            // The marks are full-ink gray, so a mark pixel has red at most 0.5; lighter pixels are
            // skipped.
            if (red.values[size_t(j * red.width + i)] > 0.5) continue;
            const double x = red.left + (i + 0.5) / red.scale;
            const double y = red.bottom + (red.height - j - 0.5) / red.scale;
            marks = {std::min(marks[0], x), std::min(marks[1], y), std::max(marks[2], x),
                     std::max(marks[3], y)};
        }
    for (int side = 0; side < 4; ++side) {
        // outward is positive when a mark lies beyond the box: box minus mark on the left and
        // bottom, mark minus box on the right and top. Marks may stand at most 0.3 point outside,
        // a little over one pixel, and the box at most 1 point wider.
        const double outward =
            side < 2 ? box[size_t(side)] - marks[size_t(side)] : marks[size_t(side)] - box[size_t(side)];
        EXPECT_LE(outward, 0.3) << "side " << side << ": a mark outside the box";
        EXPECT_GE(outward, -1.0) << "side " << side << ": the box is wider than the marks";
    }
}

// DSC lines hold at most 255 characters. A long spot name goes on in "%%+" lines, broken
// inside its string with PostScript's backslash at the end of a line, so the lines joined
// give the comment back whole.
TEST_F(QmhostExport, LongSpotNamesKeepDscLinesWithinTheirLength) {
    std::string name, escaped = "(";
    for (int i = 0; i < 63; ++i)
        name += "\xC3\xA9", escaped += "\\303\\251"; // é: 126 bytes
    escaped += ")";
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    AddRect(*doc, layer, 0, 0, 50, 50, Fill(Spot(*doc, name, 0, 0, 0, 1)));
    AddRect(*doc, layer, 50, 0, 100, 50, Fill(Spot(*doc, "Short", 1, 0, 0, 0)));
    QmhostResult run = Run({"--open", Save(*doc), "--export-eps", folder_ / "out.eps"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string eps = ReadFile(folder_ / "out.eps");
    std::string header = eps.substr(0, eps.find("%%EndComments"));
    // Each line is measured without its newline against the 255-character limit.
    for (size_t at = 0, end = 0; at < header.size(); at = end + 1) {
        end = header.find('\n', at);
        EXPECT_LE(end - at, 255u) << header.substr(at, end - at);
    }
    // Backslash breaks inside a string must go first; erasing the plain break first would leave
    // the backslash stuck inside the name.
    for (const char* broken : {"\\\n%%+", "\n%%+"})
        for (size_t at; (at = header.find(broken)) != std::string::npos;)
            header.erase(at, std::strlen(broken));
    EXPECT_NE(header.find("%%DocumentCustomColors: " + escaped + " (Short)\n"), std::string::npos)
        << header;
    // Both spots are listed on one line, each as four CMYK values with four decimals followed by
    // its name.
    EXPECT_NE(header.find("%%CMYKCustomColor: 0.0000 0.0000 0.0000 1.0000 " + escaped +
                          " 1.0000 0.0000 0.0000 0.0000 (Short)\n"),
              std::string::npos)
        << header;
    // Ghostscript reads it (its plate files cannot carry a name this long).
    std::string log;
    // The nullpage device only interprets the file and writes no output, so this checks that
    // Ghostscript accepts the continued comments.
    EXPECT_TRUE(RunGhostscript(folder_ / "out.eps", {"-sDEVICE=nullpage"}, &log)) << log;
}

// Masked art opens as a picture of the pixels an inch the run asks for.
TEST_F(QmhostExport, MaskedArtIsDrawnAtThePictureResolutionAsked) {
    // A 100-point page with a 36 by 18 point red rectangle under a mask that is white all over.
    std::string svg = folder_ / "masked.svg";
    WriteFile(svg, "<svg xmlns='http://www.w3.org/2000/svg' width='100pt' height='100pt' "
                   "viewBox='0 0 100 100'><mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' "
                   "width='100' height='100'><rect width='100' height='100' fill='#fff'/></mask>"
                   "<rect x='10' y='10' width='36' height='18' fill='#c00' mask='url(#m)'/></svg>");
    // Each resolution is a separate run that saves an SVG, in which the masked rectangle comes
    // back as raster art.
    for (int resolution : {36, 144}) {
        std::string saved = folder_ / "saved.svg";
        QmhostResult run = Run({"--picture-resolution", std::to_string(resolution), "--open", svg,
                                "--save", saved});
        ASSERT_EQ(run.status, 0) << run.err;
        std::string error;
        auto doc = qmio::OpenDocument(saved, &error);
        ASSERT_TRUE(doc) << error;
        ArtRef layer = FirstArtOfLayer(*doc, NthLayer(*doc, 0));
        // The picture is expected as the first child of the first layer's root group.
        const Art* picture = GetArt(*doc, FirstChild(*doc, layer));
        ASSERT_EQ(picture->type, ArtType::Raster);
        // Pixels are points times resolution over 72: 36 by 18 points give 18 by 9 at 36 and 72 by
        // 36 at 144.
        EXPECT_EQ(picture->raster_info.width, 36 * resolution / 72);
        EXPECT_EQ(picture->raster_info.height, 18 * resolution / 72);
    }
}

} // namespace
