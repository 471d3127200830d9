// Bad and unsupported SVG: each small input is refused with one line that says why, and no
// document comes out of it.
#include <gtest/gtest.h>

#include "IoTestSupport.h"

namespace {

struct Refusal {
    const char* name;
    std::string svg; // a whole file
    const char* reason;
};

std::string Body(const std::string& body) {
    return iotest::Svg(body);
}

std::string Nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return Body(open + "<path d='M0 0 H1 V1 Z'/>" + close);
}

std::string ManyPrimitives(int count) {
    std::string filter = "<filter id='f'>";
    for (int i = 0; i < count; ++i)
        filter += "<feOffset dx='1'/>";
    return filter + "</filter>";
}

// Text of count spans, each of its own colour.
std::string ManySpans(int count) {
    std::string text = "<text>";
    for (int i = 0; i < count; ++i)
        text += i % 2 ? "<tspan fill='red'>a</tspan>" : "<tspan fill='blue'>b</tspan>";
    return Body(text + "</text>");
}

// A gradient below 300 groups in the definitions, which the drawing walk never enters.
std::string DeepReference() {
    std::string open, close;
    for (int i = 0; i < 300; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return Body("<defs>" + open + "<linearGradient id='deep'><stop/></linearGradient>" + close +
                "</defs><rect width='1' height='1' fill='url(#deep)'/>");
}

const Refusal kRefusals[] = {
    // Not XML, not SVG
    {"empty", "", "line 1: no document element found"},
    {"unclosed", "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>\n<g>\n</svg>",
     "line 3: start-end tags mismatch"},
    {"garbage", "<svg", "line 1:"},
    {"not svg", "<html xmlns='http://www.w3.org/1999/xhtml'/>", "not an SVG document"},
    {"no size, no content", "<svg xmlns='http://www.w3.org/2000/svg'><g/></svg>",
     "the drawing has no size and no content"},
    {"absurd size", "<svg xmlns='http://www.w3.org/2000/svg' width='1e9pt' height='10'/>",
     "a page size out of range"},
    {"bad viewBox", "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 -1 5'/>", "bad viewBox"},
    {"entities",
     "<!DOCTYPE svg [<!ENTITY a 'aaaa'>]><svg xmlns='http://www.w3.org/2000/svg' width='1' "
     "height='1'/>",
     "a DOCTYPE that declares entities is not supported"},
    {"external entity",
     "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><svg "
     "xmlns='http://www.w3.org/2000/svg' width='1' height='1'><text>&x;</text></svg>",
     "entities"},
    {"style sheet PI", "<?xml-stylesheet href='a.css'?>" + Body(""),
     "style sheets are not supported"},
    // Numbers and sizes
    {"huge number", Body("<path d='M1e400 0 L1 1'/>"), "bad path data at character 2"},
    {"huge coordinate", Body("<path d='M1e300 0 L1 1'/>"), "coordinates out of range"},
    {"huge transform", Body("<g transform='scale(1e300)'/>"), "a transform out of range"},
    {"deep nesting", Nested(300), "deeper than 256 levels"},
    {"use of itself", Body("<g id='a'><use xlink:href='#a'/></g>"),
     "a use element that shows itself"},
    {"use of nothing", Body("<use xlink:href='#nothing'/>"), "which is not there"},
    {"use of a file", Body("<use xlink:href='other.svg#a'/>"), "other files"},
    // Paths
    {"bad path", Body("<path d='M 0 0 L 1'/>"), "bad path data"},
    {"path not starting with M", Body("<path d='L 1 1'/>"), "bad path data at character 1"},
    {"odd points", Body("<polygon points='0 0 1'/>"), "bad points"},
    {"negative rect", Body("<rect width='-1' height='1'/>"), "negative size"},
    {"bad length", Body("<rect width='1furlong' height='1'/>"), "bad width"},
    // Visual features the document cannot hold
    {"filter on a text span",
     Body("<filter id='b'><feGaussianBlur stdDeviation='1'/></filter>"
          "<text>a<tspan filter='url(#b)'>b</tspan></text>"),
     "filters are not supported here"},
    {"opacity of a drawing of layers",
     iotest::Svg("<g inkscape:groupmode='layer'><rect width='1' height='1'/></g>", "opacity='0.5'"),
     "opacity, masks, filters or clipping of a drawing of layers are not supported"},
    {"filter primitive",
     Body("<filter id='f'><feDropShadow/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "the filter primitive feDropShadow is not supported"},
    {"filter image of a file",
     Body("<filter id='f'><feImage href='photo.png'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "an feImage of anything but an element of this file is not supported"},
    {"filter image of nothing",
     Body("<filter id='f'><feImage href='#gone'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "feImage refers to #gone, which is not there"},
    {"filter image of itself",
     Body("<filter id='f'><feImage href='#r'/></filter>"
          "<rect id='r' width='1' height='1' filter='url(#f)'/>"),
     "a filter that contains itself"},
    {"filter on the backdrop",
     Body("<filter id='f'><feGaussianBlur in='BackgroundImage' stdDeviation='1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "the filter input BackgroundImage is not supported"},
    {"filter on the fill",
     Body("<filter id='f'><feFlood/><feComposite in2='FillPaint'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "the filter input FillPaint is not supported"},
    {"filter input named later",
     Body("<filter id='f'><feOffset in='later'/><feFlood result='later'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "the filter input later names no earlier result"},
    {"composite operator",
     Body("<filter id='f'><feComposite operator='plus' in2='SourceAlpha'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "an unknown composite operator \"plus\""},
    {"filter blend mode",
     Body("<filter id='f'><feBlend mode='dissolve' in2='SourceAlpha'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "an unknown blend mode \"dissolve\""},
    {"transfer function",
     Body("<filter id='f'><feComponentTransfer><feFuncR type='sine'/></feComponentTransfer>"
          "</filter><rect width='1' height='1' filter='url(#f)'/>"),
     "an unknown transfer function \"sine\""},
    {"transfer table",
     Body("<filter id='f'><feComponentTransfer><feFuncA type='table' tableValues='0 x'/>"
          "</feComponentTransfer></filter><rect width='1' height='1' filter='url(#f)'/>"),
     "bad tableValues"},
    {"flood colour",
     Body("<filter id='f'><feFlood flood-color='#12'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad flood-color"},
    {"offset out of range",
     Body("<filter id='f'><feOffset dx='1e300'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad dx"},
    {"morphology radius",
     Body("<filter id='f'><feMorphology radius='1 2 3'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad radius"},
    {"morphology operator",
     Body("<filter id='f'><feMorphology operator='open' radius='1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "an unknown morphology operator \"open\""},
    {"displacement channel",
     Body("<filter id='f'><feDisplacementMap in2='SourceGraphic' xChannelSelector='RG'/>"
          "</filter><rect width='1' height='1' filter='url(#f)'/>"),
     "bad xChannelSelector"},
    {"turbulence type",
     Body("<filter id='f'><feTurbulence type='plasma'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "an unknown turbulence type \"plasma\""},
    {"turbulence frequency",
     Body("<filter id='f'><feTurbulence baseFrequency='-0.1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad baseFrequency"},
    {"kernel of the wrong size",
     Body("<filter id='f'><feConvolveMatrix order='3' kernelMatrix='1 2 1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad kernelMatrix"},
    {"kernel order",
     Body("<filter id='f'><feConvolveMatrix order='2.5' kernelMatrix='1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad order"},
    {"kernel divisor",
     Body("<filter id='f'><feConvolveMatrix order='1' kernelMatrix='1' divisor='0'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad divisor"},
    {"kernel target",
     Body("<filter id='f'><feConvolveMatrix order='1' kernelMatrix='1' targetX='1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad targetX"},
    {"lighting without a light",
     Body("<filter id='f'><feDiffuseLighting/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "a lighting filter without a light"},
    {"lighting colour",
     Body("<filter id='f'><feSpecularLighting lighting-color='glow'><feDistantLight/>"
          "</feSpecularLighting></filter><rect width='1' height='1' filter='url(#f)'/>"),
     "bad lighting-color"},
    {"endless filter", Body(ManyPrimitives(201) + "<rect width='1' height='1' filter='url(#f)'/>"),
     "filters of more than 200 primitives are not supported"},
    {"bad deviation",
     Body("<filter id='f'><feGaussianBlur stdDeviation='-1'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "bad stdDeviation"},
    {"bad colour matrix",
     Body("<filter id='f'><feColorMatrix values='1 0 0'/></filter>"
          "<rect width='1' height='1' filter='url(#f)'/>"),
     "a bad colour matrix"},
    {"filter function", Body("<rect width='1' height='1' style='filter:blur(2px)'/>"),
     "a filter that is not a reference (blur(2px)) is not supported"},
    {"mask that is no mask",
     Body("<rect id='r' width='1' height='1'/><rect width='1' height='1' mask='url(#r)'/>"),
     "mask refers to #r, which is not a mask"},
    {"mask of itself",
     Body("<mask id='m'><rect width='1' height='1' fill='#fff' mask='url(#m)'/></mask>"
          "<rect width='1' height='1' mask='url(#m)'/>"),
     "a mask that contains itself"},
    {"mask content units on turned art",
     Body("<mask id='m' maskContentUnits='objectBoundingBox'><rect width='1' height='1'/></mask>"
          "<rect width='1' height='1' mask='url(#m)' transform='rotate(30)'/>"),
     "bounding-box units on turned or slanted art are not supported (mask"},
    {"filter units on slanted art",
     Body("<filter id='f' primitiveUnits='objectBoundingBox'><feGaussianBlur "
          "stdDeviation='0.1'/></filter><rect width='1' height='1' filter='url(#f)' "
          "transform='skewX(20)'/>"),
     "bounding-box units on turned or slanted art are not supported (filter"},
    {"marker that is no marker",
     Body("<rect id='r' width='1' height='1'/><path d='M0 0 H1' marker-end='url(#r)'/>"),
     "marker refers to #r, which is not a marker"},
    {"marker of itself",
     Body("<marker id='k'><path d='M0 0 H1' marker-start='url(#k)'/></marker>"
          "<path d='M0 0 H1' marker-end='url(#k)'/>"),
     "a marker that contains itself"},
    // Patterns
    {"pattern on text",
     Body("<pattern id='p' width='2' height='2'><rect width='1' height='1'/></pattern>"
          "<text fill='url(#p)'>x</text>"),
     "patterns on text are not supported"},
    {"pattern of itself",
     Body("<pattern id='p' width='2' height='2' patternUnits='userSpaceOnUse'><rect width='1' "
          "height='1' fill='url(#p)'/></pattern><rect width='5' height='5' fill='url(#p)'/>"),
     "a pattern that contains itself"},
    {"pattern of itself through href",
     Body("<pattern id='a' xlink:href='#b'/><pattern id='b' width='2' height='2' "
          "patternUnits='userSpaceOnUse'><rect width='1' height='1' stroke='url(#a)'/></pattern>"
          "<rect width='5' height='5' fill='url(#b)'/>"),
     "a pattern that contains itself"},
    {"pattern of what it paints",
     Body("<pattern id='p' width='2' height='2' patternUnits='userSpaceOnUse'><use "
          "xlink:href='#r'/></pattern><rect id='r' width='5' height='5' fill='url(#p)'/>"),
     "a pattern that contains itself"},
    {"patterns in a loop",
     Body("<pattern id='a' xlink:href='#b'/><pattern id='b' xlink:href='#a'/><rect width='5' "
          "height='5' fill='url(#a)'/>"),
     "patterns that refer to each other in a loop"},
    // A billion tiles at the least: each would be far less than a pixel of the picture.
    {"pattern of tiny tiles",
     Body("<pattern id='p' width='0.001' height='0.001' patternUnits='userSpaceOnUse'><rect "
          "width='0.0005' height='0.001'/></pattern><rect width='90' height='90' "
          "fill='url(#p)'/>"),
     "a pattern of more tiles than its picture has pixels is not supported"},
    {"foreignObject", Body("<foreignObject width='5' height='5'/>"), "foreignObject"},
    {"nested svg", Body("<svg width='5' height='5'/>"), "nested svg elements"},
    {"flowed text around an excluded region",
     Body("<flowRoot><flowRegion><rect width='50' height='50'/></flowRegion><flowRegionExclude>"
          "<rect width='5' height='5'/></flowRegionExclude><flowPara>Hi</flowPara></flowRoot>"),
     "flowed text around an excluded region (flowRegionExclude) is not supported "
     "(flowRegionExclude)"},
    {"flowed text in a region of text",
     Body("<flowRoot><flowRegion><text>a</text></flowRegion><flowPara>Hi</flowPara></flowRoot>"),
     "flowed text in a region of text is not supported (text)"},
    {"flowed text of too many lines",
     // Set no distance apart, the lines stay where the region has no room for ever.
     Body("<flowRoot style='line-height:0'><flowRegion><path d='M0 0 H50 V1 H0 Z M0 40 H50 "
          "V50 H0 Z'/></flowRegion><flowPara>Hi</flowPara></flowRoot>"),
     "flowed text of more than 100000 lines is not supported (flowRoot)"},
    {"filled and stroked text, see-through",
     Body("<text fill-opacity='0.5' stroke='#000'>a</text>"),
     "semi-transparent text that is both filled and stroked"},
    {"repeating gradient with a focus",
     Body("<radialGradient id='g' spreadMethod='repeat' fx='0.6'><stop offset='0'/><stop "
          "offset='1' stop-color='#fff'/></radialGradient><rect width='1' height='1' "
          "fill='url(#g)'/>"),
     "repeating gradients with a focal point are not supported"},
    {"stroke under a scale far stronger one way",
     Body("<rect width='1' height='1' stroke='#000' "
          "transform='scale(1,2000)'/>"),
     "strokes under a scale 1000 times stronger one way are not supported"},
    {"long dash",
     Body("<rect width='1' height='1' stroke='#000' stroke-dasharray='1 2 3 4 5 "
          "6 7 8'/>"),
     "more than 6 lengths"},
    {"blend mode", Body("<g style='mix-blend-mode:plus-lighter'/>"), "an unknown blend mode"},
    {"missing clip", Body("<g clip-path='url(#c)'/>"), "not a clip path"},
    {"empty clip", Body("<clipPath id='c'/><g clip-path='url(#c)'/>"), "an empty clip path"},
    {"clip units",
     Body("<clipPath id='c' clipPathUnits='objectBoundingBox'><rect width='1' "
          "height='1'/></clipPath><g clip-path='url(#c)'/>"),
     "bounding-box units"},
    {"text on a shape",
     Body("<rect id='p' width='1' height='1'/><text><textPath href='#p'>x</textPath></text>"),
     "text on anything but a path is not supported"},
    {"text on two paths",
     Body("<path id='p' d='M0 0 H9'/><text><textPath href='#p'>x</textPath>"
          "<textPath href='#p'>y</textPath></text>"),
     "text on more than one path is not supported"},
    {"text reference to nothing", Body("<text><tref xlink:href='#gone'/></text>"),
     "tref refers to #gone, which is not there"},
    // Text on a path is one frame's.
    {"mixed text on a path",
     Body("<path id='p' d='M0 0 H9'/><text><textPath href='#p'>a<tspan fill='red'>b</tspan>"
          "</textPath></text>"),
     "more than one style"},
    {"rotated text on a path",
     Body("<path id='p' d='M0 0 H9'/><text rotate='10'><textPath href='#p'>a</textPath></text>"),
     "rotated characters"},
    {"per-character x on a path",
     Body("<path id='p' d='M0 0 H9'/><text x='1 2 3'><textPath href='#p'>abc</textPath></text>"),
     "a position for each character"},
    {"a span within a path's text",
     Body("<path id='p' d='M0 0 H9'/><text><textPath href='#p'>a</textPath><tspan "
          "fill='red'>b</tspan></text>"),
     "more than one style"},
    {"a path within styled text",
     Body("<path id='p' d='M0 0 H9'/><text><tspan dx='1'>a</tspan><textPath href='#p'>b"
          "</textPath></text>"),
     "a position for each character"},
    // Each run is a frame of its own.
    {"10002 spans", ManySpans(10002), "text of more than 10000 runs is not supported"},
    {"10002 turned characters", Body("<text rotate='5'>" + std::string(10002, 'x') + "</text>"),
     "text of more than 10000 runs is not supported"},
    {"bad per-character list",
     Body("<text>a<tspan x='1 2 3'>bc</tspan><tspan dx='1,x'>d"
          "</tspan></text>"),
     "a bad dx list"},
    {"symbol viewBox", Body("<symbol id='s' viewBox='0 0 0 1'/><use xlink:href='#s'/>"),
     "bad viewBox"},
    {"symbol of itself",
     Body("<symbol id='a'><use xlink:href='#b'/></symbol><symbol id='b'><use xlink:href='#a'/>"
          "</symbol><use xlink:href='#a'/>"),
     "a symbol that contains itself"},
    {"deep reference", DeepReference(), "deeper than 256 levels"},
    // Images
    {"gif", Body("<image width='1' height='1' href='data:image/gif;base64,R0lG'/>"),
     "images other than PNG and JPEG are not supported (image/gif)"},
    {"cut jpeg", Body("<image width='1' height='1' href='data:image/jpeg;base64,/9j/'/>"),
     "embedded image: "},
    {"cmyk jpeg",
     Body("<image width='1' height='1' href='data:image/jpeg;base64,/9j/7gAOQWRvYmUAZAAAAAAC/9sAQw"
          "ADAgICAgIDAgICAwMDAwQGBAQEBAQIBgYFBgkICgoJCAkJCgwPDAoLDgsJCQ0RDQ4PEBAREAoMEhMSEBMPEBAQ"
          "/9sAQwEDAwMEAwQIBAQIEAsJCxAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEB"
          "AQEBAQ/8AAFAgAAgACBAERAAIRAQMRAQQRAP/EABUAAQEAAAAAAAAAAAAAAAAAAAgJ/8QAFBABAAAAAAAAAAAA"
          "AAAAAAAAAP/EABUBAQEAAAAAAAAAAAAAAAAAAAcJ/8QAFBEBAAAAAAAAAAAAAAAAAAAAAP/aAA4EAQACEQMRBA"
          "AAPwBEHNKpVN//2Q=='/>"),
     "embedded image: CMYK JPEG pictures are not supported"},
    {"bad base64", Body("<image width='1' height='1' href='data:image/png;base64,iVBO*'/>"),
     "bad base64 image data"},
    {"not png data", Body("<image width='1' height='1' href='data:image/png;base64,AAAA'/>"),
     "embedded image: not a PNG image"},
    {"remote image", Body("<image width='1' height='1' href='https://example.com/a.png'/>"),
     "linked images must be local files"},
    {"slice",
     Body("<image width='1' height='2' preserveAspectRatio='xMidYMid slice' "
          "href='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAA"
          "CklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg=='/>"),
     "slice"},
    // Our own attributes
    {"unknown custom colour", Body("<rect width='1' height='1' qm:fill-custom='Gold'/>"),
     "the custom colour \"Gold\" is not defined"},
    {"bad cmyk", Body("<rect width='1' height='1' qm:fill-cmyk='1 0 0'/>"), "bad qm:fill-cmyk"},
    {"cmyk out of range", Body("<rect width='1' height='1' qm:fill-cmyk='2 0 0 0'/>"),
     "paint values out of range"},
    {"bad art type", Body("<g qm:type='teapot'/>"), "an unknown qm:type"},
    {"inverted artboard", Body("<qm:document artboard='619 127 2 0'/>"),
     "an artboard of no or absurd size"},
    {"bad tag", Body("<g><qm:tag name='' type='string' value='x'/></g>"), "a bad tag"},
};

TEST(SvgRefusal, EachBadInputIsRefusedWithItsReason) {
    for (const Refusal& r : kRefusals) {
        std::string error;
        auto doc = qmio::ReadSvg(r.svg, "/pictures", &error);
        EXPECT_FALSE(doc) << r.name;
        EXPECT_NE(error.find(r.reason), std::string::npos) << r.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << r.name << ": " << error;
    }
}

TEST(SvgRefusal, ErrorsGiveTheLineOfTheElement) {
    std::string paths; // long lines, read and let go of before the error
    for (int i = 0; i < 3000; ++i)
        paths += "<path d='M0 0 H1 V1 H0 Z' fill='#" + std::string(200, '0').substr(0, 6) +
                 "' stroke-width='1." + std::string(200, '0') + "'/>\n";
    const struct {
        const char* name;
        std::string before; // what stands before the bad element
        const char* error;
    } kCases[] = {
        {"few lines", "\n\n<g/>\n", "line 4: non-scaling strokes are not supported (rect)"},
        // more breaks than a list of them would hold in the room of a bit per byte
        {"many short lines", std::string(300, '\n'),
         "line 301: non-scaling strokes are not supported (rect)"},
        {"after many paths", paths, "line 3001: non-scaling strokes are not supported (rect)"},
        {"after carriage returns", "\r\n\r\n\r\n",
         "line 4: non-scaling strokes are not supported (rect)"},
    };
    for (const auto& c : kCases) {
        std::string error;
        EXPECT_FALSE(qmio::ReadSvg(iotest::Svg(c.before + "<rect width='1' height='1' "
                                                          "vector-effect='non-scaling-stroke'/>"),
                                   "", &error));
        EXPECT_EQ(error, c.error) << c.name;
    }
    // The element's id names it too, cut to a readable length.
    std::string error;
    EXPECT_FALSE(
        qmio::ReadSvg(iotest::Svg("<path id='shadow' d='M0 0 H1' mask='url(#shadow)'/>"), "",
                      &error));
    EXPECT_EQ(error, "line 1: mask refers to #shadow, which is not a mask (path \"shadow\")");
    EXPECT_FALSE(qmio::ReadSvg(
        iotest::Svg("<path id='" + std::string(100, 'x') +
                    "' d='M0 0 H1' vector-effect='non-scaling-stroke'/>"),
        "", &error));
    EXPECT_EQ(error, "line 1: non-scaling strokes are not supported (path \"" +
                         std::string(60, 'x') + "\")");
}

TEST(SvgRefusal, WhatDrawsNothingIsIgnored) {
    const char* bodies[] = {
        "<metadata><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/></metadata>",
        "<sodipodi:namedview pagecolor='#fff'><inkscape:grid/></sodipodi:namedview>",
        "<title>t</title><desc>d</desc><!-- c --><script>alert(1)</script><style/>",
        "<defs><mask id='m'/><filter id='f'/><marker id='k'/><pattern id='p'/></defs>",
        "<rect width='1' height='1'><animate attributeName='x' to='5'/><set to='1'/></rect>",
        "<foo:bar xmlns:foo='urn:foo'><mask/></foo:bar><unknown-element/>",
    };
    for (const char* body : bodies) {
        std::string error;
        EXPECT_TRUE(iotest::ReadBody(body, &error)) << body << ": " << error;
    }
}

} // namespace
