/* "AI PathConstruction Suite": curves flattened to points, in memory of the caller's. */
#ifndef QM_AIPATHCONSTRUCTION_H
#define QM_AIPATHCONSTRUCTION_H

#include "AIPath.h"

#define kAIPathConstructionSuite "AI PathConstruction Suite"
#define kAIPathConstructionSuiteVersion 5

/* A flattened point; corner: it is an anchor whose segment is a corner. */
typedef struct AIPathConstructionPoint {
    AIRealPoint point;
    AIBoolean corner;
} AIPathConstructionPoint;

/* The caller's memory. allocate answers a block of at least size bytes, or null when it
 * cannot; an allocator may also answer its error code in place of the block (a value below
 * 2^32 that is not a block of the AI Block Suite), which the host then answers with. dispose
 * frees a block allocate made; the host uses it for any block it does not hand back. */
typedef void* (*AIPathConstructionAllocate)(size_t size);
typedef void (*AIPathConstructionDispose)(void* block);

/* At most this many points come back from one call. */
#define kAIMaxFlattenedPoints (1 << 22)

typedef struct AIPathConstructionSuite {
    /* The polyline through curveCount segments of curves (curveCount - 1 curves, each from a
     * segment's anchor and out handle to the next one's in handle and anchor): every curve in
     * pieces no longer than spacing, whose points lie within tolerance of it. The first and last
     * points are the first and last anchors; anchors carry their segments' corner flags.
     * *points is a block from allocate holding *pointCount points, which the caller frees.
     * kSPBadParameterError (nothing allocated, *points null, *pointCount 0) for a count below 0,
     * a null argument, a spacing or tolerance not above 0, a coordinate that is not finite, or
     * more than kAIMaxFlattenedPoints points; kSPOutOfMemoryError, or the allocator's own code,
     * when allocate fails. */
    AIErr (*CurvesToPoints)(ASInt32 curveCount, const AIPathSegment* curves, AIReal spacing,
                            AIReal tolerance, ASInt32* pointCount, AIPathConstructionPoint** points,
                            AIPathConstructionAllocate allocate, AIPathConstructionDispose dispose);
} AIPathConstructionSuite;

#endif
