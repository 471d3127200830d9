// The host's path geometry: flattening, areas and lengths, and the operations the host offers
// on a document's paths: pathfinder, offset and stroke outlines. Functions of their arguments
// only (no host, no suites); an operation on a document either succeeds or leaves the document
// as it was.
//
// Coordinates beyond a million points are refused (BadParameter).
//
// Results of the operations are polygons (curves flattened to within kTolerance), with outer
// contours clockwise and holes counter-clockwise in page coordinates (y upwards); they are
// selected, their member paths too.
#pragma once

#include "document/DocumentModel.h"

#include <vector>

namespace qmgeo {

// How far a flattened outline may lie from its curves in the operations below; with the
// rounding of the polygon work results stay within 0.01 pt of the exact shapes.
constexpr double kTolerance = 0.004;

// ---- Flattening -----------------------------------------------------------------------------

// corner: the point is an anchor whose segment is a corner.
struct FlatPoint {
    qmdoc::Point p;
    bool corner = false;
};

// The polyline through count anchors (count - 1 curves, from each anchor's out handle to the
// next one's in handle): every curve in pieces no longer than spacing whose points stay within
// tolerance of it. BadParameter for a count below 0, a spacing or tolerance that is not above
// 0, a coordinate that is not finite, or more points than the host makes (kMaxFlatPoints).
constexpr int kMaxFlatPoints = 1 << 22;
qmdoc::Status FlattenCurves(const qmdoc::Segment* segments, int count, double spacing,
                            double tolerance, std::vector<FlatPoint>* points);

// Signed area, positive for an outline that runs clockwise (y upwards); the curve from the last
// anchor back to the first always counts. Exact on the curves.
double PathArea(const std::vector<qmdoc::Segment>& segments);
// Length along the curves on pieces within flatness (above 0) of them; the closing curve counts
// only when closed. A flatness too fine to flatten with answers BadParameter.
qmdoc::Status PathLength(const std::vector<qmdoc::Segment>& segments, bool closed, double flatness,
                         double* length);

// ---- Strokes as areas -----------------------------------------------------------------------

// A line to stroke: its anchors, and whether it closes.
struct StrokeLine {
    std::vector<qmdoc::Segment> segments;
    bool closed = false;
};

// The area the stroke of lines covers (width, joins, caps, miter limit and dashes counted), its
// curves flattened within tolerance: each outer contour, clockwise with y upwards, followed by
// its holes. BadParameter for coordinates or a width beyond a million points, a tolerance that
// is not above 0, or more dashes than the host draws; TooManySegments for a contour over
// kMaxSegments points.
qmdoc::Status StrokeArea(const std::vector<StrokeLine>& lines, const qmdoc::StrokeStyle& stroke,
                         double tolerance, std::vector<std::vector<qmdoc::Point>>* contours);

// ---- Operations on a document ---------------------------------------------------------------
// A long operation tells how far it is, in steps of a total it fixes at its start, and asks
// once a step whether to stop; a stopped operation changes nothing and answers Cancelled.
// Either function may be null.
struct Progress {
    void (*report)(void* context, long done, long total) = nullptr;
    bool (*stop)(void* context) = nullptr;
    void* context = nullptr;
};

// Each works on the selection. A path in a compound path counts as its compound path; a
// selected group brings in the paths below it. Every operation computes its results before it
// changes anything; a result contour over kMaxSegments points is refused with TooManySegments.

enum class Pathfinder {
    Unite,          // one shape of everything, styled as the frontmost input
    BackMinusFront, // the backmost input less all the others, styled as it
    Merge,          // per fill colour, what shows of each filled input; no strokes
};
// The inputs are replaced by the results, which take the frontmost input's place; groups the
// inputs leave empty go too. Clipping paths clip their group's art and are not shapes of
// their own. Nothing selected: nothing happens.
qmdoc::Status RunPathfinder(qmdoc::Document& doc, Pathfinder operation,
                            const Progress& progress = {});

// A new object directly above each selected path or compound path: its filled area grown by
// offset points (shrunk when negative) with the join given (a miter beyond miter_limit, as a
// multiple of the offset, is cut as a bevel; limits below 1 bevel every corner, limits above
// 500 count as 500). Same style as its source, selected; the sources stay and are deselected.
// A source whose area shrinks away gets no object. BadParameter for an offset beyond
// a million points (or not a number), a miter limit that is not a number, an unknown join.
qmdoc::Status OffsetSelection(qmdoc::Document& doc, double offset, qmdoc::LineJoin join,
                              double miter_limit, const Progress& progress = {});

// The strokes of the selected paths and compound paths become filled shapes (width, joins,
// caps, miter limit and dashes counted), placed directly above their source. A source that is
// filled stays below its outline as a fill without stroke; one that is not goes. Sources
// without stroke paint, and clipping paths, are left alone.
qmdoc::Status OutlineSelectedStrokes(qmdoc::Document& doc, const Progress& progress = {});

} // namespace qmgeo
