// SVG into documents: each element, paint form, transform and layer convention, read from
// small inputs on a 100 x 100 point page whose user units are points (page v = 100 - y).
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <numbers>
#include <png.h>

#include "Base64.h"
#include "IoTestSupport.h"
#include "SvgNumbers.h"

namespace {

using namespace qmdoc;
using iotest::Bounds;
using iotest::Front;
using iotest::Kids;
using iotest::ReadBody;

// Compares the four edges one by one to within 1e-9, so bounds worked out through curves and unit
// conversions may differ from the exact figures only by rounding. Edges follow the page
// convention, where top lies above bottom.
void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.left, want.left, 1e-9);
    EXPECT_NEAR(got.top, want.top, 1e-9);
    EXPECT_NEAR(got.right, want.right, 1e-9);
    EXPECT_NEAR(got.bottom, want.bottom, 1e-9);
}

// ---- Elements -------------------------------------------------------------------------------

struct ShapeCase {
    // SVG markup passed whole to ReadBody. It may hold several elements, but only the front one is
    // checked.
    const char* element;
    // The kind of art the front element must become: a single Path, or a CompoundPath when its
    // data holds more than one subpath.
    ArtType type;
    int segments; // of a path, or the members of a compound path
    // Checked only for a Path; a compound path's own closed flag is not looked at.
    bool closed;
    // Expected bounds in page points as left, top, right, bottom, with top = 100 - smallest y and
    // bottom = 100 - largest y.
    Rect bounds;
};

// Lets gtest name a failing case by its markup instead of by the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.element;
}

// Fixture for the Elements table below; it adds nothing to TestWithParam.
class ShapeImport : public testing::TestWithParam<ShapeCase> {};

// Reads each case's markup, then checks the front art's kind, its anchor or member count, its
// closed flag and its bounds.
TEST_P(ShapeImport, BecomesPathArtInPagePoints) {
    const ShapeCase& c = GetParam();
    std::string error;
    // The error text is filled only when the read fails, and it is printed when the assertion
    // below stops the case.
    auto doc = ReadBody(c.element, &error);
    ASSERT_TRUE(doc) << error;
    ArtRef art = Front(*doc);
    const Art* a = GetArt(*doc, art);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->type, c.type);
    // The two branches count different things: anchors from SegmentCount for a path, member paths
    // for a compound path.
    if (c.type == ArtType::Path) {
        // How numbers split decides this count. 'M0.5.5 10-0 1e1 1E1' reads as (0.5, .5), (10,
        // -0), (10, 10): implicit linetos after the moveto, three anchors. A closing line that
        // lands back on the start adds no anchor.
        EXPECT_EQ(SegmentCount(*doc, art), c.segments);
        EXPECT_EQ(a->closed, c.closed);
    } else {
        // 'M10 10 h10 v10 z l -10 0' gives two members: after z the pen is back at (10, 10), and
        // the lineto to (0, 10) starts a new subpath there.
        EXPECT_EQ(int(Kids(*doc, art).size()), c.segments);
    }
    // Bounds follow the drawn curve, not its control points. The quadratic with its control at y
    // 100 only reaches y 50, so its bottom is page v 50, not 0.
    ExpectRect(Bounds(*doc, art), c.bounds);
}

// Worked example: the first rect spans x 10..40 and y 20..60, so left 10, top 100 - 20 = 80, right
// 40, bottom 100 - 60 = 40. A rounded rect has an anchor at each end of each corner arc, eight in
// all; rx 5 on a 10-wide rect leaves no straight sides, so four. C 0 40 40 40 40 0 peaks at three
// quarters of 40, y 30 or page 70, and S mirrors that to page 130.
INSTANTIATE_TEST_SUITE_P(
    Elements, ShapeImport,
    testing::Values(
        ShapeCase{"<rect x='10' y='20' width='30' height='40'/>",
                  ArtType::Path,
                  4,
                  true,
                  {10, 80, 40, 40}},
        ShapeCase{"<rect x='10' y='20' width='30' height='40' rx='5'/>",
                  ArtType::Path,
                  8,
                  true,
                  {10, 80, 40, 40}},
        // Corners meeting in the middle leave no straight sides between them.
        ShapeCase{
            "<rect width='10' height='10' rx='5'/>", ArtType::Path, 4, true, {0, 100, 10, 90}},
        ShapeCase{"<circle cx='50' cy='50' r='10'/>", ArtType::Path, 4, true, {40, 60, 60, 40}},
        ShapeCase{
            "<ellipse cx='50' cy='50' rx='20' ry='10'/>", ArtType::Path, 4, true, {30, 60, 70, 40}},
        ShapeCase{
            "<line x1='0' y1='0' x2='10' y2='20'/>", ArtType::Path, 2, false, {0, 100, 10, 80}},
        ShapeCase{"<polyline points='0,0 10,0 10,10'/>", ArtType::Path, 3, false, {0, 100, 10, 90}},
        ShapeCase{"<polygon points='0,0 10,0 10,10'/>", ArtType::Path, 3, true, {0, 100, 10, 90}},
        ShapeCase{"<path d='M10 10 H 30 V 30 H 10 Z'/>", ArtType::Path, 4, true, {10, 90, 30, 70}},
        ShapeCase{"<path d='m10 10 20 0 0 20 -20 0 z'/>", ArtType::Path, 4, true, {10, 90, 30, 70}},
        ShapeCase{"<path d='M10,10L30,10,30,30'/>", ArtType::Path, 3, false, {10, 90, 30, 70}},
        // A closing line back onto the start leaves one anchor there.
        ShapeCase{
            "<path d='M10 10 L30 10 L30 30 L10 10 Z'/>", ArtType::Path, 3, true, {10, 90, 30, 70}},
        ShapeCase{
            "<path d='M0 50 A 50 50 0 0 1 100 50'/>", ArtType::Path, 3, false, {0, 100, 100, 50}},
        ShapeCase{"<path d='M0 50 a50 50 0 1 0 100 0'/>", ArtType::Path, 3, false, {0, 50, 100, 0}},
        ShapeCase{"<path d='M0 0 Q 50 100 100 0'/>", ArtType::Path, 2, false, {0, 100, 100, 50}},
        ShapeCase{
            "<path d='M0 0 Q 25 50 50 0 T 100 0'/>", ArtType::Path, 3, false, {0, 125, 100, 75}},
        ShapeCase{"<path d='M0 0 C 0 40 40 40 40 0 S 80 -40 80 0'/>",
                  ArtType::Path,
                  3,
                  false,
                  {0, 130, 80, 70}},
        ShapeCase{"<path d='M0 0 c 0 40 40 40 40 0 s 40 -40 40 0'/>",
                  ArtType::Path,
                  3,
                  false,
                  {0, 130, 80, 70}},
        ShapeCase{"<path d='M0.5.5 10-0 1e1 1E1'/>", ArtType::Path, 3, false, {0.5, 100, 10, 90}},
        ShapeCase{"<path d='M10 10 L20 10 M30 30 L40 30'/>",
                  ArtType::CompoundPath,
                  2,
                  false,
                  {10, 90, 40, 70}},
        // After a close, drawing goes on from the start of the closed subpath.
        ShapeCase{"<path d='M10 10 h10 v10 z l -10 0'/>",
                  ArtType::CompoundPath,
                  2,
                  false,
                  {0, 90, 20, 80}},
        // Numbers up to the end of the data, long ones, ones with exponents and signs
        ShapeCase{"<path d='M+1e1-1E+1 .5e-0,20.000000000000000000000001 L 2.5e1 0.1e+2'/>",
                  ArtType::Path,
                  3,
                  false,
                  {0.5, 110, 25, 80}},
        ShapeCase{"<path d='M10 10 H\n20.'/>", ArtType::Path, 2, false, {10, 90, 20, 90}},
        // Each path is read afresh after a longer or compound one.
        ShapeCase{"<path d='M0 0 H5 V5 H0 Z M10 10 H20 V20 Z'/><path d='M1 1 H2 V2 Z'/>",
                  ArtType::Path,
                  3,
                  true,
                  {1, 99, 2, 98}},
        ShapeCase{"<path d='M0 0 H5 V5 H0 V1 H1 Z'/><path d='M1 1 H2'/>",
                  ArtType::Path,
                  2,
                  false,
                  {1, 99, 2, 99}},
        ShapeCase{"<path d='M0 0 H5 V5 H0 Z M10 10 H20'/><path d='M1 1 H2 M3 3 H4'/>",
                  ArtType::CompoundPath,
                  2,
                  false,
                  {1, 99, 4, 97}}));

// Numbers come out as the nearest double, as strtod rounds them, whichever way they are read.
TEST(NumberImport, ReadsTheNearestDouble) {
    // Each accepted text must parse to what strtod gives for the same text. The list covers a
    // trailing or leading point, 2^53 + 1 and other values lying between two doubles, and both
    // ends of the double range down to the smallest subnormal.
    for (const char* text : {"0",
                             "-0",
                             "+.5",
                             "1.",
                             "1.e5",
                             "0.1",
                             "0.3",
                             "-498.49497474683056",
                             "798.4949747468306",
                             "9007199254740993",
                             "9007199254740992.5",
                             "900719925474099.35",
                             "1e22",
                             "1e23",
                             "1.5e-22",
                             "123456789012345678901234567890e-10",
                             "0.000000000000000000000000001",
                             "4.9e-324",
                             "1.7976931348623157e308",
                             "2.2250738585072011e-308",
                             "0.30000000000000001665334536937734"}) {
        // Seeded with a value none of the texts produces, so a call that returned true without
        // writing would fail the comparison.
        double v = 7;
        ASSERT_TRUE(qmio::ParseNumber(text, &v)) << text;
        // strtod is the reference; the test asks only for agreement with it.
        double want = std::strtod(text, nullptr);
        // memcmp compares the bits, so +0 and -0 count as different, which a double == would not.
        EXPECT_EQ(std::memcmp(&v, &want, sizeof v), 0) << text << ": " << v << " " << want;
    }
    // Rejected texts: nothing, a lone sign or point, an exponent without digits, a second point,
    // values beyond the double range either way (1e400 overflows, 1e-400 falls below the smallest
    // subnormal), hex, inf, nan, and any trailing character such as the comma in '1,'.
    for (const char* text : {"", "+", ".", "-.", "e5", ".e5", "1e", "1e+", "1.5.5", "1e400",
                             "-1e400", "1e-400", "0x10", "inf", "nan", "1,", "--1"}) {
        // Left uninitialised because only the return value is checked for these texts.
        double v;
        EXPECT_FALSE(qmio::ParseNumber(text, &v)) << text;
    }
}

// With qm:empty='true', a path whose data is blank is kept as a Path with no anchors, and the full
// path read before it leaves nothing in it.
TEST(ShapeImport, AnEmptyPathAfterOthersHasNoSegments) {
    std::string error;
    auto doc = ReadBody("<path d='M0 0 H5 V5 Z'/><path d=' ' qm:empty='true'/>", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(GetArt(*doc, Front(*doc))->type, ArtType::Path);
    EXPECT_EQ(SegmentCount(*doc, Front(*doc)), 0);
}

// Blank, empty or missing d, without the qm:empty marker, makes no art at all, so only the first
// path reaches the layer.
TEST(ShapeImport, PathsWithoutDataDrawNothing) {
    std::string error;
    auto doc = ReadBody("<path d='M0 0 H5 V5 Z'/><path d=''/><path/><path d='  '/>", &error);
    ASSERT_TRUE(doc) << error;
    // FirstArtOfLayer gives the layer's group, whose kids are the art at the top of the layer.
    EXPECT_EQ(Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0))).size(), 1u);
}

// A switch renders the first child whose conditional attributes all hold. The foreignObject and
// the rect that need an unknown extension fail, and so does the rect asking for the x-none
// language. The 3 x 3 rect with an SVG 1.1 feature string is the one kept.
TEST(ShapeImport, ASwitchShowsItsFirstChildThatApplies) {
    std::string error;
    auto doc = ReadBody(
        "<switch transform='translate(1 0)'>"
        "<foreignObject requiredExtensions='http://ns.example.com/ai' width='5' height='5'/>"
        "<rect requiredExtensions='http://ns.example.com/ai' width='1' height='1'/>"
        "<rect systemLanguage='x-none' width='2' height='2'/>"
        "<rect requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape' width='3' height='3'/>"
        "<rect width='4' height='4'/></switch>",
        &error);
    ASSERT_TRUE(doc) << error;
    ArtRef group = Front(*doc);
    // The switch itself stays as a group and carries its translate.
    EXPECT_EQ(GetArt(*doc, group)->type, ArtType::Group);
    std::vector<ArtRef> kids = Kids(*doc, group);
    // Once a child applies, later children such as the unconditional 4 x 4 rect are dropped.
    ASSERT_EQ(kids.size(), 1u);
    // Width 3 moved right by 1 gives x 1..4; height 3 gives page v 100..97.
    EXPECT_EQ(Bounds(*doc, kids[0]), (Rect{1, 100, 4, 97}));
}

// With no width and height, or with both at 100 %, the artboard comes from the drawn content. The
// stroke is included, display:none content is left out, and pixels convert at 0.75 points each.
TEST(ShapeImport, ADrawingWithoutSizeTakesItsContentsBounds) {
    for (const char* size : {"", "width='100%' height='100%'"}) {
        std::string error;
        // ReadSvg is called directly, not through ReadBody, so the svg root carries the size under
        // test.
        auto doc = qmio::ReadSvg(std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + size +
                                     "><rect x='40' y='20' width='40' height='20' stroke='#000' "
                                     "stroke-width='4'/><rect x='0' y='0' width='4' height='4' "
                                     "style='display:none'/></svg>",
                                 "", &error);
        ASSERT_TRUE(doc) << error;
        // In points, stroke included: x 38..82 and y 18..42 px, y pointing up on the page.
        EXPECT_EQ(doc->state.artboard, (Rect{28.5, -13.5, 61.5, -31.5})) << size;
    }
}

// Arc flags are single digits and may run into the next number. '0 1050 50' reads as rotation 0,
// large-arc 1, sweep 0, then the end point 50 50, relative to (0, 50), which is (50, 100).
TEST(ShapeImport, ArcFlagsMayRunTogether) {
    std::string error;
    auto doc = ReadBody("<path d='M0 50a50 50 0 1050 50'/>", &error);
    ASSERT_TRUE(doc) << error;
    Segment last;
    ArtRef art = Front(*doc);
    // GetSegments takes a first index and a count, so this reads only the last anchor.
    ASSERT_EQ(GetSegments(*doc, art, SegmentCount(*doc, art) - 1, 1, &last), Status::Ok);
    // (50, 100) in SVG is page (50, 0). Exact equality shows the end point is taken as given, not
    // recomputed from the arc's angles.
    EXPECT_EQ(last.p, (Point{50, 0})); // ends exactly where it was told
}

// Zero width, a zero radius or an empty point list makes no art, so Front tests false.
TEST(ShapeImport, ShapesOfNoSizeDrawNothing) {
    for (const char* body : {"<rect width='0' height='10'/>", "<circle r='0'/>",
                             "<ellipse rx='0' ry='3'/>", "<polyline points=''/>"}) {
        std::string error;
        auto doc = ReadBody(body, &error);
        ASSERT_TRUE(doc) << body << ": " << error;
        EXPECT_FALSE(Front(*doc)) << body;
    }
}

// Lengths with units are converted to user units at CSS ratios before the page mapping. No error
// string is passed here, so a failed read shows only as a null document.
TEST(ShapeImport, LengthsTakeUnits) {
    // 2.54 cm is also one inch, so the right edge is 96 + 96 = 192. 12 pt is 12 x 96 / 72 = 16
    // units tall, so the bottom is page v 84.
    auto doc = ReadBody("<rect x='1in' y='0' width='2.54cm' height='12pt'/>");
    ASSERT_TRUE(doc);
    // User units are points here, and CSS has 96 px an inch: 1in = 96 units.
    ExpectRect(Bounds(*doc, Front(*doc)), {96, 100, 192, 100 - 16});
}

// ---- Paint ----------------------------------------------------------------------------------

