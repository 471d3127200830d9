/* "AI Path Style Suite": how paths are filled and stroked. Version 14 adds an advanced-fill
 * out-argument to the getters; version 13 (AIPathStyleSuite13) has the older forms. */
#ifndef QM_AIPATHSTYLE_H
#define QM_AIPATHSTYLE_H

#include "AIColor.h"

#define kAIPathStyleSuite "AI Path Style Suite"
#define kAIPathStyleSuiteVersion 14

typedef ASInt16 AILineCap;
#define kAIButtCap 0
#define kAIRoundCap 1
#define kAIProjectingCap 2

typedef ASInt16 AILineJoin;
#define kAIRoundJoin 0
#define kAIBevelJoin 1
#define kAIMiterJoin 2

#define kMaxDashComponents 6

/* length 0: a solid line; otherwise the first length entries of array alternate dash and gap. */
typedef struct AIDashStyle {
    ASInt16 length;
    AIReal offset;
    AIReal array[kMaxDashComponents];
} AIDashStyle;

typedef struct AIFillStyle {
    AIColor color;
    AIBoolean overprint;
} AIFillStyle;

typedef struct AIStrokeStyle {
    AIColor color;
    AIBoolean overprint;
    AIReal width; /* points */
    AIDashStyle dash;
    AILineCap cap;
    AILineJoin join;
    AIReal miterLimit;
} AIStrokeStyle;

typedef struct AIPathStyle {
    AIBoolean fillPaint;   /* the fill is painted */
    AIBoolean strokePaint; /* the stroke is painted */
    AIFillStyle fill;
    AIStrokeStyle stroke;
    AIBoolean clip; /* the path clips the group it is in */
    AIBoolean lockClip;
    AIBoolean evenodd; /* even-odd fill rule, else non-zero winding */
    AIReal resolution; /* output resolution for flattening, dots per inch */
} AIPathStyle;

/* Which fields of a style hold one value for everything the style was read from. */
typedef struct AIPathStyleMap {
    AIBoolean fillPaint, strokePaint;
    AIBoolean fillColor, fillOverprint;
    AIBoolean strokeColor, strokeOverprint, strokeWidth, strokeDash, strokeCap, strokeJoin,
        strokeMiterLimit;
    AIBoolean clip, lockClip, evenodd, resolution;
} AIPathStyleMap;

/* Stroke placement and arrowheads; the stand-in host has none, so callers pass null. */
typedef struct _AIAdvancedStrokeParams* AIAdvancedStrokeParamsRef;

/* GetPathStyle on art without a style of its own (a group, raster or placed art) succeeds and
 * reports fill and stroke unpainted; on a compound path it reports the style of its first
 * path. SetPathStyle on a compound path styles every path in it; on other art that has no
 * style of its own it fails with kSPBadParameterError. A custom colour, gradient or pattern
 * in the style must belong to the document. outHasAdvancedFill, when not null, is set false:
 * the stand-in host paints only what AIPathStyle describes. */
typedef struct AIPathStyleSuite {
    AIErr (*GetPathStyle)(AIArtHandle art, AIPathStyle* style, AIBoolean* outHasAdvancedFill);
    AIErr (*SetPathStyle)(AIArtHandle art, const AIPathStyle* style);
    /* The style new paths get. map, when not null, has every field set: it is one style. */
    AIErr (*GetCurrentPathStyle)(AIPathStyle* style, AIPathStyleMap* map,
                                 AIAdvancedStrokeParamsRef advancedStroke,
                                 AIBoolean* outHasAdvancedFill);
} AIPathStyleSuite;

typedef struct AIPathStyleSuite13 {
    AIErr (*GetPathStyle)(AIArtHandle art, AIPathStyle* style);
    AIErr (*SetPathStyle)(AIArtHandle art, const AIPathStyle* style);
    AIErr (*GetCurrentPathStyle)(AIPathStyle* style, AIPathStyleMap* map,
                                 AIAdvancedStrokeParamsRef advancedStroke);
} AIPathStyleSuite13;

#endif
