// Small documents for the renderer, text and expansion tests, made through the document
// library as the host's readers make them.
#pragma once

#include "document/DocumentModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace testart {

using namespace qmdoc;

inline Color Rgb(double r, double g, double b) {
    Color c;
    c.kind = ColorKind::Three;
    c.red = r, c.green = g, c.blue = b;
    return c;
}

inline PathStyle Filled(const Color& color) {
    PathStyle style;
    style.fill_paint = true;
    style.fill.color = color;
    return style;
}

inline PathStyle Stroked(const Color& color, double width) {
    PathStyle style;
    style.stroke_paint = true;
    style.stroke.color = color;
    style.stroke.width = width;
    return style;
}

inline std::vector<Segment> Corners(std::vector<Point> points) {
    std::vector<Segment> segments;
    for (Point p : points)
        segments.push_back({p, p, p, true});
    return segments;
}

// A closed path through points, placed by order and prep.
inline ArtRef Polygon(Document& doc, std::vector<Point> points, const PathStyle& style,
                      PaintOrder order = PaintOrder::AboveAll, ArtRef prep = {}) {
    ArtRef path;
    EXPECT_EQ(NewArt(doc, ArtType::Path, order, prep, &path), Status::Ok);
    std::vector<Segment> segments = Corners(points);
    EXPECT_EQ(SetSegments(doc, path, 0, int(segments.size()), segments.data()), Status::Ok);
    EXPECT_EQ(SetClosed(doc, path, true), Status::Ok);
    EXPECT_EQ(SetStyle(doc, path, style), Status::Ok);
    return path;
}

// The rectangle from (left, bottom) to (right, top), clockwise with y up.
inline ArtRef Box(Document& doc, double left, double bottom, double right, double top,
                  const PathStyle& style, PaintOrder order = PaintOrder::AboveAll,
                  ArtRef prep = {}) {
    return Polygon(doc, {{left, bottom}, {left, top}, {right, top}, {right, bottom}}, style, order,
                   prep);
}

inline ArtRef Group(Document& doc, PaintOrder order = PaintOrder::AboveAll, ArtRef prep = {}) {
    ArtRef group;
    EXPECT_EQ(NewArt(doc, ArtType::Group, order, prep, &group), Status::Ok);
    return group;
}

// Text in the default font, its first baseline starting at (x, y).
inline ArtRef Text(Document& doc, const std::string& text, double size, double x, double y,
                   const PathStyle& style, ArtType type = ArtType::TextFrame) {
    ArtRef art;
    EXPECT_EQ(NewArt(doc, type, PaintOrder::AboveAll, {}, &art), Status::Ok);
    auto data = std::make_shared<TextData>();
    data->text = text;
    data->font_size = size;
    data->matrix = {1, 0, 0, 1, x, y};
    EditArt(doc, art)->text = data;
    EXPECT_EQ(SetStyle(doc, art, style), Status::Ok);
    return art;
}

// Positive for an outline that runs counter-clockwise with y up; the curves sampled finely.
inline double SignedArea(const std::vector<Segment>& c) {
    std::vector<Point> points;
    for (size_t i = 0; i < c.size(); ++i) {
        const Segment& from = c[i];
        const Segment& to = c[(i + 1) % c.size()];
        for (int k = 0; k < 64; ++k) {
            double t = k / 64.0, u = 1 - t;
            auto at = [&](double p0, double p1, double p2, double p3) {
                return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            };
            points.push_back({at(from.p.h, from.out.h, to.in.h, to.p.h),
                              at(from.p.v, from.out.v, to.in.v, to.p.v)});
        }
    }
    double twice = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        Point a = points[i], b = points[(i + 1) % points.size()];
        twice += a.h * b.v - b.h * a.v;
    }
    return twice / 2;
}

} // namespace testart
