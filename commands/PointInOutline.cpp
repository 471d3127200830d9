#include "PointInOutline.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;
// An edge whose cross product with the point is this small against its factors may have had
// its side decided by rounding (a few units in the last place would do); the rule's own sum
// then decides.
constexpr double kNear = 1e-9;
// Outlines of fewer edges are not worth banding.
constexpr size_t kFewEdges = 32;

bool Equal(AIRealPoint a, AIRealPoint b) {
    return a.h == b.h && a.v == b.v;
}

double SummedAngle(const std::vector<AIRealPoint>& points, AIRealPoint p) {
    double sum = 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        AIRealPoint a = points[i], b = points[i + 1];
        if (!Equal(a, p) && !Equal(p, b) && !Equal(b, a)) sum += AngleBetween(a, p, b);
    }
    return sum;
}

struct Extent {
    double left = 0, right = 0, bottom = 0, top = 0;
};

Extent ExtentOf(const std::vector<AIRealPoint>& points) {
    Extent e;
    for (size_t i = 0; i < points.size(); ++i) {
        const AIRealPoint& q = points[i];
        if (i == 0 || q.h < e.left) e.left = q.h;
        if (i == 0 || q.h > e.right) e.right = q.h;
        if (i == 0 || q.v < e.bottom) e.bottom = q.v;
        if (i == 0 || q.v > e.top) e.top = q.v;
    }
    return e;
}

size_t BandOf(const EdgeBands& bands, double y) {
    double at = std::floor((y - bands.bottom) / bands.bandHeight);
    size_t last = bands.first.size() - 2;
    if (!(at > 0)) return 0;
    return at >= double(last) ? last : size_t(at);
}

} // namespace

double AngleBetween(AIRealPoint a, AIRealPoint p, AIRealPoint b) {
    double ux = a.h - p.h, uy = a.v - p.v, vx = b.h - p.h, vy = b.v - p.v;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// As many bands as keep the edges listed about twice over: an edge spans its height's share
// of them, and a band holds about the edges a horizontal line meets.
EdgeBands BandEdges(const std::vector<AIRealPoint>& points) {
    EdgeBands bands;
    const size_t n = points.empty() ? 0 : points.size() - 1;
    const Extent e = ExtentOf(points);
    const double height = e.top - e.bottom;
    // A point within kNear of an edge lies within this of its bounds.
    bands.slack = 2 * kNear * ((e.right - e.left) + height);
    double spans = 0;
    for (size_t i = 0; i < n; ++i)
        spans += std::fabs(points[i + 1].v - points[i].v);
    for (const AIRealPoint& q : points) // sums of non-finite points are the rule's alone
        if (!std::isfinite(q.h) || !std::isfinite(q.v)) bands.slack = HUGE_VAL;
    size_t count = 1;
    if (n >= kFewEdges && height > 0 && spans > 0 && std::isfinite(spans + bands.slack))
        count = size_t(std::clamp(double(n) * height / spans, 1.0, double(n)));
    bands.bottom = e.bottom;
    bands.bandHeight = count > 1 ? height / double(count) : 1.0;
    bands.first.assign(count + 1, 0);
    auto each_band = [&](size_t i, auto visit) {
        double low = std::min(points[i].v, points[i + 1].v) - bands.slack;
        double high = std::max(points[i].v, points[i + 1].v) + bands.slack;
        size_t from = count > 1 ? BandOf(bands, low) : 0, to = count > 1 ? BandOf(bands, high) : 0;
        for (size_t k = from; k <= to; ++k)
            visit(k);
    };
    for (size_t i = 0; i < n; ++i)
        each_band(i, [&](size_t k) { ++bands.first[k + 1]; });
    for (size_t k = 0; k < count; ++k)
        bands.first[k + 1] += bands.first[k];
    bands.edges.resize(bands.first[count]);
    std::vector<uint32_t> filled(bands.first.begin(), bands.first.end() - 1);
    for (size_t i = 0; i < n; ++i)
        each_band(i, [&](size_t k) { bands.edges[filled[k]++] = uint32_t(i); });
    return bands;
}

// The winding number by crossings of the horizontal line through p (an edge counts when it
// leaves one side of the line for the other, the line's own height counting as below).
bool IsInsideOutline(const std::vector<AIRealPoint>& points, const EdgeBands& bands,
                     AIRealPoint p) {
    if (!std::isfinite(bands.slack)) return std::fabs(SummedAngle(points, p)) > kPi;
    const size_t band = bands.first.size() > 2 ? BandOf(bands, p.v) : 0;
    long winding = 0;
    for (uint32_t k = bands.first[band]; k < bands.first[band + 1]; ++k) {
        const AIRealPoint a = points[bands.edges[k]], b = points[bands.edges[k] + 1];
        const double uy = a.v - p.v, vy = b.v - p.v;
        if ((uy > bands.slack && vy > bands.slack) || (uy < -bands.slack && vy < -bands.slack))
            continue;
        const double ux = a.h - p.h, vx = b.h - p.h;
        const double cross = ux * vy - uy * vx, dot = ux * vx + uy * vy;
        const double size = (std::fabs(ux) + std::fabs(uy)) * (std::fabs(vx) + std::fabs(vy));
        const bool crosses = (uy <= 0) != (vy <= 0);
        if (std::fabs(cross) <= kNear * size && (dot <= 0 || crosses))
            return std::fabs(SummedAngle(points, p)) > kPi;
        if (crosses) winding += vy > 0 ? (cross > 0) : -long(cross < 0);
    }
    return winding != 0;
}
