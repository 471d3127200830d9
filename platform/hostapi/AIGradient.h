/* "AI Gradient Suite": the document's gradients, painted by handle (AIColor kind kGradient,
 * with the geometry of AIGradientStyle). */
#ifndef QM_AIGRADIENT_H
#define QM_AIGRADIENT_H

#include "AIColor.h"
#include "AIUnicodeString.h"

#define kAIGradientSuite "AI Gradient Suite"
#define kAIGradientSuiteVersion 9

typedef ASInt16 AIGradientType;
#define kLinearGradient 0
#define kRadialGradient 1

/* A colour of the ramp. midPoint: where, in percent of the way to the next stop, the two
 * colours mix half and half; rampPoint: the stop's place along the gradient in percent.
 * color is grey, four-colour, three-colour or custom; opacity 0 to 1. */
typedef struct AIGradientStop {
    AIReal midPoint;
    AIReal rampPoint;
    AIColor color;
    AIReal opacity;
} AIGradientStop;

typedef struct AIGradientSuite {
    /* A linear gradient, unnamed, from white (grey 0 at 0 %) to black (grey 1 at 100 %). */
    AIErr (*NewGradient)(AIGradientHandle* gradient);
    /* A new string the caller disposes of. */
    AIErr (*GetGradientName)(AIGradientHandle gradient, AIUnicodeStringRef* name);
    AIErr (*SetGradientName)(AIGradientHandle gradient, AIUnicodeStringRef name);
    AIErr (*GetGradientType)(AIGradientHandle gradient, AIGradientType* type);
    AIErr (*SetGradientType)(AIGradientHandle gradient, AIGradientType type);
    AIErr (*GetGradientStopCount)(AIGradientHandle gradient, ASInt16* count);
    /* Stops by index from 0; kAIIndexOutOfRangeErr past the count. */
    AIErr (*GetNthGradientStop)(AIGradientHandle gradient, ASInt16 n, AIGradientStop* stop);
    AIErr (*SetNthGradientStop)(AIGradientHandle gradient, ASInt16 n, const AIGradientStop* stop);
    /* The new stop takes index n; n may be the count (appends). */
    AIErr (*InsertGradientStop)(AIGradientHandle gradient, ASInt16 n, const AIGradientStop* stop);
} AIGradientSuite;

#endif
