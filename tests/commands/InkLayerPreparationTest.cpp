// One ink's picture of the document, as the layered export writes it: which objects are copied
// into "Temp", with which paint, and which layers stay visible; and which paths the relief takes.
#include "CommandsFixture.h"

#include <algorithm>

#include "Base64.h"
#include "InkLayerPreparation.h"
#include "Output25D.h"
#include "Png.h"

namespace {

// Seven custom colours, none with a zero CMYK. Paint() therefore reports "white" only for a
// four-colour paint of zero, which the expected copies show to be the knock-out paint.
const char kColours[] = R"(<qm:document>
  <qm:custom-color name='RawWhite' cmyk='0 0 0 0.1'/>
  <qm:custom-color name='RawSilver' cmyk='0 0 0 0.3'/>
  <qm:custom-color name='CutContour' cmyk='1 0 1 0'/>
  <qm:custom-color name='L-01B' cmyk='0.2 0.1 0 0'/>
  <qm:custom-color name='RVW-MT-12B' cmyk='0 0.2 0.5 0'/>
  <qm:custom-color name='RVW-MT-12K' cmyk='0 0.3 0.5 0'/>
  <qm:custom-color name='RVW-MT-12C' cmyk='0 0.4 0.5 0'/>
</qm:document>)";

// A 10-by-10 square whose left edge is at x, so objects in one case do not overlap.
std::string Square(double x, const std::string& paint) {
    return "<path d='M" + std::to_string(x) + " 0 h10 v-10 h-10 Z' " + paint + "/>";
}

// A custom fill with no stroke.
std::string Fill(const std::string& custom) {
    return "fill='#ccc' qm:fill-custom='" + custom + "'";
}
// No fill and a 2-wide custom stroke, so the stroke alone carries the ink.
std::string Stroke(const std::string& custom) {
    return "fill='none' stroke='#ccc' stroke-width='2' qm:stroke-custom='" + custom + "'";
}
const char kProcessFill[] = "fill='#f00'";

// A 2-by-2 image with 6 bytes per row, 12 bytes in all, encoded as a PNG and embedded as a data
// URI at x 40.
std::string RasterImage() {
    qmdoc::RasterInfo info;
    info.width = info.height = 2;
    info.color_space = 1;
    info.byte_width = 6;
    const uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    return "<image x='40' y='-40' width='10' height='10' href='data:image/png;base64," +
           qmio::EncodeBase64(qmio::EncodePng(info, pixels)) + "'/>";
}

struct InkLayerPreparationTest : CommandsFixture {
    InkTable table;
    // Opens the objects on one layer below a bounds layer, as the export has it, and prepares.
    void Prepare(const std::string& objects, int32_t type) {
        Open(Page(std::string(kColours) + "<g inkscape:groupmode='layer' inkscape:label='Art'>" +
                  objects + "</g><g inkscape:groupmode='layer' inkscape:label='Bounds'/>"));
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(PrepareInkLayer(type, &table), 0);
    }
    // "-" for no paint, a custom colour by its name, a four-colour paint of zero as "white", and
    // every other paint as "process".
    std::string Paint(bool painted, const qmdoc::Color& color) {
        if (!painted) return "-";
        switch (color.kind) {
        case qmdoc::ColorKind::Custom:
            return qmdoc::GetCustomColor(Doc(), color.custom)->name;
        case qmdoc::ColorKind::Four:
            if (color.cyan == 0 && color.magenta == 0 && color.yellow == 0 && color.black == 0)
                return "white";
            return "process";
        default:
            return "process";
        }
    }
    // A path shows as fill/stroke. A group lists its children front first, joined by ", ", with a
    // "clip group(" prefix when clipped; compound paths and rasters show only their type.
    std::string Describe(qmdoc::ArtRef art) {
        const qmdoc::Art* a = qmdoc::GetArt(Doc(), art);
        switch (a->type) {
        case qmdoc::ArtType::Path: {
            qmdoc::PathStyle s = qmdoc::GetStyle(Doc(), art);
            return Paint(s.fill_paint, s.fill.color) + "/" + Paint(s.stroke_paint, s.stroke.color);
        }
        case qmdoc::ArtType::Group: {
            std::string inside;
            for (qmdoc::ArtRef k = qmdoc::FirstChild(Doc(), art); k;
                 k = qmdoc::NextSibling(Doc(), k))
                inside += (inside.empty() ? "" : ", ") + Describe(k);
            return (a->clipped ? "clip group(" : "group(") + inside + ")";
        }
        case qmdoc::ArtType::CompoundPath:
            return "compound";
        case qmdoc::ArtType::Raster:
            return "raster";
        default:
            return "other";
        }
    }
    // What "Temp", the bottom layer, holds, front first.
    std::vector<std::string> Temp() {
        int layers = qmdoc::CountLayers(Doc());
        qmdoc::LayerRef temp = qmdoc::NthLayer(Doc(), layers - 1);
        EXPECT_EQ(qmdoc::GetLayer(Doc(), temp)->title, "Temp");
        std::vector<std::string> copies;
        for (qmdoc::ArtRef a = qmdoc::FirstChild(Doc(), qmdoc::FirstArtOfLayer(Doc(), temp)); a;
             a = qmdoc::NextSibling(Doc(), a))
            copies.push_back(Describe(a));
        return copies;
    }
};

