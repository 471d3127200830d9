/* "AI Legacy Text Conversion Suite": text of older files made into text frames. */
#ifndef QM_AILEGACYTEXTCONVERSION_H
#define QM_AILEGACYTEXTCONVERSION_H

#include "AITypes.h"

#define kAILegacyTextConversionSuite "AI Legacy Text Conversion Suite"
#define kAILegacyTextConversionSuiteVersion 3

typedef struct AILegacyTextConversionSuite {
    /* A new group placed by paintOrder and prep whose first child is a text frame with the
     * legacy text's text, paint and user attributes. The legacy text stays: the caller disposes
     * of it. Art that is not legacy text: kSPBadParameterError. */
    AIErr (*ConvertToNative)(AIArtHandle legacyArt, ASInt16 paintOrder, AIArtHandle prep,
                             AIArtHandle* result);
} AILegacyTextConversionSuite;

#endif
