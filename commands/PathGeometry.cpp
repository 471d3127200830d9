#include "PathGeometry.h"

#include <cmath>
#include <utility>
#include <vector>

#include "ArtSets.h"
#include "ErrorTrap.h"
#include "MemoryBlocks.h"
#include "SuitePointers.h"

#include "AIPath.h"
#include "AIPathConstruction.h"
#include "AIRealMath.h"

namespace {

constexpr AIReal kSpacing = 10000.0;
constexpr AIReal kAreaTolerance = 1.0;
constexpr AIReal kInsideTolerance = 5.0;
constexpr float kPi = 3.1415927f;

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
    double ux = a.h - p.h, uy = a.v - p.v, vx = b.h - p.h, vy = b.v - p.v;
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

int32_t IsPointInPath(AIArtHandle path, AIRealPoint point, int32_t* inside) {
    return RunGuarded([&]() -> int32_t {
        *inside = 0;
        FlatPoints flat = FlattenClosed(path);
        double sum = 0.0;
        for (int32_t i = 0; i + 1 < flat.count; ++i) {
            sum += AngleAtPoint(flat.points[i].point, point, flat.points[i + 1].point);
        }
        *inside = std::fabs(sum) > kPi ? 1 : 0;
        return 0;
    });
}

int32_t IsPathInsidePath(AIArtHandle inner, AIArtHandle outer, int32_t* inside) {
    return RunGuarded([&]() -> int32_t {
        *inside = 0;
        FlatPoints flat = FlattenClosed(inner);
        for (int32_t i = 0; i + 1 < flat.count; ++i) {
            RaiseError(IsPointInPath(outer, flat.points[i].point, inside));
            if (*inside == 0) break;
        }
        return 0;
    });
}

int32_t NormalizeNestedOrientation(int32_t direction) {
    return RunGuarded([&]() -> int32_t {
        std::vector<AIArtHandle> paths;
        RaiseError(CollectSelectedPaths(&paths));
        if (paths.size() <= 1) return 0;
        for (AIArtHandle path : paths) {
            if (static_cast<int32_t>(IsPathClockwise(path)) == direction) {
                RaiseError(ReversePathKeepStart(path));
            }
        }
        // Largest first; equal areas keep their selection order.
        for (size_t i = 0; i + 1 < paths.size(); ++i) {
            for (size_t k = paths.size() - 1; k > i; --k) {
                if (AbsoluteHostArea(paths[k]) > AbsoluteHostArea(paths[k - 1])) {
                    std::swap(paths[k], paths[k - 1]);
                }
            }
        }
        for (size_t i = 0; i < paths.size(); ++i) {
            for (size_t k = i + 1; k < paths.size(); ++k) {
                int32_t nested = 0;
                RaiseError(IsPathInsidePath(paths[k], paths[i], &nested));
                if (nested != 0 && IsPathClockwise(paths[i]) == IsPathClockwise(paths[k])) {
                    RaiseError(ReversePathKeepStart(paths[k]));
                }
            }
        }
        return 0;
    });
}
