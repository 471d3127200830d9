#include "PathGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "ArtSets.h"
#include "ErrorTrap.h"
#include "LoopProgress.h"
#include "MemoryBlocks.h"
#include "PointInOutline.h"
#include "SuitePointers.h"

#include "AIPath.h"
#include "AIPathConstruction.h"
#include "AIRealMath.h"

namespace {

constexpr AIReal kSpacing = 10000.0;
constexpr AIReal kAreaTolerance = 1.0;
constexpr AIReal kInsideTolerance = 5.0;

// A host memory block of n segments, disposed of on every way out.
struct SegmentBlock {
    AIPathSegment* segments = nullptr;
    explicit SegmentBlock(int32_t n) {
        void* block = nullptr;
        RaiseError(sAIBlock->AllocateBlock(sizeof(AIPathSegment) * static_cast<size_t>(n), &block));
        segments = static_cast<AIPathSegment*>(block);
    }
    SegmentBlock(const SegmentBlock&) = delete;
    SegmentBlock& operator=(const SegmentBlock&) = delete;
    ~SegmentBlock() { FreeBlockMemory(segments); }
};

// The host's flattening of count segments; the points are freed with their holder.
struct FlatPoints {
    AIPathConstructionPoint* points = nullptr;
    int32_t count = 0;
    FlatPoints(const AIPathSegment* segments, int32_t n, AIReal tolerance) {
        RaiseError(sAIPathConstruction->CurvesToPoints(
            n, segments, kSpacing, tolerance, &count, &points, PathMemoryAllocate, PathMemoryFree));
    }
    FlatPoints(const FlatPoints&) = delete;
    FlatPoints& operator=(const FlatPoints&) = delete;
    ~FlatPoints() { FreeBlockMemory(points); }
};

// Segment count in 32 bits: the closed outline needs one segment more than a path may hold.
int32_t SegmentCount(AIArtHandle path) {
    ASInt16 count = 0;
    RaiseError(sAIPath->GetPathSegmentCount(path, &count));
    return count;
}

// The path's outline flattened with its first segment repeated at the end, so it is closed.
FlatPoints FlattenClosed(AIArtHandle path) {
    int32_t count = SegmentCount(path);
    int32_t n = count + 1;
    SegmentBlock block(n);
    if (count > 0) {
        RaiseError(sAIPath->GetPathSegments(path, 0, static_cast<ASInt16>(count), block.segments));
        block.segments[count] = block.segments[0];
    }
    return FlatPoints(block.segments, count > 0 ? n : 0, kInsideTolerance);
}

bool IsClosed(AIArtHandle path) {
    AIBoolean closed = false;
    RaiseError(sAIPath->GetPathClosed(path, &closed));
    return closed;
}

double AbsoluteHostArea(AIArtHandle path) {
    AIReal area = 0;
    RaiseError(sAIPath->GetPathArea(path, &area));
    return std::fabs(area);
}

// A closed outline flattened as the inside tests take it, with the bounds of its points. A
// point outside those bounds winds no angle around it, so it is outside without the sum.
struct FlatOutline {
    std::vector<AIRealPoint> points;
    AIReal left = 0, top = 0, right = 0, bottom = 0;
    EdgeBands bands;

    explicit FlatOutline(AIArtHandle path) {
        FlatPoints flat = FlattenClosed(path);
        points.reserve(static_cast<size_t>(std::max(flat.count, 0)));
        for (int32_t i = 0; i < flat.count; ++i)
            points.push_back(flat.points[i].point);
        for (size_t i = 0; i < points.size(); ++i) {
            const AIRealPoint& q = points[i];
            if (i == 0 || q.h < left) left = q.h;
            if (i == 0 || q.h > right) right = q.h;
            if (i == 0 || q.v < bottom) bottom = q.v;
            if (i == 0 || q.v > top) top = q.v;
        }
        bands = BandEdges(points);
    }
    bool Holds(AIRealPoint p) const {
        if (points.empty() || p.h < left || p.h > right || p.v < bottom || p.v > top) return false;
        return IsInsideOutline(points, bands, p);
    }
    // Every point of inner but its closing repeat lies inside; an outline of fewer than two
    // points does not count as inside.
    bool HoldsOutline(const FlatOutline& inner) const {
        if (inner.points.size() < 2) return false;
        for (size_t i = 0; i + 1 < inner.points.size(); ++i)
            if (!Holds(inner.points[i])) return false;
        return true;
    }
};

// One selected path in the nesting pass; its orientation is asked of the host when needed.
struct PathShape {
    AIArtHandle path;
    FlatOutline outline;
    std::optional<bool> clockwise;
    bool Clockwise();
};

} // namespace

int16_t NextSegmentIndex(int16_t i, int16_t count) {
    return i + 1 == count ? 0 : static_cast<int16_t>(i + 1);
}

int32_t RotatePathStart(AIArtHandle path, int16_t k) {
    return RunGuarded([&]() -> int32_t {
        if (k == 0 || !IsClosed(path)) return 0;
        SegmentBlock moved(k);
        RaiseError(sAIPath->GetPathSegments(path, 0, k, moved.segments));
        RaiseError(sAIPath->DeletePathSegments(path, 0, k));
        ASInt16 rest = 0;
        RaiseError(sAIPath->GetPathSegmentCount(path, &rest));
        RaiseError(sAIPath->InsertPathSegments(path, rest, k, moved.segments));
        return 0;
    });
}

