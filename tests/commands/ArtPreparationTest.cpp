// The art preparation steps against the host's document: each step on a small drawing, the
// document described afterwards as a tree of object kinds, selected ones marked with "*".
#include "CommandsFixture.h"

#include <set>
#include <string>
#include <vector>

#include "ArtPreparation.h"
#include "ErrorCodes.h"
#include "ErrorTrap.h"

// fontconfig keeps part of its configuration where leak checks cannot see it.
extern "C" const char* __lsan_default_options() {
    // LeakSanitizer reads these options at start-up; print_suppressions=0 keeps the leaks that a
    // suppression matched out of the final report.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    // Each suppression sits on its own line ending in a newline; any leak whose stack passes
    // through libfontconfig.so is not reported.
    return "leak:libfontconfig.so\n";
}

namespace {

using qmdoc::ArtRef;
using qmdoc::ArtType;

// Every drawing is wrapped in one layer labelled A, so Tree() lists the drawing as that layer
// group's children and never shows the layer itself.
std::string Layer(const std::string& art) {
    return "<g inkscape:groupmode='layer' inkscape:label='A'>" + art + "</g>";
}

// A square by its lower left corner in page points (y up).
std::string Square(int x, int y, int side, const std::string& paint = "fill='black'") {
    // SVG y grows downward, so each y is negated. For example, Square(5, 5, 20) gives M5 -5 L25 -5
    // L25 -25 L5 -25 Z, which covers 5..25 on both axes in page points.
    auto n = [](int v) { return std::to_string(v); };
    return "<path d='M" + n(x) + " " + n(-y) + " L" + n(x + side) + " " + n(-y) + " L" +
           n(x + side) + " " + n(-y - side) + " L" + n(x) + " " + n(-y - side) + " Z' " + paint +
           "/>";
}

// Helpers that turn the host's document back into text and numbers, so each case can compare it
// with a short expected string or rectangle.
struct ArtPreparationTest : CommandsFixture {
    // Describes one art and, recursively, its subtree. Group and path are renamed clip-group and
    // clip-path when the group is clipped or the path's style clips. A trailing "*" marks
    // selection, and children go in braces. For example, a selected group holding two selected
    // paths gives "group*{path* path*}".
    std::string Describe(ArtRef art) {
        const qmdoc::Art& a = *qmdoc::GetArt(Doc(), art);
        static const char* const kNames[] = {"unknown", "group",   "path",   "compound",
                                             "placed",  "mystery", "raster", "plugin",
                                             "mesh",    "text",    "symbol", "legacy"};
        // The name is picked by the numeric value of a.type, so kNames must keep ArtType's order.
        std::string text = kNames[int(a.type)];
        if (a.type == ArtType::Group && a.clipped) text = "clip-group";
        if (a.type == ArtType::Path && a.style->clip) text = "clip-path";
        if (a.attributes & qmdoc::kSelected) text += "*";
        // An art with no first child gets no braces at all, which is why a leaf reads "path" and
        // not "path{}".
        if (ArtRef child = qmdoc::FirstChild(Doc(), art)) {
            text += "{";
            for (; child; child = qmdoc::NextSibling(Doc(), child))
                text += Describe(child) + (qmdoc::NextSibling(Doc(), child) ? " " : "");
            text += "}";
        }
        return text;
    }
    // The art of every layer, front to back.
    std::string Tree() {
        // Layers are walked by index, and each layer's first art is taken as its group. Only that
        // group's children are described, joined by single spaces across all layers.
        std::string text;
        for (int i = 0; i < qmdoc::CountLayers(Doc()); ++i) {
            ArtRef group = qmdoc::FirstArtOfLayer(Doc(), qmdoc::NthLayer(Doc(), i));
            for (ArtRef a = qmdoc::FirstChild(Doc(), group); a; a = qmdoc::NextSibling(Doc(), a))
                text += (text.empty() ? "" : " ") + Describe(a);
        }
        return text;
    }
    // If the host cannot give the bounds, the test fails without stopping, and the
    // default-constructed rectangle is returned.
    qmdoc::Rect Bounds(AIArtHandle art) {
        qmdoc::Rect bounds;
        EXPECT_TRUE(qmdoc::ArtBounds(Doc(), ToRef(art), &bounds));
        return bounds;
    }
};

// Passing 1 limits the step to selected text. The AllVisibleTextOutlinedWhenNotOnlySelected test
// shows that 0 instead outlines every visible text.
int32_t OutlineSelectedText() {
    return OutlineTextFrames(1);
}

// This gives the expand step the int32_t() signature that StepCase and FailureCase need, and it
// drops the count. One call expands only one level, as SymbolInsideASymbolTakesASecondCall shows.
int32_t ExpandOnce() {
    int32_t count = 0;
    return ExpandPluginAndSymbolArt(&count);
}

// Symbol t holds only an instance of s, so expanding t leaves an instance of s that needs a
// further expansion.
const char kSymbols[] = "<defs><symbol id='s' overflow='visible'>" // a 4 x 4 square
                        "<path d='M0 0 L4 0 L4 -4 L0 -4 Z'/></symbol>"
                        "<symbol id='t' overflow='visible'><use href='#s'/></symbol></defs>";

// A clipping path: the 10 x 10 square at the origin.
const char kClipDefs[] = "<defs><clipPath id='c'><path d='M0 0 L10 0 L10 -10 L0 -10 Z'/>"
                         "</clipPath></defs>";

// One parameterised case: the step to run, the page body, which art to select, the code the step
// must return, and the expected Tree() text.
struct StepCase {
    const char* name;
    int32_t (*step)();
    std::string body;
    // Indices follow the front-to-back order of the fixture's Art() list, as the "Tree order"
    // comments below spell out.
    std::vector<int> select; // empty: Select All
    int32_t result;
    // This is compared with Tree(), which is taken after the step has run, with selection marks
    // included.
    const char* tree;
};

// GoogleTest calls this to print a parameter in failure messages; only the case name is shown
// instead of the whole struct.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

// Each instance runs one StepCase against a fresh fixture.
class Steps : public ArtPreparationTest, public ::testing::WithParamInterface<StepCase> {};

// The document is opened and selected before the step runs. Both checks are EXPECT, so a wrong
// return code still lets the resulting tree be compared.
TEST_P(Steps, LeaveTheExpectedDocument) {
    const StepCase& c = GetParam();
    Open(Page(c.body));
    if (c.select.empty())
        SelectAll();
    else
        Select(c.select);
    // The step is called exactly once per case; steps such as ExpandOnce do one pass only.
    EXPECT_EQ(c.step(), c.result);
    EXPECT_EQ(Tree(), c.tree);
}

// Steps run alone, each on its own drawing. A clipped 20 x 20 square at (5, 5) merges with the 10
// x 10 clip at the origin into one path. Hidden groups and unselected art come out unchanged, and
// unsupported kinds make CheckSupportedArt return kImpossibleArtError while leaving the art in
// place.
const StepCase kSteps[] = {
    {"ClipGroupMergedIntoOnePath",
     SeparateClipGroups,
     kClipDefs + Layer("<g clip-path='url(#c)'>" + Square(5, 5, 20) + "</g>"),
     {},
     0,
     "path*"},
    {"GroupWrappingAGroupCollapses",
     SeparateClipGroups,
     Layer("<g><g>" + Square(0, 0, 5) + Square(10, 0, 5) + "</g></g>"),
     {},
     0,
     "group*{path* path*}"},
    {"ClippedWrapperOfAGroupCollapsesToo",
     SeparateClipGroups,
     Layer("<g qm:clipped='true'><g>" + Square(0, 0, 5) + "</g></g>"),
     {},
     0,
     "group*{path*}"},
    {"EmptyClipGroupIsPassedOver",
     SeparateClipGroups,
     Layer("<g qm:clipped='true'/>"),
     {},
     0,
     "clip-group*"},
    {"ClipGroupInAHiddenGroupUntouched",
     SeparateClipGroups,
     kClipDefs +
         Layer("<g style='display:none'><g clip-path='url(#c)'>" + Square(5, 5, 20) + "</g></g>"),
     {0, 1, 2, 3},
     0,
     "group*{clip-group*{clip-path* path*}}"},
    {"TextOutlined",
     OutlineSelectedText,
     Layer("<text x='0' y='-20' font-family='DejaVu Sans' font-size='20'>Hi</text>"),
     {},
     0,
     "group*{compound*{path*} compound*{path* path*}}"},
    {"LegacyTextConvertedThenOutlined",
     OutlineSelectedText,
     Layer("<text qm:type='legacy-text' x='0' y='-20' font-family='DejaVu Sans' "
           "font-size='20'>l</text>"),
     {},
     0,
     "group{group*{compound*{path*}}}"},
    {"UnselectedTextStays",
     OutlineSelectedText,
     Layer("<text x='0' y='-20' font-family='DejaVu Sans' font-size='20'>l</text>" +
           Square(0, 0, 5)),
     {0},
     0,
     "path* text"},
    {"TextInAHiddenGroupStays",
     OutlineSelectedText,
     Layer("<g style='display:none'><text x='0' y='-20' font-family='DejaVu Sans' "
           "font-size='20'>l</text></g>"),
     {0, 1},
     0,
     "group*{text*}"},
    {"PlacedImageReplacedByARectangle",
     ReplaceImagesByRectangles,
     Layer("<image qm:type='placed' href='pic.png' width='10' height='20' x='5' y='-25'/>"),
     {},
     0,
     "path*"},
    {"RasterReplacedByARectangle",
     ReplaceImagesByRectangles,
     Layer("<image width='2' height='1' qm:raster='2 1 0 8 2' qm:pixels='AP8='/>"),
     {},
     0,
     "path*"},
    {"MysteryPathMeshAndUnknownArtDisposedOf",
     ReplaceImagesByRectangles,
     Layer("<g qm:type='mystery-path'/><g qm:type='mesh'/>" + Square(0, 0, 5) +
           "<g qm:type='unknown'>" + Square(0, 0, 5) + "</g>"),
     {},
     0,
     "path*"},
    {"SymbolInstanceExpanded",
     ExpandOnce,
     kSymbols + Layer("<use href='#s' x='20' y='-20'/>"),
     {},
     0,
     "group*{path*}"},
    {"PluginArtExpanded",
     ExpandOnce,
     Layer("<g qm:type='plugin' qm:plugin='X'><g qm:role='result'>" +
           Square(0, 0, 5, "fill='black' sodipodi:insensitive='true'") + "</g></g>"),
     {},
     0,
     "group*{path*}"},
    {"SymbolInAHiddenGroupStays",
     ExpandOnce,
     kSymbols + Layer("<g style='display:none'><use href='#s'/></g>"),
     {0, 1},
     0,
     "group*{symbol*}"},
    {"MysteryPathRefused",
     CheckSupportedArt,
     Layer("<g qm:type='mystery-path'/>"),
     {},
     kImpossibleArtError,
     "mystery*"},
    {"UnknownArtRefused",
     CheckSupportedArt,
     Layer("<g qm:type='unknown'/>"),
     {},
     kImpossibleArtError,
     "unknown*"},
    {"PlacedArtRefused",
     CheckSupportedArt,
     Layer("<image qm:type='placed' href='pic.png' width='10' height='20'/>"),
     {},
     kImpossibleArtError,
     "placed*"},
    {"RasterRefused",
     CheckSupportedArt,
     Layer("<image width='2' height='1' qm:raster='2 1 0 8 2' qm:pixels='AP8='/>"),
     {},
     kImpossibleArtError,
     "raster*"},
    {"MeshRefused",
     CheckSupportedArt,
     Layer("<g qm:type='mesh'/>"),
     {},
     kImpossibleArtError,
     "mesh*"},
    {"PathsTextAndGroupsPass",
     CheckSupportedArt,
     Layer("<g>" + Square(0, 0, 5) + "</g><text font-family='DejaVu Sans'>a</text>"),
     {},
     0,
     "text* group*{path*}"},
    {"UnpaintedPathDeselected",
     DeselectUnpaintedPaths,
     Layer(Square(0, 0, 5, "fill='none'") + Square(10, 0, 5) +
           Square(20, 0, 5, "fill='none' stroke='black'")),
     {},
     0,
     "path* path* path"},
    {"UnpaintedClippingPathStaysSelected",
     DeselectUnpaintedPaths,
     kClipDefs + Layer("<g clip-path='url(#c)'>" + Square(5, 5, 20, "fill='none'") + "</g>"),
     {},
     0,
     "clip-group*{clip-path* path}"},
    {"UnpaintedPathDeleted",
     DeleteUnpaintedPaths,
     Layer(Square(0, 0, 5, "fill='none'") + Square(10, 0, 5) + Square(20, 0, 5, "fill='none'")),
     {},
     0,
     "path*"},
    {"UnpaintedClippingPathKept",
     DeleteUnpaintedPaths,
     kClipDefs + Layer("<g clip-path='url(#c)'>" + Square(5, 5, 20, "fill='none'") + "</g>"),
     {},
     0,
     "clip-group*{clip-path*}"},
    {"UnselectedUnpaintedPathKept",
     DeleteUnpaintedPaths,
     Layer(Square(0, 0, 5, "fill='none'") + Square(10, 0, 5)),
     {0},
     0,
     "path* path"},
    // Areas: triangles of 0.5 either way round and of exactly 1, a line 0, squares of 4 and 1.
    {"TinyPathsDeleted",
     DeleteTinyPaths,
     Layer("<path d='M0 0 L1 0 L1 -1 Z'/><path d='M0 0 L1 -1 L1 0 Z'/>"
           "<path d='M0 0 L2 0 L2 -1 Z'/><path d='M0 0 L50 0' stroke='black'/>" +
           Square(5, 5, 2) + Square(20, 5, 1)),
     {},
     0,
     "path* path* path*"},
    {"UnselectedTinyPathKept",
     DeleteTinyPaths,
     Layer("<path d='M0 0 L1 0 L1 -1 Z'/>" + Square(5, 5, 2)),
     {0},
     0,
     "path* path"},
    // Tree order: 0 path, 1 compound, 2-4 its paths, 5 path.
    {"CompoundReleasedWhereItWas",
     ReleaseSelectedCompoundPaths,
     Layer(Square(60, 0, 5) +
           "<path d='M0 0 L10 0 L10 -10 Z M20 0 L30 0 L30 -10 Z M40 0 L50 0 L50 -10 Z'/>" +
           Square(70, 0, 5)),
     {2},
     0,
     "path path* path* path* path"},
    {"CompoundWithUnselectedFirstPathStays",
     ReleaseSelectedCompoundPaths,
     Layer("<path d='M0 0 L10 0 L10 -10 Z M20 0 L30 0 L30 -10 Z'/>"),
     {0, 2},
     0,
     "compound*{path path*}"},
};

// Each case is named by its name field. GoogleTest needs these names to be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Each, Steps, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Details the tree does not show ----------------------------------------------------------

TEST_F(ArtPreparationTest, VisibilityFollowsLayerAndEveryAncestor) {
    // The drawing has a shown square, a square hidden by its own style, a square two groups deep
    // under a hidden group, and layer B hidden as a whole. Layer B comes last in the source, so it
    // stands in front.
    Open(Page(Layer(Square(0, 0, 5) + Square(0, 0, 5, "fill='black' style='display:none'") +
                    "<g style='display:none'><g>" + Square(0, 0, 5) + "</g></g>") +
              "<g inkscape:groupmode='layer' inkscape:label='B' style='display:none'>" +
              Square(0, 0, 5) + "</g>"));
    // Tree order: layer B's path; layer A: 1 group, 2 inner group, 3 path, 4 hidden, 5 shown.
    std::vector<bool> visible;
    // IsArtVisible reports host errors by raising rather than by returning a code. Each call
    // therefore runs inside RunGuarded, and any raise makes the ASSERT fail.
    for (AIArtHandle art : Art()) {
        bool shown = false;
        ASSERT_EQ(RunGuarded([&]() -> int32_t {
                      shown = IsArtVisible(art);
                      return 0;
                  }),
                  0);
        visible.push_back(shown);
    }
    // Only the shown square at the back counts as visible. The hidden layer, the hidden group, its
    // inner group and the path under both all count as hidden.
    EXPECT_EQ(visible, (std::vector<bool>{false, false, false, false, false, true}));
}

// Disposing the path leaves its handle dangling. The visibility check then raises kAIBadHandleErr,
// and RunGuarded returns that code to its caller.
TEST_F(ArtPreparationTest, VisibilityRaisesIntoTheCallersFrame) {
    Open(Page(Layer(Square(0, 0, 5))));
    AIArtHandle path = Art()[0];
    ASSERT_EQ(qmdoc::DisposeArt(Doc(), ToRef(path)), qmdoc::Status::Ok);
    EXPECT_EQ(RunGuarded([&]() -> int32_t {
                  IsArtVisible(path);
                  return 0;
              }),
              kAIBadHandleErr);
}

// The selection is the shown path, the hidden group's path and the front group, while the group's
// own path stays unselected. Only visible, selected art is reset to blend mode 0 and no art style.
// The hidden path and the unselected path keep mode 1 and "Shadow", and the hidden group had no
// such attributes to begin with.
TEST_F(ArtPreparationTest, BlendingAndArtStyleNormalisedOnVisibleSelectedArtOnly) {
    const std::string styled = "qm:blend-mode='1' qm:art-style='Shadow'";
    Open(Page(Layer("<g " + styled + ">" + Square(0, 0, 5, "fill='black' " + styled) +
                    "</g><g style='display:none'>" + Square(0, 0, 5, "fill='black' " + styled) +
                    "</g>" + Square(0, 0, 5, "fill='black' " + styled))));
    // Tree order: 0 path, 1 hidden group, 2 its path, 3 group, 4 its path.
    Select({0, 2, 3});
    ASSERT_EQ(NormalizeBlendAndStyle(), 0);
    std::vector<std::pair<int, std::string>> looks;
    for (AIArtHandle art : Art())
        looks.emplace_back(ArtOf(art).blend_mode, ArtOf(art).art_style);
    using Look = std::pair<int, std::string>;
    EXPECT_EQ(looks, (std::vector<Look>{{0, ""}, {0, ""}, {1, "Shadow"}, {0, ""}, {1, "Shadow"}}));
}

// The counts come out as 1, 1, 0. The first call expands t and leaves an instance of s, the second
// expands s, and the third finds nothing left. The 4 x 4 square, moved by (20, -20) in SVG terms,
// ends up covering 20..24 on both axes.
TEST_F(ArtPreparationTest, SymbolInsideASymbolTakesASecondCall) {
    Open(Page(kSymbols + Layer("<use href='#t' x='20' y='-20'/>")));
    SelectAll();
    std::vector<int32_t> counts;
    for (int call = 0; call < 3; ++call) {
        int32_t count = -1;
        ASSERT_EQ(ExpandPluginAndSymbolArt(&count), 0);
        counts.push_back(count);
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 1, 0}));
    EXPECT_EQ(Tree(), "group*{group*{path*}}");
    EXPECT_EQ(Bounds(OfType(ArtType::Path)[0]), (qmdoc::Rect{20, 24, 24, 20}));
}

