// The AI Pathfinder Suite: unite, back minus front and merge by the host's geometry, on the
// current selection; the other operations are not offered.
#include "ServedCall.h"
#include "geometry/PathGeometry.h"
#include "suites/OperationProgress.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <cstddef>

namespace {

// Callers choose an operation by its place in the table.
static_assert(offsetof(AIPathfinderSuite, DoUniteEffect) == 0 * sizeof(void*));
// Callers reach an operation by its offset, so a reordered header must stop the build here rather
// than send Back Minus Front calls to another slot.
static_assert(offsetof(AIPathfinderSuite, DoBackMinusFrontEffect) == 3 * sizeof(void*));
static_assert(offsetof(AIPathfinderSuite, DoMergeEffect) == 8 * sizeof(void*));
// Thirteen slots in all, one for each QM_SERVE line in RegisterPathfinderSuite, so no slot is left
// without a function.
static_assert(sizeof(AIPathfinderSuite) == 13 * sizeof(void*));

// The checks run in order. Null data is a bad parameter. Any art list or nonzero count is refused
// as unimplemented, since the geometry only works on the current selection. After that a document
// must be open.
AIErr Run(qmgeo::Pathfinder operation, const char* name, const AIPathfinderData* data) {
    if (!data) return kSPBadParameterError;
    if (data->artList || data->artCount) return kSPUnimplementedError;
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    // The progress display lasts until RunPathfinder returns, and it shows the name each caller
    // passes. Back Minus Front appears as "Minus Back".
    OperationProgress shown(*g_host, name);
    return ToError(qmgeo::RunPathfinder(*doc, operation, shown.progress()));
}

AIErr Unite(AIPathfinderData* data, AIFilterMessage*) {
    return Run(qmgeo::Pathfinder::Unite, "Unite", data);
}

AIErr BackMinusFront(AIPathfinderData* data, AIFilterMessage*) {
    return Run(qmgeo::Pathfinder::BackMinusFront, "Minus Back", data);
}

AIErr Merge(AIPathfinderData* data, AIFilterMessage*) {
    return Run(qmgeo::Pathfinder::Merge, "Merge", data);
}

// Fills each slot the host does not perform, so a call there returns unimplemented instead of
// going through an empty slot of the zero-initialised table.
AIErr NotOffered(AIPathfinderData*, AIFilterMessage*) {
    return kSPUnimplementedError;
}

AIPathfinderSuite suite;

} // namespace

void RegisterPathfinderSuite(Host& host) {
    QM_SERVE(kAIPathfinderSuite, suite, DoUniteEffect, Unite);
    QM_SERVE(kAIPathfinderSuite, suite, DoIntersectEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoExcludeEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoBackMinusFrontEffect, BackMinusFront);
    QM_SERVE(kAIPathfinderSuite, suite, DoFrontMinusBackEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoDivideEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoOutlineEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoTrimEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoMergeEffect, Merge);
    QM_SERVE(kAIPathfinderSuite, suite, DoCropEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoHardEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoSoftEffect, NotOffered);
    QM_SERVE(kAIPathfinderSuite, suite, DoTrapEffect, NotOffered);
    // Called last, once all thirteen slots have been filled.
    ServeSuite(host, kAIPathfinderSuite, {6, 6, 6, 6}, {Layout(suite)});
}
