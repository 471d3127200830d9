// The host's Offset Path: a filled area grown or shrunk by a distance, with round, bevel or
// miter joins. Filled areas come from Clipper with outer contours counter-clockwise (its
// positive orientation, y upwards) and holes clockwise: the area lies to the left of every
// edge, so moving each contour to its right grows the area, and to its left shrinks it.
#include "ThreadedSteps.h"

#include <cmath>
#include <utility>

namespace qmgeo {

using qmdoc::ArtRef;
using qmdoc::Document;
using qmdoc::Status;

namespace {

// The raw outlines of the moved contours; the area they wind round positively is the result.
// The contours of a large region are moved on threads, each outline keeping its place.
cl::Paths RawOffsetRegion(const cl::Paths& region, double offset, Joins joins) {
    cl::Paths raw(region.size());
    RunInParts(region.size(), kContoursWorthAThread, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            Polyline line;
            line.reserve(region[k].size());
            for (const cl::IntPoint& p : region[k])
                line.push_back(FromClipper(p));
            raw[k] = RawOffset(WithoutRepeats(line, true), offset, joins);
        }
    });
    return raw;
}

// The area raw outlines wind round positively, as contours. A single convex outline running
// counter-clockwise, as an outward offset of a convex shape is, is that area already.
Contours PositiveContours(const cl::Paths& raw) {
    if (raw.size() != 1 || !IsConvex(raw[0]) || !cl::Orientation(raw[0]))
        return ToContours(cl::ctUnion, raw, {}, cl::pftPositive);
    cl::Path kept;
    for (const cl::IntPoint& p : raw[0])
        if (kept.empty() || !(p == kept.back())) kept.push_back(p);
    while (kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    return {Oriented(kept, true)};
}

// A star of 16,000 points joined across fills a disc cut by as many notches, each 0.16 pt wide
// at the rim and reaching the centre: the sweep spent half a minute on the crossings of their
// moved sides, and the frame came out with more points than a path holds. The deep part of a notch
// between straight sides, where it is narrower than cut, lies within the grown area, and so does
// the offset of it, but for a rim at most kTolerance deep beyond the cut: the offset round a point
// of the cut lies within sqrt(offset^2 + cut^2 / 4) of the cut's ends. Filling it first spares
// those crossings.
double NotchCut(double offset) {
    return 2 * std::sqrt(2 * offset * kTolerance + kTolerance * kTolerance) * kScale;
}

// Whether the corner v between straight sides from a and to b is a notch (the area lies left,
// so it turns right) deeper than eight times cut where cut wide; if so, the ends of the cut
// replace v, or nothing does where the mouth itself is narrower.
bool CutNotch(const cl::IntPoint& a, const cl::IntPoint& v, const cl::IntPoint& b, double cut,
              cl::Path* out) {
    const double ax = double(a.X - v.X), ay = double(a.Y - v.Y);
    const double bx = double(b.X - v.X), by = double(b.Y - v.Y);
    if (!(ax * by - ay * bx > 0)) return false;
    const double t = std::min(1.0, cut / std::hypot(bx - ax, by - ay));
    if (!(t * (std::hypot(ax, ay) + std::hypot(bx, by)) > 8 * cut)) return false;
    if (t < 1) {
        out->push_back(
            {v.X + cl::cInt(std::llround(t * ax)), v.Y + cl::cInt(std::llround(t * ay))});
        out->push_back(
            {v.X + cl::cInt(std::llround(t * bx)), v.Y + cl::cInt(std::llround(t * by))});
    }
    return true;
}

// Fills the area's long narrow notches to where they are cut wide, when it has so many that
// their crossings would cost more than the sweep of the rest; with fewer, the area stays as it
// is and the frame as the plain offset makes it. Cutting a notch winds its contour once more
// round the part cut off, and the positive area takes that part in. Neighbouring corners are
// not both cut, so each part is one triangle.
void FillPackedNotches(cl::Paths* region, double offset) {
    constexpr std::size_t kPackedNotches = 500;
    const double cut = NotchCut(offset);
    cl::Paths filled(region->size());
    std::size_t notches = 0;
    for (std::size_t k = 0; k < region->size(); ++k) {
        const cl::Path& contour = (*region)[k];
        const std::size_t n = contour.size();
        bool first_cut = false, last_cut = false;
        for (std::size_t i = 0; i < n; ++i) {
            const bool beside_cut = last_cut || (i == n - 1 && first_cut);
            last_cut = n > 3 && !beside_cut &&
                       CutNotch(contour[(i + n - 1) % n], contour[i], contour[(i + 1) % n], cut,
                                &filled[k]);
            if (!last_cut) filled[k].push_back(contour[i]);
            if (i == 0) first_cut = last_cut;
            notches += last_cut;
        }
    }
    if (notches >= kPackedNotches) *region = PositiveArea(filled);
}

// Round joins far out take many points each, and every arc crosses the arcs of all corners
// within the offset's reach: an 8,000-point zigzag grown by 16,000 pt drew millions of points
// and tens of millions of crossings. An area grown (or shrunk) by r and then by the rest is the
// area grown by the whole, as discs add up, and the small first step fills the narrow gaps
// most such corners lie in, so the second draws arcs at few. Each step keeps its arcs within
// the tolerance, the two together within twice it. Offsets whose joins take few points are
// made in one step as before. Packed notches are filled first.
cl::Paths OffsetArea(cl::Paths region, double offset, Joins joins) {
    if (offset > 0) FillPackedNotches(&region, offset);
    constexpr double kJoinPoints = 200000;
    double turn = 0, points = 0;
    for (const cl::Path& contour : region) {
        turn += RoundJoinTurn(contour, offset);
        points += double(contour.size());
    }
    const double budget = kJoinPoints + 4 * points;
    if (joins.join != qmdoc::LineJoin::Round || turn * ArcPointsPerTurn(offset) <= budget)
        return RawOffsetRegion(region, offset, joins);
    const double first = std::copysign(RadiusOfArcPointsPerTurn(budget / 2 / turn), offset);
    if (!(std::fabs(first) < std::fabs(offset))) return RawOffsetRegion(region, offset, joins);
    return RawOffsetRegion(PositiveArea(RawOffsetRegion(region, first, joins)), offset - first,
                           joins);
}

struct Offsetting {
    ArtRef source;
    Contours result;
};

Status Apply(Document& doc, const std::vector<Offsetting>& work) {
    for (const Offsetting& item : work) {
        qmdoc::PathStyle style = qmdoc::GetStyle(doc, item.source);
        style.clip = false;
        ArtRef made;
        Status status =
            MakeShape(doc, item.result, style, qmdoc::PaintOrder::Above, item.source, &made);
        if (status != Status::Ok) return status;
        SetSelected(doc, item.source, false);
    }
    return Status::Ok;
}

} // namespace

Status OffsetSelection(Document& doc, double offset, qmdoc::LineJoin join, double miter_limit,
                       const Progress& progress) {
    bool known_join = join == qmdoc::LineJoin::Round || join == qmdoc::LineJoin::Bevel ||
                      join == qmdoc::LineJoin::Miter;
    if (!(std::fabs(offset) <= kMaxCoordinate) || std::isnan(miter_limit) || !known_join)
        return Status::BadParameter;
    const std::vector<ArtRef> shapes = SelectedShapes(doc, false);
    std::vector<Offsetting> work(shapes.size());
    Steps steps(progress, long(shapes.size()));
    const Document& reading = doc;
    Status status = StepThrough<NoState>(&steps, shapes.size(), [&](std::size_t i, NoState&) {
        cl::Paths region;
        if (!FilledRegion(reading, shapes[i], &region)) return Status::BadParameter;
        if (offset != 0) region = OffsetArea(std::move(region), offset, {join, miter_limit});
        work[i] = {shapes[i], PositiveContours(region)};
        return CheckContours(work[i].result);
    });
    if (status != Status::Ok) return status;
    return AllOrNothing(doc, [&] { return Apply(doc, work); });
}

} // namespace qmgeo