using Copies = std::vector<std::string>;

TEST_F(InkLayerPreparationTest, EachInkCopiesWhatPrintsInIt) {
    // A white fill with a process stroke, used to check that each ink keeps only its own part of
    // one object.
    const std::string whiteOverProcess =
        "<path d='M0 0 h10 v-10 h-10 Z' fill='#ccc' qm:fill-custom='RawWhite' stroke='#00f' "
        "stroke-width='2'/>";
    const std::string processCut = "<path d='M0 0 h10 v-10 h-10 Z' fill='#0f0' stroke='#ccc' "
                                   "stroke-width='2' qm:stroke-custom='CutContour'/>";
    // The cases show each file keeping only its ink's paint. A library object becomes a "white"
    // knock-out in the process file, and process objects become knock-outs in the library file.
    // Embossed "RVW-MT-" names become ORV_EM_01 or ORV_EM_02 in the silver file. Rasters go only
    // to the process file, and hidden or locked objects go nowhere.
    const struct {
        const char* name;
        std::string objects;
        int32_t type;
        Copies copies;
    } cases[] = {
        {"white keeps the white fill", whiteOverProcess, kWhiteInk, {"RawWhite/-"}},
        {"process keeps the process stroke", whiteOverProcess, kProcessInk, {"-/process"}},
        {"cut keeps a process fill and the cut",
         processCut,
         kCutContourInk,
         {"process/CutContour"}},
        {"cut drops a stroke that is not the cut",
         whiteOverProcess,
         kCutContourInk,
         {"RawWhite/-"}},
        {"silver copied as it is", Square(0, Fill("RawSilver")), kSilverInk, {"RawSilver/-"}},
        {"silver embosses a B name", Square(0, Fill("RVW-MT-12B")), kSilverInk, {"ORV_EM_01/-"}},
        {"silver embosses a K name", Square(0, Fill("RVW-MT-12K")), kSilverInk, {"ORV_EM_02/-"}},
        {"silver embosses a stroke", Square(0, Stroke("RVW-MT-12B")), kSilverInk, {"-/ORV_EM_01"}},
        {"process knocks out library", Square(0, Fill("L-01B")), kProcessInk, {"white/-"}},
        {"library knocks out process",
         Square(0, kProcessFill) + Square(20, Fill("L-01B")),
         kLibraryInk,
         {"L-01B/-", "white/-"}},
        {"process copies rasters",
         RasterImage() + Square(0, kProcessFill),
         kProcessInk,
         {"process/-", "raster"}},
        {"white copies no raster",
         RasterImage() + Square(0, Fill("RawWhite")),
         kWhiteInk,
         {"RawWhite/-"}},
        {"a compound path goes whole",
         "<path d='M0 0 h10 v-10 h-10 Z M2 -2 h2 v-2 h-2 Z' fill='#f00'/>",
         kProcessInk,
         {"compound"}},
        {"hidden, in hidden, locked: none",
         Square(0, std::string(kProcessFill) + " display='none'") + "<g display='none'>" +
             Square(20, kProcessFill) + "</g>" +
             Square(40, std::string(kProcessFill) + " sodipodi:insensitive='true'"),
         kProcessInk,
         {}},
        {"nothing of another ink", Square(0, Fill("RawWhite")), kClearInk, {}},
    };
    // Each case reopens its own page, so nothing carries over from the case before.
    for (const auto& c : cases) {
        Prepare(c.objects, c.type);
        ASSERT_FALSE(HasFatalFailure()) << c.name;
        EXPECT_EQ(Temp(), c.copies) << c.name;
    }
}

