// A filter element read into the graph of its primitives: each primitive's inputs resolved to
// the art, its alpha or an earlier result, its subregion and colour space, and its values.
// Primitives and inputs the graph cannot draw are refused by name.
#include <algorithm>
#include <cmath>
#include <map>

#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgPaint.h"
#include "SvgReader.h"

namespace qmio::svgread {

namespace {

// Beyond this many primitives a filter is refused: each one is a pass over the picture.
constexpr size_t kMaxPrimitives = 200;

std::string_view LocalName(pugi::xml_node n) {
    std::string_view name = n.name();
    // With no prefix, find gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "svg:feFlood" gives feFlood.
    return name.substr(name.find(':') + 1);
}

// Elements that describe rather than draw; children of a filter or light with these names are
// passed over.
bool Skipped(std::string_view name) {
    return name == "desc" || name == "title" || name == "metadata";
}

// The matrix of an feColorMatrix by its type and values; false when they are bad.
bool ColorMatrix(std::string_view type, std::string_view values, std::array<double, 20>* m) {
    // values must parse as a number list even for types that take none. The matrix starts as the
    // identity, four rows of five, row-major.
    std::vector<double> v;
    if (!ParseNumberList(values, &v)) return false;
    *m = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    if (type.empty() || type == "matrix") {
        // matrix with no values keeps the identity; otherwise exactly 20 numbers replace it.
        if (v.empty()) return true;
        if (v.size() != 20) return false;
        std::copy(v.begin(), v.end(), m->begin());
        return true;
    }
    if (type == "luminanceToAlpha") {
        *m = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2125, 0.7154, 0.0721, 0, 0};
        // luminanceToAlpha takes no values.
        return v.empty();
    }
    if (v.size() > 1) return false;
    // At most one value. When it is absent, saturate defaults to 1 and hueRotate to 0, and both of
    // those give the identity.
    double s = v.empty() ? (type == "saturate" ? 1 : 0) : v[0];
    // A hue turn by its cosine and sine; saturating by s has the turn's form with s for the
    // cosine and no sine.
    double c = s, k = 0;
    // hueRotate's value is in degrees; any type other than hueRotate or saturate is refused.
    if (type == "hueRotate") {
        c = std::cos(s * M_PI / 180), k = std::sin(s * M_PI / 180);
    } else if (type != "saturate") {
        return false;
    }
    const double base[3][3] = {{0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}, {0.213, 0.715, 0.072}};
    const double cos_terms[3][3] = {
        {0.787, -0.715, -0.072}, {-0.213, 0.285, -0.072}, {-0.213, -0.715, 0.928}};
    const double sin_terms[3][3] = {
        {-0.213, -0.715, 0.928}, {0.143, 0.140, -0.283}, {-0.787, 0.715, 0.072}};
    // Only the top-left 3x3 colour block is filled, so the alpha row and the offsets stay as in
    // the identity. Example: saturate 1 (c = 1, k = 0) adds base and cos_terms to 1 on the
    // diagonal and 0 elsewhere, the identity.
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            (*m)[size_t(r * 5 + col)] =
                base[r][col] + c * cos_terms[r][col] + k * sin_terms[r][col];
    return true;
}

// One or two numbers, each at least 0 and below a million: the second the first when absent.
bool Pair(std::string_view text, double fallback, double* x, double* y) {
    // The range test also turns away NaN. "2 3" gives x 2 and y 3, "2" gives both 2, and absent
    // gives the fallback for both.
    std::vector<double> v;
    if (!ParseNumberList(text, &v) || v.size() > 2) return false;
    for (double n : v)
        if (!(n >= 0 && n < 1e6)) return false;
    *x = v.empty() ? fallback : v[0];
    *y = v.empty() ? fallback : v.back();
    return true;
}

} // namespace