struct PaintCase {
    // Attributes spliced into a closed square path, so the fill is the only paint under test.
    const char* attributes;
    // Whether the fill paints at all; the colour fields are ignored when this is false.
    bool painted;
    // Expected RGB components, each in 0..1, compared to within 1e-12.
    double red, green, blue;
};

// Names a failing case by its attribute text.
void PrintTo(const PaintCase& c, std::ostream* os) {
    *os << c.attributes;
}

class PaintImport : public testing::TestWithParam<PaintCase> {};

// The empty attribute text in the table checks SVG's default black fill.
TEST_P(PaintImport, FillBecomesRgbOrNone) {
    const PaintCase& c = GetParam();
    std::string error;
    auto doc = ReadBody(std::string("<path d='M0 0 H10 V10 Z' ") + c.attributes + "/>", &error);
    ASSERT_TRUE(doc) << error;
    PathStyle style = GetStyle(*doc, Front(*doc));
    // fill_paint is false both for 'none' and for a colour whose alpha or fill-opacity is zero.
    EXPECT_EQ(style.fill_paint, c.painted);
    if (!c.painted) return;
    // Every painted case must come out as a three-component colour, whatever form the file used:
    // hex, rgb(), rgba(), hsl() or a colour name.
    ASSERT_EQ(style.fill.color.kind, ColorKind::Three);
    EXPECT_NEAR(style.fill.color.red, c.red, 1e-12);
    EXPECT_NEAR(style.fill.color.green, c.green, 1e-12);
    EXPECT_NEAR(style.fill.color.blue, c.blue, 1e-12);
}

// Worked: 'rgb(100%,0%,50%)' maps percentages straight to 1, 0, 0.5, and 'hsl(120, 100%, 50%)' is
// pure green. '#0000ffff' carries an opaque alpha and '#ff000000' a zero one. A url() to a missing
// paint uses its fallback colour if one follows, and otherwise paints nothing. style beats the
// attribute, and an icc-color() after the sRGB colour is passed over. Unknown names and ten-digit
// hex leave the default black.
INSTANTIATE_TEST_SUITE_P(
    Forms, PaintImport,
    testing::Values(PaintCase{"", true, 0, 0, 0}, // SVG fills black unless told
                    PaintCase{"fill='#f00'", true, 1, 0, 0},
                    PaintCase{"fill='#00FF00'", true, 0, 1, 0},
                    PaintCase{"fill='#0000ffff'", true, 0, 0, 1},
                    PaintCase{"fill='rgb(0, 0, 255)'", true, 0, 0, 1},
                    PaintCase{"fill='rgb(100%,0%,50%)'", true, 1, 0, 0.5},
                    PaintCase{"fill='rgba(255,0,0,1)'", true, 1, 0, 0},
                    PaintCase{"fill='navy'", true, 0, 0, 128 / 255.0},
                    PaintCase{"fill='DarkOrange'", true, 1, 140 / 255.0, 0},
                    PaintCase{"fill='hsl(120, 100%, 50%)'", true, 0, 1, 0},
                    PaintCase{"fill='none'", false, 0, 0, 0},
                    PaintCase{"fill='transparent'", false, 0, 0, 0},
                    PaintCase{"fill='#ff000000'", false, 0, 0, 0},
                    PaintCase{"fill='red' fill-opacity='0'", false, 0, 0, 0},
                    PaintCase{"fill='currentColor' color='#0000ff'", true, 0, 0, 1},
                    PaintCase{"fill='url(#missing) #ff0000'", true, 1, 0, 0},
                    PaintCase{"fill='url(#missing)'", false, 0, 0, 0},
                    PaintCase{"fill='red' style='fill:#00f'", true, 0, 0, 1},
                    PaintCase{"style='fill: #00f !important ; stroke:none'", true, 0, 0, 1},
                    PaintCase{"fill='#fff icc-color(x, 0.1)'", true, 1, 1, 1},
                    PaintCase{"fill='bluish'", true, 0, 0, 0},
                    PaintCase{"fill='#ff00000000'", true, 0, 0, 0})); // ignored, as renderers do

// currentColor is named on the outer group but resolved against the innermost color, so the inner
// group's blue wins over the outer green. The stroke and its width come down two levels unchanged.
TEST(PaintImport, InheritsFromGroupsAndCurrentColor) {
    std::string error;
    auto doc = ReadBody("<g fill='currentColor' color='#00ff00' stroke='#f00' stroke-width='3'>"
                        "<g color='#0000ff'><path d='M0 0 H10 V10 Z'/></g></g>",
                        &error);
    ASSERT_TRUE(doc) << error;
    // Two levels down: the outer group, then the inner group, then the path.
    ArtRef path = Kids(*doc, Front(*doc))[0];
    path = Kids(*doc, path)[0];
    PathStyle s = GetStyle(*doc, path);
    EXPECT_EQ(s.fill.color.blue, 1); // currentColor takes the colour where it is used
    EXPECT_EQ(s.stroke.color.red, 1);
    EXPECT_EQ(s.stroke.width, 3);
}

// Under scale(2) each stroke length doubles on import: the width, each dash entry (3, 1, 2 become
// 6, 2, 4) and the dash offset. Cap, join, miter limit and fill rule pass through unscaled.
TEST(PaintImport, StrokePropertiesScaleWithTheTransform) {
    std::string error;
    auto doc =
        ReadBody("<g transform='scale(2)'><path d='M0 0 H10 V10 Z' stroke='#000' stroke-width='2' "
                 "stroke-dasharray='3,1 2' stroke-dashoffset='1' stroke-linecap='round' "
                 "stroke-linejoin='bevel' stroke-miterlimit='10' fill-rule='evenodd'/></g>",
                 &error);
    ASSERT_TRUE(doc) << error;
    PathStyle s = GetStyle(*doc, Kids(*doc, Front(*doc))[0]);
    EXPECT_TRUE(s.stroke_paint);
    EXPECT_EQ(s.stroke.width, 4);
    EXPECT_EQ(s.stroke.dash, (std::vector<double>{6, 2, 4}));
    EXPECT_EQ(s.stroke.dash_offset, 2);
    EXPECT_EQ(s.stroke.cap, LineCap::Round);
    EXPECT_EQ(s.stroke.join, LineJoin::Bevel);
    EXPECT_EQ(s.stroke.miter_limit, 10);
    EXPECT_TRUE(s.even_odd);
}

// Each rect's id names the fill it must get from the sheets, its attributes and its style.
TEST(PaintImport, StyleSheetsCascadeWithAttributesAndStyle) {
    const std::string sheet =
        "<defs><style type='text/css'><![CDATA[\n"
        "/* a design program's sheet */ .st0{fill:#FF0000;} .st1{fill:#00ff00}\n"
        "rect.st1 { fill: #0000ff } #id-wins { fill:#00ffff } .imp { fill: #ffff00 !important }\n"
        "g .inner { fill: #ff00ff } g > .child { fill: #800000 } .x, .y { fill: #008000 }\n"
        "rect:hover { fill: #ffffff } a + rect { fill: #ffffff } [data-k='v'] { fill: #000080 }\n"
        "@media print { .print { fill: #808000 } } @media speech { .speech { fill: #fff } }\n"
        "@import url(other.css); * { stroke-width: 3 }\n"
        ".p > .q .r { fill: #808080 } .p .q > .s { fill: #804000 }\n"
        "]]></style></defs><style>.later { fill: #008080 }</style>";
    // Each case is markup appended to the sheet, with the fill its innermost rect must get.
    const struct {
        const char* element;
        double red, green, blue;
    } kCases[] = {
        {"<rect id='a' class='st0' fill='#000' width='1' height='1'/>", 1, 0, 0},
        {"<rect class='st1' width='1' height='1'/>", 0, 0, 1}, // more specific
        {"<rect id='id-wins' class='st1 st0' width='1' height='1'/>", 0, 1, 1},
        {"<rect class='st0' style='fill:#00ff00' width='1' height='1'/>", 0, 1, 0},
        {"<rect class='imp' style='fill:#00ff00' width='1' height='1'/>", 1, 1, 0},
        {"<g><g><rect class='inner' width='1' height='1'/></g></g>", 1, 0, 1},
        {"<g><g><rect class='child st0' width='1' height='1'/></g></g>", 0.5, 0, 0},
        {"<rect class='y' width='1' height='1'/>", 0, 0.5, 0},
        {"<rect class='print' width='1' height='1'/>", 0.5, 0.5, 0},
        {"<rect class='later' width='1' height='1'/>", 0, 0.5, 0.5},
        {"<rect data-k='v' width='1' height='1'/>", 0, 0, 0.5},
        {"<rect class='speech' width='1' height='1'/>", 0, 0, 0}, // none of its rules apply
        // The nearest .q is no child of a .p; the farther one is.
        {"<g class='p'><g class='q'><g class='q'><rect class='r' width='1' height='1'/>"
         "</g></g></g>",
         0.5, 0.5, 0.5},
        {"<g class='p'><g><g class='q'><rect class='r' width='1' height='1'/></g></g></g>", 0, 0,
         0},
        {"<g class='p'><g class='q'><g><rect class='s' width='1' height='1'/></g></g></g>", 0, 0,
         0},
        {"<g class='p'><g><g class='q'><rect class='s' width='1' height='1'/></g></g></g>", 0.5,
         0.25, 0},
    };
    // '.p > .q .r' matches right to left with backtracking. In p > q > q > r, the nearest .q's
    // parent is another .q, but the outer .q is a child of the .p, so grey applies. In p > g > q >
    // r, no .q is a child of a .p. '.p .q > .s' needs the .s's own parent to be a .q, which p > q
    // > g > s lacks.
    for (const auto& c : kCases) {
        std::string error;
        auto doc = ReadBody(sheet + c.element, &error);
        ASSERT_TRUE(doc) << c.element << ": " << error;
        ArtRef art = Front(*doc);
        // Follows first children through nested groups until it reaches the rect; each case's
        // groups hold one child.
        while (GetArt(*doc, art)->type == ArtType::Group)
            art = FirstChild(*doc, art);
        PathStyle style = GetStyle(*doc, art);
        // Every case expects a painted fill; none of them resolves to none.
        ASSERT_TRUE(style.fill_paint) << c.element;
        // The 0.01 tolerance lets #800000 and the like, 128/255 or about 0.502, match 0.5.
        EXPECT_NEAR(style.fill.color.red, c.red, 0.01) << c.element;
        EXPECT_NEAR(style.fill.color.green, c.green, 0.01) << c.element;
        EXPECT_NEAR(style.fill.color.blue, c.blue, 0.01) << c.element;
        // The universal rule gives every element a stroke width of 3.
        EXPECT_EQ(style.stroke.width, 3) << c.element;
    }
}

// The document keeps transparency as objects' opacity: a fill and a stroke of their own
// opacities become two objects, fill behind, in a group with the element's opacity.
TEST(PaintImport, FillAndStrokeOpacityBecomeObjectsOpacity) {
    std::string error;
    auto doc = ReadBody("<rect width='4' height='4' fill='#f00' fill-opacity='0.5' "
                        "opacity='0.5'/><path d='M0 0 H9' fill='none' stroke='rgba(0,0,255,0.25)'/>"
                        "<rect width='4' height='4' fill='#0f0' stroke='#000' opacity='0.8' "
                        "style='stroke-opacity:0.5'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> kids = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 3u);
    ASSERT_EQ(GetArt(*doc, kids[0])->type, ArtType::Group);
    EXPECT_DOUBLE_EQ(GetArt(*doc, kids[0])->opacity, 0.8);
    std::vector<ArtRef> parts = Kids(*doc, kids[0]);
    ASSERT_EQ(parts.size(), 2u);
    // The stroke part paints no fill and the fill part paints no stroke, so neither paints the
    // other's paint again.
    EXPECT_TRUE(GetStyle(*doc, parts[0]).stroke_paint);
    EXPECT_FALSE(GetStyle(*doc, parts[0]).fill_paint);
    EXPECT_DOUBLE_EQ(GetArt(*doc, parts[0])->opacity, 0.5);
    EXPECT_TRUE(GetStyle(*doc, parts[1]).fill_paint);
    EXPECT_FALSE(GetStyle(*doc, parts[1]).stroke_paint);
    EXPECT_DOUBLE_EQ(GetArt(*doc, parts[1])->opacity, 1);
    EXPECT_DOUBLE_EQ(GetArt(*doc, kids[1])->opacity, 0.25);
    EXPECT_EQ(GetStyle(*doc, kids[1]).stroke.color.blue, 1);
    EXPECT_DOUBLE_EQ(GetArt(*doc, kids[2])->opacity, 0.25);
    EXPECT_EQ(GetArt(*doc, kids[2])->type, ArtType::Path);
}

// The document's gradients pad: one that repeats or reflects is laid out in as many cycles as
// its shape needs, from the cycle its shape starts in.
TEST(PaintImport, RepeatingGradientsBecomeCyclesOverTheShape) {
    for (const char* spread : {"repeat", "reflect"}) {
        std::string error;
        auto doc = ReadBody(std::string("<linearGradient id='g' gradientUnits='userSpaceOnUse' "
                                        "x1='10' x2='20' spreadMethod='") +
                                spread +
                                "'><stop offset='0.2' stop-color='#000'/><stop offset='1' "
                                "stop-color='#fff'/></linearGradient>"
                                "<rect x='5' width='30' height='5' fill='url(#g)'/>",
                            &error);
        ASSERT_TRUE(doc) << error;
        const Color& c = GetStyle(*doc, Front(*doc)).fill.color;
        ASSERT_EQ(c.kind, ColorKind::Gradient);
        EXPECT_DOUBLE_EQ(c.gradient.length, 40); // cycles -1 to 2: from x 0 to 40
        // The padded vector starts at x 0, the start of cycle -1.
        EXPECT_NEAR(c.gradient.origin.h, 0, 1e-9);
        const Gradient* g = GetGradient(*doc, c.gradient.gradient);
        // Two stops for each of the four cycles.
        ASSERT_EQ(g->stops.size(), 8u);
        std::vector<double> ramps, whites;
        for (const GradientStop& s : g->stops) {
            ramps.push_back(s.ramp_point);
            // Every stop is black or white, so red alone tells which.
            whites.push_back(s.color.red);
        }
        if (std::string(spread) == "repeat") {
            EXPECT_THAT(ramps,
                        testing::Pointwise(testing::DoubleNear(1e-9),
                                           std::vector<double>{5, 25, 30, 50, 55, 75, 80, 100}));
            EXPECT_EQ(whites, (std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}));
        } else { // cycle -1 runs backwards
            EXPECT_THAT(ramps,
                        testing::Pointwise(testing::DoubleNear(1e-9),
                                           std::vector<double>{0, 20, 30, 50, 50, 70, 80, 100}));
            EXPECT_EQ(whites, (std::vector<double>{1, 0, 0, 1, 1, 0, 0, 1}));
        }
    }
}

