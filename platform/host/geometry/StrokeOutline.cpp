// Strokes as filled shapes: the host's outline-stroke command.
#include "ThreadedSteps.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace qmgeo {

using qmdoc::ArtRef;
using qmdoc::Document;
using qmdoc::Point;
using qmdoc::Status;

namespace {

// More dashes than this along one outline are refused rather than drawn.
constexpr double kMaxDashes = 1e6;
// An outline holding more points than a drawing may show is refused before it is made.
constexpr double kMaxOutlinePoints = double(qmdoc::kExpandedBudget.points);

struct Line {
    Polyline points;
    bool closed = false;
};

// The areas a stroke is made of before they are united.
using Regions = std::vector<cl::Paths>;

// A dash: its points, and the direction of the outline where it starts (what a dash of no
// length is capped along).
struct Dash {
    Polyline points;
    Point direction;
};

Point Unit(Point from, Point to) {
    double dx = to.h - from.h, dy = to.v - from.v, length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

double Distance(Point a, Point b) {
    return std::hypot(b.h - a.h, b.v - a.v);
}

double Length(const Line& line) {
    double length = 0;
    std::size_t n = line.points.size(), edges = line.closed ? n : n - 1;
    for (std::size_t i = 0; i < edges; ++i)
        length += Distance(line.points[i], line.points[(i + 1) % n]);
    return length;
}

// The dash array as drawn: an odd count of entries is gone through twice, so that on and off
// alternate. Negative or unusable entries, or no length at all, draw solid (empty result).
std::vector<double> Pattern(const qmdoc::StrokeStyle& stroke) {
    std::vector<double> pattern = stroke.dash;
    for (double entry : pattern)
        if (!(entry >= 0) || !std::isfinite(entry)) return {};
    if (!(std::accumulate(pattern.begin(), pattern.end(), 0.0) > 0)) return {};
    if (pattern.size() % 2) pattern.insert(pattern.end(), stroke.dash.begin(), stroke.dash.end());
    return pattern;
}

// The fewest points one dash's piece of outline has: a disc for round caps, four corners else.
double PiecePoints(const qmdoc::StrokeStyle& stroke) {
    return stroke.cap == qmdoc::LineCap::Round ? DiscCorners(stroke.width / 2) : 4;
}

// The fewest points a round-capped dash adds to the one contour it makes with its neighbours
// when every gap is shorter than the width: where its caps cross theirs, above and below, and
// the corners of its caps between those crossings. 0 when the dashes stand apart.
double JoinedPiecePoints(const std::vector<double>& pattern, const qmdoc::StrokeStyle& stroke) {
    double widest = 0, narrowest = stroke.width;
    for (std::size_t k = 1; k < pattern.size(); k += 2) {
        widest = std::max(widest, pattern[k]);
        narrowest = std::min(narrowest, pattern[k]);
    }
    if (stroke.cap != qmdoc::LineCap::Round || !(widest < stroke.width)) return 0;
    constexpr double kTurn = 2 * std::numbers::pi;
    double shown = kTurn / 2 - 2 * std::acos(narrowest / stroke.width); // of a cap, each side
    return 2 + 2 * std::max(0.0, std::floor(PiecePoints(stroke) * shown / kTurn) - 1);
}

// Whether the dashes of line fit what an outline may hold, counted before any is made: a
// contour of dashes that run together holds at most kMaxSegments points, and the whole outline
// at most kMaxOutlinePoints (points counts the pieces of the lines before).
qmdoc::Status CheckDashCount(const Line& line, const std::vector<double>& pattern,
                             const qmdoc::StrokeStyle& stroke, double* points) {
    double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    double dashes = std::ceil(Length(line) / period * double(pattern.size()) / 2) + 1;
    *points += dashes * PiecePoints(stroke);
    if (!(dashes * 2 <= kMaxDashes) || !(*points <= kMaxOutlinePoints))
        return Status::BadParameter;
    if (dashes * JoinedPiecePoints(pattern, stroke) > qmdoc::kMaxSegments)
        return Status::TooManySegments;
    return Status::Ok;
}

// Cuts line (at least two points, none repeated) into the dashes of pattern, starting offset
// along it.
void CutDashes(const Line& line, const std::vector<double>& pattern, double offset,
               std::vector<Dash>* dashes) {
    double period = std::accumulate(pattern.begin(), pattern.end(), 0.0);
    double phase = std::fmod(offset, period);
    if (phase < 0) phase += period;
    // An entry the offset ends exactly at is passed, unless it has no length (a dot).
    std::size_t k = 0;
    while (phase > pattern[k] || (phase == pattern[k] && pattern[k] > 0)) {
        phase -= pattern[k];
        k = (k + 1) % pattern.size();
    }
    double left = pattern[k] - phase;
    bool on = k % 2 == 0;
    const Polyline& p = line.points;
    std::size_t n = p.size(), edges = line.closed ? n : n - 1;
    if (on) dashes->push_back({{p[0]}, Unit(p[0], p[1])});
    for (std::size_t i = 0; i < edges; ++i) {
        Point a = p[i], b = p[(i + 1) % n], direction = Unit(a, b);
        double length = Distance(a, b), done = 0;
        while (length - done > left) {
            done += left;
            Point at{a.h + direction.h * done, a.v + direction.v * done};
            if (on)
                dashes->back().points.push_back(at);
            else
                dashes->push_back({{at}, direction});
            on = !on;
            k = (k + 1) % pattern.size();
            left = pattern[k];
        }
        left -= length - done;
        if (on) dashes->back().points.push_back(b);
    }
}

// The stroke of an open line, or of a dash; a line of no length leaves a dot.
cl::Paths OpenStroke(const Polyline& given, Point direction, const qmdoc::StrokeStyle& stroke) {
    Polyline line = WithoutRepeats(given, false);
    if (line.size() == 1) return Dot(line[0], direction, stroke.width / 2, stroke.cap);
    return PositiveArea(
        {RawStroke(line, stroke.width / 2, {stroke.join, stroke.miter_limit}, stroke.cap)});
}

// Each line's stroke on its own, and each dash a region of its own: the raw outlines of one
// may wind the other way round another's. points: the pieces' points so far, counted.
Status AddStroke(const Line& given, const qmdoc::StrokeStyle& stroke, Regions* regions,
                 double* points) {
    Line line{WithoutRepeats(given.points, given.closed), given.closed};
    std::vector<double> pattern = Pattern(stroke);
    if (line.points.size() == 1 || (pattern.empty() && !line.closed)) {
        regions->push_back(OpenStroke(line.points, {1, 0}, stroke));
    } else if (pattern.empty()) {
        Polyline back(line.points.rbegin(), line.points.rend());
        Joins joins{stroke.join, stroke.miter_limit};
        regions->push_back(PositiveArea({RawOffset(line.points, stroke.width / 2, joins),
                                         RawOffset(back, stroke.width / 2, joins)}));
    } else if (line.points.size() > 1) {
        if (Status status = CheckDashCount(line, pattern, stroke, points); status != Status::Ok)
            return status;
        std::vector<Dash> dashes;
        CutDashes(line, pattern, stroke.dash_offset, &dashes);
        for (const Dash& dash : dashes)
            regions->push_back(OpenStroke(dash.points, dash.direction, stroke));
    }
    return Status::Ok;
}

// The union of the strokes' regions: dashes lie side by side, which a single sweep pays for
// with time growing with the square of their count.
Contours Unite(const Regions& regions) {
    std::vector<const cl::Paths*> parts;
    for (const cl::Paths& region : regions)
        parts.push_back(&region);
    return UniteRegions(parts);
}

// The lines a path or compound path is stroked along, flattened.
bool StrokedLines(const Document& doc, ArtRef art, std::vector<Line>* lines) {
    auto add = [&](ArtRef path) {
        const qmdoc::Art* object = qmdoc::GetArt(doc, path);
        Line line{{}, object->closed};
        if (!FlattenOutline(object->path->segments, object->closed, kTolerance, &line.points))
            return false;
        lines->push_back(std::move(line));
        return true;
    };
    if (qmdoc::GetArt(doc, art)->type == qmdoc::ArtType::Path) return add(art);
    for (ArtRef member = qmdoc::FirstChild(doc, art); member;
         member = qmdoc::NextSibling(doc, member))
        if (!add(member)) return false;
    return true;
}

struct Outlining {
    ArtRef source;
    qmdoc::PathStyle style;
    Contours outline;
};

Status Apply(Document& doc, const std::vector<Outlining>& work) {
    for (const Outlining& item : work) {
        qmdoc::PathStyle style = item.style;
        style.fill_paint = true;
        style.fill = {item.style.stroke.color, item.style.stroke.overprint};
        style.stroke_paint = false;
        style.even_odd = false;
        ArtRef made;
        Status status =
            MakeShape(doc, item.outline, style, qmdoc::PaintOrder::Above, item.source, &made);
        if (status != Status::Ok) return status;
        if (!IsFilled(item.style)) {
            status = qmdoc::DisposeArt(doc, item.source);
            if (status != Status::Ok) return status;
            continue;
        }
        qmdoc::PathStyle fill = item.style;
        fill.stroke_paint = false;
        status = qmdoc::SetStyle(doc, item.source, fill);
        if (status != Status::Ok) return status;
        SetSelected(doc, item.source, true);
    }
    return Status::Ok;
}

} // namespace

Status StrokeArea(const std::vector<StrokeLine>& lines, const qmdoc::StrokeStyle& stroke,
                  double tolerance, std::vector<std::vector<Point>>* contours) {
    contours->clear();
    if (!(std::fabs(stroke.width) <= kMaxCoordinate) || !(tolerance > 0))
        return Status::BadParameter;
    if (!(stroke.width > 0)) return Status::Ok;
    Regions regions;
    double points = 0;
    for (const StrokeLine& given : lines) {
        Line line{{}, given.closed};
        if (given.segments.empty()) continue;
        if (!FlattenOutline(given.segments, given.closed, tolerance, &line.points))
            return Status::BadParameter;
        if (Status status = AddStroke(line, stroke, &regions, &points); status != Status::Ok)
            return status;
    }
    Contours outline = Unite(regions);
    if (Status status = CheckContours(outline); status != Status::Ok) return status;
    *contours = std::move(outline);
    return Status::Ok;
}

Status OutlineSelectedStrokes(Document& doc, const Progress& progress) {
    const std::vector<ArtRef> shapes = SelectedShapes(doc, false);
    std::vector<Outlining> work(shapes.size()); // a shape without a stroke to outline: no source
    Steps steps(progress, long(shapes.size()));
    const Document& reading = doc;
    Status status = StepThrough<NoState>(&steps, shapes.size(), [&](std::size_t i, NoState&) {
        const qmdoc::PathStyle& style = qmdoc::GetStyle(reading, shapes[i]);
        if (!style.stroke_paint || style.clip) return Status::Ok;
        if (!(std::fabs(style.stroke.width) <= kMaxCoordinate)) return Status::BadParameter;
        std::vector<Line> lines;
        if (!StrokedLines(reading, shapes[i], &lines)) return Status::BadParameter;
        Regions regions;
        double points = 0;
        for (const Line& line : lines) {
            Status status = style.stroke.width > 0
                                ? AddStroke(line, style.stroke, &regions, &points)
                                : Status::Ok;
            if (status != Status::Ok) return status;
        }
        work[i] = {shapes[i], style, Unite(regions)};
        return CheckContours(work[i].outline);
    });
    if (status != Status::Ok) return status;
    std::erase_if(work, [](const Outlining& item) { return !item.source; });
    return AllOrNothing(doc, [&] { return Apply(doc, work); });
}

} // namespace qmgeo
