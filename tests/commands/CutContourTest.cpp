// The cut contour on the host's document: colour, swatch, hairline stroke and tag.
#include "CommandsFixture.h"

#include "CutContour.h"

namespace {

// The layer text runs back to front, so Art() gives: 0 the black closed path, 1 the group, 2-4 the
// group's three paths, 5 the open, filled and stroked path.
const char kPaths[] = R"(<g inkscape:groupmode='layer' inkscape:label='A'>
  <path d='M0 0 L50 0 L50 -50' fill='#f00' stroke='#00f' stroke-width='3'/>
  <g><path d='M60 0 L70 0 L70 -10 Z' fill='#0f0'/><path d='M80 0 L90 0 L90 -10 Z'/>
     <path d='M100 0 L110 0 L110 -10 Z'/></g>
  <path d='M0 -100 L10 -100 L10 -110 Z' fill='#000'/></g>)";

struct CutContourTest : CommandsFixture {
    // The document's colours and swatches named "CutContour".
    std::vector<const qmdoc::CustomColor*> Colours() {
        std::vector<const qmdoc::CustomColor*> found;
        // Walks the document's custom colours in their stored order, skips refs that no longer
        // resolve, and keeps each colour named CutContour, so a duplicate colour would show up as
        // a second entry.
        for (qmdoc::CustomColorRef ref : Doc().state.custom_color_order) {
            const qmdoc::CustomColor* c = qmdoc::GetCustomColor(Doc(), ref);
            if (c != nullptr && c->name == "CutContour") found.push_back(c);
        }
        return found;
    }
    int Swatches() {
        int count = 0;
        for (const qmdoc::Swatch& s : Doc().state.swatches)
            count += s.name == "CutContour";
        return count;
    }
    // Every path that got the cut contour: hairline, unfilled, tagged.
    void ExpectCut(AIArtHandle path) {
        qmdoc::PathStyle style = StyleOf(path);
        EXPECT_FALSE(style.fill_paint);
        ASSERT_TRUE(style.stroke_paint);
        // The hairline width is 0.001, compared as a float.
        EXPECT_FLOAT_EQ(style.stroke.width, 0.001f);
        ASSERT_EQ(style.stroke.color.kind, qmdoc::ColorKind::Custom);
        const qmdoc::CustomColor* colour = qmdoc::GetCustomColor(Doc(), style.stroke.color.custom);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(colour->name, "CutContour");
        EXPECT_EQ(style.stroke.color.tint, 0.0);
        EXPECT_FALSE(style.stroke.overprint);
        EXPECT_TRUE(style.stroke.dash.empty());
        const qmdoc::Tag* tag = qmdoc::GetTag(Doc(), ToRef(path), "QuillmarchExtractFrameTag");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->type, "string");
        EXPECT_EQ(tag->value, "");
        // Exactly one tag, so the command added no tag other than the extract-frame one.
        EXPECT_EQ(ArtOf(path).tags.size(), 1u);
    }
};

TEST_F(CutContourTest, SelectedPathsAtAnyDepthGetTheHairline) {
    Open(Page(kPaths));
    std::vector<AIArtHandle> art = Art(); // 0 lone closed, 1 group, 2-4 its paths, 5 open
    // Index 0 is left out, so the black closed path acts as the unselected control; the group's
    // paths are selected along with the group itself.
    Select({1, 2, 3, 4, 5});
    ASSERT_EQ(ApplyCutContour(), 0);
    for (int i : {2, 3, 4, 5})
        ExpectCut(art[i]);
    EXPECT_TRUE(ArtOf(art[1]).tags.empty()); // the group itself carries no tag
    EXPECT_TRUE(StyleOf(art[0]).fill_paint); // not selected: as it was
    EXPECT_TRUE(ArtOf(art[0]).tags.empty());
    EXPECT_FALSE(ArtOf(art[5]).closed); // an open path stays open
    ASSERT_EQ(Colours().size(), 1u);
    EXPECT_TRUE(Colours()[0]->spot);
    EXPECT_EQ(Swatches(), 1);
}

TEST_F(CutContourTest, RunningTwiceChangesNothingMore) {
    Open(Page(kPaths));
    SelectAll();
    ASSERT_EQ(ApplyCutContour(), 0);
    std::string once = Saved();
    // A second run on the same selection must not add a colour, a swatch or a tag, nor change any
    // style, so the saved text stays equal.
    ASSERT_EQ(ApplyCutContour(), 0);
    EXPECT_EQ(Saved(), once);
}

