// Glyph outlines of text through FreeType and fontconfig, with the font the bootstrap installs.
#include "geometry/TextOutline.h"
#include "TestArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// fontconfig keeps part of its configuration where leak checks cannot see it.
extern "C" const char* __lsan_default_options() {
    // LeakSanitizer reads these two hooks at start-up; the suppression matches leaks whose stack
    // passes through libfontconfig.so, and the option keeps the list of used suppressions out of
    // the report.
    return "print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

using qmdoc::Point;
using qmdoc::Segment;
using qmgeo::Contour;
using qmgeo::GlyphOutline;
using testart::SignedArea;

struct Extent {
    // Starts inverted so the first point sets every side; a glyph with no points leaves it
    // inverted, with negative width.
    double left = 1e300, bottom = 1e300, right = -1e300, top = -1e300;
};
// Only on-curve points count, not the handles, so a curve bulging past its end points is measured
// short.
Extent Bounds(const GlyphOutline& glyph) {
    Extent e;
    for (const Contour& c : glyph.contours)
        for (const Segment& s : c) {
            e.left = std::min(e.left, s.p.h), e.right = std::max(e.right, s.p.h);
            e.bottom = std::min(e.bottom, s.p.v), e.top = std::max(e.top, s.p.v);
        }
    return e;
}

std::vector<GlyphOutline> Outline(const std::string& text, double size = 100) {
    qmdoc::TextData data;
    data.text = text;
    data.font_size = size;
    std::vector<GlyphOutline> glyphs;
    std::string error;
    // EXPECT rather than ASSERT: a failure is reported and the test goes on with whatever glyphs
    // were filled.
    EXPECT_TRUE(qmgeo::OutlineText(data, &glyphs, &error)) << error;
    return glyphs;
}

TEST(TextOutline, TheLetterOHasAnOuterContourClockwiseAndACounterTheOtherWay) {
    auto glyphs = Outline("O");
    ASSERT_EQ(glyphs.size(), 1u);
    ASSERT_EQ(glyphs[0].contours.size(), 2u);
    double a = SignedArea(glyphs[0].contours[0]), b = SignedArea(glyphs[0].contours[1]);
    // SignedArea is positive counter-clockwise, so the clockwise outer contour is the lower of the
    // two whatever order the font gives them.
    double outer = std::min(a, b), counter = std::max(a, b);
    EXPECT_LT(outer, 0);   // clockwise
    EXPECT_GT(counter, 0); // counter-clockwise
    EXPECT_LT(counter, -outer);
    // An O of 100 pt is about 70 pt high, on the baseline.
    Extent e = Bounds(glyphs[0]);
    EXPECT_NEAR(e.bottom, 0, 3);
    EXPECT_NEAR(e.top, 73, 5);
}

TEST(TextOutline, AreasGrowWithTheSquareOfTheSize) {
    auto small = Outline("O", 10), large = Outline("O", 40);
    ASSERT_EQ(small.size(), 1u);
    ASSERT_EQ(large.size(), 1u);
    // From 10 to 40 pt is a factor of 4, so areas grow 16 times; the outlines scale exactly, hence
    // the tight tolerance.
    EXPECT_NEAR(SignedArea(large[0].contours[0]) / SignedArea(small[0].contours[0]), 16, 1e-6);
}

TEST(TextOutline, GlyphsAdvanceAlongTheLineAndLinesStepDownByTheLeading) {
    auto glyphs = Outline("IL\nI", 50);
    ASSERT_EQ(glyphs.size(), 3u);
    Extent first = Bounds(glyphs[0]), second = Bounds(glyphs[1]), below = Bounds(glyphs[2]);
    EXPECT_GT(second.left, first.right);
    EXPECT_NEAR(below.left, first.left, 1e-9);
    EXPECT_NEAR(below.top, first.top - qmgeo::kLeading * 50, 1e-9);
}

// Each line ends at x = 0 or is centred on it, by the anchor.
TEST(TextOutline, AnchorsPlaceEachLineAgainstTheStartPoint) {
    qmdoc::TextData data;
    data.text = "IL\nI";
    data.font_size = 50;
    std::vector<GlyphOutline> start, middle, end;
    std::string error;
    ASSERT_TRUE(qmgeo::OutlineText(data, &start, &error)) << error;
    data.anchor = qmdoc::TextAnchor::Middle;
    ASSERT_TRUE(qmgeo::OutlineText(data, &middle, &error)) << error;
    data.anchor = qmdoc::TextAnchor::End;
    ASSERT_TRUE(qmgeo::OutlineText(data, &end, &error)) << error;
    ASSERT_EQ(end.size(), 3u);
    // The end anchor moves the first line left by its whole advance, so the L's shift between
    // start and end measures that advance.
    double line = Bounds(start[1]).right - Bounds(end[1]).right; // the first line's advance
    EXPECT_GT(line, Bounds(start[1]).right - 10);
    EXPECT_LT(Bounds(end[1]).right, 0);
    // Middle moves the line by half that advance.
    EXPECT_NEAR(Bounds(middle[0]).left, Bounds(start[0]).left - line / 2, 1e-9);
    // The second line, one letter I, is moved by its own width.
    EXPECT_LT(Bounds(end[2]).right, 0);
    EXPECT_GT(Bounds(end[2]).left, Bounds(end[0]).left);
}

// Bold and italic take the family's bold and slanted faces (or faces made so from the regular
// one): a bold I is wider, an italic I leans to the right.
TEST(TextOutline, WeightAndSlantChooseTheFace) {
    auto outline = [](int weight, bool italic) {
        qmdoc::TextData data;
        data.text = "I";
        data.font_size = 100;
        data.font_weight = weight;
        data.italic = italic;
        std::vector<GlyphOutline> glyphs;
        std::string error;
        EXPECT_TRUE(qmgeo::OutlineText(data, &glyphs, &error)) << error;
        // An empty Extent, returned on any glyph count other than 1, has negative width and fails
        // the comparisons below.
        return glyphs.size() == 1 ? Bounds(glyphs[0]) : Extent{};
    };
    Extent regular = outline(400, false), bold = outline(700, false), italic = outline(400, true);
    EXPECT_GT(bold.right - bold.left, (regular.right - regular.left) * 1.2);
    EXPECT_GT(italic.right - italic.left, (regular.right - regular.left) * 1.5);
}

TEST(TextOutline, SpacesAndControlCharactersGiveNoGlyphButStillAdvance) {
    EXPECT_TRUE(Outline("").empty());
    EXPECT_TRUE(Outline(" \t\r").empty());
    auto spaced = Outline("I I", 50), tight = Outline("II", 50);
    ASSERT_EQ(spaced.size(), 2u);
    ASSERT_EQ(tight.size(), 2u);
    EXPECT_GT(Bounds(spaced[1]).left, Bounds(tight[1]).left);
}

TEST(TextOutline, BrokenUtf8ShowsAReplacementGlyphAndUnknownFamiliesFallBack) {
    EXPECT_EQ(Outline("\xff").size(), 1u);
    EXPECT_EQ(Outline("\xe2\x82").size(), 2u); // cut short: each byte stands alone
    qmdoc::TextData data;
    data.text = "O";
    data.font_family = "No Such Family At All";
    std::vector<GlyphOutline> glyphs;
    std::string error;
    // An unknown family still outlines, through a fallback face, and returns true.
    EXPECT_TRUE(qmgeo::OutlineText(data, &glyphs, &error)) << error;
    EXPECT_EQ(glyphs.size(), 1u);
}

TEST(TextOutline, RefusesSizesThatAreNotPositiveNumbers) {
    for (double size : {0.0, -12.0, double(NAN), double(INFINITY)}) {
        qmdoc::TextData data;
        data.text = "O";
        data.font_size = size;
        // Starts with one glyph so the check below sees the output cleared on refusal, along with
        // an error message.
        std::vector<GlyphOutline> glyphs(1);
        std::string error;
        EXPECT_FALSE(qmgeo::OutlineText(data, &glyphs, &error)) << size;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(glyphs.empty());
    }
}

TEST(TextOutline, ReversingAContourFlipsItsOrientationAndTwiceGivesItBack) {
    Contour c = Outline("O")[0].contours[0];
    EXPECT_NEAR(SignedArea(qmgeo::Reversed(c)), -SignedArea(c), 1e-6);
    // Reversing twice gives back a contour equal to the first.
    EXPECT_EQ(qmgeo::Reversed(qmgeo::Reversed(c)), c);
}

} // namespace