// The plugin's result group and its square are both marked insensitive (locked). After one
// expansion, no art left in the document may carry kLocked.
TEST_F(ArtPreparationTest, ExpandedPluginArtIsUnlocked) {
    Open(Page(Layer("<g qm:type='plugin' qm:plugin='X'><g qm:role='result' "
                    "sodipodi:insensitive='true'>" +
                    Square(0, 0, 5, "fill='black' sodipodi:insensitive='true'") + "</g></g>")));
    SelectAll();
    int32_t count = 0;
    ASSERT_EQ(ExpandPluginAndSymbolArt(&count), 0);
    EXPECT_EQ(count, 1);
    for (AIArtHandle art : Art())
        EXPECT_FALSE(ArtOf(art).attributes & qmdoc::kLocked);
}

// Three texts are used: a shown point text, one inside a hidden group, and a legacy text. With 0
// and no selection, the legacy text is converted and both visible "l" glyphs become one compound
// each. Only the hidden frame is left as text.
TEST_F(ArtPreparationTest, AllVisibleTextOutlinedWhenNotOnlySelected) {
    const std::string text =
        "<text x='0' y='-20' font-family='DejaVu Sans' font-size='20'>l</text>";
    Open(Page(Layer(text + "<g style='display:none'>" + text + "</g>" +
                    "<text qm:type='legacy-text' font-family='DejaVu Sans'>l</text>")));
    ASSERT_EQ(OutlineTextFrames(0), 0);
    EXPECT_TRUE(OfType(ArtType::LegacyText).empty());
    EXPECT_EQ(OfType(ArtType::TextFrame).size(), 1u); // the hidden one
    EXPECT_EQ(OfType(ArtType::CompoundPath).size(), 2u);
}

