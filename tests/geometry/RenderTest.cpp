// The renderer: what each kind of art paints, pixel by pixel, on a small canvas.
#include "geometry/Render.h"
#include "TestArt.h"

#include <cmath>

namespace {

using namespace testart;

// One canvas pixel in the order ArgbBytes gives its bytes, alpha first; the defaulted equality
// lets EXPECT_EQ compare whole pixels, and the printer below shows a mismatch channel by channel.
struct Pixel {
    int a, r, g, b;
    friend bool operator==(const Pixel&, const Pixel&) = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "{a " << p.a << ", r " << p.r << ", g " << p.g << ", b " << p.b << "}";
}
// A new canvas reads as this wherever nothing has painted, so each test checks a spot outside its
// art against it.
constexpr Pixel kClear{0, 0, 0, 0};
Pixel Opaque(int r, int g, int b) {
    return {255, r, g, b};
}

// A 40 x 40 pt page drawn one pixel a point without anti-aliasing: page (x, y) lands on
// canvas column x, row 40 - y.
struct Render : ::testing::Test {
    std::unique_ptr<Document> doc = NewDocument();
    qmgeo::Canvas canvas = qmgeo::NewCanvas(40, 40);
    qmgeo::RenderOptions options;

    Render() {
        // Scale 1 with y flipped and moved down 40: page (10, 30) lands on column 10, row 10.
        // Anti-aliasing is off so edges fall on whole pixels and exact comparison holds.
        options.to_canvas = {1, 0, 0, -1, 0, 40};
        options.antialias = false;
    }
    // Drawing adds to what the canvas holds, so a test that draws again first replaces canvas with
    // a new one.
    void Draw(ArtRef art) { qmgeo::DrawArt(*doc, art, canvas, options); }
    void DrawAll() { qmgeo::DrawLayers(*doc, canvas, options); }
    // The pixel under page point (x, y).
    Pixel At(double x, double y) {
        std::vector<uint8_t> bytes = qmgeo::ArgbBytes(canvas);
        // Four bytes a pixel, 40 pixels a row, fractions cut toward zero: At(20, 21) reads row 19,
        // column 20, at byte (19 * 40 + 20) * 4 = 3120. Callers keep 0 <= x < 40 and 0 < y <= 40
        // so the index stays inside the 6400 bytes.
        size_t i = (size_t(40 - y) * 40 + size_t(x)) * 4;
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
};

TEST_F(Render, PaintsEachKindOfColourAsAPostScriptInterpreterConvertsIt) {
    CustomColorRef cyan_spot, blue_process;
    Color four_cyan;
    four_cyan.kind = ColorKind::Four;
    four_cyan.cyan = 1;
    ASSERT_EQ(NewCustomColor(*doc, {"Cyan Spot", "", four_cyan, true}, &cyan_spot), Status::Ok);
    ASSERT_EQ(NewCustomColor(*doc, {"Blue", "", Rgb(0, 0, 1), false}, &blue_process), Status::Ok);
    PatternRef pattern;
    ASSERT_EQ(NewPattern(*doc, {"Dots", Rgb(0, 1, 0)}, &pattern), Status::Ok);

    Color gray, cmyk, red_cmyk, spot, process, patterned;
    gray.kind = ColorKind::Gray, gray.gray = 0.25;
    cmyk.kind = ColorKind::Four, cmyk.cyan = 0.2, cmyk.black = 0.4;
    red_cmyk.kind = ColorKind::Four, red_cmyk.magenta = 1, red_cmyk.yellow = 1;
    spot.kind = ColorKind::Custom, spot.custom = cyan_spot, spot.tint = 0.5;
    process.kind = ColorKind::Custom, process.custom = blue_process, process.tint = 0.25;
    patterned.kind = ColorKind::Pattern, patterned.pattern = pattern;
    // Expected values trace the conversions: grey 0.25 is ink, so 0.75 of 255 gives 191; cyan 0.2
    // with black 0.4 gives red 1 - min(1, 0.2 + 0.4) = 0.4, which is 102, and green and blue 0.6,
    // which is 153. Halves round up: 0.5 of 255 gives 128.
    const struct {
        const char* name;
        Color color;
        Pixel expected;
    } cases[] = {
        {"rgb", Rgb(1, 0.5, 0), Opaque(255, 128, 0)},
        {"grey is ink", gray, Opaque(191, 191, 191)},
        {"cmyk", cmyk, Opaque(102, 153, 153)},
        {"cmyk red", red_cmyk, Opaque(255, 0, 0)},
        {"spot at half tint", spot, Opaque(128, 255, 255)},
        {"process colour tinted", process, Opaque(64, 64, 255)},
        {"pattern as its first colour", patterned, Opaque(0, 255, 0)},
    };
    for (const auto& c : cases) {
        canvas = qmgeo::NewCanvas(40, 40);
        Draw(Box(*doc, 10, 10, 30, 30, Filled(c.color)));
        EXPECT_EQ(At(20, 20), c.expected) << c.name;
        EXPECT_EQ(At(5, 5), kClear) << c.name;
    }
}

TEST_F(Render, StrokesWithTheirWidthAndDashes) {
    ArtRef line = Polygon(*doc, {{5, 20}, {35, 20}}, Stroked(Rgb(1, 0, 0), 4));
    // Polygon closes every path; reopening this two-point line gives it ends for the caps.
    ASSERT_EQ(SetClosed(*doc, line, false), Status::Ok);
    Draw(line);
    // At width 4 the line covers y 18 to 22, so y 19 and 21 are painted and 24 is not.
    EXPECT_EQ(At(20, 21), Opaque(255, 0, 0));
    EXPECT_EQ(At(20, 19), Opaque(255, 0, 0));
    EXPECT_EQ(At(20, 24), kClear);
    EXPECT_EQ(At(2, 20), kClear); // butt caps

    PathStyle dashed = Stroked(Rgb(0, 0, 1), 4);
    // Dash 5, gap 5 from the line's start at x 5: x 5 to 10 is painted, 10 to 15 is left clear.
    dashed.stroke.dash = {5, 5};
    ASSERT_EQ(SetStyle(*doc, line, dashed), Status::Ok);
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(line);
    EXPECT_EQ(At(7, 20), Opaque(0, 0, 255));
    EXPECT_EQ(At(12, 20), kClear);

    dashed.stroke.dash = {0, 0}; // drawn solid, as PostScript does
    ASSERT_EQ(SetStyle(*doc, line, dashed), Status::Ok);
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(line);
    EXPECT_EQ(At(12, 20), Opaque(0, 0, 255));
}

// Box draws every rectangle clockwise, so the inner square lies inside both contours with a
// winding count of 2: even-odd leaves it empty, non-zero fills it.
TEST_F(Render, FillsCompoundPathsByTheirRule) {
    for (bool even_odd : {true, false}) {
        ArtRef compound;
        ASSERT_EQ(NewArt(*doc, ArtType::CompoundPath, PaintOrder::AboveAll, {}, &compound),
                  Status::Ok);
        // The children carry no style of their own; the compound's style, set below, is what
        // paints them.
        Box(*doc, 5, 5, 35, 35, {}, PaintOrder::InsideOnBottom, compound);
        Box(*doc, 15, 15, 25, 25, {}, PaintOrder::InsideOnBottom, compound);
        PathStyle style = Filled(Rgb(0, 0, 0));
        style.even_odd = even_odd;
        ASSERT_EQ(SetStyle(*doc, compound, style), Status::Ok);
        canvas = qmgeo::NewCanvas(40, 40);
        Draw(compound);
        EXPECT_EQ(At(8, 8), Opaque(0, 0, 0));
        EXPECT_EQ(At(20, 20), even_odd ? kClear : Opaque(0, 0, 0)) << even_odd;
    }
}

TEST_F(Render, AClippedGroupShowsOnlyWhatItsClippingPathsCoverAndTheyPaintNothing) {
    ArtRef group = Group(*doc);
    EditArt(*doc, group)->clipped = true;
    PathStyle clip = Filled(Rgb(0, 0, 1));
    clip.clip = true;
    // Both clipping boxes are filled blue yet no blue shows; the union of the two boxes limits the
    // red box, so (22, 22) between them stays clear.
    Box(*doc, 10, 10, 20, 20, clip, PaintOrder::InsideOnTop, group);
    Box(*doc, 25, 25, 35, 35, clip, PaintOrder::InsideOnTop, group);
    Box(*doc, 0, 0, 40, 40, Filled(Rgb(1, 0, 0)), PaintOrder::InsideOnBottom, group);
    Draw(group);
    EXPECT_EQ(At(15, 15), Opaque(255, 0, 0));
    EXPECT_EQ(At(30, 30), Opaque(255, 0, 0));
    EXPECT_EQ(At(22, 22), kClear);
    EXPECT_EQ(At(5, 35), kClear);
}

TEST_F(Render, LayersPaintBottomFirstAndHiddenArtOrLayersNotAtAll) {
    // Art goes to the current layer, which is still the top one when the red box is made.
    LayerRef top = NthLayer(*doc, 0), bottom;
    ASSERT_EQ(InsertLayer(*doc, top, PaintOrder::Below, &bottom), Status::Ok);
    Box(*doc, 0, 0, 20, 20, Filled(Rgb(1, 0, 0))); // current layer: the top one
    ASSERT_EQ(SetCurrentLayer(*doc, bottom), Status::Ok);
    Box(*doc, 10, 10, 30, 30, Filled(Rgb(0, 0, 1)));
    ArtRef hidden = Box(*doc, 30, 30, 40, 40, Filled(Rgb(0, 1, 0)));
    EditArt(*doc, hidden)->attributes |= kHidden;
    DrawAll();
    // The top layer paints last, so red wins where the two boxes overlap.
    EXPECT_EQ(At(15, 15), Opaque(255, 0, 0));
    EXPECT_EQ(At(25, 25), Opaque(0, 0, 255));
    EXPECT_EQ(At(35, 35), kClear);

    EditLayer(*doc, top)->visible = false;
    canvas = qmgeo::NewCanvas(40, 40);
    DrawAll();
    // With the top layer hidden, blue shows at the overlap and (5, 5), covered only by red, is
    // clear.
    EXPECT_EQ(At(15, 15), Opaque(0, 0, 255));
    EXPECT_EQ(At(5, 5), kClear);
}

TEST_F(Render, RastersLieWhereTheirMatrixPutsThemInEachColourSpace) {
    const struct {
        int16_t space;
        std::vector<uint8_t> pixels; // 2 x 2
        Pixel top_left, top_right, bottom_left;
    } cases[] = {
        {1,
         {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9},
         Opaque(255, 0, 0),
         Opaque(0, 255, 0),
         Opaque(0, 0, 255)},
        {0, {0, 255, 128, 64}, Opaque(0, 0, 0), Opaque(255, 255, 255), Opaque(128, 128, 128)},
        {2,
         {255, 0, 0, 0, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 0, 0},
         Opaque(0, 255, 255),
         Opaque(0, 0, 0),
         Opaque(255, 0, 0)},
        {0x11,
         {255, 255, 0, 0, 0, 1, 2, 3, 128, 0, 0, 255, 0, 0, 0, 0},
         Opaque(255, 0, 0),
         kClear,
         Pixel{128, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        ArtRef raster;
        ASSERT_EQ(NewArt(*doc, ArtType::Raster, PaintOrder::AboveAll, {}, &raster), Status::Ok);
        Art& art = *EditArt(*doc, raster);
        // Each case holds four pixels, so the byte count over 4 is the channels a pixel: 12 bytes
        // give 3 channels, 24 bits a pixel and 6 bytes a row of two.
        int channels = int(c.pixels.size() / 4);
        art.raster_info = {2, 2, c.space, int16_t(8 * channels), 2 * channels};
        art.pixels = std::make_shared<std::vector<uint8_t>>(c.pixels);
        // Each raster pixel becomes 10 pt with row 0 at y 30: columns cover x 10-20 and 20-30,
        // rows y 30-20 and 20-10, so (15, 25), (25, 25) and (15, 15) sample three of the four
        // pixels.
        art.matrix = {10, 0, 0, -10, 10, 30}; // rows run down the page
        canvas = qmgeo::NewCanvas(40, 40);
        Draw(raster);
        EXPECT_EQ(At(15, 25), c.top_left) << c.space;
        EXPECT_EQ(At(25, 25), c.top_right) << c.space;
        EXPECT_EQ(At(15, 15), c.bottom_left) << c.space;
        EXPECT_EQ(At(5, 5), kClear) << c.space;
    }
}

// Picture reader for the placed-art test: it knows only the name blue.png, which yields a 1 x 1
// picture of three bytes; any other name fails with an error message.
bool ReadBluePicture(const std::string& path, RasterInfo* info, std::vector<uint8_t>* pixels,
                     std::string* error) {
    if (path != "blue.png") {
        *error = "no such picture";
        return false;
    }
    *info = {1, 1, 1, 24, 3};
    *pixels = {0, 0, 255};
    return true;
}

TEST_F(Render, PlacedArtShowsItsPictureOverItsRectangleWhenItCanBeRead) {
    ArtRef placed;
    ASSERT_EQ(NewArt(*doc, ArtType::Placed, PaintOrder::AboveAll, {}, &placed), Status::Ok);
    Art& art = *EditArt(*doc, placed);
    art.file = "blue.png";
    art.size = {10, 10};
    // The 10 x 10 rectangle, flipped in y and moved to (10, 30), covers x 10 to 20 and y 20 to 30.
    art.matrix = {1, 0, 0, -1, 10, 30};
    Draw(placed); // without a reader: nothing
    EXPECT_EQ(At(15, 25), kClear);
    options.read_picture = ReadBluePicture;
    Draw(placed);
    EXPECT_EQ(At(15, 25), Opaque(0, 0, 255));
    EXPECT_EQ(At(15, 15), kClear);
    EditArt(*doc, placed)->file = "missing.png";
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(placed);
    // A failed read leaves the rectangle unpainted, as when no reader is given.
    EXPECT_EQ(At(15, 25), kClear);
}

TEST_F(Render, SymbolInstancesAndPluginArtPaintTheArtTheyStandFor) {
    SymbolRef symbol;
    ASSERT_EQ(NewSymbol(*doc, "Square", &symbol), Status::Ok);
    Box(*doc, 0, 0, 10, 10, Filled(Rgb(1, 0, 0)), PaintOrder::InsideOnTop,
        GetSymbol(*doc, symbol)->art);
    ArtRef instance;
    ASSERT_EQ(NewArt(*doc, ArtType::Symbol, PaintOrder::AboveAll, {}, &instance), Status::Ok);
    EditArt(*doc, instance)->symbol = symbol;
    // The red square at 0-10 moved by (20, 20) covers 20-30, hence the check at (25, 25).
    EditArt(*doc, instance)->matrix = {1, 0, 0, 1, 20, 20};
    // The symbol also holds two instances of itself: the cycle is shown once, not followed
    // forever, nor branching out.
    for (int i = 0; i < 2; ++i) {
        ArtRef inner;
        ASSERT_EQ(NewArt(*doc, ArtType::Symbol, PaintOrder::InsideOnBottom,
                         GetSymbol(*doc, symbol)->art, &inner),
                  Status::Ok);
        EditArt(*doc, inner)->symbol = symbol;
        // Inside the instance this moves back by 20, onto 0-10, the spot (5, 5) checks.
        EditArt(*doc, inner)->matrix = {1, 0, 0, 1, -20, -20};
    }
    ArtRef plugin;
    ASSERT_EQ(NewArt(*doc, ArtType::PluginArt, PaintOrder::AboveAll, {}, &plugin), Status::Ok);
    // The plugin art paints what its plugin_result holds, here a green square at x 30-40, y 0-10.
    Box(*doc, 30, 0, 40, 10, Filled(Rgb(0, 1, 0)), PaintOrder::InsideOnTop,
        GetArt(*doc, plugin)->plugin_result);
    DrawAll();
    EXPECT_EQ(At(25, 25), Opaque(255, 0, 0));
    EXPECT_EQ(At(15, 15), kClear);
    EXPECT_EQ(At(5, 5), kClear); // the inner instances show nothing
    EXPECT_EQ(At(35, 5), Opaque(0, 255, 0));
}

TEST_F(Render, TextPaintsItsGlyphsWithTheirCounters) {
    ArtRef text = Text(*doc, "O", 40, 2, 5, Filled(Rgb(0, 0, 0)));
    Rect r;
    EXPECT_FALSE(ArtBounds(*doc, text, &r)); // the document alone knows no outline
    // ArtExtent measures the laid-out glyph; at 40 pt the O spans enough pixels for ring and
    // counter to be told apart.
    ASSERT_TRUE(qmgeo::ArtExtent(*doc, text, &r));
    EXPECT_GT(r.right - r.left, 20);
    Draw(text);
    double mid = (r.bottom + r.top) / 2;
    EXPECT_EQ(At((r.left + r.right) / 2, mid), kClear); // the counter
    EXPECT_EQ(At(r.left + 1.5, mid), Opaque(0, 0, 0));  // the ring
    EXPECT_EQ(At(r.left - 1, mid), kClear);
}

TEST_F(Render, GradientsRunFromTheirOriginAndHonourMidpointsAndOpacity) {
    Gradient ramp;
    Color white, black;
    white.kind = black.kind = ColorKind::Gray;
    // Grey is ink, so the default grey 0 is white and 1 black: red falls from 255 at the origin to
    // 0 at x 40, near 128 half-way.
    black.gray = 1;
    ramp.stops = {{50, 0, white, 1}, {50, 100, black, 1}};
    GradientRef ref;
    ASSERT_EQ(NewGradient(*doc, ramp, &ref), Status::Ok);
    Color paint;
    paint.kind = ColorKind::Gradient;
    paint.gradient.gradient = ref;
    paint.gradient.origin = {0, 0};
    paint.gradient.length = 40;
    ArtRef box = Box(*doc, 0, 0, 40, 40, Filled(paint));
    Draw(box);
    EXPECT_GT(At(1, 20).r, 240);
    EXPECT_LT(At(39, 20).r, 15);
    EXPECT_NEAR(At(20, 20).r, 128, 8);

    EditGradient(*doc, ref)->stops[0].midpoint = 25; // half-way grey a quarter along
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(box);
    EXPECT_NEAR(At(10, 20).r, 128, 8);

    EditGradient(*doc, ref)->stops[1].opacity = 0;
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(box);
    // Opacity fades along the ramp like colour, leaving alpha near 0 at x 39.
    EXPECT_LT(At(39, 20).a, 10);
}

TEST_F(Render, OpacityLeavesColoursAsTheyAreAndAntialiasingSoftensEdges) {
    // The right edge at 20.5 covers half of canvas column 20 for the anti-aliased check below.
    ArtRef box = Box(*doc, 10, 10, 20.5, 20, Filled(Rgb(1, 0, 0)));
    EditArt(*doc, box)->opacity = 0.5;
    Draw(box);
    // Half opacity halves only alpha; red stays 255, so ArgbBytes gives colours not multiplied by
    // alpha.
    EXPECT_EQ(At(15, 15), (Pixel{128, 255, 0, 0}));
    EditArt(*doc, box)->opacity = 1;
    options.antialias = true;
    canvas = qmgeo::NewCanvas(40, 40);
    Draw(box);
    EXPECT_EQ(At(20, 15), (Pixel{128, 255, 0, 0})); // half the pixel covered
}

TEST_F(Render, DrawsOnlyInsideTheClipAndNothingOnAnEmptyCanvas) {
    ArtRef box = Box(*doc, 0, 0, 40, 40, Filled(Rgb(1, 0, 0)));
    options.clip = {0, 0, 20, 40}; // the left half
    Draw(box);
    EXPECT_EQ(At(10, 10), Opaque(255, 0, 0));
    EXPECT_EQ(At(30, 10), kClear);
    // A side of 0 gives an empty canvas: drawing on it paints nothing and it has no bytes.
    qmgeo::Canvas none = qmgeo::NewCanvas(0, 10);
    EXPECT_EQ(none.width, 0);
    qmgeo::DrawArt(*doc, box, none, options);
    EXPECT_TRUE(qmgeo::ArgbBytes(none).empty());
    // A side past kMaxCanvasSide also gives an empty canvas rather than a huge one.
    EXPECT_EQ(qmgeo::NewCanvas(qmgeo::kMaxCanvasSide + 1, 1).width, 0);
}

} // namespace
