/* "AI Hit Test Suite": what art lies under a point of the document. */
#ifndef QM_AIHITTEST_H
#define QM_AIHITTEST_H

#include "AITypes.h"

#define kAIHitTestSuite "AI Hit Test Suite"
#define kAIHitTestSuiteVersion 7

/* Hit requests. */
#define kAllHitRequest 0
#define kAllNsSegmentHitRequest 8

/* Hit types. */
#define kSegPointHitType 0
#define kSegInPointHitType 1
#define kSegOutPointHitType 2
#define kSegmentHitType 3

typedef struct _AIHitRef* AIHitRef;

/* What a hit record reports. */
typedef struct AIToolHitData {
    AIBoolean hit;
    ASInt16 type;         /* a hit type above */
    ASInt16 segment;      /* the segment's index in its path */
    AIArtHandle object;   /* the art hit */
    AIRealPoint point;    /* the point hit */
    AIReal t;             /* the curve parameter of a segment hit */
} AIToolHitData;

typedef struct AIHitTestSuite {
    /* Hits art at point with one of the requests above; the record is released by the caller. */
    AIErr (*HitTest)(AIArtHandle art, const AIRealPoint* point, ASInt32 request, AIHitRef* hit);
    AIErr (*HitTestEx)(AIArtHandle art, const AIRealPoint* point, ASInt32 request,
                       AIReal tolerance, AIHitRef* hit);
    AIErr (*AddRef)(AIHitRef hit);
    AIErr (*Release)(AIHitRef hit);
    AIErr (*GetHitData)(AIHitRef hit, AIToolHitData* data);
    AIErr (*IsHit)(AIHitRef hit, AIBoolean* isHit);
    AIErr (*GetType)(AIHitRef hit, ASInt32* type);
    AIErr (*GetObject)(AIHitRef hit, AIArtHandle* art);
    AIErr (*GetGroup)(AIHitRef hit, AIArtHandle* group);
    AIErr (*GetPoint)(AIHitRef hit, AIRealPoint* point);
    AIErr (*GetCurveT)(AIHitRef hit, AIReal* t);
} AIHitTestSuite;

#endif
