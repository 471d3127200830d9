// What the geometry files share: outlines as Clipper polygons, the art an operation works on,
// and the making of result objects. Not for use outside the geometry library.
#pragma once

#include "PathGeometry.h"

#include <polyclipping/clipper.hpp>

#include <unordered_map>
#include <vector>

namespace qmgeo {

namespace cl = ClipperLib;

// Clipper works in integers: a thousandth of a point. Coordinates are kept within the range
// where Clipper's arithmetic stays in 64 bits.
constexpr double kScale = 1000;
constexpr double kMaxCoordinate = 1e6;

using Polyline = std::vector<qmdoc::Point>;

// The polyline of a path's curves within tolerance; closed: the closing curve too (the first
// point is not repeated). False when a coordinate is not finite or beyond kMaxCoordinate.
bool FlattenOutline(const std::vector<qmdoc::Segment>& segments, bool closed, double tolerance,
                    Polyline* out);

cl::IntPoint ToClipper(qmdoc::Point p);
qmdoc::Point FromClipper(const cl::IntPoint& p);
cl::Path ToClipper(const Polyline& line);

// Whether a closed contour is a convex polygon running round once (repeated points aside): the
// area it fills is then itself, by either rule.
bool IsConvex(const cl::Path& contour);

// The area a path or compound path fills (open paths as if closed), by its fill rule, as
// Clipper polygons: outer contours of positive orientation, holes negative. False for a
// coordinate out of range.
bool FilledRegion(const qmdoc::Document& doc, qmdoc::ArtRef art, cl::Paths* region);

// The area a closed contour fills by the non-zero rule when it winds round one point more than
// once, every edge turning round it the same way (a star of points joined every k-th), in
// sweeps of a few edges each; false, with nothing made, for any other contour.
bool FillWoundContour(const cl::Path& contour, cl::Paths* region);

// The selected paths (outside compound paths) and compound paths with a selected member or a
// selected ancestor, or selected themselves, in tree order (front to back), each once.
std::vector<qmdoc::ArtRef> SelectedShapes(const qmdoc::Document& doc, bool with_groups);

// Clipper's operation on two sets of polygons, each filled by the non-zero rule.
cl::Paths Combine(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip);

inline bool IsFilled(const qmdoc::PathStyle& style) {
    return style.fill_paint && style.fill.color.kind != qmdoc::ColorKind::None;
}

// Sets or clears the selected bit of art and everything below it.
void SetSelected(qmdoc::Document& doc, qmdoc::ArtRef art, bool selected);

// The result of Clipper's operation ready to become art: each outer contour followed by its
// holes, outer contours clockwise (y upwards), holes counter-clockwise, in points.
using Contours = std::vector<Polyline>;
Contours ToContours(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip = {},
                    cl::PolyFillType fill = cl::pftNonZero);
// The contour in points, running clockwise (y upwards) or counter-clockwise.
Polyline Oriented(const cl::Path& path, bool clockwise);
// The same of the polygons already given to clipper.
Contours ToContours(cl::Clipper& clipper, cl::ClipType type = cl::ctUnion,
                    cl::PolyFillType fill = cl::pftNonZero);
// Holes to add to an outer contour of Clipper's result, beside its own, by outer contour.
using ExtraHoles = std::unordered_map<const cl::PolyNode*, std::vector<const cl::PolyNode*>>;
// Appends outer and its holes (its own, then extra ones), then the same for every outer contour
// inside those holes.
void AddOuter(const cl::PolyNode& outer, const ExtraHoles& extra, Contours* contours);
// The union of regions (each filled by the non-zero rule), as ToContours gives it, in far less
// time for many regions side by side: parts of up to per_part regions are united first.
Contours UniteRegions(const std::vector<const cl::Paths*>& regions, std::size_t per_part = 256);
// TooManySegments when a contour has more points than a path holds.
qmdoc::Status CheckContours(const Contours& contours);

// A new path (one contour) or compound path (several) with style, placed by order and prep,
// selected with its members. Nothing is made for no contours (*made null).
qmdoc::Status MakeShape(qmdoc::Document& doc, const Contours& contours,
                        const qmdoc::PathStyle& style, qmdoc::PaintOrder order, qmdoc::ArtRef prep,
                        qmdoc::ArtRef* made);

// Steps through a long operation: reports how far it is (once a hundredth of the total at
// most) and answers false when the caller asks it to stop.
class Steps {
  public:
    Steps(const Progress& progress, long total) : progress_(progress), total_(total) {}
    bool Next() {
        ++done_;
        if (progress_.report && total_ > 0 && done_ * 100 / total_ != shown_) {
            shown_ = done_ * 100 / total_;
            progress_.report(progress_.context, done_, total_);
        }
        return !(progress_.stop && progress_.stop(progress_.context));
    }

  private:
    const Progress& progress_;
    long total_, done_ = 0, shown_ = -1;
};

// Runs change; when it fails (or throws) the document is brought back to how it was before.
template <class Change> qmdoc::Status AllOrNothing(qmdoc::Document& doc, Change change) {
    qmdoc::Snapshot before = qmdoc::TakeSnapshot(doc);
    qmdoc::Status status;
    try {
        status = change();
    } catch (...) {
        qmdoc::Restore(doc, before);
        throw;
    }
    if (status != qmdoc::Status::Ok) qmdoc::Restore(doc, before);
    return status;
}

// ---- Raw outlines ---------------------------------------------------------------------------
// An offset or a stroke outline is first drawn raw: each edge moved sideways, a join on the
// outer side of each turn, a detour through the corner on the inner side. The raw outline
// crosses itself; the area it winds round a positive number of times is the shape.

struct Joins {
    qmdoc::LineJoin join = qmdoc::LineJoin::Miter;
    // A miter whose tip lies further out, in widths, is cut as a bevel; limits below 1 bevel
    // every corner, and limits above 500 count as 500.
    double miter_limit = 4;
};

// The line without repeated points (and, closed, without a last point equal to the first).
Polyline WithoutRepeats(const Polyline& line, bool closed);

// The closed line (no repeated points) moved by delta to the right of its direction of travel
// (to the left when negative).
cl::Path RawOffset(const Polyline& line, double delta, Joins joins);
// The outline of an open line's stroke (at least two points, none repeated): its right side
// out, the cap, its left side back, the other cap.
cl::Path RawStroke(const Polyline& line, double half_width, Joins joins, qmdoc::LineCap cap);
// The mark a stroke of no length leaves at p: a disc for round caps, a square along direction
// for projecting ones, nothing for butt caps.
cl::Paths Dot(qmdoc::Point p, qmdoc::Point direction, double half_width, qmdoc::LineCap cap);
// The corners of a round cap's disc of radius: within kTolerance of the circle, a multiple of
// four, so that one lies at each extreme.
int DiscCorners(double radius);

// The angle the round joins of the contour's raw offset by delta turn through in all, and the
// points an arc of radius takes a radian (the inverse: the radius that takes so many).
double RoundJoinTurn(const cl::Path& contour, double delta);
double ArcPointsPerTurn(double radius);
double RadiusOfArcPointsPerTurn(double points);

// The area raw outlines wind round a positive number of times.
cl::Paths PositiveArea(const cl::Paths& raw);

} // namespace qmgeo
