/* The colour record the paint suites share: what a fill, a stroke, a swatch or a gradient stop
 * is painted with. Components run from 0 to 1. Grey is an amount of ink (0 white, 1 black); a
 * custom colour's tint is a reduction of its ink (0 full strength, 1 none). */
#ifndef QM_AICOLOR_H
#define QM_AICOLOR_H

#include "AITypes.h"

typedef ASInt16 AIColorTag;
#define kGrayColor 0
#define kFourColor 1 /* cyan, magenta, yellow, black */
#define kPattern 2
#define kCustomColor 3 /* a document colour by handle, with a tint */
#define kGradient 4
#define kThreeColor 5 /* red, green, blue */
#define kNoneColor 6

typedef struct AIGrayColorStyle {
    AIReal gray;
} AIGrayColorStyle;

typedef struct AIFourColorStyle {
    AIReal cyan, magenta, yellow, black;
} AIFourColorStyle;

typedef struct AIThreeColorStyle {
    AIReal red, green, blue;
} AIThreeColorStyle;

typedef struct AICustomColorStyle {
    AICustomColorHandle color;
    AIReal tint;
} AICustomColorStyle;

/* A gradient as painted on one object: the gradient and where it lies. Angles in degrees. */
typedef struct AIGradientStyle {
    AIGradientHandle gradient;
    AIRealPoint gradientOrigin;
    AIReal gradientAngle;
    AIReal gradientLength;
    AIRealMatrix matrix;
    AIReal hiliteAngle;
    AIReal hiliteLength;
} AIGradientStyle;

typedef struct AIPatternStyle {
    AIPatternHandle pattern;
} AIPatternStyle;

typedef union AIColorUnion {
    AIGrayColorStyle g;
    AIFourColorStyle f;
    AIThreeColorStyle rgb;
    AICustomColorStyle c;
    AIGradientStyle b;
    AIPatternStyle p;
} AIColorUnion;

/* kind says which member of c holds the value; kNoneColor uses none. */
typedef struct AIColor {
    AIColorTag kind;
    AIColorUnion c;
} AIColor;

#endif
