/* "AI String Format Utils Suite": how the user's locale writes numbers and names itself. */
#ifndef QM_AISTRINGFORMATUTILS_H
#define QM_AISTRINGFORMATUTILS_H

#include "AITypes.h"

#define kAIStringFormatUtilsSuite "AI String Format Utils Suite"
#define kAIStringFormatUtilsSuiteVersion 3

/* What GetLocaleInfo reports. */
#define kAILocaleLanguage 0   /* "ja" */
#define kAILocaleCountry 1    /* "JP" */
#define kAILocaleIdentifier 2 /* "ja_JP" */

typedef struct AIStringFormatUtilsSuite {
    /* A new string the caller disposes of. */
    AIErr (*GetLocaleInfo)(ASInt32 what, AIUnicodeStringRef* text);
    AIErr (*GetDecimalSeparator)(AIUnicodeStringRef* separator);
    AIErr (*GetThousandsSeparator)(AIUnicodeStringRef* separator);
    AIErr (*FormatNumber)(AIReal number, ASInt32 precision, AIUnicodeStringRef* text);
    AIErr (*ParseNumber)(AIUnicodeStringRef text, AIReal* number);
} AIStringFormatUtilsSuite;

#endif
