// Raw offset and stroke outlines. Joins are built as the host draws them: round, a miter that
// becomes a bevel where its tip would lie beyond the limit, and a bevel cut straight between
// the ends of the two moved edges.
#include "GeometryInternal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qmgeo {

using qmdoc::Point;

namespace {

Point Add(Point a, Point b, double scale) {
    return {a.h + b.h * scale, a.v + b.v * scale};
}

Point Unit(Point from, Point to) {
    double dx = to.h - from.h, dy = to.v - from.v, length = std::hypot(dx, dy);
    return {dx / length, dy / length};
}

Point RightNormal(Point direction) {
    return {direction.v, -direction.h};
}

Point Reversed(Point direction) {
    return {-direction.h, -direction.v};
}

// The angle a chord of a circle of radius may span and stay within kTolerance of it.
double ChordAngle(double radius) {
    return 2 * std::acos(std::max(-1.0, 1 - kTolerance / std::fabs(radius)));
}

// From a round p by angle (counter-clockwise when positive), both ends included.
void AddArc(Point p, Point a, double angle, double radius, cl::Path* path) {
    int steps = int(std::clamp(std::ceil(std::fabs(angle) / ChordAngle(radius)), 1.0, 65536.0));
    Point u{a.h - p.h, a.v - p.v};
    for (int k = 0; k <= steps; ++k) {
        double turn = angle * k / steps, c = std::cos(turn), s = std::sin(turn);
        path->push_back(ToClipper({p.h + u.h * c - u.v * s, p.v + u.h * s + u.v * c}));
    }
}

// The corner at p between an edge arriving in direction in and one leaving in direction out,
// moved by delta to their right.
void AddCorner(Point p, Point in, Point out, double delta, Joins joins, cl::Path* path) {
    Point a = Add(p, RightNormal(in), delta), b = Add(p, RightNormal(out), delta);
    double sine = in.h * out.v - in.v * out.h, cosine = in.h * out.h + in.v * out.v;
    if (std::fabs(sine * delta) * kScale < 1 && cosine > 0) { // on straight, within a unit
        path->push_back(ToClipper(a));
        return;
    }
    if (sine * delta < 0) { // the inner side: through the corner, so the loops cancel out
        path->push_back(ToClipper(a));
        path->push_back(ToClipper(p));
        path->push_back(ToClipper(b));
        return;
    }
    if (joins.join == qmdoc::LineJoin::Round) {
        double angle =
            sine != 0 ? std::atan2(sine, cosine) : std::copysign(std::numbers::pi, delta);
        AddArc(p, a, angle, delta, path);
        return;
    }
    // The tip lies 1 / cos(half the turn) widths out: the corner's miter ratio.
    double ratio = 1 / std::sqrt(std::max(0.0, (1 + cosine) / 2));
    if (joins.join == qmdoc::LineJoin::Miter && ratio <= std::min(joins.miter_limit, 500.0)) {
        Point sum{RightNormal(in).h + RightNormal(out).h, RightNormal(in).v + RightNormal(out).v};
        path->push_back(ToClipper(Add(p, sum, delta / (1 + cosine))));
        return;
    }
    path->push_back(ToClipper(a));
    path->push_back(ToClipper(b));
}

// The end of a stroke at p, arriving in direction, from its right side round to its left.
void AddCap(Point p, Point direction, double half_width, qmdoc::LineCap cap, cl::Path* path) {
    Point normal = RightNormal(direction);
    Point a = Add(p, normal, half_width), b = Add(p, normal, -half_width);
    if (cap == qmdoc::LineCap::Round) {
        AddArc(p, a, std::numbers::pi, half_width, path);
        return;
    }
    if (cap == qmdoc::LineCap::Projecting) {
        a = Add(a, direction, half_width);
        b = Add(b, direction, half_width);
    }
    path->push_back(ToClipper(a));
    path->push_back(ToClipper(b));
}

// A disc as a polygon whose edges stay within kTolerance of the circle. The corners lie a
// little outside it, so that the polygon has the disc's area.
cl::Path Disc(Point centre, double radius) {
    int corners = DiscCorners(radius);
    double step = 2 * std::numbers::pi / corners;
    double outer = radius * std::sqrt(2 * std::numbers::pi / (corners * std::sin(step)));
    cl::Path disc;
    for (int i = 0; i < corners; ++i)
        disc.push_back(ToClipper(
            {centre.h + outer * std::cos(i * step), centre.v + outer * std::sin(i * step)}));
    return disc;
}

} // namespace