// An absent attribute returns fallback unchecked, so a computed fallback such as a kernel sum is
// not held to the bound. A present value must have a magnitude below a million, which also turns
// away NaN.
double Reader::FilterNumber(pugi::xml_node n, const char* name, double fallback) const {
    pugi::xml_attribute a = n.attribute(name);
    if (!a) return fallback;
    double v = Number(n, a.value(), std::string("bad ") + name);
    if (!(std::abs(v) < 1e6)) Fail(n, std::string("bad ") + name);
    return v;
}

// The values of the feFunc children of an feComponentTransfer.
void Reader::ReadTransfer(pugi::xml_node n, FilterPrimitive& p) const {
    // A child's position in channels is its slot in p.transfer, with R, G, B and A as 0..3. Other
    // children are ignored, and a repeated feFuncR overwrites the same slot.
    const char* const channels[] = {"feFuncR", "feFuncG", "feFuncB", "feFuncA"};
    for (pugi::xml_node f : n.children()) {
        if (f.type() != pugi::node_element) continue;
        auto c = std::find(channels, channels + 4, LocalName(f));
        if (c == channels + 4) continue;
        TransferFunction& t = p.transfer[size_t(c - channels)];
        std::string_view type = f.attribute("type").value();
        const char* const types[] = {"identity", "table", "discrete", "linear", "gamma"};
        // type is required. Its position in types is cast to TransferFunction::Type, so the list
        // must keep the enum's order.
        auto found = std::find(types, types + 5, type);
        if (found == types + 5)
            Fail(f, "an unknown transfer function \"" + std::string(type) + "\"");
        t.type = TransferFunction::Type(found - types);
        // An absent tableValues reads as an empty list; more than 4096 entries are refused.
        if (!ParseNumberList(f.attribute("tableValues").value(), &t.values) ||
            t.values.size() > 4096)
            Fail(f, "bad tableValues");
        // Every parameter is read whatever the function's type, each with its own default.
        t.slope = FilterNumber(f, "slope", 1);
        t.intercept = FilterNumber(f, "intercept", 0);
        t.amplitude = FilterNumber(f, "amplitude", 1);
        t.exponent = FilterNumber(f, "exponent", 1);
        t.offset = FilterNumber(f, "offset", 0);
    }
}

