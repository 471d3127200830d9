// A RIP's view of one export: a cut contour, a white underprint below a process-colour picture,
// a spot colour fading to white and an overprinted stroke, each spot on its own plate and
// nowhere else, with knock-outs where the art in front does not overprint.
#include <gtest/gtest.h>

#include "EpsTestSupport.h"
#include "EpsWriter.h"

namespace {

using namespace epstest;

// Back to front: RawWhite rectangle, CMYK picture over its right part, Varnish fading to white,
// a black line overprinted across all of them, and a cut contour around the white's middle.
std::unique_ptr<Document> RipDocument() {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    AddRect(*doc, layer, 0, 0, 200, 100, Unpainted());
    AddRect(*doc, layer, 20, 20, 120, 80, Fill(Spot(*doc, "RawWhite", 0.05, 0, 0, 0)));

    ArtRef picture = AddArt(*doc, layer, ArtType::Raster);
    Art* p = EditArt(*doc, picture);
    p->raster_info = {4, 2, 2, 32, 16};
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8; ++i)
        pixels.insert(pixels.end(), {255, 128, 0, 0});
    p->pixels = std::make_shared<const std::vector<uint8_t>>(pixels);
    p->matrix = {20, 0, 0, -20, 60, 70}; // 60..140 across, 30..70 up

    Color ramp = GradientColor(*doc, GradientType::Linear, {150, 0}, 0, 40,
                               {{0, 50, Spot(*doc, "Varnish", 0, 0, 0.2, 0)}, {100, 50, Gray(0)}});
    AddRect(*doc, layer, 150, 20, 190, 80, Fill(ramp));

    AddPath(*doc, layer, {{20, 50}, {190, 50}}, false, Stroke(Gray(1), 2, true));
    AddRect(*doc, layer, 50, 25, 100, 75, Stroke(Spot(*doc, "CutContour", 0, 1, 0, 0), 2));
    return doc;
}

class EpsPlates : public testing::Test {
  protected:
    void SetUp() override {
        doc_ = RipDocument();
        std::string error;
        ASSERT_TRUE(qmio::WriteEps(*doc_, path_, &error)) << error;
        plates_ = Separate(path_);
    }
    // No ink on the plate anywhere in the box.
    void ExpectEmpty(const char* plate, double l, double b, double r, double t) {
        EXPECT_TRUE(plates_[plate].All(l, b, r, t, [](float v) { return v < 0.01f; }))
            << plate << " has ink in " << l << " " << b << " " << r << " " << t;
    }
    void ExpectInk(const char* plate, double x, double y, double ink) {
        EXPECT_NEAR(plates_[plate].At(x, y), ink, 0.03) << plate << " at " << x << ", " << y;
    }
    std::unique_ptr<Document> doc_;
    TempFolder folder_;
    std::string path_ = folder_ / "rip.eps";
    std::map<std::string, Plane> plates_;
};

TEST_F(EpsPlates, EachSpotHasAPlateOfItsOwn) {
    std::vector<std::string> names;
    for (const auto& [name, plane] : plates_)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Black", "CutContour", "Cyan", "Magenta", "RawWhite",
                                               "Varnish", "Yellow"}));
    std::string eps = ReadFile(path_);
    EXPECT_NE(eps.find("%%DocumentCustomColors: (RawWhite)\n%%+ (Varnish)\n%%+ (CutContour)\n"),
              std::string::npos);
}

TEST_F(EpsPlates, TheCutContourIsOnlyOnItsPlate) {
    for (auto [x, y] : {std::pair{50.0, 40.0}, {100, 40}, {75, 25}, {75, 75}})
        ExpectInk("CutContour", x, y, 1);
    ExpectEmpty("CutContour", 52, 27, 98, 73);
    ExpectEmpty("CutContour", 0, 0, 48, 100);
    ExpectEmpty("CutContour", 102, 0, 200, 100);
    ExpectEmpty("CutContour", 0, 0, 200, 23);
    ExpectEmpty("CutContour", 0, 77, 200, 100);
    // It knocks out what lies below it: the white, and the picture's inks.
    ExpectInk("RawWhite", 50, 60, 0);
    ExpectInk("Cyan", 100, 60, 0);
    ExpectInk("Magenta", 100, 60, 0);
}

