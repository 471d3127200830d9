// A document to draw shapes into and run the host's geometry on, and ways to measure what
// comes out: areas and bounds to hold against formulas.
#pragma once

#include "geometry/PathGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace geotest {

using namespace qmdoc;
constexpr double kPi = std::numbers::pi;
// The handle length that puts a four-curve circle's midpoints on the circle.
constexpr double kKappa = 0.5522847498307936;

inline Segment Corner(double h, double v) {
    return {{h, v}, {h, v}, {h, v}, true};
}

// Corners of a rectangle, clockwise (y upwards) unless asked otherwise.
inline std::vector<Segment> Rectangle(double left, double bottom, double right, double top,
                                      bool clockwise = true) {
    std::vector<Segment> s{Corner(left, bottom), Corner(left, top), Corner(right, top),
                           Corner(right, bottom)};
    if (!clockwise) std::swap(s[1], s[3]);
    return s;
}

// Four curves, starting at the right and running clockwise unless asked otherwise.
inline std::vector<Segment> Circle(double h, double v, double r, bool clockwise = true) {
    double k = kKappa * r, turn = clockwise ? -1 : 1;
    std::vector<Segment> s;
    for (int i = 0; i < 4; ++i) {
        double a = turn * i * kPi / 2, c = std::cos(a), d = std::sin(a);
        Point p{h + r * c, v + r * d}, tangent{-d * turn * k, c * turn * k};
        s.push_back(
            {p, {p.h - tangent.h, p.v - tangent.v}, {p.h + tangent.h, p.v + tangent.v}, false});
    }
    return s;
}

// A regular polygon of n corners on a circle of radius r, clockwise.
inline std::vector<Segment> Polygon(double h, double v, double r, int n) {
    std::vector<Segment> s;
    for (int i = 0; i < n; ++i) {
        double a = -2 * kPi * i / n;
        s.push_back(Corner(h + r * std::cos(a), v + r * std::sin(a)));
    }
    return s;
}

struct GeometryTest : ::testing::Test {
    std::unique_ptr<Document> doc = NewDocument();

    ArtRef Layer() { return FirstArtOfLayer(*doc, NthLayer(*doc, 0)); }

    // A closed path at the back of prep (a group), or of the layer, filled with fill, selected.
    ArtRef AddPath(const std::vector<Segment>& segments, Color fill = Gray(0.5), ArtRef group = {},
                   bool closed = true) {
        ArtRef path;
        EXPECT_EQ(
            NewArt(*doc, ArtType::Path, PaintOrder::InsideOnBottom, group ? group : Layer(), &path),
            Status::Ok);
        EXPECT_EQ(SetSegments(*doc, path, 0, int(segments.size()), segments.data()), Status::Ok);
        EXPECT_EQ(SetClosed(*doc, path, closed), Status::Ok);
        PathStyle style;
        style.fill_paint = true;
        style.fill.color = fill;
        EXPECT_EQ(SetStyle(*doc, path, style), Status::Ok);
        EditArt(*doc, path)->attributes |= kSelected;
        return path;
    }
    // A compound path of the given contours at the back of the layer, selected with them.
    ArtRef AddCompound(const std::vector<std::vector<Segment>>& contours, Color fill = Gray(0.5)) {
        ArtRef compound;
        EXPECT_EQ(
            NewArt(*doc, ArtType::CompoundPath, PaintOrder::InsideOnBottom, Layer(), &compound),
            Status::Ok);
        for (const auto& contour : contours)
            AddPath(contour, fill, compound);
        EditArt(*doc, compound)->attributes |= kSelected;
        return compound;
    }
    ArtRef AddGroup(ArtRef inside = {}) {
        ArtRef group;
        EXPECT_EQ(NewArt(*doc, ArtType::Group, PaintOrder::InsideOnBottom,
                         inside ? inside : Layer(), &group),
                  Status::Ok);
        return group;
    }
    void Stroke(ArtRef art, const StrokeStyle& stroke, bool filled) {
        PathStyle style = GetStyle(*doc, art);
        style.stroke_paint = true;
        style.stroke = stroke;
        style.fill_paint = filled;
        EXPECT_EQ(SetStyle(*doc, art, style), Status::Ok);
    }

    static Color Gray(double amount) {
        Color c;
        c.kind = ColorKind::Gray;
        c.gray = amount;
        return c;
    }

    // Selected objects that are not members of a compound path: the results of an operation.
    std::vector<ArtRef> Selected() {
        std::vector<ArtRef> tops;
        for (ArtRef art : SelectedArt(*doc))
            if (GetArt(*doc, Parent(*doc, art))->type != ArtType::CompoundPath) tops.push_back(art);
        return tops;
    }
    // The paths that draw a path or compound path.
    std::vector<ArtRef> Contours(ArtRef art) {
        if (GetArt(*doc, art)->type == ArtType::Path) return {art};
        std::vector<ArtRef> members;
        for (ArtRef m = FirstChild(*doc, art); m; m = NextSibling(*doc, m))
            members.push_back(m);
        return members;
    }
    // Signed area of each contour: positive clockwise.
    std::vector<double> ContourAreas(ArtRef art) {
        std::vector<double> areas;
        for (ArtRef path : Contours(art))
            areas.push_back(qmgeo::PathArea(GetArt(*doc, path)->path->segments));
        return areas;
    }
    // The area art covers: outer contours count, holes take away.
    double Area(ArtRef art) {
        double sum = 0;
        for (double area : ContourAreas(art))
            sum += area;
        return sum;
    }
    Rect Bounds(ArtRef art) {
        Rect r;
        EXPECT_TRUE(ArtBounds(*doc, art, &r));
        return r;
    }
    std::size_t LayerCount() { return LayerArt(*doc, NthLayer(*doc, 0)).size(); }
};

// Within a relative share of the expected value.
inline ::testing::AssertionResult Near(double actual, double expected, double share) {
    if (std::fabs(actual - expected) <= share * std::fabs(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << share * 100 << " % of " << expected;
}

inline void ExpectBounds(const Rect& actual, const Rect& expected, double within = 0.01) {
    EXPECT_NEAR(actual.left, expected.left, within);
    EXPECT_NEAR(actual.top, expected.top, within);
    EXPECT_NEAR(actual.right, expected.right, within);
    EXPECT_NEAR(actual.bottom, expected.bottom, within);
}

} // namespace geotest