// Kids are front first, so kids[0] is the last path, under scale(2 2.015). Its axes differ by
// under one per cent, so its default width 1 becomes the geometric mean sqrt(2 x 2.015). kids[1]
// lies under a 45-degree rotation whose entries differ by a millionth, and keeps its width of 2 to
// within 1e-5. A zero width, whether an attribute or 0px in style, turns the stroke off.
TEST(PaintImport, ZeroWidthStrokesPaintNothingNearUniformScalesStroke) {
    std::string error;
    auto doc = ReadBody("<path d='M0 0 H10' stroke='#000' stroke-width='0'/>"
                        "<path d='M0 0 H10' stroke='#000' style='stroke-width:0px'/>"
                        "<path d='M0 0 H10' stroke='#000' stroke-width='2' "
                        "transform='matrix(0.707107 0.707107 -0.707106 0.707107 0 0)'/>"
                        "<path d='M0 0 H10' stroke='#000' transform='scale(2 2.015)'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> kids = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_TRUE(GetStyle(*doc, kids[0]).stroke_paint); // scale(2 2.015): within a per cent
    EXPECT_NEAR(GetStyle(*doc, kids[0]).stroke.width, std::sqrt(2 * 2.015), 1e-9);
    EXPECT_TRUE(GetStyle(*doc, kids[1]).stroke_paint);
    EXPECT_NEAR(GetStyle(*doc, kids[1]).stroke.width, 2, 1e-5);
    EXPECT_FALSE(GetStyle(*doc, kids[2]).stroke_paint);
    EXPECT_FALSE(GetStyle(*doc, kids[3]).stroke_paint);
}

// Beyond that one width would draw the stroke wrong: it becomes the filled outline of the
// stroke drawn in user space, below which the fill stays.
TEST(PaintImport, StrokesUnderUnevenScalesBecomeTheirOutlines) {
    std::string error;
    auto doc = ReadBody("<path d='M0 0 H10' stroke='#c00' stroke-width='2' fill='none' "
                        "transform='scale(2 3)'/>"
                        "<rect x='0' y='-3' width='20' height='6'/>"
                        "<rect width='10' height='10' fill='#00c' stroke='#c00' "
                        "transform='translate(30 0) scale(1 -2)'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> kids = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 3u);
    // #c00 is 204/255 = 0.8 red, and the outline takes the stroke's colour as its fill.
    const PathStyle& line = GetStyle(*doc, kids[2]);
    EXPECT_FALSE(line.stroke_paint);
    ASSERT_TRUE(line.fill_paint);
    EXPECT_NEAR(line.fill.color.red, 0.8, 1e-9);
    Rect outline, want;
    // Compared to a thousandth because the outline's corners are computed, not copied.
    ASSERT_TRUE(ArtBounds(*doc, kids[2], &outline));
    ASSERT_TRUE(ArtBounds(*doc, kids[1], &want));
    EXPECT_NEAR(outline.left, want.left, 1e-3);
    EXPECT_NEAR(outline.right, want.right, 1e-3);
    EXPECT_NEAR(outline.top, want.top, 1e-3);
    EXPECT_NEAR(outline.bottom, want.bottom, 1e-3);
    // Filled and stroked: the fill, then the stroke's outline (a ring: two contours) above it.
    ASSERT_EQ(GetArt(*doc, kids[0])->type, ArtType::Group);
    std::vector<ArtRef> parts = Kids(*doc, kids[0]);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(GetArt(*doc, parts[0])->type, ArtType::CompoundPath);
    EXPECT_EQ(Kids(*doc, parts[0]).size(), 2u);
    EXPECT_NEAR(GetStyle(*doc, parts[0]).fill.color.red, 0.8, 1e-9);
    EXPECT_FALSE(GetStyle(*doc, parts[1]).stroke_paint);
    EXPECT_NEAR(GetStyle(*doc, parts[1]).fill.color.blue, 0.8, 1e-9);
}

// A document built here with a zero-width stroke is written with WriteSvg and read back. It keeps
// the stroke painting at width 0, unlike the zero widths from other files in the previous test.
TEST(PaintImport, OurOwnZeroWidthStrokeIsTheHostsHairline) {
    auto doc = NewDocument();
    ArtRef path;
    ASSERT_EQ(NewArt(*doc, ArtType::Path, PaintOrder::InsideOnTop,
                     FirstArtOfLayer(*doc, NthLayer(*doc, 0)), &path),
              Status::Ok);
    // Two corner anchors from (0, 0) to (10, 0), with every point of each set on the anchor
    // itself.
    Segment s[2] = {{{0, 0}, {0, 0}, {0, 0}, true}, {{10, 0}, {10, 0}, {10, 0}, true}};
    ASSERT_EQ(SetSegments(*doc, path, 0, 2, s), Status::Ok);
    PathStyle style;
    style.stroke_paint = true;
    style.stroke.width = 0;
    style.stroke.color.kind = ColorKind::Gray;
    style.stroke.color.gray = 1;
    ASSERT_EQ(SetStyle(*doc, path, style), Status::Ok);
    std::string error;
    // The empty second argument is the folder for linked files; none is needed here.
    auto back = qmio::ReadSvg(qmio::WriteSvg(*doc), "", &error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(GetStyle(*back, Front(*back)).stroke_paint);
    EXPECT_EQ(GetStyle(*back, Front(*back)).stroke.width, 0);
}

// Gradient g has no stops of its own and takes those of 'stops' through xlink:href, and so does
// the radial r. The fill uses g, the stroke r.
TEST(PaintImport, GradientsFollowHrefChainsIntoTheGradientList) {
    std::string error;
    auto doc = ReadBody(
        "<defs><linearGradient id='stops'><stop offset='0' stop-color='#f00'/>"
        "<stop offset='50%' style='stop-color:#00f;stop-opacity:0.5'/></linearGradient>"
        "<linearGradient id='g' xlink:href='#stops' gradientUnits='userSpaceOnUse' x1='10' "
        "y1='0' x2='10' y2='20' gradientTransform='translate(5,0)'/>"
        "<radialGradient id='r' xlink:href='#stops' cx='0.5' cy='0.5' r='0.5' fx='1'/></defs>"
        "<path d='M0 0 H10 V10 Z' fill='url(#g)' stroke='url(#r)'/>",
        &error);
    ASSERT_TRUE(doc) << error;
    PathStyle s = GetStyle(*doc, Front(*doc));
    ASSERT_EQ(s.fill.color.kind, ColorKind::Gradient);
    const GradientPaint& g = s.fill.color.gradient;
    const Gradient* gradient = GetGradient(*doc, g.gradient);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->name, "g");
    ASSERT_EQ(gradient->stops.size(), 2u);
    // An offset of 50% becomes ramp point 50 on a 0..100 scale.
    EXPECT_EQ(gradient->stops[1].ramp_point, 50);
    EXPECT_EQ(gradient->stops[1].opacity, 0.5);
    EXPECT_EQ(gradient->stops[1].color.blue, 1);
    // The vector runs down the page from (15, 100), 20 points long.
    Point start = {g.matrix.a * g.origin.h + g.matrix.c * g.origin.v + g.matrix.tx,
                   g.matrix.b * g.origin.h + g.matrix.d * g.origin.v + g.matrix.ty};
    // The user-space start (10, 0), moved by translate(5, 0), is (15, 0), which is page (15, 100).
    // The origin is mapped through the paint's matrix by hand just above.
    EXPECT_EQ(start, (Point{15, 100}));
    EXPECT_EQ(g.length, 20);
    EXPECT_EQ(g.angle, 90); // in the gradient's own space, whose y runs down
    // d = -1 is the page's flip of y, which lets the angle stay in y-down terms.
    EXPECT_EQ(g.matrix.d, -1);

    ASSERT_EQ(s.stroke.color.kind, ColorKind::Gradient);
    const GradientPaint& r = s.stroke.color.gradient;
    EXPECT_EQ(GetGradient(*doc, r.gradient)->type, GradientType::Radial);
    EXPECT_EQ(r.length, 0.5); // in bounding-box units, which the matrix scales by 10
    EXPECT_EQ(r.matrix.a, 10);
    EXPECT_EQ(r.highlight_length, 1);
    // Two entries for three gradient elements: only the two that paint are counted.
    EXPECT_EQ(doc->state.gradient_order.size(), 2u);
}

// The qm: attributes carry colour that RGB cannot hold. art[0], the front and last path, uses the
// custom colour declared in qm:document at tint 0.25. art[1] takes CMYK over its RGB fill, a grey
// stroke and overprint.
TEST(PaintImport, OurAttributesCarryWhatRgbCannot) {
    std::string error;
    auto doc = ReadBody(
        "<qm:document><qm:custom-color name='White ink' spot='true' cmyk='0 0 0 0'/>"
        "</qm:document>"
        "<path d='M0 0 H10 V10 Z' fill='#00ffff' qm:fill-cmyk='1 0 0 0.5' stroke='#ccc' "
        "qm:stroke-gray='0.2' qm:fill-overprint='true'/>"
        "<path d='M0 0 H10 V10 Z' fill='#fff' qm:fill-custom='White ink' qm:fill-tint='0.25'/>",
        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> art = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(art.size(), 2u);
    PathStyle spot = GetStyle(*doc, art[0]);
    ASSERT_EQ(spot.fill.color.kind, ColorKind::Custom);
    EXPECT_EQ(spot.fill.color.tint, 0.25);
    const CustomColor* ink = GetCustomColor(*doc, spot.fill.color.custom);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->name, "White ink");
    EXPECT_TRUE(ink->spot);
    // The custom colour's cmyk attribute makes its definition a four-component colour.
    EXPECT_EQ(ink->definition.kind, ColorKind::Four);
    PathStyle process = GetStyle(*doc, art[1]);
    EXPECT_EQ(process.fill.color.kind, ColorKind::Four);
    EXPECT_EQ(process.fill.color.black, 0.5);
    EXPECT_TRUE(process.fill.overprint);
    EXPECT_EQ(process.stroke.color.kind, ColorKind::Gray);
    EXPECT_EQ(process.stroke.color.gray, 0.2);
}

// mix-blend-mode multiply is stored as blend mode 1, isolation:isolate as isolated, and
// sodipodi:insensitive as the locked attribute. visibility:hidden and display:none both end as the
// hidden attribute.
TEST(PaintImport, AppearanceAttributes) {
    std::string error;
    auto doc = ReadBody(
        "<g opacity='0.5' style='mix-blend-mode:multiply;isolation:isolate' "
        "sodipodi:insensitive='true'><path d='M0 0 H10 V10 Z' display='none' qm:knockout='true'>"
        "<qm:tag name='job' type='string' value='42'/></path>"
        "<path d='M0 0 H1 V1 Z' visibility='hidden'/></g>",
        &error);
    ASSERT_TRUE(doc) << error;
    const Art* g = GetArt(*doc, Front(*doc));
    EXPECT_EQ(g->opacity, 0.5);
    EXPECT_EQ(g->blend_mode, 1);
    EXPECT_TRUE(g->isolated);
    EXPECT_EQ(g->attributes, kLocked);
    // Front first, so kids[0] is the second path, the one with visibility hidden.
    std::vector<ArtRef> kids = Kids(*doc, Front(*doc));
    EXPECT_EQ(GetArt(*doc, kids[0])->attributes, kHidden); // visibility: hidden
    const Art* p = GetArt(*doc, kids[1]);
    EXPECT_EQ(p->attributes, kHidden); // display: none
    EXPECT_TRUE(p->knockout);
    // A qm:tag child becomes a named tag on its path, with its value kept as text.
    ASSERT_TRUE(GetTag(*doc, kids[1], "job"));
    EXPECT_EQ(GetTag(*doc, kids[1], "job")->value, "42");
}

// ---- Transforms -----------------------------------------------------------------------------

struct TransformCase {
    // The transform list set on a group around a path from (10, 10) to (11, 10).
    const char* transform;
    Point anchor; // where (10, 10) lands on the page
};

// Names a failing case by its transform text.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.transform;
}

class TransformImport : public testing::TestWithParam<TransformCase> {};

// Only the path's first anchor, (10, 10) in user space, is checked against the expected page
// point.
TEST_P(TransformImport, MapsThePoint) {
    std::string error;
    auto doc = ReadBody(std::string("<g transform='") + GetParam().transform +
                            "'><path d='M10 10 L11 10'/></g>",
                        &error);
    ASSERT_TRUE(doc) << error;
    Segment s;
    ASSERT_EQ(GetSegments(*doc, Kids(*doc, Front(*doc))[0], 0, 1, &s), Status::Ok);
    EXPECT_NEAR(s.p.h, GetParam().anchor.h, 1e-9);
    EXPECT_NEAR(s.p.v, GetParam().anchor.v, 1e-9);
}

// Worked: translate(5,6) sends (10, 10) to (15, 16), page (15, 84). rotate(90) gives (-10, 10),
// page (-10, 90). rotate(90 10 0) turns about (10, 0), so the offset (0, 10) becomes (-10, 0) and
// the point lands at (0, 0). skewX(45) adds y to x, giving (20, 10). A list applies right to left,
// scale(2) then translate(10), giving (30, 20). Commas and spaces between functions are both
// allowed.
INSTANTIATE_TEST_SUITE_P(
    Functions, TransformImport,
    testing::Values(TransformCase{"translate(5,6)", {15, 84}},
                    TransformCase{"translate(5)", {15, 90}}, TransformCase{"scale(2,3)", {20, 70}},
                    TransformCase{"rotate(90)", {-10, 90}},
                    TransformCase{"rotate(90 10 0)", {0, 100}},
                    TransformCase{"skewX(45)", {20, 90}}, TransformCase{"skewY(45)", {10, 80}},
                    TransformCase{"matrix(1,0,0,1,3,4)", {13, 86}},
                    TransformCase{"translate(10) scale(2)", {30, 80}},
                    TransformCase{" translate( 10 , 0 ) , scale(2) ", {30, 80}}));

// What viewers make of transforms that do not parse: a missing last parenthesis closed, else
// no transform; each read with a warning naming the line.
TEST(TransformImport, TransformsThatDoNotParseAreReadAsViewersReadThem) {
    struct Case {
        const char* transform;
        Point anchor; // where (10, 10) lands on the page
        const char* warning;
    } cases[] = {
        {"matrix(2 0 0 2 10 10", {30, 70}, "line 1: a transform without its closing parenthesis"},
        {"translate(20,20) scale(2", {40, 60}, "without its closing parenthesis"},
        {"spin(3)", {10, 90}, "a transform that does not parse is left out: \"spin(3)\""},
        {"translate(20,20) spin(3)", {10, 90}, "does not parse"},
        {"translate(20 20 30)", {10, 90}, "does not parse"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::vector<std::string> warnings;
        // iotest::Svg builds the whole document from the body so ReadSvg can be called with its
        // resolution and warnings arguments.
        auto doc = qmio::ReadSvg(iotest::Svg(std::string("<g transform='") + c.transform +
                                             "'><path d='M10 10 L11 10'/></g>"),
                                 "", &error, qmio::kPictureResolution, &warnings);
        ASSERT_TRUE(doc) << error;
        Segment s;
        ASSERT_EQ(GetSegments(*doc, Kids(*doc, Front(*doc))[0], 0, 1, &s), Status::Ok);
        EXPECT_NEAR(s.p.h, c.anchor.h, 1e-9) << c.transform;
        EXPECT_NEAR(s.p.v, c.anchor.v, 1e-9) << c.transform;
        ASSERT_EQ(warnings.size(), 1u) << c.transform;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    }
    // A file whose transforms all parse warns of nothing; a warning comes once, for the first.
    std::vector<std::string> warnings = {"stale"};
    std::string error;
    ASSERT_TRUE(qmio::ReadSvg(iotest::Svg("<g transform='scale(2)'/>"), "", &error,
                              qmio::kPictureResolution, &warnings));
    EXPECT_TRUE(warnings.empty());
    // Three faults of two kinds: each value that fails to parse is named, while the missing
    // parenthesis is reported once.
    ASSERT_TRUE(qmio::ReadSvg(iotest::Svg("<g transform='x'/><g transform='y'/><g "
                                          "transform='scale(2'/>"),
                              "", &error, qmio::kPictureResolution, &warnings));
    EXPECT_EQ(warnings.size(), 3u); // two kinds: "x" and "y" are named each
}

// Worked: the path's translate(1,1) moves (10, 10) to (11, 11), the inner scale(2) takes it to
// (22, 22), and the outer translate(10,0) to (32, 22), which is page (32, 78).
TEST(TransformImport, NestedGroupsCompose) {
    auto doc = ReadBody("<g transform='translate(10,0)'><g transform='scale(2)'>"
                        "<path d='M10 10 L11 10' transform='translate(1,1)'/></g></g>");
    ASSERT_TRUE(doc);
    ArtRef inner = Kids(*doc, Front(*doc))[0];
    Segment s;
    GetSegments(*doc, Kids(*doc, inner)[0], 0, 1, &s);
    EXPECT_EQ(s.p, (Point{32, 78}));
}

// Sizes in mm become points at 72 / 25.4 each, and the viewBox stretches 210 x 297 user units over
// the page. So the path's (210, 0) lands at the top right (w, h), and (0, 297) on the bottom edge.
TEST(TransformImport, ViewBoxScalesAndUnitsBecomePoints) {
    std::string error;
    auto doc = qmio::ReadSvg("<svg xmlns='http://www.w3.org/2000/svg' width='210mm' "
                             "height='297mm' viewBox='0 0 210 297'><path d='M210 0 L0 297'/>"
                             "</svg>",
                             "", &error);
    ASSERT_TRUE(doc) << error;
    // About 595.3 by 841.9 points.
    double w = 210 * 72 / 25.4, h = 297 * 72 / 25.4;
    ExpectRect(doc->state.artboard, {0, h, w, 0});
    Segment s[2];
    GetSegments(*doc, Front(*doc), 0, 2, s);
    EXPECT_NEAR(s[0].p.h, w, 1e-9);
    EXPECT_NEAR(s[0].p.v, h, 1e-9);
    EXPECT_NEAR(s[1].p.v, 0, 1e-9);

    // Without a viewBox user units are pixels, three quarters of a point.
    doc = qmio::ReadSvg("<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200'>"
                        "<path d='M400 0 L0 0'/></svg>",
                        "", &error);
    ASSERT_TRUE(doc) << error;
    // 400 x 200 pixels are 300 x 150 points, and (400, 0), the right end of the top edge, is page
    // (300, 150).
    ExpectRect(doc->state.artboard, {0, 150, 300, 0});
    GetSegments(*doc, Front(*doc), 0, 1, s);
    EXPECT_EQ(s[0].p, (Point{300, 150}));
}

// A side in percent or left out has no viewport to measure against: with the other side
// given it takes the viewBox's proportions (whatever the percentage, as viewers size it),
// else the viewBox's size in pixels.
TEST(TransformImport, ASideWithoutLengthTakesTheViewBoxProportions) {
    double mm297 = 297 * 72 / 25.4;
    struct Case {
        const char* size;
        double w, h; // points
    } cases[] = {
        {"width='100%' height='297mm'", mm297 * 594 / 840, mm297},
        {"width='50%' height='297mm'", mm297 * 594 / 840, mm297},
        {"height='297mm'", mm297 * 594 / 840, mm297},
        {"width='840' height='100%'", 630, 630 * 840.0 / 594},
        {"width='100%' height='100%'", 594 * 0.75, 840 * 0.75},
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = qmio::ReadSvg(std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.size +
                                     " viewBox='0 0 594 840'><path d='M594 840 L0 0'/>"
                                     "</svg>",
                                 "", &error);
        ASSERT_TRUE(doc) << error;
        ExpectRect(doc->state.artboard, {0, c.h, c.w, 0});
        Segment s;
        GetSegments(*doc, Front(*doc), 0, 1, &s);
        EXPECT_NEAR(s.p.h, c.w, 1e-9) << c.size; // the drawing fills the page
        EXPECT_NEAR(s.p.v, 0, 1e-9) << c.size;
    }
}

// ---- Layers ---------------------------------------------------------------------------------

TEST(LayerImport, InkscapeLayersStackFromTheFileBottomUp) {
    std::string error;
    auto doc = ReadBody(
        "<sodipodi:namedview id='nv'/><metadata><title>x</title></metadata>"
        "<path d='M0 0 H1 V1 Z'/>"
        "<g inkscape:groupmode='layer' inkscape:label='Back' style='display:none'>"
        "<g inkscape:groupmode='layer' inkscape:label='Sub'><path d='M0 0 H1 V1 Z'/></g></g>"
        "<g inkscape:groupmode='layer' inkscape:label='Middle' sodipodi:insensitive='true' "
        "qm:printed='false' qm:preview='false' qm:template='true' opacity='0.5'/>"
        "<g inkscape:groupmode='layer' inkscape:label='Top' transform='translate(5,0)'>"
        "<path d='M0 0 H1 V1 Z'/></g>",
        &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(CountLayers(*doc), 4);
    // Shorthand for the record of the i-th layer, counted from the top.
    auto layer = [&](int i) { return GetLayer(*doc, NthLayer(*doc, i)); };
    EXPECT_EQ(layer(0)->title, "Top");
    EXPECT_EQ(layer(1)->title, "Middle");
    EXPECT_EQ(layer(2)->title, "Back");
    EXPECT_EQ(layer(3)->title, "Layer 1"); // drawing outside layers gets one of its own
    EXPECT_TRUE(layer(0)->visible && layer(0)->editable && layer(0)->printed);
    EXPECT_FALSE(layer(2)->visible);
    EXPECT_TRUE(layer(2)->editable);
    EXPECT_FALSE(layer(1)->editable);
    EXPECT_FALSE(layer(1)->printed);
    EXPECT_FALSE(layer(1)->preview);
    EXPECT_TRUE(layer(1)->is_template);
    EXPECT_EQ(GetArt(*doc, layer(1)->group)->opacity, 0.5);
    EXPECT_EQ(GetArt(*doc, layer(2)->group)->attributes, 0u); // hidden is the layer's
    // A layer inside a layer is a group.
    ArtRef sub = Front(*doc, 2);
    EXPECT_EQ(GetArt(*doc, sub)->type, ArtType::Group);
    // Top's translate(5,0) moves its unit square to left 5.
    EXPECT_EQ(Bounds(*doc, Front(*doc, 0)).left, 5);
    // The top layer is the one left current after the read.
    EXPECT_EQ(doc->state.current_layer, NthLayer(*doc, 0));
}

// Loose art between layers A and B gets a layer of its own between them. Its name 'Layer 2'
// matches its place counted from the bottom, where A is first.
TEST(LayerImport, LooseDrawingBetweenLayersKeepsItsPlaceInTheStack) {
    auto doc = ReadBody("<g inkscape:groupmode='layer' inkscape:label='A'/>"
                        "<circle r='1'/><rect width='1' height='1'/>"
                        "<g inkscape:groupmode='layer' inkscape:label='B'/>");
    ASSERT_TRUE(doc);
    ASSERT_EQ(CountLayers(*doc), 3);
    EXPECT_EQ(GetLayer(*doc, NthLayer(*doc, 1))->title, "Layer 2");
    // Later elements paint on top: the rect is the front child.
    std::vector<ArtRef> loose = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 1)));
    ASSERT_EQ(loose.size(), 2u);
    // Four anchors: this is the rect, at the front because it comes last in the file.
    EXPECT_EQ(SegmentCount(*doc, loose[0]), 4);
    EXPECT_EQ(Bounds(*doc, loose[0]).right, 1);
    // The circle of radius 1 at the origin reaches left to -1.
    EXPECT_EQ(Bounds(*doc, loose[1]).left, -1);
}

