// Text outlines, legacy text conversion, symbol breaks and expansion on a document.
#include "geometry/Expand.h"
#include "TestArt.h"

namespace {

using namespace testart;

// Each test gets a fresh document. The helpers read back the tree the operations under test build.
struct Expand : ::testing::Test {
    std::unique_ptr<Document> doc = NewDocument();

    // Siblings in the order NextSibling visits them, starting from FirstChild.
    std::vector<ArtRef> Children(ArtRef art) {
        std::vector<ArtRef> out;
        for (ArtRef c = FirstChild(*doc, art); c; c = NextSibling(*doc, c))
            out.push_back(c);
        return out;
    }
    // Returns a copy of the path's segments, so callers cannot change the document through it.
    std::vector<Segment> Segments(ArtRef path) { return GetArt(*doc, path)->path->segments; }
    // Every object of the subtree, root included, has the selected bit.
    bool AllSelected(ArtRef root) {
        // Walks the subtree with NextInSubtree and stops at the first object lacking kSelected.
        for (ArtRef at = root; at; at = NextInSubtree(*doc, root, at))
            if (!(GetArt(*doc, at)->attributes & kSelected)) return false;
        return true;
    }
};

TEST_F(Expand, OutliningTheLetterOGivesACompoundPathWithAHoleAboveTheText) {
    // Both text kinds are outlined with a normal and a y-mirrored matrix, and all four runs must
    // produce the same structure.
    for (ArtType type : {ArtType::TextFrame, ArtType::LegacyText}) {
        for (double d : {1.0, -1.0}) { // a mirrored text keeps its outer contour clockwise
            PathStyle style = Filled(Rgb(0, 0, 0));
            style.stroke_paint = true;
            // A width of 0.5 in text space, which the matrix below scales to 1.0.
            style.stroke.width = 0.5;
            ArtRef text = Text(*doc, "O", 50, 10, 10, style, type);
            auto data = std::make_shared<TextData>(*GetArt(*doc, text)->text);
            // Scales by 2, flips y when d is -1, and moves the origin to (10, 10).
            data->matrix = {2, 0, 0, 2 * d, 10, 10};
            EditArt(*doc, text)->text = data;

            ArtRef group;
            ASSERT_EQ(qmgeo::OutlineTextArt(*doc, text, &group), Status::Ok);
            EXPECT_EQ(GetArt(*doc, group)->type, ArtType::Group);
            EXPECT_EQ(NextSibling(*doc, group), text); // directly above
            EXPECT_TRUE(AllSelected(group));
            auto glyphs = Children(group);
            ASSERT_EQ(glyphs.size(), 1u);
            EXPECT_EQ(GetArt(*doc, glyphs[0])->type, ArtType::CompoundPath);
            auto contours = Children(glyphs[0]);
            ASSERT_EQ(contours.size(), 2u);
            // The letter O gives an outer contour and a hole. The larger contour must be the
            // negative one and the hole the positive one, whatever the mirroring.
            double a = SignedArea(Segments(contours[0])), b = SignedArea(Segments(contours[1]));
            EXPECT_LT(std::min(a, b), 0) << d;
            EXPECT_GT(std::max(a, b), 0) << d;
            EXPECT_LT(std::max(a, b), -std::min(a, b));
            PathStyle made = GetStyle(*doc, glyphs[0]);
            EXPECT_TRUE(made.fill_paint);
            EXPECT_DOUBLE_EQ(made.stroke.width, 1.0); // text space scaled by 2
            EXPECT_TRUE(GetArt(*doc, contours[0])->closed);
        }
    }
}

TEST_F(Expand, OutliningRefusesWhatIsNotTextAndLeavesTheDocumentAlone) {
    ArtRef box = Box(*doc, 0, 0, 10, 10, Filled(Rgb(0, 0, 0)));
    ArtRef blank = Text(*doc, "O", 10, 0, 0, {});
    auto data = std::make_shared<TextData>(*GetArt(*doc, blank)->text);
    // An all-zero matrix collapses the text to a point, so this text is refused like the box.
    data->matrix = {0, 0, 0, 0, 0, 0};
    EditArt(*doc, blank)->text = data;
    // Comparing live counts shows that no refusal creates or removes any object.
    size_t before = LiveArtCount(*doc);
    ArtRef made;
    EXPECT_EQ(qmgeo::OutlineTextArt(*doc, box, &made), Status::BadParameter);
    EXPECT_EQ(qmgeo::OutlineTextArt(*doc, blank, &made), Status::BadParameter);
    // An empty handle gives BadHandle rather than BadParameter.
    EXPECT_EQ(qmgeo::OutlineTextArt(*doc, {}, &made), Status::BadHandle);
    EXPECT_EQ(LiveArtCount(*doc), before);
}

TEST_F(Expand, LegacyTextBecomesAGroupWhoseFirstChildIsATextFrame) {
    PathStyle style = Filled(Rgb(1, 0, 0));
    ArtRef legacy = Text(*doc, "Hello", 12, 5, 5, style, ArtType::LegacyText);
    EditArt(*doc, legacy)->attributes = kSelected;
    ArtRef group;
    // The legacy text serves both as the input and as the anchor for PaintOrder::Above.
    ASSERT_EQ(qmgeo::ConvertLegacyText(*doc, legacy, PaintOrder::Above, legacy, &group),
              Status::Ok);
    EXPECT_EQ(NextSibling(*doc, group), legacy);
    ArtRef frame = FirstChild(*doc, group);
    const Art* made = GetArt(*doc, frame);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->type, ArtType::TextFrame);
    EXPECT_EQ(made->text->text, "Hello");
    EXPECT_EQ(*made->style, style);
    EXPECT_EQ(made->attributes, kSelected);
    EXPECT_NE(GetArt(*doc, legacy), nullptr); // the caller disposes of it
    ArtRef frame_group;
    // A text frame is not legacy text, so converting it again is refused.
    EXPECT_EQ(qmgeo::ConvertLegacyText(*doc, frame, PaintOrder::Above, frame, &frame_group),
              Status::BadParameter);
}