// The values of one primitive by its kind.
void Reader::ReadPrimitive(pugi::xml_node n, FilterPrimitive& p, const Context& ctx) const {
    switch (p.kind) {
    case FilterKind::Blur:
        // An absent stdDeviation gives 0 both ways, and one number blurs both axes alike.
        if (!Pair(n.attribute("stdDeviation").value(), 0, &p.sx, &p.sy))
            Fail(n, "bad stdDeviation");
        break;
    case FilterKind::ColorMatrix:
        if (!ColorMatrix(n.attribute("type").value(), n.attribute("values").value(), &p.matrix))
            Fail(n, "a bad colour matrix");
        break;
    case FilterKind::Offset:
        p.sx = FilterNumber(n, "dx", 0);
        p.sy = FilterNumber(n, "dy", 0);
        break;
    case FilterKind::Flood: {
        // currentColor takes the inherited colour at alpha 1, and an absent flood-color leaves rgb
        // at its default black.
        std::string_view color = Trim(OwnProperty(n, "flood-color"));
        Rgb rgb;
        double alpha = 1;
        if (EqualsNoCase(color, "currentColor")) {
            rgb = ctx.style.color;
        } else if (!color.empty() && !ParseColor(color, &rgb, &alpha)) {
            Fail(n, "bad flood-color");
        }
        std::string_view opacity = Trim(OwnProperty(n, "flood-opacity"));
        double o = 1;
        if (!opacity.empty() && !ParseNumber(opacity, &o)) Fail(n, "bad flood-opacity");
        // Opacity is clamped, then multiplied by the colour's own alpha: #ff000080 at
        // flood-opacity 0.5 gives 128 / 255 * 0.5, about 0.25.
        p.color = {rgb.red, rgb.green, rgb.blue, std::clamp(o, 0.0, 1.0) * alpha};
        break;
    }
    case FilterKind::Composite: {
        std::string_view op = n.attribute("operator").value();
        const char* const ops[] = {"over", "in", "out", "atop", "xor", "arithmetic"};
        // An absent operator means over. The position in ops becomes the CompositeOp, so both keep
        // one order; k1 to k4 default to 0.
        auto found = std::find(ops, ops + 6, op.empty() ? "over" : op);
        if (found == ops + 6) Fail(n, "an unknown composite operator \"" + std::string(op) + "\"");
        p.op = CompositeOp(found - ops);
        const char* const ks[] = {"k1", "k2", "k3", "k4"};
        for (size_t i = 0; i < 4; ++i)
            p.k[i] = FilterNumber(n, ks[i], 0);
        break;
    }
    case FilterKind::Blend: {
        std::string_view mode = n.attribute("mode").value();
        // The position in kBlendModes is the host's blend number, so an absent mode is normal, 0.
        auto found = std::find(std::begin(kBlendModes), std::end(kBlendModes),
                               mode.empty() ? "normal" : mode);
        if (found == std::end(kBlendModes))
            Fail(n, "an unknown blend mode \"" + std::string(mode) + "\"");
        p.blend = int(found - std::begin(kBlendModes));
        break;
    }
    case FilterKind::Morphology: {
        std::string_view op = n.attribute("operator").value();
        // An absent operator means erode.
        if (!op.empty() && op != "erode" && op != "dilate")
            Fail(n, "an unknown morphology operator \"" + std::string(op) + "\"");
        p.dilate = op == "dilate";
        if (!Pair(n.attribute("radius").value(), 0, &p.sx, &p.sy)) Fail(n, "bad radius");
        break;
    }
    case FilterKind::ComponentTransfer:
        ReadTransfer(n, p);
        break;
    case FilterKind::DisplacementMap: {
        p.scale = FilterNumber(n, "scale", 0);
        const char* const names[] = {"xChannelSelector", "yChannelSelector"};
        for (size_t i = 0; i < 2; ++i) {
            std::string_view c = n.attribute(names[i]).value();
            // A selector must be one of R, G, B or A, read as 0..3, with A when absent. The size
            // test turns away "RG", which find would still place at 0.
            size_t at = std::string_view("RGBA").find(c.empty() ? "A" : c);
            if (c.size() > 1 || at == std::string_view::npos)
                Fail(n, "bad " + std::string(names[i]));
            p.channels[i] = int(at);
        }
        break;
    }
    case FilterKind::Turbulence:
        ReadTurbulence(n, p.turbulence);
        break;
    case FilterKind::ConvolveMatrix:
        ReadKernelUnit(n, p);
        ReadConvolution(n, p.convolution);
        break;
    case FilterKind::Lighting:
        ReadKernelUnit(n, p);
        ReadLighting(n, p.lighting, ctx);
        break;
    // These read no values here; Merge inputs and the Image target are read by ReadFilter.
    case FilterKind::Merge:
    case FilterKind::Tile:
    case FilterKind::Image:
        break;
    }
}

void Reader::ReadTurbulence(pugi::xml_node n, Turbulence& t) const {
    if (!Pair(n.attribute("baseFrequency").value(), 0, &t.fx, &t.fy)) Fail(n, "bad baseFrequency");
    // Octaves past 24 add less than the noise's precision.
    t.octaves = int(std::clamp(FilterNumber(n, "numOctaves", 1), 0.0, 24.0));
    t.seed = FilterNumber(n, "seed", 0);
    // An absent type means turbulence, and stitching is on only for the exact value stitch.
    std::string_view type = n.attribute("type").value();
    if (!type.empty() && type != "turbulence" && type != "fractalNoise")
        Fail(n, "an unknown turbulence type \"" + std::string(type) + "\"");
    t.fractal = type == "fractalNoise";
    t.stitch = std::string_view(n.attribute("stitchTiles").value()) == "stitch";
}

