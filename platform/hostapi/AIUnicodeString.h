/* "AI Unicode String Suite": host-owned text. Every string a suite function hands out is new and
 * the caller disposes of it. Conversions are checked: text that is not valid in the target
 * encoding, or that does not fit the caller's buffer, is refused and nothing is written. */
#ifndef QM_AIUNICODESTRING_H
#define QM_AIUNICODESTRING_H

#include "AITypes.h"

#define kAIUnicodeStringSuite "AI Unicode String Suite"
#define kAIUnicodeStringSuiteVersion 8

typedef struct AIUnicodeStringSuite {
    /* From narrow text in the platform code page (UTF-8); kAIConversionErr when invalid. */
    AIErr (*NewFromPlatform)(const char* text, AIUnicodeStringRef* string);
    /* From a zero-terminated wide string. */
    AIErr (*NewFromWide)(const wchar_t* text, AIUnicodeStringRef* string);
    AIErr (*Dispose)(AIUnicodeStringRef string);
    AIErr (*Copy)(AIUnicodeStringRef string, AIUnicodeStringRef* copy);
    /* Length in characters (code points). */
    AIErr (*GetLength)(AIUnicodeStringRef string, size_t* length);
    /* Into narrow text with its terminating zero; kSPBufferTooSmallError when capacity (bytes,
     * terminator included) is too small. */
    AIErr (*GetPlatformString)(AIUnicodeStringRef string, char* buffer, size_t capacity);
    /* Into a wide string with its terminating zero; capacity in wide characters. */
    AIErr (*GetWideString)(AIUnicodeStringRef string, wchar_t* buffer, size_t capacity);
} AIUnicodeStringSuite;

#endif
