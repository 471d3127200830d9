/* "AI Document Suite": properties of the current document. */
#ifndef QM_AIDOCUMENT_H
#define QM_AIDOCUMENT_H

#include "AITypes.h"

#define kAIDocumentSuite "AI Document Suite"
#define kAIDocumentSuiteVersion 16

/* Ruler units. */
#define kUndefinedUnits 0
#define kInchesUnits 1
#define kCentimetersUnits 2
#define kPointsUnits 3
#define kPicasUnits 4
#define kMillimetersUnits 5
#define kPixelsUnits 6
#define kQUnits 7

typedef struct AIDocumentSuite {
    /* kNoDocumentErr without a current document. */
    AIErr (*GetDocumentRulerUnits)(ASInt16* units);
    /* Any value outside the codes above is stored as kUndefinedUnits. */
    AIErr (*SetDocumentRulerUnits)(ASInt16 units);
} AIDocumentSuite;

#endif