int32_t SignedPathArea(AIArtHandle path, float* area) {
    *area = 0.0f;
    return RunGuarded([&]() -> int32_t {
        int16_t n = static_cast<int16_t>(SegmentCount(path));
        for (int16_t i = 0; i < n; ++i) {
            AIPathSegment pair[2];
            RaiseError(sAIPath->GetPathSegments(path, i, 1, &pair[0]));
            RaiseError(sAIPath->GetPathSegments(path, NextSegmentIndex(i, n), 1, &pair[1]));
            FlatPoints flat(pair, 2, kAreaTolerance);
            for (int32_t p = 0; p + 1 < flat.count; ++p) {
                const AIRealPoint& a = flat.points[p].point;
                const AIRealPoint& b = flat.points[p + 1].point;
                *area = static_cast<float>(*area + (b.h - a.h) * (a.v + b.v) / 2);
            }
        }
        return 0;
    });
}

bool IsPathClockwise(AIArtHandle path) {
    float area = 0.0f;
    SignedPathArea(path, &area);
    return area >= 0.0f;
}

int32_t ReversePathKeepStart(AIArtHandle path) {
    return RunGuarded([&]() -> int32_t {
        if (!IsClosed(path)) return 0;
        RaiseError(sAIPath->ReversePathSegments(path));
        int32_t n = SegmentCount(path);
        if (n > 0) RaiseError(RotatePathStart(path, static_cast<int16_t>(n - 1)));
        return 0;
    });
}

double AngleAtPoint(AIRealPoint a, AIRealPoint p, AIRealPoint b) {
    if (sAIRealMath->AIRealPointEqual(&a, &p) || sAIRealMath->AIRealPointEqual(&p, &b) ||
        sAIRealMath->AIRealPointEqual(&b, &a)) {
        return 0.0;
    }
    return AngleBetween(a, p, b);
}

namespace {

bool PathShape::Clockwise() {
    if (!clockwise) clockwise = IsPathClockwise(path);
    return *clockwise;
}

// For each shape, the shapes after it, in order, whose outlines may lie inside its own: those
// whose points' bounds lie within its bounds, with a margin for the little a reversed path's
// flattening may differ. Any other is outside at a point, so the pairwise pass need not ask;
// taken by their left edges the candidates come without looking at every pair.
std::vector<std::vector<size_t>> PossiblyInside(const std::vector<PathShape>& shapes) {
    constexpr AIReal kMargin = 0.01;
    std::vector<size_t> byLeft;
    for (size_t k = 0; k < shapes.size(); ++k)
        if (shapes[k].outline.points.size() >= 2) byLeft.push_back(k);
    auto leftOf = [&](size_t k) { return shapes[k].outline.left; };
    std::sort(byLeft.begin(), byLeft.end(),
              [&](size_t a, size_t b) { return leftOf(a) < leftOf(b); });
    std::vector<std::vector<size_t>> inside(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const FlatOutline& outer = shapes[i].outline;
        if (outer.points.empty()) continue;
        auto at = std::lower_bound(byLeft.begin(), byLeft.end(), outer.left - kMargin,
                                   [&](size_t k, AIReal left) { return leftOf(k) < left; });
        for (; at != byLeft.end() && leftOf(*at) <= outer.right + kMargin; ++at) {
            const FlatOutline& inner = shapes[*at].outline;
            if (*at > i && inner.right <= outer.right + kMargin &&
                inner.bottom >= outer.bottom - kMargin && inner.top <= outer.top + kMargin)
                inside[i].push_back(*at);
        }
        std::sort(inside[i].begin(), inside[i].end());
    }
    return inside;
}

} // namespace

int32_t IsPointInPath(AIArtHandle path, AIRealPoint point, int32_t* inside) {
    return RunGuarded([&]() -> int32_t {
        *inside = 0;
        *inside = FlatOutline(path).Holds(point) ? 1 : 0;
        return 0;
    });
}

int32_t IsPathInsidePath(AIArtHandle inner, AIArtHandle outer, int32_t* inside) {
    return RunGuarded([&]() -> int32_t {
        *inside = 0;
        *inside = FlatOutline(outer).HoldsOutline(FlatOutline(inner)) ? 1 : 0;
        return 0;
    });
}

int32_t NormalizeNestedOrientation(int32_t direction) {
    return RunGuarded([&]() -> int32_t {
        std::vector<AIArtHandle> paths;
        RaiseError(CollectSelectedPaths(&paths));
        if (paths.size() <= 1) return 0;
        // Three passes over the paths: orienting, flattening, nesting.
        LoopProgress loop{3 * paths.size()};
        for (AIArtHandle path : paths) {
            if (static_cast<int32_t>(IsPathClockwise(path)) == direction) {
                RaiseError(ReversePathKeepStart(path));
            }
            StepLoop(&loop);
        }
        // Largest first; equal areas keep their selection order.
        std::vector<std::pair<double, AIArtHandle>> byArea;
        for (AIArtHandle path : paths)
            byArea.emplace_back(AbsoluteHostArea(path), path);
        std::stable_sort(byArea.begin(), byArea.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        // Each path is flattened and its orientation found once, and again only when it is
        // reversed: the pairwise pass asks for them n² times.
        std::vector<PathShape> shapes;
        shapes.reserve(byArea.size());
        for (const auto& [area, path] : byArea) {
            shapes.push_back({path, FlatOutline(path), std::nullopt});
            StepLoop(&loop);
        }
        const std::vector<std::vector<size_t>> candidates = PossiblyInside(shapes);
        for (size_t i = 0; i < shapes.size(); ++i) {
            for (size_t k : candidates[i]) {
                if (shapes[i].outline.HoldsOutline(shapes[k].outline) &&
                    shapes[i].Clockwise() == shapes[k].Clockwise()) {
                    RaiseError(ReversePathKeepStart(shapes[k].path));
                    shapes[k] = {shapes[k].path, FlatOutline(shapes[k].path), std::nullopt};
                }
            }
            StepLoop(&loop);
        }
        return 0;
    });
}
