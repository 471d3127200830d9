// The area of a contour drawn round one point several times, as a star of many points joined
// every k-th is. One sweep over it meets every crossing of its edges at once, and Clipper's
// sweep orders the crossings of one scanbeam in time that grows far faster than their number:
// a 3,000-point star took it seconds, one of 10,000 points hours. Seen from a point that every
// edge turns round the same way, the contour's winding number is the sum of those of the
// triangles from the point to each edge, each 0 or 1 alike: the area it fills by the non-zero
// rule is the union of the triangles. United a few neighbours at a time, and those unions two
// by two, each sweep meets only the crossings of its own few.
#include "ThreadedSteps.h"

#include <cmath>
#include <numbers>

namespace qmgeo {

namespace {

constexpr std::size_t kTrianglesABatch = 32;

__int128 Cross(cl::IntPoint o, cl::IntPoint a, cl::IntPoint b) {
    return __int128(a.X - o.X) * (b.Y - o.Y) - __int128(a.Y - o.Y) * (b.X - o.X);
}

// The mean of the corners, when every edge turns round it the same way and all of them together
// more than once round.
bool WindingCentre(const cl::Path& contour, cl::IntPoint* centre) {
    double x = 0, y = 0;
    for (const cl::IntPoint& p : contour)
        x += double(p.X), y += double(p.Y);
    const double n = double(contour.size());
    *centre = {cl::cInt(std::llround(x / n)), cl::cInt(std::llround(y / n))};
    bool left = false, right = false;
    double turned = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const cl::IntPoint &a = contour[i], &b = contour[(i + 1) % contour.size()];
        __int128 cross = Cross(*centre, a, b);
        left = left || cross > 0;
        right = right || cross < 0;
        double dot = double(a.X - centre->X) * double(b.X - centre->X) +
                     double(a.Y - centre->Y) * double(b.Y - centre->Y);
        turned += std::atan2(double(cross), dot);
    }
    return !(left && right) && std::fabs(turned) > 3 * std::numbers::pi;
}

cl::Paths Unite(const cl::Paths& a, const cl::Paths& b) {
    cl::Clipper clipper;
    clipper.AddPaths(a, cl::ptSubject, true);
    clipper.AddPaths(b, cl::ptSubject, true);
    cl::Paths united;
    clipper.Execute(cl::ctUnion, united, cl::pftNonZero, cl::pftNonZero);
    return united;
}

} // namespace

bool FillWoundContour(const cl::Path& contour, cl::Paths* region) {
    cl::IntPoint centre;
    if (contour.size() < 3 || !WindingCentre(contour, &centre)) return false;
    std::vector<cl::Paths> parts((contour.size() + kTrianglesABatch - 1) / kTrianglesABatch);
    RunInParts(parts.size(), kContoursWorthAThread, [&](std::size_t first, std::size_t end) {
        for (std::size_t k = first; k < end; ++k) {
            cl::Paths triangles;
            for (std::size_t i = k * kTrianglesABatch;
                 i < std::min(contour.size(), (k + 1) * kTrianglesABatch); ++i) {
                const cl::IntPoint &a = contour[i], &b = contour[(i + 1) % contour.size()];
                if (Cross(centre, a, b) != 0) triangles.push_back({centre, a, b});
            }
            parts[k] = Unite(triangles, {});
        }
    });
    while (parts.size() > 1) {
        std::vector<cl::Paths> pairs((parts.size() + 1) / 2);
        RunInParts(pairs.size(), kContoursWorthAThread, [&](std::size_t first, std::size_t end) {
            for (std::size_t k = first; k < end; ++k)
                pairs[k] = 2 * k + 1 < parts.size() ? Unite(parts[2 * k], parts[2 * k + 1])
                                                    : std::move(parts[2 * k]);
        });
        parts = std::move(pairs);
    }
    *region = parts.empty() ? cl::Paths{} : std::move(parts[0]);
    return true;
}

} // namespace qmgeo
