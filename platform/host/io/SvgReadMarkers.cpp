// Markers: the art of a marker element drawn at the vertices of paths, lines, polylines and
// polygons (the first vertex of the whole path takes marker-start, the last marker-end, the
// others marker-mid), each a group of the marker's content turned along the path as orient
// asks, scaled by the stroke width unless the marker is in user units, and clipped to the
// marker's box unless its overflow shows.
#include <cmath>

#include "SvgNames.h"
#include "SvgNumbers.h"
#include "SvgReader.h"

namespace qmio::svgread {

namespace {

Point Minus(Point a, Point b) {
    return {a.h - b.h, a.v - b.v};
}

bool Zero(Point d) {
    return d.h == 0 && d.v == 0;
}

// The direction in which the curve from a to b leaves a and arrives at b: along its control
// points, or its chord where they sit on the anchors.
Point Leaving(const Segment& a, const Segment& b) {
    for (Point d : {Minus(a.out, a.p), Minus(b.in, a.p), Minus(b.p, a.p)})
        if (!Zero(d)) return d;
    return {};
}

Point Arriving(const Segment& a, const Segment& b) {
    for (Point d : {Minus(b.p, b.in), Minus(b.p, a.out), Minus(b.p, a.p)})
        if (!Zero(d)) return d;
    return {};
}

// The angle of a vertex: along the path where one side has a direction, else halfway
// between the two.
double Angle(Point in, Point out) {
    if (Zero(in) && Zero(out)) return 0;
    if (Zero(in)) return std::atan2(out.v, out.h);
    if (Zero(out)) return std::atan2(in.v, in.h);
    double a = std::atan2(in.v, in.h), b = std::atan2(out.v, out.h);
    if (b - a > M_PI) b -= 2 * M_PI;
    if (a - b > M_PI) a -= 2 * M_PI;
    return (a + b) / 2;
}

// The vertices of subpaths in order; a closed subpath ends where it began, a vertex more.
std::vector<MarkerVertex> Vertices(const std::vector<Subpath>& subpaths) {
    std::vector<MarkerVertex> vertices;
    for (const Subpath& sp : subpaths) {
        const std::vector<Segment>& s = sp.segments;
        size_t n = s.size();
        if (n == 0) continue;
        Point closing_in = sp.closed ? Arriving(s[n - 1], s[0]) : Point{};
        for (size_t i = 0; i < n; ++i) {
            Point in = i > 0 ? Arriving(s[i - 1], s[i]) : closing_in;
            Point out = i + 1 < n   ? Leaving(s[i], s[i + 1])
                        : sp.closed ? Leaving(s[i], s[0])
                                    : Point{};
            vertices.push_back({s[i].p, Angle(in, out)});
        }
        if (sp.closed) vertices.push_back({s[0].p, vertices[vertices.size() - n].angle});
    }
    return vertices;
}

// An orient angle in radians: degrees unless it names its unit.
bool ParseOrient(std::string_view text, double* radians) {
    static const struct {
        std::string_view unit;
        double radians;
    } kUnits[] = {{"deg", M_PI / 180}, {"rad", 1}, {"grad", M_PI / 200}, {"turn", 2 * M_PI}};
    for (const auto& u : kUnits)
        if (text.ends_with(u.unit)) {
            double v;
            if (!ParseNumber(text.substr(0, text.size() - u.unit.size()), &v)) return false;
            *radians = v * u.radians;
            return true;
        }
    double v;
    if (!ParseNumber(text, &v)) return false;
    *radians = v * M_PI / 180;
    return true;
}

Matrix Rotation(double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

} // namespace

void Reader::MarkedShape(pugi::xml_node node, const Attributes& a, std::string_view local,
                         ArtRef parent, const Context& ctx) {
    ArtRef group = NewArtIn(ArtType::Group, parent, node);
    Common(group, node, a, ctx.style, ctx.ns, false);
    Context shape = ctx;
    shape.style.opacity = 1; // the group's
    shape.style.marker_start.clear();
    shape.style.marker_mid.clear();
    shape.style.marker_end.clear();
    Shape(node, a, local, group, shape);
    std::string made;
    std::string_view d = local == "path" ? a.Text(Ns::None, "d")
                                         : std::string_view(made = ShapeData(node, a, local, ctx));
    std::vector<Subpath> subpaths;
    std::string error;
    if (Trim(d).empty() || !ParsePathData(d, &subpaths, &error)) return; // draws nothing
    std::vector<MarkerVertex> vertices = Vertices(subpaths);
    const size_t mids = vertices.size() > 2 ? vertices.size() - 2 : 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (i == 0 && !ctx.style.marker_start.empty())
            PlaceMarker(node, ctx.style.marker_start, vertices[i], true, group, ctx);
        if (i > 0 && i + 1 < vertices.size() && !ctx.style.marker_mid.empty()) {
            // What the first mid marker took is counted for all of them before the others
            // are built, and not again as each is.
            size_t points = shown_points_, elements = shown_by_uses_;
            PlaceMarker(node, ctx.style.marker_mid, vertices[i], false, group, ctx);
            if (i > 1) {
                shown_points_ = points, shown_by_uses_ = elements;
            } else if (mids > 1) {
                const char* outer_shown_by = shown_by_;
                shown_by_ = "markers";
                CountMade(node, (shown_points_ - points) * (mids - 1), " show more than ",
                          " points of paths and text");
                shown_by_uses_ += (shown_by_uses_ - elements) * (mids - 1);
                if (shown_by_uses_ > kMaxObjects)
                    Fail(node, "markers show more than 1000000 elements");
                shown_by_ = outer_shown_by;
            }
        }
        if (i + 1 == vertices.size() && !ctx.style.marker_end.empty())
            PlaceMarker(node, ctx.style.marker_end, vertices[i], false, group, ctx);
    }
}

void Reader::PlaceMarker(pugi::xml_node node, const std::string& value, const MarkerVertex& vertex,
                         bool start, ArtRef group, const Context& ctx) {
    pugi::xml_node marker = EffectElement(node, value, "marker");
    if (!marker) return;
    const Namespaces* ns = ScopeFor(marker);
    Attributes ma(marker, *ns);
    double width = Length(marker, ma, "markerWidth", Axis::X, 3, ctx);
    double height = Length(marker, ma, "markerHeight", Axis::Y, 3, ctx);
    if (!(width > 0 && height > 0)) return; // draws nothing
    Matrix view{1, 0, 0, 1, 0, 0};
    if (const char* box = ma.Get(Ns::None, "viewBox")) {
        std::vector<double> b = Numbers(marker, box, 4, "viewBox");
        if (!(b[2] > 0 && b[3] > 0)) return; // draws nothing
        view = ViewBoxMatrix(b, width, height, Trim(ma.Text(Ns::None, "preserveAspectRatio")));
    }
    std::string_view orient = Trim(ma.Text(Ns::None, "orient"));
    double angle = 0;
    if (orient == "auto" || orient == "auto-start-reverse")
        angle = vertex.angle + (start && orient == "auto-start-reverse" ? M_PI : 0);
    else if (!orient.empty() && !ParseOrient(orient, &angle))
        angle = 0;
    double scale =
        ma.Text(Ns::None, "markerUnits") == "userSpaceOnUse" ? 1 : ctx.style.stroke_width;
    Point ref = Apply(view, {Length(marker, ma, "refX", Axis::X, 0, ctx),
                             Length(marker, ma, "refY", Axis::Y, 0, ctx)});
    // The marker's viewport on the page, its reference point on the vertex.
    Matrix place = Multiply(
        ctx.ctm, Multiply(Translation(vertex.p.h, vertex.p.v),
                          Multiply(Rotation(angle),
                                   Multiply(Scaling(scale, scale), Translation(-ref.h, -ref.v)))));
    CheckMatrix(place, node);
    ArtRef art = NewArtIn(ArtType::Group, group, marker);
    std::string_view overflow = OwnProperty(marker, "overflow");
    if (overflow != "visible" && overflow != "auto") {
        ArtRef clip = NewArtIn(ArtType::Path, art, marker);
        Segment corners[4];
        Point points[4] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
        for (int i = 0; i < 4; ++i) {
            Point p = Page(place, points[i], node);
            corners[i] = {p, p, p, true};
        }
        Check(SetSegments(*doc_, clip, 0, 4, corners), node, "a bad marker box");
        SetClosed(*doc_, clip, true);
        PathStyle style;
        style.clip = true;
        Check(SetStyle(*doc_, clip, style), node, "a bad marker box");
        EditArt(*doc_, art)->clipped = true;
    }
    Context c = ctx;
    c.ns = ns;
    ++c.depth;
    c.ctm = Multiply(place, view);
    const SvgStyle* outer_context = context_;
    context_ = &ctx.style;
    c.style = Cascade(marker, ma, root_style_);
    effects_.insert(marker.internal_object());
    // Its art is read again at every vertex, and counts as what uses show.
    bool counting = expanding_.insert(marker.internal_object()).second;
    const char* outer_shown_by = shown_by_;
    shown_by_ = "markers";
    Fill(marker, ma, art, c);
    shown_by_ = outer_shown_by;
    if (counting) expanding_.erase(marker.internal_object());
    effects_.erase(marker.internal_object());
    context_ = outer_context;
}

} // namespace qmio::svgread