// The process squares sit on two layers under Bounds. Temp gets a copy from each, and every layer
// except Bounds and Temp is hidden.
TEST_F(InkLayerPreparationTest, OnlyTheBoundsLayerAndTempStayVisible) {
    Open(Page(std::string(kColours) + "<g inkscape:groupmode='layer' inkscape:label='Back'>" +
              Square(0, kProcessFill) + "</g><g inkscape:groupmode='layer' inkscape:label='Art'>" +
              Square(20, kProcessFill) +
              "</g><g inkscape:groupmode='layer' inkscape:label='Bounds'/>"));
    ASSERT_EQ(PrepareInkLayer(kProcessInk, &table), 0);
    std::vector<std::string> visible;
    for (int i = 0; i < qmdoc::CountLayers(Doc()); ++i) {
        const qmdoc::Layer* layer = qmdoc::GetLayer(Doc(), qmdoc::NthLayer(Doc(), i));
        if (layer->visible) visible.push_back(layer->title);
    }
    EXPECT_EQ(visible, (std::vector<std::string>{"Bounds", "Temp"}));
    EXPECT_EQ(Temp(), (Copies{"process/-", "process/-"}));
}

// A hidden Art layer gives Temp no copies.
TEST_F(InkLayerPreparationTest, HiddenLayersGiveNothing) {
    Open(Page(std::string(kColours) +
              "<g inkscape:groupmode='layer' inkscape:label='Art' style='display:none'>" +
              Square(0, kProcessFill) + "</g>"));
    ASSERT_EQ(PrepareInkLayer(kProcessInk, &table), 0);
    EXPECT_TRUE(Temp().empty());
}

TEST_F(InkLayerPreparationTest, EmbossSwatchIsMadeOnceAndKeptToItsDefinition) {
    // Two embossed squares are prepared. The document must end up with exactly one custom colour
    // and one swatch named ORV_EM_01: a spot with black 0.39 and no cyan, magenta or yellow.
    Prepare(Square(0, Fill("RVW-MT-12B")) + Square(20, Fill("RVW-MT-12C")), kSilverInk);
    ASSERT_FALSE(HasFatalFailure());
    int colours = 0, swatches = 0;
    for (qmdoc::CustomColorRef ref : Doc().state.custom_color_order) {
        const qmdoc::CustomColor* c = qmdoc::GetCustomColor(Doc(), ref);
        if (c->name != "ORV_EM_01") continue;
        ++colours;
        EXPECT_TRUE(c->spot);
        EXPECT_EQ(c->definition.black, 0.39);
        EXPECT_EQ(c->definition.cyan + c->definition.magenta + c->definition.yellow, 0);
    }
    for (const qmdoc::Swatch& s : Doc().state.swatches)
        swatches += s.name == "ORV_EM_01";
    EXPECT_EQ(colours, 1);
    EXPECT_EQ(swatches, 1);
}