// A symbol of a stroked 10 x 10 square, and an instance of it at twice the size at (10, 20).
struct Symbols : Expand {
    SymbolRef symbol;
    ArtRef instance;
    void SetUp() override {
        ASSERT_EQ(NewSymbol(*doc, "Square", &symbol), Status::Ok);
        PathStyle style = Stroked(Rgb(0, 0, 1), 1);
        style.stroke.dash = {2, 1};
        // The square goes inside the symbol's own art, not onto the page.
        Box(*doc, 0, 0, 10, 10, style, PaintOrder::InsideOnTop, GetSymbol(*doc, symbol)->art);
        ASSERT_EQ(NewArt(*doc, ArtType::Symbol, PaintOrder::AboveAll, {}, &instance), Status::Ok);
        Art& art = *EditArt(*doc, instance);
        art.symbol = symbol;
        // Scaling by 2 and moving by (10, 20) maps the square to x 10 to 30 and y 20 to 40, which
        // is the Rect{10, 40, 30, 20} checked below.
        art.matrix = {2, 0, 0, 2, 10, 20};
        // The opacity and the lock must carry over to the broken-out art.
        art.opacity = 0.5;
        art.attributes = kLocked;
    }
};

TEST_F(Symbols, BreakingTheLinkCopiesTheSymbolArtOntoThePageAndKeepsTheInstance) {
    ArtRef art;
    ASSERT_EQ(qmgeo::BreakSymbolLink(*doc, instance, PaintOrder::Below, instance, &art),
              Status::Ok);
    EXPECT_EQ(PriorSibling(*doc, art), instance); // directly below
    EXPECT_NE(GetArt(*doc, instance), nullptr);
    EXPECT_TRUE(AllSelected(art));
    EXPECT_TRUE(GetArt(*doc, art)->attributes & kLocked);
    EXPECT_EQ(GetArt(*doc, art)->opacity, 0.5);
    Rect r;
    ASSERT_TRUE(ArtBounds(*doc, art, &r));
    EXPECT_EQ(r, (Rect{10, 40, 30, 20}));
    ArtRef square = FirstChild(*doc, art);
    PathStyle style = GetStyle(*doc, square);
    // The instance's scale of 2 turns stroke width 1 into 2 and dash {2, 1} into {4, 2}.
    EXPECT_EQ(style.stroke.width, 2);
    EXPECT_EQ(style.stroke.dash, (std::vector<double>{4, 2}));
    // The symbol itself is untouched.
    ASSERT_TRUE(ArtBounds(*doc, FirstChild(*doc, GetSymbol(*doc, symbol)->art), &r));
    EXPECT_EQ(r, (Rect{0, 10, 10, 0}));
}