// A kernel unit of its own; none (0) for one pixel of the drawing seen at its size.
void Reader::ReadKernelUnit(pugi::xml_node n, FilterPrimitive& p) const {
    if (!Pair(n.attribute("kernelUnitLength").value(), 0, &p.unit_x, &p.unit_y))
        Fail(n, "bad kernelUnitLength");
    // If either length is not above 0, both become 0, so a kernel unit is given on both axes or on
    // neither.
    if (!(p.unit_x > 0 && p.unit_y > 0)) p.unit_x = p.unit_y = 0;
}

void Reader::ReadConvolution(pugi::xml_node n, Convolution& k) const {
    double ox, oy;
    // order defaults to 3 by 3, and each side must be a whole number from 1 to 64; a single number
    // sets both sides.
    if (!Pair(n.attribute("order").value(), 3, &ox, &oy) || ox < 1 || oy < 1 || ox > 64 ||
        oy > 64 || ox != std::floor(ox) || oy != std::floor(oy))
        Fail(n, "bad order");
    k.order_x = int(ox), k.order_y = int(oy);
    // The kernel must have exactly order_x * order_y entries, 9 for the default order.
    if (!ParseNumberList(n.attribute("kernelMatrix").value(), &k.kernel) ||
        k.kernel.size() != size_t(k.order_x * k.order_y))
        Fail(n, "bad kernelMatrix");
    double sum = 0;
    for (double v : k.kernel)
        sum += v;
    // divisor defaults to the kernel's sum, or to 1 when that sum is 0, so the default never
    // divides by zero; an explicit 0 is refused.
    k.divisor = FilterNumber(n, "divisor", sum == 0 ? 1 : sum);
    if (k.divisor == 0) Fail(n, "bad divisor");
    k.bias = FilterNumber(n, "bias", 0);
    // The target defaults to the centre by integer division, 1 for an order of 3. A given value is
    // truncated toward zero and must fall inside the kernel.
    k.target_x = int(FilterNumber(n, "targetX", k.order_x / 2));
    k.target_y = int(FilterNumber(n, "targetY", k.order_y / 2));
    if (k.target_x < 0 || k.target_x >= k.order_x) Fail(n, "bad targetX");
    if (k.target_y < 0 || k.target_y >= k.order_y) Fail(n, "bad targetY");
    std::string_view edge = n.attribute("edgeMode").value();
    // wrap and none are set here; duplicate or an absent value leaves k.edge as it was.
    if (edge == "wrap")
        k.edge = Convolution::Wrap;
    else if (edge == "none")
        k.edge = Convolution::None;
    else if (!edge.empty() && edge != "duplicate")
        Fail(n, "bad edgeMode");
    std::string_view alpha = n.attribute("preserveAlpha").value();
    // preserveAlpha is on only for "true", and any value other than true or false is refused.
    if (!alpha.empty() && alpha != "true" && alpha != "false") Fail(n, "bad preserveAlpha");
    k.preserve_alpha = alpha == "true";
}

// The light of an feDiffuseLighting or feSpecularLighting: its first element.
void Reader::ReadLight(pugi::xml_node n, Lighting& l) const {
    // The light is the first element child that is not descriptive; anything but the three light
    // elements fails below.
    pugi::xml_node light;
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element && !Skipped(LocalName(c))) {
            light = c;
            break;
        }
    std::string_view kind = light ? LocalName(light) : "";
    if (kind == "feDistantLight") {
        l.source = Lighting::Distant;
        l.azimuth = FilterNumber(light, "azimuth", 0);
        l.elevation = FilterNumber(light, "elevation", 0);
        return;
    }
    if (kind != "fePointLight" && kind != "feSpotLight")
        Fail(n, "a lighting filter without a light");
    l.source = kind == "fePointLight" ? Lighting::Point : Lighting::Spot;
    // x, y and z pair by index with pointsAtX, pointsAtY and pointsAtZ, three places apart in at.
    const char* const at[] = {"x", "y", "z", "pointsAtX", "pointsAtY", "pointsAtZ"};
    for (size_t i = 0; i < 3; ++i) {
        l.position[i] = FilterNumber(light, at[i], 0);
        l.points_at[i] = FilterNumber(light, at[i + 3], 0);
    }
    // Point lights read specularExponent too. limitingConeAngle is set only when present and
    // otherwise leaves l.cone as it was.
    l.spot_exponent = FilterNumber(light, "specularExponent", 1);
    if (light.attribute("limitingConeAngle")) l.cone = FilterNumber(light, "limitingConeAngle", 90);
}

