/* "AI Pathfinder Suite": the host's pathfinder operations on the current selection. */
#ifndef QM_AIPATHFINDER_H
#define QM_AIPATHFINDER_H

#include "AITypes.h"
#include "SPMessages.h"

#define kAIPathfinderSuite "AI Pathfinder Suite"
#define kAIPathfinderSuiteVersion 6

/* The options of an operation. The stand-in flattens curves to within 0.01 pt whatever the
 * precision, always removes redundant points, and drops unpainted art where the operation
 * paints by fill (merge); the soft-mix and trap fields are read by no operation it offers. */
typedef struct AIPathfinderData {
    AIReal precision;
    ASInt32 removeRedundantPoints;
    ASInt32 extractUnpaintedArtwork;
    AIReal mixSoftRatio;
    ASInt32 trapOn;
    AIReal trapValues[5];
    ASInt32 trapFlags[2];
    /* Null (and a count of 0): the operation works on the selection, the only form served. */
    AIArtHandle* artList;
    ASInt32 artCount;
    ASInt32 reserved;
} AIPathfinderData;

/* The message of a host filter; pathfinder operations take an empty one. */
typedef struct AIFilterMessage {
    SPMessageData d;
} AIFilterMessage;

/* Each operation takes the selected paths and compound paths (those below a selected group
 * too) and replaces them by its result, which takes the place of the frontmost one and is
 * selected with its paths. Results are polygons with outer contours clockwise and holes
 * counter-clockwise (y upwards). data must not be null; message may be. kNoDocumentErr without
 * a document; kSPUnimplementedError for an art list, and from the operations the stand-in does
 * not offer; kAITooManySegmentsErr (nothing changed) for a result a path cannot hold. */
typedef AIErr (*AIPathfinderOperation)(AIPathfinderData* data, AIFilterMessage* message);

typedef struct AIPathfinderSuite {
    /* One shape of everything, styled as the frontmost input. */
    AIPathfinderOperation DoUniteEffect;
    AIPathfinderOperation DoIntersectEffect;
    AIPathfinderOperation DoExcludeEffect;
    /* The backmost input less all the others, styled as it. */
    AIPathfinderOperation DoBackMinusFrontEffect;
    AIPathfinderOperation DoFrontMinusBackEffect;
    AIPathfinderOperation DoDivideEffect;
    AIPathfinderOperation DoOutlineEffect;
    AIPathfinderOperation DoTrimEffect;
    /* Per fill colour, what shows of the filled inputs (clipping groups respected), styled as
     * the frontmost input of that colour without its stroke; unfilled inputs go. */
    AIPathfinderOperation DoMergeEffect;
    AIPathfinderOperation DoCropEffect;
    AIPathfinderOperation DoHardEffect;
    AIPathfinderOperation DoSoftEffect;
    AIPathfinderOperation DoTrapEffect;
} AIPathfinderSuite;

#endif
