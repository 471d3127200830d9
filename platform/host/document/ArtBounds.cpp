// Geometric bounds of art: curves tightened to their turning points, stroke width left out.
#include "DocumentInternal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qmdoc {

using namespace detail;

namespace {

// Symbols and plug-in results may hold more of themselves; deeper than this is a cycle.
constexpr int kMaxNesting = 64;

struct Box {
    double left = std::numeric_limits<double>::infinity(), bottom = left;
    double right = -left, top = -left;
    bool Empty() const { return left > right; }
    void Add(Point p) {
        left = std::min(left, p.h), right = std::max(right, p.h);
        bottom = std::min(bottom, p.v), top = std::max(top, p.v);
    }
};

Point Apply(const Matrix& m, Point p) {
    return {m.a * p.h + m.c * p.v + m.tx, m.b * p.h + m.d * p.v + m.ty};
}

void AddTransformed(Box& box, const Matrix& m, double width, double height) {
    for (Point corner : {Point{0, 0}, Point{width, 0}, Point{0, height}, Point{width, height}})
        box.Add(Apply(m, corner));
}

void AddTransformed(Box& box, const Matrix& m, const Box& inner) {
    if (inner.Empty()) return;
    for (Point corner : {Point{inner.left, inner.bottom}, Point{inner.right, inner.bottom},
                         Point{inner.left, inner.top}, Point{inner.right, inner.top}})
        box.Add(Apply(m, corner));
}

double Cubic(double p0, double p1, double p2, double p3, double t) {
    double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// Parameters inside (0, 1) where one coordinate of the curve turns: the roots of its
// derivative a t^2 + b t + c, taken in the form that stays exact when a is tiny.
int Turns(double p0, double p1, double p2, double p3, double* t) {
    double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    double roots[2];
    int n = 0;
    if (a == 0) {
        if (b != 0) roots[n++] = -c / b;
    } else {
        double disc = b * b - 4 * a * c;
        if (disc < 0) return 0;
        double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
        roots[n++] = q / a;
        if (q != 0) roots[n++] = c / q;
    }
    int inside = 0;
    for (int i = 0; i < n; ++i)
        if (roots[i] > 0 && roots[i] < 1) t[inside++] = roots[i];
    return inside;
}

void AddCurve(Box& box, Point p0, Point p1, Point p2, Point p3) {
    box.Add(p3);
    double t[4];
    int n = Turns(p0.h, p1.h, p2.h, p3.h, t);
    n += Turns(p0.v, p1.v, p2.v, p3.v, t + n);
    for (int i = 0; i < n; ++i)
        box.Add({Cubic(p0.h, p1.h, p2.h, p3.h, t[i]), Cubic(p0.v, p1.v, p2.v, p3.v, t[i])});
}

void AddPath(Box& box, const Art& art) {
    if (!art.path || art.path->segments.empty()) return;
    const auto& segments = art.path->segments;
    std::size_t n = segments.size();
    box.Add(segments[0].p);
    for (std::size_t i = 0; i + 1 < n || (art.closed && i < n); ++i) {
        const Segment& from = segments[i];
        const Segment& to = segments[(i + 1) % n];
        AddCurve(box, from.p, from.out, to.in, to.p);
    }
}

void AddTree(const Document& doc, uint32_t root, Box& box, int nesting);

void AddSymbolInstance(const Document& doc, const Art& art, Box& box, int nesting) {
    const Symbol* symbol = GetSymbol(doc, art.symbol);
    if (!symbol || !GetArt(doc, symbol->art)) return;
    Box inner;
    AddTree(doc, symbol->art.index, inner, nesting + 1);
    AddTransformed(box, art.matrix, inner);
}

// Art without children of its own. Text has no outline here: the fonts live with geometry.
void AddLeaf(const Document& doc, const Art& art, Box& box, int nesting) {
    switch (art.type) {
    case ArtType::Path:
        return AddPath(box, art);
    case ArtType::Raster:
        return AddTransformed(box, art.matrix, art.raster_info.width, art.raster_info.height);
    case ArtType::Placed:
        return AddTransformed(box, art.matrix, art.size.h, art.size.v);
    case ArtType::Symbol:
        return AddSymbolInstance(doc, art, box, nesting);
    case ArtType::PluginArt:
        if (GetArt(doc, art.plugin_result)) AddTree(doc, art.plugin_result.index, box, nesting + 1);
        return;
    default:
        return;
    }
}

bool Clips(const Document& doc, uint32_t index) {
    return GetStyle(doc, RefOf(doc, index)).clip;
}

// A clipped group shows no more than its clipping paths; without one it clips nothing.
bool AddClipping(const Document& doc, const Art& group, Box& box, int nesting) {
    bool clipping = false;
    for (uint32_t i = group.first_child; i; i = Node(doc.state, i).next)
        if (Clips(doc, i)) {
            AddTree(doc, i, box, nesting);
            clipping = true;
        }
    return clipping;
}

void AddTree(const Document& doc, uint32_t root, Box& box, int nesting) {
    if (nesting > kMaxNesting) return;
    for (uint32_t i = root; i;) {
        const Art& art = Node(doc.state, i);
        bool descend = IsContainer(art.type);
        if (art.type == ArtType::Group && art.clipped && AddClipping(doc, art, box, nesting))
            descend = false;
        else if (!descend)
            AddLeaf(doc, art, box, nesting);
        i = NextIndex(doc.state, root, i, descend);
    }
}

} // namespace

bool ArtBounds(const Document& doc, ArtRef art, Rect* bounds) {
    if (!GetArt(doc, art) || !bounds) return false;
    Box box;
    AddTree(doc, art.index, box, 0);
    if (box.Empty()) return false;
    *bounds = {box.left, box.top, box.right, box.bottom};
    return true;
}

} // namespace qmdoc
