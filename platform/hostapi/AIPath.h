/* "AI Path Suite": the segments of path art. Segment indices and counts are 16-bit: a path
 * holds at most 32767 segments, and a change that would exceed that is refused with
 * kAITooManySegmentsErr and changes nothing. Functions given art that is not a path answer
 * kSPBadParameterError. */
#ifndef QM_AIPATH_H
#define QM_AIPATH_H

#include "AITypes.h"

#define kAIPathSuite "AI Path Suite"
#define kAIPathSuiteVersion 12

/* One anchor with its two handles. corner: the handles move independently; otherwise the
 * anchor is smooth. Curve i runs from anchor i - 1 (its out handle) to anchor i (its in
 * handle); a closed path also has the curve from its last anchor back to its first. */
typedef struct AIPathSegment {
    AIRealPoint p, in, out;
    AIBoolean corner;
} AIPathSegment;

/* What of a segment is selected. */
typedef ASInt16 AIPathSegmentSelection;
#define kSegmentNotSelected 0
#define kSegmentInSelected 1
#define kSegmentOutSelected 2
#define kSegmentPointSelected 3
#define kSegmentInAndOutSelected 4

typedef struct AIPathSuite {
    AIErr (*GetPathSegmentCount)(AIArtHandle path, ASInt16* count);
    /* New segments are at the origin with retracted handles; a smaller count drops the last. */
    AIErr (*SetPathSegmentCount)(AIArtHandle path, ASInt16 count);
    /* Segments segNumber .. segNumber + count - 1; kAIIndexOutOfRangeErr past the end. */
    AIErr (*GetPathSegments)(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                             AIPathSegment* segments);
    /* Overwrites count segments from segNumber, which may be the count; the path grows when
     * they run past its end. */
    AIErr (*SetPathSegments)(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                             const AIPathSegment* segments);
    /* The new segments take indices segNumber .. segNumber + count - 1; segNumber may be the
     * count (appends). */
    AIErr (*InsertPathSegments)(AIArtHandle path, ASInt16 segNumber, ASInt16 count,
                                const AIPathSegment* segments);
    AIErr (*DeletePathSegments)(AIArtHandle path, ASInt16 segNumber, ASInt16 count);
    AIErr (*GetPathClosed)(AIArtHandle path, AIBoolean* closed);
    AIErr (*SetPathClosed)(AIArtHandle path, AIBoolean closed);
    /* Whether the path clips the group it is in (its style's clip flag). */
    AIErr (*GetPathIsClip)(AIArtHandle path, AIBoolean* isClip);
    AIErr (*SetPathIsClip)(AIArtHandle path, AIBoolean isClip);
    AIErr (*GetPathSegmentSelected)(AIArtHandle path, ASInt16 segNumber,
                                    AIPathSegmentSelection* selected);
    AIErr (*SetPathSegmentSelected)(AIArtHandle path, ASInt16 segNumber,
                                    AIPathSegmentSelection selected);
    /* The anchors in the opposite order, each with its handles swapped: the same outline run
     * the other way. */
    AIErr (*ReversePathSegments)(AIArtHandle path);
    /* Signed area in square points, positive for a clockwise outline (y upwards). The curve
     * from the last anchor back to the first is counted, also for an open path. */
    AIErr (*GetPathArea)(AIArtHandle path, AIReal* area);
    /* Length in points along the curves (the closing curve only when the path is closed),
     * measured on line pieces that stay within flatness points of the curve. */
    AIErr (*GetPathLength)(AIArtHandle path, AIReal* length, AIReal flatness);
} AIPathSuite;

#endif
