// The pieces of the output that need no dialog: the extension cut of the layered names, the
// artwork bounds and the bounds rectangle.
#include "CommandsFixture.h"

#include <cstring>

#include "EpsOutput.h"

namespace {

TEST(EpsOutput, ExtensionsOfUpToFourCharactersAreCut) {
    const struct {
        const char *name, *base;
    } cases[] = {
        {"poster.eps", "poster"},
        {"poster.jpeg", "poster"},        // the '.' five from the end
        {"poster.tiff2", "poster.tiff2"}, // six from the end: kept
        {"poster", "poster"},             // no dot
        {"/jobs/a.b/cd", "/jobs/a.b/cd"}, // never into a folder
        {"/jobs/a.b/c.eps", "/jobs/a.b/c"},
        {".eps", ".eps"}, // never the first character
        {"a.eps", "a"},
        {"", ""},
    };
    for (const auto& c : cases) {
        char name[kEpsNameSize];
        std::strcpy(name, c.name);
        CutEpsExtension(name);
        EXPECT_STREQ(name, c.base) << c.name;
    }
}

struct EpsBoundsTest : CommandsFixture {
    AILayerHandle Layer(int index) {
        return static_cast<AILayerHandle>(qmdoc::ToPointer(qmdoc::NthLayer(Doc(), index)));
    }
};

void ExpectRect(const AIRealRect& r, double left, double top, double right, double bottom) {
    EXPECT_DOUBLE_EQ(r.left, left);
    EXPECT_DOUBLE_EQ(r.top, top);
    EXPECT_DOUBLE_EQ(r.right, right);
    EXPECT_DOUBLE_EQ(r.bottom, bottom);
}

// A clipping group counts by its clipping path; hidden art counts too; an empty layer joins
// the document's bounds as (0, 0, 0, 0).
TEST_F(EpsBoundsTest, ClippingGroupsCountByTheirClippingPaths) {
    Open(Page("<g inkscape:groupmode='layer' inkscape:label='Empty'/>"
              "<g inkscape:groupmode='layer' inkscape:label='Art'>"
              "<clipPath id='c'><rect x='10' y='-60' width='20' height='20' fill='none'/>"
              "</clipPath><g clip-path='url(#c)'><path d='M0 0 h100 v-100 h-100 Z'/></g>"
              "<path d='M50 -150 h10 v-10 h-10 Z' display='none'/></g>"));
    AIRealRect bounds;
    ASSERT_EQ(GetLayerArtBounds(Layer(0), &bounds), 0); // the top layer, written last
    ExpectRect(bounds, 10, 160, 60, 40);
    ASSERT_EQ(GetLayerArtBounds(Layer(1), &bounds), 0);
    ExpectRect(bounds, 0, 0, 0, 0);
    ASSERT_EQ(GetDocumentArtBounds(&bounds), 0);
    ExpectRect(bounds, 0, 160, 60, 0);
}

TEST_F(EpsBoundsTest, BoundsRectangleIsAnUnpaintedClosedPathOnTop) {
    Open(Page("<g inkscape:groupmode='layer' inkscape:label='Art'>"
              "<path d='M0 0 h10 v-10 Z' fill='#000'/></g>"));
    ASSERT_EQ(AddBoundsRectangle(Layer(0), AIRealRect{5, 40, 25, 10}), 0);
    AIArtHandle rect = Art().at(0);
    const qmdoc::Art& art = ArtOf(rect);
    ASSERT_EQ(art.type, qmdoc::ArtType::Path);
    EXPECT_TRUE(art.closed);
    const std::vector<qmdoc::Point> corners = {{5, 10}, {5, 40}, {25, 40}, {25, 10}};
    ASSERT_EQ(art.path->segments.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(art.path->segments[i].p, corners[i]) << i;
        EXPECT_EQ(art.path->segments[i].in, corners[i]) << i;
        EXPECT_EQ(art.path->segments[i].out, corners[i]) << i;
    }
    EXPECT_FALSE(StyleOf(rect).fill_paint);
    EXPECT_FALSE(StyleOf(rect).stroke_paint);
}

} // namespace