void Reader::ReadLighting(pugi::xml_node n, Lighting& l, const Context& ctx) const {
    // The element name decides between specular and diffuse, and with it which constant attribute
    // is read.
    l.specular = LocalName(n) == "feSpecularLighting";
    l.surface_scale = FilterNumber(n, "surfaceScale", 1);
    l.constant = FilterNumber(n, l.specular ? "specularConstant" : "diffuseConstant", 1);
    l.exponent = FilterNumber(n, "specularExponent", 1);
    if (l.constant < 0) Fail(n, "bad lighting constant");
    std::string_view color = Trim(OwnProperty(n, "lighting-color"));
    // lighting-color defaults to white; its alpha is parsed but not kept in l.color.
    Rgb rgb{1, 1, 1};
    double alpha = 1;
    if (EqualsNoCase(color, "currentColor"))
        rgb = ctx.style.color;
    else if (!color.empty() && !ParseColor(color, &rgb, &alpha))
        Fail(n, "bad lighting-color");
    l.color = {rgb.red, rgb.green, rgb.blue};
    ReadLight(n, l);
}

// The element of this file an feImage shows; pictures from elsewhere are refused.
pugi::xml_node Reader::ImageTarget(pugi::xml_node n) {
    const Attributes a(n, *ScopeFor(n));
    std::string_view href = Trim(a.Href());
    // Only a fragment reference is accepted, and its id must be in ids_.
    if (!href.starts_with("#"))
        Fail(n, "an feImage of anything but an element of this file is not supported");
    auto it = ids_.find(href.substr(1));
    if (it == ids_.end())
        Fail(n, "feImage refers to " + std::string(href) + ", which is not there");
    return it->second;
}