// defs, a title and a comment draw nothing, yet the document still has one empty layer.
TEST(LayerImport, AnEmptyDrawingHasOneEmptyLayer) {
    auto doc = ReadBody("<defs/><title>nothing</title><!-- a comment -->");
    ASSERT_TRUE(doc);
    ASSERT_EQ(CountLayers(*doc), 1);
    EXPECT_FALSE(Front(*doc));
}

// ---- Text -----------------------------------------------------------------------------------

// Inkscape sets its lines 1.25 font sizes apart, a frame 1.2: each line keeps its place as a
// frame of its own, grouped.
TEST(TextImport, InkscapeTextLinesKeepTheirPlaces) {
    std::string error;
    // The lines are 15 px apart (12 x 1.25), which is not a frame's 14.4, so each tspan line
    // becomes a frame of its own at page v 100 - 30 = 70 and 100 - 45 = 55.
    auto doc =
        ReadBody("<text xml:space='preserve' style='font-size:12px;line-height:1.25;font-family:"
                 "\"DejaVu Serif\", serif;fill:#1a1a1a;stroke:none' x='20' y='30'><tspan "
                 "sodipodi:role='line' x='20' y='30' style='stroke-width:0.26'>Hello, world</tspan>"
                 "<tspan sodipodi:role='line' x='20' y='45'>Second</tspan></text>",
                 &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(GetArt(*doc, Front(*doc))->type, ArtType::Group);
    std::vector<ArtRef> lines = Kids(*doc, Front(*doc));
    std::reverse(lines.begin(), lines.end()); // as the file gives them, front last
    ASSERT_EQ(lines.size(), 2u);
    const Art* t = GetArt(*doc, lines[0]);
    ASSERT_EQ(t->type, ArtType::TextFrame);
    EXPECT_EQ(t->text->text, "Hello, world");
    // Only the first family in the list is kept, without its quotes.
    EXPECT_EQ(t->text->font_family, "DejaVu Serif");
    EXPECT_EQ(t->text->font_size, 12);
    // The frame's matrix is a pure translation to the baseline start.
    EXPECT_EQ(t->text->matrix, (Matrix{1, 0, 0, 1, 20, 70}));
    EXPECT_EQ(GetArt(*doc, lines[1])->text->text, "Second");
    EXPECT_EQ(GetArt(*doc, lines[1])->text->matrix, (Matrix{1, 0, 0, 1, 20, 55}));
    PathStyle s = GetStyle(*doc, lines[1]);
    EXPECT_TRUE(s.fill_paint);
    // #1a1a1a is 26/255 in each component, and stroke:none in the text's style leaves the stroke
    // off.
    EXPECT_EQ(s.fill.color.red, 0x1a / 255.0);
    EXPECT_FALSE(s.stroke_paint);
}

// Lines a frame's leading apart (12 x 1.2 = 14.4) stay one frame; lines placed otherwise are
// frames at their own baselines (page v = 100 - y), in a group.
TEST(TextImport, LinesOffTheLeadingAreFramesOfTheirOwn) {
    // One row per arrangement of spans inside a 12-size text whose own place, x 1 y 2, the spans
    // override.
    struct Case {
        const char* spans;
        std::vector<std::string> texts; // one frame's, or each line frame's
        // Each frame's baseline start on the page.
        std::vector<Point> starts;
    };
    // Worked: 44.4 is 30 + 14.4, one leading below, so b joins a as a second line of one frame,
    // and being off by 0.00001 still counts. A sodipodi:role='line' span with no place of its own
    // also goes to the next line. y 46, another x, or dy 20 (y 50, page 50) splits the text into
    // frames. The empty span at y 45 makes no frame, and b stays at page 40.
    const Case cases[] = {
        {"<tspan x='20' y='30'>a</tspan><tspan x='20' y='44.4'>b</tspan>", {"a\nb"}, {{20, 70}}},
        {"<tspan x='20' y='30'>a</tspan><tspan x='20' y='44.40001'>b</tspan>",
         {"a\nb"},
         {{20, 70}}},
        {"<tspan x='20' y='30'>a</tspan><tspan sodipodi:role='line'>b</tspan>",
         {"a\nb"},
         {{20, 70}}},
        {"<tspan x='20' y='30'>a</tspan><tspan x='20' y='46'>b</tspan>",
         {"a", "b"},
         {{20, 70}, {20, 54}}},
        {"<tspan x='20' y='30'>a</tspan><tspan x='40' y='44.4'>b</tspan>",
         {"a", "b"},
         {{20, 70}, {40, 55.6}}},
        {"<tspan x='20' y='30'>a</tspan><tspan x='20' dy='20'>b</tspan>",
         {"a", "b"},
         {{20, 70}, {20, 50}}},
        // An empty line keeps its place and draws nothing.
        {"<tspan x='20' y='30'>a</tspan><tspan x='20' y='45'></tspan><tspan x='20' y='60'>b"
         "</tspan>",
         {"a", "b"},
         {{20, 70}, {20, 40}}},
        // The first span's place is the first line's, over the text's own.
        {"<tspan x='5' y='30'>a</tspan>", {"a"}, {{5, 70}}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = ReadBody(std::string("<text x='1' y='2' font-size='12'>") + c.spans + "</text>",
                            &error);
        ASSERT_TRUE(doc) << error;
        std::vector<ArtRef> frames = {Front(*doc)};
        // A single frame is not grouped, so Front is the frame itself. Several frames are grouped
        // and reversed here into file order.
        if (c.texts.size() > 1) {
            ASSERT_EQ(GetArt(*doc, Front(*doc))->type, ArtType::Group) << c.spans;
            frames = Kids(*doc, Front(*doc));
            std::reverse(frames.begin(), frames.end());
        }
        ASSERT_EQ(frames.size(), c.texts.size()) << c.spans;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Art* t = GetArt(*doc, frames[i]);
            ASSERT_EQ(t->type, ArtType::TextFrame) << c.spans;
            EXPECT_EQ(t->text->text, c.texts[i]) << c.spans;
            EXPECT_NEAR(t->text->matrix.tx, c.starts[i].h, 1e-9) << c.spans;
            EXPECT_NEAR(t->text->matrix.ty, c.starts[i].v, 1e-9) << c.spans;
        }
    }
}

// Kids are front first, so the expectations run from the last text element back to the first. The
// default collapses spaces and trims the ends, while xml:space='preserve' keeps everything.
TEST(TextImport, WhiteSpaceFollowsSvgRules) {
    auto doc = ReadBody("<text x='0' y='10'>\n  two   words\t here  </text>"
                        "<text x='0' y='10' xml:space='preserve'> kept  as\tis </text>"
                        // Between spans: a line break alone parts nothing; white space has
                        // no style, so the text keeps one.
                        "<text x='0' y='10'> <tspan>two</tspan> <tspan>spans</tspan>\n"
                        "<tspan>joined</tspan> </text>"
                        "<text x='0' y='10' xml:space='preserve'><tspan>a</tspan>\t <tspan>b"
                        "</tspan></text>"
                        "<text fill='blue'><tspan fill='red'>x</tspan>\n\n <tspan fill='red'>y"
                        "</tspan></text>");
    ASSERT_TRUE(doc);
    std::vector<ArtRef> kids = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 5u);
    // Two newlines and a space between the red spans leave one space.
    EXPECT_EQ(GetArt(*doc, kids[0])->text->text, "x y");
    EXPECT_EQ(GetArt(*doc, kids[1])->text->text, "a\t b");
    // The leading space is trimmed, the space between the first two spans is kept, and the line
    // break before 'joined' is dropped.
    EXPECT_EQ(GetArt(*doc, kids[2])->text->text, "two spansjoined");
    EXPECT_EQ(GetArt(*doc, kids[3])->text->text, " kept  as\tis ");
    EXPECT_EQ(GetArt(*doc, kids[4])->text->text, "two words here");
}

// A tref stands for every character of the element it names, spans too, taking the white space
// rules where it stands.
// Flowed text in 10 px DejaVu Sans, whose typographic ascent and descent make its size: at a
// line height of 1.25 the first baseline stands 1.25 and the ascent below the region's top and
// the lines 12.5 apart.
constexpr double kAscent = 1556.0 / 2048 * 10, kA = 1255.0 / 2048 * 10,
                 kSpace = 651.0 / 2048 * 10;

// One flowRoot case: the root's style, the flowRegion content, the paragraphs, and the frames
// expected.
struct FlowCase {
    const char* name;
    // style goes into the flowRoot's style attribute, region inside flowRegion, and the paragraphs
    // after it.
    std::string style, region, paragraphs;
    std::vector<std::string> texts; // of the frames, as the file gives them
    std::vector<Point> starts;      // their baseline starts on the page (v = 100 - y)
};