// Whatever the document held under the name, the colour ends as the fixed spot colour and an
// existing swatch is left as it is.
TEST_F(CutContourTest, ColourIsResetAndAnExistingSwatchKept) {
    // Each case expects one colour afterwards, so an existing colour is reused, not duplicated.
    // Only the third case had a magenta four-colour swatch in the document, and it is expected to
    // keep it; in the others the check expects a swatch that is not magenta.
    const struct {
        std::string name, document;
        int colours;
        bool swatch_is_magenta;
    } cases[] = {
        {"edited values", "<qm:custom-color name='CutContour' cmyk='0 1 0 0.5'/>", 1, false},
        {"made process", "<qm:custom-color name='CutContour' spot='false' cmyk='1 0 1 0'/>", 1,
         false},
        {"swatch without colour", "<qm:swatch name='CutContour' cmyk='0 1 0 0'/>", 1, true},
    };
    for (const auto& c : cases) {
        // Each case opens a new document that replaces the one before, so the cases do not see
        // each other's colours or swatches.
        Open(Page("<qm:document>" + c.document + "</qm:document>" + kPaths));
        SelectAll();
        ASSERT_EQ(ApplyCutContour(), 0) << c.name;
        ASSERT_EQ(Colours().size(), static_cast<size_t>(c.colours)) << c.name;
        const qmdoc::CustomColor* colour = Colours()[0];
        EXPECT_TRUE(colour->spot) << c.name;
        EXPECT_EQ(colour->definition.kind, qmdoc::ColorKind::Four) << c.name;
        // Whatever CMYK values the document held, the colour ends as 1, 0, 1, 0 and is a spot
        // colour.
        EXPECT_EQ(colour->definition.cyan, 1.0) << c.name;
        EXPECT_EQ(colour->definition.magenta, 0.0) << c.name;
        EXPECT_EQ(colour->definition.yellow, 1.0) << c.name;
        EXPECT_EQ(colour->definition.black, 0.0) << c.name;
        ASSERT_EQ(Swatches(), 1) << c.name;
        // SwatchByName's index is used without a check, which relies on the assertion just above
        // that exactly one swatch has the name.
        int index = qmdoc::SwatchByName(Doc(), "CutContour");
        const qmdoc::Color& swatch = Doc().state.swatches[index].color;
        EXPECT_EQ(swatch.kind == qmdoc::ColorKind::Four && swatch.magenta == 1.0,
                  c.swatch_is_magenta)
            << c.name;
    }
}

TEST_F(CutContourTest, CurrentCapsStayAndDashesGo) {
    // The current style carries a round cap, a 4 2 dash and width 5: the cap is kept, the dash is
    // cleared and the width becomes the hairline.
    Open(Page("<qm:document><qm:current-style fill='none' stroke='#000' stroke-linecap='round' "
              "stroke-dasharray='4 2' stroke-width='5'/></qm:document>" +
              std::string(kPaths)));
    SelectAll();
    ASSERT_EQ(ApplyCutContour(), 0);
    qmdoc::PathStyle style = StyleOf(Art()[0]);
    EXPECT_EQ(style.stroke.cap, qmdoc::LineCap::Round);
    EXPECT_TRUE(style.stroke.dash.empty());
    EXPECT_FLOAT_EQ(style.stroke.width, 0.001f);
}

// With nothing selected the command still returns 0 and creates the colour and the swatch, but it
// tags no object.
TEST_F(CutContourTest, NothingSelectedStillMakesTheColourAndSwatch) {
    Open(Page(kPaths));
    ASSERT_EQ(ApplyCutContour(), 0);
    EXPECT_EQ(Colours().size(), 1u);
    EXPECT_EQ(Swatches(), 1);
    for (AIArtHandle art : Art())
        EXPECT_TRUE(ArtOf(art).tags.empty());
}

// A failure part-way keeps what was done before it and gives the host's code.
TEST_F(CutContourTest, FailureStopsAtTheFailingPath) {
    Open(Page(kPaths));
    SelectAll();
    // The second SetTag call after counting starts fails, so exactly one path has been tagged when
    // the command returns the host's code, and no host memory block may be left live.
    host_fail_call(host, 2, 'FAIL', "SetTag");
    host_start_counting(host);
    EXPECT_EQ(ApplyCutContour(), static_cast<int32_t>('FAIL'));
    int tagged = 0;
    for (AIArtHandle art : Art())
        tagged += !ArtOf(art).tags.empty();
    EXPECT_EQ(tagged, 1);
    EXPECT_EQ(host_live_blocks(host), 0u);
}

} // namespace
