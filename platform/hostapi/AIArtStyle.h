/* "AI Art Style Suite": named appearances attached to art. An object either carries an art
 * style or is painted plainly by its own fill and stroke (its path style). Stale handles are
 * refused with kAIBadHandleErr; without a document kNoDocumentErr. */
#ifndef QM_AIARTSTYLE_H
#define QM_AIARTSTYLE_H

#include "AITypes.h"

#define kAIArtStyleSuite "AI Art Style Suite"
#define kAIArtStyleSuiteVersion 8

/* An art style; the host keeps one per name for its whole run. */
typedef struct _AIArtStyle* AIArtStyleHandle;

typedef struct AIArtStyleSuite {
    /* The object's art style; null (no error) for an object painted plainly. */
    AIErr (*GetArtStyle)(AIArtHandle art, AIArtStyleHandle* style);
    /* Drops the object's art style, so that it is painted plainly by its own fill and stroke
     * from then on; nothing changes for an object without one. */
    AIErr (*ReduceToPlainPaint)(AIArtHandle art);
} AIArtStyleSuite;

#endif
