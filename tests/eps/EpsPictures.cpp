#include "EpsPictures.h"

#include <gtest/gtest.h>

#include "Png.h"

namespace epstest {

namespace {

// ---- Building blocks ------------------------------------------------------------------------

// A raster of width x height pixels of color_space (PNG-like channel order, alpha first),
// covering the page box from (left, top) at `side` points a pixel.
ArtRef AddRaster(Document& doc, ArtRef group, int width, int height, int16_t color_space,
                 std::vector<uint8_t> pixels, double left, double top, double side) {
    ArtRef art = AddArt(doc, group, ArtType::Raster);
    Art* a = EditArt(doc, art);
    int channels = int(pixels.size()) / (width * height);
    a->raster_info = {width, height, color_space, int16_t(8 * channels), width * channels};
    a->pixels = std::make_shared<const std::vector<uint8_t>>(std::move(pixels));
    a->matrix = {side, 0, 0, -side, left, top};
    return art;
}

ArtRef AddCompound(Document& doc, ArtRef group, const std::vector<std::vector<Point>>& paths,
                   const PathStyle& style) {
    ArtRef compound = AddArt(doc, group, ArtType::CompoundPath);
    for (const auto& corners : paths)
        AddPath(doc, compound, corners, true, style);
    EXPECT_EQ(SetStyle(doc, compound, style), Status::Ok);
    return compound;
}

std::vector<Point> Square(double left, double bottom, double right, double top) {
    return {{left, bottom}, {left, top}, {right, top}, {right, bottom}};
}

// ---- The table ------------------------------------------------------------------------------

StrokeStyle Line(double width, LineCap cap, LineJoin join) {
    StrokeStyle k;
    k.color = Gray(1);
    k.width = width;
    k.cap = cap;
    k.join = join;
    return k;
}

PathStyle Stroked(const StrokeStyle& k) {
    PathStyle s;
    s.stroke_paint = true;
    s.stroke = k;
    return s;
}

} // namespace

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"grey is an amount of black ink",
         [](Document& d, ArtRef l, auto&) { AddRect(d, l, 10, 10, 50, 50, Fill(Gray(0.25))); },
         {{"Black", 30, 30, 0.25}, {"Cyan", 30, 30, 0}, {"Black", 70, 70, 0}}},
        {"four-colour paint",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 50, 50, Fill(Cmyk(0.1, 0.2, 0.3, 0.4)));
         },
         {{"Cyan", 30, 30, 0.1},
          {"Magenta", 30, 30, 0.2},
          {"Yellow", 30, 30, 0.3},
          {"Black", 30, 30, 0.4}}},
        {"a spot colour's tint is a reduction",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 50, 50, Fill(Spot(d, "Gold", 0, 0.2, 0.8, 0, 0.25)));
         },
         {{"Gold", 30, 30, 0.75},
          {"Gold", 70, 70, 0},
          {"Magenta", 30, 30, 0},
          {"Yellow", 30, 30, 0}},
         {"Gold"}},
        {"a global process colour paints its definition at its tint",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 50, 50,
                     Fill(Custom(d, "Brand", Cmyk(0, 1, 0.4, 0), false, 0.5)));
         },
         {{"Magenta", 30, 30, 0.5}, {"Yellow", 30, 30, 0.2}}},
        {"the first child is in front and knocks out what is behind",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 60, 60, Fill(Cmyk(1, 0, 0, 0)));
             AddRect(d, l, 40, 40, 90, 90, Fill(Cmyk(0, 1, 0, 0)));
         },
         {{"Cyan", 50, 50, 0},
          {"Magenta", 50, 50, 1},
          {"Cyan", 20, 20, 1},
          {"Magenta", 20, 20, 0}}},
        {"an overprinted fill keeps the inks it has none of",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 60, 60, Fill(Cmyk(1, 0, 0, 0.5)));
             AddRect(d, l, 40, 40, 90, 90, Fill(Cmyk(0, 1, 0, 0.2), true));
         },
         {{"Cyan", 50, 50, 1}, {"Magenta", 50, 50, 1}, {"Black", 50, 50, 0.2}, {"Cyan", 80, 80, 0}},
         {},
         false},
        {"an overprinted spot stroke keeps the process inks below it",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90, Fill(Cmyk(1, 0, 0, 0)));
             AddPath(d, l, {{10, 50}, {90, 50}}, false,
                     Stroke(Spot(d, "CutContour", 0, 1, 0, 0), 4, true));
             AddPath(d, l, {{50, 10}, {50, 90}}, false, Stroke(Spot(d, "Crease", 0, 0, 1, 0), 4));
         },
         {{"CutContour", 30, 50, 1},
          {"Cyan", 30, 50, 1},
          {"Crease", 50, 30, 1},
          {"Cyan", 50, 30, 0},
          {"CutContour", 30, 60, 0}},
         {"CutContour", "Crease"},
         false},
        {"even-odd leaves the inner square empty",
         [](Document& d, ArtRef l, auto&) {
             PathStyle s = Fill(Gray(1));
             s.even_odd = true;
             AddCompound(d, l, {Square(10, 10, 90, 90), Square(30, 30, 70, 70)}, s);
         },
         {{"Black", 20, 20, 1}, {"Black", 50, 50, 0}}},
        {"non-zero winding fills it when both turn the same way",
         [](Document& d, ArtRef l, auto&) {
             AddCompound(d, l, {Square(10, 10, 90, 90), Square(30, 30, 70, 70)}, Fill(Gray(1)));
         },
         {{"Black", 20, 20, 1}, {"Black", 50, 50, 1}}},
        {"a compound path paints as one with its first path's style",
         [](Document& d, ArtRef l, auto&) {
             ArtRef c =
                 AddCompound(d, l, {Square(10, 10, 30, 30), Square(60, 60, 80, 80)}, Fill(Gray(1)));
             SetStyle(d, FirstChild(d, c), Fill(Cmyk(0, 0, 1, 0)));
         },
         {{"Yellow", 20, 20, 1}, {"Yellow", 70, 70, 1}, {"Black", 70, 70, 0}}},
        {"a clipped group shows its art inside the clipping path only",
         [](Document& d, ArtRef l, auto&) {
             ArtRef g = AddArt(d, l, ArtType::Group);
             EditArt(d, g)->clipped = true;
             AddRect(d, g, 10, 10, 90, 90, Fill(Gray(1)));
             PathStyle clip = Fill(Cmyk(1, 0, 0, 0));
             clip.clip = true;
             AddRect(d, g, 20, 20, 40, 40, clip);
         },
         {{"Black", 30, 30, 1}, {"Black", 60, 60, 0}, {"Cyan", 30, 30, 0}}},
        {"a clipped group without a clipping path paints unclipped",
         [](Document& d, ArtRef l, auto&) {
             ArtRef g = AddArt(d, l, ArtType::Group);
             EditArt(d, g)->clipped = true;
             AddRect(d, g, 10, 10, 90, 90, Fill(Gray(1)));
         },
         {{"Black", 30, 30, 1}, {"Black", 60, 60, 1}}},
        {"hidden art, hidden layers and unprinted layers paint nothing",
         [](Document& d, ArtRef l, auto&) {
             ArtRef hidden = AddRect(d, l, 10, 10, 30, 30, Fill(Gray(1)));
             EditArt(d, hidden)->attributes |= kHidden;
             ArtRef group = AddArt(d, l, ArtType::Group);
             AddRect(d, group, 10, 40, 30, 60, Fill(Gray(1)));
             EditArt(d, group)->attributes |= kHidden;
             for (bool visible : {false, true}) {
                 LayerRef layer;
                 InsertLayer(d, {}, PaintOrder::AboveAll, &layer);
                 AddRect(d, FirstArtOfLayer(d, layer), visible ? 70 : 40, 70, visible ? 90 : 60, 90,
                         Fill(Gray(1)));
                 EditLayer(d, layer)->visible = visible;
                 EditLayer(d, layer)->printed = !visible;
             }
             AddRect(d, l, 70, 10, 90, 30, Fill(Gray(0.5)));
         },
         {{"Black", 20, 20, 0},
          {"Black", 20, 50, 0},
          {"Black", 50, 80, 0},
          {"Black", 80, 80, 0},
          {"Black", 80, 20, 0.5}},
         {},
         false},
        {"butt caps end at the end",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 50}, {80, 50}}, false,
                     Stroked(Line(10, LineCap::Butt, LineJoin::Miter)));
         },
         {{"Black", 50, 52, 1}, {"Black", 17, 52, 0}}},
        {"projecting caps go on by half the width",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 50}, {80, 50}}, false,
                     Stroked(Line(10, LineCap::Projecting, LineJoin::Miter)));
         },
         {{"Black", 17, 52, 1}, {"Black", 13, 52, 0}}},
        {"round caps are round",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 50}, {80, 50}}, false,
                     Stroked(Line(10, LineCap::Round, LineJoin::Miter)));
         },
         {{"Black", 17, 50.5, 1}, {"Black", 15.5, 54.5, 0}}},
        {"a miter join has its corner",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 20}, {20, 80}, {80, 80}}, false,
                     Stroked(Line(10, LineCap::Butt, LineJoin::Miter)));
         },
         {{"Black", 15.5, 84.5, 1}, {"Black", 20, 50, 1}}},
        {"a bevel join cuts it",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 20}, {20, 80}, {80, 80}}, false,
                     Stroked(Line(10, LineCap::Butt, LineJoin::Bevel)));
         },
         {{"Black", 15.5, 84.5, 0}, {"Black", 18, 82, 1}}},
        {"a round join rounds it",
         [](Document& d, ArtRef l, auto&) {
             AddPath(d, l, {{20, 20}, {20, 80}, {80, 80}}, false,
                     Stroked(Line(10, LineCap::Butt, LineJoin::Round)));
         },
         {{"Black", 15.5, 84.5, 0}, {"Black", 17, 83, 1}}},
        {"a miter beyond its limit is beveled",
         [](Document& d, ArtRef l, auto&) {
             StrokeStyle k = Line(10, LineCap::Butt, LineJoin::Miter);
             k.miter_limit = 1;
             AddPath(d, l, {{20, 20}, {20, 80}, {80, 80}}, false, Stroked(k));
         },
         {{"Black", 15.5, 84.5, 0}}},
        {"dashes and gaps",
         [](Document& d, ArtRef l, auto&) {
             StrokeStyle k = Line(4, LineCap::Butt, LineJoin::Miter);
             k.dash = {10, 10};
             k.dash_offset = 5;
             AddPath(d, l, {{10, 50}, {90, 50}}, false, Stroked(k));
         },
         {{"Black", 12, 50, 1}, {"Black", 20, 50, 0}, {"Black", 30, 50, 1}}},
        {"a symbol instance paints its symbol's art under its matrix",
         [](Document& d, ArtRef l, auto&) {
             SymbolRef symbol;
             NewSymbol(d, "box", &symbol);
             AddRect(d, GetSymbol(d, symbol)->art, 0, 0, 10, 10, Fill(Gray(1)));
             ArtRef instance = AddArt(d, l, ArtType::Symbol);
             EditArt(d, instance)->symbol = symbol;
             EditArt(d, instance)->matrix = {2, 0, 0, 2, 50, 50};
         },
         {{"Black", 60, 60, 1}, {"Black", 45, 45, 0}, {"Black", 72, 72, 0}, {"Black", 5, 5, 0}}},
        {"plug-in art paints its result",
         [](Document& d, ArtRef l, auto&) {
             ArtRef plugin = AddArt(d, l, ArtType::PluginArt);
             AddRect(d, GetArt(d, plugin)->plugin_result, 10, 10, 30, 30, Fill(Gray(1)));
         },
         {{"Black", 20, 20, 1}, {"Black", 50, 50, 0}}},
        {"a grey raster is light where its pixels are",
         [](Document& d, ArtRef l, auto&) {
             AddRaster(d, l, 2, 2, 0, {0, 255, 64, 255}, 10, 90, 20);
         },
         {{"Black", 20, 80, 1}, {"Black", 40, 80, 0}, {"Black", 20, 60, 0.75}}},
        {"a CMYK raster puts its inks on the plates",
         [](Document& d, ArtRef l, auto&) {
             AddRaster(d, l, 2, 1, 2, {0, 255, 0, 0, 0, 0, 128, 255}, 10, 90, 20);
         },
         {{"Magenta", 20, 80, 1},
          {"Cyan", 20, 80, 0},
          {"Yellow", 40, 80, 0.5},
          {"Black", 40, 80, 1}}},
        {"an RGB raster shows its colours",
         [](Document& d, ArtRef l, auto&) {
             AddRaster(d, l, 2, 1, 1, {255, 0, 0, 0, 0, 255}, 10, 90, 20);
         },
         {{"R", 20, 80, 1},
          {"G", 20, 80, 0},
          {"B", 20, 80, 0},
          {"B", 40, 80, 1},
          {"R", 40, 80, 0}}},
        {"a raster's alpha masks it",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90, Fill(Cmyk(1, 0, 0, 0)));
             AddRaster(d, l, 2, 1, 0x10, {255, 0, 0, 0}, 10, 90, 20);
         },
         {{"Black", 20, 80, 1}, {"Cyan", 20, 80, 0}, {"Black", 40, 80, 0}, {"Cyan", 40, 80, 1}}},
        {"placed art embeds its linked picture at its size",
         [](Document& d, ArtRef l, const TempFolder& folder) {
             qmdoc::RasterInfo info{2, 1, 0, 8, 2};
             uint8_t pixels[] = {0, 255};
             WriteFile(folder / "linked.png", qmio::EncodePng(info, pixels));
             ArtRef placed = AddArt(d, l, ArtType::Placed);
             Art* a = EditArt(d, placed);
             a->file = folder / "linked.png";
             a->size = {40, 20};
             a->matrix = {1, 0, 0, -1, 10, 90};
         },
         {{"Black", 20, 80, 1}, {"Black", 40, 80, 0}, {"Black", 20, 60, 0}}},
        {"a pattern paints as its first colour",
         [](Document& d, ArtRef l, auto&) {
             PatternRef pattern;
             NewPattern(d, {"dots", Cmyk(0, 0, 1, 0)}, &pattern);
             Color c;
             c.kind = ColorKind::Pattern;
             c.pattern = pattern;
             AddRect(d, l, 10, 10, 50, 50, Fill(c));
         },
         {{"Yellow", 30, 30, 1}}},
        {"RGB paint",
         [](Document& d, ArtRef l, auto&) { AddRect(d, l, 10, 10, 50, 50, Fill(Rgb(1, 0, 0))); },
         {{"R", 30, 30, 1}, {"G", 30, 30, 0}, {"B", 30, 30, 0}}},
        {"a linear gradient ramps along its length",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90,
                     Fill(GradientColor(d, GradientType::Linear, {10, 50}, 0, 80,
                                        {{0, 50, Gray(0)}, {100, 50, Gray(1)}})));
         },
         {{"Black", 20, 50, 0.125}, {"Black", 80, 50, 0.875}, {"Black", 80, 20, 0.875}}},
        {"at its angle, under its matrix",
         [](Document& d, ArtRef l, auto&) {
             Color c = GradientColor(d, GradientType::Linear, {0, 0}, 90, 40,
                                     {{0, 50, Cmyk(0, 0, 0, 0)}, {100, 50, Cmyk(0, 1, 0, 0)}});
             c.gradient.matrix = {2, 0, 0, 2, 0, 10};
             AddRect(d, l, 10, 10, 90, 90, Fill(c));
         },
         {{"Magenta", 50, 30, 0.25}, {"Magenta", 50, 70, 0.75}, {"Magenta", 20, 85, 0.9375}}},
        {"a midpoint moves the half-way colour",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90,
                     Fill(GradientColor(d, GradientType::Linear, {10, 50}, 0, 80,
                                        {{0, 25, Gray(0)}, {100, 50, Gray(1)}})));
         },
         {{"Black", 30, 50, 0.5}, {"Black", 70, 50, 0.833}}},
        {"stops inside the ramp hold their colours out to its ends",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90,
                     Fill(GradientColor(d, GradientType::Linear, {10, 50}, 0, 80,
                                        {{25, 50, Gray(1)}, {75, 50, Gray(0)}})));
         },
         {{"Black", 15, 50, 1}, {"Black", 50, 50, 0.5}, {"Black", 85, 50, 0}}},
        {"a radial gradient runs from its centre",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90,
                     Fill(GradientColor(d, GradientType::Radial, {50, 50}, 0, 40,
                                        {{0, 50, Cmyk(1, 0, 0, 0)}, {100, 50, Cmyk(0, 0, 0, 0)}})));
         },
         {{"Cyan", 50.5, 50.5, 1}, {"Cyan", 50, 70, 0.5}, {"Cyan", 85, 85, 0}}},
        {"a stroke can be a gradient",
         [](Document& d, ArtRef l, auto&) {
             PathStyle s = Stroke(GradientColor(d, GradientType::Linear, {10, 50}, 0, 80,
                                                {{0, 50, Gray(0)}, {100, 50, Gray(1)}}),
                                  10);
             s.fill_paint = true;
             s.fill.color = Cmyk(0, 0, 1, 0);
             AddRect(d, l, 20, 20, 80, 80, s);
         },
         {{"Black", 20, 50, 0.125},
          {"Black", 80, 50, 0.875},
          {"Black", 50, 50, 0},
          {"Yellow", 50, 50, 1},
          {"Yellow", 80, 50, 0}}},
        {"a gradient between two spots and a process colour",
         [](Document& d, ArtRef l, auto&) {
             AddRect(d, l, 10, 10, 90, 90,
                     Fill(GradientColor(d, GradientType::Linear, {10, 50}, 0, 80,
                                        {{0, 50, Spot(d, "Gold", 0, 0.2, 0.8, 0)},
                                         {50, 50, Spot(d, "Silver", 0, 0, 0, 0.3, 0.5)},
                                         {100, 50, Cmyk(1, 0, 0, 0)}})));
         },
         {{"Gold", 10.5, 50, 1},
          {"Gold", 30, 50, 0.5},
          {"Silver", 30, 50, 0.25},
          {"Silver", 50.5, 50, 0.5},
          {"Cyan", 70, 50, 0.5},
          {"Silver", 70, 50, 0.25},
          {"Gold", 70, 50, 0},
          {"Cyan", 30, 50, 0}},
         {"Gold", "Silver"},
         false},
        {"text paints as its glyph outlines",
         [](Document& d, ArtRef l, auto&) {
             ArtRef text = AddArt(d, l, ArtType::TextFrame);
             auto data = std::make_shared<TextData>();
             data->text = "HI";
             data->font_size = 40;
             data->matrix = {1, 0, 0, 1, 10, 40};
             EditArt(d, text)->text = data;
             SetStyle(d, text, Fill(Gray(1)));
         },
         {{"Black", 16, 55, 1}, {"Black", 24, 65, 0}, {"Black", 16, 35, 0}}},
    };
    return pictures;
}

std::unique_ptr<Document> Build(const Picture& picture, const TempFolder& folder) {
    auto doc = NewDocument();
    ArtRef layer = LayerGroup(*doc);
    AddRect(*doc, layer, 0, 0, 100, 100, Unpainted());
    picture.build(*doc, layer, folder);
    return doc;
}

std::string TestName(const Picture& picture) {
    std::string name;
    for (char c : std::string(picture.what))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == ' ')
            name += '_';
    return name;
}

} // namespace epstest
