/* "AI Custom Color Suite": the document's named colours (spot or global process), painted by
 * handle with a tint (AIColor kind kCustomColor). Several colours may share a name. */
#ifndef QM_AICUSTOMCOLOR_H
#define QM_AICUSTOMCOLOR_H

#include "AIColor.h"
#include "AIUnicodeString.h"

#define kAICustomColorSuite "AI Custom Color Suite"
#define kAICustomColorSuiteVersion 8

/* GetCustomColorByName found no colour of that name: not a failure of the host. */
#define kCustomColorNotFoundErr 'CCo?'

typedef ASInt16 AICustomColorTag;
#define kCustomFourColor 0  /* defined by cyan, magenta, yellow, black */
#define kCustomThreeColor 1 /* defined by red, green, blue */

typedef ASInt32 AICustomColorFlags;
#define kCustomSpotColor 0x0001 /* printed on a plate of its own; else a global process colour */

typedef union AICustomColorUnion {
    AIFourColorStyle f;
    AIThreeColorStyle rgb;
} AICustomColorUnion;

typedef struct AICustomColor {
    AICustomColorTag kind;
    AICustomColorUnion c;
    AICustomColorFlags flag;
} AICustomColor;

/* Names are non-empty. Strings handed out are new and the caller disposes of them. */
typedef struct AICustomColorSuite {
    AIErr (*NewCustomColor)(const AICustomColor* color, AIUnicodeStringRef name,
                            AICustomColorHandle* customColor);
    /* kAICantDisposeErr while any paint, swatch, gradient or the current style uses it. */
    AIErr (*DeleteCustomColor)(AICustomColorHandle customColor);
    AIErr (*GetCustomColor)(AICustomColorHandle customColor, AICustomColor* color);
    AIErr (*SetCustomColor)(AICustomColorHandle customColor, const AICustomColor* color);
    AIErr (*GetCustomColorName)(AICustomColorHandle customColor, AIUnicodeStringRef* name);
    AIErr (*SetCustomColorName)(AICustomColorHandle customColor, AIUnicodeStringRef name);
    /* The name shown for a colour named name: that of the first colour made with the name, or
     * the name itself when the colour shows its name or no colour has it. */
    AIErr (*GetCustomColorDisplayName)(AIUnicodeStringRef name, AIUnicodeStringRef* displayName);
    /* The first colour made with that exact name; kCustomColorNotFoundErr, with *customColor
     * null, when there is none. */
    AIErr (*GetCustomColorByName)(AIUnicodeStringRef name, AICustomColorHandle* customColor);
    AIErr (*CountCustomColors)(ASInt32* count);
    /* In the order they were made, from 0. */
    AIErr (*GetNthCustomColor)(ASInt32 n, AICustomColorHandle* customColor);
} AICustomColorSuite;

#endif
