// The AI PathConstruction Suite: curves flattened by the host's geometry, into memory the
// caller hands out.
#include "ServedCall.h"
#include "geometry/PathGeometry.h"
#include "suites/Suites.h"

#include <vector>

namespace {

static_assert(kAIMaxFlattenedPoints == qmgeo::kMaxFlatPoints);

// An allocator may answer its error code in place of a block: a value that fits in 32 bits
// and is no block of the AI Block Suite's.
AIErr AllocationError(void* block) {
    if (!block) return kSPOutOfMemoryError;
    uintptr_t value = reinterpret_cast<uintptr_t>(block);
    if (value > 0xFFFFFFFFu || g_host->blocks.count(block)) return kSPNoError;
    return AIErr(uint32_t(value));
}

AIErr CurvesToPoints(ASInt32 curveCount, const AIPathSegment* curves, AIReal spacing,
                     AIReal tolerance, ASInt32* pointCount, AIPathConstructionPoint** points,
                     AIPathConstructionAllocate allocate, AIPathConstructionDispose dispose) {
    if (!pointCount || !points || !allocate || !dispose) return kSPBadParameterError;
    *pointCount = 0;
    *points = nullptr;
    if (curveCount < 0 || (curveCount > 0 && !curves)) return kSPBadParameterError;
    std::vector<qmdoc::Segment> segments;
    for (ASInt32 i = 0; i < curveCount; ++i) {
        const AIPathSegment& s = curves[i];
        segments.push_back({{s.p.h, s.p.v}, {s.in.h, s.in.v}, {s.out.h, s.out.v}, s.corner != 0});
    }
    std::vector<qmgeo::FlatPoint> flat;
    if (qmgeo::FlattenCurves(segments.data(), curveCount, spacing, tolerance, &flat) !=
        qmdoc::Status::Ok)
        return kSPBadParameterError;
    if (flat.empty()) return kSPNoError;
    void* block = allocate(flat.size() * sizeof(AIPathConstructionPoint));
    if (AIErr error = AllocationError(block)) return error;
    auto* out = static_cast<AIPathConstructionPoint*>(block);
    for (std::size_t i = 0; i < flat.size(); ++i)
        out[i] = {{flat[i].p.h, flat[i].p.v}, flat[i].corner};
    *points = out;
    *pointCount = ASInt32(flat.size());
    return kSPNoError;
}

AIPathConstructionSuite suite;

} // namespace

void RegisterPathConstructionSuite(Host& host) {
    QM_SERVE(kAIPathConstructionSuite, suite, CurvesToPoints, CurvesToPoints);
    ServeSuite(host, kAIPathConstructionSuite, {5, 5, 5, 5}, {Layout(suite)});
}