TEST_F(EpsPlates, ThePictureKnocksOutTheWhiteBelowIt) {
    ExpectInk("RawWhite", 40, 60, 1);
    ExpectInk("RawWhite", 30, 30, 1);
    ExpectEmpty("RawWhite", 61, 31, 200, 69);
    ExpectEmpty("RawWhite", 121, 0, 200, 100);
    ExpectEmpty("RawWhite", 0, 0, 19, 100);
    ExpectEmpty("RawWhite", 0, 81, 200, 100);
    ExpectInk("Cyan", 80, 60, 1);
    ExpectInk("Magenta", 80, 60, 0.5);
    ExpectEmpty("Cyan", 0, 0, 59, 100);
    ExpectEmpty("Cyan", 141, 0, 200, 100);
}

TEST_F(EpsPlates, TheFadeStaysOnItsSpotPlate) {
    ExpectInk("Varnish", 160, 60, 0.75);
    ExpectInk("Varnish", 180, 30, 0.25);
    ExpectEmpty("Varnish", 0, 0, 149, 100);
    for (const char* process : {"Cyan", "Magenta", "Yellow"})
        ExpectEmpty(process, 151, 0, 200, 100);
    ExpectEmpty("Black", 151, 0, 200, 48);
    ExpectEmpty("Black", 151, 52, 200, 100);
}

TEST_F(EpsPlates, TheOverprintedStrokeKeepsWhatIsBelowIt) {
    for (double x : {30.0, 80.0, 170.0})
        ExpectInk("Black", x, 50, 1);
    ExpectEmpty("Black", 0, 52, 200, 100);
    ExpectEmpty("Black", 0, 0, 200, 48);
    ExpectInk("RawWhite", 40, 50, 1);
    ExpectInk("Cyan", 80, 50, 1);
    ExpectInk("Magenta", 80, 50, 0.5);
    ExpectInk("Varnish", 160, 50, 0.75);
}

} // namespace

namespace {

// Transparency over bare paper prints as lighter ink of the same colours: a spot colour on its
// own plate at a lighter tint, process colours at less of each ink. A transparent object over a
// spot colour would have to be drawn as a picture, which would print the spot in process inks:
// it is refused, naming the object.
TEST(EpsTransparency, OverPaperLightensTheInksAndOverASpotIsRefused) {
    TempFolder folder;
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    ArtRef spot = AddRect(*doc, layer, 0, 0, 40, 40, Fill(Spot(*doc, "Gold", 0, 0.2, 0.8, 0.1)));
    ArtRef cmyk = AddRect(*doc, layer, 60, 0, 100, 40, Fill(Cmyk(0.8, 0, 0, 0.4)));
    EditArt(*doc, spot)->opacity = 0.5;
    EditArt(*doc, cmyk)->opacity = 0.25;
    std::string error, path = folder / "paper.eps";
    ASSERT_TRUE(qmio::WriteEps(*doc, path, &error)) << error;
    auto plates = Separate(path);
    EXPECT_NEAR(plates["Gold"].At(20, 20), 0.5, 0.03);
    EXPECT_NEAR(plates["Cyan"].At(80, 20), 0.2, 0.03);
    EXPECT_NEAR(plates["Black"].At(80, 20), 0.1, 0.03);
    EXPECT_NEAR(plates["Cyan"].At(20, 20), 0, 0.01);

    ArtRef over = AddRect(*doc, layer, 20, 20, 50, 50, Fill(Gray(1)));
    EditArt(*doc, over)->opacity = 0.5;
    qmio::EpsOptions with_pictures = WithGlyphs();
    with_pictures.paint_area = [](const Document&, ArtRef, const Rect&, double, RasterInfo*,
                                  std::vector<uint8_t>*, std::string*) { return true; };
    EXPECT_FALSE(qmio::WriteEps(*doc, path, &error, with_pictures));
    EXPECT_NE(error.find("path 1 on layer \"Layer 1\": its transparency would mix a spot colour"),
              std::string::npos)
        << error;
}

} // namespace
