// qmhost --export-eps: the host's own save-a-copy through its EPS format, on a document opened
// from SVG, with no plug-ins loaded.
#include <gtest/gtest.h>

#include "DocumentFiles.h"
#include "EpsTestSupport.h"
#include "QmhostRun.h"

namespace {

using namespace epstest;

class QmhostExport : public testing::Test {
  protected:
    QmhostResult Run(std::vector<std::string> steps) {
        std::filesystem::create_directory(folder_ / "plugins");
        std::vector<std::string> args = {"--plugins", folder_ / "plugins", "--prefs",
                                         folder_ / "prefs.json"};
        args.insert(args.end(), steps.begin(), steps.end());
        return RunQmhost(args);
    }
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
    AddRect(*doc, layer, 10, 10, 90, 40, Stroke(Spot(*doc, "CutContour", 0, 1, 0, 0), 2));
    ArtRef text = AddArt(*doc, layer, ArtType::TextFrame);
    auto data = std::make_shared<TextData>();
    data->text = "EPS";
    data->font_size = 30;
    data->matrix = {1, 0, 0, 1, 20, 60};
    EditArt(*doc, text)->text = data;
    SetStyle(*doc, text, Fill(Gray(1)));
    QmhostResult run = Run({"--open", Save(*doc), "--export-eps", folder_ / "out.eps"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto plates = Separate(folder_ / "out.eps");
    ASSERT_TRUE(plates.count("CutContour"));
    EXPECT_NEAR(plates["CutContour"].At(50, 10), 1, 0.03);
    EXPECT_FALSE(plates["Black"].All(15, 55, 80, 90, [](float v) { return v < 0.01f; }))
        << "no text on the black plate";
}

TEST_F(QmhostExport, WithoutADocumentNothingIsWritten) {
    QmhostResult run = Run({"--export-eps", folder_ / "out.eps"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("qmhost: --export-eps: no document is open"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out.eps"));
}

TEST_F(QmhostExport, ARefusedDocumentFailsTheRunAndKeepsTheTarget) {
    auto doc = NewDocument();
    Art* placed = EditArt(*doc, AddArt(*doc, LayerGroup(*doc), ArtType::Placed));
    placed->file = folder_ / "missing.png";
    placed->size = {10, 10};
    std::string svg = Save(*doc);
    WriteFile(folder_ / "out.eps", "kept\n");
    QmhostResult run = Run({"--open", svg, "--export-eps", folder_ / "out.eps", "--list-menus"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("out.eps: placed image 1 on layer \"Layer 1\": the linked picture"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "") << "the steps after the failing one ran";
    EXPECT_EQ(ReadFile(folder_ / "out.eps"), "kept\n");
}

} // namespace