TEST_F(ArtPreparationTest, RotatedImageGivesItsAxisAlignedBoundsInWhite) {
    // A 10 x 20 picture turned by 90 degrees about the origin, then moved to (50, 50).
    Open(Page(Layer(Square(0, 0, 5) +
                    "<image qm:type='placed' href='pic.png' width='10' height='20' "
                    "transform='translate(50 -50) rotate(90)'/>")));
    // The image, last in the source, is the front art at index 0; the square behind it stays
    // unselected.
    Select({0});
    // The bounds are read before the step runs, because the step disposes of the image.
    qmdoc::Rect image = Bounds(Art()[0]);
    ASSERT_EQ(ReplaceImagesByRectangles(), 0);
    EXPECT_TRUE(OfType(ArtType::Placed).empty());
    AIArtHandle rectangle = Art()[0];
    ASSERT_EQ(ArtOf(rectangle).type, ArtType::Path);
    EXPECT_EQ(Bounds(rectangle), image);
    EXPECT_NEAR(image.left, 30, 1e-9);
    EXPECT_NEAR(image.right, 50, 1e-9);
    EXPECT_NEAR(image.bottom, 40, 1e-9);
    EXPECT_NEAR(image.top, 50, 1e-9);
    // The rectangle must be four straight corners, each segment with both handles on its anchor.
    // They run top-left, top-right, bottom-right, bottom-left.
    std::vector<qmdoc::Segment> corners(4);
    ASSERT_EQ(qmdoc::SegmentCount(Doc(), ToRef(rectangle)), 4);
    ASSERT_EQ(qmdoc::GetSegments(Doc(), ToRef(rectangle), 0, 4, corners.data()), qmdoc::Status::Ok);
    const qmdoc::Point expected[] = {{image.left, image.top},
                                     {image.right, image.top},
                                     {image.right, image.bottom},
                                     {image.left, image.bottom}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(corners[i], (qmdoc::Segment{expected[i], expected[i], expected[i], true}));
    EXPECT_TRUE(ArtOf(rectangle).closed);
    // The fill is gray 0 with no stroke, clipping, even-odd rule or overprint.
    qmdoc::PathStyle style = StyleOf(rectangle);
    EXPECT_TRUE(style.fill_paint);
    EXPECT_EQ(style.fill.color.kind, qmdoc::ColorKind::Gray);
    EXPECT_EQ(style.fill.color.gray, 0.0);
    EXPECT_FALSE(style.stroke_paint || style.clip || style.lock_clip || style.even_odd ||
                 style.fill.overprint);
    EXPECT_EQ(style.resolution, 72.0);
    // The new rectangle is left as the only selected art.
    EXPECT_EQ(Selected(), (std::vector<AIArtHandle>{rectangle}));
}

// The clip group holds the 20 x 20 square at (5, 5) and a red, blue-stroked clipping square at the
// origin. The step produces three paths, front to back: a stroke-only copy, the merged black
// square cut to 5..10, and a fill-only red copy. Both copies keep the clip's 0..10 bounds.
TEST_F(ArtPreparationTest, PaintedClippingPathSplitsIntoFillBehindAndStrokeInFront) {
    Open(Page(Layer("<g qm:clipped='true'>" + Square(5, 5, 20) +
                    Square(0, 0, 10, "fill='red' stroke='blue' qm:clip='true'") + "</g>")));
    SelectAll();
    ASSERT_EQ(SeparateClipGroups(), 0);
    // The stroke copy, the merged group, the fill copy.
    ASSERT_EQ(Tree(), "path* path* path*");
    std::vector<AIArtHandle> art = Art();
    qmdoc::PathStyle stroke = StyleOf(art[0]), merged = StyleOf(art[1]), fill = StyleOf(art[2]);
    EXPECT_TRUE(stroke.stroke_paint && !stroke.fill_paint && !stroke.clip);
    EXPECT_TRUE(fill.fill_paint && !fill.stroke_paint && !fill.clip);
    EXPECT_EQ(fill.fill.color.red, 1.0);
    EXPECT_EQ(merged.fill.color.red, 0.0);
    for (AIArtHandle a : {art[0], art[2]})
        EXPECT_EQ(Bounds(a), (qmdoc::Rect{0, 10, 10, 0}));
    EXPECT_EQ(Bounds(art[1]), (qmdoc::Rect{5, 10, 10, 5}));
}

TEST_F(ArtPreparationTest, NestedClipGroupsStopClippingAndTheTopGroupClipsTheMerge) {
    // The top group clips to 0..10. Inside it a group clips a -5..15 square to 0..2. Our own
    // files keep clipping paths where they stand: the top group's stands behind the nested one.
    Open(Page(Layer("<g qm:clipped='true'>" + Square(0, 0, 10, "fill='none' qm:clip='true'") +
                    "<g qm:clipped='true'>" + Square(-5, -5, 20) +
                    Square(0, 0, 2, "fill='none' qm:clip='true'") + "</g></g>")));
    SelectAll();
    ASSERT_EQ(SeparateClipGroups(), 0);
    ASSERT_EQ(Tree(), "path*");
    EXPECT_EQ(Bounds(Art()[0]), (qmdoc::Rect{0, 10, 10, 0}));
}

// The hidden square is selected but must stay in its hidden group, with the same handle and its
// 50..55 bounds. Only the visible clip group merges, to 5..10.
TEST_F(ArtPreparationTest, HiddenSelectedArtStaysOutOfTheMerge) {
    Open(Page(kClipDefs + Layer("<g style='display:none'>" + Square(50, 50, 5) + "</g>" +
                                "<g clip-path='url(#c)'>" + Square(5, 5, 20) + "</g>")));
    // Tree order: 0 clip group, 1 clipping path, 2 square, 3 hidden group, 4 its square.
    AIArtHandle hidden = Art()[4];
    Select({0, 1, 2, 4});
    ASSERT_EQ(SeparateClipGroups(), 0);
    EXPECT_EQ(Tree(), "path* group{path*}");
    EXPECT_EQ(Art()[2], hidden);
    EXPECT_EQ(Bounds(hidden), (qmdoc::Rect{50, 55, 55, 50}));
    EXPECT_EQ(Bounds(Art()[0]), (qmdoc::Rect{5, 10, 10, 5}));
}

// The 70 square, last in the source, stands in front and the 60 square at the back. The three
// triangles take the compound's place, keeping their own order of 0, 20 and 40.
TEST_F(ArtPreparationTest, ReleasedPathsKeepTheirOrderInFrontOfWhatWasBehind) {
    Open(Page(Layer(Square(60, 0, 5) +
                    "<path d='M0 0 L10 0 L10 -10 Z M20 0 L30 0 L30 -10 Z M40 0 L50 0 L50 -10 Z'/>" +
                    Square(70, 0, 5))));
    SelectAll();
    ASSERT_EQ(ReleaseSelectedCompoundPaths(), 0);
    std::vector<double> lefts;
    for (AIArtHandle art : Art())
        lefts.push_back(Bounds(art).left);
    EXPECT_EQ(lefts, (std::vector<double>{70, 0, 20, 40, 60}));
    EXPECT_TRUE(OfType(ArtType::CompoundPath).empty());
}

// Nothing can stand beside a layer's group, so the host refuses the copies of a painted
// clipping path that clips a whole layer; the path is left as it was.
TEST_F(ArtPreparationTest, PaintedClippingPathOfAClippedLayerIsRefusedUnchanged) {
    // Here the layer itself is the clipped group, holding a red clipping square. The step returns
    // kSPBadParameterError, the tree is unchanged, and the clipping path keeps its fill.
    Open(Page("<g inkscape:groupmode='layer' inkscape:label='A' qm:clipped='true'>" +
              Square(5, 5, 20) + Square(0, 0, 10, "fill='red' qm:clip='true'") + "</g>"));
    SelectAll();
    EXPECT_EQ(SeparateClipGroups(), kSPBadParameterError);
    EXPECT_EQ(Tree(), "clip-path* path*");
    EXPECT_TRUE(StyleOf(Art()[0]).fill_paint);
}

// ---- Host failures ---------------------------------------------------------------------------

// Something for every step, all selected.
std::string Everything() {
    // Each step has art to act on in this one drawing: clip groups, nested groups, both kinds of
    // text, a placed image, a mystery path, a symbol, plugin art, unpainted and tiny paths, a
    // compound path, and a blended, styled square.
    return kSymbols +
           Layer("<g qm:clipped='true'>" + Square(5, 5, 20) +
                 Square(0, 0, 10, "fill='red' stroke='blue' qm:clip='true'") + "</g>" + "<g><g>" +
                 Square(30, 0, 5) + "</g></g>" +
                 "<text x='0' y='-40' font-family='DejaVu Sans' font-size='20'>l</text>" +
                 "<text qm:type='legacy-text' x='20' y='-40' font-family='DejaVu Sans' "
                 "font-size='20'>l</text>" +
                 "<image qm:type='placed' href='pic.png' width='10' height='20' x='50' y='-25'/>" +
                 "<g qm:type='mystery-path'/><use href='#s' x='60' y='-60'/>" +
                 "<g qm:type='plugin' qm:plugin='X'><g qm:role='result'>" + Square(80, 0, 5) +
                 "</g></g>" + Square(70, 0, 5, "fill='none'") + "<path d='M0 0 L1 0 L1 -1 Z'/>" +
                 "<path d='M0 -60 L10 -60 L10 -70 Z M20 -60 L30 -60 L30 -70 Z'/>" +
                 Square(90, 0, 5, "fill='black' qm:blend-mode='1' qm:art-style='S'"));
}

// Only the name and the step are needed, since the failure test compares each result with the
// step's own clean run.
struct FailureCase {
    const char* name;
    int32_t (*step)();
};

const FailureCase kFailureSteps[] = {
    {"NormalizeBlendAndStyle", NormalizeBlendAndStyle},
    {"ExpandPluginAndSymbolArt", ExpandOnce},
    {"OutlineTextFrames", OutlineSelectedText},
    {"OutlineAllTextFrames", [] { return OutlineTextFrames(0); }},
    {"ReplaceImagesByRectangles", ReplaceImagesByRectangles},
    {"CheckSupportedArt", CheckSupportedArt},
    {"SeparateClipGroups", SeparateClipGroups},
    {"DeselectUnpaintedPaths", DeselectUnpaintedPaths},
    {"DeleteUnpaintedPaths", DeleteUnpaintedPaths},
    {"DeleteTinyPaths", DeleteTinyPaths},
    {"ReleaseSelectedCompoundPaths", ReleaseSelectedCompoundPaths},
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class Failures : public ArtPreparationTest, public ::testing::WithParamInterface<FailureCase> {};

// A failure at each host call in turn ends the step with that code, unless the call's result
// is ignored by design, and every art set the step made is released.
TEST_P(Failures, AreReturnedWithEverySetReleased) {
    const FailureCase& c = GetParam();
    // This multi-character literal gives an implementation-defined value that serves only as a
    // distinct code for the failed call, so a step that passes it through can be told apart.
    constexpr int32_t kFailure = 'FAIL';
    // The menu message's clean-up is never checked. A set's release is passed over, except where
    // the stroke outline a clip group's merge runs first releases its selection and checks it.
    const std::set<std::string> ignored = {"ReduceToPlainPaint", "DisposeArtSet", "EmptyMessage"};
    // The host records every call from here on, so each run can be searched for NewArtSet,
    // DisposeArtSet and the call that was made to fail.
    host_record_calls(host, true);
    host_start_counting(host);
    int32_t clean = 0;
    // Run 0 fails nothing and keeps the step's clean result. Run n then fails the host's n-th
    // counted call, with a fresh document each time. The loop stops at the first run in which no
    // call was failed, which means n has gone past the last call the step makes.
    for (long n = 0;; ++n) {
        Open(Page(Everything()));
        SelectAll();
        host_clear_calls(host);
        // The call records are cleared before the step, so the counts below cover this run only.
        if (n > 0) host_fail_call(host, n, kFailure);
        int32_t result = c.step();
        int made = 0, released = 0;
        std::string failed;
        for (const HostCall& call : host_calls(host)) {
            // Only sets the host actually created are counted as made, while every release attempt
            // counts, so a balance shows no set leaked on any path.
            made += call.function == "NewArtSet" && call.result == 0;
            released += call.function == "DisposeArtSet";
            if (call.injected) failed = call.function;
        }
        EXPECT_EQ(made, released) << "failure at call " << n;
        if (n == 0) {
            clean = result;
            continue;
        }
        // When no call was failed, the step made fewer than n calls, and every earlier failure
        // point has been checked.
        if (failed.empty()) break;
        // A failed release that comes back as the failure code is the one checked release the
        // comment above describes, so it is accepted without the ignored-call rule.
        if (failed == "DisposeArtSet" && result == kFailure) continue;
        // A failed call whose result is ignored must leave the clean run's result. Any other
        // failure must end the step with exactly the injected code.
        EXPECT_EQ(result, ignored.count(failed) ? clean : kFailure) << "failing " << failed;
    }
}

INSTANTIATE_TEST_SUITE_P(Each, Failures, ::testing::ValuesIn(kFailureSteps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
