/* "AI Blend Style Suite": how an object composes with what lies behind it. Every object
 * starts in the normal mode, fully opaque, neither isolated nor knocking out. Stale handles
 * are refused with kAIBadHandleErr; without a document kNoDocumentErr. */
#ifndef QM_AIBLENDSTYLE_H
#define QM_AIBLENDSTYLE_H

#include "AITypes.h"

#define kAIBlendStyleSuite "AI Blend Style Suite"
#define kAIBlendStyleSuiteVersion 5

/* Blending modes: 0 normal; 1 to 15 the other modes, kept by number. */
typedef ASInt32 AIBlendingMode;
#define kAINormalBlendingMode 0
#define kAILastBlendingMode 15

typedef struct AIBlendStyleSuite {
    AIErr (*GetBlendingMode)(AIArtHandle art, AIBlendingMode* mode);
    /* kSPBadParameterError outside 0 to kAILastBlendingMode. */
    AIErr (*SetBlendingMode)(AIArtHandle art, AIBlendingMode mode);
    AIErr (*GetOpacity)(AIArtHandle art, AIReal* opacity);
    /* 0 (transparent) to 1 (opaque); anything else is kSPBadParameterError. */
    AIErr (*SetOpacity)(AIArtHandle art, AIReal opacity);
    AIErr (*GetIsolated)(AIArtHandle art, AIBoolean* isolated);
    AIErr (*SetIsolated)(AIArtHandle art, AIBoolean isolated);
    AIErr (*GetKnockout)(AIArtHandle art, AIBoolean* knockout);
    AIErr (*SetKnockout)(AIArtHandle art, AIBoolean knockout);
} AIBlendStyleSuite;

#endif
