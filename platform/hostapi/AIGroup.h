/* "AI Group Suite": clipping of groups. A clipped group shows its other children only inside
 * its clipping paths (paths whose style marks them as clipping). Art other than a group is
 * refused with kSPBadParameterError; stale handles with kAIBadHandleErr; without a document
 * kNoDocumentErr. */
#ifndef QM_AIGROUP_H
#define QM_AIGROUP_H

#include "AITypes.h"

#define kAIGroupSuite "AI Group Suite"
#define kAIGroupSuiteVersion 5

typedef struct AIGroupSuite {
    AIErr (*GetGroupClipped)(AIArtHandle group, AIBoolean* clipped);
    AIErr (*SetGroupClipped)(AIArtHandle group, AIBoolean clipped);
} AIGroupSuite;

#endif
