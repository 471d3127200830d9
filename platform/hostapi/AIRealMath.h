/* "AI Real Math Suite": point, rectangle and matrix arithmetic. Plain calculations: none of
 * them fails, so they return their answer instead of an error code. Angles are in radians,
 * counter-clockwise (y upwards). A matrix maps (x, y) to (a x + c y + tx, b x + d y + ty). */
#ifndef QM_AIREALMATH_H
#define QM_AIREALMATH_H

#include "AITypes.h"

#define kAIRealMathSuite "AI Real Math Suite"
#define kAIRealMathSuiteVersion 4

typedef struct AIRealMathSuite {
    /* Exact comparison of both coordinates. */
    AIBoolean (*AIRealPointEqual)(const AIRealPoint* a, const AIRealPoint* b);
    /* The distance from a to b. */
    AIReal (*AIRealPointLength)(const AIRealPoint* a, const AIRealPoint* b);
    /* The direction from a to b, -pi to pi; 0 when they are equal. */
    AIReal (*AIRealPointAngle)(const AIRealPoint* a, const AIRealPoint* b);
    /* The smallest rectangle holding both (top > bottom); empty rectangles take part too. */
    void (*AIRealRectUnion)(const AIRealRect* a, const AIRealRect* b, AIRealRect* result);

    void (*AIRealMatrixSetIdentity)(AIRealMatrix* m);
    void (*AIRealMatrixSetTranslate)(AIRealMatrix* m, AIReal tx, AIReal ty);
    void (*AIRealMatrixSetScale)(AIRealMatrix* m, AIReal h, AIReal v);
    void (*AIRealMatrixSetRotate)(AIRealMatrix* m, AIReal angle);
    /* The Concat forms apply the new step after what m already does. */
    void (*AIRealMatrixConcatTranslate)(AIRealMatrix* m, AIReal tx, AIReal ty);
    void (*AIRealMatrixConcatScale)(AIRealMatrix* m, AIReal h, AIReal v);
    void (*AIRealMatrixConcatRotate)(AIRealMatrix* m, AIReal angle);
    /* result maps p to second(first(p)); result may be either argument. */
    void (*AIRealMatrixConcat)(const AIRealMatrix* first, const AIRealMatrix* second,
                               AIRealMatrix* result);
    /* false, with m unchanged, for a matrix that has no inverse. */
    AIBoolean (*AIRealMatrixInvert)(AIRealMatrix* m);
    /* out may be in. */
    void (*AIRealMatrixXformPoint)(const AIRealMatrix* m, const AIRealPoint* in, AIRealPoint* out);
    /* The matrix read as a scale, then a rotation, then a translation: the angle of its x axis
     * (-pi to pi), and the lengths of its two axes, the vertical one negative when the matrix
     * mirrors. */
    void (*AIRealMatrixGetRotate)(const AIRealMatrix* m, AIReal* angle);
    void (*AIRealMatrixGetScale)(const AIRealMatrix* m, AIReal* h, AIReal* v);
} AIRealMathSuite;

#endif
