/*
 * Builds a benchmark document of many small closed paths laid out on a grid. Each path is coloured
 * by the given inks in turn. MakePathField makes one path per index and sets its anchors, closure
 * and style. InkColor picks the colour, creating each spot colour the first time it is needed and
 * keeping its reference in one slot per ink.
 */
#include "path_field.h"

#include <cmath>
#include <numbers>

namespace bench {

using namespace qmdoc;

namespace {

double* Channel(Color& color, int channel) {
    double* ink[] = {&color.cyan, &color.magenta, &color.yellow, &color.black};
    return ink[channel];
}

// The colour of one ink: the spot colour made on first use, or a process tint varying by path.
Color InkColor(Document& doc, const FieldInk& ink, int i, CustomColorRef* spot) {
    Color color;
    if (ink.spot.empty()) {
        color.kind = ColorKind::Four;
        *Channel(color, ink.channel) = 0.2 + (i % 9) * 0.1;
        return color;
    }
    // An empty slot means this ink's spot colour has not been made yet.
    if (!*spot) {
        Color alternate;
        alternate.kind = ColorKind::Four;
        *Channel(alternate, ink.channel) = 1;
        NewCustomColor(doc, {ink.spot, "", alternate, true}, spot);
    }
    color.kind = ColorKind::Custom;
    color.custom = *spot;
    return color;
}

} // namespace

std::unique_ptr<Document> MakePathField(int paths, const std::vector<FieldInk>& inks) {
    auto doc = NewDocument();
    std::vector<CustomColorRef> spots(inks.size());
    std::vector<Segment> segments;
    for (int i = 0; i < paths; ++i) {
        ArtRef path;
        NewArt(*doc, ArtType::Path, PaintOrder::BelowAll, {}, &path);
        int n = 4 + i % 5;
        // Rows hold 400 paths 2 units apart, so path 401 is centred at (2, 2). The radius runs
        // from 0.6 to 1.2.
        double cx = (i % 400) * 2.0, cy = (i / 400) * 2.0, r = 0.6 + (i % 7) * 0.1;
        segments.clear();
        for (int k = 0; k < n; ++k) {
            double a = 2 * std::numbers::pi * k / n;
            Point p{cx + r * std::cos(a), cy + r * std::sin(a)};
            // Only odd anchors get handles, set along the tangent at 0.3 of the radius; even
            // anchors have none.
            Point t{-std::sin(a) * r * 0.3 * (k % 2), std::cos(a) * r * 0.3 * (k % 2)};
            segments.push_back({p, {p.h - t.h, p.v - t.v}, {p.h + t.h, p.v + t.v}, k % 2 == 0});
        }
        SetSegments(*doc, path, 0, n, segments.data());
        SetClosed(*doc, path, true);
        // Paths take the inks in turn, so inks must not be empty.
        size_t which = size_t(i) % inks.size();
        const FieldInk& ink = inks[which];
        PathStyle style;
        if (ink.stroke) {
            style.stroke_paint = true;
            style.stroke.color = InkColor(*doc, ink, i, &spots[which]);
            style.stroke.width = 0.25;
        } else {
            style.fill_paint = true;
            style.fill.color = InkColor(*doc, ink, i, &spots[which]);
        }
        SetStyle(*doc, path, style);
    }
    return doc;
}

} // namespace bench
