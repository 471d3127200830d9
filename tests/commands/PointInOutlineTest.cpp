// The inside test of the nesting pass against the summed-angle rule it stands for: on vertices,
// on edges, a rounding's width off them, on the heights of vertices and in open ground, for
// outlines that wind once, twice or both ways, banded or too small to band.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PointInOutline.h"

namespace {

using Outline = std::vector<AIRealPoint>;

// The rule as written: the angles a-p-b summed over the closed outline, an angle 0 where two of
// its points are equal; inside when the sum is larger than pi (single precision) in size.
bool RuleHolds(const Outline& q, AIRealPoint p) {
    auto same = [](AIRealPoint a, AIRealPoint b) { return a.h == b.h && a.v == b.v; };
    double sum = 0;
    for (size_t i = 0; i + 1 < q.size(); ++i) {
        AIRealPoint a = q[i], b = q[i + 1];
        if (same(a, p) || same(p, b) || same(a, b)) continue;
        double ux = a.h - p.h, uy = a.v - p.v, vx = b.h - p.h, vy = b.v - p.v;
        sum += std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    }
    return std::fabs(sum) > 3.1415927f;
}

Outline Closed(Outline q) {
    q.push_back(q.front());
    return q;
}

// {n/k}: n points on a circle, every k-th joined; it winds round its middle k times.
Outline Star(int n, int k, double r) {
    Outline q;
    for (int i = 0; i < n; ++i) {
        double a = 2 * M_PI * ((i * k) % n) / n;
        q.push_back({std::round(r * std::cos(a)), std::round(r * std::sin(a))});
    }
    return Closed(q);
}

// A square of side 10.1 with a square hole, joined by a slit, its edges cut into pieces of a
// tenth: points in steps that binary fractions cannot hold, many on one line.
Outline SquareWithHole() {
    Outline q;
    auto side = [&](AIRealPoint from, AIRealPoint to, int pieces) {
        for (int i = 0; i < pieces; ++i)
            q.push_back({from.h + (to.h - from.h) * i / pieces, from.v + (to.v - from.v) * i / pieces});
    };
    side({0, 0}, {0, 10.1}, 10);
    side({0, 10.1}, {10.1, 10.1}, 10);
    side({10.1, 10.1}, {10.1, 0}, 10);
    side({10.1, 0}, {5.05, 0}, 5);
    side({5.05, 0}, {5.05, 3.3}, 3); // the slit in, then round the hole the other way
    side({5.05, 3.3}, {6.6, 3.3}, 4);
    side({6.6, 3.3}, {6.6, 6.6}, 4);
    side({6.6, 6.6}, {3.3, 6.6}, 4);
    side({3.3, 6.6}, {3.3, 3.3}, 4);
    side({3.3, 3.3}, {5.05, 3.3}, 4);
    side({5.05, 3.3}, {5.05, 0}, 3);
    return Closed(q);
}

// Two turns of a spiral closed straight back to its start: parts wound twice.
Outline Spiral() {
    Outline q;
    for (int i = 0; i <= 80; ++i) {
        double a = 4 * M_PI * i / 80, r = 10 + 0.25 * i;
        q.push_back({r * std::cos(a) * 0.7, r * std::sin(a) * 1.3});
    }
    return Closed(q);
}

// A figure eight: one loop clockwise, the other counter-clockwise.
Outline FigureEight() {
    Outline q;
    for (int i = 0; i < 48; ++i) {
        double a = 2 * M_PI * i / 48;
        q.push_back({30 * std::sin(a), 15 * std::sin(2 * a)});
    }
    return Closed(q);
}

// The points that test the rule: a grid through the outline's bounds and beyond, every vertex
// and the heights of all, points along each edge (the arithmetic puts them on it or a rounding
// off), and those moved a hair's breadth across it.
std::vector<AIRealPoint> Probes(const Outline& q) {
    double left = q[0].h, right = left, bottom = q[0].v, top = bottom;
    for (AIRealPoint p : q) {
        left = std::min(left, p.h), right = std::max(right, p.h);
        bottom = std::min(bottom, p.v), top = std::max(top, p.v);
    }
    std::vector<AIRealPoint> probes;
    for (int i = -2; i <= 42; ++i)
        for (int j = -2; j <= 42; ++j)
            probes.push_back({left + (right - left) * i / 40, bottom + (top - bottom) * j / 40});
    for (size_t i = 0; i + 1 < q.size(); ++i) {
        AIRealPoint a = q[i], b = q[i + 1];
        probes.push_back(a);
        probes.push_back({(left + right) / 2, a.v});
        double length = std::hypot(b.h - a.h, b.v - a.v);
        if (length == 0) continue;
        double nx = (a.v - b.v) / length, ny = (b.h - a.h) / length;
        for (double t : {0.5, 1 / 3.0, 0.1, 0.999})
            for (double off : {0.0, 1e-14, -1e-14, 1e-9, -1e-9, 1e-3, -1e-3}) {
                double x = a.h + (b.h - a.h) * t, y = a.v + (b.v - a.v) * t;
                probes.push_back({x + nx * off * (1 + std::fabs(x)), y + ny * off * (1 + std::fabs(y))});
            }
    }
    return probes;
}

TEST(PointInOutline, DecidesAsTheSummedAnglesOnAndOffTheOutline) {
    const struct {
        std::string name;
        Outline outline;
    } cases[] = {
        {"triangle", Closed({{0, 0}, {0, 10}, {7, 3}})},
        {"star 41/17", Star(41, 17, 100)},
        {"star 40/13 reversed", [] {
             Outline q = Star(40, 13, 1e5);
             return Outline(q.rbegin(), q.rend());
         }()},
        {"square with hole", SquareWithHole()},
        {"spiral", Spiral()},
        {"figure eight", FigureEight()},
    };
    for (const auto& c : cases) {
        const EdgeBands bands = BandEdges(c.outline);
        int differing = 0, inside = 0, tested = 0;
        for (AIRealPoint p : Probes(c.outline)) {
            bool rule = RuleHolds(c.outline, p);
            ++tested;
            inside += rule;
            if (IsInsideOutline(c.outline, bands, p) != rule && ++differing <= 5)
                ADD_FAILURE() << c.name << ": (" << p.h << ", " << p.v << ") is "
                              << (rule ? "inside" : "outside") << " by the rule";
        }
        EXPECT_EQ(differing, 0) << c.name << ", of " << tested;
        EXPECT_GT(inside, tested / 20) << c.name; // both answers are tested
        EXPECT_LT(inside, tested - tested / 20) << c.name;
    }
}

// Outlines of more edges are banded; the bands list each edge a few times, not once a band.
TEST(PointInOutline, BandsListEachEdgeAFewTimes) {
    for (const Outline& q : {Star(4001, 1, 1000), Spiral(), FigureEight()}) {
        const EdgeBands bands = BandEdges(q);
        EXPECT_GT(bands.first.size(), 2u);
        EXPECT_LE(bands.edges.size(), 3 * (q.size() - 1));
    }
}

} // namespace
