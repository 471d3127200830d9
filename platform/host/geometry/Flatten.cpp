// Curves to polylines, and the area and length of a path.
#include "GeometryInternal.h"

#include <cmath>

namespace qmgeo {

using qmdoc::Point;
using qmdoc::Segment;
using qmdoc::Status;

namespace {

// The cubic from segment a's anchor to segment b's anchor.
struct Cubic {
    Point p0, p1, p2, p3;
};

Cubic Between(const Segment& a, const Segment& b) {
    return {a.p, a.out, b.in, b.p};
}

Point At(const Cubic& c, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    return {a * c.p0.h + b * c.p1.h + d * c.p2.h + e * c.p3.h,
            a * c.p0.v + b * c.p1.v + d * c.p2.v + e * c.p3.v};
}

Point Lerp(Point a, Point b, double t) {
    return {a.h + (b.h - a.h) * t, a.v + (b.v - a.v) * t};
}

double Distance(Point a, Point b) {
    return std::hypot(b.h - a.h, b.v - a.v);
}

double DistanceToSegment(Point p, Point a, Point b) {
    double dx = b.h - a.h, dy = b.v - a.v, length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.h - a.h) * dx + (p.v - a.v) * dy) / length2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return Distance(p, {a.h + t * dx, a.v + t * dy});
}

// A curve whose handles lie within tolerance of its chord lies there too (it stays inside the
// hull of its control points), so the chord stands for it.
bool IsStraight(const Cubic& c, double tolerance) {
    return DistanceToSegment(c.p1, c.p0, c.p3) <= tolerance &&
           DistanceToSegment(c.p2, c.p0, c.p3) <= tolerance;
}

double Norm(double h, double v) {
    return std::hypot(h, v);
}

// How many pieces of equal parameter steps keep the polyline within tolerance of the curve
// (the chord of a step strays at most an eighth of the second derivative's bound times the
// step squared) and every piece within spacing (a piece is no longer than the bound of the
// first derivative times the step). A double: it may be far too many to make.
double PieceCount(const Cubic& c, double spacing, double tolerance) {
    if (IsStraight(c, tolerance)) return std::ceil(Distance(c.p0, c.p3) / spacing);
    double bend = std::fmax(Norm(c.p0.h - 2 * c.p1.h + c.p2.h, c.p0.v - 2 * c.p1.v + c.p2.v),
                            Norm(c.p1.h - 2 * c.p2.h + c.p3.h, c.p1.v - 2 * c.p2.v + c.p3.v));
    double leg =
        std::fmax(Distance(c.p0, c.p1), std::fmax(Distance(c.p1, c.p2), Distance(c.p2, c.p3)));
    return std::fmax(std::ceil(std::sqrt(0.75 * bend / tolerance)), std::ceil(3 * leg / spacing));
}

// The points after c.p0 up to c.p3 (excluded), n pieces.
void AddInnerPoints(const Cubic& c, double n, double tolerance, std::vector<FlatPoint>* points) {
    bool straight = IsStraight(c, tolerance);
    for (int i = 1; i < int(n); ++i) {
        double t = i / n;
        points->push_back({straight ? Lerp(c.p0, c.p3, t) : At(c, t), false});
    }
}

bool Finite(Point p) {
    return std::isfinite(p.h) && std::isfinite(p.v);
}

bool Finite(const Segment& s) {
    return Finite(s.p) && Finite(s.in) && Finite(s.out);
}

// The integral of y dx along the curve: positive under a curve run left to right, so the sum
// around an outline is positive when it runs clockwise (y upwards). The integrand is a
// polynomial of degree five, which three-point Gauss-Legendre integrates exactly.
double AreaUnder(const Cubic& c) {
    // A straight side is measured exactly, so a square of whole points has a whole area and a
    // threshold on the area does not fall on rounding.
    if (c.p1 == c.p0 && c.p2 == c.p3) return 0.5 * (c.p0.v + c.p3.v) * (c.p3.h - c.p0.h);
    static const double kNodes[] = {0.5 - 0.5 * std::sqrt(0.6), 0.5, 0.5 + 0.5 * std::sqrt(0.6)};
    static const double kWeights[] = {5.0 / 18, 8.0 / 18, 5.0 / 18};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        double t = kNodes[i], u = 1 - t;
        double y = At(c, t).v;
        double dx = 3 * u * u * (c.p1.h - c.p0.h) + 6 * u * t * (c.p2.h - c.p1.h) +
                    3 * t * t * (c.p3.h - c.p2.h);
        sum += kWeights[i] * y * dx;
    }
    return sum;
}

} // namespace

Status FlattenCurves(const Segment* segments, int count, double spacing, double tolerance,
                     std::vector<FlatPoint>* points) {
    points->clear();
    if (count < 0 || (count > 0 && !segments) || !(spacing > 0) || !(tolerance > 0))
        return Status::BadParameter;
    for (int i = 0; i < count; ++i)
        if (!Finite(segments[i])) return Status::BadParameter;
    std::vector<double> pieces(count > 0 ? count - 1 : 0);
    double total = count;
    for (int i = 0; i + 1 < count; ++i) {
        pieces[i] = PieceCount(Between(segments[i], segments[i + 1]), spacing, tolerance);
        total += std::fmax(pieces[i] - 1, 0);
        if (!(total <= kMaxFlatPoints)) return Status::BadParameter;
    }
    points->reserve(std::size_t(total));
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            AddInnerPoints(Between(segments[i - 1], segments[i]), pieces[i - 1], tolerance, points);
        points->push_back({segments[i].p, segments[i].corner});
    }
    return Status::Ok;
}

double PathArea(const std::vector<Segment>& segments) {
    double sum = 0;
    for (std::size_t i = 0; i < segments.size(); ++i)
        sum += AreaUnder(Between(segments[i], segments[(i + 1) % segments.size()]));
    return sum;
}

Status PathLength(const std::vector<Segment>& segments, bool closed, double flatness,
                  double* length) {
    *length = 0;
    if (!(flatness > 0)) return Status::BadParameter;
    std::vector<Segment> run = segments;
    if (closed && !run.empty()) run.push_back(run.front());
    std::vector<FlatPoint> points;
    Status status = FlattenCurves(run.data(), int(run.size()), HUGE_VAL, flatness, &points);
    if (status != Status::Ok) return status;
    for (std::size_t i = 1; i < points.size(); ++i)
        *length += Distance(points[i - 1].p, points[i].p);
    return Status::Ok;
}

bool FlattenOutline(const std::vector<Segment>& segments, bool closed, double tolerance,
                    Polyline* out) {
    out->clear();
    std::vector<Segment> run = segments;
    if (closed && !run.empty()) run.push_back(run.front());
    std::vector<FlatPoint> points;
    if (FlattenCurves(run.data(), int(run.size()), HUGE_VAL, tolerance, &points) != Status::Ok)
        return false;
    if (closed && !points.empty()) points.pop_back(); // the first point again
    for (const FlatPoint& point : points) {
        if (std::fabs(point.p.h) > kMaxCoordinate || std::fabs(point.p.v) > kMaxCoordinate)
            return false;
        out->push_back(point.p);
    }
    return true;
}

} // namespace qmgeo