void PrintTo(const FlowCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowImport : public testing::TestWithParam<FlowCase> {};

// Flowed text is set as separate frames, one per line and per run, gathered in a group; an empty
// list of texts means nothing fits and no art is made.
TEST_P(FlowImport, LinesWrapIntoTheRegionAtTheirPlaces) {
    const FlowCase& c = GetParam();
    std::string error;
    // Regions worked the same way: a use of r with x='10' moves the region to x 15. A second rect
    // at y 40 takes the word the 15-high first one had no line for, its baseline 30 below kFirst.
    // The notch brings the side in to x 30 over the first line, leaving 25 points: room for 'aaa'
    // (18.4) but not 'aaa aaa'. In the circle, the second line stands where the chord at y 43.75,
    // 6.25 above the centre, is shortest over its glyphs.
    auto doc = ReadBody("<defs><rect id='r' x='5' y='10' width='45' height='50'/></defs>"
                        "<flowRoot font-family='DejaVu Sans' font-size='10' style='" +
                            c.style + "'><flowRegion>" + c.region + "</flowRegion>" +
                            c.paragraphs + "</flowRoot>",
                        &error);
    // With a 20 px root and 10 px paragraphs, the root's size sets each line: 25 apart, with the
    // first baseline 2.5 plus twice kAscent below the region's top.
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> frames;
    if (!c.texts.empty()) {
        // A 20-wide region holds 3 a's (18.4) but not 4 (24.5), so an unbreakable word is cut
        // every three characters.
        ASSERT_EQ(GetArt(*doc, Front(*doc))->type, ArtType::Group);
        frames = Kids(*doc, Front(*doc));
        std::reverse(frames.begin(), frames.end());
    } else {
        EXPECT_FALSE(Front(*doc)); // nothing fits: nothing is made
    }
    ASSERT_EQ(frames.size(), c.texts.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Art* t = GetArt(*doc, frames[i]);
        ASSERT_EQ(t->type, ArtType::TextFrame);
        EXPECT_EQ(t->text->text, c.texts[i]) << i;
        // 0.02 points of slack for the font metrics behind the expected starts.
        EXPECT_NEAR(t->text->matrix.tx, c.starts[i].h, 0.02) << i;
        EXPECT_NEAR(t->text->matrix.ty, c.starts[i].v, 0.02) << i;
    }
}

// The region most cases flow into: x 5..50, y 10..60, 45 wide and 50 high.
const char kRect[] = "<rect x='5' y='10' width='45' height='50'/>";
// The first baseline lies below the region's top at page 90 by 1.25, half of 12.5 - 10, plus the
// ascent, about 81.15 in all; the next line is 12.5 lower.
constexpr double kFirst = 100 - 10 - 1.25 - kAscent, kSecond = kFirst - 12.5;

// Worked, with an 'a' about 6.13 wide and a space 3.18: 'aaa aaa' needs 6 x 6.13 + 3.18 = 39.9,
// within 45, while a third word would need 61.5, so the text wraps. Height 20 holds one 12.5 line
// but not a second ending at 25; height 5 holds none. Centring puts half of 45 - 3 a's of slack on
// each side. Justification spreads every line but the last. line-height 20px or 200% puts 5, half
// of 20 - 10, above the ascent.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowImport,
    testing::Values(
        FlowCase{"wrapped at the width", "", kRect, "<flowPara>aaa aaa aaa</flowPara>",
                 {"aaa aaa", "aaa"}, {{5, kFirst}, {5, kSecond}}},
        FlowCase{"lines past the bottom left out", "",
                 "<rect x='5' y='10' width='45' height='20'/>",
                 "<flowPara>aaa aaa aaa</flowPara>", {"aaa aaa"}, {{5, kFirst}}},
        FlowCase{"no room at all", "", "<rect x='5' y='10' width='45' height='5'/>",
                 "<flowPara>aaa</flowPara>", {}, {}},
        FlowCase{"centred", "text-align:center", kRect, "<flowPara>aaa</flowPara>", {"aaa"},
                 {{5 + (45 - 3 * kA) / 2, kFirst}}},
        FlowCase{"to the end by the anchor", "text-anchor:end", kRect,
                 "<flowPara>aaa</flowPara>", {"aaa"}, {{50 - 3 * kA, kFirst}}},
        FlowCase{"justified but the last line", "text-align:justify", kRect,
                 "<flowPara>aaa aaa aaa aaa</flowPara>", {"aaa ", "aaa", "aaa aaa"},
                 {{5, kFirst}, {50 - 3 * kA, kFirst}, {5, kSecond}}},
        FlowCase{"a line height as a length", "line-height:20px", kRect,
                 "<flowPara>aaa</flowPara>", {"aaa"}, {{5, 100 - 10 - 5 - kAscent}}},
        FlowCase{"a line height in per cent", "line-height:200%", kRect,
                 "<flowPara>aaa</flowPara>", {"aaa"}, {{5, 100 - 10 - 5 - kAscent}}},
        FlowCase{"a span of its own look", "", "<rect x='5' y='10' width='90' height='50'/>",
                 "<flowPara>aaa <flowSpan fill='red'>aaa</flowSpan> aaa</flowPara>",
                 {"aaa ", "aaa", " aaa"},
                 {{5, kFirst}, {5 + 3 * kA + kSpace, kFirst}, {5 + 6 * kA + kSpace, kFirst}}},
        FlowCase{"an empty paragraph takes no line", "", kRect,
                 "<flowPara>aaa</flowPara><flowPara/><flowPara>a</flowPara>", {"aaa", "a"},
                 {{5, kFirst}, {5, kSecond}}},
        FlowCase{"a flowLine ends its line", "", kRect,
                 "<flowPara><flowLine>a</flowLine>a</flowPara>", {"a", "a"},
                 {{5, kFirst}, {5, kSecond}}},
        FlowCase{"a word wider than the region broken", "",
                 "<rect x='5' y='10' width='20' height='50'/>",
                 "<flowPara>aaaaaaa</flowPara>", {"aaa", "aaa", "a"},
                 {{5, kFirst}, {5, kSecond}, {5, kSecond - 12.5}}},
        FlowCase{"a region that a use shows", "", "<use xlink:href='#r' x='10'/>",
                 "<flowPara>aaa</flowPara>", {"aaa"}, {{15, kFirst}}},
        FlowCase{"from one shape into the next", "",
                 "<rect x='5' y='10' width='45' height='15'/><rect x='50' y='40' width='45' "
                 "height='20'/>",
                 "<flowPara>aaa aaa aaa</flowPara>", {"aaa aaa", "aaa"},
                 {{5, kFirst}, {50, kFirst - 30}}},
        // The flowed text's own 20 px at 1.25 makes room on every line, as Inkscape sets it.
        FlowCase{"room for the text's own font", "font-size:20px", kRect,
                 "<flowPara style='font-size:10px'>aaa aaa aaa</flowPara>", {"aaa aaa", "aaa"},
                 {{5, 100 - 10 - 2.5 - 2 * kAscent}, {5, 100 - 10 - 2.5 - 2 * kAscent - 25}}},
        // A notch in the side narrows the first line where it reaches in, within its height.
        FlowCase{"past a notch", "",
                 "<polygon points='5,10 50,10 50,14 30,16 50,18 50,60 5,60'/>",
                 "<flowPara>aaa aaa aaa</flowPara>", {"aaa", "aaa aaa"},
                 {{5, kFirst}, {5, kSecond}}},
        // Lines stand where a round region is wide enough over all their glyphs' height (the
        // circle's chord flattened to within 0.01): the first has no room for the word, the
        // second starts where the circle is narrowest over it.
        FlowCase{"in a circle", "", "<circle cx='50' cy='50' r='20'/>",
                 "<flowPara>aaa</flowPara>", {"aaa"},
                 {{50 - std::sqrt(400 - std::pow(50 - 43.75, 2)), 100 - 43.75 - kAscent}}}));