// Objects with a clipping group anywhere above them are copied with the groups around them, up
// to the layer's group, so they print clipped. The copy holds the object with the clipping
// paths of its groups: siblings that no clip holds are copied for themselves.
TEST_F(InkLayerPreparationTest, ClippedObjectsAreCopiedWithTheirGroups) {
    // Clipping paths paint nothing, as a drawing program makes them.
    const std::string clip =
        "<clipPath id='c'><rect width='200' height='200' fill='none'/></clipPath>";
    // The unpainted clip rectangle shows as "-/-", the first child of each clip group. The x-40
    // sibling outside the clip is copied on its own, after the group, as "process/-".
    const struct {
        const char* name;
        std::string objects;
        Copies copies;
    } cases[] = {
        {"clip group in the layer",
         "<g clip-path='url(#c)'>" + Square(0, kProcessFill) + "</g>",
         {"clip group(-/-, process/-)"}},
        {"clip group in a plain group",
         "<g>" + Square(40, kProcessFill) + "<g clip-path='url(#c)'>" + Square(0, kProcessFill) +
             "</g></g>",
         {"group(clip group(-/-, process/-))", "process/-"}},
        {"three nested clip groups",
         "<g clip-path='url(#c)'><g clip-path='url(#c)'><g clip-path='url(#c)'>" +
             Square(0, kProcessFill) + "</g></g></g>",
         {"clip group(-/-, clip group(-/-, clip group(-/-, process/-)))"}},
        {"plain groups inside a clip group",
         "<g clip-path='url(#c)'><g><g>" + Square(0, kProcessFill) + "</g></g></g>",
         {"clip group(-/-, group(group(process/-)))"}},
        {"a clip group in a plain group in a clip group",
         "<g clip-path='url(#c)'><g><g clip-path='url(#c)'>" + Square(0, kProcessFill) +
             "</g></g></g>",
         {"clip group(-/-, group(clip group(-/-, process/-)))"}},
    };
    // All cases print in the process file, so only the grouping is under test.
    for (const auto& c : cases) {
        Prepare(clip + c.objects, kProcessInk);
        ASSERT_FALSE(HasFatalFailure()) << c.name;
        EXPECT_EQ(Temp(), c.copies) << c.name;
    }
}

// A clipping group is copied once per file however many of its objects print in the file, and
// the copy holds only those, each restyled as it would be alone.
TEST_F(InkLayerPreparationTest, AClippingGroupIsCopiedOncePerFile) {
    const std::string clip =
        "<clipPath id='c'><rect width='200' height='200' fill='none'/></clipPath>";
    // Wraps the objects in one clip group using the shared clip path.
    auto clipped = [&](const std::string& inside) {
        return clip + "<g clip-path='url(#c)'>" + inside + "</g>";
    };
    const std::string libraryOverProcess =
        "<path d='M0 0 h10 v-10 h-10 Z' fill='#ccc' qm:fill-custom='L-01B' stroke='#00f' "
        "stroke-width='2'/>";
    // The cases show one copy of the clip group per file, holding only the objects of that ink.
    // With no such object there is no group at all, and hidden objects are left out. A library
    // fill with a process stroke gives two copies in the same group, the stroke "-/process" and
    // the knock-out "white/-", behind the process square in front.
    const struct {
        const char* name;
        std::string objects;
        int32_t type;
        Copies copies;
    } cases[] = {
        {"stripes of one ink",
         clipped(Square(0, kProcessFill) + Square(20, kProcessFill) + Square(40, kProcessFill)),
         kProcessInk,
         {"clip group(-/-, process/-, process/-, process/-)"}},
        {"stripes in a plain group",
         clipped("<g>" + Square(0, kProcessFill) + Square(20, kProcessFill) + "</g>"),
         kProcessInk,
         {"clip group(-/-, group(process/-, process/-))"}},
        {"objects of other inks left out",
         clipped(Square(0, Fill("RawWhite")) + "<g>" + Square(20, kProcessFill) + "</g>" +
                 Square(40, Fill("RawWhite"))),
         kWhiteInk,
         {"clip group(-/-, RawWhite/-, RawWhite/-)"}},
        {"nothing of the ink, no copy", clipped(Square(0, kProcessFill)), kWhiteInk, {}},
        {"hidden objects left out",
         clipped(Square(0, kProcessFill) +
                 Square(20, std::string(kProcessFill) + " display='none'")),
         kProcessInk,
         {"clip group(-/-, process/-)"}},
        {"a knock-out beside a coloured copy",
         clipped(Square(0, Fill("L-01B")) + Square(20, kProcessFill)),
         kLibraryInk,
         {"clip group(-/-, white/-, L-01B/-)"}},
        {"one object copied twice stays in the one group",
         clipped(libraryOverProcess + Square(20, kProcessFill)),
         kProcessInk,
         {"clip group(-/-, process/-, -/process, white/-)"}},
        {"an embossed copy",
         clipped(Square(0, Fill("RVW-MT-12B")) + Square(20, Fill("RawWhite"))),
         kSilverInk,
         {"clip group(-/-, ORV_EM_01/-)"}},
    };
    // Each case reopens its page, so every clip group is built fresh for its file.
    for (const auto& c : cases) {
        Prepare(c.objects, c.type);
        ASSERT_FALSE(HasFatalFailure()) << c.name;
        EXPECT_EQ(Temp(), c.copies) << c.name;
    }
}

} // namespace