// What a filter does: the graph of its primitives. Inputs other than the art, its alpha and
// earlier results are refused, as are the primitives the graph does not draw.
FilterGraph Reader::ReadFilter(pugi::xml_node filter, const Context& ctx,
                               std::vector<pugi::xml_node>* images) {
    static const std::map<std::string_view, FilterKind> kinds = {
        {"feGaussianBlur", FilterKind::Blur},
        {"feColorMatrix", FilterKind::ColorMatrix},
        {"feOffset", FilterKind::Offset},
        {"feFlood", FilterKind::Flood},
        {"feComposite", FilterKind::Composite},
        {"feMerge", FilterKind::Merge},
        {"feBlend", FilterKind::Blend},
        {"feMorphology", FilterKind::Morphology},
        {"feComponentTransfer", FilterKind::ComponentTransfer},
        {"feTile", FilterKind::Tile},
        {"feDisplacementMap", FilterKind::DisplacementMap},
        {"feTurbulence", FilterKind::Turbulence},
        {"feConvolveMatrix", FilterKind::ConvolveMatrix},
        {"feDiffuseLighting", FilterKind::Lighting},
        {"feSpecularLighting", FilterKind::Lighting},
        {"feImage", FilterKind::Image}};
    // Anything but an explicit sRGB on the filter, an absent value included, means linear. Each
    // primitive may override this with sRGB or linearRGB and otherwise inherits it.
    bool linear = OwnProperty(filter, "color-interpolation-filters") != "sRGB";
    FilterGraph graph;
    graph.bounding_box =
        std::string_view(filter.attribute("primitiveUnits").value()) == "objectBoundingBox";
    // Maps result names to primitive indices, and std::less<> lets a string_view look names up
    // without building a string. A later result of the same name replaces the earlier one for the
    // primitives after it.
    std::map<std::string, int, std::less<>> named;
    auto input = [&](pugi::xml_node n, const char* attribute) {
        std::string_view in = Trim(n.attribute(attribute).value());
        // An absent in reads the previous primitive's result, or the source art for the first
        // primitive: the third primitive with no in reads index 1. Merge nodes are resolved before
        // their feMerge is added, so they see the primitive before it.
        int previous = graph.primitives.empty() ? kSourceGraphic : int(graph.primitives.size()) - 1;
        if (in.empty()) return previous;
        if (in == "SourceGraphic") return kSourceGraphic;
        if (in == "SourceAlpha") return kSourceAlpha;
        // Only SourceGraphic, SourceAlpha and earlier result names resolve; the other standard
        // inputs are refused by name.
        if (in == "BackgroundImage" || in == "BackgroundAlpha" || in == "FillPaint" ||
            in == "StrokePaint")
            Fail(n, "the filter input " + std::string(in) + " is not supported");
        auto it = named.find(in);
        if (it == named.end())
            Fail(n, "the filter input " + std::string(in) + " names no earlier result");
        return it->second;
    };
    for (pugi::xml_node n : filter.children()) {
        // Text, comments and descriptive elements are passed over, and any other element must be a
        // known primitive.
        if (n.type() != pugi::node_element || Skipped(LocalName(n))) continue;
        auto kind = kinds.find(LocalName(n));
        if (kind == kinds.end())
            Fail(n, "the filter primitive " + std::string(LocalName(n)) + " is not supported");
        // The check runs before adding, so exactly kMaxPrimitives primitives are allowed and the
        // next one is refused.
        if (graph.primitives.size() >= kMaxPrimitives)
            Fail(n, "filters of more than " + std::to_string(kMaxPrimitives) +
                        " primitives are not supported");
        FilterPrimitive p;
        p.kind = kind->second;
        std::string_view space = OwnProperty(n, "color-interpolation-filters");
        p.linear = space == "sRGB" ? false : space == "linearRGB" ? true : linear;
        if (p.kind == FilterKind::Merge) {
            for (pugi::xml_node m : n.children())
                if (m.type() == pugi::node_element && LocalName(m) == "feMergeNode")
                    p.in.push_back(input(m, "in"));
        } else if (p.kind == FilterKind::Image) {
            // The primitive keeps its target's index in images, which ties it to the element
            // pushed next.
            p.image = images->size();
            images->push_back(ImageTarget(n));
        } else if (p.kind != FilterKind::Flood && p.kind != FilterKind::Turbulence) {
            p.in.push_back(input(n, "in"));
        }
        // These combine two inputs, and an absent in2 also reads the previous result.
        if (p.kind == FilterKind::Composite || p.kind == FilterKind::Blend ||
            p.kind == FilterKind::DisplacementMap)
            p.in.push_back(input(n, "in2"));
        const Attributes a(n, *ScopeFor(n));
        const char* names[] = {"x", "y", "width", "height"};
        std::optional<double>* values[] = {&p.subregion.x, &p.subregion.y, &p.subregion.width,
                                           &p.subregion.height};
        // Only the subregion values that are present get set. Under objectBoundingBox they are
        // fractions; otherwise they are lengths, with x and width on the X axis and y and height
        // on Y.
        for (size_t i = 0; i < 4; ++i)
            if (a.Get(Ns::None, names[i]))
                *values[i] = graph.bounding_box
                                 ? Fraction(n, a, names[i])
                                 : Length(n, a, names[i], i % 2 == 0 ? Axis::X : Axis::Y, 0, ctx);
        ReadPrimitive(n, p, ctx);
        std::string_view result = Trim(n.attribute("result").value());
        graph.primitives.push_back(std::move(p));
        // The result is named only after its primitive is added, so a primitive's in cannot
        // resolve to its own result, only to an earlier holder of that name.
        if (!result.empty()) named[std::string(result)] = int(graph.primitives.size()) - 1;
    }
    return graph;
}

} // namespace qmio::svgread