// A hidden span still takes its width in the line. It is a frame of its own, marked hidden, and
// the frame after it starts further right.
TEST(FlowImport, HiddenSpansKeepTheirPlaceUnseen) {
    std::string error;
    auto doc = ReadBody("<flowRoot font-size='10'><flowRegion><rect width='90' height='50'/>"
                        "</flowRegion><flowPara>aaa <flowSpan visibility='hidden'>bbb</flowSpan>"
                        " ccc</flowPara></flowRoot>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> frames = Kids(*doc, Front(*doc));
    std::reverse(frames.begin(), frames.end());
    ASSERT_EQ(frames.size(), 3u);
    // Only the middle frame, the span's, carries the hidden attribute.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((GetArt(*doc, frames[size_t(i)])->attributes & kHidden) != 0, i == 1) << i;
    EXPECT_GT(GetArt(*doc, frames[2])->text->matrix.tx, GetArt(*doc, frames[1])->text->matrix.tx);
}

// Text one frame cannot hold (spans of their own style, characters placed, moved or turned
// one by one) becomes a frame for each run, grouped, at the places SVG sets them: 10 px
// DejaVu Sans from (5, 50), page v = 100 - y.
struct RunCase {
    const char* name;
    std::string text;               // the text element's attributes and content
    std::vector<std::string> texts; // of the frames, as the file gives them
    std::vector<Point> starts;      // their baseline starts on the page
    std::vector<double> turns = {}; // degrees clockwise, where not all 0
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class StyledTextImport : public testing::TestWithParam<RunCase> {};

// Each run must be a frame anchored at start, with its place and turn in the matrix. a = cos and b
// = -sin of the clockwise angle, because the page's y runs up.
TEST_P(StyledTextImport, EachRunIsAFrameAtItsPlace) {
    const RunCase& c = GetParam();
    std::string error;
    auto doc =
        ReadBody("<text font-family='DejaVu Sans' font-size='10' " + c.text + "</text>", &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(GetArt(*doc, Front(*doc))->type, ArtType::Group);
    std::vector<ArtRef> frames = Kids(*doc, Front(*doc));
    std::reverse(frames.begin(), frames.end());
    ASSERT_EQ(frames.size(), c.texts.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const Art* t = GetArt(*doc, frames[i]);
        ASSERT_EQ(t->type, ArtType::TextFrame);
        EXPECT_EQ(t->text->text, c.texts[i]) << i;
        EXPECT_EQ(t->text->anchor, TextAnchor::Start) << i; // placed where its chunk puts it
        EXPECT_NEAR(t->text->matrix.tx, c.starts[i].h, 1e-6) << i;
        EXPECT_NEAR(t->text->matrix.ty, c.starts[i].v, 1e-6) << i;
        // Degrees to radians; cases without turns expect the identity's cos 1 and sin 0.
        double turn = c.turns.empty() ? 0 : c.turns[i] * std::numbers::pi / 180;
        EXPECT_NEAR(t->text->matrix.a, std::cos(turn), 1e-9) << i;
        EXPECT_NEAR(t->text->matrix.b, -std::sin(turn), 1e-9) << i;
    }
}

// Worked: in 'aa <red>aa</red> aa' the red run starts after two a's and a space, at 5 + 15.4 =
// 20.4. At this size super raises 4 and sub lowers 2, and nested shifts add: 5 + 2 = 7. dy moves
// all text after it, so the following 'a' stays at page 47. In x='5 20 40' each listed place
// starts a run, and the fourth character follows the third. A middle anchor centres the whole
// four-a chunk on 50. The rotate list's last value repeats for the rest.
INSTANTIATE_TEST_SUITE_P(
    Runs, StyledTextImport,
    testing::Values(
        RunCase{"a word in another colour",
                "x='5' y='50'>aa <tspan fill='red'>aa</tspan> aa",
                {"aa ", "aa", " aa"},
                {{5, 50}, {5 + 2 * kA + kSpace, 50}, {5 + 4 * kA + kSpace, 50}}},
        RunCase{"spaces between spans kept",
                "x='5' y='50'><tspan>aa</tspan> <tspan fill='red'>aa</tspan>",
                {"aa ", "aa"},
                {{5, 50}, {5 + 2 * kA + kSpace, 50}}},
        RunCase{"a superscript and a subscript, back on the line after them",
                "x='5' y='50'>a<tspan baseline-shift='super'>a</tspan>a<tspan "
                "style='baseline-shift:sub'>a</tspan><tspan baseline-shift='-5'>a</tspan>a",
                {"a", "a", "a", "a", "a", "a"},
                {{5, 50},
                 {5 + kA, 54},
                 {5 + 2 * kA, 50},
                 {5 + 3 * kA, 48},
                 {5 + 4 * kA, 45},
                 {5 + 5 * kA, 50}}},
        RunCase{"shifts of nested spans add up",
                "x='5' y='50'><tspan baseline-shift='50%'>a<tspan baseline-shift='2'>a</tspan>"
                "</tspan>",
                {"a", "a"},
                {{5, 55}, {5 + kA, 57}}},
        RunCase{"a span moved by dy alone stays on its line and the text after it",
                "x='5' y='50'>a<tspan dy='3'>a</tspan>a",
                {"a", "aa"},
                {{5, 50}, {5 + kA, 47}}},
        RunCase{"a kerned span",
                "x='5' y='50'><tspan dx='0 -1 0'>aaa</tspan>a",
                {"a", "aaa"},
                {{5, 50}, {5 + kA - 1, 50}}},
        RunCase{"a place for each character",
                "x='5 20 40' y='50'>aaaa",
                {"a", "a", "aa"},
                {{5, 50}, {20, 50}, {40, 50}}},
        RunCase{"a span's own list over the text's",
                "x='5 20 40' y='50'>a<tspan x='30'>aa"
                "</tspan>",
                {"a", "a", "a"},
                {{5, 50}, {30, 50}, {40, 50}}},
        RunCase{"runs anchored as one chunk",
                "x='50' y='50' text-anchor='middle'>aa<tspan fill='red'>aa</tspan>",
                {"aa", "aa"},
                {{50 - 2 * kA, 50}, {50, 50}}},
        RunCase{"each chunk anchored by its own",
                "y='50' text-anchor='end'><tspan x='50'>a</tspan><tspan x='60' "
                "fill='red'>aa</tspan>",
                {"a", "aa"},
                {{50 - kA, 50}, {60 - 2 * kA, 50}}},
        RunCase{"turned characters",
                "x='5' y='50' rotate='0 90'>aaa",
                {"a", "a", "a"},
                {{5, 50}, {5 + kA, 50}, {5 + 2 * kA, 50}},
                {0, 90, 90}},
        RunCase{"a span turned alone",
                "x='5' y='50'>a<tspan rotate='-30'>a</tspan>a",
                {"a", "a", "a"},
                {{5, 50}, {5 + kA, 50}, {5 + 2 * kA, 50}},
                {0, -30, 0}}));

// Each span with a look of its own becomes a frame: colour from style, family, size, weight and
// slant for 'Basic', fill-opacity as the frame's opacity, and visibility hidden as the hidden
// attribute, with its stroke still kept.
TEST(StyledTextImport, EveryRunKeepsItsLook) {
    std::string error;
    auto doc = ReadBody("<text x='5' y='50' font-family='DejaVu Sans' font-size='10' "
                        "fill='blue'>Tutorial<tspan style='fill:#de5f3a'> | </tspan><tspan "
                        "style='font-style:italic;font-weight:bold;font-family:DejaVu Serif;"
                        "font-size:12px'>Basic</tspan> <tspan fill-opacity='0.5'>x</tspan><tspan "
                        "visibility='hidden' stroke='red'>y</tspan></text>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> frames = Kids(*doc, Front(*doc));
    std::reverse(frames.begin(), frames.end());
    ASSERT_EQ(frames.size(), 5u);
    const std::vector<std::string> texts = {"Tutorial", " | ", "Basic", "x", "y"};
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(GetArt(*doc, frames[i])->text->text, texts[i]);
    EXPECT_EQ(GetStyle(*doc, frames[0]).fill.color.blue, 1);
    EXPECT_EQ(GetStyle(*doc, frames[1]).fill.color.red, 0xde / 255.0);
    const TextData& basic = *GetArt(*doc, frames[2])->text;
    EXPECT_EQ(basic.font_family, "DejaVu Serif");
    EXPECT_EQ(basic.font_size, 12);
    EXPECT_EQ(basic.font_weight, 700);
    EXPECT_TRUE(basic.italic);
    EXPECT_TRUE(GetStyle(*doc, frames[4]).stroke_paint);
    // fill-opacity 0.5 on the 'x' run ends as that frame's opacity.
    EXPECT_EQ(GetArt(*doc, frames[3])->opacity, 0.5);
    EXPECT_NE(GetArt(*doc, frames[4])->attributes & kHidden, 0u);
    EXPECT_EQ(GetArt(*doc, frames[0])->attributes & kHidden, 0u);
}

// The tref brings 'Hello' and the tspan's 'there' from the text in defs. The newline and indent
// between them collapse to one space where the tref stands, and the text in defs makes no art.
TEST(TextImport, TextReferencesBringTheNamedText) {
    auto doc = ReadBody("<defs><text id='w'>Hello\n  <tspan>there</tspan></text></defs>"
                        "<text x='0' y='10'>Say <tref xlink:href='#w'/>!</text>");
    ASSERT_TRUE(doc);
    std::vector<ArtRef> kids = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(GetArt(*doc, kids[0])->text->text, "Say Hello there!");
}

// bolder from the default 400 gives 700, and oblique counts as italic. Values outside CSS, such as
// weight 'heavy' and anchor 'left', are ignored and leave the defaults.
TEST(TextImport, WeightSlantAndAnchorAreKept) {
    struct Case {
        std::string attributes;
        int weight;
        bool italic;
        TextAnchor anchor;
    } cases[] = {
        {"", 400, false, TextAnchor::Start},
        {"font-weight='bold' text-anchor='middle'", 700, false, TextAnchor::Middle},
        {"style='font-weight:300;font-style:oblique'", 300, true, TextAnchor::Start},
        {"font-style='italic' text-anchor='end' font-weight='bolder'", 700, true,
         TextAnchor::End},
        {"font-weight='heavy' text-anchor='left'", 400, false, TextAnchor::Start}, // not CSS
    };
    for (const Case& c : cases) {
        std::string error;
        // The properties are set on a group and inherited by the text's span.
        auto doc = ReadBody("<g " + c.attributes + "><text><tspan>x</tspan></text></g>", &error);
        ASSERT_TRUE(doc) << c.attributes << ": " << error;
        const Art* t = GetArt(*doc, Kids(*doc, Front(*doc))[0]);
        EXPECT_EQ(t->text->font_weight, c.weight) << c.attributes;
        EXPECT_EQ(t->text->italic, c.italic) << c.attributes;
        EXPECT_EQ(t->text->anchor, c.anchor) << c.attributes;
    }
}

// 6 pt is 6 x 96 / 72 = 8 user units, and the size stays 8 while scale(2) goes into the matrix.
// The dy point (0, 1) is scaled to (0, 2) and moved to (10, 12), page v 88.
TEST(TextImport, SizeAndPositionComeThroughTransforms) {
    auto doc = ReadBody("<g transform='translate(10,10) scale(2)'><text font-size='6pt' "
                        "dy='1'>x</text></g>");
    ASSERT_TRUE(doc);
    const Art* t = GetArt(*doc, Kids(*doc, Front(*doc))[0]);
    EXPECT_EQ(t->text->font_size, 8); // user units: 6pt is 8 px
    EXPECT_EQ(t->text->matrix, (Matrix{2, 0, 0, 2, 10, 88}));
}

// ---- Images ---------------------------------------------------------------------------------

std::string DataUrl(const std::string& png);

// A 2 x 1 RGBA image with samples 1, 2, 3, 4 and 5, 6, 7, 8, embedded as a data URL and stretched
// over 20 x 5 with preserveAspectRatio none.
TEST(ImageImport, EmbeddedPngBecomesRasterArt) {
    std::string png = iotest::MakePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    std::string error;
    auto doc = ReadBody("<image x='10' y='20' width='20' height='5' preserveAspectRatio='none' "
                        "xlink:href='" +
                            DataUrl(png) + "'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    const Art* r = GetArt(*doc, Front(*doc));
    ASSERT_EQ(r->type, ArtType::Raster);
    EXPECT_EQ(r->raster_info.width, 2);
    EXPECT_EQ(r->raster_info.color_space, 0x11);
    // Each pixel's alpha is stored first, so 1, 2, 3, 4 becomes 4, 1, 2, 3.
    EXPECT_EQ(*r->pixels, (std::vector<uint8_t>{4, 1, 2, 3, 8, 5, 6, 7}));
    // Pixel space runs down from the top left; each pixel is 10 x 5 points here.
    EXPECT_EQ(r->matrix, (Matrix{10, 0, 0, -5, 10, 80}));
}

// 2 x 1 pixels fitted into 20 x 20 with their aspect kept take a scale of 10 and are centred down
// the box. They are 10 high with 5 spare above, so the top is at y 5, page 95.
TEST(ImageImport, AspectRatioIsKeptByDefault) {
    std::string png = iotest::MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255});
    auto doc = ReadBody("<image width='20' height='20' href='" + DataUrl(png) + "'/>");
    ASSERT_TRUE(doc);
    EXPECT_EQ(GetArt(*doc, Front(*doc))->matrix, (Matrix{10, 0, 0, -10, 0, 95}));
}

// Old exporters write data URLs that name no type: the bytes tell PNG from JPEG.
TEST(ImageImport, AnUntypedDataUrlIsToldByItsBytes) {
    // A PNG data URL with its media type cut: everything before the first ';' becomes 'data:'.
    std::string png = DataUrl(iotest::MakePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 255}));
    png.replace(0, png.find(';'), "data:");
    const std::string jpeg =
        "data:;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMD"
        "AsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/wAALCAABAAIBAREA/8QAFAABAAAAAAAAAAAAAAAA"
        "AAAAAP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AP//Z";
    // Both untyped URLs must read as images 2 pixels wide.
    for (const std::string& url : {png, jpeg}) {
        std::string error;
        auto doc = ReadBody("<image width='2' height='1' href='" + url + "'/>", &error);
        ASSERT_TRUE(doc) << url.substr(0, 20) << ": " << error;
        EXPECT_EQ(GetArt(*doc, Front(*doc))->raster_info.width, 2);
    }
    std::string error;
    // A third untyped payload that the reader does not take fails the whole read, with an error
    // naming the embedded image.
    EXPECT_FALSE(
        ReadBody("<image width='2' height='1' href='data:;base64,R0lGODlhAQABAAAAACw='/>", &error));
    EXPECT_NE(error.find("embedded image: "), std::string::npos) << error;
}

// The href is relative and percent-encoded. It is resolved against the folder passed to ReadSvg,
// with %20 read as a space, and stored as an absolute path; the image is placed, not embedded.
TEST(ImageImport, LinkedPngBecomesPlacedArtWithAnAbsolutePath) {
    auto folder = std::filesystem::temp_directory_path() / "qmio-linked";
    std::filesystem::create_directories(folder / "pics");
    // A 4 x 2 grey image written into a subfolder of the temporary folder.
    std::ofstream(folder / "pics" / "a b.png", std::ios::binary)
        << iotest::MakePng(4, 2, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint8_t>(8, 0));
    std::string error;
    auto doc = qmio::ReadSvg(iotest::Svg("<image x='0' y='0' width='8' height='4' "
                                         "xlink:href='pics/a%20b.png'/>"),
                             folder.string(), &error);
    ASSERT_TRUE(doc) << error;
    const Art* p = GetArt(*doc, Front(*doc));
    ASSERT_EQ(p->type, ArtType::Placed);
    EXPECT_EQ(p->file, (folder / "pics" / "a b.png").string());
    EXPECT_EQ(p->size, (Point{4, 2}));
    // 4 x 2 pixels over 8 x 4 points gives a scale of 2, with y flipped from the top at page 100.
    EXPECT_EQ(p->matrix, (Matrix{2, 0, 0, -2, 0, 100}));

    // A link to a file that is not there fails the read, rather than leaving the picture out.
    doc = qmio::ReadSvg(iotest::Svg("<image width='8' height='4' xlink:href='gone.png'/>"),
                        folder.string(), &error);
    EXPECT_FALSE(doc);
    EXPECT_NE(error.find("gone.png cannot be read"), std::string::npos) << error;
    // Removes the temporary folder and everything written under it.
    std::filesystem::remove_all(folder);
}

// A linked picture is taken by what its data is, whatever its name says; a JPEG that cannot
// be printed is refused when the file is opened.
TEST(ImageImport, LinkedPicturesAreTakenByTheirData) {
    const std::string grey_jpeg =
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4R"
        "DgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/wAALCAABAAIBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAAAP/EABQQAQAA"
        "AAAAAAAAAAAAAAAAAAD/2gAIAQEAAD8AP//Z";
    const std::string cmyk_jpeg =
        "/9j/7gAOQWRvYmUAZAAAAAAC/9sAQwADAgICAgIDAgICAwMDAwQGBAQEBAQIBgYFBgkICgoJCAkJCgwPDAoLDgsJ"
        "CQ0RDQ4PEBAREAoMEhMSEBMPEBAQ/9sAQwEDAwMEAwQIBAQIEAsJCxAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQ"
        "EBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQ/8AAFAgAAgACBAERAAIRAQMRAQQRAP/EABUAAQEAAAAAAAAAAAAAAAAA"
        "AAgJ/8QAFBABAAAAAAAAAAAAAAAAAAAAAP/EABUBAQEAAAAAAAAAAAAAAAAAAAcJ/8QAFBEBAAAAAAAAAAAAAAAA"
        "AAAAAP/aAA4EAQACEQMRBA"
        "AAPwBEHNKpVN//2Q==";
    // grey_jpeg and cmyk_jpeg are kept as base64 text and decoded before being written out as
    // files.
    std::string grey, cmyk;
    // Decoding must succeed before any file is written.
    ASSERT_TRUE(qmio::DecodeBase64(grey_jpeg, &grey));
    ASSERT_TRUE(qmio::DecodeBase64(cmyk_jpeg, &cmyk));
    // The name's extension does not decide: grey_jpeg's bytes under a .png name are taken, and
    // words under a .jpg name are refused as not a PNG.
    struct Case {
        std::string name, bytes, refusal; // no refusal: taken, 2 by 1 pixels
    } cases[] = {
        {"photo.jpg", grey, ""},
        {"photo-named.png", grey, ""},
        {"cmyk.jpg", cmyk, "cmyk.jpg: CMYK JPEG pictures are not supported"},
        {"cut.jpg", grey.substr(0, 40), "cut.jpg: "},
        {"text.jpg", "not a picture at all, only words", "text.jpg: not a PNG image"},
    };
    auto folder = std::filesystem::temp_directory_path() / "qmio-linked-jpeg";
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the file name to every failure inside the loop.
        SCOPED_TRACE(c.name);
        // The temporary ofstream writes and closes the file before the read.
        std::ofstream(folder / c.name, std::ios::binary) << c.bytes;
        std::string error;
        auto doc =
            qmio::ReadSvg(iotest::Svg("<image width='8' height='4' xlink:href='" + c.name + "'/>"),
                          folder.string(), &error);
        if (!c.refusal.empty()) {
            EXPECT_FALSE(doc);
            EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(doc) << error;
        const Art* p = GetArt(*doc, Front(*doc));
        ASSERT_EQ(p->type, ArtType::Placed);
        EXPECT_EQ(p->size, (Point{2, 1}));
        // 2 x 1 pixels over the 8 x 4 box gives a scale of 4.
        EXPECT_EQ(p->matrix, (Matrix{4, 0, 0, -4, 0, 100}));
    }
    std::filesystem::remove_all(folder);
}

// ---- Markers ------------------------------------------------------------------------------

// A marker's context-fill and context-stroke paint its art as the shape that shows it is
// painted (its currentColor taken where the shape stands); outside a marker they paint nothing.
TEST(MarkerImport, ContextPaintsTakeTheShapesPaint) {
    struct Case {
        std::string name, shape;
        double fill_red, fill_green, fill_blue; // the marker art's fill
        bool stroked;                           // the marker art's stroke paints
    } cases[] = {
        {"fill from the stroke, stroke from the fill",
         "stroke='#f00' fill='#00f'", 1, 0, 0, true},
        {"a shape's currentColor is the shape's colour",
         "stroke='currentColor' color='#0f0' fill='none'", 0, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = ReadBody("<marker id='a' color='#888' style='overflow:visible'>"
                            "<path d='M0 0 L2 1 L0 2 Z' fill='context-stroke' "
                            "stroke='context-fill'/></marker>"
                            "<path d='M 10,10 H 30' marker-end='url(#a)' " + c.shape + "/>",
                            &error);
        ASSERT_TRUE(doc) << error;
        // The path becomes a group of the shape and its marker art, front first, so kids[0] holds
        // the marker's art.
        std::vector<ArtRef> kids = iotest::Kids(*doc, Front(*doc));
        ASSERT_EQ(kids.size(), 2u);
        PathStyle s = GetStyle(*doc, iotest::Kids(*doc, kids[0])[0]);
        EXPECT_TRUE(s.fill_paint);
        EXPECT_EQ(s.fill.color.red, c.fill_red);
        EXPECT_EQ(s.fill.color.green, c.fill_green);
        EXPECT_EQ(s.fill.color.blue, c.fill_blue);
        EXPECT_EQ(s.stroke_paint, c.stroked);
    }
    std::string error;
    // Outside any marker, context-fill and context-stroke paint nothing.
    auto doc = ReadBody("<path d='M0 0 H10 V10 Z' fill='context-fill' stroke='context-stroke'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    PathStyle s = GetStyle(*doc, Front(*doc));
    EXPECT_FALSE(s.fill_paint);
    EXPECT_FALSE(s.stroke_paint);
}

// A marker's art stands at the path's vertices: the first takes marker-start, the last
// marker-end, the others marker-mid; orient auto turns it along the path, and it is scaled by
// the stroke width unless it is in user units. The page here is in points, y upwards.
TEST(MarkerImport, MarkersStandAtTheVerticesTurnedAndScaled) {
    const std::string markers =
        "<marker id='s' markerUnits='userSpaceOnUse' markerWidth='4' markerHeight='2' refX='0' "
        "refY='1' orient='auto' style='overflow:visible'><rect width='4' height='2'/></marker>"
        "<marker id='m' markerWidth='2' markerHeight='2' refX='1' refY='1'>"
        "<rect width='2' height='2'/></marker>";
    struct Case {
        std::string name, path;
        std::vector<Rect> want; // the markers' bounds in order, after the shape
    } cases[] = {
        {"start turned down the path, ends unmarked",
         "<path d='M 10,10 V 30' stroke-width='3' marker-start='url(#s)'/>",
         {{9, 90, 11, 86}}},
        {"mid at the inner vertices, scaled by the stroke",
         "<polyline points='10,10 20,10 20,20 30,20' stroke-width='2' marker-mid='url(#m)'/>",
         {{18, 92, 22, 88}, {18, 82, 22, 78}}},
        {"a closed path ends where it began",
         "<path d='M 10,10 H 20 V 20 Z' stroke-width='0.5' style='marker:url(#m)'/>",
         {{9.5, 90.5, 10.5, 89.5}, {19.5, 90.5, 20.5, 89.5}, {19.5, 80.5, 20.5, 79.5},
          {9.5, 90.5, 10.5, 89.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = ReadBody(markers + c.path, &error);
        ASSERT_TRUE(doc) << error;
        std::vector<ArtRef> kids = iotest::Kids(*doc, Front(*doc));
        // The shape plus one art per marker.
        ASSERT_EQ(kids.size(), c.want.size() + 1);
        EXPECT_EQ(GetArt(*doc, kids.back())->type, ArtType::Path); // the shape, at the back
        for (size_t i = 0; i < c.want.size(); ++i) {
            Rect r;
            // Kids are front first while the expected list is in path order, so the index runs
            // from the back.
            ASSERT_TRUE(ArtBounds(*doc, kids[c.want.size() - 1 - i], &r));
            ExpectRect(r, c.want[i]);
        }
    }
}

// Text on a path becomes its glyphs' outlines standing on the path: along a line across, they
// rise from it; along a line down, they lie to its right (user space turns clockwise).
TEST(TextPathImport, GlyphsStandOnThePath) {
    const struct {
        const char* path;
        // Points at the Rect edge expected to lie on the path; off names the opposite edge.
        double Rect::*on; // the side of the outlines on the path
        double Rect::*off;
    } cases[] = {
        {"M 10,50 H 90", &Rect::bottom, &Rect::top},
        {"M 50,10 V 90", &Rect::left, &Rect::right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        auto doc = ReadBody(std::string("<path id='p' d='") + c.path +
                                "'/><text font-size='20'><textPath href='#p'>IIII</textPath>"
                                "</text>",
                            &error);
        ASSERT_TRUE(doc) << error;
        const Art* art = GetArt(*doc, Front(*doc));
        ASSERT_EQ(art->type, ArtType::CompoundPath);
        EXPECT_EQ(iotest::Kids(*doc, Front(*doc)).size(), 4u); // a contour a glyph
        Rect r;
        ASSERT_TRUE(ArtBounds(*doc, Front(*doc), &r));
        // Half a point of slack for the glyph outlines.
        EXPECT_NEAR(r.*c.on, 50, 0.5);
        EXPECT_GT(std::fabs(r.*c.off - 50), 12); // the capital's height
    }
}

// ---- Masks and filters ----------------------------------------------------------------------

// Masked and filtered art becomes one picture of it, of pixels at the resolution asked, over
// the region the mask or filter gives (here the page is in points).
TEST(PictureImport, MasksAndFiltersBecomePicturesAtTheResolutionAsked) {
    const std::string mask =
        "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='100' height='100'>"
        "<rect x='10' y='10' width='10' height='10' fill='#fff'/></mask>";
    const std::string blur = "<filter id='b'><feGaussianBlur stdDeviation='2'/></filter>";
    struct Case {
        std::string name, body;
        double resolution;
        int32_t width, height;
        Matrix matrix;
    } cases[] = {
        {"mask", mask + "<rect x='10' y='10' width='20' height='10' fill='#f00' mask='url(#m)'/>",
         72, 20, 10, {1, 0, 0, -1, 10, 90}},
        {"mask at twice the resolution",
         mask + "<rect x='10' y='10' width='20' height='10' fill='#f00' mask='url(#m)'/>", 144, 40,
         20, {0.5, 0, 0, -0.5, 10, 90}},
        // The blur would reach 6 points out; the filter's region, a tenth of the bounds
        // around them, cuts it.
        {"blur", blur + "<rect x='10' y='10' width='20' height='10' fill='#f00' filter='url(#b)'/>",
         72, 24, 12, {1, 0, 0, -1, 8, 91}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // The fourth argument of ReadSvg is the picture resolution in pixels an inch.
        auto doc = qmio::ReadSvg(iotest::Svg(c.body), "", &error, c.resolution);
        ASSERT_TRUE(doc) << error;
        std::vector<ArtRef> kids = iotest::Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
        ASSERT_EQ(kids.size(), 1u);
        const Art* r = GetArt(*doc, kids[0]);
        ASSERT_EQ(r->type, ArtType::Raster);
        EXPECT_EQ(r->raster_info.width, c.width);
        EXPECT_EQ(r->raster_info.height, c.height);
        EXPECT_EQ(r->raster_info.color_space, 0x11);
        EXPECT_EQ(r->matrix, c.matrix);
        const std::vector<uint8_t>& px = *r->pixels;
        // Alpha is the first of each pixel's four bytes, with byte_width bytes to a row.
        auto alpha = [&](int x, int y) {
            return px[size_t(y * r->raster_info.byte_width + x * 4)];
        };
        int mid = c.height / 2;
        if (c.name != "blur") { // the mask keeps the left half, red and solid
            EXPECT_EQ(alpha(1, mid), 255);
            // The byte after alpha is the red component of pixel 1.
            EXPECT_EQ(px[size_t(mid * r->raster_info.byte_width + 4 + 1)], 255);
            // Near the right edge, the mask's 10-point square no longer covers.
            EXPECT_EQ(alpha(c.width - 2, mid), 0);
        } else { // solid inside, fading at the edges
            EXPECT_GT(alpha(c.width / 2, mid), 250);
            // The leftmost column lies inside the region but outside the rect, where the blur
            // leaves some coverage, though under half.
            EXPECT_GT(alpha(0, mid), 0);
            EXPECT_LT(alpha(0, mid), 128);
            EXPECT_LT(alpha(1, 0), alpha(c.width / 2, mid));
        }
    }
}

// Uses that show a filtered element alike but for where they stand share its picture, moved;
// one at another scale or in another colour draws its own.
TEST(PictureImport, UsesAlikeShareTheirFiltersPictureMoved) {
    std::string error;
    auto doc = ReadBody("<filter id='b'><feGaussianBlur stdDeviation='2'/></filter>"
                        "<defs><rect id='r' width='20' height='10' filter='url(#b)'/></defs>"
                        "<use href='#r' fill='#f00'/><use href='#r' x='30.25' y='7' fill='#f00'/>"
                        "<use href='#r' y='40' fill='#f00' transform='scale(1.5)'/>"
                        "<use href='#r' y='70' fill='#00f'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> uses = iotest::Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(uses.size(), 4u); // front first
    std::vector<const Art*> pictures;
    for (ArtRef use : uses) {
        std::vector<ArtRef> kids = iotest::Kids(*doc, use);
        ASSERT_EQ(kids.size(), 1u);
        pictures.insert(pictures.begin(), GetArt(*doc, kids[0]));
        ASSERT_EQ(pictures.front()->type, ArtType::Raster);
    }
    EXPECT_EQ(pictures[1]->pixels, pictures[0]->pixels);
    Matrix moved = pictures[0]->matrix;
    // 7 down in SVG is 7 down the page, hence ty - 7.
    moved.tx += 30.25, moved.ty -= 7;
    EXPECT_EQ(pictures[1]->matrix, moved);
    EXPECT_NE(pictures[2]->pixels, pictures[0]->pixels);
    EXPECT_NE(pictures[3]->pixels, pictures[0]->pixels);
    EXPECT_NE(*pictures[3]->pixels, *pictures[0]->pixels);
}

// A symbol's own filter lies outside its viewBox fit: its picture for a use is drawn at the
// use's size, not taken from the symbol's art as the file defines it, which shares the use's
// scale but not the fit.
TEST(PictureImport, ASymbolsOwnFilterIsDrawnAtItsUsesSize) {
    std::string error;
    auto doc = ReadBody("<filter id='b'><feGaussianBlur stdDeviation='1'/></filter>"
                        "<symbol id='s' viewBox='-16 -16 32 32' filter='url(#b)'>"
                        "<rect x='-14' y='-14' width='28' height='28' fill='#f00'/></symbol>"
                        "<use href='#s' x='100' width='64' height='64'/>"
                        "<use href='#s' x='200' width='64' height='64'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> uses = iotest::Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(uses.size(), 2u); // front first
    for (size_t i = 0; i < uses.size(); ++i) {
        std::vector<ArtRef> kids = iotest::Kids(*doc, uses[i]);
        ASSERT_EQ(kids.size(), 1u);
        const Art* picture = GetArt(*doc, kids[0]);
        ASSERT_EQ(picture->type, ArtType::Raster);
        // The picture's width in points is its pixel count times the matrix's horizontal scale.
        const double width = picture->raster_info.width * picture->matrix.a;
        const double middle = picture->matrix.tx + width / 2;
        EXPECT_GT(width, 56) << "use " << i;
        // uses[0] is the front one, the later use at x 200.
        EXPECT_NEAR(middle, i == 0 ? 232 : 132, 1) << "use " << i;
    }
}

// The art of a mask is drawn only over what it masks: nine small objects masked by blurred art
// of a large area (as icon themes write masks) take little room, far from the pictures' limit.
TEST(PictureImport, AMasksArtIsDrawnOnlyOverWhatItMasks) {
    std::string body = "<filter id='b'><feGaussianBlur stdDeviation='1'/></filter><mask id='m'>"
                       "<g filter='url(#b)'><rect width='5000' height='5000' fill='#fff'/></g>"
                       "</mask>";
    // Nine rects 10 apart along x, at the top of the page.
    for (int i = 0; i < 9; ++i)
        body += "<rect x='" + std::to_string(i * 10) + "' width='8' height='8' mask='url(#m)'/>";
    std::string error;
    auto doc = ReadBody(body, &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> kids = iotest::Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(kids.size(), 9u);
    for (ArtRef kid : kids)
        EXPECT_EQ(GetArt(*doc, kid)->type, ArtType::Raster);
}

// A mask or filter that the file names and does not hold is passed over, as viewers pass it
// over: the art draws as it is.
TEST(PictureImport, AMissingMaskOrFilterLeavesTheArtAsItIs) {
    for (const char* property : {"mask", "filter"}) {
        std::string error;
        auto doc = ReadBody("<rect width='10' height='10' " + std::string(property) +
                                "='url(#gone)'/>",
                            &error);
        ASSERT_TRUE(doc) << error;
        ArtRef front = Front(*doc);
        ASSERT_EQ(GetArt(*doc, front)->type, ArtType::Group);
        std::vector<ArtRef> kids = iotest::Kids(*doc, front);
        ASSERT_EQ(kids.size(), 1u);
        EXPECT_EQ(GetArt(*doc, kids[0])->type, ArtType::Path) << property;
    }
}

// ---- Patterns --------------------------------------------------------------------------------

// The raster a patterned shape's group holds, front first among its parts.
const Art* PatternPicture(const Document& doc, size_t part = 0) {
    ArtRef front = Front(doc);
    if (GetArt(doc, front)->type != ArtType::Group) return nullptr;
    std::vector<ArtRef> kids = Kids(doc, front);
    return part < kids.size() ? GetArt(doc, kids[part]) : nullptr;
}

// The middle row of a picture: '#' where it is mostly opaque, '.' elsewhere.
std::string MiddleRow(const Art& r) {
    std::string row;
    // Integer halving: for height 10 this is row 5 of 0..9.
    int32_t y = r.raster_info.height / 2;
    for (int32_t x = 0; x < r.raster_info.width; ++x)
        row += (*r.pixels)[size_t(y * r.raster_info.byte_width + x * 4)] > 128 ? '#' : '.';
    return row;
}

// A rectangle 20 points wide at x = 10 painted by stripes 4 points apart, each 2 wide, placed
// by the pattern's units, transform, viewBox and the patterns it takes them from.
TEST(PatternImport, TilesStandWhereThePatternsUnitsAndTransformPlaceThem) {
    const std::string stripe = "<rect width='2' height='10' fill='#f00'/>";
    const std::string user = "width='4' height='4' patternUnits='userSpaceOnUse'";
    const struct {
        const char* name;
        std::string patterns;
        const char* row;
    } cases[] = {
        {"user space", "<pattern id='p' " + user + ">" + stripe + "</pattern>",
         "..##..##..##..##..##"},
        {"moved by its transform",
         "<pattern id='p' " + user + " patternTransform='translate(1 0)'>" + stripe + "</pattern>",
         "#..##..##..##..##..#"},
        {"moved by x", "<pattern id='p' " + user + " x='1'>" + stripe + "</pattern>",
         "#..##..##..##..##..#"},
        {"a fifth of the box, from its corner",
         "<pattern id='p' width='0.2' height='1'>" + stripe + "</pattern>",
         "##..##..##..##..##.."},
        {"content in box units",
         "<pattern id='p' width='20%' height='100%' patternContentUnits='objectBoundingBox'>"
         "<rect width='0.1' height='1' fill='#f00'/></pattern>",
         "##..##..##..##..##.."},
        {"content through a viewBox",
         "<pattern id='p' " + user + " viewBox='0 0 1 1' preserveAspectRatio='none'>"
         "<rect width='0.5' height='1' fill='#f00'/></pattern>",
         "..##..##..##..##..##"},
        {"taken through href",
         "<pattern id='base' " + user + ">" + stripe + "</pattern>"
         "<pattern id='p' xlink:href='#base' x='1'/>",
         "#..##..##..##..##..#"},
        {"turned half round, as the same stripes",
         "<pattern id='p' " + user + " patternTransform='rotate(180 2 2)'>" + stripe +
             "</pattern>",
         "##..##..##..##..##.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Resolution 72 makes each pixel one point, so the picture lines up with the row strings.
        auto doc = qmio::ReadSvg(
            iotest::Svg(c.patterns + "<rect x='10' y='10' width='20' height='10' fill='url(#p)'/>"),
            "", &error, 72);
        ASSERT_TRUE(doc) << error;
        const Art* r = PatternPicture(*doc);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->type, ArtType::Raster);
        // The picture covers exactly the rect, one point per pixel.
        EXPECT_EQ(r->matrix, (Matrix{1, 0, 0, -1, 10, 90}));
        EXPECT_EQ(MiddleRow(*r), c.row);
    }
}

// A tile along the page's axes is a whole number of the picture's pixels, each taken whole
// from the tile's: a tile 10.5 points wide, at 72 pixels an inch, makes pixels of 10.5 / 11
// points, and the picture repeats every 11 of them, unblurred, wherever it starts.
TEST(PatternImport, TilesAlongThePageAxesLieOnThePicturesPixels) {
    std::string error;
    auto doc = qmio::ReadSvg(
        iotest::Svg("<pattern id='p' width='10.5' height='10.5' patternUnits='userSpaceOnUse' "
                    "x='0.3'><rect width='4' height='10.5' fill='#f00'/></pattern>"
                    "<rect x='10.2' y='10' width='60' height='20' fill='url(#p)'/>"),
        "", &error, 72);
    ASSERT_TRUE(doc) << error;
    const Art* r = PatternPicture(*doc);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->type, ArtType::Raster);
    EXPECT_NEAR(r->matrix.a, 10.5 / 11, 1e-9);
    EXPECT_NEAR(r->matrix.d, -10.5 / 11, 1e-9);
    const std::vector<uint8_t>& px = *r->pixels;
    // Byte offset of the middle row.
    size_t row = size_t(r->raster_info.height / 2) * size_t(r->raster_info.byte_width);
    int solid = 0;
    // Every pixel of the middle row, except the first and last columns, must equal the pixel 11
    // further on in all four bytes.
    for (int32_t x = 1; x + 11 < r->raster_info.width - 1; ++x) {
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(px[row + size_t(x * 4 + c)], px[row + size_t((x + 11) * 4 + c)]) << x;
        // Counts fully opaque pixels, so the comparison cannot pass on an empty row.
        solid += px[row + size_t(x * 4)] == 255;
    }
    EXPECT_GT(solid, 0);
}

// A tile that paints many shapes alike is drawn once: forty shapes under one tile of 2000 by
// 2000 pixels (16 MB) stay far within the pictures' budget of 512 MB.
TEST(PatternImport, ATileIsDrawnOnceForTheShapesItPaintsAlike) {
    std::string body = "<pattern id='p' width='2000' height='2000' patternUnits='userSpaceOnUse'>"
                       "<circle cx='5' cy='5' r='4' fill='#f00'/></pattern>";
    // Eight squares to a row, 12 points apart, in five rows.
    for (int i = 0; i < 40; ++i)
        body += "<rect x='" + std::to_string(i % 8 * 12) + "' y='" + std::to_string(i / 8 * 12) +
                "' width='10' height='10' fill='url(#p)'/>";
    std::string error;
    auto doc = qmio::ReadSvg(iotest::Svg(body), "", &error, 72);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0))).size(), 40u);
}

// The fill and the stroke keep their order, each painted by its own paint; the group takes
// the shape's opacity, and a pattern that paints nothing leaves its part out.
TEST(PatternImport, AShapesPartsKeepTheirOrderAndTheirOwnPaint) {
    const std::string dots = "<pattern id='p' width='4' height='4' patternUnits='userSpaceOnUse'>"
                             "<circle cx='2' cy='2' r='1'/></pattern><pattern id='none'/>";
    const struct {
        const char* name;
        std::string shape;
        std::vector<ArtType> parts; // front first
    } cases[] = {
        {"fill under stroke", "fill='url(#p)' stroke='#00f'", {ArtType::Path, ArtType::Raster}},
        {"stroke under fill", "fill='url(#p)' stroke='#00f' paint-order='stroke'",
         {ArtType::Raster, ArtType::Path}},
        {"both patterned", "fill='url(#p)' stroke='url(#p)' stroke-width='3'",
         {ArtType::Raster, ArtType::Raster}},
        {"a pattern of no content", "fill='url(#none)' stroke='#00f'", {ArtType::Path}},
        {"a stroke alone", "fill='none' stroke='url(#p)' stroke-width='3'", {ArtType::Raster}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto doc = ReadBody(dots + "<rect x='10' y='10' width='20' height='10' opacity='0.5' " +
                                c.shape + "/>",
                            &error);
        ASSERT_TRUE(doc) << error;
        ArtRef group = Front(*doc);
        ASSERT_EQ(GetArt(*doc, group)->type, ArtType::Group);
        EXPECT_EQ(GetArt(*doc, group)->opacity, 0.5);
        std::vector<ArtType> parts;
        for (ArtRef kid : Kids(*doc, group)) {
            parts.push_back(GetArt(*doc, kid)->type);
            // Each part is fully opaque; the opacity is on the group alone.
            EXPECT_EQ(GetArt(*doc, kid)->opacity, 1);
        }
        EXPECT_EQ(parts, c.parts);
    }
}

// ---- Symbols, use and clipping --------------------------------------------------------------

TEST(UseImport, SymbolsBecomeDocumentSymbolsAndUsesInstances) {
    std::string error;
    auto doc = ReadBody("<defs><symbol id='star'><title>Star</title><rect width='4' height='4' "
                        "fill='#f00'/></symbol></defs><use xlink:href='#star' x='10' y='20'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ(doc->state.symbol_order.size(), 1u);
    const Symbol* star = GetSymbol(*doc, doc->state.symbol_order[0]);
    EXPECT_EQ(star->name, "Star");
    ExpectRect(Bounds(*doc, Kids(*doc, star->art)[0]), {0, 100, 4, 96});
    const Art* use = GetArt(*doc, Front(*doc));
    ASSERT_EQ(use->type, ArtType::Symbol);
    EXPECT_EQ(use->symbol, doc->state.symbol_order[0]);
    EXPECT_EQ(use->matrix, (Matrix{1, 0, 0, 1, 10, -20}));
}

// A symbol's art inherits from the use that shows it: a use that passes other inherited
// properties shows a copy painted by them, at the place an instance would have; one that passes
// none, or only properties that are not inherited, stays an instance of the shared symbol.
TEST(UseImport, SymbolArtInheritsWhatTheUsePasses) {
    struct Case {
        std::string use;
        bool copy;
        double red, blue; // the square's fill, where it is a copy
    } cases[] = {
        {"", false, 0, 0},
        {"opacity='0.5'", false, 0, 0},
        {"fill='#00f'", true, 0, 1},
        {"style='fill:#f00'", true, 1, 0},
        {"color='#00f' fill='currentColor'", true, 0, 1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = ReadBody("<symbol id='s' viewBox='0 0 2 2'><rect width='2' height='2'/>"
                            "</symbol><use xlink:href='#s' x='10' y='20' width='4' height='4' " +
                                c.use + "/>",
                            &error);
        ASSERT_TRUE(doc) << c.use << ": " << error;
        ArtRef use = Front(*doc);
        if (!c.copy) {
            EXPECT_EQ(GetArt(*doc, use)->type, ArtType::Symbol) << c.use;
            continue;
        }
        ASSERT_EQ(GetArt(*doc, use)->type, ArtType::Group) << c.use;
        ASSERT_EQ(Kids(*doc, use).size(), 1u) << c.use;
        ArtRef square = Kids(*doc, use)[0];
        ExpectRect(Bounds(*doc, square), {10, 80, 14, 76});
        PathStyle s = GetStyle(*doc, square);
        EXPECT_EQ(s.fill.color.red, c.red) << c.use;
        EXPECT_EQ(s.fill.color.blue, c.blue) << c.use;
    }
}

// Transparency or blending inside a symbol prints as a picture of where it shows, which a
// shared symbol has no one place for: a use of such a symbol, at any depth, shows a copy.
TEST(UseImport, SymbolsHoldingTransparencyAreShownAsCopies) {
    struct Case {
        std::string art; // of symbol s
        bool copy;
    } cases[] = {
        {"<rect width='2' height='2'/>", false},
        {"<rect width='2' height='2' opacity='0.5'/>", true},
        {"<rect width='2' height='2' fill-opacity='0.5'/>", true},
        {"<rect width='2' height='2' style='mix-blend-mode:multiply'/>", true},
        {"<use xlink:href='#inner'/>", true}, // a symbol that holds one
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = ReadBody("<symbol id='inner'><circle r='1' opacity='0.3'/></symbol><symbol "
                            "id='s'>" +
                                c.art + "</symbol><use xlink:href='#s' x='10'/>",
                            &error);
        ASSERT_TRUE(doc) << c.art << ": " << error;
        const Art* use = GetArt(*doc, Front(*doc));
        EXPECT_EQ(use->type, c.copy ? ArtType::Group : ArtType::Symbol) << c.art;
        EXPECT_EQ(doc->state.symbol_order.size(), 2u); // the symbols stay the document's
    }
}

// A symbol with a viewBox is fitted into the use's width and height as its aspect rule says;
// the instance's matrix maps the symbol's art (on the page as the root maps it) to its place.
TEST(UseImport, SymbolViewBoxesFitTheUse) {
    struct Case {
        std::string symbol, use;
        Matrix want;
    } cases[] = {
        {"viewBox='0 0 2 1'", "width='8' height='8'", {4, 0, 0, 4, 10, -322}}, // centred
        {"viewBox='0 0 2 1' preserveAspectRatio='xMidYMin'", "width='8' height='8'",
         {4, 0, 0, 4, 10, -320}},
        {"viewBox='0 0 2 1' preserveAspectRatio='none'", "width='8' height='8'",
         {4, 0, 0, 8, 10, -720}},
        {"viewBox='1 0 2 1' preserveAspectRatio='xMinYMin slice'", "width='4' height='4'",
         {4, 0, 0, 4, 6, -320}},
        {"", "width='8' height='8'", {1, 0, 0, 1, 10, -20}}, // no viewBox: no fitting
    };
    for (const Case& c : cases) {
        std::string error;
        auto doc = ReadBody("<symbol id='s' " + c.symbol + "><rect width='1' height='1'/>"
                            "</symbol><use xlink:href='#s' x='10' y='20' " + c.use + "/>",
                            &error);
        ASSERT_TRUE(doc) << c.symbol << ": " << error;
        const Art* use = GetArt(*doc, Front(*doc));
        ASSERT_EQ(use->type, ArtType::Symbol) << c.symbol;
        const Matrix& m = use->matrix;
        // Compared entry by entry to 1e-9, since the fit is computed in floating point.
        for (double got : {m.a - c.want.a, m.b - c.want.b, m.c - c.want.c, m.d - c.want.d,
                           m.tx - c.want.tx, m.ty - c.want.ty})
            EXPECT_NEAR(got, 0, 1e-9) << c.symbol;
    }
    // A use of no width shows nothing.
    auto doc = ReadBody("<symbol id='s' viewBox='0 0 1 1'/><use xlink:href='#s' width='0'/>");
    ASSERT_TRUE(doc);
    // A use of width 0 draws nothing, so Front tests false.
    EXPECT_FALSE(Front(*doc));
}

// A use of a rect, not a symbol, becomes a group holding a copy moved by x 10. The copy inherits
// from the use, so it is red, not the blue of the group around the original.
TEST(UseImport, OtherElementsAreCopiedInAGroup) {
    std::string error;
    auto doc = ReadBody("<g fill='#00f'><rect id='r' width='4' height='4'/></g>"
                        "<use xlink:href='#r' x='10' fill='#f00'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    ArtRef copy = Front(*doc);
    ASSERT_EQ(GetArt(*doc, copy)->type, ArtType::Group);
    ArtRef rect = Kids(*doc, copy)[0];
    ExpectRect(Bounds(*doc, rect), {10, 100, 14, 96});
    EXPECT_EQ(GetStyle(*doc, rect).fill.color.red, 1); // styles come from the use
}

// The clip path's two shapes go in front of each clipped group's content, marked as clip and
// unpainted, with the circle's clip-rule kept as even-odd. A clipped path outside any group is
// given a group of its own in the same way.
TEST(ClipImport, ClipPathsBecomeTheFrontChildrenOfAClippedGroup) {
    std::string error;
    auto doc = ReadBody("<clipPath id='c'><rect width='50' height='50' fill='red'/>"
                        "<circle cx='80' cy='80' r='5' clip-rule='evenodd'/></clipPath>"
                        "<g clip-path='url(#c)'><circle cx='50' cy='50' r='40'/></g>"
                        "<path d='M0 0 H10 V10 Z' clip-path='url(#c)'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> top = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(top.size(), 2u);
    for (ArtRef group : top) {
        EXPECT_TRUE(GetArt(*doc, group)->clipped);
        std::vector<ArtRef> kids = Kids(*doc, group);
        ASSERT_EQ(kids.size(), 3u);
        // kids[0] is the front clip shape, the circle, which is why even_odd is checked on the
        // first.
        PathStyle first = GetStyle(*doc, kids[0]), second = GetStyle(*doc, kids[1]);
        EXPECT_TRUE(first.clip && second.clip);
        EXPECT_FALSE(first.fill_paint || first.stroke_paint); // clip paths paint nothing
        EXPECT_TRUE(first.even_odd);
        EXPECT_FALSE(GetStyle(*doc, kids[2]).clip);
        // A clipped group's bounds are those of its clip: the rect's 0..50 and the circle's
        // 75..85, page v 100..15.
        ExpectRect(Bounds(*doc, group), {0, 100, 85, 15}); // what the clip paths cover
    }
}

// Drawing programs clip with groups: their shapes clip, through the groups' transforms, hidden
// ones left out; a picture clips by its rectangle.
TEST(ClipImport, GroupsAndPicturesInsideClipPathsClipByTheirShapes) {
    std::string error;
    auto doc = ReadBody("<clipPath id='c'><g transform='translate(10,0)'><rect width='20' "
                        "height='20'/><g><circle cx='50' cy='50' r='5'/><rect width='90' "
                        "height='90' display='none'/></g></g><image x='60' y='70' width='30' "
                        "height='10' href='pics/none.png'/></clipPath>"
                        "<rect width='100' height='100' clip-path='url(#c)'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    ArtRef group = Front(*doc);
    std::vector<ArtRef> kids = Kids(*doc, group);
    ASSERT_EQ(kids.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GetStyle(*doc, kids[size_t(i)]).clip) << i;
    // The image at x 60..90, y 70..80.
    ExpectRect(Bounds(*doc, kids[0]), {60, 30, 90, 20}); // front first
    // The circle at cx 50, moved by translate(10,0) to 60: x 55..65.
    ExpectRect(Bounds(*doc, kids[1]), {55, 55, 65, 45});
    ExpectRect(Bounds(*doc, kids[2]), {10, 100, 30, 80});
}

// ---- Large files -----------------------------------------------------------------------------
// Shapes nothing refers to are let go of once read; what a reference names must survive that,
// wherever it stands and however the reference is written.

// count squares of 5 points, square i at x = i % 90 with the id "p<i>", each a few hundred bytes.
std::string ManyPaths(int from, int count) {
    const std::string zeros(100, '0');
    std::string body;
    for (int i = from; i < from + count; ++i) {
        // x wraps every 90 squares, so square 150 is at x 60 and square 2900 at x 20.
        std::string x = std::to_string(i % 90);
        body += "<path id='p" + std::to_string(i) + "' d='M" + x + " 0 H" +
                std::to_string(i % 90 + 5) + "." + zeros + " V5." + zeros + " H" + x +
                " Z' fill='#0f0'/>\n";
    }
    return body;
}

// References in every position: a use naming a path 2900 squares later, with a leading space in
// the href; url() with quotes and with spaces; a group k between the path runs; and a gradient and
// clip path defined after everything that uses them. Worked: 3000 squares, k, the clipped path and
// three uses make 3005 top-level arts, and the gradient and clip path add none.
TEST(LargeFileImport, ReferencesAmidManyPathsFindTheirTargets) {
    std::string error;
    auto doc =
        ReadBody("<use xlink:href=' #p2900' y='10'/>" + ManyPaths(0, 1000) +
                     "<g id='k'><rect x='1' width='2' height='2'/></g>" + ManyPaths(1000, 1000) +
                     "<path d='M0 0 H1 V1 Z' fill='url(\"#grad\")' clip-path='url( #clip )'/>" +
                     ManyPaths(2000, 1000) +
                     "<use xlink:href='#p150' y='20'/><use href='#k' y='30'/>"
                     "<linearGradient id='grad'><stop stop-color='#f00'/><stop offset='1'/>"
                     "</linearGradient><clipPath id='clip'><rect width='1' height='1'/></clipPath>",
                 &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> top = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(top.size(), 3005u);                     // front first: the file's last element first
    ExpectRect(Bounds(*doc, top[0]), {1, 70, 3, 68}); // the group k, moved down 30
    ExpectRect(Bounds(*doc, top[1]), {60, 80, 65, 75});    // p150, moved down 20
    ExpectRect(Bounds(*doc, top[3004]), {20, 90, 25, 85}); // p2900, moved down 10
    ExpectRect(Bounds(*doc, top[2]), {29, 100, 34, 95});   // p2999
    ExpectRect(Bounds(*doc, top[2003]), {1, 100, 3, 98});  // k
    // Front first, so top[1002] is the clipped path's group: two uses and the 1000 paths p2000 to
    // p2999 come after it in the file.
    ArtRef wrapped = top[1002];
    EXPECT_TRUE(GetArt(*doc, wrapped)->clipped);
    ASSERT_EQ(Kids(*doc, wrapped).size(), 2u);
    // kids[1], behind the clip shape, is the path, filled by the gradient defined at the end of
    // the file.
    EXPECT_EQ(GetStyle(*doc, Kids(*doc, wrapped)[1]).fill.color.kind, ColorKind::Gradient);
}

// A path shown by several uses is read once for all of them: each still lands where its use
// places it, and shapes whose lengths depend on where they show take each place's.
TEST(LargeFileImport, APathShownByManyUsesTakesEachUsesPlace) {
    std::string error;
    auto doc = ReadBody("<defs><path id='p' d='M0 0 H2 V2 Z'/><rect id='r' width='1em' "
                        "height='1'/></defs><use href='#p'/><use href='#p' x='10'/>"
                        "<use href='#p' transform='scale(2)' y='20'/><use href='#r' y='40' "
                        "font-size='4'/><use href='#r' y='50' font-size='8'/><use href='#r' "
                        "y='70' font-size='2'/>",
                        &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> top = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(top.size(), 6u); // front first
    // Front first, so top[5] is the first use, unmoved.
    ExpectRect(Bounds(*doc, top[5]), {0, 100, 2, 98});
    ExpectRect(Bounds(*doc, top[4]), {10, 100, 12, 98});
    ExpectRect(Bounds(*doc, top[3]), {0, 60, 4, 56});
    ExpectRect(Bounds(*doc, top[2]), {0, 60, 4, 59});
    ExpectRect(Bounds(*doc, top[1]), {0, 50, 8, 49});
    ExpectRect(Bounds(*doc, top[0]), {0, 30, 2, 29});
}

// A group named by a use keeps all it holds, however many paths that is.
TEST(LargeFileImport, ANamedGroupOfManyPathsIsCopiedWhole) {
    std::string error;
    auto doc =
        ReadBody("<g id='all'>" + ManyPaths(0, 2000) + "</g><use href='#all' y='50'/>", &error);
    ASSERT_TRUE(doc) << error;
    std::vector<ArtRef> top = Kids(*doc, FirstArtOfLayer(*doc, NthLayer(*doc, 0)));
    ASSERT_EQ(top.size(), 2u);
    // The use's group, then the copied group inside it.
    std::vector<ArtRef> copy = Kids(*doc, Kids(*doc, top[0])[0]);
    ASSERT_EQ(copy.size(), 2000u);
    ExpectRect(Bounds(*doc, copy[0]), {19, 50, 24, 45}); // p1999
    ExpectRect(Bounds(*doc, copy[1999]), {0, 50, 5, 45});
}

// Standard base64 with the '+' and '/' alphabet and '=' padding, after a PNG media type. Every 3
// bytes become 4 characters: the bytes are packed big-endian into 24 bits and read out six bits at
// a time. Worked: a final lone byte 0x89 gives n = 0x890000, so the characters 'i' and 'Q', then
// '=='.
std::string DataUrl(const std::string& png) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = "data:image/png;base64,";
    for (size_t i = 0; i < png.size(); i += 3) {
        // The first byte of each group is always present. The next two are or-ed in only if they
        // exist, leaving zeros where the padding goes.
        uint32_t n = uint8_t(png[i]) << 16;
        if (i + 1 < png.size()) n |= uint8_t(png[i + 1]) << 8;
        if (i + 2 < png.size()) n |= uint8_t(png[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        // A group without its second byte ends in '==', and one without its third ends in '='.
        out += i + 1 < png.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < png.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

} // namespace