double RoundJoinTurn(const cl::Path& contour, double delta) {
    double turn = 0;
    for (std::size_t i = 0, n = contour.size(); i < n; ++i) {
        Point p = FromClipper(contour[i]), before = FromClipper(contour[(i + n - 1) % n]),
              after = FromClipper(contour[(i + 1) % n]);
        if (p == before || p == after) continue;
        Point in = Unit(before, p), out = Unit(p, after);
        double sine = in.h * out.v - in.v * out.h, cosine = in.h * out.h + in.v * out.v;
        if (sine * delta > 0) turn += std::fabs(std::atan2(sine, cosine));
    }
    return turn;
}

double ArcPointsPerTurn(double radius) {
    return 1 / ChordAngle(radius);
}

double RadiusOfArcPointsPerTurn(double points) {
    return kTolerance / (1 - std::cos(1 / (2 * points)));
}

Polyline WithoutRepeats(const Polyline& line, bool closed) {
    Polyline kept;
    for (Point p : line)
        if (kept.empty() || !(p == kept.back())) kept.push_back(p);
    while (closed && kept.size() > 1 && kept.back() == kept.front())
        kept.pop_back();
    return kept;
}

cl::Path RawOffset(const Polyline& line, double delta, Joins joins) {
    cl::Path path;
    std::size_t n = line.size();
    if (n < 2) return path;
    for (std::size_t i = 0; i < n; ++i) {
        Point p = line[i];
        AddCorner(p, Unit(line[(i + n - 1) % n], p), Unit(p, line[(i + 1) % n]), delta, joins,
                  &path);
    }
    return path;
}

cl::Path RawStroke(const Polyline& line, double half_width, Joins joins, qmdoc::LineCap cap) {
    cl::Path path;
    std::size_t last = line.size() - 1;
    for (std::size_t i = 1; i < last; ++i)
        AddCorner(line[i], Unit(line[i - 1], line[i]), Unit(line[i], line[i + 1]), half_width,
                  joins, &path);
    AddCap(line[last], Unit(line[last - 1], line[last]), half_width, cap, &path);
    for (std::size_t i = last - 1; i > 0; --i)
        AddCorner(line[i], Unit(line[i + 1], line[i]), Unit(line[i], line[i - 1]), half_width,
                  joins, &path);
    AddCap(line[0], Unit(line[1], line[0]), half_width, cap, &path);
    return path;
}

int DiscCorners(double radius) {
    int corners =
        int(std::clamp(std::ceil(2 * std::numbers::pi / ChordAngle(radius)), 8.0, 65536.0));
    return (corners + 3) / 4 * 4;
}

cl::Paths Dot(Point p, Point direction, double half_width, qmdoc::LineCap cap) {
    if (cap == qmdoc::LineCap::Round) return {Disc(p, half_width)};
    if (cap == qmdoc::LineCap::Butt) return {};
    cl::Path square;
    AddCap(p, direction, half_width, cap, &square);
    AddCap(p, Reversed(direction), half_width, cap, &square);
    return {square};
}

cl::Paths PositiveArea(const cl::Paths& raw) {
    cl::Clipper clipper;
    clipper.AddPaths(raw, cl::ptSubject, true);
    cl::Paths area;
    clipper.Execute(cl::ctUnion, area, cl::pftPositive, cl::pftPositive);
    return area;
}

} // namespace qmgeo
