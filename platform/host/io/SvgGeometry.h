// SVG geometry: transform lists, path data (every command, arcs as Béziers) and the basic
// shapes as path data, in the element's own user space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"

namespace qmio {

// m after n: (m * n)(p) = m(n(p)).
qmdoc::Matrix Multiply(const qmdoc::Matrix& m, const qmdoc::Matrix& n);
qmdoc::Point Apply(const qmdoc::Matrix& m, qmdoc::Point p);
// False when m cannot be inverted.
bool Invert(const qmdoc::Matrix& m, qmdoc::Matrix* inverse);
qmdoc::Matrix Translation(double x, double y);
qmdoc::Matrix Scaling(double x, double y);
// What maps a viewBox {x, y, width, height} onto a viewport of w by h at the origin, as its
// preserveAspectRatio value asks (scaled alike both ways, centred, unless it says otherwise).
qmdoc::Matrix ViewBoxMatrix(const std::vector<double>& box, double w, double h,
                            std::string_view aspect);
// The y-flip between SVG user space (y down) and the page (y up).
constexpr qmdoc::Matrix kFlip{1, 0, 0, -1, 0, 0};

// A transform attribute: matrix, translate, scale, rotate, skewX, skewY. False when malformed.
bool ParseTransform(std::string_view text, qmdoc::Matrix* matrix);

struct Subpath {
    std::vector<qmdoc::Segment> segments;
    bool closed = false;
};

// Path data into subpaths, which are reused (their storage, not their content) to spare
// allocations path after path. A closed subpath whose last anchor lands on its first keeps one
// anchor there. False with a reason on malformed data.
bool ParsePathData(std::string_view d, std::vector<Subpath>* subpaths, std::string* error);

// The shapes as path data (numbers in full precision); empty when the shape draws nothing.
std::string RectPathData(double x, double y, double w, double h, double rx, double ry);
std::string EllipsePathData(double cx, double cy, double rx, double ry);

struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x0 <= x1, y0 <= y1
};
// Bounds of Bézier subpaths, tight to the curves. False when there are no anchors.
bool CurveBounds(const std::vector<Subpath>& subpaths, Box* bounds);

} // namespace qmio