TEST_F(Symbols, BreakingRefusesOtherArtAndInstancesWithoutTheirSymbol) {
    ArtRef art;
    ArtRef box = Box(*doc, 0, 0, 1, 1, {});
    EXPECT_EQ(qmgeo::BreakSymbolLink(*doc, box, PaintOrder::Below, box, &art),
              Status::BadParameter);
    // With its symbol reference cleared, the instance is refused as a bad handle, not a bad
    // parameter.
    EditArt(*doc, instance)->symbol = {};
    EXPECT_EQ(qmgeo::BreakSymbolLink(*doc, instance, PaintOrder::Below, instance, &art),
              Status::BadHandle);
}

TEST_F(Symbols, ExpandingTurnsInstancesAndPluginArtIntoSelectedPlainArtInTheirPlace) {
    ArtRef plugin;
    // The plug-in art's result holds a 5 x 5 box, which expanding is expected to turn into a group
    // holding that path.
    ASSERT_EQ(NewArt(*doc, ArtType::PluginArt, PaintOrder::AboveAll, {}, &plugin), Status::Ok);
    Box(*doc, 0, 0, 5, 5, Filled(Rgb(0, 1, 0)), PaintOrder::InsideOnTop,
        GetArt(*doc, plugin)->plugin_result);
    ArtRef layer_group = Parent(*doc, instance);

    ArtRef result;
    // Without its flag an object stays as it is.
    ASSERT_EQ(qmgeo::ExpandArt(*doc, instance, {.plugin_art = true}, &result), Status::Ok);
    EXPECT_EQ(result, instance);
    // The instance is removed and replaced by its expansion in the same layer group.
    ASSERT_EQ(qmgeo::ExpandArt(*doc, instance, {.symbols = true}, &result), Status::Ok);
    EXPECT_EQ(GetArt(*doc, instance), nullptr);
    EXPECT_EQ(Parent(*doc, result), layer_group);
    EXPECT_EQ(NextSibling(*doc, result), ArtRef{}); // where the instance was: at the back
    EXPECT_TRUE(AllSelected(result));

    // The plug-in object is removed, and its expansion takes its place as the layer group's first
    // child.
    ASSERT_EQ(qmgeo::ExpandArt(*doc, plugin, {.plugin_art = true}, &result), Status::Ok);
    EXPECT_EQ(GetArt(*doc, plugin), nullptr);
    EXPECT_EQ(FirstChild(*doc, layer_group), result);
    EXPECT_EQ(GetArt(*doc, result)->type, ArtType::Group);
    EXPECT_TRUE(AllSelected(result));
    EXPECT_EQ(GetArt(*doc, FirstChild(*doc, result))->type, ArtType::Path);
}

TEST_F(Expand, ExpandingPlainArtChangesNothing) {
    ArtRef box = Box(*doc, 0, 0, 10, 10, Filled(Rgb(0, 0, 0)));
    size_t before = LiveArtCount(*doc);
    ArtRef result;
    // Both flags are set, yet a plain path is returned as it is, without gaining the selected bit.
    ASSERT_EQ(qmgeo::ExpandArt(*doc, box, {true, true}, &result), Status::Ok);
    EXPECT_EQ(result, box);
    EXPECT_EQ(LiveArtCount(*doc), before);
    EXPECT_EQ(GetArt(*doc, box)->attributes, 0u);
    // An empty handle gives BadHandle even when expanding.
    EXPECT_EQ(qmgeo::ExpandArt(*doc, {}, {.symbols = true}, &result), Status::BadHandle);
}

} // namespace
