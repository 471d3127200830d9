// Text on a path, which a text frame cannot hold, as the outlines of its glyphs: each glyph
// stands on the path at its middle's distance along it (from startOffset, moved back by the
// text's length where it is centred or ends there), turned with the path; glyphs whose middle
// falls off the path are not drawn, as SVG asks.
#include <algorithm>
#include <cmath>

#include "SvgNumbers.h"
#include "SvgReader.h"
#include "geometry/PathGeometry.h"
#include "geometry/TextOutline.h"

namespace qmio::svgread {

namespace {

// A path as a polyline with the distance along it at each point; subpaths follow each other,
// the moves between them not counted.
struct Track {
    std::vector<Point> points;
    std::vector<double> along;
    std::vector<bool> starts; // a subpath starts at the point: no piece leads to it
};

bool BuildTrack(const std::vector<Subpath>& subpaths, const Matrix& m, Track* track) {
    for (const Subpath& sp : subpaths) {
        std::vector<Segment> s = sp.segments;
        if (s.empty()) continue;
        for (Segment& x : s)
            x.p = Apply(m, x.p), x.in = Apply(m, x.in), x.out = Apply(m, x.out);
        if (sp.closed) s.push_back(s.front());
        std::vector<qmgeo::FlatPoint> flat;
        if (qmgeo::FlattenCurves(s.data(), int(s.size()), 1e9, 0.01, &flat) != Status::Ok)
            return false;
        for (size_t i = 0; i < flat.size(); ++i) {
            Point p = flat[i].p;
            double d = track->along.empty() ? 0 : track->along.back();
            if (i > 0) d += std::hypot(p.h - track->points.back().h, p.v - track->points.back().v);
            track->points.push_back(p);
            track->along.push_back(d);
            track->starts.push_back(i == 0);
        }
    }
    return !track->points.empty();
}

// The point at distance d along the track and the direction there; false off its ends.
bool At(const Track& t, double d, Point* p, double* angle) {
    if (d < 0 || d > t.along.back()) return false;
    size_t i = size_t(std::lower_bound(t.along.begin(), t.along.end(), d) - t.along.begin());
    if (i == 0) i = 1;
    while (i < t.points.size() && t.starts[i]) // a zero-length step to the next subpath
        ++i;
    if (i >= t.points.size()) return false;
    Point a = t.points[i - 1], b = t.points[i];
    double span = t.along[i] - t.along[i - 1];
    double f = span > 0 ? std::clamp((d - t.along[i - 1]) / span, 0.0, 1.0) : 0;
    *p = {a.h + (b.h - a.h) * f, a.v + (b.v - a.v) * f};
    *angle = std::atan2(b.v - a.v, b.h - a.h);
    return true;
}

} // namespace

void Reader::TextOnPath(pugi::xml_node node, const Attributes& a, pugi::xml_node on_path,
                        const TextData& data, ArtRef parent, const Context& ctx,
                        const Context& look) {
    const Namespaces* ns = ScopeFor(on_path);
    Attributes ta(on_path, *ns);
    std::string_view href = Trim(ta.Href());
    auto target = href.starts_with("#") ? ids_.find(href.substr(1)) : ids_.end();
    if (target == ids_.end()) return; // nothing to set the text on, as viewers show it
    pugi::xml_node path = target->second;
    if (!IsSvg(path, "path")) Fail(on_path, "text on anything but a path is not supported");
    Attributes pa(path, *ScopeFor(path));
    std::vector<Subpath> subpaths;
    std::string error;
    if (!ParsePathData(pa.Text(Ns::None, "d"), &subpaths, &error)) Fail(path, error);
    Matrix own{1, 0, 0, 1, 0, 0};
    if (const char* t = pa.Get(Ns::None, "transform")) own = Transform(path, t);
    Track track;
    if (!BuildTrack(subpaths, own, &track)) return; // an empty path holds no text
    // The glyphs along a straight baseline from 0, one line.
    TextData line = data;
    std::replace(line.text.begin(), line.text.end(), '\n', ' ');
    line.anchor = TextAnchor::Start;
    std::vector<qmgeo::GlyphOutline> glyphs;
    if (!qmgeo::OutlineText(line, &glyphs, &error)) Fail(node, error);
    double length = 0;
    for (const auto& g : glyphs)
        for (const auto& contour : g.contours)
            for (const Segment& s : contour)
                length = std::max(length, s.p.h);
    double start = 0;
    if (const char* offset = ta.Get(Ns::None, "startOffset")) {
        std::string_view text = Trim(offset);
        double v;
        if (text.ends_with('%') && ParseNumber(text.substr(0, text.size() - 1), &v))
            start = v / 100 * track.along.back();
        else
            start = Length(on_path, ta, "startOffset", Axis::Other, 0, look);
    }
    if (data.anchor == TextAnchor::Middle) start -= length / 2;
    if (data.anchor == TextAnchor::End) start -= length;
    std::vector<std::vector<Segment>> contours;
    Box bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const auto& g : glyphs) {
        double left = INFINITY, right = -INFINITY;
        for (const auto& contour : g.contours)
            for (const Segment& s : contour)
                left = std::min(left, s.p.h), right = std::max(right, s.p.h);
        double middle = (left + right) / 2;
        Point at;
        double angle;
        if (g.contours.empty() || !At(track, start + middle, &at, &angle)) continue;
        double c = std::cos(angle), k = std::sin(angle);
        // Text space is y-up, user space y-down.
        auto place = [&](Point p) {
            double x = p.h - middle, y = -p.v;
            Point u{at.h + x * c - y * k, at.v + x * k + y * c};
            bounds = {std::min(bounds.x0, u.h), std::min(bounds.y0, u.v),
                      std::max(bounds.x1, u.h), std::max(bounds.y1, u.v)};
            return Page(ctx.ctm, u, node);
        };
        for (const auto& contour : g.contours) {
            std::vector<Segment>& out = contours.emplace_back();
            for (const Segment& s : contour)
                out.push_back({place(s.p), place(s.in), place(s.out), s.corner});
        }
    }
    if (contours.empty()) return;
    PaintAlpha alpha;
    PathStyle style = BuildStyle(node, a, look, &bounds, false, &alpha);
    if (style.fill_paint && style.stroke_paint && (alpha.fill != 1 || alpha.stroke != 1))
        Fail(node, "semi-transparent text that is both filled and stroked is not supported");
    ArtRef art = NewArtIn(ArtType::CompoundPath, parent, node);
    for (const std::vector<Segment>& contour : contours) {
        if (contour.size() > size_t(kMaxSegments))
            Fail(node, "a path of more than 32767 points is not supported");
        ArtRef piece = NewArtIn(ArtType::Path, art, node, PaintOrder::InsideOnBottom);
        Check(SetSegments(*doc_, piece, 0, int(contour.size()), contour.data()), node,
              "a bad glyph outline");
        SetClosed(*doc_, piece, true);
    }
    Check(SetStyle(*doc_, art, style), node, "paint values out of range");
    Common(art, node, a, ctx.style, ctx.ns, true);
    EditArt(*doc_, art)->opacity *= style.fill_paint ? alpha.fill : alpha.stroke;
}

} // namespace qmio::svgread
