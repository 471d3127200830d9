/* "AI Placed Suite": art that shows a linked picture file. Functions given art that is not
 * placed art answer kSPBadParameterError. */
#ifndef QM_AIPLACED_H
#define QM_AIPLACED_H

#include "AITypes.h"

#define kAIPlacedSuite "AI Placed Suite"
#define kAIPlacedSuiteVersion 9

/* The linked file could not be read as a picture: missing, unreadable or of a kind the host
 * cannot embed. Nothing was changed. */
#define kPlacedFileUnreadableErr 'PLF!'

typedef struct AIPlacedSuite {
    /* Maps the picture's own space (its width and height from the origin, x right, y down)
     * to the page. */
    AIErr (*GetPlacedMatrix)(AIArtHandle placed, AIRealMatrix* matrix);
    AIErr (*SetPlacedMatrix)(AIArtHandle placed, const AIRealMatrix* matrix);
    /* The linked file's path; kSPBufferTooSmallError when it does not fit. */
    AIErr (*GetPlacedFileSpecification)(AIArtHandle placed, SPPlatformFileSpecification* file);
    /* Replaces the placed art by raster art holding the file's pixels, in the same place of the
     * art tree and on the page, with the same user attributes; *native receives it and the
     * placed art is gone. The stand-in host never asks the user, whatever askForParam says. */
    AIErr (*MakePlacedObjectNative)(AIArtHandle placed, AIArtHandle* native, AIBoolean askForParam);
} AIPlacedSuite;

#endif