namespace {

// The 2.5D relief takes the selected paths and compound paths that show as shapes of their own:
// not a hidden path, nor one in a hidden group, nor one of a compound path's parts (the compound
// path stands for them).
TEST_F(CommandsFixture, ReliefPathsLeaveOutHiddenArtAndCompoundParts) {
    // Shown, in a hidden group, a compound ring, hidden, and in a plain group, with left edges at
    // 0, 20, 40, 80 and 100 to tell them apart.
    Open(Page("<g inkscape:groupmode='layer' inkscape:label='Art'>"
              "<path id='shown' d='M0 0 h10 v-10 h-10 Z'/>"
              "<g style='display:none'><path id='in-hidden' d='M20 0 h10 v-10 h-10 Z'/></g>"
              "<path id='ring' d='M40 0 h30 v-30 h-30 Z M50 -10 h10 v-10 h-10 Z'/>"
              "<path id='hidden' d='M80 0 h10 v-10 h-10 Z' style='display:none'/>"
              "<g><path id='grouped' d='M100 0 h10 v-10 h-10 Z'/></g></g>"));
    const std::vector<AIArtHandle> all = Art();
    // Five paths, two groups, the ring and its two parts.
    ASSERT_EQ(all.size(), 9u);
    // Every object is selected, so anything left out was dropped by the collection itself.
    Select({0, 1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<AIArtHandle> relief;
    ASSERT_EQ(CollectReliefPaths(&relief), 0);
    // Each by the left edge of its bounds and its type.
    std::vector<std::pair<double, qmdoc::ArtType>> taken;
    for (AIArtHandle art : relief) {
        qmdoc::Rect bounds;
        ASSERT_TRUE(qmdoc::ArtBounds(Doc(), ToRef(art), &bounds));
        taken.emplace_back(bounds.left, ArtOf(art).type);
    }
    // Sorted by left edge, so the check does not depend on the order in which paths were
    // collected.
    std::sort(taken.begin(), taken.end());
    using qmdoc::ArtType;
    // Only the shown path, the ring as a whole, and the grouped path remain. The hidden path, the
    // path in the hidden group and the ring's two parts are left out.
    EXPECT_EQ(taken, (std::vector<std::pair<double, ArtType>>{
                         {0, ArtType::Path}, {40, ArtType::CompoundPath}, {100, ArtType::Path}}));
}

} // namespace
